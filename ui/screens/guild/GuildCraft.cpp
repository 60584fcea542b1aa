/*
 * Runs guild crafting: a tab of craft slots, a popup to choose a recipe, a popup to put in
 * materials, and lists of history and stored items. A slot's state lives in the guild model,
 * filled from the server when the tab is set up, and the views read it from there by slot index.
 * Popups do not call the slot cells directly; they send a request through the lobby and raise an
 * event on its reply, and whichever cell, tab or popup is showing that slot redraws itself. Recipe
 * needs exist in two forms, by fixed recipe slot and as a list without gaps, and the two kinds of
 * index must not be mixed.
 */
#include "ui/screens/guild/GuildCraft.h"

#include <algorithm>
#include <limits>

#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/c2s/GuildActivity_records.h"
#include "messages/common/GuildRecords_records.h"
#include "messages/common/ItemRecords_records.h"
#include "runtime/Format.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/StateHelpers.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "state/models/GuildConstants.h"
#include "state/models/GuildTradeShips.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "tables/ext/EnumText.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cCraftResultTable.h"
#include "tables/gen/cCraftTable.h"
#include "tables/gen/cGuildCraftTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UICountSlider.h"
#include "ui/framework/UIItemTypes.h"
#include "ui/framework/UIListPopups.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/screens/guild/GuildWindows.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/craft/CraftRules.h"
#include "ui/screens/craft/CraftScreenParts.h"
#include "ui/screens/craft/CraftWindows.h"
#include "ui/screens/guild/GuildRules.h"
#include "ui/screens/guild/UIPanel_GuildLobby.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

// ---- Rules ----------------------------------------------------------------------------

namespace guild {

// Keeps every recipe slot in its place, unused ones included. The recipe cell uses this form,
// since its icons stand for fixed slots.
std::array<CraftNeed, kCraftMaterials> CraftNeeds(const tbl::cCraftTable_Record& recipe) {
  const CraftRecipe r = CraftRecipeFrom(recipe);
  std::array<CraftNeed, kCraftMaterials> out{};
  for (size_t i = 0; i < kCraftMaterials; ++i) out[i] = {r.slots[i].index1, r.slots[i].index2, r.slots[i].amount};
  return out;
}

// Drops slots that need nothing, so positions close up: amounts of 5, 0 and 3 give two entries,
// and entry 1 is the third recipe slot. A craft slot's materialItems are read by these positions.
std::vector<CraftNeed> CraftEntryNeeds(const tbl::cCraftTable_Record& recipe) {
  std::vector<CraftNeed> out;
  for (const CraftNeed& n : CraftNeeds(recipe))
    if (n.count > 0) out.push_back(n);
  return out;
}

bool IsCraftComplete(const std::vector<CraftNeed>& needs, const std::vector<int32_t>& put) {
  for (size_t i = 0; i < needs.size(); ++i) {
    // A need beyond the end of the put list counts as nothing put in: needs of 5 and 3 against a
    // list holding only 5 are incomplete. An empty list of needs is complete, so callers check
    // first that the recipe was found.
    const int64_t in = i < put.size() ? put[i] : 0;
    if (in < needs[i].count) return false;
  }
  return true;
}

std::string CraftResultCount(int64_t craftIdx) {
  // Reads the success row only. Whether the result is equipment is passed on because
  // ResultCountText takes it into account; either row not being found is logged and gives an empty
  // text.
  const auto result = detail::Row(TableManager::CraftResultTable(), craftIdx, eCraftResultType::SUCCESS);
  if (!result) {
    MyDebug::LogError(runtime::Format("Not Found CraftResultTable Key : {0}", {craftIdx}));
    return {};
  }
  const auto item = detail::Row(TableManager::itemBasicTable(), result->ITEM_INDEX);
  if (!item) {
    MyDebug::LogError(runtime::Format("Not Found itemBasicTable Key : {0}", {result->ITEM_INDEX}));
    return {};
  }
  return ResultCountText(CraftResultRowFrom(*result), item->ITEM_TYPE_01 == eItemType::EQUIP);
}

CraftSplit SplitCraftInput(int64_t chosen, int64_t mainHeld, int64_t commonHeld) {
  CraftSplit s;
  // Uses the main material first and covers the rest with the common one. Choosing 8 with 5 main
  // and 10 common held gives 5 and 3; choosing 4 gives 4 and 0. With only 2 common held, 8 becomes
  // 5 and 2, so the sum never exceeds what is held.
  s.main = std::min(chosen, mainHeld);
  s.common = chosen > mainHeld ? std::min(chosen - mainHeld, commonHeld) : 0;
  return s;
}

int64_t NextCraftReset(runtime::DateTime now, runtime::TimeSpan timeOfDay) {
  // Drops the time from now, moves to the next date and adds the reset time: at 10:00 with a reset
  // time of 05:00 the result is 05:00 on the following day, in Unix seconds.
  return (now.Date().AddDays(1) + timeOfDay).ToUnixSeconds();
}

}  // namespace guild

