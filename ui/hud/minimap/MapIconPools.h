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
namespace NetPacket {
struct sNetPartyCharacterInfoT;
}

enum class MovingEntry_PAWN : int32_t {
  MOBICON_NORMAL = 0, MOBICON_ELITE, MOBICON_BOSS_FIELD, MOBICON_MATE, MOBICON_GVGREDTOWER, MOBICON_GVGBLUETOWER,
  MOBICON_GVGREDNEXUS, MOBICON_GVGBLUENEXUS, PAWNICON_PERSON, PAWNICON_SQUAD, PAWNICON_GUILD, PAWNICON_PARTY,
  PAWNICON_PARTYDIR, PAWNICON_PVPWAIT, PAWNICON_BARON, PAWNICON_ANTAGONISTICGUILD, PAWNICON_FRIENDGUILD,
  PAWNICON_GVGRED, PAWNICON_GVGBLUE, DEFUALT,
};
// The member name: the asset key of the kind's template.
std::string_view EnumName(MovingEntry_PAWN kind);
std::string_view EnumName(WorldEntry_PLACE kind);
// One template per icon kind of both sorts, under the kind's member name,
// shared by the minimap, the zone map and the guild-battle map.
void RegisterMapIconTemplates();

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
  // A party member's record (the zone map's party marks); the pawn id is its actor's.
  void SetPartyMemberData(std::shared_ptr<NetPacket::sNetPartyCharacterInfoT> info);
  const std::shared_ptr<NetPacket::sNetPartyCharacterInfoT>& PartyCharInfo() const { return _partyCharInfo; }
  int32_t PawnId() const { return _pawnId; }
  uint64_t FamilyUid() const { return _familyUid; }
  // The sprite of the pawn's relation to the player; none does nothing.
  void ChangeIcon(CharacterPawn* pawn);
  void ChangeIcon(const std::shared_ptr<cBasePawnData>& data);
  // The sprite of a kind a screen names itself (the zone map's party
  // members); the rotation stays and other kinds do nothing.
  void ChangeIcon(MovingEntry_PAWN kind);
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
  std::shared_ptr<NetPacket::sNetPartyCharacterInfoT> _partyCharInfo;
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
  // Whether a press names the place; an icon only shown (a gadget a quest
  // gathers) takes none.
  void SetButtonActive(bool on) { _buttonActive = on; }
  bool ButtonActive() const { return _buttonActive; }
  const std::shared_ptr<PortalInfo>& GetPortalInfo() const { return _portalInfo; }
  int64_t GetObjectIndex() const { return _portalInfo ? _portalInfo->ObjectIndex : 0; }
  // The quest sprite of a quest state (can accept, doing, can complete).
  void LoadQuestIconImg(int32_t questState);
  const engine::Vector3& TargetWorldPos() const { return _targetWorldPos; }
  void SetPosition(const engine::Vector3& position) { _targetWorldPos = position; }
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
  // Set on first showing; while set, pressing the icon names its place.
  bool _buttonActive = false;
  rx::Disposable _changeObserve;
  WorldEntry_PLACE _objectName = WorldEntry_PLACE::NONE;
  WorldEntry_PLACE _orderValue = WorldEntry_PLACE::NONE;
  engine::Vector3 _targetWorldPos;
};

// The pool's work for one sort of icon, over the three maps its factory
// component owns (a view: made per use, holding no state of its own).
template <class Entry, class Kind>
class MapIconPool {
 public:
  using Callback = std::function<void(Entry*)>;
  using IconList = std::vector<engine::Ref<Entry>>;
  using TemplateDic = std::map<Kind, engine::Ref<Entry>>;
  using ListDic = std::map<Kind, IconList>;
  // `idle`: top at the back; `inUse`: in the order handed out.
  MapIconPool(TemplateDic& templates, ListDic& idle, ListDic& inUse)
      : _templates(templates), _idle(idle), _inUse(inUse) {}

  // Hands the top idle icon of the kind to the callback; false with none.
  bool TakeIdle(Kind kind, const Callback& callback);
  // With a template: a copy of it in use, handed over at once; false without.
  bool CopyTemplate(Kind kind, const Callback& callback, engine::Transform* parent);
  // A loaded icon: in use, the kind's template unless one arrived first.
  void Arrived(Kind kind, Entry* made, const Callback& callback);
  // The kind's template unless it has one.
  void Register(Entry* icon, Kind kind);
  // False (and nothing changes) for an icon its kind does not have in use.
  bool Return(Entry* icon, Kind kind);
  // Every icon in use back to its stack, in list order.
  void Init();
  void ReturnAll(Kind kind);
  Entry* TemplateOf(Kind kind) const {
    auto it = _templates.find(kind);
    return it == _templates.end() ? nullptr : it->second.Get();
  }
  size_t InUseCount(Kind kind) const { return CountOf(_inUse, kind); }
  size_t IdleCount(Kind kind) const { return CountOf(_idle, kind); }

 private:
  static size_t CountOf(const ListDic& dic, Kind kind) {
    auto it = dic.find(kind);
    return it == dic.end() ? 0 : it->second.size();
  }

  TemplateDic& _templates;
  ListDic& _idle;
  ListDic& _inUse;
};

class MovingIconFactory : public FxControl {
  VORN_ENGINE_TYPE(MovingIconFactory, FxControl)

 public:
  using Callback = std::function<void(MovingIconEntry*)>;
  using IconPool = MapIconPool<MovingIconEntry, MovingEntry_PAWN>;
  void RentIcon(MovingEntry_PAWN kind, Callback callback);
  // A new icon of the kind: a copy of its template at once, or the template
  // loaded; an inactive pool drops the request.
  void CreateIconEntry(MovingEntry_PAWN kind, Callback callback);
  void RegisterIcon(MovingIconEntry* icon);
  void ReturnIcon(MovingIconEntry* icon);
  void AddIconEntry(MovingEntry_PAWN kind, MovingIconEntry* icon);
  using FxControl::Init;
  void Init() { Pool().Init(); }
  // Every icon of the kind in use back to its stack, hidden.
  void ReturnAllOfType(MovingEntry_PAWN kind) { Pool().ReturnAll(kind); }
  IconPool Pool() { return IconPool(_movingIconDic, _movingIconStackDic, _storedUsingEntry); }

  engine::Ref<engine::Transform> _tmPooling;

 private:
  IconPool::TemplateDic _movingIconDic;
  IconPool::ListDic _movingIconStackDic;
  IconPool::ListDic _storedUsingEntry;
};

class WorldIconFactory : public FxControl {
  VORN_ENGINE_TYPE(WorldIconFactory, FxControl)

 public:
  using Callback = std::function<void(WorldIconEntry*)>;
  using IconPool = MapIconPool<WorldIconEntry, WorldEntry_PLACE>;
  void RentIcon(WorldEntry_PLACE kind, Callback callback);
  // As the moving pool's CreateIconEntry.
  void CreateWorldIconEntry(WorldEntry_PLACE kind, Callback callback);
  void RegisterIcon(WorldIconEntry* icon);
  void ReturnIcon(WorldIconEntry* icon);
  void AddIconEntry(WorldEntry_PLACE kind, WorldIconEntry* icon);
  using FxControl::Init;
  void Init() { Pool().Init(); }
  IconPool Pool() { return IconPool(_worldIconDic, _worldIconStackDic, _storedUsingEntry); }

  engine::Ref<engine::Transform> _tmPooling;

 private:
  IconPool::TemplateDic _worldIconDic;
  IconPool::ListDic _worldIconStackDic;
  IconPool::ListDic _storedUsingEntry;
};

}  // namespace VORN
