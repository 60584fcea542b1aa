// The font switcher: rows, the remembered choice, materials by look, kept
// fonts and later labels.
#include <gmock/gmock.h>

#include "UITestSupport.h"
#include "shell/ConfigManager.h"
#include "ui/framework/UIEntry_FontAssetChange.h"
#include "ui/framework/UITextTMPEx.h"

namespace uitest {
namespace {

using VORN::ConfigManager;
using VORN::UIEntry_FontAssetChange;

// A switcher built over three fonts applies the chosen one to the labels under a root object, and
// the tests read back fonts, material names and rows. Labels made before the switcher are changed
// when it becomes active; labels made later take the font from the static UIControl::curFontAsset.
// The chosen index is kept in the configuration, so it must be stored before the switcher wakes.
// The fixture owns the fonts, while the switcher and the shared field only point to them.
class ui_misc_Fonts : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    for (const char* n : {"Sans", "Serif", "Mono"}) {
      // Each entry has two fonts: this one goes to the TMP labels and the plain one, with TTF in
      // its name, to the ordinary text labels.
      fonts.push_back(std::make_unique<engine::Font>(n));
      plain.push_back(std::make_unique<engine::Font>(std::string(n) + "TTF"));
    }
  }
  void TearDown() override {
    // The shared font is static and points into this fixture. Left set, it would outlast the font
    // and reach the labels of the next test.
    Arvelin::UIControl::curFontAsset = nullptr;
    UITest::TearDown();
  }
  UIEntry_FontAssetChange* Switcher(int setting, engine::GameObject* root, VORN::UIEntry_FontAsset* row = nullptr) {
    ConfigManager::SetInt_Common(ConfigManager::Category::TEMP, ConfigManager::Key::TEMP_LOCAL_LAST_SELECT_FONT, setting);
    engine::GameObject* go = engine::GameObject::Create("Switcher");
    go->transform()->SetParent(root->transform(), false);
    // The object stays inactive while its list, row template and fonts are filled in. Activating
    // it at the end builds the rows and applies the stored setting in one go, so the tests need no
    // frame in between.
    go->SetActive(false);
    auto* sw = go->AddComponent<UIEntry_FontAssetChange>();
    engine::GameObject* list = engine::GameObject::Create("_fontList");
    list->transform()->SetParent(go->transform(), false);
    sw->_fontList = engine::EnsureRectTransform(list);
    sw->_fontEntry = row;
    for (size_t i = 0; i < fonts.size(); ++i) {
      const std::string n = fonts[i]->name();
      // The three material names stand for the looks outline, bold shadow and light shadow; a
      // label's present material name decides which of them it gets.
      sw->_fontAssetList.push_back({fonts[i].get(), plain[i].get(), {n + " OutLine", n + " ShadowBold", n + " ShadowLight"}});
    }
    go->SetActive(true);
    return sw;
  }
  template <class T>
  static T* LabelUnder(engine::GameObject* root, const char* material) {
    engine::GameObject* go = engine::GameObject::Create("Label");
    go->transform()->SetParent(root->transform(), false);
    T* t = go->AddComponent<T>();
    t->SetMaterialName(material);
    return t;
  }
  std::vector<std::unique_ptr<engine::Font>> fonts, plain;
};

