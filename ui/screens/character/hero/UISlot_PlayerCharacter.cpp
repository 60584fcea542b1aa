/*
 * Fills a hero card from a set-up record and refreshes it as the card is reused for other heroes.
 * Setup stores the record, starts the sprite loads, then writes level, ownership look, in-team
 * mark and selection frame. Flags and callbacks live in a sync record that the card shares with
 * whoever supplied it, so most setters change that record as well as a widget. Sprites arrive
 * through callbacks, which test that the card still exists and, in the list card, that it has not
 * been set up again since. A tap runs the sync record's click callback and then writes the shared
 * selection value, to which the cards of the list subscribe.
 */
#include "ui/screens/character/hero/UISlot_PlayerCharacter.h"

#include <string>
#include <utility>

#include "engine/AnimatorController.h"
#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "runtime/Exceptions.h"
#include "rx/ObservableTriggers.h"
#include "shell/AssetManager.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/GameMain.h"
#include "shell/RunGameMode.h"
#include "shell/StartGameMode.h"
#include "shell/UISettings.h"
#include "startup/UIPopup_CharacterInfo.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cFamilyData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterResourceTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"

namespace VORN {

VORN_REGISTER_TYPE(UISlot_CharacterBase)
VORN_REGISTER_TYPE(UIButton_PlayerCharacter)
VORN_REGISTER_TYPE(UISlot_PlayerCharacter)

namespace playercharacterslot {

using TM = TableManager;

// An unbound widget is skipped, so a layout may leave out parts of the card.
template <class W>
void SetSlotShown(const engine::Ref<W>& widget, bool shown) {
  if (W* w = widget.Get()) w->gameObject()->SetActive(shown);
}

// A key without a row gives an empty string, which LoadCharacterImageAsync takes as nothing to
// load.
std::string AssetNameOf(const std::string& key) {
  auto row = detail::Row(TM::assetTable(), tbl::cAssetTable_Key(key));
  return row ? std::string(row->ASSET_NAME) : std::string();
}

// A level past the experience table has no tier: the card keeps its frame.
bool TryTier(int32_t level, eNetCharTierType& tier) {
  // On failure tier is left untouched, so a caller that ignores the result goes on with the value
  // it started from.
  try {
    tier = TableManager::Character::LevelToTier(level);
    return true;
  } catch (const runtime::KeyNotFoundException& e) {
    MyDebug::LogError(e.what());
    return false;
  }
}

// True asks for StartGameMode, false for RunGameMode.
bool IsMode(bool start) {
  using Modes = Arvelin::BaseMode<GameMain>;
  return start ? Modes::IsCurrentMode<StartGameMode>() : Modes::IsCurrentMode<RunGameMode>();
}

}  // namespace playercharacterslot

using playercharacterslot::SetSlotShown;
using TM = TableManager;

// --- UISlot_CharacterBase ---------------------------------------------------------------

void UISlot_CharacterBase::DeclareFields(engine::WidgetFields<UISlot_CharacterBase>& f) {
  using S = UISlot_CharacterBase;
  f.Field("_imgCharacter", &S::_imgCharacter);
  f.Field("_imgBackground", &S::_imgBackground);
  f.Field("_imgBackgroundCover", &S::_imgBackgroundCover);
  f.Field("_imgJobIcon", &S::_imgJobIcon);
  f.Field("_txtLevel", &S::_txtLevel);
}

// The lookup goes by unique id, not by character index. The result is null without a data manager
// or a record, and callers then fall back to level 1 or the NOVICE tier.
std::shared_ptr<cCharacterData> UISlot_CharacterBase::OwnedHero() const {
  DataManager* data = DataManager::inst();
  return data && _data ? data->GetHaveCharacterData(_data->characterUid) : nullptr;
}

bool UISlot_CharacterBase::IsOwnedCharacter() const {
  DataManager* data = DataManager::inst();
  return data && _data && data->IsUserCharacter(_data->characterUid);
}

void UISlot_CharacterBase::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<UISlot_PlayerCharacter::cPlayerChracterSetupParams> derived;
  // The derived record is tried first and kept through a base pointer. The object stays whole, so
  // UISlot_PlayerCharacter::Setup can get the derived type back with a dynamic cast.
  if (args_ && !args_->empty() && (*args_)[0].TryGet(derived)) {
    _data = derived;
  } else {
    _data = Extensions::ParameterAt<std::shared_ptr<cCharacterBaseSetupParams>>(args_, 0);
  }
  // Without a record the tint is skipped, and the load routines below end at their first test.
  if (_data) UISettings::inst().ChangeColorFromJob(_imgJobIcon.Get(), _data->characterIndex);
}

