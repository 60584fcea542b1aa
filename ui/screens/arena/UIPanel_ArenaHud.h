/*
 * Splits the arena HUD into nested widgets that are filled from the top down through untyped
 * argument lists. The panel's SetBattleHud takes two pawn lists and a play time; the battle
 * entry's Setup takes the same two lists, a team's Setup one side with its list, and a character
 * slot's Setup a single pawn. Stance entries start from a hero and hold the skill slots. Since
 * engine::AnyArgs hides types from the compiler, callers must keep the order and types noted at
 * each Setup. Per-widget state such as HP sums, timer and camera mode has only defaults before
 * that.
 */
#pragma once
// The screen over the arena world while a match is replayed: both teams with
// their HP, heroes and buffs, the home heroes' stance skills with their
// cool-downs, the round countdown and the skip, next-round, speed and camera
// buttons; then the match result. The world drives it through
// IArenaBattleHud; the screen asks the world only through IArenaBattleHost.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "arena_sim/AiDefine.h"
#include "engine/Ref.h"
#include "engine/ui/WidgetFwd.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"
#include "shell/Cameras.h"
#include "world/worlds/ArenaBattleWorld.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

// Forward declarations suffice where a class is only named in a Ref or shared_ptr; code that uses
// its members needs the full definition. The team class must be named early because a character
// slot refers to its team, while the team holds an array of those slots.
class ZoneWorld;
class UIEntry_BuffItem;
class UIEntry_BuffItemFactory;
class UIEntry_ArenaHud_Result;
class UIEntry_ArenaHud_Battle_Team;
class cOtherPawnData;

namespace arena_hud {

using eTeamSideType = AiArenaLib::eTeamSideType;
using PawnList = std::vector<std::shared_ptr<cOtherPawnData>>;

// These counts size the widget arrays below. PawnList is a vector with no such limit, so a loop
// that pairs pawns with slots has to stop at the shorter of the two.
inline constexpr size_t kCharSlots = 3;
inline constexpr size_t kWinMarks = 3;
inline constexpr size_t kStanceEntries = 3;
inline constexpr size_t kSkillSlots = 4;
inline constexpr size_t kSpeeds = 3;
inline constexpr size_t kCameraToggles = 4;

// The world playing the arena match, when the current zone world is one.
IArenaBattleHost* CurrentHost();
// "{0:D2}:{1:D2}" of the minutes and seconds of `seconds`.
std::string CountdownText(float seconds);
// The camera button's step: the next mode and its toggle (-1: none lit).
struct CameraStep {
  eCameraMode mode;
  int toggle;
};
// Mode and toggle come back together so that the camera and the lit toggle can change in one step.
// Test toggle for -1 before using it as an index: converted to size_t it becomes a huge value, far
// outside the kCameraToggles entries.
CameraStep NextCameraMode(eCameraMode mode);
// The slot text and bar of a hero's HP.
struct HpLook {
  std::string text;
  float bar;
};
HpLook HeroHp(int32_t hp, int32_t hpMax);
// The team bar (0 to 100) of the summed HP; a side without HP shows 0.
float TeamHpPercent(int64_t cur, int64_t max);

}  // namespace arena_hud

class UISlot_ArenaHud_Battle_SkillSlot : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_ArenaHud_Battle_SkillSlot, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_ArenaHud_Battle_SkillSlot>& f);
  // [pawn id, skill index (0: none), not in use].
  void Setup(const engine::AnyArgs& args_) override;
  void RefreshCooltimeUI();
  // Zero means no skill and is also the initial value, so a slot reads as empty until Setup gives
  // it an index.
  int64_t SkillIndex() const { return _skillIndex; }
  bool IsNotUse() const { return _isNotUse; }

  engine::Ref<Arvelin::UIImage> _imgSkillIcon;
  engine::Ref<engine::RectTransform> _autuSelect;
  engine::Ref<engine::RectTransform> _cooltime;
  engine::Ref<Arvelin::UITextTMP> _txtCooltime;
  engine::Ref<engine::Slider> _sldCooltime;

 protected:
  void OnDestroy() override;

 private:
  // The times are passed by value, so the routine keeps its own copies while it is suspended.
  engine::Routine CoolDown(float startTime, float endTime);
  std::string CooltimeName() const;

  int32_t _pawnId = 0;
  int64_t _skillIndex = 0;
  // The flag is negative: false, the default, means in use. It is separate from the skill index,
  // so a fresh slot is empty yet not marked as unused.
  bool _isNotUse = false;
  engine::RoutineHandle _corCoolDown;
};

