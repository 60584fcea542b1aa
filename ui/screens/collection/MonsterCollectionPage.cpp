/*
 * Drives the monster collection page: a list of region tabs, the chosen region's monsters, and
 * that region's growth steps. SetUpRegions hands each tab its row and a callback; the tab marked
 * as selected calls it from its own Setup, which leads through OnClickTap to UpdateCurTabInfo and
 * fills the other two lists. Registering goes to the server first, and the reply handlers then
 * raise events to which the page listens to redraw itself. Levels and stock are read from the
 * shared DataManager model on each redraw, while the page itself remembers just the region rows
 * and the current tab.
 */
#include <algorithm>

#include "engine/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "shell/EventManager.h"
#include "shell/GameServices.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCollectionData.h"
#include "state/cInventoryData.h"
#include "state/models/cZoneMapData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCollectionBasicTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cMonsterCollectionTable.h"
#include "tables/gen/cMonsterGrowTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/screens/collection/CollectionBookWindows.h"
#include "ui/screens/collection/CollectionWidgetKit.h"
#include "ui/screens/items/refine/RefineRules.h"
#include "ui/screens/map/UIPanel_ZoneMap.h"

namespace VORN {

namespace monster_collection_types {
VORN_REGISTER_TYPE(UIEntry_MonsterCollectionPage)
VORN_REGISTER_TYPE(UISlot_CollectionMonsterRegion)
VORN_REGISTER_TYPE(UISlot_CollectionMonsterItem)
}  // namespace monster_collection_types

namespace ck = collection::kit;
using collection::BasicPtr;
using collection::MonsterRow;

namespace monster_page_detail {

constexpr const char* kLevelUpSound = "SE_UI_MONSTER_COLLECTION_LEVEL_UP";
// Upper bound for the key walk in RegionRows, which ends here even if no key is missing.
constexpr int64_t kMaxRegionKeys = 999;

cCollectionData* Model() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->CollectionData() : nullptr;
}

// Count of an item kept outside the bag; 0 also stands for no DataManager and for an item without
// a count, so callers need no separate test.
int64_t Stock(int64_t itemIndex) {
  DataManager* dm = DataManager::inst();
  int64_t n = 0;
  return dm && dm->inventoryData().TryGetNonInvenItemCnt(itemIndex, n) ? n : 0;
}

int64_t RegionLevelSum(int64_t connect) {
  cCollectionData* m = Model();
  return m ? collection::LevelSum(m->MonsterCollectionRegisterItems().Find(connect)) : 0;
}

// The region's rows by key, 1 upward, to the first missing key.
std::vector<MonsterRow> RegionRows(int64_t connect) {
  std::vector<MonsterRow> out;
  for (int64_t key = 1; key <= kMaxRegionKeys; ++key) {
    const auto r = detail::Row(TableManager::MonsterCollectionTable(), connect, key);
    if (!r) break;
    out.push_back(r);
  }
  return out;
}

// Accepts a null row and answers false, which lets callers pass the front entry of an open list
// without testing it.
bool IsRegistrable(const MonsterRow& r) {
  cCollectionData* m = Model();
  return r && m && m->IsHaveRegistMonsterItem(*r);
}

// Predicate for OrderRegions. It reads the region's rows from the table on each call and stops at
// the first one that can be registered.
bool RegionHasRegistrable(const collection::BasicRecord& region) {
  for (const auto& r : RegionRows(region.COLLECTION_CONNECT_INDEX))
    if (IsRegistrable(r)) return true;
  return false;
}

// Level 0 covers no model, a region without registrations and an item not registered in it, so
// callers can use the result directly as the number of levels already paid for.
uint8_t RegisteredLevel(int64_t connect, int64_t item) {
  cCollectionData* m = Model();
  const auto* levels = m ? m->MonsterCollectionRegisterItems().Find(connect) : nullptr;
  const uint8_t* lv = levels ? levels->Find(item) : nullptr;
  return lv ? *lv : 0;
}

std::string SystemText(std::string_view key) {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetString(key, "") : std::string();
}

void OpenMessage(std::string_view key) {
  Utils::Popups().OpenMessagePanel(ck::Loc(key), std::nullopt);
}

// Can be null, so callers test the result before using it.
UIPanel_CollectionBookMain* Book() { return UIManager::GetWindow<UIPanel_CollectionBookMain>(); }

// Queues the growth popup with the collection index, the summed abilities and, if given, a count.
// Registering everything passes how many regions rose; a single registration leaves the third
// argument out altogether instead of sending 0.
void QueueGrowAchieve(int64_t collectionIndex, const runtime::Dictionary<eNetAbilityType, int32_t>& sums,
                      std::optional<int32_t> count) {
  auto map = std::make_shared<Utils::StatMap>();
  for (const auto& [type, value] : sums) map->Add(static_cast<int32_t>(type), static_cast<float>(value));
  engine::AnyList args{engine::Any(collectionIndex), engine::Any(map)};
  if (count) args.push_back(engine::Any(*count));
  UIManager::SetUIEffectEvent<UIPopup_CollectionGrowAchieve>(std::move(args));
}

// For the region tabs the disabled state means "not selected", and the tab's click handler relies
// on it. The gauge borrows the button's own normal and disabled colours so that both change
// together.
void SetButtonLook(UIButtonColor* button, engine::Image* gauge, bool selected) {
  if (!button) return;
  button->SetIsDisabledState(!selected);
  if (gauge) gauge->SetColor(selected ? button->m_ImageColors.normalColor : button->m_ImageColors.disabledColor);
}

}  // namespace monster_page_detail
using namespace monster_page_detail;

