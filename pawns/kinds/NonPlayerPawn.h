#pragma once
// A placed non-player character: shop keepers, quest givers, entrances and
// warps. It runs no behaviour tree; it answers the world's and the HUD's
// interaction questions from its NPC record, picks the quest whose mark it
// shows from the player's quests, and shows that mark while the own leader
// is near.
#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "pawns/core/CharacterPawn.h"
#include "runtime/Dictionary.h"
#include "tables/gen/Enums.h"

namespace VORN {

class cQuestData;
class PawnQuestMark;
namespace tbl {
struct cNPCBasicTable_Record;
}

class NonPlayerPawn final : public CharacterPawn {
  VORN_ENGINE_TYPE(NonPlayerPawn, CharacterPawn)

 public:
  using QuestMap = runtime::Dictionary<int64_t, std::shared_ptr<cQuestData>>;
  // The mark's check runs on the shared half-second interval.
  static constexpr float kMarkCheckSeconds = 0.5f;
  // Over the head point, before the local X and Z are cleared.
  static constexpr float kQuestMarkHeight = 1.25f;

  ePawnType PawnType() const override { return ePawnType::NPC; }
  void Init(engine::AnyArgs args_) override;
  void ResetObservableStateMachine() override {}
  void ActionInitialize() override;
  void SetModelScale() override;

  const std::shared_ptr<tbl::cNPCBasicTable_Record>& Table() const { return _table; }
  bool hasFunctionType() const;
  bool IsInteraction() const override;
  // A trigger slot reads as NONE: the HUD lists only real functions.
  eNpcFunctionType GetFunctionType1() const override;
  eNpcFunctionType GetFunctionType2() const override;
  eNpcFunctionType GetFunctionType3() const override;
  int64_t GetFunctionValue1() const override;
  int64_t GetFunctionValue2() const override;
  int64_t GetFunctionValue3() const override;
  int64_t GetTalkGroupIndex() const override;
  // Registers every trigger slot's value, slot 1 first; the last one's
  // value, 0 without any.
  int64_t SetTriggerSystem() override;

  void UpdateHaveQuests() override;
  // The first quest, in each map's own order, of the first rule that finds
  // one: completable here, a talk here under way, acceptable here, one
  // started here under way with a playing talk.
  std::shared_ptr<cQuestData> GetHaveQuestData() const override;
  std::shared_ptr<cQuestData> GetQuestMark() const { return GetHaveQuestData(); }
  const std::shared_ptr<cQuestData>& QuestMarkData() const { return _questMarkData; }
  PawnQuestMark* QuestMark() const;
  // Asks for the mark asset once per pawn, even if it never arrives.
  void CreateQuestmark();
  bool IsCreateQuestMark() const { return _isCreateQuestMark; }
  bool HasMarkCheck() const { return static_cast<bool>(_showDistanceSubscriber); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void StartMarkCheck();
  void StopMarkCheck();
  void CheckQuestMark();
  std::array<std::pair<eNpcFunctionType, int64_t>, 3> Slots() const;

  engine::Ref<PawnQuestMark> _questMark;
  std::shared_ptr<cQuestData> _questMarkData;
  bool _isCreateQuestMark = false;
  std::shared_ptr<tbl::cNPCBasicTable_Record> _table;
  QuestMap _questStart;
  QuestMap _questDoing;
  QuestMap _questComplete;
  QuestMap _questStartNpc;
  float _sqrDistance = 0.0f;
  ShowDistanceInfo showDistanceInfo;
  rx::Disposable _showDistanceSubscriber;
};

}  // namespace VORN
