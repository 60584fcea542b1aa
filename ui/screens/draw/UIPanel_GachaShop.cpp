/*
 * Runs the draw shop's lobby, from loading its place and camera to buying a draw and handing the
 * result to the cut scene. Open picks a tab and starts Setup, which loads the place; OnTabChanged
 * points _curGachaInfo at the product that the draw buttons, prices and gauge use. A draw goes
 * through DrawFlow and OnShopBuy, and ShowLobby brings the controls back afterwards. _ready gates
 * the draws and the way out, _isPlayGacha holds off a second draw, and _drawOff blocks draws the
 * place can't play. The install functions at the end connect the place and its cut scene to these
 * windows.
 */
#include "ui/screens/draw/UIPanel_GachaShop.h"

#include <algorithm>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/BaseAssetManager.h"
#include "framework/BaseSceneManager.h"
#include "framework/BaseWorldManager.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Shop_records.h"
#include "net/tcp/NetworkManager.h"
#include "pawns/kinds/NonPlayerPawn.h"
#include "presentation/cutscene/CutSceneServices.h"
#include "runtime/Format.h"
#include "shell/AssetManager.h"
#include "shell/CameraManager.h"
#include "shell/Cameras.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UITemplates.h"
#include "ui/hud/draw/UIPanel_GachaCutScene.h"
#include "ui/screens/shop/ShopWidgets.h"
#include "ui/screens/shop/UIPanel_CashShopMain.h"
#include "world/manager/WorldManager.h"
#include "world/zone/PLACE_GachaShop_01.h"
#include "world/zone/ZoneWorld.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

VORN_REGISTER_TYPE(UIPanel_GachaShop)

namespace {

using TM = TableManager;
using shopui::Bind;
using shopui::ShowIf;

std::string Text(std::string_view key) { return TM::GetLocalizeString(key); }

void OpenOneButton(std::string_view title, std::string contents) {
  auto params = std::make_shared<cDialogSetupParams>();
  params->title = Text(title);
  params->contents = std::move(contents);
  params->buttonType = eDialogButtonType::MiddleButton;
  params->buttonTexts = {Text("UI_OK_BUTTON")};
  params->onClickAction = [](eDialogButtonType) { UIManager::CloseWindow<UIPopup_Common>(false); };
  UIManager::OpenWindow<UIPopup_Common>(engine::AnyList{engine::Any(params)});
}

// Asks with cancel on the left and OK on the right; onOk runs for the right button alone.
void OpenTwoButton(std::string_view title, std::string contents, std::function<void()> onOk) {
  auto params = std::make_shared<cDialogSetupParams>();
  params->title = Text(title);
  params->contents = std::move(contents);
  params->buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  params->buttonTexts = {Text("UI_CANCEL_BUTTON"), Text("UI_OK_BUTTON")};
  params->onClickAction = [onOk = std::move(onOk)](eDialogButtonType pressed) {
    // Closed before onOk runs, because onOk may open this same popup type again, as the
    // lack-of-currency question does. In the other order the new popup would be the one closed.
    UIManager::CloseWindow<UIPopup_Common>(false);
    if (pressed == eDialogButtonType::RightButton && onOk) onOk();
  };
  UIManager::OpenWindow<UIPopup_Common>(engine::AnyList{engine::Any(params)});
}

// A missing table counts as closed, so the cash shop is then not opened.
bool CashShopOpen() {
  const auto* open = TM::contentsOpenTable();
  return open && open->CheckOpenContents(eContentsType::CASH_SHOP);
}

void OpenCashShop() {
  if (CashShopOpen()) UIManager::OpenWindow<UIPanel_CashShopMain>();
}

Arvelin::WorldControl* ZoneWorldControl() { return WorldManager::curZoneWorld(); }

engine::Camera* CameraOf(GachaCamera* cam) { return cam ? cam->Camera() : nullptr; }

}  // namespace

// Fills the product list before Open or Start use it. _curGachaInfo later points into this vector,
// so it must not be filled again or resized while a tab is chosen.
void UIPanel_GachaShop::Awake() {
  Arvelin::UIPanel::Awake();
  _productIdxArr = draw::GachaProducts(TM::shopBasicTable());
}

