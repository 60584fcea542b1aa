#include "shell/Cameras.h"

namespace VORN {

void CMPawnCamera::SetActiveCinemachine(bool on) {
  if (rig_) rig_->SetActive(on);
}

bool CMPawnCamera::GetActiveCinemachine() const { return rig_ && !rig_->IsActive(); }

void CMPawnCamera::ResetTarget() {
  if (rig_) rig_->ResetTarget();
}

void CMPawnCamera::FadeInOut(eUICanvasFadeType fadeType_, std::function<void()> action, bool isIncludeUI_) {
  if (rig_) rig_->FadeInOut(fadeType_, std::move(action), isIncludeUI_);
}

}  // namespace VORN
