/*
 * Fills the collection book's hero page, hero group detail page and pet page from the tables and
 * DataManager's state, leaving thresholds, sums and sort orders to the collection rules. A page's
 * Setup computes counts and totals, then hands rows of positional values to loop lists, whose
 * slots unpack them in their own Setup. Tab handlers read the totals that Setup left in the
 * members, so Setup has to finish before a tab opens. New and alarm marks come from shared lists
 * in cCollectionData, which the pages clear as tabs open or when they hide.
 */
#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cCollectionData.h"
#include "state/cCostumeData.h"
#include "state/cItemData.h"
#include "state/cPetData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCollectionBasicTable.h"
#include "tables/gen/cHeroCollectionTable.h"
#include "tables/gen/cHeroGrowTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cPetBasicTable.h"
#include "tables/gen/cPetCollectionTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "shell/UISettings.h"
#include "ui/screens/collection/CollectionBookWindows.h"
#include "ui/screens/collection/CollectionWidgetKit.h"
#include "ui/screens/pet/UIEntry_PetIcon.h"

namespace VORN {

namespace hero_pet_collection_types {
VORN_REGISTER_TYPE(UIEntry_HeroCollectionPage)
VORN_REGISTER_TYPE(UISlot_CollectionHeroGroup)
VORN_REGISTER_TYPE(UISlot_CollectionHeroGroupElement)
VORN_REGISTER_TYPE(UIEntry_HeroGroupDetailPage)
VORN_REGISTER_TYPE(UISlot_CollectionCharCardInfo)
VORN_REGISTER_TYPE(UIEntry_PetCollectionPage)
}  // namespace hero_pet_collection_types

namespace ck = collection::kit;
using collection::BasicPtr;

namespace hero_pet_page_detail {

// Gives a pointer into DataManager's own data, or null while there is no manager. Callers test it
// and then draw without marks, alarms or stored totals.
cCollectionData* Collections() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->CollectionData() : nullptr;
}

// Searches the list of owned character indexes, and answers no without a DataManager. Its
// signature fits std::count_if, which is how the hero filter counts a group's owned heroes.
bool Owns(int64_t characterIndex) {
  DataManager* dm = DataManager::inst();
  if (!dm) return false;
  const auto& owned = dm->HaveCharacterIndexs();
  return std::find(owned.begin(), owned.end(), characterIndex) != owned.end();
}

// The lookup's result is ignored on purpose of the return value: `hero` starts null, so a missing
// manager leaves it null and callers take null as a hero the player does not have.
std::shared_ptr<cCharacterData> Hero(int64_t characterIndex) {
  std::shared_ptr<cCharacterData> hero;
  DataManager* dm = DataManager::inst();
  if (dm) dm->TryGetCharacterData(characterIndex, hero);
  return hero;
}

// Looks the hero up in the list of newly acquired heroes. The hero page's Hide empties that list,
// so the new marks drawn from this answer last until that page is hidden.
bool IsAcquired(int64_t characterIndex) {
  cCollectionData* c = Collections();
  if (!c) return false;
  const auto& a = c->AcquireHeroIdxs();
  return std::find(a.begin(), a.end(), characterIndex) != a.end();
}

UIPanel_CollectionBookMain* HeroBook() { return UIManager::GetWindow<UIPanel_CollectionBookMain>(); }

std::vector<std::string> AbilityLines(const collection::AbilitySums& sums) {
  std::vector<std::string> lines;
  for (const auto& [type, value] : sums) lines.push_back(ck::StatLine("UI_COLLECTION_ABILITY_", type, value));
  return lines;
}

// Opens a tab: set on without a change notice and run its action when it
// is on already, else switch it on.
template <class F>
void OpenTab(const engine::Ref<Arvelin::UIToggle>& tab, F&& act) {
  // A tab that is already on would not report a change, so its action is run directly. In the
  // other branch `act` is not called, because switching the toggle on reaches the listener added
  // in Awake, which does the same work. Running both would fill the lists twice.
  if (!tab) return;
  if (tab->isOn()) {
    tab->SetIsOnWithoutNotify(true);
    act();
  } else {
    tab->SetIsOn(true);
  }
}

// The values are positional, so their order is a contract with the UISlot_CollectionBookStatus
// slots that both the hero detail page and the pet page fill with these rows. `active` tells
// whether the steps apply at all: the hero page passes its completeness, the pet page passes true.
UILoopScrollRect::Row StepRow(bool active, bool reached, int32_t value, eNetAbilityType t1, int64_t v1,
                              eNetAbilityType t2, int64_t v2, eCollectionType kind) {
  return {engine::Any(active), engine::Any(reached), engine::Any(value), engine::Any(t1), engine::Any(v1),
          engine::Any(t2), engine::Any(v2), engine::Any(kind)};
}

}  // namespace hero_pet_page_detail
using namespace hero_pet_page_detail;

// --- Hero page -----------------------------------------------------------------------

void UIEntry_HeroCollectionPage::DeclareFields(engine::WidgetFields<UIEntry_HeroCollectionPage>& f) {
  using P = UIEntry_HeroCollectionPage;
  f.Field("_itemGauge", &P::_itemGauge);
  f.Field("_txtItemCnt", &P::_txtItemCnt);
  LoopListField(f, "_groupItems", &P::_groupItems, {"UISlot_CollectionHeroGroup", {700, 600}});
  f.Field("_btnFillter", &P::_btnFillter);
  f.Field("_btnBuffInfo", &P::_btnBuffInfo);
  f.Field("_txtSelectFillter", &P::_txtSelectFillter);
}

