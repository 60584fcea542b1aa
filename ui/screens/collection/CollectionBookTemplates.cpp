/*
 * Registers the templates from which the collection book's cells, pages and windows are built in
 * code. RegisterCollectionBookTemplates is the entry point; it builds nothing itself but hands
 * callbacks to the template registry. The Cell and Page helpers wrap the common case: an optional
 * finishing step adds or wires parts, and the layout runs after it so that it sees all of them.
 * Cells are laid out in one row by LayOutCell, pages and windows on a grid by LayOutPartsOnGrid.
 * The main window also creates its covers, groups the tabs of its nested pages and hides those
 * pages.
 */
#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/collection/UIPopup_CollectionBookItemFilter.h"
#include "ui/screens/collection/UIPopup_HeroDetailInfo.h"
#include "ui/screens/collection/CollectionBookWindows.h"
#include "ui/screens/collection/UIPopup_ItemSearch.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace book_template_detail {

// A revealed line of the book's popups. Its authored clips fade the line
// in; headless, the start clip hides it until its end, and the finish shows
// it at once.
class UISlot_CollectionAbilityLine : public UISlot_AbilityAnimTxt {
  VORN_ENGINE_TYPE(UISlot_CollectionAbilityLine, UISlot_AbilityAnimTxt)

 public:
  // Both the length of the start clip and the time at which the line becomes visible.
  static constexpr float kRevealSeconds = 0.5f;
  // The alpha is changed first and each event is then passed on, including names not handled here,
  // such as the one that moves on to the next item. The names must match the clip events in Awake
  // exactly.
  void OnAnimationEvent(std::string_view name) override {
    if (name == "Hidden" && _canvasGroup) _canvasGroup->SetAlpha(0.0f);
    if ((name == "Shown" || name == "Finished") && _canvasGroup) _canvasGroup->SetAlpha(1.0f);
    UISlot_AbilityAnimTxt::OnAnimationEvent(name);
  }

 protected:
  void Awake() override {
    // The group and the animation are created before the base Awake runs, so it finds them in
    // place.
    if (!_canvasGroup) _canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
    if (!_slotAnim) _slotAnim = gameObject()->AddComponent<engine::Animation>();
    // Only the start clip is tested: an animation that already has one keeps its own clips, and
    // the end clip is not added to it either.
    if (!_slotAnim->state(kStartClip)) {
      // Alpha drops to 0 at 0.001 s and returns to 1 at 0.5 s. Two events share that last moment,
      // and the one that shows the line is listed before the one for the next item.
      _slotAnim->AddClip({kStartClip, kRevealSeconds, {{0.001f, "Hidden"}, {kRevealSeconds, "Shown"}, {kRevealSeconds, "OnNextItemAnimaion"}}});
      // Has no length, so its single event at time 0 sets the alpha to 1 without a fade.
      _slotAnim->AddClip({kEndClip, 0.0f, {{0.0f, "Finished"}}});
    }
    UISlot_AbilityAnimTxt::Awake();
  }
};
VORN_REGISTER_TYPE(UISlot_CollectionAbilityLine)

// A list cell of `size`, its parts side by side in one row so that no part
// covers another or a neighbour cell.
void LayOutCell(engine::GameObject& root, engine::Vector2 size) {
  engine::EnsureRectTransform(&root)->SetSizeDelta(size);
  auto* le = root.GetComponent<engine::LayoutElement>();
  if (!le) le = root.AddComponent<engine::LayoutElement>();
  // The preferred size repeats the rect's size, so a parent layout group asks for the same cell
  // that the parts are fitted to.
  le->preferredWidth = size.x;
  le->preferredHeight = size.y;
  engine::Transform* t = root.transform();
  const int n = t->childCount();
  // Also guards the division by n below.
  if (n == 0) return;
  // A 300 by 40 cell with three children gives w = 100: each part is 98 by 38, centred at x =
  // -100, 0 and 100, with a gap of 2 between neighbours.
  const float w = size.x / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    auto* rect = t->GetChild(i)->gameObject()->GetComponent<engine::RectTransform>();
    // A child without a rect is skipped but still counted in n, so its column stays empty.
    if (!rect) continue;
    // Anchored to the centre, because the positions below are offsets from the middle of the cell.
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta({w - 2.0f, size.y - 2.0f});
    rect->SetAnchoredPosition({-size.x / 2.0f + (static_cast<float>(i) + 0.5f) * w, 0.0f});
  }
}

constexpr const char* kAbilityLine = "UISlot_CollectionAbilityLine";

