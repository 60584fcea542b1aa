#pragma once
// The cash shop: main tabs and sub-tabs from the category table, a row of
// product cards grouped from the category's shop records, the locker on its
// own sub-tab, and the buy-all button.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "messages/common/Records_records.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UINetPushUI.h"
#include "ui/screens/shop/UIEntry_CashShopStorageInfo.h"

namespace VORN {

class UIPanel_CashShopMain : public Arvelin::UIPanel, public ICashShopGainCashItem {
  VORN_ENGINE_TYPE(UIPanel_CashShopMain, Arvelin::UIPanel)
 public:
  static void DeclareFields(engine::WidgetFields<UIPanel_CashShopMain>& f);

  // Empty, or [main tab] or [main tab, sub-tab] (1-based ints).
  void Open(engine::AnyArgs args_) override;
  void Show() override;

  void OnTab(int tab, int tabSubIndex);
  void OnSubTab(int index);
  void UpdateScorllUI();
  void UpdateAllBuyBtnState();
  void GainCashItem() override;
  using OnLockerRecv = std::function<void(std::vector<std::shared_ptr<NetPacket::sNetCashLockerRecvResultT>>)>;
  static void SendPkt_GetCashLockerItem(std::vector<uint64_t> lockerUids, OnLockerRecv onCallFunc);
  // Opens an https page of the build's own hosts; anything else is refused.
  static void ShowJPOpenURL(const std::string& url);
  // The full-screen web view that ShowJPOpenURL loads (the web view manager
  // is above this layer: the client's boot installs it). None: nothing opens.
  static void SetWebOpener(std::function<void(const std::string&)> opener);
  int64_t categoryTableKeyIndex() const { return _tabSubIndex + static_cast<int64_t>(_tabIndex) * 100; }
  int tabIndex() const { return _tabIndex; }
  int tabSubIndex() const { return _tabSubIndex; }

  // The shop's UpdateScorllUI while the window lives (the cards' and the
  // detail popup's refresh action).
  static std::function<void()> RefreshAction();
  static std::function<void()> AllBuyStateAction();

  engine::Ref<engine::Image> _imgStorageAlarmMark;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnHome;
  engine::Ref<Arvelin::UIButton> _btnMyCard;
  engine::Ref<Arvelin::UIButton> _btnAllBuy;
  engine::Ref<engine::RectTransform> _parentSubTab;
  engine::Ref<UILoopHorizontalScrollRect> _itemScrollRect;
  std::array<engine::Ref<Arvelin::UIToggle>, 6> _tglTab;
  std::array<engine::Ref<engine::Text>, 6> _txtTab;
  std::array<engine::Ref<Arvelin::UIToggle>, 9> _tglSubTab;
  std::array<engine::Ref<engine::Text>, 9> _txtSubTab;
  engine::Ref<UIEntry_CashShopStorageInfo> _storageInfo;
  engine::Ref<Arvelin::UIButton> _btnJPLaw_01;
  engine::Ref<Arvelin::UIButton> _btnJPLaw_02;

 protected:
  void Awake() override;

 private:
  void SetUI();
  void ShowAllBuyButton();
  static std::function<void(const std::string&)>& WebOpener();

  int _tabIndex = 1;
  int _tabSubIndex = 1;
};

}  // namespace VORN
