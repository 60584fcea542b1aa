/*
 * Runs the buying side of the auction: category tabs pick a category, its item kinds are listed,
 * and opening a kind shows its single listings. A tab choice ends in UpdateItemList, which draws
 * from a per-category cache while that is fresh and otherwise asks the server for page 0;
 * scrolling asks for later pages, and replies are merged into the cache before or as rows are
 * added. Listings follow the same pattern in a cache per item. The two list levels share one
 * refine range and grade filter, set through the popup at the end. The home tab shows
 * recommendations and bookmarks instead. Setup must reset the remembered tab and filters before it
 * clicks a tab, since the click reads them.
 */
#include "ui/screens/auction/UIEntry_AuctionBuyList.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/OpenShape.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "framework/MyDebug.h"
#include "messages/c2au/Auction_records.h"
#include "messages/common/AuctionRecords_records.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "rx/MainThreadScheduler.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/models/AuctionListError.h"
#include "tables/TableManager.h"
#include "tables/gen/cAuctionCategoryTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemEquipTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIDoubleSlider.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/framework/UITemplates.h"
#include "ui/framework/ZiredToggle.h"
#include "ui/screens/auction/AuctionParts.h"
#include "ui/screens/auction/AuctionRules.h"
#include "ui/screens/auction/UIPanel_AuctionMain.h"
#include "ui/screens/auction/UIPopup_AuctionBuyMultiItem.h"
#include "ui/screens/shop/ShopWidgets.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace NetPacket {
// messages/common/AuctionFields.h, whose grade filter the state also declares.
std::optional<int8_t> RefineRangeByte(int minRefine, int maxRefine);
}  // namespace NetPacket

namespace auction_buy_types {
VORN_REGISTER_TYPE(UIEntry_AuctionTapToggle)
VORN_REGISTER_TYPE(UIEntry_AuctionBuyList)
VORN_REGISTER_TYPE(UIPopup_AuctionFilterOption)
}  // namespace auction_buy_types

namespace auction_buy {

using TypeRow = cAuctionData::sBuySlotTypeData;

using auction_parts::EquipOf;
using auction_parts::ItemOf;
using auction_parts::Model;
using auction_parts::SetActive;
using auction_parts::Shown;
using auction_parts::SystemInt;

// Gives null when the category table is not there, so callers test the result before reading a
// field. The index is the full category number, such as 203, not the main key 200.
std::shared_ptr<tbl::cAuctionCategoryTable_Record> CategoryOf(int64_t index) {
  std::shared_ptr<tbl::cAuctionCategoryTable_Record> record;
  if (const auto* table = TableManager::auctionCategoryTable())
    table->TryGetRecord(tbl::cAuctionCategoryTable_Key(index), record);
  return record;
}

// Turns a server entry into the row form the type cache holds. A price above 0 marks the kind as
// on sale throughout this code; kinds without a listing are stored with price 0 and count 0.
TypeRow FromRepresent(const NetPacket::sNetAuctionRepresentT& r) { return TypeRow(r.ItemIdx, r.Price, r.Count); }

using OrderedKind = UIEntry_AuctionBuyList::cTapData::OrderedKind;

// Reads the item and equip tables once and keeps the sort keys by value, so that sorting and grade
// filtering need no table lookup per comparison. hasEquip stays false for non-equipment and for
// equipment without an equip row, and the main ability is then left out of the order.
OrderedKind OrderedKindOf(int64_t itemIdx) {
  OrderedKind kind;
  kind.itemIdx = itemIdx;
  if (const auto item = ItemOf(itemIdx)) {
    kind.hasItem = true;
    kind.grade = static_cast<int32_t>(item->ITEM_GRADE_TYPE);
    if (item->ITEM_TYPE_01 == eItemType::EQUIP)
      if (const auto equip = EquipOf(itemIdx)) {
        kind.hasEquip = true;
        kind.mainAbility = equip->MAIN_ABILITY_VALUE;
      }
  }
  return kind;
}

// The type list's order of two kinds, the listing aside; kinds without an
// item record are never shown and go last.
bool RecordOrderBefore(const OrderedKind& a, const OrderedKind& b) {
  // This test must come first: the fields compared below it mean nothing for a kind without an
  // item record. Two such kinds count as equal, and the stable sort keeps them as they were.
  if (a.hasItem != b.hasItem) return a.hasItem;
  if (!a.hasItem) return false;
  if (a.grade != b.grade) return a.grade > b.grade;
  // Within one grade the stronger equipment leads: main ability 120 goes before 90. If either side
  // has no equip data, or both are equal, the higher item index decides on the next line.
  if (a.hasEquip && b.hasEquip && a.mainAbility != b.mainAbility) return a.mainAbility > b.mainAbility;
  return a.itemIdx > b.itemIdx;
}

// Takes in every key of the cache, whatever the filters say, because OrderedTypeRows applies grade
// and listing filters on each walk. A change of price therefore needs no new order; only a kind
// added to the cache does.
void RebuildTypeOrder(UIEntry_AuctionBuyList::cTapData& tap) {
  tap.order.clear();
  tap.order.reserve(static_cast<size_t>(tap.list.Count()));
  for (const auto& e : tap.list) tap.order.push_back(OrderedKindOf(e.key));
  std::stable_sort(tap.order.begin(), tap.order.end(), RecordOrderBefore);
}

// A copy of the tab toggle's template under `parent`.
UIEntry_AuctionTapToggle* NewTab(engine::Transform* parent) {
  // Gives null when the template asset is missing or is no GameObject, when there is no parent, or
  // when the copy lacks the tab component. Callers skip the tab in that case.
  const auto* original =
      dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_AuctionTapToggle"));
  engine::GameObject* copy = original && parent ? engine::GameObject::Instantiate(original, parent) : nullptr;
  return copy ? copy->GetComponent<UIEntry_AuctionTapToggle>() : nullptr;
}

// The tabs under `holder` one under another, the first centred `at` in the
// tab's parent, each `cell` in size.
void StackTabs(engine::Transform* holder, engine::Vector2 at, engine::Vector2 cell) {
  constexpr float kGap = 6.0f;
  PlaceInParent(holder, at, cell);
  float y = 0.0f;
  for (int i = 0; i < holder->childCount(); ++i) {
    engine::Transform* tab = holder->GetChild(i);
    // A child without a RectTransform cannot be placed and takes up no step of the column, so the
    // tabs around it stay evenly spaced.
    if (!tab->gameObject()->GetComponent<engine::RectTransform>()) continue;
    PlaceInParent(tab, {0.0f, y}, cell);
    // Each step is the cell height plus the gap, downwards: with cells 50 high the tabs stand at
    // 0, -56, -112 and so on.
    y -= cell.y + kGap;
  }
}

// A group of sub tabs in its column beside the main tabs, left of the lists.
void StackSubTabs(engine::Transform* group) { StackTabs(group, {-425.0f, 270.0f}, {120.0f, 50.0f}); }

}  // namespace auction_buy

using auction_buy::TypeRow;

// Writes the range for the filter labels. With an upper bound of 2 or more both ends are shown, as
// in "0 ~ 5" plus the unit text; below 2 only the upper bound is written. The unit text differs
// when the upper bound is the filter's maximum.
std::string AuctionRefineRangeText(int32_t refineMin, int32_t refineMax) {
  const std::string unit = TableManager::GetLocalizeString(
      refineMax == UIEntry_AuctionBuyList::_filterRefineMaxVal ? "UI_AUCTION_RESCAN_RESULTS_OPTION_STR_10"
                                                               : "UI_AUCTION_RESCAN_RESULTS_OPTION_STR_9");
  if (refineMax >= 2) return runtime::Format("{0} ~ {1}{2}", {refineMin, refineMax, unit});
  return runtime::Format("{0}{1}", {refineMax, TableManager::GetLocalizeString("UI_AUCTION_RESCAN_RESULTS_OPTION_STR_9")});
}

// --- The category tab -------------------------------------------------------------------------------

void UIEntry_AuctionTapToggle::DeclareFields(engine::WidgetFields<UIEntry_AuctionTapToggle>& f) {
  f.Field("_tglTapType", &UIEntry_AuctionTapToggle::_tglTapType);
  f.Field("_txtTapName", &UIEntry_AuctionTapToggle::_txtTapName);
}

void UIEntry_AuctionTapToggle::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_AuctionTapToggle> self(this);
  // The listener tests its Ref before use, so a toggle change that arrives once the tab is gone
  // does nothing.
  if (_tglTapType)
    _tglTapType->onValueChanged().AddListener([self](bool on) {
      if (self) self->OnChanged(on);
    });
}

// Serves both kinds of tab, told apart by the argument count: a main tab gets its key and a
// MainChanged callback, a sub tab gets its key, its category record and a SubChosen callback.
// Callbacks from an earlier Init are dropped first, so a tab set up again cannot call its former
// owner.
void UIEntry_AuctionTapToggle::Init(engine::AnyArgs args_) {
  Arvelin::UIEntry::Init(args_);
  _onMain = {};
  _onSub = {};
  if (!args_ || args_->empty()) return;
  (*args_)[0].TryGet(_key);
  _isSub = args_->size() >= 3;
  if (!_isSub) {
    if (args_->size() > 1) (*args_)[1].TryGet(_onMain);
    // A main tab has no record of its own passed in, so its name is read from a record inside its
    // hundred: for key 200 that is category 201, or 202 when 201 is missing.
    auto record = auction_buy::CategoryOf(_key + 1);
    if (!record) record = auction_buy::CategoryOf(_key + 2);
    if (record)
      shopui::Label(_txtTapName.Get(), TableManager::GetLocalizeString(record->MAIN_CATEGORY));
    else
      MyDebug::LogError(runtime::Format("Not Found AuctionCategoryTable Key : {0}", {_key + 1}));
    return;
  }
  std::shared_ptr<tbl::cAuctionCategoryTable_Record> record;
  (*args_)[1].TryGet(record);
  (*args_)[2].TryGet(_onSub);
  if (!record) return;
  // The order is the last two digits of the category: 203 gives 3. UpdateItemList adds it to the
  // main key again, 200 + 3, to get the category back.
  _order = static_cast<int32_t>(record->CATEGORY_INDEX % 100);
  // The text key joins the main category's key, a literal "_0" and the sub category, so sub
  // category 3 ends in "_03".
  shopui::Label(_txtTapName.Get(), TableManager::GetLocalizeString(
                                       runtime::Format("{0}_0{1}", {std::string(record->MAIN_CATEGORY), record->SUB_CATEGORY})));
}

void UIEntry_AuctionTapToggle::Setup(const engine::AnyArgs& /*args_*/) {}

bool UIEntry_AuctionTapToggle::IsOn() const { return _tglTapType && _tglTapType->isOn(); }

// Moves the toggle without running OnChanged, so no list is loaded.
void UIEntry_AuctionTapToggle::SetToggleSetNotify(bool on) {
  if (_tglTapType) _tglTapType->SetIsOnWithoutNotify(on);
}

// Acts like a player's tap. A toggle that is already on would raise no change when set on again,
// so its listeners are invoked directly; Setup counts on this to reload the home tab when the
// screen opens a second time.
void UIEntry_AuctionTapToggle::SetToggleClick(bool on) {
  if (!_tglTapType) return;
  if (on && _tglTapType->isOn())
    _tglTapType->onValueChanged().Invoke(true);
  else
    _tglTapType->SetIsOn(on);
}

// A main tab passes on both states, because its owner hides the old tab's sub tabs on the off
// event. A sub tab passes on only the choice itself; going off just turns its name white again.
void UIEntry_AuctionTapToggle::OnChanged(bool on) {
  if (!_isSub) {
    if (_onMain) _onMain(_key, on);
    return;
  }
  if (on) {
    if (_onSub) _onSub(_key, _order);
  } else if (_txtTapName) {
    _txtTapName->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
  }
}

// --- The buy tab ---------------------------------------------------------------------------------------

