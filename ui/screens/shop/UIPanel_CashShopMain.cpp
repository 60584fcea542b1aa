/*
 * Turns a main tab and a sub-tab into one category key, then fills either the horizontal card list
 * or the locker entry from that category. Open, the toggle listeners and OnSubTab all end in
 * SetUI, which alone decides what is visible. Toggles are switched in code without notifying, so a
 * choice made here does not come back through the listeners. Redraws arrive through an event or
 * through the actions handed to other windows. Claims go out through a static method whose
 * callback gets a plain list of results.
 */
#include "ui/screens/shop/UIPanel_CashShopMain.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/BaseUIManager.h"
#include "framework/MyDebug.h"
#include "messages/c2s/CashLocker_records.h"
#include "net/tcp/NetworkManager.h"
#include "rx/ObservableTriggers.h"
#include "shell/BuildSettingDocument.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cCashshopCategoryTable.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cWebUrlTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"
#include "ui/hud/panel/HudSmallWidgets.h"
#include "ui/screens/shop/ShopRules.h"
#include "ui/screens/shop/ShopWidgets.h"

namespace VORN {

namespace cash_shop_main_types {
VORN_REGISTER_TYPE(UIPanel_CashShopMain)
}  // namespace cash_shop_main_types

using shopui::Label;
using shopui::ShowIf;

namespace cash_shop_main {

// A missing table counts as closed, and so does any answer other than 1.
bool IsContentOpen(eContentsType type) {
  const auto* gates = TableManager::contentsOpenTable();
  return gates && gates->IsOpenContents(type) == 1;
}

// Null when the table is not there or has no such key. SetUI relies on that to clear the list.
std::shared_ptr<tbl::cCashshopCategoryTable_Record> CategoryRecord(int64_t key) {
  std::shared_ptr<tbl::cCashshopCategoryTable_Record> r;
  if (const auto* t = TableManager::cashshopCategoryTable()) t->TryGetRecord(tbl::cCashshopCategoryTable_Key(key), r);
  return r;
}

}  // namespace cash_shop_main

void UIPanel_CashShopMain::DeclareFields(engine::WidgetFields<UIPanel_CashShopMain>& f) {
  using P = UIPanel_CashShopMain;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_btnHome", &P::_btnHome);
  f.Field("_btnMyCard", &P::_btnMyCard);
  f.Field("_btnAllBuy", &P::_btnAllBuy);
  f.Field("_parentSubTab", &P::_parentSubTab);
  LoopListField(f, "_itemScrollRect", &P::_itemScrollRect,
                {"UISlot_CashItem", {1200.0f, 440.0f}, LoopScrollRectDirection::Horizontal, 10.0f});
  f.Field("_tglTab", &P::_tglTab);
  f.Field("_txtTab", &P::_txtTab);
  f.Field("_tglSubTab", &P::_tglSubTab);
  f.Field("_txtSubTab", &P::_txtSubTab);
  f.Field("_storageInfo", &P::_storageInfo,
          std::function<UIEntry_CashShopStorageInfo*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UIEntry_CashShopStorageInfo>(path);
              }));
  f.Field("_btnJPLaw_01", &P::_btnJPLaw_01);
  f.Field("_btnJPLaw_02", &P::_btnJPLaw_02);
}

// The window is looked up when the action is made, not when it runs. Made while no shop is open,
// the action stays a no-op for good; made earlier and run after the shop is gone, the test on the
// Ref stops it.
std::function<void()> UIPanel_CashShopMain::RefreshAction() {
  engine::Ref<UIPanel_CashShopMain> shop(UIManager::GetWindow<UIPanel_CashShopMain>());
  return [shop] {
    if (shop) shop->UpdateScorllUI();
  };
}

std::function<void()> UIPanel_CashShopMain::AllBuyStateAction() {
  engine::Ref<UIPanel_CashShopMain> shop(UIManager::GetWindow<UIPanel_CashShopMain>());
  return [shop] {
    if (shop) shop->UpdateAllBuyBtnState();
  };
}

