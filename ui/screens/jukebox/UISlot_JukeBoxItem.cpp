/*
 * Binds one shared UISlot_JukeBoxItemData to the widgets of a row. Setup stores the data and
 * ItemSetup paints it; after that the toggle writes its state back into the data, where other
 * holders of the same object can read it. Previews go through the one JukeBoxSoundManager: its
 * preBGMIdx says which track is being previewed, and Update polls it to take the marker down
 * again.
 */
#include "ui/screens/jukebox/UISlot_JukeBoxItem.h"

#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "ui/framework/UIManager.h"
#include "presentation/sound/JukeBoxSoundManager.h"
#include "presentation/sound/SoundManager.h"
#include "presentation/sound/SoundServices.h"
#include "tables/TableManager.h"
#include "tables/gen/cMapBasicTable.h"
#include "ui/screens/jukebox/UIPopup_JukeBox.h"
#include "ui/screens/jukebox/UIPopup_JukeBoxList.h"

namespace VORN {

namespace jukebox_slot_types {
VORN_REGISTER_TYPE(UISlot_JukeBoxItem)
}  // namespace jukebox_slot_types

namespace {

// Gives null when the table, its records or the index is missing. Callers must accept that:
// ItemSetup then paints empty keys and OnPreview does nothing.
UISlot_JukeBoxItemData::Record FindSoundRecord(int64_t soundIndex) {
  const auto* sounds = TableManager::soundTable();
  cSoundTable::RecordPtr record;
  if (!sounds || !sounds->Records() || !sounds->TryGetRecord(soundIndex, record)) return nullptr;
  return record;
}

void SetObjectActive(const engine::Ref<engine::RectTransform>& part, bool active) {
  if (part) part->gameObject()->SetActive(active);
}

}  // namespace

// The preview flag starts false whatever isSelect says. Both flags sit behind shared_ptr, so a
// copy of this object still shares them with the original.
UISlot_JukeBoxItemData::UISlot_JukeBoxItemData(SlotType type, Record record, bool isSelect)
    : _uislotType(type),
      SoundTableData(std::move(record)),
      _isSelect(std::make_shared<rx::ReactiveProperty<bool>>(isSelect)),
      _isSelectBtn(std::make_shared<rx::ReactiveProperty<bool>>(false)) {}

UISlot_JukeBoxItemData::UISlot_JukeBoxItemData(SlotType type, int64_t soundIndex, bool isSelect)
    : UISlot_JukeBoxItemData(type, FindSoundRecord(soundIndex), isSelect) {}

std::string JukeBoxTrackText(const tbl::cSoundTable_Record& record) {
  return TableManager::GetLocalizeString(std::string(record.SOUND_NAME_STRKEY)) + " - " +
         TableManager::GetLocalizeString(std::string(record.SOUND_ARTIST_STRKEY));
}

void UISlot_JukeBoxItem::DeclareFields(engine::WidgetFields<UISlot_JukeBoxItem>& f) {
  f.Field("_fxPlay", &UISlot_JukeBoxItem::_fxPlay);
  f.Field("_bgmTitle", &UISlot_JukeBoxItem::_bgmTitle);
  f.Field("_mapName", &UISlot_JukeBoxItem::_mapName);
  f.Field("_artistName", &UISlot_JukeBoxItem::_artistName);
  f.Field("_bgmTGL", &UISlot_JukeBoxItem::_bgmTGL);
  f.Field("_selectedUI", &UISlot_JukeBoxItem::_selectedUI);
  f.Field("_playBTN", &UISlot_JukeBoxItem::_playBTN);
}

void UISlot_JukeBoxItem::Awake() {
  Arvelin::UISlot::Awake();
  // The listeners hold a Ref instead of the bare pointer and test it before calling into the row.
  engine::Ref<UISlot_JukeBoxItem> self(this);
  if (_bgmTGL)
    _bgmTGL->onValueChanged().AddListener([self](bool on) {
      if (self) self->OnToggle(on);
    });
  if (_playBTN)
    _playBTN->onClick().AddListener([self] {
      if (self) self->OnPreview();
    });
}

void UISlot_JukeBoxItem::OnDestroy() {
  _disposables.Dispose();
  Arvelin::UISlot::OnDestroy();
}

void UISlot_JukeBoxItem::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<UISlot_JukeBoxItemData> data;
  // A missing, mistyped or null argument leaves the row with the data and look it had before.
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(data) || !data) return;
  // The flag and the new data are both in place before ItemSetup, because its SetIsOn can run
  // OnToggle, which writes to itemData; with the old data still there, the previous track's
  // selection would change.
  _tglInit = true;
  itemData = std::move(data);
  ItemSetup();
}

