#pragma once
// The map icon pools: per icon kind a template, a last-in-first-out stack of
// idle icons and the list of icons in use, in the order handed out. An icon
// is in exactly one of the two; a kind grows by one icon when a request finds
// none idle. The minimap, the zone map and the guild-battle map each own one
// pool of each sort.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "pawns/fx/FxEntry.h"
#include "rx/Disposable.h"
#include "state/models/cZoneMapData.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace VORN {

class CharacterPawn;
class cBasePawnData;

enum class MovingEntry_PAWN : int32_t {
  MOBICON_NORMAL = 0, MOBICON_ELITE, MOBICON_BOSS_FIELD, MOBICON_MATE, MOBICON_GVGREDTOWER, MOBICON_GVGBLUETOWER,
  MOBICON_GVGREDNEXUS, MOBICON_GVGBLUENEXUS, PAWNICON_PERSON, PAWNICON_SQUAD, PAWNICON_GUILD, PAWNICON_PARTY,
  PAWNICON_PARTYDIR, PAWNICON_PVPWAIT, PAWNICON_BARON, PAWNICON_ANTAGONISTICGUILD, PAWNICON_FRIENDGUILD,
  PAWNICON_GVGRED, PAWNICON_GVGBLUE, DEFUALT,
};
// The member name: the asset key of the kind's template.
std::string_view EnumName(MovingEntry_PAWN kind);
std::string_view EnumName(WorldEntry_PLACE kind);

class MovingIconEntry : public FxControl {
  VORN_ENGINE_TYPE(MovingIconEntry, FxControl)

 public:
  MovingEntry_PAWN GetTypeName() const { return _iconType; }
  void SetTypeName(MovingEntry_PAWN kind) { _iconType = kind; }
  void PlaySetActive() { gameObject()->SetActive(true); }
  // The pawn the icon follows and its id when bound (a pooled pawn that
  // comes back as another keeps no icon).
  void SetPlayerPawn(CharacterPawn* pawn);
  CharacterPawn* GetPlayerPawn() const;
  // Pawn data without a pawn (a party member out of sight, a guild-battle tower).
  void SetBasePawnData(std::shared_ptr<cBasePawnData> data);
  const std::shared_ptr<cBasePawnData>& GetBassePawnData() const { return _pawnData; }
  int32_t PawnId() const { return _pawnId; }
  uint64_t FamilyUid() const { return _familyUid; }
  // The sprite of the pawn's relation to the player; none does nothing.
  void ChangeIcon(CharacterPawn* pawn);
  void ChangeIcon(const std::shared_ptr<cBasePawnData>& data);
  static MovingEntry_PAWN CheckPawnIconType(CharacterPawn* pawn);
  static MovingEntry_PAWN CheckPawnIconType(const cBasePawnData& data);
  struct sIconSprite {
    std::string_view atlas, sprite;
  };
  // Empty for the kinds that keep their template's own sprite.
  static sIconSprite SpriteOf(MovingEntry_PAWN kind);

  engine::Ref<engine::Image> _iconImg;

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void LoadKindSprite(MovingEntry_PAWN kind);

  MovingEntry_PAWN _iconType = MovingEntry_PAWN::DEFUALT;
  engine::Ref<CharacterPawn> _pawn;
  std::shared_ptr<cBasePawnData> _pawnData;
  int32_t _pawnId = 0;
  uint64_t _familyUid = 0;
  bool _subscribed = false;
  rx::Disposable _changeObserve;
};

class WorldIconEntry : public FxControl {
  VORN_ENGINE_TYPE(WorldIconEntry, FxControl)

