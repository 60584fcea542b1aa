/*
 * Plays a talk page by page in a popup and shows a brief notice for a quest in progress. A talk's
 * position is a group and a step: Open stores it with the caller's arguments, SetUI draws the
 * page, and both the button and the animation's events lead to OnClick_Next, which looks up the
 * following step or closes the window. Close then reports the final position to whoever started
 * the talk. The notice waits one frame before it appears, and its own clip's end event closes it.
 * Both windows rely on the animators registered at the end for those events.
 */
#include "ui/screens/quest/UIPopup_QuestMessage.h"

#include <climits>
#include <string>
#include <utility>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Templates.h"
#include "framework/BaseSoundManager.h"
#include "framework/MyDebug.h"
#include "framework/UIToggle.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/GameServices.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cNPCBasicTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cQuestTextTable.h"
#include "ui/framework/UIAnimationEvent.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"
#include "ui/hud/floating/UISystem_Floating.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/screens/dungeon/DungeonWidgets.h"
#include "ui/screens/quest/QuestTalkRules.h"

namespace VORN {

namespace quest_message_types {
VORN_REGISTER_TYPE(UIPopup_QuestMessage)
VORN_REGISTER_TYPE(UIPopup_QuestAccess)
}  // namespace quest_message_types

namespace quest_local_Message {

constexpr const char* kPageAnimator = "UIPopup_QuestMessage_Page";
constexpr const char* kAccessAnimator = "UIPopup_QuestAccess_Notice";

// Gives null for an empty key, a missing table or an unknown key, so callers have to test the
// result.
std::shared_ptr<tbl::cAssetTable_Record> MessageAssetRow(const std::string& key) {
  std::shared_ptr<tbl::cAssetTable_Record> row;
  if (const auto* assets = TableManager::assetTable(); assets && !key.empty()) assets->TryGetRecord(key, row);
  return row;
}

// The last step number has no step after it.
int32_t StepAfter(int32_t step) { return step == INT32_MAX ? step : step + 1; }

// Builds a controller whose single state, Open, is also its default and the one SetUI plays
// through kOpenState. Key and events go into the JSON unescaped: the events must be finished JSON
// objects separated by commas.
void RegisterAnimator(const char* key, float length, const std::string& events) {
  const std::string clip = std::string(R"({"name": "Open", "length": )") + std::to_string(length) +
                           R"(, "events": [)" + events + "]}";
  engine::AnimatorController::RegisterJson(
      key, std::string(R"({"kind": "AnimatorController", "name": ")") + key + R"(", "parameters": [], "clips": [)" +
               clip + R"(], "layers": [{"name": "Base", "defaultState": "Open", "states": [{"name": "Open", "clip": "Open"}], "anyStateTransitions": [], "transitions": []}]})");
}

void UseAnimator(engine::Animator* animator, const char* key) {
  if (animator)
    animator->SetRuntimeAnimatorController(
        dynamic_cast<engine::RuntimeAnimatorController*>(engine::AssetCatalogue::LoadAsset(key)));
}

UIPanel_RunMain* FieldScreen() { return UIManager::GetWindow<UIPanel_RunMain>(); }

}  // namespace quest_local_Message
using namespace quest_local_Message;

// ---- quest message

void UIPopup_QuestMessage::DeclareFields(engine::WidgetFields<UIPopup_QuestMessage>& f) {
  using P = UIPopup_QuestMessage;
  f.Field("_btnNext", &P::_btnNext);
  f.Field("_btnSkip", &P::_btnSkip);
  f.Field("_imgNPCIcon", &P::_imgNPCIcon);
  f.Field("_txtNPCName", &P::_txtNPCName);
  f.Field("_txtText", &P::_txtText);
  f.Field("_ani", &P::_ani);
}

void UIPopup_QuestMessage::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_QuestMessage> self(this);
  dungeon_ui::Click(_btnNext.Get(), [self] {
    if (self) self->OnClick_Next();
  });
  dungeon_ui::Click(_btnSkip.Get(), [self] {
    if (self) self->OnClick_Skip();
  });
}

// The quest arguments are dropped here without running their action, which is left to Close.
// Clearing the callbacks keeps the event receiver from calling into a popup that is being torn
// down.
void UIPopup_QuestMessage::OnDestroy() {
  _questArgs.reset();
  _talkTable.reset();
  if (_aniEvent) {
    _aniEvent->onFinishEvent = nullptr;
    _aniEvent->onDoingEvent01 = nullptr;
  }
  Arvelin::UIPopup::OnDestroy();
}

void UIPopup_QuestMessage::Show() {
  Arvelin::UIPopup::Show();
  if (UIPanel_RunMain* field = FieldScreen()) field->SetSubMenuActive(false);
}

void UIPopup_QuestMessage::Hide() {
  Arvelin::UIPopup::Hide();
  if (UIPanel_RunMain* field = FieldScreen()) field->SetSubMenuActive(true);
}

VORN_OPEN_SHAPE(UIPopup_QuestMessage, std::shared_ptr<tbl::cQuestPlayTalkTable_Record>, Opt<Nullable<QuestArgs>>, Opt<int64_t>)
void UIPopup_QuestMessage::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  // No speaker yet. SetUI compares this with the page's NPC_INDEX, so a first page with a nonzero
  // index plays its animation from the start.
  _npcIndex = 0;
  std::shared_ptr<tbl::cQuestPlayTalkTable_Record> first;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(first) || !first) {
    MyDebug::LogError("Not has args : UIPopup_QuestMessage");
    UIManager::CloseWindow<UIPopup_QuestMessage>(false);
    return;
  }
  const engine::AnyList& args = *args_;
  _talkTable = std::move(first);
  // The position is kept apart from the row because it moves on past the last page, where there is
  // no row, and Close still has to report it.
  _key = tbl::cQuestPlayTalkTable_Key(_talkTable->TALK_GROUP_INDEX, _talkTable->TALK_STEP);
  // Cleared before reading, so that a talk without quest arguments cannot run an earlier talk's
  // action when it closes.
  _questArgs.reset();
  QuestArgs questArgs;
  if (args.size() > 1 && args[1].TryGet(questArgs)) _questArgs = std::move(questArgs);
  targetIndex = 0;
  if (args.size() > 2) args[2].TryGet(targetIndex);
  // The delay also covers the opening: opened at 10.0, a call before 10.5 is ignored. It holds for
  // the animation events too, since they pass through OnClick_Next.
  _clickBtnTimer = engine::Time::time() + kNextDelay;
  if (_aniEvent) {
    engine::Ref<UIPopup_QuestMessage> self(this);
    _aniEvent->onFinishEvent = [self] {
      if (self) self->OnClick_Next();
    };
    _aniEvent->onDoingEvent01 = [self] {
      if (self) self->OnDoingEvent();
    };
  }
  SetUI();
}

