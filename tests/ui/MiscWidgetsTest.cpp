// The number pad, the filter row, the always-clickable button, the entry
// switcher, clickable links, the device status strip and the small
// components of buttons, toggles, effects and spinners.
#include <gmock/gmock.h>

#include <string_view>

#include "UITestSupport.h"
#include "engine/FrameWalk.h"
#include "engine/Application.h"
#include "engine/SystemInfo.h"
#include "engine/WifiSignal.h"
#include "engine/ui/TextLinks.h"
#include "engine/ui/UITestDriver.h"
#include "engine/platform/Reachability.h"
#include "runtime/DateTime.h"
#include "ui/framework/UIEntry_DeviceStatus.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/framework/UISmallWidgets.h"

namespace uitest {
namespace {

using ::testing::ElementsAre;

// Adds a child named `name` under `parent`, gives it a RectTransform before the component goes on,
// and returns the component. The cases store the result in the widget's field themselves.
template <class T>
T* Bit(const char* name, engine::Transform* parent) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->transform()->SetParent(parent, false);
  engine::EnsureRectTransform(go);
  return go->AddComponent<T>();
}

// Handed back inactive so that a case can add the widget and fill its fields first;
// SetActive(true) then starts it with its parts in place.
engine::GameObject* Holder(const char* name) {
  engine::GameObject* go = engine::GameObject::Create(name);
  engine::EnsureRectTransform(go);
  go->SetActive(false);
  return go;
}

// Ten frames, a sixth of a second, pass before the press so that two presses in a row are not
// taken as one within the button's click interval. The frame after it lets the click take effect.
void Press(engine::Component* c) {
  engine::Engine::RunFrames(10, 1.0f / 60.0f);
  engine::UITestDriver::Press(c->gameObject());
  engine::Engine::RunFrames(1, 1.0f / 60.0f);
}

// These settings are global and outlive a case, so each is put back here whether or not the case
// used it.
class ui_misc_Widgets : public UITest {
 protected:
  void TearDown() override {
    // Some sources are lambdas holding references to a case's locals, which are gone by now. They
    // are dropped before the base teardown, so nothing it runs can call them.
    engine::WifiSignal::SetSource(nullptr);
    engine::SetInternetReachabilityOverride(nullptr);
    VORN::UITextTMProHyperLink::SetAllowedHosts({});
    runtime::ResetUtcClock();
    runtime::ResetLocalTimeZone();
    UITest::TearDown();
  }
};

TEST_F(ui_misc_Widgets, NumberPadKeys) {
  engine::GameObject* go = Holder("Pad");
  auto* pad = go->AddComponent<VORN::UISlot_Commom_Calculator>();
  pad->_valueTMP = Bit<Arvelin::UITextTMP>("_valueTMP", go->transform());
  // Added in the order 0 to 9, so that the index in _numListBTN is the digit; `digit` below relies
  // on it.
  for (const char* n : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"})
    pad->_numListBTN.emplace_back(Bit<Arvelin::UIButton>(n, go->transform()));
  pad->_plusBTN = Bit<Arvelin::UIButton>("_plusBTN", go->transform());
  pad->_minusBTN = Bit<Arvelin::UIButton>("_minusBTN", go->transform());
  pad->_resetBTN = Bit<Arvelin::UIButton>("_resetBTN", go->transform());
  pad->_delBTN = Bit<Arvelin::UIButton>("_delBTN", go->transform());
  go->SetActive(true);
  // Presses the keys in turn and returns the display after the last one. The pad is never rebuilt,
  // so each expectation starts from the number the one before it left.
  const auto keys = [pad](std::initializer_list<engine::Component*> pressed) {
    for (engine::Component* k : pressed) Press(k);
    return pad->_valueTMP->text();
  };
  auto digit = [pad](int d) { return static_cast<engine::Component*>(pad->_numListBTN[d].Get()); };
  // 1, then 10; a further 1 would make 101, so that key is ignored and 10 stays. The 0 pressed
  // next makes exactly 100, which is accepted.
  EXPECT_EQ(keys({digit(1), digit(0), digit(1)}), "10") << "the third digit would pass 100";
  EXPECT_EQ(keys({digit(0)}), "100");
  EXPECT_EQ(keys({pad->_plusBTN.Get()}), "100") << "plus stops at the maximum";
  EXPECT_EQ(keys({pad->_resetBTN.Get(), digit(5)}), "5");
  EXPECT_EQ(keys({pad->_minusBTN.Get()}), "4");
  // Deleting the only digit of 4 leaves 0 on the display, not an empty text.
  EXPECT_EQ(keys({pad->_delBTN.Get()}), "0");
  EXPECT_EQ(keys({pad->_minusBTN.Get()}), "0") << "minus at the minimum stays at 0";
  EXPECT_EQ(pad->GetTotalCount(), 0);
}

TEST_F(ui_misc_Widgets, FilterRowNamesAndReportsItsToggle) {
  engine::GameObject* go = Holder("Filter");
  auto* toggle = go->AddComponent<Arvelin::UIToggle>();
  auto* row = go->AddComponent<VORN::UISlot_FilterOptionItem>();
  row->_txtName = Bit<Arvelin::UITextTMP>("_txtName", go->transform());
  go->SetActive(true);
  std::vector<std::string> got;
  // Each report becomes one string, slot:type:state, so that a single comparison checks all three
  // values and the number of calls.
  VORN::UISlot_FilterOptionItem::ClickFunc f = [&got](int32_t slot, VORN::eNetAbilityType t, bool on) {
    got.push_back(std::to_string(slot) + ":" + std::to_string(static_cast<int>(t)) + ":" + (on ? "on" : "off"));
  };
  // The arguments go by position: slot, ability type, starting state, callback. The callback's
  // type must be exactly ClickFunc, hence the declared type of `f` in place of auto.
  row->Setup(engine::AnyList{engine::Any(int32_t{2}), engine::Any(VORN::eNetAbilityType::NONE), engine::Any(true),
                             engine::Any(f)});
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(got.empty()) << "set without notifying";
  EXPECT_EQ(row->_txtName->text(), "UI_STRING_CHECKBTN_ALL");
  EXPECT_EQ(row->_txtName->color(), engine::Color(200 / 255.0f, 175 / 255.0f, 125 / 255.0f, 1));
  // A change made on the toggle itself does notify, unlike Setup: slot 2, type NONE as 0, now off.
  toggle->SetIsOn(false);
  EXPECT_THAT(got, ElementsAre("2:0:off"));
  // The same row is set up again, as a reused list row would be. The name and the colour must both
  // be replaced, or the tint of the "all" row would stay on an ordinary one.
  row->Setup(engine::AnyList{engine::Any(int32_t{3}), engine::Any(VORN::eNetAbilityType::ATK_IN), engine::Any(false),
                             engine::Any(f)});
  EXPECT_EQ(row->_txtName->text(), "UI_REIN_ENCH_ABILITY_ATK_IN");
  EXPECT_EQ(row->_txtName->color(), engine::Color(1, 1, 1, 1));
}

TEST_F(ui_misc_Widgets, AlwaysClickableButtonExplainsAndReports) {
  engine::GameObject* go = Holder("Btn");
  go->AddComponent<Arvelin::UIImage>();
  auto* b = go->AddComponent<VORN::UIAlwaysClickableButton>();
  b->_imgEnable = Bit<Arvelin::UIImage>("_imgEnable", go->transform());
  b->_imgDisable = Bit<Arvelin::UIImage>("_imgDisable", go->transform());
  b->_messageStringKey = "ERR_NOT_YET";
  go->SetActive(true);
  std::vector<bool> clicks;
  // The observer passes whether the button was usable at the click. It writes to the local
  // `clicks`, while the button lives on after the case body, so the subscription is disposed of at
  // the end.
  auto sub = b->OnClickObserver().Subscribe([&clicks](const bool& usable) { clicks.push_back(usable); });
  Press(b);
  // Only the look changes: the enabled picture gives way to the disabled one, and the next press
  // still reaches the observers, now with false.
  b->SetUsable(false);
  EXPECT_FALSE(b->_imgEnable->gameObject()->activeSelf());
  EXPECT_TRUE(b->_imgDisable->gameObject()->activeSelf());
  Press(b);
  Tick(3);
  EXPECT_THAT(clicks, ElementsAre(true, false));
  // An assertion that stops the case, since back() on an empty history would be undefined.
  ASSERT_FALSE(VORN::UISystem_MessagePanel::ShownHistory().empty());
  EXPECT_EQ(VORN::UISystem_MessagePanel::ShownHistory().back(), "ERR_NOT_YET") << "the reason is shown";
  sub.Dispose();
}

TEST_F(ui_misc_Widgets, EntrySwitcherShowsOneEntry) {
  // Keeps the first argument of every Setup call: "none" when called without arguments, "?" when
  // the first is not a string. An empty list thus means Setup was never called.
  struct Probe : Arvelin::UIEntry {
    std::vector<std::string> setups;
    void Setup(const engine::AnyArgs& args) override { setups.push_back(args ? (*args)[0].GetOr(std::string("?")) : "none"); }
  };
  engine::GameObject* go = Holder("Switcher");
  auto* sw = go->AddComponent<VORN::UIEntry_Switcher>();
  std::vector<Probe*> probes;
  for (const char* n : {"a", "b", "c"}) {
    engine::GameObject* child = engine::GameObject::Create(n);
    child->transform()->SetParent(go->transform(), false);
    probes.push_back(child->AddComponent<Probe>());
    sw->_entrys.emplace_back(probes.back());
  }
  go->SetActive(true);
  // Arguments are dealt out by index, one to each entry: "x" to a, nothing to b, "z" to c. The
  // fourth has no entry and is dropped.
  sw->Setup(engine::AnyList{engine::Any(std::string("x")), engine::Any(), engine::Any(std::string("z")),
                            engine::Any(std::string("beyond"))});
  EXPECT_THAT(probes[0]->setups, ElementsAre("x"));
  EXPECT_TRUE(probes[1]->setups.empty()) << "an absent argument sets nothing up";
  EXPECT_THAT(probes[2]->setups, ElementsAre("z"));
  // Here the whole list goes to the one entry chosen, which is shown while the first is hidden.
  sw->SetActiveEntry(1, engine::AnyList{engine::Any(std::string("only"))});
  EXPECT_FALSE(probes[0]->gameObject()->activeSelf());
  EXPECT_TRUE(probes[1]->gameObject()->activeSelf());
  EXPECT_THAT(probes[1]->setups, ElementsAre("only"));
  // With three entries the last index is 2, so 3 is the first one out of range.
  sw->SetActiveEntry(3, std::nullopt);
  EXPECT_TRUE(probes[1]->gameObject()->activeSelf()) << "an index out of range changes nothing";
}

TEST_F(ui_misc_Widgets, LinksParseAndEscapedTextHasNone) {
  // Positions count the visible characters, tags left out, and `last` is one past the end. The
  // text reads "Go here or there": "here" covers 3 to 7, and "there" starts at 11 and ends at 16.
  // The second id has no quotes and is read all the same.
  const auto links = engine::TextLinks::Parse(R"(<b>Go</b> <link="https://a.example/x">here</link> or <link=two>there)");
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0].id, "https://a.example/x");
  EXPECT_EQ(links[0].first, 3u);
  EXPECT_EQ(links[0].last, 7u);
  EXPECT_EQ(links[1].id, "two");
  EXPECT_EQ(links[1].last, 16u) << "an unclosed link runs to the end";
  const std::string name = "<link=\"https://evil.example\"><color=red>Boss</color></link>";
  const std::string escaped = engine::TextLinks::Escape(name);
  EXPECT_TRUE(engine::TextLinks::Parse(escaped).empty());
  EXPECT_EQ(engine::Text::StripRichTextTags(escaped), escaped) << "shown as typed, no tag read";
}

TEST_F(ui_misc_Widgets, LinkUnderTheClickOpensOnlyAllowedHttpsHosts) {
  VORN::UITextTMProHyperLink::SetAllowedHosts({"help.vorn.example"});
  struct Case {
    std::string url;
    bool allowed;
  };
  // The host is compared whole and without regard to case, and the scheme must be https. An
  // allowed name that merely begins a longer host does not count, nor does one before an @, where
  // the real host follows. A port does not stop a match.
  const Case cases[] = {
      {"https://help.vorn.example/faq", true},  {"https://HELP.vorn.example", true},
      {"http://help.vorn.example/faq", false},  {"https://help.vorn.example.evil.example/", false},
      {"https://help.vorn.example@evil.example/", false}, {"javascript:alert(1)", false},
      {"https://help.vorn.example:443/x", true}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(VORN::UITextTMProHyperLink::IsAllowedLink(c.url), c.allowed) << c.url;

  engine::RectTransform* frame = Holder("Canvas")->GetComponent<engine::RectTransform>();
  frame->gameObject()->AddComponent<engine::Canvas>();
  auto* label = Bit<Arvelin::UITextTMP>("Label", frame->transform());
  label->SetFontSize(20);  // 10 units per character, 20 per line
  engine::RectTransform* r = label->rectTransform();
  // Pivot and anchors at the top left make the text start at that corner, from which the clicks
  // are measured. At 400 units wide, the 20 visible characters (200 units) fit on one line.
  r->SetPivot({0, 1});
  r->SetAnchors({0, 1}, {0, 1});
  r->SetSizeDelta({400, 40});
  label->SetText(R"(Read <link="https://help.vorn.example/faq">the faq</link> or <link="https://evil.example">this</link>)");
  auto* link = label->gameObject()->AddComponent<VORN::UITextTMProHyperLink>();
  frame->gameObject()->SetActive(true);
  Tick(1);
  const auto corners = r->GetWorldCorners();
  // Aims at the middle of a character on the first line: half a character past the column's left
  // edge and half a line below the top. Column 6 is 65 units to the right of corners[1], the
  // top-left corner.
  const auto clickAt = [&](int column) {
    engine::PointerEventData e;
    e.position = {corners[1].x + 10.0f * column + 5.0f, corners[1].y - 10.0f};
    link->OnPointerClick(e);
  };
  // The list of opened addresses is shared by the whole process, so the case counts from its
  // present size.
  const size_t before = engine::Application::OpenedURLs().size();
  clickAt(1);   // "e" of "Read"
  clickAt(6);   // inside "the faq"
  clickAt(17);  // inside "this", a host not allowed
  ASSERT_EQ(engine::Application::OpenedURLs().size(), before + 1);
  EXPECT_EQ(engine::Application::OpenedURLs().back(), "https://help.vorn.example/faq");
  // Column 6 opened the link a moment ago, so only the flag can account for the refusal.
  link->_isPlayerText = true;
  clickAt(6);
  EXPECT_EQ(engine::Application::OpenedURLs().size(), before + 1) << "never from player text";
  EXPECT_EQ(link->HitCamera(), nullptr) << "a screen-overlay canvas has no hit camera";
}

// ---- Device status.

class ui_misc_DeviceStatus : public ui_misc_Widgets {
 protected:
  // Builds the strip with its three signal pictures under the Wi-Fi group, so that hiding the
  // group hides them together, and activates it only once every field is set.
  VORN::UIEntry_DeviceStatus* Strip() {
    engine::GameObject* go = Holder("Status");
    auto* s = go->AddComponent<VORN::UIEntry_DeviceStatus>();
    engine::GameObject* group = engine::GameObject::Create("_obj_wifiGroup");
    group->transform()->SetParent(go->transform(), false);
    s->_obj_wifiGroup = group;
    s->_img_Wifi_1 = Bit<Arvelin::UIImage>("_img_Wifi_1", group->transform());
    s->_img_Wifi_2 = Bit<Arvelin::UIImage>("_img_Wifi_2", group->transform());
    s->_img_Wifi_3 = Bit<Arvelin::UIImage>("_img_Wifi_3", group->transform());
    s->BatterySlider = Bit<Arvelin::UISlider>("BatterySlider", go->transform());
    s->BatteryFill = Bit<Arvelin::UIImage>("BatteryFill", go->transform());
    s->_txtCurrentTime = Bit<Arvelin::UITextTMP>("_txtCurrentTime", go->transform());
    go->SetActive(true);
    return s;
  }
  // Writes the pictures as "1--" or "--3", a dash for each hidden one. It reads activeSelf, so a
  // hidden group does not change the result.
  static std::string Bars(VORN::UIEntry_DeviceStatus* s) {
    return std::string(s->_img_Wifi_1->gameObject()->activeSelf() ? "1" : "-") +
           (s->_img_Wifi_2->gameObject()->activeSelf() ? "2" : "-") +
           (s->_img_Wifi_3->gameObject()->activeSelf() ? "3" : "-");
  }
};

TEST_F(ui_misc_DeviceStatus, BatteryColoursAndWifiBars) {
  auto* s = Strip();
  // The levels sit on both sides of each limit: green above 0.6, orange above 0.2 up to and
  // including 0.6, red from 0.2 down.
  const std::pair<float, engine::Color> battery[] = {
      {0.61f, engine::Color(0x37 / 255.0f, 1, 0x32 / 255.0f, 1)},
      {0.6f, engine::Color(1, 0xAF / 255.0f, 0x32 / 255.0f, 1)},
      {0.21f, engine::Color(1, 0xAF / 255.0f, 0x32 / 255.0f, 1)},
      {0.2f, engine::Color(1, 0, 0, 1)},
  };
  for (const auto& [level, colour] : battery) {
    engine::SystemInfo::Set({.batteryLevel = level});
    s->UpdateBatteryCharge();
    EXPECT_EQ(s->BatteryFill->color(), colour) << level;
    EXPECT_FLOAT_EQ(s->BatterySlider->value(), level);
  }
  int level = 0;
  engine::WifiSignal::SetSource([&level] { return std::optional<int>(level); });
  // One picture shows at a time; they do not add up. 3 is the last level of the first and 4 the
  // first of the second, while 10 and -1 lie outside the range and show none.
  const std::pair<int, const char*> bars[] = {{3, "1--"}, {4, "-2-"}, {9, "--3"}, {10, "---"}, {-1, "---"}, {0, "1--"}};
  for (const auto& [l, shown] : bars) {
    level = l;
    s->UpdateWifiLevel();
    EXPECT_EQ(Bars(s), shown) << l;
  }
}

TEST_F(ui_misc_DeviceStatus, MobileDataHidesWifiAndNeverAsksThePlugin) {
  engine::WifiSignal::SetSource([] { return std::optional<int>(8); });
  // Set before the strip is built, so that its very first check already finds mobile data.
  engine::SetInternetReachabilityOverride([] { return engine::NetworkReachability::ReachableViaCarrierDataNetwork; });
  auto* s = Strip();
  Tick(1);
  engine::Engine::RunFrames(12, 1.0f);
  EXPECT_EQ(s->WifiState(), VORN::UIEntry_DeviceStatus::eWifiState::DATA_NETWORK);
  EXPECT_FALSE(s->_obj_wifiGroup->activeSelf());
  // The source above would have answered 8, so a count of zero shows that reachability alone
  // decided.
  EXPECT_EQ(engine::WifiSignal::queries(), 0);
  engine::SetInternetReachabilityOverride([] { return engine::NetworkReachability::ReachableViaLocalAreaNetwork; });
  engine::Engine::RunFrames(12, 1.0f);
  EXPECT_TRUE(s->_obj_wifiGroup->activeSelf());
  EXPECT_GT(engine::WifiSignal::queries(), 0);
  EXPECT_EQ(Bars(s), "--3");
}

TEST_F(ui_misc_DeviceStatus, ClockShowsMinutesAndOneTimerRuns) {
  // A zone with no offset makes the time shown equal to the UTC time set below, whatever machine
  // runs the case.
  runtime::SetLocalTimeZone(runtime::FixedTimeZone(runtime::TimeSpan::Zero()));
  int64_t now = runtime::DateTime(2026, 3, 1, 9, 5, 59, runtime::DateTimeKind::Utc).Ticks();
  // The clock reads `now` by reference, so adding to it moves the time. A tick is 100 nanoseconds,
  // which makes ten million of them one second.
  runtime::SetUtcClock([&now] { return now; });
  auto* s = Strip();
  s->Setup(std::nullopt);
  s->Setup(std::nullopt);
  EXPECT_EQ(s->_txtCurrentTime->text(), "09:05");
  EXPECT_TRUE(s->HasClockTimer());
  now += 10'000'000;  // 09:06:00: shown at the next 10-second tick
  EXPECT_EQ(s->_txtCurrentTime->text(), "09:05");
  engine::Engine::RunFrames(11, 1.0f);
  EXPECT_EQ(s->_txtCurrentTime->text(), "09:06");
  // Setup ran twice, yet a single dispose must leave no timer.
  s->DisposeCurTime();
  EXPECT_FALSE(s->HasClockTimer());
}

// ---- Small components.

TEST_F(ui_misc_Widgets, ButtonColourStates) {
  engine::GameObject* go = Holder("Btn");
  go->AddComponent<Arvelin::UIImage>();
  auto* b = go->AddComponent<VORN::UIButtonColor>();
  auto* label = Bit<Arvelin::UITextTMP>("Label", go->transform());
  auto* normal = Bit<Arvelin::UIImage>("Normal", go->transform());
  auto* disable = Bit<Arvelin::UIImage>("Disable", go->transform());
  b->m_Texts.emplace_back(label);
  b->m_NormalGraphics.emplace_back(normal);
  b->m_DisableGraphics.emplace_back(disable);
  b->m_TextColors.pressedColor = {1, 0, 0, 1};
  go->SetActive(true);
  b->SetIsDisabledState(true);
  Tick(1);
  // Half a second of frames, enough for the fade to finish before the colours are compared
  // exactly.
  engine::Engine::RunFrames(10, 0.05f);
  EXPECT_EQ(label->color(), engine::Color(150 / 255.0f, 150 / 255.0f, 150 / 255.0f, 1)) << "disabled wins over pressed";
  EXPECT_EQ(normal->color().a, 0.0f);
  EXPECT_EQ(disable->color().a, 1.0f);
  // A button with no fade under way costs the frame nothing (the closed windows keep theirs by the dozen).
  auto stepped = [b] {
    bool found = false;
    // The walk names the kind of call each component takes part in; the button counts as stepped
    // only when it appears under "updates".
    engine::ForEachWalked([&](const char* kind, const engine::Component* c) {
      found = found || (c == b && std::string_view(kind) == "updates");
    });
    return found;
  };
  EXPECT_FALSE(stepped());
  b->SetIsDisabledState(false);
  b->SetIsPressedState(true);
  engine::Engine::RunFrames(10, 0.05f);
  EXPECT_EQ(label->color(), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(normal->color().a, 1.0f);
  b->SetIsPressedState(false);
  engine::PointerEventData press;
  b->OnPointerDown(press);
  // Asked before any frame runs: the press itself must enlist the button, or its fade would never
  // advance.
  EXPECT_TRUE(stepped()) << "a press fades its colours in";
  engine::Engine::RunFrames(10, 0.05f);
  EXPECT_EQ(label->color(), engine::Color(1, 0, 0, 1)) << "the press's colour, faded in";
  EXPECT_FALSE(stepped());
}

TEST_F(ui_misc_Widgets, ParticleOrdersFollowTheWindowAndTheSpinnerTurns) {
  engine::GameObject* go = Holder("Fx");
  auto* a = Bit<engine::ParticleSystemRenderer>("A", go->transform());
  auto* b = Bit<engine::ParticleSystemRenderer>("B", go->transform());
  b->SetSortingOrder(5);
  auto* order = go->AddComponent<VORN::UIParticleSortingOrder>();
  go->SetActive(true);
  order->SetSortingOrder(100);
  EXPECT_EQ(a->sortingOrder(), 100);
  EXPECT_EQ(b->sortingOrder(), 105);
  // Orders are the window's plus the renderer's own first value: 200 + 5 gives 205. Adding to the
  // current order instead would give 305.
  order->SetSortingOrder(200);
  EXPECT_EQ(a->sortingOrder(), 200);
  EXPECT_EQ(b->sortingOrder(), 205);

  engine::GameObject* spin = engine::GameObject::Create("Spin");
  auto* rotate = spin->AddComponent<VORN::UIRotateTransform>();
  rotate->speed = 90.0f;
  rotate->transforms.emplace_back(spin->transform());
  // 90 degrees a second over ten frames of 0.1 seconds is a quarter turn; the tolerance covers
  // rounding in the summed steps.
  engine::Engine::RunFrames(10, 0.1f);
  EXPECT_NEAR(spin->transform()->localEulerAngles().z, 90.0f, 0.05f);
  rotate->Identity();
  EXPECT_NEAR(spin->transform()->localEulerAngles().z, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace uitest
