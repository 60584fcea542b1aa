/*
 * Fills a hero description popup from the game tables, starting from a single character index.
 * Open looks up the hero row, starts the image loads, sets up the stance toggles and then calls
 * OnStanceChanged for the first stance. A later toggle press comes back to that same method, which
 * rebuilds the stance texts and passes each skill to SetupSkillSlot. The skill cells in turn open
 * and close one shared tooltip panel through press and release callbacks. Open also turns hero
 * touches in the barrack off, and Hide turns them on again.
 */
#include "startup/UIPopup_CharacterInfo.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/Transform.h"
#include "engine/ui/Templates.h"
#include "framework/BaseAssetManager.h"
#include "framework/BaseUIManager.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "state/cCharacterData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterResourceTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "ui/framework/SkillStanceTexts.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"

namespace VORN {

namespace {

using TM = TableManager;

// Open passes false and Hide passes true; the two calls must stay paired or the hall keeps
// ignoring taps.
void SetCharacterInfoHallTouch(bool active) {
  if (EventManager* bus = EventManager::inst()) bus->OnBarrackCharacterTouchActive(active, false);
}

}  // namespace

VORN_REGISTER_TYPE(UIPopup_CharacterInfo)

void UIPopup_CharacterInfo::DeclareFields(engine::WidgetFields<UIPopup_CharacterInfo>& f) {
  using P = UIPopup_CharacterInfo;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_imgPortrait", &P::_imgPortrait);
  f.Field("_imgJobIcon", &P::_imgJobIcon);
  f.Field("_txtCharacterName", &P::_txtCharacterName);
  f.Field("_txtCharacterDesc", &P::_txtCharacterDesc);
  f.Field("_stanceDesscroll", &P::_stanceDesscroll);
  // The path places this text inside the scroll view, so the name must follow the widget tree and
  // not just the field.
  f.Field("_stanceDesscroll/_txtStanceDesc", &P::_txtStanceDesc);
  f.Field("_stanceDesscroll/_txtStanceOption", &P::_txtStanceOption);
}

// The builder below runs on a popup instance and fills the widgets that DeclareFields leaves out:
// the status entry, the stance and skill slots and the tooltip.
void RegisterCharacterInfoTemplates() {
  RegisterWindowTemplate<UIPopup_CharacterInfo>([](engine::TemplateContext& t, UIPopup_CharacterInfo& popup) {
    popup._entryCharacterStatus = t.Widget<UIEntry_CharacterStatusInfo>("_entryCharacterStatus");
    for (size_t i = 0; i < popup._slotStance.size(); ++i) {
      // Slots are found by position, "_slotStance/0" and "_slotStance/1", matching the order of
      // the stance columns read in Open.
      auto* slot = t.Widget<UISlot_CharacterInfoStance>("_slotStance/" + std::to_string(i));
      popup._slotStance[i] = slot;
    }
    // The two stance toggles exclude each other.
    auto* group = t.Child("_slotStance")->AddComponent<engine::ToggleGroup>();
    // A slot without a toggle is skipped and stays outside the exclusive group.
    for (const auto& slot : popup._slotStance)
      if (slot && slot->_toggle) slot->_toggle->SetGroup(group);
    for (size_t i = 0; i < popup._slotSkill.size(); ++i) {
      popup._slotSkill[i] = t.Widget<UISlot_CharacterInfoSkill>("_slotSkill/" + std::to_string(i));
    }
    popup._entrySkillToolTip = BuildSkillInfoPanel(*t.Child("_entrySkillToolTip"));
    // The hero at the left, its status in the middle, the stances, their
    // description and the skills at the right, the close button in the
    // corner: a skill held for its tooltip covers nothing else.
    const auto place = [&t](const char* path, engine::Vector2 at, engine::Vector2 size) {
      PlaceInParent(t.Child(path)->transform(), at, size);
    };
    place("_imgPortrait", {-420.0f, 20.0f}, {300.0f, 420.0f});
    place("_imgJobIcon", {-540.0f, 280.0f}, {60.0f, 60.0f});
    place("_txtCharacterName", {-380.0f, 280.0f}, {240.0f, 50.0f});
    place("_txtCharacterDesc", {-420.0f, -260.0f}, {360.0f, 100.0f});
    place("_entryCharacterStatus", {-20.0f, 180.0f}, {300.0f, 200.0f});
    place("_entrySkillToolTip", {-20.0f, -120.0f}, {300.0f, 240.0f});
    place("_slotStance", {360.0f, 260.0f}, {400.0f, 60.0f});
    LayOutPartsInRow(t.Child("_slotStance")->transform(), {180.0f, 56.0f}, 10.0f, eRowStart::Centred);
    place("_stanceDesscroll", {360.0f, 40.0f}, {480.0f, 340.0f});
    place("_slotSkill", {360.0f, -240.0f}, {400.0f, 90.0f});
    // Four cells of 84 take 336 of the row's 400 units, leaving 64 for the gaps; a fifth would
    // need 420 and no longer fit.
    LayOutPartsInRow(t.Child("_slotSkill")->transform(), {84.0f, 84.0f}, 12.0f, eRowStart::Centred);
    // The portrait, the texts and the held skill's tooltip show only.
    for (const char* mark : {"_imgPortrait", "_imgJobIcon", "_txtCharacterName", "_txtCharacterDesc",
                             "_entryCharacterStatus", "_entrySkillToolTip"})
      LetTapsThroughMarks(t.Child(mark)->transform());
    CloseInCorner(popup._btnClose.Get());
  });
  // These are the widget types the builder above asks for through t.Widget.
  engine::Templates::RegisterDefault<UISlot_CharacterInfoStance>();
  engine::Templates::RegisterDefault<UISlot_CharacterInfoSkill>();
  engine::Templates::RegisterDefault<UIEntry_CharacterStatusInfo>();
}

void UIPopup_CharacterInfo::Awake() {
  Arvelin::UIPopup::Awake();
  if (_btnClose) _btnClose->onClick().AddListener([] { Arvelin::BaseUIManager::CloseWindow(false); });
}

engine::Routine UIPopup_CharacterInfo::Start() {
  co_await Arvelin::UIPopup::Start();
  // The tooltip starts hidden and appears only while a skill is held. The base start has to finish
  // first.
  CloseSkillInfo();
}

void UIPopup_CharacterInfo::Hide() {
  Arvelin::UIPopup::Hide();
  // Restoring touches here rather than in the close button's handler covers other ways of hiding
  // the popup too.
  SetCharacterInfoHallTouch(true);
}

VORN_OPEN_SHAPE(UIPopup_CharacterInfo, Opt<int64_t>)
void UIPopup_CharacterInfo::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  int index = 0;
  // Without an argument the index becomes 0, and the row lookup below decides whether that is a
  // hero.
  _characterIndex = Extensions::ParseParameter<int64_t>(args_, index, 0);
  SetCharacterInfoHallTouch(false);

