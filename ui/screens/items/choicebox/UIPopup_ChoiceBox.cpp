/*
 * Runs the dialog where the player spreads the picks of a choice box stack over its rewards and
 * sends them to the server. Open builds one data object per choice and gives each row that object
 * read-only, a callback for changes and the window's one press repeater. A press goes from the row
 * through the repeater to UpdateUI, which clamps the step and changes picks and total; the row
 * then redraws from the same object. The use button checks the picks, Send passes them on with a
 * snapshot, and OnReply builds the reward toast from that snapshot.
 */
#include "ui/screens/items/choicebox/UIPopup_ChoiceBox.h"

#include <string>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/ExtensionsUI.h"
#include "framework/MyDebug.h"
#include "messages/c2s/ItemUse_records.h"
#include "messages/common/ContentRecords_records.h"
#include "messages/common/ItemRecords_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cChoiceBoxTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/event/UIPopup_Toast_Rewad_Mini.h"
#include "ui/screens/items/ItemScreenArgs.h"
#include "ui/screens/items/choicebox/ChoiceBoxRules.h"
#include "ui/screens/items/refine/RefineUi.h"
#include "ui/framework/UIPartsGrid.h"

namespace VORN {

namespace choice_box_types {
VORN_REGISTER_TYPE(UIPopup_ChoiceBox)
VORN_REGISTER_TYPE(UISlot_ChoiceBoxItem)
}  // namespace choice_box_types

namespace {
// A missing table gives 0, which makes the opening's limit 0 as well, so no pick can be added.
int64_t ChoiceOpenMax() {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetInt64("CHOICE_BOX_OPEN_MAX_COUNT", 0) : 0;
}
std::string ChoiceCountText(int64_t n) { return Arvelin::Extensions::ToStringItemCount(n, UISlot_ChoiceBoxItem::kCountCap); }
}  // namespace

bool IChoiceBoxItemReadonlyData::IsMonsterPiece() const {
  const auto& item = itembasicRecord();
  return item && item->ITEM_TYPE_02 == eNetItemSubType::MONSTER_PIECE;
}

// The full flag and the held count are taken from the bag once, here; changing picks does not
// touch them. Without a data manager or an item record they keep their defaults.
UIPopup_ChoiceBox::ChoiceBoxItemData::ChoiceBoxItemData(std::shared_ptr<const tbl::cChoiceBoxTable_Record> choice,
                                                        std::shared_ptr<const tbl::cItemBasicTable_Record> item)
    : _choiceboxRecord(std::move(choice)), _itembasicRecord(std::move(item)) {
  auto* dm = DataManager::inst();
  if (!dm || !_itembasicRecord) return;
  const cInventoryData& bag = dm->inventoryData();
  const int64_t index = _itembasicRecord->ITEM_INDEX;
  _isFull = IsMonsterPiece() && bag.GetNonInvenItemCnt(index) >= _itembasicRecord->MAXSTACK_COUNT;
  int64_t held = 0;
  // The count kept outside the inventory comes first; the inventory is counted only when there is
  // no such entry.
  _curHaveItemCnt = bag.TryGetNonInvenItemCnt(index, held) ? held : bag.GetInvenItemCnt(index);
}

void UIPopup_ChoiceBox::DeclareFields(engine::WidgetFields<UIPopup_ChoiceBox>& f) {
  using P = UIPopup_ChoiceBox;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_btnCancel", &P::_btnCancel);
  f.Field("_txtExchangeCnt", &P::_txtExchangeCnt);
  LoopListField(f, "_items", &P::_items, {"UISlot_ChoiceBoxItem", {600.0f, 400.0f}});
  f.Field("_btnUse", &P::_btnUse);
  f.Field("_PressUpdatehandler", &P::_PressUpdatehandler);
}

// The handlers hold a reference to the window and test it on each call, since a tap or an answer
// can come after the window is gone.
void UIPopup_ChoiceBox::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_ChoiceBox> self(this);
  const auto close = [self] {
    if (self) UIManager::CloseWindow<UIPopup_ChoiceBox>(false);
  };
  if (_btnClose) Arvelin::Extensions::SetEvent(_btnClose.Get(), close);
  if (_btnCancel) Arvelin::Extensions::SetEvent(_btnCancel.Get(), close);
  if (_btnUse)
    Arvelin::Extensions::SetEvent(_btnUse.Get(), [self] {
      if (self) self->OnClick_Use();
    });
  if (_PressUpdatehandler) _PressUpdatehandler->EndUpdater();
}

