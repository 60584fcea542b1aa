/*
 * Runs the draw cut-scene window: its buttons, its count-down and the hand-over between the
 * timeline and the result entry. In a draw watched one result at a time, ActiveGetItem shows a
 * result and OnClickNext hides it and resumes the timeline; the last one leads to the final page,
 * and a further press to the shop. ActiveGetItemResult instead sets _allSkip and hands the entry
 * the whole list at once; next then leaves for the shop as soon as _hasCharItem is off. Open
 * resets the flags that steer a press, so a reopened window starts a fresh draw.
 */
#include "ui/hud/draw/UIPanel_GachaCutScene.h"

#include <string>

#include "engine/AssetCatalogue.h"
#include "engine/OpenShape.h"
#include "engine/audio/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/BaseSceneManager.h"
#include "framework/BaseSoundManager.h"
#include "framework/UIButton.h"
#include "presentation/cutscene/GachaPlayCutscene.h"
#include "presentation/sound/SoundManager.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMapBasicTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "runtime/Format.h"
#include "ui/framework/UIShow.h"
#include "ui/framework/UITemplates.h"

namespace VORN {

VORN_REGISTER_TYPE(UIPanel_GachaCutScene)

namespace {

// One slot shared by every copy of the window, built on first use so that it can be set before a
// window exists. It is empty until SetShopLobby fills it, hence the test in ShowGachaShop.
std::function<void(int32_t)>& ShopLobby() {
  static std::function<void(int32_t)> lobby;
  return lobby;
}

void Enable(Arvelin::UIButton* button, bool on) {
  if (button) button->SetInteractable(on);
}

// A phone's draw screen: the black background and the results over the
// whole of it, the caption at the top, skip in the top right corner, the
// count-down over next, and draw again beside next along the bottom. A tap
// beside the buttons reaches the screen button on the window itself.
void LayOutCutScene(UIPanel_GachaCutScene& p) {
  const auto fill = [](engine::Component* part) {
    if (auto* rt = part ? part->gameObject()->GetComponent<engine::RectTransform>() : nullptr) rt->StretchToParent();
  };
  const auto place = [](engine::Component* part, engine::Vector2 at, engine::Vector2 size) {
    if (part) PlaceInParent(part->transform(), at, size);
  };
  fill(p._background.Get());
  if (p._background) p._background->transform()->SetAsFirstSibling();
  // The entry comes right after the background in the sibling order, ahead of the captions and
  // buttons; without a background it takes the first place.
  if (UIEntry_GachaReward* reward = p._gachaReward.Get()) {
    fill(reward);
    reward->transform()->SetSiblingIndex(p._background ? 1 : 0);
  }
  place(p._gachaResult.Get(), {0.0f, 290.0f}, {600.0f, 50.0f});
  place(p._btnSkip.Get(), {540.0f, 300.0f}, {160.0f, 60.0f});
  place(p._timerTxt.Get(), {180.0f, -245.0f}, {200.0f, 30.0f});
  // The two buttons sit 360 apart and are 280 wide, which leaves 80 between them.
  place(p._btnRecruiAgaint.Get(), {-180.0f, -300.0f}, {280.0f, 70.0f});
  place(p._btnRecruitClose.Get(), {180.0f, -300.0f}, {280.0f, 70.0f});
}

}  // namespace

void UIPanel_GachaCutScene::SetShopLobby(std::function<void(int32_t)> lobby) { ShopLobby() = std::move(lobby); }

// Both arguments are optional: the number of draws, then the cut scene's component. Opened without
// arguments, the window keeps the count it had.
VORN_OPEN_SHAPE(UIPanel_GachaCutScene, Opt<int32_t>, Opt<engine::Component*>)
void UIPanel_GachaCutScene::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(args_);
  // Only its own buttons leave: closing by the back key would skip the way
  // back that gives the world its scene again.
  SetIsValidBackWindow(false);
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_recruitCnt);
  engine::Component* cut = nullptr;
  // A cut scene that is already bound stays; the argument counts only while _timeLineCtrl is
  // empty, and a component of another type leaves it empty.
  if (args_ && args_->size() > 1 && (*args_)[1].TryGet(cut) && !_timeLineCtrl)
    _timeLineCtrl = dynamic_cast<GachaPlayCutscene*>(cut);
  _hasCharItem = false;
  _allSkip = false;
  _result = false;
  // _allSkip has to be cleared before this call, or ActiveSkipBtn returns before it resets
  // _lastRecruit. The call also enables the screen button, so the line that disables it must come
  // afterwards.
  ActiveSkipBtn(true, false);
  if (_gachaResult) _gachaResult->SetEnabled(false);
  Enable(_btnScreen.Get(), false);
  ui::Show(_btnRecruitClose.Get(), false);
  ui::Show(_btnRecruiAgaint.Get(), false);
  ActiveGachaCutSceneBG(false);
}

