/*
 * Drives the arena battle screen: both teams' health, the home heroes' skills, the countdown,
 * speed and camera buttons, and the switch to the result. The arena world reaches it through
 * ArenaHudOwner, which forwards to the open window; SetBattleHud fills the teams and the clock,
 * StartTimer sets it running, and ShowResult and OpenResult end the round and the match. In
 * between, status and skill events update single slots, and a hero slot passes its change up to
 * its team's total. Button taps go the other way, to the world's IArenaBattleHost.
 */
#include "ui/screens/arena/UIPanel_ArenaHud.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/OpenShape.h"
#include "engine/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "pawns/core/BasePawn.h"
#include "pawns/kinds/PlayerPawn.h"
#include "presentation/camera/CMPawnCamera.h"
#include "runtime/Format.h"
#include "runtime/TimeSpan.h"
#include "shell/CameraManager.h"
#include "shell/ConfigManager.h"
#include "shell/CooltimeManager.h"
#include "shell/EventManager.h"
#include "shell/RichTextEscape.h"
#include "shell/UISettings.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cOtherPawnData.h"
#include "state/cSkillData.h"
#include "state/models/cArenaData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "tables/gen/cStringTable.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/hud/community/UIEntry_Community.h"
#include "ui/hud/team/UIEntry_BuffItem.h"
#include "ui/screens/arena/ArenaUi.h"
#include "ui/screens/arena/UIEntry_ArenaHud_Result.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

namespace arena_hud_types {
VORN_REGISTER_TYPE(UIPanel_ArenaHud)
VORN_REGISTER_TYPE(UIEntry_ArenaHud_Battle)
VORN_REGISTER_TYPE(UIEntry_ArenaHud_Battle_Team)
VORN_REGISTER_TYPE(UIEntry_ArenaHud_Battle_Stance)
VORN_REGISTER_TYPE(UISlot_ArenaHud_Battle_CharSlot)
VORN_REGISTER_TYPE(UISlot_ArenaHud_Battle_SkillSlot)
}  // namespace arena_hud_types

using TM = TableManager;
using Side = AiArenaLib::eTeamSideType;

namespace arena_hud {

// Null when there is no zone world or the current one is not an arena, so the result must be
// tested before use.
IArenaBattleHost* CurrentHost() { return dynamic_cast<IArenaBattleHost*>(WorldManager::curZoneWorld()); }

std::string CountdownText(float seconds) {
  // A value that is not finite counts as 0, and negative time is held at 0, so the conversion gets
  // a usable number: 125 seconds read "02:05".
  const double s = std::isfinite(seconds) ? std::clamp<double>(seconds, 0.0, 86400.0 * 365) : 0.0;
  const runtime::TimeSpan span = runtime::TimeSpan::FromSeconds(s);
  return runtime::Format("{0:D2}:{1:D2}", {span.Minutes(), span.Seconds()});
}

// The toggle number belongs to the mode being entered, not the one left: FREE leads to QUARTER
// with toggle 1. A mode outside the cycle goes to QUARTER with -1, which LightCameraToggle
// ignores.
CameraStep NextCameraMode(eCameraMode mode) {
  switch (mode) {
    case eCameraMode::FREE: return {eCameraMode::QUARTER, 1};
    case eCameraMode::QUARTER: return {eCameraMode::GROUP, 2};
    case eCameraMode::GROUP: return {eCameraMode::DEFAULT, 3};
    case eCameraMode::DEFAULT: return {eCameraMode::FREE, 0};
  }
  return {eCameraMode::QUARTER, -1};
}

HpLook HeroHp(int32_t hp, int32_t hpMax) {
  // Health below 1 is shown as exactly zero, so an overkill of -20 out of 500 reads "0/500" with
  // an empty bar. For living heroes the bar is a ratio from 0 to 1, and a maximum of 0 is kept out
  // of the division.
  if (hp < 1) return {runtime::Format("0/{0}", {hpMax}), 0.0f};
  return {runtime::Format("{0}/{1}", {hp, hpMax}), hpMax != 0 ? static_cast<float>(hp) / static_cast<float>(hpMax) : 0.0f};
}

float TeamHpPercent(int64_t cur, int64_t max) {
  // The total is a percentage, unlike the hero bar's ratio: 750 of 1000 gives 75. A team without
  // health yields 0 instead of dividing by zero.
  if (max <= 0) return 0.0f;
  return static_cast<float>(cur) / static_cast<float>(max) * 100.0f;
}

}  // namespace arena_hud

namespace {

// The play speed the display steps by: a whole number from 1 to 3.
float HudSpeed(float speed) {
  // Checked first because clamp would let a NaN through. After that 2.7 becomes 2, 0.5 becomes 1
  // and 7 becomes 3, so callers can divide by the result without a zero test.
  if (!std::isfinite(speed)) return 1.0f;
  return std::clamp(std::trunc(speed), 1.0f, 3.0f);
}

void HudShow(engine::Component* c, bool on) { arena_ui::ShowPart(c, on); }

void HudSlider(engine::Slider* s, float v) {
  if (s) s->SetValue(v);
}

engine::GameObject* HudChild(engine::GameObject* parent, const char* name) {
  // An existing child of that name is reused, so asking twice for the same part does not stack a
  // second one beside it.
  if (engine::Transform* found = parent->transform()->Find(name)) return found->gameObject();
  engine::GameObject* go = engine::GameObject::Create(name);
  engine::EnsureRectTransform(go);
  go->transform()->SetParent(parent->transform(), false);
  return go;
}

}  // namespace

// ---- Skill slot ------------------------------------------------------------------------------