VORN_OPEN_SHAPE(UIPopup_ChoiceBox, Opt<std::shared_ptr<cItemData>>)
void UIPopup_ChoiceBox::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  // An opening without an item argument goes on with the item already held. Close drops that item,
  // so after a close such an opening finds none and shuts the window again.
  if (auto item = items::ArgOr(args_, 0, std::shared_ptr<cItemData>{})) _choiceboxItemData = std::move(item);
  const auto function =
      _choiceboxItemData ? detail::Row(TableManager::itemFunctionTable(), _choiceboxItemData->Index()) : nullptr;
  if (!function) {
    UIManager::CloseWindow<UIPopup_ChoiceBox>(false);
    return;
  }
  // Send disables this button and otherwise only the reply enables it, so a reply that never came
  // would leave it dead in the next opening.
  if (_btnUse) _btnUse->SetInteractable(true);
  if (_PressUpdatehandler) _PressUpdatehandler->EndUpdater();
  // One box is one pick, so the smaller of stack and limit counts: 30 boxes with a limit of 10
  // allow 10 picks.
  _choiceMaxCnt = std::min(_choiceboxItemData->StackCount(), ChoiceOpenMax());
  _choiceTotalCnt = 0;
  ShowExchangeCount();
  RebuildChoices(function->ITEM_FUNCTION_VALUE_01);
  if (!_items) return;
  engine::Ref<UIPopup_ChoiceBox> self(this);
  // Named as UpdateAction, not left as a bare lambda, because the row reads this argument back by
  // that exact type.
  const UpdateAction change = [self](int64_t key, int64_t delta) { return self && self->UpdateUI(key, delta); };
  std::vector<UILoopScrollRect::Row> rows;
  // The cast to the interface type is needed for the same reason: a row asks for a pointer to
  // IChoiceBoxItemReadonlyData, and with an entry of another type it would get the empty fallback
  // and clear itself. The pointer still leads to the object in the map, so a row sees what
  // UpdateUI changes without being set up again.
  for (const auto& [key, choice] : _choiceItemDatas)
    rows.push_back(engine::AnyList{engine::Any(std::static_pointer_cast<const IChoiceBoxItemReadonlyData>(choice)),
                                   engine::Any(change), engine::Any(_PressUpdatehandler)});
  _items->InitItemSetupArguments(rows, 0);
}

// Keeps the rows of this box whose output item exists. Because others are skipped here, each entry
// has both its records, and UpdateUI, OnClick_Use and Send read them without a null check.
void UIPopup_ChoiceBox::RebuildChoices(int64_t boxIndex) {
  _choiceItemDatas.Clear();
  detail::ForEachRow(TableManager::ChoiceBoxTable(), [&](const auto& row) {
    if (!row || row->CHOICE_BOX_INDEX != boxIndex) return;
    auto item = detail::Row(TableManager::itemBasicTable(), row->OUTPUT_INDEX);
    if (!item) return;
    _choiceItemDatas.Set(row->CHOICE_BOX_KEY, std::make_shared<ChoiceBoxItemData>(row, std::move(item)));
  });
}

void UIPopup_ChoiceBox::ShowExchangeCount() {
  if (_txtExchangeCnt)
    _txtExchangeCnt->SetText(TableManager::GetLocalizeString("UI_ITEM_RECEIVE_MAX_COUNT", {_choiceTotalCnt, _choiceMaxCnt}));
}

// Resets everything an opening has set. A request still under way is not affected, as its callback
// owns a copy of the choices.
void UIPopup_ChoiceBox::Close(engine::AnyArgs args_) {
  if (_items) _items->ClearCells();
  _choiceItemDatas.Clear();
  _choiceboxItemData.reset();
  _choiceTotalCnt = 0;
  _choiceMaxCnt = 0;
  if (_PressUpdatehandler) _PressUpdatehandler->EndUpdater();
  Arvelin::UIPopup::Close(std::move(args_));
}

