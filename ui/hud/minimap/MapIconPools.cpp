#include "ui/hud/minimap/MapIconPools.h"

#include <algorithm>
#include <array>

#include "engine/AssetCatalogue.h"
#include "engine/Transform.h"
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "shell/AssetManager.h"
#include "engine/ui/Image.h"
#include "ui/framework/UIManagerSprites.h"

namespace VORN {

VORN_REGISTER_TYPE(MovingIconEntry)
VORN_REGISTER_TYPE(WorldIconEntry)
VORN_REGISTER_TYPE(MovingIconFactory)
VORN_REGISTER_TYPE(WorldIconFactory)

namespace {

constexpr std::array<std::string_view, 20> kMovingNames = {
    "MOBICON_NORMAL",   "MOBICON_ELITE",    "MOBICON_BOSS_FIELD",     "MOBICON_MATE",          "MOBICON_GVGREDTOWER",
    "MOBICON_GVGBLUETOWER", "MOBICON_GVGREDNEXUS", "MOBICON_GVGBLUENEXUS", "PAWNICON_PERSON",    "PAWNICON_SQUAD",
    "PAWNICON_GUILD",   "PAWNICON_PARTY",   "PAWNICON_PARTYDIR",      "PAWNICON_PVPWAIT",      "PAWNICON_BARON",
    "PAWNICON_ANTAGONISTICGUILD", "PAWNICON_FRIENDGUILD", "PAWNICON_GVGRED", "PAWNICON_GVGBLUE", "DEFUALT"};
constexpr std::array<std::string_view, 19> kWorldNames = {
    "NONE",          "ICON_QUEST",         "ICON_QUEST_CAN_ACCEPT", "ICON_QUEST_DOING",   "ICON_QUEST_CAN_COMPLETE",
    "ICON_CONSUME",  "ICON_EQUIP",         "ICON_SPECIAL",          "ICON_PORTAL",        "ICON_GADGET_STATUE",
    "ICON_GADGET_GATHER", "ICON_WAYPOINT", "ICON_WARP",             "ICON_MATE",          "ICON_GVG_TOWER_RED",
    "ICON_GVG_TOWER_BLUE", "ICON_GVG_NEXUS_RED", "ICON_GVG_NEXUS_BLUE", "ICON_GVG_TOWER_DESTROY"};

template <size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < N ? names[static_cast<size_t>(i)] : std::string_view();
}

template <class Entry>
void SetKind(Entry* icon, MovingEntry_PAWN kind) {
  icon->SetTypeName(kind);
}
template <class Entry>
void SetKind(Entry* icon, WorldEntry_PLACE kind) {
  icon->SetObjectName(kind);
}

// A copy of the kind's template: its source asset copied again.
template <class Entry>
Entry* CopyOfKind(std::string_view key, engine::Transform* parent) {
  const auto* asset = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(std::string(key)));
  engine::GameObject* copy = asset ? engine::GameObject::Instantiate(asset, parent) : nullptr;
  return copy ? copy->GetComponent<Entry>() : nullptr;
}

}  // namespace

std::string_view EnumName(MovingEntry_PAWN kind) { return NameAt(kMovingNames, static_cast<int32_t>(kind)); }
std::string_view EnumName(WorldEntry_PLACE kind) { return NameAt(kWorldNames, static_cast<int32_t>(kind)); }

template <class Entry, class Kind>
void MapIconPool<Entry, Kind>::Rent(Kind kind, Callback callback, engine::Transform* parent,
                                    const std::function<void(Kind, std::function<void(Entry*)>)>& load) {
  KindState& state = _kinds[kind];
  while (!state.idle.empty()) {
    engine::Ref<Entry> icon = state.idle.back();
    state.idle.pop_back();
    if (!icon) continue;  // destroyed with its screen's objects
    state.inUse.push_back(icon);
    if (callback) callback(icon.Get());
    return;
  }
  if (state.templateIcon) {
    Entry* copy = CopyOfKind<Entry>(EnumName(kind), parent);
    if (!copy) {
      MyDebug::LogError(std::string("map icon: no copy of ") + std::string(EnumName(kind)));
      return;
    }
    SetKind(copy, kind);
    state.inUse.emplace_back(copy);
    if (callback) callback(copy);
    return;
  }
  load(kind, [this, kind, callback = std::move(callback)](Entry* made) {
    // A failed load does nothing more; the next request tries again.
    if (!made) return;
    SetKind(made, kind);
    KindState& s = _kinds[kind];
    s.inUse.emplace_back(made);
    if (!s.templateIcon) s.templateIcon = made;
    if (callback) callback(made);
  });
}