void UIEntry_AuctionBuyList::DeclareFields(engine::WidgetFields<UIEntry_AuctionBuyList>& f) {
  using E = UIEntry_AuctionBuyList;
  f.Field("_tglMainTapSample", &E::_tglMainTapSample,
          std::function<UIEntry_AuctionTapToggle*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return auction_buy::NewTab(t.Child(path + "s")->transform());
              }));
  f.Field("_tglGroupSubTapSample", &E::_tglGroupSubTapSample,
          std::function<ZiredToggle*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                // Makes the sample group of sub tabs. The one tab put into it here is entered in
                // _ToggleControl, and BuildTaps later adopts it as the group's first sub tab
                // instead of making another.
                engine::GameObject* group = t.Child(path);
                // Its tabs join the set as they are made.
                BuildTabSet(*group, {}, std::nullopt);
                auto* z = group->AddComponent<ZiredToggle>();
                if (auto* model = auction_buy::NewTab(group->transform())) z->_ToggleControl.emplace_back(model->_tglTapType.Get());
                // In its column from the start, clear of the lists' view.
                auction_buy::StackSubTabs(group->transform());
                return z;
              }));
  LoopListField(f, "_mainItems", &E::_mainItems, {"UISlot_AuctionRecommendItem", {720.0f, 300.0f}});
  LoopListField(f, "_bookmarkItems", &E::_bookmarkItems, {"UISlot_AuctionBookmarkItem", {720.0f, 300.0f}});
  LoopListField(f, "_typeItems", &E::_typeItems, {"UISlot_AuctionTypeItem", {720.0f, 600.0f}});
  LoopListField(f, "_detailItems", &E::_detailItems, {"UISlot_AuctionBuyItem", {720.0f, 600.0f}});
  f.Field("_txtRecommendNotice", &E::_txtRecommendNotice);
  f.Field("_txtBookmarkNotice", &E::_txtBookmarkNotice);
  f.Field("_imgTypeItemLoadAnim", &E::_imgTypeItemLoadAnim);
  f.Field("_txtTypeListNotice", &E::_txtTypeListNotice);
  f.Field("_btnFilterOption", &E::_btnFilterOption);
  f.Field("_txtFilterOption", &E::_txtFilterOption);
  f.Field("_tglRegistedShowItem", &E::_tglRegistedShowItem);
  f.Field("_objTypeScrollArrow", &E::_objTypeScrollArrow);
  f.Field("_btnBookmarkEdit", &E::_btnBookmarkEdit);
  f.Field("_txtBookmarkEditBtnName", &E::_txtBookmarkEditBtnName);
  f.Field("_btnBookmarkEdits", &E::_btnBookmarkEdits);
  f.Field("_btnSortDir", &E::_btnSortDir);
  f.Field("_rtSortDir", &E::_rtSortDir);
  f.Field("_imgDetailItemLoadAnim", &E::_imgDetailItemLoadAnim);
  f.Field("_txtDetailListNotice", &E::_txtDetailListNotice);
  f.Field("_btnBuyFilterOption", &E::_btnBuyFilterOption);
  f.Field("_txtItemUnitInfo", &E::_txtItemUnitInfo);
  f.Field("_txtBuyFilterOption", &E::_txtBuyFilterOption);
  f.Field("_txtAllBuyName", &E::_txtAllBuyName);
  f.Field("_btnAllBuy", &E::_btnAllBuy);
  f.Field("_btnPrevList", &E::_btnPrevList);
  f.Field("_objDetailScrollArrow", &E::_objDetailScrollArrow);
}

void UIEntry_AuctionBuyList::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_AuctionBuyList> self(this);
  // What shows only while it means something starts hidden.
  for (auto& b : _btnBookmarkEdits) auction_buy::SetActive(b.Get(), false);
  for (engine::Component* c : std::initializer_list<engine::Component*>{
           _imgTypeItemLoadAnim.Get(), _imgDetailItemLoadAnim.Get(), _objTypeScrollArrow.Get(), _objDetailScrollArrow.Get(),
           _txtTypeListNotice.Get(), _txtDetailListNotice.Get(), _txtRecommendNotice.Get(), _txtBookmarkNotice.Get(),
           _detailItems.Get(), _btnAllBuy.Get()})
    auction_buy::SetActive(c, false);
  // Hiding the optional parts above comes before the tabs are made, and no tab is clicked here:
  // the first list load waits for Setup.
  BuildTaps();
  shopui::Bind(_btnFilterOption.Get(), [self] {
    if (!self) return;
    // This popup and the one opened by the listing view's filter button start from the same three
    // fields, so a range chosen in one is what the other shows. They differ in what applying
    // reloads: here the kinds of the category, there the listings of the open item.
    UIPopup_AuctionFilterOption::ApplyFunc apply = [self](int32_t lo, int32_t hi, eGradeFilterType grade) {
      if (self) self->OnRefreshFilterOption(lo, hi, grade);
    };
    UIManager::OpenWindow<UIPopup_AuctionFilterOption>(
        engine::AnyList{engine::Any(self->_curRefineFilterMinVal), engine::Any(self->_curRefineFilterMaxVal),
                        engine::Any(self->_curGradeFilterType), engine::Any(std::move(apply))});
  });
  // Turning the on-sale-only switch rebuilds the list of the remembered tab. Before a tab has been
  // chosen that key is 0, and UpdateItemList returns at once.
  if (_tglRegistedShowItem)
    _tglRegistedShowItem->onValueChanged().AddListener([self](bool on) {
      if (self) self->UpdateItemList(self->_prevSubTapKey, self->_prevSubTapOrder, on);
    });
  shopui::Bind(_btnBuyFilterOption.Get(), [self] {
    if (!self) return;
    UIPopup_AuctionFilterOption::ApplyFunc apply = [self](int32_t lo, int32_t hi, eGradeFilterType grade) {
      if (self) self->OnRefreshDetailFilterOption(lo, hi, grade);
    };
    UIManager::OpenWindow<UIPopup_AuctionFilterOption>(
        engine::AnyList{engine::Any(self->_curRefineFilterMinVal), engine::Any(self->_curRefineFilterMaxVal),
                        engine::Any(self->_curGradeFilterType), engine::Any(std::move(apply))});
  });
  shopui::Bind(_btnBookmarkEdit.Get(), [self] {
    if (!self) return;
    // The same button starts and ends editing; a press during editing ends it and takes the
    // highlight away.
    if (self->IsEditBookmark()) {
      self->ResetEditBookmarkInfo();
      return;
    }
    self->_selectedItemIndex = 0;
    shopui::Label(self->_txtBookmarkEditBtnName.Get(), TableManager::GetLocalizeString("UI_AUCTION_BOOKMARK_EDITING_END_BUTTON"));
    for (auto& b : self->_btnBookmarkEdits)
      if (b) {
        b->gameObject()->SetActive(true);
        // The move buttons appear disabled, because no bookmark is picked yet. OnBookmarkClick
        // enables those that fit the picked row's position.
        b->SetIsDisabledState(true);
      }
  });
  for (size_t i = 0; i < _btnBookmarkEdits.size(); ++i)
    shopui::Bind(_btnBookmarkEdits[i].Get(), [self, i] {
      if (self) self->OnBookmarkOrder(i);
    });
  shopui::Bind(_btnAllBuy.Get(), [self] {
    if (self) self->OnAllBuy();
  });
  shopui::Bind(_btnSortDir.Get(), [self] {
    if (self) self->OnSortDir();
  });
  shopui::Bind(_btnPrevList.Get(), [self] {
    if (self) self->OnPrevList();
  });
  _boughtEvents = EventManager::OnEventAsObservable<cAuctionCompleteBuyEvent>(eEventType::AUCTION_COMPLETE_BUY)
                      .Subscribe([self](const std::shared_ptr<cAuctionCompleteBuyEvent>& e) {
                        // Purchases reported while this tab is not on show are ignored, so its
                        // lists and caches keep their state until the next reload.
                        if (!self || !e || !self->gameObject()->activeInHierarchy()) return;
                        self->UpdateDetailItemList(e->slotUid, e->itemIdx, e->isUpdateList);
                      });
}

// Ends the two pending timers and the purchase subscription before the base class tears the entry
// down, so none of them fires into it afterwards.
void UIEntry_AuctionBuyList::OnDestroy() {
  _completeLater.Dispose();
  _completeBuyLater.Dispose();
  _boughtEvents.Dispose();
  Arvelin::UIEntry::OnDestroy();
}

// Walks the category table once and makes one main tab per hundred and one sub tab per record with
// a sub category. It runs a single time for each entry; later opens reuse the tabs, and Setup only
// resets which of them is on.
void UIEntry_AuctionBuyList::BuildTaps() {
  if (_tapsBuilt) return;
  _tapsBuilt = true;
  const auto* table = TableManager::auctionCategoryTable();
  if (!table || !table->Records() || !_tglMainTapSample) return;
  engine::Transform* mainRow = _tglMainTapSample->transform()->parent();
  auto* mainGroup = mainRow ? mainRow->gameObject()->GetComponent<engine::ToggleGroup>() : nullptr;
  // The row needs a ToggleGroup so that choosing one main tab turns the former one off. It is made
  // here only when the row does not already have one.
  if (mainRow && !mainGroup) mainGroup = BuildTabSet(*mainRow->gameObject(), {}, std::nullopt);
  engine::Ref<UIEntry_AuctionBuyList> self(this);
  UIEntry_AuctionTapToggle::MainChanged onMain = [self](int64_t key, bool on) {
    if (self) self->OnMainTap(key, on);
  };
  UIEntry_AuctionTapToggle::SubChosen onSub = [self](int64_t key, int32_t order) {
    if (self) self->OnSubTap(key, order);
  };
  bool firstGroupUsed = false;
  for (const auto& e : *table->Records()) {
    const std::shared_ptr<tbl::cAuctionCategoryTable_Record> record = e.value;
    if (!record) continue;
    const int64_t key = AuctionMainKey(record->CATEGORY_INDEX);
    if (!_tglMainTaps.count(key)) {
      // The sample tab itself becomes the first main tab and further ones are copies beside it, so
      // no unused sample is left in the row.
      UIEntry_AuctionTapToggle* tab = _tglMainTaps.empty() ? _tglMainTapSample.Get() : auction_buy::NewTab(mainRow);
      if (!tab) continue;
      if (tab->_tglTapType && mainGroup) tab->_tglTapType->SetGroup(mainGroup);
      tab->Init(engine::AnyList{engine::Any(key), engine::Any(onMain)});
      _tglMainTaps.emplace(key, tab);
    }
    // A record with sub category 0 only creates the main tab. A main key with no other records
    // gets no group, and ActiveSubTap then loads its list directly.
    if (record->SUB_CATEGORY == 0) continue;
    if (!_subTapGroups.count(key)) {
      ZiredToggle* group = nullptr;
      // The first main key with sub categories takes over the sample group. Each later key gets a
      // group object of its own, so that a whole column can be shown or hidden at once.
      if (!firstGroupUsed) {
        group = _tglGroupSubTapSample.Get();
        firstGroupUsed = true;
      } else if (_tglGroupSubTapSample) {
        // A group of its own beside the first, starting from one model tab.
        engine::GameObject* go = engine::GameObject::Create("_tglGroupSubTap" + std::to_string(key));
        go->transform()->SetParent(_tglGroupSubTapSample->transform()->parent(), false);
        BuildTabSet(*go, {}, std::nullopt);
        group = go->AddComponent<ZiredToggle>();
        if (auto* model = auction_buy::NewTab(go->transform())) group->_ToggleControl.emplace_back(model->_tglTapType.Get());
      }
      if (!group) continue;
      // Groups start hidden; ActiveSubTap shows the one whose main tab goes on and hides it again
      // when that tab goes off.
      group->gameObject()->SetActive(false);
      group->transform()->SetAsLastSibling();
      _subTapGroups.emplace(key, group);
      _tglSubTaps[key];
    }
    ZiredToggle* group = _subTapGroups[key].Get();
    auto& tabs = _tglSubTaps[key];
    UIEntry_AuctionTapToggle* tab = nullptr;
    // The number of tabs so far is the index of the next one. A group starts with one control and
    // no tabs, so its first record adopts control 0; for the second, 1 is no longer below 1, and a
    // new copy is made and added to the controls.
    if (tabs.size() < group->_ToggleControl.size()) {
      if (auto* toggle = group->_ToggleControl[tabs.size()].Get())
        tab = toggle->GetComponentInParent<UIEntry_AuctionTapToggle>(true);
    } else {
      tab = auction_buy::NewTab(group->transform());
      if (tab) group->_ToggleControl.emplace_back(tab->_tglTapType.Get());
    }
    if (!tab) continue;
    // A copied tab does not yet belong to this group's ToggleGroup. Without the link, several sub
    // tabs could be on together.
    if (tab->_tglTapType)
      if (auto* tg = group->gameObject()->GetComponent<engine::ToggleGroup>()) tab->_tglTapType->SetGroup(tg);
    tab->gameObject()->SetName(runtime::Format("{0}+,{1}", {key, record->SUB_CATEGORY}));
    tab->Init(engine::AnyList{engine::Any(key), engine::Any(record), engine::Any(onSub)});
    tabs.emplace_back(tab);
  }
  // The main tabs down the screen's left edge, the shown tab's sub tabs in a
  // column beside them, left of the lists.
  if (mainRow) auction_buy::StackTabs(mainRow, {-565.0f, 270.0f}, {130.0f, 50.0f});
  // The columns are laid out again now that they hold their tabs; groups made in the loop above
  // have not been placed at all before this point.
  for (auto& [key, group] : _subTapGroups)
    if (group) auction_buy::StackSubTabs(group->transform());
}

// Prepares one opening of the tab. An optional first argument names an item to look up; without it
// the home tab is chosen. The filters go back to the full refine range and every grade.
void UIEntry_AuctionBuyList::Setup(const engine::AnyArgs& args_) {
  _findItemIdx = 0;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_findItemIdx);
  _editChangedBookmarkIdx = 0;
  // Must be cleared before the switch and the tab click below. With key 0 the switch's own event
  // loads nothing, and ActiveSubTap does not take the coming click for a repeat of the tab already
  // shown.
  _prevSubTapKey = 0;
  _prevSubTapOrder = 0;
  _curRefineFilterMinVal = 0;
  _curRefineFilterMaxVal = _filterRefineMaxVal;
  _curGradeFilterType = eGradeFilterType::ALL;
  _isUpSortPrice = false;
  if (_tglRegistedShowItem) _tglRegistedShowItem->SetIsOn(false);
  UpdateFilterOption();
  if (IsEditBookmark()) ResetEditBookmarkInfo();
  for (auto& [key, group] : _subTapGroups) auction_buy::SetActive(group.Get(), false);
  auction_buy::SetActive(_btnAllBuy.Get(), false);
  // Keeps the bookmarks as they are on opening, so that ClearData can tell whether the player
  // changed them. A copy that already holds entries is left alone.
  if (_prevBookMarkIdxs.empty())
    if (cAuctionData* model = auction_buy::Model()) _prevBookMarkIdxs = model->BookmarkIdxs();
  // A tab click starts the loading in both cases: directly on the home tab, or through
  // SelectTypeItem on the tab that holds the wanted item.
  if (_findItemIdx < 1) {
    if (const auto it = _tglMainTaps.find(kHomeKey); it != _tglMainTaps.end() && it->second)
      it->second->SetToggleClick(true);
  } else {
    SelectTypeItem(_findItemIdx);
  }
}