// Returns true only when the picks really changed. The row passes the answer on, and a false one
// ends the repeat of a held button.
bool UIPopup_ChoiceBox::UpdateUI(int64_t choiceKey, int64_t change) {
  std::shared_ptr<ChoiceBoxItemData>* found = _choiceItemDatas.Find(choiceKey);
  if (!found || !*found) {
    MyDebug::LogError(runtime::Format("UpdateChoiceItemData Not Found BoxKey Key = {0}", {choiceKey}));
    return false;
  }
  ChoiceBoxItemData& c = **found;
  choicebox::Choice facts;
  facts.capped = c.IsMonsterPiece();
  facts.maxStack = c._itembasicRecord->MAXSTACK_COUNT;
  facts.held = c._curHaveItemCnt;
  facts.outputValue = c._choiceboxRecord->OUTPUT_VALUE;
  facts.selected = c._selectCnt;
  facts.overflowing = c._isOverflowOnGain;
  // ClampChange would refuse this choice too, but silently; testing it first leaves a log entry
  // that names the faulty table row.
  if (facts.capped && facts.outputValue < 1) {
    MyDebug::LogError(runtime::Format("UpdateChoiceItemData OUTPUT_VALUE {0} of BoxKey {1} gives nothing to count",
                                      {facts.outputValue, choiceKey}));
    return false;
  }
  const choicebox::Change step = choicebox::ClampChange(facts, change, RemainChoiceBoxCnt());
  c._isOverflowOnGain = step.overflowing;
  if (step.applied == 0) return false;
  // Both move by the step that was applied, not the one asked for, so the total stays the sum of
  // the picks of all choices.
  c._selectCnt += step.applied;
  _choiceTotalCnt += step.applied;
  ShowExchangeCount();
  return true;
}

// The checks run from cheapest to answer to last resort: nothing picked, then too few free slots,
// then the question about going over the cap. So the player is asked to confirm only picks that
// passed the other checks.
void UIPopup_ChoiceBox::OnClick_Use() {
  if (!_choiceboxItemData) {
    MyDebug::LogError("!!!!! _choiceboxItemData  is Null ");
    return;
  }
  if (!detail::Row(TableManager::itemFunctionTable(), _choiceboxItemData->Index())) return;
  bool any = false, overflow = false;
  int64_t equipPicks = 0;
  for (const auto& [key, c] : _choiceItemDatas) {
    if (c->_selectCnt > 0) any = true;
    // Each pick of equipment is counted as one bag slot, so 3 picks need 3 free slots. Other items
    // are left out of this check.
    if (c->_itembasicRecord->ITEM_TYPE_01 == eItemType::EQUIP) equipPicks = runtime::WrapAdd(equipPicks, c->_selectCnt);
    if (c->IsMonsterPiece() && c->_isOverflowOnGain) overflow = true;
  }
  if (!any) {
    Utils::OpenMsg("ERRMSG_INVEN_CHOICE_BOX_NOT_SELECT");
    return;
  }
  auto* dm = DataManager::inst();
  // Without a data manager there are 0 free slots: a pick of equipment is then refused, while
  // picks of other items alone still pass, 0 not being less than 0.
  const int64_t free = dm ? dm->inventoryData().MaxCapacity - dm->inventoryData().Capacity() : 0;
  if (free < equipPicks) {
    Utils::OpenMsg("ERRMSG_NOT_ENOUGH_INVEN_SLOT");
    return;
  }
  // The confirmation arrives later, when the window may have been closed, which is why the handler
  // tests the window and Send tests the item again.
  if (overflow) {
    engine::Ref<UIPopup_ChoiceBox> self(this);
    refine::OpenQuestion(refine::Loc("UI_ITEM_POPUP_OVER_MAX_COUNT"), "UI_OK_BUTTON", [self] {
      if (self) self->Send();
    });
    return;
  }
  Send();
}