void UISlot_CharacterBase::WriteLevel() {
  const auto hero = OwnedHero();
  // A hero at level 35 reads LV.35; a hero the user does not own reads LV.1.
  if (auto* t = _txtLevel.Get()) t->SetText("LV." + std::to_string(hero ? hero->Level() : 1));
}

// The base card writes the level unconditionally; UISlot_PlayerCharacter overrides this to hide
// the text when its sync record does not ask for it.
void UISlot_CharacterBase::SetLevel() { WriteLevel(); }

// Goes from character index to resource row, from its icon key to an asset name, and from there to
// the atlas sprite. A missing link ends the routine and leaves the current picture in place.
engine::Routine UISlot_CharacterBase::LoadCharacterImageAsync() {
  if (!_data) co_return;
  auto resource = detail::Row(TM::characterResourceTable(), _data->characterIndex);
  if (!resource) co_return;
  const std::string name = playercharacterslot::AssetNameOf(std::string(resource->ICON_ASSETKEY));
  if (name.empty()) co_return;
  // The callback holds a Ref instead of a bare this and tests it, because the sprite may arrive
  // after the card is gone.
  engine::Ref<UISlot_CharacterBase> self(this);
  auto showIcon = [self](engine::Sprite* sprite) {
    if (auto* image = self ? self->_imgCharacter.Get() : nullptr; image && sprite) image->SetSprite(sprite);
  };
  co_await AssetManager::LoadAssetIcon(Consts::Temp::UIATLAS_ICON_CHARACTER, name, std::move(showIcon));
}

engine::Routine UISlot_CharacterBase::LoadCharacterPortraitAsync() {
  if (!_data) co_return;
  // Hidden until the new portrait arrives, so the previous hero's face is not seen meanwhile. If
  // no sprite comes, the image stays hidden.
  SetSlotShown(_imgCharacter, false);
  engine::Ref<UISlot_CharacterBase> self(this);
  auto showPortrait = [self](engine::Sprite* sprite) {
    auto* image = self ? self->_imgCharacter.Get() : nullptr;
    if (!image || !sprite) return;
    image->SetSprite(sprite);
    image->gameObject()->SetActive(true);
  };
  co_await AssetManager::LoadPCPortrait(_data->characterIndex, std::move(showPortrait));
}

engine::Routine UISlot_CharacterBase::LoadJobIconAsync() {
  if (!_data) co_return;
  // Same rule as the portrait: the icon returns only together with its sprite.
  SetSlotShown(_imgJobIcon, false);
  engine::Ref<UISlot_CharacterBase> self(this);
  auto showJob = [self](engine::Sprite* sprite) {
    auto* image = self ? self->_imgJobIcon.Get() : nullptr;
    if (!image || !sprite) return;
    image->SetSprite(sprite);
    image->gameObject()->SetActive(true);
  };
  co_await AssetManager::LoadJobIcon(_data->characterIndex, std::move(showJob), false);
}

