// The options panel on the screen bed: pages bound at their first showing,
// graphics and sound through recording device and mixer sinks, the
// notification rows, the coupon against the scripted game server, the
// account flows through the account manager and a scripted login server,
// and the auto-extract popup's request.
#include <algorithm>
#include <bit>
#include <cmath>
#include <deque>
#include <map>

#include "engine/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/SecurityPlayerPrefs.h"
#include "messages/c2s/ItemCraft_records.h"
#include "messages/c2s/ItemUse_records.h"
#include "messages/common/ContentRecords_records.h"
#include "shell/BuildSettingDocument.h"
#include "shell/ConfigManager.h"
#include "startup/AccountManager.h"
#include "startup/OptionAccountSeam.h"
#include "startup/SignInPopups.h"
#include "startup/SignInServer.h"
#include "startup/SignInWindows.h"
#include "startup/UIPanel_DebugMode.h"
#include "state/cInventoryData.h"
#include "tests/startup/SignInTestSupport.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/hud/control/UIEntry_TargetRange.h"
#include "ui/hud/minimap/UIEntry_RunMainSubMenuMinimap.h"
#include "ui/screens/options/OptionWindows.h"
#include "ui/screens/tests/Test_AuctionMain.h"
#include "net/http/NetHttpAuctionClient.h"
#include "tests/fixtures/peers/CdnPeerTrust.h"
#include "tests/fixtures/peers/ScriptedHttps.h"
#include "messages/c2au/Auction_records.h"
#include "messages/c2s/Auction_records.h"
#include "messages/common/Codec.h"
#include "framework/MyDebug.h"
#include "shell/SystemSettingDocument.h"
#include "engine/ui/Text.h"
#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "framework/BaseWorldManager.h"
#include "framework/WorldControl.h"
#include "world/manager/WorldClasses.h"
#include "world/zone/TestAuctionMap.h"
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

using namespace VORN;
namespace C2S = VORN::NetPacket::C2S;
namespace C2LS = VORN::NetPacket::C2LS;
using Key = eConfigKeyType;

// The device and the mixer as the option model drives them.
struct OptionDeviceSink final : IStateDevice {
  std::vector<std::string> calls;
  void SetUISize(float s) override { calls.push_back("ui " + std::to_string(s).substr(0, 3)); }
  int32_t OriginalScreenWidth() override { return 1280; }
  int32_t OriginalScreenHeight() override { return 720; }
  void SetResolution(int32_t w, int32_t h, bool) override {
    calls.push_back("resolution " + std::to_string(w) + "x" + std::to_string(h));
  }
  void SetTextureMipmapLimit(int32_t l) override { calls.push_back("mip " + std::to_string(l)); }
  void SetTargetFrameRate(int32_t f) override { calls.push_back("fps " + std::to_string(f)); }
  bool IsCamera(std::string_view name) override { return name == "WorldMain"; }
  void SetWorldCameraAntiAliasing(int32_t m) override { calls.push_back("aa " + std::to_string(m)); }
};

struct OptionMixerSink final : IStateSound {
  std::map<std::string, float> mixer;
  std::map<eStateAudioSource, bool> muted;
  void PlaySE(std::string_view, bool) override {}
  void SetMute(eStateAudioSource s, bool m) override { muted[s] = m; }
  void SetMixerFloat(std::string_view p, float db) override { mixer[std::string(p)] = db; }
};

struct StartScenes final : INetSceneManager {
  std::vector<std::string> order;
  std::function<std::string()> look;
  void OpenStartScene(bool loading) override { order.push_back(std::string("start scene") + (loading ? " (loading)" : "") + look()); }
};

class screens_options : public screentest::ScreenBed {
 protected:
  std::string Pack() const override { return "options"; }
  // The sign-in popups the client's boot registers beside the screens.
  void RegisterTemplates() override {
    ScreenBed::RegisterTemplates();
    Experimental::InstallSignInWindows();
  }
  void SetUp() override {
    ScreenBed::SetUp();
    net();
    StateServices services = dm->Services();
    services.device = &device;
    services.sound = &mixer;
    dm->SetServices(services);
    // The start scene loads the options as the client's start does.
    dm->OptionData().SetTotalOptionsConfigDataStartGame();
    dm->SetAccountId(std::string("acct-7"));
    // The boot's sign-in kind source, with the kind a signed-in guest has
    // until the account manager holds another.
    dm->SetUserTypeSource([this] {
      const eNetSNSAccessType held = Experimental::AccountManager::UserType();
      return held != eNetSNSAccessType::NONE ? held : signedInAs;
    });
    login = std::make_shared<signintest::FakeLoginServer>();
    SignInServer::Set(login);
    InstallOptionAccount();
    auto& windows = Experimental::SignInWindows::inst();
    windows = {};
    windows.openProviderSelect = [this](Types::OnAuthComplete onAuth, Types::OnLogoutComplete,
                                        std::vector<std::shared_ptr<Types::IAuthProvider>>) {
      providerChoice = std::move(onAuth);
    };
    auto* go = engine::GameObject::Create("AccountManager");
    accounts = go->AddComponent<Experimental::AccountManager>();
    accounts->StartRoutine(accounts->Initialize());
    NetServices net = NetworkManager::inst().Services();
    scenes.look = [this] {
      return std::string(dm->AccountId() ? " signed in" : " signed out") +
             (engine::PlayerPrefs::HasKey("VORN.common.option.OPTION_NOTIFY") ? " settings kept" : " settings gone");
    };
    net.scenes = &scenes;
    NetworkManager::inst().SetServices(net);
    Tick(2);
  }
  void TearDown() override {
    engine::Log::SetSink({});
    BuildSettingDocument::SetIsShowUseCoupon(false);
    Experimental::SignInWindows::inst() = {};
    UninstallOptionAccount();
    SignInServer::Set(nullptr);
    ScreenBed::TearDown();
  }

  UIPanel_OptionMain* OpenOptions() { return Open<UIPanel_OptionMain>(); }
  // A tab as the player picks it (the tabs are one toggle group).
  static void Pick(Arvelin::UIToggle* toggle) {
    ASSERT_NE(toggle, nullptr);
    toggle->SetIsOn(true);
    Tick();
  }
  static int32_t Stored(Key key, int32_t fallback = -1) {
    return ConfigManager::GetInt(eConfigCategoryType::OPTION, key, fallback);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Tick();
  }

  OptionDeviceSink device;
  OptionMixerSink mixer;
  StartScenes scenes;
  std::shared_ptr<signintest::FakeLoginServer> login;
  Experimental::AccountManager* accounts = nullptr;
  Types::OnAuthComplete providerChoice;
  eNetSNSAccessType signedInAs = eNetSNSAccessType::GOOGLE;
};

// ---- The panel and its pages ---------------------------------------------------------

