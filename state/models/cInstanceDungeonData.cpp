/*
 * Holds the state of instance dungeons: the table rows of the selected dungeon, the progress and
 * result of the current run, and the dungeons already cleared. SetInstanceData selects the rows
 * that the property getters, the full-party check and the trigger read. The RecvPkt methods store
 * what the server reports, and those for state, result and mob kills then raise events on the bus.
 * A run's figures gather in ResultInstanceData, which is emptied on WAIT and gets its contribution
 * totals on CLEAR. The entry checks stand apart from this: they look up rows by the index they are
 * given and show the reason for a refusal.
 */
#include "state/models/cInstanceDungeonData.h"

#include <string>
#include <utility>

#include "engine/Time.h"
#include "framework/MyDebug.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Numbers.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/StateHelpers.h"
#include "state/cBasePawnData.h"
#include "state/models/ModelServices.h"
#include "state/models/cPartyData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cDungeonResourceTable.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cInstanceDungeonTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

using namespace statedetail;
namespace C2S = NetPacket::C2S;

namespace {

// The fallback serves both cases: the table is not there, or it lacks the key.
int32_t DungeonSystemInt(const char* key, int32_t fallback) {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetInt32(key, fallback) : fallback;
}

std::string Localize(std::string_view key, std::initializer_list<runtime::FormatArg> args = {}) {
  return TableManager::GetLocalizeString(key, args);
}

// The dungeon popups: one middle button that closes them.
void OpenDungeonPopup(std::string contents) {
  DialogSetup setup;
  setup.title = Localize("UI_POPUP_DUNGEON_NOTIFICATION_TOP");
  setup.contents = std::move(contents);
  setup.buttonType = eDialogButtonType::MiddleButton;
  setup.buttonTexts = {Localize("UI_POPUP_DUNGEON_CHECK_BUTTON")};
  // Closes the same Common window that the popup is opened in below.
  setup.onClickAction = [](eDialogButtonType) { Utils::Popups().CloseDialog(eDialogWindow::Common); };
  Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(setup));
}

void OpenDungeonMessage(std::string_view key) { Utils::OpenMsg(key); }

// Points into DataManager's own party data, so callers must not keep or free it; null while there
// is no DataManager.
cPartyData* DungeonParty() {
  auto* dm = DataManager::inst();
  return dm ? &dm->PartyData() : nullptr;
}

}  // namespace

// --- ResultInfo -----------------------------------------------------------------

void cInstanceDungeonData::ResultInfo::Init() {
  // ResultType starts as SUCCESS, so that value alone does not show that a result packet has
  // arrived.
  IsResultTSAction = false;
  ResultType = eNetInstanceResult::SUCCESS;
  InGameStartTime = 0.0f;
  InGameEndTime = 0.0f;
  Basic.clear();
  RewardChoice.reset();
  TotalAtk = 0;
  TotalDef = 0;
  TotalHeal = 0;
  contributionInfos.clear();
}

// --- Properties and set-up ---------------------------------------------------------

cInstanceDungeonData::cInstanceDungeonData() = default;

int64_t cInstanceDungeonData::InstanceIndex() const { return _instanceTable ? _instanceTable->INSTANCE_INDEX : 0; }

eNetMapDifficulty cInstanceDungeonData::Difficulty() const {
  return _instanceTable ? _instanceTable->DIFFICULTY_TYPE : eNetMapDifficulty::NONE;
}

// True when the party has at least the dungeon's maximum number of families. A maximum below 2
// gives false whatever the party: with 4 a party of 4 passes and one of 3 fails, while with 1 even
// a full party fails.
bool cInstanceDungeonData::IsDungeonFullParty() const {
  if (!_instanceTable || !_dungeonTable) return false;
  const int32_t required = _instanceTable->REQUIRE_FAMILY_MAX;
  const auto* party = DungeonParty();
  return required >= 2 && party && static_cast<int64_t>(party->PartyMemberInfos().size()) >= required;
}

