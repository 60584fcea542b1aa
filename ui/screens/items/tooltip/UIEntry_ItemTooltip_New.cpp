/*
 * Fills an item tooltip pane and reacts to its buttons. The pane's Setup stores the item, hero,
 * mode and callbacks, and OnRefrash passes them as positional argument lists to the group widgets,
 * so the order and type of each argument must match what the receiving Setup reads. The groups
 * look up table rows by item index, write texts and colours, and hide what has no data. Clicks
 * inside the restriction group travel back through callbacks to the pane, which opens the set
 * tooltip, the description box or a comparison. Handlers that outlive a call hold an engine::Ref
 * and test it first, because a click, timer tick or network reply can arrive after the widget has
 * gone.
 */
#include "ui/screens/items/tooltip/UIEntry_ItemTooltip_New.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/GameObject.h"
#include "ui/screens/items/ItemScreenArgs.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/ExtensionsUI.h"
#include "framework/MyDebug.h"
#include "rx/MainThreadScheduler.h"
#include "runtime/Format.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/UISettings.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "framework/Extensions.h"
#include "tables/gen/cReinTable.h"
#include "tables/gen/cReinAbilityTable.h"
#include "tables/gen/cItemEquipTable.h"
#include "tables/gen/cItemAbilityTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "tables/ext/EnumText.h"
#include "state/cCollectionData.h"
#include "shell/Utils.h"
#include "framework/BaseUIManager.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemPeriodTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "ui/framework/UIManager.h"
#include "engine/ui/LayoutGroup.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/auction/AuctionRules.h"
#include "messages/c2au/Auction_records.h"
#include "ui/screens/auction/UIPanel_AuctionMain.h"
#include "framework/detail/Trim.h"
#include "tables/gen/cStringTable.h"
#include "tables/gen/cAuctionCategoryIncludeTable.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cRandomboxTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "engine/AssetCatalogue.h"
#include "tables/TableQueries.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/detail/Rows.h"

namespace VORN {

namespace {

using items::ActivateIf;
using items::ArgOr;
using items::PanelMessage;
using items::ShowIf;

void SetObjectActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// Turns a string key with its arguments into localized text. The arguments are copied into a local
// vector because the lookup takes a span, which owns nothing; the vector has to live until the
// call returns.
std::string PeriodText(const tooltip::KeyText& t) {
  std::vector<runtime::FormatArg> args(t.args.begin(), t.args.end());
  return TableManager::GetLocalizeString(t.key, std::span<const runtime::FormatArg>(args));
}

}  // namespace

// ---- Basic group (name, refine count, limits and the power arrow).

void UIEntry_ItemTooltipGroupBasic::DeclareFields(engine::WidgetFields<UIEntry_ItemTooltipGroupBasic>& f) {
  // The lock has no builder of its own here, so the component is added to the child and its three
  // parts are found by paths below that child. Renaming a part in the template breaks the matching
  // path.
  f.Field("_entryLock", &UIEntry_ItemTooltipGroupBasic::_entryLock,
          std::function<UIEntry_Lock*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& at) {
                auto* lock = t.Child(at)->AddComponent<UIEntry_Lock>();
                lock->_btnLock = t.Widget<Arvelin::UIButton>(at + "/_btnLock");
                lock->_imgOnIcon = t.Widget<Arvelin::UIImage>(at + "/_imgOnIcon");
                lock->_imgOffIcon = t.Widget<Arvelin::UIImage>(at + "/_imgOffIcon");
                return lock;
              }));
  f.Field("_entryItemName", &UIEntry_ItemTooltipGroupBasic::_entryItemName,
          std::function<UIEntry_ItemName*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& at) {
                // The widget's own parts; the head gives it the name's room.
                auto* name = t.Widget<UIEntry_ItemName>(at);
                // The template may set nameWidth and nameHeight; 240 by 30 are the fallbacks. The
                // size goes on the name's own rect, so one widget can serve heads of different
                // widths.
                engine::EnsureRectTransform(name->gameObject())
                    ->SetSizeDelta({t.Value("nameWidth", 240.0f), t.Value("nameHeight", 30.0f)});
                return name;
              }));
  f.Field("_itemIcon", &UIEntry_ItemTooltipGroupBasic::_itemIcon,
          std::function<UISlot_ItemIcon*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& at) {
                // The shared item cell, as every list shows it.
                auto* original = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_ItemIcon"));
                // The icon is a fresh copy of the asset placed under the template child, so
                // changing it does not touch the loaded original. The copy gets a fixed name
                // instead of whatever name instantiation gives it.
                engine::GameObject* parent = t.Child(at);
                engine::GameObject* icon = engine::GameObject::Instantiate(original, parent->transform());
                icon->SetName("UISlot_ItemIcon");
                return icon->GetComponent<UISlot_ItemIcon>();
              }));
  f.Field("_txtUpgradeCount", &UIEntry_ItemTooltipGroupBasic::_txtUpgradeCount);
  f.Field("_imgBackGradeBG", &UIEntry_ItemTooltipGroupBasic::_imgBackGradeBG);
  f.Field("_txtString1", &UIEntry_ItemTooltipGroupBasic::_txtString1);
  f.Field("_txtString2", &UIEntry_ItemTooltipGroupBasic::_txtString2);
  f.Field("_txtMainAbilityValue", &UIEntry_ItemTooltipGroupBasic::_txtMainAbilityValue);
  // The slash makes this a nested path: the text sits inside _rtmAreaGrade. Awake relies on that
  // nesting when it takes the text's parent as the grade area.
  f.Field("_rtmAreaGrade/_txtGrade", &UIEntry_ItemTooltipGroupBasic::_txtGrade);
  f.Field("_imgUpArrow", &UIEntry_ItemTooltipGroupBasic::_imgUpArrow);
  f.Field("_txtUpValue", &UIEntry_ItemTooltipGroupBasic::_txtUpValue);
}

// Hooks the grade label's size changes so that the area around it can be laid out again. Without a
// grade label there is nothing to watch, and the method stops after the base call.
void UIEntry_ItemTooltipGroupBasic::Awake() {
  Arvelin::UIEntry::Awake();
  if (!_txtGrade) return;
  engine::GameObject* go = _txtGrade->gameObject();
  // An existing resize handle on the label is reused, so a second component is not stacked on the
  // same object. Its callback slot is overwritten, which means one listener at a time.
  auto* handle = go->GetComponent<UIRectTransformResizeHandle>();
  if (!handle) handle = go->AddComponent<UIRectTransformResizeHandle>();
  // The callback keeps a checked reference instead of a bare this, so a size change reported after
  // this group is gone does nothing.
  engine::Ref<UIEntry_ItemTooltipGroupBasic> self(this);
  handle->onRectTransformDimensionsChange = [self] {
    if (self) self->OnResizeAreaGradeUI();
  };
  gradeTextResizehandle = handle;
  // An area that is already set is kept; otherwise the label's parent is taken. If neither exists,
  // OnResizeAreaGradeUI returns at once.
  if (!_rtmAreaGrade && _txtGrade->transform()->parent())
    _rtmAreaGrade = _txtGrade->transform()->parent()->gameObject()->GetComponent<engine::RectTransform>();
}

// The handle sits on the label's object, not on this one, so its callback is cleared before the
// pointer is dropped. The base call comes last, after this class has let go of its own state.
void UIEntry_ItemTooltipGroupBasic::OnDestroy() {
  if (gradeTextResizehandle) gradeTextResizehandle->onRectTransformDimensionsChange = nullptr;
  gradeTextResizehandle = nullptr;
  _itemData.reset();
  _charInfo.reset();
  Arvelin::UIEntry::OnDestroy();
}

// Refits the grade area after its text changed size: the fitter is applied at once, and a layout
// rebuild follows one frame later through a routine.
void UIEntry_ItemTooltipGroupBasic::OnResizeAreaGradeUI() {
  if (!_rtmAreaGrade) return;
  if (auto* fitter = _rtmAreaGrade->gameObject()->GetComponent<engine::ContentSizeFitter>()) fitter->SetLayout(0);
  // The routine is started only on an object active in the hierarchy; an inactive group gets the
  // fitter call alone.
  if (!gameObject()->activeInHierarchy()) return;
  // A newer size change replaces the pending routine, so three changes in one frame still lead to
  // a single rebuild.
  StopRoutine(_corAreaGrade);
  _corAreaGrade = StartRoutine(RebuildAreaGradeNextFrame());
}

engine::Routine UIEntry_ItemTooltipGroupBasic::RebuildAreaGradeNextFrame() {
  // The area can disappear during the frame of waiting, which is why it is tested again after the
  // wait although the caller had tested it.
  co_await engine::NextFrame{};
  if (_rtmAreaGrade) engine::LayoutRebuilder::MarkLayoutForRebuild(_rtmAreaGrade.Get());
}

// Works out how much stronger this item is than the one worn in the same slot and passes that to
// the arrow. The difference stays 0 for an item that is not equipment, is already worn, or has no
// hero to compare with.
void UIEntry_ItemTooltipGroupBasic::SetEquip(const std::shared_ptr<cCharacterData>& hero) {
  int64_t difference = 0;
  const auto& record = _itemData ? _itemData->ItemBasicTableRecord() : nullptr;
  if (record && record->ITEM_TYPE_01 == eItemType::EQUIP && !_itemData->IsEquipped && hero) {
    const auto worn = hero->GetEquippedItem(Extensions::ToEquipType(record->ITEM_TYPE_02));
    // With 1200 battle power against a worn 1000 the difference is 200, and against 1500 it is
    // -300. For an empty slot the item's main ability value is used instead of its battle power.
    difference = worn ? _itemData->TotalBattlePower() - worn->TotalBattlePower() : _itemData->MainAbilityValue();
  }
  // The comparison flag is read from the popup itself; when that window cannot be found, the flag
  // is false.
  const auto* tooltip = UIManager::GetWindow<UIPopup_ItemTooltip_New>();
  SetUpArrow(difference, tooltip && tooltip->IsOpenComparePopup());
}