void RegisterAbilityLine() {
  // Registered under a string and not a widget type, so a request for this line has to use the
  // name in kAbilityLine.
  engine::Templates::Register(std::string(kAbilityLine), [](engine::TemplateContext& t) {
    engine::EnsureRectTransform(&t.root())->SetSizeDelta({600.0f, 40.0f});
    auto* text = t.Widget<Arvelin::UITextTMP>("_txtAbility");
    auto* line = t.root().AddComponent<UISlot_CollectionAbilityLine>();
    // Wired by hand, as this plain registration has no typed step that receives a finished widget.
    line->_txtAbility = text;
    LayOutCell(t.root(), {600.0f, 40.0f});
  });
}

template <class W>
void Cell(engine::Vector2 size, std::function<void(engine::TemplateContext&, W&)> finish = {}) {
  // The first callback sizes the bare root and the second receives the widget. The size and the
  // finishing step are captured by value because the callbacks outlive this call.
  engine::Templates::RegisterDefault<W>(
      [size](engine::TemplateContext& t) { engine::EnsureRectTransform(&t.root())->SetSizeDelta(size); },
      [size, finish = std::move(finish)](engine::TemplateContext& t, W& w) {
        // Calling an empty std::function would throw, hence the test. It runs before LayOutCell,
        // which divides the width among the children present at that moment.
        if (finish) finish(t, w);
        LayOutCell(*w.gameObject(), size);
      });
}

// A page of the book: its parts on the window's grid.
template <class W>
void Page(std::function<void(engine::TemplateContext&, W&)> finish = {}) {
  // The first callback is left empty, so no size is set here for a page's root.
  engine::Templates::RegisterDefault<W>({}, [finish = std::move(finish)](engine::TemplateContext& t, W& w) {
    if (finish) finish(t, w);
    LayOutPartsOnGrid(w.transform());
  });
}

// The tabs of a page are one choice.
template <class P, size_t N>
void GroupTabs(P& page, std::array<engine::Ref<Arvelin::UIToggle>, N>& tabs) {
  // N is deduced from the page's own array, so a page can change its number of tabs without a
  // change here.
  BuildTabSet(*page.gameObject(), tabs, std::nullopt);
}

// An item collection row: its texts in a column on the left, its slots
// side by side on the right, each slot's parts over its own button.
void RegisterItemGroupRow() {
  constexpr engine::Vector2 kRow{760.0f, 145.0f};
  engine::Templates::RegisterDefault<UISlot_CollectionItemGroup>(
      [kRow](engine::TemplateContext& t) { engine::EnsureRectTransform(&t.root())->SetSizeDelta(kRow); },
      [kRow](engine::TemplateContext& t, UISlot_CollectionItemGroup& row) {
        engine::GameObject* strip = t.Child("_itemIcons");
        for (size_t i = 0; i < row._itemIcons.size(); ++i) {
          // The path puts each slot under the strip, so the strip's own layout below spreads them.
          auto* slot = t.Widget<UISlot_CollectionItemGroupItem>("_itemIcons/" + std::to_string(i));
          slot->_btnSlot = slot->gameObject()->AddComponent<Arvelin::UIButton>();
          slot->gameObject()->AddComponent<engine::Image>();
          row._itemIcons[i] = slot;
        }
        // Goes first because it gives each child of the row an equal column, the strip included;
        // run later, it would undo the strip's placement below.
        LayOutCell(t.root(), kRow);
        auto* stripRect = strip->GetComponent<engine::RectTransform>();
        // The strip takes the row's right half; the texts share the rest.
        if (stripRect) {
          // For a row 760 wide the strip is 380 wide and centred at 190, so it spans 0 to 380, the
          // right half of a row that runs from -380 to 380.
          stripRect->SetSizeDelta({kRow.x / 2.0f, kRow.y - 2.0f});
          stripRect->SetAnchoredPosition({kRow.x / 4.0f, 0.0f});
        }
        LayOutCell(*strip, {kRow.x / 2.0f, kRow.y - 2.0f});
        // The width is 760 / 16 - 2 = 45.5, which equals the column LayOutCell gives when the
        // strip holds eight slots (380 / 8 - 2). With another slot count the two would differ.
        for (auto& slot : row._itemIcons) LayOutCell(*slot->gameObject(), {kRow.x / 16.0f - 2.0f, kRow.y - 4.0f});
        // Has to follow LayOutCell, which wrote 145 here. Only the height asked of a layout group
        // drops to 80; the rect's own size is not changed by this line.
        if (auto* le = t.root().GetComponent<engine::LayoutElement>()) le->preferredHeight = 80.0f;
      });
}

}  // namespace book_template_detail
using namespace book_template_detail;

