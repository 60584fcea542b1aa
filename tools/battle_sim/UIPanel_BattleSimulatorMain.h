/*
 * Declares the widgets with which a battle is set up and driven by hand: a panel, one control
 * entry per hero, four skill slots in each entry, and a row cell used by the pawn lists. The panel
 * is given the party as shared pawn data and has three entries to show it in; an entry keeps the
 * pawn, its stances and its skills' cool-down times, and its slots refer back to it. Cool-down
 * state therefore sits in the entry, keyed by skill index, while a slot holds what it needs to
 * draw one skill. Picks from the lists come back as a pawn type with a table index and can enter
 * the history, which is loaded and saved apart from the rest.
 */
#pragma once
// The battle simulator's only window: the heroes of the three slots with
// their stances and skill buttons, the hero, monster and pet lists with
// their search, the monster count and AI, the boss skill keys, the
// descriptions of the party's skills, the leader's costumes and the history
// of chosen heroes and monsters.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Sprite.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIInputField.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"
#include "shell/Extensions.h"
#include "state/cBasePawnData.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {
// Forward declarations are enough here, since these types appear only behind pointers, references
// or smart pointers. Code that reaches into them needs their full headers.
class PlayerPawn;
class UILoopScrollRect;
class UISlot_TeamCharacterSlotBase;
class cUserPawnData;
}

namespace VORN::Tool {

// Declared ahead because slot and entry refer to each other: the slot holds its entry, and the
// entry, defined further down, holds its slots.
class UIEntry_BattleSimulatorControlSkill;

class UISlot_BattleSimulatorControlSkillSlot final : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_BattleSimulatorControlSkillSlot, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_BattleSimulatorControlSkillSlot>& f);
  // [entry, skill index, skill level].
  void Setup(const engine::AnyArgs& args_) override;
  void ReservationCancel();
  // The cool-down of this hero's skill, counted down a frame at a time.
  void RefreshCooltimeUI();
  void SetAutoSelect(bool on);
  static std::string GetAutoReservationConfigKey() { return {}; }
  // The pointer's height at press and at release: a swipe above 5 units
  // switches the shared auto-reservation.
  void OnPointerDown(float y) { _pointerDownPosY = y; }
  // Measures against the height stored by OnPointerDown, so the press has to be reported first. A
  // press at 100 and a release at 106 is a move of 6 and counts as a swipe; a release at 104 is a
  // move of 4 and does not.
  void OnPointerUp(float y);
  void Click();
  int64_t SkillIndex() const { return _skillIndex; }
  bool IsReservation() const { return _isReservation; }

  engine::Ref<UIEntry_BattleSimulatorControlSkill> _controlSkill;
  engine::Ref<Arvelin::UIButton> _btnSelect;
  engine::Ref<Arvelin::UIImage> _imgIcon;
  engine::Ref<engine::RectTransform> _coolTime;
  engine::Ref<Arvelin::UISlider> _sldCoolTime;
  engine::Ref<Arvelin::UITextTMP> _txtCoolTime;
  engine::Ref<engine::RectTransform> _action;
  engine::Ref<engine::RectTransform> _autoSelect;
  engine::Ref<engine::RectTransform> _reservation;
  engine::Ref<engine::RectTransform> _lock;
  int64_t _skillIndex = 0;
  int64_t _skillLv = 0;
  float _pointerDownPosY = 0;
  bool _isAutoReservation = false;
  bool _isReservation = false;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void ShowReservation(bool show);
  // Both times are taken by value, so the routine has its own copies while it is suspended between
  // frames.
  engine::Routine CoolDown(float start, float end);
  // Keeps hold of the running count, so that it can still be reached after the call that started
  // it has returned.
  engine::RoutineHandle _corCoolDown;
  bool _isFirstCall = true;
};

