#pragma once
// The pawns in sight on the test clocks: a recording zone world with own
// hero pawns, the crowd settings, a few monster rows, and builders of the
// actor records the appear notices carry.
#include <algorithm>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "StateTestSupport.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/Records_records.h"
#include "shell/events/EventRecords.h"
#include "state/cMonsterPawnData.h"
#include "state/cOtherPawnData.h"
#include "tables/gen/cMonsterBasicTable.h"

namespace statetest {

namespace NP = VORN::NetPacket;

// A pawn whose answers are plain fields the test sets beforehand. Only SetMoving writes back to a
// field that is read again.
struct OwnPawn final : VORN::IStatePlayerPawn {
  int32_t pawnId = 0;
  bool moving = false, dead = false;
  engine::Vector3 pos{};
  float yaw = 0.0f, speed = 5.0f;
  std::vector<std::string> resets;
  int64_t TableIndex() const override { return 0; }
  void CreateWeaponRefineEffect() override {}
  void ReturnWpnRefineEffect() override {}
  void ClearBackCostume(bool) override {}
  int32_t PawnId() const override { return pawnId; }
  bool IsMoving() const override { return moving; }
  void SetMoving(bool m) override { moving = m; }
  bool IsDead() const override { return dead; }
  bool fighting = false;
  bool IsFightMode() const override { return fighting; }
  engine::Vector3 WorldPosition() const override { return pos; }
  float RotationY() const override { return yaw; }
  float TotalMoveSpeed() const override { return speed; }
  // Records the call but leaves pos and yaw alone, so WorldPosition still gives the old place
  // after a reset. The x is cut to a whole number and the yaw keeps six decimals: x 12.7 with yaw
  // 1.5 gives "12 1.500000".
  void ResetPosition(const engine::Vector3& p, float yawRadians) override {
    resets.push_back(std::to_string(static_cast<int>(p.x)) + " " + std::to_string(yawRadians));
  }
};

// Holds pawns as plain pointers without owning them, so whatever a test adds must outlive the
// calls that use the zone.
struct SightZone final : VORN::IStateZoneWorld {
  std::vector<VORN::IStatePlayerPawn*> pawns;
  std::vector<std::string> calls;
  float sight = 30.0f;
  // The span looks straight into pawns; adding to the vector while a caller still walks the span
  // would invalidate it.
  std::span<VORN::IStatePlayerPawn* const> UserPawns() override { return pawns; }
  void SetEquipBackCostume(uint64_t) override {}
  // The hide and return calls only leave a line and do not touch onMap. HasPawn therefore stays
  // true for a hidden or returned id until the test erases it.
  void DisappearOtherPawn(int32_t id, const CastingInfo&) override { calls.push_back("hideOther " + std::to_string(id)); }
  void DisappearMonsterPawn(int32_t id, const CastingInfo&) override {
    calls.push_back("hideMonster " + std::to_string(id));
  }
  void ReturnPawn(int32_t id) override { calls.push_back("return " + std::to_string(id)); }
  // Both x and direction are cut toward zero, so 89.9 is recorded as "facing 89". Compare against
  // whole numbers.
  void ResetPositionMonsterPawn(int32_t id, const engine::Vector3& p, float direction) override {
    calls.push_back("reset " + std::to_string(id) + " at " + std::to_string(static_cast<int>(p.x)) + " facing " +
                    std::to_string(static_cast<int>(direction)));
  }
  void DisappearMyPawn(int32_t slot) override { calls.push_back("hideMine " + std::to_string(slot)); }
  void AppearMyPawn(int32_t slot, bool revive) override {
    calls.push_back("appearMine " + std::to_string(slot) + (revive ? " revive" : ""));
  }
  float pcSightRange() override { return sight; }
  std::vector<int32_t> onMap;
  int32_t instanceState = 0;
  // The appear handlers add ids without looking for duplicates, so a pawn shown twice is listed
  // twice and erasing one entry still leaves it on the map.
  bool HasPawn(int32_t id) override { return std::find(onMap.begin(), onMap.end(), id) != onMap.end(); }
  // Where pawns on the map stand for hits resolved here; one without an
  // entry stands at the origin.
  std::map<int32_t, PawnPlace> places;
  // Presence in onMap is decided first: an entry in places for an id that is not on the map is
  // ignored and the answer is empty.
  std::optional<PawnPlace> LivePawnPlace(int32_t id) override {
    if (!HasPawn(id)) return std::nullopt;
    const auto it = places.find(id);
    return it == places.end() ? PawnPlace{} : it->second;
  }
  int32_t InstanceStateValue() override { return instanceState; }
  VORN::IStatePlayerPawn* leader = nullptr;
  VORN::IStatePlayerPawn* LeaderPawn() override { return leader; }
  // Searching backwards from position 0 can match only at the start of a line, so this is a prefix
  // test. "return 1" also counts "return 12", and an empty prefix counts every line.
  size_t Count(const std::string& prefix) const {
    size_t n = 0;
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
};

// With zone left null it reports that there is no zone world at all.
struct SightWorld final : VORN::IStateWorld {
  SightZone* zone = nullptr;
  VORN::IStateZoneWorld* curZoneWorld() override { return zone; }
  void ClearAutoMoveDestination() override {}
};

// SetUp gives this uid to the data manager, so a Hero built with it carries the player's own
// family and one with another uid does not.
constexpr uint64_t kOwnFamily = 500;

class InSightTest : public StateTest {
 public:
  void SetUp() override {
    StateTest::SetUp();
    Settings(2, 0.5f, 3);
    sightWorld.zone = &zone;
    dm->SetServices({&sightWorld, &ui, &sound});
    dm->SetFamilyUid(kOwnFamily);
    bus->SetIsAppearEventObservable(true);
    bus->SetIsBuffItemEventObservable(true);
    Rows(VORN::TableManager::monsterBasicTable(),
         R"([{"MONSTER_INDEX":7001,"MONSTER_TYPE":0,"RUN_SPEED":4.5,"ASPD":1.0,"HIT":100,"MONSTER_LV":10},
             {"MONSTER_INDEX":7002,"MONSTER_TYPE":2,"RUN_SPEED":3.0}])");
    // What the pawn factory sees: appear, move, far-away and disappear, with ids.
    const auto note = [this](const std::string& line) { seen.push_back(line); };
    // The handlers run after SetUp has returned. Capturing this reference by reference binds them
    // to the fixture's member itself, so it stays valid, while note is a local and has to be
    // copied.
    auto& zone = this->zone;
    using E = VORN::eEventType;
    // The cast is unchecked, so each event type here must stay paired with its own record class. A
    // preferred appear of pawn 12 reads "appear 12 first", an ordinary one "appear 12".
    subs.push_back(VORN::EventManager::OnEventAsObservable(E::OTHER_CHARACTER_APPEAR)
                       .Subscribe([note, &zone](const std::shared_ptr<VORN::cEventBase>& e) {
                         const auto& r = static_cast<const VORN::cOtherCharacterAppearEvent&>(*e);
                         note("appear " + std::to_string(r._otherPawnData->PawnId()) +
                              (r._isPreferredAppear ? " first" : ""));
                         zone.onMap.push_back(r._otherPawnData->PawnId());  // the factory shows it
                       }));
    subs.push_back(VORN::EventManager::OnEventAsObservable(E::MONSTER_APPEAR)
                       .Subscribe([note, &zone](const std::shared_ptr<VORN::cEventBase>& e) {
                         const auto& r = static_cast<const VORN::cMonsterAppearEvent&>(*e);
                         note("monster " + std::to_string(r._monsterPawnData->PawnId()) +
                              (r._isPreferredAppear ? " first" : ""));
                         zone.onMap.push_back(r._monsterPawnData->PawnId());
                       }));
    subs.push_back(VORN::EventManager::OnEventAsObservable(E::OTHER_CHARACTER_MOVE)
                       .Subscribe([note](const std::shared_ptr<VORN::cEventBase>& e) {
                         note("move " + std::to_string(static_cast<const VORN::cOtherCharacterMoveEvent&>(*e)._pawnId));
                       }));
    subs.push_back(VORN::EventManager::OnEventAsObservable(E::CHARACTER_FAR_AWAY)
                       .Subscribe([note](const std::shared_ptr<VORN::cEventBase>& e) {
                         note("far " + std::to_string(static_cast<const VORN::cCharacterFarAwayEvent&>(*e)._pawnId));
                       }));
    // The disappear handlers, unlike the appear ones, leave onMap as it is.
    subs.push_back(VORN::EventManager::OnEventAsObservable(E::OTHER_CHARACTER_DISAPPEAR)
                       .Subscribe([note](const std::shared_ptr<VORN::cEventBase>& e) {
                         note("gone " +
                              std::to_string(static_cast<const VORN::cOtherCharacterDisappearEvent&>(*e)._pawnId));
                       }));
    // The line carries no id, so a test can count these but not tell which monster went.
    subs.push_back(VORN::EventManager::OnEventAsObservable(E::MONSTER_DISAPPEAR)
                       .Subscribe([note](const std::shared_ptr<VORN::cEventBase>&) { note("monster gone"); }));
  }
  // The crowd limit, the appear-request delay and batch size.
  static void Settings(int limit, float delay, int maxAmount, bool useLimit = true) {
    const auto doc = VORN::SystemSettingDocument::Parse(
        "{\"_useLimitOtherPawn\":" + std::string(useLimit ? "true" : "false") +
        ",\"_limitOtherPawnCount\":" + std::to_string(limit) + ",\"_appearPacketDelayTime\":" + std::to_string(delay) +
        ",\"_appearPacketMaxAmount\":" + std::to_string(maxAmount) + "}");
    // The new document has to be in place before InitializeData, or the delay would be taken from
    // the previous one.
    VORN::SystemSettingDocument::SetInst(doc);
    VORN::DataManager::inst()->InitializeData();  // takes the delay
  }