void UIPopup_ChoiceBox::Send() {
  if (!_choiceboxItemData) return;
  // Off until the reply, so a second tap cannot send the same picks twice.
  if (_btnUse) _btnUse->SetInteractable(false);
  NetPacket::NetList<std::shared_ptr<NetPacket::sNetChoiceItemInfoT>> picks;
  ChoiceMap sent;
  for (const auto& [key, c] : _choiceItemDatas) {
    // A copy of the object, not of the pointer: the plus and minus buttons still work while the
    // request is under way, and Close empties the map. The toast must show what was sent. Choices
    // without picks are copied too, and OnReply passes over them.
    sent.Set(key, std::make_shared<ChoiceBoxItemData>(*c));
    if (c->_selectCnt < 1) continue;
    auto info = std::make_shared<NetPacket::sNetChoiceItemInfoT>();
    info->Tablekey = std::make_shared<NetPacket::sNetTableKeyT>();
    info->Tablekey->GroupIdx = c->_choiceboxRecord->CHOICE_BOX_INDEX;
    info->Tablekey->GroupKey = c->_choiceboxRecord->CHOICE_BOX_KEY;
    info->Stack = c->_selectCnt;
    picks.push_back(info);
  }
  MyDebug::Log("SendChoiceBoxOpen");
  engine::Ref<UIPopup_ChoiceBox> self(this);
  NetworkManager::inst().SendChoiceBoxOpen(
      _choiceboxItemData->Index(), std::move(picks),
      [self, sent = std::move(sent)](std::shared_ptr<NetPacket::C2S::sNetRecv_ChoiceBoxOpenT> reply) {
        if (self && reply) self->OnReply(reply->Result, sent);
      });
}

// A failure leaves the window open with its picks and the button enabled, so the player can change
// them or try again. On success the rewards are worked out from the snapshot and the tables, as
// only the result code is taken from the reply.
void UIPopup_ChoiceBox::OnReply(eNetResultType result, const ChoiceMap& sent) {
  MyDebug::Log(runtime::Format("SendChoiceBoxOpen // Result : {0}", {EnumNameeNetResultType(result)}));
  if (_btnUse) _btnUse->SetInteractable(true);
  if (result != eNetResultType::SUCCESS) {
    Utils::OpenErrorMsg(result);
    return;
  }
  std::vector<std::shared_ptr<cItemData>> rewards;
  for (const auto& [key, c] : sent) {
    if (c->_selectCnt < 1) continue;
    const auto& row = *c->_choiceboxRecord;
    const auto item = detail::Row(TableManager::itemBasicTable(), row.OUTPUT_INDEX);
    if (!item) continue;
    // Equipment gets an entry per pick, other items one entry with the sum: 3 picks of equipment
    // show as three icons, 3 picks of 50 potions as one stack of 150.
    if (item->ITEM_TYPE_01 == eItemType::EQUIP) {
      for (int64_t i = 0; i < c->_selectCnt; ++i)
        rewards.push_back(cItemData::WithRefine(row.OUTPUT_INDEX, row.OUTPUT_VALUE, row.REIN_VALUE));
    } else {
      rewards.push_back(cItemData::WithRefine(row.OUTPUT_INDEX, runtime::WrapMul(c->_selectCnt, int64_t{row.OUTPUT_VALUE}),
                                              row.REIN_VALUE));
    }
  }
  UIManager::CloseWindow<UIPopup_ChoiceBox>(false);
  UIManager::OpenWindow<UIPopup_Toast_Rewad_Mini>(
      engine::AnyList{engine::Any(TableManager::GetLocalizeString("UI_GET_REWARD", {})), engine::Any(rewards)});
}

// ---- A choice's row.

void UISlot_ChoiceBoxItem::DeclareFields(engine::WidgetFields<UISlot_ChoiceBoxItem>& f) {
  using S = UISlot_ChoiceBoxItem;
  f.Field("_txtItemName", &S::_txtItemName);
  f.Field("_txtSelectItemCountInfo", &S::_txtSelectItemCountInfo);
  f.Field("_txtCount", &S::_txtCount);
  f.Field("_btnMax", &S::_btnMax);
  f.Field("_btnMinus", &S::_btnMinus);
  f.Field("_btnPlus", &S::_btnPlus);
}

// Press and release are subscribed once for the row's lifetime, and the handlers look up the
// current choice when they run, so a row can be given another choice without new wiring. The
// subscriptions are kept so that OnDestroy can dispose of them.
void UISlot_ChoiceBoxItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_ChoiceBoxItem> self(this);
  const auto wire = [&](UIButtonObserver* button, int64_t step) {
    if (!button) return;
    _presses.push_back(button->OnPointerDownAsObservable().Subscribe([self, step](const uint8_t&) {
      if (self) self->OnPress(step);
    }));
    _presses.push_back(button->OnPointerUpAsObservable().Subscribe([self](const uint8_t&) {
      if (self) self->OnRelease();
    }));
  };
  wire(_btnPlus.Get(), 1);
  wire(_btnMinus.Get(), -1);
  if (_btnMax)
    Arvelin::Extensions::SetEvent(_btnMax.Get(), [self] {
      if (self) self->OnClickMax();
    });
}