TEST_F(screens_options, EveryOpeningShowsTheGameTabAndPagesWaitForTheirFirstShowing) {
  auto* w = OpenOptions();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(Shown(w->_entryOptionGame.Get()));
  for (Arvelin::UIEntry* page : {static_cast<Arvelin::UIEntry*>(w->_entryOptionBattle.Get()),
                                 static_cast<Arvelin::UIEntry*>(w->_entryOptionBackGround.Get()),
                                 static_cast<Arvelin::UIEntry*>(w->_entryOptionNotify.Get()),
                                 static_cast<Arvelin::UIEntry*>(w->_entryOptionAccount.Get())})
    EXPECT_FALSE(Shown(page));
  // With nothing stored the game page shows the defaults; its shortcut row never shows.
  UIEntry_OptionGame& game = *w->_entryOptionGame;
  EXPECT_EQ(game.GameSetFlag(), cOptionData::GAMESETTING_DEFAULT);
  for (int bit : {3, 5, 7, 9, 11, 15, 18, 22, 24}) EXPECT_TRUE(game._tglProperties[bit]->isOn()) << bit;
  EXPECT_FALSE(Shown(game._tglProperties[19].Get()));
  EXPECT_FALSE(Shown(game._tglProperties[20].Get()));

  Pick(w->_tglTitleBattle.Get());
  ASSERT_TRUE(Shown(w->_entryOptionBattle.Get()));
  EXPECT_FALSE(Shown(w->_entryOptionGame.Get()));
  UIEntry_OptionBattle& battle = *w->_entryOptionBattle;
  // Target range FREE and mark OFF, every other row ON; the labels from the system values.
  EXPECT_TRUE(battle._tglProperties[4]->isOn());
  EXPECT_TRUE(battle._tglProperties[5]->isOn());
  for (int bit : {8, 10, 12, 14, 16, 18, 20}) EXPECT_TRUE(battle._tglProperties[bit]->isOn()) << bit;
  EXPECT_EQ(Text(battle._txtTargetRange10m.Get()), "10m");
  EXPECT_EQ(Text(battle._txtTargetRange50m.Get()), "50m");

  screentest::EventSpy<cOptionTouchControlActive> touch(eEventType::OPTION_TOUCH_ACTIVE);
  Click(w->_btnClose.Get());
  EXPECT_FALSE(IsOpen<UIPanel_OptionMain>());
  ASSERT_FALSE(touch.seen.empty());
  EXPECT_FALSE(touch.seen.back()._isActive) << "closing ends the touch-release tracking";

  w = OpenOptions();
  EXPECT_TRUE(Shown(w->_entryOptionGame.Get()));
  EXPECT_FALSE(Shown(w->_entryOptionBattle.Get()));
  EXPECT_TRUE(w->_tglTitleGame->isOn());
}

// A row's chosen toggle stands out in its colour group; the others are dimmed.
bool Lit(const engine::Ref<Arvelin::UIToggle>& t) {
  return t && t->targetGraphic() && t->targetGraphic()->color() == engine::Color::white();
}

TEST_F(screens_options, GameAndBattleChoicesAreStoredAndAnnounced) {
  auto* w = OpenOptions();
  screentest::EventSpy<cOptionGameSetting> game(eEventType::OPTION_GAMESETTING);
  screentest::EventSpy<cOptionAutoManual> auto_(eEventType::OPTION_AUTO_MANUAL);
  // The saving-mode row: 30 minutes goes off (no event), 10 minutes on.
  w->_entryOptionGame->_tglProperties[14]->SetIsOn(true);
  Tick();
  ASSERT_EQ(game.seen.size(), 1u);
  EXPECT_EQ(game.seen[0]._gameSetting, eOptionGameSetting::SAVEMODE_10M);
  EXPECT_EQ(Stored(Key::OPTION_GAMESETTING), cOptionData::GAMESETTING_DEFAULT - 32768 + 16384);
  EXPECT_TRUE(Lit(w->_entryOptionGame->_tglProperties[14]));
  EXPECT_FALSE(Lit(w->_entryOptionGame->_tglProperties[15])) << "the row's other choice is dimmed";

  Pick(w->_tglTitleBattle.Get());
  w->_entryOptionBattle->_tglProperties[0]->SetIsOn(true);  // target range 10 m
  Tick();
  ASSERT_EQ(auto_.seen.size(), 1u);
  EXPECT_EQ(auto_.seen[0]._autoManual, eOptionAutoManual::AUTOBATTLE_TARGET_RANGE_10M);
  EXPECT_EQ(Stored(Key::OPTION_AUTO_MANUAL) & 31, 1) << "one range, 10 m";
  EXPECT_EQ(dm->OptionData().GetOptionConfigCategory(eOptionCategory::AUTO_MANUAL) & 31, 1);
  EXPECT_TRUE(Lit(w->_entryOptionBattle->_tglProperties[0]));
  for (int i : {1, 2, 3, 4}) EXPECT_FALSE(Lit(w->_entryOptionBattle->_tglProperties[i])) << i;
}

// ---- Graphics ------------------------------------------------------------------------------

