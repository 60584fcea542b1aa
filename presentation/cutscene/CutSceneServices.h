#pragma once
// What the draw cut scenes ask of the field world (the world layer answers;
// until then nothing changes): the field world's post-processing and the
// scene fog, which a cut scene turns off while it plays, and where the
// scouting appearance scene hands the player back.
#include <cstdint>
#include <span>

namespace engine {
class Transform;
}

namespace VORN {

// One result of a recruit draw: the reply's OriginalItemIdx, ItemIdx and
// ItemCnt. Grades, kinds and appearance scenes go by orgIdx; an entry is a
// result when idx is above 0.
struct RecruitItemInfo {
  int64_t orgIdx = 0;
  int64_t idx = 0;
  int64_t count = 0;
  bool isSameIdx() const { return orgIdx == idx; }
  bool operator==(const RecruitItemInfo&) const = default;
};

// The recruit draw's windows (the draw cut-scene window and the draw shop);
// the screens answer, until then nothing shows.
class IRecruitDrawWindows {
 public:
  virtual ~IRecruitDrawWindows() = default;
  // UIPanel_GachaCutScene.
  virtual bool IsDrawWindowLoaded() { return false; }
  virtual void CutSceneSetup() {}
  virtual void FindOverlapItem(std::span<const RecruitItemInfo> /*drawn*/) {}
  virtual void ActiveSkipBtn(bool /*active*/, bool /*result*/) {}
  virtual void SetSkipButton(bool /*on*/) {}
  virtual void ActiveGetItemResult(std::span<const RecruitItemInfo> /*items*/, int32_t /*order*/,
                                   engine::Transform* /*parent*/) {}
  virtual void ActiveGetItem(bool /*active*/, int32_t /*order*/, const RecruitItemInfo& /*item*/,
                             engine::Transform* /*parent*/) {}
  virtual void ActiveGachaCutSceneBG(bool /*active*/) {}
  virtual void SetIsPlayCharCutScene(bool /*playing*/) {}
  // UIPanel_GachaShop: the loading indicator off, Ready set, the lobby
  // shown without a repeat draw.
  virtual void ShopReady() {}
  // UIPanel_GachaShop::Ready alone: the draw shop place is shown with its
  // cut scene, or hidden.
  virtual void SetShopReady(bool /*ready*/) {}
  // UIPanel_GachaShop: the place's cut scene did not load, so the shop
  // offers only its way out.
  virtual void DrawUnavailable() {}
};

class ICutSceneWorld {
 public:
  virtual ~ICutSceneWorld() = default;
  // WorldManager::curZoneWorld's Enable/DisablePostProcessing; nothing
  // without a field world.
  virtual void SetFieldPostProcessing(bool /*on*/) {}
  // The scene fog (the render settings of the field's scenes).
  virtual void SetSceneFog(bool /*on*/) {}
  // The field world's scene made the active scene again.
  virtual void SetFieldSceneActive() {}
  // WorldManager::OpenScoutWorld for the hero (no action), and
  // WorldManager::CloseScoutRoom(true, true).
  virtual void OpenScoutWorld(int64_t /*characterIndex*/) {}
  virtual void CloseScoutRoom() {}
};

class CutSceneServices {
 public:
  static ICutSceneWorld& World();
  // None puts the neutral default back.
  static void SetWorld(ICutSceneWorld* world);
  static IRecruitDrawWindows& RecruitWindows();
  static void SetRecruitWindows(IRecruitDrawWindows* windows);
};

}  // namespace VORN