void UISlot_ArenaHud_Battle_SkillSlot::DeclareFields(engine::WidgetFields<UISlot_ArenaHud_Battle_SkillSlot>& f) {
  using S = UISlot_ArenaHud_Battle_SkillSlot;
  f.Field("_imgSkillIcon", &S::_imgSkillIcon);
  f.Field("_autuSelect", &S::_autuSelect);
  f.Field("_cooltime", &S::_cooltime);
  f.Field("_cooltime/_txtCooltime", &S::_txtCooltime);
  f.Field("_cooltime/_sldCooltime", &S::_sldCooltime);
}

std::string UISlot_ArenaHud_Battle_SkillSlot::CooltimeName() const {
  // The pawn id is part of the key because two heroes may carry the same skill: pawn 12 and skill
  // 340 give "12_340", apart from pawn 13's "13_340".
  return runtime::Format("{0}_{1}", {_pawnId, _skillIndex});
}

void UISlot_ArenaHud_Battle_SkillSlot::Setup(const engine::AnyArgs& args_) {
  int index = 0;
  _pawnId = Extensions::ParseParameter<int32_t>(args_, index, 0);
  _skillIndex = Extensions::ParseParameter<int64_t>(args_, index, 0);
  _isNotUse = Extensions::ParseParameter<bool>(args_, index, false);
  // A countdown of the slot's former skill must end here, or it would go on writing its number and
  // bar over the new one.
  if (_corCoolDown) StopRoutine(_corCoolDown);
  _corCoolDown = {};
  // Index 0 stands for an empty place and hides the slot; FillSkillSlots uses it to clear slots.
  if (_skillIndex == 0) {
    gameObject()->SetActive(false);
    return;
  }
  gameObject()->SetActive(true);
  engine::Ref<Arvelin::UIImage> icon = _imgSkillIcon;
  UIManagerSprites::LoadSkillIcon(_skillIndex, [icon](engine::Sprite* s) {
    if (icon && s) icon->SetSprite(s);
  });
  // The overlay doubles as the mark of a skill that will not be cast. RefreshCooltimeUI leaves
  // such a slot alone, so its full overlay stays up for the whole battle.
  HudShow(_autuSelect.Get(), !_isNotUse);
  HudShow(_cooltime.Get(), _isNotUse);
  HudSlider(_sldCooltime.Get(), 100.0f);
  arena_ui::Label(_txtCooltime.Get(), "");
  // Drops a cool-down stored under the same key before this setup; otherwise the next refresh
  // would pick it up and start counting for a skill not yet cast.
  CooltimeManager::RemoveCooltime(eCooltimeType::USE_SKILL, CooltimeName());
}

void UISlot_ArenaHud_Battle_SkillSlot::RefreshCooltimeUI() {
  if (!gameObject()->activeInHierarchy() || _isNotUse) return;
  // A new cast replaces the running countdown, since two at once would both write the number and
  // the bar.
  if (_corCoolDown) StopRoutine(_corCoolDown);
  _corCoolDown = {};
  const std::string name = CooltimeName();
  if (!CooltimeManager::HasCooltime(eCooltimeType::USE_SKILL, name)) {
    HudShow(_cooltime.Get(), false);
    return;
  }
  const CooltimeManager::sCooltimeData data = CooltimeManager::GetCooltime(eCooltimeType::USE_SKILL, name);
  _corCoolDown = StartRoutine(CoolDown(data._startTime, data._endTime));
}

// The number runs at the battle's speed while the stored cool-down ends on
// the real-time clock: at speed 3 the overlay ends after a third of it.
engine::Routine UISlot_ArenaHud_Battle_SkillSlot::CoolDown(float startTime, float endTime) {
  engine::Ref<UISlot_ArenaHud_Battle_SkillSlot> self(this);
  // Counting starts from what is left, not from the full length: a cool-down from 100 to 110
  // picked up at 104 has 6 seconds left, while the bar still measures against 10.
  float remaining = endTime - engine::Time::realtimeSinceStartup();
  const float length = endTime - startTime;
  HudShow(_cooltime.Get(), true);
  HudSlider(_sldCooltime.Get(), 100.0f);
  for (;;) {
    // Tested on every pass because the slot can be destroyed during the wait below.
    if (!self) co_return;
    if (!(remaining > 0.0f)) {
      HudShow(_cooltime.Get(), false);
      co_return;
    }
    // The second is taken off before it is shown, so 5 seconds read 4, 3, 2, 1, 0, the bar
    // starting at 80. The overlay goes away one wait after the 0, which makes five waits in all.
    remaining -= 1.0f;
    arena_ui::Label(_txtCooltime.Get(), Arvelin::Extensions::ToStringRound(remaining));
    HudSlider(_sldCooltime.Get(), length > 0.0f ? remaining / length * 100.0f : 0.0f);
    // The host is asked anew on each step, so a change of speed counts from the next second on. At
    // speed 2 a step lasts half a second; without a host it lasts a full one.
    IArenaBattleHost* host = arena_hud::CurrentHost();
    co_await engine::WaitForSeconds{1.0f / HudSpeed(host ? host->PlaySpeed() : 1.0f)};
  }
}

void UISlot_ArenaHud_Battle_SkillSlot::OnDestroy() {
  _corCoolDown = {};
  Arvelin::UISlot::OnDestroy();
}

// ---- Hero slot -------------------------------------------------------------------------------

void UISlot_ArenaHud_Battle_CharSlot::DeclareFields(engine::WidgetFields<UISlot_ArenaHud_Battle_CharSlot>& f) {
  using S = UISlot_ArenaHud_Battle_CharSlot;
  f.Field("_imgFace", &S::_imgFace);
  f.Field("_txtName", &S::_txtName);
  f.Field("_txtLevel", &S::_txtLevel);
  f.Field("_txtHp", &S::_txtHp);
  f.Field("_sldHp", &S::_sldHp);
  f.Field("_imgClass", &S::_imgClass);
}