void UIEntry_HeroCollectionPage::Awake() {
  Arvelin::UIEntry::Awake();
  if (_btnFillter) {
    // The order of the options gives the filter its meaning: OnChangeFillter reads 0 as all, 1 as
    // complete and 2 as incomplete. The starting value is remembered afterwards so that Update
    // does not take it for a change.
    _btnFillter->ClearOptions();
    _btnFillter->AddOptions(std::vector<std::string>{ck::Loc("UI_COLLECTION_FILTER_ALL"), ck::Loc("UI_COLLECTION_FILTER_COMPLETE"),
                                                     ck::Loc("UI_COLLECTION_FILTER_INCOMPLETE")});
    _watchedFilter = _btnFillter->value();
  }
  ck::Click<UIEntry_HeroCollectionPage>(_btnBuffInfo, this, [](UIEntry_HeroCollectionPage&) {
    if (auto* book = HeroBook()) book->ShowBuffInfoPopup(eCollectionType::HERO, ck::Loc("UI_HERO_STATUS_EFFECT_TOP"));
  });
}

// Detects a filter change by comparing the dropdown with the last seen value. The new value is
// stored before the active check, so a change seen while the page is inactive is not replayed
// later; the next Setup reads the dropdown afresh.
void UIEntry_HeroCollectionPage::Update() {
  if (!_btnFillter || _btnFillter->value() == _watchedFilter) return;
  _watchedFilter = _btnFillter->value();
  if (gameObject()->activeInHierarchy()) OnChangeFillter(_watchedFilter);
}

// Expects the red dot flag, the owned count and the total, in that order. With true, 3 and 12 the
// label reads "3 / 12" and the gauge stands at 0.25. With fewer than three values the counts stay
// 0, giving "0 / 0" and an empty gauge, and the red dot flag keeps its earlier value.
void UIEntry_HeroCollectionPage::Setup(const engine::AnyArgs& args_) {
  int32_t have = 0, total = 0;
  if (args_ && args_->size() >= 3) {
    (*args_)[0].TryGet(_isShowRedDot);
    (*args_)[1].TryGet(have);
    (*args_)[2].TryGet(total);
  }
  ck::Label(_txtItemCnt, runtime::Format("{0} / {1}", {have, total}));
  ck::Gauge(_itemGauge, collection::Ratio(have, total));
  // Storing the value before building the list keeps the next Update from building the same list
  // again.
  _watchedFilter = _btnFillter ? _btnFillter->value() : 0;
  OnChangeFillter(_watchedFilter);
}

// Keeps the hero groups that match the filter by comparing owned heroes with the group's size. A
// group of 4 with 3 owned passes filters 0 and 2; with all 4 owned it passes 0 and 1. A group
// without heroes has 0 of 0 and so counts as complete. A value outside 0 to 2 leaves the current
// list as it is.
void UIEntry_HeroCollectionPage::OnChangeFillter(int32_t filterVal) {
  if (filterVal < 0 || filterVal > 2) return;
  std::vector<BasicPtr> kept;
  detail::ForEachRow(TableManager::collectionBasicTable(), [&](const BasicPtr& r) {
    if (!r || r->COLLECTION_TYPE != eCollectionType::HERO) return;
    const auto heroes = collection::HeroIndexesOf(r->COLLECTION_CONNECT_INDEX);
    const auto owned = std::count_if(heroes.begin(), heroes.end(), &Owns);
    if (filterVal == 0 || (filterVal == 1 && owned == static_cast<std::ptrdiff_t>(heroes.size())) ||
        (filterVal == 2 && owned < static_cast<std::ptrdiff_t>(heroes.size())))
      kept.push_back(r);
  });
  SetupHeroGroupItems(std::move(kept));
}

// Picks one of three orders: groups with newly acquired heroes first, else groups with a growth
// alarm first when the red dot is on, else the plain order. The sort is stable, so groups that
// compare equal keep their table order. The comparison dereferences the rows, so `records` must
// hold no null; OnChangeFillter has already dropped those.
void UIEntry_HeroCollectionPage::SetupHeroGroupItems(std::vector<BasicPtr> records) {
  cCollectionData* c = Collections();
  const auto less = [this, c](const BasicPtr& a, const BasicPtr& b) {
    if (c && !c->AcquireHeroIdxs().empty()) return collection::CompareHeroGroups(c->AcquireHeroIdxs(), *a, *b) < 0;
    if (c && _isShowRedDot) return collection::CompareHeroGroups(c->HeroAcquireAbilityType(), *a, *b) < 0;
    return collection::CompareHeroGroups(*a, *b) < 0;
  };
  std::stable_sort(records.begin(), records.end(), less);
  if (_groupItems) _groupItems->InitItemSetupArguments(records, 0);
}

// Emptying the acquired list ends the new marks and the "acquired first" order, so the next
// showing sorts by growth alarm or by the plain order unless more heroes arrive in between.
void UIEntry_HeroCollectionPage::Hide() {
  Arvelin::UIEntry::Hide();
  if (auto* book = HeroBook()) book->HideMark(eCollectionType::HERO);
  if (cCollectionData* c = Collections()) c->AcquireHeroIdxs().clear();
}

// Both values are reset together. If only the dropdown went back to 0, Update would see a
// difference and rebuild the list.
void UIEntry_HeroCollectionPage::ClearData() {
  if (_btnFillter) _btnFillter->SetValueWithoutNotify(0);
  _watchedFilter = 0;
}

void UISlot_CollectionHeroGroup::DeclareFields(engine::WidgetFields<UISlot_CollectionHeroGroup>& f) {
  using S = UISlot_CollectionHeroGroup;
  f.Field("_txtTitle", &S::_txtTitle);
  f.Field("_btnDetail", &S::_btnDetail);
  f.Field("_imgRedDot", &S::_imgRedDot);
  LoopListField(f, "_chars", &S::_chars, {"UISlot_CollectionHeroGroupElement", {500, 100}});
  f.Field("_sliderGauge", &S::_sliderGauge);
  f.Field("_txtSliderVal", &S::_txtSliderVal);
}

void UISlot_CollectionHeroGroup::Awake() {
  Arvelin::UISlot::Awake();
  // The two members are read at the time of the click, so the button opens the group of the latest
  // Setup even though the listener is added just once.
  ck::Click<UISlot_CollectionHeroGroup>(_btnDetail, this, [](UISlot_CollectionHeroGroup& s) {
    if (auto* book = HeroBook()) book->ShowHeroGroupDetailInfoPage(s._isComplete, s._heroCollectionIdx);
  });
}