void UIPopup_QuestMessage::SetUI() {
  if (!_talkTable) return;
  const tbl::cQuestPlayTalkTable_Record& row = *_talkTable;
  if (_ani) {
    // The template and Close leave the animator disabled, so it is enabled before Play.
    _ani->SetEnabled(true);
    // The same speaker goes on: the opening part is not played again.
    const bool sameSpeaker = row.NPC_INDEX == _npcIndex;
    // Play takes its start as a fraction of the clip, hence the length. Without a controller or a
    // positive length, 1 stands in and keeps the division valid.
    const auto* clip = _ani->runtimeAnimatorController() ? _ani->GetCurrentAnimatorClip(0) : nullptr;
    const float length = clip && clip->length > 0.0f ? clip->length : 1.0f;
    // For the same speaker, the 3-second page clip starts at 0.5 / 3, about 0.17. The event at 1.5
    // s then comes after 1 s and the end after 2.5 s, both late enough to pass the 0.5 s delay in
    // OnClick_Next.
    _ani->Play(kOpenState, -1, sameSpeaker ? kNextDelay / length : 0.0f);
  }
  if (_txtText) _txtText->SetText(TableManager::GetLocalizeString(row.TALK_STRKEY.view()));
  if (const std::string voice(row.VOICE_ASSETKEY.view()); !voice.empty()) {
    if (const auto asset = MessageAssetRow(voice))
      GameServices::Sound().PlayVoice(std::string(asset->ASSET_NAME), false);
    else
      MyDebug::LogError("UIPopup_QuestMessage.SetUI : Not find assetTable : " + voice);
  }
  std::shared_ptr<tbl::cNPCBasicTable_Record> npc;
  if (const auto* npcs = TableManager::npcBasicTable()) npcs->TryGetRecord(tbl::cNPCBasicTable_Key(row.NPC_INDEX), npc);
  if (npc) {
    if (_txtNPCName) _txtNPCName->SetText(TableManager::GetLocalizeString(npc->NPC_NAME_STRKEY.view()));
    // Hidden until the load is done. Emptying the wanted name as well rejects a picture still on
    // its way for an earlier speaker, even if this one has no asset.
    dungeon_ui::Show(_imgNPCIcon.Get(), false);
    _portraitAsset.clear();
    if (const auto asset = MessageAssetRow(std::string(npc->TALK_IMAGE_ASSETKEY))) {
      engine::Ref<UIPopup_QuestMessage> self(this);
      _portraitAsset = std::string(asset->ASSET_NAME);
      const std::string wanted = _portraitAsset;
      _portraitLoad = UIManager::LoadAsset<engine::Sprite>(
          wanted, std::function<void(engine::Sprite*)>([self, wanted](engine::Sprite* s) {
            if (!self || !s || self->_portraitAsset != wanted || !self->_imgNPCIcon) return;
            self->_imgNPCIcon->SetSprite(s);
            dungeon_ui::Show(self->_imgNPCIcon.Get(), true);
          }));
    }
  }
  if (UISystem_Floating* floating = UISystem_Floating::Instance()) floating->HideCanvas();
  // Lets the next page through once this one is drawn. Open depends on it too, because the flag is
  // still set after a talk that ended through Next.
  _isDoingNext = false;
}