// --- Page ----------------------------------------------------------------------------

void UIEntry_MonsterCollectionPage::DeclareFields(engine::WidgetFields<UIEntry_MonsterCollectionPage>& f) {
  using P = UIEntry_MonsterCollectionPage;
  LoopListField(f, "_regions", &P::_regions, {"UISlot_CollectionMonsterRegion", {300, 600}});
  LoopListField(f, "_monsters", &P::_monsters, {"UISlot_CollectionMonsterItem", {600, 600}});
  LoopListField(f, "_statusBuffs", &P::_statusBuffs, {"UISlot_CollectionBookStatus", {300, 600}});
  f.Field("_completeGaugeSlider", &P::_completeGaugeSlider);
  f.Field("_txtCompleteGaugeVal", &P::_txtCompleteGaugeVal);
  f.Field("_btnTotalStatus", &P::_btnTotalStatus);
  f.Field("_btnAllLevelUP", &P::_btnAllLevelUP);
  f.Field("_imgLvUpAlarmMark", &P::_imgLvUpAlarmMark);
}

void UIEntry_MonsterCollectionPage::Awake() {
  Arvelin::UIEntry::Awake();
  ck::Click<UIEntry_MonsterCollectionPage>(_btnTotalStatus, this, [](UIEntry_MonsterCollectionPage&) {
    if (auto* book = Book())
      book->ShowBuffInfoPopup(eCollectionType::MONSTER, ck::Loc("UI_MONSTER_COLLECTION_STATUS_EFFECT_TOP"));
  });
  if (_btnAllLevelUP) {
    // The listener holds a Ref and tests it, since a click handler can run after the page has
    // gone.
    engine::Ref<UIEntry_MonsterCollectionPage> self(this);
    _btnAllLevelUP->onClick().AddListener([self] {
      if (self) self->OnClickAllRegister();
    });
  }
  engine::Ref<UIEntry_MonsterCollectionPage> self(this);
  _subs.push_back(EventManager::OnEventAsObservable<cCollectionRegisterMonsterItem>(
                      eEventType::COLLECTION_REGISTER_MONSTER_ITEM)
                      .Subscribe([self](const std::shared_ptr<cCollectionRegisterMonsterItem>& e) {
                        // A hidden page skips the redraw; Setup builds the tabs anew when it is
                        // shown again.
                        if (!self || !self->gameObject()->activeInHierarchy() || !e) return;
                        cCollectionData* m = Model();
                        self->SetAllButton(m && m->IsHaveRegistMonsterItem());
                        // While something can still be registered, the current tab stays and its
                        // lists are refreshed in place. Otherwise the tabs are rebuilt, which
                        // returns them to stored order and lets SetUpRegions move to the player's
                        // current map.
                        if (e->IsExistRegistMonster) {
                          self->UpdateCurTabInfo(false);
                        } else {
                          self->SetUpRegions(false);
                        }
                        self->UpdateProgressInfo();
                      }));
  _subs.push_back(EventManager::OnEventAsObservable(eEventType::COLLECTION_ALL_REGISTER_MONSTER_ITEM)
                      .Subscribe([self](const auto&) {
                        if (!self || !self->gameObject()->activeInHierarchy()) return;
                        // Set at once for immediate feedback; UpdateCurTabInfo sets it again from
                        // the model when the selected tab calls back.
                        self->SetAllButton(false);
                        self->SetUpRegions(false);
                        self->UpdateProgressInfo();
                      }));
}

void UIEntry_MonsterCollectionPage::OnDestroy() {
  // The subscriptions must end with the page, so they are disposed before the base class tears it
  // down.
  for (auto& s : _subs) s.Dispose();
  _subs.clear();
  Arvelin::UIEntry::OnDestroy();
}

// Button and alarm mark are set together so they cannot disagree. The disabled button still takes
// clicks: OnClickAllRegister reads this state to choose between a message and the request.
void UIEntry_MonsterCollectionPage::SetAllButton(bool registrable) {
  if (_btnAllLevelUP) _btnAllLevelUP->SetIsDisabledState(!registrable);
  ck::SetOn(_imgLvUpAlarmMark, registrable);
}

// Forgets the button and gauge of the last showing. With both null, the first OnClickTap has no
// old tab to dim and merely lights the new one.
void UIEntry_MonsterCollectionPage::Setup(const engine::AnyArgs&) {
  _prevTapIdx = 0;
  _btnPrevTap = nullptr;
  _imgPrevSliderGauge = nullptr;
  SetUpRegions(true);
}

void UIEntry_MonsterCollectionPage::Hide() {
  Arvelin::UIEntry::Hide();
  cCollectionData* m = Model();
  // The book's mark for this tab stays as long as something is left to register.
  if (m && !m->IsHaveRegistMonsterItem())
    if (auto* book = Book()) book->HideMark(eCollectionType::MONSTER);
}

// Emptying _basicRecords is what makes the next SetUpRegions read the table and test the periods
// again. The key pairs live in the shared model, so they are cleared here too and do not outlast
// the page's data.
void UIEntry_MonsterCollectionPage::ClearData() {
  _basicRecords.clear();
  _basicRecord.reset();
  if (_regions) _regions->Clear();
  if (cCollectionData* m = Model()) m->TableKeyPair().clear();
}

