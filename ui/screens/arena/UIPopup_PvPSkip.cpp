/*
 * Runs the popup of a skipped arena battle from the wait to the return to the lobby. Open shows
 * the waiting page and starts the timeout; an ARENA_RECV_RESULT event that arrives while the popup
 * is shown switches to the result page. Nothing is read from the event itself: the page is filled
 * from the shared arena model, so the model must hold the result and have IsRecvResult set before
 * the event is raised. ShowResult also compares the new tier with the model's preRankStep and
 * opens the rank-change window when they differ. Back from the result page starts OpenLobby, which
 * runs on UIManager.
 */
#include "ui/screens/arena/UIPopup_PvPSkip.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/OpenShape.h"
#include "engine/Time.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cArenaRankTierTable.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/screens/arena/ArenaMatchRules.h"
#include "ui/screens/arena/ArenaRankWidgets.h"
#include "ui/screens/arena/ArenaUi.h"
#include "ui/screens/arena/UIPanel_PvPLobby.h"

namespace VORN {

namespace arena_skip_types {
VORN_REGISTER_TYPE(UIPopup_PvPSkip)
}  // namespace arena_skip_types

namespace {

using TM = TableManager;

// The float-up of the gained points: 0.5 units a frame while within 30.
constexpr float kArenaFloatRange = 30.0f;
constexpr float kArenaFloatStep = 0.5f;
// After this long the way back logs that the lobby has not shown yet.
constexpr float kArenaLobbyShowLogSeconds = 5.0f;

// The callback keeps its own Ref and tests it when it runs, so it does not depend on the caller's
// reference; a null sprite leaves the present picture in place.
void ArenaMarkSprite(const engine::Ref<Arvelin::UIImage>& image, const char* sprite) {
  engine::Ref<Arvelin::UIImage> target = image;
  UIManagerSprites::LoadSprite(kPvPIconAtlas, sprite, [target](engine::Sprite* s) {
    if (target && s) target->SetSprite(s);
  });
}

}  // namespace

// By their paths the result widgets sit under _resultUI and come and go with that page, while
// _closeBtn sits beside both pages. Hiding a page does not hide the button, so Back has to decide
// whether a press counts.
void UIPopup_PvPSkip::DeclareFields(engine::WidgetFields<UIPopup_PvPSkip>& f) {
  f.Field("_closeBtn", &UIPopup_PvPSkip::_closeBtn);
  f.Field("_waitMsgUI", &UIPopup_PvPSkip::_waitMsgUI);
  f.Field("_waitMsgUI/_textMsg", &UIPopup_PvPSkip::_textMsg);
  f.Field("_resultUI", &UIPopup_PvPSkip::_resultUI);
  f.Field("_resultUI/_winText", &UIPopup_PvPSkip::_winText);
  f.Field("_resultUI/_loseText", &UIPopup_PvPSkip::_loseText);
  f.Field("_resultUI/_rankIcon", &UIPopup_PvPSkip::_rankIcon);
  f.Field("_resultUI/_rankClassValueIcon", &UIPopup_PvPSkip::_rankClassValueIcon);
  f.Field("_resultUI/_rankClassText", &UIPopup_PvPSkip::_rankClassText);
  f.Field("_resultUI/_rankPointText", &UIPopup_PvPSkip::_rankPointText);
  f.Field("_resultUI/_earnPointText", &UIPopup_PvPSkip::_earnPointText);
  f.Field("_resultUI/_roundResultisWin", &UIPopup_PvPSkip::_roundResultisWin);
  f.Field("_resultUI/_resultEarnPointText", &UIPopup_PvPSkip::_resultEarnPointText);
  f.Field("_resultUI/_damageContributionBtn", &UIPopup_PvPSkip::_damageContributionBtn);
  f.Field("_resultUI/_uiItemList", &UIPopup_PvPSkip::_uiItemList);
}

void UIPopup_PvPSkip::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_PvPSkip> self(this);
  arena_ui::OnClick(_closeBtn.Get(), [self] {
    if (self) self->Back(std::nullopt);
  });
  // A result after the wait gave up stays with the model, unshown.
  _result = EventManager::OnEventAsObservable(eEventType::ARENA_RECV_RESULT).Subscribe([self](const auto&) {
    if (self && self->IsShow()) self->ShowPvPBattleResult();
  });
  CallBackAction = [self] {
    if (self) self->PvpRankUpCallBack();
  };
}

void UIPopup_PvPSkip::OnDestroy() {
  // _result lives from Awake to here, across openings, while _disposable belongs to a single
  // opening and is renewed by Open.
  _result.Dispose();
  _disposable.Dispose();
  Arvelin::UIPopup::OnDestroy();
}

