/*
 * Asks for a new name for a deck or a family ability preset and passes it to the caller's
 * callback. While the text changes it is cut to the maximum length; the full check, with the
 * minimum and the forbidden texts, waits for the OK button. A refused name shows a message and
 * leaves the window open, and an accepted one runs the callback and then closes it. Lengths are
 * counted in UTF-16 units throughout, though the text itself is UTF-8.
 */
#include "ui/screens/character/team/UIPopup_NameSetting.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/BaseUIManager.h"
#include "runtime/Text.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "tables/TableManager.h"
#include "tables/gen/cBadWordNameTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UITemplates.h"
#include "ui/framework/UITextTMPEx.h"

namespace VORN {

namespace name_setting_types {
VORN_REGISTER_TYPE(UIPopup_NameSetting)
}  // namespace name_setting_types

namespace {

// Gives 0 when the table is not there or has no such key. As a minimum length, 0 turns the lower
// limit off.
int32_t NameValue(std::string_view key) {
  const cSystemValueTable* t = TableManager::systemValueTable();
  return t ? t->TryGetInt32(key, 0) : 0;
}

}  // namespace

// Cuts by UTF-16 units, and a negative limit counts as 0. Two letters and one emoji make 4 units;
// with limit 3 the cut would fall inside the emoji's pair, so it moves back to 2 and only the
// letters remain.
std::string UIPopup_NameSetting::TrimToLimit(std::string_view text, int32_t limit) {
  std::u16string units = runtime::Utf8ToUtf16(text);
  if (limit < 0) limit = 0;
  if (units.size() <= static_cast<size_t>(limit)) return std::string(text);
  size_t cut = static_cast<size_t>(limit);
  // Never between the two halves of a pair.
  if (cut > 0 && units[cut - 1] >= 0xD800 && units[cut - 1] <= 0xDBFF) --cut;
  units.resize(cut);
  return runtime::Utf16ToUtf8(units);
}

// Gives nullopt for an acceptable name. Length is tested first, and that refusal carries both
// limits for the message; the content refusal has only a key.
std::optional<UIPopup_NameSetting::Refusal> UIPopup_NameSetting::ValidateName(std::string_view name, eType type) {
  const auto length = static_cast<int64_t>(runtime::Utf16Length(name));
  const int32_t minimum = NameValue("NICKNAME_MIN_LENGTH");
  // The maximum depends on the text itself, so it is asked for with this very name.
  const int32_t maximum = Utils::GetMaxNameLength(name);
  if (length > maximum || length < minimum)
    return Refusal{type == eType::FamilyAbilityName ? "ERRMSG_TEXT_LENGTH_FAIL_CONDITION_PRESET"
                                                    : "ERRMSG_TEXT_LENGTH_FAIL_CONDITION",
                   minimum, maximum, true};
  auto* badWords = TableManager::badWordNameTable();
  // The test for an empty name matters when the minimum length is 0, as such a name passes the
  // length check. Without a bad word table that one test is skipped.
  if (Utils::IsIncludeSpecialCharacter(name) || name.empty() || (badWords && badWords->DetectBadWordFromName(std::string(name))))
    return Refusal{"ERRMSG_NOT_USE_TEXT"};
  return std::nullopt;
}

void UIPopup_NameSetting::DeclareFields(engine::WidgetFields<UIPopup_NameSetting>& f) {
  using P = UIPopup_NameSetting;
  f.Field("_title", &P::_title);
  f.Field("_btnCancel", &P::_btnCancel);
  f.Field("_btnOk", &P::_btnOk);
  f.Field("_txtInputFieldPlaceHolder", &P::_txtInputFieldPlaceHolder);
  f.Field("_inpteamSetName", &P::_inpteamSetName);
}

void UIPopup_NameSetting::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_NameSetting> self(this);
  if (_btnCancel) _btnCancel->onClick().AddListener([] { Arvelin::BaseUIManager::CloseWindow<UIPopup_NameSetting>(false); });
  if (_btnOk)
    _btnOk->onClick().AddListener([self] {
      if (self) self->OnClickOk();
    });
  if (_inpteamSetName)
    _inpteamSetName->onValueChanged().AddListener([self](const std::string& text) {
      if (self) self->OnTextChanged(text);
    });
}

