#pragma once
// The slots of the team panel: a team slot (`UISlot_TeamManageEntry`, hero
// or pet mode), the hero icon it shows (`UISlot_TeamCharacter`, clickable
// and draggable onto another slot) and the pet card (`UISlot_TeamPet`).
// They change nothing themselves: every edit goes back to the panel through
// the callbacks it hands them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "rx/Disposable.h"
#include "state/cBasePawnData.h"
#include "tables/gen/Enums.h"

namespace engine {
template <class T>
class WidgetFields;
class TemplateContext;
}  // namespace engine

namespace VORN {

class cCharacterData;
class cPetPawnData;

// The panel's mode, as its opener gives it.
enum class eOpenDeckType : int32_t { NONE = 0, PVP = 1, GVG = 2 };

class UISlot_TeamCharacter : public Arvelin::UISlot,
                             public engine::IBeginDragHandler,
                             public engine::IDragHandler,
                             public engine::IEndDragHandler {
  VORN_ENGINE_TYPE(UISlot_TeamCharacter, Arvelin::UISlot)

 public:
  using Hero = std::shared_ptr<cCharacterData>;
  using OnHero = std::function<void(Hero)>;
  using DragEnd = std::function<void(engine::PointerEventData&, Hero)>;

  static void DeclareFields(engine::WidgetFields<UISlot_TeamCharacter>& f);
  // [hero, then optionally apply, remove, drag-end]; the hero alone keeps
  // the callbacks.
  void Setup(const engine::AnyArgs& args_) override;
  void SetData(Hero hero);
  void SetClearBtn(bool shown);
  const Hero& CharData() const { return _data; }
  int64_t CharacterIndex() const;
  uint64_t CharacterUid() const;
  bool IsDead() const;
  bool IsOwnedCharacter() const { return CharacterUid() != 0; }

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  engine::Ref<engine::Image> _imgCharacter;
  engine::Ref<engine::Image> _imgBackground;
  engine::Ref<engine::Image> _imgBackgroundCover;
  engine::Ref<engine::Image> _imgJobIcon;
  engine::Ref<Arvelin::UITextTMP> _txtLevel;
  engine::Ref<Arvelin::UIButton> _btnClick;
  engine::Ref<Arvelin::UITextTMP> _txtCharacterName;
  engine::Ref<Arvelin::UITextTMP> _txtJobName;
  engine::Ref<engine::GameObject> _groupDeadIcon;
  engine::Ref<Arvelin::UIButton> _btnClear;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnClick();
  void OnClear();

  Hero _data;
  engine::Ref<UISlot_TeamCharacter> _dragSlot;
  OnHero _applySlot;
  OnHero _removeSlot;
  OnHero _onClick;
  DragEnd _dragEvent;
  uint64_t generation_ = 0;
};

class UISlot_TeamPet : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_TeamPet, Arvelin::UISlot)

 public:
  using Pet = std::shared_ptr<cPetPawnData>;

  static void DeclareFields(engine::WidgetFields<UISlot_TeamPet>& f);
  // [pet, then optionally apply, remove]: with the callbacks the card turns
  // interactive.
  void Setup(const engine::AnyArgs& args_) override;
  void SetPetData(Pet pet);
  const Pet& PetData() const { return _petData; }
  bool isDisplay() const { return _isDisplay; }

  engine::Ref<Arvelin::UIButton> _btnClear;
  engine::Ref<Arvelin::UIButton> _btnClick;
  engine::Ref<engine::Image> _imgCharacter;
  engine::Ref<Arvelin::UITextTMP> _txtLevel;
  engine::Ref<Arvelin::UITextTMP> _txtName;
  engine::Ref<Arvelin::UITextTMP> _txtPassiveSkill;
  engine::Ref<Arvelin::UITextTMP> _txtActiveSkill;
  engine::Ref<Arvelin::UITextTMP> _txtActiveSkill2;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::function<void(Pet)> _applyPetSlot;
  std::function<void()> _removePetSlot;
  Pet _petData;
  bool _isDisplay = true;
};

class UISlot_TeamManageEntry : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_TeamManageEntry, Arvelin::UISlot)

 public:
  using Hero = std::shared_ptr<cCharacterData>;
  using Pet = std::shared_ptr<cPetPawnData>;
  using OnSlotHero = std::function<void(int32_t, Hero)>;
  using DragEnd = UISlot_TeamCharacter::DragEnd;

  static void DeclareFields(engine::WidgetFields<UISlot_TeamManageEntry>& f);
  // Pet mode: [PET, pet index, apply, remove]. Hero mode: [PLAYER, slot,
  // leader slot, hero, then optionally apply, remove, drag-end, mode].
  void Setup(const engine::AnyArgs& args_) override;
  void SetTeamSlot(Hero hero, int32_t leaderSlot);
  void SetPetTeamSlot(Pet pet);
  void SetLock();
  void SetBlind();
  void SetUI(ePawnType type);
  bool isLockSlot() const;
  bool CheckDeadCharacter() const;
  bool Equal(const Hero& hero) const;
  void ApplyCharacter(Hero hero);
  void RemoveCharacter(Hero hero);
  void ApplyPet(Pet pet);
  void RemovePet();

  bool IsRegistedSlot() const { return _charData != nullptr; }
  int64_t RegistedCharacterIndex() const;
  uint64_t RegistedCharacterUid() const;
  int64_t RegistedPetIndex() const;
  bool IsLeaderSlot() const { return _teamSlotIndex == _leaderSlotIndex; }
  int32_t LeaderSlotIndex() const { return _leaderSlotIndex; }
  int32_t TeamSlotIndex() const { return _teamSlotIndex; }
  const Hero& CharData() const { return _charData; }
  const Pet& PetData() const { return _petData; }
  // The blind shown over a hero outside the map's group.
  bool IsBlind() const;

  engine::Ref<engine::GameObject> _lock;
  engine::Ref<engine::GameObject> _unlock;
  engine::Ref<engine::Image> _imgBlind;
  engine::Ref<Arvelin::UIButton> btnEmpty;
  engine::Ref<engine::Image> _imgLeader;
  engine::Ref<UISlot_TeamCharacter> _icon;
  engine::Ref<UISlot_TeamPet> _petIcon;
  engine::Ref<Arvelin::UIButton> _btnSelectable;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnEmpty();
  eContentsType SlotContent() const;

  ePawnType _pawnType = ePawnType::PLAYER;
  eOpenDeckType _OpenDeckType = eOpenDeckType::NONE;
  int32_t _teamSlotIndex = -1;
  int32_t _leaderSlotIndex = 0;
  Hero _charData;
  Pet _petData;
  OnSlotHero _applyCharacter;
  OnSlotHero _removeCharacter;
  std::function<void(Pet)> _applyPet;
  std::function<void()> _removePet;
  DragEnd _dragEvent;
  rx::Disposable questWatch_;
};

bool IsContentOpen(eContentsType type);
// Shows the content's own lock message when closed.
bool CheckContentOpen(eContentsType type);

// The picker's fourth argument for a hero slot: the panel's limit group,
// else GVG in guild-battle mode, else none.
engine::Any TeamPickerLimitArgument(eOpenDeckType mode);

// The widgets at `path` under a template, with their parts laid out.
UISlot_TeamCharacter* BuildTeamCharacterAt(engine::TemplateContext& t, const std::string& path);
UISlot_TeamPet* BuildTeamPetAt(engine::TemplateContext& t, const std::string& path);
UISlot_TeamManageEntry* BuildTeamEntryAt(engine::TemplateContext& t, const std::string& path);

}  // namespace VORN
