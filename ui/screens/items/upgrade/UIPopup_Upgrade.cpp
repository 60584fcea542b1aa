/*
 * Shows what an item becomes when upgraded, checks price and materials, sends the request and then
 * shows the result. UIPopup_Upgrade holds two views of which one is visible at a time: Open fills
 * the info view from the item's upgrade record, and a successful reply swaps it for the reward
 * view. SetupItem stores the record, the material state and the uids to spend, and OnClick_Upgrade
 * relies on those stored values, so they must be set together. Both views draw their before and
 * after values through UpgradeRows::Fill.
 */
#include "ui/screens/items/upgrade/UIPopup_Upgrade.h"

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/OpenShape.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Templates.h"
#include "framework/BaseUIManager.h"
#include "framework/Extensions.h"
#include "framework/ExtensionsUI.h"
#include "messages/c2s/ItemRefine_records.h"
#include "messages/common/Records_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "shell/Consts.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/ext/EnumText.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemEquipTable.h"
#include "tables/gen/cUpgradeTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/items/ItemScreenArgs.h"
#include "ui/screens/items/refine/RefineUi.h"

namespace VORN {

namespace {

using items::ArgOr;
using refine::Loc;
using refine::SetActive;
using refine::SetShown;
using refine::SetText;
// Counts in the material texts are formatted with the same cap the item icons use.
constexpr int64_t kCountCap = UISlot_ItemIcon::kItemCountCap;

std::string CountText(int64_t v) { return Arvelin::Extensions::ToStringItemCount(v, kCountCap); }
// The highest step reads MAX instead of a number: with reinMax 10, step 10 gives MAX while step 9
// goes through CountText.
std::string StepText(int64_t step, int32_t reinMax) { return step == reinMax ? std::string("MAX") : CountText(step); }

// An upgrade record is found by its first material, which is the item being upgraded;
// FillIngredients therefore starts at material 02. Returns null when the table is not loaded or no
// record starts from this item.
std::shared_ptr<tbl::cUpgradeTable_Record> RecordOf(const cItemData& item) {
  const auto* table = TableManager::itemUpgradeTable();
  if (!table || !table->Records()) return nullptr;
  const int64_t index = item.Index();
  return table->Find([index](const auto& r) { return r && r->MATERIAL_INDEX_01_01 == index; });
}

void ShowIcon(const engine::Ref<UISlot_ItemIcon>& icon, const std::shared_ptr<cItemData>& item, eInventoryMode mode) {
  if (!icon) return;
  // The slot may have been hidden by Awake or by an earlier SetupItem, so it is switched on before
  // it is filled.
  icon->gameObject()->SetActive(true);
  icon->Setup(engine::AnyList{engine::Any(item), engine::Any(mode)});
}

void CloseUpgrade() { Arvelin::BaseUIManager::CloseWindow(false, &UIPopup_Upgrade::StaticType(), std::nullopt); }


// Builds the row lists that Fill walks by index. Children 0, 1 and 2 of a row are its label,
// current value and new value.
UpgradeRows BuildRows(engine::TemplateContext& t, const std::string& path, int count) {
  UpgradeRows r;
  for (int i = 0; i < count; ++i) {
    const std::string row = path + "/" + std::to_string(i);
    r.rows.emplace_back(t.Child(row));
    r._txtOptions.emplace_back(t.Widget<Arvelin::UITextTMP>(row + "/0"));
    r._txtCurVals.emplace_back(t.Widget<Arvelin::UITextTMP>(row + "/1"));
    r._txtAfterVals.emplace_back(t.Widget<Arvelin::UITextTMP>(row + "/2"));
    // The first two rows are the step and the main ability and have no "new" mark, so the icon
    // list is two shorter than the others: 6 rows give 4 icons, and icon i belongs to row i + 2.
    if (i >= 2) r._imgNewIcons.emplace_back(t.Widget<Arvelin::UIImage>(row + "/3"));
  }
  return r;
}

}  // namespace

void UpgradeRows::Fill(const std::string& stepLabel, const cItemData& before, const cItemData& after,
                       const std::string& afterStep) {
  // The step and main ability rows are written without further checks, so a set with fewer than
  // two rows is left untouched.
  if (rows.size() < 2) return;
  SetText(_txtOptions[0], Loc(stepLabel));
  SetText(_txtCurVals[0], runtime::Format("{0}", {before.RefineCount()}));
  SetText(_txtAfterVals[0], afterStep);
  SetText(_txtOptions[1], Loc("UI_REIN_ENCH_ABILITY_" + EnumText(before.MainAbilityType())));
  SetText(_txtCurVals[1], runtime::Format("{0}", {before.MainAbilityValue()}));
  SetText(_txtAfterVals[1], runtime::Format("{0}", {after.MainAbilityValue()}));
  const auto& mine = before.SubAbilities();
  const auto& theirs = after.SubAbilities();
  // The remaining rows follow the sub abilities of the item after the upgrade. The number of icons
  // limits them: with 4 icons a fifth sub ability is not drawn.
  for (size_t i = 0; i < _imgNewIcons.size(); ++i) {
    const size_t row = i + 2;
    // A row is hidden when either item has no sub ability list, when the list after the upgrade is
    // too short, or when its place there is empty.
    const bool shown = mine && theirs && i < theirs->size() && (*theirs)[i].has_value();
    SetActive(rows[row], shown);
    if (!shown) continue;
    const auto& a = *(*theirs)[i];
    // The old value is looked up by ability type, not by position, because the two items may list
    // their abilities in different orders. If the old item lacks the type, the row shows 0 as the
    // current value and the "new" mark appears.
    const auto held = before.GetSubAbilityData(a.abilityType);
    SetText(_txtOptions[row], Loc("UI_REIN_ENCH_ABILITY_" + EnumText(a.abilityType)));
    SetText(_txtCurVals[row], held ? runtime::Format("{0}", {held->value}) : std::string("0"));
    SetShown(_imgNewIcons[i], !held);
    SetText(_txtAfterVals[row], runtime::Format("{0}", {a.value}));
  }
}

// ---- Info view.

const char* UIEntry_UpgradeInfo::CoinSprite(eNetCurrencyType type) {
  using C = eNetCurrencyType;
  // The charged, free and plain kinds of a currency share one coin. For other currencies the
  // result is null, and SetupItem then leaves the coin image as it was.
  switch (type) {
    case C::FESO_CHARGED:
    case C::FESO_FREE:
    case C::FESO:
      return "SPR_Icon_Coin_Feso";
    case C::VIS_CHARGED:
    case C::VIS_FREE:
    case C::VIS:
      return "SPR_Icon_Coin_Vis";
    default:
      return nullptr;
  }
}

// Turns materials 02 to 05 of the record into what the strip draws, and collects the uids to send:
// the upgraded item first, then the equipment pieces to be spent. One lacking material makes the
// whole set count as lacking.
UIEntry_UpgradeInfo::Ingredients UIEntry_UpgradeInfo::FillIngredients(const tbl::cUpgradeTable_Record& r,
                                                                      const cInventoryData& bag, uint64_t itemUid,
                                                                      int32_t reinMax) {
  Ingredients out;
  out.equipList.push_back(itemUid);
  const struct {
    int64_t index1, index2, count;
  } materials[] = {{r.MATERIAL_INDEX_02_01, r.MATERIAL_INDEX_02_02, r.MATERIAL_VALUE_02},
                   {r.MATERIAL_INDEX_03_01, r.MATERIAL_INDEX_03_02, r.MATERIAL_VALUE_03},
                   {r.MATERIAL_INDEX_04_01, r.MATERIAL_INDEX_04_02, r.MATERIAL_VALUE_04},
                   {r.MATERIAL_INDEX_05_01, r.MATERIAL_INDEX_05_02, r.MATERIAL_VALUE_05}};
  const auto* basics = TableManager::itemBasicTable();
  for (const auto& m : materials) {
    // The first material with neither index set ends the list, so materials after a gap would not
    // be read.
    if (m.index1 <= 0 && m.index2 <= 0) break;
    Ingredient g;
    // The second index, when set, is the one drawn: indexes 101 and 202 show item 202, while 101
    // and 0 show item 101.
    g.displayIndex = m.index2 != 0 ? m.index2 : m.index1;
    std::shared_ptr<tbl::cItemBasicTable_Record> basic;
    if (basics && basics->Records()) basics->TryGetRecord(g.displayIndex, basic);
    // Equipment is judged by its refine step, everything else by the number held. An index without
    // a basic record is treated as a stack.
    if (basic && basic->ITEM_TYPE_01 == eItemType::EQUIP) {
      const int64_t need = r.REQUIRE_VALUE_02;
      std::shared_ptr<cItemData> kept;
      for (uint64_t uid : bag.GetInvenItems(m.index1, false)) {
        // The item being upgraded cannot serve as its own material, and locked pieces are not
        // offered.
        if (uid == itemUid) continue;
        const auto item = bag.GetInvenItem(uid);
        if (!item || item->IsLocked()) continue;
        if (kept && kept->RefineCount() == need) break;
        if (!kept || item->RefineCount() > kept->RefineCount()) kept = item;
      }
      g.present = kept && kept->RefineCount() == need;
      if (g.present) g.equipUid = kept->Uid();
      // With no piece to offer, an item built from the table with count 0 stands in, so the slot
      // still shows what is needed.
      g.shown = kept ? kept : std::make_shared<cItemData>(g.displayIndex, int64_t{0});
      const int64_t step = kept ? kept->RefineCount() : 0;
      // The text compares steps, not amounts: a piece at step 3 where 5 is needed reads 3 / 5 in
      // red, or 3 / MAX when 5 is also the highest step.
      g.countText = std::string(kept && step == need ? "<color=white>" : "<color=red>") + StepText(step, reinMax) +
                    " / " + StepText(need, reinMax) + "</color>";
    } else {
      // An unset index, an item not in the bag and a locked stack count as 0.
      const auto stackOf = [&bag](int64_t index) -> int64_t {
        const auto item = index != 0 ? bag.GetInvenItemByIndex(index) : nullptr;
        return item && !item->IsLocked() ? item->StackCount() : 0;
      };
      // Either index may pay for the material, and the two stacks are added: 30 of one and 20 of
      // the other satisfy a need of 50. WrapAdd makes an overflowing sum wrap instead of being
      // undefined.
      const int64_t held = runtime::WrapAdd(stackOf(m.index1), stackOf(m.index2));
      g.present = held >= m.count;
      g.shown = std::make_shared<cItemData>(g.displayIndex, held);
      g.countText = std::string(g.present ? "<color=white>" : "<color=red>") + CountText(held) + " / " +
                    CountText(m.count) + "</color>";
    }
    if (!g.present) out.haveIngredient = false;
    // Only equipment adds a uid; stacked materials affect the presence check and the text but are
    // not listed in the request.
    if (g.equipUid) out.equipList.push_back(g.equipUid);
    out.list.push_back(std::move(g));
  }
  // With something lacking the list is emptied, the upgraded item's uid included, so a partial set
  // of uids is not passed on.
  if (!out.haveIngredient) out.equipList.clear();
  return out;
}

void UIEntry_UpgradeInfo::Awake() {
  Arvelin::UIEntry::Awake();
  // The material slots stay hidden until SetupItem has something to put in them.
  for (auto& icon : _ingredients) SetShown(icon, false);
  engine::Ref<UIEntry_UpgradeInfo> self(this);
  if (_btnClose) Arvelin::Extensions::SetEvent(_btnClose.Get(), std::function<void()>(&CloseUpgrade));
  if (_btnUpgrade)
    Arvelin::Extensions::SetEvent(_btnUpgrade.Get(), std::function<void()>([self] {
                                    if (self) self->OnClick_Upgrade();
                                  }));
}

void UIEntry_UpgradeInfo::Setup(const engine::AnyArgs& args_) {
  SetupItem(ArgOr(args_, 0, std::shared_ptr<cItemData>()));
}

void UIEntry_UpgradeInfo::SetupItem(const std::shared_ptr<cItemData>& item) {
  auto* dm = DataManager::inst();
  // The record is stored before the check, so an item without an upgrade leaves it null and
  // OnClick_Upgrade then does nothing. The texts and icons already on screen are not cleared in
  // that case.
  _record = item ? RecordOf(*item) : nullptr;
  if (!item || !_record || !dm) return;
  // Equipment results are built from their equipment row; a result without such a row becomes a
  // plain item of that index.
  const auto equip = detail::Row(TableManager::itemEquipTable(), _record->RESULT_INDEX);
  const auto result =
      equip ? cItemData::FromEquipRecord(*equip) : std::make_shared<cItemData>(_record->RESULT_INDEX);
  _haveIngredient = true;
  // The result does not exist yet, so its step is given as a fixed 0.
  _rows.Fill("UI_REFINE_STAGE", *item, *result, "0");
  SetText(_txtCost, Arvelin::Extensions::ToStringMoney(_record->UPGRADE_PRICE_VALUE));
  if (const char* coin = CoinSprite(_record->UPGRADE_PRICE_TYPE)) {
    // The callback keeps its own Ref to the image and checks both it and the sprite, as the image
    // may be gone or the sprite missing by the time it runs.
    engine::Ref<Arvelin::UIImage> icon = _imgCurrency;
    UIManagerSprites::LoadAtlasSprite(Consts::Temp::UIATLAS_ICON_ITEM, coin, [icon](engine::Sprite* s) {
      if (icon && s) icon->SetSprite(s);
    });
  }
  ShowIcon(_curItemSlot, item, eInventoryMode::Upgrade);
  ShowIcon(_afterItemSlot, result, eInventoryMode::Upgrade);
  const int32_t reinMax = refine::SystemInt("ITEM_REIN_MAX");
  const Ingredients g = FillIngredients(*_record, dm->inventoryData(), item->Uid(), reinMax);
  for (size_t k = 0; k < g.list.size(); ++k) {
    // Slots are reused between calls and cloned only when there are too few: three materials with
    // one slot at hand make two more, which stay for later items. If the asset or the strip is
    // missing, the remaining materials are not drawn, though they still count below.
    if (k >= _ingredients.size()) {
      auto* original = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_ItemIcon"));
      engine::GameObject* copy =
          original && _itemListTF ? engine::GameObject::Instantiate(original, _itemListTF->transform()) : nullptr;
      if (!copy) break;
      _ingredients.emplace_back(copy->GetComponent<UISlot_ItemIcon>());
    }
    ShowIcon(_ingredients[k], g.list[k].shown, eInventoryMode::Upgrade);
    // Written after ShowIcon so that the held / needed text is the last count the slot receives.
    if (_ingredients[k]) _ingredients[k]->SetCount(g.list[k].countText);
  }
  // Slots left from an item with more materials are hidden, not destroyed.
  for (size_t k = g.list.size(); k < _ingredients.size(); ++k) SetShown(_ingredients[k], false);
  _haveIngredient = g.haveIngredient;
  _equipUidIngredients = g.equipList;
  // Only the materials decide whether the button can be pressed; the price is checked on the
  // click.
  if (_btnUpgrade) _btnUpgrade->SetInteractable(_haveIngredient);
}

void UIEntry_UpgradeInfo::OnClick_Upgrade() {
  auto* dm = DataManager::inst();
  if (!_record || !dm) return;
  // The price is checked before the materials, so a player short of both is told about the
  // currency.
  if (dm->GetCurrencyCount(_record->UPGRADE_PRICE_TYPE) < _record->UPGRADE_PRICE_VALUE)
    return refine::OpenNotice(TableManager::GetLocalizeString("ERRMSG_CRAFT_PRICE_LACK", {EnumText(_record->UPGRADE_PRICE_TYPE)}));
  if (!_haveIngredient) return refine::OpenNotice(Loc("ERRMSG_CRAFT_MATERIAL_LACK"));
  // The request goes out through the popup, which also handles the reply. The item comes from the
  // current item's slot, and a null one is dropped by SendPkt_ItemUpgrade.
  if (auto* popup = UIManager::GetWindow<UIPopup_Upgrade>())
    popup->SendPkt_ItemUpgrade(_record->UPGRADE_INDEX, _curItemSlot ? _curItemSlot->ItemData() : nullptr,
                               _equipUidIngredients);
}

// ---- Reward view.

void UIEntry_UpgradeReward::Awake() {
  Arvelin::UIEntry::Awake();
  if (_btnClose) Arvelin::Extensions::SetEvent(_btnClose.Get(), std::function<void()>(&CloseUpgrade));
}

void UIEntry_UpgradeReward::Setup(const engine::AnyArgs& args_) {
  Setup(ArgOr(args_, 0, std::shared_ptr<cItemData>()), ArgOr(args_, 1, std::shared_ptr<cItemData>()));
}

void UIEntry_UpgradeReward::Setup(const std::shared_ptr<cItemData>& before, const std::shared_ptr<cItemData>& after) {
  // Both items are needed to fill the rows; if one is missing the view keeps its previous
  // contents.
  if (!before || !after) return;
  ShowIcon(_rewardItem, after, eInventoryMode::Tooltip);
  // Here the upgraded item exists, so its real refine step is shown, unlike the fixed 0 of the
  // info view.
  _rows.Fill("UI_UPGRADE_TITLE", *before, *after, runtime::Format("{0}", {after->RefineCount()}));
}

// ---- Popup.

void UIPopup_Upgrade::DeclareParts(engine::TemplateParts<UIPopup_Upgrade>& p) {
  p.Part("_upgradeInfo", &UIPopup_Upgrade::_upgradeInfo);
  p.Part("_upgradeReward", &UIPopup_Upgrade::_upgradeReward);
}

VORN_OPEN_SHAPE(UIPopup_Upgrade, Opt<std::shared_ptr<cItemData>>)
void UIPopup_Upgrade::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  // The view is reset on each opening, because a successful upgrade leaves the info view hidden
  // and the reward view shown.
  SetShown(_upgradeInfo, true);
  SetShown(_upgradeReward, false);
  if (_upgradeInfo) _upgradeInfo->SetupItem(ArgOr(args_, 0, std::shared_ptr<cItemData>()));
}

