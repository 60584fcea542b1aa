/*
 * Draws one item cell in a list and handles taps and holds on it, with a reward variant that adds
 * a completion mark. Setup unpacks a loose argument list, starts sprite loads when the item or
 * shop product has changed, and ends in Refresh, which redraws the marks from the stored item,
 * mode and hero. Later changes come in through the item's lock and stack subscriptions, a shared
 * timer event and a one-second interval. The display mode decides both the shade over the cell and
 * what a tap does, while the selected flag lives on the item rather than on the cell. Cells are
 * reused, so work begun for the previous item has to be ended before the next item's work starts.
 */
#include "ui/framework/UISlot_ItemIcon.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "engine/FrameWalk.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "framework/BaseUIManager.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "rx/MainThreadScheduler.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/UISettings.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAuctionCategoryIncludeTable.h"
#include "tables/gen/cCharacterResourceTable.h"
#include "tables/gen/cItemAbilityTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemEquipTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cItemPeriodTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "tables/gen/cUpgradeTable.h"
#include "ui/framework/UIListPopups.h"
#include "ui/framework/UIPointerRelay.h"

namespace VORN {

VORN_REGISTER_TYPE(UISlot_ItemIcon)
VORN_REGISTER_TYPE(UISlot_RewardIcon)

ItemWidgetSeams& ItemWidgetSeams::Get() {
  static ItemWidgetSeams seams;
  return seams;
}
// Moves into the one shared instance instead of replacing it, so a reference taken from Get
// earlier sees the new seams.
void ItemWidgetSeams::Set(ItemWidgetSeams seams) { Get() = std::move(seams); }

namespace {

// "<color=#{colour}>+{refine}</color>", or MAX in place of "+n", written on
// the stack: every recycled equipment cell draws it.
struct RefineTextBuffer {
  // With an eight-digit colour the longest text is 8 + 8 + 1 + 12 + 8 = 37 characters, the 12
  // being a plus sign and an int32 of up to 11 characters.
  char chars[64];
};
// The returned view points into out, so the buffer must outlive its use. For example, colour
// FFCC00FF and refine 7 give <color=#FFCC00FF>+7</color>, 27 characters long.
std::string_view RefineText(RefineTextBuffer& out, std::string_view colour, int32_t refine, bool isMax) {
  char* const buffer = out.chars;
  constexpr size_t kSize = sizeof(out.chars);
  char* at = buffer;
  // Copies only what still fits, so an overlong colour cuts the text short and never writes past
  // the buffer.
  const auto put = [&at, buffer](std::string_view part) {
    const size_t room = static_cast<size_t>(buffer + kSize - at);
    const size_t n = std::min(part.size(), room);
    at = std::copy_n(part.data(), n, at);
  };
  put("<color=#");
  put(colour);
  put(">");
  if (isMax) {
    put("MAX");
  } else {
    put("+");
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof(digits), refine).ptr;
    put(std::string_view(digits, static_cast<size_t>(end - digits)));
  }
  put("</color>");
  return std::string_view(buffer, static_cast<size_t>(at - buffer));
}

// Setup draws the count twice (the stack count's first value, then the
// redraw); the label is only given a text it does not show yet, so the
// second draw costs nothing.
void ShowCountText(Arvelin::UITextTMP* label, std::string_view text) {
  if (label->text() != text) label->AssignText(text);
}

// Gives null for a missing list or one that is too short, which lets callers leave out trailing
// arguments. The pointer goes into the list and is valid only as long as the list is.
const engine::Any* SlotArg(const engine::AnyArgs& args, size_t i) {
  return args && i < args->size() ? &(*args)[i] : nullptr;
}

// Accepts a null component, so optional parts need no check at the call. It compares against the
// object's own active flag, not its parents', and skips the write when nothing would change.
void ShowImage(engine::Component* c, bool shown) {
  if (c && c->gameObject()->activeSelf() != shown) c->gameObject()->SetActive(shown);
}

// Tests the enumerator's name, not a fixed set of values, so renaming or adding an eNetItemSubType
// member can change which items the Refine mode treats as stones.
bool ContainsReinStone(eNetItemSubType subType) {
  for (const auto& m : EnumInfo<eNetItemSubType>::Members())
    if (m.value == static_cast<int64_t>(subType)) return m.name.find("REIN_STONE") != std::string_view::npos;
  return false;
}

// The level-1 skill ability an item's skill call fires; 0 when any link is missing.
int64_t CalledSkillAbility(int64_t itemIndex) {
  const auto function = detail::Row(TableManager::itemFunctionTable(), itemIndex);
  if (!function || function->ITEM_FUNCTION_TYPE != eNetItemFunctionType::CALL_SKILL) return 0;
  const auto level = detail::Row(TableManager::skillLevelTable(), function->ITEM_FUNCTION_VALUE_01, int64_t{1});
  if (!level) return 0;
  const auto value = detail::Row(TableManager::skillAbilityValueTable(), level->SKILL_ABILITYVALUE_INDEX_01);
  return value ? value->SKILL_ABILITY_INDEX : 0;
}

// Null when the data manager, the leader's pawn or the owned hero under that uid is missing;
// SetExclusiveImg turns its effect off in that case.
std::shared_ptr<cCharacterData> LeaderHero() {
  DataManager* data = DataManager::inst();
  if (!data) return nullptr;
  // The leader pawn's hero: the owned hero under the leader's uid.
  if (!data->GetUserPawnData(data->LeaderUid())) return nullptr;
  const auto* hero = data->HaveCharacterDatas().Find(data->LeaderUid());
  return hero ? *hero : nullptr;
}

}  // namespace

