#pragma once
// A pawn's name plate as the floating layer sees it: it follows the pawn's
// bar anchor, switches its name and bars on and off, and goes back when its
// pawn's plate is dismissed. The plate's own contents (names, bars, marks)
// come with the plates themselves.
#include "engine/ui/Templates.h"
#include "pawns/core/CharacterPawn.h"
#include "ui/hud/floating/UIEntry_FloatingInfo.h"

namespace VORN {

class UIEntry_FloatingCharacterInfo : public UIEntry_FloatingInfo {
  VORN_ENGINE_TYPE(UIEntry_FloatingCharacterInfo, UIEntry_FloatingInfo)

 public:
  void SetFloatingInfo(CharacterPawn* pawn);
  void ActiveName(bool isActive);
  void ActiveHPBar(bool isActive);
  CharacterPawn* targetPawn() const { return _targetPawn.Get(); }
  bool isNameActive() const { return _isNameActive; }
  bool isHPBarActive() const { return _isHPBarActive; }
  void Init(engine::AnyArgs args_) override;

  static void DeclareFields(engine::WidgetFields<UIEntry_FloatingCharacterInfo>& f);

 protected:
  engine::Routine Start() override;
  void ReturnToLayer() override;

  engine::Ref<CharacterPawn> _targetPawn;
  bool _isNameActive = true;
  bool _isHPBarActive = true;
  rx::Disposable _disappearObserve;
};

}  // namespace VORN
