/*
 * Fills a hero cell from a positional argument list and keeps it in step with shared state. Setup
 * stores the hero, the selection holder and the tap callback, drops the previous subscription and
 * starts the sprite loads, whose callbacks finish the images later. The selection frame follows
 * the holder until the slot is disabled, and Show picks it up again. The picker variant runs the
 * base Setup first, because its lock and shade rules read the stored hero and may replace the
 * shade the base chose. A Uid of 0 stands for a hero the player does not own.
 */
#include "ui/framework/UISlot_CharacterIcon.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/common/ContentRecords_generated.h"
#include "runtime/Exceptions.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/UISettings.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIShow.h"

namespace VORN {

VORN_REGISTER_TYPE(UISlot_CharacterIcon)
VORN_REGISTER_TYPE(UISlot_CharacterItem)

void UISlot_CharacterIcon::DeclareFields(engine::WidgetFields<UISlot_CharacterIcon>& f) {
  using S = UISlot_CharacterIcon;
  f.Field("_imgBackground", &S::_imgBackground);
  f.Field("_imgCharacter", &S::_imgCharacter);
  f.Field("_imgJobIcon", &S::_imgJobIcon);
  f.Field("_txtLevel", &S::_txtLevel);
  f.Field("_imgRegistried", &S::_imgRegistried);
  f.Field("_imgNewIcon", &S::_imgNewIcon);
  f.Field("_imgShadow", &S::_imgShadow);
  f.Field("_goSelected", &S::_goSelected);
  f.Field("_btnSelected", &S::_btnSelected);
}

// Lists the inherited fields again because it does not call the base version; a field added to the
// base slot has to be declared in both functions.
void UISlot_CharacterItem::DeclareFields(engine::WidgetFields<UISlot_CharacterItem>& f) {
  f.Field("_imgBackground", &UISlot_CharacterItem::_imgBackground);
  f.Field("_imgCharacter", &UISlot_CharacterItem::_imgCharacter);
  f.Field("_imgJobIcon", &UISlot_CharacterItem::_imgJobIcon);
  f.Field("_txtLevel", &UISlot_CharacterItem::_txtLevel);
  f.Field("_imgRegistried", &UISlot_CharacterItem::_imgRegistried);
  f.Field("_imgNewIcon", &UISlot_CharacterItem::_imgNewIcon);
  f.Field("_imgShadow", &UISlot_CharacterItem::_imgShadow);
  f.Field("_goSelected", &UISlot_CharacterItem::_goSelected);
  f.Field("_btnSelected", &UISlot_CharacterItem::_btnSelected);
  f.Field("_objIconLock", &UISlot_CharacterItem::_objIconLock);
}

void RegisterCharacterIconTemplates() {
  engine::Templates::RegisterDefault<UISlot_CharacterIcon>();
  engine::Templates::RegisterDefault<UISlot_CharacterItem>();
}

void UISlot_CharacterIcon::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_CharacterIcon> self(this);
  // The call is virtual, so a tap on the picker variant goes through its own OnClick_Selected and
  // its lock check.
  if (auto* b = _btnSelected.Get()) b->onClick().AddListener([self] {
    if (self) self->OnClick_Selected();
  });
  // Tied to the component through AddTo rather than dropped in OnDisable, unlike the selection
  // subscription.
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::PARTY_REFRESH_SLOT).Subscribe([self](const EventManager::Record&) {
    if (self) self->SetRegistried();
  }),
            this);
}

void UISlot_CharacterIcon::OnDisable() {
  // The holder is shared by the list, so a disabled slot must stop listening; clearing _isWatching
  // here is what lets Show subscribe again.
  StopSubScribe();
  Arvelin::UISlot::OnDisable();
}

void UISlot_CharacterIcon::Show() {
  Arvelin::UISlot::Show();
  if (_selectedCharData && !_isWatching) SetSubScribe();
}

// Returns 0 both for an empty slot and for a hero that is not owned; test CharData to tell them
// apart.
uint64_t UISlot_CharacterIcon::Uid() const { return _data ? _data->Uid() : 0; }
int64_t UISlot_CharacterIcon::Index() const { return _data ? _data->TableIndex() : 0; }
bool UISlot_CharacterIcon::IsSelectedShown() const { return ui::IsShown(_goSelected); }

void UISlot_CharacterIcon::SetSelected(bool on) { ui::Show(_goSelected, on); }

void UISlot_CharacterIcon::ApplySelection(const std::shared_ptr<cCharacterData>& selected) {
  // Matches by table index, not Uid, so heroes that are not owned, all with Uid 0, can still be
  // told apart. With index 103 selected, each slot holding 103 gets the frame.
  SetSelected(selected && _data && selected->TableIndex() == _data->TableIndex());
}