// ---- Set-up and marks.

bool UISlot_ItemIcon::_isSelected() const {
  // These modes report true even for a cell without an item, whatever the item's own flag says.
  if (IsAlwaysSelectedMode(_mode)) return true;
  return _itemData && _itemData->IsSelected;
}

eItemType UISlot_ItemIcon::ItemType() const { return _itemData ? _itemData->ItemType() : eItemType{}; }
eNetItemSubType UISlot_ItemIcon::ItemSubType() const {
  return _itemData ? _itemData->ItemSubType() : eNetItemSubType::NONE;
}

// Each argument is optional and read by type, so one that is absent or of another type leaves its
// default. The order inside matters: the shop product is settled before the item, and Refresh
// comes last because it reads all the stored state.
void UISlot_ItemIcon::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<cItemData> item;
  if (const engine::Any* a = SlotArg(args_, 0)) a->TryGet(item);
  _mode = eInventoryMode::Tooltip;
  bool selected = false;
  // The selected flag is read only when the second argument really holds a mode; without one the
  // cell is a plain, unselected tooltip cell.
  if (const engine::Any* a = SlotArg(args_, 1); a && a->TryGet(_mode)) {
    if (const engine::Any* s = SlotArg(args_, 2)) s->TryGet(selected);
  }
  std::shared_ptr<cCharacterData> hero;
  if (const engine::Any* a = SlotArg(args_, 3)) a->TryGet(hero);
  SelectCallback callback;
  if (const engine::Any* a = SlotArg(args_, 4)) a->TryGet(callback);
  std::shared_ptr<tbl::cShopBasicTable_Record> shop;
  if (const engine::Any* a = SlotArg(args_, 5)) a->TryGet(shop);

  // Written to the shared item, so other cells showing the same item, and later taps, read this
  // value too.
  if (item) item->IsSelected = selected;
  if (_select) {
    // The listed modes keep the selection frame hidden even for an item passed in as selected; the
    // item's flag stays set all the same.
    bool shown = selected;
    switch (_mode) {
      case eInventoryMode::None:
      case eInventoryMode::Tooltip:
      case eInventoryMode::Upgrade:
      case eInventoryMode::ShopTooltip:
      case eInventoryMode::Shop_AllBuy: shown = false; break;
      default: break;
    }
    _select->SetActive(shown);
  }
  // The red dot is set here in Auction mode only, and lights when the item's uid is among the
  // unregistered ones. In other modes Setup leaves it as it was.
  if (_mode == eInventoryMode::Auction && _imgRedDot) {
    bool unregistered = false;
    if (auto* dm = DataManager::inst(); dm && item) {
      const auto& uids = dm->AuctionData().UnRegistItemUids();
      unregistered = std::find(uids.begin(), uids.end(), item->Uid()) != uids.end();
    }
    ShowImage(_imgRedDot.Get(), unregistered);
  }
  _charInfo = std::move(hero);
  onSelect = std::move(callback);
  if (!_aniGradeBG && _imgGradeBG) _aniGradeBG = _imgGradeBG->GetComponent<engine::Animator>();

  // Runs before the item branch, which looks at _shopTable to decide whether the item may load its
  // own picture into the same image.
  if (shop != _shopTable) {
    _shopTable = shop;
    if (_shopTable) SetShopIcon();
  }
  // The same item object skips the sprite loads and new subscriptions; its changed values are
  // still redrawn by Refresh below.
  if (item != _itemData) {
    _itemData = item;
    if (!_itemData || !_itemData->ItemBasicTableRecord()) {
      MyDebug::LogError(runtime::Format("itemData Index = {0} : ItemBasicTableRecord == null",
                                        {_itemData ? _itemData->Index() : int64_t{0}}));
      // An item without its basic table row cannot be drawn, so the cell hides itself and returns
      // before anything below reads that row.
      gameObject()->SetActive(false);
      return;
    }
    if (!_shopTable) SetItemIcon();
    SetGradeBG();
    // The previous item's subscriptions have to go first, or its lock and stack changes would
    // still be drawn on this cell.
    _lockObserver.Dispose();
    _countObserver.Dispose();
    engine::Ref<UISlot_ItemIcon> self(this);
    _lockObserver = _itemData->SubscribeToLockState([self](const bool& locked) {
      if (!self) return;
      self->SetLock(locked);
      self->SetNotSell();
    });
    _countObserver = _itemData->SubscribeToStackCount([self](const int64_t& count) {
      if (self) self->SetCount(count);
    });
    // Clears the shade left by the previous item; the next matching timer event fills it again
    // through OnCommonTimer.
    if (_imgCooltimeShadow) _imgCooltimeShadow->SetFillAmount(0.0f);
  }
  // A recycled cell never keeps the previous item's period.
  _periodDivideTime = 0.0;
  Refresh();
}

