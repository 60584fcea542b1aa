/*
 * Implements five widgets that work independently of each other. The number pad keeps the typed
 * text and a numeric total side by side: its keys change both, and Update copies the total to the
 * label. The filter row and the always-clickable button attach their listeners in Awake and report
 * through a callback or a stream. The entry switcher hands arguments to child entries, and the
 * link label opens a link only if it passes a host list that all labels share.
 */
#include "ui/framework/UISmallWidgets.h"

#include <charconv>
#include <limits>

#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLinks.h"
#include "framework/Extensions.h"
#include "framework/ExtensionsUI.h"
#include "runtime/Format.h"
#include "shell/Utils.h"
#include "tables/TableManager.h"

namespace VORN {

namespace {

// Gives null both for a missing list and for one that is too short, so callers may leave out
// trailing arguments.
const engine::Any* WidgetArg(const engine::AnyArgs& args, size_t i) {
  return args && i < args->size() ? &(*args)[i] : nullptr;
}

// Empty until SetAllowedHosts fills it, and until then IsAllowedLink refuses every link.
std::vector<std::string>& AllowedHosts() {
  static std::vector<std::string> hosts;
  return hosts;
}

}  // namespace

namespace small_widget_types {
VORN_REGISTER_TYPE(UISlot_Commom_Calculator)
VORN_REGISTER_TYPE(UISlot_FilterOptionItem)
VORN_REGISTER_TYPE(UIAlwaysClickableButton)
VORN_REGISTER_TYPE(UIEntry_Switcher)
VORN_REGISTER_TYPE(UITextTMProHyperLink)
}  // namespace small_widget_types

// ---- Number pad.

int64_t UISlot_Commom_Calculator::Number(const std::string& digits) {
  if (digits.empty()) return 0;
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // On overflow from_chars leaves the value untouched, which would read as 0. The largest number
  // instead exceeds any _maxNum, so CalculatorOutPut takes the digit back.
  if (ec == std::errc::result_out_of_range) return std::numeric_limits<int64_t>::max();
  // The whole text must be a number: "12x" gives 0, not 12.
  return ec == std::errc() && end == digits.data() + digits.size() ? value : 0;
}

void UISlot_Commom_Calculator::Awake() {
  Arvelin::UISlot::Awake();
  _totalCount.SetValue(0);
  engine::Ref<UISlot_Commom_Calculator> self(this);
  for (size_t i = 0; i < _numListBTN.size(); ++i) {
    if (!_numListBTN[i]) continue;
    // A button's position in the list is its digit, so the list must run from 0 to 9. An empty
    // entry is skipped but still uses up its position.
    const int digit = static_cast<int>(i);
    _numListBTN[i]->onClick().AddListener([self, digit] {
      if (self) self->CalculatorOutPut(digit);
    });
  }
  const auto bind = [&self](Arvelin::UIButton* b, void (UISlot_Commom_Calculator::*fn)()) {
    if (b) b->onClick().AddListener([self, fn] {
      if (self) (self.Get()->*fn)();
    });
  };
  bind(_plusBTN.Get(), &UISlot_Commom_Calculator::OnPlus);
  bind(_minusBTN.Get(), &UISlot_Commom_Calculator::OnMinus);
  bind(_resetBTN.Get(), &UISlot_Commom_Calculator::OnReset);
  bind(_delBTN.Get(), &UISlot_Commom_Calculator::OnDelete);
}

void UISlot_Commom_Calculator::Update() {
  // Watched every frame: the label follows each change of the total.
  if (_shownTotal == _totalCount.Value()) return;
  // The shown total starts at -1, which no key has produced at that point, so the first Update
  // writes the label even for 0.
  _shownTotal = _totalCount.Value();
  if (_valueTMP) _valueTMP->SetText(std::to_string(_shownTotal));
}

void UISlot_Commom_Calculator::Setup(const engine::AnyArgs&) {
  _stringbuilder.clear();
  _totalCount.SetValue(0);
}

void UISlot_Commom_Calculator::CalculatorOutPut(int digit) {
  // Expects a digit from 0 to 9. With a limit of 100, typing 1, 2, 5 makes "125", which is over,
  // so OnDelete leaves "12" and a total of 12.
  _stringbuilder += static_cast<char>('0' + digit);
  _totalCount.SetValue(Number(_stringbuilder));
  // Past the limit: the pad takes the digit back as the delete key does.
  if (_totalCount.Value() > _maxNum) OnDelete();
}

void UISlot_Commom_Calculator::OnPlus() {
  _stringbuilder.clear();
  if (_totalCount.Value() < _maxNum) _totalCount.SetValue(_totalCount.Value() + 1);
  // The text is rebuilt from the total so that digits typed next continue it: 4 becomes "5", and a
  // typed 3 then makes 53.
  _stringbuilder = std::to_string(_totalCount.Value());
}

void UISlot_Commom_Calculator::OnMinus() {
  _stringbuilder.clear();
  // At the minimum the total becomes 0 and the text stays empty. With the default minimum of 0
  // this stops the count from going negative.
  if (_totalCount.Value() == _minNum) {
    _totalCount.SetValue(0);
    return;
  }
  _totalCount.SetValue(_totalCount.Value() - 1);
  _stringbuilder = std::to_string(_totalCount.Value());
}

void UISlot_Commom_Calculator::OnReset() {
  _totalCount.SetValue(0);
  // The leading zero does no harm: a 7 typed next makes "07", which still reads as 7.
  _stringbuilder = "0";
}

void UISlot_Commom_Calculator::OnDelete() {
  // Guards pop_back, which is undefined on an empty string. Deleting the last digit leaves an
  // empty text, which Number reads as 0.
  if (_stringbuilder.empty()) {
    _totalCount.SetValue(0);
    return;
  }
  _stringbuilder.pop_back();
  _totalCount.SetValue(Number(_stringbuilder));
}

// ---- Filter row.

void UISlot_FilterOptionItem::Awake() {
  Arvelin::UISlot::Awake();
  if (!_tglBtn) _tglBtn = GetComponent<Arvelin::UIToggle>();
  if (!_tglBtn) return;
  engine::Ref<UISlot_FilterOptionItem> self(this);
  // Leaves the row's handler as the only one; listeners added in code before this Awake are lost.
  // The handler reads the members when it fires, so Setup can change them later.
  _tglBtn->onValueChanged().RemoveAllListeners();
  _tglBtn->onValueChanged().AddListener([self](bool on) {
    if (self && self->_onClickFunc) self->_onClickFunc(self->_slotIdx, self->_tglType, on);
  });
}

void UISlot_FilterOptionItem::Setup(const engine::AnyArgs& args_) {
  // A missing index or type keeps its earlier value, while a missing state means off and a missing
  // action means none.
  if (const engine::Any* a = WidgetArg(args_, 0)) a->TryGet(_slotIdx);
  if (const engine::Any* a = WidgetArg(args_, 1)) a->TryGet(_tglType);
  bool state = false;
  if (const engine::Any* a = WidgetArg(args_, 2)) a->TryGet(state);
  _onClickFunc = nullptr;
  if (const engine::Any* a = WidgetArg(args_, 3)) a->TryGet(_onClickFunc);
  // Set silently, because a notification would run the action just stored as if the player had
  // switched the row.
  if (_tglBtn) _tglBtn->SetIsOnWithoutNotify(state);
  if (!_txtName) return;
  if (_tglType == eNetAbilityType::NONE) {
    _txtName->SetText(TableManager::GetLocalizeString("UI_STRING_CHECKBTN_ALL"));
    Arvelin::Extensions::SetColor(_txtName.Get(), 200, 175, 125, 255);
  } else {
    _txtName->SetText(TableManager::GetLocalizeString(
        runtime::Format("UI_REIN_ENCH_ABILITY_{0}", {std::string(EnumNameeNetAbilityType(_tglType))})));
    // Set explicitly, since a label that earlier showed the NONE row would otherwise keep its
    // tint.
    _txtName->SetColor({1, 1, 1, 1});
  }
}

// ---- Always-clickable button.

std::string UIAlwaysClickableButton::ErrorString() const { return TableManager::GetLocalizeString(_messageStringKey); }

void UIAlwaysClickableButton::SetUsable(bool usable) {
  _isUsable = usable;
  UpdateLook();
}

void UIAlwaysClickableButton::UpdateLook() {
  // Only the look follows the flag. The button's own interaction is left alone, so a tap still
  // arrives and can explain the refusal.
  if (engine::Animator* animator = GetComponent<engine::Animator>()) animator->SetEnabled(_isUsable);
  if (_imgEnable) _imgEnable->gameObject()->SetActive(_isUsable);
  if (_imgDisable) _imgDisable->gameObject()->SetActive(!_isUsable);
}

void UIAlwaysClickableButton::Awake() {
  Arvelin::UIButton::Awake();
  UpdateLook();
  engine::Ref<UIAlwaysClickableButton> self(this);
  onClick().AddListener([self] {
    if (self) self->OnClickBtn();
  });
}

void UIAlwaysClickableButton::OnClickBtn() {
  // The message strip shows the key's localised text.
  if (!_isUsable) Utils::OpenMsg(_messageStringKey);
  // Sent for refused clicks too, with false, so subscribers must check the value before they act.
  _subjectOnClick.OnNext(_isUsable);
}

// ---- Entry switcher.

void UIEntry_Switcher::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->empty()) return;
  for (size_t i = 0; i < _entrys.size() && i < args_->size(); ++i) {
    if ((*args_)[i].IsNull() || !_entrys[i]) continue;
    // Each entry gets its own argument, wrapped as a list of one. Null arguments skip their entry,
    // and surplus arguments or entries are ignored.
    _entrys[i]->Setup(engine::AnyList{(*args_)[i]});
  }
}