TEST_F(screens_options, QualityPresetsLinkFiveRowsAndApplyThemToTheDevice) {
  auto* w = OpenOptions();
  Pick(w->_tglTitleBackGround.Get());
  UIEntry_OptionBackGround& g = *w->_entryOptionBackGround;
  // Nothing stored: size 1, quality, resolution, texture, effect, shadow HIGH, frame BEST.
  EXPECT_EQ(g.GraphicFlag1(), cOptionData::GRAPHIC_1_DEFAULT);
  EXPECT_EQ(g.GraphicFlag2(), cOptionData::GRAPHIC_2_DEFAULT);
  for (int bit : {0, 6, 10, 14}) EXPECT_TRUE(g._tglGraphicProperty1[bit]->isOn()) << bit;
  for (int bit : {2, 6, 11, 13, 14, 17, 19}) EXPECT_TRUE(g._tglGraphicProperty2[bit]->isOn()) << bit;
  // Each row's choice is lit from the first showing.
  EXPECT_TRUE(Lit(g._tglGraphicProperty1[10]));
  EXPECT_FALSE(Lit(g._tglGraphicProperty1[8]));
  EXPECT_TRUE(Lit(g._tglGraphicProperty2[2]));
  EXPECT_FALSE(Lit(g._tglGraphicProperty2[0]));

  device.calls.clear();
  g._tglGraphicProperty1[4]->SetIsOn(true);  // quality LOW
  Tick();
  constexpr int32_t kLowLinked1 = 256 | 4096, kLowLinked2 = 1 | 16 | 256;
  EXPECT_EQ(g.GraphicFlag1(), 1 | 16 | kLowLinked1);
  EXPECT_EQ(g.GraphicFlag2() & 4095, kLowLinked2);
  for (int bit : {8, 12}) EXPECT_TRUE(g._tglGraphicProperty1[bit]->isOn()) << bit;
  for (int bit : {0, 4, 8}) EXPECT_TRUE(g._tglGraphicProperty2[bit]->isOn()) << bit;
  EXPECT_FALSE(g._tglGraphicProperty1[10]->isOn()) << "the row's old choice goes off";
  EXPECT_FALSE(Lit(g._tglGraphicProperty1[10]));
  EXPECT_TRUE(Lit(g._tglGraphicProperty1[8])) << "a linked row's new choice is lit too";
  // 0.35 of 720 is below 720: the height stays 720 and the width follows.
  EXPECT_EQ(device.calls, (std::vector<std::string>{"resolution 1280x720", "mip 3", "fps 20"}));
  EXPECT_EQ(Stored(Key::OPTION_GRAPHIC_1), g.GraphicFlag1());
  EXPECT_EQ(Stored(Key::OPTION_GRAPHIC_2), g.GraphicFlag2());

  // A linked row away from the preset makes the quality USER, back makes it LOW again.
  const struct {
    const char* what;
    bool first;
    int toggle;
    int32_t quality;
  } steps[] = {{"resolution NORMAL", true, 9, 8},   {"resolution LOW", true, 8, 16},
               {"shadow BEST", false, 7, 8},        {"shadow LOW", false, 4, 16},
               {"UI size 3", true, 2, 16},          {"anti-aliasing off", false, 12, 16},
               {"floating numbers off", false, 18, 16}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    (s.first ? g._tglGraphicProperty1[s.toggle] : g._tglGraphicProperty2[s.toggle])->SetIsOn(true);
    Tick();
    EXPECT_EQ(g.GraphicFlag1() & 248, s.quality);
    EXPECT_TRUE(g._tglGraphicProperty1[std::countr_zero(static_cast<uint32_t>(s.quality))]->isOn());
    EXPECT_EQ(Stored(Key::OPTION_GRAPHIC_1), g.GraphicFlag1());
  }
  EXPECT_EQ(device.calls.back(), "aa 0");
}

// ---- Sound ----------------------------------------------------------------------------------

TEST_F(screens_options, MuteRestoresTheStoredVolumeAndSlidersStoreOnTheEndOfATouch) {
  auto* w = OpenOptions();
  Pick(w->_tglTitleBackGround.Get());
  UIEntry_OptionBackGround& g = *w->_entryOptionBackGround;
  Pick(g._tglTabSound.Get());
  EXPECT_EQ(Text(g._txtProperty[0].Get()), "80%");

  // Mute master, unmute: 0 dB while no master volume was ever stored.
  g._tglProperty[0]->SetIsOn(true);
  Tick();
  EXPECT_FLOAT_EQ(mixer.mixer["masterVolume"], -80.0f);
  for (auto s : {eStateAudioSource::Bgm, eStateAudioSource::Se, eStateAudioSource::BattleSe, eStateAudioSource::Voice})
    EXPECT_TRUE(mixer.muted[s]);
  EXPECT_EQ(Stored(Key::OPTION_SOUND), 1);
  g._tglProperty[0]->SetIsOn(false);
  Tick();
  EXPECT_FLOAT_EQ(mixer.mixer["masterVolume"], 0.0f);
  EXPECT_FALSE(mixer.muted[eStateAudioSource::Voice]);

  // A drag is heard at once and stored only when the touch ends.
  g._sldProperty[1]->SetValue(50.0f);
  Tick();
  EXPECT_NEAR(mixer.mixer["bgmVolume"], 20.0f * std::log10(0.5f), 1e-4f);
  EXPECT_EQ(Stored(Key::OPTION_SLD_SOUND_BGM), -1) << "nothing stored on the drag";
  EventManager::inst()->OnCallEvent(eEventType::OPTION_SET_SLDER_CONFIG);
  EXPECT_EQ(Stored(Key::OPTION_SLD_SOUND_BGM), 50);
  // Muted BGM restores the stored 50.
  g._tglProperty[1]->SetIsOn(true);
  g._tglProperty[1]->SetIsOn(false);
  EXPECT_NEAR(mixer.mixer["bgmVolume"], 20.0f * std::log10(0.5f), 1e-4f);

  // A drag while muted changes nothing audible and is still stored.
  g._tglProperty[2]->SetIsOn(true);
  g._sldProperty[2]->SetValue(30.0f);
  EXPECT_FLOAT_EQ(mixer.mixer["seVolume"], -80.0f);
  EventManager::inst()->OnCallEvent(eEventType::OPTION_SET_SLDER_CONFIG);
  EXPECT_EQ(Stored(Key::OPTION_SLD_SOUND_SE), 30);

  // The buttons store at once; minus at 0 stays at 0 and stores 0.
  g._sldProperty[5]->SetValue(0.0f);
  Click(g._btnProperty[10].Get());
  EXPECT_FLOAT_EQ(g._sldProperty[5]->value(), 0.0f);
  EXPECT_EQ(Stored(Key::OPTION_SLD_SOUND_VOICE), 0);
  Click(g._btnProperty[11].Get());
  EXPECT_EQ(Stored(Key::OPTION_SLD_SOUND_VOICE), 1);
  EXPECT_EQ(Text(g._txtProperty[5].Get()), "1%");
}

// ---- Notifications -------------------------------------------------------------------------

TEST_F(screens_options, PushRowsLinkTheLocalNoticesAndAnnounceTheDate) {
  clocks.SetLocalOffset(std::chrono::minutes(0));
  clocks.SetUtc(runtime::DateTime(2026, 3, 5, 10, 0, 0));
  auto* w = OpenOptions();
  Pick(w->_tglTitleNotify.Get());
  UIEntry_OptionNotify& n = *w->_entryOptionNotify;
  EXPECT_EQ(n.NotificationFlag(), cOptionData::NOTIFICATION_DEFUALT | 4237984);
  EXPECT_FLOAT_EQ(n._sldNotifyGroup[1]->value(), 10.0f);
  screentest::EventSpy<cOptionNotification> announced(eEventType::OPTION_NOTIFICATION);

  // Day push OFF while night push is OFF: pet hatching and trade complete go OFF.
  n._tglNotifyGroup[0]->SetIsOn(true);
  Tick();
  EXPECT_EQ(Strip(), "Push off 2026.03.05");
  const int32_t off = n.NotificationFlag();
  EXPECT_EQ(off & (16 | 32 | 64 | 128), 16 | 64);
  EXPECT_TRUE(n._tglNotifyGroup[4]->isOn());
  EXPECT_TRUE(n._tglNotifyGroup[6]->isOn());
  EXPECT_EQ(ConfigManager::GetInt_Common(eConfigCategoryType::OPTION, Key::OPTION_NOTIFY, -1), off);

  // Pet hatching ON while day push is OFF turns day push ON as well.
  announced.seen.clear();
  n._tglNotifyGroup[5]->SetIsOn(true);
  Tick();
  std::vector<eOptionNotification> kinds;
  for (const auto& e : announced.seen) kinds.push_back(e._notificationType);
  EXPECT_EQ(kinds, (std::vector<eOptionNotification>{eOptionNotification::NOTIFICATION_PET_HATCHING_COMPLETE_ON,
                                                      eOptionNotification::NOTIFICATION_PUSH_WEEK_ON}));
  EXPECT_EQ(n.NotificationFlag() & 3, 2);
  EXPECT_TRUE(n._tglNotifyGroup[1]->isOn());

  // Both push rows ON bring trade complete back ON; the agreement shows today's date.
  announced.seen.clear();
  n._tglNotifyGroup[3]->SetIsOn(true);
  Tick();
  EXPECT_EQ(Strip(), "Push on 2026.03.05");
  EXPECT_EQ(n.NotificationFlag() & (64 | 128), 128);
  EXPECT_EQ(announced.seen.back()._notificationType, eOptionNotification::NOTIFICATION_TRADE_COMPLETE_ON);

  // Plus on the hero HP danger threshold stores 11 at once and moves no volume.
  mixer.mixer.clear();
  Click(n._btnNotifyCountGroup[3].Get());
  EXPECT_EQ(Stored(Key::OPTION_SLD_NOTIFICATION_HERO_HP_DANGER), 11);
  EXPECT_TRUE(mixer.mixer.empty());
}