  auto hero = detail::Row(TM::characterBasicTable(), _characterIndex);
  if (!hero) {
    // Nothing of this hero can be described.
    MyDebug::LogError(runtime::Format("UIPopup_CharacterInfo : no character row {0}", {_characterIndex}));
    // Touches are already off at this point, so this early exit relies on the close reaching Hide
    // to turn them back on.
    Arvelin::BaseUIManager::CloseWindow<UIPopup_CharacterInfo>(false);
    return;
  }

  // The image loads and stance callbacks can run after this method has returned, so they hold this
  // reference and test it before touching the popup.
  engine::Ref<UIPopup_CharacterInfo> self(this);
  if (auto resource = detail::Row(TM::characterResourceTable(), _characterIndex)) {
    auto asset = detail::Row(TM::assetTable(), resource->IMAGE_ASSETKEY);
    // Without a resource row, an asset row or an asset name, no load starts and the portrait keeps
    // its present sprite.
    if (asset && !asset->ASSET_NAME.empty()) {
      StartRoutine(Arvelin::BaseAssetManager::LoadAssetAsync<engine::Sprite>(asset->ASSET_NAME, [self](engine::Sprite* sprite) {
        if (self && self->_imgPortrait) self->_imgPortrait->SetSprite(sprite);
      }));
    }
  }
  UIManagerSprites::LoadJobIcon(_characterIndex, false, [self](engine::Sprite* sprite) {
    if (self && self->_imgJobIcon) self->_imgJobIcon->SetSprite(sprite);
  });
  SetTextOf(_txtCharacterName, TM::GetLocalizeString(hero->CHARACTER_NAME_STRKEY));
  SetTextOf(_txtCharacterDesc, TM::GetLocalizeString(hero->CHARACTER_DESC_STRKEY));

