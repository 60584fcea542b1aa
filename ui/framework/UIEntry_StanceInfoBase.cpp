/*
 * Shows a stance in two ways, both starting from the stance row whose index is the first argument.
 * The info panel writes its texts at once and lets the icon follow, while the tooltip stays at
 * zero scale until its icon routine answers. They deal with a late icon differently: the panel
 * compares a generation number, and the tooltip stops the earlier routine through its handle. A
 * missing row is logged in both, and the code stops or hides the labels it would have filled.
 */
#include "ui/framework/UIEntry_StanceInfoBase.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "shell/AssetManager.h"
#include "shell/Extensions.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicStatus.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "ui/framework/UIManagerSprites.h"

namespace VORN {

namespace {

using TM = TableManager;

// Keeps the first match in the order ForEachRow visits the rows and ignores later ones with the
// same stance. The walk does not stop early. Returns null when nothing matches.
std::shared_ptr<tbl::cCharacterBasicStatus_Record> FirstStanceStatusRow(int64_t stanceIndex) {
  std::shared_ptr<tbl::cCharacterBasicStatus_Record> found;
  detail::ForEachRow(TM::characterBasicStatus(), [&](const auto& row) {
    if (!found && row && row->STANCE_INDEX == stanceIndex) found = row;
  });
  return found;
}

}  // namespace

VORN_REGISTER_TYPE(UIEntry_StanceInfoBase)
VORN_REGISTER_TYPE(UIEntry_StanceTooltip)

void UIEntry_StanceInfoBase::DeclareFields(engine::WidgetFields<UIEntry_StanceInfoBase>& f) {
  using P = UIEntry_StanceInfoBase;
  f.Field("_imgStanceIcon", &P::_imgStanceIcon);
  f.Field("_txtStanceName", &P::_txtStanceName);
  f.Field("_txtStanceDesc", &P::_txtStanceDesc);
  f.Field("_txtStanceAtk", &P::_txtStanceAtk);
  f.Field("_txtStanceDef", &P::_txtStanceDef);
  f.Field("_txtStanceAtkRange", &P::_txtStanceAtkRange);
  f.Field("_txtStanceSupportAbility", &P::_txtStanceSupportAbility);
  f.Field("_txtStanceEnemyCCability", &P::_txtStanceEnemyCCability);
}

void UIEntry_StanceInfoBase::Setup(const engine::AnyArgs& args_) {
  int index = 0;
  const int64_t stanceIndex = Extensions::ParseParameter<int64_t>(args_, index, 0);
  auto stance = detail::Row(TM::stanceBasicTable(), stanceIndex);
  if (!stance) {
    MyDebug::LogError(runtime::Format("UIEntry_StanceInfoBase : no stance row {0}", {stanceIndex}));
    CachedGameObject()->SetActive(false);
    return;
  }
  // Undoes the hiding done by an earlier set-up whose stance row was missing.
  CachedGameObject()->SetActive(true);
  engine::Ref<UIEntry_StanceInfoBase> self(this);
  // Raised before the load starts, so the new callback carries the current number. If set-up 1 is
  // answered after set-up 2 has begun, its 1 no longer equals 2 and the sprite is dropped.
  const uint64_t generation = ++_iconGeneration;
  UIManagerSprites::LoadStanceIcon(stanceIndex, [self, generation](engine::Sprite* sprite) {
    if (!self || self->_iconGeneration != generation) return;
    if (Arvelin::UIImage* image = self->_imgStanceIcon.Get()) image->SetSprite(sprite);
  });
  SetTextOf(_txtStanceName, TM::GetLocalizeString(stance->STANCE_NAME_STRKEY));
  SetTextOf(_txtStanceDesc, TM::GetLocalizeString(stance->STANCE_DESC_STRKEY));

  // Each entry pairs a label with its string key, and the position must match the rating at the
  // same place in ratings below. A new rating has to be added to both arrays.
  const std::pair<const engine::Ref<Arvelin::UITextTMP>*, const std::string*> labels[] = {
      {&_txtStanceAtk, &BASICATK},
      {&_txtStanceDef, &BASICDEF},
      {&_txtStanceAtkRange, &BASICATKRANGE},
      {&_txtStanceSupportAbility, &BASICSUPPORTAB},
      {&_txtStanceEnemyCCability, &BASICCCAB}};
  auto status = FirstStanceStatusRow(stanceIndex);
  if (!status) MyDebug::LogError(runtime::Format("UIEntry_StanceInfoBase : no status row for stance {0}", {stanceIndex}));
  // The zeros merely keep the array valid without a status row; the loop hides the labels then and
  // writes no text.
  const int32_t ratings[] = {status ? status->BASIC_ATK : 0, status ? status->BASIC_DEF : 0,
                             status ? status->BASIC_ATKRANGE : 0, status ? status->BASIC_SUPPORTABILITY : 0,
                             status ? status->BASIC_ENEMYCCABILITY : 0};
  for (size_t i = 0; i < std::size(labels); ++i) {
    // Also switches the labels back on after a stance that had no status row.
    SetActiveOf(*labels[i].first, status != nullptr);
    if (status) SetTextOf(*labels[i].first, runtime::Format("{0} : {1}", {TM::GetLocalizeString(*labels[i].second), ratings[i]}));
  }
}

void UIEntry_StanceTooltip::DeclareFields(engine::WidgetFields<UIEntry_StanceTooltip>& f) {
  using P = UIEntry_StanceTooltip;
  f.Field("_imgStance", &P::_imgStance);
  f.Field("_txtStanceName", &P::_txtStanceName);
  f.Field("_txtStanceInfo", &P::_txtStanceInfo);
  f.Field("_txtStanceOptions", &P::_txtStanceOptions);
}

void UIEntry_StanceTooltip::Init() {
  // The earlier icon routine is stopped first, since its callback would bring the tooltip back to
  // full scale with the old stance's sprite.
  StopRoutine(_iconLoad);
  SetActiveOf(_imgStance, false);
  SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
  SetTextOf(_txtStanceInfo, {});
  for (const auto& label : _txtStanceOptions) SetTextOf(label, {});
}

void UIEntry_StanceTooltip::SetAlignment(eAlignmentType alignment) { SetAlignmentPivot(Rect(), alignment); }

void UIEntry_StanceTooltip::Setup(const engine::AnyArgs& args_) {
  // Runs before the lookup, so the early return below leaves the tooltip at zero scale.
  Init();
  int index = 0;
  const int64_t stanceIndex = Extensions::ParseParameter<int64_t>(args_, index, 0);
  auto stance = detail::Row(TM::stanceBasicTable(), stanceIndex);
  // The abilities are read from the passive skill's row at level 1. A missing stance also gives
  // null here, so one test covers both cases.
  auto passive = stance ? detail::Row(TM::skillLevelTable(), stance->PASSIVE_SKILL_INDEX, int64_t{1}) : nullptr;
  if (!passive) {
    MyDebug::LogError(runtime::Format("UIEntry_StanceTooltip : no stance row {0} or its passive skill at level 1",
                                      {stanceIndex}));
    return;
  }
  CachedGameObject()->SetActive(true);
  SetTextOf(_txtStanceName, TM::GetLocalizeString(stance->STANCE_NAME_STRKEY));
  SetTextOf(_txtStanceInfo, TM::GetLocalizeString(stance->STANCE_DESC_STRKEY));
  const auto pairs = StancePassivePairs(*passive);
  for (size_t k = 0; k < _txtStanceOptions.size(); ++k) {
    // The loop runs over the labels, not the pairs: with two pairs, the labels from the third on
    // are emptied, and pairs beyond the last label are not shown.
    SetTextOf(_txtStanceOptions[k], k < pairs.size() ? StancePassiveText(pairs[k]) : std::string());
  }
  engine::Ref<UIEntry_StanceTooltip> self(this);
  // The handle is kept so that the next Init can stop this load.
  _iconLoad = StartRoutine(AssetManager::LoadStanceIcon(stanceIndex, [self](engine::Sprite* sprite) {
    if (!self) return;
    if (Arvelin::UIImage* image = self->_imgStance.Get()) {
      image->gameObject()->SetActive(true);
      image->SetSprite(sprite);
    }
    // Outside the image test, so the tooltip appears even when it has no image part.
    self->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
  }));
}

}  // namespace VORN