// Binds the controls once, after the base window has started. Open may have run before this, which
// is why the tab handlers also look at the state a toggle already has.
engine::Routine UIPanel_GachaShop::Start() {
  co_await Arvelin::UIPanel::Start();
  engine::Ref<UIPanel_GachaShop> self(this);
  if (!self) co_return;
  if (engine::Slider* gauge = _recruitPointGauge.Get())
    gauge->onValueChanged().AddListener([self](float) {
      if (self) self->WriteGaugeText();
    });
  Bind(_btnSingleGacha.Get(), [self] {
    // Record 0 of a product is its single draw and record 1 its multiple draw; the taps, the
    // prices and a repeated draw all count on that order.
    if (!self || !self->_curGachaInfo || self->_curGachaInfo->Table.empty()) return;
    self->DrawFlow(self->_curGachaInfo->Table[0]);
  });
  Bind(_btnMultiGacha.Get(), [self] {
    if (!self || !self->_curGachaInfo) return;
    // This product has no multiple draw, so the tap gets a notice and never reaches DrawFlow.
    if (self->_curGachaInfo->productIdx() == draw::kNoMultiDrawProduct) {
      auto params = std::make_shared<cDialogSetupParams>();
      params->title = Text("UI_POPUP_INVEN_NOTIFICATION_TOP");
      params->contents = Text("ERRMSG_DUNGEON_NOT_OPEN_MENU");
      params->buttonType = eDialogButtonType::MiddleButton;
      params->buttonTexts = {Text("UI_BTN_STRING_OK")};
      params->onClickAction = [](eDialogButtonType) { UIManager::CloseWindow<UIPopup_Common>(false); };
      UIManager::OpenWindow<UIPopup_Common>(engine::AnyList{engine::Any(params)});
      return;
    }
    if (self->_curGachaInfo->Table.size() >= 2) self->DrawFlow(self->_curGachaInfo->Table[1]);
  });
  Bind(_btnRecruitHistory.Get(), [] {});
  Bind(_btnPercentInfo.Get(), [] {});
  Bind(_btnBack.Get(), [self] {
    // Leaving waits for _ready, so the player can't walk out while the place is still loading.
    // DrawUnavailable sets it as well, so a failed load doesn't trap anyone here.
    if (self && self->_ready) self->Back(std::nullopt);
  });
  Bind(_btnHome.Get(), [self] {
    if (self && self->_ready) UIManager::CloseWindowToHome(false);
  });
  for (const auto& button : _btnCashShop) Bind(button.Get(), [] { OpenCashShop(); });
  // A tab's subscription hears its state at once: the tab the first opening
  // turned on is chosen here.
  const size_t tabs = std::min(_toggleArr.size(), _productIdxArr.size());
  // The test comes before the step down, so 3 tabs give 2, 1, 0 and none gives no pass at all,
  // without the unsigned index wrapping below zero.
  for (size_t i = tabs; i-- > 0;) {
    engine::Toggle* toggle = _toggleArr[i].Get();
    if (!toggle) continue;
    toggle->onValueChanged().AddListener([self, i](bool on) {
      if (self && on) self->OnTabChanged(i);
    });
    if (toggle->isOn()) OnTabChanged(i);
  }
  // From here on the toggles have their listeners, and Open may call OnTabChanged itself for a tab
  // that is already on.
  _started = true;
  StartRoutine(LoadBanners());
}

// Loads the pictures in the player's language from the last tab to the first. Each tab picture is
// awaited before the next one is asked for, while the banner overlays load on their own.
engine::Routine UIPanel_GachaShop::LoadBanners() {
  engine::Ref<UIPanel_GachaShop> self(this);
  const eLanguageType language = TM::languageType();
  for (size_t i = _productIdxArr.size(); i-- > 0;) {
    // Products may outnumber the tab images; an index past the end gives an empty reference and
    // the loaded sprite is dropped.
    engine::Ref<engine::Image> tab(i < _toggleImgArr.size() ? _toggleImgArr[i].Get() : nullptr);
    auto showTab = [tab](engine::Sprite* s) {
      if (tab && s) tab->SetSprite(s);
    };
    co_await Arvelin::BaseAssetManager::LoadAsset<engine::Sprite>(
        draw::TabImageKey(i, language), std::function<void(engine::Sprite*)>(std::move(showTab)));
    if (!self) co_return;
    engine::Ref<engine::Image> overlay(i < _imgBannerLanguages.size() ? _imgBannerLanguages[i].Get() : nullptr);
    UIManager::LoadAsset<engine::Sprite>(draw::BannerLanguageKey(i, language),
                                         std::function<void(engine::Sprite*)>([overlay](engine::Sprite* s) {
                                           if (overlay && s) overlay->SetSprite(s);
                                         }));
  }
}

// Prepares the tabs, then leaves the slow part to Setup. Any argument at all picks the first tab;
// otherwise the last one chosen comes back.
VORN_OPEN_SHAPE(UIPanel_GachaShop, Opt<Anything>)
void UIPanel_GachaShop::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(args_);
  const bool withArgs = args_ && !args_->empty();
  const runtime::DateTime now = runtime::DateTime::UtcNow();
  const size_t tabs = std::min(_toggleArr.size(), _productIdxArr.size());
  // Hides the tabs whose sale has ended or not begun. A sale can still end while the window is
  // open, so DrawFlow tests the period again.
  for (size_t i = tabs; i-- > 0;)
    if (!draw::InSalePeriod(_productIdxArr[i], now)) ShowIf(_toggleArr[i].Get(), false);
  // Goes back to false on each opening, so neither a draw nor the way out works until the shop is
  // declared ready again.
  _ready = false;
  // Each opening loads what failed before again.
  SetDrawOff(false);
  if (WorldManager* world = WorldManager::inst()) world->LeaderMoveStop();
  // The remembered tab is raised to at least 0 before the cast; a negative one would turn into a
  // huge index and no tab would be chosen.
  size_t tab = withArgs ? 0 : static_cast<size_t>(std::max(_lastProductTapIdx, 0));
  if (tab < tabs) {
    engine::Toggle* toggle = _toggleArr[tab].Get();
    // Turning on a toggle that is already on raises no event, so the tab is refreshed directly.
    // Before Start has run there is no listener yet, and Start takes up the toggle it finds on.
    if (toggle && toggle->isOn() && _started) OnTabChanged(tab);
    else if (toggle) toggle->SetIsOn(true);
  }
  // Only one Setup may run: the former one could still be waiting for the place or the hostess.
  if (_setup) StopRoutine(_setup);
  _setup = StartRoutine(Setup());
}