void RegisterCollectionBookTemplates() {
  RegisterAbilityLine();
  Cell<UISlot_CollectionBookStatus>({300.0f, 40.0f});
  Cell<UISlot_CollectionBuffItemInfo>({300.0f, 30.0f});
  Cell<UISlot_CollectionHeroGroup>({700.0f, 80.0f});
  Cell<UISlot_CollectionHeroGroupElement>({60.0f, 60.0f});
  Cell<UISlot_CollectionCharCardInfo>({150.0f, 60.0f});
  Cell<UISlot_CollectionMonsterItem>({600.0f, 60.0f});
  // The region tab is the slot's own button.
  engine::Templates::RegisterDefault<UISlot_CollectionMonsterRegion>(
      [](engine::TemplateContext& t) {
        engine::EnsureRectTransform(&t.root())->SetSizeDelta({300.0f, 60.0f});
        // The button is added in the first callback, before the typed widget is handed over; Cell
        // has no place for such a step, so this slot is registered directly.
        t.root().AddComponent<UIButtonColor>();
      },
      [](engine::TemplateContext&, UISlot_CollectionMonsterRegion& w) { LayOutCell(*w.gameObject(), {300.0f, 60.0f}); });
  // The pages' own parts, for a page built apart from the book.
  Page<UIEntry_BookCoverInfo>();
  Page<UIEntry_MonsterCollectionPage>();
  Page<UIEntry_HeroCollectionPage>();
  Page<UIEntry_HeroGroupDetailPage>(
      [](engine::TemplateContext&, UIEntry_HeroGroupDetailPage& p) { GroupTabs(p, p._tglTaps); });
  Page<UIEntry_PetCollectionPage>([](engine::TemplateContext&, UIEntry_PetCollectionPage& p) { GroupTabs(p, p._tglTaps); });
  Page<UIEntry_ItemCollectionPage>([](engine::TemplateContext&, UIEntry_ItemCollectionPage& p) { GroupTabs(p, p._tglTaps); });
  RegisterItemGroupRow();
  RegisterItemSearchTemplates();
  RegisterHeroDetailInfoTemplate();
  RegisterCollectionBookItemFilterTemplates();
  RegisterWindowTemplate<UIPopup_CollectionBookItemLimit>(
      [](engine::TemplateContext&, UIPopup_CollectionBookItemLimit& w) { LayOutPartsOnGrid(w.transform()); });

  RegisterWindowTemplate<UIPopup_CollectionBuffInfo>(
      [](engine::TemplateContext&, UIPopup_CollectionBuffInfo& w) { LayOutPartsOnGrid(w.transform()); });
  RegisterWindowTemplate<UIPopup_CollectionGrowAchieve>(
      [](engine::TemplateContext&, UIPopup_CollectionGrowAchieve& w) { LayOutPartsOnGrid(w.transform()); });
  RegisterWindowTemplate<UIPopup_CollectionBookComplete>(
      [](engine::TemplateContext&, UIPopup_CollectionBookComplete& w) { LayOutPartsOnGrid(w.transform()); });
  RegisterWindowTemplate<UIPanel_CollectionBookMain>([](engine::TemplateContext& t, UIPanel_CollectionBookMain& w) {
    // The covers in book order: hero, item, pet, monster.
    for (size_t i = 0; i < UIPanel_CollectionBookMain::kBooks; ++i) {
      auto* cover = t.Widget<UIEntry_BookCoverInfo>("_bookBtnParent/" + std::to_string(i));
      // The cover at index 0 gets enum value 1, and so on, so the enum's order has to match the
      // book order and value 0 is never used.
      cover->SetType(static_cast<eCollectionType>(i + 1));
      w._books.emplace_back(cover);
    }
    // Pages nested in the book are grouped here, since the page templates above serve pages built
    // on their own.
    if (w._heroGroupDetailPage) GroupTabs(*w._heroGroupDetailPage, w._heroGroupDetailPage->_tglTaps);
    if (w._petCollectionPage) GroupTabs(*w._petCollectionPage, w._petCollectionPage->_tglTaps);
    if (w._itemCollectionPage) GroupTabs(*w._itemCollectionPage, w._itemCollectionPage->_tglTaps);
    // The element type is spelled out because the five pointers have different types and none
    // could be deduced. Pages that are absent are skipped; the others start hidden.
    for (auto* page : std::initializer_list<Arvelin::UIEntry*>{
             w._heroCollectionPage.Get(), w._heroGroupDetailPage.Get(), w._itemCollectionPage.Get(),
             w._petCollectionPage.Get(), w._monsterCollectionPage.Get()})
      if (page) page->gameObject()->SetActive(false);
    // Runs last, when the covers created above are in place.
    LayOutPartsOnGrid(w.transform());
  });
}

}  // namespace VORN
