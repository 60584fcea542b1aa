/*
 * Shows a running guild battle by mixing two sources: snapshots read from the battle model, and
 * events that move single bars or labels in between. Opening and data refreshes push a whole team
 * into its panel through Setup, after which the panel remembers only the guild's uid and looks the
 * team up again when needed. Tower bars are created while the template is bound, keyed by monster
 * index, so updates can find them later. HP reaches a panel along two routes, the tower state
 * event it hears itself and the pawn status event that the popup filters and forwards.
 */
#include "ui/screens/guildbattle/UIPopup_GvGHUD.h"

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/Transform.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "shell/EventManager.h"
#include "shell/RichTextEscape.h"
#include "shell/UISettings.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/hud/control/UIEntry_MonsterHp.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/team/UIEntry_BuffItem.h"
#include "ui/screens/guildbattle/GuildBattleRules.h"
#include "ui/screens/guildbattle/GuildBattleUi.h"
#include "ui/screens/guildbattle/UIEntry_GuildBattleNoticeMessage.h"
#include "ui/screens/guildbattle/UIEntry_GvGHUDMemberList.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

namespace gvg_hud_types {
VORN_REGISTER_TYPE(UISlot_GuildBattleTowerHpBar)
VORN_REGISTER_TYPE(UIEntry_GvGHUDTeamInfo)
VORN_REGISTER_TYPE(UIPopup_GvGHUD)
}  // namespace gvg_hud_types

// A static flag, so it can be asked without a window instance; Open raises it and Close lowers it.
bool UIPopup_GvGHUD::IsOpenedUI = false;

namespace {

using TeamInfo = cGuildBattleData::cTeamInfo;
// A team panel holds at most this many tower bars.
constexpr size_t kMaxTowerBars = 8;

// Hands out a copy of the stored shared_ptr, which keeps the pawn's data alive while the caller
// uses it. The result is null when there is no data manager or the id is unknown, so callers test
// it first.
std::shared_ptr<cMatePawnData> MateData(int32_t pawnId) {
  DataManager* dm = DataManager::inst();
  if (!dm) return nullptr;
  const auto* found = dm->MatePawnDatas().Find(pawnId);
  return found ? *found : nullptr;
}

}  // namespace

// ---- Tower row ------------------------------------------------------------------------------

void UISlot_GuildBattleTowerHpBar::DeclareFields(engine::WidgetFields<UISlot_GuildBattleTowerHpBar>& f) {
  f.Field("_Slider", &UISlot_GuildBattleTowerHpBar::_Slider);
  f.Field("_txtHpRatio", &UISlot_GuildBattleTowerHpBar::_txtHpRatio);
}

float UISlot_GuildBattleTowerHpBar::CaclHpRatio(int64_t curHp, int64_t maxHp) {
  return guild_battle::HpRatio(curHp, maxHp);
}

// Slider and text are fed from one ratio, so they cannot disagree. Either widget may be absent.
void UISlot_GuildBattleTowerHpBar::SetUpHpBar(int64_t curHp, int64_t maxHp) {
  const float r = CaclHpRatio(curHp, maxHp);
  if (_Slider) _Slider->SetValueWithoutNotify(r);
  if (_txtHpRatio) _txtHpRatio->SetText(guild_battle::HpRatioText(r));
}

// ---- Team panel -----------------------------------------------------------------------------

void UIEntry_GvGHUDTeamInfo::DeclareFields(engine::WidgetFields<UIEntry_GvGHUDTeamInfo>& f) {
  using E = UIEntry_GvGHUDTeamInfo;
  f.Field("_txtCount", &E::_txtCount);
  f.Field("_txtName", &E::_txtName);
  f.Field("_txtTowerCount", &E::_txtTowerCount);
  f.Field("_ImgHpBar", &E::_ImgHpBar);
  f.Field("_ImgHpBarSlider", &E::_ImgHpBarSlider);
  f.Field("_ImgGuildMarkBg", &E::_ImgGuildMarkBg);
  f.Field("_ImgGuildMark", &E::_ImgGuildMark);
  f.Field("_NexusHpShieldObject", &E::_NexusHpShieldObject);
}