void UISlot_CharacterIcon::SetSubScribe() {
  // The flag keeps a second call, such as Show right after Setup, from subscribing twice.
  if (_isWatching || !_selectedCharData) return;
  _isWatching = true;
  engine::Ref<UISlot_CharacterIcon> self(this);
  _DisposableSelected = _selectedCharData->Subscribe([self](const std::shared_ptr<cCharacterData>& selected) {
    if (self) self->ApplySelection(selected);
  });
}

void UISlot_CharacterIcon::StopSubScribe() {
  _DisposableSelected.Dispose();
  _DisposableSelected = {};
  _isWatching = false;
}

void UISlot_CharacterIcon::SetRegistried() {
  DataManager* data = DataManager::inst();
  // Uid 0 is ruled out before the team lookup; an empty slot or a missing DataManager also hides
  // the mark.
  ui::Show(_imgRegistried, _data && _data->Uid() != 0 && data && data->IsUserPawnData(_data->Uid()));
}

void UISlot_CharacterIcon::SetLevel() {
  if (auto* t = _txtLevel.Get()) t->SetText(_data && _data->Uid() != 0 ? Arvelin::Extensions::ToStringLevel(_data->Level()) : "");
}

void UISlot_CharacterIcon::Setup(const engine::AnyArgs& args_) {
  _data = Extensions::ParameterAt<std::shared_ptr<cCharacterData>>(args_, 0);
  _selectedCharData = Extensions::ParameterAt<std::shared_ptr<Selection>>(args_, 1);
  _onClick = Extensions::ParameterAt<OnClick>(args_, 2);
  ui::Show(_imgCharacter, _data != nullptr);
  // Must come before SetSubScribe below: while _isWatching is set that call returns early, and the
  // slot would keep following the previous holder.
  StopSubScribe();
  // Raised before the empty check, so clearing a slot also invalidates its pending loads. If the
  // first Setup takes 1 and a second takes 2, a sprite from the first finds 2 != 1 and is dropped,
  // instead of showing the wrong hero or reactivating an image hidden below.
  const uint64_t generation = ++_generation;
  _faceLoad = {};
  if (!_data) {
    SetSelected(false);
    ui::Show(_imgShadow, false);
    ui::Show(_imgRegistried, false);
    ui::Show(_imgJobIcon, false);
    ui::Show(_imgBackground, false);
    if (auto* t = _txtLevel.Get()) t->SetText("");
    return;
  }
  const auto record = _data->CharacterBasicTableRecord();
  if (!record) {
    MyDebug::LogErrorFormat("UISlot_CharacterItem: Not Find CharacterBasicTable : Key = {0}", {_data->TableIndex()});
    return;
  }
  if (_selectedCharData) {
    ApplySelection(_selectedCharData->Value());
    SetSubScribe();
  } else {
    SetSelected(false);
  }
  // Templates without a select button keep their shade as it is.
  if (_btnSelected && _imgShadow) ui::Show(_imgShadow, _data->Uid() == 0);
  SetRegistried();
  engine::Ref<UISlot_CharacterIcon> self(this);
  if (_imgJobIcon) {
    // The tint is worked out now and captured, so colour and sprite are applied together when the
    // icon arrives.
    const engine::Color tint = UISettings::GetColorFromJob(static_cast<int32_t>(record->JOB_TYPE));
    UIManagerSprites::LoadJobIcon(record->JOB_TYPE, [self, generation, tint](engine::Sprite* sprite) {
      if (!self || self->_generation != generation) return;
      if (auto* image = self->_imgJobIcon.Get()) {
        image->SetColor(tint);
        image->SetSprite(sprite);
        image->gameObject()->SetActive(true);
      }
    });
  }
  if (_imgCharacter) {
    _faceLoad = UIManagerSprites::LoadPCFaceIcon(_data->TableIndex(), [self, generation](engine::Sprite* sprite) {
      if (!self || self->_generation != generation) return;
      self->_faceLoad = {};
      if (auto* image = self->_imgCharacter.Get()) {
        image->SetSprite(sprite);
        image->gameObject()->SetActive(true);
      }
    });
  }
  if (_imgBackground) {
    // A level without an experience row has no tier: the slot goes on without its background.
    try {
      // The background follows BestLevel while SetLevel prints Level, so the two can differ. The
      // catch covers only what is thrown during this call, not in a callback that runs later.
      UIManagerSprites::LoadTierBg(_data->BestLevel(), [self, generation](engine::Sprite* sprite) {
        if (!self || self->_generation != generation) return;
        if (auto* image = self->_imgBackground.Get()) {
          image->SetSprite(sprite);
          image->gameObject()->SetActive(true);
        }
      });
    } catch (const runtime::KeyNotFoundException& e) {
      MyDebug::LogError(e.what());
      ui::Show(_imgBackground, false);
    }
  }
  SetLevel();
}

