/*
 * Shows a battle-power change and then the changed stats in pages, after which the window closes
 * itself. Open clears what an earlier opening left and starts a routine that waits for pending
 * stat changes before LayOut reads the arguments. LayOut fills the power line and picks either
 * ShowPages or a short timed close. The routines share the stat lines and _detailStatusValues,
 * which ShowPages empties page by page, so ResetView must stop the old routines before new ones
 * start.
 */
#include "ui/screens/character/growth/UISystem_CharacterPowerUpgrade.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "messages/common/Enums_generated.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "shell/Extensions.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"

namespace VORN {

namespace growth_power_types {
VORN_REGISTER_TYPE(UISystem_CharacterPowerUpgrade)
}  // namespace growth_power_types

namespace {

const engine::Quaternion kTurned = engine::Quaternion::Euler(0, 0, 180);

void ShowLine(const UISystem_CharacterPowerUpgrade::sDetailStatus& line, bool shown) {
  if (line._go) line._go->SetActive(shown);
}

}  // namespace

void UISystem_CharacterPowerUpgrade::DeclareFields(engine::WidgetFields<UISystem_CharacterPowerUpgrade>& f) {
  using W = UISystem_CharacterPowerUpgrade;
  f.Field("_content", &W::_content);
  f.Field("_content/_animation", &W::_animation);
  f.Field("_content/_preBattlePower", &W::_preBattlePower);
  f.Field("_content/_addBattlePower", &W::_addBattlePower);
  f.Field("_content/_icon", &W::_icon);
  f.Field("_content/_layoutGroup", &W::_layoutGroup);
}

// Builds the key from the enum name. A name ending in "_IN" with a value of -2 gives a key ending
// in "_DE"; with a value of 2 it stays as it is. The search resumes behind each replacement, so it
// moves forward through the name and ends.
std::string UISystem_CharacterPowerUpgrade::StatLineKey(int32_t abilityType, float value) {
  std::string name = EnumNameeNetAbilityType(static_cast<eNetAbilityType>(abilityType));
  // An undefined value prints as its number.
  if (name.empty()) name = std::to_string(abilityType);
  if (value <= 0.0f) {
    for (size_t at = name.find("_IN"); at != std::string::npos; at = name.find("_IN", at + 3)) name.replace(at, 3, "_DE");
  }
  return "UI_REIN_ENCH_ABILITY_" + name;
}

void UISystem_CharacterPowerUpgrade::ResetView() {
  // Stops first, so that a routine from an earlier opening can neither show lines again nor close
  // the window under the new content.
  StopAllRoutines();
  if (_content) _content->gameObject()->SetActive(false);
  for (const auto& line : _detailStatus) ShowLine(line, false);
}

VORN_OPEN_SHAPE(UISystem_CharacterPowerUpgrade, Opt<int32_t>, Opt<int32_t>, Opt<std::shared_ptr<StatChanges>>)
void UISystem_CharacterPowerUpgrade::Open(engine::AnyArgs args_) {
  // Passed on without a move, because the same arguments are still needed for the routine below.
  UISystem::Open(args_);
  gameObject()->SetActive(true);
  ResetView();
  // Has to follow ResetView, which would otherwise stop this routine as well.
  StartRoutine(OpenWhenSettled(std::move(args_)));
}

// Checks the flag every half second. The window is already active meanwhile, but its content stays
// hidden until LayOut. Without a DataManager there is nothing to wait for and the layout follows
// at once.
engine::Routine UISystem_CharacterPowerUpgrade::OpenWhenSettled(engine::AnyArgs args) {
  // A refine result still pending changes the stats once more: wait for it.
  while (DataManager* dm = DataManager::inst()) {
    if (!dm->IsWaitChangeCharStat) break;
    co_await engine::WaitForSeconds{kRefineWait};
  }
  LayOut(args);
}

void UISystem_CharacterPowerUpgrade::LayOut(const engine::AnyArgs& args) {
  int index = 0;
  const int32_t before = Extensions::ParseParameter<int32_t>(args, index, 0);
  const int32_t after = Extensions::ParseParameter<int32_t>(args, index, 0);
  const auto changes = Extensions::ParseParameter<std::shared_ptr<StatChanges>>(args, index, nullptr);
  _detailStatusValues = changes ? *changes : StatChanges{};
  if (_content) _content->gameObject()->SetActive(true);
  // With equal powers the window closes without showing anything, even if changed stats were
  // passed.
  if (before == after) {
    CloseSelf();
    return;
  }
  if (_preBattlePower) _preBattlePower->SetText(runtime::Format("{0:N0}", {before}));
  const bool up = after > before;
  // Taken in 64 bits, so two far-apart int32 values cannot overflow. The difference is never
  // negative here; the format supplies the sign. 12000 to 12500 gives a green "+500", the reverse
  // a red "-500".
  const int64_t diff = up ? int64_t{after} - before : int64_t{before} - after;
  if (_addBattlePower)
    _addBattlePower->SetText(runtime::Format(up ? "<color=green>+{0:N0}</color>" : "<color=red>-{0:N0}</color>", {diff}));
  if (_icon) {
    _icon->SetColor(up ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1));
    _icon->transform()->SetLocalRotation(up ? engine::Quaternion::identity() : kTurned);
  }
  // The new texts may differ in width, so the layout is rebuilt now, before the animation starts,
  // and not at a later layout pass.
  if (_layoutGroup) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_layoutGroup.Get());
  if (_animation) _animation->Play();
  StartRoutine(_detailStatusValues.Count() > 0 ? ShowPages() : CloseAfter(kPowerOnlyTime));
}

