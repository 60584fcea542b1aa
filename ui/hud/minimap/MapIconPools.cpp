/*
 * Supplies the minimap screens with icons and picks the sprite an icon shows. A request goes to a
 * factory's RentIcon, which tries an idle icon, then a copy of the kind's template, then an asset
 * load; all three put the icon in the in-use list before the callback gets it. A returned icon is
 * hidden and stacked for the next request. Sprites are a separate path: pawn or battle data
 * becomes a relation or place, then a sprite name, then an atlas load that finishes in a callback.
 * The kind stored on an icon is its pool key, and sprite changes leave it alone.
 */
#include "ui/hud/minimap/MapIconPools.h"

#include <algorithm>
#include <array>

#include "engine/AssetCatalogue.h"
#include "engine/Transform.h"
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "shell/AssetManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Templates.h"
#include "messages/common/PartyRecords_records.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "state/models/cGuildBattleData.h"
#include "state/models/cGuildData.h"
#include "state/models/cPartyData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cGadgetMemorialTable.h"
#include "tables/gen/cGadgetResourceTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/hud/HudLayout.h"
#include "ui/hud/minimap/MinimapRules.h"

namespace VORN {

VORN_REGISTER_TYPE(MovingIconEntry)
VORN_REGISTER_TYPE(WorldIconEntry)
VORN_REGISTER_TYPE(MovingIconFactory)
VORN_REGISTER_TYPE(WorldIconFactory)

namespace {

// Indexed by the enum's numeric value, so the order must follow MovingEntry_PAWN member for
// member: PAWNICON_PERSON is 8 and names[8] is its text. The text is also the key under which the
// template is registered and loaded, so a shifted entry would give a kind another kind's icon.
constexpr std::array<std::string_view, 20> kMovingNames = {
    "MOBICON_NORMAL",   "MOBICON_ELITE",    "MOBICON_BOSS_FIELD",     "MOBICON_MATE",          "MOBICON_GVGREDTOWER",
    "MOBICON_GVGBLUETOWER", "MOBICON_GVGREDNEXUS", "MOBICON_GVGBLUENEXUS", "PAWNICON_PERSON",    "PAWNICON_SQUAD",
    "PAWNICON_GUILD",   "PAWNICON_PARTY",   "PAWNICON_PARTYDIR",      "PAWNICON_PVPWAIT",      "PAWNICON_BARON",
    "PAWNICON_ANTAGONISTICGUILD", "PAWNICON_FRIENDGUILD", "PAWNICON_GVGRED", "PAWNICON_GVGBLUE", "DEFUALT"};
// The same rule for WorldEntry_PLACE: position is the enum value, with NONE at 0.
constexpr std::array<std::string_view, 19> kWorldNames = {
    "NONE",          "ICON_QUEST",         "ICON_QUEST_CAN_ACCEPT", "ICON_QUEST_DOING",   "ICON_QUEST_CAN_COMPLETE",
    "ICON_CONSUME",  "ICON_EQUIP",         "ICON_SPECIAL",          "ICON_PORTAL",        "ICON_GADGET_STATUE",
    "ICON_GADGET_GATHER", "ICON_WAYPOINT", "ICON_WARP",             "ICON_MATE",          "ICON_GVG_TOWER_RED",
    "ICON_GVG_TOWER_BLUE", "ICON_GVG_NEXUS_RED", "ICON_GVG_NEXUS_BLUE", "ICON_GVG_TOWER_DESTROY"};

template <size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, int32_t i) {
  // The sign is tested before the cast, since a negative value would turn into a huge size_t. A
  // value outside the table, such as 20 for the moving names, gives an empty view rather than a
  // read past the end.
  return i >= 0 && static_cast<size_t>(i) < N ? names[static_cast<size_t>(i)] : std::string_view();
}

// The two SetKind overloads hide that the entry classes name their setters differently, so that
// the pool templates can stamp either sort with one call.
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
  // The cast gives null for a key that loads nothing or something other than a game object, and
  // the null passes through the next two lines to the caller.
  const auto* asset = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(std::string(key)));
  engine::GameObject* copy = asset ? engine::GameObject::Instantiate(asset, parent) : nullptr;
  return copy ? copy->GetComponent<Entry>() : nullptr;
}

}  // namespace

