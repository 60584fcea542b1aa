#pragma once
// The HUD's own hero team: three hero slots (portrait, level, experience, HP
// and SP bars, leader mark, buff row) and the tab switch to the party view.
// A tap on a living hero asks the server to make it the leader; a tap on a
// fallen one offers a soul crystal. Slots follow the server only by events.
#include <cstdint>
#include <memory>
#include <stack>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIControl.h"
#include "rx/Disposable.h"

namespace engine {
class GameObject;
class Image;
class Slider;
class TemplateContext;
class Text;
class Transform;
}  // namespace engine

namespace Arvelin {
class UIButton;
}

namespace VORN {

class cUserPawnData;
class UIEntry_BuffItem;
class UIEntry_PartyCharacterGroup;
class UISlot_ExpLook;
enum class ePartyType : int32_t;

namespace heroteam {

// A status at or below this HP raises the power-saving screen's warning.
inline constexpr int32_t kLowHpWarning = 500;

// HP, SP and reinforce bars take 0..100; a maximum of 0 or less shows 0.
float BarPercent(int64_t value, int64_t max);
// The level's share of experience, 0..1 in single precision: 0 without
// experience or level maximum, and 0 where the span would be empty.
float ExpFraction(int64_t exp, int64_t curLvMaxExp, int64_t preLvMaxExp);

enum class ePartyAction : int32_t { ShowPartyView, OpenPartyList, NotPartyArea };
ePartyAction DecidePartyAction(bool hasParty, ePartyType mapPartyType);

}  // namespace heroteam

class UIEntry_MyTeamCharacterGroup;

class UISlot_MyTeamCharacterSlot : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_MyTeamCharacterSlot, Arvelin::UISlot)

 public:
  struct sMyTeamCharacter {
    std::vector<engine::Ref<engine::GameObject>> SelectUI;
    engine::Ref<Arvelin::UIButton> BtnSelect;
    engine::Ref<engine::Image> ImgFace;
    engine::Ref<engine::Text> TxtName;
    engine::Ref<engine::Text> TxtLv;
    engine::Ref<engine::Slider> SldExp;
    engine::Ref<engine::Text> TxtHp;
    engine::Ref<engine::Slider> SldHp;
    engine::Ref<engine::Text> TxtMp;
    engine::Ref<engine::Slider> SldMp;
    engine::Ref<engine::Slider> SldReinforce;
    engine::Ref<engine::Text> TxtReinforce;
    engine::Ref<engine::Image> ImgClass;
  };

  static std::string GetAutoReservationConfigKey(int64_t skillIndex);

  // The one argument: the team place (int).
  void Setup(const engine::AnyArgs& args_) override;
  bool IsMatchPawnId(int32_t pawnId) const { return _pawnId != 0 && _pawnId == pawnId; }
  void SetGroup(UIEntry_MyTeamCharacterGroup* group);
  void RefreshStateUI(int32_t hp, int32_t hpMax, int32_t sp, int32_t spMax, int32_t reinforce, int32_t reinforceMax);
  void RefreshSelectUI(uint64_t heroId);
  void RefreshLevelUI(int32_t pawnId, int32_t level);
  void RefreshExpUI(int64_t curExp, int64_t curLvMaxExp, int64_t preLvMaxExp);
  void RefreshExpUI(uint64_t heroId, int64_t curExp, int64_t curLvMaxExp, int64_t preLvMaxExp);
  void LookExpUI(uint64_t heroId, int64_t getExp, bool isSaveMode);
  void ReturnSlotExp(UISlot_ExpLook* look);
  void DeadColorUI(bool isDead);
  void OnClickSelect();
  uint64_t Uid() const { return _uid; }
  int32_t PawnId() const { return _pawnId; }
  size_t IdleExpLooks() const { return _expStack.size(); }

  sMyTeamCharacter _myTeamChar;
  engine::Ref<UIEntry_BuffItem> _buffItem;
  engine::Ref<engine::Transform> _tfExpViewParent;
  engine::Ref<UISlot_ExpLook> _slotExp;

 protected:
  engine::Routine Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Subscribe();
  void Release();

  std::stack<engine::Ref<UISlot_ExpLook>> _expStack;
  engine::Ref<UIEntry_MyTeamCharacterGroup> _characterGroup;
  std::shared_ptr<cUserPawnData> _myPawnData;
  int32_t _slotIndex = 0;
  uint64_t _uid = 0;
  int32_t _pawnId = 0;
  rx::Disposable _changeDeadUI;
  rx::Disposable _leaderChange;
  rx::Disposable _leaderMarkTie;
  bool _started = false;
};

class UIEntry_MyTeamCharacterGroup : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_MyTeamCharacterGroup, Arvelin::UIEntry)

 public:
  // Three slots under "_slot0".. and an experience pop-up per slot.
  static void BuildTemplate(engine::TemplateContext& t, UIEntry_MyTeamCharacterGroup& g);

  // No argument, or one bool: the save mode.
  void Setup(const engine::AnyArgs& args_) override;
  void SelectSlot(uint64_t heroId);
  void RefreshLv(int32_t pawnId, int32_t level);
  void RefreshExp(uint64_t heroId, int64_t curExp, int64_t curLvMaxExp, int64_t preLvMaxExp, int64_t getExp);
  bool IsSaveMode() const { return _isSaveMode; }

  std::vector<engine::Ref<UISlot_MyTeamCharacterSlot>> _myTeamItem;

 protected:
  engine::Routine Start() override;

 private:
  bool _isSaveMode = false;
};

class UIEntry_CharacterGroup : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CharacterGroup, Arvelin::UIEntry)

 public:
  enum class eShowHudType : int32_t { MY = 0, PARTY = 1 };

  // The experience pop-up's template.
  static void RegisterTemplates();
  static void BuildTemplate(engine::TemplateContext& t, UIEntry_CharacterGroup& g);

  void Setup(const engine::AnyArgs&) override {}
  void Setup_MyTeam();
  void ShowHud(eShowHudType type);
  void RefreshPartySettingUI();
  void OpenPartyUI();
  eShowHudType CurHudType() const { return _curHudType; }

  engine::Ref<UIEntry_MyTeamCharacterGroup> _myTeamCharacterGroup;
  engine::Ref<UIEntry_PartyCharacterGroup> _partyCharacterGroup;
  engine::Ref<Arvelin::UIButton> _btnCharacter;
  engine::Ref<engine::GameObject> _characterSelect;
  engine::Ref<Arvelin::UIButton> _btnParty;
  engine::Ref<engine::GameObject> _partySelect;
  engine::Ref<Arvelin::UIButton> _btnPartySetting;
  engine::Ref<engine::GameObject> _myHud;
  engine::Ref<engine::GameObject> _partyHud;

 protected:
  engine::Routine Start() override;

 private:
  void SetupPartyView();
  eShowHudType _curHudType = eShowHudType::MY;
};

}  // namespace VORN