// ---- Coupons -------------------------------------------------------------------------------

TEST_F(screens_options, CouponRepliesChooseTheirMessageAndAFailureNeverReadsAsSuccess) {
  BuildSettingDocument::SetIsShowUseCoupon(true);
  const struct {
    bool ok;
    int32_t code;
    const char* message;
  } table[] = {{true, 0, "MSG_COUPON_SUCCESS"},         {false, 1, "ERRMSG_COUPON_UNCONFIRMED"},
               {false, 2, "ERRMSG_COUPON_UNCONFIRMED"},  {false, 3, "ERRMSG_COUPON_NOT_PERIOD"},
               {false, 4, "ERRMSG_COUPON_ALREADY_USE"},  {false, 5, "ERRMSG_COUPON_FAIL"},
               {false, 8, "ERRMSG_COUPON_FAIL"},         {false, 9, "ERRMSG_COUPON_ALREADY_USE_FAMILY"},
               {false, 10, "ERRMSG_COUPON_FAIL"},        {false, -1, "ERRMSG_COUPON_FAIL"},
               {false, 0, "ERRMSG_COUPON_FAIL"}};
  for (const auto& c : table) EXPECT_EQ(CouponMessageKey(c.ok, c.code), c.message) << c.code;

  std::vector<std::string> logged;
  engine::Log::SetSink([&logged](engine::LogType, std::string_view line) { logged.emplace_back(line); });
  auto* w = OpenOptions();
  Pick(w->_tglTitleAccount.Get());
  UIEntry_OptionAccount& account = *w->_entryOptionAccount;
  ASSERT_TRUE(Shown(account._couponArea.Get()));
  ASSERT_TRUE(Click(account._btnCoupon.Get()));
  auto* coupon = UIManager::GetWindow<UIPopup_OptionCoupon>();
  ASSERT_TRUE(coupon && IsOpen<UIPopup_OptionCoupon>());

  // An empty code sends nothing.
  Click(coupon->_btnOk.Get());
  EXPECT_EQ(Strip(), "ERRMSG_COUPON_NOT_INPUT_TEXT");
  net().ExpectNothingMore();

  // Refused with code 0: the generic failure, the popup and the code stay.
  coupon->_CouponData->SetText(" Spring-26 ");
  Click(coupon->_btnOk.Get());
  auto sent = net().Expect<C2S::sNetSend_CouponRegisterT>(uint16_t(C2S::eNetSendPID::CouponRegister));
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->CouponId.value_or(""), " Spring-26 ") << "sent as typed";
  C2S::sNetRecv_CouponRegisterT refused;
  refused.Result = eNetResultType::FAIL;
  refused.ErrorCode = 0;
  net().Reply(uint16_t(C2S::eNetRecvPID::CouponRegister), refused);
  EXPECT_EQ(Strip(), "ERRMSG_COUPON_FAIL");
  EXPECT_TRUE(IsOpen<UIPopup_OptionCoupon>());
  EXPECT_EQ(coupon->_CouponData->text(), " Spring-26 ");

  // Redeemed: the popup closes with the success message.
  Click(coupon->_btnOk.Get());
  ASSERT_NE(net().Expect<C2S::sNetSend_CouponRegisterT>(uint16_t(C2S::eNetSendPID::CouponRegister)), nullptr);
  C2S::sNetRecv_CouponRegisterT ok;
  ok.Result = eNetResultType::SUCCESS;
  net().Reply(uint16_t(C2S::eNetRecvPID::CouponRegister), ok);
  EXPECT_EQ(Strip(), "MSG_COUPON_SUCCESS");
  EXPECT_FALSE(IsOpen<UIPopup_OptionCoupon>());
  for (const auto& line : logged) EXPECT_EQ(line.find("Spring-26"), std::string::npos) << line;
}

// ---- The account -----------------------------------------------------------------------------

TEST_F(screens_options, SignOutAsksSignsOutThenOpensTheStartSceneAndAClosedDialogEndsTheFlow) {
  auto* w = OpenOptions();
  Pick(w->_tglTitleAccount.Get());
  UIEntry_OptionAccount& account = *w->_entryOptionAccount;
  EXPECT_EQ(Text(account._txtAccountId.Get()), "acct-7");
  EXPECT_FALSE(Shown(account._btnLinkAccount.Get())) << "no link button for a provider account";
  EXPECT_FALSE(Shown(account._btnCustomDebugUI.Get())) << "no debug popup outside developer builds";
  EXPECT_FALSE(Shown(account._btnTestAuction.Get())) << "no auction test for an account not listed";
  EXPECT_FALSE(engine::AssetCatalogue::ContainsKey("UIPopup_CustomDebugUI"));

  // Closed by the back key: nothing done, no flow left waiting.
  ASSERT_TRUE(Click(account._btnLogOut.Get()));
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(account.FlowsRunning(), 1);
  PressBackKey();
  Frames(2);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(account.FlowsRunning(), 0);
  EXPECT_TRUE(scenes.order.empty());

  // Cancel: nothing. OK: signed out before the start scene opens.
  ASSERT_TRUE(Click(account._btnLogOut.Get()));
  ASSERT_TRUE(PressDialog(0));
  Frames(2);
  EXPECT_TRUE(scenes.order.empty());
  ASSERT_TRUE(Click(account._btnLogOut.Get()));
  ASSERT_TRUE(PressDialog(2));
  Frames(2);
  EXPECT_EQ(scenes.order, std::vector<std::string>{"start scene (loading) signed out settings kept"});
  EXPECT_EQ(account.FlowsRunning(), 0);
}