// Shows one group. The red dot and completeness are reset before anything else is decided, so a
// slot that showed another group earlier carries nothing over. A missing or null row returns
// before that and leaves the slot unchanged.
void UISlot_CollectionHeroGroup::Setup(const engine::AnyArgs& args_) {
  BasicPtr row;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(row) || !row) return;
  ck::SetOn(_imgRedDot, false);
  _isComplete = false;
  _heroCollectionIdx = row->COLLECTION_CONNECT_INDEX;
  ck::Label(_txtTitle, ck::Loc(row->COLLECTION_NAME_STRKEY.view()));
  const auto heroes = collection::HeroIndexesOf(_heroCollectionIdx);
  if (_chars) _chars->InitItemSetupArguments(heroes, 0);
  // The walk stops at the first hero without character data, so `owned` is a leading run and not a
  // full count. It is good just for the comparison with the size: with the second of three heroes
  // missing it ends at 1, and 1 is not 3, so the group is incomplete.
  size_t owned = 0;
  while (owned < heroes.size() && Hero(heroes[owned])) ++owned;
  _isComplete = owned == heroes.size();
  cCollectionData* c = Collections();
  // An incomplete group shows 0% however many of its heroes are owned, because growth progress
  // belongs to complete groups. Its red dot means that one of its heroes is newly acquired, while
  // on a complete group the dot means a growth alarm.
  if (!_isComplete) {
    ck::Gauge(_sliderGauge, 0.0f);
    ck::Label(_txtSliderVal, "0%");
    const bool fresh = c && std::any_of(heroes.begin(), heroes.end(), &IsAcquired);
    ck::SetOn(_imgRedDot, fresh);
    return;
  }
  if (c && c->IsAcquireHeroAbility()) {
    const auto* flags = c->HeroAcquireAbilityType().Find(_heroCollectionIdx);
    ck::SetOn(_imgRedDot, flags && std::any_of(flags->begin(), flags->end(), [](bool f) { return f; }));
  }
  // Without collection data the totals are all zero. The text rounds down while the gauge takes
  // the ratio itself: 3 steps met over a denominator of 8 give 0.375, so the label reads "37%" and
  // the gauge stands at 0.375.
  const auto progress =
      collection::HeroGrowthProgress(row->GROW_INDEX, c ? collection::HeroTotals(*c, row->GROW_INDEX) : std::array<int32_t, 4>{});
  ck::Label(_txtSliderVal, collection::PercentText(progress.ratio));
  ck::Gauge(_sliderGauge, progress.ratio);
}

void UISlot_CollectionHeroGroupElement::DeclareFields(engine::WidgetFields<UISlot_CollectionHeroGroupElement>& f) {
  using S = UISlot_CollectionHeroGroupElement;
  f.Field("_imgItemIcon", &S::_imgItemIcon);
  f.Field("_imgTypeIcon", &S::_imgTypeIcon);
  f.Field("_imgNewMark", &S::_imgNewMark);
  f.Field("_imgBlind", &S::_imgBlind);
}

void UISlot_CollectionHeroGroupElement::Setup(const engine::AnyArgs& args_) {
  int64_t hero = 0;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(hero)) return;
  ck::SetOn(_imgBlind, !Owns(hero));
  ck::SetOn(_imgNewMark, IsAcquired(hero));
  // The sprite callbacks hold their own refs to the images instead of `this` and test them before
  // writing, so they need nothing from the slot when a sprite arrives.
  engine::Ref<engine::Image> face = _imgItemIcon, job = _imgTypeIcon;
  UIManagerSprites::LoadPCFaceIcon(hero, [face](engine::Sprite* sprite) {
    if (face) face->SetSprite(sprite);
  });
  UIManagerSprites::LoadJobIcon(hero, false, [job](engine::Sprite* sprite) {
    if (job) job->SetSprite(sprite);
  });
  if (_imgTypeIcon) UISettings::inst().ChangeColorFromJob(_imgTypeIcon.Get(), hero);
}

// --- Hero group detail -----------------------------------------------------------------

void UIEntry_HeroGroupDetailPage::DeclareFields(engine::WidgetFields<UIEntry_HeroGroupDetailPage>& f) {
  using P = UIEntry_HeroGroupDetailPage;
  f.Field("_imgBanner", &P::_imgBanner);
  f.Field("_txtTitle", &P::_txtTitle);
  f.Field("_tglTaps", &P::_tglTaps);
  f.Field("_imgAlarmMarks", &P::_imgAlarmMarks);
  f.Field("_txtContentsTitle", &P::_txtContentsTitle);
  f.Field("_gaugeSlider", &P::_gaugeSlider);
  f.Field("_txtSliderGauge", &P::_txtSliderGauge);
  f.Field("_txtStoryLine", &P::_txtStoryLine);
  f.Field("_txtContentNotice", &P::_txtContentNotice);
  f.Field("_txtBuffListTitle", &P::_txtBuffListTitle);
  f.Field("_imgBlind", &P::_imgBlind);
  LoopListField(f, "_buffs", &P::_buffs, {"UISlot_CollectionBuffItemInfo", {400, 300}});
  LoopListField(f, "_statusItems", &P::_statusItems, {"UISlot_CollectionBookStatus", {400, 300}});
  LoopListField(f, "_heros", &P::_heros, {"UISlot_CollectionCharCardInfo", {600, 300}});
}

