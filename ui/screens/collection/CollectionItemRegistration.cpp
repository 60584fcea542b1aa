// The tooltip's button group while it shows a slot of the item book: the
// register button puts the player's copy into the slot, the enchant button
// switches the slot to its substitute.
#include <algorithm>

#include "framework/Extensions.h"
#include "framework/ExtensionsUI.h"
#include "framework/MyDebug.h"
#include "net/chat/ChatLog.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "shell/GameServices.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCollectionBasicTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemCollectionTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/screens/collection/CollectionBookWindows.h"
#include "ui/screens/collection/CollectionWidgetKit.h"
#include "ui/screens/items/refine/RefineRules.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltipGroupBtn.h"

namespace VORN {

namespace item_regist_detail {

namespace ck = collection::kit;
using TM = TableManager;

// Null as long as there is no DataManager, so each caller tests the result.
cInventoryData* RegistBag() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->inventoryData() : nullptr;
}
// Looked up on every use and never stored, because the book may be gone by the time a button is
// clicked; callers treat null as "nothing to do".
UIPanel_CollectionBookMain* RegistBook() { return UIManager::GetWindow<UIPanel_CollectionBookMain>(); }

// An index of 0 or less yields an empty list, which is how a slot with just one main item passes
// its unused second index. Uids for which the bag returns no item are left out.
std::vector<collection::ItemPtr> Copies(int64_t index, bool exceptLocked) {
  std::vector<collection::ItemPtr> out;
  cInventoryData* bag = RegistBag();
  if (!bag || index <= 0) return out;
  for (uint64_t uid : bag->GetInvenItems(index, exceptLocked))
    if (auto i = bag->GetInvenItem(uid)) out.push_back(std::move(i));
  return out;
}

// The first unlocked copy of each main item; locked-only copies count
// against the registration.
bool IsCollectionItemLocked(const tbl::cItemCollectionTable_Record& r, collection::ItemPtr& have1,
                            collection::ItemPtr& have2) {
  // An unlocked copy adds 1, an item held solely in locked copies takes 1 away, an item not held
  // changes nothing. One unlocked and one locked gives 0 and passes; one locked and one missing
  // gives -1 and blocks. Holding nothing also gives 0, so the caller must still check both outputs
  // for null.
  int32_t score = 0;
  const auto pick = [&score](int64_t index, collection::ItemPtr& out) {
    out = nullptr;
    const auto all = Copies(index, false);
    for (const auto& i : all)
      if (!i->IsLocked()) {
        out = i;
        score += 1;
        return;
      }
    // Reached just when no unlocked copy was found, because the loop returns at the first one.
    if (!all.empty()) score -= 1;
  };
  pick(r.ITEM_INDEX_01, have1);
  pick(r.ITEM_INDEX_02, have2);
  return score < 0;
}

// Searches all unlocked copies with the same index again, since the copy passed in is merely the
// first unlocked one and another may suit the needed refine better.
collection::ItemPtr Best(const collection::ItemPtr& have, int32_t need) {
  return have ? collection::BestCopy(Copies(have->Index(), true), need) : nullptr;
}
bool Fits(const collection::ItemPtr& have, int32_t need) {
  const auto best = Best(have, need);
  // The refine must match exactly: for a need of 5, a copy at 7 is refused just like one at 4.
  return best && best->RefineCount() == need;
}
bool HasSubstitute(const tbl::cItemCollectionTable_Record& r) {
  // True when at least one substitute index and the amount are both 1 or more. Indices 0 and 300
  // with amount 5 pass; the same indices with amount 0 do not.
  return !((r.SUB_ITEM_INDEX_01 < 1 && r.SUB_ITEM_INDEX_02 < 1) || r.SUB_ITEM_VALUE < 1);
}
void PanelMessage(std::string_view key) {
  Utils::Popups().OpenMessagePanel(ck::Loc(key), std::nullopt);
}

// Comes in two shapes. With the player's own copy one uid is set, subIdx is 0 and count is 1. With
// a substitute the uids name the material stacks, subIdx names the main item and count is the
// amount.
struct Registration {
  int64_t collectionIdx = 0;
  std::shared_ptr<tbl::cItemCollectionTable_Record> record;
  uint64_t uid1 = 0, uid2 = 0;
  int64_t subIdx = 0;
  int32_t count = 0;
};

void SendRegistration(const Registration& reg, std::function<void()> close) {
  cInventoryData* bag = RegistBag();
  // Found out before sending, because the reply handler cannot rely on the item still being in the
  // bag. The first uid wins, then the second, then subIdx; with a substitute this is normally the
  // substitute's own index.
  int64_t registered = 0;
  collection::ItemPtr item;
  if (bag && reg.uid1 && bag->TryGetInvenItem(reg.uid1, item) && item) {
    registered = item->Index();
  } else if (bag && reg.uid2 && bag->TryGetInvenItem(reg.uid2, item) && item) {
    registered = item->Index();
  } else if (bag && reg.subIdx > 0) {
    const auto byIndex = bag->GetInvenItemByIndex(reg.subIdx);
    registered = byIndex ? byIndex->Index() : 0;
  }
  // Local copies for the reply handler, which runs after this function has returned and must not
  // refer to reg.
  const auto record = reg.record;
  const int64_t subIdx = reg.subIdx;
  const int64_t collectionIdx = reg.collectionIdx;
  UIPanel_CollectionBookMain::SendPkt_RegisterCollectionItem(
      collectionIdx, record->ITEM_COLLECTION_KEY - 1, reg.uid1, reg.uid2, subIdx, reg.count,
      [record, registered, subIdx, collectionIdx, close = std::move(close)](eNetResultType result) {
        MyDebug::LogNet(runtime::Format("SendPkt_RegisterCollectionItem Result : {0}", {static_cast<int32_t>(result)}));
        // On failure the model stays unchanged and close is not called, so the tooltip remains
        // open for another try.
        if (result != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(result);
          return;
        }
        // Counts the table rows that share this collection's index; the model receives that number
        // along with the new registration.
        int32_t slots = 0;
        detail::ForEachRow(TM::ItemCollectionTable(), [&](const collection::ItemSlotRow& r) {
          if (r && r->ITEM_COLLECTION_INDEX == record->ITEM_COLLECTION_INDEX) ++slots;
        });
        GameServices::Sound().PlaySE("SE_UI_ITEM_COLLECTION_REGIST");
        // Comes before close, so whatever the closing step redraws already finds the slot
        // registered.
        if (DataManager* dm = DataManager::inst()) dm->RegistCollectionItem(collectionIdx, record, registered, slots);
        // A substitute is announced with refine 0, since the needed refine applies to the main
        // item.
        NetworkManager::inst().SystemChatItem(eSystemChatType::MSG_ITEM_REGIST, registered,
                                              subIdx > 0 ? 0 : record->ITEM_REIN_VALUE, 0);
        if (close) close();
      });
}

constexpr const char* kItemRegisterSkipKey = "CollectionItemRegisterItemSkipDay";

void AskThenSend(Registration reg, std::function<void()> close) {
  if (refine::IsSkippedToday(kItemRegisterSkipKey)) {
    SendRegistration(reg, std::move(close));
    return;
  }
  DialogSetup d;
  d.title = ck::Loc("UI_POPUP_ITEM_COLLECTION_REGISTER_TITLE");
  d.contents = ck::Loc("UI_POPUP_ITEM_COLLECTION_REGISTER_DELETE_NOTI");
  d.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  d.buttonTexts = {ck::Loc("UI_CANCEL_BUTTON"), ck::Loc("UI_OK_BUTTON")};
  // The answer comes after AskThenSend has returned, so the request and the callback are captured
  // by value. Both buttons dismiss the dialog; just the right one goes on to send.
  d.onClickAction = [reg, close](eDialogButtonType b) {
    Utils::Popups().CloseDialog(eDialogWindow::Consent);
    if (b != eDialogButtonType::RightButton) return;
    TableManager::UpdateBasicCollectionTableItemRecords();
    SendRegistration(reg, close);
  };
  d.onClosed = [] { Utils::Popups().CloseDialog(eDialogWindow::Consent); };
  d.onClickCheckBoxFunc = [](bool checked) {
    const auto* values = TM::systemValueTable();
    if (checked) refine::StoreSkipToday(kItemRegisterSkipKey, values ? values->TryGetString("SYSTEM_RESET_TIME", "") : "");
  };
  Utils::Popups().OpenDialog(eDialogWindow::Consent, std::move(d));
}

}  // namespace item_regist_detail
using namespace item_regist_detail;