// Builds the tab rows and picks the starting tab. With isInitRegions the list starts from the top;
// without it the rows are swapped in place. The flag also travels in each row, so the selected tab
// can tell the page whether to reset the monster list.
void UIEntry_MonsterCollectionPage::SetUpRegions(bool isInitRegions) {
  // Filled once and kept until ClearData, so a region whose period ends meanwhile stays listed
  // until then.
  if (_basicRecords.empty()) {
    const auto now = runtime::DateTime::UtcNow();
    bool inRun = false;
    bool done = false;
    // The monster rows are taken as one unbroken run. After it ends, the done flag makes the
    // remaining callbacks return at once: with types X, MONSTER, MONSTER, X, MONSTER the last row
    // is not taken. Rows that fail IsValidGroup still count as part of the run.
    detail::ForEachRow(TableManager::collectionBasicTable(), [&](const BasicPtr& r) {
      if (done || !r) return;
      if (r->COLLECTION_TYPE != eCollectionType::MONSTER) {
        if (inRun) done = true;
        return;
      }
      inRun = true;
      if (collection::IsValidGroup(*r, now)) _basicRecords.push_back(r);
    });
  }
  cCollectionData* m = Model();
  if (m && m->MonsterCollectionRegisterItems().Count() == 0) {
    const auto* grow = TableManager::MonsterGrowTable();
    const int32_t rows = grow && grow->Records() ? static_cast<int32_t>(grow->Records()->Count()) : 0;
    ck::Gauge(_completeGaugeSlider, 0.0f);
    ck::Label(_txtCompleteGaugeVal, runtime::Format("{0}/{1}", {0, rows}));
  } else {
    UpdateProgressInfo();
  }
  const bool anyRegistrable = m && m->IsHaveRegistMonsterItem();
  // A copy is sorted, so _basicRecords keeps table order for the next rebuild.
  std::vector<BasicPtr> order = _basicRecords;
  if (anyRegistrable) collection::OrderRegions(order, &RegionHasRegistrable);
  engine::Ref<UIEntry_MonsterCollectionPage> self(this);
  // The callback travels inside the row, so a tab cell can reach the page without holding a
  // pointer to it. The Ref test covers a cell that calls after the page has gone.
  TabAction action = [self](BasicPtr row, UIButtonColor* button, engine::Image* gauge, int32_t tab, bool refresh) {
    if (self) self->OnClickTap(std::move(row), button, gauge, tab, refresh);
  };
  std::vector<UILoopScrollRect::Row> rows;
  for (size_t i = 0; i < order.size(); ++i) {
    const auto tab = static_cast<int32_t>(i);
    // The order is a contract with UISlot_CollectionMonsterRegion::Setup: tab number, selected,
    // init, record, callback. OnClickTap later rewrites the second value, so moving it means
    // changing all three places. The first tab starts out selected.
    rows.push_back(UILoopScrollRect::Row{engine::Any(tab), engine::Any(tab == 0), engine::Any(isInitRegions),
                                         engine::Any(order[i]), engine::Any(action)});
  }
  // Matches the row marked as selected above; OnClickTap uses this number to find the row it has
  // to unmark.
  _prevTapIdx = 0;
  if (_regions) {
    if (isInitRegions) {
      _regions->InitItemSetupArguments(rows, 0);
    } else {
      _regions->RefreshItemSetupArguments(rows);
    }
  }
  // With something to register, the first tab of the sorted order stays selected. Otherwise the
  // page goes to the region of the map the player is on, except in a city or when no map row is
  // found.
  if (anyRegistrable) return;
  DataManager* dm = DataManager::inst();
  const auto map = dm ? detail::Row(TableManager::mapBasicTable(), dm->CurMapIndex()) : nullptr;
  if (!map || map->AREA_TYPE == eNetAreaType::ZONE_CITY) return;
  for (size_t i = 0; i < order.size(); ++i) {
    // Region and map are linked by their shared name key, not by an index; renaming one key alone
    // breaks this jump and the monster slot's zone button.
    if (order[i]->COLLECTION_NAME_STRKEY.view() != map->MAP_TITLE_STRKEY.view()) continue;
    const auto tab = static_cast<int32_t>(i);
    if (_regions) {
      // The list has cells just for rows in view, so the click has to wait for the end of the
      // scroll. The cell is then found by its tab number, because its place among the visible
      // cells says nothing about its row.
      _regions->ScrollToCell(tab, 0.0f, [self, tab] {
        if (!self || !self->_regions) return;
        for (const auto& cell : self->_regions->ViewItemList()) {
          auto* region = dynamic_cast<UISlot_CollectionMonsterRegion*>(cell.Get());
          // Goes through the button so the jump takes the same path as a tap. If this tab is
          // already selected, its handler ignores the click.
          if (region && region->TabIdx() == tab && region->BtnTap()) region->BtnTap()->onClick().Invoke();
        }
      });
    }
    break;
  }
}