void UIEntry_HeroGroupDetailPage::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_HeroGroupDetailPage> self(this);
  for (size_t i = 0; i < _tglTaps.size(); ++i) {
    if (!_tglTaps[i]) continue;
    _tglTaps[i]->onValueChanged().AddListener([self, i](bool on) {
      if (self) self->OnClickTglTap(on, static_cast<int32_t>(i));
    });
  }
  // A costume purchase changes the costume total, so a visible page runs its whole Setup again for
  // the same group and lands on tab 3, the costume tab. An inactive page ignores the event.
  _costumeSub = EventManager::OnEventAsObservable(eEventType::DRESSROOM_BUY_COSTUME).Subscribe([self](const auto&) {
    if (!self || !self->gameObject()->activeInHierarchy()) return;
    self->Setup(engine::AnyList{engine::Any(self->_isCompletePage), engine::Any(self->_heroCollectionIdx),
                                engine::Any(static_cast<int32_t>(3))});
  });
}

// Ends the costume subscription together with the page, so that EventManager does not keep a
// listener for a destroyed page.
void UIEntry_HeroGroupDetailPage::OnDestroy() {
  _costumeSub.Dispose();
  Arvelin::UIEntry::OnDestroy();
}

// Finds the first row in table order with this page's connect index, or null when there is none.
// The `!found` test is what keeps a later match from replacing the first.
BasicPtr UIEntry_HeroGroupDetailPage::GroupRow() const {
  BasicPtr found;
  detail::ForEachRow(TableManager::collectionBasicTable(), [&](const BasicPtr& r) {
    if (!found && r && r->COLLECTION_CONNECT_INDEX == _heroCollectionIdx) found = r;
  });
  return found;
}

// Takes completeness, the group's connect index and an optional tab, 0 by default. It gathers the
// heroes and their totals, then the reached growth rows, and opens the tab last, because
// OnClickTglTap draws from those members.
void UIEntry_HeroGroupDetailPage::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->size() < 2) return;
  (*args_)[0].TryGet(_isCompletePage);
  (*args_)[1].TryGet(_heroCollectionIdx);
  int32_t tab = 0;
  if (args_->size() > 2) (*args_)[2].TryGet(tab);
  // The totals are built with += below, and Setup runs again after a costume purchase. Without
  // this reset a level total of 120 would read 240 the second time.
  _totalCurLv = _totalGrowLvCnt = _totalSkillLv = _totalGrowSkillLvCnt = _totalHaveCostumeCnt = _totalGrowArtifactCnt = 0;
  const BasicPtr group = GroupRow();
  heroIdxs.clear();
  DataManager* dm = DataManager::inst();
  // These two flags limit the walk to the group's first unbroken run of rows. For a group 5 and
  // rows with indexes 5, 5, 7, 5, the first two are taken, the 7 sets `done`, and the last 5 is
  // skipped.
  bool inRun = false, done = false;
  detail::ForEachRow(TableManager::heroCollectionTable(), [&](const std::shared_ptr<tbl::cHeroCollectionTable_Record>& r) {
    if (done || !r) return;
    if (r->HERO_COLLECTION_INDEX != _heroCollectionIdx) {
      if (inRun) done = true;
      return;
    }
    inRun = true;
    // Costumes are counted for each hero in the run, whether or not the player has the hero.
    // Levels and skill levels need character data, so they are added just for heroes that have it.
    if (dm) _totalHaveCostumeCnt += dm->CostumeData().GetCharCostumeCnt(r->HERO_INDEX, eNetCostumeType::NONE, false);
    heroIdxs.push_back(r->HERO_INDEX);
    if (const auto hero = Hero(r->HERO_INDEX)) {
      _totalCurLv += hero->Level();
      _totalSkillLv += collection::StanceSkillLevelSum(*hero);
    }
  });
  const int64_t grow = group ? group->GROW_INDEX : 0;
  if (_tglTaps.size() > 3 && _tglTaps[3])
    _tglTaps[3]->gameObject()->SetActive(!collection::GetHeroGrowRecords(grow, eHeroGrowType::COSTUME).empty());
  cCollectionData* c = Collections();
  // Growth counts are filled in this branch alone. For an incomplete group they stay 0, so the
  // level, skill and artifact tabs show no step as reached, and a notice takes the place of the
  // buff list.
  if (_isCompletePage && c) {
    ck::SetShown(_txtContentNotice, false);
    const auto totals = collection::HeroTotals(*c, grow);
    const auto* flags = c->HeroAcquireAbilityType().Find(_heroCollectionIdx);
    for (size_t i = 0; i < _imgAlarmMarks.size(); ++i) ck::SetOn(_imgAlarmMarks[i], flags && i < 4 && (*flags)[i]);
    collection::AbilitySums sums;
    detail::ForEachRow(TableManager::heroGrowTable(), [&](const collection::HeroGrowRow& g) {
      if (!g || g->HERO_GROW_INDEX != grow) return;
      bool reached = false;
      // Level, skill and artifact rows are measured against the stored group totals, costume rows
      // against the count just made above. Each reached row adds 1 to its kind's counter, which
      // the tabs use later. With a stored level total of 120 and level rows at 50, 100 and 150,
      // _totalGrowLvCnt becomes 2 and the first two rows' abilities enter the sums.
      switch (g->GROW_TYPE) {
        case eHeroGrowType::LEVEL: reached = totals[0] >= g->GROW_VALUE; _totalGrowLvCnt += reached; break;
        case eHeroGrowType::SKILL_LEVEL: reached = totals[1] >= g->GROW_VALUE; _totalGrowSkillLvCnt += reached; break;
        case eHeroGrowType::COSTUME: reached = _totalHaveCostumeCnt >= g->GROW_VALUE; break;
        case eHeroGrowType::ARTIFACT: reached = totals[3] >= g->GROW_VALUE; _totalGrowArtifactCnt += reached; break;
        default: return;
      }
      if (!reached) return;
      collection::AddAbility(sums, g->ABILITY_TYPE_01, g->ABILITY_VALUE_01);
      collection::AddAbility(sums, g->ABILITY_TYPE_02, g->ABILITY_VALUE_02);
    });
    if (_buffs) _buffs->InitItemSetupArguments(AbilityLines(sums), 0);
  } else {
    ck::SetShown(_txtContentNotice, true);
    if (_buffs) _buffs->Clear();
  }
  const std::string name = group ? ck::Loc(group->COLLECTION_NAME_STRKEY.view()) : std::string();
  ck::Label(_txtBuffListTitle, TableManager::GetLocalizeString("UI_HERO_DETAIL_STATUS_EFFECT_TOP", {name}));
  ck::Label(_txtTitle, name);
  // A tab index without a toggle falls back to the story tab. With no toggles at all, OpenTab
  // receives an empty ref and does nothing.
  if (tab < 0 || static_cast<size_t>(tab) >= _tglTaps.size()) tab = 0;
  engine::Ref<UIEntry_HeroGroupDetailPage> self(this);
  OpenTab(_tglTaps.empty() ? engine::Ref<Arvelin::UIToggle>() : _tglTaps[static_cast<size_t>(tab)], [self, tab] {
    if (self) self->OnClickTglTap(true, tab);
  });
}

