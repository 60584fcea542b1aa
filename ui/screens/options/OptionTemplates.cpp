// The option windows' templates: every declared part, the rows of choices
// as toggle groups, the sliders' ranges.
#include <initializer_list>

#include "engine/GameObject.h"
#include "engine/ui/Toggle.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/ZiredToggle.h"
#include "ui/screens/options/OptionParts.h"
#include "ui/screens/options/OptionWindows.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

// Makes a child object under owner to carry the group and hands it the row's toggles. The toggles
// keep their own places in the layout; only the holder is added. This form is for rows that need
// no colour group, such as tabs.
void options::GroupRow(engine::GameObject& owner, const std::string& name,
                       std::initializer_list<Arvelin::UIToggle*> row) {
  engine::GameObject* holder = engine::GameObject::Create(name);
  holder->transform()->SetParent(owner.transform(), false);
  std::vector<engine::Toggle*> tabs(row.begin(), row.end());
  BuildTabSet(*holder, tabs, std::nullopt);
}

namespace {

// A chosen toggle stands out from the others of its row.
const engine::Color kChosenColor = engine::Color::white();
// Mid grey for the toggles that aren't chosen, against plain white for the one that is.
const engine::Color kOtherColor(0.55f, 0.55f, 0.55f, 1.0f);

// Rows of an array of toggles by index, each a toggle group and a colour
// group over the toggles' backgrounds; the colour groups are handed back.
template <size_t N>
std::vector<engine::Ref<ZiredToggle>> OptionGroupRows(engine::GameObject& owner, const std::string& name,
                                                      const std::array<engine::Ref<Arvelin::UIToggle>, N>& toggles,
                                                      std::initializer_list<std::initializer_list<size_t>> rows) {
  std::vector<engine::Ref<ZiredToggle>> colours;
  // Numbers the holders over all rows of one call, so the third row of "_game" becomes
  // "_game_row2".
  int32_t n = 0;
  for (const auto& row : rows) {
    engine::GameObject* holder = engine::GameObject::Create(name + "_row" + std::to_string(n++));
    holder->transform()->SetParent(owner.transform(), false);
    std::vector<engine::Toggle*> members;
    // Takes only toggles that exist, so a row still works with the members the layout has.
    for (size_t i : row)
      if (i < N && toggles[i]) members.push_back(toggles[i].Get());
    BuildTabSet(*holder, members, std::nullopt);
    auto* zired = holder->AddComponent<ZiredToggle>();
    zired->_enabledColor = kChosenColor;
    zired->_disabledColor = kOtherColor;
    // A second pass over the same row, as the colour group has to exist before toggles can be
    // added to it. It skips the same members as the first.
    for (size_t i : row) {
      if (i >= N || !toggles[i]) continue;
      Arvelin::UIToggle* toggle = toggles[i].Get();
      // Adds a component to the toggle's own object, so an index should stand in one row only; a
      // second row would add another.
      auto* part = toggle->gameObject()->AddComponent<ToggleComponent>();
      // A toggle without a background still joins the colour group, just with nothing to tint.
      if (engine::Graphic* background = toggle->targetGraphic()) part->_childUI.emplace_back(background);
      zired->SetZiredComponent(toggle, part);
    }
    colours.emplace_back(zired);
  }
  return colours;
}

// Gives a slider the range 0 to max in whole steps, so one press of a plus or minus button moves
// it by exactly one position.
void OptionSliderRange(Arvelin::UISlider* slider, float max) {
  if (!slider) return;
  slider->SetMinValue(0.0f);
  slider->SetMaxValue(max);
  slider->SetWholeNumbers(true);
}

void BuildOptionGame(UIEntry_OptionGame& e) {
  // The indexes are bit numbers of the page's flag: row {4, 5} is the pair of masks 16 and 32. A
  // row therefore has to list bits that exclude one another, since its group lets one be chosen.
  e._ziredTgls = OptionGroupRows(*e.gameObject(), "_game", e._tglProperties,
            {{0, 1, 2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}, {12, 13, 14, 15}, {16, 17, 18}, {21, 22}, {23, 24}});
  // The shortcut key pair (19, 20) is hidden and still one choice. Its group
  // may stand with neither lit, or it would put its first member back on
  // behind the page's back.
  engine::GameObject* holder = engine::GameObject::Create("_game_shortcutKeys");
  holder->transform()->SetParent(e.gameObject()->transform(), false);
  // Built by hand because OptionGroupRows doesn't pass the last argument, which lets the group
  // stand with neither lit. The pair isn't shown, so it gets no colours either.
  BuildTabSet(*holder, {e._tglProperties[19].Get(), e._tglProperties[20].Get()}, std::nullopt, true);
}

void BuildOptionBattle(UIEntry_OptionBattle& e) {
  options::GroupRow(*e.gameObject(), "_tabs", {e._tglTabAuto_Manual.Get(), e._tglTabControl_Acquire.Get()});
  // Covers all 21 toggles of the first tab, five target ranges in the first row and then pairs.
  e._autoManualZiredToggles = OptionGroupRows(*e.gameObject(), "_autoManual", e._tglProperties,
            {{0, 1, 2, 3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, {15, 16}, {17, 18}, {19, 20}});
  e._controlAcquireZiredToggles =
      OptionGroupRows(*e.gameObject(), "_control", e._tglProperties2, {{0, 1}, {2, 3, 4, 5}, {6, 7}, {8, 9}});
  // The auto-battle thresholds run from 0 to 100.
  for (auto* s : {e._sldAutoPotion.Get(), e._sldPriorityHP.Get(), e._sldPrioritySP.Get()}) OptionSliderRange(s, 100.0f);
}

void BuildOptionBackGround(UIEntry_OptionBackGround& e) {
  options::GroupRow(*e.gameObject(), "_tabs", {e._tglTabGraphic.Get(), e._tglTabSound.Get()});
  e._graphicZiredTgl1 = OptionGroupRows(*e.gameObject(), "_graphic1", e._tglGraphicProperty1, {{0, 1, 2}, {3, 4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13, 14, 15}});
  // Bits 20 and 21 close the rows that begin at 16 and 18, so these two rows aren't runs of
  // neighbouring indexes.
  e._graphicZiredTgl2 = OptionGroupRows(*e.gameObject(), "_graphic2", e._tglGraphicProperty2,
            {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13}, {14, 15}, {16, 17, 20}, {18, 19, 21}});
  // The returned colour groups aren't kept. The components stay on their holders, so the row still
  // has its colours.
  OptionGroupRows(*e.gameObject(), "_voice", e._tglVoiceLanguage, {{0, 1}});
  for (const auto& s : e._sldProperty) OptionSliderRange(s.Get(), 100.0f);
}

void BuildOptionNotify(UIEntry_OptionNotify& e) {
  // Toggles 16, 17 and 18 are in no row, so each of them goes on and off by itself.
  OptionGroupRows(*e.gameObject(), "_notify", e._tglNotifyGroup,
            {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}, {12, 13}, {14, 15}, {19, 20}, {21, 22}});
  for (const auto& s : e._sldNotifyGroup) OptionSliderRange(s.Get(), 100.0f);
}

}  // namespace