// Shows as many stats as there are lines, removes them from the map and goes on with the rest.
// Five changes on three lines make a page of three and a page of two. Each page takes 0.5 s of
// gaps and 2 s of reading, so the window closes after about 5 s.
engine::Routine UISystem_CharacterPowerUpgrade::ShowPages() {
  const size_t lines = _detailStatus.size();
  // Without lines no page could take a stat out of the map, and the loop below would not end.
  if (lines == 0) {
    co_await engine::WaitForSeconds{kPageTime};
    CloseSelf();
    co_return;
  }
  while (_detailStatusValues.Count() > 0) {
    std::vector<int32_t> shown;
    // The walk pauses between entries, so the map must not change until it is over. Shown keys are
    // therefore collected and removed after the loop, and LayOut replaces the map only once
    // ResetView has stopped this routine.
    for (const auto& [type, value] : _detailStatusValues) {
      if (shown.size() >= lines) break;
      const auto& line = _detailStatus[shown.size()];
      ShowLine(line, true);
      if (line._status) line._status->SetText(TableManager::GetLocalizeString(StatLineKey(type, value)));
      if (line._value) line._value->SetText(runtime::Format("{0:N1}", {value}));
      if (line._icon) line._icon->SetLocalRotation(value > 0.0f ? engine::Quaternion::identity() : kTurned);
      shown.push_back(type);
      if (shown.size() < lines) co_await engine::WaitForSeconds{kEntryGap};
    }
    for (int32_t type : shown) _detailStatusValues.Remove(type);
    co_await engine::WaitForSeconds{kPageTime};
    // Leaves before the lines are hidden, so the last page stays in view until the window closes.
    if (_detailStatusValues.Count() == 0) break;
    for (const auto& line : _detailStatus) ShowLine(line, false);
  }
  CloseSelf();
}

engine::Routine UISystem_CharacterPowerUpgrade::CloseAfter(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  CloseSelf();
}

// The last step on each path that calls it: Close runs ResetView, which stops the window's
// routines, so no work should be placed after this call.
void UISystem_CharacterPowerUpgrade::CloseSelf() {
  UIManager::CloseWindow<UISystem_CharacterPowerUpgrade>(false);
}

void UISystem_CharacterPowerUpgrade::Close(engine::AnyArgs args_) {
  UISystem::Close(std::move(args_));
  ResetView();
  gameObject()->SetActive(false);
}

void RegisterCharacterPowerUpgradeTemplate() {
  RegisterWindowTemplate<UISystem_CharacterPowerUpgrade>([](engine::TemplateContext& t, UISystem_CharacterPowerUpgrade& w) {
    const int lines = t.Value("lines", 3);
    for (int i = 0; i < lines; ++i) {
      const std::string path = "_content/_detailStatus/" + std::to_string(i);
      UISystem_CharacterPowerUpgrade::sDetailStatus line;
      line._go = t.Child(path);
      line._status = t.Widget<Arvelin::UITextTMP>(path + "/_status");
      line._value = t.Widget<Arvelin::UITextTMP>(path + "/_value");
      line._icon = t.Child(path + "/_icon")->transform();
      line._go->SetActive(false);
      // ShowPages fills the lines in this order, from index 0 up.
      w._detailStatus.push_back(std::move(line));
    }
    // A passing notice of the new battle power: taps reach what lies beneath.
    LetTapsThroughMarks(w.transform());
  });
}

}  // namespace VORN