void UISlot_ItemIcon::Refresh() {
  OnChangeTarget(_charInfo);
  SetCount(_itemData ? _itemData->StackCount() : 0);
  SetLock(_itemData && _itemData->IsLocked());
  SetEnchantIconImg();
  SetExclusiveImg();
  SetNotSell();
  SetPeriodCoolTime();
}

// Takes the hero by value, which lets Refresh pass _charInfo itself: the copy is made before the
// member is moved into.
void UISlot_ItemIcon::OnChangeTarget(std::shared_ptr<cCharacterData> hero) {
  _charInfo = std::move(hero);
  SetEquip(_charInfo.get());
  SetCommonShadow(_charInfo.get());
}

// Equipment ignores the count passed in and shows its refine level instead, or nothing below 1.
// Currency uses the money format, and other items, including a cell with no item, use the item
// count format with kItemCountCap.
void UISlot_ItemIcon::SetCount(int64_t count) {
  if (!_txtCount) return;
  const auto& record = _itemData ? _itemData->ItemBasicTableRecord() : nullptr;
  if (record && record->ITEM_TYPE_01 == eItemType::EQUIP) {
    const int32_t refine = _itemData->RefineCount();
    if (refine < 1) {
      ShowCountText(_txtCount.Get(), "");
      return;
    }
    const auto* values = TableManager::systemValueTable();
    const int32_t max = values ? values->TryGetInt32(Consts::ITEM_MAX_REINFORCE_COUNT_SYSTEM_KEY, 0) : 0;
    const std::string colour = engine::ColorUtility::ToHtmlStringRGBA(UISettings::COLOR_UPGRADE_GAUGEGRADE());
    RefineTextBuffer buffer;
    ShowCountText(_txtCount.Get(), RefineText(buffer, colour, refine, refine >= max));
    return;
  }
  if (record && record->ITEM_TYPE_01 == eItemType::CURRENCY) {
    ShowCountText(_txtCount.Get(), Arvelin::Extensions::ToStringMoney(count));
    return;
  }
  ShowCountText(_txtCount.Get(), Arvelin::Extensions::ToStringItemCount(count, kItemCountCap));
}

// Sets free text that lasts only until the next numeric SetCount, which Refresh and each stack
// change bring about.
void UISlot_ItemIcon::SetCount(std::string text) {
  if (_txtCount) _txtCount->SetText(std::move(text));
}

void UISlot_ItemIcon::SetLock(bool isLocked) { ShowImage(_imgLock.Get(), isLocked); }

// An equipped item shows its mark and no arrow. Otherwise the arrow depends on the gain over the
// piece the hero wears in that place: 1200 against 1000 gives 200 and an arrow, 900 against 1000
// gives -100 and none.
void UISlot_ItemIcon::SetEquip(const cCharacterData* hero) {
  if (!_itemData || _itemData->ItemType() != eItemType::EQUIP) {
    ShowImage(_imgEquipped.Get(), false);
    ShowImage(_imgUpArrow.Get(), false);
    return;
  }
  if (_itemData->IsEquipped) {
    ShowImage(_imgEquipped.Get(), true);
    ShowImage(_imgUpArrow.Get(), false);
    return;
  }
  ShowImage(_imgEquipped.Get(), false);
  // Stays 0 without a hero, which hides the arrow; a hero with nothing worn there counts the
  // item's whole power as gain.
  int64_t gain = 0;
  if (hero) {
    const auto worn = hero->GetEquippedItem(Extensions::ToEquipType(_itemData->ItemSubType()));
    gain = worn ? runtime::WrapSub(_itemData->TotalBattlePower(), worn->TotalBattlePower())
                : _itemData->TotalBattlePower();
  }
  SetUpArrow(gain, false);
}

