#include "presentation/sound/JukeBoxSoundManager.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/storage/ApplicationData.h"
#include "framework/BaseSoundManager.h"
#include "presentation/sound/SoundManager.h"
#include "presentation/sound/SoundServices.h"
#include "rx/MainThreadScheduler.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "tables/TableManager.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cPlayListTable.h"
#include "tables/gen/cSoundTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

namespace {

bool g_interruptSave = false;

bool HasSoundRecord(int64_t soundIndex) {
  const auto* sounds = TableManager::soundTable();
  cSoundTable::RecordPtr record;
  return sounds && sounds->Records() && sounds->TryGetRecord(soundIndex, record) && record;
}

// The play list of the current map, in table order; false without a map
// record or a play list.
bool CurrentMapPlayList(std::vector<cPlayListTable::RecordPtr>& records) {
  records.clear();
  const auto* maps = TableManager::mapBasicTable();
  cMapBasicTable::RecordPtr map;
  const int64_t mapIndex = SoundServices::GameState().curMapIndex();
  if (!maps || !maps->Records() || !maps->TryGetRecord(mapIndex, map) || !map) return false;
  return cPlayListTable::TryGetGroups(map->MAP_SOUND_INDEX, records) && !records.empty();
}

engine::AudioSource* MusicSource() {
  return SoundManager::inst() ? Arvelin::BaseSoundManager::audioSourceBGM() : nullptr;
}

}  // namespace

void JukeBoxSoundManager::SetSaveInterruptForTests(bool interrupt) { g_interruptSave = interrupt; }

bool JukeBoxSoundManager::ParsePlayList(std::string_view text, std::vector<int64_t>& out, std::string& error) {
  if (text.size() > kMaxFileBytes) {
    error = "the play list is larger than 1 MiB";
    return false;
  }
  const nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) {
    error = "the play list is not JSON";
    return false;
  }
  if (!j.is_array()) {
    error = "the play list is not a JSON array";
    return false;
  }
  if (j.size() > kMaxEntries) {
    error = "the play list has more than 1000 entries";
    return false;
  }
  std::vector<int64_t> list;
  list.reserve(j.size());
  for (const auto& e : j) {
    if (!e.is_number_integer()) {
      error = "a play list entry is not an integer";
      return false;
    }
    if (e.is_number_unsigned() && e.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      error = "a play list entry is out of range";
      return false;
    }
    list.push_back(e.get<int64_t>());
  }
  out = std::move(list);
  return true;
}

std::string JukeBoxSoundManager::SerializePlayList(const std::vector<int64_t>& list) {
  std::string text = "[";
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) text += ',';
    text += std::to_string(list[i]);
  }
  text += ']';
  return text;
}

void JukeBoxSoundManager::Init() {
  _filePath = (engine::ApplicationData::persistentDataPath() / _fileName).string();
  PlayListFileLoad();
  // A running loop watcher is kept: a window made again while the jukebox
  // plays goes on to the next track at the end of this one.
  SetupMapWoldChangeEvent();
}

void JukeBoxSoundManager::PlayListFileLoad() {
  const engine::DataFolder folder = engine::ApplicationData::Folder();
  // A save that never reached its rename leaves its text behind; the list
  // it replaced is still the file's.
  if (folder.Exists(kSavingFileName)) folder.Delete(kSavingFileName);
  if (!folder.Exists(_fileName)) {
    // No file reads as the empty list: writing one would only cost the first
    // open its durable syncs. A list held in memory is written.
    if (!_jukeBoxSoundList.empty()) PlayListFileSave(true);
    return;
  }
  std::string error;
  std::string text;
  bool ok = false;
  std::error_code ec;
  const auto path = folder.Resolve(_fileName);
  const uintmax_t size = path ? std::filesystem::file_size(*path, ec) : 0;
  if (!path || ec) {
    error = "the play list cannot be read";
  } else if (size > kMaxFileBytes) {
    error = "the play list is larger than 1 MiB";
  } else if (!folder.ReadAllText(_fileName, text, &error)) {
    error = "the play list cannot be read: " + error;
  } else {
    std::vector<int64_t> list;
    ok = ParsePlayList(text, list, error);
    if (ok) _jukeBoxSoundList = std::move(list);
  }
  if (ok) return;
  engine::Log::Error("JukeBox: " + error + "; it is kept as " + kDamagedFileName + " and written again");
  Utils::OpenErrorMsg(eNetResultType::FAIL);
  // Never just deleted: the damaged list is kept aside for whoever wants it back.
  if (auto damaged = folder.Resolve(kDamagedFileName); damaged && path) {
    std::filesystem::rename(*path, *damaged, ec);
    if (ec) folder.Delete(_fileName);
  }
  PlayListFileSave(false);
}

bool JukeBoxSoundManager::WriteFile(const std::string& text) {
  const engine::DataFolder folder = engine::ApplicationData::Folder();
  std::string error;
  if (!folder.WriteAllText(kSavingFileName, text, &error)) {
    engine::Log::Error("JukeBox: the play list cannot be written: " + error);
    return false;
  }
  if (g_interruptSave) return false;
  const auto from = folder.Resolve(kSavingFileName);
  const auto to = folder.Resolve(_fileName);
  std::error_code ec;
  if (from && to) std::filesystem::rename(*from, *to, ec);
  if (!from || !to || ec) {
    engine::Log::Error("JukeBox: the play list cannot replace the old one");
    return false;
  }
  return true;
}

