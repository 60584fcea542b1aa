/*
 * Requests the arena history, lists it in reusable rows and lets a row start a replay or open its
 * damage report. UIEntry_PvpBattleReport::Setup sends the request; the reply copies the model's
 * reports in reverse, activates the list and hands them to the rows. A row keeps its current
 * report in _info, which its buttons read at the moment of the tap. Callbacks that may run later
 * hold an engine::Ref to their widget and test it first, because the widget can be gone by then.
 * ClickReplay passes a chain of checks before cArenaData takes over.
 */
#include "ui/screens/arena/ArenaBattleReports.h"

#include <string>

#include "engine/ui/Templates.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/RichTextEscape.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/models/cPartyData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/screens/arena/ArenaRankWidgets.h"
#include "ui/screens/arena/ArenaUi.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "world/manager/WorldManager.h"

namespace VORN {

namespace arena_report_types {
VORN_REGISTER_TYPE(UISlot_PvPBattleReportListItem)
VORN_REGISTER_TYPE(UIEntry_PvpBattleReport)
}  // namespace arena_report_types

namespace {

using TM = TableManager;
using Report = std::shared_ptr<cArenaData::BattleReport>;

// Shared by the list and the row template so the two agree in width. At 140 high, and without
// spacing, a 600-high list fits four whole rows and part of a fifth.
constexpr float kReportRowWidth = 900.0f;
constexpr float kReportRowHeight = 140.0f;

}  // namespace

// ---- Row ------------------------------------------------------------------------------------

void UISlot_PvPBattleReportListItem::DeclareFields(engine::WidgetFields<UISlot_PvPBattleReportListItem>& f) {
  using S = UISlot_PvPBattleReportListItem;
  f.Field("_winIcon", &S::_winIcon);
  f.Field("_dayTime", &S::_dayTime);
  f.Field("_versus", &S::_versus);
  f.Field("_name", &S::_name);
  f.Field("_power", &S::_power);
  f.Field("_point", &S::_point);
  f.Field("_slots", &S::_slots);
  f.Field("_rePlayBtn", &S::_rePlayBtn);
  f.Field("_damageReportBtn", &S::_damageReportBtn);
}

// Wiring is done once here and not in Setup, which runs again whenever the row is given another
// report.
void UISlot_PvPBattleReportListItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_PvPBattleReportListItem> self(this);
  // Both buttons act on the report the row shows now.
  arena_ui::OnClick(_rePlayBtn.Get(), [self] {
    if (self) self->ClickReplay();
  });
  arena_ui::OnClick(_damageReportBtn.Get(), [self] {
    // The history record can be absent, so it is tested along with the row and the model before
    // being dereferenced.
    cArenaData* arena = arena_ui::Model();
    if (self && arena && self->_info && self->_info->GetHistoryData())
      arena->OpenBattleReportWindow(*self->_info->GetHistoryData());
  });
  // The returned handle is kept in _renamed so that OnDestroy can end the subscription.
  _renamed = EventManager::OnEventAsObservable<cFamilyChangeNameEvent>(eEventType::USER_FAMILY_CHANGE_NAME)
                 .Subscribe([self](const std::shared_ptr<cFamilyChangeNameEvent>& e) {
                   if (!self || !e || !self->_name || !self->gameObject()->activeInHierarchy()) return;
                   // Rows are matched by the name on display, which Setup wrote in escaped form,
                   // so the old name must be escaped the same way before comparing. A row showing
                   // "Ann" follows a change from "Ann" to "Bea"; rows with another name stay as
                   // they are.
                   if (self->_name->text() != EscapeRichText(e->_prevName)) return;
                   self->_name->SetText(EscapeRichText(e->_changeName));
                 });
}

void UISlot_PvPBattleReportListItem::OnDestroy() {
  // Ends the subscription before the base class tears down, so no further rename event reaches
  // this row.
  _renamed.Dispose();
  Arvelin::UISlot::OnDestroy();
}