std::string_view EnumName(MovingEntry_PAWN kind) { return NameAt(kMovingNames, static_cast<int32_t>(kind)); }
std::string_view EnumName(WorldEntry_PLACE kind) { return NameAt(kWorldNames, static_cast<int32_t>(kind)); }

// Registers builders under the same names that EnumName returns, which is how a later load by kind
// finds them. The moving loop stops before its last entry (0 to 18 of 20) and the place loop skips
// its first (1 to 18).
void RegisterMapIconTemplates() {
  // NONE and DEFUALT name no icon.
  for (size_t i = 0; i + 1 < kMovingNames.size(); ++i)
    engine::Templates::Register(std::string(kMovingNames[i]), [](engine::TemplateContext& t) {
      auto* icon = t.root().AddComponent<MovingIconEntry>();
      icon->_iconImg = t.Widget<engine::Image>("_iconImg");
      // A pawn's mark only shows where it is: a tap goes on to the map beneath.
      LetTapsThrough(&t.root());
    });
  for (size_t i = 1; i < kWorldNames.size(); ++i)
    engine::Templates::Register(std::string(kWorldNames[i]), [](engine::TemplateContext& t) {
      // A tap on a place's icon names the place (the zone map's list picks
      // it); the icon finds its button when it is first shown.
      t.root().AddComponent<engine::Button>();
      auto* icon = t.root().AddComponent<WorldIconEntry>();
      icon->_imgIcon = t.Widget<engine::Image>("_imgIcon");
    });
}

template <class Entry, class Kind>
bool MapIconPool<Entry, Kind>::TakeIdle(Kind kind, const Callback& callback) {
  // find, unlike operator[], does not leave an empty list behind for a kind that was merely asked
  // for.
  auto it = _idle.find(kind);
  if (it == _idle.end()) return false;
  IconList& idle = it->second;
  // Takes from the back, so the icon returned last goes out first. Dead references met on the way
  // are dropped for good; if nothing else is left the loop ends and the caller has to make a new
  // icon.
  while (!idle.empty()) {
    engine::Ref<Entry> icon = idle.back();
    idle.pop_back();
    if (!icon) continue;  // destroyed with its screen's objects
    // Listed as in use before the callback runs, so the callback may already hand the icon back.
    // The icon is still hidden from its return; showing it is left to the receiver.
    _inUse[kind].push_back(icon);
    if (callback) callback(icon.Get());
    return true;
  }
  return false;
}

template <class Entry, class Kind>
bool MapIconPool<Entry, Kind>::CopyTemplate(Kind kind, const Callback& callback, engine::Transform* parent) {
  // The stored template is just the sign that this kind has been loaded before. The copy is made
  // from the asset, not from that live icon, so the sprite, rotation or binding the icon has
  // picked up since does not carry over.
  if (!TemplateOf(kind)) return false;
  Entry* copy = CopyOfKind<Entry>(EnumName(kind), parent);
  if (!copy) {
    MyDebug::LogError(std::string("map icon: no copy of ") + std::string(EnumName(kind)));
    // True means the request has been dealt with, not that an icon was made: the caller starts no
    // load and the callback is not called.
    return true;
  }
  // The kind must be on the icon before the callback sees it, because the factories read it back
  // from the icon to find the right list on return.
  SetKind(copy, kind);
  _inUse[kind].emplace_back(copy);
  if (callback) callback(copy);
  return true;
}

template <class Entry, class Kind>
void MapIconPool<Entry, Kind>::Arrived(Kind kind, Entry* made, const Callback& callback) {
  // A failed load does nothing more; the next request tries again.
  if (!made) return;
  // Two requests made before the first load ends both arrive here. Both icons go in use and both
  // callbacks run, but Register keeps the first as the template. That template is an ordinary icon
  // too and can be returned and rented again.
  SetKind(made, kind);
  _inUse[kind].emplace_back(made);
  Register(made, kind);
  if (callback) callback(made);
}

template <class Entry, class Kind>
void MapIconPool<Entry, Kind>::Register(Entry* icon, Kind kind) {
  if (!icon) return;
  engine::Ref<Entry>& slot = _templates[kind];
  // A slot whose icon has been destroyed counts as empty, so the next icon registered for the kind
  // fills it.
  if (!slot) slot = icon;
}

