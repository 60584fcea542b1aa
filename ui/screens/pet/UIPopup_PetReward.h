#pragma once
// Pets revealed as face-down cards: a tap on a cover turns its card, the
// action button turns them all, and once all are turned it closes.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Animator.h"
#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"

namespace engine {
class GameObject;
class RectTransform;
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

class UIPopup_PetReward : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_PetReward, Arvelin::UIPopup)
 public:
  // One card: its face (background, icon, new mark, name) and its cover.
  class cPetCardInfo {
   public:
    cPetCardInfo(engine::GameObject& card, std::function<void()> onOpen);
    void Show();
    void Hide();
    engine::GameObject* Object() const { return _card.Get(); }

    engine::Ref<engine::Animator> animBG;
    engine::Ref<Arvelin::UIImage> imgBG;
    engine::Ref<Arvelin::UIImage> imgIcon;
    engine::Ref<Arvelin::UIImage> imgNew;
    engine::Ref<Arvelin::UITextTMP> txtName;
    engine::Ref<Arvelin::UIButton> btnBlind;

   private:
    engine::Ref<engine::GameObject> _card;
    engine::Ref<engine::GameObject> _face;
  };

  static void DeclareFields(engine::WidgetFields<UIPopup_PetReward>& f);
  // [list of pet indexes].
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void Show() override;
  void Hide() override;
  void OnClickAction();
  int32_t OpenCardCnt() const { return _openCardCnt; }
  const std::vector<std::unique_ptr<cPetCardInfo>>& PetCards() const { return _petCards; }

  engine::Ref<engine::RectTransform> _objEfc;
  engine::Ref<Arvelin::UIButton> _btnAction;
  engine::Ref<Arvelin::UITextTMP> _txtBtnName;
  engine::Ref<engine::RectTransform> _cardList;

 protected:
  void Awake() override;

 private:
  void AddCard(engine::GameObject& card);
  void OnOpenCard();

  int32_t _openCardCnt = 0;
  int32_t _allCardCnt = 0;
  std::vector<std::unique_ptr<cPetCardInfo>> _petCards;
};

void RegisterPetRewardTemplates();

}  // namespace VORN