TEST_F(ui_misc_Fonts, RowsAtFortyAndTheRememberedChoiceApplies) {
  engine::GameObject* root = engine::GameObject::Create("Root");
  // This name matches two looks. The outline is tested first, so with the second font the label
  // ends up with "Serif OutLine".
  auto* outlined = LabelUnder<Arvelin::UITextTMP>(root, "Title OutLine ShadowBold");
  auto* light = LabelUnder<Arvelin::UITextTMP>(root, "Body ShadowLight");
  auto* kept = LabelUnder<Arvelin::UITextTMP>(root, "Body OutLine");
  kept->SetIsKeepFontAsset(true);
  auto* plainLabel = LabelUnder<Arvelin::UIText>(root, "");
  plainLabel->SetFont(plain[0].get());
  auto* sw = Switcher(1, root);
  ASSERT_EQ(sw->Entries().size(), 3u);
  // Row i sits at 40 * i, so the three rows are at 0, 40 and 80.
  for (size_t i = 0; i < 3; ++i)
    EXPECT_FLOAT_EQ(sw->Entries()[i]->transform()->localPosition().y, 40.0f * static_cast<float>(i));
  EXPECT_TRUE(sw->Entries()[1]->_tgl_ChangeFont->isOn());
  EXPECT_EQ(Arvelin::UIControl::curFontAsset.Get(), fonts[1].get());
  EXPECT_EQ(outlined->font(), fonts[1].get());
  EXPECT_EQ(outlined->materialName(), "Serif OutLine") << "the first test wins";
  EXPECT_EQ(light->materialName(), "Serif ShadowLight");
  EXPECT_EQ(kept->font(), nullptr) << "a kept label is left alone";
  EXPECT_EQ(kept->materialName(), "Body OutLine");
  EXPECT_EQ(plainLabel->font(), plain[1].get());

  // A choice is stored; a label made afterwards takes the font.
  sw->Entries()[2]->_tgl_ChangeFont->SetIsOn(true);
  EXPECT_FALSE(sw->Entries()[1]->_tgl_ChangeFont->isOn()) << "one row on at a time";
  EXPECT_EQ(ConfigManager::GetInt_Common(ConfigManager::Category::TEMP, ConfigManager::Key::TEMP_LOCAL_LAST_SELECT_FONT), 2);
  auto* later = LabelUnder<Arvelin::UITextTMP>(root, "");
  EXPECT_EQ(later->font(), fonts[2].get());
  auto* world = LabelUnder<VORN::UITextMeshPro>(root, "");
  EXPECT_EQ(world->font(), fonts[2].get());
}

TEST_F(ui_misc_Fonts, RowsAreCopiesOfTheRowTemplate) {
  VORN::RegisterFontRowTemplate();
  const char* key = VORN::UIEntry_FontAsset::StaticType().name;
  // LoadAsset gives the registered template itself and not a copy, which lets the test check that
  // no row is that very object.
  auto* prefab = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset(key));
  ASSERT_NE(prefab, nullptr);
  auto* original = prefab->GetComponent<VORN::UIEntry_FontAsset>();
  ASSERT_NE(original, nullptr);
  engine::GameObject* root = engine::GameObject::Create("Root");
  auto* label = LabelUnder<Arvelin::UITextTMP>(root, "Title OutLine");
  auto* sw = Switcher(2, root, original);
  ASSERT_EQ(sw->Entries().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const auto& row = sw->Entries()[i];
    EXPECT_NE(row.Get(), original);
    EXPECT_EQ(row->transform()->parent(), sw->_fontList->transform());
    EXPECT_FLOAT_EQ(row->transform()->localPosition().y, 40.0f * static_cast<float>(i));
    EXPECT_EQ(row->_fontName->text(), fonts[i]->name());
  }
  EXPECT_TRUE(sw->Entries()[2]->_tgl_ChangeFont->isOn());
  EXPECT_TRUE(sw->Entries()[2]->_img_selected->gameObject()->activeSelf());
  EXPECT_EQ(label->materialName(), "Mono OutLine");
  sw->Entries()[0]->_tgl_ChangeFont->SetIsOn(true);
  // Only a shared toggle group turns the third row off here; copies with groups of their own would
  // both stay on.
  EXPECT_FALSE(sw->Entries()[2]->_tgl_ChangeFont->isOn()) << "the copies share the list's group";
}

TEST_F(ui_misc_Fonts, ASettingOutsideTheListAppliesNothing) {
  engine::GameObject* root = engine::GameObject::Create("Root");
  auto* label = LabelUnder<Arvelin::UITextTMP>(root, "Title OutLine");
  // Index 7 is past the three fonts. The rows are still built, but none is on, and neither the
  // label nor the shared font changes.
  auto* sw = Switcher(7, root);
  for (auto& row : sw->Entries()) EXPECT_FALSE(row->_tgl_ChangeFont->isOn());
  EXPECT_EQ(label->font(), nullptr);
  EXPECT_EQ(Arvelin::UIControl::curFontAsset.Get(), nullptr);
  // What a restart does: the first font again.
  sw->ChangeFont(root);
  EXPECT_EQ(label->font(), fonts[0].get());
  EXPECT_EQ(label->materialName(), "Sans OutLine");
  EXPECT_EQ(Arvelin::UIControl::curFontAsset.Get(), nullptr) << "ChangeFont leaves the shared font";
}

}  // namespace
}  // namespace uitest
