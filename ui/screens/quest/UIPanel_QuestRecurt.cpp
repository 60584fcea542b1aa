#include "ui/screens/quest/UIPanel_QuestRecurt.h"

#include <span>
#include <utility>

#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "runtime/IntroSort.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cNPCBasicTable.h"
#include "tables/gen/cQuestAcquireTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/screens/dungeon/DungeonWidgets.h"
#include "ui/screens/quest/QuestLogRules.h"
#include "ui/screens/quest/UIPopup_QuestRecrutInfo.h"

namespace VORN {

namespace quest_recruit_board_types {
VORN_REGISTER_TYPE(UISlot_QuestRecrut)
VORN_REGISTER_TYPE(UIEntry_RecrutList)
VORN_REGISTER_TYPE(UIPanel_QuestRecurt)
}  // namespace quest_recruit_board_types

namespace quest_local_RecruitBoard {

using RecruitState = cQuestData::E_QUEST_STATE;
constexpr const char* kRecruitCard = "UISlot_QuestRecrut";

RecruitState FirstState(const UISlot_QuestRecrut::SetupArgs& a) {
  return a.QuestList.empty() || !a.QuestList.front() ? RecruitState::QUEST_NONE : a.QuestList.front()->State();
}
RecruitState LastState(const UISlot_QuestRecrut::SetupArgs& a) {
  return a.QuestList.empty() || !a.QuestList.back() ? RecruitState::QUEST_NONE : a.QuestList.back()->State();
}

}  // namespace quest_local_RecruitBoard
using namespace quest_local_RecruitBoard;

// --- Rules ----------------------------------------------------------------------

namespace recruit_board {

std::string LockText(int32_t familyLevel, int64_t precedeQuest, const std::string& precedeName) {
  if (familyLevel >= 10000) return TableManager::GetLocalizeString("ERRMSG_DUNGEON_NOT_OPEN_MENU");
  if (familyLevel >= 1 && precedeQuest >= 1)
    return dungeon_ui::Localized("Scout_Lock_LevelQuest_Text", {familyLevel, precedeName});
  if (precedeQuest >= 1) return dungeon_ui::Localized("Scout_Lock_Quest_Text", {precedeName});
  if (familyLevel >= 1) return dungeon_ui::Localized("Scout_Lock_Level_Text", {familyLevel});
  return {};
}

std::vector<UISlot_QuestRecrut::SetupArgs> GroupByCharacter(const std::vector<std::shared_ptr<cQuestData>>& scoutQuests,
                                                           int64_t mapIndex) {
  std::vector<UISlot_QuestRecrut::SetupArgs> cards;
  for (const auto& quest : scoutQuests) {
    if (!quest || !quest->BasicTable() || quest->MapIndex() != mapIndex) continue;
    const int64_t npc = quest->BasicTable()->SCOUT_NPC_INDEX;
    auto card = std::find_if(cards.begin(), cards.end(), [npc](const auto& c) { return c.NpcIndex == npc; });
    if (card == cards.end()) card = cards.insert(cards.end(), UISlot_QuestRecrut::SetupArgs{npc, {}});
    card->QuestList.push_back(quest);
  }
  // Finished chains last; among the rest, closed chains after open ones.
  runtime::IntroSort(std::span(cards), [](const UISlot_QuestRecrut::SetupArgs& a, const UISlot_QuestRecrut::SetupArgs& b) {
    const bool aDone = LastState(a) == RecruitState::QUEST_COMPLETE, bDone = LastState(b) == RecruitState::QUEST_COMPLETE;
    if (aDone != bDone) return aDone ? 1 : -1;
    const bool aShut = FirstState(a) == RecruitState::QUEST_NONE, bShut = FirstState(b) == RecruitState::QUEST_NONE;
    if (aShut != bShut) return aShut ? 1 : -1;
    return 0;
  });
  return cards;
}

}  // namespace recruit_board

// --- A card -----------------------------------------------------------------------

void UISlot_QuestRecrut::DeclareFields(engine::WidgetFields<UISlot_QuestRecrut>& f) {
  using S = UISlot_QuestRecrut;
  f.Field("_NPCBtn", &S::_NPCBtn);
  f.Field("_NPCchar", &S::_NPCchar);
  f.Field("_npcJobIcon", &S::_npcJobIcon);
  f.Field("_NPCName", &S::_NPCName);
  f.Field("_NPCQuestplayCount", &S::_NPCQuestplayCount);
  f.Field("Icon_Alram", &S::Icon_Alram);
  f.Field("_goLock", &S::_goLock);
  f.Field("_goGet", &S::_goGet);
  f.Field("_lockText", &S::_lockText);
}

void UISlot_QuestRecrut::OnEnable() {
  Arvelin::UISlot::OnEnable();
  if (_wired) return;
  _wired = true;
  engine::Ref<UISlot_QuestRecrut> self(this);
  dungeon_ui::Click(_NPCBtn.Get(), [self] {
    // A closed chain's card takes no tap.
    if (!self || FirstState(self->_args) == RecruitState::QUEST_NONE) return;
    UIManager::OpenWindow<UIPopup_QuestRecrutInfo>(engine::AnyList{engine::Any(self->_args)});
  });
}

void UISlot_QuestRecrut::Setup(const engine::AnyArgs& args_) {
  SetupArgs args;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(args)) return;
  _args = std::move(args);
  SetUI();
}