void UIPopup_Upgrade::Close(engine::AnyArgs args_) {
  SetShown(_upgradeReward, false);
  Arvelin::UIPopup::Close(std::move(args_));
}

void UIPopup_Upgrade::SendPkt_ItemUpgrade(int64_t upgradeIdx, const std::shared_ptr<cItemData>& item,
                                          std::vector<uint64_t> uids) {
  if (!item) return;
  NetPacket::NetList<uint64_t> list;
  for (uint64_t uid : uids) list.push_back(uid);
  engine::Ref<UIPopup_Upgrade> self(this);
  // The callback holds a Ref to the popup and shares the item as it was passed in, so the reply
  // can be handled even if the popup has been closed meanwhile.
  NetworkManager::inst().SendItemUpgrade(
      upgradeIdx, item->Uid(), std::move(list),
      [self, before = item](const std::shared_ptr<NetPacket::C2S::sNetRecv_ItemUpgradeT>& reply) {
        if (!reply) return;
        engine::Log::Info(runtime::Format("RecvPkt_ItemUpgrade ({0})", {EnumText(reply->Result)}));
        // A refusal says why; the info view stays.
        if (reply->Result != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(reply->Result);
          return;
        }
        // On success an open item tooltip is closed. This comes before the popup is checked, so it
        // happens even when the upgrade popup is already gone.
        const auto tooltip = UIManager::ResolveWindowType("UIPopup_ItemTooltip_New", Arvelin::UIPopup::StaticType());
        if (UIManager::HasOpenWindow(tooltip)) Arvelin::BaseUIManager::CloseWindow(false, tooltip, std::nullopt);
        // From here on the views are changed, which makes sense only while the popup is still on
        // screen.
        if (!self || !self->IsShow()) return;
        if (!reply->Info) {
          engine::Log::Error("RecvPkt_ItemUpgrade: the success carries no item record");
          return;
        }
        // The upgraded item is built afresh from the record in the reply, so the reward view shows
        // the server's values rather than the preview.
        auto after = std::make_shared<cItemData>();
        after->Apply(*reply->Info);
        SetShown(self->_upgradeInfo, false);
        SetShown(self->_upgradeReward, true);
        if (self->_upgradeReward) self->_upgradeReward->Setup(before, after);
      });
}