void UIPanel_GachaCutScene::Close(engine::AnyArgs args_) {
  ActiveGetItem(false, 0, nullptr, nullptr);
  ActiveConfirmBtn(false, false);
  Arvelin::UIPanel::Close(args_);
}

void UIPanel_GachaCutScene::CutSceneSetup() {
  if (UIEntry_GachaReward* reward = _gachaReward.Get()) reward->SetupBG();
}

void UIPanel_GachaCutScene::FindOverlapItem(std::span<const RecruitItemInfo> drawn) { CountOverlap(_overlapItemDic, drawn); }

// Adds the draw to whatever overlap already holds, passing over indexes of zero or below, then
// keeps just the items counted more than once. Drawing 7, 7, 9 into an empty map leaves 7 with a
// count of 2 and drops 9.
void UIPanel_GachaCutScene::CountOverlap(runtime::Dictionary<int64_t, int64_t>& overlap,
                                         std::span<const RecruitItemInfo> drawn) {
  for (const RecruitItemInfo& item : drawn) {
    if (item.idx <= 0) continue;
    if (int64_t* count = overlap.Find(item.idx))
      ++*count;
    else
      overlap.Add(item.idx, int64_t{1});
  }
  // The indexes are gathered first because removing entries while walking the map could upset the
  // iteration.
  std::vector<int64_t> single;
  for (const auto& [index, count] : overlap)
    if (count <= 1) single.push_back(index);
  for (int64_t index : single) overlap.Remove(index);
}

// Hiding the button, or calling this during a show-all run, leaves the screen button and
// _lastRecruit as they are.
void UIPanel_GachaCutScene::ActiveSkipBtn(bool active, bool result) {
  ui::Show(_btnSkip.Get(), active);
  if (!active || _allSkip) return;
  Enable(_btnScreen.Get(), true);
  _lastRecruit = result;
}

void UIPanel_GachaCutScene::SetSkipButton(bool on) { ui::Show(_btnSkip.Get(), on); }

// Orders count from zero, so an order equal to _recruitCnt lies past the last result and stands
// for the final page. Closing hides the entry but keeps _lastRecruit, which OnClickNext still
// reads.
void UIPanel_GachaCutScene::ActiveGetItem(bool active, int32_t curRecruitOrder, const RecruitItemInfo* itemInfo,
                                          engine::Transform* rewardCharParent) {
  _isOpenResultPopup = active;
  UIEntry_GachaReward* reward = _gachaReward.Get();
  if (!active) {
    if (reward) reward->Hide();
    return;
  }
  Enable(_btnScreen.Get(), false);
  ui::Show(_btnSkip.Get(), false);
  _lastRecruit = curRecruitOrder == _recruitCnt;
  if (reward) {
    reward->Show();
    // A null item travels as an empty value, which the entry's Setup takes as no result.
    engine::Any item = itemInfo ? engine::Any(*itemInfo) : engine::Any();
    reward->Setup(engine::AnyList{std::move(item), engine::Any(_lastRecruit), engine::Any(curRecruitOrder),
                                  engine::Any(false), engine::Any(engine::Ref<engine::Transform>(rewardCharParent))});
  }
  // Raised only after Setup has received the flag: with 10 draws, order 9 is still set up as an
  // ordinary result, yet the next press finds _lastRecruit true and asks for order 10, the final
  // page.
  if (!_lastRecruit) _lastRecruit = curRecruitOrder + 1 == _recruitCnt;
}

void UIPanel_GachaCutScene::ActiveGetItemResult(std::span<const RecruitItemInfo> itemInfoArr, int32_t curOrderIdx,
                                                engine::Transform* rewardCharParent) {
  // With _allSkip set, OnClickNext no longer resumes the timeline and ActiveSkipBtn no longer
  // re-enables the screen button.
  _allSkip = true;
  _isOpenResultPopup = true;
  UIEntry_GachaReward* reward = _gachaReward.Get();
  if (!reward) return;
  reward->Show();
  // The results are copied into a vector, so the entry does not depend on the caller's array
  // staying alive.
  reward->Setup(engine::AnyList{engine::Any(std::vector<RecruitItemInfo>(itemInfoArr.begin(), itemInfoArr.end())),
                                engine::Any(curOrderIdx), engine::Any(_recruitCnt),
                                engine::Any(engine::Ref<engine::Transform>(rewardCharParent))});
}