void UIEntry_ItemTooltipGroupBtn::SetupCollectionItemMode() {
  auto* book = RegistBook();
  const auto record = book ? book->GetItemCollectionRecord() : nullptr;
  if (!record || !_itemData) return;
  const bool locked = _itemData->IsLocked();
  const auto disable = [](const engine::Ref<UIButtonColor>& b, bool off) {
    if (b) b->SetIsDisabledState(off);
  };
  // Refine starts disabled and is released further down when an unlocked main copy exists and the
  // shown item is not locked.
  disable(_btnRefine, true);
  if (_itemData->Index() == record->ITEM_INDEX_01) {
    collection::ItemPtr have1, have2;
    // Called for its two outputs here; the verdict on locks is left to the click handler.
    IsCollectionItemLocked(*record, have1, have2);
    disable(_btnApply, true);
    if (!HasSubstitute(*record)) {
      ck::SetOn(_imgSubstituteAlarm, false);
      disable(_btnEnchant, true);
    } else {
      ck::SetOn(_imgSubstituteAlarm, book->IsSubstituteCollectionItem());
      disable(_btnEnchant, locked);
    }
    if (have1) {
      disable(_btnRefine, locked);
      disable(_btnApply, !Fits(have1, record->ITEM_REIN_VALUE));
    }
    // The second main item is considered just when the first left the register button disabled.
    // Without this test, a second item with the wrong refine would switch off a button the first
    // had earned.
    if (have2 && _btnApply && _btnApply->IsDisabledState()) {
      disable(_btnRefine, locked);
      disable(_btnApply, !Fits(have2, record->ITEM_REIN_VALUE));
    }
  } else {
    ck::SetOn(_imgSubstituteAlarm, false);
    disable(_btnEnchant, true);
    // For an item other than the first main one, the lock alone decides here; whether the amount
    // suffices is checked on the click.
    disable(_btnApply, locked);
  }
  const auto show = [](const engine::Ref<UIButtonColor>& b, bool on) {
    if (b) b->gameObject()->SetActive(on);
  };
  const auto basic = book->GetBasicCollectionRecord();
  cCollectionData& model = DataManager::inst()->CollectionData();
  const cIntFlag* flags = model.ItemCollectionRegistedItems().Find(record->ITEM_COLLECTION_INDEX);
  const int64_t bit = record->ITEM_COLLECTION_KEY - 1;
  // Key 1 is bit 0 and key 31 is bit 30, so the range test keeps the flag within the non-negative
  // bits of an int32. A registered slot hides all three buttons.
  if (flags && bit >= 0 && bit < 31 && flags->HasFlag(static_cast<int32_t>(bit))) {
    show(_btnEnchant, false);
    show(_btnApply, false);
    show(_btnRefine, false);
  } else {
    show(_btnEnchant, true);
    show(_btnApply, true);
    const auto row = detail::Row(TM::itemBasicTable(), _itemData->Index());
    if (!row) MyDebug::LogErrorFormat("Not Found itemBasicTable Key : {0}", {_itemData->Index()});
    show(_btnRefine, !row || (row->ITEM_LIMIT_FLAG & static_cast<int32_t>(eNetItemLimitFunc::REFINE_ABLE)) == 0);
  }
  // The handlers hold a Ref and test it, so a click that arrives after the widget is gone does
  // nothing.
  engine::Ref<UIEntry_ItemTooltipGroupBtn> self(this);
  if (_btnApply)
    Arvelin::Extensions::SetEvent(_btnApply.Get(), std::function<void()>([self] {
                                    if (self) self->OnClick_RegistCollectionItem();
                                  }));
  if (_btnEnchant)
    Arvelin::Extensions::SetEvent(_btnEnchant.Get(), std::function<void()>([self] {
                                    if (self) self->OnClick_SubstituteCollectionItem();
                                  }));
}