// Needs the tables loaded first, as it picks the first dungeon row and the quest that opens it.
void cInstanceDungeonData::InitDungeon() {
  FirstDungeonTable.reset();
  FirstOpenQuestTable.reset();
  detail::ForEachRow(TableManager::InstanceDungeonTable(), [this](const auto& row) {
    // The loop visits the remaining rows too, so this test is what keeps the first one.
    if (!FirstDungeonTable) FirstDungeonTable = row;
  });
  // A quest index of 0 means the dungeon asks for no quest, and FirstOpenQuestTable stays empty.
  if (FirstDungeonTable && FirstDungeonTable->REQUIRE_QUEST_INDEX_01 > 0)
    FirstOpenQuestTable = detail::Row(TableManager::questBasicTable(), FirstDungeonTable->REQUIRE_QUEST_INDEX_01);
  PartyList.clear();
  ReflashPartyListCount = DungeonSystemInt("DUNGEON_PARTYDUNGEON_REFRESH_QUANTITY", 0);
}

// Resets the selection and the run's progress. The result data, the clear lists, the party list
// and the rows found by InitDungeon are left as they are.
void cInstanceDungeonData::Clear() {
  _isSendSkipCutScene = false;
  ReflashPartyListInfoTime = 0.0f;
  InstanceState = eNetInstanceState::NONE;
  BossPawnId = 0;
  ReflashPartyListCount = 30;
  _instanceTable.reset();
  _dungeonTable.reset();
  _dungeonResourceTable.reset();
}

void cInstanceDungeonData::SetInstanceData(int64_t instanceIndex, eNetMapDifficulty difficulty) {
  // All three rows go before any lookup, so a failed one leaves an empty pointer rather than a row
  // of the previous dungeon. An index below 1 therefore just drops the selection.
  _instanceTable.reset();
  _dungeonTable.reset();
  _dungeonResourceTable.reset();
  if (instanceIndex < 1) return;
  _instanceTable = detail::Row(TableManager::instanceBasicTable(), instanceIndex, difficulty);
  _dungeonTable = detail::Row(TableManager::InstanceDungeonTable(), instanceIndex, difficulty);
  // The resource row is keyed by a column of the dungeon row, so it has to come last.
  if (_dungeonTable)
    _dungeonResourceTable = detail::Row(TableManager::dungeonResourceTable(), _dungeonTable->RESOURCE_INDEX);
}

// Works on the row chosen by SetInstanceData, which must have run before; without a row, or with a
// trigger index of 0, nothing is added.
void cInstanceDungeonData::SetInstanceTrigger() {
  if (_instanceTable && _instanceTable->TRIGGER_INDEX > 0) ModelServices::World().AddTrigger(_instanceTable->TRIGGER_INDEX);
}

// --- Entry checks and error display ----------------------------------------------------

bool cInstanceDungeonData::CheckOpenDungeonUI(int64_t dungeonIndex, eNetMapDifficulty difficulty) {
  std::shared_ptr<tbl::cInstanceDungeonTable_Record> record;
  // NONE stands for "any difficulty" here: the first row with this index decides the requirements.
  if (difficulty == eNetMapDifficulty::NONE) {
    detail::ForEachRow(TableManager::InstanceDungeonTable(), [&](const auto& row) {
      if (!record && row && row->INSTANCE_INDEX == dungeonIndex) record = row;
    });
  } else {
    record = detail::Row(TableManager::InstanceDungeonTable(), dungeonIndex, difficulty);
  }
  if (!record) {
    MyDebug::LogErrorFormat("CheckOpenDungeonUI : Not find table : {0}, {1}",
                            {dungeonIndex, static_cast<int32_t>(difficulty)});
    return false;
  }
  auto* dm = DataManager::inst();
  // The quest is tested before the level, so a player who lacks both is told about the quest.
  // Without a DataManager the quest counts as not cleared.
  if (record->REQUIRE_QUEST_INDEX_01 > 0 && !(dm && dm->IsHasClearQuest(record->REQUIRE_QUEST_INDEX_01))) {
    OpenDungeonErrorPopup_IncompleteQuest(record->REQUIRE_QUEST_INDEX_01);
    return false;
  }
  if (dm && dm->FamilyLevel() >= record->REQUIRE_LEVEL_MIN) return true;
  // Passes the difficulty of the row found, not the argument: the popup looks its row up by exact
  // difficulty, and the argument may be NONE.
  OpenDungeonErrorPopup(dungeonIndex, record->DIFFICULTY_TYPE, eNetResultType::INSTANCE_CHECK_LACK_LEVEL, false);
  return false;
}

