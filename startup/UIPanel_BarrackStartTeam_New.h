#pragma once
// The first team selection of a family without a hero team: the barrack hall
// lines the start heroes up, a tapped hero is zoomed and described, and the
// player puts it into one of three team slots; start sends the team. The
// hall is steered only through barrack events.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "messages/common/Enums_generated.h"
#include "rx/ReactiveProperty.h"
#include "ui/screens/character/growth/CharacterInfoWidgets.h"
#include "tables/gen/Enums.h"
#include "ui/framework/UISlot_CharacterIcon.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class cCharacterData;

namespace tbl {
struct cCharacterBasicStatus_Record;
}

// The content a team slot needs open: none for the middle slot.
std::optional<eContentsType> TeamSlotContent(int32_t slotIndex);
// The cover follows the silent test: anything but "open" locks.
bool IsTeamSlotLocked(int32_t slotIndex);
// The loud test: shows the lock's reason and answers false when locked.
bool CheckTeamSlotOpen(int32_t slotIndex);

class UISlot_StartTeamEntry_New : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_StartTeamEntry_New, Arvelin::UISlot)

 public:
  using Hero = std::shared_ptr<cCharacterData>;
  using Action = std::function<void(int32_t, Hero)>;

  static void DeclareFields(engine::WidgetFields<UISlot_StartTeamEntry_New>& f);
  // [slot index (32-bit), hero or none, click action, clear action].
  void Setup(const engine::AnyArgs& args_) override;
  void SetUI(Hero hero);
  const Hero& Data() const { return _data->Value(); }
  int32_t teamSlotIndex() const { return _teamSlotIndex; }
  bool IsLocked() const;
  void SetZoom(bool zoomed);
  void OnClick_Empty();
  void OnClick_Clear();

  engine::Ref<engine::RectTransform> _lock;
  engine::Ref<Arvelin::UIButton> _btnEmpty;
  engine::Ref<UISlot_CharacterItem> _icon;
  engine::Ref<Arvelin::UIButton> _btnClear;
  engine::Ref<engine::RectTransform> _objSelect;

 protected:
  void Awake() override;

 private:
  int32_t _teamSlotIndex = 0;
  std::shared_ptr<rx::ReactiveProperty<Hero>> _data = std::make_shared<rx::ReactiveProperty<Hero>>();
  Action _onClick;
  Action _onClear;
  bool _isZoomin = false;
};

// One stance's icon and its skills on the information entry.
struct cAreaSkillList {
  static constexpr size_t kSkillCount = 4;
  engine::Ref<UISlot_StanceInfoTooltip> _areaStance;
  std::array<engine::Ref<UISlot_CharacterInfoSkill>, kSkillCount> _areaSkills;
};

class UIEntry_BarrackStartTeamInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_BarrackStartTeamInfo, Arvelin::UIEntry)

 public:
  static constexpr size_t kBarCount = 5;
  // How long a stance icon is held before its tooltip opens.
  static constexpr float kStanceTooltipDelay = 1.0f;
  // How long the skills wait for the job icon.
  static constexpr double kJobIconWait = 5.0;

  static void DeclareFields(engine::WidgetFields<UIEntry_BarrackStartTeamInfo>& f);
  // [character table index (64-bit)].
  void Setup(const engine::AnyArgs& args_) override;
  void UpdateStatusBar(size_t stanceNumber);
  void OpenStanceInfo(size_t stanceNumber, int64_t stanceIndex);
  void CloseStanceInfo();
  void OpenSkillInfo(size_t stanceNumber, size_t skillSlotIndex, int64_t skillIndex, int32_t level);
  void CloseSkillInfo();
  void ResetToggle();
  int64_t selectedCharIndex() const { return _selectedCharIndex; }
  // Attack, defence, attack range, support and crowd control, in that order.
  std::array<engine::Slider*, kBarCount> Bars() const;
  std::array<Arvelin::UIImage*, kBarCount> BarImages() const;

  engine::Ref<Arvelin::UITextTMP> _txt_CharacterName;
  engine::Ref<Arvelin::UIImage> _img_JobIcon;
  engine::Ref<Arvelin::UIButton> _btn_DetailInfo;
  engine::Ref<engine::Slider> _sld_BASIC_ATK;
  engine::Ref<engine::Slider> _sld_BASIC_DEF;
  engine::Ref<engine::Slider> _sld_BASIC_ATKRANGE;
  engine::Ref<engine::Slider> _sld_BASIC_SUPPORTABILITY;
  engine::Ref<engine::Slider> _sld_BASIC_ENEMYCCABILITY;
  engine::Ref<Arvelin::UIImage> _img_BASIC_ATK;
  engine::Ref<Arvelin::UIImage> _img_BASIC_DEF;
  engine::Ref<Arvelin::UIImage> _img_BASIC_ATKRANGE;
  engine::Ref<Arvelin::UIImage> _img_BASIC_SUPPORTABILITY;
  engine::Ref<Arvelin::UIImage> _img_BASIC_ENEMYCCABILITY;
  std::array<engine::Ref<Arvelin::UIToggle>, 2> _skillStanceAreas;
  std::array<engine::Ref<Arvelin::UIImage>, 2> _img_Stance_On;
  std::array<cAreaSkillList, 2> _areaSkillList;

 protected:
  void Awake() override;

 private:
  engine::Routine SetSkillData();
  engine::Routine OpenStanceTooltipLater(size_t stanceNumber, int64_t stanceIndex);
  void OnStanceToggle(size_t stanceNumber, bool on);

  int64_t _selectedCharIndex = 0;
  uint64_t _jobIconGeneration = 0;
  engine::RoutineHandle _stanceTooltipRoutine;
  engine::RoutineHandle _skillDataRoutine;
  std::vector<std::shared_ptr<tbl::cCharacterBasicStatus_Record>> _stateDatas;
};

class UIPanel_BarrackStartTeam_New : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_BarrackStartTeam_New, Arvelin::UIPanel)

 public:
  static constexpr size_t kSlotCount = 3;

  static void DeclareFields(engine::WidgetFields<UIPanel_BarrackStartTeam_New>& f);
  void Open(engine::AnyArgs args_) override;
  void Back(engine::AnyArgs args_) override;
  void InitSelected();
  void OnClick_TeamSlot(int32_t slotIndex, std::shared_ptr<cCharacterData> hero);
  void OnClick_TeamSlotClear(int32_t slotIndex, std::shared_ptr<cCharacterData> hero);
  void OnClick_Start();

  int64_t selectedCharIndex() const { return _selectedCharIndex; }
  bool isSelectComplete() const { return _isSelectComplete; }

  engine::Ref<Arvelin::UIButton> _btnStart;
  engine::Ref<Arvelin::UIButton> _btnBack;
  std::array<engine::Ref<UISlot_StartTeamEntry_New>, kSlotCount> _teamSlot;
  engine::Ref<UIEntry_BarrackStartTeamInfo> _charGroupInfoObject;
  engine::Ref<engine::RectTransform> _objGuidText;

 protected:
  void Awake() override;

 private:
  void OnZoomIn(int64_t characterIndex);
  void OnZoomOut();
  void OnRecvCharacterSelect(eNetResultType result);

  int64_t _selectedCharIndex = 0;
  bool _isSelectComplete = false;
};

// The first team screen's template with its slots and entry.
void RegisterStartTeamTemplates();

}  // namespace VORN
