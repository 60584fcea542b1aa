/*
 * Answers the HUD's questions about the zone by passing them on to the current zone world, the
 * pawn operations and the data manager. Callers go through Current(), which gives the view placed
 * by Set() or, without one, a single static client view. Methods that need the zone look it up
 * afresh on each call, so no zone pointer is kept across a change of zone.
 */
#include "ui/hud/HudZoneView.h"

#include "pawns/core/CharacterPawn.h"
#include "pawns/indicators/SkillIndicator.h"
#include "pawns/kinds/PlayerPawn.h"
#include "state/DataManager.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZonePawnOps.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {
namespace {

// Pawns of other kinds are dropped and the rest keep their order; `out` is added to, not cleared.
void AppendCharacters(const std::vector<BasePawn*>& from, std::vector<CharacterPawn*>& out) {
  for (BasePawn* pawn : from)
    if (auto* c = dynamic_cast<CharacterPawn*>(pawn)) out.push_back(c);
}

class ClientZoneView final : public IHudZoneView {
 public:
  bool Exists() override { return WorldManager::curZoneWorld() != nullptr; }
  CharacterPawn* Leader() override {
    ZoneWorld* zone = WorldManager::curZoneWorld();
    return zone ? dynamic_cast<CharacterPawn*>(zone->GetLeaderPawn()) : nullptr;
  }
  CharacterPawn* UserPawn(int32_t slot) override {
    ZoneWorld* zone = WorldManager::curZoneWorld();
    return zone ? dynamic_cast<CharacterPawn*>(zone->UserPawn(slot)) : nullptr;
  }
  void AppendOtherPawns(std::vector<CharacterPawn*>& out) override { Append(out, &ZoneWorld::AppendOtherPawns); }
  void AppendMonsterPawns(std::vector<CharacterPawn*>& out) override { Append(out, &ZoneWorld::AppendMonsterPawns); }
  void AppendMatePawns(std::vector<CharacterPawn*>& out) override { Append(out, &ZoneWorld::AppendMatePawns); }
  bool IsRendered(CharacterPawn& pawn) override { return ZonePawnOps::Get().HasModel(pawn); }
  engine::Vector3 AutoHuntRangeStart() override {
    ZoneWorld* zone = WorldManager::curZoneWorld();
    return zone ? zone->AutoHuntRangeStartPosition() : engine::Vector3();
  }
  void SetAutoHuntRangeStart(const engine::Vector3& position) override {
    if (ZoneWorld* zone = WorldManager::curZoneWorld()) zone->SetAutoHuntRangeStartPosition(position);
  }
  void RentCircleIndicator(std::function<void(ISkillIndicator*)> callback) override {
    // With no zone the callback is dropped without being called, so a caller must not count on it.
    if (ZoneWorld* zone = WorldManager::curZoneWorld())
      zone->RentSkillIndicator(eNetSkillTargetPatternType::CIRCLE, eTeamTags::None, std::move(callback));
  }
  void ReturnIndicator(ISkillIndicator* indicator) override {
    if (ZoneWorld* zone = WorldManager::curZoneWorld()) zone->ReturnSkillIndicator(indicator);
  }
  bool MayAttack(int32_t pawnId) override {
    DataManager* dm = DataManager::inst();
    return dm && dm->IsTargetAttackPossible(pawnId, false);
  }
  void SetPickingTargetPawn(CharacterPawn* pawn) override {
    if (ZoneWorld* zone = WorldManager::curZoneWorld()) zone->SetPickingTargetPawn(pawn);
  }

 private:
  // The member pointer picks the zone's list, so the null check and the filtering are written
  // once.
  void Append(std::vector<CharacterPawn*>& out, void (ZoneWorld::*append)(std::vector<BasePawn*>&)) {
    ZoneWorld* zone = WorldManager::curZoneWorld();
    if (!zone) return;
    // The buffer is kept between calls to reuse its memory; without the clear, pawns from an
    // earlier call would be handed out again.
    _scratch.clear();
    (zone->*append)(_scratch);
    AppendCharacters(_scratch, out);
  }
  std::vector<BasePawn*> _scratch;
};

std::shared_ptr<IHudZoneView>& Slot() {
  static std::shared_ptr<IHudZoneView> view;
  return view;
}

}  // namespace

IHudZoneView& IHudZoneView::Current() {
  static ClientZoneView client;
  // The returned reference holds only while this view stays set: Set() may destroy the old one, so
  // ask again instead of keeping it.
  const std::shared_ptr<IHudZoneView>& set = Slot();
  return set ? *set : static_cast<IHudZoneView&>(client);
}

void IHudZoneView::Set(std::shared_ptr<IHudZoneView> view) { Slot() = std::move(view); }

}  // namespace VORN
