// The battle-record log lines of NetworkManager, for debugging by hand.
#include <string>

#include "messages/common/FieldRecords_records.h"
#include "messages/common/Records_records.h"
#include "net/tcp/NetDebug.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"

namespace VORN {

namespace {

// Writes battle records to the network debug log as readable text, and does nothing while that log
// is not shown. Three of the methods share one template that puts a name in front of the record's
// own log text. The cast-skill method builds its text by hand instead: one line for the cast, then
// one for each target present, with that target's buffs added to its line.
template <class R>
void BattleLogLine(const char* name, const R& record) {
  if (!NetDebug::Shown()) return;
  std::string line = name;
  line += " : ";
  NetPacket::AppendLogText(line, record);
  NetDebug::LogNet(line);
}

}  // namespace

void NetworkManager::ShowUpdateBuffLog(const NetPacket::sNetUpdateBuffInfoT& info) {
  BattleLogLine("UpdateBuff", info);
}

void NetworkManager::ShowSummonSuicideLog(const NetPacket::sNetSummonSuicideInfoT& info) {
  BattleLogLine("SummonSuicide", info);
}

void NetworkManager::ShowNtfyCastingSkillLog(const NetPacket::sNetCastingSkillInfoT& info) {
  BattleLogLine("NtfyCastingSkill", info);
}

void NetworkManager::ShowNtfyCastSkillLog(const NetPacket::sNetCastSkillInfoT& info) {
  // Checked before any formatting, so a hidden log costs no string work for the targets and their
  // buffs.
  if (!NetDebug::Shown()) return;
  std::string line = runtime::Format("NtfyCastSkill : caster {0}, combo {1}, use {2}, targets {3}",
                                     {info.CastActorId, info.ComboNo, info.ComboUseCnt,
                                      static_cast<int64_t>(info.TargetActerList.Items().size())});
  if (info.UseSkill)
    line += runtime::Format(", skill {0} level {1}", {info.UseSkill->Idx, info.UseSkill->Level});
  for (const auto& target : info.TargetActerList.Items()) {
    // Null targets get no line, but the count in the first line includes them: a list of three
    // with one null logs "targets 3" above two target lines.
    if (!target) continue;
    line += runtime::Format("\n  target {0} : result {1}, damage {2}, counter {3}", {target->ActorId,
                            target->AttackResultBitFlag, target->Damage, target->CounterDmg});
    if (target->ChangePos)
      line += runtime::Format(", pos ({0}, {1}, {2})", {target->ChangePos->X, target->ChangePos->Y, target->ChangePos->Z});
    line += runtime::Format(", hp {0}/{1}", {target->Hp, target->MaxHp});
    for (const auto& buff : target->AddBuffList.Items())
      if (buff) line += runtime::Format(", +buff {0}", {buff->BuffId});
    for (const int32_t id : target->DelBuffList.Items()) line += runtime::Format(", -buff {0}", {id});
  }
  NetDebug::LogNet(line);
}

}  // namespace VORN