TEST_F(screens_options, WithdrawalRefusalsKeepTheAccountAndSuccessErasesEveryStoredKey) {
  signedInAs = eNetSNSAccessType::GUEST;
  auto* w = OpenOptions();
  Pick(w->_tglTitleAccount.Get());
  UIEntry_OptionAccount& account = *w->_entryOptionAccount;
  EXPECT_EQ(Text(account._txtLoginId.Get()), "GUEST");
  EXPECT_TRUE(Shown(account._btnLinkAccount.Get()));
  // A guest is refused before any question.
  ASSERT_TRUE(Click(account._btnLeaveMembership.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_ACCOUNT_GUEST_NOT_USE");
  EXPECT_EQ(Dialog(), nullptr);
  signedInAs = eNetSNSAccessType::GOOGLE;

  // A key outside the settings: the account's item search history.
  engine::PlayerPrefs::SetString("ItemSearchHistory", "[\"Sword\"]");
  // A guest who linked a provider keeps the enciphered guest id of before.
  Utility::SecurityPlayerPrefs::SetString("GUEST_LOGIN_ID", "GUEST-20240101000000-0123");
  dm->OptionData().SetConfigDataCategory(eOptionCategory::GAMESETTING, 5);
  const struct {
    const char* what;
    eNetResultType result;
    int32_t world;
    const char* shows;
    int32_t httpFailure = 0;  // no reply record: the request itself failed
    const char* strip = nullptr;
  } refusals[] = {{"still in a guild", eNetResultType::ACCOUNT_LEAVE_GUILD_JOIN, 42, "Still in a guild on 42"},
                  {"another refusal", eNetResultType::FAIL, 0, nullptr},
                  {"the request failed", eNetResultType::SUCCESS, 0, nullptr, 503, "ERRMSG_TRY_AGAIN"}};
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.what);
    C2LS::sNetRecv_LeaveT reply;
    reply.Result = r.result;
    reply.WorldId = r.world;
    if (r.httpFailure)
      login->ScriptFailure("Leave", r.httpFailure);
    else
      login->Script("Leave", reply);
    ASSERT_TRUE(Click(account._btnLeaveMembership.Get()));
    ASSERT_TRUE(PressDialog(2));
    Frames(3);
    if (r.shows) {
      ASSERT_NE(Dialog(), nullptr);
      EXPECT_EQ(Text(Dialog()->_txtContents.Get()), r.shows);
      ASSERT_TRUE(PressDialog(1));
    }
    if (r.strip) { EXPECT_EQ(Strip(), r.strip); }
    EXPECT_TRUE(scenes.order.empty());
    EXPECT_TRUE(dm->AccountId().has_value());
    EXPECT_EQ(Utility::SecurityPlayerPrefs::GetString("GUEST_LOGIN_ID", ""), "GUEST-20240101000000-0123");
  }
  const auto leaves = login->Requests<C2LS::sNetSend_LeaveT>("Leave");
  ASSERT_EQ(leaves.size(), 3u);
  EXPECT_EQ(leaves[0]->UserId.value_or(""), "acct-7");
  EXPECT_EQ(leaves[0]->Pwd.value_or("?"), "");

  C2LS::sNetRecv_LeaveT done;
  done.Result = eNetResultType::SUCCESS;
  login->Script("Leave", done);
  ASSERT_TRUE(Click(account._btnLeaveMembership.Get()));
  ASSERT_TRUE(PressDialog(2));
  Frames(3);
  EXPECT_EQ(scenes.order, std::vector<std::string>{"start scene (loading) signed out settings gone"});
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("ItemSearchHistory")) << "the deleted account's search history stayed";
  EXPECT_EQ(Utility::SecurityPlayerPrefs::GetString("GUEST_LOGIN_ID", ""), "") << "no credential of a deleted account";
  EXPECT_EQ(dm->OptionData().GetOptionConfigCategory(eOptionCategory::GAMESETTING), 0) << "the copies in memory go too";
  // The next start takes every default again.
  dm->OptionData().SetTotalOptionsConfigDataStartGame();
  EXPECT_EQ(dm->OptionData().GetOptionConfigCategory(eOptionCategory::GAMESETTING), cOptionData::GAMESETTING_DEFAULT);
}

TEST_F(screens_options, TheLinkWaitEndsWithTheLinkWhetherItFailsOrSucceeds) {
  signedInAs = eNetSNSAccessType::GUEST;
  auto* w = OpenOptions();
  Pick(w->_tglTitleAccount.Get());
  UIEntry_OptionAccount& account = *w->_entryOptionAccount;
  ASSERT_TRUE(Click(account._btnLinkAccount.Get()));
  ASSERT_TRUE(providerChoice);
  EXPECT_EQ(account.FlowsRunning(), 1);
  // A cancelled choice ends the wait; nothing changed.
  providerChoice(Types::sAuthResult{});
  Frames(2);
  EXPECT_EQ(account.FlowsRunning(), 0);
  EXPECT_TRUE(Shown(account._btnLinkAccount.Get()));

  // A refusal of the login server ends it too, and leaves the guest a guest.
  C2LS::sNetRecv_SNSLinkedT refused;
  refused.Result = eNetResultType::FAIL;
  login->Script("SNSLinked", refused);
  const auto pressLink = [&] {
    providerChoice = nullptr;
    return Click(account._btnLinkAccount.Get()) && providerChoice;
  };
  ASSERT_TRUE(pressLink());
  Types::sAuthResult google;
  google.isSuccess = true;
  google.snsType = eNetSNSAccessType::GOOGLE;
  google.snsId = "g-55";
  providerChoice(google);
  Frames(3);
  EXPECT_EQ(account.FlowsRunning(), 0);
  EXPECT_EQ(Experimental::AccountManager::UserType(), eNetSNSAccessType::NONE) << "a refused link links nothing";
  EXPECT_TRUE(Shown(account._btnLinkAccount.Get()));
  EXPECT_EQ(Text(account._txtLoginId.Get()), "GUEST");

  C2LS::sNetRecv_SNSLinkedT linked;
  linked.Result = eNetResultType::SUCCESS;
  login->Script("SNSLinked", linked);
  ASSERT_TRUE(pressLink());
  providerChoice(google);
  Frames(3);
  EXPECT_EQ(account.FlowsRunning(), 0);
  EXPECT_FALSE(Shown(account._btnLinkAccount.Get()));
  EXPECT_EQ(Text(account._txtLoginId.Get()), "g-55");
  EXPECT_EQ(login->Count("SNSLinked"), 2u);
}

