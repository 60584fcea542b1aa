/*
 * Turns a craft reply into shuffled reward rows and reveals them one at a time, ending in a totals
 * view. Open builds the rows and gives the list one argument list per row, carrying the popup's
 * callbacks for renting a fail line, returning it and asking for the next row. After a short delay
 * NextItemAnimation(0) starts the chain: the list scrolls to the row and plays its start clip, and
 * the clip's event asks the popup for the following index. The list's _playAnimationIndex tells
 * rows set up later whether they are already revealed. Fail lines belong to the popup's pool, so
 * rows must hand them back before the cells are cleared.
 */
#include "ui/screens/craft/UIPopup_CraftReward.h"

#include <string>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/c2s/ItemCraft_records.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "state/DataManager.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/gen/cCraftResultTable.h"
#include "tables/gen/cCraftTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIShow.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/screens/craft/CraftRules.h"
#include "ui/screens/craft/CraftScreenParts.h"
#include "ui/screens/craft/CraftWindows.h"

namespace VORN {

namespace craft_reward_types {
VORN_REGISTER_TYPE(UIEntry_CraftRewardFailedItem)
VORN_REGISTER_TYPE(UISlot_CraftRewardItem)
VORN_REGISTER_TYPE(UIScrollCraftRewardItemList)
VORN_REGISTER_TYPE(UIPopup_CraftReward)

std::string RewardCount(int64_t n) { return Arvelin::Extensions::ToStringItemCount(n, int64_t{99999999}); }

// Gives null for an empty reference or a slot of another type, so callers test the result before
// using it.
UISlot_CraftRewardItem* RewardRow(const engine::Ref<Arvelin::UISlot>& slot) {
  return dynamic_cast<UISlot_CraftRewardItem*>(slot.Get());
}

// An item index without a table row gives an empty name.
std::string LocalName(int64_t itemIdx) {
  const auto item = craftparts::ItemRow(itemIdx);
  return item ? TableManager::GetLocalizeString(item->ITEM_NAME_STRKEY.view()) : std::string();
}

// The item data is built from the index alone, just for display; the count goes in separately as
// text through RewardCount.
void ShowIcon(UISlot_ItemIcon* slot, int64_t itemIdx, eInventoryMode mode, int64_t count) {
  if (!slot) return;
  slot->Setup(engine::AnyList{engine::Any(std::make_shared<cItemData>(itemIdx)), engine::Any(mode)});
  slot->SetCount(RewardCount(count));
}

}  // namespace craft_reward_types

using namespace craftparts;
using craft_reward_types::RewardCount;
using craft_reward_types::RewardRow;

// --- Fail line -----------------------------------------------------------------------

void UIEntry_CraftRewardFailedItem::DeclareFields(engine::WidgetFields<UIEntry_CraftRewardFailedItem>& f) {
  using E = UIEntry_CraftRewardFailedItem;
  f.Field("_slotItem", &E::_slotItem);
  f.Field("_txtItemName", &E::_txtItemName);
}

// Missing or mistyped arguments end the setup before the icon or name is touched. The count shown
// is the craftCnt of the failed craft.
void UIEntry_CraftRewardFailedItem::Setup(const engine::AnyArgs& args_) {
  CraftRewardData data;
  if (!args_ || args_->size() < 2 || !(*args_)[0].TryGet(data) || !(*args_)[1].TryGet(_itemIdx)) return;
  craft_reward_types::ShowIcon(_slotItem.Get(), _itemIdx, eInventoryMode::Tooltip, data.craftCnt);
  SetCraftText(_txtItemName.Get(), craft_reward_types::LocalName(_itemIdx));
}

// --- Row -----------------------------------------------------------------------------

void UISlot_CraftRewardItem::DeclareFields(engine::WidgetFields<UISlot_CraftRewardItem>& f) {
  using S = UISlot_CraftRewardItem;
  f.Field("_contents", &S::_contents);
  // Setup and IsFailed index these three badges by the value of eCraftResultType, so their order
  // has to follow the enum.
  f.Field("_contents/_craftResults", &S::_craftResults);
  f.Field("_contents/_slotItem", &S::_slotItem);
  f.Field("_contents/_craftItemName", &S::_craftItemName);
}

void UISlot_CraftRewardItem::DeclareParts(engine::TemplateParts<UISlot_CraftRewardItem>& p) {
  p.Part("_itemAnim", &UISlot_CraftRewardItem::_itemAnim);
  p.Part("_itemCanvas", &UISlot_CraftRewardItem::_itemCanvas);
}

void UISlot_CraftRewardItem::Awake() {
  Arvelin::UISlot::Awake();
  _canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
  _layout = gameObject()->GetComponent<engine::LayoutElement>();
  // Measured once, before any Setup stretches the contents. Setup works from this plain height, so
  // a row reused for several failures does not grow each time.
  if (_contents) _height = _contents->rect().height;
}

// Reads the state off the badge, so the answer is that of the last Setup that went through.
bool UISlot_CraftRewardItem::IsFailed() const {
  const auto& badge = _craftResults[static_cast<size_t>(eCraftResultType::FAIL)];
  return badge && badge->gameObject()->activeSelf();
}

// Runs again whenever the list reuses the row for other data, so each state set for one outcome
// has to be set or undone for the others as well.
void UISlot_CraftRewardItem::Setup(const engine::AnyArgs& args_) {
  CraftRewardData data;
  int64_t craftIdx = 0;
  if (!args_ || args_->size() < 6 || !(*args_)[0].TryGet(data) || !(*args_)[1].TryGet(_index) ||
      !(*args_)[2].TryGet(craftIdx))
    return;
  RentFunc rent;
  (*args_)[3].TryGet(rent);
  // Cleared before the read, so an argument that does not hold a function leaves null here and not
  // the callback of the row's previous use.
  _returnFailItemFunc = nullptr;
  (*args_)[4].TryGet(_returnFailItemFunc);
  _nextAnimPlayFunc = nullptr;
  (*args_)[5].TryGet(_nextAnimPlayFunc);
  const auto type = data.resultType;
  for (size_t i = 0; i < _craftResults.size(); ++i) ui::Show(_craftResults[i].Get(), i == static_cast<size_t>(type));

  const bool failed = type == eCraftResultType::FAIL;
  // A failed craft shows the recipe's item with a count of 1 and, in a
  // taller row, a line below with what the failure gave.
  const float height = failed ? _height + kFailExtraHeight : _height;
  // The layout element reserves the space in the list and the contents rect fills it, so both take
  // the same height. With a plain height of 100, a failed row gets 155 and any other goes back to
  // 100.
  if (_layout) _layout->preferredHeight = height;
  if (_contents) _contents->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
  if (failed) {
    // A reused row that still holds a line keeps it; renting again would lose track of the first
    // one.
    if (!_failItem && rent) _failItem = rent();
    if (auto* line = _failItem.Get()) {
      ui::Show(line, true);
      const auto failRow = ResultRow(craftIdx, eCraftResultType::FAIL);
      // The line shows the item of the recipe's FAIL result, or index 0 when the recipe has no
      // such result row.
      line->Setup(engine::AnyList{engine::Any(data), engine::Any(failRow ? failRow->ITEM_INDEX : int64_t{0})});
      // Position and scale are relative to the parent, so they are set after the line has moved
      // under this row.
      line->transform()->SetParent(transform(), false);
      if (auto* rt = line->gameObject()->GetComponent<engine::RectTransform>())
        rt->SetAnchoredPosition({0.0f, kFailItemY});
      line->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
  } else {
    // A row that showed a failure before must give its line up here, or the line would stay under
    // a successful craft.
    ReturnFailItem();
  }

  const auto shown = ResultRow(craftIdx, failed ? eCraftResultType::SUCCESS : type);
  if (const auto item = shown ? ItemRow(shown->ITEM_INDEX) : nullptr) {
    craft_reward_types::ShowIcon(_slotItem.Get(), item->ITEM_INDEX, eInventoryMode::CraftReward,
                                 failed ? 1 : data.craftCnt);
    SetCraftText(_craftItemName.Get(), GradeName(*item));
  }

  // A row scrolled in shows as far as the reveal has come.
  auto* list = gameObject()->GetComponentInParent<UIScrollCraftRewardItemList>(true);
  // A row outside any reward list counts as not revealed.
  const int32_t revealed = list ? list->PlayAnimationIndex() : 0;
  // With the reveal at 4, rows 0 to 4 appear finished and row 5 stays hidden. The test for less
  // than 1 also hides row 0 at the start, where 0 < 0 alone would let it show.
  if (revealed < 1 || revealed < _index) {
    if (_canvasGroup) _canvasGroup->SetAlpha(0.0f);
    if (_itemCanvas) _itemCanvas->SetAlpha(0.0f);
  } else {
    if (_canvasGroup) _canvasGroup->SetAlpha(1.0f);
    StopItemAnimation();
  }
}

// The reference is dropped before the callback runs, so a second call finds nothing and the line
// enters the pool once per rent.
void UISlot_CraftRewardItem::ReturnFailItem() {
  if (!_failItem) return;
  auto* line = _failItem.Get();
  _failItem.Reset();
  if (_returnFailItemFunc) _returnFailItemFunc(line);
}

// The fail line leaves before the base class hides the slot, so it is back in the pool by then.
void UISlot_CraftRewardItem::Hide() {
  if (_itemCanvas) _itemCanvas->SetAlpha(0.0f);
  ReturnFailItem();
  Arvelin::UISlot::Hide();
}

// One clip at a time: a finish must not let the start clip's closing event
// ask for the next row.
void UISlot_CraftRewardItem::PlayItemAnimation() {
  if (_canvasGroup) _canvasGroup->SetAlpha(1.0f);
  if (!_itemAnim) return;
  _itemAnim->Stop();
  // The reveal goes on from this clip: its closing event reaches OnNextItemAnimaion, which asks
  // for the next row.
  _itemAnim->Play(kStartClip);
}

// Puts the row straight into its finished look. It serves rows set up after their turn and the
// skip to the totals, and does not itself ask for the next row.
void UISlot_CraftRewardItem::StopItemAnimation() {
  if (_canvasGroup) _canvasGroup->SetAlpha(1.0f);
  if (_itemCanvas) _itemCanvas->SetAlpha(1.0f);
  if (!_itemAnim) return;
  _itemAnim->Stop();
  _itemAnim->Play(kEndClip);
}

void UISlot_CraftRewardItem::OnNextItemAnimaion() {
  // The last row asks for an index equal to the row count, which the popup takes as the end: of 5
  // rows, row 4 asks for 5.
  if (_nextAnimPlayFunc) _nextAnimPlayFunc(_index + 1);
}

// Headless, the clips' fades are their events: the start clip hides the
// contents until its end, the end clip shows them at once.
void UISlot_CraftRewardItem::OnAnimationEvent(std::string_view functionName) {
  if (functionName == "Hidden" && _itemCanvas) _itemCanvas->SetAlpha(0.0f);
  if ((functionName == "Shown" || functionName == "Finished") && _itemCanvas) _itemCanvas->SetAlpha(1.0f);
  // Event names are compared exactly as spelled here, and names not listed have no effect.
  if (functionName == "OnNextItemAnimaion") OnNextItemAnimaion();
}

// --- List ----------------------------------------------------------------------------

void UIScrollCraftRewardItemList::InitItemSetupArguments(const std::vector<Row>& rows, int offset) {
  // A follow still running would look for an index of the old rows in the new list.
  StopRoutine(_scrolling);
  // Reset ahead of the base call, so rows set up during it read 0 and start hidden rather than
  // taking over the progress of the previous opening.
  _playAnimationIndex = 0;
  UILoopVerticalScrollRect::InitItemSetupArguments(rows, offset);
}

// Asks the stored arguments, not a row widget, because the row in question is still below the
// shown ones and has no widget yet. An index out of range counts as not failed.
bool UIScrollCraftRewardItemList::IsFailRow(int32_t index) {
  auto& rows = ItemSetupArgList();
  CraftRewardData data;
  return index >= 0 && static_cast<size_t>(index) < rows.size() && !rows[static_cast<size_t>(index)].empty() &&
         rows[static_cast<size_t>(index)][0].TryGet(data) && data.resultType == eCraftResultType::FAIL;
}

// Plays the row at once if it is in view; a row further down is first scrolled to by
// OnEventScroll, which then plays it. This relies on the view list being in index order, with the
// highest index last.
void UIScrollCraftRewardItemList::ItemPlayAnimation(int32_t index) {
  const auto& shown = ViewItemList();
  // With no row in view nothing is played and the reveal index stays as it was.
  if (shown.empty()) {
    MyDebug::LogErrorFormat("*************** ItemPlayAnimation // idx : {0}, list : {1}********************",
                            {index, static_cast<int32_t>(ItemSetupArgList().size())});
    return;
  }
  UISlot_CraftRewardItem* last = RewardRow(shown.back());
  if (last && last->Index() < index) {
    if (index < totalCount) {
      // Height() is the plain height even if the last row is a failed one; the extra part is for
      // the coming row. With a plain height of 100 and a line height of 54, the step is 105, or
      // 159 when the coming row failed.
      const float distance = last->Height() + 5.0f + (IsFailRow(index) ? _failedItemsHeight : 0.0f);
      // One follow at a time: two would both move the content and each play a row.
      StopRoutine(_scrolling);
      _scrolling = StartRoutine(OnEventScroll(index, distance));
    } else {
      SetVerticalNormalizedPosition(1.0f);
      last->PlayItemAnimation();
    }
  } else {
    for (const auto& slot : shown) {
      if (auto* row = RewardRow(slot); row && row->Index() == index) {
        row->PlayItemAnimation();
        break;
      }
    }
  }
  _playAnimationIndex = index;
}

// Scrolls by the same distance again and again until the wanted row comes into view, so one
// distance that falls short is made up by the next step. The reference to itself is tested after
// each wait, since the list may be gone by then.
engine::Routine UIScrollCraftRewardItemList::OnEventScroll(int32_t index, float distance) {
  engine::Ref<UIScrollCraftRewardItemList> self(this);
  for (int32_t step = 0; self; ++step) {
    const float before = content() ? content()->anchoredPosition().y : 0.0f;
    OnScroll(distance);
    const auto& shown = ViewItemList();
    // Searched from the end, where rows scrolled in from below appear.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
      if (auto* row = RewardRow(*it); row && row->Index() == index) {
        row->PlayItemAnimation();
        co_return;
      }
    }
    // The content stopped short of the row (a list that cannot move on):
    // the row is passed over so that the reveal still ends.
    const float after = content() ? content()->anchoredPosition().y : 0.0f;
    // Steps count from 0, so the limit of 100 is met on the 101st scroll, after 100 waits of 0.1
    // seconds, about 10 seconds. Without a content both positions read 0 and the first scroll that
    // does not find the row gives up.
    if (after == before || step >= kMaxScrollSteps) {
      MyDebug::LogErrorFormat("UIScrollCraftRewardItemList.OnEventScroll : row {0} not reached", {index});
      SkipRow(index);
      co_return;
    }
    co_await engine::WaitForSeconds{kScrollStep};
  }
}

// The unreached row has no widget to ask for its successor, so the callback is taken from argument
// 5 of its stored setup. Skipping the last row passes the row count on, which brings up the
// totals.
void UIScrollCraftRewardItemList::SkipRow(int32_t index) {
  auto& rows = ItemSetupArgList();
  UISlot_CraftRewardItem::NextFunc next;
  if (index >= 0 && static_cast<size_t>(index) < rows.size() && rows[static_cast<size_t>(index)].size() > 5 &&
      rows[static_cast<size_t>(index)][5].TryGet(next) && next)
    next(index + 1);
}

void UIScrollCraftRewardItemList::EndAllItemAnimation() {
  // Stopped first, or the follow could still start a row's clip after the skip.
  StopRoutine(_scrolling);
  // Set before the list moves, so rows scrolled in by the jump already count as revealed: with 10
  // rows it becomes 10, above the highest index 9.
  _playAnimationIndex = static_cast<int32_t>(ItemSetupArgList().size());
  SetVerticalNormalizedPosition(1.0f);
  for (const auto& slot : ViewItemList())
    if (auto* row = RewardRow(slot)) row->StopItemAnimation();
}

bool UIScrollCraftRewardItemList::IsPlayLastItemAnimation() const {
  const auto& shown = ViewItemList();
  if (shown.empty()) return false;
  const auto* last = RewardRow(shown.back());
  return last && last->IsShowAlpha();
}

// --- Popup ---------------------------------------------------------------------------

void UIPopup_CraftReward::DeclareFields(engine::WidgetFields<UIPopup_CraftReward>& f) {
  using P = UIPopup_CraftReward;
  LoopListField(f, "_rewardScrollRect", &P::_rewardScrollRect, {"UISlot_CraftRewardItem", {700.0f, 600.0f}, {}, 5.0f});
  f.Field("_failedItemPool", &P::_failedItemPool);
  f.Field("_rewardResultInfo", &P::_rewardResultInfo);
  f.Field("_txtNotice", &P::_txtNotice);
  f.Field("_txtRewardBG", &P::_txtRewardBG);
  // The totals belong to their block, so the reveal does not give them away.
  f.Field("_rewardResultInfo/_txtGreatSuccessCnt", &P::_txtGreatSuccessCnt);
  f.Field("_rewardResultInfo/_txtSuccessCnt", &P::_txtSuccessCnt);
  f.Field("_rewardResultInfo/_txtFailCnt", &P::_txtFailCnt);
  f.Field("_listAreaCanvas", &P::_listAreaCanvas);
  f.Field("_btnListBG", &P::_btnListBG);
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_resultEfcs", &P::_resultEfcs);
}

void UIPopup_CraftReward::Awake() {
  Arvelin::UIPopup::Awake();
  // The pool starts with the template's lines, hidden.
  if (_failedItemPool) {
    engine::Transform* pool = _failedItemPool->transform();
    for (int i = 0; i < pool->childCount(); ++i) {
      // Children of the pool without this component are left alone.
      auto* line = pool->GetChild(i)->gameObject()->GetComponent<UIEntry_CraftRewardFailedItem>();
      if (!line) continue;
      line->gameObject()->SetActive(false);
      _failedItems.emplace_back(line);
    }
  }
  if (!_failedItems.empty()) {
    // Kept even while the line is rented out: it gives the list the height of a fail line here and
    // later names the copies made by RentFailItem.
    _failedItem = _failedItems.back();
    if (_rewardScrollRect)
      if (auto* rt = _failedItem->gameObject()->GetComponent<engine::RectTransform>())
        _rewardScrollRect->SetFailedItemHeight(rt->rect().height);
  }
  ResultViewEfc(false);
  // The listeners hold this reference and test it on each click, so a click after the popup is
  // gone does nothing.
  engine::Ref<UIPopup_CraftReward> self(this);
  // The list's background closes only once the list can be dragged (the
  // totals are up); the close button at any time.
  if (_btnListBG)
    _btnListBG->onClick().AddListener([self] {
      if (self && self->_rewardScrollRect && !self->_rewardScrollRect->IgnoreDrag()) self->CloseRewardView();
    });
  if (_btnClose)
    _btnClose->onClick().AddListener([self] {
      if (self) self->CloseRewardView();
    });
}

int32_t UIPopup_CraftReward::PlayAnimationIndex() const {
  return _rewardScrollRect ? _rewardScrollRect->PlayAnimationIndex() : 0;
}

// Hands over a pooled line if there is one, else a new copy, or null if the template cannot be
// loaded; the row then shows the failure without a line.
UIEntry_CraftRewardFailedItem* UIPopup_CraftReward::RentFailItem() {
  while (!_failedItems.empty()) {
    auto line = _failedItems.back();
    _failedItems.pop_back();
    // A pooled line is still inactive at this point; the row's Setup shows it. Entries whose line
    // no longer exists are dropped by the loop.
    if (line) return line.Get();
  }
  // The pool is dry: a copy of the template's line, under its own name.
  const std::string key(UIEntry_CraftRewardFailedItem::StaticType().name);
  const auto* asset = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(key));
  engine::GameObject* copy =
      asset ? engine::GameObject::Instantiate(asset, _failedItemPool ? _failedItemPool->transform() : nullptr) : nullptr;
  // Released only after the copy is made, since Instantiate reads from the asset.
  if (asset) engine::AssetCatalogue::ReleaseAsset(key);
  if (!copy) return nullptr;
  if (_failedItem) copy->SetName(_failedItem->gameObject()->name());
  copy->SetActive(true);
  return copy->GetComponent<UIEntry_CraftRewardFailedItem>();
}

