/*
 * Supplies minimal pawn and data types together with a service object that answers from its fields
 * and logs the guild changes and toasts it is asked for. The types take their names in the VORN
 * namespace, so a source file that also includes another definition of one of them will not
 * compile.
 */
#pragma once
// Small stand-ins for the classes of the pawn, client-state and shop layers
// that event records refer to, and a scriptable EventServices.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "shell/EventServices.h"

namespace VORN {

class CharacterPawn : public engine::Behaviour {
  VORN_ENGINE_TYPE(CharacterPawn, engine::Behaviour)
 public:
  int64_t tableIndex = 0;
  int32_t pawnType = 0;
  bool isInteraction = true;
};
class MatePawn : public CharacterPawn {
  VORN_ENGINE_TYPE(MatePawn, CharacterPawn)
};
class cItemData {
 public:
  int64_t id = 0;
};
class cAllBuyProductData {};
class cMonsterPawnData {
 public:
  int32_t pawnId = 0;
};
class cOtherPawnData {
 public:
  int32_t pawnId = 0;
};

}  // namespace VORN

namespace shelltest {

// Implements both interfaces in one object, so a single instance can serve event data and pawn
// questions alike.
struct FakeEventServices : VORN::EventServices, VORN::EventPawnServices {
  std::vector<std::string> calls;
  uint64_t guildUid = 0;
  std::string guildName;
  int64_t selectedQuest = 0;
  bool hasMonsterItem = false;

  uint64_t GuildUid() override { return guildUid; }
  std::string GuildName() override { return guildName; }
  void SetGuildName(const std::string& name) override {
    calls.push_back("SetGuildName " + name);
    guildName = name;
  }
  // Resets the fields as well as logging, so GuildUid() answers 0 and GuildName() an empty text
  // from then on.
  void ClearGuildData() override {
    calls.push_back("ClearGuildData");
    guildUid = 0;
    guildName.clear();
  }
  int64_t CurSelectedQuestIndex() override { return selectedQuest; }
  bool HasRegistMonsterItem(int64_t) override { return hasMonsterItem; }
  void OpenRewardToast(const std::string& text) override { calls.push_back("Toast " + text); }
  // The brackets show that a text went through localisation: the key "quest" comes back as
  // "[quest]".
  std::string GetLocalizeString(const std::string& key) override { return "[" + key + "]"; }
  std::optional<int32_t> MonsterPawnId(const std::shared_ptr<VORN::cMonsterPawnData>& d) override {
    // No data gives no value, which stays distinct from a pawn whose id is 0.
    return d ? std::optional<int32_t>(d->pawnId) : std::nullopt;
  }
  std::optional<int32_t> OtherPawnId(const std::shared_ptr<VORN::cOtherPawnData>& d) override {
    return d ? std::optional<int32_t>(d->pawnId) : std::nullopt;
  }
  // Here a missing pawn answers 0, the same as a pawn whose field was never set.
  int64_t PawnTableIndex(const engine::Ref<VORN::CharacterPawn>& p) override { return p ? p->tableIndex : 0; }
  int32_t PawnTypeValue(const engine::Ref<VORN::CharacterPawn>& p) override { return p ? p->pawnType : 0; }
  void SetPawnInteraction(const engine::Ref<VORN::CharacterPawn>& p, bool on) override {
    if (p) p->isInteraction = on;
  }
};

}  // namespace shelltest
