/*
 * Shows what finished expeditions brought home, in one popup for a single ship and another for
 * several at once. Both pass a result, its ship row and its crew to the same entry, whose Setup
 * fills the gauge, values, title and item list. With several ships, a total tab lists the summed
 * rewards while ship tabs show one result; turning a tab on swaps the list and the entry. Open
 * works on the tabs that Awake gathered in _tglTaps: slot 0 is the total and slot i + 1 belongs to
 * _datas[i].
 */
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "framework/ExtensionsObjects.h"
#include "messages/common/ExpeditionRecords_records.h"
#include "messages/common/ItemRecords_records.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cItemData.h"
#include "state/models/ModelTables.h"
#include "tables/TableManager.h"
#include "tables/gen/cExpeditionBasicTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/expedition/ExpeditionRules.h"
#include "ui/screens/expedition/ExpeditionWindows.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace expedition_result_types {
VORN_REGISTER_TYPE(UIEntry_ExpeditionRewardInfo)
VORN_REGISTER_TYPE(UIEntry_ExpeditionRewardTap)
VORN_REGISTER_TYPE(UIPopup_ExpeditionReward)
VORN_REGISTER_TYPE(UIPopup_ExpeditionRewards)
}  // namespace expedition_result_types

namespace {

using ResultPtr = std::shared_ptr<NetPacket::sNetExpeditionCompleteT>;
using ShipRow = cExpeditionBasicTable::RecordPtr;

// A part the template did not bind is passed over, so callers can write to optional texts without
// testing them.
void ResultText(const engine::Ref<engine::Text>& text, std::string value) {
  if (text) text->SetText(std::move(value));
}

template <class C>
void ResultShow(const engine::Ref<C>& part, bool shown) {
  if (part) part->gameObject()->SetActive(shown);
}

// The rows of an item list: one per (index, count).
std::vector<UILoopScrollRect::Row> ResultItemRows(const std::vector<std::pair<int64_t, int32_t>>& items) {
  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(items.size());
  for (const auto& [index, count] : items)
    rows.push_back(UILoopScrollRect::Row{engine::Any(std::make_shared<cItemData>(index, int64_t{count}))});
  return rows;
}

// Gives the field binder a lookup by path, for fields that hold a whole entry rather than a plain
// widget.
template <class W>
std::function<W*(engine::TemplateContext&, const std::string&)> ResultEntryAt() {
  return [](engine::TemplateContext& t, const std::string& path) { return t.Widget<W>(path); };
}

// A ship tab made from the tab's own template, under `parent`.
engine::GameObject* ResultTapCopy(engine::Transform* parent) {
  // The template is found by the tab type's own name, so that type must be registered as a
  // template. A failed load or a missing parent gives null, which both callers test for.
  const auto* original = dynamic_cast<const engine::GameObject*>(
      engine::AssetCatalogue::LoadAsset(UIEntry_ExpeditionRewardTap::StaticType().name));
  return original && parent ? engine::GameObject::Instantiate(original, parent) : nullptr;
}

// A missing row or a blank name gives an empty string, so titles and tab names can be built
// without a ship row.
std::string ResultDestination(const ShipRow& row) {
  return row && !row->DESTINATION_NAME.empty() ? TableManager::GetLocalizeString(row->DESTINATION_NAME) : std::string();
}

}  // namespace

// ---- Result view -------------------------------------------------------------

void UIEntry_ExpeditionRewardInfo::DeclareFields(engine::WidgetFields<UIEntry_ExpeditionRewardInfo>& f) {
  using E = UIEntry_ExpeditionRewardInfo;
  f.Field("_safeRateSlider", &E::_safeRateSlider);
  f.Field("_txtRate", &E::_txtRate);
  f.Field("_txtTitle", &E::_txtTitle);
  f.Field("_rewardValues", &E::_rewardValues);
  LoopListField(f, "_rewardItems", &E::_rewardItems, {"UISlot_ItemIcon", {700.0f, 120.0f}});
}

