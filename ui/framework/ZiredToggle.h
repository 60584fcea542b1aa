#pragma once
// A set of toggles whose child graphics take one colour while their toggle
// is on and another while it is off; in group mode a pair of group toggles
// switches the whole set off and back to the toggles that were on.
#include <map>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "framework/UIToggle.h"
#include "rx/Disposable.h"

namespace VORN {

// The graphics that one toggle of a ZiredToggle recolours.
class ToggleComponent : public engine::Behaviour {
  VORN_ENGINE_TYPE(ToggleComponent, engine::Behaviour)

 public:
  std::vector<engine::Ref<engine::Graphic>> _childUI;
};

class ZiredToggle : public engine::Behaviour {
  VORN_ENGINE_TYPE(ZiredToggle, engine::Behaviour)

 public:
  void SetIsOnWithoutNotify(int slot, bool value);
  void ChangeColorChildObject();
  void InitToggleColor() { ChangeColorChildObject(); }
  void ChangeColorToggleGroup(bool isActive);
  void SetZiredComponent(Arvelin::UIToggle* toggle, ToggleComponent* component);

  const std::vector<int>& activeToggleIndexList() const { return _activeToggleIndexList; }

  // Editor values.
  engine::Color _enabledColor = engine::Color::white();
  engine::Color _disabledColor = engine::Color::white();
  std::vector<engine::Ref<Arvelin::UIToggle>> _ToggleControl;
  std::vector<engine::Ref<ToggleComponent>> _ToggleChildObject;
  bool _isGroupControl = false;
  engine::Ref<Arvelin::UIToggle> _tglGroupOn;
  engine::Ref<Arvelin::UIToggle> _tglGroupOff;

 protected:
  engine::Routine Start() override;
  void OnDestroy() override { _watch.Dispose(); }

 private:
  // A toggle's state as last seen by the per-frame watch; none before the first look.
  struct Watched {
    engine::Ref<Arvelin::UIToggle> toggle;
    int seen = -1;
  };
  void Poll();
  ToggleComponent* ChildrenOf(size_t index) const;

  std::map<const Arvelin::UIToggle*, std::vector<engine::Color>> _toggleColor;
  std::vector<int> _activeToggleIndexList;
  std::vector<Watched> _watched;  // the set's toggles, by index
  Watched _groupOn;
  Watched _groupOff;
  bool _watchGroup = false;
  rx::Disposable _watch;
};

}  // namespace VORN
