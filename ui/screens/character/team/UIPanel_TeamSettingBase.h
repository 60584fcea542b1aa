#pragma once
// The base of a formation window: a hero list and three team slots. Heroes
// are dragged from the list onto a slot, placed with a tap, moved or swapped
// between slots with two taps, and cleared. The base keeps the team on screen
// only: it sends nothing, and a derived window decides what the team is for.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventSystem.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "runtime/Dictionary.h"
#include "runtime/HashSet.h"
#include "ui/screens/character/hero/UIEntry_CharacterList.h"

namespace engine {
template <class T>
class WidgetFields;
class TemplateContext;
}  // namespace engine

namespace VORN {

class cCharacterSlotSyncData;

// The placement rules, apart from the widgets: the admission of a hero and
// the primitive steps a move or a swap between two slots is made of.
namespace TeamSetting {

inline constexpr int32_t kSlotCount = 3;

struct Slot {
  bool registered = false;
  uint64_t uid = 0;
};
using Board = std::array<Slot, kSlotCount>;

// A forced removal from `slot`, or a registration of `uid` into it.
struct Step {
  enum class Kind : int32_t { Remove, Registry };
  Kind kind = Kind::Remove;
  int32_t slot = 0;
  uint64_t uid = 0;
  bool operator==(const Step&) const = default;
};

// Whether `uid` may be registered: an owned hero, and no fourth one.
bool Registry(const runtime::HashSet<uint64_t>& registered, uint64_t uid, bool owned);
// The slot uid carries `s` on in either case, even once its slot is blanked.
std::vector<Step> Move(const Board& board, int32_t s, int32_t d);
std::vector<Step> Swap(const Board& board, int32_t s, int32_t d);

}  // namespace TeamSetting

class UISlot_TeamEntryBase : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_TeamEntryBase, Arvelin::UISlot)

 public:
  using SlotAction = std::function<void(int32_t)>;

  class cTeamEntryBaseSetupParams {
   public:
    int32_t teamSlotIndex = 0;
    SlotAction onClickEmpty;
    SlotAction onTeamSlotCleared;
    SlotAction onTeamSlotChange;
  };

  static void DeclareFields(engine::WidgetFields<UISlot_TeamEntryBase>& f);

  // [0] a cTeamEntryBaseSetupParams.
  void Setup(const engine::AnyArgs& args_) override;
  virtual void InitProperty();
  virtual void SetTeamSlot(uint64_t uid);
  virtual void SetSlotEmpty();

  bool IsLeaderSlot() const;
  int32_t teamSlotIndex() const { return _teamSlotIndex; }
  int64_t RegistedCharacterIndex() const { return _registedCharacterIndex; }
  uint64_t RegistedCharacterUid() const { return _registedCharacterUid; }
  bool IsRegistedSlot() const { return _isRegistedSlot; }

  engine::Ref<Arvelin::UIButton> btnEmpty;
  engine::Ref<Arvelin::UIButton> btnClear;
  engine::Ref<Arvelin::UIImage> _imgLeader;
  SlotAction actClickEmtpy;
  SlotAction actOnTeamSlotCleared;
  SlotAction actOnTeamSlotChange;
  bool _changeLeaderIconSet = false;

 protected:
  void Awake() override;
  // A derived slot draws its leader mark here.
  virtual void UpdateLeader();

 private:
  int32_t _teamSlotIndex = -1;
  int64_t _registedCharacterIndex = -1;
  uint64_t _registedCharacterUid = 0;
  bool _isRegistedSlot = false;
};

class UIPanel_TeamSettingBase : public UIPanel_CharacterListBase {
  VORN_ENGINE_TYPE(UIPanel_TeamSettingBase, UIPanel_CharacterListBase)

 public:
  using DragAxis = UIEntry_CharacterList::eDragAxis;
  static constexpr const char* FORMATION_SOUNDKEY = "SE_UI_CHARACTER_FORMATION";
  static constexpr const char* REMOVE_SOUNDKEY = "SE_UI_CHARACTER_REMOVE";

  void Open(engine::AnyArgs args_) override;

  virtual void InitEntrySlots();
  virtual void OnCharacterSlotBeginDrag(engine::PointerEventData& eventData, DragAxis axis);
  virtual void OnCharacterSlotDrag(engine::PointerEventData& eventData, DragAxis axis);
  virtual void OnCharacterSlotEndDrag(engine::PointerEventData& eventData, DragAxis axis);
  virtual void OnClickBtn_Empty(int32_t t);
  virtual void OnCharacterChangeSlot(int32_t t);
  virtual void OnCharacterRemovedFromSlot(int32_t t);
  virtual void RegistryToTeamSlot(int32_t t, uint64_t uid);
  virtual void RemoveCharacterFromTeamSlot(int32_t t, bool forced);
  virtual void MoveTeamSlot(int32_t s, int32_t d);
  virtual void SwapTeamSlot(int32_t s, int32_t d);
  virtual void RegistNewCharacterToSlot(int32_t s, uint64_t uid);
  virtual void RegistryCharacterToEntry(int32_t t, uint64_t uid);
  virtual void CheckRegistedSlot();
  virtual void InitBarrackProperty();

  bool IsTeamSlotContainPointer(int32_t slotIndex, engine::Vector2 screenPoint) const;
  static void ShowErrorPopup();

  std::shared_ptr<cCharacterSlotSyncData> CurrentSelectedCharacterSlotData() const;
  int64_t CurSelectCharacterIndex() const;
  uint64_t CurSelectCharacterUid() const;
  bool IsCharacterListContainPointer() const;

  UISlot_TeamEntryBase* TeamSlot(int32_t i) const;
  UISlot_TeamEntryBase* StoredSlotTeamEntry() const { return _storedSlotTeamEntry.Get(); }
  const runtime::HashSet<int64_t>& RegistedCharacterIndices() const { return registedCharacterIndices; }
  const runtime::HashSet<uint64_t>& RegistedCharacterUids() const { return registedCharacterUids; }
  const runtime::Dictionary<int64_t, std::shared_ptr<cCharacterSlotSyncData>>& RegistedCharacterTable() const {
    return registedCharacterTable;
  }
  bool IsDragTooFast() const { return _isDragTooFast; }

  std::array<engine::Ref<UISlot_TeamEntryBase>, TeamSetting::kSlotCount> slotTeamEntrys;
  engine::Ref<UISlot_PlayerCharacter> _slotCharacterOnDrag;

 protected:
  engine::Routine Start() override;

  engine::Ref<UISlot_TeamEntryBase> _storedSlotTeamEntry;
  runtime::Dictionary<int64_t, std::shared_ptr<cCharacterSlotSyncData>> registedCharacterTable;
  runtime::HashSet<int64_t> registedCharacterIndices;
  runtime::HashSet<uint64_t> registedCharacterUids;
  engine::Vector2 _currentPointerPosition{};
  bool _isDragTooFast = false;

 private:
  TeamSetting::Board CurrentBoard() const;
  // Takes the slot's hero out of the registered sets and off the list.
  void Unregister(const UISlot_TeamEntryBase& slot);
  void Run(const std::vector<TeamSetting::Step>& steps);
  UISlot_PlayerCharacter* SelectedPlayerSlot() const;
  void HideDragImage();
};

// The base's parts inside a derived window's template: the hero list at
// "entryCharacterList", the slots at "slotTeamEntrys/<i>", the drag image.
void BuildTeamSettingBaseAt(engine::TemplateContext& t, UIPanel_TeamSettingBase& p);
void RegisterTeamSettingBaseTemplates();

}  // namespace VORN
