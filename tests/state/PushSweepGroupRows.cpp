// The sweep's rows of group play: the party and the party lists of a map,
// instanced dungeons and the reward choice, the guild, guild battles,
// outlaws, the arena and expeditions.
#include <tuple>

#include "messages/c2s/GuildActivity_records.h"
#include "messages/c2s/Reward_records.h"
#include "messages/common/GuildBattleRecords_records.h"
#include "messages/common/RewardRecords_records.h"
#include "engine/Engine.h"
#include "engine/web/WebRequest.h"
#include "net/http/NetHttpClient.h"
#include "state/NonItems.h"
#include "state/cInventoryData.h"
#include "state/cOptionData.h"
#include "state/models/cArenaData.h"
#include "state/models/cBaronData.h"
#include "state/models/cExpeditionData.h"
#include "state/models/cGuildBattleData.h"
#include "state/models/cGuildData.h"
#include "state/models/cInstanceDungeonData.h"
#include "state/models/cPartyData.h"
#include "state/models/cRewardChoiceData.h"
#include "tables/gen/cArenaModeTable.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tests/state/PushSweepSupport.h"

namespace pushsweep {

namespace {

using E = eEventType;

// The player (77, "Me") in party 900 with Rook (78).
void InParty(Fixture& f) {
  // The uid 77 ties the player to the first member below. Handlers that act on the player's own
  // membership can then tell this entry from Rook's.
  f.dm->SetFamilyUid(77);
  f.dm->SetFamilyName("Me");
  // No leader, level, battle power or map is given, so the starting text is "party 900 leader 0
  // type 0 | 77 Me lv 0 bp 0 map 0 | 78 Rook lv 0 bp 0 map 0 hero 650 hp 90". Rows set up by
  // InParty expect this text with just their message's effect changed, so a different value here
  // alters the expected text of many rows at once.
  statetest::SetParty(f.dm, {{77, "Me", {}}, {78, "Rook", {{650, 100, 90}}}});
}

// Flattens the whole party into one line that is compared as text, so spacing and field order are
// part of the contract with the expected strings. Flags and texts that are unset add nothing: a
// party that is not private prints no word for it, which keeps the rows that don't touch privacy
// short.
std::string PartyState(Fixture& f) {
  const cPartyInfo* p = f.dm->PartyData().PartyInfo();
  // A missing party is a valid outcome and not an error: the NtfyPartyLeave row expects exactly
  // "no party". The return also guards the dereferences below.
  if (!p) return "no party";
  // Enums are printed as their numbers, so PartyType INSTANCE in the message shows up as "type 1".
  // Renumbering the enum changes the expected texts.
  std::string out = "party " + std::to_string(p->_partyId) + " leader " + std::to_string(p->_leaderUid) + " type " +
                    std::to_string(static_cast<int>(p->_partyType)) + (p->_isPrivate ? " private" : "") +
                    (p->_promotionText.empty() ? "" : " text " + p->_promotionText);
  // Members print in the order the list holds them, and the expected texts depend on it: Bishop
  // (79), who joins last, comes after Rook (78).
  for (const auto& m : f.dm->PartyData().PartyMemberInfos()) {
    out += " | " + std::to_string(m->_familyUid) + " " + m->_familyName + " lv " + std::to_string(m->_familyLevel) +
           " bp " + std::to_string(m->_battlePower) + " map " + std::to_string(m->_terrainIdx) +
           (m->_isReady ? " ready" : "");
    // A hero entry can be null and is skipped. The player's own entry has no heroes in these rows
    // and so ends after its map number, while Rook's goes on with "hero 650 hp 90". The hp is the
    // current value, not the maximum, which is why the terrain row can show "hp 0" for the same
    // hero.
    for (const auto& h : m->_partyCharacterInfo)
      if (h) out += " hero " + std::to_string(h->ActorId) + " hp " + std::to_string(h->CurHP);
  }
  return out;
}

// Gives the instance table its entry for dungeon 30, the index the dungeon messages carry. Rows
// that send InstanceIdx or Idx 30 call this in their setup, so the entry is in place when the
// message is handled. HARD prints as 3 in their expected texts.
void DungeonRows() {
  statetest::StateTest::Rows(TableManager::instanceBasicTable(),
                             R"([{"INSTANCE_INDEX":30,"DIFFICULTY_TYPE":"HARD","TITLE_STRKEY":"DUNGEON_30"}])");
}

// Reads the dungeon state back as numbers in a fixed order: index, difficulty, state, result. With
// no dungeon set, the index and difficulty are 0, so a message that moves only the state to
// START_BOSS gives "dungeon 0 0 state 3 result 0".
std::string Dungeon(Fixture& f) {
  auto& d = f.dm->InstanceDungeonData();
  return "dungeon " + std::to_string(d.InstanceIndex()) + " " + std::to_string(static_cast<int>(d.Difficulty())) +
         " state " + std::to_string(static_cast<int>(d.InstanceState)) + " result " +
         std::to_string(static_cast<int>(d.InstanceResultType()));
}

// A reward choice of two boxes opened.
void StartChoice(Fixture& f, int32_t id) {
  // The choice is opened through the same receive handler a real start message uses, so the later
  // choice and finish rows begin from state the model built itself and not from fields poked in by
  // the test.
  NetPacket::C2S::sNetRecv_NtfyRewardChoiceStartT start;
  // The id is the key under which the choice is stored. It must equal the RewardChoiceId of the
  // row's message: 5 for NtfyRewardChoice, 6 for NtfyRewardChoiceFinish.
  start.RewardChoiceId = id;
  start.RewardBoxCount = 2;
  // Box numbers start at 1, and the count set above must match the number of entries made here.
  for (const int32_t n : {1, 2}) {
    auto box = std::make_shared<NetPacket::sNetRewardChoiceBoxInfoT>();
    box->RewardBoxNum = n;
    start.RewardBoxInfoList.Items().push_back(box);
  }
  f.dm->RewardChoiceData().RecvPkt_NtfyRewardChoiceStart(start);
}

// Lists open choices as id, boxes, chooser and items. Two results are easy to misread.
// SelectRewardBoxNum 1 puts Rook on box 2, so that number acts as a position counted from 0, while
// RewardBoxNum counts from 1. And after a finish message with one box, just that box is printed
// although two were opened, so the finish list takes the place of the earlier one.
std::string RewardChoices(Fixture& f) {
  std::string out = "choices";
  for (const auto& [id, info] : f.dm->RewardChoiceData().Infos()) {
    out += " " + std::to_string(id) + ":";
    for (const auto& box : info->RewardBoxInfoList) {
      // A box nobody has taken has no user name and prints "-", which keeps it apart from a box
      // with a chooser.
      out += " box " + std::to_string(box->RewardBoxNum) + " " + box->ChoiceUserName.value_or("-");
      // Boxes made by a start message carry no items here, so item numbers appear once the finish
      // message has delivered them, as in "box 1 Me item 9001".
      for (const auto& item : box->ItemList.Items()) out += " item " + std::to_string(item->ItemIdx);
    }
  }
  return out;
}

// The player's guild Oak (500).
void InGuild(Fixture& f) {
  // NtfyGuildLeave carries nothing but a leave type, yet its row expects "Me removed" and
  // familyUid=77. Both values come from the identity set here.
  f.dm->SetFamilyUid(77);
  f.dm->SetFamilyName("Me");
  // A guild uid other than 0 makes leaving visible: after NtfyGuildLeave the row reads the uid
  // again and expects 0. The change rows also expect 500 as guildUid in their events, though their
  // messages do not carry it.
  f.dm->GuildData().SetUid(500);
  f.dm->GuildData().SetName("Oak");
  // These templates turn the guild notices into readable chat text, with {0} replaced by the
  // family name: "{0} joined" becomes "Rook joined". A leave of type SELF uses the second text and
  // DEPORT the third.
  Strings(R"([{"STRKEY":"MSG_GUILD_JOIN","ID_ID":"{0} joined"},{"STRKEY":"MSG_GUILD_WITHDRAW","ID_ID":"{0} left"},
              {"STRKEY":"MSG_GUILD_BAN","ID_ID":"{0} removed"}])");
}

// Guild notices are read from the system chat, so a notice sent to another chat type would not
// show up in these rows.
std::string GuildChat(Fixture& f) { return f.SystemChat(); }

// The guild battle of instance 9001: Oak (500) as team A against Ash (600),
// their nexuses and a tower of each.
void GuildBattleRows(Fixture& f) {
  // The player's guild has to be 500, the same uid as the A team in the battle messages, for the
  // player to count as one of Oak.
  InGuild(f);
  // The two fail values are the monster indexes of the nexuses in the next table, 9101 for team A
  // and 9102 for team B. The ids in both tables have to be changed together.
  statetest::StateTest::Rows(TableManager::instanceBasicTable(), R"([
    {"INSTANCE_INDEX":9001,"DIFFICULTY_TYPE":"NORMAL","FAIL_VALUE_01_01":9101,"FAIL_VALUE_01_02":9102}])");
  // INFLUENCE_TYPE assigns a nexus to its side, while 9201 belongs to neither team and serves the
  // rows about a felled monster.
  statetest::StateTest::Rows(TableManager::monsterBasicTable(), R"([
    {"MONSTER_INDEX":9101,"MONSTER_TYPE":"MATE_NPC","MONSTER_NAME_STRKEY":"NEXUS_A","INFLUENCE_TYPE":"TEAM_A","UNIT_TYPE":"HOME"},
    {"MONSTER_INDEX":9102,"MONSTER_TYPE":"MATE_NPC","MONSTER_NAME_STRKEY":"NEXUS_B","INFLUENCE_TYPE":"TEAM_B","UNIT_TYPE":"HOME"},
    {"MONSTER_INDEX":9201,"MONSTER_NAME_STRKEY":"ELITE","INFLUENCE_TYPE":"MONSTER","GRADE_TYPE":"ELITE"}])");
  // The nexus name reaches the attacked notice as "Name=Oak nexus". The last two keys share one
  // wording but serve different rows: a killed player is reported in chat, a felled monster in a
  // panel, as "Oak felled Ogre".
  Strings(R"([{"STRKEY":"NEXUS_A","ID_ID":"Oak nexus"},{"STRKEY":"ELITE","ID_ID":"Ogre"},
              {"STRKEY":"UI_CHATTING_DEAD_PLAYER","ID_ID":"{0} felled {1}"},
              {"STRKEY":"MSG_GUILDBATTLE_DEAD_MONSTER","ID_ID":"{0} felled {1}"}])");
}

