#pragma once
// The hero panel: the hero carousel along one edge and the tab host for the
// selected hero (character, skill and equipment tabs), with the costume,
// scout, back and home buttons. It sends nothing: the sub-windows of the
// tabs change heroes; the panel chooses hero and tab, drops expired
// collection bonuses from the display when it opens and switches to the
// dress-room and scouting worlds.
#include <cstdint>
#include <memory>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "framework/UIWindow.h"
#include "ui/framework/UIItemTypes.h"
#include "ui/screens/character/hero/UIEntry_CharacterInfo.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class cCharacterData;
class UIButtonColor;
class UICharaterList;
class UIEntry_CharacterInven;
class ZiredToggle;

class UIPanel_CharacterManage_New : public Arvelin::UIPanel, public IAutoExtractMark {
  VORN_ENGINE_TYPE(UIPanel_CharacterManage_New, Arvelin::UIPanel)

 public:
  using TYPE = UIEntry_CharacterInfo::TYPE;
  using eSubOpenType = UIEntry_CharacterInfo::eSubOpenType;
  // How long a tab's stance change waits for a pawn being rented.
  static constexpr float kStancePawnWait = 5.0f;

  static void DeclareFields(engine::WidgetFields<UIPanel_CharacterManage_New>& f);

  // [hero (cCharacterData), optional tab (TYPE), optional eSubOpenType].
  engine::Routine Load(engine::AnyArgs args_) override;
  void Open(engine::AnyArgs args_) override;
  void Show() override;
  void Close(engine::AnyArgs args_) override;
  void SetTab(TYPE tab, eSubOpenType subOpen);
  void OnClick_Selected(std::shared_ptr<cCharacterData> data);
  void RefreshScoutBtn();
  engine::Routine ChangeStance(bool isNoWeaponStance);
  void OnClick_ToggleRender(bool on) { _is3DRender = on; }
  // The equipment tab's mark of the auto-extract switch.
  void RefreshAutoExtractUI(bool isActive) override;
  // The equipment tab's hero inventory (null when the host has none).
  UIEntry_CharacterInven* CharacterInven() const;
  void WaitLoadDressRoomAct() { _uiInteractionActive = true; }

  const std::shared_ptr<cCharacterData>& currentSelectedCharData() const;
  void SetCurrentSelectedCharData(std::shared_ptr<cCharacterData> hero);
  int64_t CurrentSelectedCharacterIndex() const;
  UICharaterList* CharacterList() const { return _characterList.Get(); }
  TYPE currentTab() const { return _currentTab; }
  eSubOpenType currentOpenType() const { return _currentOpenType; }
  bool uiInteractionActive() const { return _uiInteractionActive; }
  Arvelin::UIToggle* TglEquipTab() const { return _tglEquipTab.Get(); }
  Arvelin::UIToggle* TglSkillTab() const { return _tglSkillTab.Get(); }
  Arvelin::UIButton* BtnBack() const { return _btnBack.Get(); }

  engine::Ref<Arvelin::UIButton> _btnBack;
  engine::Ref<Arvelin::UIButton> _btnHome;
  engine::Ref<Arvelin::UIToggle> _tglCharacterTab;
  engine::Ref<Arvelin::UIToggle> _tglSkillTab;
  engine::Ref<Arvelin::UIToggle> _tglEquipTab;
  engine::Ref<UIEntry_CharacterInfo> _charInfo;
  engine::Ref<UIButtonColor> _btnCostume;
  engine::Ref<UICharaterList> _characterList;
  engine::Ref<ZiredToggle> _ziredTgl;
  engine::Ref<Arvelin::UIButton> _btnScout;

 protected:
  void Awake() override;

 private:
  void OnTabToggle(TYPE tab, bool on);
  void OnCostume();
  void OnScout();
  void RemoveExpiredCollections();
  Arvelin::UIToggle* TabToggle(TYPE tab) const;

  TYPE _currentTab = TYPE::Character;
  eSubOpenType _currentOpenType = eSubOpenType::None;
  bool _is3DRender = false;
  bool _isPanelOpen = false;
  bool _uiInteractionActive = false;
};

void RegisterCharacterManageTemplates();

// What the Left-Shift range pick asks of the loaded hero screen: how many
// items its equipment tab has selected, and its range flag.
int32_t LoadedCharacterInvenSelectedCount();
void SetLoadedCharacterInvenMultiSelect(bool on);

}  // namespace VORN