void UISlot_ArenaHud_Battle_CharSlot::Setup(const engine::AnyArgs& args_) {
  int index = 0;
  const auto data = Extensions::ParseParameter<std::shared_ptr<cOtherPawnData>>(args_, index, nullptr);
  if (!data) return;
  // One subscription a slot, for its current hero.
  if (_stateUIRefreshObserve && _pawnId != data->PawnId()) _stateUIRefreshObserve.Dispose();
  _pawnId = data->PawnId();
  if (_buffItem) _buffItem->Setup(engine::AnyList{engine::Any(_pawnId)});
  if (!_stateUIRefreshObserve) {
    engine::Ref<UISlot_ArenaHud_Battle_CharSlot> self(this);
    // The id is fixed for this subscription. That is why a slot given another hero disposes the
    // old subscription above and makes a new one, while a repeated setup for the same hero keeps
    // it.
    const int32_t id = _pawnId;
    _stateUIRefreshObserve =
        EventManager::OnEventAsObservable<cPawnUpdateStatusEvent>(eEventType::PAWN_UPDATE_STATUS)
            .Subscribe([self, id](const std::shared_ptr<cPawnUpdateStatusEvent>& e) {
              // The event is raised for other pawns too, so those not shown in this slot are
              // passed over.
              if (!self || !e || e->_pawnId != id) return;
              self->_hp = e->_hp;
              self->_hpMax = e->_hpMax;
              self->ShowHp();
              // The team reads Hp() from its slots, so the new value has to be stored before it is
              // told.
              if (self->_battleTeam) self->_battleTeam->RefreshCurHp();
            });
  }
  const int64_t table = data->GetTableIndex();
  // Both pictures stay hidden until their sprites arrive, so a reused slot never shows the former
  // hero's face beside the new name.
  HudShow(_imgFace.Get(), false);
  HudShow(_imgClass.Get(), false);
  engine::Ref<UISlot_ArenaHud_Battle_CharSlot> self(this);
  UIManagerSprites::LoadPCFaceIcon(table, [self, table](engine::Sprite* face) {
    if (!self) return;
    if (self->_imgFace && face) {
      self->_imgFace->SetSprite(face);
      HudShow(self->_imgFace.Get(), true);
    }
    // The class icon is requested from the face's callback, so it follows the face, and it is
    // still requested when the face came back empty. The slot may be gone by then, hence the
    // second test.
    UIManagerSprites::LoadJobIcon(table, false, [self, table](engine::Sprite* job) {
      if (!self || !self->_imgClass || !job) return;
      self->_imgClass->SetSprite(job);
      UISettings::inst().ChangeColorFromJob(self->_imgClass.Get(), table);
      HudShow(self->_imgClass.Get(), true);
    });
  });
  if (const auto basic = detail::Row(TM::characterBasicTable(), table))
    arena_ui::Label(_txtName.Get(), TM::GetLocalizeString(basic->CHARACTER_NAME_STRKEY));
  arena_ui::Label(_txtLevel.Get(), Arvelin::Extensions::ToStringLevel(data->Level()));
  // Kept as fields because the team adds up Hp() and HpMax() as soon as this setup returns, and
  // later status events overwrite them.
  _hp = data->Hp();
  _hpMax = data->HpMax();
  arena_ui::Label(_txtHp.Get(), runtime::Format("{0}/{1}", {_hp, _hpMax}));
  HudSlider(_sldHp.Get(), _hpMax != 0 ? static_cast<float>(_hp) / static_cast<float>(_hpMax) : 0.0f);
}

void UISlot_ArenaHud_Battle_CharSlot::ShowHp() {
  const arena_hud::HpLook look = arena_hud::HeroHp(_hp, _hpMax);
  arena_ui::Label(_txtHp.Get(), look.text);
  HudSlider(_sldHp.Get(), look.bar);
}

void UISlot_ArenaHud_Battle_CharSlot::OnDestroy() {
  // Ends the status subscription with the slot; its handler would otherwise stay registered with
  // nothing to update.
  _stateUIRefreshObserve.Dispose();
  Arvelin::UISlot::OnDestroy();
}

// ---- Team ------------------------------------------------------------------------------------

void UIEntry_ArenaHud_Battle_Team::DeclareFields(engine::WidgetFields<UIEntry_ArenaHud_Battle_Team>& f) {
  using E = UIEntry_ArenaHud_Battle_Team;
  f.Field("_charSlots", &E::_charSlots);
  f.Field("_wins", &E::_wins);
  f.Field("_txtUserName", &E::_txtUserName);
  f.Field("_txtHpPercent", &E::_txtHpPercent);
  f.Field("_sldHpProgress", &E::_sldHpProgress);
}

void UIEntry_ArenaHud_Battle_Team::Awake() {
  Arvelin::UIEntry::Awake();
  for (auto& mark : _wins) HudShow(mark.Get(), false);
}