// With isCompare a loss is shown too: -100 gives a red arrow flipped by a y scale of -1, and only
// 0 hides it. Without isCompare anything below 1 hides it, so the arrow is always green and
// upright.
void UISlot_ItemIcon::SetUpArrow(int64_t totalPower, bool isCompare) {
  Arvelin::UIImage* arrow = _imgUpArrow.Get();
  if (!arrow) return;
  const bool hidden = isCompare ? totalPower == 0 : totalPower < 1;
  ShowImage(arrow, !hidden);
  if (hidden) return;
  const bool down = isCompare && totalPower < 0;
  arrow->transform()->SetLocalScale({1, down ? -1.0f : 1.0f, 1});
  arrow->SetColor(down ? engine::Color{1, 0, 0, 1} : engine::Color{0, 1, 0, 1});
}

// Works out one on/off answer per mode and writes it at the end, so modes without a case, and
// cells without an item, clear a shade left from earlier use.
void UISlot_ItemIcon::SetCommonShadow(const cCharacterData* hero) {
  Arvelin::UIImage* shade = _imgCommonShadow.Get();
  if (!shade) return;
  bool on = false;
  if (_itemData) {
    const auto& record = _itemData->ItemBasicTableRecord();
    switch (_mode) {
      case eInventoryMode::Inventory:
        on = hero && _itemData->IsUsable(hero) != eNetResultType::SUCCESS;
        break;
      case eInventoryMode::Decomposition:
      case eInventoryMode::Character_Decomposition: on = !_itemData->IsDiscomposition(); break;
      case eInventoryMode::Refine: {
        const bool stone = ContainsReinStone(_itemData->ItemSubType());
        on = stone && !_itemData->IsValiedMaterialType;
        // Only stones can be blocked from tapping; any other item in this mode keeps its button
        // active whatever its material flag says.
        if (_btnSelect) _btnSelect->SetInteractable(!stone || _itemData->IsValiedMaterialType);
        break;
      }
      case eInventoryMode::Upgrade: {
        const int64_t index = _itemData->Index();
        std::shared_ptr<tbl::cUpgradeTable_Record> found;
        // Keeps the first upgrade row whose first material is this item; later matches are passed
        // over.
        detail::ForEachRow(TableManager::itemUpgradeTable(), [&](const auto& r) {
          if (!found && r && r->MATERIAL_INDEX_01_01 == index) found = r;
        });
        // The refine level must match exactly: with a required value of 10, equipment at 9 and at
        // 11 are both shaded.
        on = found && _itemData->ItemType() == eItemType::EQUIP && found->REQUIRE_TYPE_02 == eRequireType::REIN_NUMBER &&
             _itemData->RefineCount() != found->REQUIRE_VALUE_02;
        break;
      }
      case eInventoryMode::QuickSlotRegist: on = !_itemData->IsQuickSlotRegist(); break;
      case eInventoryMode::Auction: {
        const bool included = detail::Row(TableManager::auctionCategoryIncludeTable(), _itemData->ItemSubType()) != nullptr;
        // One failed condition is enough to shade the item. The flag test looks at a single bit,
        // so a value of 65 shades and 63 does not. OnClick_Select reads this shade to refuse the
        // tap, so a change here also changes which items can be picked.
        on = _itemData->BoundType() == eItemBoundType::BOUND || _itemData->IsLocked() || !record ||
             !record->AUCTION_ON || !included || (record->ITEM_LIMIT_FLAG & 64) != 0;
        break;
      }
      default: break;
    }
  }
  // Switches the component and not its game object, because OnClick_Select asks the same enabled
  // flag.
  shade->SetEnabled(on);
}

void UISlot_ItemIcon::SetNotSell() {
  if (!_btnNotSell) return;
  const bool shown = _mode == eInventoryMode::ShopInven && _itemData && _itemData->IsNotSell();
  ShowImage(_btnNotSell.Get(), shown);
}

