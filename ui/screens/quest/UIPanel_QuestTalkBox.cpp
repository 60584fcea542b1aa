#include "ui/screens/quest/UIPanel_QuestTalkBox.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Templates.h"
#include "framework/BaseSoundManager.h"
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "rx/MainThreadScheduler.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/GameServices.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterResourceTable.h"
#include "tables/gen/cNPCBasicTable.h"
#include "tables/gen/cQuestPlayTalkTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"
#include "ui/hud/control/UIEntry_PawnList.h"
#include "ui/hud/floating/UISystem_Floating.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/screens/dungeon/DungeonWidgets.h"
#include "ui/screens/quest/QuestTalkRules.h"

namespace VORN {

namespace quest_talk_types {
VORN_REGISTER_TYPE(UIPanel_QuestTalkBox)
}  // namespace quest_talk_types

namespace quest_local_TalkBox {

std::shared_ptr<tbl::cAssetTable_Record> AssetRow(const std::string& key) {
  std::shared_ptr<tbl::cAssetTable_Record> row;
  if (const auto* assets = TableManager::assetTable(); assets && !key.empty()) assets->TryGetRecord(key, row);
  return row;
}

template <class Table, class Key>
auto RowOf(const Table* table, Key key) {
  typename Table::RecordPtr row;
  if (table) table->TryGetRecord(typename Table::Key(key), row);
  return row;
}

}  // namespace quest_local_TalkBox
using namespace quest_local_TalkBox;

void UIPanel_QuestTalkBox::DeclareFields(engine::WidgetFields<UIPanel_QuestTalkBox>& f) {
  using P = UIPanel_QuestTalkBox;
  f.Field("_talkList", &P::_talkList,
          std::function<UIEntry_TalkList*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                auto* list = t.Child(path)->AddComponent<UIEntry_TalkList>();
                engine::TemplateContext sub(path, *list->gameObject());
                UIEntry_TalkList::BuildParts(sub, *list);
                return list;
              }));
  f.Field("_btnNext", &P::_btnNext);
  f.Field("_btnSkip", &P::_btnSkip);
  f.Field("_imgNPCIcon", &P::_imgNPCIcon);
  f.Field("_txtNPCName", &P::_txtNPCName);
  f.Field("_txtText", &P::_txtText);
  f.Field("_parentChoice", &P::_parentChoice);
  f.Field("_txtQuestions", &P::_txtQuestions);
  f.Field("_btnQuestions", &P::_btnQuestions);
  f.Field("_goSelectQuestions", &P::_goSelectQuestions);
}

void UIPanel_QuestTalkBox::Awake() {
  Arvelin::UIPanel::Awake();
  engine::Ref<UIPanel_QuestTalkBox> self(this);
  const auto next = [self](int32_t slot) {
    return [self, slot] {
      if (self) self->OnClick_Next(slot);
    };
  };
  dungeon_ui::Click(_btnNext.Get(), next(0));
  for (int32_t i = 0; i < 3; ++i) dungeon_ui::Click(_btnQuestions[static_cast<size_t>(i)].Get(), next(i + 1));
  dungeon_ui::Click(_btnSkip.Get(), [self] {
    if (self) self->OnClick_Skip();
  });
}

void UIPanel_QuestTalkBox::OnDestroy() {
  _action = nullptr;
  _setAction = nullptr;
  _persuadeSkip = nullptr;
  _questData.reset();
  _talkTable.reset();
  _characterPawn = nullptr;
  StopAllRoutines();
  _corSkipWait = {};
  StopHideChoiceEF();
  Arvelin::UIPanel::OnDestroy();
}

bool UIPanel_QuestTalkBox::ReadHead(const engine::AnyList& args, Head& head) {
  if (args.empty()) return false;
  cQuestDatas::QuestTalkBoxArgs record;
  if (args[0].TryGet(record)) {
    head = {record.type, record.row, record.npc};
    return true;
  }
  if (!args[0].TryGet(head.type)) return false;
  if (args.size() > 1) args[1].TryGet(head.row);
  if (args.size() > 2) args[2].TryGet(head.pawn);
  return true;
}