void UIEntry_AuctionBuyList::Hide() {
  // Closing the listings here also makes RecvFirstDetailPage drop a reply that is still on its
  // way, as it first checks that this list is active.
  auction_buy::SetActive(_detailItems.Get(), false);
  Arvelin::UIEntry::Hide();
}

// Ends a running item search. Only a press of the refresh button goes on to rebuild the current
// tab's list, and even then the category cache is used while it is fresh.
void UIEntry_AuctionBuyList::RefreshItemList(bool isOnClickBtnRefresh) {
  _findItemIdx = 0;
  if (isOnClickBtnRefresh) onClickSubTap(_prevSubTapKey, _prevSubTapOrder);
}

void UIEntry_AuctionBuyList::SelectTypeItem(int64_t itemIdx) {
  const int64_t category = UIPanel_AuctionMain::GetMainTapIndex(itemIdx);
  int64_t searched = itemIdx;
  // A bound item is looked up through the item it is connected to, while the tab is still chosen
  // by the category of the item that was passed in.
  if (const auto item = auction_buy::ItemOf(itemIdx); item && item->BOUND_TYPE == eItemBoundType::BOUND)
    searched = item->ITEM_CONNECT_INDEX;
  // Has to be set before the tab click: the click runs ActiveSubTap, which picks the sub tab from
  // it, and then UpdateItemList, which sends a search for this item instead of asking for a page.
  _findItemIdx = searched;
  if (const auto it = _tglMainTaps.find(AuctionMainKey(category)); it != _tglMainTaps.end() && it->second)
    it->second->SetToggleClick(true);
}

// Saves changed bookmarks and then empties the selection, timers, lists and caches. The saved form
// is the item indices joined by commas, such as "101,205", and an empty text when no bookmark is
// left.
void UIEntry_AuctionBuyList::ClearData(std::function<void(std::string)> save) {
  std::vector<int64_t> now;
  // An item bookmarked twice is kept once, at its first place. The result keeps the order of the
  // bookmarks.
  if (cAuctionData* model = auction_buy::Model())
    for (const auto& b : model->BookmarkIdxs())
      if (std::find(now.begin(), now.end(), b.itemIdx) == now.end()) now.push_back(b.itemIdx);
  std::vector<int64_t> before;
  for (const auto& b : _prevBookMarkIdxs) before.push_back(b.itemIdx);
  // Order counts in this comparison, so moving a bookmark is saved just like adding or removing
  // one. Nothing is saved when both lists match.
  if (now != before && save) {
    std::string text;
    for (size_t i = 0; i < now.size(); ++i) text += (i ? "," : "") + std::to_string(now[i]);
    save(std::move(text));
  }
  _buyItemDatas->clear();
  UpdateBtnAllBuyState();
  // The delayed finishes are cancelled and then run at once below, so the load marks are hidden
  // and no timer reaches the emptied lists later.
  _completeLater.Dispose();
  _completeBuyLater.Dispose();
  CompleteAddTypeItems();
  CompleteAddBuyItems();
  for (auto* list : {_mainItems.Get(), _bookmarkItems.Get(), _typeItems.Get(), _detailItems.Get()})
    if (list) list->Clear();
  // Emptied so that the next Setup takes a fresh copy of the bookmarks to compare with.
  _prevBookMarkIdxs.clear();
  _typeTapDatas.clear();
  _detaillDatas.clear();
}

// Takes the bookmarks now in the model as the unchanged state. Call it once they are loaded, or
// ClearData would count the loading itself as a change by the player.
void UIEntry_AuctionBuyList::KeepLoadedBookmarks() {
  if (cAuctionData* model = auction_buy::Model()) _prevBookMarkIdxs = model->BookmarkIdxs();
}

void UIEntry_AuctionBuyList::OnMainTap(int64_t key, bool on) {
  // A tap with no item search running resets the panel's search information. A tap made by
  // SelectTypeItem has _findItemIdx set, and the information stays.
  if (UIManager::HasOpenWindow<UIPanel_AuctionMain>() && _findItemIdx < 1)
    if (auto* panel = UIManager::GetWindow<UIPanel_AuctionMain>()) panel->UpdateSearchInfo(false);
  ActiveSubTap(key, on);
}

void UIEntry_AuctionBuyList::OnSubTap(int64_t key, int32_t order) {
  if (UIManager::HasOpenWindow<UIPanel_AuctionMain>() && _findItemIdx < 1)
    if (auto* panel = UIManager::GetWindow<UIPanel_AuctionMain>()) panel->UpdateSearchInfo(false);
  onClickSubTap(key, order);
}

// Reacts to a main tab going on or off. Going on shows its sub tabs and clicks one of them, which
// loads the list through OnSubTap; a tab without sub tabs loads its list here.
void UIEntry_AuctionBuyList::ActiveSubTap(int64_t subTapKey, bool isClick) {
  const auto group = _subTapGroups.find(subTapKey);
  if (!isClick) {
    if (group != _subTapGroups.end()) auction_buy::SetActive(group->second.Get(), false);
    return;
  }
  // A repeated on event for the tab already open is ignored, which spares a reload. Setup and a
  // switch to another tab change the remembered key and so let the next click through.
  if (subTapKey == _prevSubTapKey) return;
  _prevSubTapKey = subTapKey;
  auction_buy::SetActive(_detailItems.Get(), false);
  if (group != _subTapGroups.end() && !_tglSubTaps[subTapKey].empty()) {
    auction_buy::SetActive(group->second.Get(), true);
    auto& tabs = _tglSubTaps[subTapKey];
    size_t at = 0;
    if (_findItemIdx > 0) {
      const auto record = auction_buy::CategoryOf(UIPanel_AuctionMain::GetMainTapIndex(_findItemIdx));
      // Sub categories count from 1 and the tabs from 0: an item in sub category 3 opens tab 2. A
      // missing record or a sub category below 1 opens the first tab.
      at = record && record->SUB_CATEGORY >= 1 ? static_cast<size_t>(record->SUB_CATEGORY - 1) : 0;
    }
    if (at < tabs.size() && tabs[at]) tabs[at]->SetToggleClick(true);
    return;
  }
  if (subTapKey == kHomeKey) {
    if (IsEditBookmark()) {
      shopui::Label(_txtBookmarkEditBtnName.Get(), TableManager::GetLocalizeString("UI_AUCTION_BOOKMARK_EDITING_BUTTON"));
      for (auto& b : _btnBookmarkEdits) auction_buy::SetActive(b.Get(), false);
    }
    auction_buy::SetActive(_mainItems.Get(), true);
    auction_buy::SetActive(_typeItems.Get(), false);
  } else {
    auction_buy::SetActive(_mainItems.Get(), false);
    auction_buy::SetActive(_typeItems.Get(), true);
  }
  // Without sub tabs the order is taken as 1, so key 300 reads category 301. On the home tab the
  // order is not used.
  onClickSubTap(subTapKey, 1);
}

void UIEntry_AuctionBuyList::onClickSubTap(int64_t subTapKey, int32_t subTapOrder) {
  UpdateItemList(subTapKey, subTapOrder, _tglRegistedShowItem && _tglRegistedShowItem->isOn());
}

// Creates an empty entry when the category has none, unlike TapData, which only looks and gives
// null. Use this one where the entry is about to be filled.
UIEntry_AuctionBuyList::cTapData& UIEntry_AuctionBuyList::TapDataOf(int64_t categoryIndex) {
  return _typeTapDatas[categoryIndex];
}

const UIEntry_AuctionBuyList::cTapData* UIEntry_AuctionBuyList::TapData(int64_t categoryIndex) const {
  const auto it = _typeTapDatas.find(categoryIndex);
  return it == _typeTapDatas.end() ? nullptr : &it->second;
}

int8_t UIEntry_AuctionBuyList::RefineOption() const {
  // The range travels to the server as a single byte. When RefineRangeByte gives no value for the
  // range, 0 is sent.
  return NetPacket::RefineRangeByte(_curRefineFilterMinVal, _curRefineFilterMaxVal).value_or(int8_t{0});
}

bool UIEntry_AuctionBuyList::PassesGrade(const tbl::cItemBasicTable_Record& item) const {
  return PassesGrade(static_cast<int32_t>(item.ITEM_GRADE_TYPE));
}

bool UIEntry_AuctionBuyList::PassesGrade(int32_t grade) const {
  const auto bit = static_cast<int32_t>(DataManager::ConvertFilterGradeType(grade));
  // The grade passes when its whole flag is contained in the filter. With filter 6 a flag of 4
  // passes, since 4 & 6 is 4, while a flag of 8 gives 0 and is refused.
  return (bit & static_cast<int32_t>(_curGradeFilterType)) == bit;
}

// Builds the rows to draw from the cache: the stored order is walked, grade and `keep` filter it,
// and kinds on sale go before those that are not. Both halves keep the stored order, so prices can
// change without another sort.
template <class Keep>
std::vector<TypeRow> UIEntry_AuctionBuyList::OrderedTypeRows(cTapData& tap, Keep keep) const {
  std::vector<TypeRow> listed;
  std::vector<TypeRow> unlisted;
  // A kind new to the cache is not in the order yet: the walk finds fewer
  // kinds than the cache holds, and the order is made again.
  for (int walk = 0; walk < 2; ++walk) {
    listed.clear();
    unlisted.clear();
    int32_t found = 0;
    for (const auto& kind : tap.order) {
      const TypeRow* row = tap.list.Find(kind.itemIdx);
      // The order may still name a kind that was removed from the cache. It is passed over and not
      // counted, so removals alone do not cause a new order.
      if (!row) continue;
      ++found;
      if (!kind.hasItem || !PassesGrade(kind.grade) || !keep(*row)) continue;
      (row->itemPrice > 0 ? listed : unlisted).push_back(*row);
    }
    // With 5 kinds cached and only 4 of them in the order, found is 4, the order is rebuilt and
    // the second walk starts over with empty results. The count is taken before the filters, so
    // rows hidden by a filter do not trigger this.
    if (found == tap.list.Count()) break;
    auction_buy::RebuildTypeOrder(tap);
  }
  listed.insert(listed.end(), unlisted.begin(), unlisted.end());
  return listed;
}

// Gives -1 when a goes first, 1 when b does and 0 only for equal indices. Higher grade leads, then
// for equipment the higher main ability, then the higher item index.
int32_t UIEntry_AuctionBuyList::CompareDatas(const tbl::cItemBasicTable_Record& a, const tbl::cItemBasicTable_Record& b) {
  if (a.ITEM_GRADE_TYPE != b.ITEM_GRADE_TYPE) return a.ITEM_GRADE_TYPE > b.ITEM_GRADE_TYPE ? -1 : 1;
  if (a.ITEM_TYPE_01 == eItemType::EQUIP) {
    const auto ea = auction_buy::EquipOf(a.ITEM_INDEX);
    const auto eb = auction_buy::EquipOf(b.ITEM_INDEX);
    if (ea && eb && ea->MAIN_ABILITY_VALUE != eb->MAIN_ABILITY_VALUE)
      return ea->MAIN_ABILITY_VALUE > eb->MAIN_ABILITY_VALUE ? -1 : 1;
  }
  if (a.ITEM_INDEX != b.ITEM_INDEX) return a.ITEM_INDEX > b.ITEM_INDEX ? -1 : 1;
  return 0;
}

bool UIEntry_AuctionBuyList::CompareItemRecord(const TypeRow& a, const TypeRow& b) const {
  const bool listedA = a.itemPrice > 0;
  const bool listedB = b.itemPrice > 0;
  if (listedA != listedB) return listedA;
  const auto ia = auction_buy::ItemOf(a.itemIdx);
  const auto ib = auction_buy::ItemOf(b.itemIdx);
  // When either item record is missing neither row goes before the other, so a sort leaves their
  // order to its own tie rule.
  if (!ia || !ib) return false;
  return CompareDatas(*ia, *ib) < 0;
}

// Sorts rows in place by on-sale state, grade, main ability and index. It works on copies that
// carry their looked-up keys and writes the rows back at the end; a row without an item record is
// compared only by its on-sale state.
void UIEntry_AuctionBuyList::SortRows(std::vector<TypeRow>& rows) const {
  // The comparison looks each item up: once per row, not once per comparison.
  struct Keyed {
    TypeRow row;
    std::shared_ptr<tbl::cItemBasicTable_Record> item;
    int64_t mainAbility = 0;
    bool hasEquip = false;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(rows.size());
  for (const TypeRow& r : rows) {
    Keyed k{r, auction_buy::ItemOf(r.itemIdx)};
    if (k.item && k.item->ITEM_TYPE_01 == eItemType::EQUIP)
      if (const auto equip = auction_buy::EquipOf(r.itemIdx)) {
        k.hasEquip = true;
        k.mainAbility = equip->MAIN_ABILITY_VALUE;
      }
    keyed.push_back(std::move(k));
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    const bool listedA = a.row.itemPrice > 0;
    const bool listedB = b.row.itemPrice > 0;
    if (listedA != listedB) return listedA;
    if (!a.item || !b.item) return false;
    if (a.item->ITEM_GRADE_TYPE != b.item->ITEM_GRADE_TYPE) return a.item->ITEM_GRADE_TYPE > b.item->ITEM_GRADE_TYPE;
    if (a.item->ITEM_TYPE_01 == eItemType::EQUIP && a.hasEquip && b.hasEquip && a.mainAbility != b.mainAbility)
      return a.mainAbility > b.mainAbility;
    return a.item->ITEM_INDEX > b.item->ITEM_INDEX;
  });
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = keyed[i].row;
}

