/*
 * Shows what a set of items can be broken down into, sends the request, and presents the items
 * that came out. The confirmation popup keeps the items it was opened with, sums their outputs
 * through the extract table and feeds one row per output to UISlot_ItemDecompositionList; its
 * button sends the same kept items. The result popup takes a finished list from its arguments and
 * plays a particle object and an animation along with it. The registration at the end supplies the
 * cell layout and the scroll lists, which the popups' DeclareFields do not bind.
 */
#include "ui/screens/items/inventory/UIPopup_Decomposition.h"

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/BaseUIManager.h"
#include "framework/ExtensionsUI.h"
#include "messages/common/Records_records.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemExtractTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/items/ItemScreenArgs.h"
#include "ui/framework/UIPartsGrid.h"

namespace VORN {

namespace {

using items::ArgOr;

// The cell names tell each list which slot class draws its rows, so they have to match the class
// names.
constexpr const char* kDecompositionCell = "UISlot_ItemDecompositionList";
constexpr const char* kRewardCell = "UISlot_ItemIcon";

// n × count in 64 bits, kept as the 32-bit value the sums use.
int32_t Product32(int64_t n, int32_t count) { return static_cast<int32_t>(runtime::WrapMul(n, int64_t{count})); }

}  // namespace

// ---- Confirmation.

void UIPopup_Decomposition::DeclareFields(engine::WidgetFields<UIPopup_Decomposition>& f) {
  f.Field("_btnClose", &UIPopup_Decomposition::_btnClose);
  f.Field("_btnCancel", &UIPopup_Decomposition::_btnCancel);
  f.Field("_btnDecomposition", &UIPopup_Decomposition::_btnDecomposition);
}

// Each record's counts are multiplied by the item's stack and added per output index. A stack of 3
// giving 1 to 2 of an output counts as 3 to 6; a further stack of 2 with the same record brings
// the row to 5 to 10.
UIPopup_Decomposition::Outputs UIPopup_Decomposition::GetDecompositionOutpuItemIconVisualDatas(
    const std::vector<std::shared_ptr<cItemData>>& items) {
  Outputs rows;
  const auto* table = TableManager::itemExtractTable();
  if (!table || !table->Records()) return rows;
  for (const auto& item : items) {
    // The conditional yields a temporary, which the const reference keeps alive for the whole pass
    // of the loop.
    const auto& basic = item ? item->ItemBasicTableRecord() : nullptr;
    std::shared_ptr<tbl::cItemExtractTable_Record> r;
    // A null item, one without a basic record, or one whose extract index finds no record adds
    // nothing, and the other items still count.
    if (!basic || !table->TryGetRecord(basic->EXTRACT_INDEX, r) || !r) continue;
    const int64_t n = item->StackCount();
    const struct {
      int64_t index;
      int32_t min, max;
    } outputs[] = {{r->OUTPUT_ITEM_INDEX_01, r->ITEM_MIN_COUNT_01, r->ITEM_MAX_COUNT_01},
                   {r->OUTPUT_ITEM_INDEX_02, r->ITEM_MIN_COUNT_02, r->ITEM_MAX_COUNT_02},
                   {r->OUTPUT_ITEM_INDEX_03, r->ITEM_MIN_COUNT_03, r->ITEM_MAX_COUNT_03}};
    for (const auto& o : outputs) {
      // Index 0 marks an output column the record does not use.
      if (o.index == 0) continue;
      const int32_t least = Product32(n, o.min), greatest = Product32(n, o.max);
      // A known output is updated in place and keeps its position. This also merges two columns of
      // one record that name the same item.
      if (cOutputItemInfo* row = rows.Find(o.index)) {
        row->MinimumCount = runtime::WrapAdd(row->MinimumCount, least);
        row->MaximumCount = runtime::WrapAdd(row->MaximumCount, greatest);
      } else {
        rows.Add(o.index, {least, greatest});
      }
    }
  }
  return rows;
}

// Close and cancel share one action. The decompose button goes through a checked reference, so a
// click that outlives the popup does nothing.
void UIPopup_Decomposition::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_Decomposition> self(this);
  for (auto* b : {_btnClose.Get(), _btnCancel.Get()})
    if (b) Arvelin::Extensions::SetEvent(b, std::function<void()>([] { Arvelin::BaseUIManager::CloseWindow(false); }));
  if (_btnDecomposition)
    Arvelin::Extensions::SetEvent(_btnDecomposition.Get(), std::function<void()>([self] {
                                    if (self) self->OnClick_Decomposition();
                                  }));
}