// Called by the field factory in UIPopup_GvGHUD::DeclareFields. Clearing the list drops the
// references only; it does not destroy bar objects made by an earlier call.
void UIEntry_GvGHUDTeamInfo::BuildTowerBars(eNetInfluenceType team) {
  // The battle map's towers: one bar per tower row of the side, in table order.
  _TowerHpBar.clear();
  detail::ForEachRow(TableManager::monsterBasicTable(), [&](const std::shared_ptr<tbl::cMonsterBasicTable_Record>& r) {
    // This return leaves the lambda for one row only; the scan goes on with the next row.
    if (!r || r->UNIT_TYPE != eNetMonsterUnitType::TOWER || r->INFLUENCE_TYPE != team) return;
    // Once eight bars exist, a ninth matching row is passed over and its later HP updates find no
    // bar.
    if (_TowerHpBar.size() >= kMaxTowerBars) return;
    engine::GameObject* go = engine::GameObject::Create("_TowerHpBar_" + std::to_string(_TowerHpBar.size()));
    go->AddComponent<engine::RectTransform>();
    go->transform()->SetParent(transform(), false);
    // MONSTER_INDEX is the key that UpdateTowerHpBar compares with, so it has to be stored with
    // the slider.
    _TowerHpBar.push_back({r->MONSTER_INDEX, go->AddComponent<engine::Slider>()});
  });
}

void UIEntry_GvGHUDTeamInfo::Awake() {
  Arvelin::UIEntry::Awake();
  // The callbacks hold a Ref and test it before use, since an event may arrive when the panel is
  // already gone.
  engine::Ref<UIEntry_GvGHUDTeamInfo> self(this);
  // The event's content is not used; the new total is read back from the model by this panel's
  // uid.
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::GUILD_BATTLE_UPDATE_KILL_COUNT).Subscribe([self](const auto&) {
    cGuildBattleData* model = guild_battle::BattleModel();
    if (!self || !model) return;
    if (TeamInfo* team = model->FindTeamInfo(self->_GuildUid)) self->SetTotalKillCount(team->TotalKillCount());
  }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cGvGUpdateTowerStateEvent>(eEventType::GUILD_BATTLE_UPDATE_TOWER_STATE)
                .Subscribe([self](const std::shared_ptr<cGvGUpdateTowerStateEvent>& e) {
                  // Both team panels receive each tower event, so the uid decides which of them
                  // acts on it.
                  if (!self || !e || e->guildUid != self->_GuildUid) return;
                  self->UpdateTowerHpBar(e->_CurHp, e->_MaxHp, e->_TowerTableIdx);
                  // Runs after the bar update because that step may switch the shield on, and the
                  // model's view of the towers must have the last word. When the last tower falls,
                  // its bar goes to 0 and this call then hides the shield.
                  self->CheckAllDeadTower();
                }),
            this);
}

void UIEntry_GvGHUDTeamInfo::OnDestroy() {
  StopMarkLoads();
  Arvelin::UIEntry::OnDestroy();
}

// Used before new loads and on destruction. Without it, a slow load for the former guild could
// finish late and paint over the mark of the present one.
void UIEntry_GvGHUDTeamInfo::StopMarkLoads() {
  if (_LoadGuildMarkCo.IsRunning()) UIManager::StopCor(_LoadGuildMarkCo);
  if (_LoadGuildMarkBgCo.IsRunning()) UIManager::StopCor(_LoadGuildMarkBgCo);
  // Resetting the handles means a second call finds nothing running and does nothing.
  _LoadGuildMarkCo = {};
  _LoadGuildMarkBgCo = {};
}

// Gives the tower bars and the shield a known start. Setup does not touch the tower bars, so they
// stay at zero until a tower or pawn update arrives.
void UIEntry_GvGHUDTeamInfo::InItHudData() {
  for (auto& bar : _TowerHpBar)
    if (bar._Slider) bar._Slider->SetValueWithoutNotify(0.0f);
  guild_battle::ShowPart(_NexusHpShieldObject.Get(), false);
}

