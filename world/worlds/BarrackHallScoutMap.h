#pragma once
// The scouting room: a side map where the player tries to win a hero on
// offer by persuading it, one of the player's own heroes speaking for the
// player. The hero screens drive it; its heroes are rented from the field's
// pawn pool and go back to it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "rx/Disposable.h"
#include "world/zone/SideMaps.h"

namespace engine {
class Transform;
class VirtualCamera;
}  // namespace engine

namespace VORN {
namespace tbl {
struct cQuestPlayTalkTable_Record;
}
enum class eNetPriceFixBuyType : int8_t;
class PlayerPawn;

class MAP_BarrackHall_02 final : public SideMapBase {
  VORN_ENGINE_TYPE(MAP_BarrackHall_02, SideMapBase)

 public:
  // The map's active camera; the others stand at 0.
  static constexpr int kCameraPriority = 11;
  // A rent or a persuasion step that never answers gives up after this long
  // (injectable; the persuasion then ends with the hero screen restored).
  static constexpr float kDefaultWaitTimeoutSeconds = 10.0f;
  static float WaitTimeoutSeconds();
  static void SetWaitTimeoutSeconds(float seconds);
  // Where the scene puts the anchors.
  static constexpr const char* kMyLeaderPos = "TM_MyLeaderPos";
  static constexpr const char* kGachaCharacterPos = "TM_GachaCharacterPos";
  static constexpr const char* kPersuadePosition = "TM_PersuadePosition";

  void Setup(int64_t characterIndex, std::shared_ptr<tbl::cShopBasicTable_Record> shop, std::function<void()> action);
  void CloseMap(bool activeMainWorld, bool closeUI) override;
  int64_t CurCharIdx() const { return _curCharIdx; }
  const std::shared_ptr<tbl::cShopBasicTable_Record>& Shop() const { return _shop; }
  int32_t SetupCount() const { return _setups; }

  // The hero on offer, rented anew under its anchor; ignored while one is
  // being rented.
  void SetGachaCharacter(int64_t characterIndex);
  int64_t GetPersuadedPawnTableIndex() const;
  // The friend popup for a way of paying; its reply starts the persuasion.
  void SetupRelationData(eNetPriceFixBuyType buyType, std::shared_ptr<tbl::cShopBasicTable_Record> shop,
                         int64_t characterIndex, int32_t step, std::function<void(bool)> action);
  engine::Routine StartPersuade(bool isSuccess, int64_t relationCharacterIndex);
  // The player's hero speaking for the player (0: the leader's).
  void SetCharacter(int64_t characterIndex);
  void SetPersuadePosition();
  void ReturnPawns();
  void ReturnPawn(PlayerPawn* pawn);
  void SetPersuadeMyPawn(int64_t characterIndex) { _selectMyCharacterIndex = characterIndex; }
  void InitCharacterSetting();
  // The hero on offer's answer: once per persuasion.
  void CharacterResultMotion(bool isSuccess);
  engine::Routine PersuadeCharResultMotion(bool isSuccess);
  engine::Routine ShowCharCutScene(bool isSuccess);

  // One camera at the map's priority, the others at 0; Quit sets all four to 0.
  void ChangeCharacterCamera();
  void ChangeFadeCamera();
  void ChangePersuadeCamera();
  void ChangeZoomInCamera();
  void QuitGachaCamera();
  engine::VirtualCamera* CharacterCamera() const { return _characterCamera.Get(); }
  engine::VirtualCamera* FadeCamera() const { return _fadeCamera.Get(); }
  engine::VirtualCamera* PersuadeCamera() const { return _persuadeCamera.Get(); }
  engine::VirtualCamera* PersuadeZoomIn() const { return _persuadeZoomIn.Get(); }

  PlayerPawn* MyPawn() const { return _myPawn.Get(); }
  PlayerPawn* PersuadedPawn() const { return _persuadedPawn.Get(); }
  bool IsCreatingChar() const { return _isCreatingChar; }
  bool IsPersuading() const { return static_cast<bool>(_corPersuade); }
  int64_t SelectMyCharacterIndex() const { return _selectMyCharacterIndex; }
  float ZoomCameraHeight() const { return _zoomCameraHeight; }
  engine::Transform* MyLeaderPos() const { return _myLeaderPos.Get(); }
  engine::Transform* GachaCharacterPos() const { return _gachaCharacterPos.Get(); }
  engine::Transform* PersuadePositionAnchor() const { return _persuadePosition.Get(); }

 protected:
  void Awake() override;
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  void SetCameras(int character, int fade, int persuade, int zoomIn);
  void UpdateZoomCameraHeight();
  void ApplyZoomCameraHeight();
  engine::Routine OpenHeroScreen(std::shared_ptr<tbl::cShopBasicTable_Record> shop, int64_t characterIndex,
                                 std::function<void()> action);
  void StopPersuade();
  // A persuasion that cannot go on: logged, its windows closed, the hero
  // back in view and the hero screen's buttons given back.
  void EndPersuade(const std::string& why);
  // The talk box's follow-up after the suggestion talk.
  void OnSuggestionEnd(bool isSuccess, std::shared_ptr<tbl::cQuestPlayTalkTable_Record> outcome,
                       std::function<void()> skip);

  engine::Ref<engine::Transform> _myLeaderPos;
  engine::Ref<engine::Transform> _gachaCharacterPos;
  engine::Ref<engine::Transform> _persuadePosition;
  engine::Ref<engine::VirtualCamera> _characterCamera;
  engine::Ref<engine::VirtualCamera> _fadeCamera;
  engine::Ref<engine::VirtualCamera> _persuadeCamera;
  engine::Ref<engine::VirtualCamera> _persuadeZoomIn;
  float _cameraPosYOffset = 0.0f;
  float _zoomCameraStandardOffset = 2.8f;
  float _zoomCameraHeight = 0.0f;
  int64_t _selectMyCharacterIndex = 0;
  engine::Ref<PlayerPawn> _myPawn;
  engine::Ref<PlayerPawn> _persuadedPawn;
  bool _isCreatingChar = false;
  bool _showMotionAlready = false;
  engine::RoutineHandle _corPersuade;
  // The hero screen's button switch handed over with the friend popup.
  std::function<void(bool)> _relationAction;
  // Counts rents so that an answer for a hero no longer wanted goes back.
  uint64_t _gachaRent = 0;
  uint64_t _myRent = 0;
  bool _myRentFailed = false;
  rx::CompositeDisposable _subscriptions;
  int64_t _curCharIdx = 0;
  std::shared_ptr<tbl::cShopBasicTable_Record> _shop;
  int32_t _setups = 0;
};

}  // namespace VORN