namespace {

// Accepts null, so optional parts of a template can be passed without a check at each call.
void GcShown(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

// Counts the server sends wide are kept as the 32-bit numbers they were, by
// their low bits.
int32_t GcInt32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// The material icons of a template, each with the parts an item icon reads.
template <size_t N>
void GcBuildIcons(std::array<engine::Ref<UISlot_ItemIcon>, N>& icons) {
  for (auto& icon : icons)
    if (icon) engine::BuildDeclaredParts(*icon.Get());
}

std::shared_ptr<tbl::cCraftTable_Record> GcRecipe(int64_t craftIdx) {
  auto row = detail::Row(TableManager::CraftTable(), craftIdx);
  // A recipe that is not found is logged here, so callers only test for null and stop.
  if (!row) MyDebug::LogError(runtime::Format("Not Found CraftTable Key : {0}", {craftIdx}));
  return row;
}

// Null when there is no guild or the slot is unknown. The data is shared with the guild model, so
// changes made through it are seen by every view of the slot.
std::shared_ptr<cGuildData::cCraftItemData> GcSlotData(int64_t slotIdx) {
  cGuildData* g = guild::OwnGuild();
  std::shared_ptr<cGuildData::cCraftItemData> data;
  if (g) g->CraftItemDatas().TryGetValue(slotIdx, data);
  return data;
}

// Registering, cancelling and taking items need the settings' position.
bool GcMayRegister() {
  cGuildData* g = guild::OwnGuild();
  return g && GuildConst::Admits(eGuildConst::GUILD_CRAFT_REQUIRE_REGIST_POSITION, g->PositionType());
}

// The guild's contents wait a while after joining.
bool GcJoinedTooRecently() {
  // Returns true when the action must stop, and has then already shown the message, so callers
  // simply return. Without a guild it returns false.
  cGuildData* g = guild::OwnGuild();
  const int64_t limit = GuildConst::NumberOr(eGuildConst::GUILD_CONTENTS_REUSE_LIMIT_TIME, 0);
  if (!g || guild::IsElapsedTime(g->JoinTime(), runtime::DateTime::UtcNow(), limit)) return false;
  Utils::OpenMsg("ERRMSG_GUILD_CONTENTS_USE_TIME");
  return true;
}

std::string GcItemName(int64_t itemIdx) {
  const auto item = detail::Row(TableManager::itemBasicTable(), itemIdx);
  if (!item) {
    MyDebug::LogError(runtime::Format("Not Found itemBasicTable Key : {0}", {itemIdx}));
    return {};
  }
  return TableManager::GetLocalizeString(item->ITEM_NAME_STRKEY);
}

void GcOpenDialog(const std::string& contentsKey, std::function<void()> onOk) {
  auto params = std::make_shared<cDialogSetupParams>();
  params->title = TableManager::GetLocalizeString("UI_POPUP_DUNGEON_NOTIFICATION_TOP");
  params->contents = TableManager::GetLocalizeString(contentsKey);
  params->buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  // The texts go from left to right, so the second belongs to the right button, the one that runs
  // onOk.
  params->buttonTexts = {TableManager::GetLocalizeString("UI_CANCEL_BUTTON"),
                         TableManager::GetLocalizeString("UI_OK_BUTTON")};
  params->onClickAction = [onOk = std::move(onOk)](eDialogButtonType button) {
    // The dialog is closed before the action runs, so a window or message the action opens is not
    // affected by the closing.
    UIManager::CloseWindow<UIPopup_Common>(false);
    if (button == eDialogButtonType::RightButton && onOk) onOk();
  };
  UIManager::OpenWindow<UIPopup_Common>(engine::AnyList{engine::Any(params)});
}

// Entry `i` of a slot's material list; none past the list.
guild::CraftNeed GcEntryNeed(const tbl::cCraftTable_Record& recipe, int64_t i) {
  // The index is a position in the list without gaps. A negative one, such as the -1 that stands
  // for no chosen material, gives an empty need instead of reading outside the list.
  const auto needs = guild::CraftEntryNeeds(recipe);
  return i >= 0 && static_cast<size_t>(i) < needs.size() ? needs[static_cast<size_t>(i)] : guild::CraftNeed{};
}

UIPanel_GuildLobby* GcLobby() { return UIManager::GetWindow<UIPanel_GuildLobby>(); }

// Passed with the history and storage requests. Their callbacks can receive a null list, and then
// show what is already held.
constexpr float kGcListInterval = 5.0f;

}  // namespace

// ---- Slot cell ---------------------------------------------------------------------------

void UISlot_GuildCraftRegisterScrollItem::DeclareFields(engine::WidgetFields<UISlot_GuildCraftRegisterScrollItem>& f) {
  using S = UISlot_GuildCraftRegisterScrollItem;
  f.Field("_txtTitle", &S::_txtTitle);
  f.Field("_btnCancel", &S::_btnCancel);
  f.Field("_btnAddItemMark", &S::_btnAddItemMark);
  f.Field("_txtNotice", &S::_txtNotice);
  f.Field<UIEntry_CraftInfoItem>("_craftGoods", &S::_craftGoods);
  f.Field("_materials", &S::_materials);
  f.Field("_btnClickAction", &S::_btnClickAction);
  f.Field("_btnClickAction/_txtButtonName", &S::_txtButtonName);
  f.Field("_imgBlind", &S::_imgBlind);
}

void UISlot_GuildCraftRegisterScrollItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_GuildCraftRegisterScrollItem> self(this);
  if (_btnAddItemMark) _btnAddItemMark->onClick().AddListener([self] {
      if (self) self->OnClickRegister();
    });
  if (_btnCancel) _btnCancel->onClick().AddListener([self] {
      if (self) self->OnClickCancel();
    });
  if (_btnClickAction) _btnClickAction->onClick().AddListener([self] {
      if (self) self->OnClickAction();
    });
  // Every cell hears the events of all slots, so each one compares the slot index and ignores the
  // rest. A hidden cell skips the redraw.
  auto redraw = [self](int64_t slot) {
    if (self && self->Shown() && slot == self->_craftSlotIdx) self->UpdateViewInfo();
  };
  // AddTo ties the subscription to this cell, so it does not outlive it.
  rx::AddTo(EventManager::OnEventAsObservable<cGuildCraftItemRegisterEvent>(eEventType::USER_GUILD_CRAFTITEM_REGISTER)
                .Subscribe([redraw](const auto& e) {
                  if (e) redraw(e->craftSlotIdx);
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cGuildCraftMaterialRegisterEvent>(eEventType::USER_GUILD_CRAFTMATERIAL_REGISTER)
                .Subscribe([redraw](const auto& e) {
                  if (e) redraw(e->craftSlotIdx);
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cGuildCraftItemGainEvent>(eEventType::USER_GUILD_CRAFTITEM_GAIN)
                .Subscribe([redraw](const auto& e) {
                  if (e) redraw(e->craftSlotIdx);
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cGuildCraftAllItemFinishRegisterEvent>(
                eEventType::USER_GUILD_CRAFTALLITEM_FINISH_REGISTER)
                .Subscribe([self](const auto& e) {
                  if (!e || !self || !self->Shown() || e->craftSlotIdx != self->_craftSlotIdx) return;
                  // The model is filled before the redraw, since UpdateViewInfo decides from the
                  // model whether the slot is complete.
                  if (auto data = GcSlotData(self->_craftSlotIdx)) data->FillMaterialsFull();
                  self->UpdateViewInfo();
                }),
            this);
}

// Looks at the whole hierarchy: a cell that is active itself but sits in a hidden tab counts as
// not shown.
bool UISlot_GuildCraftRegisterScrollItem::Shown() const { return gameObject()->activeInHierarchy(); }

std::string UISlot_GuildCraftRegisterScrollItem::GetNoticeStr(eNetGuildCraftConditionType type) {
  // Returns a text key, not a text. Conditions other than the guild level have no key, and Setup
  // then leaves the notice blank instead of looking up an empty key.
  return type == eNetGuildCraftConditionType::GUILD_LEVEL ? "UI_GUILD_CRAFT_REQUIRE_GUILD_LEVEL" : std::string();
}

// Expects the slot's number, its table record and whether it is open, in that order. If one of
// them is absent or of another type, the cell stays as it was.
void UISlot_GuildCraftRegisterScrollItem::Setup(const engine::AnyArgs& args_) {
  int32_t number = 0;
  std::shared_ptr<tbl::cGuildCraftTable_Record> record;
  bool open = false;
  if (!args_ || args_->size() < 3 || !(*args_)[0].TryGet(number) || !(*args_)[1].TryGet(record) || !record ||
      !(*args_)[2].TryGet(open))
    return;
  _craftSlotIdx = record->GUILD_CRAFT_INDEX;
  _isCompleteRegister = false;
  if (_txtTitle) _txtTitle->SetText(TableManager::GetLocalizeString("UI_GUILD_CRAFT_SLOT_0{0}", {number}));
  if (open) {
    if (_txtNotice) _txtNotice->SetText("");
    // The blind has to be hidden before UpdateViewInfo runs, because that method treats a visible
    // blind as a closed slot and would not offer a finished item.
    GcShown(_imgBlind.Get(), false);
    UpdateViewInfo();
    return;
  }
  // A closed slot shows only its title, the blind and the condition. The other parts are hidden
  // one by one because a reused cell may still show another slot's craft.
  GcShown(_imgBlind.Get(), true);
  GcShown(_btnCancel.Get(), false);
  GcShown(_craftGoods.Get(), false);
  GcShown(_btnClickAction.Get(), false);
  const std::string key = GetNoticeStr(record->CONDITION_TYPE_01);
  if (_txtNotice) _txtNotice->SetText(key.empty() ? "" : TableManager::GetLocalizeString(key, {record->CONDITION_VALUE_01}));
  for (auto& m : _materials) GcShown(m.Get(), false);
}

void UISlot_GuildCraftRegisterScrollItem::UpdateViewInfo() {
  const auto data = GcSlotData(_craftSlotIdx);
  _isCompleteRegister = false;
  // A craft index below 1 means the slot is free. All craft parts are hidden and the held index is
  // cleared, so no later action works with the previous craft.
  if (!data || data->craftIdx < 1) {
    _craftIdx = 0;
    GcShown(_btnCancel.Get(), false);
    GcShown(_craftGoods.Get(), false);
    GcShown(_btnClickAction.Get(), false);
    for (auto& m : _materials) GcShown(m.Get(), false);
    return;
  }
  _craftIdx = data->craftIdx;
  if (_txtButtonName) _txtButtonName->SetText(TableManager::GetLocalizeString("UI_GUILD_CRAFT_INPUT_MATERIALS_BUTTON"));
  GcShown(_btnClickAction.Get(), true);
  // Only members with the required position can cancel, while the button for putting in materials
  // is shown to everyone.
  GcShown(_btnCancel.Get(), GcMayRegister());
  if (_craftGoods) {
    GcShown(_craftGoods.Get(), true);
    const auto result = detail::Row(TableManager::CraftResultTable(), _craftIdx, eCraftResultType::SUCCESS);
    _craftGoods->Setup(engine::AnyList{engine::Any(result ? result->ITEM_INDEX : int64_t{0}),
                                       engine::Any(CraftResultCount(_craftIdx))});
  }
  const auto recipe = GcRecipe(_craftIdx);
  for (size_t i = 0; i < _materials.size(); ++i) {
    UISlot_ItemIcon* icon = _materials[i].Get();
    if (!icon) continue;
    // The model's list decides how many icons appear; icons beyond it are hidden.
    if (i >= data->materialItems.size()) {
      GcShown(icon, false);
      continue;
    }
    const sItemData& put = data->materialItems[i];
    GcShown(icon, true);
    icon->Setup(engine::AnyList{engine::Any(std::make_shared<cItemData>(put.index, int64_t{put.count}))});
    const int64_t need = recipe ? GcEntryNeed(*recipe, static_cast<int64_t>(i)).count : 0;
    // Shows what is still needed: a need of 10 with 4 put in reads 6. It follows the icon's Setup,
    // so this number replaces the count the item was set up with. The input popup shows the same
    // state as put/need.
    icon->SetCount(runtime::Format("{0}", {need - put.count}));
  }
  // When all is put in, the one button changes from input to collecting the item, and then it is
  // shown only to members with the required position.
  if (!(_imgBlind && _imgBlind->gameObject()->activeSelf()) && IsCompleteMaterialRegister()) {
    _isCompleteRegister = true;
    if (_txtButtonName) _txtButtonName->SetText(TableManager::GetLocalizeString("UI_GUILD_CRAFT_ITEM_GAIN_BUTTON"));
    GcShown(_btnClickAction.Get(), GcMayRegister());
  }
}

bool UISlot_GuildCraftRegisterScrollItem::IsCompleteMaterialRegister() const {
  const auto data = GcSlotData(_craftSlotIdx);
  if (!data || data->craftIdx < 1) return false;
  const auto recipe = GcRecipe(data->craftIdx);
  // Stops here because a recipe without needs would pass as complete in IsCraftComplete.
  if (!recipe) return false;
  std::vector<int32_t> put;
  for (const auto& m : data->materialItems) put.push_back(m.count);
  return guild::IsCraftComplete(guild::CraftEntryNeeds(*recipe), put);
}

// Every material counts, the sixth and seventh as well: a recipe that needs
// them could not be finished otherwise.
bool UISlot_GuildCraftRegisterScrollItem::IsHaveMaterial(int64_t craftSlotIdx) {
  const auto data = GcSlotData(craftSlotIdx);
  if (!data) return false;
  const auto recipe = GcRecipe(data->craftIdx);
  DataManager* dm = DataManager::inst();
  if (!recipe || !dm) return false;
  // One unit of one material is enough, main or common. This only decides whether opening the
  // input popup makes sense, not whether the craft can be finished.
  for (const auto& need : guild::CraftNeeds(*recipe))
    for (const int64_t index : {need.index, need.common}) {
      // An index below 1 marks an alternative the recipe does not use.
      if (index < 1) continue;
      const auto item = dm->inventoryData().GetInvenItemByIndex(index);
      if (item && item->StackCount() >= 1) return true;
    }
  return false;
}

void UISlot_GuildCraftRegisterScrollItem::OnClickRegister() {
  if (!GcMayRegister()) {
    Utils::OpenMsg("ERRMSG_GUILD_CRAFT_REQUIRE_POSITION");
    return;
  }
  UIManager::OpenWindow<UIPopup_GuildCraftList>(engine::AnyList{engine::Any(_craftSlotIdx)});
}

void UISlot_GuildCraftRegisterScrollItem::OnClickCancel() {
  engine::Ref<UISlot_GuildCraftRegisterScrollItem> self(this);
  GcOpenDialog("MSG_GUILD_CRAFT_UNREGISTER", [self] {
    if (!self) return;
    // The cancel button is hidden while the request runs, so it cannot be pressed twice. It comes
    // back if the server refuses; on success the redraw decides.
    GcShown(self->_btnCancel.Get(), false);
    UIPanel_GuildLobby* lobby = GcLobby();
    if (!lobby) return;
    // Both indices are copied because the cell may show another slot or craft when the reply
    // arrives.
    const int64_t slot = self->_craftSlotIdx, craft = self->_craftIdx;
    lobby->SendPkt_RemoveCraftItem(
        slot, craft, [self, slot, craft](std::shared_ptr<NetPacket::C2S::sNetRecv_GuildCraftCancelT> reply) {
          // No reply counts as a failure, so the button is restored and an error is shown.
          const eNetResultType result = reply ? reply->Result : eNetResultType::FAIL;
          MyDebug::LogNet(runtime::Format("SendGuildCraftCancel Result : {0}", {std::string(EnumNameeNetResultType(result))}));
          if (result == eNetResultType::SUCCESS) {
            // The model is updated even if the cell is gone, so the next view of the slot is
            // correct.
            if (cGuildData* g = guild::OwnGuild()) g->UpdateCraftData(slot, craft);
            if (self) self->UpdateViewInfo();
            return;
          }
          if (self) GcShown(self->_btnCancel.Get(), true);
          if (result == eNetResultType::GUILD_ALREADY_CANCEL_CRAFT) Utils::OpenMsg("ERRMSG_GUILD_CRAFT_UNREGISTER_ITEM");
          else Utils::OpenErrorMsg(result);
        });
  });
}

// One button serves two steps. An incomplete slot leads to the input popup, provided the player
// holds some material; a complete one asks the server for the item.
void UISlot_GuildCraftRegisterScrollItem::OnClickAction() {
  if (GcJoinedTooRecently()) return;
  // Completeness is worked out again from the model at the moment of the click, as materials may
  // have been added since the last redraw.
  if (!IsCompleteMaterialRegister()) {
    if (!IsHaveMaterial(_craftSlotIdx)) {
      Utils::OpenMsg("ERRMSG_NOT_INPUT_MATERIALS");
      return;
    }
    UIManager::OpenWindow<UIPopup_GuildCraftRegisterMaterial>(engine::AnyList{engine::Any(_craftSlotIdx), engine::Any(_craftIdx)});
    return;
  }
  UIPanel_GuildLobby* lobby = GcLobby();
  if (!lobby) return;
  const int64_t slot = _craftSlotIdx, craft = _craftIdx;
  lobby->SendPkt_GainCraftRegisterItem(slot, craft, [slot, craft] {
    const auto result = detail::Row(TableManager::CraftResultTable(), craft, eCraftResultType::SUCCESS);
    Utils::OpenMsg("MSG_GUILD_CRAFT_ITEM_GET", {runtime::FormatArg(GcItemName(result ? result->ITEM_INDEX : 0))});
    // The event makes the slot's cell redraw and makes the tab note that an item was gained. It
    // names the slot, so it works even when the cell that was clicked has gone.
    if (EventManager* bus = EventManager::inst()) bus->OnGuildCraftItemGainEvent(slot);
  });
}

// ---- The tab -------------------------------------------------------------------------------

void UIEntry_GuildCraft::DeclareFields(engine::WidgetFields<UIEntry_GuildCraft>& f) {
  using E = UIEntry_GuildCraft;
  LoopListField(f, "_craftItems", &E::_craftItems, {"UISlot_GuildCraftRegisterScrollItem", {900, 500}});
  f.Field("_txtNotice", &E::_txtNotice);
  f.Field("_btnCraftHistory", &E::_btnCraftHistory);
  f.Field("_btnOpenStorage", &E::_btnOpenStorage);
}

void UIEntry_GuildCraft::Awake() {
  UIEntry_GuildPage::Awake();
  engine::Ref<UIEntry_GuildCraft> self(this);
  if (_btnCraftHistory) _btnCraftHistory->onClick().AddListener([self] {
      if (self) self->OnClickHistory();
    });
  if (_btnOpenStorage) _btnOpenStorage->onClick().AddListener([self] {
      if (self) self->OnClickStorage();
    });
  // Shared test for the handlers below: events that arrive while the tab is hidden are ignored,
  // and Setup resets the same state when the tab is shown again.
  auto shown = [self] { return self && self->gameObject()->activeInHierarchy(); };
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::USER_GUILD_CRAFTALLITEM_FINISH_REGISTER).Subscribe([shown](const auto&) {
    if (!shown()) return;
    // The player is already looking at the tab, so the alarm on the guild menu button is no longer
    // needed.
    if (DataManager* dm = DataManager::inst()) dm->HideRunMainPanelMenuAlarm(ePanelBtnType::GUILD);
  }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::USER_GUILD_CRAFTMATERIAL_REGISTER).Subscribe([self, shown](const auto&) {
    if (shown()) self->ShowPoints();
  }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::USER_GUILD_CRAFTITEM_GAIN).Subscribe([self, shown](const auto&) {
    // Notes that the history and storage lists held here may be out of date. The flag goes along
    // with the next request for either and is cleared when a list arrives.
    if (shown()) self->_isGainItem = true;
  }),
            this);
}

void UIEntry_GuildCraft::OnDisable() {
  // The history lines are held only while the tab is showing; Hide clears them as well.
  _historyDatas.clear();
  UIEntry_GuildPage::OnDisable();
}

void UIEntry_GuildCraft::Hide() {
  UIEntry_GuildPage::Hide();
  _historyDatas.clear();
}

void UIEntry_GuildCraft::ShowPoints() {
  cGuildData* g = guild::OwnGuild();
  // Shows the points still to be gained today: a maximum of 100 with 30 gained reads 70. Without a
  // guild the full maximum is shown.
  const int64_t max = GuildConst::NumberOr(eGuildConst::GUILD_CRAFT_GAIN_POINT_MAX, 0);
  if (_txtNotice)
    _txtNotice->SetText(TableManager::GetLocalizeString("MSG_GUILD_CRAFT_GAIN_POINT_MAX_TEXT",
                                                        {max - (g ? g->TodayCraftPoint() : 0)}));
}

bool UIEntry_GuildCraft::IsSatisfiedCondition(const tbl::cGuildCraftTable_Record& record) {
  cGuildData* g = guild::OwnGuild();
  // The table's 64-bit value is compared as the 32-bit number it was made for.
  const int32_t need = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(record.CONDITION_VALUE_01)));
  // Guild level is the one condition that can open a slot; with another type the slot stays
  // closed. The bound is inclusive, so level 5 opens a slot that asks for 5.
  return record.CONDITION_TYPE_01 == eNetGuildCraftConditionType::GUILD_LEVEL && g && g->Level() >= need;
}

// First brings the daily points up to date, then asks for the slots. The rows are built in the
// reply, after the model has been filled.
void UIEntry_GuildCraft::Setup(const engine::AnyArgs& /*args_*/) {
  cGuildData* g = guild::OwnGuild();
  if (!g) return;
  const runtime::DateTime now = runtime::DateTime::UtcNow();
  // A time that cannot be converted becomes the earliest date, which lies in the past and so leads
  // to a reset below.
  const runtime::DateTime reset = statedetail::UtcFromUnix(g->CraftResetUnixTime(), runtime::DateTime::MinValue());
  // Less than one second to go already counts as reached. The points return to 0 and the next
  // reset time is stored with them; without it, each Setup would clear the points again.
  if (reset - now < runtime::TimeSpan::FromSeconds(1)) {
    g->SetTodayCraftPoint(0);
    g->SetCraftResetUnixTime(guild::NextCraftReset(now, Utils::SystemResetTimeOfDay()));
  }
  // Runs after the reset, so the text does not show yesterday's points.
  ShowPoints();
  g->IsCompleteRegisterCraft = false;
  _isGainItem = false;
  if (DataManager* dm = DataManager::inst()) dm->HideRunMainPanelMenuAlarm(ePanelBtnType::GUILD);
  UIPanel_GuildLobby* lobby = GcLobby();
  if (!lobby) return;
  engine::Ref<UIEntry_GuildCraft> self(this);
  lobby->SendPkt_CraftSlotDatas([self](const UIPanel_GuildLobby::List<NetPacket::sNetApiGuildCraftSlotInfoT>& slots) {
    cGuildData* guild = guild::OwnGuild();
    if (!self || !guild) return;
    // Must come before the rows are handed over: each open cell reads its slot from the model
    // during its Setup.
    guild->SetupCraftData(slots);
    std::vector<UILoopScrollRect::Row> rows;
    int32_t number = 0;
    detail::ForEachRow(TableManager::guildCraftTable(), [&](const auto& row) {
      // Held in exactly the pointer type that the cell asks for when it reads its arguments.
      const std::shared_ptr<tbl::cGuildCraftTable_Record> r = row;
      // Slots are numbered from 1 in table order, counting only valid rows. The last value tells
      // the cell whether the slot is open.
      if (r) rows.push_back(UILoopScrollRect::Row{engine::Any(++number), engine::Any(r), engine::Any(IsSatisfiedCondition(*r))});
    });
    if (!self->_craftItems) return;
    if (rows.empty()) self->_craftItems->Clear();
    else self->_craftItems->InitItemSetupArguments(rows);
  });
}

void UIEntry_GuildCraft::ClearData() {
  // Empties the stored items and the craft slots in the model itself, so every view that reads
  // them is affected, not just this tab.
  if (cGuildData* g = guild::OwnGuild()) {
    g->InventoryDatas().Clear();
    g->CraftItemDatas().Clear();
  }
}

void UIEntry_GuildCraft::OnClickHistory() {
  UIPanel_GuildLobby* lobby = GcLobby();
  if (!lobby) return;
  engine::Ref<UIEntry_GuildCraft> self(this);
  lobby->SendPkt_CraftHistoryData(
      _isGainItem,
      [self](const UIPanel_GuildLobby::List<NetPacket::sNetApiHistoryInfoT>* list) {
        if (!self) return;
        // With a null list the lines held from before are shown again. A new list replaces them
        // completely, so no line appears twice.
        if (list) {
          self->_historyDatas.clear();
          self->_isGainItem = false;
          for (const auto& h : list->Items()) {
            if (!h) continue;
            // The server sends Unix seconds in UTC; the line shows the player's local time.
            const runtime::DateTime at =
                statedetail::UtcFromUnix(h->CreateTime, runtime::DateTime::UnixEpoch()).ToLocalTime();
            self->_historyDatas.push_back(
                runtime::Format("{0}  {1}", {at.ToString("MM/dd/yyyy HH:mm:ss"), GcItemName(h->ItemIdx)}));
          }
        }
        UIManager::OpenWindow<UIPopup_GuildCraftHistory>(engine::AnyList{engine::Any(self->_historyDatas)});
      },
      kGcListInterval);
}

void UIEntry_GuildCraft::OnClickStorage() {
  UIPanel_GuildLobby* lobby = GcLobby();
  if (!lobby) return;
  engine::Ref<UIEntry_GuildCraft> self(this);
  lobby->SendPkt_InventoryData(
      _isGainItem,
      [self](const UIPanel_GuildLobby::List<NetPacket::sNetApiGuildItemInfoT>* list) {
        if (!self) return;
        if (list) {
          if (cGuildData* g = guild::OwnGuild()) {
            // The new list replaces the old one, so items that have left the storage do not
            // linger. Entries are keyed by their unique id, and the count is narrowed to the 32
            // bits that sItemData holds.
            g->InventoryDatas().Clear();
            for (const auto& item : list->Items())
              if (item) g->InventoryDatas().Set(item->ItemUid, sItemData{item->ItemIdx, GcInt32(item->ItemCnt)});
          }
          self->_isGainItem = false;
        }
        // Opened in both cases, with the fresh items or with those already in the model.
        self->OpenWindowStoragePopup();
      },
      kGcListInterval);
}

void UIEntry_GuildCraft::OpenWindowStoragePopup() {
  cGuildData* g = guild::OwnGuild();
  if (!g) return;
  std::vector<std::pair<uint64_t, sItemData>> stored;
  for (const auto& [uid, item] : g->InventoryDatas()) stored.emplace_back(uid, item);
  // Puts the highest unique id first: 7, 12 and 9 become 12, 9, 7. The map's own order is not
  // relied on.
  std::stable_sort(stored.begin(), stored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  // Each row is an item icon's set-up: the item alone.
  std::vector<engine::AnyList> rows;
  const auto slotType = UIPopup_Common_UISlot::eSlotType::ITEM;
  for (const auto& [uid, item] : stored)
    rows.push_back(engine::AnyList{engine::Any(std::make_shared<cItemData>(uid, item.index, int64_t{item.count}))});
  // Trade ships come from a separate list and follow the items, each with a count of 1.
  for (const auto& ship : g->HaveShipList())
    if (ship) rows.push_back(engine::AnyList{engine::Any(std::make_shared<cItemData>(ship->_uid, ship->_itemIndex, int64_t{1}))});
  UIManager::OpenWindow<UIPopup_Common_UISlot>(engine::AnyList{
      engine::Any(slotType), engine::Any(TableManager::GetLocalizeString("UI_GUILD_STORAGE_TITLE")), engine::Any(rows)});
}

// ---- Recipe list ---------------------------------------------------------------------------

void UISlot_GuildCraftScrollItem::DeclareFields(engine::WidgetFields<UISlot_GuildCraftScrollItem>& f) {
  using S = UISlot_GuildCraftScrollItem;
  f.Field("_txtCraftName", &S::_txtCraftName);
  f.Field("_txtCraftLimitCnt", &S::_txtCraftLimitCnt);
  f.Field("_craftItemIcon", &S::_craftItemIcon);
  f.Field("_materialItems", &S::_materialItems);
  f.Field("_btnCraft", &S::_btnCraft);
  f.Field("_imgBlind", &S::_imgBlind);
  f.Field("_imgBlind/_txtNotice", &S::_txtNotice);
}

void UISlot_GuildCraftScrollItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_GuildCraftScrollItem> self(this);
  if (_btnCraft) _btnCraft->onClick().AddListener([self] {
      if (self) self->OnClickCraft();
    });
}

void UISlot_GuildCraftScrollItem::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<tbl::cCraftTable_Record> r;
  // Expects the craft slot and the recipe. The slot index is only kept for OnClickCraft, which
  // sends it along with the recipe.
  if (!args_ || args_->size() < 2 || !(*args_)[0].TryGet(_craftSlotIdx) || !(*args_)[1].TryGet(r) || !r) return;
  cGuildData* g = guild::OwnGuild();
  // Stays at 0 when the guild has no count for this recipe, which means it has not been registered
  // yet.
  int32_t registered = 0;
  if (g) g->CraftLimitItemDatas().TryGetValue(r->CRAFT_INDEX, registered);
  const auto result = detail::Row(TableManager::CraftResultTable(), r->CRAFT_INDEX, eCraftResultType::SUCCESS);
  if (!result) {
    MyDebug::LogError(runtime::Format("Not Found CraftResultTable Key : {0}", {r->CRAFT_INDEX}));
  } else {
    // Stored only once a success row is found; OnClickCraft looks the recipe up again by this
    // index.
    _craftIdx = r->CRAFT_INDEX;
    const auto item = detail::Row(TableManager::itemBasicTable(), result->ITEM_INDEX);
    if (!item) {
      MyDebug::LogError(runtime::Format("Not Found itemBasicTable Key : {0}", {result->ITEM_INDEX}));
    } else {
      if (_txtCraftName) _txtCraftName->SetText(TableManager::GetLocalizeString(item->ITEM_NAME_STRKEY));
      if (_txtCraftLimitCnt) {
        // A limit below 1 means unlimited, so no count is shown. Otherwise the reset type selects
        // the text, filled with the registered and allowed counts.
        if (r->CRAFT_LIMIT_COUNT < 1) {
          _txtCraftLimitCnt->SetText("");
        } else {
          const std::string key = runtime::Format("UI_GUILD_CRAFT_COUNT_{0}",
                                                  {std::string(EnumText(r->CRAFT_LIMIT_RESET_TYPE))});
          _txtCraftLimitCnt->SetText(TableManager::GetLocalizeString(key, {registered, r->CRAFT_LIMIT_COUNT}));
        }
      }
      if (_craftItemIcon)
        _craftItemIcon->Setup(engine::AnyList{engine::Any(std::make_shared<cItemData>(result->ITEM_INDEX, result->RESULT_MIN))});
    }
  }
  const int32_t level = g ? g->Level() : 0;
  // The level is tested before the limit, so a recipe blocked by both shows the level notice.
  // After that, a limit of 3 allows crafting at 2 registered and blocks it at 3, and a limit below
  // 1 does not block.
  if (r->CRAFT_REQUIRE_TYPE == eNetCraftRequireType::GUILD_LEVEL && level < r->CRAFT_REQUIRE_VALUE) {
    GcShown(_imgBlind.Get(), true);
    if (_txtNotice)
      _txtNotice->SetText(TableManager::GetLocalizeString("UI_GUILD_CRAFT_REQUIRE_GUILD_LEVEL_TEXT", {r->CRAFT_REQUIRE_VALUE}));
  } else if (r->CRAFT_LIMIT_COUNT < 1 || registered < r->CRAFT_LIMIT_COUNT) {
    GcShown(_imgBlind.Get(), false);
    if (_txtNotice) _txtNotice->SetText("");
  } else {
    GcShown(_imgBlind.Get(), true);
    if (_txtNotice) _txtNotice->SetText(TableManager::GetLocalizeString("ERRMSG_CRAFT_COUNT_LACK"));
  }
  const auto needs = guild::CraftNeeds(*r);
  for (size_t i = 0; i < guild::kCraftMaterials; ++i) {
    UISlot_ItemIcon* icon = _materialItems[i].Get();
    if (!icon) continue;
    // Uses the form with fixed slots, so an unused slot hides its own icon and the others keep
    // their places. A slot counts as used if it names a main or a common item.
    const bool used = needs[i].index > 0 || needs[i].common > 0;
    GcShown(icon, used);
    if (used) icon->Setup(engine::AnyList{engine::Any(std::make_shared<cItemData>(needs[i].index, needs[i].count))});
  }
}

void UISlot_GuildCraftScrollItem::OnClickCraft() {
  if (GcJoinedTooRecently()) return;
  const auto r = GcRecipe(_craftIdx);
  if (!r) return;
  cGuildData* g = guild::OwnGuild();
  const int32_t level = g ? g->Level() : 0;
  auto close = [] { UIManager::CloseWindow<UIPopup_GuildCraftList>(false); };
  // The level is checked again on the click, as the cell shows the state at the time of its Setup.
  if (r->CRAFT_REQUIRE_TYPE == eNetCraftRequireType::GUILD_LEVEL && level < r->CRAFT_REQUIRE_VALUE) {
    Utils::OpenMsg("UI_GUILD_CRAFT_REQUIRE_GUILD_LEVEL_TEXT", {r->CRAFT_REQUIRE_VALUE});
    close();
    return;
  }
  // Guild level is the only requirement handled here; for another kind the popup closes without
  // sending anything.
  if (r->CRAFT_REQUIRE_TYPE != eNetCraftRequireType::NONE && r->CRAFT_REQUIRE_TYPE != eNetCraftRequireType::GUILD_LEVEL) {
    close();
    return;
  }
  if (UIPanel_GuildLobby* lobby = GcLobby()) {
    const int64_t slot = _craftSlotIdx, craft = _craftIdx;
    lobby->SendPkt_RegisterCraftItem(slot, craft, [slot, craft] {
      // Raised on the reply, not on the click, so the slot's cell redraws after the server has
      // answered. The popup itself closes without waiting.
      if (EventManager* bus = EventManager::inst()) bus->OnGuildCraftItemRegisterEvent(slot, craft, nullptr);
    });
  }
  close();
}

void UIPopup_GuildCraftList::DeclareFields(engine::WidgetFields<UIPopup_GuildCraftList>& f) {
  using P = UIPopup_GuildCraftList;
  f.Field("_objToggleParent", &P::_objToggleParent);
  f.Field("_objToggleParent/_tglGuildItem", &P::_tglGuildItem);
  f.Field("_objToggleParent/_tglGuildShip", &P::_tglGuildShip);
  f.Field("_btnClose", &P::_btnClose);
  LoopListField(f, "_items", &P::_items, {"UISlot_GuildCraftScrollItem", {900, 700}});
}

void UIPopup_GuildCraftList::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_GuildCraftList> self(this);
  if (_btnClose) _btnClose->onClick().AddListener([self] {
      if (self) self->Back(std::nullopt);
    });
  // Changing tabs notifies both toggles, so only the one turned on fills the list. Before the
  // first Open has finished, _isReady keeps either from doing so.
  if (_tglGuildItem) _tglGuildItem->onValueChanged().AddListener([self](bool on) {
      if (self && on && self->_isReady) self->SetScrollUI(eType::ITEM);
    });
  if (_tglGuildShip) _tglGuildShip->onValueChanged().AddListener([self](bool on) {
      if (self && on && self->_isReady) self->SetScrollUI(eType::SHIP);
    });
}