class UISlot_ArenaHud_Battle_CharSlot : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_ArenaHud_Battle_CharSlot, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_ArenaHud_Battle_CharSlot>& f);
  // [cOtherPawnData].
  void Setup(const engine::AnyArgs& args_) override;
  int32_t Hp() const { return _hp; }
  int32_t HpMax() const { return _hpMax; }
  int32_t PawnId() const { return _pawnId; }

  // Points back to the team, whose _charSlots in turn refer to this slot.
  engine::Ref<UIEntry_ArenaHud_Battle_Team> _battleTeam;
  engine::Ref<UIEntry_BuffItem> _buffItem;
  engine::Ref<Arvelin::UIImage> _imgFace;
  engine::Ref<Arvelin::UITextTMP> _txtName;
  engine::Ref<Arvelin::UITextTMP> _txtLevel;
  engine::Ref<Arvelin::UITextTMP> _txtHp;
  engine::Ref<engine::Slider> _sldHp;
  engine::Ref<Arvelin::UIImage> _imgClass;

 protected:
  void OnDestroy() override;

 private:
  // Takes no arguments, so _hp and _hpMax must be up to date before the call.
  void ShowHp();

  int32_t _hp = 0;
  int32_t _hpMax = 0;
  int32_t _pawnId = 0;
  // Keeps the subscription as a member so that it can be ended with the slot; a callback arriving
  // later would reach a destroyed object.
  rx::Disposable _stateUIRefreshObserve;
};

class UIEntry_ArenaHud_Battle_Team : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ArenaHud_Battle_Team, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_ArenaHud_Battle_Team>& f);
  // [side, pawn data list].
  void Setup(const engine::AnyArgs& args_) override;
  void ShowWinner();
  void RefreshCurHp();
  float TotalHpPercent() const;
  uint64_t FamilyUid() const;
  size_t WinCount() const;

  std::array<engine::Ref<UISlot_ArenaHud_Battle_CharSlot>, arena_hud::kCharSlots> _charSlots;
  std::array<engine::Ref<engine::RectTransform>, arena_hud::kWinMarks> _wins;
  engine::Ref<Arvelin::UITextTMP> _txtUserName;
  engine::Ref<Arvelin::UITextTMP> _txtHpPercent;
  engine::Ref<engine::Slider> _sldHpProgress;

 protected:
  void Awake() override;

 private:
  void SetFamilyLine();
  void ShowTotal();

  // Zero is cast because no enumerator is named here; the real side arrives as the first Setup
  // argument.
  arena_hud::eTeamSideType _teamType = static_cast<arena_hud::eTeamSideType>(0);
  arena_hud::PawnList _pawnDatas;
  // Sums are 64-bit although each hero's HP is 32-bit: three heroes with 1,500,000,000 HP make
  // 4,500,000,000, beyond the int32_t limit of 2,147,483,647.
  int64_t _curHp = 0;
  int64_t _maxHp = 0;
};

class UIEntry_ArenaHud_Battle_Stance : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ArenaHud_Battle_Stance, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_ArenaHud_Battle_Stance>& f);
  // [cBasePawnData of the hero].
  void Setup(const engine::AnyArgs& args_) override;
  void SelectHero();
  int32_t PawnId() const { return _pawnId; }

  engine::Ref<Arvelin::UIImage> _imgChar;
  engine::Ref<Arvelin::UIImage> _imgStance;
  engine::Ref<Arvelin::UIButton> _btnSelect;
  std::array<engine::Ref<UISlot_ArenaHud_Battle_SkillSlot>, arena_hud::kSkillSlots> _skillSlots;

 protected:
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  // Has no parameters and so depends on the ids stored below; they have to be set first.
  void FillSkillSlots();

  int32_t _pawnId = 0;
  int64_t _tableIndex = 0;
  int64_t _stanceIndex = 0;
  rx::Disposable _skillUse;
};