// Shows the mark only when at least one enchant slot is filled and the item has an equipment row,
// then tints it by the best grade among the filled slots.
void UISlot_ItemIcon::SetEnchantIconImg() {
  Arvelin::UIImage* mark = _imgEnchantIcon.Get();
  if (!mark) return;
  const auto& enchants = _itemData ? _itemData->EnchantDatas() : nullptr;
  const auto equip = _itemData ? detail::Row(TableManager::itemEquipTable(), _itemData->Index()) : nullptr;
  bool any = false;
  if (enchants)
    for (const auto& e : *enchants) any = any || e.has_value();
  if (!any || !equip) {
    ShowImage(mark, false);
    return;
  }
  // Ends a load still running from an earlier call before its handle is overwritten.
  StopRoutine(_enchantIconLoad);
  engine::Ref<UISlot_ItemIcon> self(this);
  _enchantIconLoad = UIManagerSprites::LoadSprite("UIAtlas_Common_Frame", "SPR_Icon_EnchantMark", [self](engine::Sprite* s) {
    if (!self || !self->_imgEnchantIcon) return;
    self->_imgEnchantIcon->SetSprite(s);
    ShowImage(self->_imgEnchantIcon.Get(), true);
  });
  int grade = 1;
  for (const auto& e : *enchants) {
    if (!e) continue;
    std::shared_ptr<tbl::cItemAbilityTable_Record> ability;
    detail::ForEachRow(TableManager::itemAbilityTable(), [&](const auto& r) {
      if (!ability && r && r->ITEM_ABILITY_INDEX == equip->ENCHANT_ABILITY_INDEX_02 && r->ABILITY_TYPE == e->abilityType)
        ability = r;
    });
    // Three upper limits divide values into four grades, each limit belonging to the lower one.
    // With limits 10, 20 and 30, a value of 20 is grade 2, 25 is grade 3 and 31 is grade 4. An
    // enchant with no ability row counts as grade 1.
    int g = 1;
    if (ability) {
      if (e->value <= ability->ABILITY_RANGE_MAX_01) g = 1;
      else if (e->value <= ability->ABILITY_RANGE_MAX_02) g = 2;
      else if (e->value <= ability->ABILITY_RANGE_MAX_03) g = 3;
      else g = 4;
    }
    grade = std::max(grade, g);
  }
  // Four grades share three colours: 1 and 2 use the first, 3 the second and 4 the third.
  mark->SetColor(grade <= 2   ? UISettings::COLOR_ENCHANT_GAUGEGRADE1()
                 : grade == 3 ? UISettings::COLOR_ENCHANT_GAUGEGRADE2()
                              : UISettings::COLOR_ENCHANT_GAUGEGRADE3());
}

void UISlot_ItemIcon::SetExclusiveImg() {
  Arvelin::UIImage* icon = _imgExclusiveCharIcon.Get();
  if (!icon) return;
  engine::Transform* frameTf = icon->transform()->parent();
  // The frame is the icon's parent, and hiding it hides the icon as well; an icon without a parent
  // stands in for its own frame.
  engine::GameObject* frame = frameTf ? frameTf->gameObject() : icon->gameObject();
  const eNetItemSubType sub = ItemSubType();
  if (!_itemData || (sub != eNetItemSubType::ARTIFACT && sub != eNetItemSubType::ARTIFACT_RISE_PIECE)) {
    frame->SetActive(false);
    return;
  }
  frame->SetActive(true);
  // For these two subtypes the row's VARIABLE_VALUE is used as a hero's table index; below 1 it
  // names no hero, and the frame stays with its icon off.
  const int64_t heroIndex = _itemData->ItemBasicTableRecord()->VARIABLE_VALUE;
  if (heroIndex < 1) {
    icon->SetEnabled(false);
  } else if (const auto res = detail::Row(TableManager::characterResourceTable(), heroIndex)) {
    StopRoutine(_exclusiveIconLoad);
    engine::Ref<UISlot_ItemIcon> self(this);
    _exclusiveIconLoad = UIManagerSprites::LoadSprite(
        "UIAtlas_Icon_Character", res->ICON_ASSETKEY,
        [self](engine::Sprite* s) {
          if (!self || !self->_imgExclusiveCharIcon) return;
          self->_imgExclusiveCharIcon->SetSprite(s);
          self->_imgExclusiveCharIcon->SetEnabled(true);
        },
        true);
  }
  engine::Animator* effect = _charArtifactEfcAnim.Get();
  if (!effect) return;
  const auto leader = LeaderHero();
  if (!leader) {
    MyDebug::Log("SetExclusiveImg : DataManager.inst.LeaderPawnData == null || "
                 "DataManager.inst.LeaderPawnData.CharacterData == null");
    effect->gameObject()->SetActive(false);
    return;
  }
  // In the Character mode an artifact also counts for the hero being viewed; in every mode either
  // subtype counts when its hero is the leader. Without a leader the return above has already
  // turned the effect off.
  const bool own = sub == eNetItemSubType::ARTIFACT && _mode == eInventoryMode::Character && _charInfo &&
                   _charInfo->TableIndex() == heroIndex;
  effect->gameObject()->SetActive(own || leader->TableIndex() == heroIndex);
}

// Gives the elapsed share of the period, so the gauge grows as time runs out: with 3600 seconds in
// all and 900 left it is 1 - 0.25 = 0.75. A remaining time longer than the period is held at 0.
float UISlot_ItemIcon::PeriodFill() const {
  if (_periodDivideTime <= 0.0) return 0.0f;
  const double remaining = (_periodEndTime - runtime::DateTime::UtcNow()).TotalSeconds();
  return static_cast<float>(std::max(0.0, 1.0 - remaining / _periodDivideTime));
}

void UISlot_ItemIcon::StopPeriodTimer() { _periodCooltimeObserver.Dispose(); }

