/*
 * Turns map sizes, world positions and game states into minimap coordinates and icon choices, with
 * functions that keep no state. MakeInfo's result feeds Scale, and the two together feed
 * PlayerSpot and WorldToMinimap. ImagePosition turns the leader's spot into the image shift that
 * WorldToMinimap adds back in, so a point at the leader's x and z lands on 0, 0 once the image has
 * moved.
 */
#include "ui/hud/minimap/MinimapRules.h"

#include <algorithm>
#include <cmath>

namespace VORN::minimap {

MiniMapInfo MakeInfo(const MinimapMapSizes& base, const MinimapMapSizes& current) {
  MiniMapInfo info;
  info.OffsetX = base.offsetX;
  info.OffsetY = base.offsetZ;
  info.MeshW = base.fullW;
  info.MeshH = base.fullH;
  info.MapOffset_Left_X = current.topLeftX;
  info.MapOffset_Left_Y = current.topLeftY;
  info.MapOffset_Right_X = current.bottomRightX;
  info.MapOffset_Right_Y = current.bottomRightY;
  return info;
}

std::optional<engine::Vector2> Scale(const MiniMapInfo& info) {
  // Written as !(x > 0) so that NaN is refused along with zero and negative sizes. With margins of
  // 16 on both sides and MeshW 240, the x scale is (512 - 16 - 16) / 240 = 2.
  if (!(info.MeshW > 0.0f) || !(info.MeshH > 0.0f) || !std::isfinite(info.MeshW) || !std::isfinite(info.MeshH))
    return std::nullopt;
  const engine::Vector2 s{(MINIMAP_ORIGINALSIZE_W - info.MapOffset_Left_X - info.MapOffset_Right_X) / info.MeshW,
                          (MINIMAP_ORIGINALSIZE_H - info.MapOffset_Left_Y - info.MapOffset_Right_Y) / info.MeshH};
  if (!std::isfinite(s.x) || !std::isfinite(s.y)) return std::nullopt;
  return s;
}

engine::Vector2 PlayerSpot(const MiniMapInfo& info, const engine::Vector2& scale, const engine::Vector3& leader) {
  // World z becomes image y. With scale 2, OffsetX 100, leader x 28 and a left margin of 16, the
  // spot's x is 2 * 128 + 16 = 272. ImagePosition then gives 256 - 272 = -16.
  const engine::Vector2 mn{scale.x * (info.OffsetX + leader.x), scale.y * (info.OffsetY + leader.z)};
  return {mn.x + info.MapOffset_Left_X, mn.y + info.MapOffset_Right_Y};
}

engine::Vector2 ImagePosition(const engine::Vector2& playerSpot) {
  return {MINIMAP_ORIGINALSIZE_W * 0.5f - playerSpot.x, MINIMAP_ORIGINALSIZE_H * 0.5f - playerSpot.y};
}

engine::Vector2 WorldToMinimap(const MiniMapInfo& info, const engine::Vector2& scale,
                               const engine::Vector3& imagePos, const engine::Vector3& world) {
  return {(world.x + info.OffsetX) * scale.x + info.MapOffset_Left_X - MINIMAP_ORIGINALSIZE_W * 0.5f + imagePos.x,
          (world.z + info.OffsetY) * scale.y + info.MapOffset_Right_Y - MINIMAP_ORIGINALSIZE_H * 0.5f + imagePos.y};
}

std::optional<float> AutoHuntScale(float fullW, float fullH) {
  // The larger side decides: a map of 1000 by 600 gives 0.3711.
  const float larger = std::max(fullW, fullH);
  if (!(larger > 0.0f) || !std::isfinite(larger)) return std::nullopt;
  return 371.1f / larger;
}

std::optional<float> RangeFactor(int32_t bits) {
  // The lowest flag set wins: bits 6 give 0.4, although 4 is set too.
  if (bits & 1) return 0.2f;
  if (bits & 2) return 0.4f;
  if (bits & 4) return 0.8f;
  if (bits & 8) return 1.0f;
  return std::nullopt;
}

float PointerAngle(float yawDegrees) {
  // fmod keeps the sign of its input, so a negative remainder is lifted by a full turn: -90
  // becomes 270 and the result is -270.
  float yaw = std::fmod(yawDegrees, 360.0f);
  if (yaw < 0.0f) yaw += 360.0f;
  return -yaw;
}

AreaLook AreaOf(int32_t pkType) {
  switch (pkType) {
    case 2: return {"SPR_Icon_Zone_Battle", "UI_ZONE_LAWLESSNESS", "#963216"};
    case 3: return {"SPR_Icon_Zone_Neutrality", "UI_ZONE_TROUBLE", "#DD8731"};
    case 4: return {"SPR_Icon_Zone_Baron", "UI_ZONE_LAWLESSNESS", "#963216"};
    default: return {"SPR_Icon_Zone_Peace", "UI_ZONE_SAFE", "#55B95F"};
  }
}

int32_t GetWorldEntryPlaceType(int32_t questState) {
  // ICON_QUEST_CAN_ACCEPT, _DOING, _CAN_COMPLETE follow ICON_QUEST (1).
  return questState >= 1 && questState <= 3 ? questState + 1 : 1;
}

int32_t MonsterIconKind(int32_t grade) {
  if (grade == 3) return 2;  // BOSS_FIELD -> MOBICON_BOSS_FIELD
  if (grade == 2) return 1;  // ELITE -> MOBICON_ELITE
  return 0;                  // MOBICON_NORMAL
}

bool PlaceGetsIcon(const PlaceFacts& place) {
  constexpr int32_t kGather = 10;  // ICON_GADGET_GATHER
  if (place.orderValue != kGather) return true;
  return place.exchangeGadget || place.questGatherTarget;
}

std::optional<int64_t> InstanceStartMilliseconds(bool questInstance, int64_t failTime, int64_t clearTime,
                                                 int64_t lifeTime) {
  // With all three times 0 a quest instance gets 0, while another instance gets none.
  if (questInstance) return failTime >= 1 ? failTime : clearTime >= 1 ? clearTime : lifeTime;
  if (lifeTime < 1) return std::nullopt;
  return lifeTime;
}

ePawnIconRelation PawnIconRelation(const sPawnIconFacts& f) {
  using R = ePawnIconRelation;
  if (!f.hasMapRecord) return R::Person;
  // On a guild-battle map this block decides alone: family, party and guild facts are not looked
  // at.
  if (f.gvgMapWithBothSides) {
    if (!f.hasPawnData) return R::Person;
    if (f.isMate) {
      if (f.mateIsOwnNexus) return R::GvgBlueNexus;
      if (f.mateIsEnemyNexus) return R::GvgRedNexus;
      return f.mateIsOwnLiveTower ? R::GvgBlueTower : R::GvgRedTower;
    }
    if (f.isPlayer) return f.playerOnOwnSide ? R::GvgBlue : R::GvgRed;
    return R::Person;
  }
  if (f.ownFamily) return R::Squad;
  if (f.freePkAll) return R::Person;
  if (f.baronState == 2) return R::Baron;
  if (f.baronState == 1) return R::PvpWait;
  if (f.antagonisticGuild) return R::EnemyGuild;
  if (f.friendlyGuild) return R::FriendGuild;
  if (f.partyMember) return R::Party;
  if (f.guildMember) return R::Guild;
  return R::Person;
}

}  // namespace VORN::minimap