VORN_OPEN_SHAPE(UIPopup_NameSetting, Opt<eType>, Opt<Apply>)
void UIPopup_NameSetting::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  _type = Extensions::ParameterAt<eType>(args_, 0);
  _applyAction = Extensions::ParameterAt<Apply>(args_, 1);
  // Clears what was typed the last time the window was open.
  if (_inpteamSetName) _inpteamSetName->SetText("");
  // Every type other than DeckName gets the family ability texts.
  const bool deck = _type == eType::DeckName;
  if (_txtInputFieldPlaceHolder)
    _txtInputFieldPlaceHolder->SetText(TableManager::GetLocalizeString(
        deck ? "UI_TEAMSETTING_MANAGEMENT_NAME_INPUT_TEXT" : "UI_FAMILY_ABILITY_PRESET_NAME_INPUT_TEXT"));
  if (_title)
    _title->SetStringKey(deck ? "UI_TEAMSETTING_MANAGEMENT_NAME_CHANGE" : "UI_FAMILY_ABILITY_PRESET_NAME_CHANGE_TITLE");
}

void UIPopup_NameSetting::OnTextChanged(const std::string& text) {
  auto* field = _inpteamSetName.Get();
  if (!field) return;
  // Worked out anew for each text, because the limit can change with what has been typed.
  const int32_t limit = Utils::GetMaxNameLength(text);
  field->SetCharacterLimit(limit);
  // Written back only when the text is too long, so text within the limit is not touched while
  // typing.
  if (static_cast<int64_t>(runtime::Utf16Length(text)) > limit) field->SetText(TrimToLimit(text, limit));
}

void UIPopup_NameSetting::OnClickOk() {
  const std::string name = _inpteamSetName ? _inpteamSetName->text() : std::string();
  // The maximum is checked again here together with the rest, so the result does not depend on the
  // trimming during input.
  if (const auto refusal = ValidateName(name, _type)) {
    if (refusal->lengthFault) {
      Utils::OpenMsg(refusal->key, {refusal->minLength, refusal->maxLength});
    } else {
      Utils::OpenMsg(refusal->key);
    }
    return;
  }
  // The local copy keeps the function alive during the call, even if it reopens this window and
  // sets another action.
  if (auto apply = _applyAction) apply(name);
  Arvelin::BaseUIManager::CloseWindow<UIPopup_NameSetting>(false);
}

void RegisterNameSettingTemplate() {
  RegisterWindowTemplate<UIPopup_NameSetting>([](engine::TemplateContext&, UIPopup_NameSetting& p) {
    // The labels show; the field and the two buttons take the taps.
    for (engine::Graphic* g : std::initializer_list<engine::Graphic*>{p._title.Get(), p._txtInputFieldPlaceHolder.Get()})
      if (g) {
        // Labels must not catch taps meant for the controls.
        g->SetRaycastTarget(false);
        engine::EnsureRectTransform(g->gameObject())->SetAnchoredPosition({0, 150});
      }
    int i = 0;
    for (engine::Component* c : std::initializer_list<engine::Component*>{p._inpteamSetName.Get(), p._btnOk.Get(),
                                                                          p._btnCancel.Get()})
      if (auto* rt = c ? engine::EnsureRectTransform(c->gameObject()) : nullptr) {
        rt->SetSizeDelta({200, 40});
        // The field, OK and cancel stand at y 60, 0 and -60. Here i grows only for a widget that
        // exists, so a missing one leaves no gap.
        rt->SetAnchoredPosition({0, 60.0f - 60.0f * static_cast<float>(i++)});
      }
  });
}

}  // namespace VORN