// Moving the line back under the pool keeps it from going away with its row. Duplicates are not
// checked: a line returned twice could be rented to two rows, which is why a row drops its
// reference before calling.
void UIPopup_CraftReward::ReturnFailItem(UIEntry_CraftRewardFailedItem* item) {
  if (!item) return;
  item->gameObject()->SetActive(false);
  if (_failedItemPool) item->transform()->SetParent(_failedItemPool->transform(), false);
  _failedItems.emplace_back(item);
}

// The argument order here has to match the positions Open reads; the pause is the optional fifth.
VORN_OPEN_SHAPE(UIPopup_CraftReward,
                OneOf<Args<>, Args<int64_t, int64_t, std::shared_ptr<NetPacket::C2S::sNetRecv_ItemCraftT>, std::function<void()>, Opt<std::shared_ptr<CraftActionPause>>>>)
void UIPopup_CraftReward::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  int64_t asked = 0;
  std::shared_ptr<NetPacket::C2S::sNetRecv_ItemCraftT> reply;
  std::function<void()> refresh;
  // Lets go of a pause left from an earlier opening, even if this one brings none.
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
  if (_listAreaCanvas) _listAreaCanvas->SetEnabled(true);
  if (_rewardScrollRect) _rewardScrollRect->SetIgnoreDrag(true);
  // Cleared before the chain starts, because NextItemAnimation ignores every request while it is
  // set.
  _isResultScene = false;

  std::vector<CraftOutcome> outcomes;
  if (reply)
    for (const auto& e : reply->CraftResult.Items())
      if (e) outcomes.push_back({static_cast<int32_t>(e->CraftResult), e->CraftResultCnt, e->ItemResultCnt});
  const int64_t craftIdx = _craftIdx;
  // The rows and the three totals come from one call. It is given the recipe's amount range per
  // outcome and the random source as functions; an outcome without a result row has the range 0 to
  // 0.
  auto built = BuildRewardRows(
      outcomes, asked,
      [craftIdx](eCraftResultType type) -> std::pair<int64_t, int64_t> {
        const auto row = ResultRow(craftIdx, type);
        return row ? std::pair<int64_t, int64_t>{row->RESULT_MIN, row->RESULT_MAX} : std::pair<int64_t, int64_t>{0, 0};
      },
      [](float lo, float hi) { return engine::Random::Range(lo, hi); });
  _rows.clear();
  for (const auto& r : built.rows) _rows.push_back({r.type, r.amount});
  // Shuffled before the row indices are handed out below, so an index means the place in the
  // reveal, not in the reply.
  RandomSuffleDatas(_rows);

  // Only recipes with a limit are counted, by the number of crafts asked. This comes before the
  // refresh at the end of Open, so the craft screen redraws with the new count.
  if (const auto record = RecipeRow(_craftIdx); record && record->CRAFT_LIMIT_COUNT > 0)
    if (auto* dm = DataManager::inst())
      dm->RecordCrafts(_craftIdx, asked, runtime::DateTime::UtcNow(), UIPanel_CraftMain::GetResetTime(_craftIdx));

  // The chain walks the rows the list holds: a reply's counts past the
  // crafts asked never make it wait on rows that are not there.
  _totalCnt = static_cast<int64_t>(_rows.size());
  SetCraftText(_txtGreatSuccessCnt.Get(), RewardCount(built.great));
  SetCraftText(_txtSuccessCnt.Get(), RewardCount(built.success));
  SetCraftText(_txtFailCnt.Get(), RewardCount(built.fail));
  // The text receives the number of rows and the number asked: 40 rows out of 100 asked passes 40
  // and 100.
  if (reply && reply->Result == eNetResultType::INVEN_FULL)
    SetCraftText(_txtNotice.Get(), TableManager::GetLocalizeString("UI_CRAFT_FULL_INVEN", {_totalCnt, asked}));
  else if (reply && reply->Result == eNetResultType::ITEM_STACK_FULL)
    SetCraftText(_txtNotice.Get(), TableManager::GetLocalizeString(
                                       "ERRMSG_CRAFT_FULL_STACK", {craft_reward_types::LocalName(reply->FailItemIdx)}));
  // An empty result still ends: the first request has index 0, which is not below a total of 0, so
  // the totals come up at once.
  if (_rows.empty()) MyDebug::LogError("UIPopup_CraftReward.Open : craftDatas.Count == 0");

  if (_rewardScrollRect) {
    engine::Ref<UIPopup_CraftReward> self(this);
    UISlot_CraftRewardItem::RentFunc rent = [self]() -> UIEntry_CraftRewardFailedItem* {
      return self ? self->RentFailItem() : nullptr;
    };
    UISlot_CraftRewardItem::ReturnFunc give = [self](UIEntry_CraftRewardFailedItem* item) {
      if (self) self->ReturnFailItem(item);
    };
    UISlot_CraftRewardItem::NextFunc next = [self](int32_t i) {
      if (self) self->NextItemAnimation(i);
    };
    // The six positions are a contract with the row's Setup; the list also reads position 0 in
    // IsFailRow and position 5 in SkipRow.
    std::vector<UILoopScrollRect::Row> rows;
    rows.reserve(_rows.size());
    for (size_t i = 0; i < _rows.size(); ++i)
      rows.push_back(UILoopScrollRect::Row{engine::Any(_rows[i]), engine::Any(static_cast<int32_t>(i)),
                                           engine::Any(_craftIdx), engine::Any(rent), engine::Any(give),
                                           engine::Any(next)});
    _rewardScrollRect->ClearCells();
    _rewardScrollRect->InitItemSetupArguments(rows);
  }
  // A first reveal still waiting from an earlier opening would start a second chain on the same
  // list.
  if (_interval) StopRoutine(_interval);
  _interval = StartRoutine(IntervalCall());
  ui::Show(_rewardResultInfo.Get(), false);
  if (refresh) refresh();
}