void UIEntry_GvGHUDTeamInfo::Setup(const engine::AnyArgs& args_) {
  TeamArg arg;
  // Missing arguments, an empty list and a first argument of another type all end up as a null
  // team.
  TeamInfo* team = args_ && !args_->empty() && (*args_)[0].TryGet(arg) ? arg.team : nullptr;
  if (!team) {
    guild_battle::SetLabel(_txtCount, "");
    guild_battle::SetLabel(_txtName, "");
    return;
  }
  // Stored before the rest because the tint and nexus lookups below, and the event handlers, all
  // work from this uid. The team pointer itself is not kept after the call.
  _GuildUid = team->GuildUid();
  SetTotalKillCount(team->TotalKillCount());
  // Guild names are free text, so they are escaped to stop markup characters in a name from being
  // read as rich text.
  guild_battle::SetLabel(_txtName, EscapeRichText(team->GuildName()));
  StopMarkLoads();
  engine::Ref<UIEntry_GvGHUDTeamInfo> self(this);
  // Takes a pointer to member, so one lambda serves both images. The image is looked up when the
  // load finishes, not when it starts, and is shown only once it has its sprite and colour.
  const auto paint = [self](engine::Ref<engine::Image> UIEntry_GvGHUDTeamInfo::*part) {
    return [self, part](engine::Sprite* sprite, const engine::Color& color) {
      if (!self || !(self.Get()->*part)) return;
      engine::Image* image = (self.Get()->*part).Get();
      image->SetSprite(sprite);
      image->SetColor(color);
      image->gameObject()->SetActive(true);
    };
  };
  // Both images are hidden before the loads start, so the previous guild's mark is not seen
  // meanwhile. Hiding them afterwards could undo a callback that had already run.
  guild_battle::ShowPart(_ImgGuildMark.Get(), false);
  guild_battle::ShowPart(_ImgGuildMarkBg.Get(), false);
  _LoadGuildMarkCo = UIManagerSprites::LoadGuildMarkIcon(team->GuildMark(), paint(&UIEntry_GvGHUDTeamInfo::_ImgGuildMark));
  _LoadGuildMarkBgCo =
      UIManagerSprites::LoadGuildMarkBG(team->GuildMark(), paint(&UIEntry_GvGHUDTeamInfo::_ImgGuildMarkBg));
  cGuildBattleData* model = guild_battle::BattleModel();
  if (model) {
    const TeamInfo* mine = model->MyTeamInfo();
    const auto& target = model->TargetGuildInfo();
    // Stays null when the guild is neither the player's own nor the target, and then the bar and
    // the count keep the colours they have.
    const engine::Color* tint = nullptr;
    if (mine && mine->GuildUid() == _GuildUid) tint = &UISettings::GVG_GUILD_NAME_COLOR_BLUE();
    else if (target && target->_GuildUid == _GuildUid) tint = &UISettings::GVG_GUILD_NAME_COLOR_RED();
    if (tint) {
      if (_ImgHpBar) _ImgHpBar->SetColor(*tint);
      if (_txtCount) _txtCount->SetColor(*tint);
    }
  }
  // The tower events do not rewrite this number; it follows the model when Setup runs again, for
  // example through RefreshTeams.
  guild_battle::SetLabel(_txtTowerCount, std::to_string(team->LiveTowerCnt()));
  // Gives the nexus bar its first value from the pawn's current HP. If that pawn is not known yet,
  // the bar is left as it is until a status event reports it.
  if (model)
    if (TeamInfo* found = model->FindTeamInfo(_GuildUid))
      if (const auto nexus = MateData(found->NexusPawnID())) UpdateNexusHpBar(nexus->Hp(), nexus->HpMax());
}

void UIEntry_GvGHUDTeamInfo::SetTotalKillCount(int64_t count) { guild_battle::SetLabel(_txtCount, guild_battle::TwoDigits(count)); }

float UIEntry_GvGHUDTeamInfo::CaclHpRatio(int64_t curHp, int64_t maxHp) { return guild_battle::HpRatio(curHp, maxHp); }

