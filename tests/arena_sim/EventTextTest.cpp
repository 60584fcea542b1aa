// Diagnostic texts of the battle events, the console logger and the pooled
// message records the events carry.
#include <cstdio>
#include <functional>

#include "arena_sim/MyLog.h"
#include "arena_sim/PoolPolicys.h"
#include "tests/arena_sim/ArenaTestSupport.h"

namespace arena_test {

namespace {

// Gives a record with the two fields used by the tested texts set and the others at their
// defaults. Any type with members of these names will do.
template <class R>
R Common(int64_t ticks, int32_t actorId) {
  R r;
  r.PlayTicks = ticks;
  r.ActorId = actorId;
  return r;
}

sNetBuffInfoT BuffInfo(int32_t id) {
  sNetBuffInfoT b;
  b.BuffId = id;
  return b;
}

}  // namespace

// Compares whole strings, padding and trailing characters included, so a changed column width or
// separator breaks the row. Ids are left-aligned in ten columns, and the state name comes from the
// argument to ToString, not from the record's type.
TEST(ArenaEventText, EachRecordWritesItsOwnText) {
  struct Row {
    const char* name;
    // A callable, so that the record is built when its row is checked.
    std::function<std::string()> text;
    const char* want;
  } rows[] = {
      {"records without their own text use the common one",
       [] { return Common<AESkillOver>(123000000, 7).ToString(eAiEventState::SkillOver); },
       "[0012.3] SkillOver       ActorUid:7         "},
      {"sight: one decimal per component, rounded on the runtime's seven digits",
       [] {
         // A second has 10,000,000 ticks. 12499999 ticks are 1.2499999 s, which seven digits turn
         // into 1.250000 and one decimal into 1.3. The position shows halves rounded away from
         // zero: 1.25 gives 1.3 and -0.05 gives -0.1.
         auto r = Common<AESight>(12499999, 1);
         r.TargetActorId = 2;
         r.Position = {1.25f, 0.0f, -0.05f};
         r.Hp = 100;
         r.MaxHp = 200;
         r.TargetHp = 50;
         return r.ToString(eAiEventState::Sight);
       },
       "[0001.3] Sight           1          -> 2          Pos:(1.3, 0.0, -0.1)     Hp:100 MaxHp:200 TargetHp:50"},
      {"target chase",
       [] {
         auto r = Common<AETargetChase>(123000000, 1);
         r.TargetActorId = 2;
         r.Position = {0, 0, 1};
         r.TargetPosition = {2, 0, 3.5f};
         r.Forward = {0, 0, -1};
         // The flag is written as True with a capital letter, not as 1 or true.
         r.IsMove = true;
         return r.ToString(eAiEventState::TargetChase);
       },
       "[0012.3] TargetChase     1          -> 2          Pos:(0.0, 0.0, 1.0)      TargetPos:(2.0, 0.0, 3.5)      "
       "Forward:(0.0, 0.0, -1.0)     IsMove:True"},
      {"casting that keeps its place",
       [] {
         auto r = Common<AESkillCasting>(123000000, 1);
         r.TargetActorId = 2;
         r.SkillIdx = 3102;
         // Set on purpose although IsChangePos stays false: the text must leave the start position
         // out.
         r.StartPos = {1, 0, 2.5f};
         return r.ToString(eAiEventState::SkillCasting);
       },
       "[0012.3] SkillCasting    1          -> 2          Pos:(0.0, 0.0, 0.0)      SkillIdx:3102"},
      {"casting that moves the caster names both ends",
       [] {
         auto r = Common<AESkillCasting>(123000000, 1);
         r.TargetActorId = 2;
         r.SkillIdx = 3102;
         r.StartPos = {1, 0, 2.5f};
         r.EndPos = {-3, 0, 4.25f};
         // This flag alone brings StartPos and EndPos into the text. They have two decimals, while
         // Pos has one.
         r.IsChangePos = true;
         return r.ToString(eAiEventState::SkillCasting);
       },
       "[0012.3] SkillCasting    1          -> 2          Pos:(0.0, 0.0, 0.0)      SkillIdx:3102, StartPos:(1.00, 0.00, "
       "2.50), EndPos:(-3.00, 0.00, 4.25)"},
      {"skill cast: a line per target, none after the last",
       [] {
         auto r = Common<AESkillCast>(123000000, 1);
         r.Sp = 40;
         r.ComboCnt = 3;
         r.UseComboCnt = 1;
         // A reference, so that the lines below fill the record itself and not a copy.
         sNetCastSkillInfoT& c = r.CastInfo;
         c.CastActorId = 1;
         c.UseSkill.Idx = 3102;
         c.UseSkill.Level = 2;
         c.CurrHp = 900;
         c.ChangeHp = -20;
         sNetTargetInfoT& a = c.TargetActerList.Add();
         a.ActorId = 5;
         a.Damage = 120;
         a.Hp = 380;
         a.MaxHp = 500;
         a.ChangeHp = 120;
         // Two added buffs must give two separate addBuffId parts on this target's line, in the
         // order of the list.
         a.AddBuffList.Add(BuffInfo(11));
         a.AddBuffList.Add(BuffInfo(12));
         sNetTargetInfoT& b = c.TargetActerList.Add();
         b.ActorId = 6;
         b.Hp = 500;
         b.MaxHp = 500;
         // The second target has just a removed buff: its line shows delBuffId and no addBuffId
         // part, while the damage is still written as 0.
         b.DelBuffList.Add(4);
         return r.ToString(eAiEventState::SkillCast);
       },
       "[0012.3] SkillCast       1                        Pos:(0.0, 0.0, 0.0)      SkillIdx:3102 SkillLevel:2 Sp:40 "
       "ComboCnt:3 UseComboCnt: 1 MyHp:900 MyChangeHp:-20\n"
       "\t\t                     > 1          -> 5          dmg:120 Hp:380 changeHp:120 380/500 addBuffId:11 addBuffId:12\n"
       "\t\t                     > 1          -> 6          dmg:0 Hp:500 changeHp:0 500/500 delBuffId:4"},
      {"skill cast without targets still ends its first line",
       [] {
         // The header line ends in a newline even if no target follows. With targets, that newline
         // leads to the first one and the last target's line has none.
         auto r = Common<AESkillCast>(0, 1);
         return r.ToString(eAiEventState::SkillCast);
       },
       "[0000.0] SkillCast       1                        Pos:(0.0, 0.0, 0.0)      SkillIdx:0 SkillLevel:0 Sp:0 "
       "ComboCnt:0 UseComboCnt: 0 MyHp:0 MyChangeHp:0\n"},
      {"buff update lists each entry followed by a comma",
       [] {
         auto r = Common<AEUpdateBuff>(123000000, 1);
         // The id after the arrow is taken from here, the one before it from the event's own
         // ActorId 1.
         r.UpdateInfo.ActorId = 1001;
         sNetBuffInfoT& b = r.UpdateInfo.BuffInfoList.Add();
         b.BuffId = 3;
         b.AbliltyIdx = 5212;
         b.Value = 80;
         b.RemainTickCount = 2;
         // Written as raw ticks, unlike the play time at the start of the line.
         b.RemainTime = 10000000;
         r.UpdateInfo.DelBuffList.Add(3);
         r.UpdateInfo.DelBuffList.Add(9);
         return r.ToString(eAiEventState::UpdateBuff);
       },
       "[0012.3] UpdateBuff      1          -> 1001       BuffInfoList:Buff(Id:3, AbilityIdx:5212, Value:80, "
       "StackCount:0, RemainTickCount:2, RemainTime:10000000), DelBuffList:3,9,"},
      {"buff update with empty lists",
       [] {
         auto r = Common<AEUpdateBuff>(123000000, 1);
         // Without entries there is no comma before DelBuffList either, because that comma belongs
         // to the entry and not to the label.
         r.UpdateInfo.ActorId = 1001;
         return r.ToString(eAiEventState::UpdateBuff);
       },
       "[0012.3] UpdateBuff      1          -> 1001       BuffInfoList: DelBuffList:"},
      {"start buff: attacker first, then the defender",
       [] {
         // ActorId 1 is the defender here and lands after the arrow; the attacker set below takes
         // the first column.
         auto r = Common<AEBuff>(0, 1);
         r.AttackerActorId = 3;
         r.SkillIdx = 3103;
         r.BuffId = 1;
         r.AbilityIdx = 5121;
         r.CalcValue = 20.5f;
         r.StackCount = 1;
         r.ReaminTickTime = 80000000;
         return r.ToString(eAiEventState::BuffAdd);
       },
       "[0000.0] BuffAdd         3          -> 1          SkillIdx:3103, BuffId:1, AbilityIdx:5121, CalcValue:20.5, "
       "StackCount:1, RemainTickCount:0, ReaminTickTime:80000000"},
      {"HP gain without a caster",
       [] {
         // The caster is left unset, and its column still appears, with 0.
         auto r = Common<AEUpdateHp>(123000000, 1);
         r.AddHp = 20;
         r.Hp = 500;
         r.MaxHp = 500;
         return r.ToString(eAiEventState::UpdateHp);
       },
       "[0012.3] UpdateHp        ActorUid:1         , CasterUid:0          addHp:20, Hp:500/500"},
      {"buff over",
       [] {
         auto r = Common<AEBuffOver>(123000000, 1);
         r.BuffId = 8;
         return r.ToString(eAiEventState::BuffOver);
       },
       "[0012.3] BuffOver        ActorUid:1          BuffId:8"},
      {"appear",
       [] {
         // A negative id is padded like the others, with its sign counted in the width.
         auto r = Common<AEAppear>(123000000, -3);
         r.OwenerActorId = 1;
         r.MonsterIdx = 3501;
         r.SummonerActorId = 1;
         r.Position = {1, 0, 2};
         r.SurvivalTime = 50000000;
         return r.ToString(eAiEventState::Appear);
       },
       "[0012.3] Appear          -3         owenerUid:1, MonsterIdx:3501, SummonerUid:1, Position:(1.00, 0.00, 2.00), "
       "SurvivalTime:50000000"},
      {"disappear", [] { return Common<AEDisappear>(123000000, 1000).ToString(eAiEventState::Disappear); },
       "[0012.3] Disappear       1000      "},
      {"resurrect",
       [] {
         auto r = Common<AEResurrect>(123000000, 1);
         r.Hp = 250;
         r.Sp = 30;
         r.Position = {0.5f, 0, -1};
         return r.ToString(eAiEventState::Resurrect);
       },
       "[0012.3] Resurrect       1          Hp:250, Sp:30, Pos:(0.50, 0.00, -1.00)"},
      {"skill preparation in whole seconds",
       [] {
         // Passing None shows that the name printed is that of the state argument.
         auto r = Common<AESkillPrepare>(123000000, 1);
         // Cut down, not rounded: 2.9999999 s is written as 2.00.
         r.NextAttackTick = 29999999;
         return r.ToString(eAiEventState::None);
       },
       "[0012.3] None            ActorUid:1          NextAttackTick:2.00"},
  };
  for (const Row& row : rows) EXPECT_EQ(row.text(), row.want) << row.name;
}

// The same tick value goes through two formats. The play time is rounded to one decimal, the next
// attack time is cut to whole seconds, and a whole part of 0 is left out, giving .00. So
// 99999999999 ticks, or 9999.9999999 s, read 10000.0 in one and 9999.00 in the other. For a
// negative time the sign stands before the bracket.
TEST(ArenaEventText, TimesInSecondsAsTheRuntimeFormatsThem) {
  struct Row {
    int64_t ticks;
    const char* playTime;
    const char* nextAttack;
  } rows[] = {
      {0, "[0000.0]", ".00"},
      {123000000, "[0012.3]", "12.00"},
      // 1.2499999 has seven digits 1.250000, which then rounds up.
      {12499999, "[0001.3]", "1.00"},
      {-5000000, "-[0000.5]", ".00"},
      {99999999999, "[10000.0]", "9999.00"},
  };
  for (const Row& row : rows) {
    AESkillPrepare r;
    r.PlayTicks = row.ticks;
    r.NextAttackTick = row.ticks;
    EXPECT_EQ(r.PlayTime(), row.playTime) << row.ticks;
    EXPECT_EQ(r.NextAttackTime(), row.nextAttack) << row.ticks;
  }
}

TEST_F(ArenaTest, RecordsFilledByFromKeepWhatTheyDoNotSet) {
  Ran r = RunBattle(Team(eTeamSideType::Home, {Fighter()}), Team(eTeamSideType::Away, {Fighter()}), 1, 0, false);
  AiActor* a = r.arena->HomeActorManager()->GetActors()[0];
  // Values unlike those passed to From below, so the checks can tell which of the two sources a
  // record used.
  a->Hp = 321;
  a->Sp = 12.75f;

  AEResurrect res;
  res.From(40, a, 7, 3);
  EXPECT_EQ(res.Hp, 7);  // the values passed in, not the actor's
  EXPECT_EQ(res.Sp, 3);
  EXPECT_EQ(res.CharacterIdx, 1001);

  AESkillPrepare prep;
  prep.From(50, a, 70000000);
  EXPECT_EQ(prep.PlayTicks, 50);
  // The actor's 12.75 loses its fraction; rounding would give 13.
  EXPECT_EQ(prep.Sp, 12);
  EXPECT_EQ(prep.NextAttackTick, 70000000);

  AEBuffOver over;
  over.From(60, a, 9);
  // Here From takes no hit points, so the actor's own 321 must appear.
  EXPECT_EQ(over.Hp, 321);
  EXPECT_EQ(over.BuffId, 9);

  AEAppear appear;
  // Set before From, to show that the call leaves the field alone.
  appear.OwenerActorId = 77;
  appear.From(70, a, 0, 1, 0);
  EXPECT_EQ(appear.OwenerActorId, 77);  // a character has no owner: the old value stays
}

TEST(ArenaPools, PolicyCreatesEmptyRecords) {
  const sNetBuffInfoT buff = PoolPolicysNetBuffInfoT().Create();
  // A newly created record starts at level 0; the test below finds level 1 in an entry that went
  // through the pool.
  EXPECT_EQ(buff.SkillBaseInfo.Level, 0);
  EXPECT_EQ(buff.EventBuffType, 0);
  EXPECT_TRUE(buff.StrKey.empty());
  EXPECT_TRUE(PoolPolicysNetCastSkillInfoT().Create().TargetActerList.empty());
  const sNetTargetInfoT target = PoolPolicysNetTargetInfoT().Create();
  EXPECT_TRUE(target.AddBuffList.empty());
  EXPECT_TRUE(target.DelBuffList.empty());
  const sNetUpdateBuffInfoT update = PoolPolicysNetUpdateBuffInfoT().Create();
  EXPECT_EQ(update.ActorId, 0);
  EXPECT_TRUE(update.BuffInfoList.empty());
}

// An entry taken again from a list carries nothing of its previous event,
// down to the nested lists; a buff report comes back at skill level 1.
TEST(ArenaPools, ReusedEntriesStartFromThePolicysReset) {
  // From here to the return, the fields checked later get nonzero values, so one that the reset
  // forgets shows up afterwards. The nesting matters too: a target inside the cast and a buff
  // inside the target must both be cleaned.
  sNetCastSkillInfoT cast = PoolPolicysNetCastSkillInfoT().Create();
  cast.CastActorId = 5;
  cast.UseSkill = {3102, 3, 99};
  cast.ComboNo = cast.ComboUseCnt = cast.MotionNo = 2;
  cast.CurrHp = cast.ChangeHp = cast.CurrSp = cast.ChangeSp = cast.CurrReinHp = cast.ChangeReinHp = 8;
  sNetTargetInfoT& t = cast.TargetActerList.Add();
  t.ActorId = t.Hp = t.MaxHp = t.CurReinHp = t.MaxReinHp = t.Sp = t.MaxSp = t.Damage = 4;
  t.ChangeReinHp = t.ChangeHp = t.ChangeSp = t.CounterDmg = t.AttackResultBitFlag = 4;
  t.ChangePos = Vec3{1, 2, 3};
  t.DelBuffList.Add(6);
  sNetBuffInfoT& b = t.AddBuffList.Add();
  b.SkillBaseInfo = {3102, 3};
  b.CasterActorId = b.BuffId = b.StackCount = b.RemainTickCount = b.TickMaxCount = b.EventBuffType = 7;
  b.CastPos = Vec3{1, 1, 1};
  b.AbliltyIdx = b.RemainTime = 7;
  b.Value = 7.5f;
  b.ReinHp = b.MaxReinHp = b.LinkBuffGroupId = b.Hp = b.MaxHp = b.Sp = b.MaxSp = 7;
  b.StrKey = "KEY";

  // Resets the cast in place and empties its target list, whose entries wait to be handed out
  // again by Add().
  ASSERT_TRUE(PoolPolicysNetCastSkillInfoT().Return(cast));
  EXPECT_EQ(cast.CastActorId, 0);
  EXPECT_EQ(cast.UseSkill.Idx, 0);
  EXPECT_EQ(cast.UseSkill.Level, 0);
  EXPECT_EQ(cast.UseSkill.EndTime, 0u);
  EXPECT_EQ(cast.ComboNo + cast.ComboUseCnt + cast.MotionNo, 0);
  // A bitwise OR is 0 only if each operand is 0, so one check covers the whole group.
  EXPECT_EQ(cast.CurrHp | cast.ChangeHp | cast.CurrSp | cast.ChangeSp | cast.CurrReinHp | cast.ChangeReinHp, 0);
  EXPECT_TRUE(cast.TargetActerList.empty());

  const sNetTargetInfoT& t2 = cast.TargetActerList.Add();
  // Without this the checks below could pass on a brand-new entry and prove nothing about reuse.
  ASSERT_EQ(&t2, &t);  // the same entry, out of the pool
  EXPECT_EQ(t2.ActorId | t2.Hp | t2.MaxHp | t2.CurReinHp | t2.MaxReinHp | t2.Sp | t2.MaxSp | t2.Damage, 0);
  EXPECT_EQ(t2.ChangeReinHp | t2.ChangeHp | t2.ChangeSp | t2.CounterDmg | t2.AttackResultBitFlag, 0);
  EXPECT_EQ(t2.ChangePos.X + t2.ChangePos.Y + t2.ChangePos.Z, 0.0f);
  EXPECT_TRUE(t2.DelBuffList.empty());
  ASSERT_TRUE(t2.AddBuffList.empty());

  // t2 is const, so the same entry is reached once more through a reference that allows adding to
  // its lists.
  sNetTargetInfoT& t3 = cast.TargetActerList[0];
  const sNetBuffInfoT& b2 = t3.AddBuffList.Add();
  ASSERT_EQ(&b2, &b);
  EXPECT_EQ(b2.SkillBaseInfo.Idx, 0);
  EXPECT_EQ(b2.SkillBaseInfo.Level, 1);
  EXPECT_EQ(b2.CasterActorId | b2.BuffId | b2.StackCount | b2.RemainTickCount | b2.TickMaxCount | b2.EventBuffType, 0);
  EXPECT_EQ(b2.CastPos.X + b2.CastPos.Y + b2.CastPos.Z, 0.0f);
  EXPECT_EQ(b2.AbliltyIdx | b2.RemainTime, 0);
  EXPECT_EQ(b2.Value, 0.0f);
  EXPECT_EQ(b2.ReinHp | b2.MaxReinHp | b2.LinkBuffGroupId | b2.Hp | b2.MaxHp | b2.Sp | b2.MaxSp, 0);
  EXPECT_TRUE(b2.StrKey.empty());
  // The slot held 6 before; a plain number handed out again must also start at 0.
  EXPECT_EQ(t3.DelBuffList.Add(), 0);

  sNetUpdateBuffInfoT update = PoolPolicysNetUpdateBuffInfoT().Create();
  update.ActorId = 3;
  // Leaves the key in an entry of the list, which the last line of the test takes out again and
  // expects empty.
  update.BuffInfoList.Add().StrKey = "KEY";
  update.DelBuffList.Add(4);
  ASSERT_TRUE(PoolPolicysNetUpdateBuffInfoT().Return(update));
  EXPECT_EQ(update.ActorId, 0);
  EXPECT_TRUE(update.DelBuffList.empty());
  ASSERT_TRUE(update.BuffInfoList.empty());
  EXPECT_TRUE(update.BuffInfoList.Add().StrKey.empty());
}

// A buff report of one update does not leak into the next update's report.
TEST_F(ArenaTest, BuffUpdateReportsStartAfresh) {
  Ran r = RunBattle(Team(eTeamSideType::Home, {Fighter(10000)}), Team(eTeamSideType::Away, {Fighter(10000)}), 1, 0,
                    false);
  AiActor* caster = r.arena->HomeActorManager()->GetActors()[0];
  AiActor* target = r.arena->AwayActorManager()->GetActors()[0];
  std::vector<std::string> texts;
  // Gathers the texts of the buff updates and checks the key while the event is being delivered,
  // since the record is reused for the next report.
  AiEventCallback cb = [&](eAiEventState s, const IAE* e) {
    if (s == eAiEventState::UpdateBuff) {
      const auto* u = static_cast<const AEUpdateBuff*>(e);
      for (const sNetBuffInfoT& b : u->UpdateInfo.BuffInfoList) EXPECT_TRUE(b.StrKey.empty());
      texts.push_back(e->ToString(s));
    }
  };
  // The target keeps a pointer to this local, so cb must live as long as updates are run.
  target->_onAiEvent = &cb;
  const AbilityValueRecord* burn = FindAbilityValue(4212);  // three ticks
  float v = 80;
  int32_t group = 0;
  ASSERT_NE(target->BuffManager->onApplyBuff(0, caster, target->Position, SkillBasic(3202), burn,
                                             FindSkillLevel(3202, 1), v, group, 0),
            nullptr);
  target->BuffManager->onUpdate(0);
  // Writes into the target's own event record, as a careless receiver could. It needs the first
  // update to have reported a buff, or entry 0 would not exist.
  target->_aeUpdateBuff.UpdateInfo.BuffInfoList[0].StrKey = "LEFT BY A RECEIVER";
  // Ten ticks past one second, enough for the next report. One of the burn's three ticks is then
  // left, which the last check reads from the second text.
  target->BuffManager->onUpdate(10000010);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[1].find("RemainTickCount:1,"), std::string::npos) << texts[1];
}

TEST(ArenaLog, SilentUntilSwitchedOnThenOneColouredLine) {
  // The logger's state is shared by the whole process, so the test starts by clearing what others
  // may have set.
  MyLog::ResetForTests();
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  MyLog::SetOutput(f);
  MyLog::Log("ignored", ConsoleColor::Red);
  MyLog::SetEnabled(true);
  MyLog::Log("[0001.0] Sight", ConsoleColor::Red);
  MyLog::Log("next", ConsoleColor::DarkGreen);
  // Must come before the file is closed, or the logger would be left with a closed stream.
  MyLog::ResetForTests();
  // A stream opened for both uses needs a reposition between writing and reading; this also goes
  // back to the start.
  std::rewind(f);
  char buf[256] = {};
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  // The first message is missing because logging was still off. Red opens with code 91 and
  // DarkGreen with 32, and code 97 follows the newline, so the colour does not run on into later
  // output.
  EXPECT_EQ(std::string(buf, n), "\x1b[91m[0001.0] Sight\n\x1b[97m\x1b[32mnext\n\x1b[97m");
}

}  // namespace arena_test