template <class Entry, class Kind>
bool MapIconPool<Entry, Kind>::Return(Entry* icon, Kind kind) {
  // Looks for the icon by address in the list of the given kind alone. A null icon, a second
  // return of the same icon or a wrong kind gives false before anything is touched, which keeps an
  // icon from being stacked twice and rented to two users.
  if (!icon) return false;
  auto it = _inUse.find(kind);
  if (it == _inUse.end()) return false;
  IconList& inUse = it->second;
  auto at = std::find_if(inUse.begin(), inUse.end(), [icon](const engine::Ref<Entry>& r) { return r.Get() == icon; });
  if (at == inUse.end()) return false;
  // erase keeps the remaining icons in the order they were handed out, which Init and ReturnAll
  // rely on when they refill the stack.
  inUse.erase(at);
  icon->gameObject()->SetActive(false);
  _idle[kind].emplace_back(icon);
  return true;
}

template <class Entry, class Kind>
void MapIconPool<Entry, Kind>::Init() {
  // Adding a key to _idle inside the loop does not disturb it, as the loop walks the other map.
  // With A, B and C in use, in that order, the stack gets A, B, C on top of what it held, and the
  // next request receives C. Destroyed icons are left out, and the in-use list is emptied in one
  // step at the end.
  for (auto& [kind, inUse] : _inUse) {
    if (inUse.empty()) continue;
    IconList& idle = _idle[kind];
    for (engine::Ref<Entry>& icon : inUse) {
      if (!icon) continue;
      icon->gameObject()->SetActive(false);
      idle.push_back(icon);
    }
    inUse.clear();
  }
}

template <class Entry, class Kind>
void MapIconPool<Entry, Kind>::ReturnAll(Kind kind) {
  // Does for one kind what Init does for all, with the same order and the same dropping of
  // destroyed icons.
  auto it = _inUse.find(kind);
  if (it == _inUse.end() || it->second.empty()) return;
  IconList& idle = _idle[kind];
  for (engine::Ref<Entry>& icon : it->second) {
    if (!icon) continue;
    icon->gameObject()->SetActive(false);
    idle.push_back(icon);
  }
  it->second.clear();
}

// The member functions are defined in this source file, not in the header, so these two
// instantiations are what other sources link against. A pool for a further entry type needs its
// own line here.
template class MapIconPool<MovingIconEntry, MovingEntry_PAWN>;
template class MapIconPool<WorldIconEntry, WorldEntry_PLACE>;

void MovingIconEntry::SetPlayerPawn(CharacterPawn* pawn) {
  _pawn = pawn;
  // The id is copied at binding time so that GetPlayerPawn can later tell whether the object still
  // stands for the same pawn. Null clears the reference and both ids.
  _pawnId = pawn ? pawn->PawnId() : 0;
  _familyUid = pawn ? pawn->FamilyUid() : 0;
}

void MovingIconEntry::SetPartyMemberData(std::shared_ptr<NetPacket::sNetPartyCharacterInfoT> info) {
  _partyCharInfo = std::move(info);
  _pawnId = _partyCharInfo ? _partyCharInfo->ActorId : 0;
}

CharacterPawn* MovingIconEntry::GetPlayerPawn() const {
  // Bound to pawn 41, the icon gets its pawn back while the object still reports 41; once the
  // object is reused as 57 the result is null, though the object itself is alive.
  CharacterPawn* pawn = _pawn.Get();
  return pawn && pawn->PawnId() == _pawnId ? pawn : nullptr;
}

void MovingIconEntry::SetBasePawnData(std::shared_ptr<cBasePawnData> data) {
  // The argument is empty after the move, so the ids below are read from the member. Null data
  // sets both to 0.
  _pawnData = std::move(data);
  _familyUid = _pawnData ? _pawnData->FamilyUid() : 0;
  _pawnId = _pawnData ? _pawnData->PawnId() : 0;
}

