/*
 * Runs the jukebox window on top of the shared JukeBoxSoundManager, which holds the current track,
 * the playing flag and the shuffle and repeat flags. Awake wires the controls once, and Open
 * resets the tabs and calls UIRefresh, which collects the tracks of the chosen tab and has SetRows
 * turn them into rows. The play, previous and next controls find a row and end in PlayBGM, which
 * starts the track and then marks its row through SetSoundInfo. Update follows the real audio
 * source, so the play and pause buttons stay right when music starts or ends by itself.
 */
#include "ui/screens/jukebox/UIPopup_JukeBox.h"

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/BaseSoundManager.h"
#include "presentation/sound/JukeBoxSoundManager.h"
#include "presentation/sound/SoundManager.h"
#include "presentation/sound/SoundServices.h"
#include "shell/Utils.h"
#include "tables/TableManager.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cPlayListTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/jukebox/UIPopup_JukeBoxList.h"

namespace VORN {

namespace jukebox_window_types {
VORN_REGISTER_TYPE(UIPopup_JukeBox)
}  // namespace jukebox_window_types

namespace {

JukeBoxSoundManager& Jukebox() { return SoundManager::JukeBoxManager(); }

// Null when the sound table is not there, lacks the index, or holds a record without
// CHECK_JUKEBOX. Callers use the null to leave the entry out of the list.
UISlot_JukeBoxItemData::Record JukeboxTrack(int64_t soundIndex) {
  const auto* sounds = TableManager::soundTable();
  cSoundTable::RecordPtr record;
  if (!sounds || !sounds->Records() || !sounds->TryGetRecord(soundIndex, record) || !record) return nullptr;
  return record->CHECK_JUKEBOX ? record : nullptr;
}

void Activate(const engine::Ref<Arvelin::UIButton>& button, bool active) {
  if (button) button->gameObject()->SetActive(active);
}

}  // namespace

// The now-playing label _curPlayBGMTMPMove is not bound here; the window's template in
// RegisterJukeBoxTemplates builds it.
void UIPopup_JukeBox::DeclareFields(engine::WidgetFields<UIPopup_JukeBox>& f) {
  f.Field("_close", &UIPopup_JukeBox::_close);
  f.Field("_uiToggleTab", &UIPopup_JukeBox::_uiToggleTab);
  TabSetField(f, "_uiToggleTab", &UIPopup_JukeBox::_tabSet, 2, 0);
  LoopListField(f, "_playBGMScorll", &UIPopup_JukeBox::_playBGMScorll, {"UISlot_JukeBoxItem"});
  f.Field("_mixTgl", &UIPopup_JukeBox::_mixTgl);
  f.Field("_repeatTgl", &UIPopup_JukeBox::_repeatTgl);
  f.Field("_preBtn", &UIPopup_JukeBox::_preBtn);
  f.Field("_playBtn", &UIPopup_JukeBox::_playBtn);
  f.Field("_pauseBtn", &UIPopup_JukeBox::_pauseBtn);
  f.Field("_stopBtn", &UIPopup_JukeBox::_stopBtn);
  f.Field("_nextBtn", &UIPopup_JukeBox::_nextBtn);
  f.Field("_editBtn", &UIPopup_JukeBox::_editBtn);
}

void UIPopup_JukeBox::Awake() {
  Arvelin::UIPopup::Awake();
  Jukebox().Init();
  engine::Ref<UIPopup_JukeBox> self(this);
  // The jukebox outlives this window's view, so the handler checks that the window still exists
  // and is on screen before it touches rows or text. A track change while hidden is picked up by
  // UIRefresh at the next Open.
  Jukebox().SetTrackChangedHandler([self] {
    if (self && self->gameObject()->activeInHierarchy()) self->SetSoundInfo();
  });
  // The helper borrows self by reference, but each listener it adds copies self, so the listeners
  // stay valid after Awake returns.
  const auto click = [&self](const engine::Ref<Arvelin::UIButton>& button, void (UIPopup_JukeBox::*act)()) {
    if (button)
      button->onClick().AddListener([self, act] {
        if (self) ((*self.Get()).*act)();
      });
  };
  if (_close)
    _close->onClick().AddListener([self] {
      if (self) self->Back(engine::AnyList{engine::Any(true)});
    });
  for (size_t i = 0; i < _uiToggleTab.size(); ++i) {
    if (!_uiToggleTab[i]) continue;
    const auto type = static_cast<BGMListType>(i);
    _uiToggleTab[i]->onValueChanged().AddListener([self, type](bool on) {
      // The tab being switched off reports a change too; only the one switched on sets the list,
      // so a tab change refreshes once.
      if (!self || !self->ToggleInit || !on) return;
      self->_curListType = type;
      self->UIRefresh();
    });
  }
  if (_mixTgl)
    _mixTgl->onValueChanged().AddListener([self](bool) {
      // Changes before the first Open are ignored. The flag is flipped rather than taken from the
      // argument, which works because Open first sets the toggle to the flag's value.
      if (!self || !self->ToggleInit) return;
      Jukebox().isMix = !Jukebox().isMix;
      Utils::OpenMsg(Jukebox().isMix ? "MSG_JUKEBOX_RANDOM_ACTIVE" : "MSG_JUKEBOX_RANDOM_DEACTIVE");
    });
  if (_repeatTgl)
    _repeatTgl->onValueChanged().AddListener([self](bool) {
      if (!self || !self->ToggleInit) return;
      Jukebox().isRepeat = !Jukebox().isRepeat;
      Utils::OpenMsg(Jukebox().isRepeat ? "MSG_JUKEBOX_REPEAT_ACTIVE" : "MSG_JUKEBOX_REPEAT_DEACTIVE");
    });
  click(_preBtn, &UIPopup_JukeBox::PrevPlayBGM);
  click(_nextBtn, &UIPopup_JukeBox::NextPlayBGM);
  click(_stopBtn, &UIPopup_JukeBox::StopBGM);
  if (_playBtn)
    _playBtn->onClick().AddListener([self] {
      if (!self) return;
      // Only the first selected row counts. If there is none, or its sound index is 0, the loop
      // ends and the player is asked to choose a track, with the play button released again.
      for (const auto& row : self->_rows) {
        if (!row->_isSelect->Value()) continue;
        if (row->SoundIndex() != 0) {
          self->PlayBGM(row->SoundIndex());
          return;
        }
        break;
      }
      Utils::OpenMsg("ERRMSG_JUKEBOX_MUSIC_LIST_NO_CHOICE");
      if (self->_playBtn) self->_playBtn->SetIsPressedState(false);
    });
  if (_pauseBtn)
    _pauseBtn->onClick().AddListener([self] {
      if (!self) return;
      // Pausing leaves the jukebox's isPlaying as it is here, so previous and next still work from
      // the paused track.
      Arvelin::BaseSoundManager::PauseBGM();
      self->ShowPlaying(false);
    });
  if (_editBtn) _editBtn->onClick().AddListener([] { UIManager::OpenWindow<UIPopup_JukeBoxList>(); });
}

void UIPopup_JukeBox::OnDestroy() {
  // Drops the handler set in Awake, so the jukebox no longer calls into a destroyed window.
  Jukebox().SetTrackChangedHandler(nullptr);
  Arvelin::UIPopup::OnDestroy();
}

VORN_OPEN_SHAPE(UIPopup_JukeBox, Args<>)
void UIPopup_JukeBox::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  _curListType = BGMListType::MAP_LIST;
  // The toggles below are set without notifying, so no listener flips a flag or changes the list,
  // and the rows are built once by the UIRefresh at the end.
  ToggleInit = true;
  if (_mixTgl) _mixTgl->SetIsOnWithoutNotify(Jukebox().isMix);
  if (_repeatTgl) _repeatTgl->SetIsOnWithoutNotify(Jukebox().isRepeat);
  // The map tab is switched on too, so the tabs show the list on show.
  if (_uiToggleTab[0]) _uiToggleTab[0]->SetIsOnWithoutNotify(true);
  if (_uiToggleTab[1]) _uiToggleTab[1]->SetIsOnWithoutNotify(false);
  UIRefresh();
}

