#pragma once
// The field screen's label of the remaining distance of an automatic move,
// shown while the player walks to a quest, shop, spot or player target;
// chasing a monster shows none.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Templates.h"
#include "framework/UIWidgets.h"
#include "rx/Disposable.h"
#include "rx/Observable.h"
#include "state/models/AutoMoveType.h"

namespace engine {
class GameObject;
}

namespace VORN {

// WorldManager::AUTO_MOVE_TYPE.
using AUTO_MOVE_TYPE = automove::AUTO_MOVE_TYPE;

// What the label reads of the world manager, which sits beside this layer;
// the field registers it. Without one no move is ever shown.
class IAutoMoveWorld {
 public:
  virtual ~IAutoMoveWorld() = default;
  // WorldManager::_isAutoMoveTrigger: the current type at once, then changes.
  virtual rx::Observable<AUTO_MOVE_TYPE> isAutoMoveTrigger() = 0;
  // WorldManager::IsAutoMoveTrigger, the current type.
  virtual AUTO_MOVE_TYPE IsAutoMoveTrigger() = 0;
  // WorldManager::_distance.
  virtual float distance() = 0;
};

class UIAutoMove : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIAutoMove, engine::Behaviour)

 public:
  static void SetWorld(std::shared_ptr<IAutoMoveWorld> world);
  // None until the world layer sets one.
  static IAutoMoveWorld* World();

  // The label's holder, hidden until a move shows it, and the label in it.
  static void DeclareFields(engine::WidgetFields<UIAutoMove>& f) {
    f.Hidden("AutoMoveStateText", &UIAutoMove::AutoMoveStateText);
    f.Field("AutoMoveStateText/DistanceText2", &UIAutoMove::DistanceText2);
  }

  engine::Ref<engine::GameObject> AutoMoveStateText;
  engine::Ref<Arvelin::UITextTMP> DistanceText2;
  std::string strDesc;

 protected:
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  void OnAutoMoveType();
  engine::Routine RefreshDistance();

  rx::Disposable _autoMoveObserver;
};

}  // namespace VORN