// Leaves the draw and restores the world's sound and scene. The lobby callback gets the number of
// draws to repeat, or 0 when the player is simply done.
void UIPanel_GachaCutScene::ShowGachaShop(int32_t againRecruitCnt) {
  _allSkip = false;
  if (GachaPlayCutscene* cut = _timeLineCtrl.Get()) cut->ActiveCinemaCam(false);
  UIManager::CloseWindow<UIPanel_GachaCutScene>(false);
  if (ShopLobby()) ShopLobby()(againRecruitCnt);
  if (engine::AudioSource* se = Arvelin::BaseSoundManager::audioSourceSE()) se->SetEnabled(true);
  if (engine::AudioSource* voice = Arvelin::BaseSoundManager::audioSourceVoice()) voice->SetEnabled(true);
  if (DataManager* dm = DataManager::inst())
    if (const auto map = detail::Row(TableManager::mapBasicTable(), dm->curMapIndex()))
      SoundManager::PlayBGM(map->MAP_SOUND_INDEX, 0.75f, 1.0f);
  Arvelin::BaseSceneManager::SetActiveScene("PLACE_GachaShop_01");
}

void UIPanel_GachaCutScene::OnClickScreen() {
  if (_isOpenResultPopup) {
    OnClickNext();
  } else if (GachaPlayCutscene* cut = _timeLineCtrl.Get()) {
    cut->SkipCutScenePlay(false);
  }
  // One tap is taken per enabling; ActiveSkipBtn makes the button usable again.
  Enable(_btnScreen.Get(), false);
}

void UIPanel_GachaCutScene::OnClickSkip() {
  if (GachaPlayCutscene* cut = _timeLineCtrl.Get()) cut->SkipCutScenePlay(true);
  Enable(_btnScreen.Get(), false);
}

void UIPanel_GachaCutScene::OnClickAgain() {
  ShowGachaShop(_recruitCnt);
  if (UIEntry_GachaReward* reward = _gachaReward.Get()) reward->HideRewardChar(false);
}

// For an ordinary result (true, false) shows next and the count-down; the final page's (true,
// true) adds draw again and the caption and hides the count-down.
void UIPanel_GachaCutScene::ActiveConfirmBtn(bool active, bool last) {
  if (_btnRecruitClose) _btnRecruitClose->gameObject()->SetActive(active);
  if (_btnRecruiAgaint) _btnRecruiAgaint->gameObject()->SetActive(last);
  if (_gachaResult) _gachaResult->SetEnabled(last);
  if (_timerTxt) _timerTxt->gameObject()->SetActive(!last);
  // The test on _countdown keeps a repeated call from starting a second count-down beside the
  // running one.
  if (active && !last && !_countdown) _countdown = StartRoutine(Countdown(_timerSec));
}

void UIPanel_GachaCutScene::ShowCharCutScene(int64_t orgIdx) {
  ActiveGachaCutSceneBG(true);
  _isPlayCharCutscene = true;
  if (GachaPlayCutscene* cut = _timeLineCtrl.Get()) cut->CharCutScenePlay(orgIdx);
}

void UIPanel_GachaCutScene::ActiveGachaCutSceneBG(bool active) {
  if (_background) _background->SetColor(engine::Color(0.0f, 0.0f, 0.0f, active ? 1.0f : 0.0f));
}

// Ticks at once, then every second: n, n - 1, ... 0; below 1 it presses next.
// A negative length shows nothing and never presses it.
engine::Routine UIPanel_GachaCutScene::Countdown(int32_t seconds) {
  // The window may be destroyed during a wait, so the routine checks this reference before it
  // touches a member again.
  engine::Ref<UIPanel_GachaCutScene> self(this);
  for (int32_t value = seconds; value >= 0; --value) {
    if (_timerTxt) _timerTxt->SetText(runtime::Format("({0})", {value}));
    // A length of 3 shows (3), (2), (1), (0) and presses next about three seconds after the start.
    if (value < 1) {
      // Cleared before the press because OnClickNext calls StopCountdown, which would otherwise
      // stop the very routine that is running.
      _countdown = {};
      OnClickNext();
      co_return;
    }
    co_await engine::WaitForSeconds{1.0f};
    if (!self) co_return;
  }
}