void UIEntry_ExpeditionRewardInfo::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_ExpeditionRewardInfo> self(this);
  if (_safeRateSlider)
    _safeRateSlider->onValueChanged().AddListener([self](float) {
      if (self) self->WriteRate();
    });
}

// Writes the gauge text as current value over maximum, for example "40/100". It reads both from
// the slider, so the slider must be set first.
void UIEntry_ExpeditionRewardInfo::WriteRate() {
  if (!_safeRateSlider) return;
  ResultText(_txtRate, runtime::Format("{0}/{1}", {_safeRateSlider->value(), _safeRateSlider->maxValue()}));
}

// Fills the entry from [result, ship row, crew uids]. All three places must be there and the
// result must not be null, or nothing changes; the row may be null and the crew empty.
void UIEntry_ExpeditionRewardInfo::Setup(const engine::AnyArgs& args_) {
  ResultPtr result;
  ShipRow row;
  std::vector<uint64_t> crew;
  if (!args_ || args_->size() < 3 || !(*args_)[0].TryGet(result) || !result) return;
  (*args_)[1].TryGet(row);
  (*args_)[2].TryGet(crew);
  const auto* values = TableManager::systemValueTable();
  const float x = values ? values->TryGetSingle("EXPEDITION_RESULT_X_VALUE", 0.0f) : 0.0f;
  if (_safeRateSlider && row) {
    // The gauge starts at the ship's guaranteed rate and grows by what each crew member adds,
    // measured against the power the ship asks for. Uids the player no longer holds add nothing.
    int64_t gauge = expedition::DetailGaugeValue(row->GUARANTEE_DEFENSE_PROB);
    if (DataManager* dm = DataManager::inst())
      for (uint64_t uid : crew)
        if (const auto hero = dm->GetHaveCharacterData(uid))
          gauge = runtime::WrapAdd(gauge, expedition::Contribution(hero->GetBattlePower(0), row->NECESSITY_POWER_VALUE));
    // The maximum goes in before the value, so the new value is set against this ship's range and
    // not the range of the ship shown before.
    _safeRateSlider->SetMaxValue(static_cast<float>(expedition::DetailGaugeValue(row->MAX_DEFENSE_PROB)));
    _safeRateSlider->SetValue(static_cast<float>(gauge));
    // Written directly as well as from the slider's listener, so the text is right even when the
    // value stays the same and only the maximum differs.
    WriteRate();
  }
  // Slot 0 holds the gain; the slots after it hold the losses.
  ResultText(_rewardValues[0], std::to_string(expedition::GainValue(result->GainCnt, x)));
  const std::vector<int32_t> losses = result->LossInfos.ToVector();
  bool lost = false;
  for (size_t i = 1; i < kValues; ++i) {
    // Slot i shows losses[i - 1]. With two losses, slots 1 and 2 are filled from them and any
    // later slot shows 0, so a short list leaves no old text behind.
    const int64_t loss = i - 1 < losses.size() ? expedition::LossValue(losses[i - 1], x) : 0;
    lost = lost || loss > 0;
    ResultText(_rewardValues[i], std::to_string(loss));
  }
  // The title depends on the computed losses, not the raw ones: a single value above zero picks
  // the first text, otherwise the second is used.
  if (_txtTitle)
    ResultText(_txtTitle, TableManager::GetLocalizeString(lost ? "UI_EXPEDITION_RESULT_TOP_01" : "UI_EXPEDITION_RESULT_TOP_02",
                                                          {ResultDestination(row)}));
  // The single result goes through the same totalling as the total tab, as a list of one.
  if (_rewardItems) _rewardItems->InitItemSetupArguments(ResultItemRows(expedition::RewardTotals({result})), 0);
}

// ---- Tab -----------------------------------------------------------------------------