// Boxes one cell's arguments as row, open callback, arrow callback. The positions are a contract:
// RedrawTypeCell replaces position 0, and TypeRowArgList copies positions 1 and 2 to the other
// rows.
engine::AnyList UIEntry_AuctionBuyList::TypeRowArgs(const TypeRow& row) {
  engine::Ref<UIEntry_AuctionBuyList> self(this);
  std::function<void(int64_t)> open = [self](int64_t itemIdx) {
    if (self) self->UpdateDetailItemList(itemIdx);
  };
  std::function<void(bool)> arrow = [self](bool isTypeSlot) {
    if (self) self->ShowScrollArrow(isTypeSlot);
  };
  return engine::AnyList{engine::Any(row), engine::Any(std::move(open)), engine::Any(std::move(arrow))};
}

std::vector<engine::AnyList> UIEntry_AuctionBuyList::TypeRowArgList(const std::vector<TypeRow>& rows) {
  std::vector<engine::AnyList> args;
  // Must return before the first row is read below, as front() on an empty vector is undefined.
  if (rows.empty()) return args;
  // Every row shares the boxed callbacks of the first.
  args.reserve(rows.size());
  args.push_back(TypeRowArgs(rows.front()));
  for (size_t i = 1; i < rows.size(); ++i)
    args.push_back(engine::AnyList{engine::Any(rows[i]), args.front()[1], args.front()[2]});
  return args;
}

void UIEntry_AuctionBuyList::ShowTypeNotice() {
  auction_buy::SetActive(_txtTypeListNotice.Get(), true);
  if (auto* list = _typeItems.Get()) list->Clear();
}

// Replaces the whole list and hides the notice. The callback handed to the list leads to
// AddScrollTypeDatasFunc, which loads the next page or adds the kinds not on sale.
void UIEntry_AuctionBuyList::ShowTypeRows(const std::vector<TypeRow>& rows) {
  auction_buy::SetActive(_txtTypeListNotice.Get(), false);
  auto* list = _typeItems.Get();
  if (!list) return;
  std::vector<engine::AnyList> args = TypeRowArgList(rows);
  engine::Ref<UIEntry_AuctionBuyList> self(this);
  list->Clear();
  list->InitItemSetupArguments([self] {
    if (self) self->AddScrollTypeDatasFunc();
  }, std::move(args));
}

void UIEntry_AuctionBuyList::AppendTypeRows(const std::vector<TypeRow>& rows) {
  auto* list = _typeItems.Get();
  if (!list) return;
  list->AddItemArguments(TypeRowArgList(rows));
}

void UIEntry_AuctionBuyList::OpenListError() {
  engine::Ref<UIEntry_AuctionBuyList> self(this);
  // After the error dialog the load mark is cleared first, since AddScrollTypeDatasFunc refuses to
  // load while it is shown, and then the list of the tab open at that moment is built again.
  OpenAuctionListErrorDialog([self] {
    if (!self) return;
    self->CompleteAddTypeItems();
    self->UpdateItemList(self->_prevSubTapKey, self->_prevSubTapOrder,
                         self->_tglRegistedShowItem && self->_tglRegistedShowItem->isOn());
  });
}

// Decides how a tab's list is filled. The home tab sends its own two requests; any other category
// is drawn from the cache, searched for one item, or asked for from page 0. Every path that shows
// no rows puts up the notice.
void UIEntry_AuctionBuyList::UpdateItemList(int64_t subTapKey, int32_t subTapOrder, bool isRegistedShow) {
  if (subTapKey < 1) return;
  _selectedItemIndex = 0;
  if (subTapKey == kHomeKey) {
    if (_mainItems) _mainItems->Clear();
    if (_bookmarkItems) _bookmarkItems->Clear();
    engine::Ref<UIEntry_AuctionBuyList> self(this);
    UIPanel_AuctionMain::SendPkt_RecommendItems([self](const UIPanel_AuctionMain::RecommendReply& r) {
      if (self) self->RecvRecommend(r);
    });
    // The recommendations are asked for either way. Only the bookmark check is skipped when there
    // is nothing to check, and the bookmark list then shows its notice directly.
    if (cAuctionData* model = auction_buy::Model(); model && model->BookmarkIdxs().empty())
      UpdateBookMarkItemList();  // nothing to ask about: the notice
    else
      UIPanel_AuctionMain::SendPkt_RegistedBookmarkItemCheck([self] {
        if (self) self->UpdateBookMarkItemList();
      });
    _prevSubTapOrder = 0;
    _findItemIdx = 0;
    return;
  }
  _prevSubTapOrder = subTapOrder;
  _curTypeItemIdx = 0;
  const int64_t category = subTapKey + subTapOrder;
  auction_buy::SetActive(_mainItems.Get(), false);
  auction_buy::SetActive(_detailItems.Get(), false);
  auction_buy::SetActive(_typeItems.Get(), true);
  // Clears the load mark and the arrow left by the former category, so they do not stay over the
  // new one or block its scrolling.
  CompleteAddTypeItems();

  bool needsRequest = false;
  auto found = _typeTapDatas.find(category);
  // The cache holds only kinds that passed the grade filter when it was filled, so another grade
  // choice cannot reuse it and goes to the branch that fills it from the item table.
  if (found != _typeTapDatas.end() && found->second.filterGrade == _curGradeFilterType) {
    cTapData& tap = found->second;
    // A cached category is asked for again once its time has run out, or when the refine range
    // differs from the one it was loaded with: prices found for 0 to 10 do not hold for 5 to 10.
    needsRequest = tap.nextUpdateTime < runtime::DateTime::UtcNow() || tap.filterRefineMinVal != _curRefineFilterMinVal ||
                   tap.filterRefineMaxVal != _curRefineFilterMaxVal;
    // A fresh set names its category by its first item too, or the check
    // for an empty category below would take it for one.
    if (tap.list.Count() > 0) _curTypeItemIdx = tap.list.begin()->key;
  } else {
    const auto* items = TableManager::customAuctionTapItemRecords().Find(category);
    if (!items) {
      ShowTypeNotice();
      return;
    }
    cTapData& tap = TapDataOf(category);
    tap.list.Clear();
    for (const auto& item : *items) {
      // Only items whose own tab index is this category are taken; the record list may name
      // others, and those belong under another tab.
      if (!item || UIPanel_AuctionMain::GetMainTapIndex(item->ITEM_INDEX) != category) continue;
      // Set before the grade test on purpose: it says that the category has items at all. If the
      // filter then refuses every one, the server is still asked, whereas an empty category ends
      // in the notice below.
      _curTypeItemIdx = item->ITEM_INDEX;
      // Kinds enter with price 0 and count 0, meaning not on sale, until a server page fills in
      // real values.
      if (PassesGrade(*item)) tap.list.Set(item->ITEM_INDEX, TypeRow(item->ITEM_INDEX, 0, 0));
    }
    needsRequest = true;
  }
  cTapData& tap = TapDataOf(category);
  // The filters are remembered with the cache as those it now stands for; the comparison at the
  // next visit and UpdateDetailItemList read them.
  tap.filterRefineMinVal = _curRefineFilterMinVal;
  tap.filterRefineMaxVal = _curRefineFilterMaxVal;
  tap.filterGrade = _curGradeFilterType;

  engine::Ref<UIEntry_AuctionBuyList> self(this);
  // A search asks for the one item and shows only its row, so no page is requested. _findItemIdx
  // stays set until the reply is handled, which also keeps scrolling from loading pages meanwhile.
  if (_findItemIdx > 0) {
    UIPanel_AuctionMain::SendPkt_FindTypeItem(_findItemIdx, category, [self](const UIPanel_AuctionMain::FindTypeReply& r) {
      if (self) self->RecvFindTypeItem(r);
    });
    return;
  }
  if (_curTypeItemIdx < 1) {
    _findItemIdx = 0;
    ShowTypeNotice();
    return;
  }
  if (needsRequest) {
    // The tab is noted at this point and copied into the request, so the first page is stored
    // under the tab it was asked for even if another tab has been opened since.
    _requestKey = subTapKey;
    _requestOrder = subTapOrder;
    auction_buy::SetActive(_imgTypeItemLoadAnim.Get(), true);
    if (_typeItems) _typeItems->Clear();
    tap.curPage = 0;
    RequestTypePage(0, true);
    return;
  }
  if (tap.list.Count() == 0) {
    ShowTypeNotice();
    _findItemIdx = 0;
    return;
  }
  // While pages are still missing, kinds not on sale are held back. With 40 of 60 received only
  // the 40 are drawn, so that the next page can follow them; once everything is in, the unsold
  // kinds are shown too, unless the switch hides them.
  const bool partial = tap.haveDataCnt < tap.registedTotalDataCnt;
  ShowTypeRows(OrderedTypeRows(tap, [&](const TypeRow& row) {
    const bool listed = row.itemPrice >= 1;
    return partial ? listed : (!isRegistedShow || listed);
  }));
  _findItemIdx = 0;
}

// Asks for one page with the current filters. The category, the noted tab and the page kind are
// captured when the request is sent, because the fields may have changed by the time the reply
// arrives.
void UIEntry_AuctionBuyList::RequestTypePage(int32_t page, bool firstPage) {
  const int64_t category = _prevSubTapKey + _prevSubTapOrder;
  engine::Ref<UIEntry_AuctionBuyList> self(this);
  UIPanel_AuctionMain::SendPkt_RegistedTypeItems(
      page, category, _curTypeItemIdx, RefineOption(), static_cast<int32_t>(_curGradeFilterType),
      [self, firstPage, key = _requestKey, order = _requestOrder, category](const UIPanel_AuctionMain::TypeListReply& r) {
        if (!self) return;
        if (firstPage)
          self->RecvFirstTypePage(key, order, r);
        else
          self->RecvTypePage(category, r);
      },
      [self] {
        if (self) self->CompleteAddTypeItems();
      });
}

void UIEntry_AuctionBuyList::RecvFirstTypePage(int64_t key, int32_t order,
                                              const NetPacket::C2AU::sNetRecv_AuctionRepresentListT& reply) {
  // Handled before the cache is touched, so a failed reply neither changes the counts nor gives
  // the category a new update time.
  if (reply.ResultType == eNetResultType::FAIL_DB) {
    ShowTypeNotice();
    OpenListError();
    return;
  }
  cTapData& tap = TapDataOf(key + order);
  // Page 0 has arrived, so curPage becomes 1, the number of the next page to ask for. The received
  // count starts over, and ModifyTypeItemDatas adds to it.
  tap.curPage += 1;
  tap.haveDataCnt = 0;
  tap.registedTotalDataCnt = reply.ListCount;
  tap.nextUpdateTime = runtime::DateTime::UtcNow().AddSeconds(_listUpdateTimeInterval);
  CompleteAddTypeItems();
  const auto& entries = reply.ItemList.Items();
  if (_curRefineFilterMinVal > 0 || _curRefineFilterMaxVal < _filterRefineMaxVal) {
    // A narrowed refine range is shown as the server lists it, not merged.
    if (entries.empty()) {
      ShowTypeNotice();
      return;
    }
    std::vector<TypeRow> rows;
    for (const auto& e : entries)
      if (e) rows.push_back(auction_buy::FromRepresent(*e));
    ShowTypeRows(rows);
    return;
  }
  if (!entries.empty()) {
    ShowTypeRows(ModifyTypeItemDatas(key, order, entries));
    _findItemIdx = 0;
    return;
  }
  // The server has nothing on sale, so remaining prices are set back to 0. The kinds stay in the
  // cache and are still listed as not on sale, unless the on-sale-only switch is on.
  for (auto& e : tap.list)
    if (e.value.itemPrice > 0) e.value = TypeRow(e.key, 0, 0);
  _findItemIdx = 0;
  const bool registedOnly = _tglRegistedShowItem && _tglRegistedShowItem->isOn();
  const std::vector<TypeRow> rows =
      OrderedTypeRows(tap, [registedOnly](const TypeRow& row) { return !registedOnly || row.itemPrice >= 1; });
  if (rows.empty()) {
    ShowTypeNotice();
    return;
  }
  ShowTypeRows(rows);
}

// Merges one page into the category's cache and gives the rows that may be shown for it. An entry
// replaces the cached row of the same item, so a kind sent twice appears once, while haveDataCnt
// counts every entry received.
std::vector<TypeRow> UIEntry_AuctionBuyList::ModifyTypeItemDatas(
    int64_t tapKey, int64_t subTapOrder, std::span<const std::shared_ptr<NetPacket::sNetAuctionRepresentT>> datas) {
  cTapData& tap = TapDataOf(tapKey + subTapOrder);
  tap.haveDataCnt += static_cast<int32_t>(datas.size());
  for (const auto& d : datas)
    if (d) tap.list.Set(d->ItemIdx, auction_buy::FromRepresent(*d));
  const bool registedOnly = _tglRegistedShowItem && _tglRegistedShowItem->isOn();
  const int64_t only = _findItemIdx;
  std::vector<TypeRow> rows = OrderedTypeRows(tap, [registedOnly, only](const TypeRow& row) {
    // During a search only the wanted item passes. Otherwise every kind does, or only those with a
    // price of 1 or more when the switch is on.
    return (only <= 0 || row.itemIdx == only) && (!registedOnly || row.itemPrice >= 1);
  });
  const size_t keep =
      AuctionTypePageCut(auction_buy::SystemInt("AUCTION_PAGE_COUNT"), tap.registedTotalDataCnt, tap.haveDataCnt,
                         rows.size(), static_cast<size_t>(tap.list.Count()));
  // The cut must not be larger than rows.size(), or resize would add blank rows at the end instead
  // of cutting.
  rows.resize(keep);
  return rows;
}

