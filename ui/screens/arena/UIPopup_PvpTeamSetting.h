/*
 * Declares the window that edits one arena deck and the skill row it keeps a list of. The two
 * depend on each other: the window holds Refs to its rows, and a row whose order choice changes
 * calls the window's SkillSlotListSort and then stores the choice in its skill. Deck heroes and
 * skills are held through shared pointers, so a change made here is seen by other holders of the
 * same object.
 */
#pragma once
// The popup that fills one arena deck: up to three heroes, a pet, each
// hero's stance and, for the stance shown, the order of its skills in the
// arena. It edits the stored decks in place and sends nothing; the decks
// travel with the battle start.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Dropdown.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/screens/arena/ArenaDeckCards.h"
#include "ui/screens/character/hero/HeroListFilter.h"
#include "ui/framework/UITabSet.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class cSkillData;
class UIPopup_PvpTeamSetting;

// One skill of the shown stance with the dropdown that picks its place in the order. The row has
// no change listener: Update compares the dropdown with the value it saw last.
class UISlot_PvpCharacterSkillSlot : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_PvpCharacterSkillSlot, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_PvpCharacterSkillSlot>& f);
  // The generic entry does nothing on purpose of the call path: a row is filled only through the
  // typed overload below, which needs an index and a skill.
  void Setup(const engine::AnyArgs&) override {}
  void Setup(int slotIndex, std::shared_ptr<cSkillData> skill);
  void OrderSpriteUpdate();
  engine::Dropdown* SkillDdropDown() const { return _dropDown.Get(); }
  int SlotIndex() const { return _slotIndex; }
  // Changes the number alone. The order picture depends on the index too, so OrderSpriteUpdate has
  // to follow for the row to show the new place.
  void SetSlotIndex(int i) { _slotIndex = i; }
  const std::shared_ptr<cSkillData>& Skill() const { return _skill; }
  // The number image's sprite last asked for.
  const std::string& OrderSprite() const { return _orderSprite; }

  engine::Ref<Arvelin::UIImage> _orderImage;
  engine::Ref<Arvelin::UIImage> _skillIcon;
  engine::Ref<Arvelin::UITextTMP> _skillName;
  engine::Ref<Arvelin::UIDropdownTMP> _dropDown;
  engine::Ref<Arvelin::UIImage> _lock;

 protected:
  void Awake() override;
  void Update() override;

 private:
  // Stays -1 until Setup or SetSlotIndex gives the row a place.
  int _slotIndex = -1;
  // The dropdown value handled last; a difference from it is what Update takes for a change.
  int _seenValue = 0;
  std::shared_ptr<cSkillData> _skill;
  std::string _orderSprite;
};

// Keeps the working state of one deck: the team index, the chosen heroes, the pet and the skill
// rows.
class UIPopup_PvpTeamSetting : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_PvpTeamSetting, Arvelin::UIPopup)

 public:
  using Hero = std::shared_ptr<cCharacterData>;
  static void DeclareFields(engine::WidgetFields<UIPopup_PvpTeamSetting>& f);
  // [team index]; two or more arguments change nothing.
  void Open(engine::AnyArgs args_) override;
  // Applies the deck, then closes.
  void Close(engine::AnyArgs args_) override;
  void UIRefresh();
  void OnClick_Selected(Hero hero);
  // Pet counterpart of the hero overload; it takes the list row's index along with the pet.
  void OnClick_Selected(int slotIdx, int64_t petIndex);
  void OnClickCharacterSlot(Hero hero);
  std::vector<Hero> UpdateFilterOption(const cFilterOption& option);
  // Rebuilds the pet list with `option` and stores it for the session.
  void UpdateFilterOption(const cPetData::sFilterOption& option);
  std::vector<int64_t> GetUpdateFilterOptionList(const cPetData::sFilterOption& option);
  std::vector<int64_t>& FilterHavePetList(std::vector<int64_t>& pets);
  void ForceChracterInfoUpdate(Hero hero);
  void SetSkillSlotData(Hero hero, int64_t stanceIndex);
  void SkillSlotListSort();
  void AutoSet();
  void Clear();
  void Apply();
  const std::vector<Hero>& Chosen() const { return _characterDataList; }
  const std::vector<engine::Ref<UISlot_PvpCharacterSkillSlot>>& SkillSlots() const { return _skillSlotList; }
  // Answers from the pet icon, that is from what is on screen, and not from _selectedPet.
  int64_t ChosenPet() const { return _petIcon.Shown(); }
  int TeamIndex() const { return _teamIndex; }
  // Hands out the window's own filter by reference, so a caller's edits land in it directly.
  cFilterOption& FilterOption() { return _filterOption; }

  engine::Ref<Arvelin::UIButton> _closeBtn;
  engine::Ref<UIButtonColor> _setupBtn;
  engine::Ref<UIButtonColor> _autoSetBtn;
  engine::Ref<UIButtonColor> _clearBtn;
  engine::Ref<UIButtonColor> _filterBtn;
  engine::Ref<Arvelin::UIToggle> _heroTab;
  engine::Ref<Arvelin::UIToggle> _petTab;
  engine::Ref<UILoopVerticalScrollRect> _heroList;
  engine::Ref<UILoopVerticalScrollRect> _petList;
  engine::Ref<UIEntry_PetIcon> _petIconEntry;
  std::array<engine::Ref<UIPvPPartySlot>, 3> _deckSlots;
  engine::Ref<UIPvPPartySlot> _infoSlot;
  engine::Ref<Arvelin::UITextTMP> _nameText;
  engine::Ref<Arvelin::UIImage> _jobIcon;
  engine::Ref<Arvelin::UITextTMP> _tierText;
  std::array<engine::Ref<Arvelin::UIToggle>, 2> _stanceToggles;
  engine::Ref<UITabSet> _stanceTabs;
  engine::Ref<UISlot_PvpCharacterSkillSlot> _skillSlot;

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool IsChosen(const Hero& hero) const;
  void RefreshDeckSlots();
  void ShowInfo(Hero hero);
  void OnStance(size_t i);
  void ShowPetRows(const std::vector<int64_t>& pets);
  void OpenFilter();
  void MarkPetRow(int slotIdx, bool on);

  // No team until one is given; team indices count from 0.
  int _teamIndex = -1;
  std::vector<Hero> _characterDataList;
  int64_t _selectedPet = 0;
  int _curSlotIdx = 0;
  std::vector<engine::Ref<UISlot_PvpCharacterSkillSlot>> _skillSlotList;
  // Mirrors the arena data's filter, which outlives this window.
  cFilterOption _filterOption;
  ArenaPetIcon _petIcon;
  bool _heroTabSeen = false;
  bool _petTabSeen = false;
  std::array<bool, 2> _stanceSeen{};
};

void RegisterArenaTeamTemplates();

}  // namespace VORN