// Redraws the whole head from the positions item, hero, mode and shop row. It must cope with a
// null item, because the same widget is reused and has to clear or hide what an earlier item left.
void UIEntry_ItemTooltipGroupBasic::Setup(const engine::AnyArgs& args_) {
  const auto item = ArgOr(args_, 0, std::shared_ptr<cItemData>{});
  // A call with the item alone is valid: the hero is then null and the mode None.
  const bool more = args_ && args_->size() > 1;
  const auto hero = more ? ArgOr(args_, 1, std::shared_ptr<cCharacterData>{}) : nullptr;
  _itemData = item;
  _charInfo = hero;
  // The mixed conditional yields a temporary, and binding it to a const reference extends its life
  // to the end of the method, so record does not dangle.
  const auto& record = item ? item->ItemBasicTableRecord() : nullptr;
  const eInventoryMode mode = more ? ArgOr(args_, 2, eInventoryMode::None) : eInventoryMode::None;
  // The shop row can arrive as a pointer to a mutable or to a const record, so both types are
  // tried. Only the mutable form is forwarded to the icon below, while the type lines accept
  // either.
  const auto shopRow = ArgOr(args_, 3, std::shared_ptr<tbl::cShopBasicTable_Record>{});
  std::shared_ptr<const tbl::cShopBasicTable_Record> shop = shopRow;
  if (!shop) shop = ArgOr(args_, 3, std::shared_ptr<const tbl::cShopBasicTable_Record>{});
  if (_itemIcon)
    _itemIcon->Setup(engine::AnyList{engine::Any(item), engine::Any(eInventoryMode::None),
                                     engine::Any(item ? item->IsSelected : false), engine::Any(hero),
                                     engine::Any(UISlot_ItemIcon::SelectCallback{}), engine::Any(shopRow)});
  if (_entryItemName)
    _entryItemName->Setup(engine::AnyList{engine::Any(record), engine::Any(int64_t{1}),
                                          engine::Any(record ? record->ITEM_NAME_STRKEY : std::string())});
  if (_txtUpgradeCount) {
    const engine::Color c = UISettings::COLOR_UPGRADE_GAUGEGRADE();
    // Converts a colour channel from 0..1 to 0..255 with rounding and clamping: 0.5 becomes 127.5
    // and rounds to 128, while 1.2 would be 306 and is held at 255.
    const auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L)); };
    const std::string text =
        tooltip::RefineCountText(item ? item->RefineCount() : 0, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    // An empty refine text hides the label altogether, so no blank label takes up room in the
    // head.
    _txtUpgradeCount->gameObject()->SetActive(!text.empty());
    _txtUpgradeCount->SetText(text);
  }
  if (_imgBackGradeBG && record) _imgBackGradeBG->SetColor(Extensions::GetItemGradeColor(*record));
  if (_entryLock) {
    // LOCK_ABLE set means the item cannot be locked.
    const bool lockable = record && (record->ITEM_LIMIT_FLAG & static_cast<int32_t>(eNetItemLimitFunc::LOCK_ABLE)) == 0;
    _entryLock->gameObject()->SetActive(lockable);
    // The lock is set up only when it is shown; for an item that cannot be locked it stays
    // inactive and receives no item.
    if (lockable) _entryLock->Setup(engine::AnyList{engine::Any(item), engine::Any(mode), engine::Any(hero)});
  }
  // For equipment this call empties the second text line, and SetLimitText then fills it. Swapping
  // the two calls would wipe the limits. A non-null record also proves that item is non-null, so
  // it may be dereferenced here.
  if (record) SetTypeLines(*item, mode, shop);
  if (record && record->ITEM_TYPE_01 == eItemType::EQUIP) SetLimitText(item, hero);
  // Called for every item, even a null one, so that the difference of 0 replaces an arrow left
  // over from the item shown before.
  SetEquip(hero);
}

namespace {

// The family buff's function type, which the generated member list lacks.
constexpr auto kFamilyBuff = static_cast<eNetItemFunctionType>(16);

std::string Localize(std::string_view key) { return TableManager::GetLocalizeString(key, {}); }

// The refine table's addition to the main ability at a refine step.
int64_t RefineMainAbilityAddition(int64_t reinIndex, int32_t step) {
  const auto* reins = TableManager::itemReinTable();
  const auto* abilities = TableManager::itemReinAbilityTable();
  std::shared_ptr<tbl::cReinTable_Record> rein;
  std::shared_ptr<tbl::cReinAbilityTable_Record> ability;
  // The order of these tests matters. The tables are checked before they are searched, and the
  // refine row must be found before its MAIN_ABILITY_INDEX can serve as the second key. Any
  // failure, or a step of 0 or less, gives 0, so callers can add the result without a check.
  if (step <= 0 || !reins || !reins->Records() || !abilities || !abilities->Records() ||
      !reins->TryGetRecord(reinIndex, step, rein) || !rein || !abilities->TryGetRecord(rein->MAIN_ABILITY_INDEX, ability) ||
      !ability)
    return 0;
  return ability->ABILITY_VALUE;
}

}  // namespace

// Writes the type, main ability and grade texts. Equipment shows its main ability in the first
// line and joins grade and subtype in the grade label; other items show the subtype first and the
// main type second. The item must have a basic record, since it is dereferenced without a test.
void UIEntry_ItemTooltipGroupBasic::SetTypeLines(const cItemData& item, eInventoryMode mode,
                                                 const std::shared_ptr<const tbl::cShopBasicTable_Record>& shop) {
  const auto& r = *item.ItemBasicTableRecord();
  const std::string subType = Localize("ITEM_TYPE2_" + EnumText(r.ITEM_TYPE_02));
  const std::string grade = Localize("ITEM_GRADE_" + EnumText(r.ITEM_GRADE_TYPE));
  if (r.ITEM_TYPE_01 != eItemType::EQUIP) {
    if (_txtString1) _txtString1->SetText(subType);
    // The value label is switched off here and on again in the equipment path, so a pane that goes
    // from a potion to a sword gets its number back.
    if (_txtMainAbilityValue) _txtMainAbilityValue->gameObject()->SetActive(false);
    if (_txtString2) _txtString2->SetText(Localize("ITEM_TYPE1_" + EnumText(r.ITEM_TYPE_01)));
    if (_txtGrade) _txtGrade->SetText(TableManager::GetGradeColorStringFormat(r.ITEM_GRADE_TYPE, {grade}));
    return;
  }
  const auto* equips = TableManager::itemEquipTable();
  std::shared_ptr<tbl::cItemEquipTable_Record> equip;
  if (equips && equips->Records() && equips->TryGetRecord(item.Index(), equip) && equip) {
    if (_txtString1) _txtString1->SetText(Localize("UI_ITEM_EQUIP_" + EnumText(equip->MAIN_ABILITY_TYPE)));
    int64_t value = 0;
    // A shop row describes goods not yet owned, so the value comes from the tables: a base of 100
    // with REIN_VALUE 3 and a share of 15 for step 3 shows 115. With REIN_VALUE 0 it stays 100.
    if (shop) {
      value = equip->MAIN_ABILITY_VALUE;
      if (shop->REIN_VALUE > 0) value += RefineMainAbilityAddition(equip->REIN_INDEX, shop->REIN_VALUE);
    } else {
      value = item.MainAbilityValue();
      // Only an item made from the tables lacks its refine share; an owned
      // one carries it already, and so does a table item made with its
      // refine data (its first entry is that share).
      const bool carriesShare = item.RefineDatas() && !item.RefineDatas()->empty();
      // Three conditions must hold before the share is added. A table item with main value 100,
      // refine count 4 and a share of 20 shows 120, while the same item in Auction mode shows 100.
      if (mode != eInventoryMode::Auction && item.Uid() == 0 && !carriesShare)
        value += RefineMainAbilityAddition(equip->REIN_INDEX, item.RefineCount());
    }
    if (_txtMainAbilityValue) {
      _txtMainAbilityValue->gameObject()->SetActive(true);
      _txtMainAbilityValue->SetText(std::to_string(value));
    }
  }
  if (_txtString2) _txtString2->SetText({});
  if (_txtGrade)
    _txtGrade->SetText(
        TableManager::GetGradeColorStringFormat(r.ITEM_GRADE_TYPE, {grade + std::string(tooltip::TYPE_SEPARATOR) + subType}));
}

// Fills the second text line for equipment, either with the hero an artefact is bound to or with
// the limits on level, job and family level. Setup calls it only when the item has a record, and
// it relies on that.
void UIEntry_ItemTooltipGroupBasic::SetLimitText(const std::shared_ptr<cItemData>& item,
                                                 const std::shared_ptr<cCharacterData>& hero) {
  if (!_txtString2) return;
  const auto& r = item->ItemBasicTableRecord();
  // An artefact made for one hero names that hero instead of the limits.
  if (r->ITEM_TYPE_02 == eNetItemSubType::ARTIFACT && r->VARIABLE_VALUE > 0) {
    // VARIABLE_VALUE holds the table index of the hero the artefact belongs to. With no hero given
    // the artefact counts as someone else's and takes the non-matching colour.
    const bool same = hero && hero->TableIndex() == r->VARIABLE_VALUE;
    _txtString2->SetColor(same ? UISettings::COLOR_ARTIFACT_SAMECHAR() : UISettings::COLOR_ARTIFACT_NONSAMECHAR());
    const auto* heroes = TableManager::characterBasicTable();
    std::shared_ptr<tbl::cCharacterBasicTable_Record> owner;
    // If the hero row cannot be found, the name is empty and the sentence is still written around
    // it.
    const std::string name = heroes && heroes->Records() && heroes->TryGetRecord(r->VARIABLE_VALUE, owner) && owner
                                 ? Localize(owner->CHARACTER_NAME_STRKEY)
                                 : std::string();
    _txtString2->SetText(TableManager::GetLocalizeString("UI_ITEM_ARTIFACT_OPTION", {name}));
    return;
  }
  // A pane reused after an artefact keeps none of its colour.
  _txtString2->SetColor(engine::Color(1, 1, 1, 1));
  tooltip::LimitInputs in;
  in.requireLevel = r->REQUIRE_LEVEL;
  in.requireJob = r->REQUIRE_JOB;
  in.requireFamilyLevel = r->REQUIRE_FAMILY_LEVEL;
  // Without a hero, heroLevel and heroJob keep their initial values. This flag lets the limit
  // rules tell that case apart from a real hero with low numbers.
  in.hasHero = hero != nullptr;
  if (hero) {
    in.heroLevel = hero->Level();
    const auto heroRecord = hero->CharacterBasicTableRecord();
    in.heroJob = heroRecord ? heroRecord->JOB_TYPE : eJobType::NONE;
  }
  // The family level comes from the DataManager and not from the hero, so it is filled in even
  // when no hero was passed.
  if (auto* dm = DataManager::inst()) in.familyLevel = dm->FamilyLevel();
  std::string joined;
  for (const auto& text : tooltip::LimitTexts(in)) {
    // The separator goes between texts, not before the first or after the last. When no limit
    // applies, the joined text is empty and clears the line.
    if (!joined.empty()) joined += tooltip::TYPE_SEPARATOR;
    joined += text;
  }
  _txtString2->SetText(joined);
}

