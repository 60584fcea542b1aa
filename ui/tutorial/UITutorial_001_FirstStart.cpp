#include "ui/tutorial/UITutorial_001_FirstStart.h"

#include <array>
#include <string>

#include "engine/Animator.h"
#include "engine/OpenShape.h"
#include "engine/Time.h"
#include "framework/BaseSoundManager.h"
#include "framework/MyDebug.h"
#include "shell/GameServices.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cAssetTable.h"
#include "ui/framework/UIAnimationEvent.h"
#include "ui/framework/UITemplates.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/quest/UIEntry_RunMainSubMenuQuest.h"
#include "ui/tutorial/TutorialRegistry.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/tutorial/TutorialTemplates.h"

namespace VORN {

namespace {

// The introduction is this map's: the run mode opens it on arrival there.
constexpr int64_t kIntroductionMap = 1001;

struct TalkPage {
  const char* text;
  const char* voice;
};

constexpr std::array<TalkPage, UITutorial_001_FirstStart::kPageCount> kPages{{
    {"Tutorial_Guide_Text_15_01", "VOICE_NPC_WANIDA_SCENARIO_01"},
    {"Tutorial_Guide_Text_15_02", "VOICE_NPC_WANIDA_SCENARIO_02"},
    {"Tutorial_Guide_Text_15_03", "VOICE_NPC_WANIDA_SCENARIO_03"},
    {"Tutorial_Guide_Text_15_04", "VOICE_NPC_WANIDA_SCENARIO_04"},
    {"Tutorial_Guide_Text_15_05", "VOICE_NPC_WANIDA_SCENARIO_05"},
}};

void PlayPageVoice(const char* key) {
  const cAssetTable* assets = TableManager::assetTable();
  cAssetTable::RecordPtr row;
  if (assets && assets->TryGetRecord(std::string(key), row) && row)
    GameServices::Sound().PlayVoice(std::string(row->ASSET_NAME), false);
}

}  // namespace

void UITutorial_001_FirstStart::Awake() {
  UITutorial_Base::Awake();
  _createdAt = engine::Time::realtimeSinceStartupAsDouble();
  engine::Ref<UITutorial_001_FirstStart> self(this);
  if (_msgNextBtn)
    _msgNextBtn->onClick().AddListener([self] {
      if (self && engine::Time::realtimeSinceStartupAsDouble() - self->_createdAt >= kNextGuardSeconds)
        self->OnClick_Msg(self->_talkIndex + 1);
    });
  if (_btnSkip)
    _btnSkip->onClick().AddListener([self] {
      if (self) self->OnClick_Next(1);
    });
  if (UIAnimationEvent* relay = _msgAniEvent.Get()) {
    // A page's animation moves on in its middle only while pages remain, and
    // at its end always.
    relay->onDoingEvent01 = [self] {
      if (self && self->_talkIndex + 1 < self->talkStateValue) self->OnClick_Msg(self->_talkIndex + 1);
    };
    relay->onFinishEvent = [self] {
      if (self) self->OnClick_Msg(self->_talkIndex + 1);
    };
  }
}

VORN_OPEN_SHAPE(UITutorial_001_FirstStart, Types::eTutorialSaveType, Rest<Anything>)
void UITutorial_001_FirstStart::Open(engine::AnyArgs args_) {
  const bool queued = args_ && args_->size() > 2 && (*args_)[2].Is<bool>();
  if (const DataManager* dm = DataManager::inst(); dm && !dm->IsInitTutorialData()) {
    // The map move came before a returning player's record: opened now, the
    // introduction would save its bit over all the rest. It waits in the
    // effect queue, which serves it once the record is in, or drops it when
    // the record holds it. Its entry carries a third argument, true, by
    // which the served window knows the queue's flag is its own.
    UITutorial::Open(args_);
    if (!queued)
      tutorial::Queue("UITutorial_001_FirstStart", Types::eTutorialSaveType::Start_1st, engine::AnyList{engine::Any(true)});
    CloseSelf();
    return;
  }
  if (const DataManager* dm = DataManager::inst(); queued && dm && dm->curMapIndex() != kIntroductionMap) {
    // The record came after the player left the starting map: the talk is
    // that map's, and the next move onto it offers it again.
    UITutorial::Open(args_);
    UIManager::SetIsUsedUIEffectEvent(false);
    CloseSelf();
    return;
  }
  UITutorial_Base::Open(std::move(args_));
  // Opened straight by the map move, it leaves the effect queue's flag to
  // whoever set it; served by the queue, it frees the queue when it ends.
  if (!queued) DisownEffectFlag();
  _talkIndex = 0;
  if (engine::Animator* ani = _msgAni.Get()) ani->Play("Open", 0, 0.0f);
  ShowPage(0);
}

void UITutorial_001_FirstStart::ShowPage(int32_t page) {
  if (page < 0 || page >= kPageCount) return;
  if (_message) _message->SetText(TableManager::GetLocalizeString(kPages[static_cast<size_t>(page)].text));
  PlayPageVoice(kPages[static_cast<size_t>(page)].voice);
}

void UITutorial_001_FirstStart::OnClick_Msg(int32_t talkIndex_) {
  if (talkIndex_ >= talkStateValue) {
    Arvelin::BaseSoundManager::StopVoice();
    OnClick_Next(1);
    return;
  }
  if (engine::Animator* ani = _msgAni.Get()) ani->Play("Open", 0, 0.5f);
  _talkIndex = talkIndex_;
  ShowPage(talkIndex_);
}

void UITutorial_001_FirstStart::OnClick_Next(int32_t state_) {
  AdvanceOrClose(state_);
  UIManager::SetAllWindowGraphicRaycaster(true);
}

engine::Routine UITutorial_001_FirstStartItem08::SetUI(engine::RectTransform*) {
  UIPanel_RunMain* hud = tutorial::Hud();
  auto* slot = hud ? hud->GetComponentInChildren<UISlot_RunMainSubMainQuestDoing>() : nullptr;
  if (!slot || !slot->_btnSlot) {
    // Nothing to point at and nothing to press: the overlay would hold every
    // touch with no way on.
    MyDebug::Log("UITutorial_001_FirstStartItem08: no main quest on the field HUD, the introduction ends");
    CloseTutorial();
    co_return;
  }
  _uiButton = slot->_btnSlot;
  _targetWindowType = &UIPanel_RunMain::StaticType();
  engine::RectTransform* rect = engine::RectOf(_uiButton.Get());
  PlacePointer(rect);
  co_await UITutorial_BaseItem::SetUI(rect);
}

void UITutorial_001_FirstStart::RegisterTemplate() {
  engine::TypeRegistry::Register<UITutorial_001_FirstStart>();
  RegisterWindowTemplate<UITutorial_001_FirstStart>([](engine::TemplateContext& t, UITutorial_001_FirstStart& w) {
    tutorial::BuildTutorialFrame(t, w);
    // The talk box: the first step, a plain object the window drives itself.
    engine::GameObject* talk = t.Child("Steps/Talk");
    talk->GetComponent<engine::RectTransform>()->StretchToParent();
    w._msgNextBtn = t.Widget<Arvelin::UIButton>("Steps/Talk/_msgNextBtn");
    w._msgNextBtn->GetComponent<engine::RectTransform>()->StretchToParent();
    w._message = t.Widget<Arvelin::UITextTMP>("Steps/Talk/_message");
    // A press anywhere on the box turns the page, the text included.
    w._message->SetRaycastTarget(false);
    w._btnSkip = t.Widget<Arvelin::UIButton>("Steps/Talk/_btnSkip");
    // In the top right corner, clear of the talk box.
    auto* skip = w._btnSkip->GetComponent<engine::RectTransform>();
    skip->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    skip->SetPivot({1.0f, 1.0f});
    skip->SetSizeDelta({120.0f, 60.0f});
    skip->SetAnchoredPosition({-20.0f, -20.0f});
    w._msgAni = talk->AddComponent<engine::Animator>();
    w._msgAniEvent = talk->AddComponent<UIAnimationEvent>();
    w.talkStateValue = t.Value("talkStateValue", 3);
    w._list.emplace_back(talk);
    talk->SetActive(false);
    const std::string path = std::string("Steps/") + UITutorial_001_FirstStartItem08::StaticType().name;
    auto* step = t.Child(path)->AddComponent<UITutorial_001_FirstStartItem08>();
    tutorial::BuildTutorialStep(t, path, *step, w, 1, false);
  });
}

}  // namespace VORN