VORN_OPEN_SHAPE(UIPopup_Decomposition, Rest<std::shared_ptr<cItemData>>)
void UIPopup_Decomposition::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  if (!args_ || args_->empty()) return;
  // The targets are rebuilt on each opening that has arguments; an argument that is not an item,
  // or holds a null one, is left out.
  _targetItems.clear();
  for (const auto& a : *args_) {
    std::shared_ptr<cItemData> item;
    if (a.TryGet(item) && item) _targetItems.push_back(std::move(item));
  }
  std::vector<UILoopScrollRect::Row> rows;
  // Index, least and greatest go in the order and with the types that the row's Setup reads by
  // position.
  for (const auto& [index, info] : GetDecompositionOutpuItemIconVisualDatas(_targetItems))
    rows.push_back({engine::Any(index), engine::Any(info.MinimumCount), engine::Any(info.MaximumCount)});
  if (_scrollRect) _scrollRect->InitItemSetupArguments(rows, 0);
}

// A refusal keeps the popup and says why.
void UIPopup_Decomposition::OnClick_Decomposition() {
  // With no targets there is nothing to send, so no request goes out.
  if (_targetItems.empty()) return;
  auto* dm = DataManager::inst();
  if (!dm) return;
  // The reply handler captures nothing from the popup, so it stays valid if the popup is gone by
  // the time the answer arrives.
  dm->SendPkt_ItemDecomposition(_targetItems, [](eNetResultType result) {
    if (result != eNetResultType::SUCCESS) Utils::OpenErrorMsg(result);
  });
}

// ---- Output row.

void UISlot_ItemDecompositionList::Setup(const engine::AnyArgs& args_) {
  _itemIndex = ArgOr(args_, 0, int64_t{0});
  _minimumCount = ArgOr(args_, 1, int32_t{0});
  _maximumCount = ArgOr(args_, 2, int32_t{0});
  // The output is only an index here, so an item is made from it to give the base class an icon to
  // draw and this row a record to take the name from.
  auto item = std::make_shared<cItemData>(_itemIndex);
  UISlot_ItemIcon::Setup(engine::AnyList{engine::Any(item)});
  const auto& record = item->ItemBasicTableRecord();
  // A missing record sets an empty name, since a recycled cell would otherwise keep the name of
  // its previous row.
  if (_txtName) _txtName->SetText(record ? TableManager::GetLocalizeString(record->ITEM_NAME_STRKEY, {}) : std::string());
  // Equal bounds show as one number, such as 3, and differing ones as a range, such as 3~6.
  if (_txtAcquireCnt)
    _txtAcquireCnt->SetText(_minimumCount == _maximumCount
                                ? runtime::Format("{0}", {_minimumCount})
                                : runtime::Format("{0}~{1}", {_minimumCount, _maximumCount}));
}

// ---- Result.

void UIPopup_DecompositionReward::DeclareFields(engine::WidgetFields<UIPopup_DecompositionReward>& f) {
  f.Field("_btnClose", &UIPopup_DecompositionReward::_btnClose);
}

void UIPopup_DecompositionReward::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_DecompositionReward> self(this);
  if (_btnClose)
    Arvelin::Extensions::SetEvent(_btnClose.Get(), std::function<void()>([self] {
                                    // The particle object is switched off before the window
                                    // closes, so it does not linger during the closing.
                                    if (self && self->_particleObj) self->_particleObj->SetActive(false);
                                    Arvelin::BaseUIManager::CloseWindow(false);
                                  }));
}