// Shows the power difference on the arrow, the number beside it and the item icon. ArrowFor alone
// decides visibility, direction, colour and number, so the three widgets cannot disagree. A
// difference of 0 with false is how callers ask for the cleared state.
void UIEntry_ItemTooltipGroupBasic::SetUpArrow(int64_t difference, bool compareShown) {
  // The arrow image is the condition for the whole method: without it the icon and the number are
  // not updated either.
  if (!_imgUpArrow) return;
  const tooltip::Arrow arrow = tooltip::ArrowFor(difference, compareShown);
  if (_itemIcon) _itemIcon->SetUpArrow(difference, arrow.shown);
  const engine::Color colour = arrow.red ? engine::Color(1, 0, 0, 1) : engine::Color(0, 1, 0, 1);
  if (_imgUpArrow) {
    _imgUpArrow->gameObject()->SetActive(arrow.shown);
    // A negative vertical scale mirrors the image, so a single sprite serves for both up and down.
    _imgUpArrow->transform()->SetLocalScale({1.0f, arrow.flipped ? -1.0f : 1.0f, 1.0f});
    _imgUpArrow->SetColor(colour);
  }
  if (_txtUpValue) {
    _txtUpValue->gameObject()->SetActive(arrow.shown);
    _txtUpValue->SetColor(colour);
    // The number is emptied together with the arrow, so an old value cannot reappear when the
    // label is activated again.
    _txtUpValue->SetText(arrow.shown ? Arvelin::Extensions::ToStringStat(arrow.number) : std::string());
  }
}

// ---- Ability group.

namespace {

// Packs a colour into 32 bits with red in the lowest byte and alpha in the highest. Opaque red
// gives 0xFF0000FF, which is negative as a signed value; only the bits matter. The channels are
// unsigned so that shifting alpha by 24 does not run into a sign bit.
int32_t PackColour(const engine::Color& c) {
  const auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L)); };
  return static_cast<int32_t>(byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24);
}

// Joins the localized ability name and the plain number with a space. The number goes in
// unformatted, so a value of 12 ends the text as "12".
std::string AbilityText(eNetAbilityType type, int64_t value) {
  return runtime::Format("{0} {1}", {TableManager::GetLocalizeString("UI_REIN_ENCH_ABILITY_" + EnumText(type), {}), value});
}

template <class Slots>
void HideLines(Slots& slots) {
  for (auto& s : slots)
    if (s) s->gameObject()->SetActive(false);
}

}  // namespace

// Hides all option lines first, and each setter then switches on just the lines it can fill. The
// hiding comes before the item check, so a null item leaves an empty group instead of the previous
// item's options.
void UIEntry_ItemTooltipGroupInfo::Setup(const engine::AnyArgs& args_) {
  HideLines(_slotBasicOptions);
  HideLines(_slotUpgradeOptions);
  HideLines(_slotEnchantOptions);
  HideLines(_slotArtifactOptions);
  const auto item = ArgOr(args_, 0, std::shared_ptr<cItemData>{});
  const auto hero = ArgOr(args_, 1, std::shared_ptr<cCharacterData>{});
  if (!item || !item->ItemBasicTableRecord()) return;
  SetRefineLines(*item);
  SetArtifactLines(item, hero);
  SetEnchantLines(*item);
  SetBasicLines(*item);
}

// Gives each of an artefact's two skills its own line. The line receives the item, the hero and
// the skill index and builds its own text from them.
void UIEntry_ItemTooltipGroupInfo::SetArtifactLines(const std::shared_ptr<cItemData>& item,
                                                    const std::shared_ptr<cCharacterData>& hero) {
  const auto& basic = item->ItemBasicTableRecord();
  if (basic->ITEM_TYPE_01 != eItemType::EQUIP || basic->ITEM_TYPE_02 != eNetItemSubType::ARTIFACT) return;
  const auto equip = detail::Row(TableManager::itemEquipTable(), item->Index());
  if (!equip) return;
  const int64_t skills[] = {equip->SKILL_INDEX_01, equip->SKILL_INDEX_02};
  for (size_t i = 0; i < 2 && i < _slotArtifactOptions.size(); ++i) {
    auto* line = _slotArtifactOptions[i].Get();
    // Slot and skill share an index and gaps are not closed: with skills 0 and 500 the first line
    // stays hidden and the second one shows 500.
    if (!line || skills[i] <= 0) continue;
    line->gameObject()->SetActive(true);
    line->Setup(engine::AnyList{engine::Any(item), engine::Any(hero), engine::Any(skills[i])});
  }
}

// A missing record hides its line and says so in the log.
void UIEntry_ItemTooltipGroupInfo::SetRefineLines(const cItemData& item) {
  const auto& basic = item.ItemBasicTableRecord();
  const auto* equips = TableManager::itemEquipTable();
  const auto* reins = TableManager::itemReinTable();
  const auto* abilities = TableManager::itemReinAbilityTable();
  std::shared_ptr<tbl::cItemEquipTable_Record> equip;
  // Besides the missing-table cases, a REIN_INDEX of 0 or less means the equipment has no refine
  // rows. These cases return quietly and the lines stay hidden.
  if (basic->ITEM_TYPE_01 != eItemType::EQUIP || !equips || !equips->Records() || !reins || !reins->Records() ||
      !equips->TryGetRecord(item.Index(), equip) || !equip || equip->REIN_INDEX <= 0)
    return;
  std::shared_ptr<tbl::cReinTable_Record> rein;
  // Picks the refine row to display. The current step's row is used only above step 5; otherwise
  // the row of step 6 is loaded as a preview. Refine 3 therefore shows step 6, and refine 8 shows
  // step 8. If row 8 did not exist, step 6 would be used there as well.
  if (!reins->TryGetRecord(equip->REIN_INDEX, item.RefineCount(), rein) || !rein || rein->REIN_STEP <= 5)
    if (!reins->TryGetRecord(equip->REIN_INDEX, 6, rein) || !rein) {
      MyDebug::LogErrorFormat("ItemTooltip refine lines: no step 6 of {0}", {equip->REIN_INDEX});
      return;
    }
  const auto& data = item.RefineDatas();
  // Decides between owned and preview lines. Refine 3 against row step 6 is a preview, and refine
  // 8 against row 8 is active. An item without refine data is always drawn as a preview, whatever
  // its count.
  const bool active = data && item.RefineCount() >= rein->REIN_STEP;
  for (size_t k = 0; k < 5 && k < _slotUpgradeOptions.size() && k < rein->REIN_ABILITY_INDEX.size(); ++k) {
    auto* line = _slotUpgradeOptions[k].Get();
    const int64_t key = rein->REIN_ABILITY_INDEX[k];
    std::shared_ptr<tbl::cReinAbilityTable_Record> ability;
    // The ability row is required in both cases, although an active line takes its text from the
    // item's own entry. A key of 0 or less marks an unused place in the row.
    if (!line || key <= 0 || !abilities || !abilities->Records() || !abilities->TryGetRecord(key, ability) || !ability)
      continue;
    if (active) {
      // Entry 0 of the refine data is the main ability share, so line k reads entry k + 1: the
      // first line reads entry 1, and the fifth needs a list of at least six. Dropping the offset
      // would show the main share as an option.
      if (k + 1 >= data->size() || !(*data)[k + 1]) {
        MyDebug::LogErrorFormat("ItemTooltip refine lines: no refine entry {0} of item {1}", {k + 1, item.Index()});
        continue;
      }
      const auto& entry = *(*data)[k + 1];
      line->gameObject()->SetActive(true);
      line->Setup(engine::AnyList{engine::Any(PackColour(UISettings::COLOR_UPGRADE_GAUGEGRADE())),
                                  engine::Any(AbilityText(entry.abilityType, entry.value)), engine::Any(entry.value)});
    } else {
      line->gameObject()->SetActive(true);
      // A preview line is drawn in the disabled colour, and its text takes the step to reach and
      // the table's value. Its last argument is the step, whereas an active line passes the
      // ability value in that position.
      line->Setup(engine::AnyList{
          engine::Any(PackColour(UISettings::COLOR_UI_DISABLE())),
          engine::Any(TableManager::GetLocalizeString("UI_DEACTIV_REIN_ABILITY_" + EnumText(ability->ABILITY_TYPE),
                                                      {rein->REIN_STEP, ability->ABILITY_VALUE})),
          engine::Any(static_cast<int64_t>(rein->REIN_STEP))});
    }
  }
}

// Shows the item's enchant entries, coloured by how high each value lies in its range. Entry i
// goes to line i, and entries beyond the number of lines are not drawn.
void UIEntry_ItemTooltipGroupInfo::SetEnchantLines(const cItemData& item) {
  const auto& data = item.EnchantDatas();
  if (!data) return;
  const auto* equips = TableManager::itemEquipTable();
  const auto* table = TableManager::itemAbilityTable();
  std::shared_ptr<tbl::cItemEquipTable_Record> equip;
  // A failed lookup resets the pointer, so the search below is skipped and each entry ends in the
  // log message instead of reading a row that was not found.
  if (!equips || !equips->Records() || !equips->TryGetRecord(item.Index(), equip)) equip = nullptr;
  for (size_t i = 0; i < _slotEnchantOptions.size() && i < data->size(); ++i) {
    auto* line = _slotEnchantOptions[i].Get();
    if (!line || !(*data)[i]) continue;
    const auto& entry = *(*data)[i];
    // Rows are matched on two fields, the item's enchant group and the entry's ability type,
    // because the group index alone does not say which ability's range applies.
    const auto record = equip && table && table->Records()
                            ? table->Find([&](const auto& r) {
                                return r && r->ITEM_ABILITY_INDEX == equip->ENCHANT_ABILITY_INDEX_02 &&
                                       r->ABILITY_TYPE == entry.abilityType;
                              })
                            : nullptr;
    if (!record) {
      MyDebug::LogErrorFormat("ItemTooltip enchant lines: no ability record for item {0}", {item.Index()});
      continue;
    }
    // The grade needs the range limits of the matched row, which is why an entry without such a
    // row has already been skipped.
    const tooltip::EnchantGrade g = tooltip::EnchantGradeOf(entry.value, record->ABILITY_RANGE_MAX_01,
                                                            record->ABILITY_RANGE_MAX_02, record->ABILITY_RANGE_MAX_03,
                                                            record->ABILITY_RANGE_MAX_04);
    std::string text = AbilityText(entry.abilityType, entry.value);
    if (g.isMax) text += TableManager::GetLocalizeString("UI_ENCHANT_MAX_VALUE", {});
    // Grades 3 and 2 have colours of their own; any other result falls to the grade 1 colour, so
    // the choice is always defined.
    const engine::Color& colour = g.grade == 3   ? UISettings::COLOR_ENCHANT_GAUGEGRADE3()
                                  : g.grade == 2 ? UISettings::COLOR_ENCHANT_GAUGEGRADE2()
                                                 : UISettings::COLOR_ENCHANT_GAUGEGRADE1();
    line->gameObject()->SetActive(true);
    line->Setup(engine::AnyList{engine::Any(PackColour(colour)), engine::Any(text)});
  }
}