VORN_OPEN_SHAPE(UIPopup_GuildCraftList, Opt<int64_t>)
void UIPopup_GuildCraftList::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_craftSlotIndex);
  const auto* contents = TableManager::contentsOpenTable();
  // The tabs are shown only when guild trade is open; otherwise the popup offers the item recipes
  // alone.
  const bool trade = contents && contents->IsOpenContents(eContentsType::GUILD_TRADE) == 1;
  GcShown(_objToggleParent.Get(), trade);
  // Set without notification because the next line fills the list; with it, a second opening would
  // fill the list twice.
  if (trade && _tglGuildItem) _tglGuildItem->SetIsOnWithoutNotify(true);
  SetScrollUI(eType::ITEM);
  _isReady = true;
}

// Despite its name this does not look at the craft count, which the cell handles. It accepts
// recipes with a known result that is not a trade ship and whose dates include the present time.
bool UIPopup_GuildCraftList::IsPossibleCraftLimit(const tbl::cCraftTable_Record& record) {
  const auto result = detail::Row(TableManager::CraftResultTable(), record.CRAFT_INDEX, eCraftResultType::SUCCESS);
  if (!result) return false;
  const auto item = detail::Row(TableManager::itemBasicTable(), result->ITEM_INDEX);
  if (!item || item->ITEM_TYPE_01 == eItemType::TRADE_SHIP) return false;
  return IsWithinDates(CraftRecipeFrom(record), runtime::DateTime::UtcNow());
}

