/*
 * Keeps a guild battle's live map in step with the battle and turns taps on it into walk orders
 * and pings. Open resets the state and loads the map's geometry, and Show adds the structures.
 * From then on a timer runs IconPass to decide which pawns have icons, while Update runs
 * PositionPass to move those icons. ChangeLocalPosition and ChangeWorldPosition convert between
 * world and map, and the background job works from a copy of the same numbers. Pings go out
 * through SendPkt_Ping and come back as its reply or as a ping event. A zero position stands for
 * no point throughout.
 */
#include "ui/screens/guildbattle/UIPopup_GuildBattleMap.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Navigation.h"
#include "engine/OpenShape.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "messages/c2s/GuildActivity_records.h"
#include "messages/common/Records_records.h"
#include "net/tcp/NetworkManager.h"
#include "rx/MainThreadScheduler.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cMonsterSpawnListTable.h"
#include "tables/gen/cMonsterSpawnTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/guildbattle/GuildBattleRules.h"
#include "ui/screens/guildbattle/GuildBattleUi.h"
#include "ui/framework/UIPartsGrid.h"
#include "world/manager/WorldManager.h"

namespace VORN {

namespace guild_battle_map_types {
VORN_REGISTER_TYPE(UIPopup_GuildBattleMap)
}

namespace {

using TeamInfo = cGuildBattleData::cTeamInfo;
using NT = cGuildBattleData::GuildBattleNoticeType;

// Positions are local to the parent, so whatever is placed here must share the space
// ChangeLocalPosition computes for. A null component is ignored, which lets callers pass optional
// parts unchecked.
void PlaceAt(engine::Component* c, const engine::Vector2& p) {
  if (c) c->transform()->SetLocalPosition({p.x, p.y, 0.0f});
}

// An exact comparison, because the zero vector is used as a marker: a ping at zero is a removed
// ping, and a zero _autoMovePos means no destination is picked.
bool IsZero(const engine::Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

std::shared_ptr<NetPacket::sNetVector3T> ToNet(const engine::Vector3& v) {
  auto out = std::make_shared<NetPacket::sNetVector3T>();
  out->X = v.x;
  out->Y = v.y;
  out->Z = v.z;
  return out;
}

// Every pawn of a team: the pawns of each member, in member then pawn order.
template <class F>
void ForEachPawn(const TeamInfo* team, F&& f) {
  // A null team counts as a team without pawns, so IconPass can pass either side's pointer as it
  // is. The callback runs while the maps are being walked and must not add or remove members or
  // pawns.
  if (!team) return;
  for (const auto& [uid, member] : team->MemberInfos()) {
    if (!member) continue;
    for (const auto& [id, pawn] : member->Pawns())
      if (pawn) f(pawn);
  }
}

// Looks the id up in each member's map instead of walking the pawns, since IconPass asks this for
// each shown id on both teams. A null team holds nobody.
bool TeamHasPawn(const TeamInfo* team, int32_t pawnId) {
  if (!team) return false;
  for (const auto& [uid, member] : team->MemberInfos())
    if (member && member->Pawns().ContainsKey(pawnId)) return true;
  return false;
}

}  // namespace

// ---- Window -----------------------------------------------------------------------------------

void UIPopup_GuildBattleMap::DeclareParts(engine::TemplateParts<UIPopup_GuildBattleMap>& p) {
  using M = UIPopup_GuildBattleMap;
  // Binds part names to fields. The ping buttons, select frames and markers are lists and are not
  // declared here; the template at the end of the file fills them.
  p.Part("_close", &M::_close);
  p.Part("_btnMove", &M::_btnMove);
  p.Part("_opacity", &M::_opacity);
  p.Part("_opacityGroup", &M::_opacityGroup);
  p.Part("_leaderIcon", &M::_leaderIcon);
  p.Part("_clickPoint", &M::_clickPoint);
  p.Part("_gridZoneMap", &M::_gridZoneMap);
  p.Part("_gridZoneMapNavMesh", &M::_gridZoneMapNavMesh);
  p.Part("_iconFactory", &M::_iconFactory);
  p.Part("_worldIconFactory", &M::_worldIconFactory);
  p.Part("_zoneClickEvent", &M::_zoneClickEvent);
}

// Wires the controls, the two timers and the ping event. The handlers hold a Ref to the window and
// test it first, because a callback may run when the window is no longer there. The base Awake
// runs before any of it.
void UIPopup_GuildBattleMap::Awake() {
  UIPopup_Active::Awake();
  engine::Ref<UIPopup_GuildBattleMap> self(this);
  if (_close) _close->onClick().AddListener([] { UIManager::CloseWindow<UIPopup_GuildBattleMap>(false); });
  if (_btnMove)
    _btnMove->onClick().AddListener([self] {
      // A zero position means no walkable point has been picked since the last reset, so the press
      // does nothing and the window stays open.
      if (!self || IsZero(self->_autoMovePos)) return;
      if (WorldManager* world = WorldManager::inst())
        world->LeaderGoMove(WorldManager::AUTO_MOVE_TYPE::NoneTarget, self->_autoMovePos, 0.0f, 0);
      // The destination is used once: it is cleared before the window closes, so a second press
      // finds zero and returns.
      self->_autoMovePos = {};
      UIManager::CloseWindow<UIPopup_GuildBattleMap>(false);
    });
  if (_zoneClickEvent)
    rx::AddTo(_zoneClickEvent->ClickZoneMapPos().Subscribe([self](const ZoneMapPoint& p) {
      // A point of exactly (0, 0) is taken as no tap. A point with just one zero coordinate, such
      // as (0, 35), still goes through.
      if (!self || (p.value.x == 0.0f && p.value.y == 0.0f)) return;
      self->OnBackgroundClick(p.value);
    }),
              this);
  if (_opacity)
    _opacity->onValueChanged().AddListener([self](float v) {
      if (self && self->_opacityGroup) self->_opacityGroup->SetAlpha(v);
    });
  for (size_t i = 0; i < _btnPings.size(); ++i) {
    if (!_btnPings[i]) continue;
    const auto index = static_cast<int32_t>(i);
    _btnPings[i]->onClick().AddListener([self, index] {
      cGuildBattleData* model = guild_battle::BattleModel();
      if (!self || !model) return;
      // The wait is kept per ping index. With 0 left the button toggles ping mode; with 4 left the
      // message shows 4 and ping mode is switched off.
      const int32_t left = model->InGameInfo().FindPingCoolTime(index);
      if (left < 1) {
        self->OnClick_Ping(index);
        return;
      }
      Utils::OpenMsg("ERRMSG_GUILDBATTLE_PING_AGAIN_TIME", {runtime::FormatArg(left)});
      self->_isUsePing = false;
    });
  }
  // Icons are created and returned on this slower beat because IconPass compares each enemy pawn
  // with the team's pawns. The moving of icons is left to Update.
  rx::AddTo(rx::Interval(static_cast<float>(Consts::TIME_SPAN_1_SEC.TotalSeconds())).Subscribe([self](int64_t) {
    // The team records always exist; a team's data is there once it names its guild.
    if (self && self->isActiveAndEnabled() && self->_ATeamInfo && self->_BTeamInfo && self->_ATeamInfo->GuildUid() != 0 &&
        self->_BTeamInfo->GuildUid() != 0)
      self->IconPass();
  }),
            this);
  rx::AddTo(rx::Interval(static_cast<float>(Consts::TIME_SPAN_100_MSEC.TotalSeconds())).Subscribe([self](int64_t) {
    // Both conditions are needed: the flag says a press is running, and the Ref says the pressed
    // marker still exists.
    if (self && self->_isClickHold && self->_hidePing) self->HoldTick();
  }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cGvGBattlePingEvent>(eEventType::GVG_EVENT_BATTLE_PING)
                .Subscribe([self](const std::shared_ptr<cGvGBattlePingEvent>& e) {
                  if (!self || !e) return;
                  // The index arrives with the event and is used to pick list entries, so it is
                  // checked before anything is touched. A bad one is logged and dropped.
                  if (!self->ValidPing(e->_pingIdx)) {
                    MyDebug::LogErrorFormat("UIPopup_GuildBattleMap : no ping {0}", {e->_pingIdx});
                    return;
                  }
                  // A relayed removal takes the marker off at once.
                  if (IsZero(e->_pos)) {
                    self->ShowMarker(e->_pingIdx, false);
                    return;
                  }
                  // The marker is placed before the notice goes out. The ping index is cast
                  // straight to the notice type, so the two numberings have to stay aligned.
                  self->PlaceMarker(e->_pingIdx, e->_pos);
                  if (EventManager* bus = EventManager::inst())
                    bus->OnGvgNoticeMessageEvent(static_cast<NT>(e->_pingIdx), "");
                }),
            this);
}

// The position pass is freed before the base class tears the window down.
void UIPopup_GuildBattleMap::OnDestroy() {
  _posPass.Free();
  UIPopup_Active::OnDestroy();
}

// A ping is usable when its index fits the buttons, the model's fixed count and both image lists.
// With three buttons, index 2 can pass and index 3 fails at the second test. The helpers below
// rely on this before they index the lists, so they accept any number.
bool UIPopup_GuildBattleMap::ValidPing(int32_t index) const {
  return index >= 0 && index < PingCount() && index < cGuildBattleData::cInGameInfo::PingCount &&
         static_cast<size_t>(index) < _imgPings.size() && static_cast<size_t>(index) < _imgPingSelect.size();
}

void UIPopup_GuildBattleMap::ShowMarker(int32_t index, bool show) {
  if (ValidPing(index)) guild_battle::ShowPart(_imgPings[static_cast<size_t>(index)].Get(), show);
}

void UIPopup_GuildBattleMap::ShowSelect(int32_t index, bool show) {
  if (ValidPing(index)) guild_battle::ShowPart(_imgPingSelect[static_cast<size_t>(index)].Get(), show);
}

// Converts with the current geometry, so SetMapOffsetValue must have run first. The marker is
// moved before it is shown, so it does not appear at its former place.
void UIPopup_GuildBattleMap::PlaceMarker(int32_t index, const engine::Vector3& world) {
  if (!ValidPing(index)) return;
  engine::Image* marker = _imgPings[static_cast<size_t>(index)].Get();
  PlaceAt(marker, ChangeLocalPosition(world));
  guild_battle::ShowPart(marker, true);
}

void UIPopup_GuildBattleMap::ReturnAllIcons() {
  if (_iconFactory) _iconFactory->Init();
  if (_worldIconFactory) _worldIconFactory->Init();
}

// Brings the window back to an empty state. The icons go back to their factories before the lists
// that refer to them are cleared. The geometry is zeroed as well, so nothing can be placed until
// SetMapOffsetValue has run again.
void UIPopup_GuildBattleMap::Init() {
  ReturnAllIcons();
  _pawnIconList.clear();
  _showPawnList.Clear();
  _objectPawnList.Clear();
  _showIconList.clear();
  _showIconPawnIds.clear();
  _worldIconList.clear();
  // Makes the next position pass take a new copy of the icon list and resize its buffers; the old
  // copy was emptied just above.
  _isUpdatepawnIconList = true;
  _posPass.Free();
  _isUsePing = false;
  _mapOffsetX = _mapOffsetY = _mapScaleX = _mapScaleY = 0.0f;
  _mapImgOffset_Left_X = _mapImgOffset_Left_Y = _mapImgOffset_Right_X = _mapImgOffset_Right_Y = 0.0f;
  _autoMovePos = {};
  // The move button stays disabled until ShowClickPoint has a walkable point, matching the zero
  // destination set above.
  if (_btnMove) _btnMove->SetInteractable(false);
  guild_battle::ShowPart(_clickPoint.Get(), false);
  _isClickHold = false;
  _holdingSec = 0.0f;
  _hidePing = {};
}

VORN_OPEN_SHAPE(UIPopup_GuildBattleMap, Args<>)
void UIPopup_GuildBattleMap::Open(engine::AnyArgs args_) {
  // The order matters: Init zeroes the geometry, SetMapOffsetValue fills it again, and the pings
  // and the arrow are then placed with it. Loading the geometry before Init would put every marker
  // at the same spot.
  UIPopup_Active::Open(std::move(args_));
  Init();
  DataManager* dm = DataManager::inst();
  cGuildBattleData* model = guild_battle::BattleModel();
  const auto* values = TableManager::systemValueTable();
  // Falls back to a range of 0 when the table or the value is not there.
  _DETECHDISTANCE = values ? values->TryGetSingle("GUILDBATTLE_CHARACTER_SIGHT_RANGE", 0.0f) : 0.0f;
  // These point into the model's own records and are not owned here. Without a model both are
  // null, and the one-second timer then skips IconPass.
  _BTeamInfo = model ? &model->InGameInfo().BTeamInfo() : nullptr;
  _ATeamInfo = model ? &model->InGameInfo().ATeamInfo() : nullptr;
  SetMapOffsetValue();
  if (_zoneClickEvent && dm) {
    _zoneClickEvent->SetMapIndex(dm->curMapIndex());
    _zoneClickEvent->SetMapImageLoadCheck(true);
  }
  if (model)
    for (const auto& [index, pos] : model->InGameInfo().PingInfo()) {
      // Replays the pings already set before the map was opened. An index this window has no
      // marker for is logged and skipped, so the remaining pings still show.
      if (!ValidPing(index)) {
        MyDebug::LogErrorFormat("UIPopup_GuildBattleMap : no ping {0}", {index});
        continue;
      }
      if (IsZero(pos)) ShowMarker(index, false);
      else PlaceMarker(index, pos);
    }
  // Dropped first so that a leader from an earlier opening cannot linger when no hero leads now.
  // The first hero marked as leader is taken.
  _myLeaderPawnData.reset();
  if (dm)
    for (const auto& own : dm->UserPawnDatas())
      if (own && own->IsLeader()) {
        _myLeaderPawnData = own;
        break;
      }
  PlaceLeaderArrow();
  // No ping is selected on opening, so all the frames are hidden, whatever was chosen last time.
  for (int32_t i = 0; i < PingCount(); ++i) ShowSelect(i, false);
}

// Adds the icons that stay in one place: standing structures, and wrecks for the towers already
// destroyed. It has to follow Open, whose Init returns all icons and whose geometry places these.
void UIPopup_GuildBattleMap::Show() {
  UIPopup_Active::Show();
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  for (const auto& [id, mate] : dm->MatePawnDatas()) {
    // Only mates that are a home, a tower or a home turret get an icon here. One without a table
    // record has no unit type to test and is skipped.
    if (!mate || !mate->monsterBasicTableRecord()) continue;
    const auto unit = mate->monsterBasicTableRecord()->UNIT_TYPE;
    if (unit == eNetMonsterUnitType::HOME || unit == eNetMonsterUnitType::TOWER ||
        unit == eNetMonsterUnitType::HOME_TURRET)
      CreateIcon(mate);
  }
  // The rows of the current map are gathered once and used for both teams, instead of walking the
  // whole spawn table twice.
  std::vector<std::shared_ptr<tbl::cMonsterSpawnListTable_Record>> list;
  const int64_t map = dm->curMapIndex();
  detail::ForEachRow(TableManager::monsterSpawnListTable(),
                     [&](const std::shared_ptr<tbl::cMonsterSpawnListTable_Record>& r) {
                       if (r && r->MAP_INDEX == map) list.push_back(r);
                     });
  ChangeTowerDeadIcon(eNetInfluenceType::TEAM_A, list);
  ChangeTowerDeadIcon(eNetInfluenceType::TEAM_B, list);
}

// Hands the icons back to their factories before forgetting them, then frees the position pass,
// whose results are matched by index to the lists cleared here.
void UIPopup_GuildBattleMap::Close(engine::AnyArgs args_) {
  UIPopup_Active::Close(std::move(args_));
  ReturnAllIcons();
  _pawnIconList.clear();
  _showPawnList.Clear();
  _objectPawnList.Clear();
  _showIconList.clear();
  _showIconPawnIds.clear();
  _isUpdatepawnIconList = true;
  _posPass.Free();
}

// ---- Geometry ---------------------------------------------------------------------------------

void UIPopup_GuildBattleMap::SetMapOffsetValue() {
  DataManager* dm = DataManager::inst();
  const auto map =
      dm ? detail::Row(TableManager::mapBasicTable(), tbl::cMapBasicTable_Key(dm->curMapIndex())) : nullptr;
  // Without a map row the scales are zero. ChangeWorldPosition tests for that before it divides.
  if (!map) {
    _mapOffsetX = _mapOffsetY = _mapScaleX = _mapScaleY = 0.0f;
    _mapImgOffset_Left_X = _mapImgOffset_Left_Y = _mapImgOffset_Right_X = _mapImgOffset_Right_Y = 0.0f;
    return;
  }
  const engine::Vector2 full{map->MAP_ZONE_FULL_SIZE_X, map->MAP_ZONE_FULL_SIZE_Y};
  for (engine::GridLayoutGroup* grid : {_gridZoneMap.Get(), _gridZoneMapNavMesh.Get()}) {
    if (!grid) continue;
    grid->cellSize = full;
    // Both grids get the same cell size and centre, so the visible map and the walkable picture
    // that receives the taps cover each other.
    grid->transform()->SetLocalPosition({map->MAP_ZONE_CENTER_X, map->MAP_ZONE_CENTER_Y, 0.0f});
  }
  _mapFullSizeX = full.x;
  _mapFullSizeY = full.y;
  _mapOffsetX = map->OFFSET_SIZE_X;
  _mapOffsetY = map->OFFSET_SIZE_Z;
  // The margins are scaled by the picture's width over 256, then halved. With a full width of 512,
  // k is 2, and a MAP_TOP_LEFT_X of 16 gives 16 * 2 * 0.5 = 16. The vertical margins use this same
  // factor from the width.
  const float k = map->MAP_ZONE_FULL_SIZE_X / 256.0f;
  _mapImgOffset_Left_X = map->MAP_TOP_LEFT_X * k * 0.5f;
  _mapImgOffset_Left_Y = map->MAP_TOP_LEFT_Y * k * 0.5f;
  _mapImgOffset_Right_X = map->MAP_BOTTOM_RIGHT_X * k * 0.5f;
  _mapImgOffset_Right_Y = map->MAP_BOTTOM_RIGHT_Y * k * 0.5f;
  // A record without the world's size leaves the map without a scale.
  _mapScaleX = map->FULL_SIZE_W > 0 ? (_mapFullSizeX - _mapImgOffset_Left_X - _mapImgOffset_Right_X) / map->FULL_SIZE_W : 0.0f;
  // The scale is map units per world unit over the area inside the margins. Across, with a picture
  // of 512, margins of 16 on each side and a world width of 200, it is (512 - 32) / 200 = 2.4. The
  // height works the same way, and the guard avoids a division by zero.
  _mapScaleY = map->FULL_SIZE_H > 0 ? (_mapFullSizeY - _mapImgOffset_Left_Y - _mapImgOffset_Right_Y) / map->FULL_SIZE_H : 0.0f;
  // The background job works from its own copy of the numbers ChangeLocalPosition uses. A change
  // to that formula or its inputs has to reach the job too, or icons would jump between the place
  // CreateIcon gives them and the place the job gives them.
  PosJob& job = _posPass.Params();
  job._offsetX = _mapOffsetX;
  job._offsetY = _mapOffsetY;
  job._imgMap_Left_X = _mapImgOffset_Left_X;
  job._imgMap_Right_Y = _mapImgOffset_Right_Y;
  job._imgSizeW = full.x;
  job._imgSizeH = full.y;
  job._scale = {_mapScaleX, _mapScaleY};
}

engine::Vector2 UIPopup_GuildBattleMap::ChangeLocalPosition(float worldX, float, float worldZ) const {
  // The offset shifts the world so that its edge is at 0, the scale and margin turn it into
  // picture units, and half the size moves the origin to the centre. With a size of 512, a margin
  // of 16, a scale of 2.4 and an offset of 100, world x -100 gives 0 + 16 - 256 = -240 and x 100
  // gives 240. World z becomes the map's y, and the height is ignored.
  return {(worldX + _mapOffsetX) * _mapScaleX + _mapImgOffset_Left_X - _mapFullSizeX / 2.0f,
          (worldZ + _mapOffsetY) * _mapScaleY + _mapImgOffset_Right_Y - _mapFullSizeY / 2.0f};
}

engine::Vector3 UIPopup_GuildBattleMap::ChangeWorldPosition(float uiX, float uiY) const {
  if (_mapScaleX == 0.0f || _mapScaleY == 0.0f) return {};
  // Undoes ChangeLocalPosition step by step. With the same numbers, map x 240 gives (240 + 256 -
  // 16) / 2.4 - 100 = 100. The height is lost on the map, so y is 0 and SampleWalkable has to find
  // the ground.
  return {(uiX + _mapFullSizeX / 2.0f - _mapImgOffset_Left_X) / _mapScaleX - _mapOffsetX, 0.0f,
          (uiY + _mapFullSizeY / 2.0f - _mapImgOffset_Right_Y) / _mapScaleY - _mapOffsetY};
}

// ---- Icons ------------------------------------------------------------------------------------

void UIPopup_GuildBattleMap::CreateIcon(const std::shared_ptr<cBasePawnData>& pawnData) {
  // Does not check whether the pawn already has an icon. IconPass records the id in its set before
  // calling, and that record is what prevents duplicates.
  if (!pawnData) return;
  engine::Ref<UIPopup_GuildBattleMap> self(this);
  // Shared by heroes and monsters. The factory hands the icon over through a callback, so the pawn
  // data is captured by value and stays alive until then. The flag asks for the pawn's own
  // picture, which monsters do not need because their kind already selects the icon.
  const auto moving = [self, pawnData](MovingIconEntry* icon, bool picture) {
    if (!self || !icon) return;
    icon->SetBasePawnData(pawnData);
    if (picture) icon->ChangeIcon(pawnData);
    PlaceAt(icon, self->ChangeLocalPosition(pawnData->Position()));
    icon->PlaySetActive();
    // The icon joins the list that the position pass copies, and the flag makes that pass take a
    // new copy. Without the flag the icon would stay where it was first placed.
    self->_pawnIconList.emplace_back(icon);
    self->_isUpdatepawnIconList = true;
  };
  switch (pawnData->GetPawnType()) {
    case ePawnType::PLAYER:
      if (_iconFactory)
        _iconFactory->RentIcon(MovingEntry_PAWN::PAWNICON_PERSON, [moving](MovingIconEntry* icon) { moving(icon, true); });
      return;
    case ePawnType::MONSTER: {
      // The normal icon is the default, used for other grades and also when the monster has no
      // table row.
      MovingEntry_PAWN kind = MovingEntry_PAWN::MOBICON_NORMAL;
      if (const auto r = detail::Row(TableManager::monsterBasicTable(), tbl::cMonsterBasicTable_Key(pawnData->GetTableIndex()))) {
        if (r->GRADE_TYPE == eNetMonsterGradeType::BOSS_FIELD) kind = MovingEntry_PAWN::MOBICON_BOSS_FIELD;
        else if (r->GRADE_TYPE == eNetMonsterGradeType::ELITE) kind = MovingEntry_PAWN::MOBICON_ELITE;
      }
      if (_iconFactory) _iconFactory->RentIcon(kind, [moving](MovingIconEntry* icon) { moving(icon, false); });
      return;
    }
    // Structures use the other factory and list. They are placed once here, and PositionPass does
    // not move them.
    case ePawnType::MATE:
      if (_worldIconFactory)
        _worldIconFactory->RentIcon(WorldEntry_PLACE::ICON_MATE, [self, pawnData](WorldIconEntry* icon) {
          if (!self || !icon) return;
          icon->SetBasePawnData(pawnData);
          icon->ChangeIcon(pawnData);
          PlaceAt(icon, self->ChangeLocalPosition(pawnData->Position()));
          icon->PlaySetActive();
          self->_worldIconList.emplace_back(icon);
        });
      return;
    default: return;
  }
}

void UIPopup_GuildBattleMap::ReturnIcon(int32_t pawnId) {
  // The id can be in either set, so it is removed from both; an unknown id does no harm. This
  // happens even when no icon is found, so that a later IconPass can create one for the pawn
  // again.
  _showPawnList.Remove(pawnId);
  _objectPawnList.Remove(pawnId);
  const auto it = std::find_if(_pawnIconList.begin(), _pawnIconList.end(), [pawnId](const engine::Ref<MovingIconEntry>& e) {
    return e && e->PawnId() == pawnId;
  });
  if (it == _pawnIconList.end()) return;
  // The icon goes back to the factory while the list entry still refers to it. Erasing first would
  // lose the reference and invalidate the iterator.
  if (_iconFactory && *it) _iconFactory->ReturnIcon(it->Get());
  _pawnIconList.erase(it);
  _isUpdatepawnIconList = true;
}

void UIPopup_GuildBattleMap::ChangeTowerDeadIcon(
    eNetInfluenceType teamType, const std::vector<std::shared_ptr<tbl::cMonsterSpawnListTable_Record>>& records) {
  cGuildBattleData* model = guild_battle::BattleModel();
  DataManager* dm = DataManager::inst();
  TeamInfo* team = model ? model->InGameInfo().FindTeam(teamType) : nullptr;
  // With no rows, team, data manager or factory there is nothing to draw.
  if (records.empty() || !team || !dm || !_worldIconFactory) return;
  const std::vector<int64_t> destroyed = team->DestroyTowerTableIdx();
  engine::Ref<UIPopup_GuildBattleMap> self(this);
  for (const auto& r : records) {
    // The team lists its lost towers by monster index, so a spawn row counts when its
    // MONSTER_INDEX is in that list. The row's SPAWN_LIST_INDEX, together with the map, then finds
    // the record that holds the position.
    if (!r || std::find(destroyed.begin(), destroyed.end(), r->MONSTER_INDEX) == destroyed.end()) continue;
    std::shared_ptr<tbl::cMonsterSpawnTable_Record> spawn;
    const auto* spawns = TableManager::monsterSpawnTable();
    if (!spawns || !spawns->TryGetRecord(dm->curMapIndex(), r->SPAWN_LIST_INDEX, spawn) || !spawn) continue;
    const engine::Vector3 at{spawn->POS_X, spawn->POS_Y, spawn->POS_Z};
    // A wreck has no pawn to follow. It borrows the structure icon, swaps the picture and stands
    // at the position from the table, which is captured by value because the record is local to
    // the loop.
    _worldIconFactory->RentIcon(WorldEntry_PLACE::ICON_MATE, [self, at](WorldIconEntry* icon) {
      if (!self || !icon) return;
      icon->ChangeIcon(WorldEntry_PLACE::ICON_GVG_TOWER_DESTROY);
      self->_worldIconList.emplace_back(icon);
      PlaceAt(icon, self->ChangeLocalPosition(at));
      icon->PlaySetActive();
    });
  }
}

// Brings the set of icons in line with the battle. The two id sets record who has an icon:
// _showPawnList for heroes and team pawns, _objectPawnList for monsters. The early steps add and
// return icons by state, and the last two clear out ids whose pawn no longer exists.
void UIPopup_GuildBattleMap::IconPass() {
  DataManager* dm = DataManager::inst();
  cGuildBattleData* model = guild_battle::BattleModel();
  if (!dm || !model) return;
  const TeamInfo* mine = model->MyTeamInfo();
  const TeamInfo* enemy = model->EnemyTeamInfo();
  // 1. Own heroes: the leader is the arrow alone.
  for (const auto& own : dm->UserPawnDatas()) {
    if (!own) continue;
    const int32_t id = own->PawnId();
    if (own->IsLeader()) {
      // A hero who has just become leader still has an ordinary icon from an earlier pass. It is
      // returned here so that he is not drawn twice.
      if (id >= 1 && _showPawnList.Contains(id)) ReturnIcon(id);
      _myLeaderPawnData = own;
    } else if (own->IsDead()) {
      ReturnIcon(id);
    } else if (id >= 1 && !_showPawnList.Contains(id)) {
      // The id is recorded before the icon is requested, so later passes do not ask for a second
      // one.
      _showPawnList.Add(id);
      CreateIcon(own);
    }
  }
  // 2. Enemies some pawn of the team can see.
  ForEachPawn(enemy, [&](const std::shared_ptr<cBasePawnData>& p) {
    bool seen = false;
    ForEachPawn(mine, [&](const std::shared_ptr<cBasePawnData>& q) {
      if (!seen && guild_battle::InSight(q->Position(), p->Position(), _DETECHDISTANCE)) seen = true;
    });
    if (seen) {
      if (!_showPawnList.Contains(p->PawnId())) {
        _showPawnList.Add(p->PawnId());
        CreateIcon(p);
      }
    } else {
      // An enemy who has left everyone's sight loses the icon and the set entry, so being seen
      // again creates a new one. For an enemy who was not shown this does nothing.
      ReturnIcon(p->PawnId());
    }
  });
  // 3. Team mates, wherever they stand.
  ForEachPawn(mine, [&](const std::shared_ptr<cBasePawnData>& p) {
    // Own heroes are settled in step 1. Without this test a dead hero, whose icon was just
    // returned, would be added again here for as long as the team still lists him, and so would
    // the leader.
    if (dm->IsUserPawn(p->PawnId()) || _showPawnList.Contains(p->PawnId())) return;
    _showPawnList.Add(p->PawnId());
    CreateIcon(p);
  });
  // 4. Monsters.
  for (const auto& [id, monster] : dm->MonsterPawnDatas()) {
    if (!monster) continue;
    if (monster->IsDead()) {
      ReturnIcon(id);
    } else if (!_objectPawnList.Contains(id)) {
      // Monsters have a set of their own because the clean-up below checks team pawns against the
      // teams and monsters against the monster data. In one shared set, each check would throw out
      // the other's ids.
      _objectPawnList.Add(id);
      CreateIcon(monster);
    }
  }
  // 5. and 6. Those gone from both teams and the monsters gone from sight.
  // The walk copies the ids first (a return edits the set); the copy keeps
  // its room between passes, so a steady battle allocates nothing here.
  std::vector<int32_t>& ids = _passIds;
  ids.clear();
  for (int32_t id : _showPawnList) ids.push_back(id);
  for (int32_t id : ids)
    if (!TeamHasPawn(mine, id) && !TeamHasPawn(enemy, id)) ReturnIcon(id);
  ids.clear();
  for (int32_t id : _objectPawnList) ids.push_back(id);
  for (int32_t id : ids)
    if (!dm->MonsterPawnDatas().ContainsKey(id)) ReturnIcon(id);
}

void UIPopup_GuildBattleMap::Update() {
  // Without moving icons there is nothing for the job to do, but the leader's arrow still has to
  // follow him.
  if (isActiveAndEnabled() && !_pawnIconList.empty()) PositionPass();
  else PlaceLeaderArrow();
}

void UIPopup_GuildBattleMap::PositionPass() {
  // The inputs, the icon copy and the ids are touched only while no job is running. A pass that
  // takes several frames therefore keeps the list it was started with, and its results still match
  // by index.
  if (!_posPass.InFlight()) {
    if (_isUpdatepawnIconList) {
      _isUpdatepawnIconList = false;
      // The job works on this copy, so IconPass can add and return icons in _pawnIconList while it
      // runs. The buffers and the id list are resized together with the copy and share its
      // indices.
      _showIconList = _pawnIconList;
      _posPass.Resize(_showIconList.size());
      _showIconPawnIds.assign(_showIconList.size(), 0);
    }
    engine::Vector3* inputs = _posPass.Inputs();
    for (size_t i = 0; inputs && i < _showIconList.size() && i < _posPass.Length(); ++i) {
      const MovingIconEntry* icon = _showIconList[i].Get();
      const auto& data = icon ? icon->GetBassePawnData() : nullptr;
      if (!data) continue;
      inputs[i] = data->Position();
      // Remembers which pawn this slot was computed for, because the icon may follow another pawn
      // by the time the result is read.
      _showIconPawnIds[i] = icon->PawnId();
    }
    _posPass.Schedule();
  }
  // Tried in the same call as the scheduling, so a job that is already done moves the icons this
  // frame. Otherwise the icons stay put and a later frame tries again.
  if (_posPass.TryComplete()) {
    const engine::Vector2* results = _posPass.Results();
    for (size_t i = 0; results && i < _showIconList.size() && i < _posPass.Length(); ++i) {
      MovingIconEntry* icon = _showIconList[i].Get();
      // An icon handed back, or given to another pawn meanwhile, keeps its place.
      if (!icon || icon->PawnId() != _showIconPawnIds[i]) continue;
      icon->transform()->SetLocalPosition({results[i].x, results[i].y, 0.0f});
    }
  }
  PlaceLeaderArrow();
}

void UIPopup_GuildBattleMap::PlaceLeaderArrow() {
  if (!_myLeaderPawnData || !_leaderIcon) return;
  // The leader is placed directly on each update, without the job, so the arrow does not wait for
  // a pass to finish.
  PlaceAt(_leaderIcon.Get(), ChangeLocalPosition(_myLeaderPawnData->Position()));
  // The heading is negated for the rotation on the map: a direction of 90 becomes a z angle of
  // -90.
  _leaderIcon->transform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, -_myLeaderPawnData->Direction()));
}

// ---- Move point and pings ---------------------------------------------------------------------

bool UIPopup_GuildBattleMap::SampleWalkable(const engine::Vector3& world, engine::Vector3& point) const {
  engine::NavMeshHit hit;
  // Finds the nearest walkable point within kPickRadius. The position comes from the map with
  // height 0, so the radius has to cover the ground's height as well as the distance sideways. On
  // failure the output is left as it was.
  if (!engine::NavMesh::SamplePosition(world, hit, kPickRadius, engine::NavMesh::AllAreas)) return false;
  point = hit.position;
  return true;
}

void UIPopup_GuildBattleMap::OnBackgroundClick(const engine::Vector2& point) {
  const engine::Vector3 w = ChangeWorldPosition(point.x, point.y);
  // The same tap means two things: outside ping mode it picks a destination, and in ping mode it
  // sets the chosen ping.
  if (!_isUsePing) {
    ShowClickPoint(w);
    return;
  }
  cGuildBattleData* model = guild_battle::BattleModel();
  // The wait is checked again here because it can change between choosing a ping and tapping the
  // map. Without a model it counts as over.
  const int32_t left = model ? model->InGameInfo().FindPingCoolTime(_pingIndex) : 0;
  if (left < 1) {
    ShowPingPoint(w);
    return;
  }
  Utils::OpenMsg("ERRMSG_GUILDBATTLE_PING_AGAIN_TIME", {runtime::FormatArg(left)});
  _isUsePing = false;
}

void UIPopup_GuildBattleMap::ShowClickPoint(const engine::Vector3& world) {
  engine::Vector3 point;
  // A tap with no walkable ground near it changes nothing, so an earlier pick stays valid.
  if (!SampleWalkable(world, point)) return;
  _autoMovePos = point;
  // Shows the walkable point found, not the spot tapped, so the mark stands where the leader will
  // be sent.
  PlaceAt(_clickPoint.Get(), ChangeLocalPosition(point));
  guild_battle::ShowPart(_clickPoint.Get(), true);
  if (_btnMove) _btnMove->SetInteractable(true);
}

void UIPopup_GuildBattleMap::DropMovePoint() {
  if (_btnMove) _btnMove->SetInteractable(false);
  _autoMovePos = {};
  guild_battle::ShowPart(_clickPoint.Get(), false);
}

void UIPopup_GuildBattleMap::OnClick_Ping(int32_t index) {
  // Pressing the chosen ping again cancels it. Pressing 2 turns ping mode on with index 2,
  // pressing 1 moves the choice to 1, and pressing 1 once more ends the mode and resets the index
  // to -1.
  if (_isUsePing && _pingIndex == index) {
    _isUsePing = false;
    _pingIndex = -1;
    ShowSelect(index, false);
  } else {
    _isUsePing = true;
    _pingIndex = index;
    for (int32_t i = 0; i < PingCount(); ++i) ShowSelect(i, i == index);
  }
  // Either way the picked destination is dropped, so a ping choice and a walk target are not open
  // together.
  DropMovePoint();
}

void UIPopup_GuildBattleMap::ShowPingPoint(const engine::Vector3& world) {
  engine::Vector3 point;
  if (!SampleWalkable(world, point)) return;
  SendPkt_Ping(_pingIndex, point);
}

void UIPopup_GuildBattleMap::SendPkt_Ping(int32_t index, const engine::Vector3& position) {
  // Ping mode ends when the request is sent, not when the reply comes, so one choice sends one
  // ping. The index is a copy, so clearing _pingIndex first does not change what is sent.
  _pingIndex = 0;
  _isUsePing = false;
  ShowSelect(index, false);
  engine::Ref<UIPopup_GuildBattleMap> self(this);
  NetworkManager::inst().SendGuildBattlePing(
      index, ToNet(position), [self, index, position](std::shared_ptr<NetPacket::C2S::sNetRecv_GuildBattlePingT> reply) {
        // A missing reply counts as a failure. The marker is moved or hidden here only after
        // success.
        const eNetResultType result = reply ? reply->Result : eNetResultType::FAIL;
        MyDebug::LogNet([&] { return "SendPkt_Ping : " + std::to_string(static_cast<int32_t>(result)); });
        if (!self || result != eNetResultType::SUCCESS) return;
        // A zero position was a request to remove the ping, so success hides the marker instead of
        // placing it.
        if (IsZero(position)) {
          MyDebug::Log([&] { return runtime::Format("SendPkt_Ping, REMOVE PING : INDEX : {0}", {index}); });
          self->ShowMarker(index, false);
          return;
        }
        self->PlaceMarker(index, position);
        MyDebug::Log([&] {
          const std::string pos = runtime::Format("({0:F2}, {1:F2}, {2:F2})", {position.x, position.y, position.z});
          return runtime::Format("SendPkt_Ping, INDEX : {0}, POS : {1}", {index, runtime::FormatArg(pos)});
        });
      });
}

// ---- Holding a marker removes its ping --------------------------------------------------------

void UIPopup_GuildBattleMap::OnPointerDown(engine::PointerEventData& eventData) {
  engine::EventSystem::RaycastAll(eventData.position, _hits);
  if (_hits.empty()) return;
  for (const auto& hit : _hits) {
    engine::GameObject* go = hit.gameObject.Get();
    // Markers are recognised by name: the template calls them Ping_0, Ping_1 and so on. Renaming
    // them there without changing this test would stop holds from being noticed.
    if (go && go->name().find("Ping") != std::string::npos) {
      _isClickHold = true;
      _hidePing = go;
      _holdingSec = 0.0f;
      // HoldTick adds up the time since this moment, so it has to be set at the press. An old
      // value would count the time before the press as held.
      _holdLastRealtime = engine::Time::realtimeSinceStartupAsDouble();
      break;
    }
  }
  // The press is passed on to the picker whether or not a marker was hit. Only a press that hits
  // nothing at all has returned earlier.
  if (_zoneClickEvent) _zoneClickEvent->OnPointerClick(eventData);
}

void UIPopup_GuildBattleMap::HoldTick() {
  // The real time held, whatever the frame rate.
  const double now = engine::Time::realtimeSinceStartupAsDouble();
  // Adds the real time since the last tick, so late ticks lose nothing. For a press at 10.0 with
  // ticks at 10.9 and 12.1, the sum is 0.9 and then 2.1, which passes the limit of 2.
  _holdingSec += static_cast<float>(now - _holdLastRealtime);
  _holdLastRealtime = now;
  if (_holdingSec < kHoldToRemoveSeconds) return;
  _holdingSec = 0.0f;
  // Cleared before the request goes out, so the next ticks do not send it again while the finger
  // stays down.
  _isClickHold = false;
  engine::GameObject* held = _hidePing.Get();
  for (size_t i = 0; i < _imgPings.size(); ++i) {
    if (!_imgPings[i] || _imgPings[i]->gameObject() != held) continue;
    // The marker's place in the list is its ping index, and the empty position asks for its
    // removal.
    SendPkt_Ping(static_cast<int32_t>(i), {});
    break;
  }
  if (held) held->SetActive(false);
}

// Letting go before the limit cancels the removal, since HoldTick needs both the flag and the held
// marker.
void UIPopup_GuildBattleMap::OnPointerUp(engine::PointerEventData&) {
  _isClickHold = false;
  _holdingSec = 0.0f;
  _hidePing = {};
}

// ---- Template ---------------------------------------------------------------------------------

void RegisterGuildBattleMapTemplates() {
  // Builds the window from its template and registers the icon templates that its factories rent
  // from.
  RegisterWindowTemplate<UIPopup_GuildBattleMap>([](engine::TemplateContext& t, UIPopup_GuildBattleMap& w) {
    w._close = t.Widget<Arvelin::UIButton>("_close");
    w._btnMove = t.Widget<Arvelin::UIButton>("_btnMove");
    w._opacity = t.Widget<engine::Slider>("_opacity");
    w._opacityGroup = t.Widget<engine::CanvasGroup>("_map");
    w._gridZoneMap = t.Widget<engine::GridLayoutGroup>("_map/_gridZoneMap");
    w._gridZoneMapNavMesh = t.Widget<engine::GridLayoutGroup>("_map/_gridZoneMapNavMesh");
    // The picker lies on the walkable picture; icons, markers and the
    // arrow share its parent's space.
    auto* nav = t.Widget<engine::Image>("_map/_gridZoneMapNavMesh/_imgNavMesh");
    nav->SetRaycastTarget(true);
    w._zoneClickEvent = nav->gameObject()->AddComponent<ZoneBGclickEvents>();
    w._leaderIcon = t.Widget<engine::Image>("_map/_leaderIcon");
    w._clickPoint = t.Widget<engine::Image>("_map/_clickPoint");
    // The template may set its own number of pings; the model's count is the default.
    const int pings = t.Value("_pingCount", cGuildBattleData::cInGameInfo::PingCount);
    for (int i = 0; i < pings; ++i) {
      // Button, frame and marker are added in the same round, so one index means the same ping in
      // all three lists. ValidPing and HoldTick depend on that.
      const std::string n = std::to_string(i);
      w._btnPings.emplace_back(t.Widget<Arvelin::UIButton>("_btnPings/" + n));
      w._imgPingSelect.emplace_back(t.Widget<engine::Image>("_btnPings/" + n + "/_imgPingSelect"));
      auto* marker = t.Widget<engine::Image>("_map/_imgPings/Ping_" + n);
      // Markers must take part in raycasts, or OnPointerDown could not find them. They start
      // hidden and appear when a ping is placed.
      marker->SetRaycastTarget(true);
      marker->gameObject()->SetActive(false);
      w._imgPings.emplace_back(marker);
    }
    engine::GameObject* pools = t.Child("_map/_iconPools");
    w._iconFactory = pools->AddComponent<MovingIconFactory>();
    w._worldIconFactory = pools->AddComponent<WorldIconFactory>();
    // Both factories are given the map itself as their pooling transform, the parent that the
    // markers and the arrow are also placed under.
    w._iconFactory->_tmPooling = t.Child("_map")->transform();
    w._worldIconFactory->_tmPooling = t.Child("_map")->transform();
    // Over the map: the pings in a row along the foot, the opacity beside them, the close button in the corner.
    std::vector<engine::Component*> pingButtons;
    for (const auto& ping : w._btnPings) pingButtons.push_back(ping.Get());
    PlaceRowAt(pingButtons, -300.0f, {80.0f, 50.0f}, 90.0f);
    if (w._opacity) {
      PlaceInParent(w._opacity->transform(), {-470.0f, -300.0f}, {200.0f, 30.0f});
      // Made the last sibling so that it is drawn over the map and the marks on it.
      w._opacity->transform()->SetAsLastSibling();
    }
    // The move to the picked point at the foot's right, over the map's marks.
    if (w._btnMove) {
      PlaceInParent(w._btnMove->transform(), {470.0f, -300.0f}, {160.0f, 50.0f});
      w._btnMove->transform()->SetAsLastSibling();
    }
    CloseInCorner(w._close.Get());
  });
  // The pools' icons this map places besides the zone map's.
  for (MovingEntry_PAWN kind : {MovingEntry_PAWN::MOBICON_NORMAL, MovingEntry_PAWN::MOBICON_ELITE,
                                MovingEntry_PAWN::MOBICON_BOSS_FIELD, MovingEntry_PAWN::PAWNICON_PERSON}) {
    const std::string key(EnumName(kind));
    // A key the asset catalogue already holds is left alone, and the simple template here serves
    // just the keys it does not have.
    if (engine::AssetCatalogue::ContainsKey(key)) continue;
    engine::Templates::Register(key, [](engine::TemplateContext& t) {
      auto* icon = t.root().AddComponent<MovingIconEntry>();
      icon->_iconImg = t.Widget<engine::Image>("_iconImg");
    });
  }
  // Standing structures and tower wrecks both rent this one kind, so a single template covers the
  // two.
  const std::string mate(EnumName(WorldEntry_PLACE::ICON_MATE));
  if (!engine::AssetCatalogue::ContainsKey(mate))
    engine::Templates::Register(mate, [](engine::TemplateContext& t) {
      auto* icon = t.root().AddComponent<WorldIconEntry>();
      icon->_imgIcon = t.Widget<engine::Image>("_imgIcon");
    });
}

}  // namespace VORN