// On the battle map with both teams known, Rook (78) of Oak and Foe (90)
// of Ash in sight.
void InGuildBattle(Fixture& f) {
  // Tables and texts go in first, since the battle message at the end of this setup is handled
  // against them.
  GuildBattleRows(f);
  f.dm->SetCurMapAreaType(eNetAreaType::INSTANCE_GVG);
  // The type written out on the first element fixes the element type of the list, which lets the
  // second be a bare brace list. The pawn ids 601 and 602 are separate from the family uids 78 and
  // 90; the battle messages name people by family uid.
  for (const auto& [pawnId, family, guild, name] :
       {std::tuple<int32_t, uint64_t, uint64_t, const char*>{601, 78, 500, "Rook"}, {602, 90, 600, "Foe"}}) {
    auto p = cOtherPawnData::New();
    p->SetPawnId(pawnId);
    p->SetFamilyUid(family);
    // The kill row's message holds the uids 77 and 90 alone, so the name "Foe" in its chat line
    // has to come from this pawn.
    p->SetFamilyName(name);
    p->GuildData(guild, "", 0);
    p->SetHp(100);
    p->SetHpMax(100);
    // The pawn is added once it is filled in, so whatever looks it up finds a complete entry. The
    // player gets no pawn here, because this list is for others.
    f.dm->AddOtherDummyData(p);
  }
  NetPacket::C2S::sNetRecv_NtfyGuildBattleInfoT info;
  // Builds one side of the battle message. Members are given by uid alone, so their kill counts
  // start at the default 0, and the later update to 4 for Rook yields a team total of 4.
  const auto team = [](uint64_t guild, std::vector<uint64_t> members) {
    auto t = std::make_shared<NetPacket::sNetGuildBattleTeamInfoT>();
    t->GuildUid = guild;
    for (const uint64_t uid : members) {
      auto m = std::make_shared<NetPacket::sNetGuildBattleMemberStateT>();
      m->UserUid = uid;
      t->MemberList.Items().push_back(m);
    }
    return t;
  };
  info.ATeamInfo = team(500, {77, 78});
  info.BTeamInfo = team(600, {90});
  // Passing the message to the battle model is what fills the team lookup that Teams and the kill
  // count row read. Without it, uids 77, 78 and 90 would belong to no team.
  f.dm->GuildBattleData().NtfyGuildBattleInfo(info);
}