// Stops the running interval first, so repeated calls from Refresh and OnEnable never leave two
// timers on one gauge.
void UISlot_ItemIcon::SetPeriodCoolTime() {
  StopPeriodTimer();
  Arvelin::UIImage* gauge = _imgPeriodCooltime.Get();
  if (!_itemData || !gauge) return;
  const int64_t end = _itemData->PeriodEndTime();
  // An end time below 1 means no expiry, and the table is not searched then.
  const auto period = end < 1 ? nullptr : detail::Row(TableManager::itemPeriodTable(), _itemData->Index());
  if (!period) {
    ShowImage(gauge, false);
    return;
  }
  _periodEndTime = runtime::DateTime::FromUnixSeconds(end);
  double whole = 0.0;
  // A fixed expiry date measures its period from the start date in the table; other types carry a
  // length that is scaled to seconds, so 86400000 becomes 86400.
  if (period->PERIOD_TYPE == eNetItemPeriodType::EXPIRATION_DATE) {
    if (!period->DATE_PERIOD_START.empty()) {
      // A start date that cannot be parsed throws; it is turned into a zero period, which hides
      // the gauge further down.
      try {
        whole = (_periodEndTime - runtime::DateTime::ParseExact(period->DATE_PERIOD_START)).TotalSeconds();
      } catch (const std::exception&) {
        whole = 0.0;
      }
    }
  } else {
    whole = static_cast<double>(period->PERIOD_TIME) * 0.001;
  }
  _periodDivideTime = whole;
  // An absent or empty period shows no gauge (0/0 would be no number at all).
  if (_periodDivideTime <= 0.0) {
    ShowImage(gauge, false);
    return;
  }
  ShowImage(gauge, true);
  gauge->SetFillAmount(PeriodFill());
  engine::Ref<UISlot_ItemIcon> self(this);
  _periodCooltimeObserver = rx::Interval(1.0f).Subscribe([self](const int64_t&) {
    if (self && self->_imgPeriodCooltime) self->_imgPeriodCooltime->SetFillAmount(self->PeriodFill());
  });
}

// Hides the image until the new sprite arrives, so the previous item's picture is not seen
// meanwhile, and cancels the pending load, which could otherwise deliver its sprite after the
// newer one.
void UISlot_ItemIcon::SetItemIcon() {
  ShowImage(_imgIcon.Get(), false);
  if (_corLoadIcon) UIManagerSprites::StopLoadAtlasSprite(_corLoadIcon);
  _corLoadIcon.reset();
  if (!_imgIcon || !_itemData) return;
  engine::Ref<UISlot_ItemIcon> self(this);
  _corLoadIcon = UIManagerSprites::LoadItemIcon(_itemData->ItemBasicTableRecord(), [self](engine::Sprite* s) {
    if (!self) return;
    // The request is finished, so its handle is dropped and later calls do not try to stop it.
    self->_corLoadIcon.reset();
    if (!self->_imgIcon) return;
    ShowImage(self->_imgIcon.Get(), true);
    self->_imgIcon->SetSprite(s);
  });
}

// Draws into the same image as SetItemIcon; Setup skips the item's own icon while a shop product
// is set.
void UISlot_ItemIcon::SetShopIcon() {
  ShowImage(_imgIcon.Get(), false);
  if (!_imgIcon || !_shopTable) return;
  StopRoutine(_shopIconLoad);
  engine::Ref<UISlot_ItemIcon> self(this);
  _shopIconLoad = UIManagerSprites::LoadShopIcon(_shopTable, [self](engine::Sprite* s) {
    if (!self || !self->_imgIcon) return;
    ShowImage(self->_imgIcon.Get(), true);
    self->_imgIcon->SetSprite(s);
  });
}

void UISlot_ItemIcon::SetGradeBG() {
  ShowImage(_imgGradeBG.Get(), false);
  if (_corGradeBG) UIManagerSprites::StopLoadAtlasSprite(_corGradeBG);
  _corGradeBG.reset();
  if (!_imgGradeBG || !_itemData) return;
  engine::Ref<UISlot_ItemIcon> self(this);
  _corGradeBG = UIManagerSprites::LoadItemGradeBG(_itemData->ItemBasicTableRecord(), [self](engine::Sprite* s) {
    if (!self) return;
    self->_corGradeBG.reset();
    if (!self->_imgGradeBG) return;
    ShowImage(self->_imgGradeBG.Get(), true);
    self->_imgGradeBG->SetSprite(s);
    // The effect starts only once the frame has its sprite, since the image was hidden until then.
    self->PlayGradeAnimation();
  });
}