void UISlot_QuestRecrut::SetUI() {
  _data.reset();
  if (const auto* npcs = TableManager::npcBasicTable()) npcs->TryGetRecord(tbl::cNPCBasicTable_Key(_args.NpcIndex), _data);
  dungeon_ui::Show(_NPCchar.Get(), false);
  if (_data) {
    dungeon_ui::Label(_NPCName.Get(), TableManager::GetLocalizeString(_data->NPC_NAME_STRKEY.view()));
    const std::string key(_data->TALK_IMAGE_ASSETKEY.view());
    _table.reset();
    if (const auto* assets = TableManager::assetTable(); assets && !key.empty()) assets->TryGetRecord(key, _table);
    if (_table) {
      engine::Ref<UISlot_QuestRecrut> self(this);
      const std::string wanted(_table->ASSET_NAME.view());
      UIManager::LoadAsset<engine::Sprite>(wanted, std::function<void(engine::Sprite*)>([self, wanted](engine::Sprite* s) {
                                             // A recycled card shows another character by now.
                                             if (!self || !s || !self->_table || self->_table->ASSET_NAME.view() != wanted)
                                               return;
                                             if (self->_NPCchar) self->_NPCchar->SetSprite(s);
                                             dungeon_ui::Show(self->_NPCchar.Get(), true);
                                           }));
    } else {
      MyDebug::LogError("Not Find AssetTable : AssetKey : " + key);
    }
    const eJobType job = _data->JOB_TYPE;
    dungeon_ui::Show(_npcJobIcon.Get(), job != eJobType::NONE);
    if (job != eJobType::NONE) {
      engine::Ref<Arvelin::UIImage> icon(_npcJobIcon.Get());
      _jobIconLoad = UIManagerSprites::LoadJobIcon(job, [icon](engine::Sprite* s) {
        if (icon && s) icon->SetSprite(s);
      });
    }
  }
  int32_t complete = 0;
  for (const auto& quest : _args.QuestList)
    if (quest && quest->State() == RecruitState::QUEST_COMPLETE) ++complete;
  const auto total = static_cast<int32_t>(_args.QuestList.size());
  dungeon_ui::Label(_NPCQuestplayCount.Get(), runtime::Format("{0}/{1}", {complete, total}));
  dungeon_ui::Show(_goGet.Get(), total > 0 && complete == total);
  if (FirstState(_args) != RecruitState::QUEST_NONE) {
    dungeon_ui::Show(_goLock.Get(), false);
    return;
  }
  dungeon_ui::Show(_goLock.Get(), true);
  const auto& first = _args.QuestList.empty() ? nullptr : _args.QuestList.front();
  const auto& acquire = first ? first->AcquireTable() : nullptr;
  if (!acquire) return;
  std::string precedeName;
  if (acquire->PRECEDE_QUEST_01 >= 1)
    if (DataManager* dm = DataManager::inst())
      if (const auto precede = dm->QuestDatas().GetQuestData(acquire->PRECEDE_QUEST_01))
        precedeName = precede->GetQuestTypeAndName();
  std::string text = recruit_board::LockText(acquire->FAMILY_LEVEL, acquire->PRECEDE_QUEST_01, precedeName);
  if (!text.empty()) dungeon_ui::Label(_lockText.Get(), std::move(text));
}

