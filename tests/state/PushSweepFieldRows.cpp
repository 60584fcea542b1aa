// The sweep's rows of the field: pawns in sight, moves, skills, HP, SP,
// buffs, stances, gadgets, cool-downs, server moves and map time limits.
#include <cmath>

#include "messages/common/MissionRecords_records.h"
#include "shell/CooltimeManager.h"
#include "state/models/cMapLimitTimeInfo.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "tests/state/PushSweepSupport.h"

namespace pushsweep {

namespace {

using E = eEventType;

// Rows that leave a value alone show what the hero starts with: HP 800 of 1000, SP 50 of 100, at x
// = 0. The pushes carry other numbers, so a change can be seen.
void FieldHero600(Fixture& f) { AppearHero(f, 600); }

// Pawn 601 starts with the same HP and SP as 600 but belongs to another family, 881. It serves as
// the caster in the skill rows, and as the second entry where a push carries a list.
void FieldTwoHeroes(Fixture& f) {
  AppearHero(f, 600);
  AppearHero(f, 601, 881, "Pawn");
}

// Gives "no pawn 600" once the pawn has left, which is how the disappear row tells removal from a
// pawn that merely changed.
std::string FieldPawn600(Fixture& f) { return Pawn(f, 600); }

// Pawn 600 holding buff 77 for a minute.
void FieldBuffed600(Fixture& f) {
  // The hero has to appear first, because the last line uses the looked-up pawn without a null
  // check.
  AppearHero(f, 600);
  NetPacket::sNetBuffInfoT buff;
  buff.BuffId = 77;
  // The time is in milliseconds, long enough that the buff cannot run out before the push removes
  // it. A held buff shows in the pawn's text as "buff 77", so the buff rows prove the removal by
  // expecting a text without it.
  buff.RemainTime = 60000;
  f.dm->GetPawnData(600)->AddBuff(buff, false, 0);
}

std::string FieldCooltime(Fixture&) {
  // Cool-downs are stored under the character's uid and the skill index joined by an underscore,
  // so 5001 and 30010 from the push give this key. A different separator or order would find
  // nothing.
  const float left = CooltimeManager::GetRemainTime(eCooltimeType::USE_SKILL, std::string("5001_30010"));
  // The push sends 2500 ms, read back as 2.5 seconds and printed as 25. Rounding to tenths keeps
  // the text steady if up to about 0.05 seconds pass between the push and the reading.
  return "cool-down " + std::to_string(static_cast<int>(std::lround(left * 10))) + " tenths";
}

}  // namespace

// Rows have the same five parts as the account rows: name, JSON body, preparation or nullptr,
// reader, expected text. The NtfyPacketInfo row bundles several updates in one push. Its middle
// entry has the type NONE and an HP of 1, and the expected 300 shows that such an entry is skipped
// while the SP update after it still counts.
std::vector<SweepRow> FieldSweepRows() {
  // In the skill rows the target's Hp already has the Damage taken off: 800 - 300 = 500 in
  // NtfyCastSkill, 800 - 400 = 400 in its list form, 800 - 700 = 100 for the operation ability.
  // The pawn must end at that Hp. Subtracting the damage again would leave 200 in the first case.
  return {
      {"NtfyPacketInfo",
       R"({"List":[{"RecvPid":"UPDATE_HP","UpdateHp":{"ActorId":600,"Hp":300,"MaxHp":1000}},
                   {"RecvPid":"NONE","UpdateHp":{"ActorId":600,"Hp":1,"MaxHp":1000}},
                   {"RecvPid":"UPDATE_SP","UpdateSp":{"ActorId":600,"Sp":20,"MaxSp":100}}]})",
       FieldHero600, FieldPawn600, "pawn 600 hp 300/1000 sp 20/100 at 0"},
      {"NtfyAppear",
       R"({"ActorInfo":{"ActorBaseInfo":{"Type":"CHAR","ActorId":601,"TableIdx":100,"Hp":700,"MaxHp":1000,"Sp":40,
                                         "MaxSp":100,"Pos":{"X":12}},"FamilyInfo":{"Uid":881,"Name":"Pawn"}}})",
       nullptr, [](Fixture& f) {
         // The row has no preparation, so the push itself has to create pawn 601. The family name
         // comes from FamilyInfo, a different part of the body than HP and position. If the pawn
         // were not found as another player's, the text would lack the " of Pawn" ending.
         const auto other = f.dm->GetOtherPawnData(601, true);
         return Pawn(f, 601) + (other ? " of " + other->FamilyName() : std::string());
       },
       "pawn 601 hp 700/1000 sp 40/100 at 12 of Pawn"},
      {"NtfyDisappear", R"({"ActorId":600})", FieldHero600, FieldPawn600, "no pawn 600"},
      {"NtfyMove", R"({"ActorId":600,"Pos":{"X":25,"Direction":90},"Speed":3})", FieldHero600, FieldPawn600, "pawn 600 hp 800/1000 sp 50/100 at 25"},
      {"NtfyAppearList",
       R"({"AppearList":[{"ActorInfo":{"ActorBaseInfo":{"Type":"CHAR","ActorId":602,"TableIdx":100,"Hp":600,
                                                         "MaxHp":1000,"Pos":{"X":3}},
                                       "FamilyInfo":{"Uid":882,"Name":"Bishop"}}}]})",
       nullptr, [](Fixture& f) { return Pawn(f, 602); }, "pawn 602 hp 600/1000 sp 0/0 at 3"},
      {"NtfyDisappearList", R"({"DisappearList":[600,601]})", FieldTwoHeroes,
       [](Fixture& f) { return Pawn(f, 600) + ", " + Pawn(f, 601); }, "no pawn 600, no pawn 601"},
      {"NtfyMapLeaveReason", R"({"Reason":"MAP_LIMIT_TIMEOUT"})", nullptr,
       [](Fixture& f) { return f.Lines(f.pushUi.lines); }, "check UI_POPUP_AUTO_RETURN_HOME_TEXT"},
      {"NtfyChannelId", R"({"ChannelId":7})", nullptr,
       [](Fixture& f) { return std::to_string(f.dm->ChannelID()) + " " + f.Events({E::CHANNEL_UI_UPDATE}); }, "7 CHANNEL_UI_UPDATE ChannelID=7"},
      {"NtfyMoveList", R"({"List":[{"ActorId":600,"Pos":{"X":40},"Speed":3},{"ActorId":601,"Speed":3}]})",
       FieldTwoHeroes, [](Fixture& f) { return Pawn(f, 600) + ", " + Pawn(f, 601); }, "pawn 600 hp 800/1000 sp 50/100 at 40, pawn 601 hp 800/1000 sp 50/100 at 0"},
      {"NtfySkillcooltimeList", R"({"List":[{"CharUid":5001,"SkillIdx":30010,"RemainTime":2500}]})", nullptr,
       FieldCooltime, "cool-down 25 tenths"},
      {"NtfyCastSkill",
       R"({"Info":{"CastActorId":601,"TargetActerList":[{"ActorId":600,"Hp":500,"MaxHp":1000,"Sp":50,"MaxSp":100,"Damage":300}]}})",
       FieldTwoHeroes, FieldPawn600, "pawn 600 hp 500/1000 sp 50/100 at 0"},
      {"NtfyCastingSkill",
       R"({"CastingSkillInfo":{"CastActorId":600,"SkillIdx":30010,"SkillLevel":2,"ComboNo":1,"TargetActorId":601}})",
       FieldTwoHeroes, [](Fixture& f) { return f.Events({E::BATTLE_CASTING_SKILL}); }, "BATTLE_CASTING_SKILL castPawnId=600 skillIdx=30010 skillLevel=2 startSkillDir=0.000000 endSkillDir=0.000000 motionNo=0 comboNo=1 comboUseCount=0 targetPawnId=601"},
      {"NtfyCastingSkillStop", R"({"CastActorId":600,"SkillIdx":30010,"Result":"FAIL"})", FieldHero600,
       [](Fixture& f) { return f.Events({E::BATTLE_CASTING_SKILL_STOP}); }, "BATTLE_CASTING_SKILL_STOP castPawnId=600 skillIndex=30010"},
      {"NtfyUseNextSkill", R"({"CastActorId":600,"SkillIdx":30010,"SkillLevel":3})", nullptr,
       [](Fixture& f) { return f.Events({E::BATTLE_USE_NEXT_SKILL}); }, "BATTLE_USE_NEXT_SKILL castPawnId=600 skillIndex=30010 skillLevel=3"},
      {"NtfyUpdateHp", R"({"Info":{"ActorId":600,"Hp":300,"MaxHp":1200}})", FieldHero600, FieldPawn600, "pawn 600 hp 300/1200 sp 50/100 at 0"},
      {"NtfyUpdateSp", R"({"Info":{"ActorId":600,"Sp":10,"MaxSp":90}})", FieldHero600, FieldPawn600, "pawn 600 hp 800/1000 sp 10/90 at 0"},
      {"NtfyUpdateBuff", R"({"Info":{"ActorId":600,"DelBuffList":[77]}})", FieldBuffed600, FieldPawn600, "pawn 600 hp 800/1000 sp 50/100 at 0"},
      {"NtfyCastSkillList",
       R"({"List":[{"CastActorId":601,"TargetActerList":[{"ActorId":600,"Hp":400,"MaxHp":1000,"Sp":50,"MaxSp":100,"Damage":400}]}]})",
       FieldTwoHeroes, FieldPawn600, "pawn 600 hp 400/1000 sp 50/100 at 0"},
      {"NtfyCastingSkillList",
       R"({"List":[{"CastActorId":600,"SkillIdx":30011,"SkillLevel":1,"TargetActorId":601}]})", FieldTwoHeroes,
       [](Fixture& f) { return f.Events({E::BATTLE_CASTING_SKILL}); }, "BATTLE_CASTING_SKILL castPawnId=600 skillIdx=30011 skillLevel=1 startSkillDir=0.000000 endSkillDir=0.000000 motionNo=0 comboNo=0 comboUseCount=0 targetPawnId=601"},
      {"NtfyUpdateHpList", R"({"List":[{"ActorId":600,"Hp":250,"MaxHp":1000},{"ActorId":601,"Hp":650,"MaxHp":1000}]})",
       FieldTwoHeroes, [](Fixture& f) { return Pawn(f, 600) + ", " + Pawn(f, 601); }, "pawn 600 hp 250/1000 sp 50/100 at 0, pawn 601 hp 650/1000 sp 50/100 at 0"},
      {"NtfyUpdateSpList", R"({"List":[{"ActorId":600,"Sp":5,"MaxSp":100}]})", FieldHero600, FieldPawn600, "pawn 600 hp 800/1000 sp 5/100 at 0"},
      {"NtfyUpdateBuffList", R"({"List":[{"ActorId":600,"DelBuffList":[77]}]})", FieldBuffed600, FieldPawn600, "pawn 600 hp 800/1000 sp 50/100 at 0"},
      {"NtfySummonSuicideList", R"({"List":[{"ActorId":700,"Reason":"OWNER_DEAD"}]})",
       [](Fixture& f) { AppearMonster(f, 700); },
       [](Fixture& f) { return Pawn(f, 700) + " " + f.Events({E::MONSTER_DISAPPEAR}); }, "no pawn 700 MONSTER_DISAPPEAR pawnId=700"},
      {"NtfyChangeStance", R"({"ActorId":600,"StanceIdx":20})",
       [](Fixture& f) {
         // The stance needs both a pawn to hold it and a table row to be found by. The event is
         // expected to carry that row, shown as "stanceBasicTableRecord=set".
         FieldHero600(f);
         statetest::StateTest::Rows(TableManager::stanceBasicTable(),
                                    R"([{"STANCE_INDEX":20,"STANCE_USE_TYPE":"VIEW"}])");
         // Log capture starts here, before the push is handled, so the handler's line is there for
         // LogLine to find. The NtfySight row does the same, with the log as its whole result.
         f.logs.emplace();
       },
       [](Fixture& f) {
         // A missing pawn prints -1, which can't be mistaken for stance 20. The text then joins
         // the three effects of the push: the pawn's stance, the event and the log line.
         const auto p = f.dm->GetPawnData(600);
         return "stance " + std::to_string(p ? p->CurStanceTableIndex() : -1) + " " +
                f.Events({E::COMMON_CHARACTER_CHANGE_STANCE}) + " | " + f.LogLine("RecvPkt_NtfyChangeStance");
       },
       "stance 20 COMMON_CHARACTER_CHANGE_STANCE pawnId=600 stanceBasicTableRecord=set | "
       "RecvPkt_NtfyChangeStance : ActorId: 600, StanceIdx: 20"},
      // A trace only: its three values reach the network log.
      {"NtfySight", R"({"ActorId":7,"TargetActorId":9,"IsSight":true})", [](Fixture& f) { f.logs.emplace(); },
       [](Fixture& f) { return f.LogLine("OnNtfySight"); }, "OnNtfySight - ActorId:7, TargetActorId:9, IsSight:True"},
      {"NtfyApplyOperationAbility",
       R"({"CastActorId":601,"AbilityValueIdx":9,"TargetActerList":[{"ActorId":600,"Hp":100,"MaxHp":1000,"Sp":50,"MaxSp":100,"Damage":700}]})",
       FieldTwoHeroes, FieldPawn600, "pawn 600 hp 100/1000 sp 50/100 at 0"},
      {"NtfyAddBuff",
       R"({"CastActorId":601,"TargetActorId":600,"BuffList":[{"BuffId":81,"RemainTime":30000},
                                                             {"BuffId":82,"RemainTime":30000}]})",
       FieldTwoHeroes, [](Fixture& f) { return Pawn(f, 600) + " " + f.Events({E::BUFF_ADD}); }, "pawn 600 hp 800/1000 sp 50/100 at 0 buff 81 buff 82 BUFF_ADD pawnId=600 isShowFloating=1 castPawnId=601 | BUFF_ADD pawnId=600 isShowFloating=1 castPawnId=601"},
      {"NtfyGadgetAppear", R"({"SpawnIdx":4401})", nullptr,
       [](Fixture& f) { return f.Events({E::GADGET_APPEAR}); }, "GADGET_APPEAR index=4401"},
      {"NtfyGadgetDisappear", R"({"SpawnIdx":4401})", nullptr,
       [](Fixture& f) { return f.Events({E::GADGET_DISAPPEAR}); }, "GADGET_DISAPPEAR index=4401"},
      {"NtfyGadgetList", R"({"SpawnIdxList":[4401,4402]})", nullptr,
       [](Fixture& f) {
         // The event's list is read directly instead of through Events, so the indices themselves
         // are compared. No event at all gives "none", while an event without a list gives the
         // bare word "list".
         const auto* e = f.Last<cGadgetListEvent>(E::GADGET_LIST);
         std::string out = e ? "list" : "none";
         // The list is held by pointer, so it is tested before the loop dereferences it.
         if (e && e->_list)
           for (const int64_t i : *e->_list) out += " " + std::to_string(i);
         return out;
       },
       "list 4401 4402"},
      {"NtfyMoveServer",
       R"({"MoveType":"INSTANCE_LEAVE","TerrainIdx":4101,"Pos":{"X":5},"ConnectKey":9,"ConnectServerInfo":{"ServerId":3}})",
       nullptr, [](Fixture& f) { return f.Lines(f.pushUi.lines); },
       "close " + std::to_string(static_cast<int>(ePushWindow::UIPanel_DungeonReward)) +
           " | move map 4101 x 5 server 3"},
      {"NtfyInfluenceChange", R"({"ActorId":600,"InfluenceType":"OUTLAW"})", FieldHero600,
       [](Fixture& f) {
         // The influence is compared as a number, and the expected text is made from the same enum
         // value. Renumbering the enum therefore does not break the row.
         const auto p = f.dm->GetPawnData(600);
         return p ? std::to_string(static_cast<int>(p->InfluenceType())) : std::string("no pawn");
       },
       std::to_string(static_cast<int>(eNetInfluenceType::OUTLAW))},
      {"NtfyMapLimitTimeInfoList", R"({"List":[{"GroupIdx":4,"BaseLimitTime":600},{"GroupIdx":5,"BaseLimitTime":900}]})",
       nullptr,
       [](Fixture& f) {
         // Each group adds its own leading space, so two groups give "limits 4 5" and none would
         // give "limits". The limit times are not part of the text. The next row sends a single
         // group, 6, in a field that is also called List but holds one object.
         std::string out;
         for (const auto& [group, info] : f.dm->MapLimitTimeInfoList()) out += " " + std::to_string(group);
         return "limits" + out;
       },
       "limits 4 5"},
      {"NtfyMapLimitTimeInfo", R"({"List":{"GroupIdx":6,"BaseLimitTime":300}})", nullptr,
       [](Fixture& f) { return std::string(f.dm->MapLimitTimeInfoList().ContainsKey(6) ? "limit 6" : "none"); },
       "limit 6"},
  };
}

}  // namespace pushsweep
