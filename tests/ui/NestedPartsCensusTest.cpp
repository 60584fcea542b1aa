// Composite widgets built through the template helpers carry their own
// parts wherever they sit, and the template census finds a widget at any
// depth whose parts are not built.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/AssetCatalogue.h"
#include "engine/ui/Templates.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UIDoubleSlider.h"
#include "ui/framework/UIEntry_ItemName.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UIOtherSlots.h"
#include "ui/framework/UISlot_ItemIcon.h"

namespace uitest {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using VORN::UICurrency;
using VORN::UIEntry_ItemName;
using VORN::UISlot_ItemIcon;

// A list row that declares its icon, name and price as plain fields.
class CensusRow : public engine::Behaviour {
  VORN_ENGINE_TYPE(CensusRow, engine::Behaviour)

 public:
  static void DeclareFields(engine::WidgetFields<CensusRow>& f) {
    f.Field("_icon", &CensusRow::_icon);
    f.Field("_name", &CensusRow::_name);
    f.Field("_cost", &CensusRow::_cost);
  }
  engine::Ref<UISlot_ItemIcon> _icon;
  engine::Ref<UIEntry_ItemName> _name;
  engine::Ref<UICurrency> _cost;
};

// A panel holding two rows, one level deeper.
class CensusBox : public engine::Behaviour {
  VORN_ENGINE_TYPE(CensusBox, engine::Behaviour)

 public:
  static void DeclareFields(engine::WidgetFields<CensusBox>& f) { f.Field("_rows", &CensusBox::_rows); }
  std::array<engine::Ref<CensusRow>, 2> _rows;
};

// A row whose class declares nothing: its template adds the icon by hand.
class CensusBareRow : public engine::Behaviour {
  VORN_ENGINE_TYPE(CensusBareRow, engine::Behaviour)

 public:
  engine::Ref<UISlot_ItemIcon> _icon;
};

class ui_NestedPartsCensus : public UITest {
 protected:
  // A fresh copy of the template `key`, and the census's verdict on it by
  // the check the census of the boot's templates runs.
  std::vector<std::string> Census(const std::string& key) {
    const auto* asset = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(key));
    if (!asset) return {"(no template)"};
    engine::GameObject* copy = engine::GameObject::Instantiate(asset);
    copies.push_back(copy);
    for (const auto& [name, check] : engine::TemplateCensus::All())
      if (name == key) return check(*copy);
    return {"(not in the census)"};
  }
  engine::GameObject* Copy(const std::string& key) {
    const auto* asset = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(key));
    return asset ? engine::GameObject::Instantiate(asset) : nullptr;
  }
  std::vector<engine::GameObject*> copies;
};

TEST_F(ui_NestedPartsCensus, AWidgetNestedInACellOfACellIsBuiltWholeAndTheCensusPassesIt) {
  engine::Templates::Register("CensusTest_Box", [](engine::TemplateContext& t) { t.Widget<CensusBox>("Panel/_box"); });
  EXPECT_THAT(Census("CensusTest_Box"), IsEmpty());

  engine::GameObject* copy = Copy("CensusTest_Box");
  ASSERT_NE(copy, nullptr);
  auto* box = copy->GetComponentInChildren<CensusBox>(true);
  ASSERT_NE(box, nullptr);
  CensusRow* row = box->_rows[1].Get();
  ASSERT_NE(row, nullptr);
  UISlot_ItemIcon* icon = row->_icon.Get();
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(icon->_imgIcon.Get(), nullptr);
  ASSERT_NE(icon->_imgGradeBG.Get(), nullptr);
  ASSERT_NE(icon->_txtCount.Get(), nullptr);
  EXPECT_EQ(icon->_imgIcon->gameObject()->transform()->parent(), icon->transform()) << "under the icon, not the row";
  // The exclusive mark sits in a frame of its own, which the slot hides:
  // hiding its parent must never hide the slot.
  EXPECT_NE(icon->_imgExclusiveCharIcon->transform()->parent(), icon->transform());
  // Marks that show when they apply start hidden; an optional part stays unbuilt.
  EXPECT_FALSE(icon->_imgRedDot->gameObject()->activeSelf());
  EXPECT_FALSE(icon->_fxReward->activeSelf());
  EXPECT_TRUE(icon->_imgIcon->gameObject()->activeSelf());
  EXPECT_EQ(icon->_aniGradeBG.Get(), nullptr);
  ASSERT_NE(row->_name.Get(), nullptr);
  EXPECT_NE(row->_name->_txtItemName.Get(), nullptr);
  ASSERT_NE(row->_cost.Get(), nullptr);
  EXPECT_NE(row->_cost->_text.Get(), nullptr);
  EXPECT_EQ(row->_cost->_IconRTF.Get(), row->_cost->_icon->rectTransform());
  // Asking for the widget again gives the one built, parts and all.
  engine::TemplateContext again("CensusTest_Box", *copy);
  EXPECT_EQ(again.Widget<UISlot_ItemIcon>("Panel/_box/_rows/1/_icon"), icon);
  EXPECT_EQ(again.Widget<Arvelin::UIImage>("Panel/_box/_rows/1/_icon/_imgIcon"), icon->_imgIcon.Get());
  EXPECT_EQ(icon->_imgIcon->gameObject()->GetComponents<Arvelin::UIImage>().size(), 1u);
  engine::Object::DestroyImmediate(copy);
}