void UIEntry_MonsterCollectionPage::UpdateProgressInfo() {
  cCollectionData* m = Model();
  int32_t sum = 0;
  // Without a model the sum stays 0 and the label still shows the total.
  if (m)
    for (const auto& r : _basicRecords) sum += m->MonsterCollectionGrowLv(*r);
  const auto* grow = TableManager::MonsterGrowTable();
  const int32_t rows = grow && grow->Records() ? static_cast<int32_t>(grow->Records()->Count()) : 0;
  ck::Gauge(_completeGaugeSlider, collection::Ratio(sum, rows));
  ck::Label(_txtCompleteGaugeVal, runtime::Format("{0}/{1}", {sum, rows}));
}

void UIEntry_MonsterCollectionPage::OnClickTap(BasicPtr record, UIButtonColor* button, engine::Image* gauge,
                                               int32_t tabIdx, bool refresh) {
  // The old tab is dimmed before the new one is lit. When the selected tab calls again after a
  // refresh, both can be the same button, and the reverse order would leave it looking unselected.
  if (_btnPrevTap) SetButtonLook(_btnPrevTap.Get(), _imgPrevSliderGauge.Get(), false);
  SetButtonLook(button, gauge, true);
  if (_regions) {
    // The stored rows are changed as well as the visible buttons, since a cell that scrolls back
    // into view is set up from its row and would otherwise show the old selection.
    auto& args = _regions->ItemSetupArgList();
    for (auto& row : args) {
      int32_t tab = -1;
      if (row.size() < 2 || !row[0].TryGet(tab)) continue;
      // Unmark first, then mark. Going from tab 0 to 2 sets row 0 to false and row 2 to true;
      // choosing 2 again sets its row to false and straight back to true.
      if (tab == _prevTapIdx) row[1] = engine::Any(false);
      if (tab == tabIdx) row[1] = engine::Any(true);
    }
  }
  // Has to follow the loop, which still needs the old tab number.
  _prevTapIdx = tabIdx;
  _btnPrevTap = button;
  _imgPrevSliderGauge = gauge;
  _basicRecord = std::move(record);
  UpdateCurTabInfo(refresh);
}

// Refills the monster list and the growth steps for _basicRecord, and does nothing before a tab
// has been chosen. With isChangeTab the monster list returns to its top; without it the scroll
// position is left to the refresh.
void UIEntry_MonsterCollectionPage::UpdateCurTabInfo(bool isChangeTab) {
  cCollectionData* m = Model();
  if (!_basicRecord || !m) return;
  const auto rows = RegionRows(_basicRecord->COLLECTION_CONNECT_INDEX);
  auto& keys = m->TableKeyPair();
  // Replaced as a whole, so the model's key pairs describe the current region alone.
  keys.clear();
  for (const auto& r : rows) keys.push_back({r->MONSTER_COLLECTION_INDEX, r->MONSTER_COLLECTION_KEY});
  const int64_t sum = RegionLevelSum(_basicRecord->COLLECTION_CONNECT_INDEX);
  const bool anyRegistrable = m->IsHaveRegistMonsterItem();
  SetAllButton(anyRegistrable);
  // A monster has one row per level, and its level 1 row stands for it in the list; the slot finds
  // the later levels by counting keys up from there.
  std::vector<MonsterRow> firsts;
  for (const auto& r : rows)
    if (r->MONSTER_COLLECTION_LEVEL == 1) firsts.push_back(r);
  if (anyRegistrable) {
    // Monsters that can be registered move to the front, and the stable partition keeps table
    // order within both groups: A, B, C, D with B and D registrable becomes B, D, A, C. An item
    // without an open entry, which the slot shows as maximum level, falls in the second group.
    std::stable_partition(firsts.begin(), firsts.end(), [](const MonsterRow& r) {
      const auto* open = TableManager::monsterCollectionRecords().Find(r->ITEM_INDEX);
      return open && !open->empty() && IsRegistrable(open->front());
    });
  }
  std::vector<UILoopScrollRect::Row> monsterRows;
  for (const auto& r : firsts) monsterRows.push_back(UILoopScrollRect::Row{engine::Any(_basicRecord), engine::Any(r)});
  if (_monsters) {
    if (isChangeTab) {
      _monsters->InitItemSetupArguments(monsterRows, 0);
    } else {
      _monsters->RefreshItemSetupArguments(monsterRows);
    }
  }
  if (!_statusBuffs) return;
  const auto* grow = TableManager::customMonsterGrowTable().Find(_basicRecord->GROW_INDEX);
  if (!grow || grow->Count() == 0) {
    // Drops the steps of the previous region, which would otherwise stay on screen.
    _statusBuffs->Clear();
    return;
  }
  std::vector<UILoopScrollRect::Row> steps;
  for (const auto& [key, g] : *grow) {
    if (!g) continue;
    // The second value tells whether the step is reached, and equality counts: a level sum of 30
    // reaches a step of 30, while 29 does not.
    steps.push_back(UILoopScrollRect::Row{
        engine::Any(true), engine::Any(sum >= g->MONSTER_LEVEL_VALUE), engine::Any(static_cast<int32_t>(g->MONSTER_LEVEL_VALUE)),
        engine::Any(g->ABILITY_TYPE_01), engine::Any(g->ABILITY_VALUE_01), engine::Any(g->ABILITY_TYPE_02),
        engine::Any(g->ABILITY_VALUE_02), engine::Any(eCollectionType::MONSTER)});
  }
  _statusBuffs->InitItemSetupArguments(steps, 0);
}