namespace {

std::shared_ptr<tbl::cMapBasicTable_Record> IconMapRow() {
  // Null both without a data manager and when the current map has no row, so callers need one
  // check for the two cases.
  const DataManager* dm = DataManager::inst();
  return dm ? detail::Row(TableManager::mapBasicTable(), tbl::cMapBasicTable_Key(dm->curMapIndex())) : nullptr;
}

// The facts both forms share; the pawn form has the pawn's family and data,
// the data form the data's own.
minimap::sPawnIconFacts IconFacts(uint64_t familyUid, int32_t pawnId, const cBasePawnData* data, ePawnType type,
                                  int64_t tableIndex, bool ownSideByMember) {
  minimap::sPawnIconFacts f;
  DataManager* dm = DataManager::inst();
  const auto map = IconMapRow();
  f.hasMapRecord = map != nullptr && dm != nullptr;
  // Without a map row or data manager the other facts keep their defaults. The code below
  // dereferences dm and map and depends on this return.
  if (!f.hasMapRecord) return f;
  cGuildBattleData& battle = dm->GuildBattleData();
  const cGuildBattleData::cTeamInfo* own = battle.MyTeamInfo();
  const cGuildBattleData::cTeamInfo* enemy = battle.EnemyTeamInfo();
  // Holds only when both teams are known, which is what lets the block below use own and enemy
  // without further null checks.
  f.gvgMapWithBothSides = map->EMERGENCE_TYPE == eEMERGENCEType::GVG && own && enemy;
  f.hasPawnData = data != nullptr;
  f.isMate = type == ePawnType::MATE;
  f.isPlayer = type == ePawnType::PLAYER;
  if (f.gvgMapWithBothSides) {
    f.mateIsOwnNexus = tableIndex == own->NexusTableIdx();
    f.mateIsEnemyNexus = tableIndex == enemy->NexusTableIdx();
    f.mateIsOwnLiveTower = own->HasLiveTower(tableIndex);
    // The pawn form asks whether the family is on the own team's member list; the data form
    // compares guild ids, and missing data counts as not on the own side.
    f.playerOnOwnSide = ownSideByMember ? own->HasMember(familyUid) : data && own->GuildUid() == data->GuildUid();
  }
  f.ownFamily = familyUid == dm->FamilyUid();
  f.freePkAll = dm->curPKType() == eNetAreaPkType::FREE_PK_ALL;
  // The outlaw state is the bound pawn's: the client knows it by pawn.
  f.baronState = static_cast<int32_t>(dm->GetBaronState(pawnId));
  // The two guild relations need the guild id, which comes from the data alone. The family-based
  // facts below work without it.
  if (data) {
    f.antagonisticGuild = dm->GuildData().IsAntagonisticGuild(data->GuildUid());
    f.friendlyGuild = dm->GuildData().IsFriendlyGuild(data->GuildUid());
  }
  f.partyMember = dm->PartyData().IsPartyMember(familyUid);
  f.guildMember = dm->GuildData().CheckGuildUser(familyUid);
  return f;
}

MovingEntry_PAWN KindOfRelation(minimap::ePawnIconRelation r) {
  using R = minimap::ePawnIconRelation;
  // Translates the rule's answer into a pool kind. There is no default label, so Person and any
  // value without a case leave the switch and end as the plain person icon.
  switch (r) {
    case R::Squad: return MovingEntry_PAWN::PAWNICON_SQUAD;
    case R::Guild: return MovingEntry_PAWN::PAWNICON_GUILD;
    case R::Party: return MovingEntry_PAWN::PAWNICON_PARTY;
    case R::PvpWait: return MovingEntry_PAWN::PAWNICON_PVPWAIT;
    case R::Baron: return MovingEntry_PAWN::PAWNICON_BARON;
    case R::EnemyGuild: return MovingEntry_PAWN::PAWNICON_ANTAGONISTICGUILD;
    case R::FriendGuild: return MovingEntry_PAWN::PAWNICON_FRIENDGUILD;
    case R::GvgRed: return MovingEntry_PAWN::PAWNICON_GVGRED;
    case R::GvgBlue: return MovingEntry_PAWN::PAWNICON_GVGBLUE;
    case R::GvgRedTower: return MovingEntry_PAWN::MOBICON_GVGREDTOWER;
    case R::GvgBlueTower: return MovingEntry_PAWN::MOBICON_GVGBLUETOWER;
    case R::GvgRedNexus: return MovingEntry_PAWN::MOBICON_GVGREDNEXUS;
    case R::GvgBlueNexus: return MovingEntry_PAWN::MOBICON_GVGBLUENEXUS;
    case R::Person: break;
  }
  return MovingEntry_PAWN::PAWNICON_PERSON;
}

}  // namespace