// Only the first row is started by time; each later one is asked for by the row before it.
engine::Routine UIPopup_CraftReward::IntervalCall() {
  co_await engine::WaitForSeconds{kFirstRowDelay};
  NextItemAnimation(0);
}

void UIPopup_CraftReward::NextItemAnimation(int32_t idx) {
  // After a skip, a clip's late event can still ask for the next row; without this check the
  // reveal would start again under the totals.
  if (_isResultScene) return;
  // With 3 rows, indices 0 to 2 play and index 3 brings up the totals.
  if (idx < _totalCnt) {
    if (_rewardScrollRect) _rewardScrollRect->ItemPlayAnimation(idx);
    return;
  }
  UpdateCraftResultScene();
}

void UIPopup_CraftReward::ResultViewEfc(bool isActive) {
  for (const auto& efc : _resultEfcs)
    if (efc) efc->gameObject()->SetActive(isActive);
}

// Reached both when the chain runs out and when the player skips. The flag goes up first, so
// requests from rows are ignored from here on.
void UIPopup_CraftReward::UpdateCraftResultScene() {
  _isResultScene = true;
  ResultViewEfc(true);
  ui::Show(_rewardResultInfo.Get(), true);
  if (_rewardScrollRect) {
    // Allowing the drag also arms the list background button, whose listener checks the same
    // setting.
    _rewardScrollRect->SetIgnoreDrag(false);
    _rewardScrollRect->SetVerticalNormalizedPosition(1.0f);
  }
  SetCraftText(_txtRewardBG.Get(), TableManager::GetLocalizeString("UI_CRAFT_RESULT_TOUCH"));
}