class UIEntry_ArenaHud_Battle : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ArenaHud_Battle, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_ArenaHud_Battle>& f);
  // [home pawn data list, away pawn data list].
  void Setup(const engine::AnyArgs& args_) override;
  // The argument is in whole milliseconds, while CountdownText expects seconds: 90000 has to
  // become 90 to read "01:30".
  void RefreshTimer(int32_t playTimeMs);
  void StartTimer();
  void StopTimer();
  // Takes the outcome as a flag, whereas ShowWinner below takes a side, which has to be matched to
  // one of the two team entries.
  void ShowResult(bool isWin);
  void ShowWinner(arena_hud::eTeamSideType side);
  void RefreshPlaySpeedUI(int speed);
  // The world is stored as a ZoneWorld but returned as the host interface. Not every zone world is
  // an arena host, so check the pointer before use.
  IArenaBattleHost* GetArenaWorld();
  // Subtracts _playTime from the total: with a total of 180 and _playTime at 150 the result is 30.
  // Both start at 0, which gives 0 before a time is set.
  float PlayTime() const { return _totalPlayTime - _playTime; }
  uint64_t MyTeamFamilyUid() const;
  uint64_t OtherTeamFamilyUid() const;
  // The cast drops any fraction, so a speed of 1.5 would be reported as 1.
  int PlaySpeed() const { return static_cast<int>(_playSpeed); }
  eCameraMode CameraMode() const { return _currCamMode; }
  // Judges by the routine handle alone, not by the time left.
  bool IsTimerRunning() const { return static_cast<bool>(_corTimer); }

  engine::Ref<UIEntry_ArenaHud_Battle_Team> _myTeam;
  engine::Ref<UIEntry_ArenaHud_Battle_Team> _otherTeam;
  std::array<engine::Ref<UIEntry_ArenaHud_Battle_Stance>, arena_hud::kStanceEntries> _stanceSkillInfos;
  engine::Ref<Arvelin::UITextTMP> _txtTimer;
  engine::Ref<Arvelin::UITextTMP> _txtAutoMatchingCount;
  engine::Ref<Arvelin::UIButton> _btnCancelAutoMatching;
  engine::Ref<Arvelin::UIButton> _btnExit;
  std::array<engine::Ref<engine::RectTransform>, arena_hud::kSpeeds> _speeds;
  engine::Ref<Arvelin::UIButton> _btnSpeed;
  engine::Ref<Arvelin::UIButton> _btnNextRound;
  engine::Ref<Arvelin::UIButton> _btnCameraMode;
  engine::Ref<Arvelin::UITextTMP> _txtCameraMode;
  std::array<engine::Ref<Arvelin::UIToggle>, arena_hud::kCameraToggles> _tglCameraModes;
  engine::Ref<UITabSet> _tabSet;
  engine::Ref<engine::RectTransform> _victory;
  engine::Ref<engine::RectTransform> _defeat;

 protected:
  engine::Routine Start() override;

 private:
  engine::Routine CoTimer();
  void ShowTime();
  void ResetCameraMode();
  void ClickCameraMode();
  void LightCameraToggle(int toggle);

  engine::Ref<ZoneWorld> _arenaWorld;
  eCameraMode _currCamMode = eCameraMode::FREE;
  float _totalPlayTime = 0.0f;
  float _playTime = 0.0f;
  float _playSpeed = 1.0f;
  engine::RoutineHandle _corTimer;
};

class UIPanel_ArenaHud : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_ArenaHud, Arvelin::UIPanel)

 public:
  static void DeclareFields(engine::WidgetFields<UIPanel_ArenaHud>& f);
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  // The back key has no effect here.
  void Back(engine::AnyArgs args_) override;
  // The spans only borrow the caller's arrays for the call. To keep the pawns, copy the shared_ptr
  // elements, as a PawnList does, and not the span.
  void SetBattleHud(std::span<const std::shared_ptr<cOtherPawnData>> home,
                    std::span<const std::shared_ptr<cOtherPawnData>> away, int32_t playTimeMs);
  // Here playTime is a float, like the value of PlayTime(), not the integer milliseconds that
  // SetBattleHud takes. The compiler would convert one to the other silently.
  void OpenResult(arena_hud::eTeamSideType winner, float playTime, const std::vector<arena_hud::eTeamSideType>& winners,
                  bool isSkip);
  void DisableAllHud();
  // Returns a plain pointer that gives the caller no ownership; don't keep it beyond the panel's
  // life.
  UIEntry_ArenaHud_Battle* BattleHud() const { return _battleHud.Get(); }

  engine::Ref<UIEntry_ArenaHud_Battle> _battleHud;
  engine::Ref<UIEntry_ArenaHud_Result> _resultHud;
  engine::Ref<UIEntry_BuffItemFactory> _buffItemFactory;
};

// The arena world's calls reach the open battle screen.
void InstallArenaHudOwner();
// Counterpart of InstallArenaHudOwner; call the two as a pair.
void UninstallArenaHudOwner();
void RegisterArenaHudTemplates();

}  // namespace VORN
