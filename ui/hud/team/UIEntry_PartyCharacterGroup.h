#pragma once
// The party beside the hero team: one slot per member (family, leader and
// ready marks, a portrait and HP bar per hero, in the disabled look when the
// member is out of sight), and for a party dungeon its title and difficulty,
// the members' ready toggle and the leader's start button, with the ticket
// checks, confirmations and the ready report and entry request they send.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIControl.h"
#include "rx/Disposable.h"

namespace engine {
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace Arvelin {
class UIButton;
class UIToggle;
}  // namespace Arvelin

namespace VORN {

class cPartyMemberInfo;
enum class eNetAreaType : int8_t;

namespace partygroup {

struct SightFacts {
  eNetAreaType area;
  bool ownFamily = false;
  int64_t memberMap = 0;
  int64_t curMap = 0;
  int64_t memberServer = 0;
  int64_t curServer = 0;
};
// Inside any instance everyone is in sight; elsewhere the own family, and a
// member on the current map of the same server.
bool IsInSight(const SightFacts& facts);

// The ready report's decision for ready = true.
enum class eReadyStep : int32_t { NotCleared, SendReady, AskTicket, NoTicket };
eReadyStep DecideReady(bool frontCleared, int64_t ticketsOutsideBag, bool anyTicket);

// The start button's decision.
enum class eStartStep : int32_t { NotAllReady, Enter, AskNotFull };
eStartStep DecideStart(bool allReady, bool fullParty);

}  // namespace partygroup

class UISlot_PartyCharacterSlot : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_PartyCharacterSlot, Arvelin::UISlot)

 public:
  struct sPartyCharacterUI {
    int32_t _pawnId = 0;
    engine::Ref<engine::GameObject> _panel;
    engine::Ref<engine::Image> _imgFace;
    engine::Ref<engine::Slider> _sldHpBar;
  };

  // The one argument: the cPartyMemberInfo (shared).
  void Setup(const engine::AnyArgs& args_) override;
  void RefreshLeaderUI();
  void HideReadyMark();
  void RefreshFamilyUI();
  void RefreshCharacterUI();
  void RefreshUIColor();
  bool IsInSight() const;

  engine::Ref<engine::Text> _txtLevel;
  engine::Ref<engine::Text> _txtName;
  std::vector<sPartyCharacterUI> _partyCharacterUIs;
  engine::Ref<engine::GameObject> _ready;
  engine::Ref<engine::GameObject> _partyLeader;

 protected:
  void OnDestroy() override;

 private:
  std::shared_ptr<cPartyMemberInfo> _partyMemberInfo;
  rx::Disposable _statusObserve;
};

class UIEntry_PartyCharacterGroup : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_PartyCharacterGroup, Arvelin::UIEntry)

 public:
  static void RegisterTemplates();

  void Setup(const engine::AnyArgs& args_) override;
  void RefreshDungeonUI();
  void RefreshPartySlotUI();
  void RefreshDungeonName();
  void SendPkt_DungeonEnterReady(bool ready, std::function<void(bool)> completion);
  void CheckSendPkt_InstanceEnter();

  engine::Ref<engine::GameObject> _goPartyInfo;
  engine::Ref<Arvelin::UIButton> _btnPartyInfo;
  engine::Ref<engine::Text> _txtPartyName;
  engine::Ref<engine::Text> _txtDifficulty;
  engine::Ref<Arvelin::UIToggle> _tglDungeonReady;
  engine::Ref<Arvelin::UIButton> _btnDungeonStart;
  std::vector<engine::Ref<UISlot_PartyCharacterSlot>> _partyCharacterSlots;

 protected:
  engine::Routine Start() override;

 private:
  void OnClickStart();
  void OpenTicketPopup(std::function<void(bool)> answer, const char* textKey);
  void SendInstanceEnter();
  void ClearReady();
};

}  // namespace VORN