bool UIPopup_GuildCraftList::IsShipCraftData(const tbl::cCraftTable_Record& record) {
  const auto result = detail::Row(TableManager::CraftResultTable(), record.CRAFT_INDEX, eCraftResultType::SUCCESS);
  if (!result) return false;
  const auto item = detail::Row(TableManager::itemBasicTable(), result->ITEM_INDEX);
  // Ship recipes are chosen by the item type of their result alone.
  return item && item->ITEM_TYPE_01 == eItemType::TRADE_SHIP;
}

void UIPopup_GuildCraftList::SetScrollUI(eType type) {
  std::vector<UILoopScrollRect::Row> rows;
  detail::ForEachRow(TableManager::CraftTable(), [&](const auto& row) {
    const std::shared_ptr<tbl::cCraftTable_Record> r = row;
    // The craft table also holds recipes of other categories, which are left out before the item
    // or ship test.
    if (!r || r->CATEGORY != eNetCraftCategoryType::GUILD) return;
    if (type == eType::ITEM ? IsPossibleCraftLimit(*r) : IsShipCraftData(*r))
      rows.push_back(UILoopScrollRect::Row{engine::Any(_craftSlotIndex), engine::Any(r)});
  });
  if (!_items) return;
  if (rows.empty()) _items->Clear();
  else _items->InitItemSetupArguments(rows);
}