void UIPanel_CashShopMain::Awake() {
  Arvelin::UIPanel::Awake();
  engine::Ref<UIPanel_CashShopMain> self(this);
  shopui::Bind(_btnClose.Get(), [] { Arvelin::BaseUIManager::CloseWindow(false); });
  shopui::Bind(_btnHome.Get(), [] { UIManager::CloseWindowToHome(false); });
  // The popup receives two actions in this order: redraw the cards, then work out again whether
  // buy-all is possible.
  shopui::Bind(_btnAllBuy.Get(), [self] {
    if (!self) return;
    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_CashShop_AllBuy", Arvelin::UIPopup::StaticType()),
                          engine::AnyList{engine::Any(RefreshAction()), engine::Any(AllBuyStateAction())});
  });
  const std::pair<Arvelin::UIButton*, const char*> laws[] = {{_btnJPLaw_01.Get(), "URL_LAW_GUIDE_JP_01"},
                                                             {_btnJPLaw_02.Get(), "URL_LAW_GUIDE_JP_02"}};
  for (const auto& law : laws) {
    Arvelin::UIButton* button = law.first;
    if (!button) continue;
    button->gameObject()->SetActive(false);
    // The key is a pointer to a string literal, which outlives the local array, so copying it into
    // the handler is enough. The table is read on the click, and the address still has to pass the
    // host check in ShowJPOpenURL.
    shopui::Bind(button, [key = law.second] {
      std::shared_ptr<tbl::cWebUrlTable_Record> url;
      if (const auto* urls = TableManager::webUrlTable(); urls && urls->TryGetRecord(tbl::cWebUrlTable_Key(key), url) && url)
        ShowJPOpenURL(std::string(url->KR));
    });
  }
  _tabIndex = 1;
  for (size_t i = 0; i < _tglTab.size(); ++i)
    if (auto* t = _tglTab[i].Get())
      t->onValueChanged().AddListener([self, i](bool on) {
        // Only the toggle going on acts; the one going off would otherwise select its old tab
        // again. Toggles count from 0 and tabs from 1, so toggle 2 calls OnTab(3, 1) and a new
        // main tab starts on its first sub-tab.
        if (self && on) self->OnTab(static_cast<int>(i) + 1, 1);
      });
  for (size_t i = 0; i < _tglSubTab.size(); ++i)
    if (auto* t = _tglSubTab[i].Get())
      t->onValueChanged().AddListener([self, i](bool on) {
        if (self && on) self->OnSubTab(static_cast<int>(i) + 1);
      });
  // AddTo ties the subscription to this component, so the event stream does not keep calling a
  // closed shop.
  rx::AddTo(EventManager::OnEventAsObservable<cEventBase>(eEventType::CASHSHOP_UPDATE_SCROLL_UI)
                .Subscribe([self](const std::shared_ptr<cEventBase>&) {
                  if (self) self->UpdateScorllUI();
                }),
            this);
}

VORN_OPEN_SHAPE(UIPanel_CashShopMain, Opt<int>, Opt<int>)
void UIPanel_CashShopMain::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(args_);
  ShowAllBuyButton();
  // Hide every main toggle first, then show those the category table lists, so nothing stays over
  // from an earlier opening.
  for (auto& t : _tglTab) ShowIf(t.Get(), false);
  for (const shop::TabEntry& tab : shop::MainTabs(TableManager::cashshopCategoryTable())) {
    auto* toggle = _tglTab[static_cast<size_t>(tab.toggle)].Get();
    ShowIf(toggle, true);
    Label(_txtTab[static_cast<size_t>(tab.toggle)].Get(), TableManager::GetLocalizeString(tab.labelKey));
    // The red dot is looked up once, on the toggle of the storage category, and kept. This has to
    // happen before GainCashItem below, which shows or hides it.
    if (!_imgStorageAlarmMark && toggle && tab.category == eShopCategoryType::CASH_SHOP_STORAGE)
      if (engine::Transform* dot = toggle->transform()->Find("Icon_RedDot"))
        _imgStorageAlarmMark = dot->gameObject()->GetComponent<engine::Image>();
  }
  int at = 0;
  // Both reads share the cursor, so their order is the order of the arguments: main tab, then
  // sub-tab. A missing value becomes 1 and the clamp turns 0 into 1, which keeps the later index
  // minus 1 from going below the arrays.
  _tabIndex = std::clamp(Extensions::ParseParameter<int>(args_, at, 1), 1, shop::kMainTabCount);
  _tabSubIndex = std::clamp(Extensions::ParseParameter<int>(args_, at, 1), 1, shop::kSubTabCount);
  UpdateAllBuyBtnState();
  GainCashItem();
  OnTab(_tabIndex, _tabSubIndex);
}