VORN_OPEN_SHAPE(UIPanel_QuestTalkBox,
                OneOf<Args<cQuestDatas::QuestTalkBoxArgs, Opt<InteractionFunctionList>>, Args<eTalkType, Opt<std::shared_ptr<tbl::cQuestPlayTalkTable_Record>>, Opt<engine::Ref<CharacterPawn>>, Opt<Either<STATE, std::function<void()>, InteractionFunctionList>>, Opt<Either<std::shared_ptr<cQuestData>, std::function<void()>>>, Opt<cQuestDatas::TalkEndAction>>>)
void UIPanel_QuestTalkBox::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(args_);
  if (!args_ || args_->empty()) return;
  const engine::AnyList& args = *args_;
  Head head;
  if (!ReadHead(args, head)) return;
  _talkType = head.type;
  _talkTable = head.row;
  _characterPawn = head.pawn;
  _action = nullptr;
  _setAction = nullptr;
  _blockingBack = false;
  _blockingSkip = false;
  StopSkipGuard();
  if (EventManager* bus = EventManager::inst()) bus->OnInputPickingUpdateTarget(nullptr);
  dungeon_ui::Show(_talkList.Get(), false);
  _clickBtnTimer = engine::Time::time() + kNextDelay;

  cQuestDatas::QuestTalkBoxArgs record;
  const bool asRecord = args[0].TryGet(record);
  switch (_talkType) {
    case eTalkType::QUEST:
      _cameraViewFunction = true;
      _state = STATE::None;
      _questData.reset();
      if (asRecord) {
        _state = record.stage;
        _questData = record.quest;
        _action = record.action;
      } else {
        if (args.size() > 3) args[3].TryGet(_state);
        if (args.size() > 4) args[4].TryGet(_questData);
        if (args.size() > 5) args[5].TryGet(_action);
      }
      break;
    case eTalkType::INTERACTION: {
      _cameraViewFunction = true;
      _blockingSkip = true;
      _corSkipWait = StartRoutine(WaitActiveSkip());
      // The record form carries the services after it; the plain form at 3.
      const size_t at = asRecord ? 1 : 3;
      InteractionFunctionList services;
      if (args.size() > at) args[at].TryGet(services);
      if (services.size() == 1) {
        _setAction = services.front() ? services.front()->action : nullptr;
      } else if (services.size() > 1) {
        dungeon_ui::Show(_talkList.Get(), true);
        if (_talkList) _talkList->Setup(engine::AnyList{engine::Any(services)});
      } else {
        _setAction = [] { UIManager::CloseWindow<UIPanel_QuestTalkBox>(false); };
      }
      break;
    }
    case eTalkType::PERSUADE:
      _cameraViewFunction = false;
      _persuadeSkip = nullptr;
      if (args.size() > 3) args[3].TryGet(_setAction);
      if (args.size() > 4) args[4].TryGet(_persuadeSkip);
      _blockingBack = true;
      break;
    case eTalkType::NORMALTALK:
      _cameraViewFunction = true;
      break;
  }
  SetUI(0);
}

void UIPanel_QuestTalkBox::Setup(engine::AnyArgs args_) {
  if (!args_ || args_->empty()) return;
  const engine::AnyList& args = *args_;
  Head head;
  if (!ReadHead(args, head)) return;
  _talkType = head.type;
  _talkTable = head.row;
  _characterPawn = head.pawn;
  _action = nullptr;
  _setAction = nullptr;
  if (_talkType == eTalkType::PERSUADE) {
    if (args.size() > 3) args[3].TryGet(_setAction);
    if (args.size() > 4) args[4].TryGet(_persuadeSkip);
  }
  dungeon_ui::Show(_talkList.Get(), false);
  _clickBtnTimer = engine::Time::time() + kNextDelay;
  if (_talkType == eTalkType::PERSUADE) _blockingBack = true;
  if (_talkType == eTalkType::NORMALTALK) _cameraViewFunction = true;
  SetUI(0);
}