void cInstanceDungeonData::OpenDungeonErrorPopup_IncompleteQuest(int64_t questIndex) {
  const auto quest = detail::Row(TableManager::questBasicTable(), questIndex);
  if (!quest) return;
  OpenDungeonPopup(Localize("UI_POPUP_DUNGEON_NOT_OPEN_TEXT", {Localize(quest->QUEST_TITLE)}));
}

// Shows the popup that fits the result and returns true; false comes back for SUCCESS alone. A
// case that lacks the table row it needs breaks out of the switch and falls back to
// OpenDungeonErrorMsg, so the player still gets a general message.
bool cInstanceDungeonData::OpenDungeonErrorPopup(int64_t instanceIndex, eNetMapDifficulty difficulty,
                                                 eNetResultType result, bool isKick) {
  if (result == eNetResultType::SUCCESS) return false;
  const auto basic = detail::Row(TableManager::instanceBasicTable(), instanceIndex, difficulty);
  const auto title = [&] { return basic ? Localize(basic->TITLE_STRKEY) : std::string(); };
  switch (result) {
    case eNetResultType::INSTANCE_CHECK_LACK_LEVEL:
      if (!basic) break;
      // For this type the last four digits of the index are the round, which the title takes as
      // its argument: 30012 gives 12.
      if (basic->INSTANCE_TYPE == eInstanceType::VEVIRURE)
        OpenDungeonPopup(Localize("UI_POPUP_PARTYDUNGEON_NOT_ENTER_EXPULSION_TEXT",
                                  {Localize(basic->TITLE_STRKEY, {instanceIndex % 10000})}));
      else
        OpenDungeonPopup(Localize("UI_POPUP_PARTYDUNGEON_NOT_ENTER_EXPULSION_TEXT", {title()}));
      return true;
    case eNetResultType::INSTANCE_CHECK_IMCOMPLETE_QUEST:
      // A kicked player is told which dungeon it was; otherwise the popup names the quest that is
      // still open.
      if (isKick) {
        if (!basic) break;
        OpenDungeonPopup(Localize("UI_POPUP_PARTYDUNGEON_NOT_ENTER_EXPULSION_TEXT", {title()}));
        return true;
      }
      if (const auto dungeon = detail::Row(TableManager::InstanceDungeonTable(), instanceIndex, difficulty)) {
        OpenDungeonErrorPopup_IncompleteQuest(dungeon->REQUIRE_QUEST_INDEX_01);
        return true;
      }
      break;
    case eNetResultType::INSTANCE_CHECK_NO_ITEM:
      if (!basic) break;
      OpenDungeonMessage("ERRMSG_INSTANCE_CHECK_NO_ITEM");
      return true;
    case eNetResultType::INSTANCE_CHECK_NOT_CLEAR_PREV:
      if (!basic) break;
      OpenDungeonPopup(Localize("UI_POPUP_PARTYDUNGEON_NOT_CLEAR_EXPULSION_TEXT", {title()}));
      return true;
    case eNetResultType::NOT_ALL_READY_STATE:
      OpenDungeonPopup(Localize("UI_POPUP_DUNGEONPARTY_NOT_ALL_READY_TEXT"));
      return true;
    default: break;
  }
  return OpenDungeonErrorMsg(result);
}