void UIEntry_ArenaHud_Battle_Team::Setup(const engine::AnyArgs& args_) {
  int index = 0;
  const auto side = Extensions::ParseParameter<Side>(args_, index, static_cast<Side>(0));
  const auto datas = Extensions::ParseParameter<arena_hud::PawnList>(args_, index, {});
  // The lit marks are themselves the win count that WinCount reads, so hiding them sets the count
  // back to zero.
  for (auto& mark : _wins) HudShow(mark.Get(), false);
  _teamType = side;
  _pawnDatas = datas;
  // Must come after the side is stored, because the line is chosen by _teamType.
  SetFamilyLine();
  _curHp = 0;
  _maxHp = 0;
  for (size_t i = 0; i < _charSlots.size(); ++i) {
    UISlot_ArenaHud_Battle_CharSlot* slot = _charSlots[i].Get();
    if (!slot) continue;
    if (i < _pawnDatas.size() && _pawnDatas[i]) {
      slot->gameObject()->SetActive(true);
      // Set before the slot's setup, which subscribes to status events whose handler calls back to
      // this team.
      slot->_battleTeam = engine::Ref<UIEntry_ArenaHud_Battle_Team>(this);
      slot->Setup(engine::AnyList{engine::Any(_pawnDatas[i])});
      _curHp += slot->Hp();
      _maxHp += slot->HpMax();
    } else {
      // The active state also tells RefreshCurHp which slots count, so a slot left without a hero
      // adds no stale health to the total.
      slot->gameObject()->SetActive(false);
    }
  }
  ShowTotal();
}

namespace {
// The battle line names a tier by its rank name, not by the step's member name.
std::string TierName(eNetArenaRankStep step) {
  const cStringTable* strings = TM::stringTable();
  return strings ? strings->GetArenaTierString(step) : std::string();
}
}  // namespace

void UIEntry_ArenaHud_Battle_Team::SetFamilyLine() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  const cArenaData& arena = dm->ArenaData();
  std::string tier, name;
  int32_t points = 0;
  int64_t level = 0;
  // The home line comes from the player's own data, with the tier worked out from the rank points.
  // The away line comes from the stored opponent record, which already carries its tier. Other
  // sides leave the label as it was.
  if (_teamType == Side::Home) {
    points = arena.RankPoint;
    tier = TierName(TM::Arena::GetRankStep(static_cast<uint16_t>(points)));
    level = dm->FamilyLevel();
    name = dm->FamilyName();
  } else if (_teamType == Side::Away) {
    const auto& vs = arena.VSFamilyDeckInfo();
    points = vs.VsRankPoint;
    tier = TierName(vs.VsRankStep);
    level = vs.VsFamilyLevel;
    name = vs.VsFamilyName.value_or("");
  } else {
    return;
  }
  // The family name is text a player chose, so it is escaped; markup in it then appears as plain
  // characters and cannot restyle the line.
  arena_ui::Label(_txtUserName.Get(), runtime::Format("{0}({1}) {2} {3}",
                                                      {tier, points, Arvelin::Extensions::ToStringLevel(level),
                                                       EscapeRichText(name)}));
}

void UIEntry_ArenaHud_Battle_Team::ShowTotal() {
  HudSlider(_sldHpProgress.Get(), arena_hud::TeamHpPercent(_curHp, _maxHp));
  // The label reads the value back from the bar, so both agree even where the bar limits it.
  // Current health 2000 of 3000 gives 66.67 and shows "67%". Without a bar the percentage is
  // worked out directly.
  const float shown = _sldHpProgress ? _sldHpProgress->value() : arena_hud::TeamHpPercent(_curHp, _maxHp);
  arena_ui::Label(_txtHpPercent.Get(), runtime::Format("{0}%", {static_cast<int64_t>(std::nearbyint(shown))}));
}

void UIEntry_ArenaHud_Battle_Team::RefreshCurHp() {
  // Summed afresh from the slots instead of subtracting the damage, so a repeated event cannot
  // make the total drift. The maximum stays as Setup found it.
  _curHp = 0;
  for (auto& slot : _charSlots)
    if (slot && slot->gameObject()->activeSelf()) _curHp += slot->Hp();
  ShowTotal();
}

void UIEntry_ArenaHud_Battle_Team::ShowWinner() {
  for (auto& mark : _wins) {
    // Lights the first mark that is still dark, one per call. Once all are lit, a further win
    // changes nothing.
    if (!mark || mark->gameObject()->activeSelf()) continue;
    mark->gameObject()->SetActive(true);
    return;
  }
}

size_t UIEntry_ArenaHud_Battle_Team::WinCount() const {
  return static_cast<size_t>(std::count_if(_wins.begin(), _wins.end(), [](const auto& m) {
    return m && m->gameObject()->activeSelf();
  }));
}

float UIEntry_ArenaHud_Battle_Team::TotalHpPercent() const { return _sldHpProgress ? _sldHpProgress->value() : 0.0f; }

uint64_t UIEntry_ArenaHud_Battle_Team::FamilyUid() const {
  // The first pawn speaks for the whole team; an empty list or a null first entry gives 0.
  return !_pawnDatas.empty() && _pawnDatas.front() ? _pawnDatas.front()->FamilyUid() : 0;
}

// ---- Stance ----------------------------------------------------------------------------------

void UIEntry_ArenaHud_Battle_Stance::DeclareFields(engine::WidgetFields<UIEntry_ArenaHud_Battle_Stance>& f) {
  using E = UIEntry_ArenaHud_Battle_Stance;
  f.Field("_imgChar", &E::_imgChar);
  f.Field("_imgStance", &E::_imgStance);
  f.Field("_btnSelect", &E::_btnSelect);
  f.Field("_skillSlots", &E::_skillSlots);
}

engine::Routine UIEntry_ArenaHud_Battle_Stance::Start() {
  engine::Ref<UIEntry_ArenaHud_Battle_Stance> self(this);
  _skillUse = EventManager::OnEventAsObservable<cSkillEvent>(eEventType::SKILL_USE)
                  .Subscribe([self](const std::shared_ptr<cSkillEvent>& e) {
                    // The pawn id is read when the event arrives, not captured, so the one
                    // subscription made in Start also serves heroes given by later setups.
                    if (!self || !e || e->_pawnId != self->_pawnId) return;
                    for (auto& slot : self->_skillSlots)
                      if (slot && slot->SkillIndex() == e->_skillIndex) {
                        slot->RefreshCooltimeUI();
                        break;
                      }
                  });
  arena_ui::OnClick(_btnSelect.Get(), [self] {
    if (self) self->SelectHero();
  });
  co_return;
}