// Checks membership by asking the model for the team of three fixed uids. A uid without a team
// gives a null pointer and prints "out", so the same function serves the battle's start, "77 in
// team 6 78 in team 6 90 in team 7", and its end, "77 out 78 out 90 out".
std::string Teams(Fixture& f) {
  auto& game = f.dm->GuildBattleData().InGameInfo();
  std::string out;
  for (const uint64_t uid : {77ull, 78ull, 90ull}) {
    const auto* team = game.FindTeamInfoByFamilyUid(uid);
    out += (out.empty() ? "" : " ") + std::to_string(uid) +
           (team ? " in team " + std::to_string(static_cast<int>(team->TeamType())) : " out");
  }
  return out;
}

// Prints the outlaw state and every history entry, keyed by the target's uid. The BARON state
// shows as 2. History rows leave state, level and exp at 0, so their texts begin "outlaw 0 lv 0
// exp 0".
std::string Outlaw(Fixture& f) {
  auto& b = f.dm->BaronData();
  std::string out = "outlaw " + std::to_string(static_cast<int>(b.CurBaronState())) + " lv " +
                    std::to_string(b.Level()) + " exp " + std::to_string(b.Exp());
  for (const auto& [uid, h] : b.Histories()) out += " history " + std::to_string(uid) + " " + h->FamilyName.value_or("");
  return out;
}

// Arena season 1 whose free ticket is item 7201.
void ArenaTicketRows(Fixture& f) {
  // Links the season to ticket item 7201. The battle error message gives a ticket count without an
  // item index, so the item to update has to be found through this table.
  statetest::StateTest::Rows(TableManager::arenaModeTable(), R"([{"ARENA_MODE_INDEX":1,"ARENA_MODE_TYPE":"NORMAL","TICKET_ITEM_INDEX":7201}])");
  // The starting values hold no 2, so the "tickets 2" expected later shows that the message's
  // count was taken over.
  f.dm->inventoryData().GetNonInvenItem(7201)->Apply(7201, 5, 0);
}

}  // namespace

