#pragma once
// The power-saving screen: while it is up the world camera is off and the
// master volume is silent; every way it goes (swipe, home, an outlaw push,
// the return-city dialog, another window's close, its own destruction) gives
// both back.
#include <cstdint>

#include "engine/Ref.h"
#include "engine/ui/EventSystem.h"
#include "framework/UIButton.h"
#include "framework/UIWindow.h"
#include "runtime/Dictionary.h"
#include "rx/Disposable.h"

namespace engine {
template <class T>
class TemplateParts;
class GameObject;
class RectTransform;
class Slider;
class Text;
class Image;
}  // namespace engine

namespace VORN {

class UIEntry_MyTeamCharacterGroup;

// Completes the bus's declaration of the nested kind.
enum class UIPanel_SavingMode_eSavingModeEventType : int32_t {
  MOVE_AREA = 0,
  WAITING = 1,
  WARNING_LOWHP = 2,
  REFRESH_POTION = 3,
  PVP = 4,
  GET_VIS = 5,
  GET_EXP = 6,
  GET_ITEM = 7,
};

class UILoopScrollRect;
class UIEntry_RunMainSubMenuQuest;
class UIEntry_MainQuickSlot;
class UIEntry_DeviceStatus;

class UIPanel_SavingMode : public Arvelin::UIPanel, public engine::IBeginDragHandler, public engine::IDragHandler {
  VORN_ENGINE_TYPE(UIPanel_SavingMode, Arvelin::UIPanel)

 public:
  using eSavingModeEventType = UIPanel_SavingMode_eSavingModeEventType;
  // The parts its hand-built template makes.
  static void DeclareParts(engine::TemplateParts<UIPanel_SavingMode>& p);

  void Open(engine::AnyArgs args_) override;
  void Hide() override;
  void InitUI();
  void TimeLimitCopyUI();
  void UpdateFamilyExpBar(int64_t exp);
  void SetupUIEvent(eSavingModeEventType kind, int64_t value, int64_t index);
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void StopSubcription();

  const runtime::Dictionary<int64_t, int32_t>& GotItems() const { return _getItemInfos; }
  int64_t GotVis() const { return _getVisCount; }
  int64_t GotExp() const { return _getExpCount; }
  int32_t OpenTimeCount() const { return _openTimeCount; }
  bool IsActiveTouch() const { return _isActiveTouch; }

  engine::Ref<Arvelin::UIButton> _btnGotoHome;
  engine::Ref<Arvelin::UIButton> _btnChat;
  engine::Ref<Arvelin::UIButton> _btnReturnCity;
  engine::Ref<engine::Text> _txtAreaName;
  engine::Ref<engine::Text> _txtGetVis;
  engine::Ref<engine::Text> _txtGetExp;
  engine::Ref<engine::Text> _txtCurInventory;
  engine::Ref<engine::Text> _txtOpenTime;
  engine::Ref<engine::Text> _txtRunGameState;
  engine::Ref<engine::Text> _txtLevel;
  // The hero team in save mode (no experience pop-ups).
  engine::Ref<UIEntry_MyTeamCharacterGroup> _myTeamGroup;
  engine::Ref<engine::Text> _txtExp;
  engine::Ref<engine::Text> _txtKillCount;
  engine::Ref<engine::Slider> _sldExpGage;
  engine::Ref<UILoopScrollRect> _itemListScroll;
  engine::Ref<engine::RectTransform> _rectTouchPoint;
  engine::Ref<UIEntry_RunMainSubMenuQuest> _quest;
  engine::Ref<UIEntry_MainQuickSlot> _quickSlot;
  engine::Ref<UIEntry_DeviceStatus> _deviceStatus;
  engine::Ref<engine::GameObject> _timeLimit;
  engine::Ref<engine::Image> _ImgeTimeLimit;
  engine::Ref<engine::Text> _txtTimeLimit;
  engine::Ref<engine::GameObject> _hotTimeLimit;
  engine::Ref<engine::Text> _txtHotTimeLimit;
  engine::Ref<engine::Image> _ImgeHotTimeLimit;
  engine::Ref<engine::GameObject> _debugDamageInfo;

  static void RegisterTemplate();

 protected:
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  // Gives the world and the sound back; only the first call after an
  // opening does anything.
  void RestoreWorldAndSound();
  void SetHeroState(const char* key);
  void SetInventoryText();
  void OnReturnCity();
  void RefreshItemRows();
  bool IsLive() const;

  runtime::Dictionary<int64_t, int32_t> _getItemInfos;
  int64_t _getVisCount = 0;
  int64_t _getExpCount = 0;
  int32_t _openTimeCount = 0;
  bool _isActiveTouch = false;
  bool _isSilenced = false;
  bool _started = false;
  rx::Disposable _subscription1;
  rx::Disposable _subscription2;
  rx::CompositeDisposable _subscriptions;
};

// The screen's template; the client's boot registers it with the field screen's.
void RegisterSavingModeTemplates();

}  // namespace VORN
