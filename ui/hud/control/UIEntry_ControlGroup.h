#pragma once
// The field screen's action cluster: attack and auto-battle buttons, the two
// follow-the-leader buttons of a party member, the hero-team select mode,
// the town switch with its shortcuts to shops, memorial and life well, the
// recruit and PvP buttons, and the holders of the skill bars, the quick
// slots and the interaction buttons. It keeps only what it shows; every
// press acts through the client state, the world manager or a window.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Vector3.h"
#include "framework/UIControl.h"
#include "tables/gen/Enums.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class SpriteAtlas;
class TemplateContext;
class Toggle;
}  // namespace engine

namespace Arvelin {
class UIButton;
}

namespace VORN {

class BasePawn;
class CharacterPawn;
class UIButtonColor;
class UIEntry_ControlSkill;
class UIEntry_RunMainSubMenuMinimap;
class UIEntry_MainQuickSlot;
class UIEntry_PawnList;
class cCharacterData;
enum class eTeamSelectMode : int32_t;
enum class eNetPartyHuntType : int8_t;

class UIEntry_ControlGroup : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ControlGroup, Arvelin::UIEntry)

 public:
  // The NPC function wanted and the leader's position at the press.
  struct MoveInfo {
    eNpcFunctionType functionType = eNpcFunctionType::NONE;
    engine::Vector3 basePos;
  };
  // The class icons asked for, in request order.
  static constexpr int kJobIconCount = 5;

  UIEntry_ControlGroup();
  ~UIEntry_ControlGroup() override;

  // Makes the group's widgets under the template's root.
  static void BuildTemplate(engine::TemplateContext& t, UIEntry_ControlGroup& group);

  void Setup(const engine::AnyArgs& args_) override;
  void SetUIDefault();
  void UpdateOpenContentsBtn();
  void SetInteractionList(const std::vector<engine::Ref<BasePawn>>& pawns);
  void InvokeInteractionPawnList();
  void HideInteractionList();
  void SetAttackIcon(const std::shared_ptr<cCharacterData>& character);
  void SetAttackIcon(CharacterPawn* target);
  void SetCurAutoHuntType(eNetPartyHuntType type);
  bool UseHealLifeWell() const;

  // The accessors of guided tutorials.
  Arvelin::UIButton* BtnAttack() const { return _btnAttack.Get(); }
  Arvelin::UIButton* BtnAuto() const { return _btnAuto.Get(); }
  Arvelin::UIButton* BtnChangeSelectMode() const { return _btnChangeSelectMode.Get(); }
  Arvelin::UIButton* BtnTown() const { return _btnChangeTownFunction.Get(); }
  engine::GameObject* TownNpcList() const { return _groupTown.Get(); }
  const std::vector<engine::Ref<UIEntry_ControlSkill>>& Skills() const { return _skill; }
  engine::Transform* QuickSlotGroupTF() const;

  eTeamSelectMode TeamSelectMode() const { return _teamSelectMode; }
  bool IsMinimapFunction() const { return _isMinimapFunction; }
  bool IsLoadingAttackIcons() const { return static_cast<bool>(_corLoadJobAttackIcons); }
  size_t JobAttackIconCount() const { return _sprJobAttackIcons.size(); }
  // The shortcut searches whose answers reached the main thread.
  int NpcSearchAnswers() const { return _npcSearchAnswers; }

  engine::Ref<UIEntry_MainQuickSlot> _quickSlot;
  std::vector<engine::Ref<UIEntry_ControlSkill>> _skill;
  engine::Ref<UIEntry_PawnList> _pawnList;
  // The field panel's minimap: the switch's other face, loaded with the
  // current map at every set-up.
  engine::Ref<UIEntry_RunMainSubMenuMinimap> _entryMinimap;
  engine::Ref<Arvelin::UIButton> _btnAttack;
  engine::Ref<engine::Image> _imgAttack;
  engine::Ref<Arvelin::UIButton> _btnAuto;
  engine::Ref<Arvelin::UIButton> _btnChangeSelectMode;
  engine::Ref<engine::GameObject> _autoBattle;
  engine::Ref<engine::GameObject> _partyLeaderAreaHunt;
  engine::Ref<engine::GameObject> _partyLeaderTargetHunt;
  engine::Ref<engine::GameObject> _partyAutoHuntingPanel;
  engine::Ref<Arvelin::UIButton> _btnPartyLeaderAreaHunting;
  engine::Ref<Arvelin::UIButton> _btnPartyLeaderTargetHunting;
  engine::Ref<engine::Image> _imgTeamSelectMode;
  std::vector<engine::Ref<engine::Sprite>> _sprTeamSelectMode;
  engine::Ref<engine::GameObject> _groupTown;
  engine::Ref<engine::GameObject> _areaMyTeam;
  engine::Ref<Arvelin::UIButton> _btnChangeTownFunction;
  engine::Ref<engine::GameObject> _imgTownFunction;
  engine::Ref<engine::GameObject> _imgMap;
  engine::Ref<engine::GameObject> _imgChannel;
  engine::Ref<UIButtonColor> _btnRecurt;
  engine::Ref<UIButtonColor> _btnExpeditionShop;
  engine::Ref<UIButtonColor> _btnPvp;
  engine::Ref<Arvelin::UIButton> _btnPotionShop;
  engine::Ref<Arvelin::UIButton> _btnEquipShop;
  engine::Ref<Arvelin::UIButton> _btnPointShop;
  engine::Ref<Arvelin::UIButton> _btnSoulShop;
  engine::Ref<Arvelin::UIButton> _btnRestoration;
  engine::Ref<Arvelin::UIButton> _btnHealLifeWell;

 protected:
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  void OnClickAttack();
  void OnClickAuto();
  void OnClickFollow(eNetPartyHuntType kind);
  void OnClickSelectMode();
  void OnClickTownFunction();
  void ShowMinimap(bool on, bool byPress = false);
  engine::Toggle* MinimapTab() const;
  void OnClickNpcShortcut(eNpcFunctionType function, int32_t moveKind);
  void OnClickGadget(eGadgetType type);
  void ShowSelectModeIcon();
  engine::Routine LoadAttackIcons(std::function<void()> onComplete);
  void ApplyLeaderAttackIcon();

  bool _isMinimapFunction = true;
  bool _minimapTabBySwitch = false;
  engine::Ref<engine::Toggle> _tabBeforeMinimap;
  eTeamSelectMode _teamSelectMode;
  engine::RoutineHandle _corLoadJobAttackIcons;
  std::map<eJobType, engine::Ref<engine::Sprite>> _sprJobAttackIcons;
  engine::Ref<engine::Sprite> _sprBaronIcon;
  uint64_t _npcSearchSerial = 0;
  int _npcSearchAnswers = 0;
  // Alive while the group is; a search's answer finds it gone otherwise.
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
  // The editor's select-mode icons.
  std::unique_ptr<engine::SpriteAtlas> _selectModeIcons;
};

}  // namespace VORN