void UIPopup_JukeBox::Back(engine::AnyArgs args_) {
  if (_playBGMScorll) _playBGMScorll->Clear();
  Arvelin::UIPopup::Back(std::move(args_));
}

void UIPopup_JukeBox::UIRefresh() {
  if (_curPlayBGMTMPMove) {
    const auto* sounds = TableManager::soundTable();
    cSoundTable::RecordPtr record;
    const bool has = sounds && sounds->Records() && sounds->TryGetRecord(Jukebox().CurPlayingBGMIndex, record);
    _curPlayBGMTMPMove->UpdateText(has && record ? JukeBoxTrackText(*record) : std::string());
  }
  soundList_.clear();
  if (_curListType == BGMListType::MAP_LIST) {
    // The path runs from the current map's record over its MAP_SOUND_INDEX to a group of play-list
    // entries, and from each entry's BGM_INDEX_01 to a track. If a step fails the list is simply
    // empty.
    const auto* maps = TableManager::mapBasicTable();
    cMapBasicTable::RecordPtr map;
    std::vector<cPlayListTable::RecordPtr> list;
    if (maps && maps->Records() && maps->TryGetRecord(SoundServices::GameState().curMapIndex(), map) && map &&
        cPlayListTable::TryGetGroups(map->MAP_SOUND_INDEX, list)) {
      for (const auto& entry : list)
        if (auto track = entry ? JukeboxTrack(entry->BGM_INDEX_01) : nullptr) soundList_.push_back(track);
    }
  } else {
    // Entries the sound table lacks are left out of the list.
    for (int64_t index : Jukebox().JukeBoxSoundList())
      if (auto track = JukeboxTrack(index)) soundList_.push_back(track);
  }
  SetRows();
}

