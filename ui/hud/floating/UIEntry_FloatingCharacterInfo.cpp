#include "ui/hud/floating/UIEntry_FloatingCharacterInfo.h"

#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "ui/hud/floating/UISystem_Floating.h"

namespace VORN {

VORN_REGISTER_TYPE(UIEntry_FloatingCharacterInfo)

void UIEntry_FloatingCharacterInfo::SetFloatingInfo(CharacterPawn* pawn) { _targetPawn = pawn; }

void UIEntry_FloatingCharacterInfo::ActiveName(bool isActive) { _isNameActive = isActive; }

void UIEntry_FloatingCharacterInfo::ActiveHPBar(bool isActive) { _isHPBarActive = isActive; }

void UIEntry_FloatingCharacterInfo::Init(engine::AnyArgs args_) {
  UIEntry_FloatingInfo::Init(std::move(args_));
  _targetPawn = nullptr;
}

engine::Routine UIEntry_FloatingCharacterInfo::Start() {
  _disappearObserve = rx::AddTo(EventManager::OnEventAsObservable<cFloatingCharacterInfoDisappearEvent>(
                                    eEventType::FLOATING_CHARACTER_INFO_DISAPPEAR)
                                    .Subscribe([this](const std::shared_ptr<cFloatingCharacterInfoDisappearEvent>& e) {
                                      if (e && !IsEmpty() && e->_pawnId == GetTargetpawnId()) Return();
                                    }),
                                this);
  return UIEntry_FloatingInfo::Start();
}

void UIEntry_FloatingCharacterInfo::ReturnToLayer() {
  if (_parent) _parent->ReturnCharacterFloating(this);
}

void UIEntry_FloatingCharacterInfo::DeclareFields(engine::WidgetFields<UIEntry_FloatingCharacterInfo>&) {}

}  // namespace VORN