// Collects the basic options as a key with value strings. The source depends on the item: a
// consumable reads its skill's rows, an owned piece of equipment its own sub abilities, and
// equipment without an owner id the equipment table. An empty key marks an entry whose values are
// themselves a string key.
std::vector<UIEntry_ItemTooltipGroupInfo::BasicOption> UIEntry_ItemTooltipGroupInfo::GetBasicOptionDatas(
    const cItemData& item) {
  std::vector<BasicOption> out;
  const auto& basic = item.ItemBasicTableRecord();
  if (!basic) return out;
  if (basic->ITEM_TYPE_01 != eItemType::EQUIP) {
    // A consumable lists the effects of the skill it casts or the family
    // buff it grants.
    const auto function = detail::Row(TableManager::itemFunctionTable(), item.Index());
    if (!function || (function->ITEM_FUNCTION_TYPE != eNetItemFunctionType::CALL_SKILL &&
                      function->ITEM_FUNCTION_TYPE != kFamilyBuff))
      return out;
    // The function value can be a family buff index or a skill index. If the buff lookup yields
    // 42, skill 42 is used; if it yields 0 for a value of 700, the value is taken as skill 700.
    int64_t skill = TableManager::Skill::GetSkillIndexFromFamilyBuffIndex(function->ITEM_FUNCTION_VALUE_01);
    if (skill == 0) skill = function->ITEM_FUNCTION_VALUE_01;
    const auto level = detail::Row(TableManager::skillLevelTable(), skill, function->ITEM_FUNCTION_VALUE_02);
    if (!level) {
      MyDebug::LogErrorFormat("UIEntry_ItemTooltip.GetBasicOptionDatas() >> skillLevelTable ({0}, {1})",
                              {skill, function->ITEM_FUNCTION_VALUE_02});
      return out;
    }
    // The braced list fixes the display order from 01 to 05. Unused columns need no test here,
    // because SetBasicOptionData skips an index below 1.
    for (const int64_t index : {level->SKILL_ABILITYVALUE_INDEX_01, level->SKILL_ABILITYVALUE_INDEX_02,
                                level->SKILL_ABILITYVALUE_INDEX_03, level->SKILL_ABILITYVALUE_INDEX_04,
                                level->SKILL_ABILITYVALUE_INDEX_05})
      SetBasicOptionData(index, out);
    return out;
  }
  // An item with an id shows its own values and returns here even if it has none. It does not fall
  // through to the table, whose figures describe the item type and not this piece.
  if (item.Uid() != 0) {
    if (const auto& subs = item.SubAbilities())
      for (const auto& a : *subs)
        if (a && a->abilityType != eNetAbilityType::NONE)
          out.push_back({EnumText(a->abilityType), {runtime::Format("{0}", {a->value})}});
    return out;
  }
  const auto* equips = TableManager::itemEquipTable();
  std::shared_ptr<tbl::cItemEquipTable_Record> e;
  if (!equips || !equips->Records() || !equips->TryGetRecord(item.Index(), e) || !e) return out;
  // Each fixed ability is paired with its minimum column, so an item without an id displays the
  // lowest value of the range.
  const std::pair<eNetAbilityType, int64_t> statics[] = {{e->MINOR_STATIC_ABILITY_01, e->MINOR_STATIC_ABILITY_01_MIN},
                                                         {e->MINOR_STATIC_ABILITY_02, e->MINOR_STATIC_ABILITY_02_MIN},
                                                         {e->MINOR_STATIC_ABILITY_03, e->MINOR_STATIC_ABILITY_03_MIN},
                                                         {e->MINOR_STATIC_ABILITY_04, e->MINOR_STATIC_ABILITY_04_MIN}};
  for (const auto& [type, min] : statics)
    if (type != eNetAbilityType::NONE) out.push_back({EnumText(type), {Arvelin::Extensions::ToStringStat(min)}});
  // Each random ability still to be decided adds one placeholder line: a count of 2 adds the same
  // text twice, and a count of 0 adds nothing. The string key travels in the values because the
  // entry's own key is empty.
  for (int32_t i = 0; i < e->MINOR_RANDOM_ABILITY_COUNT; ++i) out.push_back({"", {"UI_ITEM_MINER_ABILITY_RANDOM"}});
  return out;
}

// Follows a skill ability value row to its ability row and appends one option to the list. An
// index below 1 is an unused column and passes silently, while a positive index without a row is
// reported and leaves the list as it was.
void UIEntry_ItemTooltipGroupInfo::SetBasicOptionData(int64_t skillAbilityValueIndex, std::vector<BasicOption>& list) {
  if (skillAbilityValueIndex < 1) return;
  const auto value = detail::Row(TableManager::skillAbilityValueTable(), skillAbilityValueIndex);
  if (!value) {
    MyDebug::LogErrorFormat(
        "UIEntry_ItemTooltip.SetBasicOptionData() >> skillAbilityValueTable 에서 키({0})를 찾지 못했습니다.",
        {skillAbilityValueIndex});
    return;
  }
  const auto ability = detail::Row(TableManager::skillAbilityTable(), value->SKILL_ABILITY_INDEX);
  if (!ability) {
    MyDebug::LogErrorFormat("UIEntry_ItemTooltip.SetBasicOptionData() >> skillAbilityTable 에서 키({0})를 찾지 못했습니다.",
                            {value->SKILL_ABILITY_INDEX});
    return;
  }
  BasicOption entry{EnumText(ability->ABILITY_TYPE), {runtime::Format("{0}", {value->ABILITY_TYPE_VALUE_01})}};
  // A second value is kept only when it is above 0: values 5 and 10 give two strings, while 5 and
  // 0 give just "5". SetBasicLines passes this list to the template step.
  if (value->ABILITY_TYPE_VALUE_02 > 0) entry.values.push_back(runtime::Format("{0}", {value->ABILITY_TYPE_VALUE_02}));
  list.push_back(std::move(entry));
}

// Writes option i into line i. Options beyond the available lines are dropped, and an option
// without text leaves its line hidden without moving the next one up.
void UIEntry_ItemTooltipGroupInfo::SetBasicLines(const cItemData& item) {
  const auto options = GetBasicOptionDatas(item);
  for (size_t i = 0; i < options.size() && i < _slotBasicOptions.size(); ++i) {
    auto* line = _slotBasicOptions[i].Get();
    if (!line) continue;
    const BasicOption& o = options[i];
    std::string text;
    // With an empty key the joined values form the string key to look up, as the placeholders for
    // random abilities do.
    if (o.key.empty()) {
      std::string joined;
      for (const auto& v : o.values) joined += v;
      text = TableManager::GetLocalizeString(joined, {});
    } else {
      // A keyed option selects its template by ability name. The values, one or two of them, go to
      // ReduceRangeTemplate together with the template, so a single number and a range can share
      // one string.
      text = tooltip::ReduceRangeTemplate(TableManager::GetLocalizeString("UI_ITEM_MINER_ABILITY_" + o.key, {}), o.values);
    }
    // An empty text skips the activation below, so the line stays hidden as Setup left it.
    if (text.empty()) continue;
    line->gameObject()->SetActive(true);
    line->Setup(engine::AnyList{engine::Any(PackColour(engine::Color(1, 1, 1, 1))), engine::Any(text)});
  }
}

// ---- Socket group and description box.

void UIEntry_ItemTooltipGroupSoket::Setup(const engine::AnyArgs& args_) {
  // The item is stored, but the group then hides itself, whatever the item is. The pane calls this
  // on each refresh, so the group stays hidden afterwards.
  _itemData = ArgOr(args_, 0, std::shared_ptr<cItemData>{});
  gameObject()->SetActive(false);
}

void UIEntry_ItemTooltipGroupAuction::DeclareFields(engine::WidgetFields<UIEntry_ItemTooltipGroupAuction>& f) {
  using G = UIEntry_ItemTooltipGroupAuction;
  f.Field("_imgCurLowestCurrency", &G::_imgCurLowestCurrency);
  f.Field("_imgWeekAverageCurrency", &G::_imgWeekAverageCurrency);
  f.Field("_imgYesterDayAverageCurrency", &G::_imgYesterDayAverageCurrency);
  f.Field("_imgSaleCurrency", &G::_imgSaleCurrency);
  f.Field("_txtCurLowestPrice", &G::_txtCurLowestPrice);
  f.Field("_txtWeekAveragePrice", &G::_txtWeekAveragePrice);
  f.Field("_txtYesterDayAveragePrice", &G::_txtYesterDayAveragePrice);
  f.Field("_txtYesterDayAveragePriceVal", &G::_txtYesterDayAveragePriceVal);
  f.Field("_txtSalePrice", &G::_txtSalePrice);
}

// Asks for the price data of the item; the labels are written later in OnPrices when the reply
// comes. A null item sends no request, and since it replaces the stored item, a reply still under
// way no longer matches and is dropped.
void UIEntry_ItemTooltipGroupAuction::Setup(const engine::AnyArgs& args_) {
  _itemData = ArgOr(args_, 0, std::shared_ptr<cItemData>{});
  if (!_itemData) return;
  MyDebug::LogNet("SendPkt_ItemTransactionInfo");
  engine::Ref<UIEntry_ItemTooltipGroupAuction> self(this);
  // The callback owns a share of the item. While the request is pending its address cannot be
  // reused for another item, so comparing the two pointers is a reliable test for still showing
  // the same one.
  const std::shared_ptr<cItemData> item = _itemData;
  UIPanel_AuctionMain::SendPkt_ItemTransactionInfo(
      item->Index(), [self, item](const UIPanel_AuctionMain::ItemDetailReply& reply) {
        // A later item owns the group now.
        if (self && self->_itemData == item)
          self->OnPrices(reply.TodayLowPrice, reply.WeeklyAvrPrice, reply.YesterdayAvrPrice);
      });
}

std::string UIEntry_ItemTooltipGroupAuction::ToStringMoney(double value) { return AuctionMoneyText(value); }