void UIEntry_MonsterCollectionPage::OnClickAllRegister() {
  // The disabled button still reports clicks, so the player is told why nothing happens.
  if (_btnAllLevelUP && _btnAllLevelUP->IsDisabledState()) {
    OpenMessage("ERRMSG_MONSTER_COLLECTION_NOT_ALL_LEVEL_UP");
    return;
  }
  // The confirmation is left out for the rest of the day once its checkbox has stored the skip
  // under this key.
  if (refine::IsSkippedToday(collection::kMonsterRegisterSkipKey)) {
    SendPkt_AllRegisterCollectionMonsterItem();
    return;
  }
  OpenCheckBoxPopup();
}

void UIEntry_MonsterCollectionPage::OpenCheckBoxPopup() {
  engine::Ref<UIEntry_MonsterCollectionPage> self(this);
  DialogSetup d;
  d.title = ck::Loc("UI_POPUP_MONSTER_COLLECTION_REGISTER_TITLE");
  d.contents = ck::Loc("UI_POPUP_MONSTER_COLLECTION_REGISTER_DELETE_NOTI");
  d.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  d.buttonTexts = {ck::Loc("UI_CANCEL_BUTTON"), ck::Loc("UI_OK_BUTTON")};
  // The dialog closes for either button, but the request goes out for the right one, labelled OK,
  // and only if the page still exists.
  d.onClickAction = [self](eDialogButtonType b) {
    Utils::Popups().CloseDialog(eDialogWindow::Consent);
    if (self && b == eDialogButtonType::RightButton) self->SendPkt_AllRegisterCollectionMonsterItem();
  };
  d.onClosed = [] { Utils::Popups().CloseDialog(eDialogWindow::Consent); };
  d.onClickCheckBoxFunc = [](bool checked) {
    // Uses the same key that OnClickAllRegister tests; the reset time comes from the system values
    // and is empty text if that table is missing.
    if (checked) refine::StoreSkipToday(collection::kMonsterRegisterSkipKey, SystemText("SYSTEM_RESET_TIME"));
  };
  Utils::Popups().OpenDialog(eDialogWindow::Consent, std::move(d));
}

// Picks what the stock allows, sends it in one request, and on success announces the change and
// sums up the growth in a single popup. A failure shows the error and changes nothing here.
void UIEntry_MonsterCollectionPage::SendPkt_AllRegisterCollectionMonsterItem() {
  const auto pick = collection::SelectRegisterAll(&Stock);
  // Growth levels before, of the touched regions the page shows.
  struct Touched {
    BasicPtr region;
    int32_t before = 0;
  };
  // The levels must be read before sending, as the reply sees the model after the change and could
  // no longer tell which regions rose. A picked region that the page does not list is still sent
  // but is not counted for the popup.
  std::vector<Touched> touched;
  cCollectionData* m = Model();
  for (int64_t connect : pick.regions) {
    const auto it = std::find_if(_basicRecords.begin(), _basicRecords.end(),
                                 [connect](const BasicPtr& r) { return r->COLLECTION_CONNECT_INDEX == connect; });
    if (it != _basicRecords.end() && m) touched.push_back({*it, m->MonsterCollectionGrowLv(**it)});
  }
  auto regions = std::make_shared<std::vector<int64_t>>(pick.regions);
  engine::Ref<UIEntry_MonsterCollectionPage> self(this);
  UIPanel_CollectionBookMain::SendPkt_RegisterAllCollectionMonster(
      pick.items, [self, touched, regions](eNetResultType result) {
        if (result != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(result);
          return;
        }
        GameServices::Sound().PlaySE(kLevelUpSound);
        // The page may have closed while the request was under way. Its own lists are skipped
        // then, but the event and the popup still follow for the rest of the game.
        if (self) {
          if (self->_regions) self->_regions->RefreshCells();
          if (self->_statusBuffs) self->_statusBuffs->RefreshCells();
        }
        if (EventManager* bus = EventManager::inst()) bus->OnAllRegisterCollectionMonsterItem(regions);
        cCollectionData* model = Model();
        if (!model) return;
        runtime::Dictionary<eNetAbilityType, int32_t> sums;
        int64_t first = 0;
        int32_t risen = 0;
        // Adds up the rises. With regions going 2 to 3, 1 to 1 and 4 to 6, the second is skipped,
        // the popup takes the first region's index and the count is 2. If no region rises, no
        // popup is queued.
        for (const auto& t : touched) {
          const int32_t after = model->MonsterCollectionGrowLv(*t.region);
          if (after <= t.before) continue;
          if (risen++ == 0) first = t.region->COLLECTION_INDEX;
          collection::AddGrowthRise(sums, t.region->GROW_INDEX, t.before, after);
        }
        if (risen > 0) QueueGrowAchieve(first, sums, risen);
      });
}

// --- Region tab ----------------------------------------------------------------------

void UISlot_CollectionMonsterRegion::DeclareFields(engine::WidgetFields<UISlot_CollectionMonsterRegion>& f) {
  using S = UISlot_CollectionMonsterRegion;
  f.Field("_txtRegion", &S::_txtRegion);
  f.Field("_progressSlider", &S::_progressSlider);
  f.Field("_imgSliderGauge", &S::_imgSliderGauge);
  f.Field("_txtProgress", &S::_txtProgress);
  f.Field("_imgAlarmMark", &S::_imgAlarmMark);
}