void UIEntry_ArenaHud_Battle_Stance::OnDestroy() {
  _skillUse.Dispose();
  Arvelin::UIEntry::OnDestroy();
}

void UIEntry_ArenaHud_Battle_Stance::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<cBasePawnData> data;
  std::shared_ptr<cOtherPawnData> other;
  // The hero may arrive under either pointer type, so the base type is tried first and the derived
  // one after it. With neither, the row keeps its former hero.
  if (args_ && !args_->empty() && !(*args_)[0].TryGet(data) && (*args_)[0].TryGet(other)) data = other;
  if (!data) return;
  _pawnId = data->PawnId();
  _tableIndex = data->GetTableIndex();
  _stanceIndex = data->CurStanceTableIndex();
  engine::Ref<UIEntry_ArenaHud_Battle_Stance> self(this);
  const int64_t stance = _stanceIndex;
  UIManagerSprites::LoadPCFaceIcon(_tableIndex, [self, stance](engine::Sprite* face) {
    if (!self) return;
    if (self->_imgChar && face) self->_imgChar->SetSprite(face);
    UIManagerSprites::LoadStanceIcon(stance, [self](engine::Sprite* icon) {
      if (self && self->_imgStance && icon) self->_imgStance->SetSprite(icon);
    });
  });
  // The slots must know their skills before they are refreshed, because a refresh looks up the
  // cool-down by pawn and skill.
  FillSkillSlots();
  for (auto& slot : _skillSlots)
    if (slot) slot->RefreshCooltimeUI();
}

void UIEntry_ArenaHud_Battle_Stance::FillSkillSlots() {
  const auto stance = detail::Row(TM::stanceBasicTable(), _stanceIndex);
  if (!stance) {
    MyDebug::LogError(runtime::Format("UIEntry_ArenaHud_Battle_Stance : no stance record {0}", {_stanceIndex}));
    // Without the record no skill is known, so each slot gets skill 0 and hides instead of keeping
    // the former stance's icons.
    for (auto& slot : _skillSlots)
      if (slot) slot->Setup(engine::AnyList{engine::Any(_pawnId), engine::Any(int64_t{0}), engine::Any(true)});
    return;
  }
  // The stance's column order decides which slot a skill belongs to, whichever source below
  // supplies its state.
  const std::array<int64_t, arena_hud::kSkillSlots> columns = {stance->SKILL_INDEX_01, stance->SKILL_INDEX_02,
                                                                stance->SKILL_INDEX_03, stance->SKILL_INDEX_04};
  auto setup = [this](size_t k, int64_t skill, bool notUse) {
    if (_skillSlots[k]) _skillSlots[k]->Setup(engine::AnyList{engine::Any(_pawnId), engine::Any(skill), engine::Any(notUse)});
  };
  std::shared_ptr<cBasePawnData> pawn;
  IArenaBattleHost* host = arena_hud::CurrentHost();
  // The battle's own copy of the hero is preferred. The cast gives null for another kind of pawn
  // data, and the player's owned hero is tried next.
  auto* other = host && host->TryGetPawnData(_pawnId, pawn) ? dynamic_cast<cOtherPawnData*>(pawn.get()) : nullptr;
  if (other) {
    const auto& skills = other->SkillDatas();
    for (size_t p = 0; p < arena_hud::kSkillSlots; ++p) {
      if (p >= skills.size()) {
        setup(p, 0, true);
        continue;
      }
      const auto& skill = skills[p];
      if (!skill) continue;
      const auto at = std::find(columns.begin(), columns.end(), skill->TableIndex());
      if (at == columns.end()) continue;
      const auto& level = skill->SkillLevelTableRecord();
      // A skill counts as unused when it has no place in the arena order, or when the hero is
      // below its required level. A missing level record does not block it.
      const bool notUse = skill->SkillPvpOrderType() == eSkillOrderType::None ||
                          (level && other->Level() < level->REQUIRE_CHARACTER_LEVEL);
      setup(static_cast<size_t>(at - columns.begin()), skill->TableIndex(), notUse);
    }
    return;
  }
  std::shared_ptr<cCharacterData> owned;
  DataManager* dm = DataManager::inst();
  if (dm && dm->TryGetCharacterData(_tableIndex, owned) && owned) {
    for (size_t k = 0; k < arena_hud::kSkillSlots; ++k) {
      std::shared_ptr<cSkillData> skill;
      // A skill the hero does not have leaves the pointer null, which the next line treats as
      // unused; its icon is still shown under the overlay.
      owned->SkillDatas().TryGetValue(columns[k], skill);
      const bool notUse = !skill || skill->IsSkillLock() || skill->SkillPvpOrderType() == eSkillOrderType::None;
      setup(k, columns[k], notUse);
    }
    return;
  }
  // With neither battle nor owned data, the stance's icons still appear, all marked as unused.
  for (size_t k = 0; k < arena_hud::kSkillSlots; ++k) setup(k, columns[k], true);
}

void UIEntry_ArenaHud_Battle_Stance::SelectHero() {
  IArenaBattleHost* host = arena_hud::CurrentHost();
  BasePawn* pawn = nullptr;
  if (!host || !host->TryGetPawn(_pawnId, pawn)) return;
  auto* player = dynamic_cast<PlayerPawn*>(pawn);
  // The camera takes a PlayerPawn as its target, so a tap on any other kind of pawn is dropped.
  if (!player) return;
  if (CMPawnCamera* camera = CameraManager::camWorldMain()) camera->RefreshTarget(player);
}