engine::Routine UISlot_CharacterBase::LoadBackgroundImageAsync() {
  if (!_data || !_imgBackground || !_imgBackgroundCover) co_return;
  // Both images are hidden before the table is read, so a hero without a basic row, or of a type
  // the switch does not list, ends with neither shown.
  SetSlotShown(_imgBackground, false);
  SetSlotShown(_imgBackgroundCover, false);
  auto basic = detail::Row(TM::characterBasicTable(), _data->characterIndex);
  if (!basic) co_return;
  const char* baseKey = nullptr;
  const char* coverKey = nullptr;
  // Base and cover are chosen as a pair: a RECRUIT hero takes BASE_02 with COVER_02.
  switch (basic->CHARACTER_TYPE) {
    case eNetCharacterType::NORMAL:
      baseKey = "UI_ICON_CHARACTER_BASE_01";
      coverKey = "UI_ICON_CHARACTER_COVER_01";
      break;
    case eNetCharacterType::RECRUIT:
      baseKey = "UI_ICON_CHARACTER_BASE_02";
      coverKey = "UI_ICON_CHARACTER_COVER_02";
      break;
    case eNetCharacterType::COLLECT:
      baseKey = "UI_ICON_CHARACTER_BASE_03";
      coverKey = "UI_ICON_CHARACTER_COVER_03";
      break;
    default:
      co_return;
  }
  const std::string baseName = playercharacterslot::AssetNameOf(baseKey);
  const std::string coverName = playercharacterslot::AssetNameOf(coverKey);
  engine::Ref<UISlot_CharacterBase> self(this);
  // Builds one callback per image from a pointer to member. The widget is looked up when the
  // sprite arrives, not when the load starts.
  const auto assign = [self](engine::Ref<Arvelin::UIImage> UISlot_CharacterBase::*field) {
    return [self, field](engine::Sprite* sprite) {
      auto* image = self ? (self.Get()->*field).Get() : nullptr;
      if (!image || !sprite) return;
      image->SetSprite(sprite);
      image->gameObject()->SetActive(true);
    };
  };
  co_await AssetManager::LoadAssetIcon(Consts::Temp::UIATLAS_COMMON_POPUP, baseName,
                                       assign(&UISlot_CharacterBase::_imgBackground));
  // The card may have been destroyed while the routine was suspended, so self is tested before
  // members are used again.
  if (!self) co_return;
  co_await AssetManager::LoadAssetIcon(Consts::Temp::UIATLAS_COMMON_POPUP, coverName,
                                       assign(&UISlot_CharacterBase::_imgBackgroundCover));
  if (!self) co_return;
  // NOVICE stands for a hero that is not owned and also for a level without a tier, since the
  // result of TryTier is ignored here. The tier colours the cover only.
  eNetCharTierType tier = eNetCharTierType::NOVICE;
  if (const auto hero = OwnedHero()) playercharacterslot::TryTier(hero->BestLevel(), tier);
  if (auto* cover = _imgBackgroundCover.Get()) cover->SetColor(UISettings::GetColorFromTier(static_cast<int32_t>(tier)));
}

// --- UIButton_PlayerCharacter -----------------------------------------------------------

void UIButton_PlayerCharacter::OnPointerDown(engine::PointerEventData& eventData) {
  engine::Button::OnPointerDown(eventData);
  // The flag is only ever raised here; a drag already noted lasts until the pointer is released or
  // leaves the button.
  if (!_isDragging) _isDragging = eventData.IsPointerMoving();
}

void UIButton_PlayerCharacter::OnPointerUp(engine::PointerEventData& eventData) {
  Arvelin::UIButton::OnPointerUp(eventData);
  // Cleared after the base call, so whatever that call runs still reads the drag.
  _isDragging = false;
}

void UIButton_PlayerCharacter::OnPointerExit(engine::PointerEventData& eventData) {
  engine::Button::OnPointerExit(eventData);
  // Leaving the button ends the drag mark too, so it cannot block a later tap if the release
  // happens elsewhere.
  _isDragging = false;
}

