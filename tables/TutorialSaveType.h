#pragma once
// The tutorials' save values, which are also the bit numbers of the family's
// tutorial flags.
#include <cstdint>

namespace VORN::Types {

enum class eTutorialSaveType : int32_t {
  None = 0,
  TeamSetting = 1,
  Start_1st = 2,
  Start_2nd = 3,
  Start_3th = 4,
  Start_4th = 5,
  Start_5th = 6,
  Start_6th = 7,
  UnlockStance = 8,
  UnlockStanceQuestSucces = 9,
  Start_8th = 10,
  QuickSlot = 11,
  Refine = 12,
  Enchant = 13,
  SkillLevelUP = 14,
  EquipChange = 15,
  Promotion = 16,
  SummonBack = 17,
  HeroLevelUp = 18,
  ReturnCity = 19,
  Scout = 20,
  Recruit = 21,
  Craft = 22,
  FamilyAbility = 23,
  Arena = 24,
  ChangeStance = 25,
  Achievement = 26,
  Pet = 27,
  Pioneer = 28,
  Expedition = 29,
};

}  // namespace VORN::Types