// ---- Battle display --------------------------------------------------------------------------

void UIEntry_ArenaHud_Battle::DeclareFields(engine::WidgetFields<UIEntry_ArenaHud_Battle>& f) {
  using E = UIEntry_ArenaHud_Battle;
  f.Field("_myTeam", &E::_myTeam);
  f.Field("_otherTeam", &E::_otherTeam);
  f.Field("_stanceSkillInfos", &E::_stanceSkillInfos);
  f.Field("_txtTimer", &E::_txtTimer);
  f.Field("_txtAutoMatchingCount", &E::_txtAutoMatchingCount);
  f.Field("_btnCancelAutoMatching", &E::_btnCancelAutoMatching);
  f.Field("_btnExit", &E::_btnExit);
  f.Field("_speeds", &E::_speeds);
  f.Field("_btnSpeed", &E::_btnSpeed);
  f.Field("_btnNextRound", &E::_btnNextRound);
  f.Field("_btnCameraMode", &E::_btnCameraMode);
  f.Field("_btnCameraMode/_txtCameraMode", &E::_txtCameraMode);
  f.Field("_tglCameraModes", &E::_tglCameraModes);
  // They show the one camera mode in use.
  TabSetField(f, "_tglCameraModes", &E::_tabSet, arena_hud::kCameraToggles, 0);
  f.Field("_victory", &E::_victory);
  f.Field("_defeat", &E::_defeat);
}

IArenaBattleHost* UIEntry_ArenaHud_Battle::GetArenaWorld() {
  // The cached world is used only while it still resolves to a host; otherwise the current zone is
  // asked again. A failed lookup is not cached, so a later call can still find the arena.
  if (auto* cached = dynamic_cast<IArenaBattleHost*>(_arenaWorld.Get())) return cached;
  ZoneWorld* zone = WorldManager::curZoneWorld();
  auto* host = dynamic_cast<IArenaBattleHost*>(zone);
  if (host) _arenaWorld = engine::Ref<ZoneWorld>(zone);
  return host;
}

engine::Routine UIEntry_ArenaHud_Battle::Start() {
  engine::Ref<UIEntry_ArenaHud_Battle> self(this);
  // The saved speed is brought into 1 to 3 before use, so a stored 0 shows as speed 1. CoTimer
  // divides by the same field.
  _playSpeed = HudSpeed(ConfigManager::GetFloat(ConfigManager::Category::PLAY, ConfigManager::Key::ARENA_PLAY_SPEED, 1.0f));
  RefreshPlaySpeedUI(static_cast<int>(_playSpeed));
  arena_ui::OnClick(_btnExit.Get(), [self] {
    if (!self) return;
    IArenaBattleHost* host = self->GetArenaWorld();
    // Skipping is passed on only while the battle simulation runs; a tap before or after it does
    // nothing.
    if (host && host->IsAiRunning()) host->ArenaSkip();
  });
  arena_ui::OnClick(_btnNextRound.Get(), [self] {
    if (!self) return;
    if (IArenaBattleHost* host = self->GetArenaWorld()) host->ArenaNextRound();
  });
  arena_ui::OnClick(_btnSpeed.Get(), [self] {
    if (!self) return;
    IArenaBattleHost* host = self->GetArenaWorld();
    if (!host) return;
    // The world chooses the next speed and returns it; this side only mirrors it. A running
    // countdown reads the field again at its next step.
    self->_playSpeed = HudSpeed(host->SetPlaySpeed());
    self->RefreshPlaySpeedUI(static_cast<int>(self->_playSpeed));
  });
  arena_ui::OnClick(_btnCameraMode.Get(), [self] {
    if (self) self->ClickCameraMode();
  });
  arena_ui::OnClick(_btnCancelAutoMatching.Get(), [] { Utils::OpenMsg("ERRMSG_DUNGEON_NOT_OPEN_MENU"); });
  co_return;
}

void UIEntry_ArenaHud_Battle::Setup(const engine::AnyArgs& args_) {
  int index = 0;
  const auto home = Extensions::ParseParameter<arena_hud::PawnList>(args_, index, {});
  const auto away = Extensions::ParseParameter<arena_hud::PawnList>(args_, index, {});
  HudShow(_victory.Get(), false);
  HudShow(_defeat.Get(), false);
  HudShow(_btnExit.Get(), true);
  ResetCameraMode();
  if (_myTeam) _myTeam->Setup(engine::AnyList{engine::Any(Side::Home), engine::Any(home)});
  if (_otherTeam) _otherTeam->Setup(engine::AnyList{engine::Any(Side::Away), engine::Any(away)});
  for (size_t i = 0; i < _stanceSkillInfos.size(); ++i) {
    UIEntry_ArenaHud_Battle_Stance* stance = _stanceSkillInfos[i].Get();
    if (!stance) continue;
    // The rows follow the home list by position, so a null entry or a list shorter than the rows
    // hides the row in that place. Away heroes get no skill rows.
    const bool used = i < home.size() && home[i];
    stance->gameObject()->SetActive(used);
    if (used) stance->Setup(engine::AnyList{engine::Any(std::static_pointer_cast<cBasePawnData>(home[i]))});
  }
  arena_ui::Label(_txtAutoMatchingCount.Get(), "");
  HudShow(_btnCancelAutoMatching.Get(), false);
}

