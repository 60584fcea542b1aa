/*
 * Looks up a stance with its passive skill, then places and fills the tooltip that describes them.
 * Open runs in a fixed order: clear the old content, find both table rows, place the rectangle,
 * activate the object, write the texts and start the icon load. The icon arrives later through a
 * callback, which also has InsideTransform fit the tooltip again. RegisterSkillStanceTemplates
 * sets up this window, the skill tooltip and the panels they share a look with.
 */
#include "ui/framework/UIPopup_StanceTooltip.h"

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "rx/ObservableTriggers.h"
#include "shell/AssetManager.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "ui/framework/SkillStanceTexts.h"
#include "ui/framework/UIEntry_StanceInfoBase.h"
#include "ui/framework/UIPopup_SkillTooltip.h"
#include "ui/framework/UITemplates.h"

namespace VORN {

VORN_REGISTER_TYPE(UIPopup_StanceTooltip)

namespace {

using TM = TableManager;

}  // namespace

void UIPopup_StanceTooltip::DeclareFields(engine::WidgetFields<UIPopup_StanceTooltip>& f) {
  using P = UIPopup_StanceTooltip;
  f.Field("_tooltipRect", &P::_tooltipRect);
  f.Field("_tooltipRect/_imgStance", &P::_imgStance);
  f.Field("_tooltipRect/_txtStanceName", &P::_txtStanceName);
  f.Field("_tooltipRect/_txtStanceInfo", &P::_txtStanceInfo);
  f.Field("_tooltipRect/_txtStanceOption", &P::_txtStanceOption);
  f.Field("_tooltipRect/_txtRequireCharLv", &P::_txtRequireCharLv);
}

void RegisterSkillStanceTemplates() {
  RegisterSkillTooltipTemplate();
  RegisterWindowTemplate<UIPopup_StanceTooltip>([](engine::TemplateContext& t, UIPopup_StanceTooltip& popup) {
    auto* inside = t.root().AddComponent<InsideTransform>();
    inside->Rect = popup._tooltipRect;
    popup._insideTransform = inside;
  });
  engine::Templates::RegisterDefault<UIEntry_SkillInfoBase>(
      {}, [](engine::TemplateContext& t, UIEntry_SkillInfoBase& panel) {
        // The skill panel's default template adds a CanvasGroup to its root and hands it to the
        // panel, while the two stance panels below are registered with no step of their own.
        panel._canvasGroup = t.root().AddComponent<engine::CanvasGroup>();
      });
  engine::Templates::RegisterDefault<UIEntry_StanceInfoBase>();
  engine::Templates::RegisterDefault<UIEntry_StanceTooltip>();
}

void UIPopup_StanceTooltip::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_StanceTooltip> self(this);
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::BARRACK_START_UI_BACK).Subscribe([self](const auto&) {
    if (self) self->Hide();
  }),
            this);
}

void UIPopup_StanceTooltip::Init() {
  // The image stays hidden until the new sprite arrives, so the icon of the stance shown before
  // can't appear beside the new texts.
  if (Arvelin::UIImage* image = _imgStance.Get()) image->gameObject()->SetActive(false);
  SetTextOf(_txtStanceInfo, {});
  SetTextOf(_txtStanceOption, {});
}

void UIPopup_StanceTooltip::SetAlignment(eAlignmentType alignment) { SetAlignmentPivot(_tooltipRect.Get(), alignment); }

VORN_OPEN_SHAPE(UIPopup_StanceTooltip,
                OneOf<Args<Opt<int64_t>>, Args<int64_t, Either<engine::Vector2, engine::Vector3>>, Args<int64_t, Either<eAlignmentType, int32_t>, engine::Vector3>>)
void UIPopup_StanceTooltip::Open(engine::AnyArgs args_) {
  Init();
  int index = 0;
  const int64_t stanceIndex = Extensions::ParseParameter<int64_t>(args_, index, 0);
  auto stance = detail::Row(TM::stanceBasicTable(), stanceIndex);
  // The passive skill is looked up only when the stance row exists, always at level 1. A null
  // passive therefore stands for either failure, and the one test below covers both.
  auto passive = stance ? detail::Row(TM::skillLevelTable(), stance->PASSIVE_SKILL_INDEX, int64_t{1}) : nullptr;
  if (!passive) {
    MyDebug::LogError(runtime::Format("UIPopup_StanceTooltip : no stance row {0} or its passive skill at level 1",
                                      {stanceIndex}));
    // Leaves before the object is activated; by now Init has already hidden the image and emptied
    // the info and option texts.
    return;
  }

  engine::RectTransform* rect = _tooltipRect.Get();
  const size_t count = args_ ? args_->size() : 0;
  engine::Vector3 world;
  engine::Vector2 screen;
  if (rect && count == 3) {
    eAlignmentType alignment{};
    // The alignment is applied before the position, so the position has the last word on where the
    // rectangle stands. An alignment that can't be read leaves the pivot of the opening before.
    if (TryGetAlignment((*args_)[1], alignment)) SetAlignment(alignment);
    if ((*args_)[2].TryGet(world)) rect->transform()->SetPosition(world);
  } else if (rect && count == 2) {
    // A 2-D value is a screen point and is converted through the canvas camera, or with a null
    // camera when there is no canvas. If the conversion fails the rectangle stays where it was.
    if ((*args_)[1].TryGet(screen)) {
      engine::Vector3 point;
      engine::Canvas* canvas = Canvas();
      if (engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(Rect(), screen,
                                                                          canvas ? canvas->worldCamera() : nullptr, point)) {
        rect->transform()->SetPosition(point);
      }
    } else if ((*args_)[1].TryGet(world)) {
      rect->transform()->SetPosition(world);
    }
  }

  CachedGameObject()->SetActive(true);
  SetTextOf(_txtStanceName, TM::GetLocalizeString(stance->STANCE_NAME_STRKEY));
  SetTextOf(_txtStanceInfo, TM::GetLocalizeString(stance->STANCE_DESC_STRKEY));
  const std::vector<std::string> lines = StanceOptionLines(*stance, *passive);
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    // The break goes in front of every line but the first, so three lines give two breaks and an
    // empty list gives an empty text.
    if (i) text += "\n";
    text += lines[i];
  }
  SetTextOf(_txtStanceOption, std::move(text));
  if (Arvelin::UITextTMP* option = _txtStanceOption.Get()) option->gameObject()->SetActive(true);
  SetTextOf(_txtRequireCharLv, StanceObtainCondition(*stance));

  // Stops the icon load of an earlier opening, which could otherwise finish late and put the wrong
  // stance's icon here.
  StopAllRoutines();
  engine::Ref<UIPopup_StanceTooltip> self(this);
  StartRoutine(AssetManager::LoadStanceIcon(stanceIndex, [self](engine::Sprite* sprite) {
    if (!self) return;
    if (Arvelin::UIImage* image = self->_imgStance.Get()) {
      image->gameObject()->SetActive(true);
      image->SetSprite(sprite);
    }
    if (InsideTransform* inside = self->_insideTransform.Get()) inside->ResetTransform();
  }));
}

}  // namespace VORN