// Each row holds a message name, its body as JSON, a setup or nullptr, a function that describes
// the outcome as text, and the text expected. Bodies name enums by word while the outcomes print
// numbers, so SUBLEADER or HARD must be matched with its value. Setups put in place the state a
// message changes, and a nullptr setup means the outcome has to come from defaults and the message
// alone.
std::vector<SweepRow> GroupSweepRows() {
  return {
      // ---- The party.
      {"NtfyPartyCreate",
       R"({"Result":"SUCCESS","PartyInfo":{"PartyId":901,"LeaderUid":77,"Option":{},
                                           "MemberInfos":[{"UserUid":77,"FamilyName":"Me","IsLeader":true}]}})",
       [](Fixture& f) { f.dm->SetFamilyUid(77); },
       [](Fixture& f) { return PartyState(f) + " / " + f.Events({E::PARTY_CREATE}); }, "party 901 leader 77 type 0 | 77 Me lv 0 bp 0 map 0 / PARTY_CREATE resultType=0"},
      {"NtfyPartyInvite", R"({"PartyId":902,"InviteFamilyName":"Rook","InviteFamilyLevel":30})",
       [](Fixture& f) { f.dm->OptionData().SetConfigDataCategory(eOptionCategory::GAMESETTING, 0x40000); },
       [](Fixture& f) { return f.Events({E::PARTY_INVITE}); }, "PARTY_INVITE partyId=902 inviteFamilyName=Rook inviteFamilyLevel=30"},
      {"NtfyPartyJoin",
       R"({"Result":"SUCCESS","PartyInfo":{"PartyId":903,"LeaderUid":78,"Option":{},
                                           "MemberInfos":[{"UserUid":78,"FamilyName":"Rook"},{"UserUid":77,"FamilyName":"Me"}]}})",
       [](Fixture& f) { f.dm->SetFamilyUid(77); },
       [](Fixture& f) { return PartyState(f) + " / " + f.Events({E::PARTY_JOIN}); }, "party 903 leader 78 type 0 | 78 Rook lv 0 bp 0 map 0 | 77 Me lv 0 bp 0 map 0 / PARTY_JOIN resultType=0 hasParty=1"},
      {"NtfyPartyMemberJoin", R"({"MemberInfo":{"UserUid":79,"FamilyName":"Bishop","FamilyLevel":12}})", InParty,
       PartyState, "party 900 leader 0 type 0 | 77 Me lv 0 bp 0 map 0 | 78 Rook lv 0 bp 0 map 0 hero 650 hp 90 | 79 Bishop lv 12 bp 0 map 0"},
      {"NtfyPartyLeave", R"({"LeaveType":"DEPORT"})", InParty,
       [](Fixture& f) { return PartyState(f) + " / " + f.Popups(); }, "no party / panel ERRMSG_PARTY_EXPULSION"},
      {"NtfyPartyMemberLeave", R"({"RemoveUserUid":78,"LeaveType":"SELF"})", InParty, PartyState, "party 900 leader 0 type 0 | 77 Me lv 0 bp 0 map 0"},
      {"NtfyPartyChangeLeader", R"({"LeaderUserUid":78})", InParty, PartyState, "party 900 leader 78 type 0 | 77 Me lv 0 bp 0 map 0 | 78 Rook lv 0 bp 0 map 0 hero 650 hp 90"},
      {"NtfyPartyDeportByInstance", R"({"Reason":"FAIL","InstanceIdx":30,"Difficulty":"HARD"})",
       [](Fixture&) { DungeonRows(); }, [](Fixture& f) { return f.Popups(); }, "panel ERRMSG_FAIL"},
      {"NtfyPartyChangePrivate", R"({"IsPrivate":true})", InParty, PartyState, "party 900 leader 0 type 0 private | 77 Me lv 0 bp 0 map 0 | 78 Rook lv 0 bp 0 map 0 hero 650 hp 90"},
      {"NtfyPartyChangeInstance", R"({"PartyType":"INSTANCE","InstanceIdx":30,"Difficulty":"HARD"})",
       [](Fixture& f) {
         // This message changes two models, the party's type and the selected dungeon, so the row
         // needs both the table entry and a party.
         DungeonRows();
         InParty(f);
       },
       [](Fixture& f) { return PartyState(f) + " / " + Dungeon(f) + " / " + f.Events({E::PARTY_CHANGE_INSTANCE}); },
       "party 900 leader 0 type 1 | 77 Me lv 0 bp 0 map 0 | 78 Rook lv 0 bp 0 map 0 hero 650 hp 90 / dungeon 30 3 state 0 result 0 / PARTY_CHANGE_INSTANCE partyType=1"},
      {"NtfyPartyChangeSetting", R"({"JoinType":"AUTO","NoticeText":"Come along","PartyId":900})", InParty,
       PartyState, "party 900 leader 0 type 0 text Come along | 77 Me lv 0 bp 0 map 0 | 78 Rook lv 0 bp 0 map 0 hero 650 hp 90"},
      {"NtfyPartyMemberCharacter",
       R"({"CharacterInfos":[{"UserUid":78,"CharacterInfo":[{"CharIdx":100,"ActorId":651,"CurHP":70,"MaxHP":100}]}]})",
       InParty, [](Fixture& f) { return PartyState(f) + " / " + f.Events({E::PARTY_REFRESH_SLOT}); }, "party 900 leader 0 type 0 | 77 Me lv 0 bp 0 map 0 | 78 Rook lv 0 bp 0 map 0 hero 651 hp 70 / PARTY_REFRESH_SLOT"},
      {"NtfyPartyMemberUpdateCharacter",
       R"({"CharacterInfo":{"UserUid":78,"CharacterInfo":[{"CharIdx":100,"ActorId":652,"CurHP":60,"MaxHP":100}]}})",
       InParty, PartyState, "party 900 leader 0 type 0 | 77 Me lv 0 bp 0 map 0 | 78 Rook lv 0 bp 0 map 0 hero 652 hp 60"},
      {"NtfyPartyMemberUpdateFamilyLevel", R"({"UserUid":78,"FamilyLevel":44})", InParty, PartyState, "party 900 leader 0 type 0 | 77 Me lv 0 bp 0 map 0 | 78 Rook lv 44 bp 0 map 0 hero 650 hp 90"},
      {"NtfyPartyMemberUpdateBattlePower", R"({"UserUid":78,"BattlePower":12345})", InParty, PartyState, "party 900 leader 0 type 0 | 77 Me lv 0 bp 0 map 0 | 78 Rook lv 0 bp 12345 map 0 hero 650 hp 90"},
      {"NtfyPartyMemberUpdateTerrain", R"({"UserUid":78,"TerrainIdx":4102,"ServerId":5})", InParty, PartyState, "party 900 leader 0 type 0 | 77 Me lv 0 bp 0 map 0 | 78 Rook lv 0 bp 0 map 4102 hero 650 hp 0"},
      {"NtfyPartyJoinReq", R"({"PartyId":900,"UserUid":81,"FamilyLevel":20,"FamilyName":"Knight"})", nullptr,
       [](Fixture& f) { return f.Events({E::PARTY_JOIN_REQ}); }, "PARTY_JOIN_REQ partyId=900 userUid=81 inviteFamilyName=Knight inviteFamilyLevel=20"},
      {"NtfyPartySummonMember", R"({"Location":{"TerrainIdx":4101,"Pos":{"X":3}}})",
       [](Fixture&) { Strings(R"([{"STRKEY":"UI_PARTY_RECALL_PARTY_MEMBER_TEXT","ID_ID":"Come to me"}])"); },
       [](Fixture& f) { return f.Popups(); }, "dialog Come to me"},
      {"NtfyPartyListUpdate", R"({"TerrainIdx":4101,"PartyId":904,"Text":"Hunting"})",
       [](Fixture& f) { f.windows.open = "UIPopup_PartyList"; },
       [](Fixture& f) { return f.Events({E::PARTY_UPDATE_LIST_INFO}); }, "PARTY_UPDATE_LIST_INFO"},
      {"NtfyPartyListCreate", R"({"TerrainIdx":4101,"PartyInfo":{"PartyId":905,"NoticeText":"Join"}})", nullptr,
       [](Fixture& f) { return f.Events({E::PARTY_NTFY_UPDATE_CREATE_INFO}); }, "PARTY_NTFY_UPDATE_CREATE_INFO mapIndex=4101"},
      {"NtfyPartyListDestroy", R"({"TerrainIdx":4101,"PartyId":905})", nullptr,
       [](Fixture& f) { return f.Events({E::PARTY_NTFY_UPDATE_DESTROY_INFO}); }, "PARTY_NTFY_UPDATE_DESTROY_INFO mapIndex=4101 partyId=905"},
      {"NtfyPartyListJoin", R"({"TerrainIdx":4101,"PartyId":905,"MemberInfo":{"UserUid":82,"FamilyLevel":9}})",
       nullptr, [](Fixture& f) { return f.Events({E::PARTY_NTFY_UPDATE_JOIN_INFO}); }, "PARTY_NTFY_UPDATE_JOIN_INFO mapIndex=4101 partyId=905"},
      {"NtfyPartyListLeave", R"({"TerrainIdx":4101,"PartyId":905,"UserUid":82})", nullptr,
       [](Fixture& f) { return f.Events({E::PARTY_NTFY_UPDATE_LEAVE_INFO}); }, "PARTY_NTFY_UPDATE_LEAVE_INFO mapIndex=4101 partyId=905 userUid=82"},

      // ---- Instanced dungeons and the reward choice.
      {"NtfyInstanceEnterReady", R"({"UserUid":78,"Ready":true})", InParty,
       [](Fixture& f) { return PartyState(f) + " / " + f.Events({E::INSTANCE_ENTER_READY}); }, "party 900 leader 0 type 0 | 77 Me lv 0 bp 0 map 0 | 78 Rook lv 0 bp 0 map 0 ready hero 650 hp 90 / INSTANCE_ENTER_READY"},
      {"NtfyInstanceSkipCutScene", R"({"SkipCount":2,"MaxCount":3})", nullptr,
       [](Fixture& f) { return f.Events({E::INSTANCE_CUT_SCENE_SKIP}); }, "INSTANCE_CUT_SCENE_SKIP skipCount=2 maxCount=3"},
      {"NtfyInstanceClearList", R"({"List":[{"InstanceIdx":30,"Difficulty":"HARD"}]})",
       [](Fixture&) { DungeonRows(); },
       [](Fixture& f) {
         std::string out = "cleared";
         // Entries are pairs of index and difficulty, so dungeon 30 on HARD prints as "30:3".
         for (const auto& [idx, difficulty] : f.dm->InstanceDungeonData().ClearDungeonList)
           out += " " + std::to_string(idx) + ":" + std::to_string(static_cast<int>(difficulty));
         return out;
       },
       "cleared 30:3"},
      {"NtfyInstanceInfo", R"({"Idx":30,"Difficulty":"HARD","State":"WAIT"})", [](Fixture&) { DungeonRows(); },
       [](Fixture& f) { return Dungeon(f) + " / " + f.Events({E::INSTANCE_CHANGE_STATE}); }, "dungeon 30 3 state 1 result 0 / INSTANCE_CHANGE_STATE state=1 isNtfyInstanceInfo=1"},
      {"NtfyInstanceChangeState", R"({"State":"START_BOSS"})", nullptr,
       [](Fixture& f) { return Dungeon(f) + " / " + f.Events({E::INSTANCE_CHANGE_STATE}); }, "dungeon 0 0 state 3 result 0 / INSTANCE_CHANGE_STATE state=3 isNtfyInstanceInfo=0"},
      {"NtfyInstanceRewardInfo", R"({"Basic":[{"ItemIdx":7001,"ItemCnt":2},{"ItemIdx":7002,"ItemCnt":1}]})", nullptr,
       [](Fixture& f) {
         std::string out = "rewards";
         // Item and count are printed in list order, so the row checks that the order of the
         // message is kept as well: "7001x2 7002x1".
         for (const auto& r : f.dm->InstanceDungeonData().ResultInstanceData.Basic)
           out += " " + std::to_string(r->ItemIdx) + "x" + std::to_string(r->ItemCnt);
         return out;
       },
       "rewards 7001x2 7002x1"},
      {"NtfyInstanceSpawnStepStart", R"({"InstanceSpawnIdx":5,"Step":2})", nullptr,
       [](Fixture& f) { return f.Events({E::TS_EVENT_SPAWN_START}); }, "TS_EVENT_SPAWN_START spawnIndex=5 step=2"},
      {"NtfyInstanceResult", R"({"Result":"TIME_OVER"})", nullptr,
       [](Fixture& f) {
         // Both events are asked for together and appear joined by " | ", so the row fails if
         // either one is missing.
         return Dungeon(f) + " / " + f.Events({E::TS_EVENT_INSTANCE_RESULT, E::INSTANCE_RESULT});
       },
       "dungeon 0 0 state 0 result 1 / TS_EVENT_INSTANCE_RESULT | INSTANCE_RESULT"},
      {"NtfyInstanceClearCondtionMobKillInfo", R"({"MobIdx":7001})", nullptr,
       [](Fixture& f) { return f.Events({E::INSTANCE_CLEAR_MOB_KILL}); }, "INSTANCE_CLEAR_MOB_KILL mobIdx=7001"},
      {"NtfyRewardChoiceStart",
       R"({"RewardChoiceId":5,"RewardBoxCount":2,"LimitMSecond":10000,"RewardBoxInfoList":[{"RewardBoxNum":1},{"RewardBoxNum":2}]})",
       nullptr, RewardChoices, "choices 5: box 1 - box 2 -"},
      {"NtfyRewardChoice", R"({"RewardChoiceId":5,"SelectRewardBoxNum":1,"ChoiceUserName":"Rook"})",
       [](Fixture& f) { StartChoice(f, 5); }, RewardChoices, "choices 5: box 1 - box 2 Rook"},
      {"NtfyRewardChoiceFinish",
       R"({"RewardChoiceId":6,"RewardBoxInfoList":[{"RewardBoxNum":1,"ChoiceUserName":"Me","ItemList":[{"ItemIdx":9001,"StackCount":1}]}]})",
       [](Fixture& f) { StartChoice(f, 6); }, RewardChoices, "choices 6: box 1 Me item 9001"},

      // ---- The guild.
      {"NtfyGuildMyInfo", R"({"Position":"SUBLEADER","DonationCount":2})", InGuild,
       [](Fixture& f) { return std::to_string(static_cast<int>(f.dm->GuildData().PositionType())); },
       std::to_string(static_cast<int>(eNetGuildMemberPosition::SUBLEADER))},
      {"NtfyGuildJoinRes", R"({"Info":{"GuildUid":501,"GuildName":"Elm","GuildMark":3}})", nullptr,
       [](Fixture& f) {
         // No guild is set up, so the 501 read from the model can come from the message alone. The
         // row checks stored state and raised event together.
         return std::to_string(f.dm->GuildData().Uid()) + " " + f.Events({E::USER_GUILD_JOIN_RES});
       },
       "501 USER_GUILD_JOIN_RES guildUid=501 guildName=Elm guildMarkIdx=3"},
      {"NtfyGuildMemberJoin", R"({"FamilyName":"Rook"})", InGuild,
       [](Fixture& f) { return GuildChat(f) + " / " + f.Events({E::USER_GUILD_MEMBER_JOIN}); }, "Rook joined / USER_GUILD_MEMBER_JOIN familyName=Rook guildName=Oak markIconIdx=0 markBGIdx=0 markIconColorIdx=0 markBGColorIdx=0"},
      {"NtfyGuildLeave", R"({"LeaveType":"DEPORT"})", InGuild,
       [](Fixture& f) {
         return std::to_string(f.dm->GuildData().Uid()) + " " + GuildChat(f) + " / " + f.Events({E::USER_GUILD_DEPORT});
       },
       "0 Me removed / USER_GUILD_DEPORT familyUid=77"},
      {"NtfyGuildMemberLeave", R"({"FamilyName":"Rook","LeaveType":"SELF"})", InGuild,
       [](Fixture& f) { return GuildChat(f) + " / " + f.Events({E::USER_GUILD_MEMBER_LEAVE}); }, "Rook left / USER_GUILD_MEMBER_LEAVE familyName=Rook"},
      {"NtfyGuildChangePosition", R"({"Position":"ELITE"})", InGuild,
       [](Fixture& f) { return f.Events({E::USER_GUILD_POSITION_CHANGE}); }, "USER_GUILD_POSITION_CHANGE familyUid=77 changePosition=1"},
      {"NtfyGuildLevel", R"({"Level":5,"Exp":10})", InGuild,
       [](Fixture& f) {
         return f.Events({E::USER_GUILD_LEVELUP});
       },
       "USER_GUILD_LEVELUP level=5 exp=10"},
      {"NtfyGuildChangeName", R"({"Name":"Elm"})", InGuild,
       [](Fixture& f) { return f.Events({E::USER_GUILD_NAME_CHANGE}); }, "USER_GUILD_NAME_CHANGE guildUid=500 changeName=Elm"},
      {"NtfyGuildChangeJoinType", R"({"JoinType":"APPROVAL"})", InGuild,
       [](Fixture& f) { return f.Events({E::USER_GUILD_JOINTYPE_CHANGE}); }, "USER_GUILD_JOINTYPE_CHANGE changeJoinType=2"},
      {"NtfyGuildChangeMark", R"({"Mark":7})", InGuild,
       [](Fixture& f) { return f.Events({E::USER_GUILD_MARK_CHANGE}); }, "USER_GUILD_MARK_CHANGE guildUid=500 markIconIdx=0 markBGIdx=0 markIconColorIdx=0 markBGColorIdx=7"},
      {"NtfyGuildChangeDiplomacy", R"({"DestGuildUid":31,"DestGuildName":"Ash","Diplomacy":"FRIENDLY"})", InGuild,
       [](Fixture& f) { return std::string(f.dm->GuildData().IsFriendlyGuild(31) ? "friends with 31" : "none"); },
       "friends with 31"},
      {"NtfyGuildDiplomacyList", R"({"List":[{"GuildUid":32,"Diplomacy":"ANTAGONISTIC"},{"GuildUid":33,"Diplomacy":"FRIENDLY"}]})",
       InGuild,
       [](Fixture& f) {
         auto& g = f.dm->GuildData();
         // Each check prints a dash when it fails, so a wrong result shows which of the two guilds
         // was misfiled.
         return std::string(g.IsAntagonisticGuild(32) ? "foe 32" : "-") + (g.IsFriendlyGuild(33) ? " friend 33" : " -");
       },
       "foe 32 friend 33"},

      // ---- Guild battles.
      {"NtfyGuildBattleInfo",
       R"({"ATeamInfo":{"GuildUid":500,"MemberList":[{"UserUid":77},{"UserUid":78}]},
           "BTeamInfo":{"GuildUid":600,"MemberList":[{"UserUid":90}]},"TeamSlotChangeCoolTime":30})",
       GuildBattleRows, [](Fixture& f) { return Teams(f) + " / " + f.Events({E::GUILD_BATTLE_REFRESH_DATA}); }, "77 in team 6 78 in team 6 90 in team 7 / GUILD_BATTLE_REFRESH_DATA guildUid=0"},
      {"NtfyGuildBattleMemberInfoUpdate", R"({"List":[{"UserUid":78,"KillCount":4}]})", InGuildBattle,
       [](Fixture& f) {
         // The message names a member, not a team, so the team is looked up through uid 78. If
         // none is found the text shows -1, which cannot be confused with a real total of 0.
         const auto* team = f.dm->GuildBattleData().InGameInfo().FindTeamInfoByFamilyUid(78);
         return "team kills " + std::to_string(team ? team->TotalKillCount() : -1) + " " +
                f.Events({E::GUILD_BATTLE_UPDATE_KILL_COUNT});
       },
       "team kills 4 GUILD_BATTLE_UPDATE_KILL_COUNT guildUid=0 TotalCount=0"},
      {"NtfyGuildBattlePing", R"({"Idx":1,"Pos":{"X":10,"Y":0,"Z":4}})", InGuildBattle,
       [](Fixture& f) { return f.Events({E::GVG_EVENT_BATTLE_PING}); }, "GVG_EVENT_BATTLE_PING pingIdx=1"},
      {"NtfyGuildBattleAttackedMessage", R"({"MonsterIdx":9101})", GuildBattleRows,
       [](Fixture& f) { return f.Events({E::GUILD_BATTLE_NOTICE_MESSAGE}); }, "GUILD_BATTLE_NOTICE_MESSAGE NoticeType=6 Name=Oak nexus"},
      {"NtfyGuildBattleResult", R"({"StateList":[{"GuildUid":500,"GuildName":"Oak","Result":"WIN","KillCount":9}]})",
       nullptr,
       [](Fixture& f) {
         const auto& r = f.dm->GuildBattleData().GuildBattleResultData();
         // The result pointer is tested before use, and the list for emptiness before front(),
         // which is undefined on an empty list. The explicit std::string is needed because a
         // lambda with a deduced return type must return the same type on both paths.
         if (!r || r->StateList.Items().empty()) return std::string("none");
         const auto& s = r->StateList.Items().front();
         return s->GuildName.value_or("") + " kills " + std::to_string(s->KillCount);
       },
       "Oak kills 9"},
      {"NtfyGuildBattleDestroyedMessage", R"({"KillUserUid":78,"MonsterIdx":9201})", InGuildBattle,
       [](Fixture& f) { return f.Popups(); }, "panel Oak felled Ogre"},
      {"NtfyGuildBattleUserLeave", R"({"UserUid":78})", InGuildBattle,
       [](Fixture& f) { return f.Events({E::GUILD_BATTLE_UPDATE_MEMBER_STATE}); }, "GUILD_BATTLE_UPDATE_MEMBER_STATE guildUid=500"},
      {"NtfyGuildBattleKillUser", R"({"Killer":77,"Died":90})", InGuildBattle,
       [](Fixture& f) {
         std::string out;
         // Walks all chat types, since one kill is logged under two of them: the same line is
         // expected first under 64 and then under 127. The raised events are appended at the end.
         for (const auto& [type, lines] : f.dm->ChatTypeLog())
           for (const auto& l : lines) out += std::to_string(static_cast<int>(type)) + ": " + l._message.value_or("") + " ";
         return out + f.Raised();
       },
       "64: <color=#0000FF>[Oak]</color><color=white>Me</color> felled <color=#FF0000>[]</color><color=white>Foe</color> 127: <color=#0000FF>[Oak]</color><color=white>Me</color> felled <color=#FF0000>[]</color><color=white>Foe</color> CHAT_LOG_UPDATE"},
      {"NtfyGuildBattleUsedDeckList", R"({"List":[{"DeckType":"GUILD_BATTLE_1","UsedCount":2},{"DeckType":"GUILD_BATTLE_2","UsedCount":1}]})",
       InGuildBattle,
       [](Fixture& f) {
         std::string out = "decks";
         cGuildBattleData::DeckState state{};
         // The lookup returns whether the deck is known and writes its state through the second
         // argument. The condition is evaluated before either branch, so the state is read after
         // it was written, and a value left over from the previous deck is not printed when the
         // lookup fails. Used counts of 2 and 1 come out as "2 1".
         for (const auto deck : {eNetDeckContentType::GUILD_BATTLE_1, eNetDeckContentType::GUILD_BATTLE_2})
           out += f.dm->GuildBattleData().InGameInfo().TryGetGuildBattleDeckState(deck, state)
                      ? " " + std::to_string(static_cast<int>(state))
                      : " none";
         return out;
       },
       "decks 2 1"},
      {"NtfyGuildBattleStart", R"({"InstanceIdx":9001,"Difficulty":"NORMAL"})",
       [](Fixture& f) {
         InGuild(f);
         // The start message leads to a web request, so the client needs a local address to send
         // it to before the message arrives. Port 0 means there is no usable peer, and the
         // assertion stops the setup there. ASSERT macros return from the enclosing function, so
         // this lambda has to return void.
         const uint16_t port = f.SilentPeerPort();
         ASSERT_NE(port, 0);
         ASSERT_TRUE(f.nm->Http().SetAddress("127.0.0.1", port, "application/octet-stream"));
       },
       [](Fixture&) {
         // One tick of 0.01 s lets the engine run before the requests are counted. The row expects
         // the request to be still active at that point, which an answer arriving earlier would
         // undo.
         engine::Engine::Tick(0.01f);
         return "web requests " + std::to_string(engine::WebRequestSystem::Instance().ActiveCount());
       },
       "web requests 1"},
      {"NtfyGuildBattleEnd", "{}",
       [](Fixture& f) {
         // Teams and a result are put in place first because the row checks that they disappear.
         // Without them, "result cleared" and "out" would hold even if the message did nothing.
         InGuildBattle(f);
         // An empty result is enough, since the outcome tests whether the pointer is set and not
         // what it holds.
         auto result = std::make_shared<NetPacket::C2S::sNetRecv_NtfyGuildBattleResultT>();
         f.dm->GuildBattleData().NtfyGuildBattleResult(result);
       },
       [](Fixture& f) {
         return std::string(f.dm->GuildBattleData().GuildBattleResultData() ? "result kept" : "result cleared") + " " +
                Teams(f);
       },
       "result cleared 77 out 78 out 90 out"},
      {"NtfyGuildBattleCreatedMessage", R"({"MonsterIdx":9201})", nullptr,
       [](Fixture& f) { return f.Events({E::GUILD_BATTLE_NOTICE_MESSAGE}); }, "GUILD_BATTLE_NOTICE_MESSAGE NoticeType=8 Name="},

      // ---- Outlaws.
      {"NtfyBaronInfoUpdate", R"({"BaronInfo":{"BaronState":"BARON","BaronLevel":4,"BaronExp":120}})", nullptr, Outlaw,
       "outlaw 2 lv 4 exp 120"},
      {"NtfyUpdateBaronState", R"({"UserUid":880,"BaronStateType":"BARON","Level":3,"InfluenceType":"BARON"})",
       [](Fixture& f) { AppearHero(f, 600, 880); },
       [](Fixture& f) {
         // The message names family 880 while the lookup uses pawn 600, the pair that AppearHero
         // set up. A pawn that is not found prints -1, so it can't pass for a real influence such
         // as the expected 4.
         const auto p = f.dm->GetOtherPawnData(600, true);
         return "influence " + std::to_string(p ? static_cast<int>(p->InfluenceType()) : -1) + " " +
                f.Events({E::BARON_UPDATE_STATE});
       },
       "influence 4 BARON_UPDATE_STATE uid=880 baronStateType=2"},
      {"NtfyBaronHistoryList", R"({"HistoryList":[{"TargetUserUid":7,"FamilyName":"Rook"},{"TargetUserUid":8,"FamilyName":"Pawn"}]})",
       nullptr, Outlaw, "outlaw 0 lv 0 exp 0 history 7 Rook history 8 Pawn"},
      {"NtfyBaronHistoryInfo", R"({"NtfyType":"BARON_HISTORY_ADD","Info":{"TargetUserUid":9,"FamilyName":"Bishop"}})",
       nullptr, Outlaw, "outlaw 0 lv 0 exp 0 history 9 Bishop"},
      {"NtfyBaronSeasonInfo", R"({"Info":{"FamilyName":"Me","Kill":12,"Dead":3,"Point":40}})", nullptr,
       [](Fixture& f) {
         // Reads the player's own season record, which is kept apart from the outlaw state and the
         // histories that Outlaw prints.
         const auto& d = f.dm->BaronData().MyData();
         return "kills " + std::to_string(d.Kill) + " deaths " + std::to_string(d.Dead) + " points " +
                std::to_string(d.Point);
       },
       "kills 12 deaths 3 points 40"},

      // ---- The arena and expeditions.
      {"NtfyArenaLobbyEnter", R"({"ResultType":"SUCCESS","DailyPoint":42})", nullptr,
       [](Fixture& f) {
         return std::to_string(f.dm->ArenaData().EarnArenaPointDaily) + " " + f.Events({E::ARENA_UI_UPDATE});
       },
       "42 ARENA_UI_UPDATE"},
      {"NtfyArenaBattleResult",
       R"({"ResultType":"SUCCESS","RankPoint":1250,"Win":7,"Lose":2,"Streak":3,"ArenaPoint":600,"DailyPoint":40,"IsWin":true})",
       nullptr,
       [](Fixture& f) {
         // One message feeds two stores: rank, wins, losses and streak go to the arena model,
         // while the 600 arena points are read back as a currency.
         auto& a = f.dm->ArenaData();
         return "rank " + std::to_string(a.RankPoint) + " " + std::to_string(a.Win) + "-" + std::to_string(a.Lose) +
                " streak " + std::to_string(a.Streak) + " points " +
                std::to_string(f.dm->GetCurrencyCount(eNetCurrencyType::ARENA_POINT)) + " " +
                f.Events({E::ARENA_RECV_RESULT});
       },
       "rank 1250 7-2 streak 3 points 600 ARENA_RECV_RESULT"},
      {"NtfyArenaBattleError", R"({"ArenaTicketCnt":2,"DailyFesoCnt":6})", ArenaTicketRows,
       [](Fixture& f) {
         // The ticket count is read from the inventory under item 7201 and the feso count from the
         // arena model, so the row covers both places the message writes to.
         return "tickets " + std::to_string(f.dm->inventoryData().GetNonInvenItemCnt(7201)) + " feso " +
                std::to_string(f.dm->ArenaData().FesoCount);
       },
       "tickets 2 feso 6"},
      {"NtfyExpeditionInfo",
       R"({"ExpeditionTicketInfo":{"TicketCnt":3},"ExpeditionDispatchList":[{"Slot":1,"StartTime":100,"EndTime":200,"TotalPower":900}]})",
       nullptr,
       [](Fixture& f) {
         std::string out = "tickets " + std::to_string(f.dm->ExpeditionData().HaveTicketCnt());
         // Dispatched ships are keyed by slot, and the slot number alone is printed, so the times
         // and power in the message are not checked by this row.
         for (const auto& [slot, ship] : f.dm->ExpeditionData().DispatchShipDatas()) out += " slot " + std::to_string(slot);
         return out;
       },
       "tickets 3 slot 1"},
  };
}

}  // namespace pushsweep
