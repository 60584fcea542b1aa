// Monsters that are nothing but a configuration of the template: their
// indexes, used skills and effects.
#include "pawns/expansion/ExpansionClasses.h"
#include "pawns/expansion/TemplateSpec.h"

namespace VORN::expansion {

namespace {

// The common effect rule plus the class's own extra rows.
std::vector<FxRow> Std(const std::string& prefix, std::array<bool, 5> use, std::vector<FxRow> extra = {}) {
  auto rows = StdFx(prefix, use);
  AppendRows(rows, std::move(extra));
  return rows;
}

std::vector<TemplateSpec> MakeConfiguredSpecs() {
  std::vector<TemplateSpec> v;
  v.push_back(MonsterSpec("MonsterPawnExpansion_GARGOYLE_S_01", {0, 0}, {3600600000, 0, 0, 0, 0}, kUse1,
                          {{SKILL_01_02_ENTER, true, "FX_MATE_Guildbattle_Dog_Tower_01_Cast"},
                           {SKILL_01_03_ENTER, false, "FX_MATE_Guildbattle_Dog_Tower_01_Target"}}));
  v.push_back(MonsterSpec("MonsterPawnExpansion_Zizud", {20001, 20001}, {3101800600, 3101800700, 3101800800, 0, 0},
                          kUse123,
                          {{SKILL_01_02_ENTER, true, "FX_Skill_PC_Zizud_Construction_BuildCannonTurret"},
                           {SKILL_02_02_ENTER, true, "FX_Skill_PC_Zizud_Construction_BuildSafetyWard"},
                           {SKILL_03_02_ENTER, true, "FX_Skill_PC_Zizud_Construction_BuildRegenWard"}}));
  v.push_back(MonsterSpec(
      "MonsterPawnExpansion_Arsene", {3500034000, 3500034100}, {3500034200, 3500034300, 3500034400, 0, 0}, kUse123,
      Std("FX_Skill_Mon_Arsene", kUse123, {{SKILL_01_01_ENTER, false, "FX_Skill_Mon_Arsene_Skill_01_01"}})));
  v.push_back(MonsterSpec(
      "MonsterPawnExpansion_Avalanche", {3500026000, 3500026100}, {3500026200, 3500026300, 3500026400, 0, 0}, kUse123,
      Std("FX_Skill_Mon_AvalancheRevenant_FieldBoss_Avalanche", kUse123,
          {{SKILL_01_01_ENTER, true, "FX_Skill_Mon_AvalancheRevenant_FieldBoss_Avalanche_Skill_01_01"}})));
  v.push_back(MonsterSpec("MonsterPawnExpansion_Cerberus", {3200113000, 3200113100}, {3200113200, 3200113300, 0, 0, 0},
                          kUse12, Std("FX_Skill_Mon_Cerberus_Cerberus", kUse12)));
  v.push_back(MonsterSpec("MonsterPawnExpansion_DullahanAttacker", {3500031000, 3500031100},
                          {3500031200, 3500031300, 3500031400, 0, 0}, kUse123,
                          Std("FX_Skill_Mon_DullahanAttacker_FieldBoss", kUse123)));
  v.push_back(MonsterSpec("MonsterPawnExpansion_HillGiant", {3200002000, 3200002010},
                          {3200002020, 3200002030, 3200002040, 0, 0}, kUse123,
                          Std("FX_Skill_Mon_HillGiant_HillGiant", kUse123)));
  v.push_back(MonsterSpec("MonsterPawnExpansion_HuganoidNesthair", {3200002400, 3200002410},
                          {3200002420, 3200002430, 3200002440, 0, 0}, kUse123,
                          Std("FX_Skill_Mon_HuganoidNesthair_Nesthair", kUse123,
                              {{SKILL_01_01_ENTER, false, "FX_Skill_Mon_HuganoidNesthair_Nesthair_Skill_01_01"}})));
  v.push_back(MonsterSpec("MonsterPawnExpansion_HuganoidSilkhat", {3200006500, 3200006510},
                          {3200006520, 3200006530, 3200006540, 0, 0}, kUse123,
                          Std("FX_Skill_Mon_HuganoidSilkhat_Silkhat", kUse123)));
  v.push_back(MonsterSpec("MonsterPawnExpansion_KoboltElder", {3500029000, 3500029100},
                          {3500029200, 3500029300, 3500029400, 0, 0}, kUse123,
                          Std("FX_Skill_Mon_KoboltElder", kUse123)));
  {
    const std::string m = "FX_Skill_Mon_MermanChieftain_MermanChieftain_Skill_";
    v.push_back(MonsterSpec("MonsterPawnExpansion_MermanChieftain", {3200105200, 3200105300},
                            {3200105400, 3200105500, 3200105600, 0, 0}, kUse123,
                            {{SKILL_01_02_ENTER, true, m + "03_02"},
                             {SKILL_01_03_ENTER, false, m + "03_03"},
                             {SKILL_02_01_ENTER, false, m + "04_01"},
                             {SKILL_02_02_ENTER, true, m + "04_02"},
                             {SKILL_02_03_ENTER, false, m + "04_03"},
                             {SKILL_03_02_ENTER, true, m + "03_02"},
                             {SKILL_03_03_ENTER, false, m + "05_03"}}));
  }
  {
    const std::string p = "FX_Skill_Mon_NosiarCaptain_NosiarCaptain";
    v.push_back(MonsterSpec("MonsterPawnExpansion_NosiarCaptain", {3200103100, 3200103200},
                            {3200103300, 3200103400, 3200103500, 0, 0}, kUse123,
                            Std(p, kUse123,
                                {{SKILL_01_01_ENTER, false, p + "_Skill_01_01"},
                                 {SKILL_02_01_ENTER, false, p + "_Skill_02_01"},
                                 {SKILL_03_01_ENTER, false, p + "_Skill_02_01"}})));
  }
  v.push_back(MonsterSpec("MonsterPawnExpansion_Ortega", {3500032000, 3500032100},
                          {3500032200, 3500032300, 3500032400, 0, 0}, kUse123,
                          Std("FX_Skill_Mon_Ortega_FieldBoss", kUse123)));
  {
    // Skill 3 shows no effect while it casts.
    auto rows = StdFx("FX_Skill_Mon_PhobitanChieftain_Chieftain", kUse123);
    std::erase_if(rows, [](const FxRow& r) { return r.event == SKILL_03_02_ENTER; });
    v.push_back(MonsterSpec("MonsterPawnExpansion_PhobitanChieftain", {3200003600, 3200003610},
                            {3200003620, 3200003630, 3200003640, 0, 0}, kUse123, rows));
  }
  v.push_back(MonsterSpec("MonsterPawnExpansion_Pollux", {3200003800, 3200003810},
                          {3200003820, 3200003830, 3200003840, 0, 0}, kUse123,
                          Std("FX_Skill_Mon_Pollux_Pollux", kUse123)));
  v.push_back(MonsterSpec("MonsterPawnExpansion_SkeletonKnightDevil", {3200111300, 3200111400},
                          {3200111500, 0, 0, 0, 0}, kUse1,
                          Std("FX_Skill_Mon_SkeletonKnightDevil_SkeletonKnightDevil", kUse1)));
  {
    const std::string p = "FX_Skill_Mon_Tempest_Tempest";
    std::vector<FxRow> first;
    for (int32_t n = 1; n <= 4; ++n) first.push_back({SkillEv(n, 1), false, p + "_Skill_0" + std::to_string(n) + "_01"});
    v.push_back(MonsterSpec("MonsterPawnExpansion_Tempest", {3200005300, 3200005310},
                            {3200005320, 3200005330, 3200005340, 3200005350, 0}, kUse1234, Std(p, kUse1234, first)));
  }
  v.push_back(MonsterSpec("MonsterPawnExpansion_TreasureMimicCavern", {3500018100, 3500018200},
                          {3500018300, 3500018400, 3500018500, 0, 0}, kUse123,
                          Std("FX_Skill_Mon_TreasureMimicCavern_TreasureMimicCavern", kUse123)));
  v.push_back(MonsterSpec("MonsterPawnExpansion_Wahlanche", {3200107300, 3200107400},
                          {3200107500, 3200107600, 3200107700, 0, 0}, kUse123,
                          Std("FX_Skill_Mon_Wahlanche_Wahlanche", kUse123)));
  v.push_back(MonsterSpec("MonsterPawnExpansion_WeirdKnight", {3500005400, 3500005500},
                          {3500005600, 3500005700, 3500005800, 0, 0}, kUse123,
                          Std("FX_Skill_Mon_WeirdKnight_WeirdKnight", kUse123)));
  v.push_back(MonsterSpec("MonsterPawnExpansion_WerebearJuggernaut", {3500030000, 3500030100},
                          {3500030200, 3500030300, 3500030400, 0, 0}, kUse123,
                          Std("FX_Skill_MON_WerebearJuggernaut", kUse123)));
  return v;
}

}  // namespace

std::vector<const TemplateSpec*> ConfiguredMonsterSpecs() {
  static const std::vector<TemplateSpec> specs = MakeConfiguredSpecs();
  std::vector<const TemplateSpec*> out;
  for (const TemplateSpec& s : specs) out.push_back(&s);
  for (const TemplateSpec* s : FollowUpMonsterSpecs()) out.push_back(s);
  for (const TemplateSpec* s : CustomisedMonsterSpecs()) out.push_back(s);
  for (const TemplateSpec* s : ReplacedChainMonsterSpecs()) out.push_back(s);
  return out;
}

}  // namespace VORN::expansion