// Hands the hero cards their two values in the order UISlot_CollectionCharCardInfo::Setup reads
// them: the artifact flag, then the hero index.
void UIEntry_HeroGroupDetailPage::FillHeroes(bool artifactView) {
  if (!_heros) return;
  std::vector<UILoopScrollRect::Row> rows;
  for (int64_t hero : heroIdxs) rows.push_back({engine::Any(artifactView), engine::Any(hero)});
  _heros->InitItemSetupArguments(rows, 0);
}

// Draws one tab from the totals Setup left behind. Switching a tab off matters just for tab 4,
// whose cards show artifact icons and are refilled without them.
void UIEntry_HeroGroupDetailPage::OnClickTglTap(bool isClick, int32_t tapIdx) {
  if (!isClick) {
    if (tapIdx == 4) FillHeroes(false);
    return;
  }
  const BasicPtr group = GroupRow();
  ck::Label(_txtStoryLine, "");
  if (tapIdx == 0) {
    ck::SetShown(_gaugeSlider, false);
    ck::Label(_txtSliderGauge, "");
    ck::Label(_txtContentsTitle, ck::Loc("UI_HERO_COLLECTION_DETAIL_STORY"));
    ck::Label(_txtStoryLine, group ? ck::Loc(group->COLLECTION_STORY_STRKEY.view()) : std::string());
    ck::SetShown(_txtContentNotice, false);
    ck::SetShown(_imgBlind, false);
    if (_statusItems) _statusItems->Clear();
    FillHeroes(false);
    return;
  }
  static constexpr std::array<const char*, 4> kTitles{
      "UI_HERO_COLLECTION_GROW_TYPE_EFFECT_LEVEL", "UI_HERO_COLLECTION_GROW_TYPE_EFFECT_SKILL_LEVEL",
      "UI_HERO_COLLECTION_GROW_TYPE_EFFECT_COSTUME", "UI_HERO_COLLECTION_GROW_TYPE_EFFECT_ARTIFACT"};
  // This guard keeps `tapIdx - 1` within 0 to 3 for the enum cast and for kTitles. Tab 0 is the
  // story, so each growth kind sits one tab above its eHeroGrowType value.
  if (tapIdx < 1 || tapIdx > 4) return;
  const auto type = static_cast<eHeroGrowType>(tapIdx - 1);
  const auto rows = collection::GetHeroGrowRecords(group ? group->GROW_INDEX : 0, type);
  const int32_t count = static_cast<int32_t>(rows.size());
  // The last row's threshold serves as the kind's highest, which relies on the rows being in
  // rising GROW_VALUE order.
  const int32_t top = rows.empty() ? 0 : rows.back()->GROW_VALUE;
  int32_t reachedCnt = 0;
  float gauge = 0.0f;
  std::string text;
  // Gauge and text can measure different things. For levels and skills the gauge is reached rows
  // over all rows, while the text is the current sum over the top threshold: with rows at 50, 100
  // and 150, two reached and a sum of 120, the gauge stands at 2/3 and the text reads "120/150".
  // Costumes use owned over top for both, artifacts use rows for both.
  switch (type) {
    case eHeroGrowType::LEVEL:
      reachedCnt = _totalGrowLvCnt;
      gauge = collection::Ratio(_totalGrowLvCnt, count);
      text = runtime::Format("{0}/{1}", {_totalCurLv, top});
      break;
    case eHeroGrowType::SKILL_LEVEL:
      reachedCnt = _totalGrowSkillLvCnt;
      gauge = collection::Ratio(_totalGrowSkillLvCnt, count);
      text = runtime::Format("{0}/{1}", {_totalSkillLv, top});
      break;
    case eHeroGrowType::COSTUME:
      gauge = collection::Ratio(_totalHaveCostumeCnt, top);
      text = runtime::Format("{0}/{1}", {_totalHaveCostumeCnt, top});
      break;
    case eHeroGrowType::ARTIFACT:
      reachedCnt = _totalGrowArtifactCnt;
      gauge = collection::Ratio(_totalGrowArtifactCnt, count);
      text = runtime::Format("{0}/{1}", {_totalGrowArtifactCnt, count});
      break;
  }
  ck::Label(_txtContentsTitle, ck::Loc(kTitles[static_cast<size_t>(tapIdx - 1)]));
  if (static_cast<size_t>(tapIdx - 1) < _imgAlarmMarks.size()) ck::SetOn(_imgAlarmMarks[static_cast<size_t>(tapIdx - 1)], false);
  ck::SetShown(_txtContentNotice, !_isCompletePage);
  ck::SetShown(_imgBlind, !_isCompletePage);
  ck::SetShown(_gaugeSlider, true);
  ck::Gauge(_gaugeSlider, gauge);
  ck::Label(_txtSliderGauge, text);
  // Opening a tab counts as having seen its alarm, so the stored flag is cleared along with the
  // mark. The tab index is cast without subtracting 1 here, since eNetCollectionGrowType is
  // numbered one above eHeroGrowType.
  if (cCollectionData* c = Collections())
    c->ModifyHeroAlarmAbilityType(static_cast<eNetCollectionGrowType>(tapIdx), _heroCollectionIdx, false);
  std::vector<UILoopScrollRect::Row> steps;
  for (int32_t i = 0; i < count; ++i) {
    const auto& g = rows[static_cast<size_t>(i)];
    // Three kinds carry a count of reached rows, so with a count of 2 the rows at i = 0 and 1 are
    // lit and i = 2 is not; this holds while thresholds rise from row to row. Costumes have no
    // such counter and are compared row by row.
    const bool reached = type == eHeroGrowType::COSTUME ? _totalHaveCostumeCnt >= g->GROW_VALUE : i + 1 <= reachedCnt;
    steps.push_back(StepRow(_isCompletePage, reached, g->GROW_VALUE, g->ABILITY_TYPE_01, g->ABILITY_VALUE_01,
                            g->ABILITY_TYPE_02, g->ABILITY_VALUE_02, eCollectionType::HERO));
  }
  if (_statusItems) _statusItems->InitItemSetupArguments(steps, 0);
  FillHeroes(type == eHeroGrowType::ARTIFACT);
}