// Writes the three prices. A price of 0 or less means there is no data: the no-information text
// appears and the currency mark is turned off. With today 0, week 120 and yesterday 0, only the
// weekly price shows a number and a mark.
void UIEntry_ItemTooltipGroupAuction::OnPrices(float todayLow, float weekAverage, float yesterdayAverage) {
  const std::string none = TableManager::GetLocalizeString("UI_AUCTION_PRICE_NO_INFO");
  auto label = [](const engine::Ref<Arvelin::UITextTMP>& text, const std::string& value) {
    if (text) text->SetText(value);
  };
  auto mark = [](const engine::Ref<Arvelin::UIImage>& image, bool on) {
    if (image) image->SetEnabled(on);
  };
  // Today's low price controls two places, the lowest price and the sale price, so both switch to
  // the no-information state together.
  const bool low = todayLow > 0.0f;
  mark(_imgCurLowestCurrency, low);
  mark(_imgSaleCurrency, low);
  label(_txtCurLowestPrice, low ? ToStringMoney(todayLow) : none);
  // The sale label shows the same number as the lowest price but goes through the general money
  // formatter, not through this class's own ToStringMoney.
  label(_txtSalePrice, low ? Arvelin::Extensions::ToStringMoney(todayLow) : none);
  mark(_imgWeekAverageCurrency, weekAverage > 0.0f);
  label(_txtWeekAveragePrice, weekAverage > 0.0f ? ToStringMoney(weekAverage) : none);
  std::string caption = TableManager::GetLocalizeString("UI_AUCTION_PRE_DAY_AVERAGE_PRICE_INFO");
  // Stackable items get an addition to the caption: a maximum stack of 1 leaves it plain, and 2 or
  // more appends the stack text.
  if (_itemData && _itemData->ItemBasicTableRecord() && _itemData->ItemBasicTableRecord()->MAXSTACK_COUNT > 1)
    caption += TableManager::GetLocalizeString("UI_AUCTION_LOW_PRICE_INFO_STACK");
  label(_txtYesterDayAveragePrice, caption);
  mark(_imgYesterDayAverageCurrency, yesterdayAverage > 0.0f);
  label(_txtYesterDayAveragePriceVal, yesterdayAverage > 0.0f ? ToStringMoney(yesterdayAverage) : none);
}

void UIEntry_ItemTooltipDescription::DeclareFields(engine::WidgetFields<UIEntry_ItemTooltipDescription>& f) {
  f.Field("_btnClose", &UIEntry_ItemTooltipDescription::_btnClose);
  f.Field("_txtTitle", &UIEntry_ItemTooltipDescription::_txtTitle);
  f.Field("_txtDescription", &UIEntry_ItemTooltipDescription::_txtDescription);
}

void UIEntry_ItemTooltipDescription::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_ItemTooltipDescription> self(this);
  if (_btnClose)
    Arvelin::Extensions::SetEvent(_btnClose.Get(), std::function<void()>([self] {
                                    if (self) self->Hide();
                                  }));
}

// The description arrives ready made as the second argument, because the restriction group has
// already worked out durations and trimmed it. The item is needed only for the title, which is
// empty without a record.
void UIEntry_ItemTooltipDescription::Setup(const engine::AnyArgs& args_) {
  const auto item = ArgOr(args_, 0, std::shared_ptr<cItemData>{});
  const auto& record = item ? item->ItemBasicTableRecord() : nullptr;
  if (_txtTitle) _txtTitle->SetText(record ? TableManager::GetLocalizeString(record->ITEM_NAME_STRKEY, {}) : std::string());
  if (_txtDescription) _txtDescription->SetText(ArgOr(args_, 1, std::string()));
}

// ---- Restriction group.

void UIEntry_ItemTooltipGroupRestriction::DeclareFields(engine::WidgetFields<UIEntry_ItemTooltipGroupRestriction>& f) {
  f.Field("_txtDescription", &UIEntry_ItemTooltipGroupRestriction::_txtDescription);
  f.Field("_txtSafeUpgrade", &UIEntry_ItemTooltipGroupRestriction::_txtSafeUpgrade);
  f.Field("_txtCollectionRegistCnt", &UIEntry_ItemTooltipGroupRestriction::_txtCollectionRegistCnt);
  f.Field("_txtItemSetEffect", &UIEntry_ItemTooltipGroupRestriction::_txtItemSetEffect);
  f.Field("_btnItemSetEffect", &UIEntry_ItemTooltipGroupRestriction::_btnItemSetEffect);
  // The link buttons share one row object. Setup finds that row as the parent of the craft button
  // and hides it as a whole, so the craft button has to remain a direct child of it.
  f.Field("_linkRow/_btnDropInfo", &UIEntry_ItemTooltipGroupRestriction::_btnDropInfo);
  f.Field("_linkRow/_btnAuction", &UIEntry_ItemTooltipGroupRestriction::_btnAuction);
  f.Field("_linkRow/_btnCraft", &UIEntry_ItemTooltipGroupRestriction::_btnCraft);
  f.Field("_linkRow/_btnCompare", &UIEntry_ItemTooltipGroupRestriction::_btnCompare);
  f.Field("_linkRow/_btnDescription", &UIEntry_ItemTooltipGroupRestriction::_btnDescription);
  f.Field("_linkRow/_btnCollection", &UIEntry_ItemTooltipGroupRestriction::_btnCollection);
  f.Field("_linkRow/_btnProbability", &UIEntry_ItemTooltipGroupRestriction::_btnProbability);
}

// Falls back to the party leader when no hero was passed and keeps the result in _charData, so
// later calls return the same hero until Setup assigns a new one. The result can be null, and
// callers test it.
std::shared_ptr<cCharacterData> UIEntry_ItemTooltipGroupRestriction::HeroOrLeader() {
  if (!_charData)
    if (auto* dm = DataManager::inst()) _charData = dm->LeaderCharData();
  return _charData;
}

namespace {

// Attaches a click handler that runs only while the group still exists. The handler receives the
// group as a parameter instead of capturing it, and a button that is not there is simply passed
// over.
template <class F>
void Bind(const engine::Ref<Arvelin::UIButton>& button, engine::Ref<UIEntry_ItemTooltipGroupRestriction> self, F f) {
  if (button)
    Arvelin::Extensions::SetEvent(button.Get(), std::function<void()>([self, f] {
                                    if (self) f(*self);
                                  }));
}

// The window class is resolved from its name at run time, so this code can open popups whose
// classes it does not include.
void OpenByName(const char* window, engine::AnyList args) {
  UIManager::OpenWindow(UIManager::ResolveWindowType(window, Arvelin::UIPopup::StaticType()), std::move(args));
}

}  // namespace

// Handlers are bound once and read the members at the moment of the click. A later Setup can
// therefore change the item, hero and callbacks without binding again, and each handler has to
// test what it uses.
void UIEntry_ItemTooltipGroupRestriction::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_ItemTooltipGroupRestriction> self(this);
  using G = UIEntry_ItemTooltipGroupRestriction;
  Bind(_btnDropInfo, self, [](G& g) { g.OnClickDropInfo(); });
  Bind(_btnAuction, self, [](G& g) { g.OnClickAuction(); });
  Bind(_btnCraft, self, [](G& g) {
    if (g._itemData) OpenByName("UIPopup_Material_Search", engine::AnyList{engine::Any(g._itemData->Index())});
  });
  Bind(_btnCompare, self, [](G& g) {
    if (!g._onCompareFunc || !g._itemData) return;
    const auto hero = g.HeroOrLeader();
    const auto& r = g._itemData->ItemBasicTableRecord();
    // No hero, no record and an empty slot all give a null item and end in the same message. The
    // button is also shown for an empty slot, so this case is reached in normal use.
    auto worn = hero && r ? hero->GetEquippedItem(Extensions::ToEquipType(r->ITEM_TYPE_02)) : nullptr;
    if (!worn) {
      Utils::OpenMsg("ERRMSG_AUCTION_UNFITTED_EQUIP");
      return;
    }
    g._onCompareFunc(std::move(worn));
  });
  Bind(_btnDescription, self, [](G& g) {
    if (g._onDescriptionFunc) g._onDescriptionFunc(g._itemData);
  });
  if (_btnCollection)
    Arvelin::Extensions::SetEvent(_btnCollection.Get(), std::function<void()>([self] {
                                    if (!self) return;
                                    // The disabled state set by Setup does not hide the button: a
                                    // click on it explains that the item belongs to no collection
                                    // instead of opening the book with an empty list.
                                    if (self->_btnCollection->IsDisabledState())
                                      items::PanelMessage("ERRMSG_COLLECTION_NOT_COLLECT_ITEM");
                                    else
                                      self->FindCollectionInfo();
                                  }));
  Bind(_btnItemSetEffect, self, [](G& g) {
    // Uses the equipment row and the worn pieces stored by the last SetSetLine call. Both belong
    // to the same item because that method renews them together.
    if (g._onItemSetEffectFunc && g._equipTable) g._onItemSetEffectFunc(g._equipTable->SET_INDEX, g._itemSetEffectList);
  });
  Bind(_btnProbability, self, [](G& g) {
    OpenByName("UIPopup_CashShop_Probability",
               engine::AnyList{engine::Any(g._itemData ? g._itemData->ItemBasicTableRecord() : nullptr)});
  });
}

// Opens the search window for places that drop the item. The current map must have a row, since
// its area type decides: inside a PVE instance the player gets a message instead.
void UIEntry_ItemTooltipGroupRestriction::OnClickDropInfo() {
  auto* dm = DataManager::inst();
  const auto map = dm ? detail::Row(TableManager::mapBasicTable(), dm->curMapIndex()) : nullptr;
  if (!map || !_itemData) return;
  if (map->AREA_TYPE == eNetAreaType::INSTANCE_PVE) {
    Utils::OpenMsg("ERRMSG_DUNGEON_PLAY_NOT_FUNCTION");
    return;
  }
  OpenByName("UIPopup_Item_Search", engine::AnyList{engine::Any(true), engine::Any(_itemData->Index())});
}

// Opens the auction panel at this item. The content must be unlocked, and inside an instance map
// only a message appears, with the tooltip left open.
void UIEntry_ItemTooltipGroupRestriction::OnClickAuction() {
  const auto* contents = TableManager::contentsOpenTable();
  if (!contents || !contents->CheckOpenContents(eContentsType::AUCTION) || !_itemData) return;
  auto* dm = DataManager::inst();
  if (dm && dm->IsCurInstanceMap()) {
    Utils::OpenMsg("ERRMSG_DUNGEON_PLAY_NOT_FUNCTION");
    return;
  }
  // CloseWindow is not told which window to close, so the tooltip popup is confirmed to be open
  // first. This matters when the pane is shown without that popup.
  if (UIManager::HasOpenWindow(UIManager::ResolveWindowType("UIPopup_ItemTooltip_New", Arvelin::UIPopup::StaticType())))
    Arvelin::BaseUIManager::CloseWindow(false);
  UIManager::OpenPrevWindow(UIManager::ResolveWindowType("UIPanel_AuctionMain", Arvelin::UIPanel::StaticType()),
                            engine::AnyList{engine::Any(_itemData->Index())});
}

// Closes the tooltip and opens the collection book with the entries found in Setup. The button
// leads here only when it is not in the disabled state, which Setup sets for a count of 0 or less.
void UIEntry_ItemTooltipGroupRestriction::FindCollectionInfo() {
  Arvelin::BaseUIManager::CloseWindow(false);
  UIManager::OpenPrevWindow(UIManager::ResolveWindowType("UIPanel_CollectionBookMain", Arvelin::UIPanel::StaticType()),
                            engine::AnyList{engine::Any(_collectionBasicRegistIdxs)});
}