// Missing arguments, or a first argument of another type, leave the row as it was. A null report
// of the right type does go through and clears _info.
void UISlot_PvPBattleReportListItem::Setup(const engine::AnyArgs& args_) {
  Report info;
  if (args_ && !args_->empty() && (*args_)[0].TryGet(info)) Setup(std::move(info));
}

void UISlot_PvPBattleReportListItem::Setup(Report info) {
  _info = std::move(info);
  // For a null report the labels are left alone, but both buttons do nothing, since their handlers
  // test _info.
  if (!_info) return;
  const bool won = _info->IsWin();
  engine::Ref<UISlot_PvPBattleReportListItem> self(this);
  // An icon that lands after the row was reused for another report is dropped.
  UIManagerSprites::LoadSprite(kPvPIconAtlas, won ? "SPR_Icon_PvP_Win" : "SPR_Icon_PvP_Lose",
                               [self, shown = _info](engine::Sprite* s) {
                                 // The comparison is by pointer, so another object for the same
                                 // battle counts as a different report. Capturing the shared
                                 // pointer keeps the old report alive until the load ends, so its
                                 // address cannot be taken by a new one meanwhile.
                                 if (self && self->_winIcon && s && self->_info == shown) self->_winIcon->SetSprite(s);
                               });
  arena_ui::Label(_versus.Get(),
                  TM::GetLocalizeString(won ? "UI_PVP_BATTLE_RECORD_ATTACK_WIN" : "UI_PVP_BATTLE_RECORD_ATTACK_LOSE"));
  arena_ui::Label(_dayTime.Get(), _info->PlayTimeString());
  // Escaping makes markup characters in a player's name appear as plain text; the rename handler
  // in Awake relies on this same form.
  arena_ui::Label(_name.Get(), EscapeRichText(_info->FamilyName()));
  // N0 groups the digits and drops decimals, so 1234567 reads 1,234,567.
  arena_ui::Label(_power.Get(), runtime::Format("{0:N0}", {_info->BattlePower()}));
  arena_ui::Label(_point.Get(), TM::GetLocalizeString("UI_PVP_BATTLE_RECORD_WIN_POINT",
                                                      {runtime::Format("{0:N0}", {_info->Point()})}));
  // Runs over the slots, not the heroes: with two heroes, slots 0 and 1 get them and slot 2 gets
  // nullptr, instead of being passed over with the former report's hero. Heroes beyond the last
  // slot are not shown.
  for (size_t i = 0; i < _slots.size(); ++i)
    if (_slots[i]) _slots[i]->Setup(i < _info->CharList.size() ? _info->CharList[i] : nullptr);
  const auto* open = TM::contentsOpenTable();
  // A missing table counts as closed, and so does any answer other than 1. ClickReplay reads this
  // state back to decide whether to refuse.
  if (_rePlayBtn) _rePlayBtn->SetIsDisabledState(!open || open->IsOpenContents(eContentsType::PVP_REPLAY) != 1);
}

// The checks run in order and the first that fails ends the call, so a player in a party outside a
// city sees just the city message.
void UISlot_PvPBattleReportListItem::ClickReplay() {
  DataManager* dm = DataManager::inst();
  cArenaData* arena = arena_ui::Model();
  if (!dm || !arena || !_info) return;
  // A second tap while the replay opens is not a second replay.
  if (arena->IsReplayUnderway()) return;
  // A replay starts only from a city; a map without a record passes.
  const auto map = detail::Row(TM::mapBasicTable(), dm->CurMapIndex());
  if (map && map->AREA_TYPE != eNetAreaType::ZONE_CITY) {
    Utils::OpenMsg("UI_PVP_BATTLE_REPLAY_NOT");
    return;
  }
  // The disabled state is tested here as well, so that a tap arriving on a closed replay gets an
  // explanation.
  if (_rePlayBtn && _rePlayBtn->IsDisabledState()) {
    Utils::OpenMsg("ERRMSG_DUNGEON_NOT_OPEN_MENU");
    return;
  }
  if (dm->PartyData().HasParty()) {
    Utils::OpenMsg("ERRMSG_PVP_PARTY_NOT_ENTRY");
    return;
  }
  // Movement is stopped before the replay is prepared; without a world manager this step is
  // skipped.
  if (WorldManager* world = WorldManager::inst()) world->AllMoveStop();
  arena->PrepareReplay(_info->GetHistoryData());
}

