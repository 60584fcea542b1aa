#pragma once
// Texts shared by the skill and stance panels and the character popup: the
// stance's passive abilities, its basic-attack lines and the condition to
// obtain it, built from the stance's rows. Formats come from the string
// table and may be malformed: a bad one is logged and shown unformatted.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "framework/UIWidgets.h"
#include "runtime/Format.h"
#include "tables/gen/TableForward.h"

namespace VORN {

// A label's text and a widget's object, when the widget exists.
inline void SetTextOf(const engine::Ref<Arvelin::UITextTMP>& label, std::string text) {
  if (Arvelin::UITextTMP* l = label.Get()) l->SetText(std::move(text));
}
template <class W>
void SetActiveOf(const engine::Ref<W>& widget, bool active) {
  if (W* w = widget.Get()) w->gameObject()->SetActive(active);
}

// Plain decimal text of a number; a float in its shortest round-trip form.
std::string ShortestText(float value);

// The format with the arguments in, or the format itself (logged) when it
// does not accept them.
std::string FormatOrLog(std::string_view format, std::initializer_list<runtime::FormatArg> args);

// One passive ability of a stance: the ability and its value at level 1.
struct sStancePassivePair {
  int64_t abilityIndex = 0;
  float value = 0.0f;
};
constexpr size_t kStancePassiveCount = 5;

// The five pairs of the passive skill's level row; a missing value row
// leaves its pair (0, 0).
std::array<sStancePassivePair, kStancePassiveCount> StancePassivePairs(const tbl::cSkillLevelTable_Record& passiveLevel);
// The pair's line, or empty when the pair is not shown (index 0 or no ability row).
std::string StancePassiveText(const sStancePassivePair& pair);

// The stance's description lines, in order: attack form, one per shown
// passive pair, normal-hit damage, hit counts, attack speed. Lines whose
// rows are missing are left out.
std::vector<std::string> StanceOptionLines(const tbl::cStanceBasicTable_Record& stance,
                                           const tbl::cSkillLevelTable_Record& passiveLevel);

// The condition to obtain the stance: its tier level, else the item that
// grants it (the second item first), else empty.
std::string StanceObtainCondition(const tbl::cStanceBasicTable_Record& stance);

}  // namespace VORN