template <class Entry, class Kind>
bool MapIconPool<Entry, Kind>::Return(Entry* icon, Kind kind) {
  if (!icon) return false;
  auto it = _kinds.find(kind);
  if (it == _kinds.end()) return false;
  auto& inUse = it->second.inUse;
  auto at = std::find_if(inUse.begin(), inUse.end(), [icon](const engine::Ref<Entry>& r) { return r.Get() == icon; });
  if (at == inUse.end()) return false;
  inUse.erase(at);
  icon->gameObject()->SetActive(false);
  it->second.idle.emplace_back(icon);
  return true;
}

template <class Entry, class Kind>
void MapIconPool<Entry, Kind>::Init() {
  for (auto& [kind, state] : _kinds) {
    for (engine::Ref<Entry>& icon : state.inUse) {
      if (!icon) continue;
      icon->gameObject()->SetActive(false);
      state.idle.push_back(icon);
    }
    state.inUse.clear();
  }
}

template class MapIconPool<MovingIconEntry, MovingEntry_PAWN>;
template class MapIconPool<WorldIconEntry, WorldEntry_PLACE>;

void MovingIconEntry::SetPlayerPawn(CharacterPawn* pawn) {
  _pawn = pawn;
  _pawnId = pawn ? pawn->PawnId() : 0;
}

CharacterPawn* MovingIconEntry::GetPlayerPawn() const {
  CharacterPawn* pawn = _pawn.Get();
  return pawn && pawn->PawnId() == _pawnId ? pawn : nullptr;
}

std::string_view WorldIconEntry::BattleSpriteOf(WorldEntry_PLACE kind) {
  switch (kind) {
    case WorldEntry_PLACE::ICON_GVG_TOWER_RED: return "SPR_Icon_MiniMap_Tower_Red";
    case WorldEntry_PLACE::ICON_GVG_TOWER_BLUE: return "SPR_Icon_MiniMap_Tower_Blue";
    case WorldEntry_PLACE::ICON_GVG_NEXUS_RED: return "SPR_Icon_MiniMap_EnemyGuild";
    case WorldEntry_PLACE::ICON_GVG_NEXUS_BLUE: return "SPR_Icon_MiniMap_Nuxus_Blue";
    case WorldEntry_PLACE::ICON_GVG_TOWER_DESTROY: return "SPR_Icon_MiniMap_Tower_Breakage";
    default: return {};
  }
}

void WorldIconEntry::ChangeIcon(WorldEntry_PLACE kind) {
  const std::string_view sprite = BattleSpriteOf(kind);
  if (sprite.empty() || !_imgIcon) return;
  engine::Ref<engine::Image> image = _imgIcon;
  UIManagerSprites::LoadAtlasSprite("UIAtlas_Content_MapMark", std::string(sprite), [image](engine::Sprite* got) {
    if (image && got) image->SetSprite(got);
  });
}

// ---- The two factories.

void MovingIconFactory::RentIcon(MovingEntry_PAWN kind, Callback callback) {
  if (!gameObject()->activeInHierarchy()) return;
  engine::Ref<MovingIconFactory> self(this);
  _pool.Rent(kind, std::move(callback), _tmPooling.Get(),
             [self](MovingEntry_PAWN k, std::function<void(MovingIconEntry*)> done) {
               if (!self) return;
               self->StartRoutine(AssetManager::CreateMovingIcon<MovingIconEntry>(
                   std::string(EnumName(k)),
                   [self, done = std::move(done)](MovingIconEntry* made) {
                     if (self) done(made);
                   },
                   self->_tmPooling.Get()));
             });
}

void MovingIconFactory::ReturnIcon(MovingIconEntry* icon) {
  if (icon) AddIconEntry(icon->GetTypeName(), icon);
}

void MovingIconFactory::AddIconEntry(MovingEntry_PAWN kind, MovingIconEntry* icon) {
  if (!_pool.Return(icon, kind))
    MyDebug::LogError(std::string("map icon returned but not in use: ") + std::string(EnumName(kind)));
}

void WorldIconFactory::RentIcon(WorldEntry_PLACE kind, Callback callback) {
  if (!gameObject()->activeInHierarchy()) return;
  engine::Ref<WorldIconFactory> self(this);
  _pool.Rent(kind, std::move(callback), _tmPooling.Get(),
             [self](WorldEntry_PLACE k, std::function<void(WorldIconEntry*)> done) {
               if (!self) return;
               self->StartRoutine(AssetManager::CreateWorldIcon<WorldIconEntry>(
                   std::string(EnumName(k)),
                   [self, done = std::move(done)](WorldIconEntry* made) {
                     if (self) done(made);
                   },
                   self->_tmPooling.Get()));
             });
}

void WorldIconFactory::ReturnIcon(WorldIconEntry* icon) {
  if (icon) AddIconEntry(icon->GetObjectName(), icon);
}

void WorldIconFactory::AddIconEntry(WorldEntry_PLACE kind, WorldIconEntry* icon) {
  if (!_pool.Return(icon, kind))
    MyDebug::LogError(std::string("map icon returned but not in use: ") + std::string(EnumName(kind)));
}

}  // namespace VORN