// Takes the compare flag, item, hero, mode and three callbacks by position. A callback that was
// not passed becomes an empty function, which the click handlers test before calling.
void UIEntry_ItemTooltipGroupRestriction::Setup(const engine::AnyArgs& args_) {
  const bool isCompare = ArgOr(args_, 0, false);
  _itemData = ArgOr(args_, 1, std::shared_ptr<cItemData>{});
  _charData = ArgOr(args_, 2, std::shared_ptr<cCharacterData>{});
  _mode = ArgOr(args_, 3, eInventoryMode::None);
  _onCompareFunc = ArgOr(args_, 4, CompareAction{});
  _onDescriptionFunc = ArgOr(args_, 5, CompareAction{});
  _onItemSetEffectFunc = ArgOr(args_, 6, SetEffectAction{});
  const auto& record = _itemData ? _itemData->ItemBasicTableRecord() : nullptr;
  auto* dm = DataManager::inst();
  // Cleared before the search, so without an item or a DataManager no matches from the previous
  // item remain.
  _collectionBasicRegistIdxs.clear();
  if (dm && _itemData)
    _collectionBasicRegistIdxs = dm->CollectionData().SearchItems(_itemData->Index(), _itemData->RefineCount(), true);
  // The link row holds the buttons; a compare pane has none.
  if (_btnCraft && _btnCraft->transform()->parent())
    _btnCraft->transform()->parent()->gameObject()->SetActive(!isCompare);
  // This decides only about the button itself. On a compare pane the row above it is inactive, so
  // the button stays invisible even when the item has a recipe.
  if (_btnCraft) _btnCraft->gameObject()->SetActive(record && TableManager::_itemCraftInfoTables().ContainsKey(record->ITEM_INDEX));

  // The collection line.
  const bool equip = record && record->ITEM_TYPE_01 == eItemType::EQUIP;
  const int32_t count = tooltip::CollectionCount(_collectionBasicRegistIdxs);
  if (_btnCollection) {
    // There are three outcomes: with matches the button is shown and usable, equipment without
    // matches shows it in the disabled state, and other items without matches do not show it.
    _btnCollection->gameObject()->SetActive(count > 0 || equip);
    _btnCollection->SetIsDisabledState(count <= 0);
  }
  if (_txtCollectionRegistCnt) _txtCollectionRegistCnt->SetText(count > 0 ? runtime::Format("{0}", {count}) : std::string());

  // These two calls must come before the function block below. SetSetLine may switch the set
  // button on and InitButtons switches the odds button off, and a random box then reverses both.
  // Run later, they would undo that.
  SetSetLine();
  InitButtons();

  // The description, and the odds of a random box.
  std::vector<std::string> lines;
  const auto function = record ? detail::Row(TableManager::itemFunctionTable(), record->ITEM_INDEX) : nullptr;
  if (function) {
    if (function->ITEM_FUNCTION_TYPE == eNetItemFunctionType::CALL_SKILL) {
      // A skill item needs its duration inside the text. If a row for it cannot be found, no line
      // is added and the description stays empty, with no fallback to the unfilled template.
      if (auto line = SkillDurationLine(*record, *function)) lines.push_back(std::move(*line));
    } else {
      lines.push_back(Localize(record->ITEM_DESC_STRKEY));
    }
    bool odds = false;
    if (function->ITEM_FUNCTION_TYPE == eNetItemFunctionType::RANDOM_BOX) {
      const auto box = detail::Row(TableManager::randomboxTable(), function->ITEM_FUNCTION_VALUE_01);
      // The odds button appears only when the box has a row and that row allows its rates to be
      // shown.
      odds = box && box->RATE_EXPOSURE;
      ActivateIf(_btnItemSetEffect, false);
    }
    ActivateIf(_btnProbability, odds);
  } else if (record) {
    lines.push_back(Localize(record->ITEM_DESC_STRKEY));
  }

  // The safe-refine line. The refine bit set means the item is not refined,
  // so it has no safe step.
  float top = -50.0f;
  if (_txtSafeUpgrade) {
    const bool safe = equip && (record->ITEM_LIMIT_FLAG & static_cast<int32_t>(eNetItemLimitFunc::REFINE_ABLE)) == 0;
    _txtSafeUpgrade->gameObject()->SetActive(safe);
    if (safe) {
      const auto* values = TableManager::systemValueTable();
      // The safe step is a system value whose key ends in the subtype name, so each kind of
      // equipment can have its own. An absent key gives an empty step inside the sentence.
      const std::string step =
          values ? values->TryGetString("SAFETY_REIN_NUMBER_" + EnumText(record->ITEM_TYPE_02), "") : std::string();
      _txtSafeUpgrade->SetText(TableManager::GetLocalizeString("UI_INVEN_SAFETY_REIN", {step}));
    }
  }
  // Equipment text starts 26 units lower (-76 against -50), below the safe-refine line. The room
  // is kept for all equipment, including pieces that do not show that line.
  if (equip) top = -76.0f;
  std::string joined;
  // The break is added only when something is already joined: "A" and "B" give two lines, and a
  // single entry gets no break at either end.
  for (const auto& line : lines) joined += (joined.empty() ? "" : "\n") + line;
  _description = std::string(Arvelin::detail::Trim(joined));
  if (_txtDescription) {
    if (auto* rt = _txtDescription->gameObject()->GetComponent<engine::RectTransform>()) {
      rt->SetOffsetMin({10.0f, 5.0f});
      rt->SetOffsetMax({-5.0f, top});
    }
    _txtDescription->SetText(_description);
  }
  if (_btnDropInfo)
    _btnDropInfo->gameObject()->SetActive(record && TableManager::_itemDropInfoTables().ContainsKey(record->ITEM_INDEX));
}

// The set line: how many of the set's kinds of piece the hero wears.
void UIEntry_ItemTooltipGroupRestriction::SetSetLine() {
  // Emptied first because the click handler passes this list on: after an item without a set, the
  // pieces of the previous one must not remain.
  _itemSetEffectList.clear();
  _equipTable = _itemData ? detail::Row(TableManager::itemEquipTable(), _itemData->Index()) : nullptr;
  if (!_equipTable || _equipTable->SET_INDEX <= 0) {
    ActivateIf(_btnItemSetEffect, false);
    return;
  }
  // A std::set counts each subtype once. If the set's table lists pieces of kinds A, A and B, the
  // total is 2, since two pieces of one kind are alternatives in this count.
  std::set<eNetItemSubType> kinds;
  if (const auto* pieces = TableManager::itemSetEffectList().Find(_equipTable->SET_INDEX))
    for (const auto& piece : *pieces)
      if (piece) kinds.insert(piece->ITEM_TYPE_02);
  // Without a hero the list stays empty and the label reads 0 worn out of the number of kinds.
  if (_charData) _itemSetEffectList = _charData->GetEquipSetEffectList(_equipTable->SET_INDEX);
  if (_txtItemSetEffect)
    _txtItemSetEffect->SetText(TableManager::GetLocalizeString(
        "UI_ITEM_SET_COUNT", {static_cast<int32_t>(_itemSetEffectList.size()), static_cast<int32_t>(kinds.size())}));
  ActivateIf(_btnItemSetEffect, true);
}

void UIEntry_ItemTooltipGroupRestriction::InitButtons() {
  const auto& record = _itemData ? _itemData->ItemBasicTableRecord() : nullptr;
  // Starts hidden for any item; only the random box case in Setup can show it again.
  ActivateIf(_btnProbability, false);
  if (_btnAuction) {
    const auto* contents = TableManager::contentsOpenTable();
    const auto* include = TableManager::auctionCategoryIncludeTable();
    // The button first needs the auction content to be available and the item's subtype to have a
    // category row. The && chain tests each pointer before it is used.
    bool on = record && contents && contents->IsOpenContents(eContentsType::AUCTION) >= 0 && include &&
              include->Records() && detail::Row(include, record->ITEM_TYPE_02) != nullptr;
    // An item that cannot be sold itself may still be linked to one that can. The connected item's
    // AUCTION_ON then decides, and an ITEM_CONNECT_INDEX of 0 or less means there is no such item.
    if (on && !record->AUCTION_ON) {
      const auto connected =
          record->ITEM_CONNECT_INDEX > 0 ? detail::Row(TableManager::itemBasicTable(), record->ITEM_CONNECT_INDEX) : nullptr;
      on = connected && connected->AUCTION_ON;
    }
    _btnAuction->gameObject()->SetActive(on);
  }
  // The compare link: another item (or none) worn in the slot.
  if (_btnCompare) {
    bool shown = false;
    if (record && record->ITEM_TYPE_01 == eItemType::EQUIP && _mode != eInventoryMode::CollectionItem)
      if (const auto hero = HeroOrLeader()) {
        const auto worn = hero->GetEquippedItem(Extensions::ToEquipType(record->ITEM_TYPE_02));
        // Compared by owner id, so a second copy of the same item still offers a comparison, while
        // the worn piece itself does not. HeroOrLeader makes this work when no hero was passed.
        shown = !worn || worn->Uid() != _itemData->Uid();
      }
    _btnCompare->gameObject()->SetActive(shown);
  }
}

// A skill item's description with the skill's duration; none when a row is
// missing.
std::optional<std::string> UIEntry_ItemTooltipGroupRestriction::SkillDurationLine(
    const tbl::cItemBasicTable_Record& record, const tbl::cItemFunctionTable_Record& function) {
  // Goes from the item's function to the skill level row and on to its first ability value row,
  // which holds the duration. The conditional keeps a missing level row from being dereferenced.
  const auto level = detail::Row(TableManager::skillLevelTable(), function.ITEM_FUNCTION_VALUE_01,
                                 function.ITEM_FUNCTION_VALUE_02);
  const auto value = level ? detail::Row(TableManager::skillAbilityValueTable(), level->SKILL_ABILITYVALUE_INDEX_01)
                           : nullptr;
  const auto* strings = TableManager::stringTable();
  if (!value || !strings) return std::nullopt;
  // The stored duration is in thousandths of a second. Converting to double before dividing keeps
  // the fraction: 90000 becomes 90 seconds and 1500 becomes 1.5.
  const std::string duration =
      strings->GetDurationTimeString(runtime::TimeSpan::FromSeconds(static_cast<double>(value->ABILITY_TYPE_VALUE_05) / 1000.0));
  return TableManager::GetLocalizeString(record.ITEM_DESC_STRKEY, {duration});
}


// ---- Period display.

