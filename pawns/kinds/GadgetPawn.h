#pragma once
// A placed gadget of the gadget tables (gather points, boxes, triggers,
// resurrection points, gates, plain objects): its record and spawn index, a
// small state, and the 100 ms check that shows its model and name mark by
// the camera view, the distance to the own leader and the player's quests.
// The model is rented only while shown and goes back to the gadget factory's
// model pool when hidden.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "framework/SpriteBillboard.h"
#include "pawns/core/BasePawn.h"
#include "rx/Disposable.h"
#include "tables/gen/Enums.h"

namespace engine {
class Animator;
class Text;
}

namespace VORN {

namespace tbl {
struct cGadgetBasicTable_Record;
}
class cQuestData;
class IStateGadgetPawn;

// The billboard name plate inside a gadget model: the gadget's name on its
// label and the picture of its gather kind, turned to the world camera.
class GadgetMark : public Arvelin::SpriteBillboard {
  VORN_ENGINE_TYPE(GadgetMark, Arvelin::SpriteBillboard)

 public:
  using Record = std::shared_ptr<tbl::cGadgetBasicTable_Record>;
  using Arvelin::SpriteBillboard::Init;
  void Init(const Record& record);
  void Show() override;
  const Record& Table() const { return _table; }
  // The label: the template's text on the plate or below it, else one made
  // on first use.
  engine::Text* Label();

 protected:
  void OnEnable() override;

 private:
  Record _table;
  engine::Ref<engine::Text> _text;
};

class GadgetPawn : public BasePawn {
  VORN_ENGINE_TYPE(GadgetPawn, BasePawn)

 public:
  using Record = std::shared_ptr<tbl::cGadgetBasicTable_Record>;
  static constexpr float kVisibilityCheckSeconds = 0.1f;
  static constexpr float kDeadSeconds = 5.0f;

  GadgetPawn();
  ~GadgetPawn() override;

  ePawnType PawnType() const override { return ePawnType::GADGET; }
  int64_t GetTableIndex() const override;
  void UpdateStateLOD(int32_t, bool) override {}
  void UpdateHaveQuests() override;

  // The record as the first argument (a Record); a missing one leaves the
  // gadget without checks.
  void Init(engine::AnyArgs args_) override;
  void InitGadget(const Record& record);
  virtual void SetObservable();
  virtual void SetState(ePawnState state);
  void SetQuest();
  virtual void ShowModel();
  virtual void HideModel();
  void UpdateModel();
  void ShowMark();
  void HideMark();
  void UpdateMark();
  virtual void SetPawnModel(engine::GameObject* model);

  eGadgetType GadgetType() const;
  eTalkListType TalkListType() const;
  int64_t SpawnIdx() const { return _spawnIdx; }
  void SetSpawnIdx(int64_t v) { _spawnIdx = v; }
  const Record& Table() const { return _table; }
  engine::GameObject* PawnModel() const { return _pawnModel.Get(); }
  const std::shared_ptr<cQuestData>& CheckQuest() const { return _checkQuest; }
  bool IsDoingQuest() const;
  bool IsShowModelWanted() const { return _isShowModel; }
  bool IsShowMarkWanted() const { return _isShowMark; }
  float Size() const { return _size; }
  GadgetMark* Mark() const { return _gadgetMark.Get(); }
  // What the gather requests see of this gadget.
  IStateGadgetPawn* StateView() const { return _stateView.get(); }

  // The class-wide squared icon and exposure distances, read once from the
  // system values by the first gadget that needs them.
  static float SqrDistance() { return _sqrDistance; }
  static float SqrGadgetExposure() { return _sqrGadgetExposure; }
  static void ResetClassValuesForTests();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // The 100 ms visibility check.
  void CheckVisibility();
  // Where the world's gadget models come from (none without a zone).
  void RentModel(std::function<void(engine::GameObject*)> done);
  void ReturnHeldModel();
  // A model this pawn does not keep, back to the gadget factory's pool.
  void ReturnModelToPool(engine::GameObject* model);
  static void ReadClassValues();

  engine::Ref<engine::GameObject> _pawnModel;
  engine::Ref<GadgetMark> _gadgetMark;
  int64_t _spawnIdx = 0;
  Record _table;
  ShowDistanceInfo _showDistanceInfo;
  rx::Disposable _showDistanceSubscriber;
  rx::Disposable _stateSubscriber;
  bool _isShowModel = false;
  bool _isShowMark = false;
  std::vector<std::shared_ptr<cQuestData>> _questDoing;
  std::shared_ptr<cQuestData> _checkQuest;
  bool _initedSize = false;
  float _size = 2.0f;
  // Counts the model rents: a model that arrives for an older one is dropped.
  uint32_t _modelRent = 0;

  static float _sqrDistance;
  static float _sqrGadgetExposure;

 private:
  std::unique_ptr<IStateGadgetPawn> _stateView;
};

// State animation and state effects of a gather point.
class GatherGadgetPawn : public GadgetPawn {
  VORN_ENGINE_TYPE(GatherGadgetPawn, GadgetPawn)

 public:
  void Init(engine::AnyArgs args_) override;
  engine::GameObject* CurrentEffect() const { return _effect.Get(); }

 private:
  void OnStateValue(ePawnState state);

  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::GameObject> _effect;
  rx::Disposable _ownStateSubscriber;
  uint32_t _effectRent = 0;
};

class BoxGadgetPawn final : public GadgetPawn {
  VORN_ENGINE_TYPE(BoxGadgetPawn, GadgetPawn)
};
class DungeonGateGadgetPawn final : public GadgetPawn {
  VORN_ENGINE_TYPE(DungeonGateGadgetPawn, GadgetPawn)
};
class ResurrectGadgetPawn final : public GadgetPawn {
  VORN_ENGINE_TYPE(ResurrectGadgetPawn, GadgetPawn)
};

}  // namespace VORN
