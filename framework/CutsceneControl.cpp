/*
 * Binds objects to a cut-scene's timeline tracks by name and switches its post-processing on and
 * off; without a director or a volume the calls do nothing.
 */
#include "framework/CutsceneControl.h"

namespace Arvelin {

void CutsceneControl::Awake() {
  Control::Awake();
  _volume = GetComponentInChildren<engine::PostProcessVolume>(true);
}

void CutsceneControl::BindingObject(std::string_view trackName_, engine::Object* bindingObj_) {
  engine::PlayableDirector* director = _director.Get();
  if (!director) return;
  for (const engine::PlayableDirector::Output& output : director->outputs()) {
    if (output.streamName == trackName_) director->SetGenericBinding(output.sourceObject.Get(), bindingObj_);
  }
}

void CutsceneControl::EnablePostProcessing() {
  // The volume is looked up once, in Awake; an earlier call has no effect.
  if (_volume) _volume->SetEnabled(true);
}

void CutsceneControl::DisablePostProcessing() {
  if (_volume) _volume->SetEnabled(false);
}

}  // namespace Arvelin