// Peeks at the following row without moving the position. With another speaker or no such row, the
// page stays until the clip's end event. The test for the highest step keeps the addition from
// overflowing.
void UIPopup_QuestMessage::OnDoingEvent() {
  if (!_talkTable || _key.TALK_STEP == INT32_MAX) return;
  const auto next = quest_talk::FindTalkRow(_key.TALK_GROUP_INDEX, _key.TALK_STEP + 1);
  if (next && next->NPC_INDEX == _talkTable->NPC_INDEX) OnClick_Next();
}

void UIPopup_QuestMessage::OnClick_Next() {
  if (_isDoingNext || !_talkTable) {
    MyDebug::Log("UIPopup_QuestMessage.OnClick_Next : a page is on its way or none is shown");
    return;
  }
  const float now = engine::Time::time();
  if (now < _clickBtnTimer) {
    MyDebug::Log("UIPopup_QuestMessage.OnClick_Next : too soon");
    return;
  }
  _clickBtnTimer = now + kNextDelay;
  _isDoingNext = true;
  // Saved before the row is replaced, since SetUI compares the new speaker with it.
  _npcIndex = _talkTable->NPC_INDEX;
  // Noted before the step moves: at the highest value StepAfter returns the same step, and the
  // lookup would find the current page again.
  const bool last = _key.TALK_STEP == INT32_MAX;
  // The step moves on even when no row follows, so a talk with steps 1 to 3 that is read to the
  // end reports step 4 in Close.
  _key.TALK_STEP = StepAfter(_key.TALK_STEP);
  if (auto next = last ? nullptr : quest_talk::FindTalkRow(_key.TALK_GROUP_INDEX, _key.TALK_STEP)) {
    _talkTable = std::move(next);
    SetUI();
    return;
  }
  UIManager::CloseWindow<UIPopup_QuestMessage>(false);
}

// Neither the timer nor the flag applies here. The step moves by one from the current page: a skip
// on step 2 of 3 reports step 3, not the 4 of a talk read to the end.
void UIPopup_QuestMessage::OnClick_Skip() {
  _key.TALK_STEP = StepAfter(_key.TALK_STEP);
  UIManager::CloseWindow<UIPopup_QuestMessage>(false);
}

