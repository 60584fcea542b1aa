// The outlaw windows' templates and the notice's sink, registered at boot.
#include <algorithm>
#include "engine/OpenShape.h"
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "ui/framework/UIClientSeams.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/outlaw/OutlawNotices.h"
#include "ui/screens/outlaw/UIPanel_BaronMain.h"
#include "ui/screens/outlaw/UIPopup_BaronTraceInfo.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace {

// The notice's clip: how long one notice stays up.
constexpr float kBaronNoticeClipLength = 3.0f;

// Gives a row type its default template. The same size goes to the rect and to the layout
// element's preferred size, so a layout group that controls its children keeps the row at that
// size. Both numbers are captured by value because the builder runs after this call has returned.
template <class Row>
void RegisterOutlawRow(float width, float height) {
  engine::Templates::RegisterDefault<Row>([width, height](engine::TemplateContext& t) {
    engine::EnsureRectTransform(&t.root())->SetSizeDelta({width, height});
    auto* le = t.root().AddComponent<engine::LayoutElement>();
    le->preferredWidth = width;
    le->preferredHeight = height;
  }, &RowMarksLetTapsThrough<Row>);
}

// One tab on at a time.
template <size_t N>
void GroupOutlawTabs(engine::GameObject& root, std::array<engine::Ref<Arvelin::UIToggle>, N>& toggles) {
  BuildTabSet(root, toggles, std::nullopt);
}

// Narrows the level to the 16 bits AddMessage takes. Clamping turns 40000 into 32767, where a bare
// cast would give -25536.
int16_t NoticeLevel(int32_t level) {
  return static_cast<int16_t>(std::clamp<int32_t>(level, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}

}  // namespace

VORN_OPEN_SHAPE(UISystem_Baron_LevelUp, Args<>)
void RegisterOutlawScreenTemplates() {
  RegisterOutlawRow<UISlot_BaronHistoryItem>(1000.0f, 100.0f);
  RegisterOutlawRow<UISlot_BaronTraceItem>(1000.0f, 100.0f);
  RegisterOutlawRow<UISlot_BaronRankItem>(1000.0f, 100.0f);
  RegisterOutlawRow<UISlot_BaronRankBuffItemTxt>(300.0f, 40.0f);
  RegisterOutlawRow<UISlot_BaronRankBuffItem>(300.0f, 400.0f);
  RegisterWindowTemplate<UIPanel_BaronMain>([](engine::TemplateContext&, UIPanel_BaronMain& w) {
    GroupOutlawTabs(*w.gameObject(), w._tglTaps);
    LayOutPartsOnGrid(w.transform());
  });
  RegisterWindowTemplate<UIPopup_BaronTraceInfo>([](engine::TemplateContext&, UIPopup_BaronTraceInfo& w) {
    BuildCostTotals(w._uiTotalCurrency.Get());
    LayOutPartsOnGrid(w.transform());
    // Each price of the total whole on its place.
    if (UICurrencyListContainer* totals = w._uiTotalCurrency.Get())
      for (auto& row : totals->currencyLists) {
        if (!row) continue;
        for (auto& price : row->currencyList)
          if (price) IconAndAmountInside(price.Get(), price->_icon.Get(), price->_text.Get());
      }
  });
  RegisterWindowTemplate<UIPopup_BaronReward>([](engine::TemplateContext&, UIPopup_BaronReward& w) {
    GroupOutlawTabs(*w.gameObject(), w._tglRewards);
    // Starts hidden to match tab 0, the buff list; OnClickTap shows it when tab 1 comes on.
    if (w._objEffect) w._objEffect->gameObject()->SetActive(false);
    LayOutPartsOnGrid(w.transform());
  });
  RegisterWindowTemplate<UISystem_Baron_LevelUp>([](engine::TemplateContext& t, UISystem_Baron_LevelUp& w) {
    // This clip sets how long the notice stays up, because WaitForAnimationEnd hides the window
    // when it stops playing. A "clipLength" value in the template overrides the default.
    if (engine::Animation* anim = w._anim.Get())
      anim->AddClip({"Baron_LevelUp", t.Value("clipLength", kBaronNoticeClipLength), {}});
    if (w._popup) w._popup->gameObject()->SetActive(false);
  });
  UIStateUI::SetBaronNoticeSink([](bool isEnter, const std::string& familyName, int32_t level) {
    const int16_t lv = NoticeLevel(level);
    // A window that already exists takes the message at once, which restarts its animation and its
    // wait.
    if (auto* shown = UIManager::GetWindow<UISystem_Baron_LevelUp>()) {
      shown->AddMessage(isEnter, familyName, lv);
      return;
    }
    // The window may open after the sink has returned, so the name is captured as a copy and not
    // as the reference it came in by. The callback tests the pointer, as opening can yield no
    // window; the message is then dropped.
    UIManager::WaitForOpenWindow<UISystem_Baron_LevelUp>([isEnter, familyName, lv](UISystem_Baron_LevelUp* w) {
      if (w) w->AddMessage(isEnter, familyName, lv);
    });
  });
}

}  // namespace VORN