// Sets the slider without notifying, so showing HP does not fire the slider's change listeners.
void UIEntry_GvGHUDTeamInfo::UpdateNexusHpBar(int64_t curHp, int64_t maxHp) {
  if (_ImgHpBarSlider) _ImgHpBarSlider->SetValueWithoutNotify(CaclHpRatio(curHp, maxHp));
}

// Reached both from the tower state event and from UpdateMatePawnHp. An index without a bar
// changes nothing.
void UIEntry_GvGHUDTeamInfo::UpdateTowerHpBar(int64_t curHp, int64_t maxHp, int64_t tableIdx) {
  for (auto& bar : _TowerHpBar) {
    if (bar._TableIndex != tableIdx) continue;
    if (curHp != 0) {
      // A tower with HP left means the nexus is still shielded, so the shield is switched on here
      // if it was off. This method does not hide it; that is left to CheckAllDeadTower.
      if (_NexusHpShieldObject && !_NexusHpShieldObject->gameObject()->activeSelf()) guild_battle::ShowPart(_NexusHpShieldObject.Get(), true);
      if (bar._Slider) bar._Slider->SetValueWithoutNotify(CaclHpRatio(curHp, maxHp));
    } else if (bar._Slider) {
      bar._Slider->SetValueWithoutNotify(0.0f);
    }
    // The first bar with the index takes the update, and the search ends there.
    return;
  }
}

// Sets the shield both ways from the model: shown while some sub tower lives, hidden when all are
// dead. Without a model or a matching team it stays as it is.
void UIEntry_GvGHUDTeamInfo::CheckAllDeadTower() {
  cGuildBattleData* model = guild_battle::BattleModel();
  if (!model) return;
  if (TeamInfo* team = model->FindTeamInfo(_GuildUid)) guild_battle::ShowPart(_NexusHpShieldObject.Get(), !team->IsAllDeadSubTower());
}

// ---- HUD --------------------------------------------------------------------------------------

void UIPopup_GvGHUD::DeclareFields(engine::WidgetFields<UIPopup_GvGHUD>& f) {
  using P = UIPopup_GvGHUD;
  f.Field("_BaseImgRectTr", &P::_BaseImgRectTr);
  f.Field("_btnHome", &P::_btnHome);
  // Builds a field factory for one side. The side is captured by value because the factory runs
  // later, when the template is bound, and the tower bars are made at that moment.
  const auto team = [](eNetInfluenceType side) {
    return std::function<UIEntry_GvGHUDTeamInfo*(engine::TemplateContext&, const std::string&)>(
        [side](engine::TemplateContext& t, const std::string& path) {
          auto* panel = t.Widget<UIEntry_GvGHUDTeamInfo>(path);
          panel->BuildTowerBars(side);
          return panel;
        });
  };
  f.Field("_TeamA_Hud", &P::_TeamA_Hud, team(eNetInfluenceType::TEAM_A));
  f.Field("_TeamB_Hud", &P::_TeamB_Hud, team(eNetInfluenceType::TEAM_B));
  f.Field("_txtTimerState", &P::_txtTimerState);
  f.Field("_txtRemainTime", &P::_txtRemainTime);
  f.Field("_btnDashboard", &P::_btnDashboard);
  f.Field("_entryNoticeMessage", &P::_entryNoticeMessage,
          std::function<UIEntry_GuildBattleNoticeMessage*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UIEntry_GuildBattleNoticeMessage>(path);
              }));
}

// These two are filled in by the callback in RegisterGvGHUDTemplates instead of being bound by
// DeclareFields.
void UIPopup_GvGHUD::DeclareParts(engine::TemplateParts<UIPopup_GvGHUD>& p) {
  p.Part("_entryMonsterHp", &UIPopup_GvGHUD::_entryMonsterHp);
  p.Part("_buffItem_Factory", &UIPopup_GvGHUD::_buffItem_Factory);
}