// Listeners are told first, while the position is still intact, and the display is put away
// afterwards. A close that comes from neither Next nor Skip reports the step of the page on show.
void UIPopup_QuestMessage::Close(engine::AnyArgs args_) {
  if (targetIndex > 0)
    if (EventManager* bus = EventManager::inst()) bus->OnTSEventNPCTalkEndEvent(targetIndex);
  if (_questArgs) {
    // Taken first: the quest book may open the next window from here.
    const QuestArgs questArgs = std::move(*_questArgs);
    // Emptied before the call, so the action runs once per open even if it leads back into Close.
    _questArgs.reset();
    if (questArgs._action)
      questArgs._action(questArgs._state, questArgs._questData, _key.TALK_GROUP_INDEX, _key.TALK_STEP, nullptr);
  }
  _talkTable.reset();
  _npcIndex = 0;
  if (_ani) _ani->SetEnabled(false);
  Arvelin::BaseSoundManager::StopVoice();
  if (UISystem_Floating* floating = UISystem_Floating::Instance()) floating->ShowCanvas();
  Arvelin::UIPopup::Close(std::move(args_));
}

// ---- quest access

void UIPopup_QuestAccess::DeclareFields(engine::WidgetFields<UIPopup_QuestAccess>& f) {
  using P = UIPopup_QuestAccess;
  f.Field("_goBase", &P::_goBase);
  f.Field("_goEF", &P::_goEF);
  f.Field("_Text_QuestGuide_Title", &P::_Text_QuestGuide_Title);
  f.Field("_Text_QuestGuide_Text", &P::_Text_QuestGuide_Text);
}


VORN_OPEN_SHAPE(UIPopup_QuestAccess, std::shared_ptr<cQuestData>)
void UIPopup_QuestAccess::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  if (!args_ || args_->empty()) return;
  if (_aniEvent) {
    engine::Ref<UIPopup_QuestAccess> self(this);
    _aniEvent->onFinishEvent = [self] {
      if (self) self->OnFinishEvent();
    };
  }
  // Cleared first, so that a failed read leaves null and not the quest of the previous notice.
  questData.reset();
  (*args_)[0].TryGet(questData);
  DataManager* dm = DataManager::inst();
  if (!questData || !dm || !dm->IsHasPlayingQuest(questData->Index())) {
    dungeon_ui::Show(_goBase.Get(), false);
    UIManager::CloseWindow<UIPopup_QuestAccess>(false);
    return;
  }
  GameServices::Sound().PlaySE(Consts::ADDR_SE_UI_QUEST_SUCCESS);
  if (UIPanel_RunMain* field = FieldScreen()) {
    ShowQuestOnFieldScreen();
    field->SetUIQuestScrollItem(questData);
  }
  // A routine left over from an earlier open is stopped, so that two of them do not fill the same
  // texts.
  if (_routine) StopRoutine(_routine);
  _routine = StartRoutine(SetUI());
}

void UIPopup_QuestAccess::ShowQuestOnFieldScreen() {
  UIPanel_RunMain* field = FieldScreen();
  if (!field) return;
  if (field->IsOpenDropMenu()) field->DisplayMainMenu(false, true);
  if (Arvelin::UIToggle* quests = field->TglSubMenuQuest()) quests->SetIsOn(true);
}

engine::Routine UIPopup_QuestAccess::SetUI() {
  if (!questData) co_return;
  // A time span handed to the routine runner is no wait it knows: it goes on
  // at the next frame.
  co_await engine::NextFrame{};
  ShowQuestOnFieldScreen();
  // The effect takes the position and rotation of the quest's own list entry; without an entry it
  // stays where it is.
  if (UIPanel_RunMain* field = FieldScreen())
    if (Arvelin::UISlot* entry = field->GetUIQuestScrollItem(questData); entry && _goEF) {
      _goEF->transform()->SetPositionAndRotation(entry->transform()->position(), entry->transform()->rotation());
    }
  dungeon_ui::Show(_goBase.Get(), true);
  const auto& basic = questData->BasicTable();
  const auto& text = questData->TextTable();
  // A missing table row gives an empty text, so nothing of an earlier notice remains.
  if (_Text_QuestGuide_Title)
    _Text_QuestGuide_Title->SetText(basic ? TableManager::GetLocalizeString(basic->QUEST_TITLE.view()) : std::string());
  if (_Text_QuestGuide_Text)
    _Text_QuestGuide_Text->SetText(text ? TableManager::GetLocalizeString(text->OBJECTIVE_STRKEY_01.view()) : std::string());
}