// Builds the draw camera, registers it by name and starts it with the current zone. The UI camera
// joins its stack so that the controls are drawn over the place.
engine::Routine UIPanel_GachaShop::CreateCamera() {
  engine::GameObject* go = engine::GameObject::Create(std::string(CameraManager::kGachaMain));
  go->AddComponent<engine::Camera>();
  auto* cam = go->AddComponent<GachaCamera>();
  CameraManager::SetCamera(CameraManager::kGachaMain, cam);
  cam->Init(engine::AnyList{engine::Any(ZoneWorldControl())});
  UICamera* ui = CameraManager::camUIMain();
  if (engine::CameraPipelineData* data = cam->URPCameraData(); data && ui && ui->Camera())
    data->cameraStack().emplace_back(ui->Camera());
  engine::Ref<GachaCamera> made(cam);
  // The camera gets a frame to start before _camGacha names it and Setup goes on to use it.
  co_await engine::NextFrame{};
  _camGacha = made;
}

// Brings up the camera, then the place, then the lobby. The first opening loads the place and its
// hostess; later ones switch the kept place on and initialise it again. Each wait is followed by a
// test of the window, which can be destroyed meanwhile.
engine::Routine UIPanel_GachaShop::Setup() {
  engine::Ref<UIPanel_GachaShop> self(this);
  // Also rebuilt when the camera exists but has lost its cinema camera.
  if (!_camGacha || !_camGacha->CinemaCam()) co_await CreateCamera();
  if (!self) co_return;
  if (!_placeGachaShop) {
    ShowIf(_loading.Get(), true);
    co_await WorldManager::OpenPlaceAsync_OLD(kPlaceScene);
    if (!self) co_return;
    PLACE_GachaShop_01* place = Arvelin::BaseWorldManager::GetPlace<PLACE_GachaShop_01>();
    // Without the place nothing can play a draw, so the shop opens with drawing off instead of
    // staying behind the loading cover.
    if (!place) {
      MyDebug::LogError("UIPanel_GachaShop: the place PLACE_GachaShop_01 did not load");
      DrawUnavailable();
      co_return;
    }
    _placeGachaShop = place;
    place->SetZodedo(nullptr);
    engine::Ref<PLACE_GachaShop_01> placeRef(place);
    engine::Ref<GachaCamera> cam(_camGacha.Get());
    // Shared by the loading callbacks and this routine, and whoever sets it first initialises the
    // place. The callbacks can outlive the routine, so the flag can't be a plain local.
    auto hostessDone = std::make_shared<bool>(false);
    StartRoutine(AssetManager::CreateBaseCharacterPawnAsync<NonPlayerPawn>(
        eCommonBaseAssetType::NPC, kHostessAsset,
        std::function<void(NonPlayerPawn*)>([placeRef, cam, hostessDone](NonPlayerPawn* npc) {
          // The pawn may fail to load or come after the place has gone; the flag then stays false
          // and the wait below runs to its limit.
          if (!npc || !placeRef) return;
          engine::Ref<NonPlayerPawn> pawn(npc);
          npc->SetLOD(
              kHostessAsset,
              [placeRef, cam, hostessDone, pawn](CharacterPawn*) {
                PLACE_GachaShop_01* p = placeRef.Get();
                // Too late: the wait has given up and initialised the place without her. Going on
                // would initialise it a second time.
                if (!p || *hostessDone) return;
                *hostessDone = true;
                // She is handed over before Init, so the place has her when it starts.
                p->SetZodedo(pawn.Get());
                p->Init(ZoneWorldControl(), CameraOf(cam.Get()));
              },
              0, false);
        }),
        place->transform(), false, false));
    const double until = engine::Time::realtimeSinceStartup() + kHostessWaitSeconds;
    // Ends on the first of three events: she has arrived, the place has gone, or the time is up.
    // The two cases that can go on are told apart below by the flag.
    const engine::WaitUntil waited{[&] { return *hostessDone || !placeRef || engine::Time::realtimeSinceStartup() >= until; }};
    co_await waited;
    if (!self || !placeRef) co_return;
    if (!*hostessDone) {
      // The shop opens without its hostess rather than never.
      MyDebug::LogError("UIPanel_GachaShop: the hostess NPC_Zodedo_02 did not arrive");
      *hostessDone = true;
      placeRef->Init(ZoneWorldControl(), CameraOf(_camGacha.Get()));
    }
    co_await engine::NextFrame{};
    if (!self) co_return;
  } else {
    // The place is kept from an earlier opening, so it needs no loading cover and no new hostess
    // here.
    _placeGachaShop->ActiveObject(true);
    co_await _placeGachaShop->InitAsync(ZoneWorldControl(), CameraOf(_camGacha.Get()));
    if (!self) co_return;
  }
  Arvelin::BaseSceneManager::SetActiveScene(kPlaceScene);
  ShowLobby(0);
}