// The provider choice is the sign-in screen's own popup, as the client's boot
// installs it: leaving it by the back key must end the link's wait too.
TEST_F(screens_options, AProviderChoiceLeftByTheBackKeyEndsTheLinkAndLinksNothing) {
  Experimental::InstallSignInWindows();
  signedInAs = eNetSNSAccessType::GUEST;
  auto* w = OpenOptions();
  Pick(w->_tglTitleAccount.Get());
  UIEntry_OptionAccount& account = *w->_entryOptionAccount;
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    ASSERT_TRUE(Click(account._btnLinkAccount.Get()));
    Frames(2);
    ASSERT_TRUE(IsOpen<Experimental::UIPopup_AuthProviderSelect>()) << "the link opens the provider choice";
    EXPECT_EQ(account.FlowsRunning(), 1);
    PressBackKey();
    Frames(2);
    EXPECT_FALSE(IsOpen<Experimental::UIPopup_AuthProviderSelect>());
    EXPECT_EQ(account.FlowsRunning(), 0) << "the wait ended with the choice";
    EXPECT_TRUE(IsOpen<UIPanel_OptionMain>());
    EXPECT_TRUE(Shown(account._btnLinkAccount.Get())) << "still a guest, free to try again";
  }
  EXPECT_EQ(login->Count("SNSLinked"), 0u);
}

// ---- Auto-extract -----------------------------------------------------------------------------

TEST_F(screens_options, AutoExtractKeepsChoicesWhileOffAndSendsThirteenOnEveryClose) {
  // Stored: on, WEAPON and RARE, a list shorter than thirteen.
  std::vector<bool> stored(12, false);
  stored[0] = true;
  stored[11] = true;
  VORN::NetPacket::sNetAutoExtractT snapshot;  // as the enter-world snapshot gives them
  snapshot.Options = stored;
  snapshot.Active = false;
  dm->inventoryData().SetLoginAutoExtractData(snapshot);
  auto* p = Open<UIPopup_OptionExtract>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->_tglAutoExtractNotUse->isOn());
  for (int k = 1; k <= 13; ++k) {
    EXPECT_FALSE(p->OptionToggle(k)->isOn()) << k;
    EXPECT_FALSE(p->OptionToggle(k)->interactable()) << k;
  }
  // Switched on: the stored choices come back; ring added; switched off again.
  p->_tglAutoExtractUse->SetIsOn(true);
  Tick();
  EXPECT_TRUE(p->_tglWeapon->isOn());
  EXPECT_TRUE(p->_tglRare->isOn());
  p->_tglRing->SetIsOn(true);
  p->_tglAutoExtractNotUse->SetIsOn(true);
  Tick();
  EXPECT_FALSE(p->_tglRing->isOn());
  Click(p->_btnClose.Get());
  auto sent = net().Expect<C2S::sNetSend_AutoExtractOptionT>(uint16_t(C2S::eNetSendPID::AutoExtractOption));
  ASSERT_TRUE(sent && sent->AutoExtractInfo);
  EXPECT_FALSE(sent->AutoExtractInfo->Active);
  std::vector<bool> expected(13, false);
  expected[0] = expected[3] = expected[11] = true;  // WEAPON, RING, RARE
  EXPECT_EQ(sent->AutoExtractInfo->Options.ToVector(), expected);
  // A refusal leaves the model at the previous choice; the next close sends again.
  C2S::sNetRecv_AutoExtractOptionT refused;
  refused.Result = eNetResultType::FAIL;
  net().Reply(uint16_t(C2S::eNetRecvPID::AutoExtractOption), refused);
  EXPECT_EQ(dm->inventoryData().AutoExtractOptions(), stored);
  p = Open<UIPopup_OptionExtract>();
  Click(p->_btnClose.Get());
  sent = net().Expect<C2S::sNetSend_AutoExtractOptionT>(uint16_t(C2S::eNetSendPID::AutoExtractOption));
  ASSERT_TRUE(sent && sent->AutoExtractInfo);
  expected[3] = false;
  EXPECT_EQ(sent->AutoExtractInfo->Options.ToVector(), expected) << "unchanged, sent anyway";
  C2S::sNetRecv_AutoExtractOptionT accepted;
  accepted.Result = eNetResultType::SUCCESS;
  net().Reply(uint16_t(C2S::eNetRecvPID::AutoExtractOption), accepted);
  EXPECT_EQ(dm->inventoryData().AutoExtractOptions(), expected);
}

}  // namespace

namespace {

TEST_F(screens_options, TheFieldMenuOpensThePanelByItsClassName) {
  EnterField();
  auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
  ASSERT_NE(hud, nullptr);
  hud->UpdateOpenContentsBtn();
  Arvelin::UIButton* button = hud->MenuButton(runmain::eMenuButton::OptionMain);
  ASSERT_NE(button, nullptr);
  button->onClick().Invoke();
  Tick(4);
  auto* w = UIManager::GetWindow<UIPanel_OptionMain>();
  ASSERT_TRUE(w && IsOpen<UIPanel_OptionMain>());
  EXPECT_TRUE(Shown(w->_entryOptionGame.Get()));

  // A target range chosen on the battle page moves the field's range selector.
  Pick(w->_tglTitleBattle.Get());
  w->_entryOptionBattle->_tglProperties[1]->SetIsOn(true);  // 20 m
  Tick();
  UIEntry_TargetRange* range = hud->UIMainMinimap() ? hud->UIMainMinimap()->TagerRangeList() : nullptr;
  ASSERT_TRUE(range && range->CurrentSelectTargetRange());
  EXPECT_EQ(range->CurrentSelectTargetRange()->Flag(), eOptionAutoManual::AUTOBATTLE_TARGET_RANGE_20M);
  EXPECT_FLOAT_EQ(dm->OptionData().AutoHuntLimitDistance(), 20.0f);
}

}  // namespace