// Clears the alarms of all four growth kinds, including those of tabs that were not opened during
// this visit.
void UIEntry_HeroGroupDetailPage::Hide() {
  Arvelin::UIEntry::Hide();
  for (auto& m : _imgAlarmMarks) ck::SetOn(m, false);
  if (cCollectionData* c = Collections()) {
    for (auto t : {eNetCollectionGrowType::LEVEL, eNetCollectionGrowType::SKILL_LEVEL, eNetCollectionGrowType::COSTUME,
                   eNetCollectionGrowType::ARTIFACT})
      c->ModifyHeroAlarmAbilityType(t, _heroCollectionIdx, false);
  }
}

void UISlot_CollectionCharCardInfo::DeclareFields(engine::WidgetFields<UISlot_CollectionCharCardInfo>& f) {
  using S = UISlot_CollectionCharCardInfo;
  f.Field("_imgBackground", &S::_imgBackground);
  f.Field("_imgBackgroundCover", &S::_imgBackgroundCover);
  f.Field("_imgCharacter", &S::_imgCharacter);
  f.Field("_imgJobIcon", &S::_imgJobIcon);
  f.Field("_imgNew", &S::_imgNew);
  f.Field("_txtName", &S::_txtName);
  f.Field("_imgBlind", &S::_imgBlind);
  f.Field("_artifactItemIcon", &S::_artifactItemIcon);
  f.Field("_textLv", &S::_textLv);
  f.Field("_btnCard", &S::_btnCard);
}

void UISlot_CollectionCharCardInfo::Awake() {
  UISlot_CharacterBase::Awake();
  ck::Click<UISlot_CollectionCharCardInfo>(_btnCard, this, [](UISlot_CollectionCharCardInfo& s) {
    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_HeroDetailInfo", Arvelin::UIPopup::StaticType()),
                          engine::AnyList{engine::Any(s._charIdx)});
  });
}

// The base card with the hero (no uid) and its three pictures loading.
void UISlot_CollectionCharCardInfo::SetupCard() {
  // The card is built from _charIdx, so Setup has to store the new hero before it calls this.
  auto params = std::make_shared<cCharacterBaseSetupParams>();
  params->characterIndex = _charIdx;
  UISlot_CharacterBase::Setup(engine::AnyList{engine::Any(params)});
  StartRoutine(LoadCharacterPortraitAsync());
  StartRoutine(LoadBackgroundImageAsync());
  StartRoutine(LoadJobIconAsync());
}

// Fills a hero card from the artifact flag and the hero index. The card's last line depends on the
// tab open in the book: costumes, skill levels or the hero's level.
void UISlot_CollectionCharCardInfo::Setup(const engine::AnyArgs& args_) {
  bool artifact = false;
  if (!args_ || args_->size() < 2 || !(*args_)[1].TryGet(_charIdx)) return;
  (*args_)[0].TryGet(artifact);
  const auto hero = Hero(_charIdx);
  ck::SetOn(_imgBlind, !hero);
  std::shared_ptr<tbl::cItemBasicTable_Record> artifactRow;
  // An artifact is tied to its hero through VARIABLE_VALUE, and the first matching item row wins.
  // The whole item table is walked for each card, so this is done just for the artifact view. The
  // icon gets an item made from the table row, so it shows whether or not the player holds the
  // artifact.
  if (artifact) {
    detail::ForEachRow(TableManager::itemBasicTable(), [&](const std::shared_ptr<tbl::cItemBasicTable_Record>& r) {
      if (!artifactRow && r && r->VARIABLE_VALUE == _charIdx) artifactRow = r;
    });
  }
  ck::SetShown(_artifactItemIcon, artifactRow != nullptr);
  if (artifactRow && _artifactItemIcon)
    _artifactItemIcon->Setup(engine::AnyList{engine::Any(std::make_shared<cItemData>(artifactRow->ITEM_INDEX, int64_t{1}))});
  const bool fresh = IsAcquired(_charIdx);
  ck::SetOn(_imgNew, fresh);
  const auto basic = detail::Row(TableManager::characterBasicTable(), _charIdx);
  ck::Label(_txtName, basic ? ck::Loc(basic->CHARACTER_NAME_STRKEY.view()) : std::string());
  SetupCard();
  // Neither a hero the player lacks nor a newly acquired one shows a number; the latter has its
  // new mark instead.
  if (!hero || fresh) {
    ck::SetShown(_textLv, false);
    return;
  }
  ck::SetShown(_textLv, true);
  auto* book = HeroBook();
  const int32_t tab = book ? book->IsOnTglIndex() : 0;
  // The tab numbers match the detail page's toggles: 3 is costumes and 2 is skills. Any other tab,
  // or a missing book window, shows the level. DataManager needs no test here, because a non-null
  // `hero` can just have come from it.
  if (tab == 3) {
    const auto& costumes = DataManager::inst()->CostumeData();
    const auto count = collection::CardCostumeCount(_charIdx, [&costumes](int64_t c) { return costumes.CheckHaveCostume(c); });
    ck::Label(_textLv, runtime::Format("{0}/{1}", {count.owned, count.total}));
  } else if (tab == 2) {
    const auto sum = static_cast<int16_t>(collection::StanceSkillLevelSum(*hero));
    ck::Label(_textLv, TableManager::GetLocalizeString("UI_COLLECTION_SKILL_LEVEL", {sum}));
  } else {
    ck::Label(_textLv, TableManager::GetLocalizeString("UI_POPUP_INVEN_EXP_LEVEL_TEXT", {hero->Level()}));
  }
}