MovingEntry_PAWN MovingIconEntry::CheckPawnIconType(CharacterPawn* pawn) {
  // A missing pawn counts as a plain person, the same answer as for a pawn with no special
  // relation.
  if (!pawn) return MovingEntry_PAWN::PAWNICON_PERSON;
  const cBasePawnData* data = pawn->PawnData().get();
  return KindOfRelation(
      minimap::PawnIconRelation(IconFacts(pawn->FamilyUid(), pawn->PawnId(), data, pawn->PawnType(), pawn->TableIndex(), true)));
}

// For pawns known by data alone. The last argument differs from the form above: the own side is
// decided by guild id instead of the member list.
MovingEntry_PAWN MovingIconEntry::CheckPawnIconType(const cBasePawnData& data) {
  return KindOfRelation(minimap::PawnIconRelation(
      IconFacts(data.FamilyUid(), data.PawnId(), &data, data.GetPawnType(), data.GetTableIndex(), false)));
}

MovingIconEntry::sIconSprite MovingIconEntry::SpriteOf(MovingEntry_PAWN kind) {
  constexpr std::string_view kMapMark = "UIAtlas_Content_MapMark";
  // Several kinds share a sprite: PVPWAIT and GVGRED, GUILD and GVGBLUE, GVGREDNEXUS and
  // ANTAGONISTICGUILD. The names go to the atlas lookup exactly as spelled here, so tidying the
  // spelling would change what is looked up.
  switch (kind) {
    case MovingEntry_PAWN::MOBICON_GVGREDTOWER: return {kMapMark, "SPR_Icon_MiniMap_Tower_Red"};
    case MovingEntry_PAWN::MOBICON_GVGBLUETOWER: return {kMapMark, "SPR_Icon_MiniMap_Tower_Blue"};
    case MovingEntry_PAWN::MOBICON_GVGREDNEXUS: return {kMapMark, "SPR_Icon_MiniMap_EnemyGuild"};
    case MovingEntry_PAWN::MOBICON_GVGBLUENEXUS: return {kMapMark, "SPR_Icon_MiniMap_Nuxus_Blue"};
    case MovingEntry_PAWN::PAWNICON_PERSON: return {kMapMark, "SPR_Icon_MiniMap_Person"};
    case MovingEntry_PAWN::PAWNICON_SQUAD: return {kMapMark, "SPR_Icon_MiniMap_Squrd"};
    case MovingEntry_PAWN::PAWNICON_GUILD: return {kMapMark, "SPR_Icon_MiniMap_Guild"};
    case MovingEntry_PAWN::PAWNICON_PARTY: return {kMapMark, "SPR_Icon_MiniMap_Party"};
    case MovingEntry_PAWN::PAWNICON_PARTYDIR: return {"UIAtlas_Common_Frame", "SPR_Frame_Cross_02"};
    case MovingEntry_PAWN::PAWNICON_PVPWAIT: return {kMapMark, "SPR_Icon_MiniMap_Enemy"};
    case MovingEntry_PAWN::PAWNICON_BARON: return {kMapMark, "SPR_Icon_MiniMap_Murder"};
    case MovingEntry_PAWN::PAWNICON_ANTAGONISTICGUILD: return {kMapMark, "SPR_Icon_MiniMap_EnemyGuild"};
    case MovingEntry_PAWN::PAWNICON_FRIENDGUILD: return {kMapMark, "SPR_Icon_MiniMap_FriendGuild"};
    case MovingEntry_PAWN::PAWNICON_GVGRED: return {kMapMark, "SPR_Icon_MiniMap_Enemy"};
    case MovingEntry_PAWN::PAWNICON_GVGBLUE: return {kMapMark, "SPR_Icon_MiniMap_Guild"};
    default: return {};
  }
}

void MovingIconEntry::LoadKindSprite(MovingEntry_PAWN kind) {
  const sIconSprite sprite = SpriteOf(kind);
  if (sprite.sprite.empty() || !_iconImg) return;
  // The callback holds a reference to the image, not to this entry, and tests it on arrival
  // because the icon may have been destroyed by then. If no sprite comes, the old one stays.
  engine::Ref<engine::Image> image = _iconImg;
  UIManagerSprites::LoadAtlasSprite(std::string(sprite.atlas), std::string(sprite.sprite),
                                    [image](engine::Sprite* got) {
                                      if (image && got) image->SetSprite(got);
                                    });
}