void UIPanel_GachaCutScene::StopCountdown() {
  if (_countdown) StopRoutine(_countdown);
  // An empty handle is what lets ActiveConfirmBtn start the next count-down.
  _countdown = {};
}

// Reached from the next button, a screen tap over an open result and the end of the count-down. A
// running hero cut scene is ended first, whichever branch follows.
void UIPanel_GachaCutScene::OnClickNext() {
  GachaPlayCutscene* cut = _timeLineCtrl.Get();
  if (cut && cut->IsShowCharCutScene()) cut->ActiveCharCutScene(false);
  _isPlayCharCutscene = false;
  // In a show-all run with no hero left to reveal, the press means leave.
  if (!_hasCharItem && _allSkip) {
    ShowGachaShop(0);
    return;
  }
  StopCountdown();
  if (UIEntry_GachaReward* reward = _gachaReward.Get()) reward->HideRewardChar(_allSkip);
  // The first press here opens the final page and sets _result; the second finds _result set and
  // goes to the shop.
  if (_lastRecruit) {
    ActiveGetItem(true, _recruitCnt, nullptr, nullptr);
    if (_result) ShowGachaShop(0);
    _result = true;
    return;
  }
  // The show-all run of a skipped draw goes on by itself.
  if (!_isOpenResultPopup || _allSkip) return;
  // The entry and buttons are taken down before the timeline plays on to its next section.
  ActiveGetItem(false, 0, nullptr, nullptr);
  ActiveConfirmBtn(false, false);
  if (cut) cut->OnSummonSectionPlay();
}

// Each copy of the window answers its own result entry.
void UIPanel_GachaCutScene::Awake() {
  Arvelin::UIPanel::Awake();
  if (UIEntry_GachaReward* reward = _gachaReward.Get()) reward->SetWindow(this);
}

void UIPanel_GachaCutScene::OnDestroy() {
  // The entry keeps a plain pointer to the window, so it is cleared before the window goes away.
  if (UIEntry_GachaReward* reward = _gachaReward.Get()) reward->SetWindow(nullptr);
  StopCountdown();
  Arvelin::UIPanel::OnDestroy();
}

void UIPanel_GachaCutScene::RegisterTemplate() {
  RegisterWindowTemplate<UIPanel_GachaCutScene>([](engine::TemplateContext& t, UIPanel_GachaCutScene& p) {
    p._timerSec = t.Value("timerSec", kDefaultTimerSec);
    p._background = t.Widget<engine::Image>("_background");
    p._gachaResult = t.Widget<engine::Text>("_gachaResult");
    p._timerTxt = t.Widget<engine::Text>("_timerTxt");
    p._btnRecruitClose = t.Widget<Arvelin::UIButton>("_btnRecruitClose");
    p._btnRecruiAgaint = t.Widget<Arvelin::UIButton>("_btnRecruiAgaint");
    p._btnSkip = t.Widget<Arvelin::UIButton>("_btnSkip");
    // The screen button covers the window, on the canvas object.
    p._btnScreen = t.root().AddComponent<Arvelin::UIButton>();
    // The listeners hold a reference and test it, so a click after the window's end does nothing.
    engine::Ref<UIPanel_GachaCutScene> self(&p);
    p._btnRecruitClose->onClick().AddListener([self] {
      if (self) self->OnClickNext();
    });
    p._btnRecruiAgaint->onClick().AddListener([self] {
      if (self) self->OnClickAgain();
    });
    p._btnSkip->onClick().AddListener([self] {
      if (self) self->OnClickSkip();
    });
    p._btnScreen->onClick().AddListener([self] {
      if (self) self->OnClickScreen();
    });
    // If the asset is missing, _gachaReward stays empty; the window's methods test for that.
    const auto* asset = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_GachaReward"));
    engine::GameObject* reward = asset ? engine::GameObject::Instantiate(asset, t.root().transform()) : nullptr;
    p._gachaReward = reward ? reward->GetComponent<UIEntry_GachaReward>() : nullptr;
    // Runs after the entry is created, since the layout also stretches and orders it.
    LayOutCutScene(p);
    p._btnRecruitClose->gameObject()->SetActive(false);
    p._btnRecruiAgaint->gameObject()->SetActive(false);
  });
}

}  // namespace VORN