// ---- Material input --------------------------------------------------------------------------

void UIPopup_GuildCraftRegisterMaterial::DeclareFields(engine::WidgetFields<UIPopup_GuildCraftRegisterMaterial>& f) {
  using P = UIPopup_GuildCraftRegisterMaterial;
  f.Field("_materials", &P::_materials);
  f.Field("_txtSelectItemName", &P::_txtSelectItemName);
  f.Field("_txtHaveItemCnt", &P::_txtHaveItemCnt);
  f.Field("_sliderInfo", &P::_sliderInfo);
  f.Field("_btnReset", &P::_btnReset);
  f.Field("_btnRegist", &P::_btnRegist);
  f.Field("_btnClose", &P::_btnClose);
}

void UIPopup_GuildCraftRegisterMaterial::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_GuildCraftRegisterMaterial> self(this);
  if (_btnReset) _btnReset->onClick().AddListener([self] {
      if (self) self->OnClickReset();
    });
  if (_btnRegist) _btnRegist->onClick().AddListener([self] {
      if (self) self->OnClickRegist();
    });
  if (_btnClose) _btnClose->onClick().AddListener([] { UIManager::CloseWindow<UIPopup_GuildCraftRegisterMaterial>(false); });
  rx::AddTo(EventManager::OnEventAsObservable<cGuildCraftMaterialRegisterEvent>(eEventType::USER_GUILD_CRAFTMATERIAL_REGISTER)
                .Subscribe([self](const auto& e) {
                  // Acts only for the slot on display, and only while the popup is showing.
                  if (!self || !e || !self->IsShow() || e->craftSlotIdx != self->_craftSlotIdx) return;
                  self->RedrawCounts();
                  const auto recipe = self->Recipe();
                  // Once everything is put in there is nothing left to do here, so the popup
                  // closes before the selection is refreshed.
                  if (recipe && guild::IsCraftComplete(guild::CraftEntryNeeds(*recipe), self->PutIn())) {
                    UIManager::CloseWindow<UIPopup_GuildCraftRegisterMaterial>(false);
                    return;
                  }
                  // The bag has changed, so the held counts are read again before UpdateViewInfo
                  // sets the slider's range from them. With no selection the index is -1, which
                  // yields no item and a disabled slider.
                  self->UpdateHaveMaterialItems(self->_prevMaterialIdx);
                  self->UpdateViewInfo();
                }),
            this);
}