void UIEntry_Switcher::SetActiveEntry(int index, engine::AnyArgs args_) {
  // A bad index changes nothing, so the entry on show stays. The sign is tested first because the
  // cast would turn a negative index into a huge one.
  if (index < 0 || static_cast<size_t>(index) >= _entrys.size()) return;
  for (size_t i = 0; i < _entrys.size(); ++i) {
    Arvelin::UIEntry* entry = _entrys[i].Get();
    if (!entry) continue;
    const bool chosen = i == static_cast<size_t>(index);
    entry->gameObject()->SetActive(chosen);
    // Unlike Setup, this passes the entire list to the one chosen entry, after making it active.
    if (chosen) entry->Setup(args_);
  }
}

// ---- Links.

void UITextTMProHyperLink::SetAllowedHosts(std::vector<std::string> hosts) { AllowedHosts() = std::move(hosts); }

bool UITextTMProHyperLink::IsAllowedLink(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  // The scheme must match exactly, in lower case; the host comparison below ignores case.
  if (url.substr(0, scheme.size()) != scheme) return false;
  std::string_view rest = url.substr(scheme.size());
  // With no delimiter, find_first_of gives npos and the authority is all that remains.
  const size_t end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  // No user part: "https://allowed.example@elsewhere" goes elsewhere.
  if (authority.find('@') != std::string_view::npos || authority.empty()) return false;
  // The port is cut off first, so the list should hold bare host names. Whole names are compared,
  // and a subdomain of a listed host does not match.
  std::string_view host = authority.substr(0, authority.find(':'));
  for (const std::string& allowed : AllowedHosts()) {
    if (host.size() != allowed.size()) continue;
    bool same = true;
    for (size_t i = 0; i < host.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(host[i])) == std::tolower(static_cast<unsigned char>(allowed[i]));
    if (same) return true;
  }
  return false;
}

engine::Routine UITextTMProHyperLink::Start() {
  engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
  _camera = canvas && !engine::IsScreenSpaceOverlay(canvas) ? canvas->worldCamera() : nullptr;
  _label = GetComponent<engine::Text>();
  co_return;
}

void UITextTMProHyperLink::OnPointerClick(engine::PointerEventData& eventData) {
  // Covers a click that comes before Start has run, or a label that was not there at the time.
  if (!_label) _label = GetComponent<engine::Text>();
  if (!_label || _isPlayerText) return;
  const auto link = engine::TextLinks::FindIntersectingLink(*_label, eventData.position);
  // The link's id is itself the address, so the string checked here is the one opened.
  if (!link || !IsAllowedLink(link->id)) return;
  engine::Application::OpenURL(link->id);
}

}  // namespace VORN
