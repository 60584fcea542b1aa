#pragma once
// The body of the hero panel for one hero: the sub-entries of the chosen tab,
// the hero as a portrait or as a model on the world's preview stage that a
// finger turns, the voice actor's name and a random voice line; a tap on an
// equipped item opens its tooltip.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/EventSystem.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"

namespace engine {
template <class T>
class WidgetFields;
class RawImage;
class RectTransform;
class TemplateContext;
namespace input {
struct CallbackContext;
class InputAction;
}  // namespace input
}  // namespace engine

namespace VORN {

class BarrackInputManager;
class cCharacterData;
class cItemData;
class PhotoZone;
class PlayerPawn;
class cSkillData;
class UIEntry_CharacterCenterSkill;
class UIEntry_CharacterPower;
class UIEntry_InventoryGroupWeapon;
namespace tbl {
struct cCharacterResourceTable_Record;
struct cStanceBasicTable_Record;
}

// Which sub-entries a tab shows (true) or hides; a tab of None changes none.
struct HeroTabLayout {
  bool weapon = false, centerSkill = false, status = false, inven = false, stanceInfo = false, skillInfo = false;
  bool operator==(const HeroTabLayout&) const = default;
};

class UIEntry_CharacterInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CharacterInfo, Arvelin::UIEntry)

 public:
  enum class TYPE : int32_t { None = 0, Character = 1, Skill = 2, Equip = 3 };
  enum class eSubOpenType : int32_t { None = 0, CharLevelUP = 1, CharPromotion = 2, SkillLevelUp = 3 };
  // The finger turns the hero by this many degrees per screen unit per second.
  static constexpr float kRotateSpeed = 10.0f;

  static std::optional<HeroTabLayout> TabLayout(TYPE type);
  static void DeclareFields(engine::WidgetFields<UIEntry_CharacterInfo>& f);

  UIEntry_CharacterInfo();
  ~UIEntry_CharacterInfo() override;

  // [tab (TYPE), hero table index (int64), optional eSubOpenType].
  void Setup(const engine::AnyArgs& args_) override;
  void SetCharIndex(int64_t index);
  void SetType(TYPE type);
  engine::Routine LoadCharImg(int64_t index);

  // The preview stage.
  void ActivePhotoZone();
  void InActivePhtoZone();
  void InActivePhotoZoneCamera();
  void ReturnPhotoZonePawn();
  void CreatePhotoZonePawn(int64_t index, const std::shared_ptr<cCharacterData>& hero);
  void CreateCharacterPhotoZone(int64_t index, int64_t costumeIndex);
  engine::Routine PhotoZonePawnChangeStance(int64_t stanceIndex);
  void PlayVoice();
  void OnClick_Stance(std::shared_ptr<const tbl::cStanceBasicTable_Record> stance);
  void OnClick_Skill(std::shared_ptr<cSkillData> skill, bool isSkillLock);
  // The first skill of the owned hero that is not its normal attack.
  void SetupFirstSkillInfo();
  // The equipped-item slots' callback: an item opens its tooltip, none
  // clears the mark.
  void OnSelectItem(bool selected, std::shared_ptr<cItemData> item);
  void OpenItemTooltip(std::shared_ptr<cItemData> item);
  const std::vector<std::shared_ptr<cItemData>>& selectedItems() const { return _selectedItems; }

  TYPE type() const { return _type; }
  int64_t currentIndex() const { return _currentSelectedCharacterIndex; }
  bool isView3D() const { return _isView3D; }
  bool is3DCharacterReady() const { return _is3DCharacterReady; }
  PhotoZone* photoZone() const;
  const std::shared_ptr<cCharacterData>& charInfo() const { return _charInfo; }
  BarrackInputManager* controls() const { return _controls.get(); }
  // What the guided tutorials point at: the first stance row's first skill,
  // the skill details' level-up button and the status entry's promotion button.
  Arvelin::UIButton* BtnSkillSlot() const;
  Arvelin::UIButton* BtnSkillLevelUp() const;
  Arvelin::UIButton* BtnCharPromotion() const;

  engine::Ref<Arvelin::UIImage> _imgCharacter;
  engine::Ref<engine::RawImage> _imgRenderCharacter;
  engine::Ref<Arvelin::UIToggle> _tgl2DCharacter;
  engine::Ref<Arvelin::UIToggle> _tgl3DCharacter;
  engine::Ref<UIEntry_CharacterPower> _charPower;
  engine::Ref<UIEntry_CharacterCenterSkill> _charCenterSkill;
  engine::Ref<UIEntry_InventoryGroupWeapon> _charWeapon;
  // Hosted entries of the skill, stance, status and inventory screens.
  engine::Ref<Arvelin::UIEntry> _charStatus;
  engine::Ref<Arvelin::UIEntry> _charInven;
  engine::Ref<Arvelin::UIEntry> _charStanceInfo;
  engine::Ref<Arvelin::UIEntry> _charSkillInfo;
  engine::Ref<Arvelin::UITextTMP> _txtCV;
  engine::Ref<Arvelin::UIButton> _btnCV;
  engine::Ref<engine::RectTransform> _hororNameRecttr;

 protected:
  void Awake() override;
  engine::Routine Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SetView(bool view3D);
  void TouchEnable();
  void TouchDisable();
  void OnTouchStart(const engine::input::CallbackContext& context);
  void OnTouchHold(const engine::input::CallbackContext& context);
  void OnTouchEnd(const engine::input::CallbackContext& context);
  engine::Routine CharacterRotation();

  std::unique_ptr<BarrackInputManager> _controls;
  std::vector<std::pair<engine::input::InputAction*, std::array<int, 3>>> touchBindings_;
  engine::PointerEventData _eventDataCurrentPosition;
  std::vector<engine::RaycastResult> _raycastResults;
  int64_t _currentSelectedCharacterIndex = 0;
  bool _is3DCharacterReady = true;
  bool _isView3D = false;
  bool _isRenderTouch = false;
  TYPE _type = TYPE::None;
  std::shared_ptr<cCharacterData> _charInfo;
  std::shared_ptr<cCharacterData> _tempCharInfo;
  std::vector<std::shared_ptr<cItemData>> _selectedItems;
  engine::Ref<PhotoZone> _photoZone;
  engine::RoutineHandle touchRoutine_;
  std::shared_ptr<tbl::cCharacterResourceTable_Record> _charResourceRecord;
};

// The stance of a pawn on the stage: weapons off, the costume's controller
// for the stance, then the idle pose (stance below 1) or the fight pose with
// the stance's weapon. A missing controller leaves the pawn as it was.
engine::Routine ChangeStagePawnStance(engine::Ref<PlayerPawn> pawn, int64_t clothesCostumeIndex,
                                      int64_t weaponCostumeIndex, int64_t stanceIndex);

// The tab host with its power entry, toggles, images and name area at `path`.
UIEntry_CharacterInfo* BuildCharacterInfoAt(engine::TemplateContext& t, const std::string& path);

}  // namespace VORN
