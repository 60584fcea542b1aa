/*
 * Runs small widgets whose work is mostly delayed or checked first. A click on the guide button
 * starts a routine that looks up the address for its key, checks it against the build's hosts and
 * hands it to one process-wide opener, which must be installed beforehand. The experience label
 * shows its number, plays its animation and, after a delay, hands itself back through a callback.
 * The developer entry needs nothing but its own wake-up.
 */
#include "ui/hud/panel/HudSmallWidgets.h"

#include <algorithm>
#include <cctype>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/MyDebug.h"
#include "framework/UIButton.h"
#include "shell/BuildSettingDocument.h"
#include "rx/ObservableTriggers.h"
#include "shell/UpdateManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cWebUrlTable.h"

namespace VORN {

namespace guideweb {

namespace {
// Allocated once and never deleted, so the opener can still be reached while other statics are
// destroyed at exit.
Opener& TheOpener() {
  static auto* opener = new Opener();
  return *opener;
}
bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The cast matters: std::tolower is undefined for a negative char.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

bool IsAllowedGuideUrl(std::string_view url, const std::vector<std::string>& hosts) {
  constexpr std::string_view kScheme = "https://";
  // The <= also refuses a bare scheme with nothing after it.
  if (url.size() <= kScheme.size() || !SameText(url.substr(0, kScheme.size()), kScheme)) return false;
  const std::string_view rest = url.substr(kScheme.size());
  const size_t end = rest.find_first_of("/?#");
  const std::string_view authority = rest.substr(0, end);
  // A user part could make the host another than it reads.
  if (authority.find('@') != std::string_view::npos) return false;
  std::string_view host = authority;
  // The first colon splits host from port: "host:443" passes this step, while "host:" and
  // "host:1:2" are refused because the port must be one or more digits.
  if (const size_t colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    const std::string_view port = authority.substr(colon + 1);
    if (port.empty() || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
  }
  if (host.empty()) return false;
  // The whole address is scanned, not just the host; some URL readers take a backslash for a
  // slash, which would end the host elsewhere.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == '\\') return false;
  return std::any_of(hosts.begin(), hosts.end(), [host](const std::string& allowed) { return SameText(host, allowed); });
}

void SetOpener(Opener opener) { TheOpener() = std::move(opener); }
bool HasOpener() { return static_cast<bool>(TheOpener()); }

}  // namespace guideweb

// ---- The guide button.

engine::Routine UIEntry_OpenWebviewButton::Start() {
  if (!_button) _button = gameObject()->GetComponent<Arvelin::UIButton>();
  engine::Ref<UIEntry_OpenWebviewButton> self(this);
  if (_button)
    _button->onClick().AddListener([self] {
      if (self) self->StartRoutine(self->OpenGuideWebView());
    });
  co_return;
}

engine::Routine UIEntry_OpenWebviewButton::OpenGuideWebView() {
  const cWebUrlTable* urls = TableManager::webUrlTable();
  const std::string url = urls ? urls->GetLocalizeUrl(_webUrlKey) : std::string();
  // An address equal to its key counts as no address, like an empty one.
  if (url.empty() || url == _webUrlKey) co_return;
  // The address comes from downloaded tables: only the build's own hosts.
  if (!guideweb::IsAllowedGuideUrl(url, BuildSettingDocument::guideWebHosts())) {
    MyDebug::LogError("OpenGuideWebView : not an allowed guide page (" + _webUrlKey + ")");
    co_return;
  }
  if (guideweb::HasOpener()) guideweb::TheOpener()(url);
  co_return;
}

// ---- The gained-experience label.

void UISlot_ExpLook::Setup(const engine::AnyArgs& args_) {
  int64_t exp = 0;
  ReturnAct act;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(exp);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(act);
  if (engine::Text* label = _txtExp.Get()) label->SetText(std::to_string(exp));
  _returnAct = std::move(act);
  if (engine::Animation* anim = _anim.Get()) anim->Play();
  // A second Setup within the delay cancels the earlier timer, so the delay counts from the latest
  // call.
  _disposable.Dispose();
  engine::Ref<UISlot_ExpLook> self(this);
  _disposable = rx::AddTo(UpdateManager::OnDelayCall(kReturnSeconds, [self] {
                            if (!self) return;
                            // Cleared before the action runs, so an action that calls Setup again
                            // does not lose the new timer's handle.
                            self->_disposable = {};
                            if (self->_returnAct) self->_returnAct(self.Get());
                          }),
                          this);
}

void UISlot_ExpLook::OnDestroy() {
  // Stops a pending return and drops the action, with whatever it captured, before the base class
  // is torn down.
  _disposable.Dispose();
  _disposable = {};
  _returnAct = nullptr;
  Arvelin::UISlot::OnDestroy();
}

// ---- The developer entry.

void UIEntry_Cheat::Awake() {
  Arvelin::UIEntry::Awake();
  // Takes the whole game object away, not just this component.
  engine::Object::Destroy(gameObject());
}

}  // namespace VORN
