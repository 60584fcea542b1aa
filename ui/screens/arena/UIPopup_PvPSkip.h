#pragma once
// The popup of a skipped arena battle: it waits for the pushed result (ten
// seconds at most), then shows win or loss, the tier, the points and their
// float-up, the round marks and the tier's rewards; closing it leads back to
// the lobby's ready view.
#include <array>
#include <functional>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "messages/c2s/Arena_records.h"
#include "rx/Disposable.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/framework/UITextTMPEx.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIItemIcon;

class UIPopup_PvPSkip : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_PvPSkip, Arvelin::UIPopup)

 public:
  static constexpr size_t kRoundMarks = 3;
  static constexpr size_t kRewardIcons = 2;
  // How long the popup waits for the result.
  static constexpr float kResultTimeoutSeconds = 10.0f;

  static void DeclareFields(engine::WidgetFields<UIPopup_PvPSkip>& f);
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  // The result page, or the ordinary back with a Boolean argument; never
  // from the waiting page otherwise.
  void Back(engine::AnyArgs args_) override;
  void ShowPvPBattleResult();
  void ShowResult(const NetPacket::C2S::sNetRecv_NtfyArenaBattleResultT* result);
  void PvpRankUpCallBack();
  engine::Routine coShowGainPoint();
  engine::Routine OpenLobby();

  engine::Ref<Arvelin::UIButton> _closeBtn;
  engine::Ref<engine::RectTransform> _waitMsgUI;
  engine::Ref<UITextTMPEx> _textMsg;
  engine::Ref<engine::RectTransform> _resultUI;
  engine::Ref<Arvelin::UITextTMP> _winText;
  engine::Ref<Arvelin::UITextTMP> _loseText;
  engine::Ref<Arvelin::UIImage> _rankIcon;
  engine::Ref<Arvelin::UIImage> _rankClassValueIcon;
  engine::Ref<UITextTMPEx> _rankClassText;
  engine::Ref<Arvelin::UITextTMP> _rankPointText;
  engine::Ref<Arvelin::UITextTMP> _earnPointText;
  std::array<engine::Ref<Arvelin::UIImage>, kRoundMarks> _roundResultisWin;
  engine::Ref<Arvelin::UITextTMP> _resultEarnPointText;
  engine::Ref<UIButtonColor> _damageContributionBtn;
  std::array<engine::Ref<UIItemIcon>, kRewardIcons> _uiItemList;
  std::function<void()> CallBackAction;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnResultTimeout();

  rx::Disposable _disposable;
  rx::Disposable _result;
};

}  // namespace VORN