void UISlot_ChoiceBoxItem::OnDestroy() {
  for (auto& d : _presses) d.Dispose();
  _presses.clear();
  Clear();
  Arvelin::UISlot::OnDestroy();
}

void UISlot_ChoiceBoxItem::OnDisable() {
  Clear();
  Arvelin::UISlot::OnDisable();
}

// Leaves the row inert: the press, max and change methods each return early without a choice. It
// takes a new Setup to bring the row back.
void UISlot_ChoiceBoxItem::Clear() {
  _choiceboxdata.reset();
  _UpdateUIAction = nullptr;
  _pressUpdatehandler = nullptr;
  for (auto* text : {_txtItemName.Get(), _txtSelectItemCountInfo.Get(), _txtCount.Get()})
    if (text) text->SetText("");
}

void UISlot_ChoiceBoxItem::Setup(const engine::AnyArgs& args_) {
  auto choice = items::ArgOr(args_, 0, std::shared_ptr<const IChoiceBoxItemReadonlyData>{});
  auto action = items::ArgOr(args_, 1, UIPopup_ChoiceBox::UpdateAction{});
  auto repeater = items::ArgOr(args_, 2, engine::Ref<ButtonPressUpdateHandler>{});
  // All or nothing: with any argument or record missing the row is cleared, so the other methods
  // can read both records once a choice is set.
  if (!choice || !action || !repeater || !choice->choiceboxRecord() || !choice->itembasicRecord()) {
    Clear();
    return;
  }
  _choiceboxdata = std::move(choice);
  _UpdateUIAction = std::move(action);
  _pressUpdatehandler = std::move(repeater);
  const auto& row = *_choiceboxdata->choiceboxRecord();
  if (_txtItemName) _txtItemName->SetText(Utils::GetItemName(*_choiceboxdata->itembasicRecord(), ""));
  if (_itemIcon)
    _itemIcon->Setup(engine::AnyList{engine::Any(cItemData::WithRefine(row.OUTPUT_INDEX, row.OUTPUT_VALUE, row.REIN_VALUE)),
                                     engine::Any(eInventoryMode::None)});
  RefreshCounts();
}

// For 3 picks of 50 the gain reads 150, in red once it passes the cap. A monster piece shows its
// held count against the cap, as 40/100, or MAX when the bag was already full at opening; other
// items show the plain count.
void UISlot_ChoiceBoxItem::RefreshCounts() {
  if (!_choiceboxdata) return;
  const IChoiceBoxItemReadonlyData& c = *_choiceboxdata;
  const int64_t picks = c.selectCnt();
  if (_txtCount) _txtCount->SetText(ChoiceCountText(picks));
  if (!_txtSelectItemCountInfo) return;
  std::string gain = ChoiceCountText(runtime::WrapMul(int64_t{c.choiceboxRecord()->OUTPUT_VALUE}, picks));
  if (c.isOverflowOnGain()) gain = "<color=red>" + gain + "</color>";
  std::string held;
  if (c.IsMonsterPiece())
    held = c.isFull() ? "<color=red>MAX</color>"
                      : runtime::Format("{0}/{1}", {c.curHaveItemCnt(), c.itembasicRecord()->MAXSTACK_COUNT});
  else
    held = runtime::Format("{0}", {c.curHaveItemCnt()});
  _txtSelectItemCountInfo->SetText(TableManager::GetLocalizeString("UI_ITEM_CHOICE_HAVE_COUNT", {gain, held}));
}

// Redraws after a refusal as well, since UpdateUI can store the overflow mark even when no pick
// was applied.
bool UISlot_ChoiceBoxItem::Change(int64_t change) {
  if (!_choiceboxdata || !_UpdateUIAction) return false;
  const bool changed = _UpdateUIAction(_choiceboxdata->choiceboxRecord()->CHOICE_BOX_KEY, change);
  RefreshCounts();
  return changed;
}