void RegisterUpgradeTemplates() {
  engine::TypeRegistry::Register<UIPopup_Upgrade>();
  RegisterWindowTemplate<UIPopup_Upgrade>([](engine::TemplateContext& t, UIPopup_Upgrade& w) {
    const auto icon = [&t](const std::string& path) {
      // Each slot is a clone of the shared item icon asset, placed under the child at the given
      // path.
      auto* original = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_ItemIcon"));
      engine::GameObject* go = engine::GameObject::Instantiate(original, t.Child(path)->transform());
      return go->GetComponent<UISlot_ItemIcon>();
    };
    // The default of 6 gives the step, the main ability and four sub abilities. Both views use the
    // same number.
    const int rows = t.Value("abilityRows", 6);
    auto* info = t.Child("_upgradeInfo")->AddComponent<UIEntry_UpgradeInfo>();
    info->_rows = BuildRows(t, "_upgradeInfo/_itemAbilityTF", rows);
    info->_itemListTF = t.Child("_upgradeInfo/_itemListTF");
    // One material slot is made up front; SetupItem adds further ones to the same strip when a
    // record needs them.
    info->_ingredients.emplace_back(icon("_upgradeInfo/_itemListTF"));
    info->_btnClose = t.Widget<Arvelin::UIButton>("_upgradeInfo/_btnClose");
    info->_btnUpgrade = t.Widget<Arvelin::UIButton>("_upgradeInfo/_btnUpgrade");
    info->_curItemSlot = icon("_upgradeInfo/_curItemSlot");
    info->_afterItemSlot = icon("_upgradeInfo/_afterItemSlot");
    info->_imgCurrency = t.Widget<Arvelin::UIImage>("_upgradeInfo/_imgCurrency");
    info->_txtCost = t.Widget<Arvelin::UITextTMP>("_upgradeInfo/_txtCost");
    w._upgradeInfo = info;
    auto* reward = t.Child("_upgradeReward")->AddComponent<UIEntry_UpgradeReward>();
    reward->_rows = BuildRows(t, "_upgradeReward/_itemAbilityTF", rows);
    reward->_rewardItem = icon("_upgradeReward/_rewardItem");
    reward->_btnClose = t.Widget<Arvelin::UIButton>("_upgradeReward/_btnClose");
    w._upgradeReward = reward;
    // The item before and after side by side over its rows, the materials
    // in a strip below, the cost beside the upgrade button at the foot: each
    // in a place of its own, so a slot's own button covers nothing else.
    const auto place = [&t](const std::string& path, engine::Vector2 at, engine::Vector2 size) {
      PlaceInParent(t.Child(path)->transform(), at, size);
    };
    place("_upgradeInfo/_curItemSlot", {-200.0f, 200.0f}, {100.0f, 100.0f});
    place("_upgradeInfo/_afterItemSlot", {200.0f, 200.0f}, {100.0f, 100.0f});
    place("_upgradeInfo/_itemAbilityTF", {0.0f, 40.0f}, {560.0f, 180.0f});
    place("_upgradeInfo/_itemListTF", {0.0f, -130.0f}, {560.0f, 90.0f});
    place("_upgradeInfo/_imgCurrency", {-150.0f, -250.0f}, {40.0f, 40.0f});
    place("_upgradeInfo/_txtCost", {-60.0f, -250.0f}, {120.0f, 40.0f});
    place("_upgradeInfo/_btnUpgrade", {120.0f, -250.0f}, {200.0f, 60.0f});
    CloseInCorner(info->_btnClose.Get());
    if (auto* strip = t.Child("_upgradeInfo/_itemListTF")->AddComponent<engine::HorizontalLayoutGroup>()) {
      // The strip only spaces its slots, 10 apart. It neither sizes nor stretches them, so the 80
      // by 80 size set below is kept.
      strip->spacing = 10.0f;
      strip->childControlWidth = strip->childControlHeight = false;
      strip->childForceExpandWidth = strip->childForceExpandHeight = false;
    }
    // Reading the front of the material list is valid because one slot was added to it above.
    for (UISlot_ItemIcon* slot : {info->_curItemSlot.Get(), info->_afterItemSlot.Get(), info->_ingredients.front().Get()})
      if (slot) PlaceInParent(slot->transform(), {0.0f, 0.0f}, {80.0f, 80.0f});
    place("_upgradeReward/_rewardItem", {0.0f, 200.0f}, {100.0f, 100.0f});
    place("_upgradeReward/_itemAbilityTF", {0.0f, 0.0f}, {560.0f, 180.0f});
    CloseInCorner(reward->_btnClose.Get());
    // The cost and the rows show only: the upgrade button lies under them.
    if (w._upgradeInfo) LetTapsThroughMarks(w._upgradeInfo->transform());
    if (w._upgradeReward) LetTapsThroughMarks(w._upgradeReward->transform());
  });
}

}  // namespace VORN
