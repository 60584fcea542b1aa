#pragma once
// What the event bus asks of layers above it: the account's models, the
// pawns, the windows and the string table. The client state, pawn and UI
// layers register one implementation at start-up (EventManager::SetServices);
// until then every question gets a neutral answer and every action is
// skipped, so raising never depends on them being there.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Ref.h"
#include "shell/events/EventForeignTypes.h"

namespace VORN {

class EventServices {
 public:
  virtual ~EventServices() = default;

  // The account's family and quests.
  virtual uint64_t FamilyUid() { return 0; }
  virtual int64_t CurSelectedQuestIndex() { return 0; }
  // Gives a new guild to every hero pawn data of the account.
  virtual void SetHeroGuildData(uint64_t /*guildUid*/, const std::string& /*guildName*/, int64_t /*markIdx*/) {}
  virtual void ShowGuildMenuAlarm() {}

  // The guild model.
  struct GuildMark {
    int32_t iconIdx = 0, bgIdx = 0, iconColorIdx = 0, bgColorIdx = 0;
  };
  virtual uint64_t GuildUid() { return 0; }
  virtual std::string GuildName() { return {}; }
  virtual void SetGuildUid(uint64_t /*uid*/) {}
  virtual void SetGuildName(const std::string& /*name*/) {}
  virtual void SetupGuildMarkIdx(int64_t /*markIdx*/) {}
  virtual GuildMark GuildMarkData() { return {}; }
  virtual void SetGuildPosition(eNetGuildMemberPosition /*position*/) {}
  virtual void SetGuildJoinType(eNetGuildJoinType /*joinType*/) {}
  virtual void ClearGuildData() {}
  virtual void GuildLevelUp(int32_t /*level*/, int64_t /*exp*/) {}
  virtual void SetupGuildDungeon(int64_t /*instanceIdx*/, eNetMapDifficulty /*difficulty*/, int64_t /*expireTime*/) {}
  virtual void SetupGuildCraft(int64_t /*craftSlotIdx*/, int64_t /*craftIdx*/,
                               const std::shared_ptr<std::vector<std::shared_ptr<NetPacket::sNetItemIdxCntT>>>&) {}
  virtual void SetGuildTodayCraftPoint(int32_t /*point*/) {}
  virtual void SetGuildCraftMaterialCount(int64_t /*craftSlotIdx*/, int32_t /*materialSlotIdx*/, int32_t /*count*/) {}
  virtual void SetGuildCompleteRegisterCraft() {}
  virtual void ResetGuildCraft(int64_t /*craftSlotIdx*/) {}
  // Fields of the guild messages: join result (uid, name, mark) and level (level, exp).
  struct GuildJoin {
    uint64_t uid = 0;
    std::string name;
    int64_t mark = 0;
  };
  virtual GuildJoin ReadGuildJoin(const std::shared_ptr<NetPacket::sNetGuildJoinRecvInfoT>&) { return {}; }
  virtual std::pair<int32_t, int64_t> ReadGuildLevel(const std::shared_ptr<NetPacket::C2S::sNetRecv_NtfyGuildLevelT>&) {
    return {0, 0};
  }

  // Collections.
  virtual void ModifyRegistItemCollection(const std::shared_ptr<cItemData>& /*item*/) {}
  // Whether the collection model can register the monster item of at least
  // one monster collection record with this MONSTER_COLLECTION_INDEX.
  virtual bool HasRegistMonsterItem(int64_t /*monsterCollectionIndex*/) { return false; }
  // ITEM_COLLECTION_INDEX and ITEM_COLLECTION_KEY of an item collection record.
  virtual std::pair<int64_t, int32_t> ItemCollectionKeys(const std::shared_ptr<tbl::cItemCollectionTable_Record>&) {
    return {0, 0};
  }

  // Pawns. The pawn id of appearing pawn data, when known (pending
  // appearances are matched to later disappearances by it).
  virtual std::optional<int32_t> OtherPawnId(const std::shared_ptr<cOtherPawnData>&) { return std::nullopt; }
  virtual std::optional<int32_t> MonsterPawnId(const std::shared_ptr<cMonsterPawnData>&) { return std::nullopt; }

  // Texts and windows.
  virtual std::string GetLocalizeString(const std::string& key) { return key; }
  virtual void OpenMsg(const std::string& /*key*/) {}
  virtual void OpenRewardToast(const std::string& /*text*/) {}
};

// What the bus asks of the pawns themselves. The pawn layer registers it at
// start-up (EventManager::SetPawnServices), apart from the state's answers,
// whose owner is remade with the account's models.
class EventPawnServices {
 public:
  virtual ~EventPawnServices() = default;
  virtual int64_t PawnTableIndex(const engine::Ref<CharacterPawn>& /*pawn*/) { return 0; }
  virtual int32_t PawnTypeValue(const engine::Ref<CharacterPawn>& /*pawn*/) { return 0; }
  virtual void SetPawnInteraction(const engine::Ref<CharacterPawn>& /*pawn*/, bool /*on*/) {}
};

}  // namespace VORN