void UIEntry_ExpeditionRewardTap::DeclareFields(engine::WidgetFields<UIEntry_ExpeditionRewardTap>& f) {
  f.Field("_tglTap", &UIEntry_ExpeditionRewardTap::_tglTap);
  f.Field("_tglTap/_txtTapName", &UIEntry_ExpeditionRewardTap::_txtTapName);
}

void UIEntry_ExpeditionRewardTap::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_ExpeditionRewardTap> self(this);
  if (_tglTap)
    _tglTap->onValueChanged().AddListener([self](bool on) {
      if (!self) return;
      // The callback is copied before the call, so it stays alive even if running it leads to a
      // Setup that replaces _onClickFunc.
      if (auto f = self->_onClickFunc) f(on);
    });
}

void UIEntry_ExpeditionRewardTap::Setup(const engine::AnyArgs& args_) {
  // Tabs are reused between openings, so the old callback is dropped first; without a new one the
  // tab does nothing when toggled.
  _onClickFunc = nullptr;
  std::string name;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_onClickFunc);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(name);
  if (_txtTapName) ResultText(_txtTapName, std::move(name));
}

// ---- One ship -------------------------------------------------------------------------

void UIPopup_ExpeditionReward::DeclareFields(engine::WidgetFields<UIPopup_ExpeditionReward>& f) {
  f.Field("_btnClose", &UIPopup_ExpeditionReward::_btnClose);
  f.Field("_objContents", &UIPopup_ExpeditionReward::_objContents);
  f.Field("_objContents/_rewardInfo", &UIPopup_ExpeditionReward::_rewardInfo, ResultEntryAt<UIEntry_ExpeditionRewardInfo>());
}

void UIPopup_ExpeditionReward::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_ExpeditionReward> self(this);
  if (_btnClose)
    _btnClose->onClick().AddListener([self] {
      if (self) self->Back(std::nullopt);
    });
}

VORN_OPEN_SHAPE(UIPopup_ExpeditionReward, Opt<ExpeditionResults>, Opt<ShipRow>, Opt<std::vector<uint64_t>>)
void UIPopup_ExpeditionReward::Open(engine::AnyArgs args_) {
  ExpeditionResults results;
  ShipRow row;
  std::vector<uint64_t> crew;
  // The arguments are read before args_ is moved into the base Open, which leaves nothing to read
  // here. Each one may be absent.
  if (args_ && !args_->empty()) (*args_)[0].TryGet(results);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(row);
  if (args_ && args_->size() > 2) (*args_)[2].TryGet(crew);
  Arvelin::UIPopup::Open(std::move(args_));
  ResultShow(_objContents, true);
  // Only the first result is shown. The row and crew are passed even when empty, because the
  // entry's Setup asks for three arguments.
  if (_rewardInfo && !results.empty())
    _rewardInfo->Setup(engine::AnyList{engine::Any(results.front()), engine::Any(row), engine::Any(crew)});
}

// Open turns the contents back on, so the two calls must stay paired.
void UIPopup_ExpeditionReward::Hide() {
  ResultShow(_objContents, false);
  Arvelin::UIPopup::Hide();
}

// ---- Several ships -----------------------------------------------------------------

void UIPopup_ExpeditionRewards::DeclareFields(engine::WidgetFields<UIPopup_ExpeditionRewards>& f) {
  using P = UIPopup_ExpeditionRewards;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_btnEnter", &P::_btnEnter);
  f.Field("_tapGroup", &P::_tapGroup);
  f.Field("_rewardInfo", &P::_rewardInfo, ResultEntryAt<UIEntry_ExpeditionRewardInfo>());
  LoopListField(f, "_rewardItems", &P::_rewardItems, {"UISlot_ItemIcon", {700.0f, 400.0f}});
}

void UIPopup_ExpeditionRewards::DeclareParts(engine::TemplateParts<UIPopup_ExpeditionRewards>& p) {
  p.Part("_tapGroup/0", &UIPopup_ExpeditionRewards::_totalTap);
  p.Part("_tapGroup/1", &UIPopup_ExpeditionRewards::_shipTapModel);
}

