#pragma once
// The progress records of a quest's goals: one per talk, hunt, gather or
// content goal. A record keeps the goal's table rows, the count the server
// reported, its own small state, the tracker's text and count, and where the
// world's auto-move goes for it. Counts only ever come from the server.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "state/models/ModelServices.h"
#include "tables/gen/Enums.h"
#include "tables/gen/TableForward.h"

namespace VORN {

namespace tbl {
struct cQuestPlayTalkTable_Record;
struct cQuestPlayHuntTable_Record;
struct cQuestPlayGatherTable_Record;
struct cQuestPlayContentTable_Record;
struct cQuestAutomoveTable_Record;
struct cWaypointTable_Record;
struct cMonsterBasicTable_Record;
struct cItemBasicTable_Record;
struct cGadgetBasicTable_Record;
}  // namespace tbl

class cQuestData;

class baseDoingQuest {
 public:
  enum class STATE : int32_t { Start = 0, Doing = 1, Clear = 2 };

  int64_t index = 0;
  int32_t playdata = 0;
  STATE state = STATE::Start;
  // The owning quest, which outlives its records.
  cQuestData* questData = nullptr;

  void Init(cQuestData* quest, int64_t playIndex, int32_t playCount) {
    questData = quest;
    index = playIndex;
    playdata = playCount;
    state = playCount != 0 ? STATE::Doing : STATE::Start;
  }

 protected:
  // A goal met by a single act (a talk, a content): 1 clears it.
  void SetOneShotPlayData(int32_t count);
};

using WaypointRecord = std::shared_ptr<tbl::cWaypointTable_Record>;

class IDoingQuest {
 public:
  virtual ~IDoingQuest() = default;
  virtual eQuestPlayType GetPlayType() const = 0;
  virtual bool IsClear() const = 0;
  virtual void SetState(baseDoingQuest::STATE s) = 0;
  virtual void SetPlayData(int32_t count, bool isAcquireEvent) = 0;
  virtual std::string GetHudTextString() const = 0;
  virtual std::string GetHudCountString() const = 0;
  virtual engine::Vector3 GetTargetPos() const = 0;
  virtual int64_t GetTargetMap() const = 0;
  virtual int32_t GetTargetSubMap() const = 0;
  virtual eQuestAutomoveSpawnType GetTargetMoveType() const = 0;
  virtual bool IsAutoMove() const = 0;
  virtual WaypointRecord WaypointTable() const = 0;
  // The goal's play index, not the quest's.
  virtual int64_t GetQuestIndex() const = 0;
};

class IDoingTalkQuest {
 public:
  using StepMap = std::map<int32_t, std::shared_ptr<tbl::cQuestPlayTalkTable_Record>>;
  virtual ~IDoingTalkQuest() = default;
  virtual bool IsDoingTalkQuest(int64_t npcIndex) const = 0;
  virtual IDoingTalkQuest* GetDoingTalkQuest() = 0;
  virtual void SetTalkComplete(int64_t playingTalkGroupIndex) = 0;
  virtual int64_t GetNPCIndex() const = 0;
  virtual int64_t GetTalkGroupIndex() const = 0;
  virtual void SetStep(int32_t step) = 0;
  virtual engine::Vector3 GetTargetPos() const = 0;
  virtual int64_t GetTargetMap() const = 0;
  virtual const StepMap& GetTalkTables() const = 0;
};

class IDoingHuntQuest {
 public:
  virtual ~IDoingHuntQuest() = default;
  virtual bool IsTarget(const tbl::cMonsterBasicTable_Record& monster) const = 0;
  virtual bool IsClear() const = 0;
  virtual eQuestDoningTargetType GetTargetType() const = 0;
  virtual int64_t GetTargetIndex() const = 0;
};

class IDoingGatherQuest {
 public:
  virtual ~IDoingGatherQuest() = default;
  virtual bool IsTarget(const tbl::cMonsterBasicTable_Record& monster) const = 0;
  virtual bool IsTarget(const tbl::cGadgetBasicTable_Record& gadget) const = 0;
  virtual bool IsClear() const = 0;
  virtual eQuestDoningTargetType GetTargetType() const = 0;
  virtual int64_t GetTargetIndex() const = 0;
};

class IDoingContentQuest {
 public:
  virtual ~IDoingContentQuest() = default;
  virtual bool IsClear() const = 0;
  virtual eQuestPlayContentType GetContentType() const = 0;
  virtual IDoingContentQuest* GetDoingContentQuest() = 0;
};

class TalkQuest final : public baseDoingQuest, public IDoingQuest, public IDoingTalkQuest {
 public:
  TalkQuest(cQuestData* quest, int64_t playIndex, const std::string& objectiveStrKey);
  // False when the group has no talk rows.
  bool Set(cQuestData* quest, int64_t playIndex, const std::string& objectiveStrKey);

  eQuestPlayType GetPlayType() const override { return eQuestPlayType::TALK; }
  bool IsClear() const override { return state == STATE::Clear; }
  void SetState(STATE s) override;
  void SetPlayData(int32_t count, bool isAcquireEvent) override;
  std::string GetHudTextString() const override;
  std::string GetHudCountString() const override;
  engine::Vector3 GetTargetPos() const override { return _targetPos; }
  int64_t GetTargetMap() const override { return _targetMap; }
  int32_t GetTargetSubMap() const override { return _targetSubMap; }
  eQuestAutomoveSpawnType GetTargetMoveType() const override { return eQuestAutomoveSpawnType::NPC; }
  bool IsAutoMove() const override { return _targetMap > 0; }
  WaypointRecord WaypointTable() const override { return _waypointTable; }
  int64_t GetQuestIndex() const override { return index; }