void UIItemPeriodEndTime::DeclareFields(engine::WidgetFields<UIItemPeriodEndTime>& f) {
  f.Field("_bg", &UIItemPeriodEndTime::_bg);
  f.Field("_icon", &UIItemPeriodEndTime::_icon);
  f.Field("_txt", &UIItemPeriodEndTime::_txt);
}

// The meaning of time_ depends on useTimer. With the timer it is a Unix time at which the item
// ends. Without it, a DURATION_TIME item passes a length in seconds, and other types still pass a
// Unix time.
void UIItemPeriodEndTime::Set(eNetItemPeriodType type_, int64_t time_, bool useTimer) {
  _type = type_;
  _time = time_;
  if (useTimer)
    SetUI();
  else
    SetNoHasItemPeriodEndTime();
}

// Works in two steps: the seconds first become a localized remaining-time text, and this is then
// inserted into the sentence named by key.
void UIItemPeriodEndTime::WriteDuration(const char* key, double seconds) {
  if (!_txt) return;
  const std::string remain = PeriodText(tooltip::GetStringRemainTime(seconds));
  _txt->SetText(TableManager::GetLocalizeString(key, {remain}));
}

// Expects a date already converted to local time and shows it down to the hour. Passing UTC would
// display an hour shifted by the zone offset.
void UIItemPeriodEndTime::WriteDate(const runtime::DateTime& local) {
  if (_txt)
    _txt->SetText(TableManager::GetLocalizeString("ERRMSG_ITEM_PERIOD_LIMIT_PERIOD",
                                                  {local.Year(), local.Month(), local.Day(), local.Hour()}));
}

void UIItemPeriodEndTime::SetUI() {
  // The old subscription is ended before anything else, so a reused widget does not have two
  // timers writing different remaining times into one label.
  _periodCooltimeObserver.Dispose();
  _timerOn = false;
  // A time below 1 means no end is known yet, as for goods on sale. A fixed text is shown, and the
  // colour is chosen as if one day remained.
  if (_time < 1) {
    if (_txt) _txt->SetText(TableManager::GetLocalizeString("UI_ITEM_PERIOD_SHOP", {}));
    SetColor(tooltip::ONE_DAY_TIME);
    return;
  }
  _endTime = Arvelin::Extensions::UnixTimeToDateTimeUtc(_time);
  _remainTime = (_endTime - runtime::DateTime::UtcNow()).TotalSeconds();
  // Only DURATION_TIME keeps counting. The other types show a fixed end date, and their colour is
  // worked out once from the time left at this moment.
  if (_type == eNetItemPeriodType::DURATION_TIME) {
    WriteDuration("UI_CASH_SHOP_TEMPORARY_LIMIT_TIME", _remainTime);
    engine::Ref<UIItemPeriodEndTime> self(this);
    _timerOn = true;
    // Every tick computes the remaining time anew from the end time instead of subtracting one
    // second. A late or skipped tick therefore corrects itself and the display does not drift.
    _periodCooltimeObserver = rx::Interval(1.0f).Subscribe([self](const int64_t&) {
      if (!self) return;
      self->_remainTime = (self->_endTime - runtime::DateTime::UtcNow()).TotalSeconds();
      self->WriteDuration("UI_CASH_SHOP_TEMPORARY_LIMIT_TIME", self->_remainTime);
      self->SetColor(self->_remainTime);
    });
  } else {
    WriteDate(_endTime.ToLocalTime());
  }
  // Colours the display immediately for both types; the timer's first update comes only after its
  // interval.
  SetColor(_remainTime);
}

void UIItemPeriodEndTime::SetNoHasItemPeriodEndTime() {
  if (_time < 1) {
    if (_txt) _txt->SetText(TableManager::GetLocalizeString("UI_ITEM_PERIOD_SHOP", {}));
    SetColor(tooltip::ONE_DAY_TIME);
    return;
  }
  if (_type == eNetItemPeriodType::DURATION_TIME) {
    // Here the stored time is itself the remaining time: 86400 displays one full day. It is a
    // length that has not begun to run, so no timer is started.
    _remainTime = static_cast<double>(_time);
    WriteDuration("UI_CASH_SHOP_TEMPORARY_LIMIT_DURATION_TIME", _remainTime);
  } else {
    // One instant for both ends, so the zone offset cannot shift the colour.
    const runtime::DateTime utc = Arvelin::Extensions::UnixTimeToDateTimeUtc(_time);
    _endTime = utc.ToLocalTime();
    _remainTime = (utc - runtime::DateTime::UtcNow()).TotalSeconds();
    WriteDate(_endTime);
  }
  SetColor(_remainTime);
}

// Applies one of two colour pairs depending on whether time is running out, and records the choice
// in _isRunOut. Icon and text share the foreground colour, so they change together.
void UIItemPeriodEndTime::SetColor(double remainTime) {
  _isRunOut = tooltip::IsRunningOut(remainTime);
  const engine::Color& bg = _isRunOut ? UISettings::COLOR_REMAIN_TIME_RUN_OUT_OF_TIME_BG() : UISettings::COLOR_REMAIN_TIME_NORMAL_BG();
  const engine::Color& fg =
      _isRunOut ? UISettings::COLOR_REMAIN_TIME_RUN_OUT_OF_TIME_TEXT() : UISettings::COLOR_REMAIN_TIME_NORMAL_TEXT();
  if (_bg) _bg->SetColor(bg);
  if (_icon) _icon->SetColor(fg);
  if (_txt) _txt->SetColor(fg);
}

// A hidden display must not go on ticking. The timer is started in SetUI, so after being disabled
// the widget needs a new Set call to count again.
void UIItemPeriodEndTime::OnDisable() {
  _periodCooltimeObserver.Dispose();
  _timerOn = false;
  engine::Behaviour::OnDisable();
}

void UIItemPeriodEndTime::OnDestroy() {
  _periodCooltimeObserver.Dispose();
  _timerOn = false;
  engine::Behaviour::OnDestroy();
}

// ---- The pane.

void UIEntry_ItemTooltip_New::DeclareFields(engine::WidgetFields<UIEntry_ItemTooltip_New>& f) {
  f.Field("_closeBtn", &UIEntry_ItemTooltip_New::_closeBtn);
  f.Field("_imgGradeBG", &UIEntry_ItemTooltip_New::_imgGradeBG);
  f.Field("_groupSoket", &UIEntry_ItemTooltip_New::_groupSoket);
  f.Field("_groupAuction", &UIEntry_ItemTooltip_New::_groupAuction,
          std::function<UIEntry_ItemTooltipGroupAuction*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UIEntry_ItemTooltipGroupAuction>(path);
              }));
  f.Field("_setItemTooltip", &UIEntry_ItemTooltip_New::_setItemTooltip,
          std::function<UIEntry_SetItemTooltip*(engine::TemplateContext&, const std::string&)>(&BuildSetItemTooltipAt));
}

void UIEntry_ItemTooltip_New::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_ItemTooltip_New> self(this);
  if (_closeBtn)
    Arvelin::Extensions::SetEvent(_closeBtn.Get(), std::function<void()>([self] {
                                    if (self) self->OnClickBtn_Close();
                                  }));
  // The subscription is kept as a member so that OnDestroy can end it. Events that arrive while
  // the pane is hidden are ignored, and the next Setup draws the current item anyway.
  _itemRefresh = EventManager::OnEventAsObservable<cItemRefresh>(eEventType::ITEM_REFRESH)
                     .Subscribe([self](const std::shared_ptr<cItemRefresh>& e) {
                       if (!self || !e || !self->IsShow()) return;
                       self->OnItemRefresh(e->_itemData, static_cast<int32_t>(e->_type));
                     });
}

void UIEntry_ItemTooltip_New::OnDestroy() {
  _itemRefresh.Dispose();
  // The sprite load runs as a routine on the UIManager and not on this pane, so destroying the
  // pane does not end it and it has to be stopped there. The manager may already be gone, hence
  // the test.
  if (_corGradeBG)
    if (auto* ui = UIManager::inst()) ui->StopRoutine(_corGradeBG);
  _corGradeBG = {};
  _itemData.reset();
  _shopTable.reset();
  _charInfo.reset();
  onClose = nullptr;
  onCompare = nullptr;
  Arvelin::UIEntry::OnDestroy();
}

// Reacts to a change of some item, which need not be the one shown. The decision is left to
// RefreshDecision, which receives the ids, the stack count and the kind of change.
void UIEntry_ItemTooltip_New::OnItemRefresh(const std::shared_ptr<cItemData>& item, int32_t kind) {
  // An optional keeps a pane without an item apart from a pane whose item has the id 0, as an item
  // made from the tables does.
  const std::optional<uint64_t> paneUid = _itemData ? std::optional<uint64_t>(_itemData->Uid()) : std::nullopt;
  switch (tooltip::RefreshDecision(paneUid, item != nullptr, item ? item->Uid() : 0, item ? item->StackCount() : 0,
                                   kind)) {
    case tooltip::eRefresh::Refresh: OnRefrash(); break;
    case tooltip::eRefresh::Close: OnClickBtn_Close(); break;
    case tooltip::eRefresh::Ignore: break;
  }
}

// Stores the arguments and draws the pane. Everything is kept in members because OnRefrash takes
// no arguments and is run again by refresh events.
void UIEntry_ItemTooltip_New::Setup(const engine::AnyArgs& args_) {
  _mode = ArgOr(args_, 0, eInventoryMode::None);
  // The mode decides what the second argument is. In ShopTooltip mode it is a shop row, and the
  // item to show is created from its index; in the other modes it is the item itself and no shop
  // row is kept.
  if (_mode == eInventoryMode::ShopTooltip) {
    _shopTable = ArgOr(args_, 1, std::shared_ptr<tbl::cShopBasicTable_Record>{});
    _itemData = _shopTable ? std::make_shared<cItemData>(_shopTable->ITEM_INDEX) : nullptr;
  } else {
    _shopTable = nullptr;
    _itemData = ArgOr(args_, 1, std::shared_ptr<cItemData>{});
  }
  _charInfo = ArgOr(args_, 2, std::shared_ptr<cCharacterData>{});
  onClose = ArgOr(args_, 3, std::function<void()>{});
  onCompare = ArgOr(args_, 4, CompareAction{});
  _shopIdx = ArgOr(args_, 5, int64_t{0});
  // An open description box still holds the previous item's text, so it is hidden before the new
  // item is drawn. The set tooltip is hidden by OnRefrash.
  if (_itemDescription && _itemDescription->IsShow()) _itemDescription->Hide();
  OnRefrash();
}

