/*
 * Opens a skill panel at a given place and takes it away again. Open fills the panel and sets its
 * pivot at once, then leaves the position to the Place routine, which waits one frame before the
 * move and another before the panel is brought back inside the screen. _placing holds that
 * routine, so a second Open or a Hide stops a placement still under way.
 */
#include "ui/framework/UIPopup_SkillTooltip.h"

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "ui/framework/UITemplates.h"

namespace VORN {

VORN_REGISTER_TYPE(UIPopup_SkillTooltip)

void RegisterSkillTooltipTemplate() {
  RegisterWindowTemplate<UIPopup_SkillTooltip>([](engine::TemplateContext& t, UIPopup_SkillTooltip& popup) {
    popup._info = BuildSkillInfoPanel(*t.Child("_info"));
    auto* inside = t.root().AddComponent<InsideTransform>();
    inside->Rect = popup._info->Rect();
    popup._insideTransform = inside;
  });
}

void UIPopup_SkillTooltip::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_SkillTooltip> self(this);
  // AddTo ties the subscription to this window, and the Ref is tested as well because the lambda
  // can be called when the window is already gone.
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::BARRACK_START_UI_BACK).Subscribe([self](const auto&) {
    if (self) self->Hide();
  }),
            this);
}

VORN_OPEN_SHAPE(UIPopup_SkillTooltip,
                OneOf<Args<int64_t, Opt<int16_t>>, Args<int64_t, int16_t, Either<engine::Vector3, engine::Vector2>>, Args<int64_t, int16_t, Either<eAlignmentType, int32_t>, Either<engine::Vector3, engine::Vector2>>>)
void UIPopup_SkillTooltip::Open(engine::AnyArgs args_) {
  if (!args_ || args_->empty()) return;
  Arvelin::UIPopup::Open(args_);
  UIEntry_SkillInfoBase* info = _info.Get();
  if (!info) return;
  // The panel gets the skill index and, if given, the level. Alignment and position are used here
  // and not passed on.
  engine::AnyList panelArgs{(*args_)[0]};
  if (args_->size() > 1) panelArgs.push_back((*args_)[1]);
  info->Setup(std::move(panelArgs));

  eAlignmentType alignment = eAlignmentType::MiddleCenter;
  // Slot 2 is an alignment only when there are four arguments; with three it holds the position.
  // An alignment that can't be read falls back to the centre.
  if (args_->size() == 4 && !TryGetAlignment((*args_)[2], alignment)) alignment = eAlignmentType::MiddleCenter;
  info->SetAlignment(alignment);
  StopRoutine(_placing);
  _placing = StartRoutine(Place(args_));
}

engine::Routine UIPopup_SkillTooltip::Place(engine::AnyArgs args_) {
  co_await engine::NextFrame{};
  if (UIEntry_SkillInfoBase* info = _info.Get()) {
    engine::Vector3 world;
    engine::Vector2 screen;
    const size_t count = args_->size();
    // The position comes last: slot 3 of four arguments, slot 2 of three. Another count leaves
    // null, and the panel goes to its anchored origin.
    const engine::Any* at = count == 4 ? &(*args_)[3] : count == 3 ? &(*args_)[2] : nullptr;
    if (!at) {
      if (engine::RectTransform* rect = info->Rect()) rect->SetAnchoredPosition({0.0f, 0.0f});
    } else if (at->TryGet(world)) {
      info->SetWorldPos(world);
    } else if (at->TryGet(screen)) {
      // A 2-D position is taken as world x and y with z at 0. No camera conversion is made, unlike
      // in the stance tooltip.
      info->SetWorldPos(engine::Vector3(screen.x, screen.y, 0.0f));
    }
  }
  co_await engine::NextFrame{};
  if (InsideTransform* inside = _insideTransform.Get()) inside->ResetTransform();
}

void UIPopup_SkillTooltip::Hide() {
  StopRoutine(_placing);
  Arvelin::UIPopup::Hide();
}

}  // namespace VORN