void UISlot_CharacterIcon::OnClick_Selected() {
  // Calls a copy, so the running function survives if the callback sets this slot up again and
  // replaces _onClick.
  if (auto click = _onClick) click(_data);
}

void UISlot_CharacterItem::OnDisable() {
  _DisposableIconLock.Dispose();
  _DisposableIconLock = {};
  UISlot_CharacterIcon::OnDisable();
}

void UISlot_CharacterItem::SetIconLock(bool on) { ui::Show(_objIconLock, on); }
bool UISlot_CharacterItem::IsIconLockShown() const { return ui::IsShown(_objIconLock); }
void UISlot_CharacterItem::SetShadow(bool shown) { ui::Show(_imgShadow, shown); }

void UISlot_CharacterItem::Setup(const engine::AnyArgs& args_) {
  UISlot_CharacterIcon::Setup(args_);
  Type = Extensions::ParameterAt<std::shared_ptr<TypeHolder>>(args_, 3);
  _DisposableIconLock.Dispose();
  _DisposableIconLock = {};
  // Without a pick type holder this also removes the shade the base Setup gave a hero with Uid 0.
  if (!_data || !Type) {
    SetIconLock(false);
    SetShadow(false);
    return;
  }
  // Heroes not owned return before the switch, so they keep the base's shade and the daily and
  // guild rules never touch them. Their lock tracks the holder, since the pick type can change
  // while the cell is on screen.
  if (_data->Uid() == 0) {
    SetIconLock(Type->Value() == TYPE::Equip);
    engine::Ref<UISlot_CharacterItem> self(this);
    _DisposableIconLock = Type->Subscribe([self](const TYPE& type) {
      // Checks the hero again because InitData can clear it while this subscription is still
      // alive.
      if (self && self->_data && self->_data->Uid() == 0) self->SetIconLock(type == TYPE::Equip);
    });
    return;
  }
  switch (Type->Value()) {
    case TYPE::Daily: {
      if (!_imgShadow || !args_ || args_->size() <= 4) break;
      const auto daily = Extensions::ParameterAt<std::vector<int64_t>>(args_, 4);
      // Shades heroes missing from the list: with 101 and 105 listed, hero 103 is shaded and 101
      // is not. Without a fifth argument the base's shade stands.
      const bool listed = std::find(daily.begin(), daily.end(), _data->TableIndex()) != daily.end();
      SetShadow(!listed);
      break;
    }
    case TYPE::GuildBattle: {
      eNetDeckContentType deck{};
      if (!_imgShadow || !args_ || args_->size() <= 4 || !(*args_)[4].TryGet(deck)) break;
      DataManager* data = DataManager::inst();
      bool inOtherDeck = false;
      if (data) {
        for (const auto& entry : data->TeamFreeSetList()) {
          const int32_t key = entry.key;
          // Looks only at guild battle decks, with GUILD_BATTLE_MAX excluded, and skips the deck
          // being edited so its own members stay unshaded. When editing GUILD_BATTLE_1, a hero
          // found only there is clear, while one found in another guild deck is shaded.
          if (key < static_cast<int32_t>(eNetDeckContentType::GUILD_BATTLE_1) ||
              key >= static_cast<int32_t>(eNetDeckContentType::GUILD_BATTLE_MAX) || key == static_cast<int32_t>(deck) ||
              !entry.value) {
            continue;
          }
          for (const auto& hero : entry.value->CharInfo)
            if (hero && hero->CharUid == _data->Uid()) inOtherDeck = true;
        }
      }
      SetShadow(inOtherDeck);
      break;
    }
    default:
      // Equip lands here for an owned hero, so the lock is cleared.
      SetIconLock(false);
      break;
  }
}

void UISlot_CharacterItem::OnClick_Selected() {
  // Reads the holder at tap time, so a changed pick type counts at once. Under other types a hero
  // that is not owned still reaches the callback.
  if (_data && _data->Uid() == 0 && Type && Type->Value() == TYPE::Equip) {
    Utils::OpenMsg("ERRMSG_HERO_NOT_HAVE");
    return;
  }
  UISlot_CharacterIcon::OnClick_Selected();
}

}  // namespace VORN