class UIEntry_BattleSimulatorControlSkill final : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_BattleSimulatorControlSkill, Arvelin::UIEntry)

 public:
  // Sizes the four stance arrays below, which share one position: element 1 of each belongs to the
  // same stance. Valid positions are 0 and 1.
  static constexpr size_t kStances = 2;
  static constexpr size_t kSkillSlots = 4;
  struct sSkillSet {
    std::array<engine::Ref<UISlot_BattleSimulatorControlSkillSlot>, kSkillSlots> SkillSlot;
  };

  static void DeclareFields(engine::WidgetFields<UIEntry_BattleSimulatorControlSkill>& f);
  // [the hero's cUserPawnData]; none hides the control.
  void Setup(const engine::AnyArgs& args_) override;
  void SetupStanceUI(int64_t stanceTableIndex);
  void SetupSkillUI(int64_t stanceTableIndex);
  bool UseSkill(int64_t skillIndex, int64_t skillLv, bool isReservation);
  void UnuseSkill(int64_t skillIndex);
  // The end of the skill's cool-down on the real-time clock, 0 when none.
  float GetSkillCoolTime(int64_t skillIndex) const;
  // Gives the skill the end time that GetSkillCoolTime reports, so it has to run before a slot
  // refreshes its cool-down display.
  void SetSkillCooldown(int64_t skillIndex, int64_t skillLv);
  // Takes the button's position, 0 or 1, and not a stance table index as SetupStanceUI and
  // SetupSkillUI do. The two are both integers, so the compiler will not catch a mix-up.
  void ClickStance(size_t position);
  int32_t PawnId() const { return _pawnId; }
  bool IsAutoMode() const { return _isAutoMode; }
  bool IsSkillCoolTime() const { return _isSkillCoolTime; }
  void SetIsSkillCoolTime(bool on) { _isSkillCoolTime = on; }
  // Returns a reference to the member itself, which is null until a hero is set and changes when
  // another one is. Copy the pointer to hold on to the present hero.
  const std::shared_ptr<cUserPawnData>& PawnData() const { return _pawnData; }

  // There is a single set, so 0 is the only valid index and both stances have to share the same
  // four slots. Changing stance means filling these slots again.
  std::array<sSkillSet, 1> _skillSets;
  engine::Ref<Arvelin::UIImage> _imgFace;
  std::array<engine::Ref<Arvelin::UIImage>, kStances> _imgStances;
  std::array<engine::Ref<Arvelin::UIButton>, kStances> _btnStances;
  std::array<engine::Ref<engine::RectTransform>, kStances> _onStances;
  std::array<engine::Ref<engine::RectTransform>, kStances> _reservationStances;
  int32_t _pawnId = 0;
  int64_t _tableIndex = 0;
  int64_t _preUseSkillIndex = 0;
  int64_t _curUseSkillIndex = 0;
  // Unlike the stance widgets, this list has no fixed length. Check a position against its size
  // before reading it, since it is empty until filled.
  std::vector<int64_t> _stanceDatas;
  // Maps a skill index to the clock time at which its cool-down ends. With an end of 130 and the
  // clock at 124.5, 5.5 seconds are left. Storing the end instead of the rest means nothing has to
  // be counted down while no slot shows the skill.
  std::map<int64_t, float> _skillCoolTimeDic;
  bool _isAutoMode = false;
  bool _isSkillCoolTime = true;

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  // Lends a plain pointer without ownership. A skill that none of the four slots carries has no
  // slot to return.
  UISlot_BattleSimulatorControlSkillSlot* SlotOf(int64_t skillIndex) const;
  std::shared_ptr<cUserPawnData> _pawnData;
  // Groups the subscriptions to the hero's events so that they can be ended together. Left alive
  // when the hero changes, they would keep bringing the former hero's events to this control.
  rx::CompositeDisposable _heroEvents;
  bool _isFirstCall = true;
};

// A row stands for a pawn by its type and table index together; the index alone does not say which
// kind of pawn it belongs to. Before Setup it reads as a player pawn with index 0.
class UISlot_BattleSimulatorPawn final : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_BattleSimulatorPawn, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_BattleSimulatorPawn>& f);
  // [a character or monster record] (the history lists) or [row index] (the
  // scroll list, through ScrollCellIndex).
  void Setup(const engine::AnyArgs& args_) override;
  void ScrollCellIndex(int index);
  void Select();
  ePawnType PawnType() const { return _curPawnType; }
  int64_t TableIndex() const { return _tableIndex; }

  engine::Ref<Arvelin::UIButton> _btnSelect;
  engine::Ref<Arvelin::UITextTMP> _txtName;
  ePawnType _curPawnType = ePawnType::PLAYER;
  int64_t _tableIndex = 0;

 protected:
  engine::Routine Start() override;

 private:
  void Label(ePawnType type, int64_t index, const std::string& nameKey);
};