// --- UISlot_PlayerCharacter -------------------------------------------------------------

void UISlot_PlayerCharacter::cPlayerChracterSetupParams::Clear() {
  // Only this record's references are released; the objects live on while others hold them. The
  // character index and unique id are kept.
  characterSlotSyncData = nullptr;
  onShow = nullptr;
  _reactiveSelect = nullptr;
}

void UISlot_PlayerCharacter::DeclareFields(engine::WidgetFields<UISlot_PlayerCharacter>& f) {
  using S = UISlot_PlayerCharacter;
  // The five base fields are repeated because the template binds through this function alone and
  // does not call the base version.
  f.Field("_imgCharacter", &S::_imgCharacter);
  f.Field("_imgBackground", &S::_imgBackground);
  f.Field("_imgBackgroundCover", &S::_imgBackgroundCover);
  f.Field("_imgJobIcon", &S::_imgJobIcon);
  f.Field("_txtLevel", &S::_txtLevel);
  f.Field("_btnClick", &S::_btnClick);
  f.Field("_btnMagnifier", &S::_btnMagnifier);
  f.Field("_imgSelect", &S::_imgSelect);
  f.Field("_imgDetail", &S::_imgDetail);
  f.Field("_btnArrow", &S::_btnArrow);
  f.Field("_aniButton", &S::_aniButton);
  f.Field("_imgNewIcon", &S::_imgNewIcon);
  f.Field("_imgShadow", &S::_imgShadow);
  f.Field("_objIconLock", &S::_objIconLock);
  f.Field("_objSelect", &S::_objSelect);
}

void UISlot_PlayerCharacter::Awake() {
  UISlot_CharacterBase::Awake();
  SetSlotShown(_imgSelect, false);
  // The detail image is touched only on cards that have a magnifier button; InitVisual and
  // SetDetailIcon follow the same rule.
  if (_btnMagnifier) SetSlotShown(_imgDetail, false);
  engine::Ref<UISlot_PlayerCharacter> self(this);
  // Listeners are added once here, not in Setup, so a reused card does not run OnTap several times
  // for one click.
  if (auto* b = _btnClick.Get()) b->onClick().AddListener([self] {
    if (self) self->OnTap();
  });
  if (auto* b = _btnMagnifier.Get()) b->onClick().AddListener([self] {
    if (self) self->OnTapMagnifier();
  });
  // Cards outside RunGameMode do not follow level-ups; they show a new level at their next Setup.
  // The subscription below is tied to this card's lifetime.
  if (!playercharacterslot::IsMode(false)) return;
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::USER_CHARACTER_LEVEL_UP).Subscribe([self](const EventManager::Record&) {
    // An inactive card ignores the event, as a routine needs an active object to run on and Setup
    // writes the level afresh.
    if (!self || !self->gameObject()->activeInHierarchy()) return;
    self->SetLevel();
    self->StartRoutine(self->LoadBackgroundImageAsync());
  }),
            this);
}

void UISlot_PlayerCharacter::OnDestroy() {
  // The subscription goes first, so a later change of the selection no longer reaches this card.
  _selectDisposable.Dispose();
  if (_playerCharacterSlotSyncData) {
    // The callbacks are emptied inside the shared record, so anyone else who holds that record
    // loses them as well.
    _playerCharacterSlotSyncData->actClick = nullptr;
    _playerCharacterSlotSyncData->actArrow = nullptr;
  }
  _playerCharacterSlotSyncData = nullptr;
  _onShow = nullptr;
  // The selection value belongs to the list: its other cells keep it.
  if (_playerCharParams) _playerCharParams->Clear();
  _playerCharParams = nullptr;
  UISlot_CharacterBase::OnDestroy();
}

void UISlot_PlayerCharacter::Hide() {
  UISlot_CharacterBase::Hide();
  // The card counts as ready again only after another set-up has brought its face icon.
  _isSetupReady = false;
}