void UIEntry_ArenaHud_Battle::ResetCameraMode() {
  _currCamMode = eCameraMode::FREE;
  LightCameraToggle(0);
  arena_ui::Label(_txtCameraMode.Get(), community::CameraModeName(_currCamMode));
  // The mode is announced as well as shown, so that listeners return to FREE together with the
  // button's text.
  if (EventManager* bus = EventManager::inst()) bus->OnUserChangeCameraModeEvent(_currCamMode);
}

void UIEntry_ArenaHud_Battle::LightCameraToggle(int toggle) {
  // Turns away the -1 of an unknown mode, leaving the toggle that was lit before.
  if (toggle < 0 || static_cast<size_t>(toggle) >= _tglCameraModes.size()) return;
  if (Arvelin::UIToggle* t = _tglCameraModes[static_cast<size_t>(toggle)].Get()) t->SetIsOn(true);
}

void UIEntry_ArenaHud_Battle::ClickCameraMode() {
  const arena_hud::CameraStep step = arena_hud::NextCameraMode(_currCamMode);
  _currCamMode = step.mode;
  LightCameraToggle(step.toggle);
  arena_ui::Label(_txtCameraMode.Get(), community::CameraModeName(_currCamMode));
  if (EventManager* bus = EventManager::inst()) bus->OnUserChangeCameraModeEvent(_currCamMode);
}

void UIEntry_ArenaHud_Battle::RefreshTimer(int32_t playTimeMs) {
  // Comes in milliseconds and is kept in seconds: 90000 becomes 90 and shows "01:30".
  _totalPlayTime = static_cast<float>(playTimeMs) * 0.001f;
  _playTime = _totalPlayTime;
  // Setting the clock also halts it, so the full time stands still until StartTimer is called.
  StopTimer();
  ShowTime();
}

void UIEntry_ArenaHud_Battle::ShowTime() { arena_ui::Label(_txtTimer.Get(), arena_hud::CountdownText(_playTime)); }

void UIEntry_ArenaHud_Battle::StartTimer() {
  // Only one countdown may run, as two would each take off a second per step.
  if (_corTimer) StopRoutine(_corTimer);
  _corTimer = StartRoutine(CoTimer());
}

void UIEntry_ArenaHud_Battle::StopTimer() {
  if (_corTimer) StopRoutine(_corTimer);
  _corTimer = {};
}

engine::Routine UIEntry_ArenaHud_Battle::CoTimer() {
  engine::Ref<UIEntry_ArenaHud_Battle> self(this);
  for (;;) {
    if (!self || !(_playTime > 0.0f)) co_return;
    // The first second goes as soon as the countdown starts, so a clock set to 90 drops to "01:29"
    // at once. The floor keeps a fraction, such as 0.5 left, from going below zero.
    _playTime = std::max(_playTime - 1.0f, 0.0f);
    ShowTime();
    // The clock runs in battle time: at speed 3 each shown second lasts a third of a real one.
    co_await engine::WaitForSeconds{1.0f / HudSpeed(_playSpeed)};
  }
}

void UIEntry_ArenaHud_Battle::ShowResult(bool isWin) {
  HudShow(_btnExit.Get(), false);
  // The win mark goes to the team that won the round, while the banner below is always worded from
  // the home side's view.
  if (UIEntry_ArenaHud_Battle_Team* team = isWin ? _myTeam.Get() : _otherTeam.Get()) team->ShowWinner();
  HudShow(_victory.Get(), isWin);
  HudShow(_defeat.Get(), !isWin);
  StopTimer();
}

void UIEntry_ArenaHud_Battle::ShowWinner(Side side) {
  // Only adds a mark; unlike ShowResult it leaves the banners, the exit button and the clock
  // alone.
  if (side == Side::Home && _myTeam) _myTeam->ShowWinner();
  if (side == Side::Away && _otherTeam) _otherTeam->ShowWinner();
}

void UIEntry_ArenaHud_Battle::RefreshPlaySpeedUI(int speed) {
  // Position 0 stands for speed 1, so speed 2 shows the second mark alone.
  for (size_t i = 0; i < _speeds.size(); ++i) HudShow(_speeds[i].Get(), speed == static_cast<int>(i) + 1);
}

uint64_t UIEntry_ArenaHud_Battle::MyTeamFamilyUid() const { return _myTeam ? _myTeam->FamilyUid() : 0; }
uint64_t UIEntry_ArenaHud_Battle::OtherTeamFamilyUid() const { return _otherTeam ? _otherTeam->FamilyUid() : 0; }

// ---- Window ----------------------------------------------------------------------------------

void UIPanel_ArenaHud::DeclareFields(engine::WidgetFields<UIPanel_ArenaHud>& f) {
  f.Field("_battleHud", &UIPanel_ArenaHud::_battleHud);
  f.Field("_resultHud", &UIPanel_ArenaHud::_resultHud);
  f.Field("_buffItemFactory", &UIPanel_ArenaHud::_buffItemFactory);
}

VORN_OPEN_SHAPE(UIPanel_ArenaHud, Args<>)
void UIPanel_ArenaHud::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(std::move(args_));
  gameObject()->SetActive(true);
  Show();
  if (_buffItemFactory) _buffItemFactory->Setup(engine::AnyList{engine::Any(Canvas() ? Canvas()->gameObject() : gameObject())});
}

void UIPanel_ArenaHud::Close(engine::AnyArgs args_) {
  Arvelin::UIPanel::Close(std::move(args_));
  gameObject()->SetActive(false);
}

// Deliberately empty: a back action must not close the battle screen, which goes away through
// Close.
void UIPanel_ArenaHud::Back(engine::AnyArgs) {}