void JukeBoxSoundManager::PlayListFileSave(bool forceInit) {
  const bool written = WriteFile(SerializePlayList(_jukeBoxSoundList));
  if (forceInit) return;
  // A list that did not reach the file is told as a failure, never as saved.
  if (!written) {
    Utils::OpenErrorMsg(eNetResultType::FAIL);
    return;
  }
  Utils::OpenMsg("MSG_JUKEBOX_MUSIC_LIST_SAVE");
}

void JukeBoxSoundManager::PlayBGM(int64_t soundIndex_, float /*duration*/, float /*soundScale_*/) {
  CurPlayingBGMIndex = soundIndex_;
  if (_onTrackChanged) _onTrackChanged();
  SoundManager::ForcePlayBGM(soundIndex_, kFadeSeconds, 1.0f);
}

int64_t JukeBoxSoundManager::FindNextSound(int64_t prevBGMindex_) {
  _curPlaySoundList.clear();
  if (CurPlayType == 0) {
    std::vector<cPlayListTable::RecordPtr> records;
    if (CurrentMapPlayList(records)) {
      for (const auto& r : records)
        if (r && HasSoundRecord(r->BGM_INDEX_01)) _curPlaySoundList.push_back(r->BGM_INDEX_01);
    }
  } else {
    // Entries the sound table lacks stay in the file and are skipped here.
    for (int64_t index : _jukeBoxSoundList)
      if (HasSoundRecord(index)) _curPlaySoundList.push_back(index);
  }
  if (isRepeat) return prevBGMindex_;
  // Nothing to choose from: the current track goes on.
  if (_curPlaySoundList.empty()) return prevBGMindex_;
  if (isMix) {
    const auto n = static_cast<int32_t>(_curPlaySoundList.size());
    const int32_t pick = SoundServices::Random().Range(0, n);
    return _curPlaySoundList[static_cast<size_t>(std::clamp(pick, 0, n - 1))];
  }
  auto it = std::find(_curPlaySoundList.begin(), _curPlaySoundList.end(), prevBGMindex_);
  // A current track no longer on the list gives way to the first one.
  if (it == _curPlaySoundList.end()) return _curPlaySoundList.front();
  ++it;
  return it == _curPlaySoundList.end() ? _curPlaySoundList.front() : *it;
}

void JukeBoxSoundManager::SetupLoopWatcher() {
  DisposeableClear();
  _lastSeenTime = 0.0f;
  _delayCall = rx::Interval(kWatchSeconds).Subscribe([this](const int64_t&) {
    if (!isPlaying || !Arvelin::BaseSoundManager::isAutoPlayingParam || preBGMIdx != 0) return;
    engine::AudioSource* bgm = MusicSource();
    if (!bgm) return;
    // The music source loops: the end of a track shows as its position
    // jumping back; a paused track keeps its position.
    if (bgm->time() < _lastSeenTime - 0.1f) {
      const int64_t next = FindNextSound(CurPlayingBGMIndex);
      _lastSeenTime = 0.0f;
      ForceStop();
      PlayBGM(next);
    }
    if (engine::AudioSource* again = MusicSource()) _lastSeenTime = again->time();
  });
}

void JukeBoxSoundManager::DisposeableClear() {
  _delayCall.Dispose();
  _delayCall = {};
}

void JukeBoxSoundManager::PlayPrevBGM(int64_t soundIndex_, float /*duration*/, float /*soundScale_*/) {
  if (preBGMIdx == 0) {
    engine::AudioSource* bgm = MusicSource();
    _saveCurPlayTime = bgm ? bgm->time() : 0.0f;
  }
  ForceStop();
  preBGMIdx = soundIndex_;
  SoundManager::ForcePlayBGM(soundIndex_, kFadeSeconds, 1.0f);
  _prevDelayCall.Dispose();
  const auto* values = TableManager::systemValueTable();
  const int32_t seconds = values && values->Records()
                              ? values->TryGetInt32("JUKEBOX_BGM_PREVIEW_TIME", kDefaultPreviewSeconds)
                              : kDefaultPreviewSeconds;
  _prevDelayCall = rx::Timer(static_cast<float>(seconds)).Subscribe([this](const int64_t&) { EndPreview(); });
}

void JukeBoxSoundManager::EndPreview() {
  ForceStop();
  SoundManager::ForcePlayBGM(CurPlayingBGMIndex, kFadeSeconds, 1.0f, _saveCurPlayTime);
  _saveCurPlayTime = 0.0f;
  preBGMIdx = 0;
}

void JukeBoxSoundManager::StopPrevBGM() {
  _prevDelayCall.Dispose();
  _prevDelayCall = {};
  EndPreview();
}

void JukeBoxSoundManager::ForceStop() {
  if (engine::AudioSource* bgm = MusicSource()) bgm->Stop();
  Arvelin::BaseSoundManager::isAutoPlayingParam = false;
  // Forgotten, so the music of the next map is heard even when its index
  // was the last one played.
  SoundManager::StopBGMIndexOnly();
}

void JukeBoxSoundManager::SetupMapWoldChangeEvent() {
  _disposable.Dispose();
  _disposable = EventManager::OnEventAsObservable(eEventType::OPEN_ZONE_WORLD).Subscribe([this](const auto&) {
    if (CurPlayType != 0 || !isPlaying) return;
    SoundManager::StopBGM();
    std::vector<cPlayListTable::RecordPtr> records;
    if (CurrentMapPlayList(records) && records.front()) PlayBGM(records.front()->BGM_INDEX_01);
  });
}

void JukeBoxSoundManager::DisposeAll() {
  _delayCall.Dispose();
  _disposable.Dispose();
  _prevDelayCall.Dispose();
  _delayCall = {};
  _disposable = {};
  _prevDelayCall = {};
}

}  // namespace VORN