// Registers how each of the three option windows is completed once its parts exist. The code
// inside the lambdas runs when a window is built, not here.
void RegisterOptionTemplates() {
  RegisterWindowTemplate<UIPanel_OptionMain>([](engine::TemplateContext&, UIPanel_OptionMain& w) {
    options::GroupRow(*w.gameObject(), "_tabGroup",
                      {w._tglTitleGame.Get(), w._tglTitleBattle.Get(), w._tglTitleBackGround.Get(),
                       w._tglTitleNotify.Get(), w._tglTitleAccount.Get()});
    // A page that the panel lacks is skipped. The account page has no rows or sliders, so it isn't
    // listed.
    if (w._entryOptionGame) BuildOptionGame(*w._entryOptionGame);
    if (w._entryOptionBattle) BuildOptionBattle(*w._entryOptionBattle);
    if (w._entryOptionBackGround) BuildOptionBackGround(*w._entryOptionBackGround);
    if (w._entryOptionNotify) BuildOptionNotify(*w._entryOptionNotify);
    LayOutPartsOnGrid(w.transform());
  });
  RegisterWindowTemplate<UIPopup_OptionCoupon>([](engine::TemplateContext&, UIPopup_OptionCoupon& w) {
    LayOutPartsOnGrid(w.transform());
  });
  RegisterWindowTemplate<UIPopup_OptionExtract>([](engine::TemplateContext&, UIPopup_OptionExtract& w) {
    // Only use and don't use exclude each other. The item toggles stay ungrouped, so several can
    // be on together.
    options::GroupRow(*w.gameObject(), "_useGroup", {w._tglAutoExtractUse.Get(), w._tglAutoExtractNotUse.Get()});
    LayOutPartsOnGrid(w.transform());
  });
}

}  // namespace VORN
