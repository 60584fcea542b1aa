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

class MAP_BarrackHall_02 final : public SideMapBase {
  VORN_ENGINE_TYPE(MAP_BarrackHall_02, SideMapBase)

 public:
  void Setup(int64_t characterIndex, std::shared_ptr<tbl::cShopBasicTable_Record> shop, std::function<void()> action);
  void CloseMap(bool activeMainWorld, bool closeUI) override;
  int64_t CurCharIdx() const { return _curCharIdx; }
  const std::shared_ptr<tbl::cShopBasicTable_Record>& Shop() const { return _shop; }
  int32_t SetupCount() const { return _setups; }

  // One camera at the map's active priority, the others at 0; Quit sets all
  // four to 0.
  void ChangeCharacterCamera();
  void ChangeFadeCamera();
  void ChangePersuadeCamera();
  void ChangeZoomInCamera();
  void QuitGachaCamera();
  engine::VirtualCamera* CharacterCamera() const { return _characterCamera.Get(); }
  engine::VirtualCamera* FadeCamera() const { return _fadeCamera.Get(); }
  engine::VirtualCamera* PersuadeCamera() const { return _persuadeCamera.Get(); }
  engine::VirtualCamera* PersuadeZoomIn() const { return _persuadeZoomIn.Get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetCameras(int character, int fade, int persuade, int zoomIn);

  engine::Ref<engine::VirtualCamera> _characterCamera;
  engine::Ref<engine::VirtualCamera> _fadeCamera;
  engine::Ref<engine::VirtualCamera> _persuadeCamera;
  engine::Ref<engine::VirtualCamera> _persuadeZoomIn;
  rx::CompositeDisposable _subscriptions;
  int64_t _curCharIdx = 0;
  std::shared_ptr<tbl::cShopBasicTable_Record> _shop;
  int32_t _setups = 0;
};

}  // namespace VORN