void UIPanel_ArenaHud::SetBattleHud(std::span<const std::shared_ptr<cOtherPawnData>> home,
                                    std::span<const std::shared_ptr<cOtherPawnData>> away, int32_t playTimeMs) {
  // Brings the window back after DisableAllHud, which hides it without closing it.
  Show();
  // The battle part is made active before its setup, because the skill slots skip their refresh
  // while inactive in the hierarchy.
  HudShow(_battleHud.Get(), true);
  HudShow(_resultHud.Get(), false);
  if (!_battleHud) return;
  // The spans only borrow the caller's pawns, so they are copied into lists that share ownership
  // before being packed as arguments.
  _battleHud->Setup(engine::AnyList{engine::Any(arena_hud::PawnList(home.begin(), home.end())),
                                    engine::Any(arena_hud::PawnList(away.begin(), away.end()))});
  _battleHud->RefreshTimer(playTimeMs);
}

void UIPanel_ArenaHud::OpenResult(Side winner, float playTime, const std::vector<Side>& winners,
                                  bool isSkip) {
  // The result entry turns itself on in its Setup, so only the battle part is switched here. The
  // arguments below must keep the order in which that Setup reads them.
  HudShow(_battleHud.Get(), false);
  if (_resultHud)
    _resultHud->Setup(engine::AnyList{engine::Any(winner), engine::Any(playTime), engine::Any(winners), engine::Any(isSkip)});
}

void UIPanel_ArenaHud::DisableAllHud() { Hide(); }

// ---- The world's calls -----------------------------------------------------------------------

namespace {

// The world opens the window before it calls; a call without it shows nothing.
class ArenaHudOwner final : public IArenaBattleHud {
 public:
  void SetBattleHud(std::span<const std::shared_ptr<cOtherPawnData>> home,
                    std::span<const std::shared_ptr<cOtherPawnData>> away, int32_t playTimeMax) override {
    if (auto* w = Window()) w->SetBattleHud(home, away, playTimeMax);
  }
  void StartTimer() override {
    if (auto* b = Battle()) b->StartTimer();
  }
  void StopTimer() override {
    if (auto* b = Battle()) b->StopTimer();
  }
  void ShowResult(bool homeWin) override {
    if (auto* b = Battle()) b->ShowResult(homeWin);
  }
  void OpenResult(Side winner, float playTime, const std::vector<Side>& winners,
                  bool isSkip) override {
    if (auto* w = Window()) w->OpenResult(winner, playTime, winners, isSkip);
  }

 private:
  static UIPanel_ArenaHud* Window() {
    auto* w = UIManager::GetWindow<UIPanel_ArenaHud>();
    // Logged here, once for both kinds of call, since Battle() also goes through this lookup; the
    // callers then simply do nothing on null.
    if (!w) MyDebug::LogError("UIPanel_ArenaHud : the arena world called the battle screen before it opened");
    return w;
  }
  static UIEntry_ArenaHud_Battle* Battle() {
    UIPanel_ArenaHud* w = Window();
    return w ? w->BattleHud() : nullptr;
  }
};

ArenaHudOwner& Owner() {
  // Built on first use and kept until the program ends, so the pointer given to ArenaBattleHud
  // stays valid for as long as it is installed.
  static ArenaHudOwner owner;
  return owner;
}

}  // namespace

void InstallArenaHudOwner() { ArenaBattleHud::Set(&Owner()); }
void UninstallArenaHudOwner() { ArenaBattleHud::Set(nullptr); }

// ---- Templates -------------------------------------------------------------------------------

void RegisterArenaHudTemplates() {
  RegisterWindowTemplate<UIPanel_ArenaHud>([](engine::TemplateContext&, UIPanel_ArenaHud& w) {
    if (UIEntry_ArenaHud_Battle* battle = w._battleHud.Get()) {
      for (auto* team : {battle->_myTeam.Get(), battle->_otherTeam.Get()}) {
        if (!team) continue;
        for (auto& slot : team->_charSlots) {
          if (!slot) continue;
          // Each hero's buffs, from the window's one pool of icons.
          auto* row = UIEntry_BuffItem::Build(*HudChild(slot->gameObject(), "_buffItem"));
          // The row needs the shared pool, and the slot needs the row: the slot's setup hands its
          // pawn id on only when _buffItem is set.
          row->_buffItemFactory = w._buffItemFactory;
          slot->_buffItem = row;
        }
        // The bar's range must match the 0 to 100 that ShowTotal writes. With a maximum of 1 the
        // bar would hold 67 down to 1, and the label, which reads it back, would say "1%". The
        // hero bars below take a ratio, so theirs ends at 1.
        if (team->_sldHpProgress) team->_sldHpProgress->SetMaxValue(100.0f);
        for (auto& slot : team->_charSlots)
          if (slot && slot->_sldHp) slot->_sldHp->SetMaxValue(1.0f);
      }
      for (auto& stance : battle->_stanceSkillInfos) {
        if (!stance) continue;
        for (auto& skill : stance->_skillSlots) {
          if (!skill) continue;
          // The cool-down bar is written in percent, with 100 as the full overlay of a fresh or
          // unused skill.
          if (skill->_sldCooltime) skill->_sldCooltime->SetMaxValue(100.0f);
        }
      }
    }
    LayOutPartsOnGrid(w.transform());
    // The result's reward icons each on its place whole, its tooltip button over its marks.
    if (UIEntry_ArenaHud_Result* result = w._resultHud.Get())
      for (auto& icon : result->_uiItemList) {
        if (!icon) continue;
        FillWithItsParts(icon->transform());
        if (icon->_toolipBtn) icon->_toolipBtn->transform()->SetAsLastSibling();
      }
  });
}

}  // namespace VORN
