#pragma once
// What the cut-scene manager asks of the layers above: the skip and box-draw
// windows and hiding every window (UI), and the two draw cut scenes, whose
// scenes' root controls also answer one of the interfaces below (the
// presentation layer's box-draw and hero-appearance scenes). The UI layer
// registers its services at start-up (CutsceneManager::SetServices); until
// then no window opens.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Routine.h"
#include "framework/CutsceneControl.h"
#include "tables/gen/Enums.h"

namespace VORN {

namespace tbl {
struct cShopBasicTable_Record;
}

// The skip window's kind.
enum class eCutSceneType : int32_t { HIDE = 0, SEMIGACHA = 1, BOXGACHA = 2 };
enum class eScoutType : int32_t { NONE = 0, RECRUIT = 1, SCOUT = 2 };

using ShopRecord = std::shared_ptr<const tbl::cShopBasicTable_Record>;

class CutsceneServices {
 public:
  virtual ~CutsceneServices() = default;
  // UIManager::LoadWindowAsync<UIPanel_CutSceneSkip> with the kind.
  virtual engine::Routine LoadCutSceneSkip(eCutSceneType /*type*/) { return {}; }
  // UIManager::LoadWindowAsync<UIPanel_GachaBox> with the items, the product and false.
  virtual engine::Routine LoadGachaBox(std::vector<int64_t> /*list_*/, ShopRecord /*gachaInfo_*/) { return {}; }
  // UIManager::HideCanvas: the window root fully transparent.
  virtual void HideCanvas() {}
  // UIManager::ShowCanvas.
  virtual void ShowCanvas() {}
  // Whether a window is being opened (UIManager::CurOpeningWindowType).
  virtual bool IsOpeningWindow() { return false; }
  // Opens UIPanel_CutSceneSkip with the kind, the hero's character index and
  // the skip action (dropped once it returns true); closes it.
  virtual void OpenCutSceneSkip(eCutSceneType /*type*/, int64_t /*charIndex_*/, std::function<bool()> /*skip_*/) {}
  virtual void CloseCutSceneSkip() {}
  // Whether UIPanel_GachaBox is loaded; opens it with the results, the
  // product and whether its card area shows.
  virtual bool IsGachaBoxLoaded() { return false; }
  virtual void OpenGachaBox(const std::vector<int64_t>& /*list_*/, const ShopRecord& /*gachaInfo_*/, bool /*show_*/) {}
  // A pet draw ends on UIPopup_PetReward in place of the draw box: loaded
  // while the scene plays, then opened with the drawn pet items.
  virtual engine::Routine LoadPetReward() { return {}; }
  virtual bool IsPetRewardLoaded() { return false; }
  virtual void OpenPetReward(const std::vector<int64_t>& /*itemIndexes*/) {}
};

// A pet draw of no product (a synthesis, a hatch, a pet box from the bag)
// ends on the pet reward; a bought one keeps the draw box and its buy-again.
inline bool EndsOnPetReward(eRandomBoxSceneType scene, const ShopRecord& product) {
  return scene == eRandomBoxSceneType::PET && !product;
}

// The box draw: set up with the items, the scene kind and the product, then played.
class IBoxDrawCutScene {
 public:
  virtual ~IBoxDrawCutScene() = default;
  virtual void Setup(const std::vector<int64_t>& list_, eRandomBoxSceneType sceneType_,
                     const ShopRecord& gachaInfo_) = 0;
  virtual void Play() = 0;
};

// The hero scouting result: runs startAct_ when it starts playing and
// endAct_ when it ends or is cancelled, clearing both cut-scene flags.
class IHeroAppearanceCutScene {
 public:
  virtual ~IHeroAppearanceCutScene() = default;
  virtual void InitCutSceneNew(eScoutType scoutType_, int64_t charIndex_, std::function<void()> startAct_,
                               std::function<void()> endAct_) = 0;
};

}  // namespace VORN
