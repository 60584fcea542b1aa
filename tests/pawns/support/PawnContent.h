/*
 * Builds a small pawn world from code and fixture files, which a test then steps frame by frame.
 * PawnField::Open resets the global state, starts the client state, registers assets and trees,
 * loads the tables, publishes the services and last makes the factories under one world object.
 * Appear notices then reach the factory through the event bus, and the zone keeps the resulting
 * pawns by id and logs what it is asked. The zone's factory pointers refer to engine components,
 * so they hold only between Open and the next Reset.
 */
#pragma once
// Shared set-up of the pawn tests and benchmarks: a fresh engine, event bus,
// client state, asset manager and tables; the pawn templates, models and
// controllers of tests/fixtures/pawns registered in the catalogue; and a
// recording zone world that stands for the field world on both its sides
// (what the client state and what the pawns ask of it).
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/physics/Colliders.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/TextAsset.h"
#include "engine/behavior/ExternalBehavior.h"
#include "engine/math/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/Records_records.h"
#include "framework/BaseAssetManager.h"
#include "framework/SecurityPlayerPrefs.h"
#include "pawns/behaviour/PawnTasks.h"
#include "pawns/core/PawnServices.h"
#include "pawns/behaviour/PawnTasks.h"
#include "pawns/factory/PawnFactory.h"
#include "pawns/factory/PawnFormation.h"
#include "pawns/factory/GadgetPawnFactory.h"
#include "pawns/kinds/TriggerGadgetPawn.h"
#include "engine/physics/Colliders.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/kinds/PetPawn.h"
#include "pawns/fx/FxEntry.h"
#include "pawns/fx/FxFactory.h"
#include "pawns/fx/FxEntry_Projectile.h"
#include "pawns/fx/FxEntry_Buff.h"
#include "pawns/fx/FxEntry_Attack.h"
#include "pawns/fx/FxEntry_Obtain.h"
#include <span>
#include "pawns/model/EquipUnits.h"
#include "pawns/model/PawnMarks.h"
#include "pawns/model/PawnModel.h"
#include "pawns/model/PetModel.h"
#include "runtime/DateTime.h"
#include "shell/AssetManager.h"
#include "shell/BaseFactory.h"
#include "shell/ConfigManager.h"
#include "shell/CustomLOD.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/SystemSettingDocument.h"
#include "shell/UISettings.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "state/StateRegistration.h"
#include "state/StateServices.h"
#include "state/cMonsterPawnData.h"
#include "state/cOtherPawnData.h"
#include "tables/TableManager.h"
#include "tables/gen/cArenaPowerRankTable.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cConstantTable.h"
#include "tables/gen/cCostumeBasicTable.h"
#include "tables/gen/cItemResourceTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cMonsterResourceTable.h"
#include "tables/gen/cNPCResourceTable.h"
#include "tables/gen/cPetBasicTable.h"
#include "tables/gen/cPetResourceTable.h"
#include "tables/gen/cGadgetBasicTable.h"
#include "tables/gen/cGadgetResourceTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace pawntest {

// The test effects' kind: plays its particle system once, then returns.
class TestFx : public VORN::FxEntry {
  VORN_ENGINE_TYPE(TestFx, VORN::FxEntry)

 public:
  // Adds up over the object's whole life, so reuse from a pool shows as a count above 1.
  int plays = 0;
  // The dependants a template lists, by effect name (set by a test).
  static std::map<std::string, std::vector<VORN::sFxDependanceData>>& Deps() {
    // One table for all test effects, kept outside the objects because a template makes them anew.
    // PawnField::Reset empties it.
    static std::map<std::string, std::vector<VORN::sFxDependanceData>> deps;
    return deps;
  }
  std::span<const VORN::sFxDependanceData> GetDependences() const override {
    // The span points into the shared table, so a name's list must not be changed while a caller
    // walks it. An unlisted name has no dependants.
    auto it = Deps().find(_fxName);
    return it == Deps().end() ? std::span<const VORN::sFxDependanceData>{} : it->second;
  }
  float playTime = 0.0f, distance = 0.0f;
  std::vector<VORN::FxArg> setup;
  void SetPlayTime(float t) override { playTime = t; }
  void SetDistance(float d) override { distance = d; }
  // The arguments are copied, since a span only views the caller's memory.
  void Setup(std::span<const VORN::FxArg> args) override { setup.assign(args.begin(), args.end()); }
  std::vector<int32_t> targetPawnIds;
  void SetTargetPawnIds(std::span<const int32_t> ids) override { targetPawnIds.assign(ids.begin(), ids.end()); }
  // Names that play until someone returns them.
  static std::set<std::string>& Stays() {
    // PawnField::Reset does not touch this set, so a name added by one test stays for later ones
    // in the same process unless it is removed.
    static std::set<std::string> stays{"FX_Skill_Zone"};
    return stays;
  }
  engine::Routine OnPlay() override {
    ++plays;
    PlayParticles();
    // Checked after the particles have started: a staying effect plays like the others and only
    // the automatic return is left out.
    if (Stays().count(_fxName)) co_return;
    // Without a particle system the wait is for 0 seconds, and the effect returns by itself all
    // the same.
    co_await engine::WaitForSeconds{_fx ? _fx->duration() : 0.0f};
    Return();
  }
};

// A tree asset as indented lines: each node's type, its abort kind, and
// the fields it sets other than the two variable bindings.
inline std::string TreeOutline(const engine::behavior::ExternalBehavior& tree) {
  std::string out;
  const auto& nodes = tree.nodes();
  for (const auto& n : nodes) {
    // Depth counts from 1, so the root has no indent and a node at depth 3 gets four spaces. A
    // depth of 0 would wrap around in the unsigned product.
    out += std::string(static_cast<size_t>(n.depth - 1) * 2, ' ') + n.type->name;
    if (n.abort != engine::behavior::AbortType::None) out += std::string(" abort=") + engine::behavior::AbortTypeName(n.abort);
    // All nodes share one assignment array; each owns the run of fieldCount entries from
    // firstField on.
    for (int f = n.firstField; f < n.firstField + n.fieldCount; ++f) {
      const auto& a = tree.assignments()[static_cast<size_t>(f)];
      using K = engine::behavior::FieldKind;
      // Skipped before the name is written, so variable bindings leave nothing in the line.
      if (a.field->kind == K::Variable) continue;
      out += " " + a.field->name + "=";
      switch (a.field->kind) {
        case K::Bool: out += a.value.b ? "true" : "false"; break;
        case K::Float: {
          // A stream prints 0.5 as "0.5", where std::to_string would give "0.500000".
          std::ostringstream v;
          v << a.value.d;
          out += v.str();
          break;
        }
        case K::String: out += a.value.s; break;
        case K::Enum: {
          // Starts from the number, so a value without an enumerator still prints. When several
          // names share a value, the last one listed wins.
          std::string name = std::to_string(a.value.i);
          for (const auto& [e, v] : a.field->enumerators)
            if (v == a.value.i) name = e;
          out += name;
          break;
        }
        default: out += std::to_string(a.value.i); break;
      }
    }
    out += "\n";
  }
  return out;
}

