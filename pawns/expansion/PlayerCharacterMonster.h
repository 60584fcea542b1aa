#pragma once
// A monster shown as a hero: its skills, stance and codes come from its
// monster, boss skill, stance and skill records when it is set up, and it
// shows the heroes' effects of the same skills.
#include <array>
#include <cstdint>
#include <string>

#include "pawns/expansion/MonsterPawnExpansion_Template.h"

namespace VORN {

class MonsterPawnExpansion_PlayerCharacter final : public MonsterPawnExpansion_Template {
  VORN_ENGINE_TYPE(MonsterPawnExpansion_PlayerCharacter, MonsterPawnExpansion_Template)

 public:
  void Setup(IExpansionMonsterPawn* pawn) override;

  const std::string& CharacterCode() const { return _characterCode; }
  const std::string& StanceCode() const { return _stanceCode; }

 private:
  // Its own spec, rebuilt at each set-up; the compiled stages point into it.
  void Build();

  std::string _characterCode;
  std::string _stanceCode;
  int64_t _basicAttackIndex = 0;
  std::array<int64_t, 5> _skillIndexs{};
  std::array<std::string, 5> _skillCodes;
  expansion::TemplateSpec _own;
  CompiledSpec _ownCompiled;
};

}  // namespace VORN