void UISlot_PlayerCharacter::PlayState(const char* state) {
  // A card without an animator or controller keeps its static look.
  if (auto* ani = _aniButton.Get(); ani && ani->runtimeAnimatorController()) ani->Play(state);
}

void UISlot_PlayerCharacter::Setup(const engine::AnyArgs& args_) {
  // The base call must come first: it fills _data, from which the cast below takes the list card's
  // record.
  UISlot_CharacterBase::Setup(args_);
  _playerCharParams = std::dynamic_pointer_cast<cPlayerChracterSetupParams>(_data);
  // A plain base record is not enough for this card; it is logged and the set-up stops before any
  // list state is read.
  if (!_playerCharParams) {
    MyDebug::LogError("UISlot_PlayerCharacter: Setup without its hero record");
    return;
  }
  _slotCharIndex = _playerCharParams->characterIndex;
  _playerCharacterSlotSyncData = _playerCharParams->characterSlotSyncData;
  _onShow = _playerCharParams->onShow;
  // Needs _slotCharIndex from above, and raises the generation that marks sprites of the previous
  // hero as late.
  LoadImageSlot();
  // Reads the detail flag through the sync record, so that record must already be assigned.
  InitVisual();
  SetLevel();
  // UpdateLockIconInfo later reads the hero from the button, not from the card.
  if (auto* b = _btnClick.Get()) b->CharacterIndex = _slotCharIndex;
  const bool owned = IsOwnedCharacter();
  PlayState(owned ? "Normal" : "Disabled");
  SetSlotShown(_imgShadow, !owned);
  // Writing the flag back to itself leaves the record unchanged; the call is there to show the
  // in-team mark again, which InitVisual has just hidden.
  SetRegistried(IsRegistried());
  SetArrow(IsRegistried());
  _slotNumber = _playerCharacterSlotSyncData ? _playerCharacterSlotSyncData->slotNumber : 0;
  // A reused card must let go of its former subscription before taking a new one, or it would
  // answer to both selection values.
  _selectDisposable.Dispose();
  _selectDisposable = {};
  if (const auto& select = _playerCharParams->_reactiveSelect) {
    // The present value is applied at once, so a card scrolled into view shows the frame without
    // waiting for a change.
    ShowSelect(select->Value());
    engine::Ref<UISlot_PlayerCharacter> self(this);
    _selectDisposable = select->Subscribe([self](const int64_t& selected) {
      if (self) self->ShowSelect(selected);
    });
  } else {
    SetSlotShown(_objSelect, false);
  }
}

// When the selection moves from 1004 to 1007, card 1004 hides its frame, card 1007 shows it and
// the others stay hidden.
void UISlot_PlayerCharacter::ShowSelect(int64_t selected) { SetSlotShown(_objSelect, selected == _slotCharIndex); }
bool UISlot_PlayerCharacter::IsSelectShown() const { return _objSelect && _objSelect->gameObject()->activeSelf(); }

void UISlot_PlayerCharacter::LoadImageSlot() {
  // Each set-up has its own number. If a card is set up as 4 and then reused as 5, a sprite asked
  // for under 4 finds 5 in the card and is dropped.
  const uint64_t generation = ++_generation;
  _isSetupReady = false;
  engine::Ref<UISlot_PlayerCharacter> self(this);
  const auto assign = [self, generation](engine::Ref<Arvelin::UIImage> UISlot_CharacterBase::*field) {
    return [self, generation, field](engine::Sprite* sprite) {
      if (!self || self->_generation != generation) return;
      if (auto* image = (self.Get()->*field).Get(); image && sprite) image->SetSprite(sprite);
    };
  };
  if (_imgJobIcon) UIManagerSprites::LoadJobIcon(_slotCharIndex, false, assign(&UISlot_CharacterBase::_imgJobIcon));
  const auto hero = OwnedHero();
  eNetCharTierType tier{};
  // A hero that is not owned gets the frame of level 1. If the level has no tier, no frame is
  // loaded.
  if (_imgBackground && playercharacterslot::TryTier(hero ? hero->Level() : 1, tier))
    UIManagerSprites::LoadTierBg(tier, assign(&UISlot_CharacterBase::_imgBackground));
  UIManagerSprites::LoadPCFaceIcon(_slotCharIndex, [self, generation](engine::Sprite* sprite) {
    if (!self || self->_generation != generation) return;
    if (auto* image = self->_imgCharacter.Get(); image && sprite) image->SetSprite(sprite);
    // Readiness follows the face icon alone, and is set even if the callback brings no sprite; job
    // icon and frame may still be on their way.
    self->_isSetupReady = true;
  });
}