  bool IsDoingTalkQuest(int64_t npcIndex) const override;
  IDoingTalkQuest* GetDoingTalkQuest() override { return playdata < 1 ? this : nullptr; }
  void SetTalkComplete(int64_t playingTalkGroupIndex) override;
  int64_t GetNPCIndex() const override { return _npcIndex; }
  int64_t GetTalkGroupIndex() const override { return index; }
  void SetStep(int32_t step) override;
  const StepMap& GetTalkTables() const override { return _table; }

 private:
  StepMap _table;
  int32_t _step = 1;
  std::string _hudTextStringKey;
  engine::Vector3 _targetPos{};
  int64_t _targetMap = 0;
  int32_t _targetSubMap = 0;
  int64_t _npcIndex = 0;
  WaypointRecord _waypointTable;
};

// What hunt, gather and content goals share: the auto-move row.
class MovingDoingQuest : public baseDoingQuest, public IDoingQuest {
 public:
  bool IsClear() const override { return state == STATE::Clear; }
  void SetState(STATE s) override;
  engine::Vector3 GetTargetPos() const override;
  int64_t GetTargetMap() const override;
  int32_t GetTargetSubMap() const override;
  eQuestAutomoveSpawnType GetTargetMoveType() const override;
  bool IsAutoMove() const override;
  WaypointRecord WaypointTable() const override { return _waypointTable; }
  int64_t GetQuestIndex() const override { return index; }

 protected:
  void LoadMoveAndWaypoint(int64_t automoveIndex, int64_t waypointIndex);
  // Stores the count against the target and raises the goal-clear event
  // whenever the target is reached.
  void CountTowards(int32_t count, int32_t target);

  std::shared_ptr<tbl::cQuestAutomoveTable_Record> _moveTable;
  WaypointRecord _waypointTable;
};

class HuntQuest final : public MovingDoingQuest, public IDoingHuntQuest {
 public:
  HuntQuest(cQuestData* quest, int64_t playIndex);
  // False when the hunt row is missing.
  bool Set(cQuestData* quest, int64_t playIndex, int32_t count);

  eQuestPlayType GetPlayType() const override { return eQuestPlayType::HUNT; }
  bool IsClear() const override { return state == STATE::Clear; }
  void SetPlayData(int32_t count, bool isAcquireEvent) override;
  std::string GetHudTextString() const override;
  std::string GetHudCountString() const override;

  bool IsTarget(const tbl::cMonsterBasicTable_Record& monster) const override;
  eQuestDoningTargetType GetTargetType() const override;
  int64_t GetTargetIndex() const override;

  int32_t GetPlayDataCount() const { return playdata; }
  std::string _MonsterNameKey() const;

 private:
  std::shared_ptr<tbl::cQuestPlayHuntTable_Record> _table;
  std::shared_ptr<tbl::cMonsterBasicTable_Record> _monsterTable;
};

class GatherQuest final : public MovingDoingQuest, public IDoingGatherQuest {
 public:
  GatherQuest(cQuestData* quest, int64_t playIndex);
  // False when the gather row is missing.
  bool Set(cQuestData* quest, int64_t playIndex, int32_t count);

  eQuestPlayType GetPlayType() const override { return eQuestPlayType::GATHER; }
  bool IsClear() const override { return state == STATE::Clear; }
  void SetPlayData(int32_t count, bool isAcquireEvent) override;
  std::string GetHudTextString() const override;
  std::string GetHudCountString() const override;

  bool IsTarget(const tbl::cMonsterBasicTable_Record& monster) const override;
  bool IsTarget(const tbl::cGadgetBasicTable_Record& gadget) const override;
  eQuestDoningTargetType GetTargetType() const override;
  int64_t GetTargetIndex() const override;

  // The nearest monster pawn this goal gathers from, searched from the
  // finder's position; none without a zone world or such a pawn.
  ModelPawnRef GetTargetMonsterDoingQuest(const ModelPawnRef& finder) const;

 private:
  std::string NotClearText() const;
  std::shared_ptr<tbl::cQuestPlayGatherTable_Record> _table;
  std::shared_ptr<tbl::cItemBasicTable_Record> _itemTable;
};

class ContentQuest final : public MovingDoingQuest, public IDoingContentQuest {
 public:
  // The objective key is not used: the HUD text comes from the content row.
  ContentQuest(cQuestData* quest, int64_t playIndex, const std::string& objectiveStrKey);
  // False when the content row is missing.
  bool Set(cQuestData* quest, int64_t playIndex);

  eQuestPlayType GetPlayType() const override { return eQuestPlayType::CONTENT; }
  bool IsClear() const override { return state == STATE::Clear; }
  void SetPlayData(int32_t count, bool isAcquireEvent) override;
  std::string GetHudTextString() const override;
  std::string GetHudCountString() const override;

  eQuestPlayContentType GetContentType() const override;
  IDoingContentQuest* GetDoingContentQuest() override { return playdata < 1 ? this : nullptr; }

 private:
  std::shared_ptr<tbl::cQuestPlayContentTable_Record> _table;
  std::string _hudTextStringKey;
};

// The talk rows of each talk group in table order, built once per quest-book
// rebuild: without it every talk goal would scan the whole talk table. While
// a Scope lives, talk goals read their rows from it; otherwise they scan.
class QuestTalkRows {
 public:
  using Rows = std::vector<std::shared_ptr<tbl::cQuestPlayTalkTable_Record>>;
  class Scope {
   public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };
  // Appends the group's rows in table order.
  static void Collect(int64_t group, Rows& out);
};

}  // namespace VORN