// Builds fresh row data each time, with the playing track's row selected from the start. The old
// cells are cleared before the new rows are handed to the scroll list.
void UIPopup_JukeBox::SetRows() {
  _rows.clear();
  const auto type = _curListType == BGMListType::MAP_LIST ? UISlot_JukeBoxItemData::SlotType::MAP
                                                          : UISlot_JukeBoxItemData::SlotType::MyPlayList;
  for (const auto& record : soundList_)
    _rows.push_back(std::make_shared<UISlot_JukeBoxItemData>(type, record,
                                                             record->SOUND_INDEX == Jukebox().CurPlayingBGMIndex));
  if (UILoopVerticalScrollRect* list = _playBGMScorll.Get()) {
    list->ClearCells();
    list->InitItemSetupArguments(_rows);
  }
}

// Returns the first match, so a track listed twice always counts as its first row, and -1 when the
// shown list lacks it.
int UIPopup_JukeBox::FindRow(int64_t soundIndex) const {
  for (size_t i = 0; i < _rows.size(); ++i)
    if (_rows[i]->SoundIndex() == soundIndex) return static_cast<int>(i);
  return -1;
}

void UIPopup_JukeBox::PrevPlayBGM() {
  if (!Jukebox().isPlaying) return;
  if (Jukebox().isMix) {
    // An empty list has no index to draw. The draw covers all rows, so the same track can come up
    // again.
    if (_rows.empty()) return;
    PlayBGM(_rows[static_cast<size_t>(SoundServices::Random().Range(0, static_cast<int32_t>(_rows.size())))]->SoundIndex());
    return;
  }
  const int at = FindRow(Jukebox().CurPlayingBGMIndex);
  if (at < 0) return;
  // Wraps at the front: with 5 rows, row 0 goes to row 4 and row 3 to row 2.
  PlayBGM(_rows[static_cast<size_t>(at == 0 ? static_cast<int>(_rows.size()) - 1 : at - 1)]->SoundIndex());
}