void UIEntry_AuctionBuyList::AddScrollTypeDatasFunc() {
  const int64_t category = _prevSubTapKey + _prevSubTapOrder;
  const auto found = _typeTapDatas.find(category);
  // Three cases load nothing: a page is already on its way, which the visible load mark shows; a
  // search for one item is running; or the category has not been cached yet.
  if (auction_buy::Shown(_imgTypeItemLoadAnim.Get()) || _findItemIdx > 0 || found == _typeTapDatas.end()) return;
  cTapData& tap = found->second;
  auto* list = _typeItems.Get();
  if (!list) return;
  if (tap.haveDataCnt < tap.registedTotalDataCnt) {
    // A list of a single row asks for no further page. RecvFindTypeItem leaves such a list, and
    // more kinds would otherwise be added under the one item that was searched for.
    if (list->totalCount == 1) return;
    auction_buy::SetActive(_imgTypeItemLoadAnim.Get(), true);
    RequestTypePage(tap.curPage, false);
    return;
  }
  const bool registedOnly = _tglRegistedShowItem && _tglRegistedShowItem->isOn();
  // With every page received, the kinds not on sale are added below. If 12 of 30 cached kinds are
  // on sale, the 12 are followed by the other 18. With the switch on, or when nothing is left
  // over, nothing is added.
  if (tap.registedTotalDataCnt >= tap.list.Count() || registedOnly) return;
  // Once the list holds as many rows as the cache, the unsold kinds are already in it; without
  // this test each scroll to the end would add them again.
  if (list->totalCount >= tap.list.Count()) return;
  const int64_t only = _findItemIdx;
  AppendTypeRows(OrderedTypeRows(
      tap, [only](const TypeRow& row) { return row.itemPrice <= 0 && (only <= 0 || row.itemIdx == only); }));
  CompleteAddTypeItemsLater();
}

void UIEntry_AuctionBuyList::RecvTypePage(int64_t category, const NetPacket::C2AU::sNetRecv_AuctionRepresentListT& reply) {
  if (reply.ResultType == eNetResultType::FAIL_DB) {
    OpenListError();
    return;
  }
  cTapData& tap = TapDataOf(category);
  tap.curPage += 1;
  tap.registedTotalDataCnt = reply.ListCount;
  const auto& entries = reply.ItemList.Items();
  // Splits the category back into the two parts the merge expects: 203 becomes 200 and 3.
  const int64_t key = AuctionMainKey(category);
  // Called for its merge alone; the rows it returns are dropped. Only this page's entries are
  // appended, so the rows already on screen keep their places.
  ModifyTypeItemDatas(key, category - key, entries);
  std::vector<TypeRow> rows;
  for (const auto& e : entries)
    if (e) rows.push_back(auction_buy::FromRepresent(*e));
  AppendTypeRows(rows);
  CompleteAddTypeItemsLater();
}

void UIEntry_AuctionBuyList::RecvFindTypeItem(const NetPacket::C2AU::sNetRecv_AuctionRepresentListByItemIdxT& reply) {
  // A reply that comes after the player has left the type list is dropped, as drawing it would
  // change a list that is no longer shown.
  if (!auction_buy::Shown(_typeItems.Get())) return;
  MyDebug::LogNet(runtime::Format("SendPkt_FindTypeItem // Result : {0}", {EnumNameeNetResultType(reply.ResultType)}));
  if (reply.ResultType != eNetResultType::SUCCESS) {
    _findItemIdx = 0;
    if (reply.ResultType == eNetResultType::FAIL_DB) {
      ShowTypeNotice();
      OpenListError();
    }
    return;
  }
  cTapData& tap = TapDataOf(_prevSubTapKey + _prevSubTapOrder);
  TypeRow shown;
  if (reply.Item && reply.Item->ItemIdx >= 1) {
    shown = auction_buy::FromRepresent(*reply.Item);
    // The row is stored under the searched index. That is why _findItemIdx may be cleared only at
    // the end of this method.
    tap.list.Set(_findItemIdx, shown);
  } else if (const auto* cached = tap.list.Find(_findItemIdx)) {
    // Nothing on sale for the item: the cached row, with its price of 0, is shown so that the
    // player still sees the kind.
    shown = *cached;
  }
  ShowTypeRows({shown});
  _findItemIdx = 0;
}

// Ends a load in the type list. The load mark hidden here is also the busy sign
// AddScrollTypeDatasFunc tests, so a path that shows the mark must end here or scrolling stays
// blocked.
void UIEntry_AuctionBuyList::CompleteAddTypeItems() {
  auction_buy::SetActive(_objTypeScrollArrow.Get(), false);
  auction_buy::SetActive(_imgTypeItemLoadAnim.Get(), false);
  if (auto* list = _typeItems.Get()) list->CompleteAddItem();
}

void UIEntry_AuctionBuyList::CompleteAddTypeItemsLater() {
  engine::Ref<UIEntry_AuctionBuyList> self(this);
  // A timer still waiting is dropped first, so that only the newest page's finish runs. The delay
  // counts in unscaled time and therefore does not depend on the game's time scale.
  _completeLater.Dispose();
  _completeLater = rx::MainThreadScheduler::Instance().Schedule(0.3f, rx::TimeKind::Unscaled, [self] {
    if (self) self->CompleteAddTypeItems();
  });
}

void UIEntry_AuctionBuyList::ShowScrollArrow(bool isTypeSlot) {
  if (!isTypeSlot) return;
  auto* list = _typeItems.Get();
  const auto found = _typeTapDatas.find(_prevSubTapKey + _prevSubTapOrder);
  if (!list || found == _typeTapDatas.end()) return;
  const bool registedOnly = _tglRegistedShowItem && _tglRegistedShowItem->isOn();
  // More rows are to come when the list is shorter than its goal: the server's total with the
  // switch on, otherwise every cached kind. With 10 rows shown and 30 cached, the arrow appears
  // from position 0.9 on.
  const bool more = registedOnly ? list->totalCount < found->second.registedTotalDataCnt
                                 : list->totalCount < found->second.list.Count();
  // The list counts 0 at its first cell and 1 at its end.
  auction_buy::SetActive(_objTypeScrollArrow.Get(), list->verticalNormalizedPosition() >= 0.9f && more);
}

void UIEntry_AuctionBuyList::OnRefreshFilterOption(int32_t refineMinVal, int32_t refineMaxVal, eGradeFilterType gradeType) {
  _curRefineFilterMinVal = refineMinVal;
  _curRefineFilterMaxVal = refineMaxVal;
  _curGradeFilterType = gradeType;
  UpdateFilterOption();
  UpdateItemList(_prevSubTapKey, _prevSubTapOrder, _tglRegistedShowItem && _tglRegistedShowItem->isOn());
}

void UIEntry_AuctionBuyList::UpdateFilterOption() {
  static constexpr std::string_view kGrades[] = {"NORMAL", "MAGIC", "RARE", "EPIC", "LEGENDARY", "MYTHIC"};
  std::string text = AuctionRefineRangeText(_curRefineFilterMinVal, _curRefineFilterMaxVal) + ", ";
  for (size_t i = 0; i < std::size(kGrades); ++i) {
    if (i) text += ",";
    const std::string name = TableManager::GetLocalizeString("ITEM_GRADE_" + std::string(kGrades[i]));
    text += TableManager::GetLocalizeString("COLOR_" + std::string(kGrades[i]), {name});
  }
  shopui::Label(_txtFilterOption.Get(), std::move(text));
}

// --- The listings of an item ------------------------------------------------------------------------------

const UIEntry_AuctionBuyList::cDetailData* UIEntry_AuctionBuyList::DetailData(int64_t itemIdx) const {
  const auto it = _detaillDatas.find(itemIdx);
  return it == _detaillDatas.end() ? nullptr : &it->second;
}

bool UIEntry_AuctionBuyList::IsShowDetailList() const {
  const auto* list = _detailItems.Get();
  return list && list->gameObject()->activeSelf();
}

// Orders listings for display. Items that do not stack go by refine, highest first in both
// directions, and then by price; only the price part turns with the sort button.
bool UIEntry_AuctionBuyList::CompareItemRecord(const Listing& a, const Listing& b) const {
  const auto item = auction_buy::ItemOf(a.itemIdx);
  if (item && item->MAXSTACK_COUNT == 1) {
    if (a.itemRefine != b.itemRefine) return a.itemRefine > b.itemRefine;
    return _isUpSortPrice ? a.itemPrice > b.itemPrice : a.itemPrice < b.itemPrice;
  }
  // Stackable goods compare by price per piece: 300 for 10 is 30 each and goes before 100 for 2 at
  // 50 each when the order is cheapest first. An item without a record is compared this way too.
  const float ua = static_cast<float>(a.itemPrice) / static_cast<float>(a.itemCnt);
  const float ub = static_cast<float>(b.itemPrice) / static_cast<float>(b.itemCnt);
  return _isUpSortPrice ? ua > ub : ua < ub;
}

bool UIEntry_AuctionBuyList::CompareItemRecord(const NetPacket::sNetAuctionSimpleT& a, const NetPacket::sNetAuctionSimpleT& b) {
  const auto item = auction_buy::ItemOf(a.ItemIdx);
  if (!item) return false;
  if (item->MAXSTACK_COUNT == 1) {
    if (a.Refine != b.Refine) return a.Refine < b.Refine;
    return a.Price < b.Price;
  }
  return static_cast<float>(a.Price) / static_cast<float>(a.Stack) < static_cast<float>(b.Price) / static_cast<float>(b.Stack);
}

void UIEntry_AuctionBuyList::SortListings(std::vector<Listing>& listings) const {
  std::stable_sort(listings.begin(), listings.end(), [this](const Listing& a, const Listing& b) { return CompareItemRecord(a, b); });
}

// Boxes a listing cell's arguments as slot number, listing, selected mark, arrow callback and
// select callback. Other methods write into these places by number: UpdateBuyItemDatas into 2, and
// the purchase handling into 0.
engine::AnyList UIEntry_AuctionBuyList::ListingRowArgs(int32_t slotIdx, const Listing& listing) {
  engine::Ref<UIEntry_AuctionBuyList> self(this);
  std::function<void(bool)> arrow = [self](bool isTypeSlot) {
    if (self) self->ShowScrollArrow(isTypeSlot);
  };
  UISlot_AuctionBuyItem::SelectFunc select = [self](bool on, int32_t idx, const Listing& l) {
    // Gives false when the tab is gone, the same answer as for a selection over the limit.
    return self && self->UpdateBuyItemDatas(on, idx, l);
  };
  return engine::AnyList{engine::Any(slotIdx), engine::Any(listing), engine::Any(_buyItemDatas->count(listing.slotUid) > 0),
                         engine::Any(std::move(arrow)), engine::Any(std::move(select))};
}

std::vector<engine::AnyList> UIEntry_AuctionBuyList::ListingRows(const std::vector<Listing>& listings) {
  std::vector<engine::AnyList> rows;
  rows.reserve(listings.size());
  for (size_t i = 0; i < listings.size(); ++i) rows.push_back(ListingRowArgs(static_cast<int32_t>(i), listings[i]));
  return rows;
}

void UIEntry_AuctionBuyList::ShowDetailNotice() {
  auction_buy::SetActive(_txtDetailListNotice.Get(), true);
  if (auto* list = _detailItems.Get()) list->Clear();
}