// --- The card list ------------------------------------------------------------------

void UIEntry_RecrutList::DeclareFields(engine::WidgetFields<UIEntry_RecrutList>& f) {
  using L = UIEntry_RecrutList;
  f.Field("_btnPrevCity", &L::_btnPrevCity);
  f.Field("_btnNextCity", &L::_btnNextCity);
  f.Field("_CityName", &L::_CityName);
  f.Field("_DailyCount", &L::_DailyCount);
}

void UIEntry_RecrutList::OnEnable() {
  UILoopHorizontalScrollRect::OnEnable();
  if (_wired) return;
  _wired = true;
  engine::Ref<UIEntry_RecrutList> self(this);
  dungeon_ui::Click(_btnPrevCity.Get(), [self] {
    if (self && self->SetHasQuestMapListIndex(self->_curMainMapListIndex, false) == quest_log::WalkStop::Found)
      self->UpdateUI();
  });
  dungeon_ui::Click(_btnNextCity.Get(), [self] {
    if (!self) return;
    const auto stop = self->SetHasQuestMapListIndex(self->_curMainMapListIndex, true);
    if (stop == quest_log::WalkStop::Found) self->UpdateUI();
    // Without a city of recruit quests anywhere nothing is locked: the arrow does nothing.
    else if (stop == quest_log::WalkStop::Locked) Utils::OpenMsg("UI_QUEST_AREALOCK_MESSAGE");
  });
}

void UIEntry_RecrutList::Setup(int64_t curMapIndex) {
  _curMapIndex = quest_log::CityOfMap(curMapIndex);
  _curMainMapListIndex = quest_log::CityPosition(_curMapIndex);
  if (IsHasQuestToMap(_curMapIndex) != 0) SetHasQuestMapListIndex(_curMainMapListIndex, false);
  UpdateUI();
  dungeon_ui::Show(_DailyCount.Get(), false);
}

int32_t UIEntry_RecrutList::IsHasQuestToMap(int64_t mapIndex) const {
  return static_cast<int32_t>(quest_log::TestCity(eQuestType::SCOUT, mapIndex));
}

quest_log::WalkStop UIEntry_RecrutList::SetHasQuestMapListIndex(int32_t MainMapListIndex, bool isAdd) {
  const auto found = quest_log::StepCity(eQuestType::SCOUT, MainMapListIndex, isAdd);
  if (found.stop != quest_log::WalkStop::Found) return found.stop;
  _curMainMapListIndex = found.position;
  _curMapIndex = found.city;
  return found.stop;
}

void UIEntry_RecrutList::UpdateUI() {
  if (auto name = quest_log::CityName(_curMapIndex)) dungeon_ui::Label(_CityName.Get(), std::move(*name));
  DataManager* dm = DataManager::inst();
  std::vector<Row> rows;
  if (dm)
    for (auto& card : recruit_board::GroupByCharacter(dm->QuestDatas().GetQuestByTypeList(eQuestType::SCOUT), _curMapIndex))
      rows.push_back(Row{engine::Any(std::move(card))});
  InitItemSetupArguments(rows);
}