class UIPanel_BattleSimulatorMain final : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_BattleSimulatorMain, Arvelin::UIPanel)

 public:
  static constexpr const char* CurPawnDataArray = "CurPawnDataArray";
  // More than this many entries drop the oldest.
  static constexpr size_t kHistoryLimit = 30;
  // Sizes _btnBossSkills, so key positions run from 0 to 8.
  static constexpr int kBossKeys = 9;

  static void DeclareFields(engine::WidgetFields<UIPanel_BattleSimulatorMain>& f);
  // The window has three hero controls, so list positions past 2 have no control to go to.
  void Setup(const std::vector<std::shared_ptr<cUserPawnData>>& pawnDatas);
  void InitSkillToolTip(const std::vector<std::shared_ptr<cUserPawnData>>& pawnDatas);
  void RefreshBossSkillControlUI();
  // A hero's effects of a stance released from, or loaded again into, the world.
  static void UnloadFx(PlayerPawn* pawn, int64_t stanceIndex);
  // Undoes UnloadFx when given the same pawn and stance index. Both are static and need no open
  // window.
  static void ReLoadFX(PlayerPawn* pawn, int64_t stanceIndex);
  void InitMonster();
  void InitPet();
  void InitCharacter();
  void ShowCharacterScroll();
  void RefillScroll(ePawnType type);
  void ReFillCurPawnScroll();
  void ClearCurUsePawnList();
  void SaveCurUsePawnIndex();
  void LoadCurUsePawnIndex();
  // With 30 entries held, one more makes 31, so the oldest leaves and 30 remain.
  void AddCurUsePawnIndex(int64_t tableIndex);
  ePawnType CurScrollPawnType() const { return _curScrollPawnType; }
  bool IsSkipSkillCoolTime() const;
  // Gives a live view, not a copy. Adding to or clearing the history can invalidate iterators and
  // element references taken from it.
  const std::vector<int64_t>& History() const { return curPawnDataIndexArray; }
  eTeamSelectMode TeamSelectMode() const { return _curTeamSelectMode; }

  engine::Ref<UISlot_TeamCharacterSlotBase> _character;
  std::array<engine::Ref<UIEntry_BattleSimulatorControlSkill>, 3> _controlSkills;
  engine::Ref<Arvelin::UIButton> _btnAttack;
  engine::Ref<Arvelin::UIButton> _btnOption;
  engine::Ref<Arvelin::UIButton> _btnMonsterScroll;
  engine::Ref<Arvelin::UIButton> _btnLeaderCharacterScroll;
  engine::Ref<Arvelin::UIButton> _btnFollow1CharacterScroll;
  engine::Ref<Arvelin::UIButton> _btnFollow2CharacterScroll;
  // Only the two followers have a remove button; the leader has just a list button.
  engine::Ref<Arvelin::UIButton> _btnFollow1CharacterRemove;
  engine::Ref<Arvelin::UIButton> _btnFollow2CharacterRemove;
  engine::Ref<Arvelin::UIButton> _btnSelectMode;
  engine::Ref<Arvelin::UIButton> _btnCountUp;
  engine::Ref<Arvelin::UIButton> _btnCountDown;
  engine::Ref<Arvelin::UIButton> _btnPetSummon;
  engine::Ref<Arvelin::UIButton> _btnFixSkillTarget;
  std::array<engine::Ref<Arvelin::UIButton>, kBossKeys> _btnBossSkills;
  engine::Ref<Arvelin::UIButton> _curUseClearBtn;
  engine::Ref<Arvelin::UIButton> _skilltooltip;
  engine::Ref<Arvelin::UIButton> _costumeTooltipBtn;
  engine::Ref<Arvelin::UIToggle> _tglMonsterAI;
  engine::Ref<Arvelin::UIToggle> _tglAutoHunting;
  engine::Ref<Arvelin::UIToggle> _tglSkillCoolTime;
  engine::Ref<Arvelin::UIInputField> _ipfSearch;
  engine::Ref<Arvelin::UIImage> _imgSelectMode;
  // Runs parallel to _ownSprites; both hold four, so the two sizes have to change together.
  std::array<engine::Ref<engine::Sprite>, 4> _sprSelectModes;
  engine::Ref<Arvelin::UITextTMP> _txtMonsterCount;
  engine::Ref<engine::RectTransform> _optionPanel;
  engine::Ref<engine::RectTransform> _scrollPanel;
  engine::Ref<engine::RectTransform> _skillBtns;
  engine::Ref<engine::RectTransform> _skilldesUI;
  engine::Ref<engine::RectTransform> _costumeUI;
  engine::Ref<UILoopScrollRect> _loopScroll;
  engine::Ref<UILoopScrollRect> _curUseCharacterLoop;
  engine::Ref<UILoopScrollRect> _curUseMonsterLoop;
  engine::Ref<engine::RectTransform> _scrollItem;
  engine::Ref<engine::RectTransform> _scrollItemCostume;
  ePawnType _curScrollPawnType = ePawnType::PLAYER;
  eTeamSelectMode _curTeamSelectMode = eTeamSelectMode::SINGLE_SELECT;
  // Heroes and monsters share this list without a type beside the index, so filling the two
  // history scrolls needs the kind worked out for each entry.
  std::vector<int64_t> curPawnDataIndexArray;
  // The four mode icons the template's atlas would hold.
  std::array<std::unique_ptr<engine::Sprite>, 4> _ownSprites;

 protected:
  engine::Routine Start() override;
  void Update() override;

 private:
  // A vector of pairs keeps the order given and allows the same first value twice, which a map
  // would not.
  void InitSkillUI(const std::vector<std::pair<int64_t, std::vector<int64_t>>>& skills);
  void InitCostumeUI(const std::vector<std::shared_ptr<cUserPawnData>>& pawnDatas);
  void ShowMonsterCount();
  void SwitchSelectMode();
  void FixSkillTarget();
  void ToggleScroll(ePawnType type, bool withSearch);

  // Lets a frame with unchanged search text be told from one with new text, so the list need not
  // be rebuilt each frame.
  std::string _lastSearchText;
  // Tells a history not yet loaded from one that is loaded but empty, which the list alone cannot
  // show.
  bool _historyLoaded = false;
};

// The templates of the window and its cells and entries.
void RegisterBattleSimulatorTemplates();
// The parts a copy of the window lacks, its heroes' controls and their
// buttons included.
std::vector<std::string> MissingBattleSimulatorParts(const UIPanel_BattleSimulatorMain& w);

}  // namespace VORN::Tool