std::shared_ptr<cItemData> UIEntry_ItemTooltipGroupBtn::CollectionRefineItem() const {
  auto* book = RegistBook();
  const auto record = book ? book->GetItemCollectionRecord() : nullptr;
  if (!record) return nullptr;
  auto copies = Copies(record->ITEM_INDEX_01, true);
  // The second main item is tried just when no unlocked copy of the first is held.
  if (copies.empty()) copies = Copies(record->ITEM_INDEX_02, true);
  return collection::BestCopy(copies, record->ITEM_REIN_VALUE);
}

void UIEntry_ItemTooltipGroupBtn::OnClick_SubstituteCollectionItem() {
  auto* book = RegistBook();
  const auto record = book ? book->GetItemCollectionRecord() : nullptr;
  if (!record || !_itemData) return;
  // A disabled button still delivers clicks. Enabled, it switches to the substitute; disabled, the
  // code below explains why not or switches back.
  if (_btnEnchant && !_btnEnchant->IsDisabledState()) {
    ck::SetOn(_imgSubstituteAlarm, false);
    _btnEnchant->SetIsDisabledState(true);
    if (_btnRefine) _btnRefine->SetIsDisabledState(true);
    if (_btnApply && _itemData->IsLocked()) _btnApply->SetIsDisabledState(true);
    book->OnSubstituteItem();
    return;
  }
  const auto row = detail::Row(TM::itemBasicTable(), _itemData->Index());
  if (!HasSubstitute(*record)) {
    PanelMessage("ERRMSG_COLLECTION_NONE_SUB_ITEM");
  } else if (row && row->ITEM_TYPE_02 == collection::kSubItemCollection) {
    // The pane already shows a substitute item, so the same button returns the slot to its main
    // item.
    book->ResetCollectionSlotInfo();
  } else {
    PanelMessage("ERRMSG_COLLECTION_CANNOT_HAVE_SUB_ITEM");
  }
}