void UISlot_PlayerCharacter::InitVisual() {
  SetSlotShown(_imgSelect, false);
  if (IsOwnedCharacter()) {
    SetSlotShown(_imgShadow, false);
    // For an owned hero with the detail flag set, the icon is left as it is; in the other cases it
    // is hidden below.
    if (ShowDetailIcon()) return;
  } else {
    SetSlotShown(_imgShadow, true);
  }
  if (_btnMagnifier) SetSlotShown(_imgDetail, false);
}

void UISlot_PlayerCharacter::SetLevel() {
  // Without a sync record the answer is false, so the text is hidden and not written.
  const bool shown = ShowLevel();
  SetSlotShown(_txtLevel, shown);
  if (shown) WriteLevel();
}

engine::Routine UISlot_PlayerCharacter::LoadBackgroundImageAsync() {
  const auto hero = OwnedHero();
  eNetCharTierType tier = eNetCharTierType::NOVICE;
  // A hero that is not owned goes on with NOVICE, while an owned one whose best level has no tier
  // keeps the present frame.
  if (hero && !playercharacterslot::TryTier(hero->BestLevel(), tier)) co_return;
  engine::Ref<UISlot_PlayerCharacter> self(this);
  // The generation is read but not raised, so loads of the current set-up stay valid and this one
  // is dropped once the card is reused.
  const uint64_t generation = _generation;
  auto showTier = [self, generation](engine::Sprite* sprite) {
    if (!self || self->_generation != generation) return;
    if (auto* image = self->_imgBackground.Get(); image && sprite) image->SetSprite(sprite);
  };
  co_await AssetManager::LoadTierBg(tier, std::move(showTier));
}

// The flag getters answer false without a sync record, and the matching setters then do nothing.
// As the flags live in the record, they survive a card being reused for another hero.
bool UISlot_PlayerCharacter::ShowLevel() const {
  return _playerCharacterSlotSyncData && _playerCharacterSlotSyncData->showLevel;
}
void UISlot_PlayerCharacter::SetShowLevel(bool value) {
  if (_playerCharacterSlotSyncData) _playerCharacterSlotSyncData->showLevel = value;
}
bool UISlot_PlayerCharacter::ShowDetailIcon() const {
  return _playerCharacterSlotSyncData && _playerCharacterSlotSyncData->showDetailIcon;
}
void UISlot_PlayerCharacter::SetShowDetailIcon(bool value) {
  if (_playerCharacterSlotSyncData) _playerCharacterSlotSyncData->showDetailIcon = value;
}
bool UISlot_PlayerCharacter::IsRegistried() const {
  return _playerCharacterSlotSyncData && _playerCharacterSlotSyncData->isRegistried;
}
void UISlot_PlayerCharacter::SetIsRegistried(bool value) {
  if (_playerCharacterSlotSyncData) _playerCharacterSlotSyncData->isRegistried = value;
}
// Returns a copy, so a handler may replace or clear the record's callback while it runs. The copy
// is empty when there is none, and callers test it before the call.
std::function<void(UISlot_PlayerCharacter*, int64_t, const std::string&)> UISlot_PlayerCharacter::ActClick() const {
  return _playerCharacterSlotSyncData ? _playerCharacterSlotSyncData->actClick : nullptr;
}
std::function<void(int32_t)> UISlot_PlayerCharacter::ActArrow() const {
  return _playerCharacterSlotSyncData ? _playerCharacterSlotSyncData->actArrow : nullptr;
}