  // Leaves FamilyInfo unset and fills only X of the position. MaxHp is fixed at 1000, so Hero's
  // default of 800 makes a hurt but living actor.
  static std::shared_ptr<NP::sNetActorInfoT> Actor(VORN::eNetActorType type, int32_t id, int64_t tableIdx, int32_t hp,
                                                   float x = 0.0f) {
    auto a = std::make_shared<NP::sNetActorInfoT>();
    a->ActorBaseInfo = std::make_shared<NP::sNetActorBaseInfoT>();
    a->ActorBaseInfo->Type = type;
    a->ActorBaseInfo->ActorId = id;
    a->ActorBaseInfo->TableIdx = tableIdx;
    a->ActorBaseInfo->Hp = hp;
    a->ActorBaseInfo->MaxHp = 1000;
    a->ActorBaseInfo->Pos = std::make_shared<NP::sNetPositionT>();
    a->ActorBaseInfo->Pos->X = x;
    return a;
  }
  static std::shared_ptr<NP::sNetActorInfoT> Hero(int32_t id, uint64_t family, int64_t tableIdx = 100,
                                                  int32_t hp = 800) {
    auto a = Actor(VORN::eNetActorType::CHAR, id, tableIdx, hp);
    a->FamilyInfo = std::make_shared<NP::sNetFamilyBaseInfoT>();
    a->FamilyInfo->Uid = family;
    a->FamilyInfo->Name = "family" + std::to_string(family);
    return a;
  }
  void Appear(const std::shared_ptr<NP::sNetActorInfoT>& a) { dm->RecvPkt_Appear(a.get(), nullptr, false); }
  void Move(int32_t id, float x, uint64_t charUid = 0, int64_t tableIdx = 0) {
    dm->SetupNtfyPkt_Move(id, charUid, tableIdx, VORN::eNetMoveType::NONE, engine::Vector3(x, 0, 0), 0.0f, 3.0f,
                          nullptr);
  }
  // Puts an own hero with a pawn at x.
  void OwnHeroAt(int32_t slot, int32_t pawnId, float x) {
    // Only the data side is registered. Nothing is added to zone.pawns, so a test that needs
    // UserPawns to report this hero must add an OwnPawn itself.
    auto d = std::make_shared<VORN::cUserPawnData>(0, pawnId, 0, 900);
    d->SetPosition(engine::Vector3(x, 0, 0));
    dm->SetUserPawnData(slot, d);
  }
  // The ids come out in the map's own iteration order, which matters when the result is compared
  // with a fixed list.
  std::vector<int32_t> Ids(const auto& map) const {
    std::vector<int32_t> out;
    for (const auto& [id, d] : map) out.push_back(id);
    return out;
  }

  SightZone zone;
  SightWorld sightWorld;
  std::vector<std::string> seen;
};

}  // namespace statetest
