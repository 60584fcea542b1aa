#pragma once
// The editor of one deck (a team preset, or a guild-battle deck): the heroes
// are picked from the vertical hero list into three places with a leader,
// on a working copy that replaces the deck only when the save succeeds.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "messages/common/ContentRecords_records.h"
#include "state/cPetData.h"
#include "ui/framework/UISlot_CharacterIcon.h"
#include "ui/screens/character/team/TeamRules.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UICharaterList_Vertical;
class UILoopVerticalScrollRect;
class UIEntry_PetIcon;

class UIPopup_FreeSetSetting : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_FreeSetSetting, Arvelin::UIPopup)

 public:
  using Deck = std::shared_ptr<NetPacket::sNetDeckInfoT>;
  using Hero = std::shared_ptr<cCharacterData>;

  struct FreeSetSlotData {
    engine::Ref<UISlot_CharacterIcon> _SlotChar;
    engine::Ref<engine::RectTransform> _LeaderMark;
  };

  static void DeclareFields(engine::WidgetFields<UIPopup_FreeSetSetting>& f);

  // [the deck, callback with the saved deck or null, UISlot_CharacterItem::TYPE].
  void Open(engine::AnyArgs args_) override;
  void Back(engine::AnyArgs args_) override;
  eNetDeckContentType CurrentSlot() const;
  void RegistCharSlot(Hero hero);
  void RemoveCharSlot(Hero hero);
  void ChangeLeaderSlot(int32_t previous);
  void SaveDeck();
  void OnClickToggleCharacter(bool on);
  void OnClickTogglePet(bool on);
  void RegistPetSlot(int32_t cell, int64_t petIdx);
  void RemovePetSlot();
  void UpdateFilterOption(cPetData::sFilterOption option);
  void SetupPetIconScroll(cPetData::sFilterOption option);
  // Drops every pet whose grade bit is not in the filter; the same list.
  static std::vector<int64_t>& ShowPetIconList(eGradeFilterType mask, std::vector<int64_t>& list);
  // A guild-battle deck puts pets of its other decks last; then the lower
  // grade, then the higher index.
  int PetIconCompare(int64_t x, int64_t y) const;
  int32_t CurPetSlotIdx() const { return _curPetSlotIdx; }

  const Deck& DeckInfo() const { return _deckInfo; }
  const Deck& OriginalDeckInfo() const { return _originalDeckInfo; }
  const team::PresetEditor& Places() const { return _places; }
  UICharaterList_Vertical* CharacterList() const { return _characterList.Get(); }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnCancel;
  engine::Ref<Arvelin::UIButton> _btnApply;
  engine::Ref<Arvelin::UIButton> _btnCharacterFilter;
  engine::Ref<Arvelin::UIButton> _btnPetFilter;
  engine::Ref<Arvelin::UITextTMP> _txtTitle;
  engine::Ref<Arvelin::UITextTMP> _txtEmptyPawn;
  engine::Ref<Arvelin::UITextTMP> _txtPetCount;
  engine::Ref<Arvelin::UIToggle> _tglCharacters;
  engine::Ref<Arvelin::UIToggle> _tglPets;
  engine::Ref<engine::RectTransform> _tfCharacterGroup;
  engine::Ref<engine::RectTransform> _tfPetGroup;
  engine::Ref<UICharaterList_Vertical> _characterList;
  engine::Ref<UILoopVerticalScrollRect> _petList;
  std::array<FreeSetSlotData, 3> _SlotDatas;
  engine::Ref<UIEntry_PetIcon> _slotPet;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetupHeroList();
  void ShowPlaces();
  void WriteCopy();
  void ShowDeckPet(int64_t petIdx);
  void ShowPetCells(std::vector<int64_t> pets, bool deckType);
  bool UsedByOtherGuildDeck(int64_t petIdx) const;
  void OpenPetFilter();
  static void CloseTop();

  std::function<void(Deck)> _applyDeck;
  Deck _originalDeckInfo;
  Deck _deckInfo;
  UISlot_CharacterItem::TYPE _CharacterItemType = UISlot_CharacterItem::TYPE::Normal;
  bool _isTglReady = false;
  int32_t _curPetSlotIdx = 0;
  team::PresetEditor _places;
};

void RegisterFreeSetSettingTemplate();

}  // namespace VORN