void UISlot_CollectionMonsterRegion::Awake() {
  Arvelin::UISlot::Awake();
  // The button sits on the slot's own object, so it is fetched here and not declared as a field.
  _btnTap = gameObject()->GetComponent<UIButtonColor>();
  if (!_btnTap) return;
  engine::Ref<UISlot_CollectionMonsterRegion> self(this);
  _btnTap->onClick().AddListener([self] {
    // A tab that is not disabled is the selected one, so tapping it again does nothing.
    if (!self || !self->_btnTap || !self->_btnTap->IsDisabledState()) return;
    if (self->_onClickFunc)
      self->_onClickFunc(self->_basicRecord, self->_btnTap.Get(), self->_imgSliderGauge.Get(), self->_tapIdx, true);
    // Comes after the callback, so progress and alarm are redrawn with the tab already selected.
    self->UpdateInfo();
  });
}

// Takes the five values SetUpRegions packs, in that order. Fewer values or a missing record leave
// the slot as it was.
void UISlot_CollectionMonsterRegion::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->size() < 5) return;
  const auto& a = *args_;
  bool selected = false, init = false;
  a[0].TryGet(_tapIdx);
  a[1].TryGet(selected);
  a[2].TryGet(init);
  a[3].TryGet(_basicRecord);
  a[4].TryGet(_onClickFunc);
  if (!_basicRecord) return;
  ck::Label(_txtRegion, ck::Loc(_basicRecord->COLLECTION_NAME_STRKEY.view()));
  SetButtonLook(_btnTap.Get(), _imgSliderGauge.Get(), selected);
  _monsterRecords = RegionRows(_basicRecord->COLLECTION_CONNECT_INDEX);
  UpdateInfo();
  // The selected tab itself fills the rest of the page. Passing init on means a fresh start puts
  // the monster list at its top, while a refresh keeps its place.
  if (selected && _onClickFunc) _onClickFunc(_basicRecord, _btnTap.Get(), _imgSliderGauge.Get(), _tapIdx, init);
}

// Lets go of the rows while the cell is not shown; Setup reads them again.
void UISlot_CollectionMonsterRegion::Hide() {
  _monsterRecords.clear();
  Arvelin::UISlot::Hide();
}

void UISlot_CollectionMonsterRegion::UpdateInfo() {
  if (!_basicRecord) return;
  const int64_t connect = _basicRecord->COLLECTION_CONNECT_INDEX;
  const int64_t sum = RegionLevelSum(connect);
  const auto* grow = TableManager::customMonsterGrowTable().Find(_basicRecord->GROW_INDEX);
  // The full value is that of the last growth step, found by using the step count as its key, so
  // keys must run from 1 without gaps: with 5 steps, step 5 is read. The fallback of 1 avoids a
  // zero divisor when there are no steps.
  int64_t max = 1;
  if (grow && grow->Count() > 0) {
    const auto* last = grow->Find(static_cast<int64_t>(grow->Count()));
    max = last && *last ? (*last)->MONSTER_LEVEL_VALUE : 1;
  }
  ck::Label(_txtProgress, runtime::Format("{0}/{1}", {sum, max}));
  ck::Gauge(_progressSlider, sum == 0 ? 0.0f : collection::Ratio(static_cast<double>(sum), static_cast<double>(max)));
  bool alarm = false;
  // A region at its full value shows no alarm, whatever is in stock.
  if (sum < max) {
    cCollectionData* m = Model();
    const auto* levels = m ? m->MonsterCollectionRegisterItems().Find(connect) : nullptr;
    if (levels) {
      for (const auto& [item, lv] : *levels) {
        const auto* open = TableManager::monsterCollectionRecords().Find(item);
        if (open && !open->empty() && IsRegistrable(open->front())) {
          alarm = true;
          break;
        }
      }
    } else {
      // With no levels stored for the region, nothing has been spent on it, so the plain stock is
      // compared with the price of each level 1 row. A stock equal to the price is enough.
      for (const auto& r : _monsterRecords)
        if (r->MONSTER_COLLECTION_LEVEL == 1 && Stock(r->ITEM_INDEX) >= r->MONSTER_ITEM_VALUE) alarm = true;
    }
  }
  ck::SetOn(_imgAlarmMark, alarm);
}

// --- Monster -------------------------------------------------------------------------

void UISlot_CollectionMonsterItem::DeclareFields(engine::WidgetFields<UISlot_CollectionMonsterItem>& f) {
  using S = UISlot_CollectionMonsterItem;
  f.Field("_imgIcon", &S::_imgIcon);
  f.Field("_txtName", &S::_txtName);
  f.Field("_txtGrade", &S::_txtGrade);
  f.Field("_txtCurLv", &S::_txtCurLv);
  f.Field("_txtNextLv", &S::_txtNextLv);
  f.Field("_txtRegistCnt", &S::_txtRegistCnt);
  f.Field("_btnRegist", &S::_btnRegist);
  f.Field("_btnGotoZone", &S::_btnGotoZone);
  f.Field("_imgAlarmMark", &S::_imgAlarmMark);
}

void UISlot_CollectionMonsterItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_CollectionMonsterItem> self(this);
  if (_btnRegist) _btnRegist->onClick().AddListener([self] {
    if (self) self->OnClickRegist();
  });
  ck::Click<UISlot_CollectionMonsterItem>(_btnGotoZone, this, [](UISlot_CollectionMonsterItem& s) { s.OnClickGotoZone(); });
}