// Makes a product the current one and shows its banner, prices and gauge. Called by the toggles
// and directly by Open and Start, so it must bear being called twice for the same tab.
void UIPanel_GachaShop::OnTabChanged(size_t tab) {
  if (tab >= _productIdxArr.size()) return;
  _lastProductTapIdx = static_cast<int32_t>(tab);
  _curGachaInfo = &_productIdxArr[tab];
  const auto& table = _curGachaInfo->Table;
  engine::Sprite* icon = nullptr;
  if (!table.empty() && table[0]) {
    // The currency icon is found by name: the first sprite whose name contains the currency's word
    // wins. If none matches, or the product has no record, the icon is cleared.
    const std::string word = draw::CurrencyWord(static_cast<eNetCurrencyType>(table[0]->PRICE_ITEM_INDEX));
    for (const auto& sprite : _iconSpriteArr)
      if (sprite && sprite->name().find(word) != std::string::npos) {
        icon = sprite.Get();
        break;
      }
  }
  for (size_t i = 0; i < _imgBanners.size(); ++i) ShowIf(_imgBanners[i].Get(), i == tab);
  // Fills one draw button from its record. A product with a single record leaves the second
  // button's cost empty rather than showing the former tab's price.
  const auto dress = [&](Arvelin::UIButton* button, size_t record) {
    if (!button) return;
    if (engine::Transform* t = button->transform()->Find("Icon_CurrencyType"))
      if (auto* image = t->gameObject()->GetComponent<engine::Image>()) image->SetSprite(icon);
    if (engine::Transform* t = button->transform()->Find("Text_Cost"))
      if (auto* text = t->gameObject()->GetComponent<engine::Text>())
        text->SetText(record < table.size() && table[record] ? std::to_string(table[record]->PRICE_VALUE) : std::string());
  };
  dress(_btnSingleGacha.Get(), 0);
  dress(_btnMultiGacha.Get(), 1);
  if (DataManager* dm = DataManager::inst()) {
    // Comes before RefreshGauge, which reads the points under the same index.
    dm->NewRandomBoxPoint(_curGachaInfo->randomBoxIdx);
    RefreshGauge();
  }
}

// Takes the gauge from the stored points of the current product. Also called from ShowLobby,
// because a draw may have changed them.
void UIPanel_GachaShop::RefreshGauge() {
  DataManager* dm = DataManager::inst();
  if (!dm || !_curGachaInfo || !_recruitPointGauge) return;
  _recruitPointGauge->SetValue(static_cast<float>(dm->GetRandomBoxPoint(_curGachaInfo->randomBoxIdx)));
  // An unchanged value raises nothing, and the new product may have another maximum.
  WriteGaugeText();
}

// Writes points and maximum as whole numbers, so 40 of 100 reads "40 / 100". The maximum is the
// product's own, or 0 before a tab is chosen.
void UIPanel_GachaShop::WriteGaugeText() {
  if (!_recruitPointTxt || !_recruitPointGauge) return;
  const int32_t max = _curGachaInfo ? _curGachaInfo->maxRecruitPoint : 0;
  _recruitPointTxt->SetText(runtime::Format("{0}", {static_cast<int64_t>(_recruitPointGauge->value())}) +
                            runtime::Format(" / {0}", {max}));
}

// Two questions in a row: the first tells which currency is short, and its OK asks whether to go
// to the cash shop. Cancelling either one leaves the player here.
void UIPanel_GachaShop::OpenLackCurrency(eNetCurrencyType currency) {
  const runtime::FormatArg name(EnumNameeNetCurrencyType(currency));
  OpenTwoButton("UI_POPUP_DUNGEON_NOTIFICATION_TOP",
                TM::GetLocalizeString("ERRMSG_SHOP_CURRENCY_LACK", std::span<const runtime::FormatArg>(&name, 1)), [] {
                  OpenTwoButton("UI_POPUP_DUNGEON_NOTIFICATION_TOP", Text("UI_MOVE_SHOP"), [] { OpenCashShop(); });
                });
}

// The way out of every failure to play a draw. The cover goes, the controls return and leaving
// works, but drawing stays off until the window is opened again, when Open calls SetDrawOff(false)
// and Setup retries.
void UIPanel_GachaShop::DrawUnavailable() {
  ShowIf(_loading.Get(), false);
  _ready = true;
  _isPlayGacha = false;
  SetDrawOff(true);
  ShowControls(true);
  Utils::OpenMsg("ERRMSG_TRY_AGAIN");
}