VORN_OPEN_SHAPE(UIPopup_PvPSkip, Args<>)
void UIPopup_PvPSkip::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(std::move(args_));
  if (_damageContributionBtn) _damageContributionBtn->SetInteractable(false);
  arena_ui::ShowPart(_waitMsgUI.Get(), true);
  arena_ui::Label(_textMsg.Get(), TM::GetLocalizeString("PVP_BATTLE_SKIP_DESC"));
  arena_ui::ShowPart(_resultUI.Get(), false);
  arena_ui::ShowPart(_winText.Get(), false);
  arena_ui::ShowPart(_loseText.Get(), false);
  arena_ui::ShowPart(_earnPointText.Get(), false);
  // A battle with fewer rounds than marks leaves the rest untouched later, so they are all hidden
  // here, or one from an earlier battle could remain.
  for (auto& mark : _roundResultisWin) arena_ui::ShowPart(mark.Get(), false);
  for (auto& icon : _uiItemList) arena_ui::ShowPart(icon.Get(), false);
  _disposable.Dispose();
  engine::Ref<UIPopup_PvPSkip> self(this);
  _disposable = rx::AddTo(rx::Timer(kResultTimeoutSeconds).Subscribe([self](int64_t) {
    if (self) self->OnResultTimeout();
  }), this);
}

// Leaves the window alone when the result is already in the model. Otherwise the player gets a
// message and the popup closes without going to the lobby, since CloseWindow is called here rather
// than Back.
void UIPopup_PvPSkip::OnResultTimeout() {
  _disposable.Dispose();
  const cArenaData* arena = arena_ui::Model();
  if (arena && arena->IsRecvResult) return;
  Utils::OpenMsg("ERRMSG_ARENA_NOT_GET_RESULT");
  UIManager::CloseWindow<UIPopup_PvPSkip>(false);
}

void UIPopup_PvPSkip::Close(engine::AnyArgs args_) {
  _disposable.Dispose();
  Arvelin::UIPopup::Close(std::move(args_));
}

// Leaves for the lobby only from the result page with the close button enabled. Elsewhere a plain
// Back(std::nullopt), as the button sends, does nothing, and a first argument holding a Boolean
// closes the popup without the lobby; its value, true or false, is not looked at.
void UIPopup_PvPSkip::Back(engine::AnyArgs args_) {
  if (arena_ui::IsShown(_resultUI.Get()) && _closeBtn && _closeBtn->interactable()) {
    Arvelin::UIPopup::Back(std::move(args_));
    // Started on UIManager, not on this popup, because OpenLobby begins by closing windows down to
    // home. The routine reads no member of the popup and has to stay that way, as the popup may be
    // gone while it waits.
    UIManager::StartCor(OpenLobby());
    return;
  }
  bool flag = false;
  if (args_ && !args_->empty() && (*args_)[0].TryGet(flag)) Arvelin::UIPopup::Back(std::move(args_));
}

engine::Routine UIPopup_PvPSkip::OpenLobby() {
  UIManager::CloseWindowToHome(false);
  UIManager::OpenWindow<UIPanel_PvPLobby>(std::nullopt);
  // The ready view is entered once the lobby shows, however late (another
  // window still opening ahead of it): a long wait is logged once, and the
  // press is never dropped while the lobby is open or on its way. Once the
  // window manager is idle with no lobby open (its window failed to load, or
  // it was closed before it showed), the wait ends: left running, it would
  // press the battle button of a lobby the player opens later.
  const float logAt = engine::Time::realtimeSinceStartup() + kArenaLobbyShowLogSeconds;
  bool logged = false;
  for (;;) {
    // Looked up afresh each frame, so no lobby pointer is carried across the suspension below.
    UIPanel_PvPLobby* lobby = UIManager::GetWindow<UIPanel_PvPLobby>();
    if (lobby && lobby->IsShow() && lobby->gameObject()->activeInHierarchy()) {
      if (lobby->_battleBtn) lobby->_battleBtn->onClick().Invoke();
      co_return;
    }
    if (UIManager::IsCompleteOpenWindow() && UIManager::WaitCount() == 0 &&
        !UIManager::HasOpenWindow<UIPanel_PvPLobby>()) {
      MyDebug::LogError("Arena skip popup: the lobby did not open; its ready view is not entered");
      co_return;
    }
    if (!logged && engine::Time::realtimeSinceStartup() > logAt) {
      MyDebug::LogError("Arena skip popup: the lobby is not shown yet; its ready view waits for it");
      logged = true;
    }
    co_await engine::NextFrame{};
  }
}