  const int64_t stances[2] = {hero->STANCE_INDEX01, hero->STANCE_INDEX02};
  for (size_t i = 0; i < _slotStance.size(); ++i) {
    UISlot_CharacterInfoStance* slot = _slotStance[i].Get();
    if (!slot) continue;
    // An index of 0 or less means the hero has no such stance, so the table is not asked. With
    // STANCE_INDEX02 at 0, stance is null, shown is false and the second toggle is hidden.
    auto stance = stances[i] > 0 ? detail::Row(TM::stanceBasicTable(), stances[i]) : nullptr;
    // A stance that has a row but another use type is hidden in the same way.
    const bool shown = stance && stance->STANCE_USE_TYPE == "VIEW";
    slot->gameObject()->SetActive(shown);
    if (shown) {
      slot->Setup(engine::AnyList{engine::Any(stances[i]), engine::Any(UISlot_CharacterInfoStance::OnSelect(
                                                              [self](int64_t s) {
                                                                if (self) self->OnStanceChanged(s);
                                                              }))});
    }
  }
  // The toggles may still show the choice from an earlier opening. They are reset without
  // notifying, so that the explicit call below is what loads the first stance, rather than a
  // toggle callback as well.
  if (UISlot_CharacterInfoStance* first = _slotStance[0].Get()) first->SetIsOnWithoutNotify(true);
  if (UISlot_CharacterInfoStance* second = _slotStance[1].Get()) second->SetIsOnWithoutNotify(false);
  OnStanceChanged(hero->STANCE_INDEX01);

  if (UIEntry_CharacterStatusInfo* status = _entryCharacterStatus.Get()) {
    // The status entry takes a character record, so one is made from the table index at level 1;
    // this works for heroes the player does not own.
    status->Setup(engine::AnyList{engine::Any(cCharacterData::Make(0, 1, _characterIndex)), engine::Any(int64_t{-1})});
  }
}

// Clears the view when a stance cannot be described. OnStanceChanged and SetupSkillSlot switch the
// parts on again for the next valid stance.
void UIPopup_CharacterInfo::HideStanceContent() {
  SetActiveOf(_txtStanceOption, false);
  SetActiveOf(_txtStanceDesc, false);
  for (const auto& slot : _slotSkill) SetActiveOf(slot, false);
}