// Keeps the flag and the look of both buttons together; CanPlayDraw reads the flag, so a draw is
// refused whatever the buttons let through.
void UIPanel_GachaShop::SetDrawOff(bool off) {
  _drawOff = off;
  for (const auto& button : {_btnSingleGacha, _btnMultiGacha})
    if (Arvelin::UIButton* b = button.Get()) b->SetIsDisabledState(off);
}

// True only with a loaded place that has its cut scene. Asked before buying and again when the
// reply arrives, since the place can go in between.
bool UIPanel_GachaShop::CanPlayDraw() const {
  const PLACE_GachaShop_01* place = _placeGachaShop.Get();
  return !_drawOff && place && place->GachaCutscene();
}

// Tests everything that can be known here, then sends one purchase. The order goes from the shop's
// state to the player's currency to the sale period, and nothing is marked as playing until all of
// it has passed.
void UIPanel_GachaShop::DrawFlow(const draw::ShopRecordPtr& record) {
  if (_isPlayGacha || !_ready || !record) return;
  // A bought draw with nothing to play it would be lost to the player.
  if (!CanPlayDraw()) {
    Utils::OpenMsg("ERRMSG_TRY_AGAIN");
    return;
  }
  int64_t lack = 0;
  // The popup names the currency from the record's price, the same field that picks the icon on
  // the tab.
  if (const eNetCurrencyType short_ = record->IsLackCurrency(lack); short_ != eNetCurrencyType::NONE) {
    OpenLackCurrency(static_cast<eNetCurrencyType>(record->PRICE_ITEM_INDEX));
    return;
  }
  const size_t tabs = std::min(_toggleArr.size(), _productIdxArr.size());
  // Finds the toggle that is on and tests its product only; the break ends the search after the
  // first one.
  for (size_t i = 0; i < tabs; ++i) {
    engine::Toggle* toggle = _toggleArr[i].Get();
    if (!toggle || !toggle->isOn()) continue;
    if (!draw::InSalePeriod(_productIdxArr[i], runtime::DateTime::UtcNow())) {
      OpenOneButton("UI_POPUP_DUNGEON_NOTIFICATION_TOP", Text("ERRMSG_SHOP_SALE_END"));
      return;
    }
    break;
  }
  // Set before sending, so a second tap can't buy again while the reply is out. A refusal or
  // ShowLobby clears it.
  _isPlayGacha = true;
  std::weak_ptr<bool> alive = _alive;
  engine::Ref<UIPanel_GachaShop> self(this);
  auto onReply = [alive, self](std::shared_ptr<NetPacket::C2S::sNetRecv_ShopBuyT> reply) {
    if (alive.expired() || !self) return;
    self->OnShopBuy(reply);
  };
  NetworkManager& nm = NetworkManager::inst();
  // Offline there will be no reply, so a failed one is made up and sent down the usual path, which
  // clears the flag and shows the reason.
  if (!nm.isConnectToGameServer()) {
    auto refused = std::make_shared<NetPacket::C2S::sNetRecv_ShopBuyT>();
    refused->Result = eNetResultType::FAIL;
    refused->ProductIdx = record->PRODUCT_INDEX;
    OnShopBuy(refused);
    return;
  }
  nm.SendShopBuy(eNetShopType::GACHA, record->SHOP_INDEX, record->PRODUCT_INDEX, record->PRODUCT_SUB_KEY, 1,
                 eNetPriceFixBuyType::NONE, {}, 0, std::move(onReply));
  MyDebug::LogNet("SendPkt_ShopBuy : GACHA");
}

// Handles the reply to a draw. A failure gives the buttons back; a success takes the cost off the
// local count and starts the cut scene.
void UIPanel_GachaShop::OnShopBuy(const std::shared_ptr<NetPacket::C2S::sNetRecv_ShopBuyT>& reply) {
  // A missing reply counts as a failure, so everything past the test below may use the reply
  // freely.
  const eNetResultType result = reply ? reply->Result : eNetResultType::FAIL;
  const int64_t product = reply ? reply->ProductIdx : 0;
  if (result != eNetResultType::SUCCESS) {
    MyDebug::LogErrorFormat("RecvPkt_ShopBuy ({0}) : GACHA : productIdx: {1}", {EnumNameeNetResultType(result), product});
    // Any refusal gives the draw buttons back, with its reason on screen.
    _isPlayGacha = false;
    Utils::OpenErrorMsg(result);
    return;
  }
  MyDebug::LogNet(runtime::Format("RecvPkt_ShopBuy (SUCCESS) : GACHA : productIdx: {0}", {product}));
  if (DataManager* dm = DataManager::inst()) {
    // The reply names the item that paid. Its sub type is turned into text and looked up as a
    // currency; if it is one, a cost of 300 changes the count by -300. Payment with an ordinary
    // item changes no currency here.
    const auto used = detail::Row(TM::itemBasicTable(), reply->UsedItemIdx);
    eNetCurrencyType currency = eNetCurrencyType::NONE;
    if (used && reply->UsedItemCnt > 0 &&
        TM::currencyType().TryGetValue(EnumText(used->ITEM_TYPE_02), currency))
      dm->AddCurrencyCount(currency, -reply->UsedItemCnt);
  }
  if (!CanPlayDraw()) {
    // The place went away while the draw was out: the items are the
    // server's, and the shop must not stay stuck waiting for a cut scene.
    MyDebug::LogError("UIPanel_GachaShop: a draw came back without the draw place or its cut scene");
    DrawUnavailable();
    return;
  }
  // The controls go once the cut scene has been told to play, and _isPlayGacha stays set until
  // ShowLobby, so the background isn't turned black over the scene.
  _placeGachaShop->RecruitCutScenePlay(*reply);
  ShowControls(false);
}

