#pragma once
// A pawn's name plate: it follows the pawn's bar anchor, shows the pawn's
// name (with the line above it) and its HP, SP and reinforce bars, and keeps
// them current from the event bus until its pawn's plate is dismissed.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Templates.h"
#include "pawns/core/CharacterPawn.h"
#include "rx/Disposable.h"
#include "ui/hud/floating/UIEntry_FloatingInfo.h"

namespace engine {
class Image;
class Slider;
class Sprite;
class Text;
}  // namespace engine

namespace VORN {

class cBaronUpdateState;
class cBasePawnData;
class cBuffDeleteEvent;
class cFamilyChangeNameEvent;
class cFloatingBuffInfoEvent;
class cGadgetInteractionEvent;
class cGadgetInterationTimerEvent;
class cGuildChangeMarkEvent;
class cGuildChangeNameEvent;
class cGuildCreateEvent;
class cGuildDeportEvent;
class cGuildJoinResEvent;
class cGuildMemberLeaveEvent;
class cGuildMemeberJoinEvent;
class cGvGUpdatePawnEvent;
class cInputPickingUpdateTargetEvent;
class cPawnUpdateStatusEvent;
enum class eNetBaronStateType : int8_t;

class UIEntry_FloatingCharacterInfo : public UIEntry_FloatingInfo {
  VORN_ENGINE_TYPE(UIEntry_FloatingCharacterInfo, UIEntry_FloatingInfo)

 public:
  void SetFloatingInfo(CharacterPawn* pawn);
  void ActiveName(bool isActive);
  void ActiveHPBar(bool isActive);
  CharacterPawn* targetPawn() const { return _targetPawn.Get(); }
  CharacterPawn* TargetPawn() const { return _targetPawn.Get(); }
  int32_t PawnId() const { return GetTargetpawnId(); }
  bool isNameActive() const { return _isNameActive; }
  bool isHPBarActive() const { return _isHPBarActive; }
  void Init(engine::AnyArgs args_) override;

  void SetHp(int32_t cur, int32_t max, int32_t pawnId);
  void SetReinForce(int32_t cur, int32_t max, int32_t pawnId);
  void SetSp(int32_t cur, int32_t max);
  // A status event of the plate's pawn, handed on by the floating layer;
  // a plate not subscribed (returned, or an arena fighter without data) ignores it.
  void OnPawnStatus(const cPawnUpdateStatusEvent& e);
  // Whether the layer hands the plate its bar events.
  bool IsListening() const { return _listenSlot >= 0; }

  // The bar events, handed on by the floating layer to the plates listening.
  void OnBaronState(const cBaronUpdateState& e);
  // Heard only by a plate that showed an own hero when it began to listen.
  void OnLeaderChange();
  void OnFamilyRename(const cFamilyChangeNameEvent& e);
  void OnBuffShown(const cFloatingBuffInfoEvent& e);
  void OnBuffDeleted(const cBuffDeleteEvent& e);
  void OnPicking(const cInputPickingUpdateTargetEvent& e);
  void OnGuildCreate(const cGuildCreateEvent& e);
  void OnGuildMarkChange(const cGuildChangeMarkEvent& e);
  void OnGuildRename(const cGuildChangeNameEvent& e);
  void OnGuildJoined(const cGuildJoinResEvent& e);
  void OnGuildDeport(const cGuildDeportEvent& e);
  void OnGuildLeft();
  void OnGuildMemberJoin(const cGuildMemeberJoinEvent& e);
  void OnGuildMemberLeave(const cGuildMemberLeaveEvent& e);
  void OnGuildBattlePawn(const cGvGUpdatePawnEvent& e);
  void RecolorGuild();
  void SetMainName(const std::string& name, int32_t pawnId);
  // `name` is the raw guild name; it is escaped before any colour is put round it.
  void SetSubName(const std::string& name, bool anonymous);
  void RefreshName();
  void SetNameColor(engine::Color color);
  void RefreshNameColor();
  void InitNameColor(eNetBaronStateType state);
  void HideGadget();
  // Gathering progress of the plate's own pawn; other pawns' events are ignored.
  void SetGadgetInteractionEvent(const cGadgetInteractionEvent& e);
  void SetGadgetInteractionTimerEvent(const cGadgetInterationTimerEvent& e);
  // The family name, a following hero's hero name, or the anonymous name.
  void SetPlayerName(bool anonymous);
  // A mate's survival bar: with a maximum, or with the time left as the maximum.
  void StartCooldown(float max);
  void StartCooldown();
  int32_t summonerPawnId() const { return _summonerPawnId; }
  bool isShowHp() const { return _isShowHp; }
  // Both mark images hidden for a mark the guild table lacks, or in the anonymous area.
  void SetGuildMark(int64_t icon, int64_t background, int64_t iconColor, int64_t backgroundColor);
  // The packed index from the server; one that decodes to nothing hides the mark.
  void SetPackedGuildMark(int64_t packed);
  // The outlaw-rank effect of the first active buff, in the pawn's buff order,
  // that is a rank's family buff.
  void SetBaronRankFX(const cBasePawnData& data);
  engine::GameObject* fxObject() const { return _fxObject.Get(); }
  bool isFxLoad() const { return _isFxLoad; }
  // The picking marker's colour for a pawn; reads nothing of the plate.
  static engine::Color GetPickingColor(const CharacterPawn* pawn);
  const std::string& mainName() const { return _mainName; }
  const std::string& subName() const { return _subName; }
  engine::Color nameColor() const { return _nameColor; }