 public:
  WorldEntry_PLACE GetObjectName() const { return _objectName; }
  void SetObjectName(WorldEntry_PLACE kind) { _objectName = kind; }
  void PlaySetActive() { gameObject()->SetActive(true); }
  WorldEntry_PLACE GetOrderValue() const { return _orderValue; }
  void SetOrderValue(WorldEntry_PLACE value) { _orderValue = value; }
  // The battle-state sprite of a guild-battle kind (towers, nexus, enemy
  // guild, breakage); other kinds leave the image.
  void ChangeIcon(WorldEntry_PLACE kind);
  static std::string_view BattleSpriteOf(WorldEntry_PLACE kind);
  // The place the icon stands for (its click names it).
  void SetPortalInfo(std::shared_ptr<PortalInfo> info) { _portalInfo = std::move(info); }
  const std::shared_ptr<PortalInfo>& GetPortalInfo() const { return _portalInfo; }
  int64_t GetObjectIndex() const { return _portalInfo ? _portalInfo->ObjectIndex : 0; }
  // The quest sprite of a quest state (can accept, doing, can complete).
  void LoadQuestIconImg(int32_t questState);
  const engine::Vector3& TargetWorldPosition() const { return _targetWorldPosition; }
  void SetTargetWorldPosition(const engine::Vector3& position) { _targetWorldPosition = position; }
  // A guild-battle tower or base: its data and where it stands.
  void SetBasePawnData(std::shared_ptr<cBasePawnData> data);
  const std::shared_ptr<cBasePawnData>& BasePawnData() const { return _basePawnData; }
  void ChangeIcon(const std::shared_ptr<cBasePawnData>& data);
  static WorldEntry_PLACE CheckPawnIconType(const cBasePawnData& data);
  // The memorial's own map mark; a missing record leaves the image.
  void LoadIconImg(int64_t objectIndex);

  engine::Ref<engine::Image> _imgIcon;

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<cBasePawnData> _basePawnData;
  std::shared_ptr<PortalInfo> _portalInfo;
  bool _subscribed = false;
  rx::Disposable _changeObserve;
  WorldEntry_PLACE _objectName = WorldEntry_PLACE::NONE;
  WorldEntry_PLACE _orderValue = WorldEntry_PLACE::NONE;
  engine::Vector3 _targetWorldPosition;
};

// The pool's work for one sort of icon; the factory components own one.
template <class Entry, class Kind>
class MapIconPool {
 public:
  using Callback = std::function<void(Entry*)>;
  struct KindState {
    engine::Ref<Entry> templateIcon;
    std::vector<engine::Ref<Entry>> idle;   // top at the back
    std::vector<engine::Ref<Entry>> inUse;  // in the order handed out
  };

  // Hands out the top idle icon at once, or makes one: a copy of the kind's
  // template at once, or (no template yet) the template loaded through
  // `load`, which answers none on failure.
  void Rent(Kind kind, Callback callback, engine::Transform* parent,
            const std::function<void(Kind, std::function<void(Entry*)>)>& load);
  // False (and nothing changes) for an icon its kind does not have in use.
  bool Return(Entry* icon, Kind kind);
  // Every icon in use back to its stack, in list order.
  void Init();
  void ReturnAll(Kind kind);
  const KindState* Find(Kind kind) const {
    auto it = _kinds.find(kind);
    return it == _kinds.end() ? nullptr : &it->second;
  }
  size_t InUseCount(Kind kind) const {
    const KindState* s = Find(kind);
    return s ? s->inUse.size() : 0;
  }
  size_t IdleCount(Kind kind) const {
    const KindState* s = Find(kind);
    return s ? s->idle.size() : 0;
  }

 private:
  std::map<Kind, KindState> _kinds;
};

class MovingIconFactory : public FxControl {
  VORN_ENGINE_TYPE(MovingIconFactory, FxControl)

 public:
  using Callback = std::function<void(MovingIconEntry*)>;
  void RentIcon(MovingEntry_PAWN kind, Callback callback);
  void ReturnIcon(MovingIconEntry* icon);
  void AddIconEntry(MovingEntry_PAWN kind, MovingIconEntry* icon);
  using FxControl::Init;
  void Init() { _pool.Init(); }
  // Every icon of the kind in use back to its stack, hidden.
  void ReturnAllOfType(MovingEntry_PAWN kind) { _pool.ReturnAll(kind); }
  const MapIconPool<MovingIconEntry, MovingEntry_PAWN>& Pool() const { return _pool; }

  engine::Ref<engine::Transform> _tmPooling;

 private:
  MapIconPool<MovingIconEntry, MovingEntry_PAWN> _pool;
};

class WorldIconFactory : public FxControl {
  VORN_ENGINE_TYPE(WorldIconFactory, FxControl)

 public:
  using Callback = std::function<void(WorldIconEntry*)>;
  void RentIcon(WorldEntry_PLACE kind, Callback callback);
  void ReturnIcon(WorldIconEntry* icon);
  void AddIconEntry(WorldEntry_PLACE kind, WorldIconEntry* icon);
  using FxControl::Init;
  void Init() { _pool.Init(); }
  const MapIconPool<WorldIconEntry, WorldEntry_PLACE>& Pool() const { return _pool; }

  engine::Ref<engine::Transform> _tmPooling;

 private:
  MapIconPool<WorldIconEntry, WorldEntry_PLACE> _pool;
};

}  // namespace VORN