std::shared_ptr<tbl::cCraftTable_Record> UIPopup_GuildCraftRegisterMaterial::Recipe() const { return GcRecipe(_craftIdx); }

// The counts stand in the same order as the list of needs without gaps. An unknown slot gives an
// empty list, which the callers read as nothing put in.
std::vector<int32_t> UIPopup_GuildCraftRegisterMaterial::PutIn() const {
  std::vector<int32_t> put;
  if (const auto data = GcSlotData(_craftSlotIdx))
    for (const auto& m : data->materialItems) put.push_back(m.count);
  return put;
}

void UIPopup_GuildCraftRegisterMaterial::RedrawCounts() {
  const auto recipe = Recipe();
  if (!recipe) return;
  const auto put = PutIn();
  for (size_t i = 0; i < _materials.size() && i < put.size(); ++i)
    if (UISlot_ItemIcon* icon = _materials[i].Get(); icon && icon->gameObject()->activeSelf())
      icon->SetCount(runtime::Format("{0}/{1}", {put[i], GcEntryNeed(*recipe, static_cast<int64_t>(i)).count}));
}

VORN_OPEN_SHAPE(UIPopup_GuildCraftRegisterMaterial, OneOf<Args<>, Args<int64_t, int64_t>>)
void UIPopup_GuildCraftRegisterMaterial::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  // Opened without arguments, the popup keeps the slot and craft it had before.
  if (args_ && args_->size() >= 2) {
    (*args_)[0].TryGet(_craftSlotIdx);
    (*args_)[1].TryGet(_craftIdx);
  }
  // Clears the previous selection before the icons are set up, so an earlier choice cannot be
  // registered for this slot.
  _prevMaterialIdx = -1;
  _registCnt = 0;
  _materialData.Reset();
  const auto data = GcSlotData(_craftSlotIdx);
  const auto recipe = Recipe();
  DataManager* dm = DataManager::inst();
  engine::Ref<UIPopup_GuildCraftRegisterMaterial> self(this);
  for (size_t i = 0; i < _materials.size(); ++i) {
    UISlot_ItemIcon* icon = _materials[i].Get();
    if (!icon) continue;
    if (!data || i >= data->materialItems.size()) {
      GcShown(icon, false);
      continue;
    }
    if (!recipe) return;
    const sItemData& put = data->materialItems[i];
    GcShown(icon, true);
    const auto position = static_cast<int32_t>(i);
    // Each icon reports its own position, which indexes the needs and the put counts alike.
    UISlot_ItemIcon::SelectCallback onSelect = [self, position](bool selected, const std::shared_ptr<cItemData>&) {
      if (self) self->OnSelectMaterial(position, selected);
    };
    icon->Setup(engine::AnyList{engine::Any(std::make_shared<cItemData>(put.index, int64_t{put.count})),
                                engine::Any(eInventoryMode::CraftRegist), engine::Any(false),
                                engine::Any(dm ? dm->LeaderCharData() : nullptr), engine::Any(onSelect)});
    // Written after Setup to replace the plain count with put/need, for example 4/10.
    icon->SetCount(runtime::Format("{0}/{1}", {put.count, GcEntryNeed(*recipe, static_cast<int64_t>(i)).count}));
  }
  if (!recipe) return;
  UpdateViewInfo();
}

