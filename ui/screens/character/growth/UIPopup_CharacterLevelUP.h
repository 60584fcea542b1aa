#pragma once
// Level-up with experience cards: every kind of card with the count held and
// chosen, plus and minus buttons that repeat while held, an automatic choice
// up to the tier's cap, the previewed level and bar, the warning about
// experience wasted at the cap, the item-use request and the result page.
// The server applies the cards; the entry only chooses and shows.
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
class Slider;
class TemplateContext;
}  // namespace engine

namespace VORN {

class cCharacterData;
class UISlot_LevelUpCard;
class UIEntry_CharacterLevelUpReward;
class UILoopHorizontalScrollRect;

class UIEntry_CharacterLevelUp : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CharacterLevelUp, Arvelin::UIEntry)

 public:
  using cExpCard = VORN::cExpCard;
  static void DeclareFields(engine::WidgetFields<UIEntry_CharacterLevelUp>& f);

  UIEntry_CharacterLevelUp();
  ~UIEntry_CharacterLevelUp() override;

  // [hero (cCharacterData), optional close action (std::function<void()>)].
  void Setup(const engine::AnyArgs& args_) override;
  // The visible slot showing a card kind, scrolling it into view when needed.
  UISlot_LevelUpCard* GetViewExpItemSlot(int64_t itemIndex);
  void CalculAutoSelect();
  void SendPkt_ItemUseCharacterExp();
  void OnClickLevelUp();
  Arvelin::UIButton* BtnHeroLevelUp() const { return _btnLevelUp.Get(); }

  const std::vector<growth::ExpCard>& cards() const { return _expCardDatas; }
  int64_t totalAddExp() const { return _totalAddExp; }
  bool isAutoSelectEnable() const { return _isAutoSelectEnable; }
  bool isLevelUpEnable() const { return _isLevelUpEnable; }
  int refills() const { return _refills; }

  engine::Ref<UILoopHorizontalScrollRect> _expItems;
  engine::Ref<Arvelin::UITextTMP> _txtItemAddExpValue;
  engine::Ref<Arvelin::UITextTMP> _txtCurLv;
  engine::Ref<Arvelin::UITextTMP> _txtAddLv;
  engine::Ref<Arvelin::UITextTMP> _txtTotalAddExp;
  engine::Ref<Arvelin::UITextTMP> _txtExpResult;
  engine::Ref<engine::Slider> _sldExpResultProgress;
  engine::Ref<Arvelin::UIButton> _btnAutoSelect;
  engine::Ref<Arvelin::UIImage> _imgAutoSelect;
  engine::Ref<Arvelin::UITextTMP> _txtAutoSelect;
  engine::Ref<Arvelin::UIButton> _btnLevelUp;
  engine::Ref<Arvelin::UIImage> _imgLevelUp;
  engine::Ref<Arvelin::UIImage> _imgLevelUpIcon;
  engine::Ref<Arvelin::UITextTMP> _txtLevelUp;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<UIEntry_CharacterLevelUpReward> _characterLevelUpReward;
  std::function<void()> onClose;

 protected:
  void Awake() override;
  engine::Routine Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The start of every Setup.
  void ResetChoice();
  void SetExpTable();
  void SetExpCardUI();
  void SetupLevelUI();
  void RefreshAutoSelectActive();
  void RefreshCharacterLevelUpActive();
  void RefreshUIFromUseItemCountChange();
  void SetCurSelectCardCountControl(int32_t k);
  void CardPointerDown(UISlot_LevelUpCard* slot, bool isAdd, int32_t position);
  void CardPointerUp();
  void UpdateSlot(int32_t position);
  // The card written back into its list row, which the cells are set up from.
  void StoreRow(int32_t position);
  int64_t HeldCount(int64_t itemIndex) const;

  std::vector<growth::ExpCard> _expCardDatas;
  std::vector<growth::ExpLevel> _levels;
  std::shared_ptr<cCharacterData> _characterData;
  eNetCharTierType _characterTierType = eNetCharTierType::NONE;
  growth::Band _band;
  int32_t _curSelectExpCardIndex = 0;
  int64_t _totalAddExp = 0;
  bool _isTouch = false;
  bool _isAddTouch = false;
  growth::HoldTimer _touch;
  int32_t _packetSendBeforeCharacterLv = 0;
  int64_t _curTierMaxLevelExp = 0;
  engine::Ref<UISlot_LevelUpCard> _curSelectSlot;
  bool _isAutoSelectEnable = false;
  bool _isLevelUpEnable = false;
  int _refills = 0;
};

class UIPopup_CharacterLevelUP : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_CharacterLevelUP, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_CharacterLevelUP>& f);
  // [hero (cCharacterData)].
  void Open(engine::AnyArgs args_) override;
  void OnClick_Close();

  engine::Ref<UIEntry_CharacterLevelUp> _info;

 private:
  std::shared_ptr<cCharacterData> _charInfo;
};

// Opens the level-up popup for a hero that cannot be promoted now (a hero
// full at its tier's cap is promoted instead); false when it opens nothing.
// Without a hero, level 1 and experience 1 are tested.
bool OpenUI_CharacterLevelUP(const std::shared_ptr<cCharacterData>& hero);

// The popup, its entry with the card list ("cards" cells visible at once, 4
// by default) and the result page.
void RegisterCharacterLevelUpTemplates();

}  // namespace VORN