void UIPopup_ExpeditionRewards::Awake() {
  Arvelin::UIPopup::Awake();
  _tglTaps.clear();
  // Child order decides each tab's role: the first child becomes the total tab and the second the
  // model for ship tabs. Children without the tab component are left out and take no slot.
  if (_tapGroup)
    for (int i = 0; i < _tapGroup->transform()->childCount(); ++i)
      if (auto* tap = _tapGroup->transform()->GetChild(i)->gameObject()->GetComponent<UIEntry_ExpeditionRewardTap>())
        _tglTaps.emplace_back(tap);
  if (_tglTaps.size() > 0) _totalTap = _tglTaps[0];
  if (_tglTaps.size() > 1) _shipTapModel = _tglTaps[1];
  engine::Ref<UIPopup_ExpeditionRewards> self(this);
  for (const auto& button : {_btnClose, _btnEnter})
    if (button)
      button->onClick().AddListener([self] {
        if (self) self->Back(std::nullopt);
      });
}

// Either no arguments, or four lists read side by side: results, ship table indexes, ship table
// keys and crews. Position i in each describes the same ship.
VORN_OPEN_SHAPE(UIPopup_ExpeditionRewards,
                OneOf<Args<>, Args<ExpeditionResults, std::vector<int64_t>, std::vector<int64_t>, std::vector<std::vector<uint64_t>>>>)
void UIPopup_ExpeditionRewards::Open(engine::AnyArgs args_) {
  // Cleared first, so opening without arguments shows an empty total and not the results of the
  // last opening.
  _datas.clear();
  std::vector<int64_t> idxs, keys;
  std::vector<std::vector<uint64_t>> crews;
  if (args_ && args_->size() >= 4) {
    (*args_)[0].TryGet(_datas);
    (*args_)[1].TryGet(idxs);
    (*args_)[2].TryGet(keys);
    (*args_)[3].TryGet(crews);
  }
  Arvelin::UIPopup::Open(std::move(args_));
  if (!_totalTap || !_shipTapModel) return;
  engine::Ref<UIPopup_ExpeditionRewards> self(this);
  _totalTap->Setup(engine::AnyList{engine::Any(std::function<void(bool)>([self](bool on) {
                                     if (self) self->OnClickDefaultTap(on);
                                   })),
                                   engine::Any(TableManager::GetLocalizeString("UI_EXPEDITION_RESULT_TOTAL"))});
  for (size_t i = 0; i < _datas.size(); ++i) {
    // Tabs are copied only when the existing ones run out. Starting with two tabs, three results
    // use slot 1 and add slots 2 and 3; the copies stay for later openings.
    if (i + 1 >= _tglTaps.size()) {
      engine::GameObject* copy = ResultTapCopy(_shipTapModel->transform()->parent());
      auto* tap = copy ? copy->GetComponent<UIEntry_ExpeditionRewardTap>() : nullptr;
      if (!tap) break;
      Arvelin::Extensions::ResetLocalTM(copy->transform());
      // The copy joins the model's toggle group, so that choosing it turns the other tabs off.
      if (auto* group = _shipTapModel->_tglTap ? _shipTapModel->_tglTap->group() : nullptr)
        if (tap->_tglTap) tap->_tglTap->SetGroup(group);
      _tglTaps.emplace_back(tap);
    } else if (!_tglTaps[i + 1]->gameObject()->activeSelf()) {
      // An earlier opening with fewer ships may have hidden this tab.
      _tglTaps[i + 1]->gameObject()->SetActive(true);
    }
    const auto& tap = _tglTaps[i + 1];
    if (!tap) continue;
    // The lists may be shorter than the results. A ship without its index or key gets a null row,
    // and so an empty tab name, but its result is still shown.
    const ShipRow row = i < idxs.size() && i < keys.size() ? models::Row(TableManager::expeditionBasicTable(), idxs[i], keys[i]) : nullptr;
    const ResultPtr result = _datas[i];
    const std::vector<uint64_t> crew = i < crews.size() ? crews[i] : std::vector<uint64_t>{};
    // The callback holds its own result, row and crew, since it runs long after these locals are
    // gone. A tab being turned off does nothing; the tab turned on does the switching.
    tap->Setup(engine::AnyList{engine::Any(std::function<void(bool)>([self, result, row, crew](bool on) {
                                 if (!on || !self) return;
                                 ResultShow(self->_rewardInfo, true);
                                 ResultShow(self->_rewardItems, false);
                                 if (self->_rewardInfo)
                                   self->_rewardInfo->Setup(engine::AnyList{engine::Any(result), engine::Any(row), engine::Any(crew)});
                               })),
                               engine::Any(ResultDestination(row))});
  }
  // Hides tabs left from a longer list. With one result and four tabs, slots 2 and 3 are hidden.
  for (size_t i = _datas.size() + 1; i < _tglTaps.size(); ++i)
    if (_tglTaps[i]) _tglTaps[i]->gameObject()->SetActive(false);
  // The popup opens on the total. If that toggle is off, turning it on runs the callback; if it is
  // already on there is no change to report, so the list is refilled by a direct call, or it would
  // keep the previous results.
  if (const auto& toggle = _totalTap->_tglTap) {
    if (!toggle->isOn()) {
      toggle->SetIsOn(true);
    } else {
      toggle->SetIsOnWithoutNotify(true);
      OnClickDefaultTap(true);
    }
  }
}

