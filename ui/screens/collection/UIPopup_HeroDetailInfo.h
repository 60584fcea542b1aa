#pragma once
// One hero of a collection group: portrait, job icon, name and where the
// hero is obtained; for an owned hero its two stances with their skills and
// the ways to its dress room and its management screen, for another a grey
// portrait over the lock area.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class cCharacterData;
class UISlot_SkillIcon;

class UIPopup_HeroDetailInfo : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_HeroDetailInfo, Arvelin::UIPopup)

 public:
  static constexpr size_t kStanceSlots = 2;
  static constexpr size_t kSkillIcons = 4;
  struct CharacterStanceSkill {
    engine::Ref<Arvelin::UITextTMP> stanceName;
    engine::Ref<Arvelin::UIImage> stanceResource;
    std::array<engine::Ref<UISlot_SkillIcon>, kSkillIcons> skillIcon;
  };
  static void DeclareFields(engine::WidgetFields<UIPopup_HeroDetailInfo>& f);

  // [character index (64-bit)].
  void Open(engine::AnyArgs args_) override;

  const std::shared_ptr<cCharacterData>& CharData() const { return _charData; }

  engine::Ref<Arvelin::UIImage> _imgPortrait;
  engine::Ref<Arvelin::UIImage> _imgType;
  engine::Ref<Arvelin::UITextTMP> _txtName;
  engine::Ref<Arvelin::UITextTMP> _txtAcquireInfo;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnCostume;
  engine::Ref<Arvelin::UIButton> _btnHero;
  engine::Ref<engine::RectTransform> _areaStance;
  engine::Ref<engine::RectTransform> _areaLock;
  std::array<CharacterStanceSkill, kStanceSlots> characterStanceSkills;

 protected:
  void Awake() override;

 private:
  void OnClickCostume();
  void SetStances();

  int64_t _characterIndex = 0;
  std::shared_ptr<cCharacterData> _charData;
};

void RegisterHeroDetailInfoTemplate();

}  // namespace VORN