void UISlot_PlayerCharacter::SetRegistried(bool on) {
  // The record is changed along with the widget, so the mark comes back at the next Setup with the
  // same record.
  SetIsRegistried(on);
  SetSlotShown(_imgSelect, on);
}

// Changes the widget only; the next Setup sets the arrow from the in-team flag again.
void UISlot_PlayerCharacter::SetArrow(bool on) { SetSlotShown(_btnArrow, on); }

void UISlot_PlayerCharacter::SetArrowAction(std::function<void(int32_t)> action) {
  // Without a sync record there is nowhere to keep the action, so call this after Setup.
  if (_playerCharacterSlotSyncData) _playerCharacterSlotSyncData->actArrow = std::move(action);
}

void UISlot_PlayerCharacter::SetDetailIcon(bool show) {
  // The flag is stored even on a card without a magnifier.
  SetShowDetailIcon(show);
  if (_btnMagnifier) SetSlotShown(_imgDetail, show);
  if (auto* ani = _aniButton.Get()) ani->SetBool("IgnoreTrigger", show);
}

void UISlot_PlayerCharacter::SetButtonSelect() {
  PlayState("Pressed");
  PlayState("Selected");
  if (auto* b = _btnClick.Get()) engine::EventSystem::SetSelectedGameObject(b->gameObject());
}

void UISlot_PlayerCharacter::EmitClickEvent() {
  auto* b = _btnClick.Get();
  if (!b) return;
  engine::EventSystem::SetSelectedGameObject(b->gameObject());
  // Invoking the click runs the listener added in Awake, so the drag and lock tests of OnTap still
  // apply.
  b->onClick().Invoke();
}

void UISlot_PlayerCharacter::OnClickCharSlot() {
  if (auto* b = _btnClick.Get(); b && b->IsDragging()) return;
  // Unlike OnTap, this neither looks at the lock icon nor moves the shared selection.
  if (auto click = ActClick()) click(this, _slotCharIndex, std::string());
}

void UISlot_PlayerCharacter::OnTap() {
  if (auto* b = _btnClick.Get(); b && b->IsDragging()) return;
  // The visible lock icon itself is the test, so a click raised from code on a locked card is
  // refused too.
  if (_objIconLock && _objIconLock->gameObject()->activeSelf()) return;
  if (auto click = ActClick()) click(this, _slotCharIndex, std::string());
  // The selection moves after the click callback, so a handler that reads it still sees the former
  // choice. Setting it redraws the frames through the subscriptions made in Setup.
  if (_playerCharParams && _playerCharParams->_reactiveSelect) _playerCharParams->_reactiveSelect->SetValue(_slotCharIndex);
}

void UISlot_PlayerCharacter::OnTapMagnifier() {
  // The info window opens only in StartGameMode; elsewhere the magnifier does nothing.
  if (!playercharacterslot::IsMode(true)) return;
  UIManager::OpenWindow<UIPopup_CharacterInfo>(engine::AnyList{_slotCharIndex});
}

void UISlot_PlayerCharacter::UpdateLockIconInfo(bool isCheckChar) {
  // With isCheckChar false the card is unlocked whoever owns the hero.
  bool owned = true;
  if (isCheckChar) {
    DataManager* data = DataManager::inst();
    // Needs the index that Setup put on the button. A missing data manager or button counts as not
    // owned.
    owned = data && _btnClick && data->HasCharacter(_btnClick->CharacterIndex);
  }
  SetSlotShown(_objIconLock, !owned);
  if (auto* b = _btnClick.Get()) b->SetInteractable(owned);
}