bool cInstanceDungeonData::OpenDungeonErrorMsg(eNetResultType result) {
  switch (result) {
    case eNetResultType::SUCCESS: return false;
    case eNetResultType::NOT_PARTY_LEADER: OpenDungeonMessage("ERRMSG_DUNGEON_PARTYDUNGEON_NOT_PARTY_LEADER"); break;
    case eNetResultType::NOT_LEAVE_READY_STATE:
      OpenDungeonMessage("ERRMSG_DUNGEON_PARTYDUNGEON_READY_PARTY_MEMBER");
      break;
    case eNetResultType::INSTANCE_CHECK_NO_ITEM: OpenDungeonMessage("ERRMSG_DUNGEON_PARTYDUNGEON_NO_TICKET_SOLO"); break;
    // The one message here with an argument: the configured time, or 10 if the table has none.
    case eNetResultType::ALREADY_PLAYING_DUNGEON:
      Utils::OpenMsg("ERRMSG_DUNGEON_NOT_DESTRUCTION",
                     {runtime::FormatArg(std::to_string(DungeonSystemInt("DUNGEON_PARTYDUNGEON_DUNGEON_OUT_TIME", 10)))});
      break;
    case eNetResultType::INSTANCE_CHECK_NOT_ALIVE: OpenDungeonMessage("ERRMSG_INSTANCE_NOT_ALIVE"); break;
    default: Utils::OpenErrorMsg(result); break;
  }
  return true;
}

// --- Instance flow ---------------------------------------------------------------------

void cInstanceDungeonData::RecvPkt_NtfyInstanceChangeState(eNetInstanceState state, bool isNtfyInstanceInfo) {
  // Stored before the switch and the event, so handlers that read InstanceState see the new state.
  InstanceState = state;
  switch (state) {
    // A new run begins: the previous result, the skip flag and the party's ready marks are all
    // dropped.
    case eNetInstanceState::WAIT:
      ResultInstanceData.Init();
      _isSendSkipCutScene = false;
      if (auto* party = DungeonParty()) party->AllReadyCancel();
      break;
    // The measured time runs from the boss fight's start to CLEAR, both taken from the engine
    // clock, not from the server.
    case eNetInstanceState::START_BOSS: ResultInstanceData.InGameStartTime = engine::Time::time(); break;
    // Reopens the skip request, so one sent earlier in the run does not block another after the
    // boss has died.
    case eNetInstanceState::DIED_BOSS: _isSendSkipCutScene = false; break;
    case eNetInstanceState::CLEAR:
      ResultInstanceData.InGameEndTime = engine::Time::time();
      // Must precede the event below, so that handlers of CLEAR find the totals ready.
      CalculBattleContribution();
      break;
    default: break;
  }
  if (auto* bus = Bus()) bus->OnInstanceChangeStateEvent(state, isNtfyInstanceInfo);
}

bool cInstanceDungeonData::SendPK_InstanceSkipCutscene() {
  // Relies on the order of the enum: states that sort before START refuse the skip. The flag lets
  // one request through until WAIT, DIED_BOSS or Clear resets it, so repeated taps send a single
  // packet.
  if (InstanceState < eNetInstanceState::START || _isSendSkipCutScene) return false;
  _isSendSkipCutScene = true;
  NetworkManager::inst().SendNtfyInstanceSkipCutScene();
  return true;
}

void cInstanceDungeonData::RecvPkt_NtfyInstanceResult(const C2S::sNetRecv_NtfyInstanceResultT& pkt) {
  // Once the instance has reached END a late result is dropped, and neither event is raised.
  if (InstanceState == eNetInstanceState::END) return;
  // Written before the events, which carry no result themselves; handlers have to read it from
  // here.
  ResultInstanceData.ResultType = pkt.Result;
  if (auto* bus = Bus()) {
    bus->OnCallEvent(eEventType::TS_EVENT_INSTANCE_RESULT);
    bus->OnCallEvent(eEventType::INSTANCE_RESULT);
  }
}

void cInstanceDungeonData::RecvPkt_NtfyInstanceRewardInfo(const C2S::sNetRecv_NtfyInstanceRewardInfoT& pkt) {
  ResultInstanceData.Basic = pkt.Basic.ToVector();
}