void UIEntry_ItemTooltipGroupBtn::OnClick_RegistCollectionItem() {
  auto* book = RegistBook();
  const auto record = book ? book->GetItemCollectionRecord() : nullptr;
  const auto basic = book ? book->GetBasicCollectionRecord() : nullptr;
  if (!record || !basic || !_itemData) return;
  collection::ItemPtr have1, have2;
  // Must come first: it also fills have1 and have2, on which the checks below depend.
  if (IsCollectionItemLocked(*record, have1, have2)) {
    Utils::OpenMsg("ERRMSG_INVEN_LOCK_COLLECTION_FAIL");
    return;
  }
  const int32_t need = record->ITEM_REIN_VALUE;
  if (_btnApply && _btnApply->IsDisabledState()) {
    if (!have1 && !have2) {
      PanelMessage("ERRMSG_COLLECTION_CANNOT_HAVE_ITEM");
    } else if (!Fits(have1, need) || (have2 && !Fits(have2, need))) {
      PanelMessage("ERRMSG_COLLECTION_LACK_ITEM_REIN_VALUE");
    }
    return;
  }
  Registration reg;
  reg.collectionIdx = basic->COLLECTION_INDEX;
  reg.record = record;
  const int64_t index = _itemData->Index();
  if (index == record->ITEM_INDEX_01 || index == record->ITEM_INDEX_02) {
    // Chosen afresh at click time, with the first main item preferred. Just one uid is set, as a
    // single copy fills the slot.
    const auto best1 = Best(have1, need), best2 = Best(have2, need);
    if (best1 && best1->RefineCount() == need) {
      reg.uid1 = best1->Uid();
    } else if (best2 && best2->RefineCount() == need) {
      reg.uid2 = best2->Uid();
    }
    reg.count = 1;
  } else if (index == record->SUB_ITEM_INDEX_01 || index == record->SUB_ITEM_INDEX_02) {
    cInventoryData* bag = RegistBag();
    const auto s1 = bag && record->SUB_ITEM_INDEX_01 > 0 ? bag->GetInvenItemByIndex(record->SUB_ITEM_INDEX_01) : nullptr;
    const auto s2 = bag && record->SUB_ITEM_INDEX_02 > 0 ? bag->GetInvenItemByIndex(record->SUB_ITEM_INDEX_02) : nullptr;
    // Names the main item the substitute stands in for, not the substitute itself; the second
    // index serves when the first is unset.
    reg.subIdx = record->ITEM_INDEX_01 >= 1 ? record->ITEM_INDEX_01 : record->ITEM_INDEX_02;
    const int64_t first = s1 ? s1->StackCount() : 0;
    int64_t sum = first;
    reg.uid1 = s1 ? s1->Uid() : 0;
    // The second stack is drawn on just when the first is too small. For a need of 10, stacks of
    // 12 and 7 send count 10 with one uid, while 6 and 7 send 13 with both.
    if (sum < record->SUB_ITEM_VALUE && s2) {
      reg.uid2 = s2->Uid();
      sum += s2->StackCount();
    }
    if (sum < record->SUB_ITEM_VALUE) {
      PanelMessage("ERRMSG_COLLECTION_CANNOT_HAVE_SUB_ITEM");
      return;
    }
    const int64_t count = first >= record->SUB_ITEM_VALUE ? record->SUB_ITEM_VALUE : sum;
    // The stacks are added in 64 bits; the clamp keeps the narrowing from wrapping to a negative
    // count.
    reg.count = static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX));
  }
  // Dialog and server reply both take time, so the tooltip may be gone when the success callback
  // runs.
  engine::Ref<UIEntry_ItemTooltipGroupBtn> self(this);
  AskThenSend(std::move(reg), [self] {
    if (self) self->OnSuccess_SendPkt();
  });
}

}  // namespace VORN