VORN_OPEN_SHAPE(UIPopup_DecompositionReward, Opt<std::vector<std::shared_ptr<NetPacket::sNetItemInfo_BaseT>>>)
void UIPopup_DecompositionReward::Open(engine::AnyArgs args_) {
  // The opening sound instead of the base opening.
  OpenUISound();
  // Switched on for each opening; the close button, Hide and OnDisable each switch it off again.
  if (_particleObj) _particleObj->SetActive(true);
  std::vector<UILoopScrollRect::Row> rows;
  std::vector<std::shared_ptr<NetPacket::sNetItemInfo_BaseT>> list;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(list);
  // Null entries are skipped. Without an argument the list is empty and the scroll is still given
  // its zero rows, which replaces those of an earlier opening.
  for (const auto& r : list)
    if (r) rows.push_back({engine::Any(std::make_shared<cItemData>(r->ItemIdx, r->SellCount))});
  if (_scroll) _scroll->InitItemSetupArguments(rows, 0);
  if (engine::Animation* fx = _aniFx.Get()) {
    // Stopping first makes the clip start over when the popup is opened while it is still playing.
    fx->Stop();
    fx->Play();
  }
}

void UIPopup_DecompositionReward::Hide() {
  if (_particleObj) _particleObj->SetActive(false);
  Arvelin::UIPopup::Hide();
}

// Covers the popup being disabled without Hide having run.
void UIPopup_DecompositionReward::OnDisable() {
  if (_particleObj) _particleObj->SetActive(false);
  Arvelin::UIPopup::OnDisable();
}

void RegisterDecompositionTemplates() {
  engine::TypeRegistry::Register<UIPopup_Decomposition>();
  engine::TypeRegistry::Register<UIPopup_DecompositionReward>();
  // The icon, grade background and count belong to the base slot, whose Setup this row calls; the
  // name and the acquired count are the row's own.
  engine::Templates::RegisterDefault<UISlot_ItemDecompositionList>(
      {}, [](engine::TemplateContext& t, UISlot_ItemDecompositionList& s) {
        s._imgIcon = t.Widget<Arvelin::UIImage>("_imgIcon");
        s._imgGradeBG = t.Widget<Arvelin::UIImage>("_imgGradeBG");
        s._txtCount = t.Widget<Arvelin::UITextTMP>("_txtCount");
        s._txtName = t.Widget<Arvelin::UITextTMP>("_txtName");
        s._txtAcquireCnt = t.Widget<Arvelin::UITextTMP>("_txtAcquireCnt");
      });
  RegisterWindowTemplate<UIPopup_Decomposition>([](engine::TemplateContext& t, UIPopup_Decomposition& w) {
    w._scrollRect = BuildLoopList<UILoopVerticalScrollRect>(t, "_scrollRect", {kDecompositionCell, {500.0f, 400.0f}});
    CloseInCorner(w._btnClose.Get());
    AnswersAtFoot({w._btnCancel.Get(), w._btnDecomposition.Get()});
  });
  RegisterWindowTemplate<UIPopup_DecompositionReward>([](engine::TemplateContext& t, UIPopup_DecompositionReward& w) {
    w._scroll = BuildLoopList<UILoopHorizontalScrollRect>(t, "_scroll", {kRewardCell, {600.0f, 120.0f}});
    w._particleObj = t.Child("_particleObj");
    w._aniFx = t.Child("_aniFx")->AddComponent<engine::Animation>();
    // The clip's length comes from the template value rewardClipLength, or 1.0 where none is
    // given.
    w._aniFx->AddClip(engine::AnimationClip{"DecompositionReward", t.Value("rewardClipLength", 1.0f), {}});
    CloseInCorner(w._btnClose.Get());
  });
}

}  // namespace VORN