// Returns to the lobby after loading or after a draw. With a request to draw again it goes
// straight into the next purchase, under the same tests as a tap.
void UIPanel_GachaShop::ShowLobby(int32_t againRecruit) {
  // Must come first: ShowControls leaves the background alone while this is set, and DrawFlow
  // would refuse the repeated draw.
  _isPlayGacha = false;
  if (PLACE_GachaShop_01* place = _placeGachaShop.Get()) place->Active();
  ShowControls(true);
  RefreshGauge();
  const auto record = draw::AgainRecordOf(againRecruit);
  // The request is turned into a record index, which must exist in the current product: a product
  // with one record can't repeat a multiple draw.
  if (record && _curGachaInfo && *record < _curGachaInfo->Table.size()) DrawFlow(_curGachaInfo->Table[*record]);
}

// Shows or hides all controls and banners together. The black background is cleared when they show
// and made solid when they go, except during a draw.
void UIPanel_GachaShop::ShowControls(bool complete) {
  if (!_isPlayGacha && _background) _background->SetColor(engine::Color(0.0f, 0.0f, 0.0f, complete ? 0.0f : 1.0f));
  for (auto* groups : {&_safeAreaUI, &_stretchAreaUI})
    for (const auto& group : *groups)
      if (engine::CanvasGroup* g = group.Get()) {
        // Alpha alone would leave invisible buttons that still take taps, so blocking changes with
        // it.
        g->SetAlpha(complete ? 1.0f : 0.0f);
        g->SetBlocksRaycasts(complete);
      }
}

// Closing during a draw leaves the place and the active scene alone, because the cut scene is
// still playing there. Otherwise the place is switched off and the field's scene becomes active
// again.
void UIPanel_GachaShop::Close(engine::AnyArgs args_) {
  if (!_isPlayGacha) {
    if (PLACE_GachaShop_01* place = _placeGachaShop.Get()) place->InActive();
    ShowControls(false);
    CutSceneServices::World().SetFieldSceneActive();
  }
  Arvelin::UIPanel::Close(args_);
}

void UIPanel_GachaShop::OnDestroy() {
  *_alive = false;
  // The camera is registered under a fixed name, so it has to be taken out before a new window
  // creates another.
  CameraManager::RemoveCamera(CameraManager::kGachaMain);
  Arvelin::UIPanel::OnDestroy();
}

void UIPanel_GachaShop::DeclareParts(engine::TemplateParts<UIPanel_GachaShop>& p) {
  p.Part("_btnHome", &UIPanel_GachaShop::_btnHome);
  p.Part("_btnBack", &UIPanel_GachaShop::_btnBack);
  p.Part("_btnSingleGacha", &UIPanel_GachaShop::_btnSingleGacha);
  p.Part("_btnMultiGacha", &UIPanel_GachaShop::_btnMultiGacha);
  p.Part("_btnRecruitHistory", &UIPanel_GachaShop::_btnRecruitHistory);
  p.Part("_btnPercentInfo", &UIPanel_GachaShop::_btnPercentInfo);
  p.Part("_loading", &UIPanel_GachaShop::_loading);
  p.Part("_background", &UIPanel_GachaShop::_background);
  p.Part("_recruitPointGauge", &UIPanel_GachaShop::_recruitPointGauge);
  p.Part("_recruitPointTxt", &UIPanel_GachaShop::_recruitPointTxt);
}

// ---- The recruit draw's windows, as the place and its cut scene ask.

