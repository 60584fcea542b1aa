#include "ui/screens/craft/UIPopup_CraftReward.h"

#include <string>

#include "engine/GameObject.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/c2s/ItemCraft_records.h"
#include "runtime/DateTime.h"
#include "state/DataManager.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/gen/cCraftResultTable.h"
#include "tables/gen/cCraftTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIShow.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/screens/craft/CraftRules.h"
#include "ui/screens/craft/CraftScreenParts.h"
#include "ui/screens/craft/CraftWindows.h"

namespace VORN {

namespace craft_reward_types {
VORN_REGISTER_TYPE(UISlot_CraftRewardItem)
VORN_REGISTER_TYPE(UIPopup_CraftReward)
}  // namespace craft_reward_types

using namespace craftparts;

namespace {
std::string Count(int64_t n) { return Arvelin::Extensions::ToStringItemCount(n, int64_t{99999999}); }
}  // namespace

// --- Row -----------------------------------------------------------------------------

void UISlot_CraftRewardItem::DeclareFields(engine::WidgetFields<UISlot_CraftRewardItem>& f) {
  using S = UISlot_CraftRewardItem;
  f.Field("_craftResults", &S::_craftResults);
  f.Field("_slotItem", &S::_slotItem, ItemSlotField());
  f.Field("_craftItemName", &S::_craftItemName);
  f.Field("_txtItemCnt", &S::_txtItemCnt);
  f.Field("_txtFailItemName", &S::_txtFailItemName);
}

bool UISlot_CraftRewardItem::IsFailed() const {
  const auto& badge = _craftResults[static_cast<size_t>(eCraftResultType::FAIL)];
  return badge && badge->gameObject()->activeSelf();
}

void UISlot_CraftRewardItem::Setup(const engine::AnyArgs& args_) {
  eCraftResultType type = eCraftResultType::FAIL;
  int64_t amount = 0, craftIdx = 0;
  bool revealed = false;
  if (!args_ || args_->size() < 5 || !(*args_)[0].TryGet(type) || !(*args_)[1].TryGet(amount) ||
      !(*args_)[2].TryGet(_index) || !(*args_)[3].TryGet(craftIdx) || !(*args_)[4].TryGet(revealed))
    return;
  for (size_t i = 0; i < _craftResults.size(); ++i) ui::Show(_craftResults[i].Get(), i == static_cast<size_t>(type));
  const bool failed = type == eCraftResultType::FAIL;
  // A failed craft shows the recipe's item with a count of 1 and, below,
  // what the failure gave.
  const auto shown = ResultRow(craftIdx, failed ? eCraftResultType::SUCCESS : type);
  const auto item = shown ? ItemRow(shown->ITEM_INDEX) : nullptr;
  if (item) {
    if (_slotItem)
      _slotItem->Setup(engine::AnyList{engine::Any(std::make_shared<cItemData>(item->ITEM_INDEX)),
                                       engine::Any(eInventoryMode::CraftReward)});
    SetCraftText(_craftItemName.Get(), GradeName(*item));
  }
  SetCraftText(_txtItemCnt.Get(), Count(failed ? 1 : amount));
  ui::Show(_txtFailItemName.Get(), failed);
  if (failed) {
    const auto failRow = ResultRow(craftIdx, eCraftResultType::FAIL);
    const auto failItem = failRow ? ItemRow(failRow->ITEM_INDEX) : nullptr;
    SetCraftText(_txtFailItemName.Get(), failItem ? TableManager::GetLocalizeString(failItem->ITEM_NAME_STRKEY.view()) +
                                                    " " + Count(amount)
                                              : std::string());
  }
  _revealed = revealed;
  if (auto* group = gameObject()->GetComponent<engine::CanvasGroup>()) group->SetAlpha(revealed ? 1.0f : 0.0f);
}

// --- Popup ---------------------------------------------------------------------------

void UIPopup_CraftReward::DeclareFields(engine::WidgetFields<UIPopup_CraftReward>& f) {
  using P = UIPopup_CraftReward;
  LoopListField(f, "_rewardScrollRect", &P::_rewardScrollRect, {"UISlot_CraftRewardItem", {700.0f, 600.0f}});
  f.Field("_rewardResultInfo", &P::_rewardResultInfo);
  f.Field("_txtNotice", &P::_txtNotice);
  f.Field("_txtRewardBG", &P::_txtRewardBG);
  f.Field("_txtGreatSuccessCnt", &P::_txtGreatSuccessCnt);
  f.Field("_txtSuccessCnt", &P::_txtSuccessCnt);
  f.Field("_txtFailCnt", &P::_txtFailCnt);
  f.Field("_btnListBG", &P::_btnListBG);
  f.Field("_btnClose", &P::_btnClose);
}

void UIPopup_CraftReward::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_CraftReward> self(this);
  // The list's background closes only once the totals are up.
  if (_btnListBG)
    _btnListBG->onClick().AddListener([self] {
      if (self && self->_isResultScene) self->CloseRewardView();
    });
  if (_btnClose)
    _btnClose->onClick().AddListener([self] {
      if (self) self->CloseRewardView();
    });
}

