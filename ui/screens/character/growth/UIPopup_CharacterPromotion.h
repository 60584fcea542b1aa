#pragma once
// Promotion into the next tier: the hero, both tiers with their emblems and
// names, the base stats of both side by side, the required item with its
// held count and the money cost. The costs are checked before the request
// (the first one short is named); the server decides, and a success hands
// over to the result page.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "ui/screens/character/growth/GrowthRules.h"

namespace engine {
template <class T>
class WidgetFields;
class Animation;
class Animator;
class RectTransform;
class Sprite;
}  // namespace engine

namespace VORN {

class cCharacterData;
namespace tbl {
struct cCharacterBasicTable_Record;
struct cCharacterLevelTable_Record;
}  // namespace tbl

// One stat line of both tiers.
struct sPromotionStatusUI {
  engine::Ref<engine::GameObject> _slot;
  eNetAbilityType _valueType = eNetAbilityType::NONE;
  engine::Ref<Arvelin::UITextTMP> _txtCurValue;
  engine::Ref<Arvelin::UITextTMP> _txtNextValue;
  engine::Ref<engine::GameObject> _ascend;  // none on the result page
};

class UIEntry_CharacterPromotionReward : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CharacterPromotionReward, Arvelin::UIEntry)

 public:
  static constexpr const char* PROMOTION_SOUNDKEY = "SE_UI_CHARACTER_PROMOTION";
  static constexpr float kScrollResetDelay = 1.0f;
  static void DeclareFields(engine::WidgetFields<UIEntry_CharacterPromotionReward>& f);

  // [hero table index (int64), old level (int32), new level (int32), face,
  // job, current tier emblem, next tier emblem (sprites), close action].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<engine::RectTransform> _content;
  engine::Ref<engine::Animation> _animation;
  engine::Ref<engine::RectTransform> _scrollRect;
  engine::Ref<Arvelin::UIImage> _imgCurTierBg;
  engine::Ref<Arvelin::UIImage> _imgNextTierBg;
  engine::Ref<Arvelin::UIImage> _imgCurCharBg;
  engine::Ref<Arvelin::UIImage> _imgNextCharBg;
  engine::Ref<Arvelin::UIImage> _imgChar;
  engine::Ref<Arvelin::UITextTMP> _txtCharLv;
  engine::Ref<Arvelin::UIImage> _imgJob;
  std::vector<sPromotionStatusUI> _status;
  engine::Ref<Arvelin::UIButton> _btnBackground;
  engine::Ref<Arvelin::UIButton> _btnConfirm;

  eNetCharTierType curTierType() const { return _curTierType; }
  eNetCharTierType nextTierType() const { return _nextTierType; }

 protected:
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  engine::Routine ResetScrollLater();

  int64_t _characterGroupIndex = 0;
  int32_t _curLevel = 0;
  int32_t _nextLevel = 0;
  eNetCharTierType _curTierType = eNetCharTierType::NONE;
  eNetCharTierType _nextTierType = eNetCharTierType::NONE;
  std::function<void()> _confirmCallback;
  engine::RoutineHandle _scrollReset;
};

class UIEntry_CharacterPromotion : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CharacterPromotion, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_CharacterPromotion>& f);

  // [hero uid (uint64), optional close action (std::function<void()>)].
  void Setup(const engine::AnyArgs& args_) override;
  void OnClickPromotion();
  void OnClose();

  const growth::PromotionCost& cost() const { return _cost; }
  eNetCharTierType curTierType() const { return _curTierType; }
  eNetCharTierType nextTierType() const { return _nextTierType; }
  bool isSetupComplete() const { return _isCharacterUIComplete && _isRequireUIComplete; }

  engine::Ref<engine::RectTransform> _scrollRect;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnBackground;
  engine::Ref<Arvelin::UIButton> _btnPromotion;
  engine::Ref<Arvelin::UIButton> _btnRequireItem;
  engine::Ref<Arvelin::UIImage> _imgCurGrade;
  engine::Ref<Arvelin::UIImage> _imgNextGrade;
  engine::Ref<Arvelin::UITextTMP> _txtCurGrade;
  engine::Ref<Arvelin::UITextTMP> _txtNextGrade;
  engine::Ref<Arvelin::UIImage> _imgChar;
  engine::Ref<Arvelin::UIImage> _imgJob;
  std::vector<sPromotionStatusUI> _status;
  engine::Ref<Arvelin::UIImage> _imgRequireItemBg;
  engine::Ref<engine::Animator> _requireItemBgAnim;
  engine::Ref<Arvelin::UIImage> _imgRequireItem;
  engine::Ref<Arvelin::UITextTMP> _txtRequireCount;
  engine::Ref<Arvelin::UITextTMP> _txtRequireVis;
  engine::Ref<UIEntry_CharacterPromotionReward> _resultEntry;
  std::function<void()> onClose;

 protected:
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  void SetStatusUI();
  engine::Routine SetCharacterUI();
  void SetRequireUI();
  void PlayGradeAnimation(int32_t grade);
  engine::Routine WatchCompletion();
  void SetButtonsInteractable(bool on);
  void SendPkt_CharacterPromotion();

  uint64_t _charUid = 0;
  int64_t _characterTableIndx = 0;
  int32_t _curLevel = 0;
  int32_t _nextLevel = 0;
  eNetCharTierType _curTierType = eNetCharTierType::NONE;
  eNetCharTierType _nextTierType = eNetCharTierType::NONE;
  std::shared_ptr<tbl::cCharacterBasicTable_Record> _characterBasicTableRecord;
  bool _isCharacterUIComplete = false;
  bool _isRequireUIComplete = false;
  growth::PromotionCost _cost;
};

class UIPopup_CharacterPromotion : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_CharacterPromotion, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_CharacterPromotion>& f);
  // [hero (cCharacterData)].
  void Open(engine::AnyArgs args_) override;
  void OnClick_Close();

  engine::Ref<UIEntry_CharacterPromotion> _info;

 private:
  std::shared_ptr<cCharacterData> _charInfo;
};

// Opens the promotion popup for a hero full at its tier's cap; false when it
// opens nothing. Without a hero, level 1 and experience 1 are tested.
bool OpenUI_CharacterPromotion(const std::shared_ptr<cCharacterData>& hero);

// The popup with its entry (stat lines of "lines" types, the main six by
// default) and the result page.
void RegisterCharacterPromotionTemplates();

}  // namespace VORN