void UIPanel_QuestTalkBox::Close(engine::AnyArgs args_) {
  if (_talkType == eTalkType::QUEST) {
    StopHideChoiceEF();
    Arvelin::BaseSoundManager::StopVoice();
    // A registration talk closed from outside (a hit, the death screen)
    // still registers; a talk that ended by Next or Skip has told already.
    if (!_isDoingNext && _action && _state == STATE::RegistTalk && _talkTable) {
      const auto action = _action;
      const auto row = _talkTable;
      action(STATE::RegistTalk, _questData, row->TALK_GROUP_INDEX, row->TALK_STEP + 1, _characterPawn);
    }
  }
  StopSkipGuard();
  Arvelin::UIPanel::Close(std::move(args_));
}

void UIPanel_QuestTalkBox::Back(engine::AnyArgs args_) {
  if ((_talkType == eTalkType::INTERACTION || _talkType == eTalkType::PERSUADE) && _blockingBack) return;
  Arvelin::UIPanel::Back(std::move(args_));
}

void UIPanel_QuestTalkBox::StopSkipGuard() {
  if (_corSkipWait) StopRoutine(_corSkipWait);
  _corSkipWait = {};
}

engine::Routine UIPanel_QuestTalkBox::WaitActiveSkip() {
  co_await engine::WaitForSeconds{kNextDelay};
  _blockingSkip = false;
}

void UIPanel_QuestTalkBox::StopHideChoiceEF() { _disposable.Dispose(); }

void UIPanel_QuestTalkBox::PlayVoice(const std::string& assetKey) {
  if (assetKey.empty()) return;
  const auto asset = AssetRow(assetKey);
  if (!asset) {
    MyDebug::LogError("UIPanel_QuestTalkBox.SetUI : Not find assetTable : " + assetKey);
    return;
  }
  GameServices::Sound().PlayVoice(std::string(asset->ASSET_NAME), false);
}

void UIPanel_QuestTalkBox::SetUI(int32_t selectedSlot) {
  if (!_talkTable) return;
  const tbl::cQuestPlayTalkTable_Record& row = *_talkTable;
  const quest_talk::PageLine line = quest_talk::PageLineOf(row, selectedSlot);
  if (selectedSlot == 0) {
    StopHideChoiceEF();
    if (_txtText) _txtText->SetText(TableManager::GetLocalizeString(line.textKey));
    PlayVoice(line.voiceKey);
    const bool question = quest_talk::IsQuestionPage(row);
    dungeon_ui::Show(_btnNext.Get(), !question);
    dungeon_ui::Show(_btnSkip.Get(), !question);
    dungeon_ui::Show(_parentChoice.Get(), question);
    if (question) {
      const std::vector<std::string> options = quest_talk::OptionKeys(row);
      for (size_t i = 0; i < 3; ++i) {
        dungeon_ui::Show(_goSelectQuestions[i].Get(), false);
        if (_btnQuestions[i]) _btnQuestions[i]->SetInteractable(true);
        // The first option is always offered; the others when they have a text.
        const bool offered = i == 0 || !options[i].empty();
        dungeon_ui::Show(_btnQuestions[i].Get(), offered);
        if (offered && _txtQuestions[i]) _txtQuestions[i]->SetStringKey(options[i]);
      }
    }
  } else if (selectedSlot >= 1 && selectedSlot <= 3) {
    const auto k = static_cast<size_t>(selectedSlot - 1);
    dungeon_ui::Show(_goSelectQuestions[k].Get(), true);
    dungeon_ui::Show(_btnNext.Get(), true);
    dungeon_ui::Show(_btnSkip.Get(), true);
    for (auto& button : _btnQuestions)
      if (button) button->SetInteractable(false);
    engine::Ref<UIPanel_QuestTalkBox> self(this);
    _disposable = rx::Timer(static_cast<float>(Consts::TIME_SPAN_100_MSEC.TotalSeconds())).Subscribe([self](int64_t) {
      if (self) dungeon_ui::Show(self->_parentChoice.Get(), false);
    });
    if (_txtText) _txtText->SetText(TableManager::GetLocalizeString(line.textKey));
    PlayVoice(line.voiceKey);
  }
  ShowSpeaker();
  if (UISystem_Floating* floating = UISystem_Floating::Instance()) floating->HideCanvas();
  _isDoingNext = false;
  if (_cameraViewFunction)
    if (EventManager* bus = EventManager::inst()) bus->OnNpcViewModeCamera(_characterPawn, _talkTable);
}