void UIPopup_CraftReward::CloseRewardView() {
  // Skips while the reveal is running, and also when the totals are up but the last row in view is
  // not fully opaque yet. Otherwise the press closes the popup.
  if (!_isResultScene || (_rewardScrollRect && _rewardScrollRect->IsPlayLastItemAnimation())) {
    // Covers a press within the first delay, when no row has been asked for yet.
    if (_interval) StopRoutine(_interval);
    if (_rewardScrollRect) _rewardScrollRect->EndAllItemAnimation();
    UpdateCraftResultScene();
    return;
  }
  UIManager::CloseWindow<UIPopup_CraftReward>(false);
}

void UIPopup_CraftReward::Close(engine::AnyArgs args_) {
  if (_listAreaCanvas) _listAreaCanvas->SetEnabled(false);
  Arvelin::UIPopup::Close(args_);
  // Keeps the delayed first reveal from starting on a closed popup.
  if (_interval) StopRoutine(_interval);
  // The craft's pause of the timed actions ends with the result scene.
  _pause.reset();
  ResultViewEfc(false);
  if (_rewardScrollRect) {
    // The rows give their fail lines back to the pool before they go.
    const auto shown = _rewardScrollRect->ViewItemList();
    // The view list was copied above, so the loop is not disturbed if hiding a row changes the
    // original.
    for (const auto& slot : shown)
      if (auto* row = RewardRow(slot)) row->Hide();
    _rewardScrollRect->ClearCells();
  }
}

}  // namespace VORN