void UISlot_JukeBoxItem::ItemSetup() {
  if (!itemData) return;
  const auto& record = itemData->SoundTableData;
  if (_bgmTitle) _bgmTitle->SetStringKey(record ? std::string(record->SOUND_NAME_STRKEY) : std::string());
  if (_artistName) _artistName->SetStringKey(record ? std::string(record->SOUND_ARTIST_STRKEY) : std::string());
  if (_mapName) {
    std::string key;
    // Only a MAP row looks up the current map's title. The others set an empty key, so a reused
    // row does not keep an old map name.
    if (itemData->_uislotType == UISlot_JukeBoxItemData::SlotType::MAP) {
      const auto* maps = TableManager::mapBasicTable();
      cMapBasicTable::RecordPtr map;
      if (maps && maps->Records() && maps->TryGetRecord(SoundServices::GameState().curMapIndex(), map) && map)
        key = std::string(map->MAP_TITLE_STRKEY);
    }
    _mapName->SetStringKey(key);
  }
  const bool selected = itemData->_isSelect->Value();
  if (_bgmTGL && _bgmTGL->isOn() != selected) _bgmTGL->SetIsOn(selected);
  // Needs both the row's own flag and a running preview: a flag left true while preBGMIdx is 0
  // shows no marker.
  SetObjectActive(_fxPlay, itemData->_isSelectBtn->Value() && SoundManager::JukeBoxManager().preBGMIdx > 0);
  SetObjectActive(_selectedUI, itemData->_isSelect->Value());
}

void UISlot_JukeBoxItem::OnToggle(bool on) {
  // Toggle changes that arrive before the first Setup have no data to write to and are dropped.
  if (!_tglInit || !itemData) return;
  // The window clears the other rows first, and this row's highlight and value are written
  // afterwards, so the on state is what remains. When that window is not found, the other rows are
  // left alone.
  if (on) {
    // The jukebox window's list allows one selected row.
    if (auto* box = UIManager::GetWindow<UIPopup_JukeBox>()) box->ScrollItemTglAllOff();
    SetObjectActive(_selectedUI, true);
  } else {
    SetObjectActive(_selectedUI, false);
  }
  // Subscribers are told even if the value is unchanged, for example true written over true.
  itemData->_isSelect->SetValueAndForceNotify(on);
}

void UISlot_JukeBoxItem::OnPreview() {
  if (!itemData || !itemData->SoundTableData) return;
  JukeBoxSoundManager& box = SoundManager::JukeBoxManager();
  const int64_t index = itemData->SoundTableData->SOUND_INDEX;
  // A press on the track being previewed stops it. With preBGMIdx at 12, row 12 stops the preview,
  // while row 30 goes on to start its own.
  if (index == box.preBGMIdx) {
    box.StopPrevBGM();
    return;
  }
  auto* editor = UIManager::GetWindow<UIPopup_JukeBoxList>();
  // A preview starts only while the editor is active in the hierarchy; stopping one, above, does
  // not ask for it.
  if (!editor || !editor->gameObject()->activeInHierarchy()) return;
  // Must come before this row's flag is set, so that the clearing cannot undo it.
  editor->BtnFxClear();
  itemData->_isSelectBtn->SetValue(true);
  SetObjectActive(_fxPlay, true);
  box.PlayPrevBGM(index);
}

void UISlot_JukeBoxItem::Update() {
  // Catches a preview that ended without a press on this row: once preBGMIdx is back at 0, the
  // flag and the marker are dropped on the next Update.
  if (itemData && SoundManager::JukeBoxManager().preBGMIdx == 0 && itemData->_isSelectBtn->Value()) {
    itemData->_isSelectBtn->SetValue(false);
    SetObjectActive(_fxPlay, false);
  }
}

}  // namespace VORN
