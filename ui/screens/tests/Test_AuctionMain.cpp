/*
 * Runs the developer panel that sends the auction test requests from typed inputs. The template
 * makes the first button; Awake copies it until there are thirteen, and a button's place in
 * btnClickList is the index it passes to SendPkt. SendPkt reads the four fields, logs the press
 * and hands the request to the game connection or to the panel's own HTTP client. Open and Close
 * switch the test map's scene, and _isOpen lets a map load that ends late follow the panel's
 * present state. Callbacks that use the panel hold an engine::Ref to it and test it first.
 */
#include "ui/screens/tests/Test_AuctionMain.h"

#if VORN_DEVELOPER_BUILD
#include <array>
#include <charconv>
#include <limits>
#include <variant>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/ExtensionsObjects.h"
#include "framework/BaseWorldManager.h"
#include "framework/ExtensionsUI.h"
#include "framework/MyDebug.h"
#include "net/http/NetHttpAuctionClient.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/DateTime.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/tests/AuctionItemJsonLines.h"
#include "ui/screens/tests/AuctionTestRequests.h"
#include "world/zone/TestAuctionMap.h"

namespace VORN::Tool {

VORN_REGISTER_TYPE(Test_AuctionMain)

// Named apart: the screens compile several files to a unit.
namespace auction_test_panel {

// The request button the template sets first and the panel copies.
constexpr const char* kRequestButton = "Test_AuctionMain_Button";

// Returns null when the asset is missing, is no GameObject or parent is null; both callers check
// for it.
engine::GameObject* NewRequestButton(engine::Transform* parent) {
  const auto* original = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(kRequestButton));
  return original && parent ? engine::GameObject::Instantiate(original, parent) : nullptr;
}

// A label's place is the index SendPkt gets, so this order has to match the cases in
// AuctionTestRequests.cpp.
const std::array<const char*, kAuctionTestRequestCount> kRequestLabels = {
    "등록",       "등록취소",   "구입",           "구매대금회수",   "상품리스트", "거래내역", "나의판매리스트",
    "상제정보",   "평균시세",   "갱신",           "즐겨찾기리스트", "즐겨찾기갱신", "추천아이템"};

const sAuctionTestLog& PanelLog() {
  static const sAuctionTestLog log{
      [](const std::string& line) { MyDebug::Log(line); },
      [](const std::string& line) { MyDebug::LogError(line); },
      [](int64_t unixSeconds) {
        return runtime::DateTime::FromUnixSeconds(unixSeconds).ToLocalTime().ToString("yyyy-MM-dd HH:mm:ss");
      }};
  return log;
}

// An empty field reads 0; so does one that is no number of the field's
// range, with a line saying so.
template <class N>
N ReadInput(const engine::Ref<Arvelin::UIInputFieldTMP>& field, const char* name) {
  const std::string text = field ? field->text() : std::string();
  if (text.empty()) return 0;
  N n = 0;
  // from_chars takes no leading space or plus sign and stops at the first character that does not
  // fit, so end must reach the end of the text: "12a" is refused. 4294967296 in a uint32_t field
  // gives an error code, and so does -1 in an unsigned one.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec == std::errc() && end == text.data() + text.size()) return n;
  MyDebug::LogError(std::string(name) + " '" + text + "' is not a number: 0 is sent");
  return 0;
}

void SetLabel(Arvelin::UIButton* button, const char* label) {
  if (auto* text = button ? button->GetComponentInChildren<engine::Text>(true) : nullptr) text->SetText(label);
}

}  // namespace auction_test_panel

using namespace auction_test_panel;

Test_AuctionMain::Test_AuctionMain() : _testAuction(std::make_unique<NetPacket::NetHttpAuctionClient>()) {}

// Defined here because the header only declares NetHttpAuctionClient, and unique_ptr needs the
// full type to delete it.
Test_AuctionMain::~Test_AuctionMain() = default;