void UIPanel_QuestTalkBox::ShowSpeaker() {
  const tbl::cQuestPlayTalkTable_Record& row = *_talkTable;
  std::string name;
  std::string portrait;
  if (const auto npc = RowOf(TableManager::npcBasicTable(), row.NPC_INDEX)) {
    name = TableManager::GetLocalizeString(npc->NPC_NAME_STRKEY.view());
    portrait = std::string(npc->TALK_IMAGE_ASSETKEY);
  } else if (_characterPawn) {
    // The talk's own pawn speaks (the hero in a persuasion talk).
    const int64_t index = _characterPawn->TableIndex();
    if (const auto hero = RowOf(TableManager::characterBasicTable(), index))
      name = TableManager::GetLocalizeString(hero->CHARACTER_NAME_STRKEY.view());
    if (const auto look = RowOf(TableManager::characterResourceTable(), index))
      portrait = std::string(look->IMAGE_ASSETKEY);
  }
  if (_txtNPCName) _txtNPCName->SetText(std::move(name));
  const auto asset = AssetRow(portrait);
  if (!asset) return;
  engine::Ref<Arvelin::UIImage> icon(_imgNPCIcon.Get());
  _portraitLoad = UIManager::LoadAsset<engine::Sprite>(std::string(asset->ASSET_NAME),
                                                       std::function<void(engine::Sprite*)>([icon](engine::Sprite* s) {
                                                         if (!icon || !s) return;
                                                         icon->SetSprite(s);
                                                         dungeon_ui::Show(icon.Get(), true);
                                                       }));
}

void UIPanel_QuestTalkBox::OnClick_Next(int32_t selectedSlot) {
  if (_talkType == eTalkType::PERSUADE && _blockingSkip) return;
  if (_isDoingNext || !_talkTable) return;
  const float now = engine::Time::time();
  if (now < _clickBtnTimer) return;
  _clickBtnTimer = now + kNextDelay;
  _isDoingNext = true;
  const int64_t group = _talkTable->TALK_GROUP_INDEX;
  const int32_t step = _talkTable->TALK_STEP;
  if (selectedSlot >= 1 && selectedSlot <= 3) {
    // An answer is keyed by its quest: a talk without one keeps nothing.
    DataManager* dm = DataManager::inst();
    if (_questData && dm) dm->QuestDatas().AddTalkAnswer(_questData->Index(), static_cast<uint8_t>(selectedSlot));
  }
  if (step == INT32_MAX) {
    OnEndEvent(group, step, false);
    return;
  }
  if (auto next = quest_talk::FindTalkRow(group, step + 1)) {
    _talkTable = std::move(next);
    SetUI(selectedSlot);
    return;
  }
  OnEndEvent(group, step + 1, false);
}

void UIPanel_QuestTalkBox::OnClick_Skip() {
  if (_blockingSkip) return;
  if (_talkType == eTalkType::PERSUADE) {
    _blockingSkip = true;
    if (const auto skip = _persuadeSkip) skip();
    RaiseTalkEnd();
    return;
  }
  if (!_talkTable) {
    UIManager::CloseWindow<UIPanel_QuestTalkBox>(false);
    return;
  }
  const int64_t group = _talkTable->TALK_GROUP_INDEX;
  quest_talk::SkipStop stop = quest_talk::SkipWalk(group, _talkTable->TALK_STEP, quest_talk::FindTalkRow);
  if (stop.row) {
    _talkTable = std::move(stop.row);
    SetUI(0);
    return;
  }
  _talkTable.reset();
  OnEndEvent(group, stop.missingStep, true);
}