// A found-item cell placed in any template carries its icon with the
// icon's own parts, beside its name and button.
TEST_F(ui_NestedPartsCensus, AFoundItemCellCarriesItsIconWhereverItIsPlaced) {
  engine::Templates::Register("CensusTest_ItemInfo",
                              [](engine::TemplateContext& t) { t.Widget<VORN::UISlot_ItemInfo>("List/_cell"); });
  EXPECT_THAT(Census("CensusTest_ItemInfo"), IsEmpty());
  engine::GameObject* copy = Copy("CensusTest_ItemInfo");
  ASSERT_NE(copy, nullptr);
  auto* cell = copy->GetComponentInChildren<VORN::UISlot_ItemInfo>(true);
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(cell->_itemIcon.Get(), nullptr);
  EXPECT_NE(cell->_itemIcon->_imgItem.Get(), nullptr);
  EXPECT_NE(cell->_itemIcon->_txtValue.Get(), nullptr);
  EXPECT_NE(cell->_txtItemName.Get(), nullptr);
  EXPECT_NE(cell->_btnSelect.Get(), nullptr);
  engine::Object::DestroyImmediate(copy);
}

// A range slider placed in a cell carries its two handles and its fill,
// the fill spanning its area, so that moving a handle moves the fill's edge.
TEST_F(ui_NestedPartsCensus, ARangeSliderCarriesItsHandlesAndFillWhereverItIsPlaced) {
  engine::Templates::Register("CensusTest_Range",
                              [](engine::TemplateContext& t) { t.Widget<VORN::UIDoubleSlider>("List/_cell/_range"); });
  EXPECT_THAT(Census("CensusTest_Range"), IsEmpty());
  engine::GameObject* copy = Copy("CensusTest_Range");
  ASSERT_NE(copy, nullptr);
  auto* range = copy->GetComponentInChildren<VORN::UIDoubleSlider>(true);
  ASSERT_NE(range, nullptr);
  ASSERT_TRUE(range->_sliderMin && range->_sliderMax && range->_fillArea && range->_fill);
  EXPECT_EQ(range->_fillArea->transform()->parent(), range->transform());
  EXPECT_EQ(range->_fill->transform()->parent(), range->_fillArea->transform());
  const float width = range->_fillArea->rect().width;
  EXPECT_GT(width, 0.0f);
  EXPECT_FLOAT_EQ(range->_fill->rect().width, width) << "the fill starts over the whole area";
  range->_wholeNumbers = true;
  range->Setup(0.0f, 10.0f, 0.0f, 10.0f, {});
  range->SetMinGaugeVal(2.0f);
  range->SetMaxGaugeVal(6.0f);
  EXPECT_FLOAT_EQ(range->_fill->offsetMin().x, 0.2f * width);
  EXPECT_FLOAT_EQ(range->_fill->offsetMax().x, -0.4f * width);
  EXPECT_FLOAT_EQ(range->_fill->rect().width, 0.4f * width) << "the fill lies between the handles";
  engine::Object::DestroyImmediate(copy);
}

// Each fault put back in a template the census is shown: it names the
// widget by its path and the part that is missing.
TEST_F(ui_NestedPartsCensus, ThePartsOfANestedWidgetLeftBareAreNamedByTheirPath) {
  struct Case {
    const char* key;
    engine::Templates::Builder build;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"CensusTest_IconWithoutImage",
       [](engine::TemplateContext& t) {
         auto* box = t.Widget<CensusBox>("Panel/_box");
         // The icon's picture put back bare.
         box->_rows[0]->_icon->_imgIcon = nullptr;
       },
       {"Panel/_box/_rows/0/_icon._imgIcon"}},
      {"CensusTest_BareRow",
       [](engine::TemplateContext& t) {
         auto* row = t.Child("Rows/0")->AddComponent<CensusBareRow>();
         row->_icon = t.Child("Rows/0/_icon")->AddComponent<UISlot_ItemIcon>();
       },
       {"Rows/0/_icon._imgGradeBG", "Rows/0/_icon._imgIcon", "Rows/0/_icon._txtCount"}},
      {"CensusTest_CurrencyAtTheRoot",
       [](engine::TemplateContext& t) { t.root().AddComponent<UICurrency>(); },
       {"_text", "_icon"}},
      {"CensusTest_RangeWithoutFill",
       [](engine::TemplateContext& t) {
         // The handles built by hand, the fill forgotten.
         auto* range = t.Child("Filter/_range")->AddComponent<VORN::UIDoubleSlider>();
         range->_sliderMin = t.Widget<Arvelin::UISlider>("Filter/_range/_sliderMin");
         range->_sliderMax = t.Widget<Arvelin::UISlider>("Filter/_range/_sliderMax");
       },
       {"Filter/_range._fillArea", "Filter/_range._fillArea/_fill"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    engine::Templates::Register(c.key, c.build);
    const std::vector<std::string> missing = Census(c.key);
    for (const std::string& part : c.expected) EXPECT_THAT(missing, Contains(part));
    // Optional parts are never asked for.
    EXPECT_EQ(std::count_if(missing.begin(), missing.end(),
                            [](const std::string& m) { return m.find("_aniGradeBG") != std::string::npos; }),
              0);
  }
  for (engine::GameObject* copy : copies) engine::Object::DestroyImmediate(copy);
}

}  // namespace
}  // namespace uitest
