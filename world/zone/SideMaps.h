#pragma once
// The side maps that stand beside the field world instead of replacing it:
// the dress room and the scouting room. The world manager loads each once
// and hands it its set-up; closing hides it and may wake the field world.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Ref.h"
#include "framework/MapControl.h"
#include "rx/Disposable.h"

namespace VORN::tbl {
struct cShopBasicTable_Record;
}

namespace engine {
class VirtualCamera;
}

namespace VORN {

class SideMapBase : public Arvelin::CoreMap {
  VORN_ENGINE_TYPE(SideMapBase, Arvelin::CoreMap)

 public:
  // Hides the map; with `activeMainWorld` the field world's scene object is
  // shown again.
  virtual void CloseMap(bool activeMainWorld, bool closeUI);
  bool IsShown() const;
  bool LastCloseUI() const { return _lastCloseUI; }

 protected:
  // Shows the map over the field world, whose scene object is hidden.
  void ShowOverField(std::function<void()> action);

 private:
  bool _lastCloseUI = false;
};

class MAP_DressRoom_01 final : public SideMapBase {
  VORN_ENGINE_TYPE(MAP_DressRoom_01, SideMapBase)

 public:
  void Setup(int64_t characterIndex, int64_t costumeIndex, std::function<void()> action);
  int64_t CurCharIdx() const { return _curCharIdx; }
  int64_t CurCostumeIdx() const { return _curCostumeIdx; }
  int32_t SetupCount() const { return _setups; }

 private:
  int64_t _curCharIdx = 0;
  int64_t _curCostumeIdx = 0;
  int32_t _setups = 0;
};

}  // namespace VORN