// ---- List -----------------------------------------------------------------------------------

void UIEntry_PvpBattleReport::DeclareFields(engine::WidgetFields<UIEntry_PvpBattleReport>& f) {
  f.Field("_closeBtn", &UIEntry_PvpBattleReport::_closeBtn);
  f.Field("_desc", &UIEntry_PvpBattleReport::_desc);
}

engine::Routine UIEntry_PvpBattleReport::Start() {
  engine::Ref<UIEntry_PvpBattleReport> self(this);
  // Closing deactivates the list without destroying it, so a later Setup can fill and show it
  // again.
  arena_ui::OnClick(_closeBtn.Get(), [self] {
    if (self) self->gameObject()->SetActive(false);
  });
  // The co_return makes this function a coroutine, which its Routine return type calls for; there
  // is nothing to wait for.
  co_return;
}

void UIEntry_PvpBattleReport::Setup(const engine::AnyArgs&) {
  cArenaData* arena = arena_ui::Model();
  if (!arena) return;
  engine::Ref<UIEntry_PvpBattleReport> self(this);
  // The reply may arrive after the list or the model has gone, so both are looked at afresh inside
  // the callback and not carried over from the call.
  arena->SendPk_ArenaHistory([self] {
    cArenaData* model = arena_ui::Model();
    if (!self || !model) return;
    // Reports stored as 1, 2, 3 are listed as 3, 2, 1. The list keeps its own vector of shared
    // pointers, so refilling the model's container does not disturb the rows.
    self->_reports.assign(model->BattleReports.rbegin(), model->BattleReports.rend());
    self->gameObject()->SetActive(true);
    self->InitItemSetupArguments(self->_reports);
  });
  // Set right away, without waiting for the reply, from the count the model holds at this moment.
  arena_ui::Label(_desc.Get(), TM::GetLocalizeString("UI_PVP_BATTLE_RECORD_LIMITLIST",
                                                     {std::to_string(arena->SeasonResultCount())}));
}

// ---- Templates ------------------------------------------------------------------------------

UIEntry_PvpBattleReport* BuildBattleReportList(engine::TemplateContext& t, const std::string& path) {
  auto* list = BuildLoopList<UIEntry_PvpBattleReport>(
      t, path, {"UISlot_PvPBattleReportListItem", {kReportRowWidth, 600.0f}});
  // The list's own parts sit above its rows, clear of the viewport.
  const float top = engine::EnsureRectTransform(list->gameObject())->sizeDelta().y * 0.5f + 40.0f;
  float x = 0.0f;
  // The two parts have different types, so both are cast to Component to share one initializer
  // list.
  for (engine::Component* part : {static_cast<engine::Component*>(list->_closeBtn.Get()),
                                  static_cast<engine::Component*>(list->_desc.Get())}) {
    if (!part) continue;
    auto* rt = engine::EnsureRectTransform(part->gameObject());
    rt->SetSizeDelta({120.0f, 60.0f});
    rt->SetAnchoredPosition({x, top});
    // Moves on only past a part that exists: the button lies at 0 and the text at 160, leaving 40
    // between parts 120 wide. Without the button the text takes 0.
    x += 160.0f;
  }
  return list;
}

void RegisterArenaReportTemplates() {
  arena_ui::RegisterRow<UISlot_PvPBattleReportListItem>(kReportRowWidth, kReportRowHeight,
                                                        [](UISlot_PvPBattleReportListItem& row) {
                                                          LayOutPartsInCell(row.transform());
                                                          LetTapsThroughMarks(row.transform());
                                                        });
}

}  // namespace VORN
