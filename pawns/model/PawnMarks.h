#pragma once
// What decorates a pawn: the sprite over the party leader's target, the
// quest mark over an NPC or a quest's monster (both face the world camera),
// and the two silhouette passes that outline a pawn hidden behind geometry.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/SpriteBillboard.h"

namespace engine {
class Renderer;
class Material;
class Sprite;
}  // namespace engine

namespace VORN {

class cQuestData;
enum class eQuestType : int32_t;

class PawnPartyLeaderTarget : public Arvelin::SpriteBillboard {
  VORN_ENGINE_TYPE(PawnPartyLeaderTarget, Arvelin::SpriteBillboard)

 public:
  // Over the target point by the height; the local position keeps only its height.
  void SetPosition(engine::Transform* target);
  float AddHeight() const { return _addHeight; }
  void SetAddHeight(float v) { _addHeight = v; }

 protected:
  engine::Routine Start() override;
  float _addHeight = 0.5f;
};

// The mark templates the pawns make under their "ETC" child
// ("PAWN_PartyLeaderTarget", "PAWN_QuestMark"), listed in the asset
// catalogue at start-up.
void RegisterPawnMarkAssets();

class PawnQuestMark : public Arvelin::SpriteBillboard {
  VORN_ENGINE_TYPE(PawnQuestMark, Arvelin::SpriteBillboard)

 public:
  enum class eQuestMarkType : int32_t { NONE = 0, ACCEPTABLE = 1, ONGOING = 2, COMPLETABLE = 3, TARGET = 4 };

  engine::Sprite* ShowNPCQuestMark(const std::shared_ptr<cQuestData>& questData);
  static eQuestMarkType GetQuestMarkType(const cQuestData& questData);
  void ShowMonsterQuestMark(eQuestType type);
  eQuestType QuestType() const { return _questType; }
  eQuestMarkType QuestMarkType() const { return _questMarkType; }

 protected:
  engine::Routine Start() override;
  eQuestType _questType{};
  eQuestMarkType _questMarkType = eQuestMarkType::NONE;
};

class PawnSilhouette : public engine::Behaviour {
  VORN_ENGINE_TYPE(PawnSilhouette, engine::Behaviour)

 public:
  void SetUp();
  bool IsSettingUp() const { return _setup.IsRunning(); }

 private:
  engine::Routine SetUpRoutine();
  std::vector<engine::Ref<engine::Renderer>> _renderers;
  engine::Ref<engine::Material> _silhouetteMaskMaterial;
  engine::Ref<engine::Material> _silhouetteFillMaterial;
  engine::RoutineHandle _setup;
};

}  // namespace VORN