void UIPopup_PvPSkip::ShowPvPBattleResult() {
  arena_ui::ShowPart(_waitMsgUI.Get(), false);
  arena_ui::ShowPart(_resultUI.Get(), true);
  cArenaData* arena = arena_ui::Model();
  if (!arena || !arena->IsRecvResult) return;
  const auto& r = arena->BattleResult;
  ShowResult(&r);
  arena_ui::ShowPart(_winText.Get(), r.IsWin);
  arena_ui::ShowPart(_loseText.Get(), !r.IsWin);
  if (const auto tier = detail::Row(TM::arenaRankTable(), static_cast<int64_t>(r.RankStep))) {
    arena_ui::TierSprite(_rankIcon, tier->RANK_ICON_ASSETKEY);
    if (tier->RANK_NUM_ICON_ASSETKEY.empty()) {
      arena_ui::ShowPart(_rankClassValueIcon.Get(), false);
    } else {
      arena_ui::ShowPart(_rankClassValueIcon.Get(), true);
      arena_ui::TierSprite(_rankClassValueIcon, tier->RANK_NUM_ICON_ASSETKEY);
    }
    ShowTierRewards(_uiItemList, *tier, r.IsWin);
  }
  arena_ui::Label(_rankClassText.Get(), TM::GetLocalizeString(EnumText(r.RankStep)));
  arena_ui::Label(_rankPointText.Get(), std::to_string(r.RankPoint));
  std::vector<bool> won;
  // A null round entry counts as lost, which keeps won lined up with the rounds by index.
  for (const auto& round : r.RoundInfo.Items()) won.push_back(round && round->IsWin);
  // The count indexes both won and the marks, so it must not exceed either size: two rounds
  // against three marks may give at most 2.
  const size_t shown = ArenaMatchRules::RoundMarks(won, _roundResultisWin.size());
  for (size_t i = 0; i < shown; ++i) {
    if (!_roundResultisWin[i]) continue;
    arena_ui::ShowPart(_roundResultisWin[i].Get(), true);
    ArenaMarkSprite(_roundResultisWin[i], won[i] ? "SPR_Icon_PvP_Win" : "SPR_Icon_PvP_Lose");
  }
  // The rounds are captured by value and the model is fetched again at the click, so the handler
  // does not lean on r, which is a reference into the model.
  arena_ui::OnClick(_damageContributionBtn.Get(), [rounds = r.RoundInfo] {
    cArenaData* a = arena_ui::Model();
    if (!a || rounds.empty()) return;
    a->OpenBattleReportWindow(std::vector<std::shared_ptr<NetPacket::sNetArenaRoundInfoT>>(rounds.Items().begin(),
                                                                                          rounds.Items().end()));
  });
  arena_ui::Label(_resultEarnPointText.Get(), std::to_string(r.EarnArenaPoint));
}

void UIPopup_PvPSkip::ShowResult(const NetPacket::C2S::sNetRecv_NtfyArenaBattleResultT* result) {
  if (!result) {
    Utils::OpenMsg("결과 데이터 오류");
    if (_closeBtn) _closeBtn->SetInteractable(true);
    return;
  }
  arena_ui::Label(_earnPointText.Get(), ArenaMatchRules::GainPointText(result->GainRankPoint));
  arena_ui::ShowPart(_earnPointText.Get(), true);
  StartRoutine(coShowGainPoint());
  if (_closeBtn) _closeBtn->SetInteractable(true);
  if (_damageContributionBtn) _damageContributionBtn->SetInteractable(true);
  cArenaData* arena = arena_ui::Model();
  // An unchanged tier ends here. Past this line the steps differ and their enumerator values
  // decide: from 3 to 4 is a promotion, from 4 to 3 makes promoted false, meaning a demotion.
  if (!arena || arena->preRankStep == result->RankStep) return;
  const bool promoted = static_cast<int32_t>(arena->preRankStep) < static_cast<int32_t>(result->RankStep);
  UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_PvPRankUP", Arvelin::UIPopup::StaticType()),
                        engine::AnyList{engine::Any(result->RankStep), engine::Any(promoted), engine::Any(CallBackAction)});
  // Recorded so that showing the same result again does not open the window a second time.
  arena->preRankStep = result->RankStep;
}

void UIPopup_PvPSkip::PvpRankUpCallBack() { arena_ui::ShowPart(_resultUI.Get(), true); }

// Raises and fades the gained-points label one step a frame, then hides it and puts back the
// position and colour it started with. Its length follows the frame rate, not seconds.
engine::Routine UIPopup_PvPSkip::coShowGainPoint() {
  Arvelin::UITextTMP* label = _earnPointText.Get();
  if (!label) co_return;
  engine::RectTransform* rt = label->rectTransform();
  if (!rt) co_return;
  const engine::Vector2 start = rt->anchoredPosition();
  const engine::Color colour = label->color();
  // Each step takes 1/150 of the starting alpha. Over the 61 steps of the climb that is about 41
  // percent, so a label that began at alpha 1.0 is near 0.59 when it is hidden.
  const float fade = colour.a / (kArenaFloatRange * 5.0f);
  engine::Color c = colour;
  for (;;) {
    const engine::Vector2 at = rt->anchoredPosition();
    // The bound is inclusive: at an offset of exactly 30 one more step runs, to 30.5, and the next
    // frame takes the other branch.
    if (std::fabs(at.y - start.y) <= kArenaFloatRange) {
      rt->SetAnchoredPosition({at.x, at.y + kArenaFloatStep});
      c.a -= fade;
      label->SetColor(c);
    } else {
      arena_ui::ShowPart(label, false);
      rt->SetAnchoredPosition(start);
      label->SetColor(colour);
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace VORN