void UISlot_ItemIcon::PlayGradeAnimation() {
  if (!_aniGradeBG || !_itemData || !_itemData->ItemBasicTableRecord()) return;
  // An inactive cell skips the effect; OnEnable calls this again when the cell comes into view.
  if (!gameObject()->activeInHierarchy()) return;
  _aniGradeBG->Play(_itemData->ItemBasicTableRecord()->GetGradeAniKey(), 0, 0.0f);
}

// ---- Life.

void UISlot_ItemIcon::Awake() {
  Arvelin::UISlot::Awake();
  engine::SetFrameIdle(this, _hold._iconPushSec <= 0.0f);
  // The period gauge is drawn over the select button and only shows the time
  // left, in every window that builds an icon.
  if (_imgPeriodCooltime) _imgPeriodCooltime->SetRaycastTarget(false);
  engine::Ref<UISlot_ItemIcon> self(this);
  if (_imgCooltimeShadow) {
    _imgCooltimeShadow->SetFillAmount(0.0f);
    // Subscribed once for the cell's whole life, not per item: OnCommonTimer looks up the current
    // item at each event, so reuse needs no new subscription.
    _commonTimerObserver = EventManager::OnEventAsObservable<cCommonTimerEvent>(eEventType::COMMON_TIMER)
                               .Subscribe([self](const std::shared_ptr<cCommonTimerEvent>& e) {
                                 if (self && e) self->OnCommonTimer(*e);
                               });
  }
  if (_btnSelect) {
    _btnSelect->onClick().AddListener([self] {
      // The mode is tested at the tap, because Setup can change it long after this listener was
      // added.
      if (self && self->_mode != eInventoryMode::None) self->OnClick_Select();
    });
    // The select button lies over the slot and takes the press, so the hold
    // is read there.
    UIPressRelay* relay = UIPressRelay::On(_btnSelect->gameObject());
    relay->onDown = [self](const engine::Vector2&) {
      if (self) self->OnPressStart();
    };
    relay->onUp = [self](const engine::Vector2&) {
      if (self) self->OnPressEnd();
    };
  }
  if (_btnNotSell) _btnNotSell->onClick().AddListener([self] {
    if (self) self->OnClick_NotSell();
  });
}

void UISlot_ItemIcon::OnEnable() {
  Arvelin::UISlot::OnEnable();
  PlayGradeAnimation();
  // Restarts the interval that OnDisable stopped. The fill is worked out from the clock, so time
  // spent hidden is counted.
  SetPeriodCoolTime();
}

void UISlot_ItemIcon::OnDisable() {
  StopPeriodTimer();
  Arvelin::UISlot::OnDisable();
}

void UISlot_ItemIcon::OnDestroy() {
  if (_corGradeBG) UIManagerSprites::StopLoadAtlasSprite(_corGradeBG);
  if (_corLoadIcon) UIManagerSprites::StopLoadAtlasSprite(_corLoadIcon);
  _corGradeBG.reset();
  _corLoadIcon.reset();
  _lockObserver.Dispose();
  _countObserver.Dispose();
  _periodCooltimeObserver.Dispose();
  _commonTimerObserver.Dispose();
  Arvelin::UISlot::OnDestroy();
}

// A long hold opens a tooltip for currency only. OnClick_Select never opens one for currency, so
// the hold is this cell's way to it.
void UISlot_ItemIcon::Update() {
  if (!_hold.IsHeldLongEnough() || !_itemData) return;
  const auto record = detail::Row(TableManager::itemBasicTable(), _itemData->Index());
  if (!record || record->ITEM_TYPE_01 != eItemType::CURRENCY) return;
  UIManager::OpenWindow<UIPopup_CurrencyTooltip>(
      engine::AnyList{engine::Any(_itemData->Index()), engine::Any(engine::Ref<engine::RectTransform>(Rect()))});
}

// ---- Taps.

// The hold is watched each frame only while a press lasts.
void UISlot_ItemIcon::OnPressStart() {
  _hold.Begin();
  engine::SetFrameIdle(this, false);
}
void UISlot_ItemIcon::OnPressEnd() {
  _hold.End();
  engine::SetFrameIdle(this, true);
}

void UISlot_ItemIcon::OnClick_NotSell() { Utils::OpenMsg("ERRMSG_SHOP_NPCSHOP_SELL_IMPOSSIBILITY"); }

// Marking a reward as taken also ends its effect; clearing the mark does not bring the effect
// back.
void UISlot_ItemIcon::CheckRewardItem(bool active) {
  ShowImage(_imgRewardCheck.Get(), active);
  if (active && _fxReward) _fxReward->SetActive(false);
}

void UISlot_ItemIcon::CloseTooltipWindows() {
  Arvelin::BaseUIManager::CloseWindowQueued(
      false, UIManager::ResolveWindowType("UIPopup_ItemTooltip_New", Arvelin::UIPopup::StaticType()));
  if (_mode == eInventoryMode::Inventory)
    Arvelin::BaseUIManager::CloseWindowQueued(
        false, UIManager::ResolveWindowType("UIPopup_InventoryMain_New", Arvelin::UIPopup::StaticType()));
}

