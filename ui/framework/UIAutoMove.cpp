#include "ui/framework/UIAutoMove.h"

#include <utility>

#include "engine/GameObject.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "shell/Consts.h"
#include "tables/TableManager.h"

namespace VORN {

namespace auto_move_types {
VORN_REGISTER_TYPE(UIAutoMove)
}  // namespace auto_move_types

namespace {
std::shared_ptr<IAutoMoveWorld>& AutoMoveWorld() {
  static std::shared_ptr<IAutoMoveWorld> world;
  return world;
}
}  // namespace

void UIAutoMove::SetWorld(std::shared_ptr<IAutoMoveWorld> world) { AutoMoveWorld() = std::move(world); }

IAutoMoveWorld* UIAutoMove::World() { return AutoMoveWorld().get(); }

// Not a step routine itself: the first value arrives while subscribing and
// may stop this component's routines.
engine::Routine UIAutoMove::Start() {
  _autoMoveObserver.Dispose();
  if (const auto world = AutoMoveWorld()) {
    engine::Ref<UIAutoMove> self(this);
    _autoMoveObserver = world->isAutoMoveTrigger().Subscribe([self](const AUTO_MOVE_TYPE&) {
      if (self) self->OnAutoMoveType();
    });
  } else if (AutoMoveStateText) {
    AutoMoveStateText->SetActive(false);
  }
  return {};
}

void UIAutoMove::OnDestroy() {
  _autoMoveObserver.Dispose();
  engine::Behaviour::OnDestroy();
}

void UIAutoMove::OnAutoMoveType() {
  const auto world = AutoMoveWorld();
  const AUTO_MOVE_TYPE type = world ? world->IsAutoMoveTrigger() : AUTO_MOVE_TYPE::None;
  // One refresh at a time, whatever the number of changes.
  StopAllRoutines();
  const bool shown = type != AUTO_MOVE_TYPE::None && type != AUTO_MOVE_TYPE::MonsterTargeting;
  if (AutoMoveStateText) AutoMoveStateText->SetActive(shown);
  if (shown) StartRoutine(RefreshDistance());
}

engine::Routine UIAutoMove::RefreshDistance() {
  strDesc = TableManager::GetLocalizeString("QUEST_HUD_AUTOMOVE");
  while (true) {
    const auto world = AutoMoveWorld();
    if (!world) co_return;
    const int32_t distance = runtime::FloatToInt32(world->distance());
    if (Arvelin::UITextTMP* label = DistanceText2.Get()) {
      // The text comes with the patch tables: a broken one shows as it stands.
      try {
        label->SetText(runtime::Format(strDesc, {distance}));
      } catch (const runtime::FormatException&) {
        label->SetText(strDesc);
      }
    }
    co_await Consts::WAIT_FOR_100_MSEC;
  }
}

}  // namespace VORN