// --- Templates --------------------------------------------------------------------------

void RegisterPlayerCharacterSlotTemplates() {
  std::string states, clips;
  for (const char* name : {"Normal", "Disabled", "Pressed", "Selected"}) {
    // The text is empty only in the first round, so four names get three separators and the JSON
    // lists have no trailing comma.
    if (!states.empty()) {
      states += ", ";
      clips += ", ";
    }
    clips += std::string(R"({"name": ")") + name + R"(", "length": 0.1})";
    states += std::string(R"({"name": ")") + name + R"(", "clip": ")" + name + R"("})";
  }
  // The controller has no transitions, so states change only when PlayState names one; its names
  // must match those listed above.
  engine::AnimatorController::RegisterJson(
      UISlot_PlayerCharacter::kAnimatorKey,
      std::string(R"({"kind": "AnimatorController", "name": "slot", "parameters": [{"name": "IgnoreTrigger", "type": "bool"}], "clips": [)") +
          clips + R"(], "layers": [{"name": "Base", "defaultState": "Normal", "states": [)" + states +
          R"(], "anyStateTransitions": [], "transitions": []}]})");
  engine::Templates::RegisterDefault<UISlot_PlayerCharacter>(
      [](engine::TemplateContext& t) {
        const float size = t.Value("cellSize", 120.0f);
        engine::EnsureRectTransform(&t.root())->SetSizeDelta({size, size});
        // A list's layout sizes its cards by what they prefer: without it
        // every card of a list collapses onto the first.
        auto* le = t.root().AddComponent<engine::LayoutElement>();
        le->preferredWidth = le->preferredHeight = size;
      },
      [](engine::TemplateContext& t, UISlot_PlayerCharacter& slot) {
        // Binding has to come first, as the steps below work on the widgets it fills in.
        engine::WidgetFields<UISlot_PlayerCharacter> fields;
        UISlot_PlayerCharacter::DeclareFields(fields);
        fields.Bind(t, slot);
        // The controller is fetched under the key registered above. If the cast fails, the
        // animator has no controller and PlayState does nothing.
        if (auto* ani = slot._aniButton.Get())
          ani->SetRuntimeAnimatorController(dynamic_cast<engine::RuntimeAnimatorController*>(
              engine::AssetCatalogue::LoadAsset(UISlot_PlayerCharacter::kAnimatorKey)));
        // The marks start hidden: the card's set-up shows what applies.
        for (engine::Component* mark : std::initializer_list<engine::Component*>{
                 slot._objIconLock.Get(), slot._objSelect.Get(), slot._imgNewIcon.Get(), slot._btnArrow.Get()})
          if (mark) mark->gameObject()->SetActive(false);
        // The button takes the card's taps over its whole area.
        if (auto* b = slot._btnClick.Get()) {
          engine::EnsureRectTransform(b->gameObject())->StretchToParent();
          // Pointer hits need a graphic to land on, so a button without an Image is given one.
          if (!b->gameObject()->GetComponent<engine::Image>()) b->gameObject()->AddComponent<engine::Image>();
        }
        // The dim cover only shows; the magnifier sits in the card's top
        // right corner, clear of the card's own tap.
        if (auto* shadow = slot._imgShadow.Get()) shadow->SetRaycastTarget(false);
        if (auto* magnifier = slot._btnMagnifier.Get()) {
          auto* rect = engine::EnsureRectTransform(magnifier->gameObject());
          // Anchors and pivot share the top right corner, so with no offset a card of 120 has its
          // magnifier from 88 to 120 on both axes.
          rect->SetAnchors({1, 1}, {1, 1});
          rect->SetPivot({1, 1});
          rect->SetSizeDelta({32, 32});
          rect->SetAnchoredPosition({0, 0});
        }
      });
}

}  // namespace VORN
