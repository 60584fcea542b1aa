#pragma once
// The hero recruit draw screen over its own place: a banner tab per draw
// product, the prices of a single and a multi draw, the recruit-point gauge,
// and the purchase that hands over to the draw cut scene.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIWindow.h"
#include "ui/screens/draw/DrawRules.h"

namespace engine {
template <class T>
class TemplateParts;
class CanvasGroup;
class Image;
class Slider;
class Sprite;
class Text;
class Toggle;
}  // namespace engine

namespace VORN {

namespace NetPacket::C2S {
struct sNetRecv_ShopBuyT;
}
class GachaCamera;
class PLACE_GachaShop_01;

class UIPanel_GachaShop : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_GachaShop, Arvelin::UIPanel)

 public:
  static constexpr const char* kHostessAsset = "NPC_Zodedo_02";
  static constexpr const char* kPlaceScene = "PLACE_GachaShop_01";
  // How long the set-up waits for the hostess before it goes on without her.
  static constexpr float kHostessWaitSeconds = 10.0f;
  static void DeclareParts(engine::TemplateParts<UIPanel_GachaShop>& p);
  static void RegisterTemplate();

  // No arguments: the last chosen tab; any: the first.
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  // 0 only shows the lobby; 1 draws the single draw again, more the multi draw.
  void ShowLobby(int32_t againRecruit);
  bool Ready() const { return _ready; }
  void SetReady(bool ready) { _ready = ready; }
  engine::GameObject* Loading() const { return _loading.Get(); }
  bool IsPlayGacha() const { return _isPlayGacha; }
  // The place or its cut scene failed to load: only back and home work.
  void DrawUnavailable();
  bool IsDrawOff() const { return _drawOff; }
  const std::vector<draw::GachaInfo>& Products() const { return _productIdxArr; }
  const draw::GachaInfo* CurGachaInfo() const { return _curGachaInfo; }
  PLACE_GachaShop_01* Place() const { return _placeGachaShop.Get(); }
  void OnTabChanged(size_t tab);

  engine::Ref<Arvelin::UIButton> _btnHome;
  engine::Ref<Arvelin::UIButton> _btnBack;
  engine::Ref<Arvelin::UIButton> _btnSingleGacha;
  engine::Ref<Arvelin::UIButton> _btnMultiGacha;
  engine::Ref<Arvelin::UIButton> _btnRecruitHistory;
  engine::Ref<Arvelin::UIButton> _btnPercentInfo;
  std::vector<engine::Ref<Arvelin::UIButton>> _btnCashShop;
  engine::Ref<engine::GameObject> _loading;
  engine::Ref<engine::Image> _background;
  std::vector<engine::Ref<engine::CanvasGroup>> _safeAreaUI;
  std::vector<engine::Ref<engine::CanvasGroup>> _stretchAreaUI;
  std::vector<engine::Ref<engine::Image>> _imgBanners;
  std::vector<engine::Ref<engine::Image>> _imgBannerLanguages;
  std::vector<engine::Ref<engine::Sprite>> _iconSpriteArr;
  engine::Ref<engine::Slider> _recruitPointGauge;
  engine::Ref<engine::Text> _recruitPointTxt;
  std::vector<engine::Ref<engine::Toggle>> _toggleArr;
  std::vector<engine::Ref<engine::Image>> _toggleImgArr;

 protected:
  void Awake() override;
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  engine::Routine Setup();
  engine::Routine CreateCamera();
  engine::Routine LoadBanners();
  void DrawFlow(const draw::ShopRecordPtr& record);
  void OnShopBuy(const std::shared_ptr<NetPacket::C2S::sNetRecv_ShopBuyT>& reply);
  void ShowControls(bool complete);
  void SetDrawOff(bool off);
  bool CanPlayDraw() const;
  void RefreshGauge();
  void WriteGaugeText();
  void PressCashShop();
  static void OpenLackCurrency(eNetCurrencyType currency);

  const draw::GachaInfo* _curGachaInfo = nullptr;
  bool _isPlayGacha = false;
  bool _ready = false;
  bool _started = false;
  bool _drawOff = false;
  int32_t _lastProductTapIdx = 0;
  std::vector<draw::GachaInfo> _productIdxArr;
  engine::Ref<PLACE_GachaShop_01> _placeGachaShop;
  engine::Ref<GachaCamera> _camGacha;
  engine::RoutineHandle _setup;
  // A reply for a window destroyed meanwhile finds it gone.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The recruit draw's windows as the place and its cut scene ask for them.
void InstallDrawScreenSeams();
void UninstallDrawScreenSeams();

}  // namespace VORN