// Runs in two stages: the switch updates the selection or returns early, then either the callback
// or a window gets the result. A set callback replaces the windows completely.
void UISlot_ItemIcon::OnClick_Select() {
  if (!_itemData) return;
  const auto& record = _itemData->ItemBasicTableRecord();
  const bool currency = record && record->ITEM_TYPE_01 == eItemType::CURRENCY;
  const auto tooltip = [this] {
    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_ItemTooltip_New", Arvelin::UIPopup::StaticType()),
                          engine::AnyList{engine::Any(_itemData), engine::Any(_mode), engine::Any(_charInfo)});
  };
  switch (_mode) {
    case eInventoryMode::Decomposition:
    case eInventoryMode::Character_Decomposition:
      // An item that cannot be decomposed shows its tooltip and is not selected; currency goes on
      // to the toggle below instead.
      if (!_itemData->IsDiscomposition() && !currency) {
        tooltip();
        return;
      }
      [[fallthrough]];
    case eInventoryMode::ShopInven:
      _itemData->IsSelected = !_itemData->IsSelected;
      if (EventManager* bus = EventManager::inst())
        bus->OnInventoryDecompositionToggleControlEvent(record ? record->ITEM_GRADE_TYPE : eNetGradeType{}, false);
      break;
    case eInventoryMode::Refine: _itemData->IsSelected = !_itemData->IsSelected; break;
    // Craft reports the flag as it stands, whereas CraftRegist flips it before reporting. Both
    // return before the red dot and reward effect are cleared.
    case eInventoryMode::Craft:
      if (onSelect) onSelect(_itemData->IsSelected, _itemData);
      return;
    case eInventoryMode::CraftRegist:
      _itemData->IsSelected = !_itemData->IsSelected;
      if (onSelect) onSelect(_itemData->IsSelected, _itemData);
      return;
    case eInventoryMode::Auction:
      if (_imgCommonShadow && _imgCommonShadow->enabled()) {
        Utils::OpenMsg("ERRMSG_AUCTION_BOUND_ITEM");
        return;
      }
      break;
    case eInventoryMode::CraftReward: return;
    default: _itemData->IsSelected = true; break;
  }
  const bool selected = _isSelected();
  if (onSelect) {
    // Called through a copy, since a callback that sets this cell up again would replace onSelect
    // while it is running.
    auto callback = onSelect;
    callback(selected, _itemData);
    ShowImage(_imgRedDot.Get(), false);
    if (_fxReward) _fxReward->SetActive(false);
    return;
  }
  // An item just toggled off opens nothing, so in ShopInven only the tap that selects can lead to
  // a window.
  if (!selected || currency) return;
  if (record && record->ITEM_TYPE_01 == eItemType::TRADE_SHIP &&
      record->ITEM_TYPE_02 == eNetItemSubType::TRADE_SHIP_COMPLETION) {
    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_GuildShip", Arvelin::UIPopup::StaticType()),
                          engine::AnyList{engine::Any(_itemData)});
    return;
  }
  tooltip();
}

void UISlot_ItemIcon::OnCommonTimer(const cCommonTimerEvent& timer) {
  if (!_itemData || !_imgCooltimeShadow) return;
  int64_t index = 0;
  const std::string& key = timer._timerKey;
  const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
  // The whole key must be a number, used as an item index: "123" passes, while an empty key,
  // "123a" or a number too large for int64 is ignored.
  if (ec != std::errc() || end != key.data() + key.size()) return;
  const int64_t fired = CalledSkillAbility(index);
  const int64_t own = CalledSkillAbility(_itemData->Index());
  // Zero means the item fires no skill, so it is ruled out before comparing; otherwise two items
  // without a skill would match each other.
  if (fired == 0 || own == 0 || fired != own) return;
  // The shade shrinks as the timer runs: an elapsed rate of 0.25 leaves 0.75 covered, and a
  // finished timer clears it.
  _imgCooltimeShadow->SetFillAmount(timer._isFinished ? 0.0f : 1.0f - timer.ElapsedRate());
}

// ---- Reward variant.

void UISlot_RewardIcon::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<cItemData> item;
  bool completed = false;
  if (const engine::Any* a = SlotArg(args_, 0)) a->TryGet(item);
  if (const engine::Any* a = SlotArg(args_, 1)) a->TryGet(completed);
  // Only the item is passed on, so the base falls back to Tooltip mode with no selection, hero,
  // callback or shop product. The second argument means completed here, not a mode, and must not
  // reach the base.
  UISlot_ItemIcon::Setup(engine::AnyList{engine::Any(item)});
  if (_complete) _complete->SetActive(completed);
}

}  // namespace VORN