  static void DeclareFields(engine::WidgetFields<UIEntry_FloatingCharacterInfo>& f);

  engine::Ref<engine::Text> _txtMainName;
  engine::Ref<engine::Slider> _sldHp;
  engine::Ref<engine::Slider> _sldSp;
  engine::Ref<engine::Slider> _sldReinforce;
  engine::Ref<engine::Slider> _sldCool;
  engine::Ref<engine::GameObject> _goSliders;
  engine::Ref<engine::GameObject> _gadget;
  engine::Ref<engine::Slider> _sldGadget;
  engine::Ref<engine::Image> _imgGadgetIcon;
  engine::Ref<engine::GameObject> _gadgetComplete;
  engine::Ref<engine::GameObject> _picking;
  engine::Ref<engine::Image> _imgPicking;
  engine::Ref<engine::Transform> _tfBaronFx;
  engine::Ref<engine::Image> _imgGuildMarkIcon;
  engine::Ref<engine::Image> _imgGuildMarkBG;

 protected:
  engine::Routine Start() override;
  void ReturnToLayer() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnVisibleEnabled() override;

 private:
  void SetMonster();
  void SetNpc();
  // False: an arena fighter without data, left without subscriptions.
  bool SetPlayer();
  void SetGvgPlayer(const cBasePawnData& data);
  void SetArenaPlayer(const cBasePawnData& data);
  void SetMate();
  // Guild line and mark off; with resetData the pawn's data leaves its guild too.
  void ClearGuild(bool resetData);
  std::optional<uint64_t> PawnGuildUid() const;
  void SetOwnGuildMark();
  engine::Routine RunCooldown(float max, bool maxFromRemain);
  void ShowGadgetComplete();
  void OnSubscribe();
  void StopSubscribe();
  void ApplyNameColor(engine::Color color);
  void OnPickingTarget(CharacterPawn* target);
  void HideGuildMark();
  static void LoadGuildMark(int64_t markIndex, int64_t colorIndex, engine::Image* image);

  engine::Ref<CharacterPawn> _targetPawn;
  ePawnType _pawnType = ePawnType::PLAYER;
  uint64_t _uid = 0;
  int64_t _tableIndex = 0;
  bool _isShowHp = true;
  bool _isNameActive = true;
  bool _isHPBarActive = true;
  std::string _mainName;
  std::string _subName;
  engine::Color _nameColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color _partyNameColor{0.5f, 0.5f, 1.0f, 1.0f};
  int32_t _summonerPawnId = 0;
  float _coolEndStartUpTime = 0.0f;
  engine::RoutineHandle _corCooldown;
  // The plate's place in the layer's listeners; -1 while it does not listen.
  friend class UISystem_Floating;
  int32_t _listenSlot = -1;
  bool _hearsLeaderChange = false;
  rx::Disposable _disappearObserve;
  rx::Disposable _gadgetHide;
  engine::Ref<engine::GameObject> _fxObject;
  bool _isFxLoad = false;
  // Tells a rent's late answer from the plate's current set-up.
  uint32_t _fxGeneration = 0;
};

}  // namespace VORN