// Lists the summed rewards of the results in _datas, which must be filled before this runs.
void UIPopup_ExpeditionRewards::OnClickDefaultTap(bool isClick) {
  if (!isClick) return;
  std::vector<std::pair<int64_t, int32_t>> shown;
  for (const auto& [index, total] : expedition::RewardTotals(_datas)) {
    const auto item = models::Row(TableManager::itemBasicTable(), index);
    // Equipment does not stack: one row per piece, each made with the total.
    if (item && item->ITEM_TYPE_01 == eItemType::EQUIP) {
      for (int32_t n = 0; n < total; ++n) shown.emplace_back(index, total);
    } else {
      // An index with no row in the item table also comes here and still gets one line.
      shown.emplace_back(index, total);
    }
  }
  ResultShow(_rewardItems, true);
  ResultShow(_rewardInfo, false);
  if (_rewardItems) _rewardItems->InitItemSetupArguments(ResultItemRows(shown), 0);
}

// ---- Templates ------------------------------------------------------------------------

void RegisterExpeditionResultTemplates() {
  // Both the window builder below and Open make their tabs by copying this template.
  engine::Templates::RegisterDefault<UIEntry_ExpeditionRewardTap>();
  RegisterWindowTemplate<UIPopup_ExpeditionReward>(
      [](engine::TemplateContext&, UIPopup_ExpeditionReward& w) { LayOutPartsOnGrid(w.transform()); });
  RegisterWindowTemplate<UIPopup_ExpeditionRewards>([](engine::TemplateContext&, UIPopup_ExpeditionRewards& w) {
    // The total tab and the ship tab the others are copied from, one choice.
    std::vector<engine::Toggle*> tabs;
    // The names must match the paths "_tapGroup/0" and "_tapGroup/1" in DeclareParts, and the
    // order must match the child order that Awake reads: total first, then the ship model.
    for (const char* name : {"0", "1"}) {
      engine::GameObject* go = ResultTapCopy(w._tapGroup->transform());
      auto* tap = go ? go->GetComponent<UIEntry_ExpeditionRewardTap>() : nullptr;
      if (!tap) continue;
      go->SetName(name);
      tabs.push_back(tap->_tglTap.Get());
    }
    // Ties the two toggles into one choice; tabs copied later take their group from the ship tab.
    BuildTabSet(*w._tapGroup->gameObject(), tabs, std::nullopt);
    LayOutPartsOnGrid(w.transform());
  });
}

}  // namespace VORN