// Redraws the cells from the rows SetUI last gave; the tab itself is not built again.
void UIPanel_CashShopMain::Show() {
  Arvelin::UIPanel::Show();
  UpdateScorllUI();
}

// SetUI calls this again for card categories, because the locker branch hides the button whatever
// the gate says.
void UIPanel_CashShopMain::ShowAllBuyButton() { ShowIf(_btnAllBuy.Get(), cash_shop_main::IsContentOpen(eContentsType::ALL_BUY)); }

// Settles both indices and the sub-tab labels before SetUI reads them. SetIsOnWithoutNotify
// matters here: a notifying call would reach the listener from Awake, which calls OnTab again with
// sub-tab 1 and loses the one asked for.
void UIPanel_CashShopMain::OnTab(int tab, int tabSubIndex) {
  _tabIndex = std::clamp(tab, 1, shop::kMainTabCount);
  if (auto* t = _tglTab[static_cast<size_t>(_tabIndex - 1)].Get()) t->SetIsOnWithoutNotify(true);
  _tabSubIndex = std::clamp(tabSubIndex, 1, shop::kSubTabCount);
  if (auto* t = _tglSubTab[static_cast<size_t>(_tabSubIndex - 1)].Get()) t->SetIsOnWithoutNotify(true);
  for (auto& t : _tglSubTab) ShowIf(t.Get(), false);
  for (const shop::TabEntry& sub : shop::SubTabs(TableManager::cashshopCategoryTable(), _tabIndex)) {
    ShowIf(_tglSubTab[static_cast<size_t>(sub.toggle)].Get(), true);
    Label(_txtSubTab[static_cast<size_t>(sub.toggle)].Get(), TableManager::GetLocalizeString(sub.labelKey));
  }
  SetUI();
}

// The main tab and the sub-tab labels stay as they are; only the second half of the category key
// changes.
void UIPanel_CashShopMain::OnSubTab(int index) {
  _tabSubIndex = std::clamp(index, 1, shop::kSubTabCount);
  if (auto* t = _tglSubTab[static_cast<size_t>(_tabSubIndex - 1)].Get()) t->SetIsOnWithoutNotify(true);
  SetUI();
}

void UIPanel_CashShopMain::SetUI() {
  UILoopHorizontalScrollRect* list = _itemScrollRect.Get();
  // The key is the main tab times 100 plus the sub-tab: tab 2 with sub-tab 3 looks up 203.
  const auto category = cash_shop_main::CategoryRecord(categoryTableKeyIndex());
  if (!category) {
    // Without a category row the list is emptied, so the cards of the previous tab do not remain.
    if (list) list->InitItemSetupArguments(std::vector<UILoopScrollRect::Row>{});
    return;
  }
  // The locker replaces the sub-tabs, the cards and the buy-all button. Its Setup runs on each
  // visit, and the hidden card list is given no rows.
  if (category->CATEGORY == eShopCategoryType::CASH_SHOP_STORAGE) {
    ShowIf(_parentSubTab.Get(), false);
    ShowIf(list, false);
    ShowIf(_storageInfo.Get(), true);
    if (_storageInfo) _storageInfo->Setup();
    ShowIf(_btnAllBuy.Get(), false);
    if (list) list->InitItemSetupArguments(std::vector<UILoopScrollRect::Row>{});
    return;
  }
  ShowAllBuyButton();
  ShowIf(_parentSubTab.Get(), true);
  ShowIf(list, true);
  ShowIf(_storageInfo.Get(), false);
  std::vector<UILoopScrollRect::Row> rows;
  auto& catalogue = TableManager::customCashShopBasicTable();
  // A category can exist without shop records; testing the key before indexing leaves the list
  // empty in that case. Each grouped card becomes the single argument of one row.
  if (catalogue.ContainsKey(category->CATEGORY))
    for (auto& card : shop::GroupCards(catalogue[category->CATEGORY])) rows.push_back(engine::AnyList{engine::Any(card)});
  if (list) list->InitItemSetupArguments(rows, 0);
}