void UISlot_CollectionMonsterItem::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->size() < 2) return;
  (*args_)[0].TryGet(_basicRecord);
  (*args_)[1].TryGet(_defaultCollectionRecord);
  if (!_basicRecord || !_defaultCollectionRecord) return;
  // Cells are reused, so the map of the previous monster must not linger. The first map whose
  // title key equals the region's name key is taken; without one the zone button does nothing.
  _mapBasicRecord.reset();
  detail::ForEachRow(TableManager::mapBasicTable(), [&](const std::shared_ptr<tbl::cMapBasicTable_Record>& map) {
    if (!_mapBasicRecord && map && map->MAP_TITLE_STRKEY.view() == _basicRecord->COLLECTION_NAME_STRKEY.view())
      _mapBasicRecord = map;
  });
  const auto monster = detail::Row(TableManager::monsterBasicTable(), _defaultCollectionRecord->MONSTER_INDEX);
  ck::Label(_txtName, monster ? ck::Loc(monster->MONSTER_NAME_STRKEY.view()) : std::string());
  // The icon is loaded again only when the cell gets another monster, so a refresh of the same row
  // costs no new load. The callback holds the image alone and tests it before use.
  if (_shownMonster != _defaultCollectionRecord->MONSTER_INDEX) {
    _shownMonster = _defaultCollectionRecord->MONSTER_INDEX;
    engine::Ref<engine::Image> icon = _imgIcon;
    UIManagerSprites::LoadMonsterIcon(_shownMonster, [icon](engine::Sprite* sprite) {
      if (icon) icon->SetSprite(sprite);
    });
  }
  UpdateInfo();
}

// Redraws grade, level, cost and button from the model; it runs from Setup and again after a
// successful registration. Grades without a case, and a missing monster row, leave the grade label
// empty.
void UISlot_CollectionMonsterItem::UpdateInfo() {
  if (!_basicRecord || !_defaultCollectionRecord) return;
  const auto monster = detail::Row(TableManager::monsterBasicTable(), _defaultCollectionRecord->MONSTER_INDEX);
  std::string grade;
  if (monster) {
    switch (monster->GRADE_TYPE) {
      case eNetMonsterGradeType::ELITE: grade = ck::Loc("UI_MONSTER_COLLECTION_GRADE_TYPE_ELITE"); break;
      case eNetMonsterGradeType::BOSS_FIELD: grade = ck::Loc("UI_MONSTER_COLLECTION_GRADE_TYPE_BOSS_FIELD"); break;
      case eNetMonsterGradeType::BOSS_INSTANCE: grade = ck::Loc("UI_MONSTER_COLLECTION_GRADE_TYPE_BOSS_INSTANCE"); break;
      case eNetMonsterGradeType::BOSS_WORLD: grade = ck::Loc("UI_MONSTER_COLLECTION_GRADE_TYPE_BOSS_WORLD"); break;
      default: break;
    }
  }
  ck::Label(_txtGrade, std::move(grade));
  const int64_t item = _defaultCollectionRecord->ITEM_INDEX;
  // An item without an open entry has no further level. The cost and button are cleared
  // explicitly, because a reused cell could still show those of another monster.
  if (!TableManager::monsterCollectionRecords().ContainsKey(item)) {
    ck::Label(_txtRegistCnt, "");
    ck::Label(_txtCurLv, ck::Loc("UI_MONSTER_COLLECTION_LEVEL_MAX"));
    ck::Tint(_txtCurLv, ck::kWhite);
    ck::Label(_txtNextLv, "");
    ck::SetShown(_btnRegist, false);
    ck::SetOn(_imgAlarmMark, false);
    return;
  }
  const int64_t connect = _basicRecord->COLLECTION_CONNECT_INDEX;
  const int32_t level = RegisteredLevel(connect, item);
  // The stock is treated as a running total, so the prices of the levels already registered are
  // taken off. With a stock of 100, level 2 and prices 10, 20 and 30, 70 remains and the label
  // reads "70/30".
  int64_t available = Stock(item);
  for (int32_t i = 0; i < level; ++i) {
    const auto r = detail::Row(TableManager::MonsterCollectionTable(), connect,
                               _defaultCollectionRecord->MONSTER_COLLECTION_KEY + i);
    if (r) available -= r->MONSTER_ITEM_VALUE;
  }
  // The levels of a monster sit on consecutive keys from its level 1 row, so adding the current
  // level gives the next one; at level 0 that is the row itself.
  const auto nextRow =
      detail::Row(TableManager::MonsterCollectionTable(), connect, _defaultCollectionRecord->MONSTER_COLLECTION_KEY + level);
  const int64_t needed = nextRow ? nextRow->MONSTER_ITEM_VALUE : 0;
  const bool short_ = available < needed;
  if (_btnRegist) _btnRegist->SetIsDisabledState(short_);
  ck::SetOn(_imgAlarmMark, !short_);
  ck::Label(_txtRegistCnt, runtime::Format("{0}/{1}", {available, needed}));
  ck::Label(_txtCurLv, TableManager::GetLocalizeString("UI_POPUP_INVEN_EXP_LEVEL_TEXT", {level}));
  ck::Tint(_txtCurLv, level > 0 ? ck::kWhite : engine::Color{0.353f, 0.353f, 0.353f, 1.0f});
  ck::Label(_txtNextLv, TableManager::GetLocalizeString("UI_POPUP_INVEN_EXP_LEVEL_TEXT", {level + 1}));
  // Needed because the maximum level branch may have hidden the button while this cell showed
  // another monster.
  ck::SetShown(_btnRegist, true);
}

