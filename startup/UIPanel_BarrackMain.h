#pragma once
// The barrack's main panel: the family's level, name and guild, back to the
// title, the make-team screen, and the start button that asks for the
// enter-world snapshot, plays the opening movie when one is due and hands
// the family over to the run scene. The hall behind it is steered only
// through barrack events.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"

namespace engine {
template <class T>
class WidgetFields;
class VideoPlayer;
}  // namespace engine

namespace VORN {

class UIPanel_BarrackMain : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_BarrackMain, Arvelin::UIPanel)

 public:
  static constexpr std::string_view kOpeningMovieKey = "MOV_Start_Opening";

  static void DeclareFields(engine::WidgetFields<UIPanel_BarrackMain>& f);
  static void RegisterTemplate();

  void Show() override;
  void Back(engine::AnyArgs args_) override;

  // How long start waits for the enter-world snapshot before the barrack
  // gives up for the start scene: a reply lost with the connection never comes.
  static constexpr float CHARACTER_INIT_TIME_OUT = 15.0f;

  void StartGame();
  void ReturnBarrack();
  engine::Routine GotoZoneWorld();
  void OnClickBtn_MakeTeam();
  void OnEndOpeningMovie();
  void ReleaseVideoPlaayer();

  // The device check of the opening movie: false only for Android 8 and
  // lower when the system settings refuse the movie there. A description
  // this check cannot read lets the movie play.
  static bool IsMoviePlayableOn(std::string_view operatingSystem, bool playOnLowerAndroid9);

  bool isEndOpeningMovie() const { return _isEndOpeningMovie; }

  engine::Ref<Arvelin::UITextTMP> _familyLevel;
  engine::Ref<Arvelin::UITextTMP> _accountName;
  engine::Ref<Arvelin::UITextTMP> _guildName;
  engine::Ref<Arvelin::UIButton> _btnStart;
  engine::Ref<Arvelin::UIButton> _btnQuit;
  engine::Ref<Arvelin::UIButton> _btnMakeTeam;
  engine::Ref<engine::RectTransform> _goQuitRoot;
  engine::Ref<engine::RectTransform> _goAccountRoot;
  engine::Ref<engine::RectTransform> _goButtonRoot;
  engine::Ref<engine::RectTransform> _goOpeningVideoRoot;
  engine::Ref<engine::Button> _btnOpeningVideoTouch;
  engine::Ref<Arvelin::UIButton> _btnOpeningVideoSkip;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetAreasShown(bool shown);
  void OnRecvCharacterInit(int32_t result);
  engine::Routine WaitForCharacterInit(uint64_t serial);
  void OpenRenamePopup();

  bool _isEndOpeningMovie = false;
  // Bumped by each press and by its answer: a wait or reply of an earlier press is dropped.
  uint64_t _characterInitSerial = 0;
  engine::Ref<engine::VideoPlayer> videoPlayer;
  rx::Disposable _familyNameChange;
};

}  // namespace VORN