void UIPopup_GuildCraftRegisterMaterial::Unselect(int32_t position) {
  if (position < 0 || static_cast<size_t>(position) >= _materials.size()) return;
  UISlot_ItemIcon* icon = _materials[static_cast<size_t>(position)].Get();
  // The icon is clicked only if it is selected, since a click on an unselected one would select
  // it.
  if (!icon || !icon->ItemData() || !icon->ItemData()->IsSelected || !icon->BtnSelect()) return;
  // Unselecting is done by clicking the icon's own button, so the icon updates its state and marks
  // itself. That click also reports back to OnSelectMaterial, which this flag tells to ignore it.
  _unselecting = true;
  icon->BtnSelect()->onClick().Invoke();
  _unselecting = false;
}

// Keeps at most one material chosen. A new choice releases the former one and loads what the bag
// holds for it; a second tap on the chosen icon clears the selection.
void UIPopup_GuildCraftRegisterMaterial::OnSelectMaterial(int32_t position, bool selected) {
  if (_unselecting) return;
  const auto recipe = Recipe();
  if (!recipe) return;
  const int64_t need = GcEntryNeed(*recipe, position).count;
  if (need < 0) return;
  const auto put = PutIn();
  const int64_t in = static_cast<size_t>(position) < put.size() ? put[static_cast<size_t>(position)] : 0;
  // Nothing more can be put into a complete entry, so the current choice remains as it is.
  if (in >= need) {
    // A complete material is not chosen: the tap that selected it undoes itself.
    if (selected) Unselect(position);
    return;
  }
  if (selected || _prevMaterialIdx != position) {
    const int32_t previous = _prevMaterialIdx;
    // With 0 chosen and a tap on 2, the index becomes 2 and icon 0 is released. On a first choice
    // the previous index is -1, which Unselect ignores.
    _prevMaterialIdx = position;
    if (previous != position) Unselect(previous);
    UpdateHaveMaterialItems(position);
  } else {
    if (_sliderInfo) _sliderInfo->SetInteractable(false);
    _prevMaterialIdx = -1;
    _materialData.Reset();
  }
  UpdateViewInfo();
}

// Every material is taken from the bag alike, the sixth and seventh too:
// a recipe that needs them could not be finished otherwise.
void UIPopup_GuildCraftRegisterMaterial::UpdateHaveMaterialItems(int32_t position) {
  const auto recipe = Recipe();
  if (!recipe) return;
  // Starts from an empty record, so an item that is not in the bag leaves its id and count unset
  // and nothing carries over from the last choice.
  sMaterialData m;
  m.slotOrder = position;
  DataManager* dm = DataManager::inst();
  if (dm) {
    const auto need = GcEntryNeed(*recipe, position);
    if (need.index >= 1)
      if (const auto item = dm->inventoryData().GetInvenItemByIndex(need.index)) {
        m.uid = item->Uid();
        m.count = item->StackCount();
      }
    if (need.common >= 1)
      if (const auto item = dm->inventoryData().GetInvenItemByIndex(need.common)) {
        m.commonUid = item->Uid();
        m.commonCnt = item->StackCount();
      }
  }
  _materialData = m;
  // OnClickRegist reads this state, so with neither material held it shows a message and sends
  // nothing.
  if (_sliderInfo) _sliderInfo->SetInteractable(m.count + m.commonCnt > 0);
}

void UIPopup_GuildCraftRegisterMaterial::UpdateViewInfo() {
  const auto recipe = Recipe();
  if (!recipe) return;
  const auto put = PutIn();
  auto putAt = [&](int32_t p) -> int64_t {
    return p >= 0 && static_cast<size_t>(p) < put.size() ? put[static_cast<size_t>(p)] : 0;
  };
  // After a registration the chosen material may have become complete. The selection is then
  // dropped, or the slider would offer a range of nothing.
  if (_prevMaterialIdx >= 0 && _materialData.slotOrder >= 0 &&
      putAt(_materialData.slotOrder) >= GcEntryNeed(*recipe, _materialData.slotOrder).count) {
    Unselect(_prevMaterialIdx);
    _materialData.Reset();
    _prevMaterialIdx = -1;
  }
  int64_t itemIdx = 0, need = 0;
  if (_materialData.slotOrder >= 0) {
    const auto n = GcEntryNeed(*recipe, _materialData.slotOrder);
    // Shows the main item's name and falls back to the common one when the entry has no main item.
    itemIdx = n.index >= 1 ? n.index : n.common;
    need = n.count;
  }
  int64_t most = 0;
  if (_materialData.uid != 0 || _materialData.commonUid != 0) {
    const int64_t held = _materialData.count + _materialData.commonCnt;
    if (_txtHaveItemCnt) _txtHaveItemCnt->SetText(Arvelin::Extensions::ToStringItemCount(held, int64_t{99999999}));
    // Limited by what is missing and by what is held, main and common together. With 10 needed and
    // 4 put in, 20 held gives 6 and 3 held gives 3.
    most = std::min(need - putAt(_materialData.slotOrder), held);
  } else if (_txtHaveItemCnt) {
    _txtHaveItemCnt->SetText("0");
  }
  if (_txtSelectItemName) _txtSelectItemName->SetText(itemIdx == 0 ? "" : GcItemName(itemIdx));
  if (!_sliderInfo) return;
  engine::Ref<UIPopup_GuildCraftRegisterMaterial> self(this);
  auto onCount = [self](int64_t c) {
    if (self) self->UpdateCraftRegisterCnt(c);
  };
  // With nothing to put in the count is 0; otherwise it starts at 1 and can rise to the limit. The
  // count is set here directly, so it is right even before the slider reports a change.
  if (most < 1) {
    _registCnt = 0;
    _sliderInfo->Setup(0, 1, 1, onCount);
  } else {
    _registCnt = 1;
    _sliderInfo->Setup(1, 1, most, onCount);
  }
}