void UIPopup_GvGHUD::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_GvGHUD> self(this);
  if (_btnHome)
    _btnHome->onClick().AddListener([] {
      // The model is looked up at the click and not captured, so the button does not hold on to an
      // old one.
      if (cGuildBattleData* model = guild_battle::BattleModel()) model->OpenPopupLeaveGuildBattle();
    });
  if (_btnDashboard)
    _btnDashboard->onClick().AddListener([] {
      // The situation popup opens once its screen is registered.
      if (const engine::TypeInfo* type = engine::TypeRegistry::Find("UIPopup_GuildBattleSituation"))
        UIManager::OpenWindow(type, std::nullopt);
    });
  rx::AddTo(EventManager::OnEventAsObservable<cPawnUpdateStatusEvent>(eEventType::PAWN_UPDATE_STATUS)
                .Subscribe([self](const std::shared_ptr<cPawnUpdateStatusEvent>& e) {
                  // Status events concern many kinds of pawn; only HOME and TOWER units pass the
                  // filter and reach the bars.
                  if (self && e && NeedUpdateMatePawn(*e)) self->UpdateMatePawnHp(e->_pawnId, e->_hp, e->_hpMax);
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cInstanceChangeStateEvent>(eEventType::INSTANCE_CHANGE_STATE)
                .Subscribe([self](const std::shared_ptr<cInstanceChangeStateEvent>& e) {
                  if (!self || !e) return;
                  // Only waiting and fighting states have a label. Any other state is dropped, so
                  // the last label stays on screen.
                  if (e->state == eNetInstanceState::WAIT || e->state == eNetInstanceState::START ||
                      e->state == eNetInstanceState::START_BOSS)
                    self->SetTimerState(e->state);
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cGvgUpdateTimerEvent>(eEventType::GUILD_BATTLE_UPDATE_TIMER)
                .Subscribe([self](const std::shared_ptr<cGvgUpdateTimerEvent>& e) {
                  // Timer texts are ignored while the HUD is inactive. Nothing is lost, because
                  // Open writes the clock afresh from the model.
                  if (self && e && self->isActiveAndEnabled()) self->SetTimer(e->_RemainTimeTxt);
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::GUILD_BATTLE_REFRESH_DATA).Subscribe([self](const auto&) {
    if (self) self->RefreshTeams();
  }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cInputPickingUpdateTargetEvent>(eEventType::INPUT_PICKING_UPDATE_TARGET)
                .Subscribe([self](const std::shared_ptr<cInputPickingUpdateTargetEvent>& e) {
                  // An event without content counts as having no target, which hides the HP bar.
                  if (self) self->OnTarget(e ? e->_targetPawn.Get() : nullptr);
                }),
            this);
}

void UIPopup_GvGHUD::Init(engine::AnyArgs args_) {
  Arvelin::UIPopup::Init(args_);
  if (_TeamA_Hud) _TeamA_Hud->InItHudData();
  if (_TeamB_Hud) _TeamB_Hud->InItHudData();
}

// Opening takes no arguments; what is shown comes from the battle model and the current zone.
VORN_OPEN_SHAPE(UIPopup_GvGHUD, Args<>)
void UIPopup_GvGHUD::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(std::move(args_));
  // Raised before CloseWindowToHome runs below, so that the window manager already finds the HUD
  // marked as open.
  IsOpenedUI = true;
  cGuildBattleData* model = guild_battle::BattleModel();
  if (model) {
    auto& game = model->InGameInfo();
    const auto place = [this](TeamInfo* team) {
      if (!team) return;
      // The panel is picked by the team's side and not by whose guild it is: if the player's guild
      // is TEAM_B, its data goes to the B panel.
      if (UIEntry_GvGHUDTeamInfo* panel = GetTeamInfo(team->TeamType()))
        panel->Setup(engine::AnyList{engine::Any(UIEntry_GvGHUDTeamInfo::TeamArg{team})});
    };
    if (game.ATeamInfo().GuildUid() != 0) place(model->MyTeamInfo());
    if (game.BTeamInfo().GuildUid() != 0) place(model->EnemyTeamInfo());
  }
  if (_entryNoticeMessage) _entryNoticeMessage->Setup(std::nullopt);
  UIManager::CloseWindowToHome(false);
  if (auto* runMain = UIManager::GetWindow<UIPanel_RunMain>()) runMain->SetGvGEventUI(true);
  guild_battle::ShowPart(_btnDashboard.Get(), true);
  // Without a model the clock starts from 0 and not from a stale text. Later changes come from the
  // timer event.
  SetTimer(guild_battle::ClockText(model ? model->InGameInfo().CurBattleTime() : 0));
  // The state event reports changes only, so a HUD opened in mid-battle has to read the present
  // state itself.
  if (ZoneWorld* world = WorldManager::curZoneWorld()) SetTimerState(world->State());
  if (_buffItem_Factory) _buffItem_Factory->Setup(engine::AnyList{engine::Any(transform())});
  // The target bar stays hidden until a picking event names a monster or a tower.
  guild_battle::ShowPart(_entryMonsterHp.Get(), false);
}

// Undoes what Open set: the flag and the run panel's battle mode. That panel may not exist, hence
// the test.
void UIPopup_GvGHUD::Close(engine::AnyArgs args_) {
  Arvelin::UIPopup::Close(std::move(args_));
  IsOpenedUI = false;
  if (auto* runMain = UIManager::GetWindow<UIPanel_RunMain>()) runMain->SetGvGEventUI(false);
}

// Any side other than A or B gives null, and callers must check for it. A side whose panel is not
// bound gives null too.
UIEntry_GvGHUDTeamInfo* UIPopup_GvGHUD::GetTeamInfo(eNetInfluenceType type) const {
  if (type == eNetInfluenceType::TEAM_B) return _TeamB_Hud.Get();
  if (type == eNetInfluenceType::TEAM_A) return _TeamA_Hud.Get();
  return nullptr;
}

void UIPopup_GvGHUD::SetTimer(const std::string& text) { guild_battle::SetLabel(_txtRemainTime, text); }

void UIPopup_GvGHUD::SetTimerState(eNetInstanceState state) {
  if (state == eNetInstanceState::WAIT)
    guild_battle::SetLabel(_txtTimerState, TableManager::GetLocalizeString("UI_GUILDBATTLE_TIME_WAITING"));
  else if (state == eNetInstanceState::START || state == eNetInstanceState::START_BOSS)
    guild_battle::SetLabel(_txtTimerState, TableManager::GetLocalizeString("UI_GUILDBATTLE_TIME_STATE_BATTLE"));
}

// Accepts a null pawn and answers false, which OnTarget relies on. A mate without a monster table
// record is not a tower either.
bool UIPopup_GvGHUD::CheckTowerPawn(const CharacterPawn* pawn) {
  if (!pawn || pawn->PawnType() != ePawnType::MATE) return false;
  const auto* mate = dynamic_cast<const cMatePawnData*>(pawn->PawnData().get());
  return mate && mate->monsterBasicTableRecord() &&
         cGuildBattleData::cInGameInfo::CheckTower(mate->monsterBasicTableRecord()->UNIT_TYPE);
}

bool UIPopup_GvGHUD::NeedUpdateMatePawn(const cPawnUpdateStatusEvent& e) {
  // Ids of zero or below are turned away before the pawn table is searched.
  if (e._pawnId <= 0) return false;
  const auto mate = MateData(e._pawnId);
  if (!mate || !mate->monsterBasicTableRecord()) return false;
  const auto unit = mate->monsterBasicTableRecord()->UNIT_TYPE;
  return unit == eNetMonsterUnitType::HOME || unit == eNetMonsterUnitType::TOWER;
}

// The pawn's side selects both the panel and the team, so the two always match. The pawn is looked
// up again here because the event brings only its id and HP.
void UIPopup_GvGHUD::UpdateMatePawnHp(int32_t pawnId, int64_t curHp, int64_t maxHp) {
  const auto mate = MateData(pawnId);
  cGuildBattleData* model = guild_battle::BattleModel();
  if (!mate || !model) return;
  UIEntry_GvGHUDTeamInfo* panel = GetTeamInfo(mate->InfluenceType());
  if (!panel) return;
  TeamInfo* team = model->InGameInfo().FindTeam(mate->InfluenceType());
  const auto& record = mate->monsterBasicTableRecord();
  if (!team || !record) return;
  if (record->UNIT_TYPE == eNetMonsterUnitType::TOWER) {
    // Towers no longer listed as live are skipped, so a late status event does not redraw them.
    // The list is asked by the pawn's table index, while the bar is found by the record's
    // MONSTER_INDEX, the key stored by BuildTowerBars.
    if (team->LiveSubTowerData().ContainsKey(mate->GetTableIndex()))
      panel->UpdateTowerHpBar(curHp, maxHp, record->MONSTER_INDEX);
  } else if (record->UNIT_TYPE == eNetMonsterUnitType::HOME) {
    panel->UpdateNexusHpBar(curHp, maxHp);
  }
}

// Runs on each data refresh and sets up both panels anew, which also restarts their mark loads.
void UIPopup_GvGHUD::RefreshTeams() {
  cGuildBattleData* model = guild_battle::BattleModel();
  DataManager* dm = DataManager::inst();
  if (!model || !dm) return;
  if (_BaseImgRectTr) {
    engine::Transform* base = _BaseImgRectTr->transform();
    engine::Vector3 scale = base->localScale();
    // Mirrors the base image when the player's guild is not team A. The value is assigned, not
    // multiplied, so two refreshes in a row as team B both give -1 instead of flipping back; y and
    // z are kept.
    scale.x = model->ATeamInfo().GuildUid() == dm->GuildData().Uid() ? 1.0f : -1.0f;
    base->SetLocalScale(scale);
  }
  using Arg = UIEntry_GvGHUDTeamInfo::TeamArg;
  if (_TeamA_Hud) _TeamA_Hud->Setup(engine::AnyList{engine::Any(Arg{&model->ATeamInfo()})});
  if (_TeamB_Hud) _TeamB_Hud->Setup(engine::AnyList{engine::Any(Arg{&model->BTeamInfo()})});
}

void UIPopup_GvGHUD::OnTarget(CharacterPawn* target) {
  UIEntry_MonsterHp* hp = _entryMonsterHp.Get();
  if (!hp) return;
  const bool monster =
      target && (target->PawnType() == ePawnType::MONSTER || target->PawnType() == ePawnType::MONSTER_OBJECT);
  // A null target makes monster false and also fails CheckTowerPawn, so it leaves here. Below this
  // block the target is known to be non-null.
  if (!monster && !CheckTowerPawn(target)) {
    guild_battle::ShowPart(hp, false);
    return;
  }
  guild_battle::ShowPart(hp, true);
  auto data = std::dynamic_pointer_cast<cMonsterPawnData>(target->PawnData());
  hp->Setup(engine::AnyList{engine::Any(data)});
}

void RegisterGvGHUDTemplates() {
  RegisterGuildBattleNoticeTemplates();
  RegisterGvGHUDMemberListTemplates();
  RegisterWindowTemplate<UIPopup_GvGHUD>([](engine::TemplateContext& t, UIPopup_GvGHUD& w) {
    // Both parts have to exist before the next step can link them.
    w._entryMonsterHp = UIEntry_MonsterHp::Build(*t.Child("_entryMonsterHp"));
    w._buffItem_Factory = t.Child("_buffItem_Factory")->AddComponent<UIEntry_BuffItemFactory>();
    // Lets the target bar's buff items use the HUD's own factory, so a second one is not needed.
    if (w._entryMonsterHp && w._entryMonsterHp->_buffItem) w._entryMonsterHp->_buffItem->_buffItemFactory = w._buffItem_Factory;
    // The way out of the battle in the screen's top left, over the rest of the HUD.
    if (Arvelin::UIButton* home = w._btnHome.Get()) {
      PlaceInParent(home->transform(), {-580.0f, 320.0f}, {80.0f, 44.0f});
      // Being the last child is what keeps the button on top; a sibling added later would come
      // after it.
      home->transform()->SetAsLastSibling();
    }
  });
}

}  // namespace VORN