// Redraws the pane from its stored members. The groups are filled first, then visibility is put
// into a basic state, and finally the mode adjusts buttons, prices and restrictions.
void UIEntry_ItemTooltip_New::OnRefrash() {
  const auto& record = _itemData ? _itemData->ItemBasicTableRecord() : nullptr;
  // The grade is padded to two digits: grade 3 gives SPR_Popup_Inventory_Grade03. Without a record
  // the sprite of grade 1 is used.
  const std::string sprite =
      record ? runtime::Format("SPR_Popup_Inventory_Grade{0:00}", {static_cast<int32_t>(record->ITEM_GRADE_TYPE)})
             : std::string("SPR_Popup_Inventory_Grade01");
  // An earlier load that is still running is stopped, so it cannot finish late and put the old
  // item's background over the new one.
  if (_corGradeBG)
    if (auto* ui = UIManager::inst()) ui->StopRoutine(_corGradeBG);
  engine::Ref<Arvelin::UIImage> bg = _imgGradeBG;
  _corGradeBG = UIManagerSprites::LoadSprite(Consts::Temp::UIATLAS_COMMON_POPUP, sprite, [bg](engine::Sprite* s) {
    if (bg) bg->SetSprite(s);
  });
  if (_groupBasic)
    _groupBasic->Setup(engine::AnyList{engine::Any(_itemData), engine::Any(_charInfo), engine::Any(_mode),
                                       engine::Any(_shopTable)});
  if (_groupInfo) _groupInfo->Setup(engine::AnyList{engine::Any(_itemData), engine::Any(_charInfo)});
  if (_groupSoket) _groupSoket->Setup(engine::AnyList{engine::Any(_itemData)});
  engine::Ref<UIEntry_ItemTooltip_New> self(this);
  // Declared as CompareAction and not as auto, since the list carries the value with its type. A
  // plain lambda has a type of its own, not the one the restriction group's Setup asks for.
  const CompareAction compare = [self](std::shared_ptr<cItemData> item) {
    if (self) self->OnClick_Compare(std::move(item));
  };
  const CompareAction describe = [self](std::shared_ptr<cItemData> item) {
    if (self) self->OnClick_Description(std::move(item));
  };
  const UIEntry_ItemTooltipGroupRestriction::SetEffectAction setEffect =
      [self](int64_t index, std::vector<std::shared_ptr<cItemData>> worn) {
        if (self) self->OnClick_ItemSetEffect(index, std::move(worn));
      };
  if (_groupRestriction)
    _groupRestriction->Setup(engine::AnyList{engine::Any(_isComparePopup), engine::Any(_itemData),
                                             engine::Any(_charInfo), engine::Any(_mode), engine::Any(compare),
                                             engine::Any(describe), engine::Any(setEffect)});
  // Basic state before the mode is applied: sub tooltip and prices hidden, restrictions visible.
  // Because this also runs on a refresh event, an open set tooltip closes when the item changes.
  ShowIf(_setItemTooltip, false);
  // Inventory mode asks for the countdown; for an owned item SetPeriodEndTime turns it on in the
  // other modes as well.
  SetPeriodEndTime(_mode == eInventoryMode::Inventory);
  ShowIf(_groupAuction, false);
  ShowIf(_groupRestriction, true);

  const std::function<void()> close = [self] {
    if (self) self->OnClickBtn_Close();
  };
  switch (_mode) {
    case eInventoryMode::Tooltip:
    case eInventoryMode::ShopTooltip: ShowIf(_groupBtn, false); break;
    case eInventoryMode::Auction:
      // The pane of the worn item in a comparison only informs: it has neither buttons nor prices
      // and keeps the restriction group.
      if (_isComparePopup) {
        ShowIf(_groupBtn, false);
        ShowIf(_groupAuction, false);
        ShowIf(_groupRestriction, true);
      } else {
        // For the item on auction, prices take the place of the restrictions. The info button
        // calls OnClickItemInfoBtn, which swaps the two groups.
        ShowIf(_groupRestriction, false);
        ShowIf(_groupBtn, true);
        ShowIf(_groupAuction, true);
        if (_groupAuction) _groupAuction->Setup(engine::AnyList{engine::Any(_itemData)});
        const std::function<void()> info = [self] {
          if (self) self->OnClickItemInfoBtn();
        };
        const std::function<void()> price = [self] {
          if (self) self->OnClickPriceInfoBtn();
        };
        // In Auction mode the fifth argument is the info callback, followed by price and compare.
        // In the default case the fifth argument is the shop index. A change to one list must
        // respect what the button group reads in that mode.
        if (_groupBtn)
          _groupBtn->Setup(engine::AnyList{engine::Any(_itemData), engine::Any(_mode), engine::Any(_charInfo),
                                           engine::Any(close), engine::Any(info), engine::Any(price),
                                           engine::Any(compare)});
      }
      break;
    default:
      ShowIf(_groupRestriction, true);
      if (_isComparePopup) {
        ShowIf(_groupBtn, false);
      } else {
        ShowIf(_groupBtn, true);
        if (_groupBtn)
          _groupBtn->Setup(engine::AnyList{engine::Any(_itemData), engine::Any(_mode), engine::Any(_charInfo),
                                           engine::Any(close), engine::Any(_shopIdx)});
      }
      break;
  }
}

void UIEntry_ItemTooltip_New::SetPeriodEndTime(bool useTimer) {
  if (!_periodEndTime) return;
  const auto* table = TableManager::itemPeriodTable();
  std::shared_ptr<tbl::cItemPeriodTable_Record> record;
  // Only items with a row in the period table have a time limit; for the others the display is
  // switched off, which also clears away the previous item's period.
  if (_itemData && table && table->Records() && table->TryGetRecord(_itemData->Index(), record) && record) {
    _periodEndTime->gameObject()->SetActive(true);
    // An owned item holds its end time, not a duration: in any mode it counts
    // down from that end (read as a duration it would show decades).
    _periodEndTime->Set(record->PERIOD_TYPE, _itemData->PeriodEndTime(), useTimer || _itemData->Uid() != 0);
  } else {
    _periodEndTime->gameObject()->SetActive(false);
  }
}

// Opens the set tooltip for the given mode. It and the description box exclude each other, so
// showing one hides the other.
void UIEntry_ItemTooltip_New::SetupItemSubTooltip(IItemTooltipWindow::SubTooltipMode mode, const engine::AnyList& args) {
  // The upgrade sub tooltip has nothing to show: it stays hidden.
  if (mode == IItemTooltipWindow::SubTooltipMode::Upgrade) {
    ShowIf(_setItemTooltip, false);
    return;
  }
  ShowIf(_setItemTooltip, true);
  ShowIf(_itemDescription, false);
  // The mode is placed in front of the caller's arguments: a set index and a worn list arrive as
  // mode, set index, worn list.
  engine::AnyList setup{engine::Any(mode)};
  setup.insert(setup.end(), args.begin(), args.end());
  if (_setItemTooltip) _setItemTooltip->Setup(setup);
}

// Passes the worn item to the owner, which handles the comparison, and then redraws the arrow in
// its comparison form. Without an onCompare callback nothing changes, not even the arrow.
void UIEntry_ItemTooltip_New::OnClick_Compare(std::shared_ptr<cItemData> itemData_) {
  if (!onCompare) return;
  onCompare(std::move(itemData_));
  CompareItemPower(true, true);
}

// Recalculates the arrow against the item worn in the same slot. Hiding, or having no item, resets
// the arrow to a difference of 0.
void UIEntry_ItemTooltip_New::CompareItemPower(bool isShow_, bool compareShown) {
  if (!_groupBasic) return;
  if (!isShow_ || !_itemData) {
    _groupBasic->SetUpArrow(0, false);
    return;
  }
  // The party leader stands in for an absent hero and is stored, so the next OnRefrash also passes
  // this hero to the groups.
  if (!_charInfo)
    if (auto* dm = DataManager::inst()) _charInfo = dm->LeaderCharData();
  int64_t worn = 0;
  if (_charInfo)
    if (const auto& record = _itemData->ItemBasicTableRecord())
      if (auto item = _charInfo->GetEquippedItem(Extensions::ToEquipType(record->ITEM_TYPE_02)))
        worn = item->TotalBattlePower();
  // An empty slot counts as 0: an item with 1200 battle power gives 1200 then, and 200 against a
  // worn item with 1000. SetEquip uses the main ability value for the empty slot.
  _groupBasic->SetUpArrow(_itemData->TotalBattlePower() - worn, compareShown);
}

// Opens the description box with the text the restriction group prepared in its Setup, so the box
// shows the same wording. Without that group the text is empty. The set tooltip gives way to the
// box.
void UIEntry_ItemTooltip_New::OnClick_Description(std::shared_ptr<cItemData> itemData_) {
  if (_itemDescription) {
    _itemDescription->Show();
    _itemDescription->Setup(engine::AnyList{
        engine::Any(std::move(itemData_)),
        engine::Any(_groupRestriction ? _groupRestriction->Description() : std::string())});
  }
  ShowIf(_setItemTooltip, false);
}

void UIEntry_ItemTooltip_New::OnClick_ItemSetEffect(int64_t tableIndex_, std::vector<std::shared_ptr<cItemData>> worn_) {
  // A set index below 1 means the item belongs to no set, so there is nothing to open.
  if (tableIndex_ < 1) return;
  SetupItemSubTooltip(IItemTooltipWindow::SubTooltipMode::Set, engine::AnyList{engine::Any(tableIndex_), engine::Any(std::move(worn_))});
}

// Swaps the restriction group and the price group. The restrictions count as visible only when
// their object is active and the widget is shown; in any other state the click brings them back
// and hides the prices.
void UIEntry_ItemTooltip_New::OnClickItemInfoBtn() {
  if (_groupRestriction && _groupRestriction->gameObject()->activeSelf() && _groupRestriction->IsShow()) {
    ShowIf(_groupRestriction, false);
    ShowIf(_groupAuction, true);
  } else {
    ShowIf(_groupAuction, false);
    ShowIf(_groupRestriction, true);
  }
}

void UIEntry_ItemTooltip_New::OnClickPriceInfoBtn() {
  // Flips the price explanation by its own active flag, not by its state in the hierarchy, so the
  // toggle stays correct even while a parent is hidden.
  if (_groupAuctionPriceInfo) SetObjectActive(_groupAuctionPriceInfo, !_groupAuctionPriceInfo->activeSelf());
}

// The sub tooltips are hidden first, so they are not still open when the pane is shown again. An
// owner that passed onClose then does the closing itself; otherwise the pane just hides.
void UIEntry_ItemTooltip_New::OnClickBtn_Close() {
  ShowIf(_setItemTooltip, false);
  ShowIf(_itemDescription, false);
  if (onClose)
    onClose();
  else
    Hide();
}

// Returns 0 when the pane holds no item, so callers need no separate null check.
int64_t UIEntry_ItemTooltip_New::ItemIndex() const { return _itemData ? _itemData->Index() : 0; }
int64_t UIEntry_ItemTooltip_New::ItemCount() const { return _itemData ? _itemData->StackCount() : 0; }

}  // namespace VORN