void Test_AuctionMain::DeclareFields(engine::WidgetFields<Test_AuctionMain>& f) {
  f.Field("btnBack", &Test_AuctionMain::btnBack);
  f.Field("btnHome", &Test_AuctionMain::btnHome);
  f.Field("txtUidVal", &Test_AuctionMain::txtUidVal);
  f.Field("txtIndexVal", &Test_AuctionMain::txtIndexVal);
  f.Field("txtCountVal", &Test_AuctionMain::txtCountVal);
  f.Field("txtAuctionUidVal", &Test_AuctionMain::txtAuctionUidVal);
  f.Field("txtBtnCntVal", &Test_AuctionMain::txtBtnCntVal);
}

void Test_AuctionMain::Awake() {
  UIPanel::Awake();
  JsonTest();
  // Its routines end with the panel.
  _testAuction->SetDriver(this);
  engine::Ref<Test_AuctionMain> self(this);
  if (btnBack) Arvelin::Extensions::SetEvent(btnBack.Get(), [self] {
      if (self) self->Back(std::nullopt);
    });
  if (btnHome) Arvelin::Extensions::SetEvent(btnHome.Get(), [] { UIManager::CloseWindow<Test_AuctionMain>(false); });
  // Without a first button there is nothing to copy or lay out, so the setup ends here.
  if (btnClickList.empty() || !btnClickList.front()) return;
  Arvelin::UIButton* first = btnClickList.front().Get();
  SetLabel(first, kRequestLabels[0]);
  Arvelin::Extensions::SetEvent(first, [self] {
    if (self) self->SendPkt(0);
  });
  // Starts at the present size, so buttons already in the list are kept: with one from the
  // template this makes 1 to 12.
  for (int i = static_cast<int>(btnClickList.size()); i < kAuctionTestRequestCount; ++i) {
    engine::GameObject* copy = NewRequestButton(first->transform()->parent());
    auto* button = copy ? copy->GetComponent<Arvelin::UIButton>() : nullptr;
    // Stopping, rather than skipping, keeps a later button from taking a place in the list that
    // differs from its request index.
    if (!button) break;
    SetLabel(button, kRequestLabels[static_cast<size_t>(i)]);
    Arvelin::Extensions::ResetLocalTM(copy->transform());
    Arvelin::Extensions::SetEvent(button, [self, i] {
      if (self) self->SendPkt(i);
    });
    btnClickList.emplace_back(button);
  }
  for (size_t i = 0; i < btnClickList.size(); ++i)
    if (btnClickList[i]) btnClickList[i]->gameObject()->SetActive(i < kRequestLabels.size());
  // The copies start on the first one's place: a row of their own along the
  // foot, side by side, so that each takes its own tap.
  if (engine::Transform* row = first->transform()->parent()) {
    // Thirteen buttons of 76 with gaps of 4 take 13 * 76 + 12 * 4 = 1036, which fits the 13 * 80 =
    // 1040 given here.
    PlaceInParent(row, {0.0f, -300.0f}, {80.0f * static_cast<float>(btnClickList.size()), 24.0f});
    LayOutPartsInRow(row, {76.0f, 20.0f}, 4.0f, eRowStart::Centred);
  }
}

VORN_OPEN_SHAPE(Test_AuctionMain, Args<>)
void Test_AuctionMain::Open(engine::AnyArgs args_) {
  UIPanel::Open(args_);
  _isOpen = true;
  ShowTestMap();
}

void Test_AuctionMain::Close(engine::AnyArgs args_) {
  UIPanel::Close(args_);
  _isOpen = false;
  // Nothing to do when the map is not loaded yet: the callback in ShowTestMap sees _isOpen false
  // and closes the scene then.
  if (auto* map = Arvelin::BaseWorldManager::GetCoreMap<MAP_TestAuction>()) map->CloseAuctionScene();
}