void UIEntry_AuctionBuyList::UpdateDetailItemList(int64_t itemIdx) {
  _selectedItemIndex = itemIdx;
  _isUpSortPrice = false;
  if (auto* arrow = _rtSortDir.Get()) arrow->transform()->SetLocalEulerAngles({180.0f, 0.0f, 0.0f});
  // A selection belongs to one opening of an item's listings. The map is emptied in place, not
  // replaced, because it is handed to the purchase popup by its pointer.
  _buyItemDatas->clear();
  UpdateBtnAllBuyState();
  const auto item = auction_buy::ItemOf(itemIdx);
  // An unknown item leaves the lists as they are. The selection has already been cleared by then.
  if (!item) return;
  if (item->ITEM_TYPE_01 == eItemType::EQUIP) {
    shopui::Label(_txtBuyFilterOption.Get(), AuctionRefineRangeText(_curRefineFilterMinVal, _curRefineFilterMaxVal));
    shopui::Label(_txtItemUnitInfo.Get(), TableManager::GetLocalizeString("UI_AUCTION_ENCHANT_INFO"));
  } else {
    shopui::Label(_txtBuyFilterOption.Get(), std::string());
    shopui::Label(_txtItemUnitInfo.Get(), TableManager::GetLocalizeString("UI_AUCTION_UNIT_PRICE"));
  }
  auction_parts::CloseIfShown("UIPopup_ItemTooltip_New");
  auction_buy::SetActive(_mainItems.Get(), false);
  auction_buy::SetActive(_typeItems.Get(), false);
  auction_buy::SetActive(_detailItems.Get(), true);
  auction_buy::SetActive(_txtDetailListNotice.Get(), false);
  _curTypeItemIdx = itemIdx;
  const int64_t category = _prevSubTapKey + _prevSubTapOrder;
  bool sameRefine = false;
  if (const auto tap = _typeTapDatas.find(category); tap != _typeTapDatas.end()) {
    // Compared before the next lines overwrite the stored range; afterwards both sides would be
    // equal and old listings would pass as matching a new range.
    sameRefine = tap->second.filterRefineMinVal == _curRefineFilterMinVal && tap->second.filterRefineMaxVal == _curRefineFilterMaxVal;
    tap->second.filterRefineMinVal = _curRefineFilterMinVal;
    tap->second.filterRefineMaxVal = _curRefineFilterMaxVal;
    tap->second.filterGrade = _curGradeFilterType;
  }
  const runtime::DateTime now = runtime::DateTime::UtcNow();
  cDetailData& detail = _detaillDatas[itemIdx];
  // Listings are reused only while their time has not run out and the refine range is unchanged.
  // Otherwise page 0 is asked for and the list stays empty with its load mark on.
  if (detail.nextUpdateTime > now && sameRefine) {
    std::vector<Listing> shown;
    const int64_t nowUnix = now.ToUnixSeconds();
    // Cached listings can expire before the cache does, so each is tested against the clock again,
    // and against the refine range with both ends included.
    for (const auto& e : detail.list)
      if (e.value.expireUnixTime >= nowUnix && e.value.itemRefine >= _curRefineFilterMinVal &&
          e.value.itemRefine <= _curRefineFilterMaxVal)
        shown.push_back(e.value);
    if (shown.empty()) {
      ShowDetailNotice();
      return;
    }
    SortListings(shown);
    engine::Ref<UIEntry_AuctionBuyList> self(this);
    if (auto* list = _detailItems.Get())
      list->InitItemSetupArguments([self, itemIdx] {
        if (self) self->AddScrollDetailItemDatas(itemIdx);
      }, ListingRows(shown));
    return;
  }
  auction_buy::SetActive(_imgDetailItemLoadAnim.Get(), true);
  if (auto* list = _detailItems.Get()) list->Clear();
  detail.curPage = 0;
  engine::Ref<UIEntry_AuctionBuyList> self(this);
  UIPanel_AuctionMain::SendPkt_RegistedDetailItems(0, itemIdx, eNetAuctionListType::ITEM_IDX, category, RefineOption(),
                                                   static_cast<int32_t>(_curGradeFilterType),
                                                   [self, itemIdx](const UIPanel_AuctionMain::DetailListReply& r) {
                                                     if (self) self->RecvFirstDetailPage(itemIdx, r);
                                                   },
                                                   [self] {
                                                     if (self) self->CompleteAddBuyItems();
                                                   });
}

void UIEntry_AuctionBuyList::RecvFirstDetailPage(int64_t itemIdx, const NetPacket::C2AU::sNetRecv_AuctionListT& reply) {
  // The player may have gone back before the reply arrived. It is then dropped with the cache
  // unchanged, and the next opening asks again.
  if (!IsShowDetailList()) return;
  cDetailData& detail = _detaillDatas[itemIdx];
  detail.curPage += 1;
  detail.haveDataCnt = 0;
  detail.registedTotalDataCnt = reply.ListCount;
  detail.nextUpdateTime = runtime::DateTime::UtcNow().AddSeconds(_listUpdateTimeInterval);
  // A first page starts the set over, so listings sold or withdrawn since the last load do not
  // remain beside the new ones.
  detail.list.Clear();
  CompleteAddBuyItems();
  std::vector<std::shared_ptr<NetPacket::sNetAuctionSimpleT>> goods;
  for (const auto& g : reply.GoodsList.Items())
    if (g) goods.push_back(g);
  if (goods.empty()) {
    auction_buy::SetActive(_txtDetailListNotice.Get(), true);
    const int64_t category = _prevSubTapKey + _prevSubTapOrder;
    // With no listing left, the kind is taken out of the category's cache and its row out of the
    // type list, so that going back does not offer it again.
    if (auto tap = _typeTapDatas.find(category); tap != _typeTapDatas.end()) tap->second.list.Remove(itemIdx);
    if (auto* types = _typeItems.Get()) {
      auto& rows = types->ItemSetupArgList();
      for (size_t i = 0; i < rows.size(); ++i) {
        TypeRow d;
        if (!rows[i].empty() && rows[i][0].TryGet(d) && d.itemIdx == itemIdx) {
          types->RemoveArgument(static_cast<int>(i));
          // Leaves the loop right after the removal, since the row positions have shifted and the
          // item has only this one row to take out.
          break;
        }
      }
      types->RefreshCells();
    }
    if (auto* list = _detailItems.Get()) list->Clear();
    return;
  }
  std::stable_sort(goods.begin(), goods.end(), [](const auto& a, const auto& b) { return CompareItemRecord(*a, *b); });
  const std::vector<Listing> merged = AddDetailItemDatas(itemIdx, goods);
  engine::Ref<UIEntry_AuctionBuyList> self(this);
  if (auto* list = _detailItems.Get())
    list->InitItemSetupArguments([self, itemIdx] {
      if (self) self->AddScrollDetailItemDatas(itemIdx);
    }, ListingRows(merged));
}

// Adds a page to the item's cache and gives back the whole sorted set. Listings are keyed by their
// auction id, so one that slips onto a second page is kept once, though haveDataCnt counts it
// twice.
std::vector<UIEntry_AuctionBuyList::Listing> UIEntry_AuctionBuyList::AddDetailItemDatas(
    int64_t itemIdx, std::span<const std::shared_ptr<NetPacket::sNetAuctionSimpleT>> datas) {
  cDetailData& detail = _detaillDatas[itemIdx];
  detail.haveDataCnt += static_cast<int32_t>(datas.size());
  for (const auto& d : datas)
    if (d) detail.list.Set(d->AuctionUid, Listing(*d));
  std::vector<Listing> all;
  for (const auto& e : detail.list) all.push_back(e.value);
  SortListings(all);
  return all;
}

void UIEntry_AuctionBuyList::AddScrollDetailItemDatas(int64_t itemIdx) {
  if (auction_buy::Shown(_imgDetailItemLoadAnim.Get())) return;
  const auto found = _detaillDatas.find(itemIdx);
  // Stops when as many listings have been received as the server reports, so reaching the end of a
  // complete list sends nothing.
  if (found == _detaillDatas.end() || found->second.haveDataCnt >= found->second.registedTotalDataCnt) return;
  auction_buy::SetActive(_imgDetailItemLoadAnim.Get(), true);
  engine::Ref<UIEntry_AuctionBuyList> self(this);
  UIPanel_AuctionMain::SendPkt_RegistedDetailItems(found->second.curPage, itemIdx, eNetAuctionListType::ITEM_IDX,
                                                   _prevSubTapKey + _prevSubTapOrder, RefineOption(),
                                                   static_cast<int32_t>(_curGradeFilterType),
                                                   [self, itemIdx](const UIPanel_AuctionMain::DetailListReply& r) {
                                                     if (self) self->RecvDetailPage(itemIdx, r);
                                                   },
                                                   [self] {
                                                     if (self) self->CompleteAddBuyItems();
                                                   });
}

void UIEntry_AuctionBuyList::RecvDetailPage(int64_t itemIdx, const NetPacket::C2AU::sNetRecv_AuctionListT& reply) {
  cDetailData& detail = _detaillDatas[itemIdx];
  detail.curPage += 1;
  detail.registedTotalDataCnt = reply.ListCount;
  const auto& goods = reply.GoodsList.Items();
  // The merged and sorted result is not used here. The new rows go to the end in the order they
  // came, so that rows under the player's finger do not jump; the sort button puts the whole set
  // in order.
  AddDetailItemDatas(itemIdx, goods);
  if (auto* list = _detailItems.Get()) {
    std::vector<engine::AnyList> rows;
    // Slot numbers go on from the rows already there: after 20 rows, numbered 0 to 19, the first
    // new one gets 20. A number that did not match its place would mark the wrong row when
    // selected.
    int32_t at = static_cast<int32_t>(list->ItemSetupArgList().size());
    for (const auto& g : goods)
      if (g) rows.push_back(ListingRowArgs(at++, Listing(*g)));
    list->AddItemArguments(rows);
  }
  engine::Ref<UIEntry_AuctionBuyList> self(this);
  _completeBuyLater.Dispose();
  _completeBuyLater = rx::MainThreadScheduler::Instance().Schedule(0.3f, rx::TimeKind::Unscaled, [self] {
    if (self) self->CompleteAddBuyItems();
  });
}

void UIEntry_AuctionBuyList::CompleteAddBuyItems() {
  auction_buy::SetActive(_objDetailScrollArrow.Get(), false);
  auction_buy::SetActive(_imgDetailItemLoadAnim.Get(), false);
  if (auto* list = _detailItems.Get()) list->CompleteAddItem();
}

void UIEntry_AuctionBuyList::OnRefreshDetailFilterOption(int32_t refineMinVal, int32_t refineMaxVal, eGradeFilterType gradeType) {
  _curRefineFilterMinVal = refineMinVal;
  _curRefineFilterMaxVal = refineMaxVal;
  _curGradeFilterType = gradeType;
  UpdateFilterOption();
  // _curTypeItemIdx holds the item whose listings are open, set when they were opened, so the same
  // item is loaded again with the new range.
  UpdateDetailItemList(_curTypeItemIdx);
}

void UIEntry_AuctionBuyList::OnSortDir() {
  _isUpSortPrice = !_isUpSortPrice;
  if (auto* arrow = _rtSortDir.Get())
    arrow->transform()->SetLocalEulerAngles({_isUpSortPrice ? 0.0f : 180.0f, 0.0f, 0.0f});
  const auto found = _detaillDatas.find(_selectedItemIndex);
  auto* list = _detailItems.Get();
  if (found == _detaillDatas.end() || !list) return;
  std::vector<Listing> all;
  // Sorts what is cached and asks the server for nothing. The rows are boxed anew, which gives
  // them slot numbers for the new order and selected marks taken from the current selection.
  for (const auto& e : found->second.list) all.push_back(e.value);
  SortListings(all);
  list->RefreshItemSetupArguments(ListingRows(all));
}

// Shows the type list as it was left; it is not reloaded. Finishing the listing load also clears
// its mark, which would otherwise block paging in the next item.
void UIEntry_AuctionBuyList::OnPrevList() {
  auction_buy::SetActive(_mainItems.Get(), false);
  auction_buy::SetActive(_detailItems.Get(), false);
  auction_buy::SetActive(_typeItems.Get(), true);
  CompleteAddBuyItems();
  auction_parts::CloseIfShown("UIPopup_ItemTooltip_New");
}

// Records or drops a listing in the selection and tells whether the selection is within the limit.
// A repeated select or unselect changes nothing but still gets the current answer.
bool UIEntry_AuctionBuyList::UpdateBuyItemDatas(bool isSelect, int32_t slotIdx, const Listing& data) {
  auto* list = _detailItems.Get();
  auto mark = [&](bool on) {
    if (!list || slotIdx < 0 || static_cast<size_t>(slotIdx) >= list->ItemSetupArgList().size()) return;
    auto& row = list->ItemSetupArgList()[static_cast<size_t>(slotIdx)];
    // The mark is kept in the row's arguments as well as in the selection, so a cell drawn again
    // from them shows the right state. A slot number outside the list is ignored.
    if (row.size() > 2) row[2] = engine::Any(on);
  };
  if (isSelect && !_buyItemDatas->count(data.slotUid)) {
    mark(true);
    _buyItemDatas->emplace(data.slotUid, data);
  } else if (!isSelect && _buyItemDatas->count(data.slotUid)) {
    mark(false);
    _buyItemDatas->erase(data.slotUid);
  }
  return UpdateBtnAllBuyState();
}

// Keeps the buy button and its count in step with the selection; call it after each change of the
// map. With a limit of 10, the eleventh listing gives false although it is already in the map.
bool UIEntry_AuctionBuyList::UpdateBtnAllBuyState() {
  const size_t n = _buyItemDatas->size();
  const int32_t most = auction_buy::SystemInt("AUCTION_SELECT_ITEM_MAX_COUNT");
  if (auto* b = _btnAllBuy.Get()) {
    b->SetIsDisabledState(n == 0);
    b->gameObject()->SetActive(n > 0);
  }
  shopui::Label(_txtAllBuyName.Get(), TableManager::GetLocalizeString("UI_AUCTION_BUTTON_BUY_SELECT_ITEM",
                                                                      {static_cast<int64_t>(n), most}));
  return static_cast<int64_t>(n) <= most;
}

void UIEntry_AuctionBuyList::OnAllBuy() {
  if (_buyItemDatas->empty() || (_btnAllBuy && _btnAllBuy->IsDisabledState())) {
    Utils::OpenMsg("MSG_AUCTION_NO_SELECT_ITEM");
    return;
  }
  // The size before the popup opens is kept so that the answer can tell a plain cancel from one
  // after some listings have already left the selection.
  _multiBuyCount = _buyItemDatas->size();
  engine::Ref<UIEntry_AuctionBuyList> self(this);
  MultiBuyResult done = [self](bool isCancel, int64_t itemIdx) {
    if (!self) return;
    // Cancelled with nothing changed: the list and the selection stay as they are. If the size has
    // changed, the listings are drawn again even after a cancel.
    if (isCancel && self->_buyItemDatas->size() == self->_multiBuyCount) return;
    if (!isCancel)
      if (auto it = self->_detaillDatas.find(itemIdx); it != self->_detaillDatas.end())
        it->second.nextUpdateTime = it->second.nextUpdateTime.AddSeconds(-_listUpdateTimeInterval);
    self->UpdateDetailItemList(itemIdx);
  };
  UIManager::OpenWindow<UIPopup_AuctionBuyMultiItem>(engine::AnyList{engine::Any(_buyItemDatas), engine::Any(std::move(done))});
}