namespace {

// Passes the place's and the cut scene's requests on to whichever windows exist at that moment. It
// keeps no window pointer: each call looks the window up, and a request for an absent one is
// dropped.
class DrawRecruitWindows final : public IRecruitDrawWindows {
 public:
  bool IsDrawWindowLoaded() override { return Cut() != nullptr; }
  void CutSceneSetup() override {
    if (auto* w = Cut()) w->CutSceneSetup();
  }
  void FindOverlapItem(std::span<const RecruitItemInfo> drawn) override {
    if (auto* w = Cut()) w->FindOverlapItem(drawn);
  }
  void ActiveSkipBtn(bool active, bool result) override {
    if (auto* w = Cut()) w->ActiveSkipBtn(active, result);
  }
  void SetSkipButton(bool on) override {
    if (auto* w = Cut()) w->SetSkipButton(on);
  }
  void ActiveGetItemResult(std::span<const RecruitItemInfo> items, int32_t order, engine::Transform* parent) override {
    if (auto* w = Cut()) w->ActiveGetItemResult(items, order, parent);
  }
  void ActiveGetItem(bool active, int32_t order, const RecruitItemInfo& item, engine::Transform* parent) override {
    // The item goes on as a pointer to the caller's own object, while the interface takes a
    // reference.
    if (auto* w = Cut()) w->ActiveGetItem(active, order, &item, parent);
  }
  void ActiveGachaCutSceneBG(bool active) override {
    if (auto* w = Cut()) w->ActiveGachaCutSceneBG(active);
  }
  void SetIsPlayCharCutScene(bool playing) override {
    if (auto* w = Cut()) w->SetIsPlayCharCutScene(playing);
  }
  // Ready is set before ShowLobby, so the lobby comes up with its buttons already working.
  void ShopReady() override {
    if (auto* shop = Shop()) {
      ShowIf(shop->Loading(), false);
      shop->SetReady(true);
      shop->ShowLobby(0);
    }
  }
  void SetShopReady(bool ready) override {
    if (auto* shop = Shop()) shop->SetReady(ready);
  }
  void DrawUnavailable() override {
    if (auto* shop = Shop()) shop->DrawUnavailable();
  }

 private:
  static UIPanel_GachaCutScene* Cut() { return UIManager::GetWindow<UIPanel_GachaCutScene>(); }
  static UIPanel_GachaShop* Shop() { return UIManager::GetWindow<UIPanel_GachaShop>(); }
};

// One object for the whole run, created at first use, so the pointer given to the services stays
// good until it is taken back.
DrawRecruitWindows& RecruitWindows() {
  static DrawRecruitWindows windows;
  return windows;
}

}  // namespace

// Gives the cut-scene services their windows and the cut-scene window its way back to the lobby.
// Needed before a draw can show anything or return here.
void InstallDrawScreenSeams() {
  CutSceneServices::SetRecruitWindows(&RecruitWindows());
  // The cut-scene window goes back to the shop through its lobby.
  UIPanel_GachaCutScene::SetShopLobby([](int32_t againRecruit) {
    if (auto* shop = UIManager::GetWindow<UIPanel_GachaShop>()) shop->ShowLobby(againRecruit);
  });
}

// Takes back both connections made by the install function, in the same order.
void UninstallDrawScreenSeams() {
  CutSceneServices::SetRecruitWindows(nullptr);
  UIPanel_GachaCutScene::SetShopLobby({});
}