void MovingIconEntry::ChangeIcon(CharacterPawn* pawn) {
  if (!pawn) return;
  // Icons are reused, so a turn left from earlier use is undone here. The kind from the relation
  // check selects just the sprite; _iconType keeps the rented kind, or the icon could not be found
  // in its in-use list on return.
  transform()->SetLocalRotation(engine::Quaternion::identity());
  LoadKindSprite(CheckPawnIconType(pawn));
}

void MovingIconEntry::ChangeIcon(const std::shared_ptr<cBasePawnData>& data) {
  if (!data) return;
  transform()->SetLocalRotation(engine::Quaternion::identity());
  LoadKindSprite(CheckPawnIconType(*data));
}

void MovingIconEntry::ChangeIcon(MovingEntry_PAWN kind) {
  // Narrower than SpriteOf: SQUAD, the friendly and antagonistic guild kinds and the battle towers
  // and nexuses have sprites there but are passed over here.
  switch (kind) {
    case MovingEntry_PAWN::PAWNICON_PERSON:
    case MovingEntry_PAWN::PAWNICON_GUILD:
    case MovingEntry_PAWN::PAWNICON_PARTY:
    case MovingEntry_PAWN::PAWNICON_PARTYDIR:
    case MovingEntry_PAWN::PAWNICON_PVPWAIT:
    case MovingEntry_PAWN::PAWNICON_BARON:
    case MovingEntry_PAWN::PAWNICON_GVGRED:
    case MovingEntry_PAWN::PAWNICON_GVGBLUE: LoadKindSprite(kind); break;
    default: break;
  }
}

void MovingIconEntry::OnEnable() {
  FxControl::OnEnable();
  // A pooled icon is enabled again on later rentals, and without this flag it would subscribe anew
  // and handle one event several times. Hiding does not end the subscription; it lasts until
  // OnDestroy.
  if (_subscribed) return;
  _subscribed = true;
  // Party and outlaw news re-tell the relation of that family's icons.
  _changeObserve = EventManager::OnEventAsObservable<cMinimapPawnIconChangeEvent>(eEventType::MINIMAP_PAWNICON_CHANGE)
                       .Subscribe([this](const std::shared_ptr<cMinimapPawnIconChangeEvent>& e) {
                         // Icons of other families are filtered out first, so one family's news
                         // does not make all icons load sprites again.
                         if (!e || e->_familyUid != _familyUid) return;
                         if (_pawn || _pawnData) ChangeIcon(GetPlayerPawn());
                       });
}

void MovingIconEntry::OnDestroy() {
  // The handler captures a bare this, so the subscription has to end before the object goes away.
  _changeObserve.Dispose();
  FxControl::OnDestroy();
}

void WorldIconEntry::SetBasePawnData(std::shared_ptr<cBasePawnData> data) {
  _basePawnData = std::move(data);
  // The position is taken once, when the data is bound. Null data clears the binding but leaves
  // the last position in place.
  if (_basePawnData) _targetWorldPos = _basePawnData->Position();
}

WorldEntry_PLACE WorldIconEntry::CheckPawnIconType(const cBasePawnData& data) {
  DataManager* dm = DataManager::inst();
  const auto map = IconMapRow();
  // Places are told apart only on a guild-battle instance map, and below only for MATE pawns; in
  // other cases NONE makes ChangeIcon leave the image as it is.
  if (!dm || !map || map->AREA_TYPE != eNetAreaType::INSTANCE_GVG) return WorldEntry_PLACE::NONE;
  if (data.GetPawnType() != ePawnType::MATE) return WorldEntry_PLACE::NONE;
  const int64_t index = data.GetTableIndex();
  cGuildBattleData& battle = dm->GuildBattleData();
  // Destroyed towers of both sides are checked before anything else, so a tower on either list
  // shows as broken whatever the later tests would say. The local vector gives begin and end the
  // same list.
  for (const cGuildBattleData::cTeamInfo* side : {&battle.ATeamInfo(), &battle.BTeamInfo()}) {
    const std::vector<int64_t> destroyed = side->DestroyTowerTableIdx();
    if (std::find(destroyed.begin(), destroyed.end(), index) != destroyed.end())
      return WorldEntry_PLACE::ICON_GVG_TOWER_DESTROY;
  }
  const cGuildBattleData::cTeamInfo* own = battle.MyTeamInfo();
  const cGuildBattleData::cTeamInfo* enemy = battle.EnemyTeamInfo();
  // Colour follows the viewer, not team A or B: the own side is blue, the enemy red. A side that
  // is not known is skipped.
  if (own && own->NexusTableIdx() == index) return WorldEntry_PLACE::ICON_GVG_NEXUS_BLUE;
  if (enemy && enemy->NexusTableIdx() == index) return WorldEntry_PLACE::ICON_GVG_NEXUS_RED;
  if (own && own->HasLiveTower(index)) return WorldEntry_PLACE::ICON_GVG_TOWER_BLUE;
  if (enemy && enemy->HasLiveTower(index)) return WorldEntry_PLACE::ICON_GVG_TOWER_RED;
  return WorldEntry_PLACE::NONE;
}

