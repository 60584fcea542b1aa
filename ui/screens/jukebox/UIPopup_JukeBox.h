/*
 * Declares the window that plays jukebox music and the state it keeps between refreshes. The
 * chosen tab decides which records go into soundList_, and _rows holds one shared data object per
 * record, whose selection flag drives both the highlight and the play button. What is playing is
 * not stored here but in the jukebox sound manager, so it survives closing the window.
 */
#pragma once
// The jukebox window: the current map's play list or the player's own, the
// now-playing line, previous, play, pause, stop and next, shuffle and
// repeat, and the button that opens the play-list editor.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "framework/UIWindow.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UITextTMPEx.h"
#include "ui/screens/jukebox/UISlot_JukeBoxItem.h"
#include "ui/framework/UITabSet.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIPopup_JukeBox : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_JukeBox, Arvelin::UIPopup)

 public:
  // The values double as positions in _uiToggleTab and are stored as the jukebox's CurPlayType, so
  // they must keep the tab order.
  enum class BGMListType : int32_t { MAP_LIST = 0, PLAY_LIST = 1 };
  static void DeclareFields(engine::WidgetFields<UIPopup_JukeBox>& f);

  void Open(engine::AnyArgs args_) override;
  void Back(engine::AnyArgs args_) override;
  void UIRefresh();
  void PrevPlayBGM();
  void NextPlayBGM();
  void PlayBGM(int64_t soundIndex_);
  void PlayBGM();
  void StopBGM();
  void SetSoundInfo();
  void ScrollItemTglAllOff();

  BGMListType curListType() const { return _curListType; }
  const std::vector<std::shared_ptr<UISlot_JukeBoxItemData>>& Rows() const { return _rows; }

  engine::Ref<Arvelin::UIButton> _close;
  std::array<engine::Ref<Arvelin::UIToggle>, 2> _uiToggleTab;
  engine::Ref<UITabSet> _tabSet;
  engine::Ref<UILoopVerticalScrollRect> _playBGMScorll;
  engine::Ref<Arvelin::UIToggle> _mixTgl;
  engine::Ref<Arvelin::UIToggle> _repeatTgl;
  engine::Ref<Arvelin::UIButton> _preBtn;
  engine::Ref<Arvelin::UIButton> _playBtn;
  engine::Ref<Arvelin::UIButton> _pauseBtn;
  engine::Ref<Arvelin::UIButton> _stopBtn;
  engine::Ref<Arvelin::UIButton> _nextBtn;
  engine::Ref<UITextTMPMove> _curPlayBGMTMPMove;
  engine::Ref<Arvelin::UIButton> _editBtn;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetRows();
  void ShowPlaying(bool playing);
  int FindRow(int64_t soundIndex) const;

  BGMListType _curListType = BGMListType::MAP_LIST;
  std::vector<UISlot_JukeBoxItemData::Record> soundList_;
  std::vector<std::shared_ptr<UISlot_JukeBoxItemData>> _rows;
  // False until the first Open; the toggle listeners ignore changes before that.
  bool ToggleInit = false;
  // The audio source's state at the last Update: -1 not yet read, 0 silent, 1 playing.
  int _lastPlaying = -1;
};

}  // namespace VORN