void UISlot_CollectionMonsterItem::OnClickRegist() {
  if (!_basicRecord || !_defaultCollectionRecord) return;
  // The disabled state was set by UpdateInfo from the stock; the click is answered with the
  // reason.
  if (_btnRegist && _btnRegist->IsDisabledState()) {
    OpenMessage("ERRMSG_MONSTER_COLLECTION_NOT_LEVEL_UP");
    return;
  }
  cCollectionData* m = Model();
  if (!m) return;
  // Region, item and both levels are copied before sending. By the time the reply comes, the cell
  // may show another monster or be gone, so the handler must not read them from the slot.
  const BasicPtr region = _basicRecord;
  const int64_t item = _defaultCollectionRecord->ITEM_INDEX;
  const int32_t growBefore = m->MonsterCollectionGrowLv(*region);
  const uint8_t levelBefore = RegisteredLevel(region->COLLECTION_CONNECT_INDEX, item);
  engine::Ref<UISlot_CollectionMonsterItem> self(this);
  UIPanel_CollectionBookMain::SendPkt_RegisterCollectionMonster(
      region->COLLECTION_INDEX, item, [self, region, item, growBefore, levelBefore](eNetResultType result) {
        if (result != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(result);
          return;
        }
        cCollectionData* model = Model();
        if (!model) return;
        // The model is updated before the event goes out, since the page's handler reads the new
        // levels and the remaining registrable items from it.
        collection::ApplyMonsterRegistration(*model, region->COLLECTION_CONNECT_INDEX, item, levelBefore,
                                             model->MonsterRecords(0));
        GameServices::Sound().PlaySE(kLevelUpSound);
        if (EventManager* bus = EventManager::inst()) bus->OnRegisterCollectionMonsterItem(region->COLLECTION_INDEX);
        model->SetMonsterTotalStat();
        if (self) self->UpdateInfo();
        const int32_t growAfter = model->MonsterCollectionGrowLv(*region);
        // The popup needs a rise in the region's growth level, and the row of the new level must
        // grant at least one ability.
        if (growAfter <= growBefore) return;
        const auto grow = detail::Row(TableManager::MonsterGrowTable(), region->GROW_INDEX, static_cast<int64_t>(growAfter));
        if (!grow || (grow->ABILITY_TYPE_01 == eNetAbilityType::NONE && grow->ABILITY_TYPE_02 == eNetAbilityType::NONE))
          return;
        runtime::Dictionary<eNetAbilityType, int32_t> sums;
        // Covers the step into the new level alone, the same row that was just tested: 3 to 4 when
        // the new level is 4.
        collection::AddGrowthRise(sums, region->GROW_INDEX, growAfter - 1, growAfter);
        QueueGrowAchieve(region->COLLECTION_INDEX, sums, std::nullopt);
      });
}

void UISlot_CollectionMonsterItem::OnClickGotoZone() {
  if (!_mapBasicRecord || !_defaultCollectionRecord) return;
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  const int64_t mapIndex = _mapBasicRecord->MAP_INDEX;
  auto& zone = dm->ZoneMapData();
  // The sector lists read below belong to this map, so it has to be loaded first.
  zone.LoadMapData(mapIndex);
  const auto monster = detail::Row(TableManager::monsterBasicTable(), _defaultCollectionRecord->MONSTER_INDEX);
  if (!monster) return;
  const int64_t wanted = _defaultCollectionRecord->MONSTER_INDEX;
  std::optional<int64_t> sector;
  // The grade decides where to look: normal and elite monsters are in the sector monster lists,
  // field bosses in a list of their own. Other grades find no sector and open nothing.
  if (monster->GRADE_TYPE == eNetMonsterGradeType::NORMAL || monster->GRADE_TYPE == eNetMonsterGradeType::ELITE) {
    if (const auto* sectors = zone.SectorMonsterIndex().Find(mapIndex)) {
      for (const auto& [key, list] : *sectors) {
        // Sector keys below 1 are passed over, and the first sector that holds the monster wins.
        if (key >= 1 && std::find(list.begin(), list.end(), wanted) != list.end()) {
          sector = key;
          break;
        }
      }
    }
  } else if (monster->GRADE_TYPE == eNetMonsterGradeType::BOSS_FIELD) {
    if (const auto* sectors = zone.SectorFieldBossData().Find(mapIndex)) {
      for (const auto& [key, list] : *sectors) {
        const bool holds = std::any_of(list.begin(), list.end(), [wanted](const std::shared_ptr<SectorInfo>& s) {
          return s && s->FieldBossData._monsterIndex == wanted;
        });
        if (key >= 1 && holds) {
          sector = key;
          break;
        }
      }
    }
  }
  if (!sector) return;
  // Opens the map window at the sector found; the arguments are the map, the scroll type and the
  // sector, in that order.
  UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_ZoneMap", Arvelin::UIPanel::StaticType()),
                        engine::AnyList{engine::Any(mapIndex), engine::Any(eSetupScrollType::SECTOR_SCROLL),
                                        engine::Any(*sector)});
}

}  // namespace VORN