void WorldIconEntry::ChangeIcon(const std::shared_ptr<cBasePawnData>& data) {
  if (!data) return;
  transform()->SetLocalRotation(engine::Quaternion::identity());
  // Changes the sprite but not _objectName, which remains the kind the icon was rented under and
  // is needed to return it.
  ChangeIcon(CheckPawnIconType(*data));
}

void WorldIconEntry::LoadIconImg(int64_t objectIndex) {
  if (!_imgIcon) return;
  // Follows a chain of rows: the memorial gives a gadget index, the gadget's resource row gives an
  // asset key, and the asset row gives the sprite name. A miss in the first two ends quietly; a
  // missing asset is logged.
  const auto memorial = detail::Row(TableManager::gadgetMemorialTable(), tbl::cGadgetMemorialTable_Key(objectIndex));
  if (!memorial) return;
  const auto resource = detail::Row(TableManager::gadgetResourceTable(), tbl::cGadgetResourceTable_Key(memorial->GADGET_INDEX));
  if (!resource) return;
  // The key is looked up exactly; an unknown one is no path to anything.
  const auto asset = detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(resource->ICON_MINIMAP_ASSETKEY.str()));
  if (!asset) {
    MyDebug::LogError("map icon: no asset " + resource->ICON_MINIMAP_ASSETKEY.str());
    return;
  }
  engine::Ref<engine::Image> image = _imgIcon;
  UIManagerSprites::LoadAtlasSprite("UIAtlas_Content_MapMark", asset->ASSET_NAME.str(), [image](engine::Sprite* got) {
    if (image && got) image->SetSprite(got);
  });
}

void WorldIconEntry::LoadQuestIconImg(int32_t questState) {
  // Accept and doing share a sprite; completing has its own.
  const char* sprite = questState == 1 || questState == 2 ? "SPR_Icon_MiniMap_Quest01"
                       : questState == 3                  ? "SPR_Icon_MiniMap_Quest02"
                                                          : nullptr;
  // States 1 and 2 give Quest01 and 3 gives Quest02; any other value, 0 included, keeps the
  // current image.
  if (!sprite || !_imgIcon) return;
  engine::Ref<WorldIconEntry> self(this);
  UIManagerSprites::LoadAtlasSprite("UIAtlas_Content_MapMark", sprite, [self](engine::Sprite* got) {
    if (self && self->_imgIcon && got) self->_imgIcon->SetSprite(got);
  });
}

void WorldIconEntry::OnEnable() {
  FxControl::OnEnable();
  if (_subscribed) return;
  _subscribed = true;
  // Runs on the first showing only. SetButtonActive(false) called before that is overwritten here,
  // while a later call holds through further hiding and showing, until it is set again.
  _buttonActive = true;
  if (auto* button = gameObject()->GetComponent<engine::Button>()) {
    engine::Ref<WorldIconEntry> self(this);
    button->onClick().AddListener([self] {
      // The listener is added once and reads the entry's fields at the moment of the click, so a
      // reused icon reports the place it is bound to now.
      if (!self || !self->_buttonActive) return;
      if (EventManager* bus = EventManager::inst()) bus->OnZoneMapIconClick(self->_portalInfo);
    });
  }
  // A destroyed tower changes the sprite of the icons bound to it.
  _changeObserve = EventManager::OnEventAsObservable<cMinimapWorldIconChangeEvent>(eEventType::MINIMAP_WORLDICON_CHANGE)
                       .Subscribe([this](const std::shared_ptr<cMinimapWorldIconChangeEvent>& e) {
                         if (!e || !_basePawnData) return;
                         // Either id is enough for a match. The new sprite is worked out from the
                         // current battle data, not from the event.
                         if (_basePawnData->GetTableIndex() == e->_tableIdx || _basePawnData->PawnId() == e->_pawnId)
                           ChangeIcon(_basePawnData);
                       });
}