// One tab and one banner per draw product of the table the template is
// copied with; the currency icons the tabs pick. The controls stand in the
// safe-area group and the banners in the stretched one, so that hiding the
// groups hides them; the background and the loading cover stay outside.
void UIPanel_GachaShop::RegisterTemplate() {
  RegisterWindowTemplate<UIPanel_GachaShop>([](engine::TemplateContext& t, UIPanel_GachaShop& p) {
    const std::string safe = "_safeAreaUI/0/";
    const std::string stretch = "_stretchAreaUI/0/";
    // ShowControls works on these groups, so whatever is to vanish with the controls has to be
    // made beneath them.
    p._safeAreaUI = {t.Child("_safeAreaUI/0")->AddComponent<engine::CanvasGroup>()};
    p._stretchAreaUI = {t.Child("_stretchAreaUI/0")->AddComponent<engine::CanvasGroup>()};
    const auto button = [&t, &safe](const std::string& name) { return t.Widget<Arvelin::UIButton>(safe + name); };
    p._btnHome = button("_btnHome");
    p._btnBack = button("_btnBack");
    p._btnSingleGacha = button("_btnSingleGacha");
    p._btnMultiGacha = button("_btnMultiGacha");
    p._btnRecruitHistory = button("_btnRecruitHistory");
    p._btnPercentInfo = button("_btnPercentInfo");
    for (const char* draw : {"_btnSingleGacha", "_btnMultiGacha"}) {
      // OnTabChanged finds these two children by name on each draw button; under another name the
      // icon or price would silently stay empty.
      t.Child(safe + draw + "/Icon_CurrencyType")->AddComponent<engine::Image>();
      t.Child(safe + draw + "/Text_Cost")->AddComponent<engine::Text>();
    }
    p._btnCashShop = {button("_btnCashShop/0")};
    p._loading = t.Child("_loading");
    // Setup shows the cover only while the place is loading for the first time.
    p._loading->SetActive(false);
    p._background = t.Widget<engine::Image>("_background");
    // The lobby's fade shows only: drawn over the draw buttons, it took their taps even once clear.
    p._background->SetRaycastTarget(false);
    p._recruitPointGauge = t.Widget<engine::Slider>(safe + "_recruitPointGauge");
    p._recruitPointGauge->SetMaxValue(static_cast<float>(t.Value("gaugeMax", 100)));
    p._recruitPointTxt = t.Widget<engine::Text>(safe + "_recruitPointTxt");
    // Static, so the atlas and its sprites outlive a single build of the window. A currency the
    // atlas doesn't know yet is added to it.
    static engine::SpriteAtlas currencies("UIAtlas_Gacha_Currency");
    for (const char* currency : {"Icon_Vis", "Icon_Feso", "Icon_Gold", "Icon_Ticket"}) {
      engine::Sprite* sprite = currencies.GetSprite(currency);
      p._iconSpriteArr.emplace_back(sprite ? sprite : currencies.Add(currency));
    }
    // The same product list that Awake reads, so tab, picture and banner i all belong to product
    // i.
    const size_t products = draw::GachaProducts(TM::shopBasicTable()).size();
    for (size_t i = 0; i < products; ++i) {
      const std::string n = std::to_string(i);
      auto* toggle = t.Widget<engine::Toggle>(safe + "_toggleArr/" + n);
      // Starts every tab off without raising an event; the first opening then turns one on as a
      // real change.
      toggle->SetIsOnWithoutNotify(false);
      p._toggleArr.emplace_back(toggle);
      p._toggleImgArr.emplace_back(t.Widget<engine::Image>(safe + "_toggleImgArr/" + n));
      auto* banner = t.Widget<engine::Image>(stretch + "_imgBanners/" + n);
      p._imgBanners.emplace_back(banner);
      p._imgBannerLanguages.emplace_back(
          t.Child(stretch + "_imgBanners/" + n + "/Language")->AddComponent<engine::Image>());
    }
    // Built after the loop, when all the toggles are in the array.
    BuildTabSet(*t.Child(safe + "_tabs"), p._toggleArr, std::nullopt);
    // The banner fills the screen behind the controls and shows only; the
    // product tabs stand in a column at the left, their pictures on them,
    // the way back and home at the top left, the odds and the history at
    // the top right, the gauge at the foot and the two draws at the bottom
    // right.
    LetTapsThroughMarks(t.Child("_stretchAreaUI/0")->transform());
    const auto place = [&t, &safe](const std::string& name, engine::Vector2 at, engine::Vector2 size) {
      PlaceInParent(t.Child(safe + name)->transform(), at, size);
    };
    place("_btnBack", {-590.0f, 320.0f}, {80.0f, 60.0f});
    place("_btnHome", {-500.0f, 320.0f}, {80.0f, 60.0f});
    place("_btnPercentInfo", {400.0f, 320.0f}, {140.0f, 50.0f});
    place("_btnRecruitHistory", {550.0f, 320.0f}, {140.0f, 50.0f});
    place("_btnCashShop", {550.0f, 250.0f}, {140.0f, 50.0f});
    LayOutPartsInRow(t.Child(safe + "_btnCashShop")->transform(), {140.0f, 50.0f}, 0.0f);
    place("_toggleArr", {-520.0f, 0.0f}, {220.0f, 480.0f});
    place("_toggleImgArr", {-520.0f, 0.0f}, {220.0f, 480.0f});
    for (size_t i = 0; i < products; ++i) {
      // Rows start at 210 and step down by 70, so index 0 lies at 210, index 3 at 0 and index 6 at
      // -210. Seven rows of 60 with gaps of 10 fill the column's height of 480.
      const engine::Vector2 at{0.0f, 210.0f - 70.0f * static_cast<float>(i % 7)};
      PlaceInParent(p._toggleArr[i]->transform(), at, {200.0f, 60.0f});
      PlaceInParent(p._toggleImgArr[i]->transform(), at, {200.0f, 60.0f});
    }
    // The pictures have the same places as the toggles, so they must let taps through to the tabs.
    LetTapsThroughMarks(t.Child(safe + "_toggleImgArr")->transform());
    place("_recruitPointGauge", {-60.0f, -300.0f}, {300.0f, 30.0f});
    place("_recruitPointTxt", {-60.0f, -260.0f}, {300.0f, 30.0f});
    LetTapsThroughMarks(p._recruitPointTxt->transform());
    place("_btnSingleGacha", {300.0f, -280.0f}, {200.0f, 80.0f});
    place("_btnMultiGacha", {520.0f, -280.0f}, {200.0f, 80.0f});
    for (const char* draw : {"_btnSingleGacha", "_btnMultiGacha"}) {
      PlaceInParent(t.Child(safe + draw + "/Icon_CurrencyType")->transform(), {-60.0f, -20.0f}, {30.0f, 30.0f});
      PlaceInParent(t.Child(safe + draw + "/Text_Cost")->transform(), {20.0f, -20.0f}, {120.0f, 30.0f});
    }
    // Made hidden: the lobby shows them once the place is ready.
    p._background->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    for (auto* groups : {&p._safeAreaUI, &p._stretchAreaUI})
      for (const auto& g : *groups) {
        // Invisible and deaf to taps until ShowControls(true), the same pair of settings it
        // changes later.
        g->SetAlpha(0.0f);
        g->SetBlocksRaycasts(false);
      }
  });
}

}  // namespace VORN