#if VORN_DEVELOPER_BUILD
namespace {

// The auction request test panel, as a test account reaches it from the
// account page: the game server's requests on the game connection, the
// auction server's through the panel's own client, while the game's auction
// client keeps its server.
TEST_F(screens_options, ATestAccountsAuctionTestPanelSendsOnTheGameConnectionAndItsOwnAuctionClient) {
  using VORN::Tool::Test_AuctionMain;
  struct Trust {
    vorn::test::KeyAndCert* ca = vorn::test::TrustSuiteCa("auction-test-panel");
    ~Trust() { vorn::test::ForgetSuiteCa(ca); }
  } trust;
  auto* ca = trust.ca;
  {
    vorn::test::ScriptedHttps https(*ca);
    engine::Templates::Override("Test_AuctionMain", "testAuctionPort", engine::Any(static_cast<int32_t>(https.port())));
    ASSERT_TRUE(NetworkManager::inst().HttpAuction().SetAddress("10.9.8.7", 7443, "application/octet-stream"));
    const std::optional<std::string> production = NetworkManager::inst().HttpAuction().Address();
    SystemSettingDocument::SetInst(SystemSettingDocument::Parse(R"({"_testAccountIDs": ["acct-7"]})"));
    MyDebug::SetVisible(true);
    std::vector<std::string> logged;
    engine::Log::SetSink([&logged](engine::LogType, std::string_view line) { logged.emplace_back(line); });
    const auto loggedOnce = [&logged](const std::string& text) {
      return std::count_if(logged.begin(), logged.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };

    auto* w = OpenOptions();
    ASSERT_NE(w, nullptr);
    Pick(w->_tglTitleAccount.Get());
    UIEntry_OptionAccount& account = *w->_entryOptionAccount;
    ASSERT_TRUE(Shown(account._btnTestAuction.Get())) << "shown to a listed test account";
    ASSERT_TRUE(Click(account._btnTestAuction.Get()));
    Tick(3);
    auto* panel = UIManager::GetWindow<Test_AuctionMain>();
    ASSERT_TRUE(panel && IsOpen<Test_AuctionMain>());

    // Thirteen labelled buttons; the sample item text read as it opened.
    ASSERT_EQ(panel->btnClickList.size(), 13u);
    const auto label = [&](size_t i) {
      auto* text = panel->btnClickList[i]->GetComponentInChildren<engine::Text>(true);
      return text ? text->text() : std::string();
    };
    EXPECT_EQ(label(0), "등록");
    EXPECT_EQ(label(4), "상품리스트");
    EXPECT_EQ(label(12), "추천아이템");
    for (const char* line : {"itemIdx:4010119002", "refine:1", "21 - 1"})
      EXPECT_EQ(loggedOnce(line), 1) << line;
    EXPECT_EQ(loggedOnce("itemUid:"), 0) << "nothing for an absent key";

    // Empty inputs register item uid 0, count 0, at price 100; the reply's
    // auction uid is kept.
    ASSERT_TRUE(Click(panel->btnClickList[0].Get()));
    auto regist = net().Expect<C2S::sNetSend_AuctionRegistT>(uint16_t(C2S::eNetSendPID::AuctionRegist));
    ASSERT_NE(regist, nullptr);
    EXPECT_EQ(regist->ItemUid, 0u);
    EXPECT_EQ(regist->Stack, 0);
    EXPECT_EQ(regist->Price, 100);
    C2S::sNetRecv_AuctionRegistT registered;
    registered.ResultType = eNetResultType::SUCCESS;
    registered.AuctionUid = 55;
    net().Reply(uint16_t(C2S::eNetRecvPID::AuctionRegist), registered);
    ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return panel->auctionUid() == 55; }));
    EXPECT_EQ(loggedOnce("SendAuctionRegist resultType:SUCCESS,auctionUid:55,itemUid:0"), 1);

    // Without an auction uid, 1 to 3 send nothing; 9 goes out all the same, 11 never.
    // The copies sit where the first is (the headless template lays out no list): pressed directly.
    for (int i : {1, 2, 3, 11}) PressDirect(panel->btnClickList[static_cast<size_t>(i)].Get());
    EXPECT_EQ(loggedOnce("auctionUidList is zero"), 3);
    PressDirect(panel->btnClickList[9].Get());
    auto reregist = net().Expect<C2S::sNetSend_AuctionReregistT>(uint16_t(C2S::eNetSendPID::AuctionReregist));
    ASSERT_NE(reregist, nullptr);
    EXPECT_EQ(reregist->AuctionUid, 0u);
    net().ExpectNothingMore();

    // A typed listing index goes to the test auction server, not the game's.
    panel->txtIndexVal->SetText("4010119002");
    NetPacket::C2AU::sNetRecv_AuctionItemDetailT detail;
    detail.ResultType = eNetResultType::SUCCESS;
    detail.ItemIdx = 4010119002;
    detail.Refine = 2;
    const auto bytes = NetPacket::EncodeToVector(detail);
    https.Answer("/AuctionItemDetail", std::string(bytes.begin(), bytes.end()));
    PressDirect(panel->btnClickList[7].Get());
    ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return loggedOnce("ItemIdx:4010119002,Refine:2") == 1; }))
        << "the test server's reply was logged";
    EXPECT_EQ(https.Requests("/AuctionItemDetail"), 1u);
    EXPECT_EQ(loggedOnce("SendHttp_AuctionItemDetail resultType:SUCCESS"), 1);
    EXPECT_EQ(NetworkManager::inst().HttpAuction().Address(), production) << "the game's auction client is untouched";
    ASSERT_TRUE(panel->testAuctionClient().Address().has_value());
    EXPECT_NE(panel->testAuctionClient().Address()->find(":" + std::to_string(https.port())), std::string::npos)
        << "the panel's own client keeps the test server";

    // Home closes it.
    ASSERT_TRUE(Click(panel->btnHome.Get()));
    Tick(3);
    EXPECT_FALSE(IsOpen<Test_AuctionMain>());
    engine::Log::SetSink({});
    MyDebug::SetVisible(false);
    SystemSettingDocument::SetInst(nullptr);
  }
}

// The field world the player stands in, with its own map scene.
class WORLD_AuctionPanelField final : public Arvelin::WorldControl {
  VORN_ENGINE_TYPE(WORLD_AuctionPanelField, Arvelin::WorldControl)
};

std::string ReadAuctionPanelContent(const std::string& relative) {
  std::ifstream in(std::string(VORN_FIXTURES_DIR) + "/client/content/" + relative, std::ios::binary);
  if (!in) throw std::runtime_error("missing client content " + relative);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The player standing in a field world of their own map scene, signed in
// with a listed test account; the test map comes from the client's content.
struct AuctionPanelField {
  AuctionPanelField() {
    engine::AssetCatalogue::RegisterText("Scenes/MAP_TestAuction", ReadAuctionPanelContent("Scenes/MAP_TestAuction.json"));
    VORN::RegisterWorldClasses();
    VORN::RegisterContentScenes();
    fieldScene = engine::SceneManager::CreateScene("MAP_AuctionPanelField");
    auto* worldObject = engine::GameObject::Create("WORLD_AuctionPanelField");
    auto* mapObject = engine::GameObject::Create("MAP_AuctionPanelField");
    engine::SceneManager::MoveGameObjectToScene(worldObject, fieldScene);
    engine::SceneManager::MoveGameObjectToScene(mapObject, fieldScene);
    auto* world = worldObject->AddComponent<WORLD_AuctionPanelField>();
    world->SetCoreMap(mapObject->AddComponent<Arvelin::CoreMap>());
    type = &world->GetType();
    Arvelin::BaseWorldManager::AddWorld(type, world);
    Arvelin::BaseWorldManager::SetCurWorld(type);
    engine::SceneManager::SetActiveScene(fieldScene);
    SystemSettingDocument::SetInst(SystemSettingDocument::Parse(R"({"_testAccountIDs": ["acct-7"]})"));
  }
  ~AuctionPanelField() {
    SystemSettingDocument::SetInst(nullptr);
    Arvelin::BaseWorldManager::ClearCurWorld();
    Arvelin::BaseWorldManager::RemoveWorld(type);
  }
  AuctionPanelField(const AuctionPanelField&) = delete;
  AuctionPanelField& operator=(const AuctionPanelField&) = delete;
  static std::string Active() { return engine::SceneManager::GetActiveScene().name(); }

  engine::Scene fieldScene;
  const engine::TypeInfo* type = nullptr;
};

// While the panel is open its test map's scene is the active one; its close
// gives the scene back to the current world. The map comes from the client's
// content on the first open and is registered with the world manager.
TEST_F(screens_options, TheAuctionTestPanelWorksInItsTestMapsSceneAndItsCloseGivesTheWorldsBack) {
  using VORN::Tool::MAP_TestAuction;
  using VORN::Tool::Test_AuctionMain;
  AuctionPanelField field;
  const engine::Scene fieldScene = field.fieldScene;

  auto* w = OpenOptions();
  ASSERT_NE(w, nullptr);
  Pick(w->_tglTitleAccount.Get());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(Click(w->_entryOptionAccount->_btnTestAuction.Get()));
    ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return field.Active() == "MAP_TestAuction"; })) << field.Active();
    auto* panel = UIManager::GetWindow<Test_AuctionMain>();
    ASSERT_TRUE(panel && IsOpen<Test_AuctionMain>());
    auto* map = Arvelin::BaseWorldManager::GetCoreMap<MAP_TestAuction>();
    ASSERT_NE(map, nullptr) << "registered with the world manager";
    EXPECT_EQ(map->gameObject()->scene(), engine::SceneManager::GetActiveScene());
    ASSERT_TRUE(Click(panel->btnHome.Get()));
    Tick(3);
    EXPECT_FALSE(IsOpen<Test_AuctionMain>());
    EXPECT_EQ(engine::SceneManager::GetActiveScene(), fieldScene) << field.Active();
    EXPECT_EQ(Arvelin::BaseWorldManager::GetCoreMap<MAP_TestAuction>(), map) << "loaded once";
  }
}