void WorldIconEntry::OnDestroy() {
  _changeObserve.Dispose();
  FxControl::OnDestroy();
}

std::string_view WorldIconEntry::BattleSpriteOf(WorldEntry_PLACE kind) {
  // An empty result stands for a kind without a battle sprite, and ChangeIcon takes it as the sign
  // to do nothing.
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
  // TakeIdle only borrows the callback, so it is still whole when it is moved on to the second
  // step. With an idle icon or a template the callback runs before this returns; after a load it
  // runs later, and for a dropped or failed request not at all.
  if (!Pool().TakeIdle(kind, callback)) CreateIconEntry(kind, std::move(callback));
}

void MovingIconFactory::CreateIconEntry(MovingEntry_PAWN kind, Callback callback) {
  // Applies to new icons alone: RentIcon can still hand out an idle one while the factory is
  // inactive.
  if (!gameObject()->activeInHierarchy()) return;
  if (Pool().CopyTemplate(kind, callback, _tmPooling.Get())) return;
  engine::Ref<MovingIconFactory> self(this);
  StartRoutine(AssetManager::CreateMovingIcon<MovingIconEntry>(
      std::string(EnumName(kind)),
      [self, kind, callback = std::move(callback)](MovingIconEntry* made) {
        // The load can outlast the factory, hence the tested reference. Pool() is built afresh
        // here because it is a mere view on the factory's maps and must not outlive them.
        if (self) self->Pool().Arrived(kind, made, callback);
      },
      _tmPooling.Get()));
}

void MovingIconFactory::RegisterIcon(MovingIconEntry* icon) {
  // Sets a template without putting the icon in use, so the icon's kind must be set beforehand,
  // and returning it afterwards is refused unless it was also rented.
  if (icon) Pool().Register(icon, icon->GetTypeName());
}

void MovingIconFactory::ReturnIcon(MovingIconEntry* icon) {
  if (icon) AddIconEntry(icon->GetTypeName(), icon);
}

void MovingIconFactory::AddIconEntry(MovingEntry_PAWN kind, MovingIconEntry* icon) {
  // Takes an icon back under a kind the caller names, which must be the one it was handed out
  // under. A refusal, null included, is logged and leaves the lists unchanged.
  if (!Pool().Return(icon, kind))
    MyDebug::LogError(std::string("map icon returned but not in use: ") + std::string(EnumName(kind)));
}

void WorldIconFactory::RentIcon(WorldEntry_PLACE kind, Callback callback) {
  // The same three steps as the moving factory, on this factory's own maps; the two sorts share no
  // icons.
  if (!Pool().TakeIdle(kind, callback)) CreateWorldIconEntry(kind, std::move(callback));
}

void WorldIconFactory::CreateWorldIconEntry(WorldEntry_PLACE kind, Callback callback) {
  if (!gameObject()->activeInHierarchy()) return;
  if (Pool().CopyTemplate(kind, callback, _tmPooling.Get())) return;
  engine::Ref<WorldIconFactory> self(this);
  StartRoutine(AssetManager::CreateWorldIcon<WorldIconEntry>(
      std::string(EnumName(kind)),
      [self, kind, callback = std::move(callback)](WorldIconEntry* made) {
        // An icon that arrives after the factory is gone enters no pool, and the requester's
        // callback is not called.
        if (self) self->Pool().Arrived(kind, made, callback);
      },
      _tmPooling.Get()));
}

void WorldIconFactory::RegisterIcon(WorldIconEntry* icon) {
  if (icon) Pool().Register(icon, icon->GetObjectName());
}

void WorldIconFactory::ReturnIcon(WorldIconEntry* icon) {
  // The list is found through the kind on the icon, so SetObjectName must not be used on an icon
  // while it is rented.
  if (icon) AddIconEntry(icon->GetObjectName(), icon);
}

void WorldIconFactory::AddIconEntry(WorldEntry_PLACE kind, WorldIconEntry* icon) {
  if (!Pool().Return(icon, kind))
    MyDebug::LogError(std::string("map icon returned but not in use: ") + std::string(EnumName(kind)));
}

}  // namespace VORN
