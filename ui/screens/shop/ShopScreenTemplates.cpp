// The shop's window, card and row templates, registered by the client's boot.
#include "engine/ui/Image.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/shop/CashShopCards.h"
#include "ui/screens/shop/UIEntry_CashShopStorageInfo.h"
#include "ui/screens/shop/UIPanel_CashShopMain.h"
#include "ui/screens/shop/UIPopup_CashShop_DetailInfo.h"
#include "ui/screens/shop/UIPanel_NpcShop.h"
#include "ui/screens/shop/UIPopup_CashShop_AllBuy.h"
#include "ui/screens/shop/UIPopup_NpcShop_Trade.h"
#include "ui/screens/shop/UIPopup_CashShop_TimeSale.h"
#include "ui/screens/shop/UIPopup_CashShop_Probability.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace shop_templates {

void Place(engine::Component* c, engine::Vector2 at, engine::Vector2 size) {
  if (auto* rt = c ? engine::EnsureRectTransform(c->gameObject()) : nullptr) {
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
  }
}

}  // namespace shop_templates

void RegisterShopScreenTemplates() {
  using shop_templates::Place;
  RegisterCashShopCardTemplates();
  RegisterCashLockerTemplates();
  RegisterNpcShopTradeTemplates();
  RegisterNpcShopTemplates();
  RegisterCashShopAllBuyTemplates();
  // Each control on its own place: stacked at the centre, the select-all
  // toggle lay over the buy button and no press reached it.
  RegisterWindowTemplate<UIPopup_CashShop_AllBuy>([](engine::TemplateContext&, UIPopup_CashShop_AllBuy& p) {
    Place(p._BtnClose.Get(), {330.0f, 300.0f}, {60, 40});
    Place(p._tglAllSelect.Get(), {-280.0f, 260.0f}, {160, 40});
    Place(p._ItemListLoopScroll.Get(), {0.0f, 20.0f}, {720, 400});
    Place(p._TxtTotalPrice.Get(), {0.0f, -220.0f}, {300, 40});
    Place(p._BtnCancel.Get(), {-150.0f, -290.0f}, {200, 60});
    Place(p._BtnBuy.Get(), {150.0f, -290.0f}, {200, 60});
  });
  RegisterTimeSaleTemplates();
  RegisterProductContentsTemplates();
  engine::Templates::RegisterDefault<UISlot_CashShopStepUPInfoItem>([](engine::TemplateContext& t) {
    engine::EnsureRectTransform(&t.root())->SetSizeDelta({300.0f, 60.0f});
    auto* le = t.root().AddComponent<engine::LayoutElement>();
    le->preferredHeight = 60.0f;
  });
  RegisterWindowTemplate<UIPanel_CashShopMain>([](engine::TemplateContext& t, UIPanel_CashShopMain& p) {
    // Main tabs and sub-tabs are groups of their own, one on at a time; every
    // main tab carries the locker's red dot, found under the locker's tab.
    BuildTabSet(*t.Child("_mainTabs"), p._tglTab, std::nullopt);
    for (size_t i = 0; i < p._tglTab.size(); ++i) {
      auto* toggle = p._tglTab[i].Get();
      if (!toggle) continue;
      if (auto* label = p._txtTab[i].Get()) label->transform()->SetParent(toggle->transform(), false);
      engine::GameObject* dot = t.Child(std::string("_tglTab/") + std::to_string(i) + "/Icon_RedDot");
      dot->AddComponent<engine::Image>();
      dot->SetActive(false);
      Place(toggle, {-560.0f, 260.0f - 70.0f * static_cast<float>(i)}, {120, 60});
    }
    BuildTabSet(*t.Child("_subTabs"), p._tglSubTab, std::nullopt);
    for (size_t i = 0; i < p._tglSubTab.size(); ++i) {
      auto* toggle = p._tglSubTab[i].Get();
      if (!toggle) continue;
      if (p._parentSubTab) toggle->transform()->SetParent(p._parentSubTab->transform(), false);
      if (auto* label = p._txtSubTab[i].Get()) label->transform()->SetParent(toggle->transform(), false);
      Place(toggle, {-400.0f + 110.0f * static_cast<float>(i), 300.0f}, {100, 40});
    }
    Place(p._btnClose.Get(), {600.0f, 330.0f}, {60, 40});
    Place(p._btnHome.Get(), {530.0f, 330.0f}, {60, 40});
    Place(p._btnAllBuy.Get(), {450.0f, 330.0f}, {80, 40});
    Place(p._btnMyCard.Get(), {370.0f, 330.0f}, {80, 40});
    Place(p._itemScrollRect.Get(), {60.0f, -40.0f}, {1100, 440});
    Place(p._storageInfo.Get(), {60.0f, -40.0f}, {1100, 440});
    // The locker's own buttons right of its list, whose view lay over them.
    if (auto* locker = p._storageInfo.Get()) {
      Place(locker->_btnAllGetStorageItem.Get(), {475.0f, -190.0f}, {140, 50});
      Place(locker->_btnContractInfo.Get(), {475.0f, -120.0f}, {140, 50});
    }
    if (p._storageInfo) p._storageInfo->gameObject()->SetActive(false);
  });
  RegisterWindowTemplate<UIPopup_CashShop_DetailInfo>([](engine::TemplateContext&, UIPopup_CashShop_DetailInfo& p) {
    Place(p._btnClose.Get(), {300.0f, 220.0f}, {60, 40});
    Place(p._btnBuy.Get(), {0.0f, -220.0f}, {200, 60});
    // The price over the buy button, clear of the texts in the middle.
    Place(p._currency.Get(), {0.0f, -160.0f}, {200, 40});
    Place(p._btnMagnifiler.Get(), {-250.0f, -220.0f}, {100, 60});
    Place(p._stepInfo.Get(), {-400.0f, 0.0f}, {300, 400});
  });
  RegisterWindowTemplate<UIPopup_CashShop_Feso>([](engine::TemplateContext&, UIPopup_CashShop_Feso& p) {
    Place(p._close.Get(), {380.0f, 200.0f}, {60, 40});
    Place(p._scroll.Get(), {0.0f, -20.0f}, {800, 220});
  });
}

}  // namespace VORN
