#pragma once
// The death screen, opened when the whole team has fallen: who killed it,
// when, and the ways back the map allows (instant resurrection for a price,
// the nearest statue, the city, leaving a dungeon, or in a guild battle a
// wait and a view of the battle). Also the small low-HP warning that stays
// while a hero is in danger.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Vector3.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "messages/common/InstanceRecords_generated.h"
#include "rx/Disposable.h"
#include "state/StateServices.h"
#include "tables/gen/Enums.h"
#include "ui/framework/UIWindowKinds.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIButtonColor;

namespace emergency {

// Farther than this (squared units) a statue is never chosen.
inline constexpr double kStatueBound = 10000000000.0;

// The resurrection statue of `mapIndex` nearest to `from`; a row replaces
// the best only when strictly nearer, so the first of equally near rows
// wins. 0 when none lies within the bound.
int64_t NearestStatue(int64_t mapIndex, const engine::Vector3& from);

// A hero with a character, at 1 HP or more and at most threshold percent of
// its maximum (the product in 64 bits, cut toward zero).
bool IsInDanger(bool hasCharacter, int64_t hp, int64_t hpMax, int64_t thresholdPercent);

// Whole seconds from now to `end`, cut toward zero.
int64_t SecondsLeft(double end, double now);

}  // namespace emergency

class UIPanel_Emergency : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_Emergency, Arvelin::UIPanel)

 public:
  static void DeclareFields(engine::WidgetFields<UIPanel_Emergency>& f);
  // [EmergencyTypeData], or none for (SUCCESS, no map move).
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;

  engine::Ref<Arvelin::UITextTMP> _txtTitle;
  engine::Ref<Arvelin::UIButton> _btnMain;
  engine::Ref<Arvelin::UITextTMP> _txtMainButton;
  engine::Ref<UIButtonColor> _btnStatue;
  engine::Ref<Arvelin::UITextTMP> _txtStatue;
  engine::Ref<Arvelin::UIButton> _btnHome;
  engine::Ref<Arvelin::UITextTMP> _txtBtnHome;
  engine::Ref<Arvelin::UITextTMP> _timer;
  engine::Ref<engine::RectTransform> _penaltyInfo;
  engine::Ref<engine::RectTransform> _price;
  engine::Ref<Arvelin::UITextTMP> _txtPrice;

  int64_t SpawnIndex() const { return _spawnIdx; }
  eNetInstanceResult ResultType() const { return _type; }

 protected:
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  void DrawLayout(eEMERGENCEType type);
  void DrawField();
  void DrawInstance();
  void DrawRespawn();
  void DrawGuildBattle();
  void DrawMapMove();
  void FindNearestStatue();
  void WriteDeathTime();
  std::string KillerMessage() const;
  std::string DungeonTitle() const;

  void StartCountdown(std::function<void(UIPanel_Emergency&)> tick);
  void StopCountdown();

  void OnMain();
  void OnStatue();
  void OnHome();
  void Resurrect(eNetResurrectType kind, int64_t statue);
  void LeaveDungeon();
  bool IsGuildDungeon() const;
  bool IsOwnMainBuildingOnMap() const;

  int64_t _curMapIndex = 0;
  eNetAreaType _curMapAreaType{};
  eNetInstanceResult _type = eNetInstanceResult::SUCCESS;
  int64_t _spawnIdx = 0;
  bool _isRevivalPossible = false;
  double _exitTime = 0.0;
  rx::Disposable _disposable;
};

// The low-HP warning: its one-second check closes it once no hero of the
// team is in danger.
class UISystem_Emergency : public UISystem {
  VORN_ENGINE_TYPE(UISystem_Emergency, UISystem)

 public:
  static void DeclareFields(engine::WidgetFields<UISystem_Emergency>& f);
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  // One check, as each tick runs it.
  void Check();

  // The warning's red edge; the window drives no control.
  engine::Ref<engine::RectTransform> _effect;

 protected:
  void OnDestroy() override;

 private:
  rx::Disposable _check;
};

void RegisterEmergencyTemplates();

}  // namespace VORN