void UIPanel_CashShopMain::UpdateScorllUI() {
  if (_itemScrollRect) _itemScrollRect->RefreshCells();
}

// Looks through all categories, not just the open tab. One record is enough: flagged for buy-all,
// with purchases left and an empty condition text. Only the button's interactable state changes
// here; its visibility belongs to ShowAllBuyButton.
void UIPanel_CashShopMain::UpdateAllBuyBtnState() {
  bool any = false;
  for (const auto& [category, records] : TableManager::customCashShopBasicTable()) {
    for (const auto& r : records)
      if (r && r->CHECK_ALL_BUY && r->CanBuyCount() > 0 && r->GetConditionDesc().empty()) {
        any = true;
        break;
      }
    // The break above leaves only the inner loop; this one ends the search over categories.
    if (any) break;
  }
  if (_btnAllBuy) _btnAllBuy->SetInteractable(any);
}

// The mark follows the locker count both ways, while the main menu's alarm is only ever switched
// off here, once the locker is empty. Without player data the mark is hidden and the alarm is left
// alone.
void UIPanel_CashShopMain::GainCashItem() {
  DataManager* dm = DataManager::inst();
  const bool any = dm && dm->CashItems().Count() > 0;
  ShowIf(_imgStorageAlarmMark.Get(), any);
  if (!any && dm) dm->HideRunMainPanelMenuAlarm(ePanelBtnType::CASHSHOP);
}

// The callback runs even when the reply is null, with an empty list, so a waiting window hears
// back but cannot tell a failed claim from one without results. The results are copied as shared
// pointers and may outlive the reply.
void UIPanel_CashShopMain::SendPkt_GetCashLockerItem(std::vector<uint64_t> lockerUids, OnLockerRecv onCallFunc) {
  NetworkManager::inst().SendCashLockerRecv(
      std::move(lockerUids), [onCallFunc = std::move(onCallFunc)](std::shared_ptr<NetPacket::C2S::sNetRecv_CashLockerRecvT> reply) {
        if (!onCallFunc) return;
        std::vector<std::shared_ptr<NetPacket::sNetCashLockerRecvResultT>> results;
        if (reply)
          for (const auto& r : reply->ResultInfos) results.push_back(r);
        onCallFunc(std::move(results));
      });
}

void UIPanel_CashShopMain::ShowJPOpenURL(const std::string& url) {
  // The address comes from downloaded tables: only the build's own hosts.
  if (!guideweb::IsAllowedGuideUrl(url, BuildSettingDocument::guideWebHosts())) {
    MyDebug::LogError("ShowJPOpenURL : not an allowed page");
    return;
  }
  // With no opener installed, an allowed address is dropped silently.
  if (WebOpener()) WebOpener()(url);
}

std::function<void(const std::string&)>& UIPanel_CashShopMain::WebOpener() {
  // A local static is built on first use, so the opener can be installed at any point of start-up
  // without depending on the order of global initialisation.
  static std::function<void(const std::string&)> opener;
  return opener;
}

// Replaces the previous opener; an empty function turns opening off again.
void UIPanel_CashShopMain::SetWebOpener(std::function<void(const std::string&)> opener) { WebOpener() = std::move(opener); }

}  // namespace VORN
