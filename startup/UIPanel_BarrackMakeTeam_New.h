#pragma once
// The barrack's make-team screen: the owned heroes above three team slots.
// A hero tapped or dragged onto a slot takes it, swapping places with the
// slot's hero when it stood elsewhere; the leader's slot never stays empty
// and a hero that fell in the field is neither moved nor replaced. Each
// change binds the team at once; leaving sends it.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "messages/common/Enums_generated.h"
#include "ui/screens/character/hero/UICharaterList.h"
#include "ui/framework/UISlot_CharacterIcon.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class cCharacterData;

class UISlot_MakeTeamEntry_New : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_MakeTeamEntry_New, Arvelin::UISlot)

 public:
  using Hero = std::shared_ptr<cCharacterData>;
  using OnClick = std::function<void(int32_t, Hero)>;
  using OnCutOff = std::function<bool(int32_t)>;

  static void DeclareFields(engine::WidgetFields<UISlot_MakeTeamEntry_New>& f);
  // [slot index (32-bit), click action, take-out function]; the last two may be missing.
  void Setup(const engine::AnyArgs& args_) override;
  bool IsLeaderSlot() const;
  bool IsRegistedSlot() const { return _charData != nullptr; }
  bool IsDeadCharacter() const { return _isDeadCharacter; }
  bool IsCharacter(const Hero& hero) const;
  void SetTeamSlot(Hero hero);
  void SetLock();
  void SetUI();
  void OnClick_Select();
  void OnClick_CutOff();
  const Hero& CharData() const { return _charData; }
  int32_t TeamSlotIndex() const { return teamSlotIndex; }

  engine::Ref<engine::RectTransform> _lock;
  engine::Ref<Arvelin::UIButton> btnEmpty;
  engine::Ref<Arvelin::UIButton> _btnCutOff;
  engine::Ref<Arvelin::UIImage> _imgLeader;
  engine::Ref<engine::RectTransform> _goNameTagGroup;
  engine::Ref<Arvelin::UIImage> _imgJobIcon;
  engine::Ref<Arvelin::UIImage> _imgDead;
  engine::Ref<Arvelin::UITextTMP> _txtLevel;
  engine::Ref<Arvelin::UITextTMP> _txtCharacterName;

 protected:
  void Awake() override;

 private:
  Hero _charData;
  OnClick _onClick;
  OnCutOff _onCutOff;
  bool _isDeadCharacter = false;
  int32_t teamSlotIndex = -1;
  uint64_t _iconGeneration = 0;
};

class UIPanel_BarrackMakeTeam_New : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_BarrackMakeTeam_New, Arvelin::UIPanel)

 public:
  static constexpr size_t kSlotCount = 3;

  static void DeclareFields(engine::WidgetFields<UIPanel_BarrackMakeTeam_New>& f);
  void Open(engine::AnyArgs args_) override;
  void Back(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;

  void OnClick_SelectedChar(std::shared_ptr<cCharacterData> hero);
  void OnDrag_Char(engine::PointerEventData& pointer);
  void OnEndDrag_Char(engine::PointerEventData& pointer);
  void OnClick_TeamChar(int32_t slotIndex, std::shared_ptr<cCharacterData> current);
  bool OnClick_TeamCharCutOff(int32_t slotIndex);
  void OnClickBtn_GotoBarrackMain();

  const std::shared_ptr<cCharacterData>& selectedChar() const { return _selectedChar; }

  engine::Ref<Arvelin::UITextTMP> _txtMenuName;
  engine::Ref<Arvelin::UIButton> _btnBack;
  engine::Ref<UICharaterList> _characterList;
  engine::Ref<UISlot_CharacterItem> _slotDragChar;
  std::array<engine::Ref<UISlot_MakeTeamEntry_New>, kSlotCount> _slotTeamEntrys;

 protected:
  void Awake() override;

 private:
  // False (with the message) while the leader's slot is empty.
  bool CheckLeaderSlot() const;
  bool Owns(const std::shared_ptr<cCharacterData>& hero) const;
  void BindSlot(int32_t slotIndex, uint64_t uid);
  void ClearPick();

  std::shared_ptr<cCharacterData> _selectedChar;
};

// The make-team screen's template with its list and slots.
void RegisterMakeTeamTemplates();

}  // namespace VORN