void UIPopup_CraftReward::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  int64_t asked = 0;
  std::shared_ptr<NetPacket::C2S::sNetRecv_ItemCraftT> reply;
  std::function<void()> refresh;
  _pause.reset();
  if (args_ && args_->size() >= 4) {
    (*args_)[0].TryGet(_craftIdx);
    (*args_)[1].TryGet(asked);
    (*args_)[2].TryGet(reply);
    (*args_)[3].TryGet(refresh);
    if (args_->size() > 4) (*args_)[4].TryGet(_pause);
  }
  SetCraftText(_txtRewardBG.Get(), TableManager::GetLocalizeString("UI_CRAFT_RESULT_SKIP"));
  SetCraftText(_txtNotice.Get(), {});
  if (_rewardScrollRect) _rewardScrollRect->SetIgnoreDrag(true);
  _isResultScene = false;
  _playAnimationIndex = -1;

  std::vector<CraftOutcome> outcomes;
  if (reply)
    for (const auto& e : reply->CraftResult.Items())
      if (e) outcomes.push_back({static_cast<int32_t>(e->CraftResult), e->CraftResultCnt, e->ItemResultCnt});
  const int64_t craftIdx = _craftIdx;
  auto built = BuildRewardRows(
      outcomes, asked,
      [craftIdx](eCraftResultType type) -> std::pair<int64_t, int64_t> {
        const auto row = ResultRow(craftIdx, type);
        return row ? std::pair<int64_t, int64_t>{row->RESULT_MIN, row->RESULT_MAX} : std::pair<int64_t, int64_t>{0, 0};
      },
      [](float lo, float hi) { return engine::Random::Range(lo, hi); });
  _rows.clear();
  for (const auto& r : built.rows) _rows.push_back({r.type, r.amount});
  RandomSuffleDatas(_rows);

  if (const auto record = RecipeRow(_craftIdx); record && record->CRAFT_LIMIT_COUNT > 0)
    if (auto* dm = DataManager::inst())
      dm->RecordCrafts(_craftIdx, asked, runtime::DateTime::UtcNow(), UIPanel_CraftMain::GetResetTime(_craftIdx));

  _totalCnt = static_cast<int64_t>(_rows.size());
  SetCraftText(_txtGreatSuccessCnt.Get(), Count(built.great));
  SetCraftText(_txtSuccessCnt.Get(), Count(built.success));
  SetCraftText(_txtFailCnt.Get(), Count(built.fail));
  if (_rows.empty()) MyDebug::LogError("UIPopup_CraftReward.Open : craftDatas.Count == 0");
  FillList();
  ui::Show(_rewardResultInfo.Get(), false);
  if (_reveal) StopRoutine(_reveal);
  _reveal = StartRoutine(RevealChain());
  if (refresh) refresh();
}

void UIPopup_CraftReward::FillList() {
  if (!_rewardScrollRect) return;
  std::vector<UILoopScrollRect::Row> rows;
  for (size_t i = 0; i < _rows.size(); ++i)
    rows.push_back(UILoopScrollRect::Row{engine::Any(_rows[i].resultType), engine::Any(_rows[i].craftCnt),
                                         engine::Any(static_cast<int32_t>(i)), engine::Any(_craftIdx),
                                         engine::Any(static_cast<int32_t>(i) <= _playAnimationIndex)});
  _rewardScrollRect->ClearCells();
  _rewardScrollRect->InitItemSetupArguments(rows);
}

engine::Routine UIPopup_CraftReward::RevealChain() {
  engine::Ref<UIPopup_CraftReward> self(this);
  co_await engine::WaitForSeconds{kFirstRowDelay};
  for (int32_t i = 0; self && !self->_isResultScene; ++i) {
    self->NextItemAnimation(i);
    if (!self || self->_isResultScene) co_return;
    // The row's reveal clip ends before the next one starts.
    co_await engine::WaitForSeconds{kRowInterval};
  }
}

void UIPopup_CraftReward::NextItemAnimation(int32_t idx) {
  if (idx >= _totalCnt) {
    UpdateCraftResultScene();
    return;
  }
  _playAnimationIndex = idx;
  if (!_rewardScrollRect) return;
  auto& args = _rewardScrollRect->ItemSetupArgList();
  if (static_cast<size_t>(idx) < args.size() && args[static_cast<size_t>(idx)].size() > 4)
    args[static_cast<size_t>(idx)][4] = engine::Any(true);
  // The list follows the row being revealed.
  if (!_rewardScrollRect->IsIndexInViewRange(idx)) _rewardScrollRect->RefillCellsFromEnd(static_cast<int>(args.size()) - 1 - idx);
  _rewardScrollRect->RefreshCells();
}

void UIPopup_CraftReward::UpdateCraftResultScene() {
  _isResultScene = true;
  ui::Show(_rewardResultInfo.Get(), true);
  if (_rewardScrollRect) {
    _rewardScrollRect->SetIgnoreDrag(false);
    _rewardScrollRect->SetVerticalNormalizedPosition(1.0f);
  }
  SetCraftText(_txtRewardBG.Get(), TableManager::GetLocalizeString("UI_CRAFT_RESULT_TOUCH"));
}

void UIPopup_CraftReward::CloseRewardView() {
  if (!_isResultScene) {
    if (_reveal) StopRoutine(_reveal);
    _playAnimationIndex = static_cast<int32_t>(_rows.size());
    if (_rewardScrollRect) {
      for (auto& row : _rewardScrollRect->ItemSetupArgList())
        if (row.size() > 4) row[4] = engine::Any(true);
      _rewardScrollRect->RefreshCells();
    }
    UpdateCraftResultScene();
    return;
  }
  UIManager::CloseWindow<UIPopup_CraftReward>(false);
}

void UIPopup_CraftReward::Close(engine::AnyArgs args_) {
  Arvelin::UIPopup::Close(args_);
  if (_reveal) StopRoutine(_reveal);
  // The craft's pause of the timed actions ends with the result scene.
  _pause.reset();
  if (_rewardScrollRect) _rewardScrollRect->ClearCells();
}

}  // namespace VORN
