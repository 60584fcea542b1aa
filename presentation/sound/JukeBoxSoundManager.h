#pragma once
// The jukebox: the player takes over the background music with the current
// map's play list or a play list of their own, saved in the data folder as
// "UserJukeBoxPlayList.json" (one compact JSON array of sound indexes), with
// shuffle, repeat, timed previews and a watcher that moves on when a track
// ends. While it plays, field and scene music requests are ignored.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "rx/Disposable.h"

namespace VORN {

class JukeBoxSoundManager {
 public:
  static constexpr const char* _fileName = "UserJukeBoxPlayList.json";
  // A damaged file is kept aside under this name before the list is rewritten.
  static constexpr const char* kDamagedFileName = "UserJukeBoxPlayList.json.bad";
  static constexpr const char* kSavingFileName = "UserJukeBoxPlayList.json.tmp";
  static constexpr size_t kMaxFileBytes = 1024 * 1024;
  static constexpr size_t kMaxEntries = 1000;
  static constexpr float kFadeSeconds = 0.75f;
  static constexpr float kWatchSeconds = 0.1f;
  static constexpr int32_t kDefaultPreviewSeconds = 30;

  // The file's text: a JSON array of integers and nothing else (floats,
  // texts and null are damage); false with the reason for anything else.
  static bool ParsePlayList(std::string_view text, std::vector<int64_t>& out, std::string& error);
  static std::string SerializePlayList(const std::vector<int64_t>& list);

  void Init();
  void PlayListFileLoad();
  void PlayListFileSave(bool forceInit);
  void ClearPlayList() { _jukeBoxSoundList.clear(); }
  void PlayBGM(int64_t soundIndex_, float duration = kFadeSeconds, float soundScale_ = 1.0f);
  int64_t FindNextSound(int64_t prevBGMindex_);
  void SetupLoopWatcher();
  void DisposeableClear();
  void PlayPrevBGM(int64_t soundIndex_, float duration = kFadeSeconds, float soundScale_ = 1.0f);
  void StopPrevBGM();
  void ForceStop();
  void SetupMapWoldChangeEvent();
  // Ends every subscription (the sound manager's object has gone).
  void DisposeAll();

  std::vector<int64_t>& JukeBoxSoundList() { return _jukeBoxSoundList; }
  const std::vector<int64_t>& curPlaySoundList() const { return _curPlaySoundList; }
  const std::string& filePath() const { return _filePath; }
  float saveCurPlayTime() const { return _saveCurPlayTime; }
  bool IsLoopWatcherRunning() const { return _delayCall && !_delayCall.IsDisposed(); }
  bool IsMapChangeRuleSubscribed() const { return _disposable && !_disposable.IsDisposed(); }

  // The open jukebox window's "mark the current track"; empty while it is closed.
  void SetTrackChangedHandler(std::function<void()> handler) { _onTrackChanged = std::move(handler); }
  // Stops a save after the new text is written and before it replaces the
  // file, as a crash there would (tests).
  static void SetSaveInterruptForTests(bool interrupt);

  bool isPlaying = false;
  int64_t CurPlayingBGMIndex = 0;
  int32_t CurPlayType = 0;
  bool isMix = false;
  bool isRepeat = false;
  int64_t preBGMIdx = 0;

 private:
  void EndPreview();
  bool WriteFile(const std::string& text);

  std::string _filePath;
  std::vector<int64_t> _jukeBoxSoundList;
  std::vector<int64_t> _curPlaySoundList;
  float _saveCurPlayTime = 0.0f;
  float _lastSeenTime = 0.0f;
  rx::Disposable _delayCall;
  rx::Disposable _disposable;
  rx::Disposable _prevDelayCall;
  std::function<void()> _onTrackChanged;
};

}  // namespace VORN