// A choice that was full at opening gets the message for either button. Otherwise plus needs an
// acquirable choice and minus at least one pick, before any repeat is begun.
void UISlot_ChoiceBoxItem::OnPress(int64_t step) {
  if (!_choiceboxdata || !_pressUpdatehandler) return;
  if (_choiceboxdata->isFull()) {
    Utils::OpenMsg("UI_ITEM_MSG_ALREADY_MAX_COUNT");
    return;
  }
  const bool may = step > 0 ? _choiceboxdata->isAcquirable() : _choiceboxdata->selectCnt() > 0;
  if (!may) return;
  engine::Ref<UISlot_ChoiceBoxItem> self(this);
  _pressUpdatehandler->BeginUpdater(step, [self](int64_t delta) {
    if (!self) return;
    // A refused step ends the repeat, so holding plus stops by itself at the limit and holding
    // minus stops at 0 picks.
    if (!self->Change(delta) && self->_pressUpdatehandler) self->_pressUpdatehandler->EndUpdater();
  });
}

void UISlot_ChoiceBoxItem::OnRelease() {
  if (_pressUpdatehandler) _pressUpdatehandler->EndUpdater();
}

void UISlot_ChoiceBoxItem::OnClickMax() {
  if (!_choiceboxdata) return;
  if (_choiceboxdata->isFull()) {
    Utils::OpenMsg("UI_ITEM_MSG_ALREADY_MAX_COUNT");
    return;
  }
  // Asks for the whole limit and leaves the cutting to UpdateUI. With a limit of 10 and 4 picks
  // left, 4 are added, or fewer if the cap of a monster piece comes first.
  if (_choiceboxdata->isAcquirable()) Change(ChoiceOpenMax());
}

void RegisterChoiceBoxTemplates() {
  engine::Templates::RegisterDefault<UISlot_ChoiceBoxItem>(
      [](engine::TemplateContext& t) {
        engine::EnsureRectTransform(&t.root())->SetSizeDelta({600.0f, 80.0f});
        // The list's layout stacks the rows by this height, one under the other.
        t.root().AddComponent<engine::LayoutElement>()->preferredHeight = 80.0f;
      },
      [](engine::TemplateContext& t, UISlot_ChoiceBoxItem& row) {
        // The icon is a clone of a shared asset and not one of the declared fields, so it is bound
        // by hand here. Without the asset the function ends before placing anything, and Setup
        // passes over the empty icon.
        auto* original = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_ItemIcon"));
        if (!original) return;
        engine::GameObject* icon = engine::GameObject::Instantiate(original, t.root().transform());
        icon->SetName("_itemIcon");
        row._itemIcon = icon->GetComponent<UISlot_ItemIcon>();
        // The item at the left, its name and count above one another, the count's buttons at the right.
        PlaceInParent(icon->transform(), {-255.0f, 0.0f}, {70.0f, 70.0f});
        const std::pair<engine::Component*, engine::Vector2> places[] = {
            {row._txtItemName.Get(), {-100.0f, 18.0f}}, {row._txtSelectItemCountInfo.Get(), {-100.0f, -18.0f}}};
        for (const auto& [label, at] : places)
          if (label) PlaceInParent(label->transform(), at, {240.0f, 32.0f});
        // The centres are 65 apart and the parts 60 wide, which leaves a gap of 5 between
        // neighbours; a wider part would cover the next one's taps.
        const std::pair<engine::Component*, float> counts[] = {
            {row._btnMinus.Get(), 70.0f}, {row._txtCount.Get(), 135.0f}, {row._btnPlus.Get(), 200.0f}, {row._btnMax.Get(), 265.0f}};
        for (const auto& [part, x] : counts)
          if (part) PlaceInParent(part->transform(), {x, 0.0f}, {60.0f, 60.0f});
        LetTapsThroughMarks(row.transform());
      });
  RegisterWindowTemplate<UIPopup_ChoiceBox>([](engine::TemplateContext&, UIPopup_ChoiceBox& w) {
    // The repeater starts out disabled, in line with Awake and Open, which both end it before a
    // press can begin one.
    if (w._PressUpdatehandler) w._PressUpdatehandler->SetEnabled(false);
    CloseInCorner(w._btnClose.Get());
    AnswersAtFoot({w._btnCancel.Get(), w._btnUse.Get()});
  });
}

}  // namespace VORN