// --- Pet page --------------------------------------------------------------------------

void UIEntry_PetCollectionPage::DeclareFields(engine::WidgetFields<UIEntry_PetCollectionPage>& f) {
  using P = UIEntry_PetCollectionPage;
  f.Field("_tglTaps", &P::_tglTaps);
  f.Field("_imgAlarmMarks", &P::_imgAlarmMarks);
  f.Field("_sliderGauges", &P::_sliderGauges);
  f.Field("_txtHaveCnts", &P::_txtHaveCnts);
  LoopListField(f, "_buffs", &P::_buffs, {"UISlot_CollectionBuffItemInfo", {400, 300}});
  f.Field("_objAllStat", &P::_objAllStat);
  f.Field("_txtProgressTitle", &P::_txtProgressTitle);
  f.Field("_progressSlider", &P::_progressSlider);
  f.Field("_txtProgressVal", &P::_txtProgressVal);
  LoopListField(f, "_statusBuffs", &P::_statusBuffs, {"UISlot_CollectionBookStatus", {400, 300}});
  LoopListField(f, "_pets", &P::_pets, {"UISlot_PetIcon", {600, 300}});
}

void UIEntry_PetCollectionPage::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_PetCollectionPage> self(this);
  for (size_t i = 0; i < _tglTaps.size(); ++i) {
    if (!_tglTaps[i]) continue;
    // The toggle's position is cast straight to a grade, so the toggles must stand in
    // eNetGradeType order, with position 0 (NONE) as the tab for all pets.
    _tglTaps[i]->onValueChanged().AddListener([self, i](bool on) {
      if (self) self->OnClickTap(on, static_cast<eNetGradeType>(i));
    });
  }
}

// Counts by the grade of the owned pet itself, not by the grade in the pet table. Null entries are
// skipped, and without a DataManager the count is 0.
int32_t UIEntry_PetCollectionPage::HeldOfGrade(eNetGradeType grade) const {
  DataManager* dm = DataManager::inst();
  int32_t n = 0;
  if (dm)
    for (const auto& [index, pet] : dm->PetData().HavePetDatas())
      if (pet && pet->PetGrade() == grade) ++n;
  return n;
}

// Computes one gauge per grade and an overall gauge, sums the abilities of the reached steps
// across all grades, sets the alarm marks and then opens the tab for all pets. The arguments are
// not used.
void UIEntry_PetCollectionPage::Setup(const engine::AnyArgs&) {
  const size_t n = std::min(_sliderGauges.size(), _txtHaveCnts.size());
  const auto all = collection::PetRowsOf(std::nullopt);
  collection::AbilitySums sums;
  int64_t overallCount = 0, overallTop = 0;
  for (int32_t g = 1; g <= static_cast<int32_t>(eNetGradeType::MYTHIC); ++g) {
    const auto grade = static_cast<eNetGradeType>(g);
    std::vector<collection::PetRow> steps;
    for (const auto& r : all)
      if (r->PET_GRADE == grade) steps.push_back(r);
    // Slots run against the grades, with slot 0 kept for the overall figures. With n = 7, grade 1
    // uses slot 6 and grade 6 uses slot 1. A grade above n gets `at` equal to n, which the checks
    // below treat as having no slot.
    const size_t at = n >= static_cast<size_t>(g) ? n - static_cast<size_t>(g) : n;
    // A grade without steps loses its tab and gauge and is left out of the overall figures.
    if (steps.empty()) {
      if (static_cast<size_t>(g) < _tglTaps.size() && _tglTaps[static_cast<size_t>(g)])
        _tglTaps[static_cast<size_t>(g)]->gameObject()->SetActive(false);
      if (at < n) {
        ck::SetShown(_sliderGauges[at], false);
        ck::SetShown(_txtHaveCnts[at], false);
      }
      continue;
    }
    const int32_t count = HeldOfGrade(grade);
    for (const auto& [type, value] : collection::PetLadder(steps, grade, count).sums) collection::AddAbility(sums, type, value);
    const int32_t top = steps.back()->COLLECTION_VALUE;
    if (at < n) {
      ck::Label(_txtHaveCnts[at], runtime::Format("{0}/{1}", {count, top}));
      ck::Gauge(_sliderGauges[at], count == 0 ? 0.0f : collection::Ratio(count, top));
    }
    // The overall gauge divides the summed counts by the summed tops and does not average the
    // grades: 3/10 and 2/5 together give "5/15".
    overallCount += count;
    overallTop += top;
  }
  if (cCollectionData* c = Collections()) {
    // Despite its name, the list holds pet indexes, so each grade is looked up in the pet table. A
    // pet without a row there gets an index past the marks and is skipped.
    for (int64_t pet : c->AcquirePetGradeType()) {
      const auto basic = detail::Row(TableManager::petBasicTable(), pet);
      const auto at = basic ? static_cast<size_t>(basic->PET_GRADE_TYPE) : _imgAlarmMarks.size();
      if (at < _imgAlarmMarks.size()) ck::SetOn(_imgAlarmMarks[at], true);
    }
  }
  if (n > 0) {
    ck::Label(_txtHaveCnts[0], runtime::Format("{0}/{1}", {overallCount, overallTop}));
    ck::Gauge(_sliderGauges[0], overallCount == 0 ? 0.0f : collection::Ratio(static_cast<double>(overallCount), static_cast<double>(overallTop)));
  }
  if (_buffs) _buffs->InitItemSetupArguments(AbilityLines(sums), 0);
  engine::Ref<UIEntry_PetCollectionPage> self(this);
  OpenTab(_tglTaps.empty() ? engine::Ref<Arvelin::UIToggle>() : _tglTaps[0], [self] {
    if (self) self->OnClickTap(true, eNetGradeType::NONE);
  });
}

