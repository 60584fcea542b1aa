#pragma once
// The team panel: which owned heroes stand in the three party slots, which
// slot leads, which pet follows. It edits a copy; accept sends either one
// deck exchange (a preset applied and not edited since) or the pet request
// and the hero change, and the client state changes only with the replies.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "ui/screens/character/team/TeamRules.h"
#include "ui/screens/character/team/UISlot_TeamManageEntry.h"

namespace engine {
template <class T>
class WidgetFields;
struct PointerEventData;
}  // namespace engine

namespace VORN {

class cCharacterData;
class cPetPawnData;
class UICharaterList;
class UIEntry_TeamFreeSet;
namespace NetPacket {
struct sNetDeckInfoT;
}  // namespace NetPacket

class UIPanel_TeamManage : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_TeamManage, Arvelin::UIPanel)

 public:
  using eOpenDeckType = VORN::eOpenDeckType;
  using Hero = std::shared_ptr<cCharacterData>;
  using Pet = std::shared_ptr<cPetPawnData>;

  static void DeclareFields(engine::WidgetFields<UIPanel_TeamManage>& f);

  // [optional eOpenDeckType, optional map-limit index (int64)].
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void Back(engine::AnyArgs args_) override;

  void InitTeamSlot();
  void ApplySlotCharacter(int32_t slot, Hero hero);
  void RemoveSlotCharacter(int32_t slot, Hero hero);
  void ApplySlotPet(Pet pet);
  void RemoveSlotPet();
  void DragEndAction(engine::PointerEventData& eventData, Hero hero);
  void SetDeckFromPreset(std::shared_ptr<NetPacket::sNetDeckInfoT> teamSet);
  void OnClickBtn_AcceptTeam();
  void OnClickBtn_AutoTeamSettingButton();
  bool IsDifferentDeck() const;
  void UpdateTeamBattlePower();
  void UnSetFreeSetDeck();
  void OnClickFreeSetBtn();
  // Saves the copy into the selected preset.
  void CopyDeck();

  bool _isAcceptReady() const { return !_corButtonCooltime.IsRunning(); }
  int64_t MapLimitIdx() const { return _mapLimitIdx; }
  const std::shared_ptr<std::vector<int64_t>>& MapCharLimitIdxs() const { return _mapCharLimitIdxs; }
  bool IsGvgTeamManage() const { return _openType == eOpenDeckType::GVG; }
  Arvelin::UIButton* BtnBack() const { return _btnBack.Get(); }
  Arvelin::UIButton* BtnAcceptTeam() const { return _btnAcceptTeam.Get(); }
  const std::array<engine::Ref<UISlot_TeamManageEntry>, team::kSlotCount>& TeamSlots() const { return _slotTeamEntrys; }
  UISlot_TeamCharacter* DragSlotCharacter() const { return _slotDragCharacter.Get(); }
  const team::TeamCopy& copy() const { return copy_; }
  uint8_t curDeckSlotNumber() const { return _curDeckSlotNumber; }

  engine::Ref<Arvelin::UIButton> _btnAutoTeamSet;
  engine::Ref<Arvelin::UIButton> _btnFreeSet;
  engine::Ref<Arvelin::UIButton> _btnBack;
  engine::Ref<Arvelin::UIButton> _btnQuit;
  engine::Ref<Arvelin::UIButton> _btnAcceptTeam;
  engine::Ref<engine::Image> _imgTimer;
  engine::Ref<Arvelin::UITextTMP> _txtTeamFreeSetName;
  engine::Ref<Arvelin::UITextTMP> _txtTeamBattlePower;
  engine::Ref<UISlot_TeamCharacter> _slotDragCharacter;
  engine::Ref<UIEntry_TeamFreeSet> _entryFreeSet;
  std::array<engine::Ref<UISlot_TeamManageEntry>, team::kSlotCount> _slotTeamEntrys;
  engine::Ref<UISlot_TeamManageEntry> _slotPetEntry;
  engine::Ref<UICharaterList> _characterList;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // One save: the pet request and the hero change answer apart; the saved
  // message waits for both.
  struct SaveRound {
    bool petAsked = false;
    bool petDone = false;
    bool petOk = true;
    bool changeDone = false;
    bool changeOk = false;
  };

  void ConfirmDeckSet();
  void SendPkt_DeckExChange();
  void SendPkt_PetChange(const std::shared_ptr<SaveRound>& round);
  void SendPkt_CharacterChange(const std::shared_ptr<SaveRound>& round);
  void ShowSavedWhenBothAnswered(const SaveRound& round);
  void ShowSaved();
  void RefreshAccept();
  void Redraw();
  void StartCoolDown();
  void StopCoolDown();
  engine::Routine ButtonCoolTime();
  void SetAcceptDisabledLook(bool disabled);
  team::DeadTeamHero DeadCheck() const;

  uint8_t _curDeckSlotNumber = 0;
  int32_t _leaderSlotIndex = 0;
  int64_t _mapLimitIdx = 0;
  std::shared_ptr<std::vector<int64_t>> _mapCharLimitIdxs = std::make_shared<std::vector<int64_t>>();
  std::shared_ptr<NetPacket::sNetDeckInfoT> _curSlotTeam;
  engine::RoutineHandle _corButtonCooltime;
  eOpenDeckType _openType = eOpenDeckType::NONE;
  team::TeamCopy copy_;
};

void RegisterTeamScreenTemplates();

}  // namespace VORN