void UIPanel_QuestTalkBox::RaiseTalkEnd() {
  if (EventManager* bus = EventManager::inst()) bus->OnTSEventPawnTalkEndEvent(_characterPawn);
}

void UIPanel_QuestTalkBox::OnEndEvent(int64_t talkGroupIndex, int32_t talkStep, bool isSkip) {
  switch (_talkType) {
    case eTalkType::QUEST:
      if (_action) {
        // Kept before closing: the callback may open the next talk here.
        const auto action = _action;
        const auto quest = _questData;
        const auto stage = _state;
        const auto pawn = _characterPawn;
        UIManager::CloseWindow<UIPanel_QuestTalkBox>(false);
        action(stage, quest, talkGroupIndex, talkStep, pawn);
      } else {
        RaiseTalkEnd();
      }
      break;
    case eTalkType::INTERACTION:
      if (const auto act = _setAction) act();
      RaiseTalkEnd();
      if (isSkip) UIManager::CloseWindow<UIPanel_QuestTalkBox>(false);
      break;
    case eTalkType::PERSUADE:
      if (const auto act = _setAction) act();
      RaiseTalkEnd();
      break;
    case eTalkType::NORMALTALK:
      UIManager::CloseWindow<UIPanel_QuestTalkBox>(false);
      RaiseTalkEnd();
      break;
  }
}

void RegisterQuestTalkTemplates() {
  RegisterWindowTemplate<UIPanel_QuestTalkBox>([](engine::TemplateContext&, UIPanel_QuestTalkBox& p) {
    Place(p._txtNPCName.Get(), -360.0f, -120.0f, 300.0f, 40.0f);
    Place(p._imgNPCIcon.Get(), -520.0f, -200.0f, 160.0f, 160.0f);
    Place(p._txtText.Get(), 0.0f, -220.0f, 800.0f, 120.0f);
    Place(p._btnNext.Get(), 520.0f, -300.0f, 140.0f, 60.0f);
    Place(p._btnSkip.Get(), 560.0f, 320.0f, 120.0f, 50.0f);
    Place(p._talkList.Get(), 420.0f, 0.0f, 300.0f, 300.0f);
    Place(p._parentChoice.Get(), 420.0f, 0.0f, 400.0f, 300.0f);
    if (p._talkList)
      for (size_t i = 0; i < p._talkList->_talkListOptions.size(); ++i)
        if (auto* slot = p._talkList->_talkListOptions[i].Get()) {
          Place(slot, 0.0f, 100.0f - 70.0f * static_cast<float>(i), 280.0f, 60.0f);
          Place(slot->_btnTalkActive.Get(), 0.0f, 0.0f, 280.0f, 60.0f);
        }
    // The options sit in the option group, each with its text and mark on it.
    for (size_t i = 0; i < 3; ++i) {
      Arvelin::UIButton* button = p._btnQuestions[i].Get();
      if (!button || !p._parentChoice) continue;
      button->transform()->SetParent(p._parentChoice->transform(), false);
      Place(button, 0.0f, 90.0f - 90.0f * static_cast<float>(i), 380.0f, 80.0f);
      for (engine::Component* c :
           std::initializer_list<engine::Component*>{p._txtQuestions[i].Get(), p._goSelectQuestions[i].Get()})
        if (c) c->transform()->SetParent(button->transform(), false);
      Place(p._txtQuestions[i].Get(), 0.0f, 0.0f, 360.0f, 60.0f);
      Place(p._goSelectQuestions[i].Get(), 0.0f, 0.0f, 380.0f, 80.0f);
      dungeon_ui::Show(p._goSelectQuestions[i].Get(), false);
    }
    dungeon_ui::Show(p._parentChoice.Get(), false);
    dungeon_ui::Show(p._talkList.Get(), false);
  });
}

}  // namespace VORN
