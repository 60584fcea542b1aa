/*
 * Hands six behaviour trees to the asset catalogue as text, each under a fixed key, by walking one
 * static table.
 */
#include "engine/AssetCatalogue.h"
#include "pawns/behaviour/PawnTasks.h"

namespace VORN {

void RegisterPawnBehaviourTrees() {
  struct Tree {
    const char* key;
    const char* text;
  };
  // Every include has to expand to a constant usable as a const char*, because the constexpr table
  // takes it as the second initialiser of its entry.
  static constexpr Tree kTrees[] = {
      {"VORN_BehaviorTree_User",
#include "pawns/behaviour/trees/VORN_BehaviorTree_User.json.inc"
      },
      {"VORN_BehaviorTree_Other",
#include "pawns/behaviour/trees/VORN_BehaviorTree_Other.json.inc"
      },
      {"VORN_BehaviorTree_Monster",
#include "pawns/behaviour/trees/VORN_BehaviorTree_Monster.json.inc"
      },
      {"VORN_BehaviorTree_Npc",
#include "pawns/behaviour/trees/VORN_BehaviorTree_Npc.json.inc"
      },
      {"VORN_BehaviorTree_Pvp",
#include "pawns/behaviour/trees/VORN_BehaviorTree_Pvp.json.inc"
      },
      {"VORN_BehaviorTree_Pet",
#include "pawns/behaviour/trees/VORN_BehaviorTree_Pet.json.inc"
      },
  };
  for (const Tree& t : kTrees) engine::AssetCatalogue::RegisterText(t.key, t.text);
}

}  // namespace VORN