// Draws the tab of one grade, or of all pets for NONE. Switching off needs no work, since the tab
// that is switched on refills everything.
void UIEntry_PetCollectionPage::OnClickTap(bool isClick, eNetGradeType curTapType) {
  if (!isClick) return;
  const auto tab = static_cast<size_t>(curTapType);
  if (tab < _imgAlarmMarks.size()) ck::SetOn(_imgAlarmMarks[tab], false);
  std::vector<std::shared_ptr<tbl::cPetBasicTable_Record>> pets;
  if (curTapType != eNetGradeType::NONE) {
    // The total view and the progress bar take turns. The swap is needed just when coming from the
    // tab for all pets; between two grades the bar is already showing.
    if (_objAllStat && _objAllStat->gameObject()->activeSelf()) {
      ck::SetShown(_objAllStat, false);
      ck::SetShown(_progressSlider, true);
    }
    std::vector<collection::PetRow> steps;
    for (const auto& r : collection::PetRowsOf(std::nullopt))
      if (r->PET_GRADE == curTapType) steps.push_back(r);
    const int32_t top = steps.empty() ? 0 : steps.back()->COLLECTION_VALUE;
    const int32_t count = HeldOfGrade(curTapType);
    const std::string gradeName =
        TableManager::GetLocalizeString("ITEM_GRADE_" + EnumText(curTapType), {});
    ck::Label(_txtProgressTitle, TableManager::GetGradeColorStringFormat(
                                 curTapType, {TableManager::GetLocalizeString("UI_PET_GRADE_STATUS_TOP", {gradeName})}));
    ck::Label(_txtProgressVal, runtime::Format("{0}/{1}", {count, top}));
    ck::Gauge(_progressSlider, count == 0 ? 0.0f : collection::Ratio(count, top));
    std::vector<UILoopScrollRect::Row> rows;
    // Pet steps are passed as active without a completeness test, because each step stands on its
    // own: with 5 pets held, steps at 3 and 5 are reached and one at 10 is not.
    for (const auto& s : steps)
      rows.push_back(StepRow(true, count >= s->COLLECTION_VALUE, s->COLLECTION_VALUE, s->ABILITY_TYPE_01,
                             s->ABILITY_VALUE_01, s->ABILITY_TYPE_02, s->ABILITY_VALUE_02, eCollectionType::PET));
    if (_statusBuffs) _statusBuffs->InitItemSetupArguments(rows, 0);
    detail::ForEachRow(TableManager::petBasicTable(), [&](const std::shared_ptr<tbl::cPetBasicTable_Record>& p) {
      if (p && p->PET_GRADE_TYPE == curTapType && p->PET_VIEW_TYPE == ePetViewType::VIEW) pets.push_back(p);
    });
  } else {
    detail::ForEachRow(TableManager::petBasicTable(), [&](const std::shared_ptr<tbl::cPetBasicTable_Record>& p) {
      if (p) pets.push_back(p);
    });
    ck::Label(_txtProgressTitle, "");
    ck::Label(_txtProgressVal, "");
    if (_statusBuffs) _statusBuffs->Clear();
    ck::SetShown(_progressSlider, false);
    ck::SetShown(_objAllStat, true);
  }
  DataManager* dm = DataManager::inst();
  // Builds the sort key from both sources, since an owned pet carries a grade of its own beside
  // the one in the table. A pet that is missing or stored as null counts as not owned and keeps
  // NONE as its owned grade.
  const auto keyOf = [dm](const std::shared_ptr<tbl::cPetBasicTable_Record>& p) {
    collection::PetOrderKey k;
    k.petIndex = p->PET_INDEX;
    k.tableGrade = p->PET_GRADE_TYPE;
    const auto* owned = dm ? dm->PetData().HavePetDatas().Find(p->PET_INDEX) : nullptr;
    k.owned = owned && *owned;
    if (k.owned) k.ownedGrade = (*owned)->PetGrade();
    return k;
  };
  std::stable_sort(pets.begin(), pets.end(), [&](const auto& a, const auto& b) {
    return collection::ComparePets(keyOf(a), keyOf(b)) < 0;
  });
  // The pet screens' icon slot draws each row: owned or blind, the new mark.
  cCollectionData* c = Collections();
  std::vector<UILoopScrollRect::Row> rows;
  for (size_t i = 0; i < pets.size(); ++i) {
    auto params = std::make_shared<cUISlot_PetDataParams>(pets[i]->PET_INDEX);
    // The new mark asks for the pet's index in the same acquired list that sets the alarm marks.
    // Opening a tab does not empty that list, so the marks stay while the player moves between
    // tabs.
    params->isNewPet = c && std::find(c->AcquirePetGradeType().begin(), c->AcquirePetGradeType().end(),
                                      pets[i]->PET_INDEX) != c->AcquirePetGradeType().end();
    params->slotIdx = static_cast<int32_t>(i);
    rows.push_back(engine::AnyList{engine::Any(std::move(params))});
  }
  if (_pets) _pets->InitItemSetupArguments(rows, 0);
}

// Emptying the acquired list here ends the new marks and keeps the next Setup from raising the
// same alarms again.
void UIEntry_PetCollectionPage::Hide() {
  Arvelin::UIEntry::Hide();
  for (auto& m : _imgAlarmMarks) ck::SetOn(m, false);
  if (cCollectionData* c = Collections()) c->AcquirePetGradeType().clear();
  if (auto* book = HeroBook()) book->HideMark(eCollectionType::PET);
}

}  // namespace VORN