// --- The panel ------------------------------------------------------------------------

void UIPanel_QuestRecurt::DeclareFields(engine::WidgetFields<UIPanel_QuestRecurt>& f) {
  using P = UIPanel_QuestRecurt;
  f.Field("_btnBack", &P::_btnBack);
  f.Field("_btnHome", &P::_btnHome);
  LoopListField(f, "_recruitList", &P::_recruitList, {kRecruitCard, {900.0f, 420.0f}, LoopScrollRectDirection::Horizontal, 10.0f});
}

void UIPanel_QuestRecurt::OnEnable() {
  UIPanel_Active::OnEnable();
  if (_wired) return;
  _wired = true;
  dungeon_ui::Click(_btnBack.Get(), [] { Arvelin::BaseUIManager::CloseWindow<UIPanel_QuestRecurt>(false); });
  dungeon_ui::Click(_btnHome.Get(), [] { UIManager::CloseWindowToHome(false); });
}

VORN_OPEN_SHAPE(UIPanel_QuestRecurt, Args<>)
void UIPanel_QuestRecurt::Open(engine::AnyArgs args_) {
  UIPanel_Active::Open(std::move(args_));
  DataManager* dm = DataManager::inst();
  if (_recruitList && dm) _recruitList->Setup(dm->curMapIndex());
}

void RegisterQuestRecruitBoardTemplates() {
  engine::Templates::RegisterDefault<UISlot_QuestRecrut>({}, [](engine::TemplateContext& t, UISlot_QuestRecrut& s) {
    SizeCell(t, 200.0f, 400.0f);
    Place(s._NPCBtn.Get(), 0.0f, 0.0f, 200.0f, 400.0f);
    // The card's parts sit on its button, so that a tap on them is the button's.
    for (engine::Component* part : std::initializer_list<engine::Component*>{
             s._NPCchar.Get(), s._npcJobIcon.Get(), s._NPCName.Get(), s._NPCQuestplayCount.Get(), s.Icon_Alram.Get(),
             s._goLock.Get(), s._goGet.Get(), s._lockText.Get()})
      if (part && s._NPCBtn) part->transform()->SetParent(s._NPCBtn->transform(), false);
    if (s._lockText && s._goLock) s._lockText->transform()->SetParent(s._goLock->transform(), false);
    dungeon_ui::Show(s._goLock.Get(), false);
    dungeon_ui::Show(s._goGet.Get(), false);
  });
  RegisterWindowTemplate<UIPanel_QuestRecurt>([](engine::TemplateContext& t, UIPanel_QuestRecurt& p) {
    Place(p._btnBack.Get(), -600.0f, 330.0f, 60.0f, 60.0f);
    Place(p._btnHome.Get(), 600.0f, 330.0f, 60.0f, 60.0f);
    Place(p._recruitList.Get(), 0.0f, -40.0f, 900.0f, 420.0f);
    if (UIEntry_RecrutList* cards = p._recruitList.Get()) {
      // The arrows and the city's name sit above the cards, on the panel.
      for (engine::Component* part : std::initializer_list<engine::Component*>{
               cards->_btnPrevCity.Get(), cards->_btnNextCity.Get(), cards->_CityName.Get(), cards->_DailyCount.Get()})
        if (part) part->transform()->SetParent(t.root().transform(), false);
      Place(cards->_btnPrevCity.Get(), -300.0f, 250.0f, 60.0f, 60.0f);
      Place(cards->_CityName.Get(), 0.0f, 250.0f, 300.0f, 50.0f);
      Place(cards->_btnNextCity.Get(), 300.0f, 250.0f, 60.0f, 60.0f);
      Place(cards->_DailyCount.Get(), 450.0f, 250.0f, 150.0f, 50.0f);
    }
  });
}

}  // namespace VORN