// A missing file reads as an empty string, so the error comes from whoever parses the text.
inline std::string ReadFixture(const std::string& relative) {
  std::ifstream in(std::string(VORN_FIXTURES_DIR) + "/pawns/" + relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The field world as the pawns and the client state see it: registries by
// id, the level-of-detail group, mesh sets handed over after a chosen number
// of frames, plain effect objects, and a log of what it was asked.
class FakePawnZone final : public VORN::IPawnZoneWorld, public VORN::IStateZoneWorld {
 public:
  using CastingInfo = VORN::IPawnZoneWorld::CastingInfo;
  using MeshCallback = VORN::IPawnZoneWorld::MeshCallback;
  // While null, replaced or removed pawns are only dropped from the registries and not returned to
  // a pool.
  VORN::PawnFactory* factory = nullptr;
  VORN::FxFactory* fx = nullptr;
  engine::Ref<engine::Transform> otherRoot, monsterRoot, npcRoot, teamRoot, etcRoot;
  // Lookups by id go through others, monsters, mates and npcs in this order. The heroes in
  // userPawns are not part of that search.
  std::map<int32_t, engine::Ref<VORN::CharacterPawn>> others, monsters, mates, npcs;
  std::map<int32_t, engine::Ref<VORN::PlayerPawn>> userPawns;
  std::map<uint64_t, engine::Ref<VORN::PetPawn>> pets;
  // Bare pointers used only as keys and not followed, so membership can be tested after a pawn has
  // gone back to its pool.
  std::set<const VORN::BasePawn*> lodGroup;
  // One line per request, a verb and then an id. Count and the tests match on these texts, so
  // changing a wording changes what they find.
  std::vector<std::string> log;
  // Mesh sets: the rents asked for, and those still to be handed over.
  struct MeshRent {
    std::string key;
    uint64_t ticket = 0;
    MeshCallback callback;
  };
  // Entries stay after delivery, so an index keeps naming the same request throughout a test.
  std::vector<MeshRent> meshRents;
  std::vector<engine::Ref<engine::GameObject>> fxRented, fxReturned;
  std::vector<float> lodHeights{0.5f, 0.2f, 0.05f};
  bool leaderMoving = false, leaderMezzed = false;
  rx::ReactiveProperty<bool> movingProperty{false}, mezProperty{false};
  rx::ReactiveProperty<VORN::eTeamSelectMode> selectMode{VORN::eTeamSelectMode::ALL_SELECT};
  // The follow limit of 1e9 is out of reach, so no follower counts as too far away until a test
  // lowers it.
  float followLimit = 1e9f, leaderLimit = 0.0f, magSprint = 1.5f, villageSprint = 7.0f, leaderSpeed = 0.0f;
  // Rebuilt by SetUserPawn; UserPawns hands out a view of it, which is stale after the next such
  // call.
  std::vector<VORN::IStatePlayerPawn*> stateViews;

  engine::Transform* tmCharRoot_OtherPC() override { return otherRoot.Get(); }
  engine::Transform* tmCharRoot_Monster() override { return monsterRoot.Get(); }
  engine::Transform* tmCharRoot_NPC() override { return npcRoot.Get(); }
  engine::Transform* tmCharRoot_TeamPC() override { return teamRoot.Get(); }
  engine::Transform* tmEtcRoot() override { return etcRoot.Get(); }
  VORN::PawnFactory* pawnFactory() override { return factory; }
  VORN::FxFactory* fxFactory() override { return fx; }

  template <class Map>
  void Register(Map& map, int32_t id, VORN::CharacterPawn* pawn, const char* what) {
    // An id already in use gives its old pawn back to the factory before the new one is stored, so
    // one id never holds two pawns.
    if (auto it = map.find(id); it != map.end()) {
      if (it->second && factory) factory->ReturnPawn(it->second.Get());
      map.erase(it);
    }
    map[id] = pawn;
    log.push_back(std::string("add ") + what + " " + std::to_string(id));
  }
  void AddOtherPawn(int32_t id, VORN::CharacterPawn* pawn) override { Register(others, id, pawn, "other"); }
  void AddMonsterPawn(int32_t id, VORN::CharacterPawn* pawn) override { Register(monsters, id, pawn, "monster"); }
  void AddMatePawn(int32_t id, VORN::CharacterPawn* pawn) override { Register(mates, id, pawn, "mate"); }
  void AddNpcPawn(int32_t id, VORN::CharacterPawn* pawn) override { Register(npcs, id, pawn, "npc"); }
  void SetUserPawn(int32_t slot, VORN::PlayerPawn* pawn) override {
    userPawns[slot] = pawn;
    // Rebuilt in slot order without the empty slots, so a position in the list is not a slot
    // number: with slots 0 and 2 filled, slot 2 sits at position 1.
    stateViews.clear();
    for (auto& [s, p] : userPawns)
      if (p) stateViews.push_back(p->StateView());
    log.push_back("mine " + std::to_string(slot));
  }
  void AppearPetPawn(uint64_t familyUid, VORN::PetPawn* pet) override {
    // The same replacement rule as for pawns, but keyed by family, so a family has at most one
    // pet.
    if (auto it = pets.find(familyUid); it != pets.end()) {
      if (it->second && factory) factory->ReturnPet(it->second.Get());
      pets.erase(it);
    }
    pets[familyUid] = pet;
    log.push_back("pet " + std::to_string(familyUid));
  }
  template <class Map>
  bool Take(Map& map, int32_t id) {
    auto it = map.find(id);
    // False tells the caller that the id is not in this registry, which lets the callers chain
    // registries with ||.
    if (it == map.end()) return false;
    if (it->second && factory) factory->ReturnPawn(it->second.Get());
    // The iterator is used after the factory call, so nothing that ReturnPawn triggers may erase
    // this id from the map.
    map.erase(it);
    return true;
  }
  // The stack addresses the builds started from, to tell nesting.
  uintptr_t shallowest = 0, deepest = 0;
  void DisappearPawn(int32_t id) override {
    // The frame address, not a local's: with use-after-return checks on,
    // locals live on a fake stack on the heap.
    const auto at = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    // Assumes a stack that grows downwards: the shallowest call has the highest address, the
    // deepest the lowest, and 0 means none yet. Calls made one after another from the same depth
    // keep both equal; nested ones pull deepest down.
    shallowest = shallowest ? std::max(shallowest, at) : at;
    deepest = deepest ? std::min(deepest, at) : at;
    log.push_back("clear " + std::to_string(id));
    // Stops at the first registry that holds the id, so at most one pawn is removed.
    Take(others, id) || Take(monsters, id) || Take(mates, id) || Take(npcs, id);
  }
  void ReturnPawn(int32_t id) override {
    // Logged even when the id is unknown, unlike the two notices below, which log only a pawn they
    // really removed.
    log.push_back("clear " + std::to_string(id));
    Take(others, id) || Take(monsters, id) || Take(mates, id) || Take(npcs, id);
  }
  void DisappearOtherPawn(int32_t id, const CastingInfo&) override {
    // A late or repeated notice for an id already gone leaves no line.
    if (Take(others, id)) log.push_back("gone other " + std::to_string(id));
  }
  void DisappearMonsterPawn(int32_t id, const CastingInfo&) override {
    // Mates leave by the same notice as monsters, so both registries are tried and the line says
    // "monster" for either.
    if (Take(monsters, id) || Take(mates, id)) log.push_back("gone monster " + std::to_string(id));
  }
  void DisappearPetPawn(uint64_t familyUid) override {
    auto it = pets.find(familyUid);
    // A family without a pet is ignored and not logged.
    if (it == pets.end()) return;
    if (it->second && factory) factory->ReturnPet(it->second.Get());
    pets.erase(it);
    log.push_back("pet gone " + std::to_string(familyUid));
  }
  VORN::CharacterPawn* FindPawn(int32_t id) override {
    for (auto* map : {&others, &monsters, &mates, &npcs})
      if (auto it = map->find(id); it != map->end()) return it->second.Get();
    return nullptr;
  }
  std::map<uint64_t, int32_t> familyPawns;  // family -> pawn id of its hero in sight
  VORN::CharacterPawn* FindPawnFormFamilyUid(uint64_t familyUid) override {
    auto it = familyPawns.find(familyUid);
    // The pawn must also be registered under the mapped id; an entry in familyPawns alone gives
    // null.
    return it == familyPawns.end() ? nullptr : FindPawn(it->second);
  }
  void AddLODGroup(VORN::BasePawn* pawn) override { lodGroup.insert(pawn); }
  void RemoveLODGroup(VORN::BasePawn* pawn) override {
    lodGroup.erase(pawn);
    // Reads the table index from the pawn, so the factory has to call this while the pawn still
    // exists.
    log.push_back("pooled " + std::to_string(pawn->GetTableIndex()));
  }
  // The same heights serve every pawn type. The view is good until a test resizes lodHeights.
  std::span<const float> GetDefultScreenRelativeTransitionHeight(VORN::ePawnType) override { return lodHeights; }
  // The plain flag serves the tests, the property informs the pawns that subscribed; both have to
  // change together.
  void SetIsMyLeaderPawnMoving(bool moving) override {
    leaderMoving = moving;
    movingProperty.SetValue(moving);
  }
  void SetIsMyLeaderMezState(bool mezzed) override {
    leaderMezzed = mezzed;
    mezProperty.SetValue(mezzed);
  }
  rx::ReactiveProperty<bool>* IsMyLeaderPawnMovingProperty() override { return &movingProperty; }
  rx::ReactiveProperty<bool>* IsMyLeaderMezStateProperty() override { return &mezProperty; }
  rx::ReactiveProperty<VORN::eTeamSelectMode>* TeamSelectModeProperty() override { return &selectMode; }
  VORN::PlayerPawn* UserPawn(int32_t slot) override {
    auto it = userPawns.find(slot);
    return it == userPawns.end() ? nullptr : it->second.Get();
  }
  // The own leader (slot 0 here) measured as the zone world does.
  bool IsMyFollowPawnDistanceLimitOver(const engine::Vector3& position) override {
    VORN::PlayerPawn* leader = UserPawn(0);
    // Strictly greater, so a pawn exactly at the limit is still within it. Without a leader nobody
    // is too far away.
    return leader && engine::Vector3::Distance(leader->transform()->position(), position) > followLimit;
  }
  // As the zone world answers it: the leader (slot 0) walks, by pad or in
  // the move state, in an all-select mode.
  bool IsUserFollowerGether() const override {
    // The map is searched here because the method is const and UserPawn is not.
    auto it = userPawns.find(0);
    const VORN::PlayerPawn* leader = it == userPawns.end() ? nullptr : it->second.Get();
    const VORN::eTeamSelectMode mode = selectMode.Value();
    return leader && (leader->IsInputMoving() || leader->IsMoveState()) &&
           (mode == VORN::eTeamSelectMode::ALL_SELECT || mode == VORN::eTeamSelectMode::ALL_SELECT_HOLDING);
  }
  float LeaderDistanceLimit() override { return leaderLimit; }
  float MagSprintSpeed() override { return magSprint; }
  float VillageSprintSpeed() override { return villageSprint; }
  float LeaderCurMoveSpeed() override { return leaderSpeed; }
  void SetLeaderCurMoveSpeed(float speed) override { leaderSpeed = speed; }
  // Only remembers the id, so a test can see which pawns were dropped as targets and how often.
  void RemoveTargetData(int32_t id) override { removedTargets.push_back(id); }
  std::vector<int32_t> removedTargets;
  void RentMesh(const std::string& key, uint64_t ticket, MeshCallback callback) override {
    // Nothing is answered here. The callback waits for DeliverMesh, so a test can look at a pawn
    // whose mesh is still on its way and deliver in any order.
    meshRents.push_back({key, ticket, std::move(callback)});
  }
  // Hands over the mesh rent at `index` (a set named by its key).
  void DeliverMesh(size_t index) {
    // Works on a copy because the callback may rent another mesh, and growing meshRents would
    // invalidate a reference into it.
    MeshRent rent = meshRents.at(index);
    engine::GameObject* go = engine::GameObject::Create(rent.key);
    auto* list = go->AddComponent<VORN::CustomLODRendererList>();
    meshesMade.push_back(std::make_shared<engine::Mesh>(rent.key));
    // The list and meshesMade share the mesh, so a test can compare what a renderer shows with
    // what was handed over.
    list->_meshes.push_back(meshesMade.back());
    // The ticket goes back unchanged, so the receiver can match the answer to its request. An
    // index out of range has already thrown in at().
    if (rent.callback) rent.callback(rent.ticket, list);
  }
  std::vector<std::shared_ptr<engine::Mesh>> meshesMade;
  void RentObjectFx(const std::string& name, engine::Transform* parent,
                    std::function<void(engine::GameObject*)> callback) override {
    engine::GameObject* go = engine::GameObject::Create(name);
    // Passing false keeps the local transform, so the new object sits at the parent's own place.
    if (parent) go->transform()->SetParent(parent, false);
    fxRented.emplace_back(go);
    if (callback) callback(go);
  }
  // Called only by the overload that takes a position, after the object has been placed and before
  // the requester gets it, so a test can add components the requester looks for.
  std::function<void(engine::GameObject*)> onFxMade;
  void RentObjectFx(const std::string& name, const engine::Vector3& position,
                    std::function<void(engine::GameObject*)> callback) override {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(position);
    if (onFxMade) onFxMade(go);
    fxRented.emplace_back(go);
    if (callback) callback(go);
  }
  void ReturnObjectFx(engine::GameObject* fx) override {
    fxReturned.emplace_back(fx);
    // The object is switched off and not destroyed, so a test can still examine it. The parameter
    // hides the member fx, the factory, inside this method.
    if (fx) fx->SetActive(false);
  }
  engine::Vector3 portalPos;
  void SetCurTriggerPortalPos(const engine::Vector3& pos) override { portalPos = pos; }
  // Gadgets: the factory and a stand-in camera view (inside when the
  // position's x is within [viewMinX, viewMaxX]).
  VORN::GadgetPawnFactory* gadgets = nullptr;
  float viewMinX = -1e9f, viewMaxX = 1e9f;
  VORN::GadgetPawnFactory* gadgetFactory() override { return gadgets; }
  void RentGadgetPawnModel(int64_t gadgetIndex, std::function<void(engine::GameObject*)> callback,
                           engine::Transform* parent) override {
    // Without a gadget factory the request is answered at once with null, so the requester is not
    // left waiting.
    if (!gadgets) return callback(nullptr);
    gadgets->RentModel(gadgetIndex, std::move(callback), parent);
  }
  void ReturnGadgetPawnModel(int64_t gadgetIndex, engine::GameObject* model) override {
    if (gadgets) gadgets->ReturnModel(gadgetIndex, model);
  }
  bool IsObjectInsideFrustum(const engine::Vector3& position, float radius) override {
    // A sphere counts as inside when it merely touches the range. With a range of 0 to 10, x = -1
    // and radius 2 reach 1 and are inside; y and z play no part.
    return position.x + radius >= viewMinX && position.x - radius <= viewMaxX;
  }
  VORN::CharacterPawn* MatePawnFromTableIndex(int64_t tableIndex) override {
    // Goes by ascending pawn id, so of several mates with the same table index the one with the
    // lowest id is found.
    for (auto& [id, p] : mates)
      if (p && p->GetTableIndex() == tableIndex) return p.Get();
    return nullptr;
  }
  void ShowTargetIndicator(VORN::eTeamTags team, engine::Transform* finder, engine::Transform* target) override {
    log.push_back(std::string("line ") + std::to_string(static_cast<int>(team)) + (finder && target ? "" : " open"));
  }

  // The client state's side.
  std::span<VORN::IStatePlayerPawn* const> UserPawns() override { return stateViews; }
  // The battle questions, scripted: the chain's target, the skill search's
  // ids, whether a target is attacking, and the warnings asked for.
  int32_t chainTargetId = 0;
  std::vector<int32_t> skillTargetIds;
  bool attackingTarget = false;
  std::vector<std::string> indicators;
  VORN::CharacterPawn* TryGetTarget(VORN::PlayerPawn*, const SkillRow&, const SkillLevelRow&) override {
    return chainTargetId ? FindPawn(chainTargetId) : nullptr;
  }
  std::vector<int32_t> FindSkillTargetPawnIds(VORN::CharacterPawn*, const engine::Vector3&, const SkillRow&,
                                              const SkillLevelRow&, bool) override {
    return skillTargetIds;
  }
  bool HasAttackingTarget() override { return attackingTarget; }
  void ShowSkillIndicator(int32_t pawnId, engine::Transform*, const engine::Vector3&, const SkillLevelRow&, float delay,
                          VORN::eTeamTags team) override {
    // The delay is cut to four characters: 1.5 prints as "1.500000" and becomes "1.50", while 12.5
    // becomes "12.5".
    indicators.push_back(std::to_string(pawnId) + " " + std::to_string(delay).substr(0, 4) + " " +
                         std::to_string(static_cast<int>(team)));
  }
  // The attackers the heroes note: hit-me pairs, monsters that attacked,
  // and which positions count as out of the hunt range.
  std::vector<std::pair<int32_t, int32_t>> hitMe;
  std::vector<int32_t> attackMeMonsters;
  float huntRangeMaxX = 1e9f;
  // Each hit is kept, repeats included, in the order of the calls.
  void SetupHitMePawnId(int32_t pawnId, int32_t attackerId) override { hitMe.emplace_back(pawnId, attackerId); }
  void AddAttackMeMonsterId(int32_t pawnId) override {
    // A monster is listed once, at its first attack, however often it strikes again.
    if (std::find(attackMeMonsters.begin(), attackMeMonsters.end(), pawnId) == attackMeMonsters.end())
      attackMeMonsters.push_back(pawnId);
  }
  bool IsOutAutoHuntRange(const engine::Vector3&, const engine::Vector3& position, float) override {
    // Stands for the real range test with one plane: only x counts, and at the default no position
    // is out.
    return position.x > huntRangeMaxX;
  }
  // The nearby-target search answers the first of these ids not excepted.
  std::vector<int32_t> nearbyIds;
  VORN::CharacterPawn* FindNearbyTarget(const engine::Vector3&, VORN::CharacterPawn*, float,
                                        std::span<const int32_t> except, VORN::eQuestDoningTargetType, int64_t,
                                        const VORN::sTargetOrderCondition&, bool) override {
    for (const int32_t id : nearbyIds)
      if (std::find(except.begin(), except.end(), id) == except.end()) return FindPawn(id);
    return nullptr;
  }
  // The gadget the nearest-gadget pick answers, and the index it was asked.
  VORN::GadgetPawn* nearGadget = nullptr;
  int64_t nearGadgetAsked = 0;
  VORN::GadgetPawn* RandomFindNearByGadgetPawn(engine::NavMeshAgent*, int64_t gadgetIndex, int32_t) override {
    // Kept before answering, so the requested index can be checked even when the answer is null.
    nearGadgetAsked = gadgetIndex;
    return nearGadget;
  }
  void SetEquipBackCostume(uint64_t) override {}
  // Covers the four registries that FindPawn searches, so an own hero is not found here by its id.
  bool HasPawn(int32_t id) override { return FindPawn(id) != nullptr; }

  size_t Count(const std::string& prefix) const {
    // Matches by prefix only: "clear 1" also counts a line "clear 10".
    return static_cast<size_t>(
        std::count_if(log.begin(), log.end(), [&prefix](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
};

// The pawns' way to the zone. A null zone stands for being outside any field.
struct FakePawnWorld final : VORN::IPawnWorld {
  FakePawnZone* zone = nullptr;
  VORN::IPawnZoneWorld* curZoneWorld() override { return zone; }
};

// IStateWorld and IPawnWorld both name curZoneWorld: the state's side apart.
struct FakeStateWorld final : VORN::IStateWorld {
  FakePawnZone* zone = nullptr;
  VORN::IStateZoneWorld* curZoneWorld() override { return zone; }
  // Does nothing: these tests keep no destination to clear.
  void ClearAutoMoveDestination() override {}
};

// A follow camera looking along +z, level.
struct FakePawnCamera final : VORN::IPawnCamera {
  engine::Vector3 forward{0, 0, 1}, up{0, 1, 0}, right{1, 0, 0};
  // One entry for each refresh, so following the same pawn twice shows twice. The pointers are not
  // owned.
  std::vector<VORN::CharacterPawn*> targets;
  void RefreshTarget(VORN::CharacterPawn* pawn) override { targets.push_back(pawn); }
  // Always has a frame and ignores which camera is asked, so screen directions in a test depend on
  // the three vectors alone.
  bool TryGetFrame(const VORN::WorldCamera*, engine::Vector3& f, engine::Vector3& u, engine::Vector3& r) override {
    f = forward;
    u = up;
    r = right;
    return true;
  }
};

struct FakePawnFloating final : VORN::IPawnFloating {
  // Set to false to test pawns whose plates are asked for before the floating layer has loaded.
  bool loaded = true;
  std::set<int32_t> plates;
  bool IsLoaded() override { return loaded; }
  bool HasCharacterFloating(int32_t pawnId) override { return plates.count(pawnId) > 0; }
};

struct FakePawnWindows final : VORN::IPawnWindows {
  // The transparent comparison lets find take a string_view without building a string.
  std::set<std::string, std::less<>> open;
  bool IsEnableWindowType(std::string_view w) override { return open.find(w) != open.end(); }
};

// The test content: the kinds' common templates ("MODEL" and "ETC" with
// their marks), model assets "<name>_L1_Skin" with their controller, three
// LOD mesh keys, the hit and head bones, and the weapon and back meshes with
// their effect points.
inline void RegisterPawnContent(std::map<std::string, engine::RuntimeAnimatorController*>& controllers,
                                bool withCommonHit = true) {
  // The characters' shader with both fades, and the shared materials.
  engine::Shader* shader = engine::Shader::Register(
      "VORN/Character", {{"_DissovleValue", engine::ShaderPropertyType::Float, {}},
                         {"_HitBlending", engine::ShaderPropertyType::Float, {}}});
  engine::Shader* outline = engine::Shader::Register(
      "VORN/Outline", {{"_OutlineColor", engine::ShaderPropertyType::Color, {}},
                       {"_ZTest", engine::ShaderPropertyType::Float, {}},
                       {"_OutlineWidth", engine::ShaderPropertyType::Float, {}}});
  // The closures run later, when an asset is loaded. They copy only pointers, and the keys are
  // string literals, so nothing captured here goes out of scope.
  for (const char* key : {"MAT_Character", "PAWN_ControlMark_PC_Leader", "PAWN_ControlMark_PC_Follower"})
    engine::AssetCatalogue::RegisterAsset(key, [shader, key] { return std::make_unique<engine::Material>(shader, key); });
  for (const char* key : {"MAT_OUTLINE_MASK", "MAT_OUTLINE_FILL"})
    engine::AssetCatalogue::RegisterAsset(key, [outline, key] { return std::make_unique<engine::Material>(outline, key); });
  // Loaded once and captured by the model, weapon and gadget templates below, so all their
  // renderers share this one material. It must already be registered.
  auto* material = dynamic_cast<engine::Material*>(engine::AssetCatalogue::LoadAsset("MAT_Character"));
  for (const char* kind : {"PC", "MON", "MATE", "NPC", "PET"}) {
    const std::string key = std::string(kind) + "_CommonController";
    engine::AnimatorController::RegisterJson(key, ReadFixture("controllers/" + key + ".json"));
  }
  // A pet that stands, plays its idle motion once and runs.
  engine::AnimatorController::RegisterJson("PET_FollowController", ReadFixture("controllers/PET_FollowController.json"));
  // Takes the asset as its base controller type; an asset of another kind would be stored as null.
  controllers["PET_FollowController"] =
      dynamic_cast<engine::RuntimeAnimatorController*>(engine::AssetCatalogue::LoadAsset("PET_FollowController"));
  engine::AnimatorOverrideController::RegisterJson("PC_Knight_OverrideController",
                                                   ReadFixture("controllers/PC_Knight_OverrideController.json"));
  for (const char* kind : {"PC", "MON", "MATE", "NPC", "PET"}) {
    const std::string key = std::string(kind) + "_CommonController";
    // The model templates below take their controllers from this map, so it has to be filled
    // before they are registered.
    controllers[key] = dynamic_cast<engine::RuntimeAnimatorController*>(engine::AssetCatalogue::LoadAsset(key));
  }
  controllers["PC_Knight_OverrideController"] = dynamic_cast<engine::RuntimeAnimatorController*>(
      engine::AssetCatalogue::LoadAsset("PC_Knight_OverrideController"));

  // The layer follows from the first letters: "PC" gives Character, and "M", for both MON and
  // MATE, gives Monster. NPC and PET get neither a layer nor a collider.
  for (const char* base : {"PC_CommonBase_00", "MON_CommonBase_00", "MATE_CommonBase_00", "NPC_CommonBase_00",
                           "PET_CommonBase_00"}) {
    // Heroes and monsters stand on their layers with a body the wall check hits.
    const char* bodyLayer = base[0] == 'P' && base[1] == 'C' ? "Character" : base[0] == 'M' ? "Monster" : nullptr;
    const bool hero = std::string_view(base) == "PC_CommonBase_00";
    engine::AssetCatalogue::RegisterTemplate(base, [bodyLayer, hero](engine::GameObject& root) {
      if (bodyLayer) {
        root.SetLayer(engine::LayerMask::NameToLayer(bodyLayer));
        auto* body = root.AddComponent<engine::CapsuleCollider>();
        // Centred at height 1 with height 2, the capsule reaches from 0 to 2, so its foot is at
        // the pawn's origin.
        body->SetCenter({0.0f, 1.0f, 0.0f});
        body->SetRadius(0.4f);
        body->SetHeight(2.0f);
      }
      // Models, marks and pools are attached below named children, so the names "MODEL" and "ETC"
      // are part of what the templates must provide.
      engine::GameObject::Create("MODEL")->transform()->SetParent(root.transform(), false);
      engine::GameObject* etc = engine::GameObject::Create("ETC");
      etc->transform()->SetParent(root.transform(), false);
      for (const char* mark : {"PAWN_ControlMark", "PAWN_ShadowMark", "PAWN_GradeFx"})
        engine::GameObject::Create(mark)->transform()->SetParent(etc->transform(), false);
      // As the client's hero template: the own control mark is drawn.
      if (hero)
        etc->transform()->Find("PAWN_ControlMark")->gameObject()->AddComponent<engine::MeshRenderer>();
    });
  }
  for (const char* base : {"WPN_CommonBase_00", "BACK_CommonBase_00"}) {
    // Weapons and backs have no marks, so their base holds only the place for the mesh.
    engine::AssetCatalogue::RegisterTemplate(base, [](engine::GameObject& root) {
      engine::GameObject::Create("MODEL")->transform()->SetParent(root.transform(), false);
    });
  }
  const struct {
    const char* model;
    const char* controller;
  } models[] = {{"PC_Knight", "PC_CommonController"},   {"PC_KnightRed", "PC_CommonController"},
                {"MON_Slime", "MON_CommonController"},  {"MON_Wolf", "MON_CommonController"},
                {"MATE_Golem", "MATE_CommonController"}, {"NPC_Guard", "NPC_CommonController"},
                {"PET_Cat", "PET_CommonController"},     {"X", "PC_CommonController"},
                {"PET_Fox", "PET_FollowController"}};
  for (const auto& m : models) {
    // Indexing a map with an unknown name would insert null, so each controller named in the table
    // above has to be loaded before this loop.
    auto* controller = controllers[m.controller];
    const std::string name = m.model;
    // The builder runs at each instantiation, long after the loop has moved on. It therefore holds
    // its own copy of the name and the pointers, not a reference to the row.
    engine::AssetCatalogue::RegisterTemplate(name + "_L1_Skin", [controller, name, material](engine::GameObject& root) {
      engine::GameObject* rootBone = engine::GameObject::Create("Root");
      rootBone->transform()->SetParent(root.transform(), false);
      engine::GameObject* hips = engine::GameObject::Create("Bip01");
      hips->transform()->SetParent(rootBone->transform(), false);
      hips->transform()->SetLocalPosition({0, 1, 0});
      engine::GameObject* head = engine::GameObject::Create("Head");
      head->transform()->SetParent(hips->transform(), false);
      // Local to the hips at height 1, so the head is 1.7 above the model's root.
      head->transform()->SetLocalPosition({0, 0.7f, 0});
      // Empty attachment points, looked up by these exact names when weapons and back pieces are
      // fitted.
      for (const char* bone : {"WPN Hand R", "WPN Hand L", "WPN Spine", "Back"}) {
        engine::GameObject::Create(bone)->transform()->SetParent(root.transform(), false);
      }
      root.AddComponent<engine::Animator>()->SetRuntimeAnimatorController(controller);
      engine::GameObject* body = engine::GameObject::Create("Body");
      body->transform()->SetParent(root.transform(), false);
      auto* skin = body->AddComponent<engine::SkinnedMeshRenderer>();
      skin->SetSharedMaterial(material);
      skin->SetBounds(engine::Bounds({0, 1, 0}, {1, 2, 1}));
      auto* lod = root.AddComponent<VORN::CustomLOD>();
      // Three keys per model: "MON_Slime" asks for "MON_Slime_LOD0" to "MON_Slime_LOD2".
      lod->MeshPath = {name + "_LOD0", name + "_LOD1", name + "_LOD2"};
      lod->_objectSize = 1.5f;
      // Pets get a PetModel with their renderers listed directly, and leave before the PawnModel
      // is added, so a model has exactly one of the two.
      if (name.rfind("PET_", 0) == 0) {
        auto* pet = root.AddComponent<VORN::PetModel>();
        pet->SetTmHead(head->transform());
        pet->SetTmHitTarget(hips->transform());
        pet->SetRenderers({skin});
        lod->Renderers = {engine::Ref<engine::Renderer>(skin)};
        return;
      }
      auto* model = root.AddComponent<VORN::PawnModel>();
      model->SetTmHead(head->transform());
      model->SetTmHitTarget(hips->transform());
    });
  }
  for (const char* weapon : {"WPN_Sword", "WPN_Shield", "WPN_Axe", "BACK_Wing"}) {
    engine::AssetCatalogue::RegisterTemplate(std::string(weapon) + "_L1_Mesh", [material, weapon](engine::GameObject& root) {
      root.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
      auto* unit = root.AddComponent<VORN::UnitModel>();
      engine::GameObject* point = engine::GameObject::Create("EffectPoint");
      point->transform()->SetParent(root.transform(), false);
      // One object serves as both points, so effects set on either appear in the same place.
      unit->SetEffectPoint(point->transform());
      unit->SetSTPoint(point->transform());
      // Only the wing moves by itself; the other pieces have no animation component, which covers
      // both cases for the fitting code.
      if (std::string_view(weapon) == "BACK_Wing") root.AddComponent<engine::Animation>()->AddClip({"Wing_Beat", 10.0f});
      // The template's own costume glow.
      engine::GameObject::Create("FX_Costume")->transform()->SetParent(point->transform(), false);
    });
  }
  // A gather point: stand, gather and die triggers, a mesh and an effect
  // child; a trigger area: a sphere trigger of radius 2.
  engine::AnimatorController::RegisterJson("GADGET_GatherController",
                                           ReadFixture("controllers/GADGET_GatherController.json"));
  // Loaded here and captured, so all herbs share one controller while each has its own animator.
  auto* gatherController =
      dynamic_cast<engine::RuntimeAnimatorController*>(engine::AssetCatalogue::LoadAsset("GADGET_GatherController"));
  engine::AssetCatalogue::RegisterTemplate("GADGET_Herb", [gatherController, material](engine::GameObject& root) {
    root.AddComponent<engine::Animator>()->SetRuntimeAnimatorController(gatherController);
    engine::GameObject* mesh = engine::GameObject::Create("Mesh");
    mesh->transform()->SetParent(root.transform(), false);
    auto* r = mesh->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterial(material);
    r->SetBounds(engine::Bounds({0, 0.5f, 0}, {3, 1, 3}));
    engine::GameObject* fx = engine::GameObject::Create("FX_Idle");
    fx->transform()->SetParent(root.transform(), false);
    // The effect is a child of the root and not of the mesh, so hiding the mesh object does not
    // hide it.
    fx->AddComponent<engine::ParticleSystem>();
    engine::GameObject* mark = engine::GameObject::Create("Mark");
    mark->transform()->SetParent(root.transform(), false);
    mark->AddComponent<VORN::GadgetMark>();
  });
  engine::AssetCatalogue::RegisterTemplate("GADGET_Area", [](engine::GameObject& root) {
    auto* area = root.AddComponent<engine::SphereCollider>();
    area->SetRadius(2.0f);
    area->SetIsTrigger(true);
  });
  // The marks over the pawns' heads, as the client's boot lists them.
  VORN::RegisterPawnMarkAssets();
  for (const char* fx : {"FX_PET_Grade_Legend", "FX_PET_Grade_Hero"})
    engine::AssetCatalogue::RegisterTemplate(fx, [](engine::GameObject&) {});
  // The wing's effect beats with its own clip.
  engine::AssetCatalogue::RegisterTemplate("FX_Wing", [](engine::GameObject& root) {
    // The clip name differs from that of the wing's mesh, so a test can tell which of the two
    // animations plays.
    root.AddComponent<engine::Animation>()->AddClip({"FX_Wing_Beat", 10.0f});
  });
  // Effects: one particle system of 100 particles at 10 a second for 1 s,
  // and a child system authored with none.
  // Shots: homing at 10 a second; one that plays for the first shot only.
  for (const auto& shot : {std::pair{"FX_Proj_Home", false}, std::pair{"FX_Proj_One", true}})
    engine::AssetCatalogue::RegisterTemplate(shot.first, [createOne = shot.second](engine::GameObject& root) {
      // createOne is captured by value, since the loop's pair is gone when the template is built.
      auto* ps = root.AddComponent<engine::ParticleSystem>();
      ps->SetDuration(1.0f);
      root.AddComponent<VORN::FxEntry_Projectile>()->SetTemplate(10.0f, createOne, 0, false, "");
    });
  // Effects that sit on a pawn, and shots of the other kinds, with the
  // editor values the tests name. Each main system lasts 1 s.
  auto kind = [](const char* name, std::function<void(engine::GameObject&)> add) {
    // Both the helper and its arguments end with this function, so the builder is copied into the
    // registered closure.
    engine::AssetCatalogue::RegisterTemplate(name, [add](engine::GameObject& root) {
      auto* ps = root.AddComponent<engine::ParticleSystem>();
      ps->SetDuration(1.0f);
      ps->SetLoop(false);
      // Runs last, so the effect's own component is added to an object that already has its
      // particle system.
      add(root);
    });
  };
  kind("FX_Buff_Loop", [](engine::GameObject& r) { r.AddComponent<VORN::FxEntry_Buff>()->SetTemplate(0.1f, true, false, true); });
  kind("FX_Buff_Bar", [](engine::GameObject& r) {
    auto* b = r.AddComponent<VORN::FxEntry_Buff>();
    b->SetTemplate(0.0f, false, true, true);
    // The type is set on the template, so every copy of the bar starts as an ACTIVE_BAR effect.
    b->SetFxType(VORN::eFxType::ACTIVE_BAR);
  });
  kind("FX_Buff_BarNoRot", [](engine::GameObject& r) {
    auto* b = r.AddComponent<VORN::FxEntry_Buff>();
    // Differs from the entry above only in the last argument, so a test that compares the two
    // isolates that one setting.
    b->SetTemplate(0.0f, false, true, false);
    b->SetFxType(VORN::eFxType::ACTIVE_BAR);
  });
  kind("FX_Effect_Event", [](engine::GameObject& r) { r.AddComponent<VORN::FxEntry_Effect_Event>()->SetTemplate(0.5f, 2.0f); });
  kind("FX_Proj_Arc", [](engine::GameObject& r) {
    auto* p = r.AddComponent<VORN::FxEntry_Projectile_Parabola>();
    p->SetTemplate(5.0f, false, 2, false, "");
    p->SetHeightAdjust(0.5f);
  });
  for (const auto& meteo : {std::pair{"FX_Proj_MeteoLate", 0.3f}, std::pair{"FX_Proj_MeteoEarly", -0.3f}})
    kind(meteo.first, [delay = meteo.second](engine::GameObject& r) { r.AddComponent<VORN::FxEntry_Projectile_Meteo>()->SetDelay(delay); });
  // Loot trails: no scatter, starting at 1 and adding 0.5 a frame.
  kind("FX_Obtain", [](engine::GameObject& r) {
    r.AddComponent<VORN::FxEntry_Obtain>()->SetTemplate({0, 0, 0, 0, 4.0f, 1.0f, 0.5f});
  });
  kind("FX_Obtain_New", [](engine::GameObject& r) {
    // Filled inside the builder, so every instance refers to its own three trails and not to those
    // of another copy.
    std::vector<engine::Ref<engine::Transform>> trails;
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* t = engine::GameObject::Create("Trail");
      t->transform()->SetParent(r.transform(), false);
      t->AddComponent<engine::TrailRenderer>();
      trails.emplace_back(t->transform());
    }
    r.AddComponent<VORN::FxEntry_Obtain_New>()->SetTemplate({1.0f, 1.0f, 0.5f, 0.5f, 4.0f, 1.0f, 0.5f}, trails);
  });
  kind("FX_Atk_Timed", [](engine::GameObject& r) { r.AddComponent<VORN::FxEntry_Attack>(); });
  kind("FX_Atk_HitObserve", [](engine::GameObject& r) {
    r.AddComponent<VORN::FxEntry_Attack_Basic>()->SetTemplate(true, false, true, false, 0.0f);
  });
  kind("FX_Atk_Dep", [](engine::GameObject& r) {
    auto* a = r.AddComponent<VORN::FxEntry_Attack_Dependance>();
    // The three entries differ in the effect's name and, for the last one, in the final flag, so
    // one effect covers both settings of it.
    a->SetDependences({{VORN::eFxDependanceType::TOGETHER, "FX_Skill_Slash", 0.0f, false, true},
                       {VORN::eFxDependanceType::TOGETHER, "FX_Hit_Sword_01", 0.0f, false, true},
                       {VORN::eFxDependanceType::TOGETHER, "FX_Buff_Heal", 0.0f, false, false}});
  });
  for (const auto& t : {std::pair{"FX_Atk_Throw", 0.5f}, std::pair{"FX_Atk_Throw0", 0.0f}})
    kind(t.first, [sec = t.second](engine::GameObject& r) { r.AddComponent<VORN::FxEntry_Attack_Throw>()->SetTemplate(0.0f, sec); });
  kind("FX_Atk_Install", [](engine::GameObject& r) { r.AddComponent<VORN::FxEntry_Attack_Install>()->SetSound("SND_Zone", true); });
  for (const char* fx : {"FX_Hit_Common_01", "FX_Mez_Stun", "FX_Hit_Sword_01", "FX_Skill_Slash", "FX_Buff_Heal",
                         "FX_Attack_Owner", "FX_Attack_Part", "FX_Buff_Knight_Guard", "FX_Skill_Zone", "FX_Slash",
                         "FX_UI_Picking"}) {
    // Leaving it out makes a lookup of the common hit fail, which is what withCommonHit = false is
    // for.
    if (!withCommonHit && std::string_view(fx) == "FX_Hit_Common_01") continue;
    engine::AssetCatalogue::RegisterTemplate(fx, [](engine::GameObject& root) {
      auto* ps = root.AddComponent<engine::ParticleSystem>();
      // 10 a second for 1 second emits about ten, so the cap of 100 is not what limits the effect.
      ps->SetMaxParticles(100);
      ps->emission().rateOverTime.constantMax = 10.0f;
      ps->SetDuration(1.0f);
      ps->SetLoop(false);
      engine::GameObject* child = engine::GameObject::Create("Glow");
      child->transform()->SetParent(root.transform(), false);
      auto* none = child->AddComponent<engine::ParticleSystem>();
      none->SetMaxParticles(0);
      none->emission().rateOverTime.constantMax = 0.0f;
      // These names get the plain test effect, so their behaviour is steered by name through Deps
      // and Stays.
      root.AddComponent<TestFx>();
    });
  }
}

// Replaces a table's content through its own parser, so fixture rows obey the same format as real
// ones. It throws on a null table and on refused rows, so no test runs on a table that Clear has
// just emptied.
template <class T>
void TableRows(T* table, const nlohmann::json& rows) {
  if (!table) throw std::runtime_error("a table is missing");
  table->Clear();
  const std::string text = rows.dump();
  engine::TextAsset asset("rows", std::vector<uint8_t>(text.begin(), text.end()));
  if (!table->Parse(&asset)) throw std::runtime_error("rows refused: " + table->ExceptionMessage());
}

inline void LoadPawnTables() {
  // Const, so a missing key is not created on access: the fixture has to hold every table named
  // below, if only as an empty list.
  const auto doc = nlohmann::json::parse(ReadFixture("tables.json"));
  using TM = VORN::TableManager;
  TableRows(TM::assetTable(), doc["assetTable"]);
  TableRows(TM::characterBasicTable(), doc["characterBasicTable"]);
  TableRows(TM::costumeBasicTable(), doc["costumeBasicTable"]);
  TableRows(TM::monsterBasicTable(), doc["monsterBasicTable"]);
  TableRows(TM::monsterResourceTable(), doc["monsterResourceTable"]);
  TableRows(TM::npcResourceTable(), doc["npcResourceTable"]);
  TableRows(TM::petResourceTable(), doc["petResourceTable"]);
  TableRows(TM::petBasicTable(), doc["petBasicTable"]);
  TableRows(TM::stanceBasicTable(), doc["stanceBasicTable"]);
  TableRows(TM::itemResourceTable(), doc["itemResourceTable"]);
  TableRows(TM::arenaPowerRankTable(), doc["arenaPowerRankTable"]);
  TableRows(TM::skillAbilityTable(), doc["skillAbilityTable"]);
  TableRows(TM::skillAbilityValueTable(), doc["skillAbilityValueTable"]);
  TableRows(TM::systemValueTable(), doc["systemValueTable"]);
  TableRows(TM::skillBasicTable(), doc["skillBasicTable"]);
  TableRows(TM::skillLevelTable(), doc["skillLevelTable"]);
  TableRows(TM::gadgetBasicTable(), doc["gadgetBasicTable"]);
  TableRows(TM::gadgetResourceTable(), doc["gadgetResourceTable"]);
  TableRows(TM::constantTable(), doc["constantTable"]);
}

// Adds nothing to a plain behaviour; it exists so that Drive has a component to run routines on.
class PawnRunner : public engine::Behaviour {
  VORN_ENGINE_TYPE(PawnRunner, engine::Behaviour)
};

// One field: the world object with its pawn roots, the factory on it after
// its initialisation, the recording zone world registered for the pawns
// and the client state.
class PawnField {
 public:
  static constexpr float kDt = 1.0f / 60.0f;

  void Open() {
    // Clears what an earlier test left in the global state before anything is created, so tests
    // can run in any order.
    Reset();
    Utility::SecurityKeyMaterial material;
    material.keySuffixPassphrase = "pawn-test-suffix";
    material.cipherPassphrase = "pawn-test-cipher";
    // In place before the client state is initialised; Reset drops it again with the rest of the
    // preferences' state.
    Utility::SecurityPlayerPrefs::SetKeyMaterialForTests(material);
    bus = engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
    engine::GameObject::Create("UpdateManager")->AddComponent<VORN::UpdateManager>();
    main = engine::GameObject::Create("GAME_MAIN");
    dm = VORN::DataManager::inst();
    dm->Initialize(main);
    // The two adapters need their zone before the services below are published, since they answer
    // null until then.
    stateWorld.zone = &zone;
    pawnWorld.zone = &zone;
    dm->SetServices({&stateWorld, nullptr, nullptr, nullptr, nullptr});
    // Own records are told apart by this family. Other gives its records 1000 + id by default, so
    // they stay foreign.
    dm->SetFamilyUid(kOwnFamily);
    dm->SetCurMapAreaType(VORN::eNetAreaType::ZONE_FIELD);
    VORN::TableManager::CreateEnumDictionary();
    PoolLimit(8);
    // Read here once, so a test that wants another loading delay sets latency before Open.
    engine::AssetCatalogue::SetCompletionLatencyFrames(latency);
    runner = engine::GameObject::Create("Runner")->AddComponent<PawnRunner>();
    engine::GameObject* am = engine::GameObject::Create("AssetManager");
    auto* assets = am->AddComponent<VORN::AssetManager>();
    // Only started here, not waited for: it goes on during the frames that are run further down.
    assets->StartRoutine(assets->Initialize());
    // Must come before the factory is initialised, which loads from this content.
    RegisterPawnContent(controllers, withCommonHit);
    VORN::RegisterPawnBehaviourTasks();
    VORN::RegisterPawnBehaviourTrees();
    if (!withTrees)
      for (const char* name : VORN::PawnFactory::kBehaviorTreeAssets)
        engine::AssetCatalogue::RegisterText(name, R"({"root": {"type": "VORN_Behavior_Success"}})");
    // Comes last, so a listed tree is the real one even when withTrees is false.
    for (const std::string& name : treeAssets) engine::AssetCatalogue::RegisterText(name, ReadTreeAsset(name));
    LoadPawnTables();
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    // Set after the content and tables are in place and before the factory exists. The objects are
    // members of this field, so it must outlive the pawns.
    VORN::PawnServices::Set({&pawnWorld, &windows, nullptr, &camera, &floating});

    worldObject = engine::GameObject::Create("WORLD");
    auto root = [this](const char* name) {
      engine::GameObject* go = engine::GameObject::Create(name);
      // The roots hang below the world object at its origin, so world and local positions of pawns
      // agree unless a test moves it.
      go->transform()->SetParent(worldObject->transform(), false);
      return go->transform();
    };
    zone.otherRoot = root("CharRoot_OtherPC");
    zone.monsterRoot = root("CharRoot_Monster");
    zone.npcRoot = root("CharRoot_NPC");
    zone.teamRoot = root("CharRoot_TeamPC");
    zone.etcRoot = root("EtcRoot");
    factory = worldObject->AddComponent<VORN::PawnFactory>();
    // Both directions are linked before the first frame: the factory asks the zone for roots, and
    // the zone returns pawns to the factory.
    factory->SetWorld(&zone);
    zone.factory = factory;
    zone.fx = worldObject->AddComponent<VORN::FxFactory>();
    zone.gadgets = worldObject->AddComponent<VORN::GadgetPawnFactory>();
    Tick();  // the factory's first frame makes its pool root
    // Drive gives -1 when its limit passes. Throwing here makes the set-up fail at its cause and
    // not at a later rent.
    if (Drive(factory->InitPawnFactory()) < 0) throw std::runtime_error("the pawn factory did not initialise");
  }

  // Covers process-wide state only. Members of the field, such as the zone's registries and log,
  // keep their content, so a fresh start needs a new field.
  static void Reset() {
    VORN::PawnServices::Reset();
    VORN::PawnFactory::SetAppearQueueLimitForTests(0);
    VORN::BaseFactory::SetModelObjectLookup(nullptr);
    VORN::DataManager::ResetForTests();
    VORN::UnregisterStateServices();
    engine::Engine::Reset();
    engine::Log::Reset();
    VORN::TableManager::ResetForTests();
    VORN::FxFactory::ResetNameCacheForTests();
    // The test effects' dependants live in a static table, so they have to be emptied by hand
    // between tests.
    TestFx::Deps().clear();
    VORN::GadgetPawn::ResetClassValuesForTests();
    VORN::AssetManager::ResetForTests();
    VORN::AssetManager::SetServices(nullptr);
    engine::AssetCatalogue::ClearFailures();
    // Open sets its own delay, so this default matters to tests that use the catalogue without a
    // field.
    engine::AssetCatalogue::SetCompletionLatencyFrames(1);
    engine::Random::ResetForTests();
    engine::PlayerPrefs::ResetForTests();
    Utility::SecurityPlayerPrefs::ResetForTests();
    VORN::SystemSettingDocument::ResetForTests();
    VORN::UISettings::ResetForTests();
    VORN::ConfigManager::SetAppServiceTypeSource(nullptr);
    runtime::ResetUtcClock();
  }
  static void PoolLimit(int limit) {
    // The same number goes to all three limits, so the pool size does not depend on which setting
    // level the code reads.
    VORN::SystemSettingDocument::SetInst(VORN::SystemSettingDocument::Parse(
        "{\"_factoryCountLimitValue\":" + std::to_string(limit) + ",\"_factoryCountHighLimitValue\":" +
        std::to_string(limit) + ",\"_factoryCountVeryHighLimitValue\":" + std::to_string(limit) + "}"));
  }
  static void Tick(int frames = 1) { engine::Engine::RunFrames(frames, kDt); }
  // Runs the routine on the runner; the frames it took, or -1 after `limit`.
  int Drive(engine::Routine routine, int limit = 600) {
    engine::RoutineHandle handle = runner->StartRoutine(std::move(routine));
    for (int frames = 0; frames <= limit; ++frames) {
      // Asked before each frame, so a routine that ends as soon as it starts gives 0, and one that
      // needs three frames gives 3.
      if (!handle.IsRunning()) return frames;
      Tick();
    }
    // Apart from every real count, since those start at 0. The routine is not stopped and still
    // runs on the runner.
    return -1;
  }

  // Records the client state holds, as the appear notices leave them.
  std::shared_ptr<VORN::cOtherPawnData> Other(int32_t id, int64_t tableIndex = 100, int64_t costume = 0,
                                              uint64_t family = 0) {
    auto d = VORN::cOtherPawnData::New();
    d->SetPawnId(id);
    d->SetDymmyTableIndex(tableIndex);
    d->SetClothesCostumeIndex(costume);
    // Passing 0 asks for the default: id 5 gets family 1005, which differs from kOwnFamily.
    d->SetFamilyUid(family ? family : 1000 + static_cast<uint64_t>(id));
    d->SetHp(500);
    d->SetHpMax(1000);
    // Stored only once it is filled in. No pawn appears yet; that takes AppearOther with the
    // returned record.
    dm->AddOtherDummyData(d);
    return d;
  }
  std::shared_ptr<VORN::cMonsterPawnData> Monster(int32_t id, int64_t tableIndex = 500, int32_t hp = 300) {
    // Goes in as an appear packet, so the record is built by the client state itself and not by
    // hand as in Other.
    auto a = std::make_shared<VORN::NetPacket::sNetActorInfoT>();
    a->ActorBaseInfo = std::make_shared<VORN::NetPacket::sNetActorBaseInfoT>();
    a->ActorBaseInfo->Type = VORN::eNetActorType::MONSTER;
    a->ActorBaseInfo->ActorId = id;
    a->ActorBaseInfo->TableIdx = tableIndex;
    a->ActorBaseInfo->Hp = hp;
    a->ActorBaseInfo->MaxHp = 1000;
    // A position object is supplied with its default values, so the packet is complete for the
    // code that reads it.
    a->ActorBaseInfo->Pos = std::make_shared<VORN::NetPacket::sNetPositionT>();
    dm->RecvPkt_Appear(a.get(), nullptr, false);
    const auto* held = dm->MonsterPawnDatas().Find(id);
    // Returns the record the client state holds, or null when it kept none under this id.
    return held ? *held : nullptr;
  }
  void AppearOther(const std::shared_ptr<VORN::cOtherPawnData>& d, bool preferred = false) {
    // Raises the event directly and leaves the client state alone, so the record should be there
    // already, as Other leaves it.
    bus->OnOtherCharacterAppearEvent(d, nullptr, preferred);
  }
  void AppearMonster(const std::shared_ptr<VORN::cMonsterPawnData>& d, bool preferred) {
    bus->OnMonsterAppearEvent(d, nullptr, preferred);
  }
  // Takes the client state's path, so its record is dealt with as well as the pawn, unlike a
  // direct call on the zone.
  void Disappear(int32_t id) { dm->SetupNtfyPkt_Disappear(id, nullptr, false); }

  template <class T>
  T* RentNow(int64_t tableIndex, int64_t costume = 0, int32_t lod = 0, int frames = 10) {
    engine::Ref<T> got;
    // Kept apart from the pointer, so an answer of null also ends the wait.
    bool called = false;
    factory->RentPawn<T>(tableIndex, costume, zone.otherRoot.Get(), [&got, &called](T* p) {
      got = p;
      called = true;
    }, lod);
    // A rent that is answered at once costs no frame. Null comes back if no pawn arrived within
    // the given number of frames.
    for (int i = 0; i < frames && !called; ++i) Tick();
    return got.Get();
  }

  // The shipped trees a test runs (none: pawns stand without trees).
  static std::string ReadTreeAsset(const std::string& name) {
    std::ifstream in(std::string(VORN_PAWN_TREES_DIR) + "/" + name + ".json", std::ios::binary);
    // Throws, unlike ReadFixture, so a misspelt tree name is reported with that name.
    if (!in) throw std::runtime_error("no tree asset " + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Read during Open, so names are added before it is called.
  std::vector<std::string> treeAssets;

  static constexpr uint64_t kOwnFamily = 77;
  int latency = 2;
  // The client's six trees, as the boot lists them, run on the pawns;
  // without, every tree is one node that does nothing.
  bool withTrees = true;
  // Without, as a field's content may be, a missing effect has no stand-in.
  bool withCommonHit = true;
  VORN::EventManager* bus = nullptr;
  engine::GameObject* main = nullptr;
  VORN::DataManager* dm = nullptr;
  // Declared as a value and handed to the services by address, so a field must not be moved or
  // copied while open.
  FakePawnZone zone;
  FakePawnWorld pawnWorld;
  FakeStateWorld stateWorld;
  FakePawnWindows windows;
  FakePawnCamera camera;
  FakePawnFloating floating;
  PawnRunner* runner = nullptr;
  engine::GameObject* worldObject = nullptr;
  VORN::PawnFactory* factory = nullptr;
  // Filled by RegisterPawnContent at each Open. The pointers refer to catalogue assets of that run
  // and are replaced by the next one.
  std::map<std::string, engine::RuntimeAnimatorController*> controllers;
};

}  // namespace pawntest
