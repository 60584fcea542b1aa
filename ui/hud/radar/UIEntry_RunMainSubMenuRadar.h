/*
 * Declares a radar control, the list row it fills and the number widget it floats over a pawn.
 * Search results live in shared cSearchTargetInfo objects: the control keeps them in _RadarMob,
 * and a row receives one through Setup and holds its own shared pointer to it. A number widget
 * gets nothing from Setup and takes its pawn, canvas and camera through Bind instead. The control
 * also keeps the state that outlasts a single call: the chosen target type, the rented scan circle
 * and the handles of its cycle and number routines.
 */
#pragma once
// The radar tab: on demand or on a cycle it lists the players or attackable
// monsters in sight, nearest group first, numbers them, floats each number
// over its pawn and marks hits, quest targets, hostile guilds and the pick.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "ui/hud/panel/HudPanelEntries.h"
#include "ui/hud/radar/RadarRules.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace VORN {

class CharacterPawn;
class CMPawnCamera;
class ISkillIndicator;
class UILoopVerticalScrollRect;

// The control starts on MONSTER, so a zeroed value, which reads as PLAYER, is not the same as the
// default.
enum class eSearchTargetType : int32_t { PLAYER = 0, MONSTER = 1 };

// Passed around by shared_ptr, so a change made through the control's list is seen at once by a
// row holding the same entry.
class cSearchTargetInfo {
 public:
  int32_t _number = 0;
  engine::Ref<CharacterPawn> _target;
  std::vector<engine::Ref<CharacterPawn>> _targets;
};

class UIEntry_RadarNumber : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_RadarNumber, Arvelin::UIEntry)

 public:
  // Empty on purpose of the interface: arguments passed here are ignored, so a number needs Bind
  // to get its target.
  void Setup(const engine::AnyArgs&) override {}
  void Bind(int32_t number, CharacterPawn* target, engine::RectTransform* rootCanvas, CMPawnCamera* camera);

  engine::Ref<engine::Image> _BackGround;
  engine::Ref<engine::Text> _Number;
  engine::Ref<engine::RectTransform> _rootCanvas;
  engine::Ref<CharacterPawn> _Target;
  engine::Ref<CMPawnCamera> _pawnCam;
  engine::Vector3 _offsetUp;

 protected:
  engine::Routine Start() override;
  void LateUpdate() override;
};

class Item_Hud_Search : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(Item_Hud_Search, Arvelin::UISlot)

 public:
  // One argument: the row's cSearchTargetInfo.
  void Setup(const engine::AnyArgs& args_) override;
  void Hide() override;
  engine::Routine NoticeHit();
  const std::shared_ptr<cSearchTargetInfo>& Mob() const { return _mob; }

  engine::Ref<engine::Text> _textMonster;
  engine::Ref<engine::Text> _Number;
  engine::Ref<engine::GameObject> _imgHitDamage;
  engine::Ref<engine::GameObject> _imgQuest;
  engine::Ref<engine::GameObject> _imgAttack;
  engine::Ref<engine::GameObject> _imgSelected;
  engine::Ref<engine::GameObject> _imgEnemyGuild;
  engine::Ref<Arvelin::UIButton> _btnSelect;
  engine::Color color;

 protected:
  engine::Routine Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void HideRow();
  // Shared ownership keeps this entry alive for the row even after the list that supplied it drops
  // it.
  std::shared_ptr<cSearchTargetInfo> _mob;
  engine::RoutineHandle _corHit;
  float _deadClock = 0.0f;
};

class UIEntry_RunMainSubMenuRadar : public UIEntry_HudCalls {
  VORN_ENGINE_TYPE(UIEntry_RunMainSubMenuRadar, UIEntry_HudCalls)

 public:
  static void RegisterTemplates();

  // A full search.
  void Setup(const engine::AnyArgs& args_) override;
  engine::Routine SetupAsync();
  void InitRadar();
  void InitRadarOnHide();
  void ShowRadarRange();
  void getTargetList();
  bool FilterRadar(CharacterPawn* pawn);
  int32_t GetMaxRadarMobCount() const;
  engine::Routine CreateNumberUI();
  engine::Routine UsingRadarAutoCycle(float seconds);
  void ClearRaderIndicator();
  // Null when the button is not set, so test the result before use.
  Arvelin::UIButton* ReSearch() const { return _btnReSearch.Get(); }
  // Returns the live list, not a copy. Iterators into it do not survive a change to the list; copy
  // the shared_ptr to keep one entry.
  const std::vector<std::shared_ptr<cSearchTargetInfo>>& RadarMob() const { return _RadarMob; }
  const std::vector<engine::Ref<UIEntry_RadarNumber>>& Numbers() const { return _usingNumUIList; }
  bool HasScanCircle() const { return LiveIndicator() != nullptr; }
  bool HasAutoCycle() const { return _corAutoRadar.IsRunning(); }
  eSearchTargetType SearchTargetType() const { return _searchTargetType; }
  // Stores the choice and nothing more: no search starts here and neither toggle moves.
  void SetSearchTargetType(eSearchTargetType type) { _searchTargetType = type; }

  engine::Ref<engine::RectTransform> _RootCanvas;
  engine::Ref<UILoopVerticalScrollRect> _loopScroll;
  engine::Ref<engine::Transform> parantTf;
  engine::Ref<Arvelin::UIButton> _btnReSearch;
  engine::Ref<Arvelin::UIButton> _btnSetting;
  int32_t _MaxRadarMobCount = 20;
  engine::Ref<Arvelin::UIToggle> _tglMonsterType;
  engine::Ref<Arvelin::UIToggle> _tglPlayerType;

 protected:
  void Awake() override;
  engine::Routine Start() override;

 private:
  void Wire();
  void StopAutoCycle();
  void StartAutoCycle(float seconds);
  void RefillList();
  ISkillIndicator* LiveIndicator() const;
  void ForgetIndicator();

  std::vector<engine::Ref<UIEntry_RadarNumber>> _usingNumUIList;
  // The scan circle while rented: the pool's object tells it still exists.
  ISkillIndicator* _radarIndicator = nullptr;
  // Set and clear this together with _radarIndicator, since a raw pointer cannot show by itself
  // that its object has gone.
  engine::Ref<engine::GameObject> _radarIndicatorObject;
  bool _isIndicatorAsked = false;
  engine::Ref<CMPawnCamera> _pawnCamera;
  engine::RoutineHandle _corAutoRadar;
  engine::RoutineHandle _corNumbers;
  bool _isTglReady = false;
  bool _wired = false;
  eSearchTargetType _searchTargetType = eSearchTargetType::MONSTER;
  std::vector<std::shared_ptr<cSearchTargetInfo>> _RadarMob;
  radar::Numbering _numbering;
};

}  // namespace VORN