void UIPopup_QuestAccess::OnFinishEvent() { UIManager::CloseWindow<UIPopup_QuestAccess>(false); }

// Hiding the base here means the next Open shows nothing until SetUI has filled the texts.
void UIPopup_QuestAccess::Hide() {
  Arvelin::UIPopup::Hide();
  dungeon_ui::Show(_goBase.Get(), false);
  // The field screen's effect popups may show their next one.
  UIManager::SetIsUsedUIEffectEvent(false);
}

// For a quest that starts at an NPC, closing the notice reports the talk with that NPC as ended;
// other start types and an index of 0 report nothing.
void UIPopup_QuestAccess::Close(engine::AnyArgs args_) {
  if (questData && questData->BasicTable()) {
    const auto& basic = *questData->BasicTable();
    if (basic.START_TYPE == eQuestStartType::NPC && basic.START_INDEX > 0)
      if (EventManager* bus = EventManager::inst()) bus->OnTSEventNPCTalkEndEvent(basic.START_INDEX);
  }
  Arvelin::UIPopup::Close(std::move(args_));
}

// ---- templates

void RegisterQuestMessageTemplates() {
  // A page: its part-way event at 1.5 s, its end at 3 s; the notice ends at 2 s.
  RegisterAnimator(kPageAnimator, 3.0f,
                   R"({"time": 1.5, "functionName": "OnDoingEvent01"}, {"time": 3.0, "functionName": "OnFinishEvent"})");
  RegisterAnimator(kAccessAnimator, 2.0f, R"({"time": 2.0, "functionName": "OnFinishEvent"})");
  RegisterWindowTemplate<UIPopup_QuestMessage>([](engine::TemplateContext&, UIPopup_QuestMessage& p) {
    // The animation and its events sit on one object: the events reach the receiver beside it.
    if (p._ani) {
      UseAnimator(p._ani.Get(), kPageAnimator);
      p._aniEvent = p._ani->gameObject()->AddComponent<UIAnimationEvent>();
      // Kept off until SetUI draws a page, so no events fire while no talk is open.
      p._ani->SetEnabled(false);
    }
    Place(p._txtNPCName.Get(), -360.0f, -120.0f, 300.0f, 40.0f);
    Place(p._imgNPCIcon.Get(), -520.0f, -200.0f, 160.0f, 160.0f);
    Place(p._txtText.Get(), 0.0f, -220.0f, 800.0f, 120.0f);
    Place(p._btnNext.Get(), 520.0f, -300.0f, 140.0f, 60.0f);
    Place(p._btnSkip.Get(), 560.0f, 320.0f, 120.0f, 50.0f);
  });
  RegisterWindowTemplate<UIPopup_QuestAccess>([](engine::TemplateContext& t, UIPopup_QuestAccess& p) {
    // This animator stays enabled, unlike the page popup's: nothing in the class calls Play, so
    // the clip runs as the controller's default state.
    auto* animator = t.root().AddComponent<engine::Animator>();
    UseAnimator(animator, kAccessAnimator);
    p._aniEvent = t.root().AddComponent<UIAnimationEvent>();
    // With both texts as children of the base, showing or hiding the base takes them along.
    for (engine::Component* c : std::initializer_list<engine::Component*>{p._Text_QuestGuide_Title.Get(),
                                                                          p._Text_QuestGuide_Text.Get()})
      if (c && p._goBase) c->transform()->SetParent(p._goBase->transform(), false);
    Place(p._goBase.Get(), 0.0f, 200.0f, 600.0f, 120.0f);
    Place(p._Text_QuestGuide_Title.Get(), 0.0f, 30.0f, 560.0f, 40.0f);
    Place(p._Text_QuestGuide_Text.Get(), 0.0f, -20.0f, 560.0f, 40.0f);
    dungeon_ui::Show(p._goBase.Get(), false);
  });
}

}  // namespace VORN