void UIPopup_JukeBox::NextPlayBGM() {
  if (!Jukebox().isPlaying) return;
  if (Jukebox().isMix) {
    if (_rows.empty()) return;
    PlayBGM(_rows[static_cast<size_t>(SoundServices::Random().Range(0, static_cast<int32_t>(_rows.size())))]->SoundIndex());
    return;
  }
  // Shuffle was tested first and wins over repeat. Repeat starts the same track again, even if the
  // shown list lacks it.
  if (Jukebox().isRepeat) {
    PlayBGM(Jukebox().CurPlayingBGMIndex);
    return;
  }
  const int at = FindRow(Jukebox().CurPlayingBGMIndex);
  // Happens when the playing track belongs to the other tab; the button then does nothing.
  if (at < 0) return;
  // Wraps at the end: with 5 rows, row 4 goes to row 0.
  PlayBGM(_rows[static_cast<size_t>(at + 1 == static_cast<int>(_rows.size()) ? 0 : at + 1)]->SoundIndex());
}

// Stops the music source before the new track starts. SetSoundInfo comes last because it reads the
// jukebox's current index. CurPlayType records which tab the track was started from.
void UIPopup_JukeBox::PlayBGM(int64_t soundIndex_) {
  Arvelin::BaseSoundManager::isAutoPlayingParam = false;
  if (engine::AudioSource* bgm = SoundManager::inst() ? Arvelin::BaseSoundManager::audioSourceBGM() : nullptr)
    bgm->Stop();
  Jukebox().PlayBGM(soundIndex_);
  Jukebox().SetupLoopWatcher();
  ShowPlaying(true);
  Jukebox().isPlaying = true;
  Jukebox().CurPlayType = static_cast<int32_t>(_curListType);
  SetSoundInfo();
}

void UIPopup_JukeBox::PlayBGM() {
  // Starts the current track over. An index of 0 means no track, the state StopBGM leaves behind,
  // and then nothing happens.
  const int64_t current = Jukebox().CurPlayingBGMIndex;
  if (current == 0) return;
  SoundManager::StopBGM();
  Jukebox().PlayBGM(current);
  Jukebox().SetupLoopWatcher();
  ShowPlaying(true);
  Jukebox().isPlaying = true;
  Jukebox().CurPlayType = static_cast<int32_t>(_curListType);
  SetSoundInfo();
}

// Unlike a pause this forgets the track: previous and next do nothing afterwards, and play needs a
// newly selected row.
void UIPopup_JukeBox::StopBGM() {
  Jukebox().isPlaying = false;
  Jukebox().CurPlayingBGMIndex = 0;
  Jukebox().DisposeableClear();
  SoundManager::StopBGM();
  ShowPlaying(false);
  if (_curPlayBGMTMPMove) _curPlayBGMTMPMove->UpdateText(std::string());
  for (const auto& row : _rows) row->_isSelect->SetValue(false);
  if (_playBGMScorll) _playBGMScorll->RefreshCells();
}

// Moves the selection to the playing track's row and redraws the cells. If the shown list lacks
// the track, no row is selected and the title line is left alone.
void UIPopup_JukeBox::SetSoundInfo() {
  const int64_t current = Jukebox().CurPlayingBGMIndex;
  const int at = FindRow(current);
  for (const auto& row : _rows) row->_isSelect->SetValue(row->SoundIndex() == current);
  if (at >= 0 && _curPlayBGMTMPMove) _curPlayBGMTMPMove->UpdateText(JukeBoxTrackText(*_rows[static_cast<size_t>(at)]->SoundTableData));
  if (_playBGMScorll) _playBGMScorll->RefreshCells();
}

void UIPopup_JukeBox::ScrollItemTglAllOff() {
  for (const auto& row : _rows) row->_isSelect->SetValue(false);
}

void UIPopup_JukeBox::ShowPlaying(bool playing) {
  Activate(_playBtn, !playing);
  Activate(_pauseBtn, playing);
}

// Acts only when the source's state differs from the last frame seen. The starting value -1
// matches neither 0 nor 1, so the first call sets the buttons in any case.
void UIPopup_JukeBox::Update() {
  engine::AudioSource* bgm = SoundManager::inst() ? Arvelin::BaseSoundManager::audioSourceBGM() : nullptr;
  const int playing = bgm && bgm->isPlaying() ? 1 : 0;
  if (playing == _lastPlaying) return;
  _lastPlaying = playing;
  ShowPlaying(playing == 1);
}

}  // namespace VORN