void UIPopup_CharacterInfo::OnStanceChanged(int64_t stanceIndex) {
  _stanceIndex = stanceIndex;
  _stanceDescBuilder.clear();
  // A new stance's text begins at the top, even if the previous one was scrolled down.
  if (Arvelin::UIScrollRect* scroll = _stanceDesscroll.Get()) scroll->SetVerticalNormalizedPosition(1.0f);

  auto stance = detail::Row(TM::stanceBasicTable(), stanceIndex);
  // The passive is looked up only when the stance exists, so the single null check below covers
  // both a missing stance and a missing level 1 row.
  auto passive = stance ? detail::Row(TM::skillLevelTable(), stance->PASSIVE_SKILL_INDEX, int64_t{1}) : nullptr;
  if (!passive) {
    MyDebug::LogError(runtime::Format("UIPopup_CharacterInfo : no stance row {0} or its passive skill at level 1",
                                      {stanceIndex}));
    // Otherwise the previous stance's texts and skills would stay on screen under the new
    // selection.
    HideStanceContent();
    return;
  }
  // Each line ends with a line break, the range line included: options A and B give A, B and then
  // the attack range on three lines.
  for (const std::string& line : StanceOptionLines(*stance, *passive)) _stanceDescBuilder += line + "\n";
  _stanceDescBuilder +=
      TM::GetLocalizeString("UI_CHARACTER_SKILL_NORMAL_HIT_DISTANCE", {stance->ATTACK_RANGE}) + "\n";
  SetActiveOf(_txtStanceOption, true);
  SetActiveOf(_txtStanceDesc, true);
  SetTextOf(_txtStanceOption, _stanceDescBuilder);
  SetTextOf(_txtStanceDesc, TM::GetLocalizeString(stance->STANCE_DESC_STRKEY));

  // Each skill is paired with its own initial level, and the position in this array is the slot it
  // appears in.
  const std::pair<int64_t, int32_t> skills[kSkillSlotCount] = {{stance->SKILL_INDEX_01, stance->SKILL_INIT_LEVEL_01},
                                                               {stance->SKILL_INDEX_02, stance->SKILL_INIT_LEVEL_02},
                                                               {stance->SKILL_INDEX_03, stance->SKILL_INIT_LEVEL_03},
                                                               {stance->SKILL_INDEX_04, stance->SKILL_INIT_LEVEL_04}};
  for (size_t i = 0; i < kSkillSlotCount; ++i) SetupSkillSlot(i, skills[i].first, skills[i].second);
}

void UIPopup_CharacterInfo::SetupSkillSlot(size_t slot, int64_t skillIndex, int32_t level) {
  // A slot number outside the array gives null, so 4 is ignored just like a missing widget.
  UISlot_CharacterInfoSkill* cell = slot < _slotSkill.size() ? _slotSkill[slot].Get() : nullptr;
  if (!cell) return;
  // Index 0 marks an empty skill column: a stance with three skills hides its fourth cell.
  if (skillIndex == 0) {
    cell->gameObject()->SetActive(false);
    return;
  }
  // The cell may have been hidden by a previous stance with fewer skills, or by HideStanceContent.
  if (!cell->gameObject()->activeSelf()) cell->gameObject()->SetActive(true);
  auto args = std::make_shared<cSkillSlotSetupArgs>();
  args->skillSlotIndex = static_cast<int32_t>(slot);
  args->skillIndex = skillIndex;
  args->level = level;
  engine::Ref<UIPopup_CharacterInfo> self(this);
  // Slot, skill and level are captured by value, because this call's parameters are gone by the
  // time the cell is pressed.
  args->onSlotPressed = [self, slot, skillIndex, level] {
    if (self) self->OpenSkillInfo(slot, skillIndex, level);
  };
  args->onSlotReleased = [self] {
    if (self) self->CloseSkillInfo();
  };
  cell->Setup(engine::AnyList{engine::Any(args)});
}

void UIPopup_CharacterInfo::OpenSkillInfo(size_t slot, int64_t skillIndex, int32_t level) {
  UIEntry_SkillInfoBase* info = _entrySkillToolTip.Get();
  if (!info) return;
  info->gameObject()->SetActive(true);
  // The level travels as a 16-bit value here, so it must not exceed 32767.
  info->Setup(engine::AnyList{engine::Any(skillIndex), engine::Any(static_cast<int16_t>(level))});
  if (UISlot_CharacterInfoSkill* cell = slot < _slotSkill.size() ? _slotSkill[slot].Get() : nullptr) {
    // The one panel serves all the cells, so it moves to the pressed one; for an invalid slot it
    // stays where it was.
    info->SetWorldPos(cell->WorldPos());
  }
}

// Used both for the initial state in Start and for each release of a skill cell.
void UIPopup_CharacterInfo::CloseSkillInfo() { SetActiveOf(_entrySkillToolTip, false); }

}  // namespace VORN