// Clears only the choice in this popup. Materials already registered stay in the slot.
void UIPopup_GuildCraftRegisterMaterial::OnClickReset() {
  if (_prevMaterialIdx >= 0) {
    Unselect(_prevMaterialIdx);
    _prevMaterialIdx = -1;
  }
  _materialData.Reset();
  UpdateViewInfo();
}

void UIPopup_GuildCraftRegisterMaterial::OnClickRegist() {
  if (GcJoinedTooRecently()) return;
  // The slider's state stands for having something to put in, and it is tested before the
  // selection, which has its own message.
  if (!_sliderInfo || !_sliderInfo->Interactable()) {
    Utils::OpenMsg("ERRMSG_NOT_INPUT_MATERIALS");
    return;
  }
  if (_prevMaterialIdx < 0) {
    Utils::OpenMsg("ERRMSG_NOT_INPUT_MATERIALS_SELECT");
    return;
  }
  cGuildData* g = guild::OwnGuild();
  const int64_t max = GuildConst::NumberOr(eGuildConst::GUILD_CRAFT_GAIN_POINT_MAX, 0);
  // Materials can still be given once the daily maximum is reached, but the player is asked first:
  // with a maximum of 100, a total of 99 registers at once and 100 opens the dialog.
  if (g && g->TodayCraftPoint() < max) {
    RegisterCraftMaterial();
    return;
  }
  engine::Ref<UIPopup_GuildCraftRegisterMaterial> self(this);
  GcOpenDialog("ERRMSG_GUILD_CRAFT_GAIN_POINT_MAX", [self] {
    if (self) self->RegisterCraftMaterial();
  });
}

void UIPopup_GuildCraftRegisterMaterial::RegisterCraftMaterial() {
  UIPanel_GuildLobby* lobby = GcLobby();
  if (!lobby) return;
  // The slider yields one number; the split turns it into the two counts the request needs. Both
  // parts are sent, with a count of 0 for the one that is not used.
  const guild::CraftSplit split = guild::SplitCraftInput(_registCnt, _materialData.count, _materialData.commonCnt);
  auto main = std::make_shared<NetPacket::sNetItemUidCntT>();
  main->ItemUid = _materialData.uid;
  main->ItemCnt = split.main;
  auto common = std::make_shared<NetPacket::sNetItemUidCntT>();
  common->ItemUid = _materialData.commonUid;
  common->ItemCnt = split.common;
  const int64_t slot = _craftSlotIdx;
  // Copied now because the selection may have changed when the reply arrives, and the event must
  // name the material that was sent.
  const int32_t position = _prevMaterialIdx;
  lobby->SendPkt_RegisterCraftMaterial(slot, _craftIdx, main, common,
                                       [slot, position](const NetPacket::C2S::sNetRecv_GuildCraftResourceAddT& r) {
                                         if (EventManager* bus = EventManager::inst())
                                           bus->OnGuildCraftMaterialRegisterEvent(slot, GcInt32(r.Point),
                                                                                  position,
                                                                                  GcInt32(r.NowItemCnt));
                                       });
}

// ---- History -----------------------------------------------------------------------------------

void UISlot_GuildCraftHistoryScrollItem::DeclareFields(engine::WidgetFields<UISlot_GuildCraftHistoryScrollItem>& f) {
  f.Field("_txtHistory", &UISlot_GuildCraftHistoryScrollItem::_txtHistory);
}

void UISlot_GuildCraftHistoryScrollItem::Setup(const engine::AnyArgs& args_) {
  std::string line;
  // An argument of another type leaves the old line in place.
  if (args_ && !args_->empty() && (*args_)[0].TryGet(line) && _txtHistory) _txtHistory->SetText(line);
}

void UIPopup_GuildCraftHistory::DeclareFields(engine::WidgetFields<UIPopup_GuildCraftHistory>& f) {
  LoopListField(f, "_items", &UIPopup_GuildCraftHistory::_items, {"UISlot_GuildCraftHistoryScrollItem", {800, 700}});
  f.Field("_btnClose", &UIPopup_GuildCraftHistory::_btnClose);
}

void UIPopup_GuildCraftHistory::Awake() {
  Arvelin::UIPopup::Awake();
  if (_btnClose) _btnClose->onClick().AddListener([] { UIManager::CloseWindow<UIPopup_GuildCraftHistory>(false); });
}

VORN_OPEN_SHAPE(UIPopup_GuildCraftHistory, Opt<std::vector<std::string>>)
void UIPopup_GuildCraftHistory::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  std::vector<std::string> lines;
  // Without usable lines the list stays empty and is cleared below, so a previous opening's
  // history does not remain visible.
  if (args_ && !args_->empty()) (*args_)[0].TryGet(lines);
  if (!_items) return;
  std::vector<UILoopScrollRect::Row> rows;
  for (auto& l : lines) rows.push_back(UILoopScrollRect::Row{engine::Any(std::move(l))});
  if (rows.empty()) _items->Clear();
  else _items->InitItemSetupArguments(rows);
}

// ---- Templates -----------------------------------------------------------------------------------

namespace guild_craft_types {
VORN_REGISTER_TYPE(UISlot_GuildCraftRegisterScrollItem)
VORN_REGISTER_TYPE(UISlot_GuildCraftScrollItem)
VORN_REGISTER_TYPE(UIPopup_GuildCraftList)
VORN_REGISTER_TYPE(UIPopup_GuildCraftRegisterMaterial)
VORN_REGISTER_TYPE(UISlot_GuildCraftHistoryScrollItem)
VORN_REGISTER_TYPE(UIPopup_GuildCraftHistory)
}  // namespace guild_craft_types

// Registers how each cell and popup is put together. The parts of the icons are built before the
// layout step, which can then arrange them.
void RegisterGuildCraftTemplates() {
  engine::Templates::RegisterDefault<UISlot_GuildCraftRegisterScrollItem>(
      {}, [](engine::TemplateContext&, UISlot_GuildCraftRegisterScrollItem& s) {
        GcBuildIcons(s._materials);
        // Open slots start uncovered. UpdateViewInfo reads this same state when it decides whether
        // a finished item can be collected.
        GcShown(s._imgBlind.Get(), false);
        LayOutPartsInCell(s.transform());
      });
  engine::Templates::RegisterDefault<UISlot_GuildCraftScrollItem>(
      {}, [](engine::TemplateContext&, UISlot_GuildCraftScrollItem& s) {
        GcBuildIcons(s._materialItems);
        LayOutPartsInCell(s.transform());
        // Each icon on its place whole, its select button over its marks.
        if (s._craftItemIcon) FillWithItsParts(s._craftItemIcon->transform());
        for (auto& icon : s._materialItems)
          if (icon) FillWithItsParts(icon->transform());
      });
  engine::Templates::RegisterDefault<UISlot_GuildCraftHistoryScrollItem>(
      {}, [](engine::TemplateContext&, UISlot_GuildCraftHistoryScrollItem& s) { LayOutPartsInCell(s.transform()); });
  RegisterWindowTemplate<UIPopup_GuildCraftList>([](engine::TemplateContext& t, UIPopup_GuildCraftList& w) {
    BuildTabSet(*t.Child("_objToggleParent"), {w._tglGuildItem.Get(), w._tglGuildShip.Get()}, std::nullopt);
    LayOutPartsOnGrid(w.transform());
  });
  RegisterWindowTemplate<UIPopup_GuildCraftRegisterMaterial>([](engine::TemplateContext&, UIPopup_GuildCraftRegisterMaterial& w) {
    GcBuildIcons(w._materials);
    // Usable once a held material is chosen.
    if (w._sliderInfo) w._sliderInfo->SetInteractable(false);
    LayOutPartsOnGrid(w.transform());
  });
  RegisterWindowTemplate<UIPopup_GuildCraftHistory>(
      [](engine::TemplateContext&, UIPopup_GuildCraftHistory& w) { LayOutPartsOnGrid(w.transform()); });
}

}  // namespace VORN
