#pragma once
// The team presets inside the team panel: up to five saved layouts, one
// selected at a time; the selected one is applied to the panel's copy, or
// the copy is saved into it, or it is renamed. A preset shown before its
// save is answered goes back when the save is refused.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "ui/screens/character/team/TeamRules.h"
#include "ui/screens/character/team/UISlot_TeamManageEntry.h"

namespace engine {
template <class T>
class WidgetFields;
class TemplateContext;
}  // namespace engine

namespace VORN {

class UISlot_CharacterItem;
class UIEntry_PetIcon;
namespace NetPacket {
struct sNetDeckInfoT;
}  // namespace NetPacket

using DeckPtr = std::shared_ptr<NetPacket::sNetDeckInfoT>;

class UISlot_FreeSet : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_FreeSet, Arvelin::UISlot)

 public:
  using OnClick = std::function<void(DeckPtr, uint8_t)>;

  static void DeclareFields(engine::WidgetFields<UISlot_FreeSet>& f);
  // [deck (none hides the slot), optionally the click callback, optionally
  // the panel's mode].
  void Setup(const engine::AnyArgs& args_) override;
  void ApplySlotDeck(DeckPtr deck, eOpenDeckType type);
  void ApplyChangeName(std::string name);
  void SendPkt_ChangeDeckName(uint8_t slot, std::string name);
  void IsSelect(bool selected);
  uint8_t SlotNumber() const { return _slotNumber; }
  const DeckPtr& teamSetData() const { return _teamSetData; }
  // The hero shown at each place (0 for none).
  int64_t ShownHeroIndex(size_t place) const;

  engine::Ref<Arvelin::UITextTMP> _txtFreeSetName;
  engine::Ref<Arvelin::UIButton> _btnClickSlot;
  engine::Ref<Arvelin::UIButton> _btnChangeName;
  engine::Ref<engine::GameObject> _objSelect;
  std::array<engine::Ref<UISlot_CharacterItem>, team::kSlotCount> _slotCharacters;
  engine::Ref<UIEntry_PetIcon> _slotPet;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  DeckPtr _teamSetData;
  uint8_t _slotNumber = 0;
  OnClick _slotClickAction;
};

class UIEntry_TeamFreeSet : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_TeamFreeSet, Arvelin::UIEntry)

 public:
  static constexpr int kPresetSlots = 5;
  using OnDeck = std::function<void(DeckPtr)>;

  static void DeclareFields(engine::WidgetFields<UIEntry_TeamFreeSet>& f);
  // [slot-select callback, copy callback, apply callback, optionally the mode].
  void Setup(const engine::AnyArgs& args_) override;
  void ClickSlot(DeckPtr deck, uint8_t slot);
  void ApplyDeck(DeckPtr deck);
  // Saves the panel's copy into the selected preset, unless it holds it already.
  void CopyDeck(const std::array<engine::Ref<UISlot_TeamManageEntry>, team::kSlotCount>& entries,
                const UISlot_TeamManageEntry* petEntry);
  int32_t curSelectSlotNumber() const { return _curSelectSlotNumber; }
  const DeckPtr& CurteamSet() const { return _CurteamSet; }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnEdit;
  engine::Ref<Arvelin::UIButton> _btnCopy;
  engine::Ref<Arvelin::UIButton> _btnApply;
  std::array<engine::Ref<UISlot_FreeSet>, kPresetSlots> _slotFreeSet;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  UISlot_FreeSet* SelectedSlot() const;
  void SetButtons(bool on);
  void OnApply();

  OnDeck _slotSelectAction;
  std::function<void()> _copyAction;
  OnDeck _applyAction;
  DeckPtr _CurteamSet;
  int32_t _curSelectSlotNumber = 0;
  eOpenDeckType _Type = eOpenDeckType::NONE;
};

// The preset of slot `k`: the stored deck, or three empty places; an empty
// name takes the localised default of its slot.
DeckPtr PresetOfSlot(uint8_t k);
UIEntry_TeamFreeSet* BuildTeamFreeSetAt(engine::TemplateContext& t, const std::string& path);

}  // namespace VORN