// Opens the scene at once when the map is there, else starts one load. Closing and reopening
// during that load starts no second one, as _isLoadingMap is still set.
void Test_AuctionMain::ShowTestMap() {
  if (auto* map = Arvelin::BaseWorldManager::GetCoreMap<MAP_TestAuction>()) {
    map->OpenAuctionScene();
    return;
  }
  if (_isLoadingMap) return;
  _isLoadingMap = true;
  engine::Ref<Test_AuctionMain> self(this);
  // Its load makes the map's scene active: a panel closed meanwhile gives it
  // straight back to the world.
  StartRoutine(MAP_TestAuction::Ensure([self](MAP_TestAuction* map) {
    if (!self) return;
    // Cleared even when no map came, so that the next Open can try again.
    self->_isLoadingMap = false;
    if (!map) return;
    if (self->_isOpen) map->OpenAuctionScene();
    else map->CloseAuctionScene();
  }));
}

void Test_AuctionMain::JsonTest() {
  const auto lines = AuctionItemJsonLines(kAuctionItemJsonSample);
  if (const auto* read = std::get_if<std::vector<std::string>>(&lines))
    for (const std::string& line : *read) MyDebug::Log(line);
  else
    MyDebug::LogError("the sample item text did not read: " + std::get<std::string>(lines));
}

void Test_AuctionMain::SendPkt(int index) {
  // All four fields are read for each request, so bad text in one that the request does not use is
  // still logged as an error.
  sAuctionTestInputs in;
  in.uid = ReadInput<uint64_t>(txtUidVal, "txtUidVal");
  in.index = ReadInput<int64_t>(txtIndexVal, "txtIndexVal");
  in.count = ReadInput<uint32_t>(txtCountVal, "txtCountVal");
  in.auctionUid = ReadInput<uint64_t>(txtAuctionUidVal, "txtAuctionUidVal");
  const sAuctionTestLog& log = PanelLog();
  LogAuctionTestPress(log, index, in);
  engine::Ref<Test_AuctionMain> self(this);
  // Stores the uid for auctionUid() only; txtAuctionUidVal is not filled, so the next press still
  // sends what is typed there.
  auto keepUid = [self](uint64_t uid) {
    if (self) self->_auctionUid = uid;
  };
  const auto ended = [](bool, bool) {};
  if (IsAuctionTestGameRequest(index)) {
    SendAuctionTestGameRequest(NetworkManager::inst(), index, in, log, keepUid, ended);
    return;
  }
  // Set anew for each auction-server request, from the present host and port, before the token and
  // the request itself.
  if (!_testAuction->SetAddress(testAuctionHost, testAuctionPort, "application/octet-stream")) {
    MyDebug::LogError("the test auction server " + testAuctionHost + ":" + std::to_string(testAuctionPort) +
                      " is no address: nothing is sent");
    return;
  }
  // The test server takes the signed-in player's token, as the game's does.
  _testAuction->SetToken(NetworkManager::inst().HttpAuction().GetToken());
  SendAuctionTestHttpRequest(*_testAuction, index, in, log, keepUid, ended);
}

// The window template makes its first button from kRequestButton, so that one has to be registered
// by the time a window is built.
void RegisterAuctionTestTemplates() {
  engine::Templates::Register(kRequestButton, [](engine::TemplateContext& t) {
    engine::EnsureRectTransform(&t.root())->SetSizeDelta({76.0f, 20.0f});
    t.root().AddComponent<Arvelin::UIButton>()->SetTargetGraphic(t.root().AddComponent<engine::Image>());
    t.Widget<engine::Text>("Text");
  });
  RegisterWindowTemplate<Test_AuctionMain>([](engine::TemplateContext& t, Test_AuctionMain& panel) {
    engine::GameObject* first = NewRequestButton(t.Child("btnClickList")->transform());
    // With no button made the list stays empty, and Awake then stops before making copies.
    if (first) panel.btnClickList = {engine::Ref<Arvelin::UIButton>(first->GetComponent<Arvelin::UIButton>())};
    panel.testAuctionHost = t.Value("testAuctionHost", "127.0.0.1");
    panel.testAuctionPort = t.Value("testAuctionPort", kTestAuctionPort);
    LayOutPartsOnGrid(panel.transform());
  });
}

}  // namespace VORN::Tool
#endif