// Swaps the row value in the cell's arguments and redraws. Position and callbacks are kept, so the
// list need not be set up again for one changed price.
void UIEntry_AuctionBuyList::RedrawTypeCell(const TypeRow& row) {
  auto* types = _typeItems.Get();
  if (!types) return;
  auto& rows = types->ItemSetupArgList();
  for (auto& r : rows) {
    TypeRow d;
    if (!r.empty() && r[0].TryGet(d) && d.itemIdx == row.itemIdx) r[0] = engine::Any(row);
  }
  types->RefreshCells();
}

// Takes one listing out of the cache, the list and the selection after it was sold or found gone.
// If others remain, the kind's new price is asked for; if it was the last, the kind is shown as
// not on sale.
void UIEntry_AuctionBuyList::UpdateDetailItemList(uint64_t slotUid, int64_t itemIdx, bool isUpdateTypeList) {
  auto* list = _detailItems.Get();
  auto* types = _typeItems.Get();
  // Both scroll positions are read before anything is removed, so the reply below can put the
  // player back where they were.
  const float detailAt = list ? list->verticalNormalizedPosition() : 0.0f;
  const float typeAt = types ? types->verticalNormalizedPosition() : 0.0f;
  const int64_t category = _prevSubTapKey + _prevSubTapOrder;
  if (auto it = _detaillDatas.find(itemIdx); it != _detaillDatas.end()) it->second.list.Remove(slotUid);
  int removedAt = -1;
  if (list) {
    auto& rows = list->ItemSetupArgList();
    for (size_t i = 0; i < rows.size(); ++i) {
      Listing l;
      if (rows[i].size() > 1 && rows[i][1].TryGet(l) && l.slotUid == slotUid) {
        removedAt = static_cast<int>(i);
        list->RemoveArgument(removedAt);
        break;
      }
    }
  }
  if (_buyItemDatas->erase(slotUid) > 0) UpdateBtnAllBuyState();
  // Without the type list update the work ends here: no request is sent, and the type list and its
  // cached price stay as they are.
  if (!isUpdateTypeList) return;
  if (!list || list->ItemSetupArgList().empty()) {
    auction_buy::SetActive(_txtDetailListNotice.Get(), true);
    // The kind stays in the category with price 0 and count 0, so the sort below moves it behind
    // those still on sale.
    const TypeRow empty(itemIdx, 0, 0);
    auto tap = _typeTapDatas.find(category);
    if (tap != _typeTapDatas.end()) tap->second.list.Set(itemIdx, empty);
    if (list) list->Clear();
    if (types && tap != _typeTapDatas.end()) {
      std::vector<TypeRow> rows;
      for (const auto& e : tap->second.list) rows.push_back(e.value);
      SortRows(rows);
      // The item's row has moved through the sort, so its new index is found and handed to the
      // list; 0 stands in when the row is not there.
      const auto at = std::find_if(rows.begin(), rows.end(), [itemIdx](const TypeRow& r) { return r.itemIdx == itemIdx; });
      std::vector<engine::AnyList> args;
      for (const TypeRow& r : rows) args.push_back(TypeRowArgs(r));
      engine::Ref<UIEntry_AuctionBuyList> self(this);
      types->InitItemSetupArguments([self] {
        if (self) self->AddScrollTypeDatasFunc();
      }, std::move(args), at == rows.end() ? 0 : static_cast<int>(at - rows.begin()));
    }
    return;
  }
  auction_buy::SetActive(_txtDetailListNotice.Get(), false);
  engine::Ref<UIEntry_AuctionBuyList> self(this);
  UIPanel_AuctionMain::SendPkt_FindTypeItem(itemIdx, category, [self, category, detailAt, typeAt](const UIPanel_AuctionMain::FindTypeReply& r) {
    // Any other reply leaves the cached price and both scroll positions untouched.
    if (!self || r.ResultType != eNetResultType::SUCCESS || !r.Item || r.Item->ItemIdx < 1) return;
    const TypeRow row = auction_buy::FromRepresent(*r.Item);
    if (auto tap = self->_typeTapDatas.find(category); tap != self->_typeTapDatas.end()) tap->second.list.Set(row.itemIdx, row);
    self->RedrawTypeCell(row);
    if (auto* d = self->_detailItems.Get()) d->SetVerticalNormalizedPosition(detailAt);
    if (auto* t = self->_typeItems.Get()) t->SetVerticalNormalizedPosition(typeAt);
  });
  if (removedAt >= 0) {
    auto& rows = list->ItemSetupArgList();
    // Rows behind the removed one have moved up and need new slot numbers: with row 2 of 0 to 4
    // gone, the old 3 and 4 become 2 and 3. A stale number would make a later selection mark its
    // neighbour.
    for (size_t i = static_cast<size_t>(removedAt); i < rows.size(); ++i)
      if (!rows[i].empty()) rows[i][0] = engine::Any(static_cast<int32_t>(i));
  }
  list->RefreshCells();
}

// Only the auction id is known here, so the item index is read from the matching row. An id that
// is not in the list does nothing.
void UIEntry_AuctionBuyList::NotRegistDetailItem(uint64_t slotUid) {
  auto* list = _detailItems.Get();
  if (!list) return;
  for (const auto& row : list->ItemSetupArgList()) {
    Listing l;
    if (row.size() > 1 && row[1].TryGet(l) && l.slotUid == slotUid) {
      UpdateDetailItemList(slotUid, l.itemIdx, true);
      // Must leave at once: the call above has removed a row from the very list this loop walks.
      return;
    }
  }
}

// Not a plain question: a listing that has expired is also removed from the list before true is
// returned. An id that is not in the list counts as not expired.
bool UIEntry_AuctionBuyList::IsTimeOverSlot(uint64_t slotUid) {
  auto* list = _detailItems.Get();
  if (!list) return false;
  auto& rows = list->ItemSetupArgList();
  const int64_t now = runtime::DateTime::UtcNow().ToUnixSeconds();
  for (size_t i = 0; i < rows.size(); ++i) {
    Listing l;
    if (rows[i].size() > 1 && rows[i][1].TryGet(l) && l.slotUid == slotUid) {
      // A listing that ends in this very second already counts as over; it must lie ahead of the
      // current time to be kept.
      if (l.expireUnixTime > now) return false;
      list->RemoveArgument(static_cast<int>(i));
      list->RefreshCells();
      return true;
    }
  }
  return false;
}

// --- Recommendations and bookmarks ---------------------------------------------------------------------

void UIEntry_AuctionBuyList::RecvRecommend(const NetPacket::C2AU::sNetRecv_AuctionRecommandT& reply) {
  // The reply may come after the player has opened another tab. Without this test the lines below
  // would hide that tab's list again.
  if (!auction_buy::Shown(_mainItems.Get())) return;
  auction_buy::SetActive(_mainItems.Get(), true);
  auction_buy::SetActive(_typeItems.Get(), false);
  auction_buy::SetActive(_detailItems.Get(), false);
  auto* list = _mainItems.Get();
  if (reply.ResultType == eNetResultType::FAIL_DB) {
    auction_buy::SetActive(_txtRecommendNotice.Get(), true);
    if (list) list->Clear();
    engine::Ref<UIEntry_AuctionBuyList> self(this);
    OpenAuctionListErrorDialog([self] {
      // Retrying goes through the remembered tab. For the home tab the order 1 has no effect,
      // since UpdateItemList branches off before using it.
      if (self) self->onClickSubTap(self->_prevSubTapKey, 1);
    });
    return;
  }
  std::vector<engine::AnyList> rows;
  engine::Ref<UIEntry_AuctionBuyList> self(this);
  for (const auto& g : reply.ItemList.Items()) {
    if (!g) continue;
    std::function<void(int64_t)> select = [self](int64_t itemIdx) {
      if (self) self->SelectTypeItem(itemIdx);
    };
    // Lets a recommendation cell have the bookmark list rebuilt from the model, for when a
    // bookmark has changed there.
    std::function<void()> redraw = [self] {
      if (self) self->UpdateBookMarkItemList();
    };
    rows.push_back(engine::AnyList{engine::Any(Listing(*g)), engine::Any(std::move(select)), engine::Any(std::move(redraw))});
  }
  if (rows.empty()) {
    auction_buy::SetActive(_txtRecommendNotice.Get(), true);
    if (list) list->Clear();
    return;
  }
  auction_buy::SetActive(_txtRecommendNotice.Get(), false);
  if (list) list->InitItemSetupArguments(rows);
}

// Boxes a bookmark cell as bookmark, highlight mark, redraw callback and click callback. Editing
// rewrites position 1 and reads the bookmark from position 0. The index 0 means nothing is picked
// and so highlights no row.
engine::AnyList UIEntry_AuctionBuyList::BookmarkRowArgs(const cAuctionData::sBookmarkData& mark) {
  engine::Ref<UIEntry_AuctionBuyList> self(this);
  std::function<void()> redraw = [self] {
    if (self) self->UpdateBookMarkItemList();
  };
  std::function<void(int64_t)> click = [self](int64_t itemIdx) {
    if (self) self->OnBookmarkClick(itemIdx);
  };
  return engine::AnyList{engine::Any(mark), engine::Any(mark.itemIdx == _selectedItemIndex && _selectedItemIndex != 0),
                         engine::Any(std::move(redraw)), engine::Any(std::move(click))};
}

void UIEntry_AuctionBuyList::UpdateBookMarkItemList() {
  if (!auction_buy::Shown(_mainItems.Get())) return;
  // Rebuilding ends editing first, as the picked row and the states of the move buttons would not
  // match the new rows.
  ResetEditBookmarkInfo();
  cAuctionData* model = auction_buy::Model();
  auto* list = _bookmarkItems.Get();
  if (!model || model->BookmarkIdxs().empty()) {
    auction_buy::SetActive(_txtBookmarkNotice.Get(), true);
    if (list) list->Clear();
    return;
  }
  std::vector<engine::AnyList> rows;
  for (const auto& b : model->BookmarkIdxs()) rows.push_back(BookmarkRowArgs(b));
  auction_buy::SetActive(_txtBookmarkNotice.Get(), false);
  if (list) {
    list->InitItemSetupArguments(rows);
    list->SetVerticalNormalizedPosition(0.0f);
  }
}

// There is no separate flag: editing is on exactly while the first move button is active. Code
// that shows or hides these buttons therefore also switches the mode.
bool UIEntry_AuctionBuyList::IsEditBookmark() const {
  const auto* first = _btnBookmarkEdits[0].Get();
  return first && first->gameObject()->activeSelf();
}

void UIEntry_AuctionBuyList::ResetEditBookmarkInfo() {
  _selectedItemIndex = 0;
  shopui::Label(_txtBookmarkEditBtnName.Get(), TableManager::GetLocalizeString("UI_AUCTION_BOOKMARK_EDITING_BUTTON"));
  if (auto* list = _bookmarkItems.Get(); list && !list->ItemSetupArgList().empty()) {
    auto& rows = list->ItemSetupArgList();
    // The remembered row may be -1 or lie past the end after the list has shrunk, so it is checked
    // before its highlight is cleared.
    if (_editChangedBookmarkIdx >= 0 && static_cast<size_t>(_editChangedBookmarkIdx) < rows.size() && rows[static_cast<size_t>(_editChangedBookmarkIdx)].size() > 1)
      rows[static_cast<size_t>(_editChangedBookmarkIdx)][1] = engine::Any(false);
    list->RefreshCells();
  }
  _editChangedBookmarkIdx = 0;
  for (auto& b : _btnBookmarkEdits) auction_buy::SetActive(b.Get(), false);
}

// Changes only the buttons named, numbered 0 to 3, and leaves the others as they are. Calls can
// follow one another, each setting part of the four.
void UIEntry_AuctionBuyList::SetEdits(std::initializer_list<std::pair<size_t, bool>> enabled) {
  for (const auto& [i, on] : enabled)
    if (auto* b = _btnBookmarkEdits[i].Get()) b->SetIsDisabledState(!on);
}

// Outside editing a click opens the item's listing tab. During editing it picks the row to move,
// and a second click on the same row lets it go.
void UIEntry_AuctionBuyList::OnBookmarkClick(int64_t itemIdx) {
  if (!IsEditBookmark()) {
    SelectTypeItem(itemIdx);
    return;
  }
  auto* list = _bookmarkItems.Get();
  if (!list) return;
  auto& rows = list->ItemSetupArgList();
  const int32_t n = static_cast<int32_t>(rows.size());
  auto positionOf = [&](int64_t idx) {
    for (int32_t i = 0; i < n; ++i) {
      cAuctionData::sBookmarkData b;
      if (!rows[static_cast<size_t>(i)].empty() && rows[static_cast<size_t>(i)][0].TryGet(b) && b.itemIdx == idx) return i;
    }
    return -1;
  };
  auto highlight = [&](int32_t at, bool on) {
    if (at >= 0 && at < n && rows[static_cast<size_t>(at)].size() > 1) rows[static_cast<size_t>(at)][1] = engine::Any(on);
  };
  _editChangedBookmarkIdx = -1;
  const int32_t p = positionOf(itemIdx);
  if (itemIdx == _selectedItemIndex) {
    _selectedItemIndex = 0;
    SetEdits({{0, false}, {1, false}, {2, false}, {3, false}});
    highlight(p, false);
    _editChangedBookmarkIdx = p;
  } else {
    // The old highlight is removed before _selectedItemIndex changes, as that is what finds the
    // row. With nothing picked before, the position is normally -1 and highlight ignores it.
    highlight(positionOf(_selectedItemIndex), false);
    highlight(p, true);
    _editChangedBookmarkIdx = p;
    _selectedItemIndex = itemIdx;
    // A single bookmark has nowhere to go, so all its move buttons stay disabled.
    const bool many = n >= 2;
    // Buttons 0 and 1 move towards the end, 2 and 3 towards the start. The first row therefore has
    // only 0 and 1 enabled and the last row only 2 and 3.
    if (p == 0)
      SetEdits({{2, false}, {3, false}, {0, many}, {1, many}});
    else if (p == n - 1)
      SetEdits({{0, false}, {1, false}, {2, many}, {3, many}});
    else
      SetEdits({{0, many}, {1, many}, {2, many}, {3, many}});
  }
  list->RefreshCells();
}