// A panel closed while its map still loads leaves the player in the field
// world's scene once the map arrives; the next open uses that map.
TEST_F(screens_options, AnAuctionTestPanelClosedBeforeItsMapArrivesLeavesTheWorldsSceneActive) {
  using VORN::Tool::MAP_TestAuction;
  using VORN::Tool::Test_AuctionMain;
  AuctionPanelField field;
  auto* w = OpenOptions();
  ASSERT_NE(w, nullptr);
  Pick(w->_tglTitleAccount.Get());
  ASSERT_TRUE(Click(w->_entryOptionAccount->_btnTestAuction.Get()));
  ASSERT_TRUE(screentest::GameScript::PumpUntil([] { return IsOpen<Test_AuctionMain>(); }));
  ASSERT_EQ(Arvelin::BaseWorldManager::GetCoreMap<MAP_TestAuction>(), nullptr) << "the map is still on its way";
  // The home button's close, in this very frame: a click waits out the
  // buttons' interval, long enough for the map to arrive.
  UIManager::CloseWindow<Test_AuctionMain>(false);
  ASSERT_FALSE(IsOpen<Test_AuctionMain>());
  ASSERT_EQ(Arvelin::BaseWorldManager::GetCoreMap<MAP_TestAuction>(), nullptr);
  ASSERT_TRUE(screentest::GameScript::PumpUntil(
      [] { return Arvelin::BaseWorldManager::GetCoreMap<MAP_TestAuction>() != nullptr; }));
  Tick(3);
  EXPECT_FALSE(IsOpen<Test_AuctionMain>());
  EXPECT_EQ(engine::SceneManager::GetActiveScene(), field.fieldScene) << field.Active();

  auto* map = Arvelin::BaseWorldManager::GetCoreMap<MAP_TestAuction>();
  ASSERT_TRUE(Click(w->_entryOptionAccount->_btnTestAuction.Get()));
  EXPECT_TRUE(screentest::GameScript::PumpUntil([&] { return field.Active() == "MAP_TestAuction"; })) << field.Active();
  EXPECT_EQ(Arvelin::BaseWorldManager::GetCoreMap<MAP_TestAuction>(), map) << "loaded once";
}

// The panel outlives a sign-out: whoever signs in next in the same run gets
// the test tools only when listed, and an unlisted account's press opens none.
TEST_F(screens_options, TheTestToolsFollowTheAccountSignedInNow) {
  struct Listed {
    Listed() { SystemSettingDocument::SetInst(SystemSettingDocument::Parse(R"({"_testAccountIDs": ["acct-7"]})")); }
    ~Listed() { SystemSettingDocument::SetInst(nullptr); }
  } listed;
#if VORN_DEVELOPER_BUILD
  // As the developer build's boot does.
  VORN::RegisterDebugModeTemplates();
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
#endif
  auto* w = OpenOptions();
  ASSERT_NE(w, nullptr);
  Pick(w->_tglTitleAccount.Get());
  EXPECT_TRUE(Shown(w->_entryOptionAccount->_btnCustomDebugUI.Get()));
  EXPECT_TRUE(Shown(w->_entryOptionAccount->_btnTestAuction.Get()));
#if VORN_DEVELOPER_BUILD
  // The listed account's press is the debug popup's one way in.
  ASSERT_TRUE(Click(w->_entryOptionAccount->_btnCustomDebugUI.Get()));
  EXPECT_TRUE(screentest::GameScript::PumpUntil([] { return UIManager::HasOpenWindow<UIPopup_CustomDebugUI>(); }));
  ASSERT_TRUE(Click(UIManager::GetWindow<UIPopup_CustomDebugUI>()->_close.Get()));
  EXPECT_FALSE(UIManager::HasOpenWindow<UIPopup_CustomDebugUI>());
#endif
  Click(w->_btnClose.Get());
  Tick(2);
  ASSERT_FALSE(IsOpen<UIPanel_OptionMain>());

  dm->SetAccountId(std::string("acct-8"));
  w = OpenOptions();
  ASSERT_NE(w, nullptr);
  Pick(w->_tglTitleAccount.Get());
  UIEntry_OptionAccount& account = *w->_entryOptionAccount;
  EXPECT_FALSE(Shown(account._btnCustomDebugUI.Get()));
  EXPECT_FALSE(Shown(account._btnTestAuction.Get()));
  for (Arvelin::UIButton* b : {account._btnCustomDebugUI.Get(), account._btnTestAuction.Get()}) {
    ASSERT_NE(b, nullptr);
    b->onClick().Invoke();
  }
  Tick(3);
  EXPECT_FALSE(IsOpen<VORN::Tool::Test_AuctionMain>());
  EXPECT_FALSE(IsOpen<UIPopup_CustomDebugUI>());

  // Listed again: both come back without a new page.
  dm->SetAccountId(std::string("acct-7"));
  Pick(w->_tglTitleGame.Get());
  Pick(w->_tglTitleAccount.Get());
  EXPECT_TRUE(Shown(account._btnCustomDebugUI.Get()));
}

}  // namespace
#endif