void cInstanceDungeonData::RecvPkt_NtfyInstanceClearCondtionMobKillInfo(
    const C2S::sNetRecv_NtfyInstanceClearCondtionMobKillInfoT& pkt) {
  if (auto* bus = Bus()) bus->OnInstanceClearMobKillEvent(pkt.MobIdx);
}

void cInstanceDungeonData::RecvPkt_NtfyInstanceClearList(const C2S::sNetRecv_NtfyInstanceClearListT& pkt) {
  // The packet replaces the whole record: both lists are rebuilt from it, and nothing from an
  // earlier packet survives.
  ClearDungeonList.Clear();
  ClearVevirureList.Clear();
  for (const auto& entry : pkt.List) {
    if (!entry) continue;
    const auto basic = detail::Row(TableManager::instanceBasicTable(), entry->InstanceIdx, entry->Difficulty);
    if (!basic) {
      MyDebug::LogErrorFormat("RecvPkt_NtfyInstanceClearList : Not find table : {0}, {1}",
                              {entry->InstanceIdx, static_cast<int32_t>(entry->Difficulty)});
      continue;
    }
    if (basic->INSTANCE_TYPE != eInstanceType::VEVIRURE) {
      // One difficulty is kept per dungeon, so with several entries for the same index the last
      // one in the packet stands.
      ClearDungeonList.Set(entry->InstanceIdx, entry->Difficulty);
      continue;
    }
    // The index packs tower and round together: 30012 is tower 3, round 12.
    const int64_t tower = entry->InstanceIdx / 10000;
    const auto round = static_cast<int32_t>(entry->InstanceIdx % 10000);
    auto* rounds = ClearVevirureList.Find(tower);
    if (!rounds) {
      runtime::Dictionary<eNetMapDifficulty, int32_t> first;
      first.Add(entry->Difficulty, round);
      ClearVevirureList.Add(tower, std::move(first));
      continue;
    }
    // Keeps the highest round per tower and difficulty, whatever the order of the entries: 12
    // followed by 9 stays 12.
    if (auto* best = rounds->Find(entry->Difficulty))
      *best = std::max(*best, round);
    else
      rounds->Add(entry->Difficulty, round);
  }
}

// Builds the contribution table from nothing each time, so a repeated CLEAR does not add up twice.
// Without a party it stays empty with zero totals.
void cInstanceDungeonData::CalculBattleContribution() {
  auto& result = ResultInstanceData;
  result.TotalAtk = result.TotalDef = result.TotalHeal = 0;
  result.contributionInfos.clear();
  auto* dm = DataManager::inst();
  auto* party = DungeonParty();
  if (!dm || !party || !party->HasParty()) return;
  int32_t number = 0;
  for (const auto& member : party->PartyMemberInfos()) {
    ContributionInfo info;
    // Numbers follow the party order from 0. A member for whom no pawn data is found still gets a
    // row, with an empty hero list.
    info.number = number++;
    info.UserName = member->_familyName;
    for (const auto& pawn : dm->GetPawnDatas(member->_familyUid)) {
      if (!pawn) continue;
      ContributionCharInfo hero;
      hero.CharIndex = pawn->GetTableIndex();
      hero.Atk = pawn->GetContributionValue(eContributionType::AttackDamage);
      // Def is filled from the HitDamage counter, so it stands for damage taken rather than a
      // defence stat.
      hero.Def = pawn->GetContributionValue(eContributionType::HitDamage);
      hero.Heal = pawn->GetContributionValue(eContributionType::HealValue);
      // WrapAdd makes a sum that passes the type's limit wrap around, where a plain signed
      // addition would be undefined behaviour.
      result.TotalAtk = runtime::WrapAdd(result.TotalAtk, hero.Atk);
      result.TotalDef = runtime::WrapAdd(result.TotalDef, hero.Def);
      result.TotalHeal = runtime::WrapAdd(result.TotalHeal, hero.Heal);
      info.list.push_back(hero);
    }
    result.contributionInfos.push_back(std::move(info));
  }
}

}  // namespace VORN