// Exchanges two bookmarks in the drawn rows and in the model together, so that the order on screen
// is the one ClearData compares and saves. Positions outside the rows change nothing.
void UIEntry_AuctionBuyList::EditDataOrder(int32_t curOrder, int32_t wantOrder) {
  auto* list = _bookmarkItems.Get();
  cAuctionData* model = auction_buy::Model();
  if (!list || !model) return;
  auto& rows = list->ItemSetupArgList();
  auto& marks = model->BookmarkIdxs();
  const auto n = static_cast<int32_t>(rows.size());
  if (curOrder < 0 || wantOrder < 0 || curOrder >= n || wantOrder >= n) return;
  // This is an exchange, not a shift: sending A to the end of A, B, C, D gives D, B, C, A. The
  // marks on the next lines then make the highlight follow the moved bookmark.
  std::swap(rows[static_cast<size_t>(curOrder)], rows[static_cast<size_t>(wantOrder)]);
  if (rows[static_cast<size_t>(curOrder)].size() > 1) rows[static_cast<size_t>(curOrder)][1] = engine::Any(false);
  if (rows[static_cast<size_t>(wantOrder)].size() > 1) rows[static_cast<size_t>(wantOrder)][1] = engine::Any(true);
  if (static_cast<size_t>(std::max(curOrder, wantOrder)) < marks.size())
    std::swap(marks[static_cast<size_t>(curOrder)], marks[static_cast<size_t>(wantOrder)]);
}

// Moves the picked bookmark: button 0 to the end, 1 one place down, 2 one place up, 3 to the
// start. Afterwards the buttons are set for the new position and the list scrolls along with the
// row.
void UIEntry_AuctionBuyList::OnBookmarkOrder(size_t button) {
  auto* b = _btnBookmarkEdits[button].Get();
  if (!b) return;
  if (b->IsDisabledState()) {
    // A disabled button still answers. The text says whether no bookmark is picked or the picked
    // one cannot go further that way.
    Utils::OpenMsg(_selectedItemIndex == 0 ? "ERRMSG_AUCTION_NOT_SELECT" : "ERRMSG_AUCTION_NOT_MOVE");
    return;
  }
  cAuctionData* model = auction_buy::Model();
  auto* list = _bookmarkItems.Get();
  if (!model || !list) return;
  const auto& marks = model->BookmarkIdxs();
  const auto found = std::find_if(marks.begin(), marks.end(), [this](const auto& m) { return m.itemIdx == _selectedItemIndex; });
  if (found == marks.end()) return;
  const int32_t cur = static_cast<int32_t>(found - marks.begin());
  const int32_t n = static_cast<int32_t>(list->ItemSetupArgList().size());
  int32_t want = cur;
  switch (button) {
    case 0:
      want = n - 1;
      EditDataOrder(cur, want);
      list->SetVerticalNormalizedPosition(1.0f);
      SetEdits({{0, false}, {1, false}, {2, true}, {3, true}});
      break;
    case 1:
      want = cur + 1;
      EditDataOrder(cur, want);
      // On reaching the last place the two downward buttons go off. The upward pair is enabled
      // below in any case, since the row has just left a place above.
      if (want == n - 1) SetEdits({{0, false}, {1, false}});
      // One row is taken as 1/n of the scroll range, so with 10 bookmarks the view moves by 0.1.
      // The position counts up towards the end of the list.
      list->SetVerticalNormalizedPosition(list->verticalNormalizedPosition() + 1.0f / static_cast<float>(n));
      SetEdits({{2, true}, {3, true}});
      break;
    case 2:
      want = cur - 1;
      EditDataOrder(cur, want);
      if (want == 0) SetEdits({{2, false}, {3, false}});
      list->SetVerticalNormalizedPosition(list->verticalNormalizedPosition() - 1.0f / static_cast<float>(n));
      SetEdits({{0, true}, {1, true}});
      break;
    default:
      want = 0;
      EditDataOrder(cur, want);
      list->SetVerticalNormalizedPosition(0.0f);
      SetEdits({{0, true}, {1, true}, {2, false}, {3, false}});
      break;
  }
  // Remembers where the highlight now is, so that ResetEditBookmarkInfo clears the right row when
  // editing ends.
  _editChangedBookmarkIdx = want;
  list->RefreshCells();
}

// --- The filter popup --------------------------------------------------------------------------------------

void UIPopup_AuctionFilterOption::DeclareFields(engine::WidgetFields<UIPopup_AuctionFilterOption>& f) {
  using P = UIPopup_AuctionFilterOption;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_sliderRefineVal", &P::_sliderRefineVal);
  f.Field("_tglGrades", &P::_tglGrades);
  f.Field("_btnReset", &P::_btnReset);
  f.Field("_btnApply", &P::_btnApply);
}

void UIPopup_AuctionFilterOption::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_AuctionFilterOption> self(this);
  shopui::Bind(_btnClose.Get(), [self] {
    if (self) self->Close(std::nullopt);
  });
  // Puts the controls and the grade choice back to everything, but tells the list nothing; the
  // player still has to press apply.
  shopui::Bind(_btnReset.Get(), [self] {
    if (!self) return;
    if (auto* s = self->_sliderRefineVal.Get()) {
      s->SetMinGaugeVal(s->MinRangeVal());
      s->SetMaxGaugeVal(s->MaxRangeVal());
    }
    self->SelectAll();
  });
  shopui::Bind(_btnApply.Get(), [self] {
    if (!self) return;
    const auto* s = self->_sliderRefineVal.Get();
    const int32_t lo = s ? runtime::FloatToInt32(s->MinGaugeVal()) : 0;
    const int32_t hi = s ? runtime::FloatToInt32(s->MaxGaugeVal()) : UIEntry_AuctionBuyList::_filterRefineMaxVal;
    // The choice is handed over before the popup goes back. Without a slider the full range is
    // passed, so applying then filters by grade alone.
    if (self->_onApplyFunc) self->_onApplyFunc(lo, hi, self->_curGradeType);
    self->Back(std::nullopt);
  });
  for (size_t k = 0; k < _tglGrades.size(); ++k)
    if (auto* t = _tglGrades[k].Get())
      t->onValueChanged().AddListener([self, k](bool) {
        if (self) self->OnGrade(k);
      });
}

void UIPopup_AuctionFilterOption::OnDestroy() {
  _onApplyFunc = {};
  Arvelin::UIPopup::OnDestroy();
}

// The four arguments, all optional, are the lower and upper refine bound, the grade filter and the
// apply callback, in the order Open reads them.
VORN_OPEN_SHAPE(UIPopup_AuctionFilterOption, Opt<int32_t>, Opt<int32_t>, Opt<eGradeFilterType>, Opt<ApplyFunc>)
void UIPopup_AuctionFilterOption::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  int32_t lo = 0;
  int32_t hi = UIEntry_AuctionBuyList::_filterRefineMaxVal;
  // Defaults are set on every opening, so a missing argument means the full filter, and a callback
  // from an earlier opening cannot be called again.
  _curGradeType = eGradeFilterType::ALL;
  _onApplyFunc = {};
  if (args_) {
    if (args_->size() > 0) (*args_)[0].TryGet(lo);
    if (args_->size() > 1) (*args_)[1].TryGet(hi);
    if (args_->size() > 2) (*args_)[2].TryGet(_curGradeType);
    if (args_->size() > 3) (*args_)[3].TryGet(_onApplyFunc);
  }
  if (auto* s = _sliderRefineVal.Get()) {
    s->SetMinGaugeVal(static_cast<float>(lo));
    s->SetMaxGaugeVal(static_cast<float>(hi));
  }
  if (_curGradeType == eGradeFilterType::ALL) {
    // Turning the toggle on raises its event, and OnGrade(0) then selects everything. When it is
    // already on no event would come, so SelectAll is called directly.
    if (auto* all = _tglGrades[0].Get(); all && !all->isOn())
      all->SetIsOn(true);
    else
      SelectAll();
    return;
  }
  // Toggle k stands for bit 1 << k, so toggle 3 is on when the filter contains 8. The event is
  // held back because OnGrade would flip the same bit in _curGradeType again.
  for (size_t k = 1; k < _tglGrades.size(); ++k)
    if (auto* t = _tglGrades[k].Get())
      t->SetIsOnWithoutNotify((static_cast<int32_t>(_curGradeType) & (1 << k)) != 0);
}

void UIPopup_AuctionFilterOption::SelectAll() {
  _curGradeType = eGradeFilterType::ALL;
  // Set without events; otherwise each grade toggle would run OnGrade and flip its bit out of the
  // full filter just chosen.
  for (auto& t : _tglGrades)
    if (t) t->SetIsOnWithoutNotify(true);
}

// Toggle 0 selects everything; any other flips its own bit. From filter 6, toggle 3 gives 14 and
// toggle 1 gives 4. The record stays right only if toggles changed by code are changed without an
// event.
void UIPopup_AuctionFilterOption::OnGrade(size_t k) {
  if (k == 0) {
    SelectAll();
    return;
  }
  // Choosing a single grade ends the everything state. Turning this toggle off here also makes
  // sure that switching it on again further down is a real change and raises its event.
  if (auto* all = _tglGrades[0].Get(); all && all->isOn()) all->SetIsOnWithoutNotify(false);
  const int32_t bit = 1 << k;
  const bool wasSet = (static_cast<int32_t>(_curGradeType) & bit) != 0;
  _curGradeType = static_cast<eGradeFilterType>(static_cast<int32_t>(_curGradeType) ^ bit);
  // Adding a grade cannot leave the filter empty, so only a removal goes on to the check below.
  if (!wasSet) return;
  // Looks at the grade toggles alone, skipping toggle 0. When the last grade goes off, toggle 0 is
  // switched on, and its event brings back every grade, so no empty filter is applied.
  const bool anyOn = std::any_of(_tglGrades.begin() + 1, _tglGrades.end(), [](const auto& t) { return t && t->isOn(); });
  if (!anyOn)
    if (auto* all = _tglGrades[0].Get()) all->SetIsOn(true);
}

// --- Templates ------------------------------------------------------------------------------------------------

void RegisterAuctionBuyTemplates() {
  engine::Templates::RegisterDefault<UIEntry_AuctionTapToggle>(
      [](engine::TemplateContext& t) { engine::EnsureRectTransform(&t.root())->SetSizeDelta({160.0f, 60.0f}); },
      [](engine::TemplateContext&, UIEntry_AuctionTapToggle& tab) {
        // The toggle is the whole tab; its name and mark only show.
        for (engine::Component* part : {static_cast<engine::Component*>(tab._tglTapType.Get()),
                                        static_cast<engine::Component*>(tab._txtTapName.Get())})
          if (auto* rt = engine::RectOf(part)) rt->StretchToParent();
        if (tab._tglTapType && tab._tglTapType->graphic())
          if (auto* mark = engine::RectOf(tab._tglTapType->graphic())) mark->StretchToParent();
        LetTapsThroughMarks(tab.transform());
      });
  RegisterAuctionCellTemplates();
  RegisterWindowTemplate<UIPopup_AuctionFilterOption>([](engine::TemplateContext&, UIPopup_AuctionFilterOption& p) {
    // The grades in a row, the refine range under them, reset and apply at the foot.
    CloseInCorner(p._btnClose.Get());
    std::vector<engine::Component*> grades;
    for (const auto& grade : p._tglGrades) grades.push_back(grade.Get());
    PlaceRowAt(grades, 200.0f, {100.0f, 40.0f}, 110.0f);
    if (p._sliderRefineVal) PlaceInParent(p._sliderRefineVal->transform(), {0.0f, 80.0f}, {600.0f, 40.0f});
    AnswersAtFoot({p._btnReset.Get(), p._btnApply.Get()});
    // The range picker's handles and fill come with it; its range is the refine steps'.
    UIDoubleSlider* range = p._sliderRefineVal.Get();
    // Without the range control there is nothing more to set; the placing above has already been
    // done.
    if (!range) return;
    // Both handles get the same bounds, whole steps from 0 to the filter's maximum, so a value
    // read on apply is a refine step the list can filter by.
    for (Arvelin::UISlider* slider : {range->_sliderMin.Get(), range->_sliderMax.Get()}) {
      slider->SetMinValue(0.0f);
      slider->SetMaxValue(static_cast<float>(UIEntry_AuctionBuyList::_filterRefineMaxVal));
      slider->SetWholeNumbers(true);
    }
    range->_minRangeValue = 0.0f;
    range->_maxRangeValue = static_cast<float>(UIEntry_AuctionBuyList::_filterRefineMaxVal);
    range->_wholeNumbers = true;
  });
}

}  // namespace VORN
