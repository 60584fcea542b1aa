/*
 * Draws the item side of the collection book: a filtered, sorted and paged list of collections,
 * each row showing the items it asks for and whether the bag can supply them. Choosing a tab
 * gathers records from the search result, the bookmarks or the table, sorts them and hands one
 * page to the loop list, whose rows then set up their item slots. A slot click travels back
 * through a callback passed down with the row data, and the page opens its tooltip pane for that
 * slot. Slots, rows and page also listen to registration and refine events, so they update in
 * place while active. A separate popup lists expired collections and removes them when it is
 * disabled.
 */
#include <algorithm>
#include <span>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/math/Color.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Collection_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/IntroSort.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/UISettings.h"
#include "state/DataManager.h"
#include "state/cCollectionData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCollectionBasicTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemCollectionTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/collection/UIPopup_ItemSearch.h"
#include "ui/screens/collection/CollectionBookWindows.h"
#include "ui/screens/collection/CollectionWidgetKit.h"
#include "ui/screens/items/refine/UIPopup_RefineReward.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"

namespace VORN {

namespace item_page_types {
VORN_REGISTER_TYPE(UISlot_CollectionItemGroupItem)
VORN_REGISTER_TYPE(UISlot_CollectionItemGroup)
VORN_REGISTER_TYPE(UIPopup_CollectionBookItemLimit)
}  // namespace item_page_types

namespace ck = collection::kit;

namespace item_page_detail {

using TM = TableManager;
// Tint for a requirement the bag does not meet; slots switch back to white when it is met.
const engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// Borrowed pointer into DataManager, null while there is no instance. Callers test it and fall
// back to an empty or false result.
cCollectionData* ItemBookModel() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->CollectionData() : nullptr;
}
cInventoryData* ItemBookBag() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->inventoryData() : nullptr;
}
bool IsComplete(int64_t itemCollectionIndex) {
  cCollectionData* m = ItemBookModel();
  return m && m->IsCompleteItemCollection(itemCollectionIndex);
}
std::vector<collection::ItemPtr> AllItems() {
  cInventoryData* bag = ItemBookBag();
  return bag ? bag->GetAllInvenItems() : std::vector<collection::ItemPtr>{};
}
// The bag items of an index, locked ones included, in bag order.
std::vector<collection::ItemPtr> ItemsOf(int64_t index) {
  std::vector<collection::ItemPtr> out;
  cInventoryData* bag = ItemBookBag();
  // An index of zero or less means no item is set in that table column, so it yields an empty list
  // instead of a bag lookup.
  if (!bag || index <= 0) return out;
  for (uint64_t uid : bag->GetInvenItems(index, false))
    if (auto i = bag->GetInvenItem(uid)) out.push_back(std::move(i));
  return out;
}
// Counts the stack of the single bag entry that the lookup returns, not a total over several
// entries. An unset index, a missing bag or an item not held gives 0, so callers can add two
// results without checks.
int64_t FirstStackOf(int64_t index) {
  cInventoryData* bag = ItemBookBag();
  const auto first = bag && index > 0 ? bag->GetInvenItemByIndex(index) : nullptr;
  return first ? first->StackCount() : 0;
}
// Keys start at 1 and bits at 0, so key 3 is read from bit 2. A key outside 1 to 31, an unknown
// collection or a missing model reads as not registered.
bool SlotRegistered(int64_t itemCollectionIndex, int64_t key) {
  cCollectionData* m = ItemBookModel();
  const cIntFlag* f = m ? m->ItemCollectionRegistedItems().Find(itemCollectionIndex) : nullptr;
  return f && key >= 1 && key <= 31 && f->HasFlag(static_cast<int32_t>(key - 1));
}
collection::BasicPtr BasicRow(int64_t collectionIndex) {
  return detail::Row(TM::collectionBasicTable(), collectionIndex);
}
std::string CollectionName(const collection::BasicRecord& r) { return ck::Loc(r.COLLECTION_NAME_STRKEY.view()); }

// Switches the whole game object of a widget, and ignores a widget that is not bound.
template <class C>
void Visible(const engine::Ref<C>& part, bool on) {
  if (part) part->gameObject()->SetActive(on);
}

}  // namespace item_page_detail
using namespace item_page_detail;

// --- Item slot -------------------------------------------------------------------

void UISlot_CollectionItemGroupItem::DeclareFields(engine::WidgetFields<UISlot_CollectionItemGroupItem>& f) {
  using S = UISlot_CollectionItemGroupItem;
  f.Field("_imgIcon", &S::_imgIcon);
  // The custom builder adds the Animator while the template is being built, so that Awake can
  // later find it on the frame with GetComponent.
  f.Field("_imgGradeBG", &S::_imgGradeBG,
          std::function<engine::Image*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                auto* image = t.Widget<engine::Image>(path);
                // The grade effect plays on the frame's own object.
                image->gameObject()->AddComponent<engine::Animator>();
                return image;
              }));
  f.Field("_txtRefine", &S::_txtRefine);
  f.Field("_imgAlarmMark", &S::_imgAlarmMark);
  f.Field("_objSubstitutionFx", &S::_objSubstitutionFx);
  f.Field("_imgBlind", &S::_imgBlind);
  f.Field("_imgCompleteMark", &S::_imgCompleteMark);
}

// Binds the click and three event handlers. The handlers change the slot in place, without a new
// Setup, so each must leave the marks, text and icon consistent with what Setup would draw for the
// same state.
void UISlot_CollectionItemGroupItem::Awake() {
  Arvelin::UISlot::Awake();
  if (!_btnSlot) _btnSlot = gameObject()->GetComponent<Arvelin::UIButton>();
  if (!_aniGradeBG && _imgGradeBG) _aniGradeBG = _imgGradeBG->GetComponent<engine::Animator>();
  ck::Click<UISlot_CollectionItemGroupItem>(_btnSlot, this, [](UISlot_CollectionItemGroupItem& s) { s.OnClick(); });
  engine::Ref<UISlot_CollectionItemGroupItem> self(this);
  // Events reach slots that are hidden or hold no record yet. This test, made first in each
  // handler, drops them, and later handler code may then dereference _record.
  const auto live = [self] { return self && self->gameObject()->activeInHierarchy() && self->_record; };
  _subs.push_back(EventManager::OnEventAsObservable<cCollectionRegisterItem>(eEventType::COLLECTION_REGISTER_ITEM)
                      .Subscribe([self, live](const std::shared_ptr<cCollectionRegisterItem>& e) {
                        if (!live() || !e) return;
                        const auto& r = *self->_record;
                        // Both values are needed to find the slot: the key tells slots apart
                        // inside one collection, and the collection index tells the collections
                        // apart.
                        if (e->itemCollectionIdx != r.ITEM_COLLECTION_INDEX || e->itemSubKey != r.ITEM_COLLECTION_KEY)
                          return;
                        ck::SetOn(self->_imgBlind, true);
                        ck::SetOn(self->_imgCompleteMark, true);
                        ck::SetOn(self->_imgAlarmMark, false);
                        // SetupItemIcon returns silently on an unknown index, so the row is looked
                        // up here first to log the miss. The icon becomes the item that was
                        // registered, which need not be the first item Setup had shown.
                        if (detail::Row(TM::itemBasicTable(), e->registItemIdx)) {
                          self->SetupItemIcon(e->registItemIdx);
                        } else {
                          MyDebug::LogErrorFormat(
                              "UISlot_CollectionItemGroupItem : eEventType.COLLECTION_REGISTER_ITEM : Not find "
                              "itemBasicTable : {0}",
                              {e->registItemIdx});
                        }
                        // A registered slot no longer offers a substitute, so the effect goes off,
                        // as in the registered branch of Setup.
                        Visible(self->_objSubstitutionFx, false);
                      }));
  _subs.push_back(
      EventManager::OnEventAsObservable<cCollectionItemSubstitute>(eEventType::COLLECTION_SUBSTITUTE_ITEM)
          .Subscribe([self, live](const std::shared_ptr<cCollectionItemSubstitute>& e) {
            // Compares pointers, not contents. The event has to carry the very record object this
            // slot was set up with; an equal copy would be ignored.
            if (!live() || !e || e->itemCollectionRecord != self->_record) return;
            const auto& r = *self->_record;
            cInventoryData* bag = ItemBookBag();
            const auto s1 = bag && r.SUB_ITEM_INDEX_01 > 0 ? bag->GetInvenItemByIndex(r.SUB_ITEM_INDEX_01) : nullptr;
            const auto s2 = bag && r.SUB_ITEM_INDEX_02 > 0 ? bag->GetInvenItemByIndex(r.SUB_ITEM_INDEX_02) : nullptr;
            ck::SetOn(self->_imgAlarmMark, false);
            // In substitute mode the text is a plain amount, while Setup writes a refine level
            // with a plus sign.
            ck::Label(self->_txtRefine, runtime::Format("{0}", {r.SUB_ITEM_VALUE}));
            ck::SetOn(self->_imgBlind, false);
            ck::SetOn(self->_imgCompleteMark, false);
            // Makes OnClick offer the substitute from now on. Setup clears the flag, so
            // ResetItemImg is enough to return to the original item.
            self->_isRegistSubItem = true;
            // Both substitutes count towards one amount. With a need of 5, stacks of 2 and 3 give
            // white text, and stacks of 2 and 2 give red.
            const int64_t held = (s1 ? s1->StackCount() : 0) + (s2 ? s2->StackCount() : 0);
            // Shows the first substitute if the bag holds it, else the second. With neither held
            // it falls back to the first substitute's index, so the slot still has something to
            // picture.
            int64_t shown = s1 ? s1->Index() : s2 ? s2->Index() : 0;
            ck::Tint(self->_txtRefine, held >= r.SUB_ITEM_VALUE ? ck::kWhite : kRed);
            if (shown < 1) shown = r.SUB_ITEM_INDEX_01;
            self->SetupItemIcon(shown);
            // Tells the page to show the substitute in its pane. If this slot is still the
            // selected one, OnSlotAction does not reset it, and the look just applied stays.
            if (self->_openItemTooltipFunc) self->_openItemTooltipFunc(self.Get(), self->_record, shown);
          }));
  _subs.push_back(EventManager::OnEventAsObservable<cItemRefine>(eEventType::ITEM_REFINE)
                      .Subscribe([self, live](const std::shared_ptr<cItemRefine>& e) {
                        if (!live() || !e || !e->itemData) return;
                        const auto& r = *self->_record;
                        const int64_t i = e->itemData->Index();
                        // Either of the two accepted items may match, but the level must be exact:
                        // with a need of 5, an item reaching 5 lights the mark and one reaching 6
                        // changes nothing.
                        if ((i == r.ITEM_INDEX_01 || i == r.ITEM_INDEX_02) &&
                            e->itemData->RefineCount() == r.ITEM_REIN_VALUE) {
                          ck::Tint(self->_txtRefine, ck::kWhite);
                          ck::SetOn(self->_imgAlarmMark, true);
                        }
                      }));
}

// Stops the picture and drops the subscriptions before the base class tears down. Clearing the
// callback also releases the page reference it captured.
void UISlot_CollectionItemGroupItem::OnDestroy() {
  _picture.Stop();
  for (auto& s : _subs) s.Dispose();
  _subs.clear();
  _openItemTooltipFunc = nullptr;
  Arvelin::UISlot::OnDestroy();
}

// Expects the record, the needed refine level, the registered flag and, optionally, the click
// callback, in that order. With fewer than three arguments the slot keeps its previous state.
void UISlot_CollectionItemGroupItem::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->size() < 3) return;
  std::shared_ptr<tbl::cItemCollectionTable_Record> row;
  int32_t need = 0;
  bool registered = false;
  (*args_)[0].TryGet(row);
  (*args_)[1].TryGet(need);
  (*args_)[2].TryGet(registered);
  // Cleared before the optional argument is read, so that a slot set up again without a callback
  // does not keep calling the earlier one.
  _openItemTooltipFunc = nullptr;
  if (args_->size() > 3) (*args_)[3].TryGet(_openItemTooltipFunc);
  _record = row;
  // A null record leaves the slot inert: the event handlers and OnClick both give up without one.
  if (!_record) return;
  // A need of 0 shows no text, and 5 shows "+5".
  ck::Label(_txtRefine, need >= 1 ? runtime::Format("+{0}", {need}) : std::string());
  ck::SetOn(_imgAlarmMark, false);
  _isRegistSubItem = false;
  // Sets the three parts that depend on the bag together. A later call replaces an earlier one in
  // full, which lets the second item's result override the first's below.
  const auto look = [this](bool blind, bool alarm, bool white) {
    ck::SetOn(_imgBlind, blind);
    ck::SetOn(_imgAlarmMark, alarm);
    ck::Tint(_txtRefine, white ? ck::kWhite : kRed);
  };
  // A registered slot is drawn without reading the bag: whatever is held now no longer matters to
  // it.
  if (registered) {
    ck::SetOn(_imgBlind, true);
    ck::SetOn(_imgCompleteMark, true);
    ck::Tint(_txtRefine, ck::kWhite);
    Visible(_objSubstitutionFx, false);
  } else {
    ck::SetOn(_imgCompleteMark, false);
    // Shared by both item lists: it turns false as soon as qualifies meets an unlocked copy of
    // either item.
    bool allLocked = true;
    const auto u1 = ItemsOf(_record->ITEM_INDEX_01);
    const auto u2 = ItemsOf(_record->ITEM_INDEX_02);
    // Returns whether an unlocked copy sits exactly at the needed level, and clears allLocked as a
    // side effect. With a need of 5, a locked +5 and an unlocked +4 give false, yet allLocked
    // becomes false because of the +4.
    const auto qualifies = [need, &allLocked](const std::vector<collection::ItemPtr>& u) {
      bool q = false;
      for (const auto& i : u) {
        if (i->IsLocked()) continue;
        allLocked = false;
        if (i->RefineCount() == need) q = true;
      }
      return q;
    };
    // usable records that the first item has an unlocked copy, and q1 that one such copy has the
    // exact level. The second item is examined below when q1 is false.
    bool usable = false, q1 = false;
    if (u1.size() == 1 && u1.front()->IsLocked()) {
      look(true, false, true);
    } else if (!u1.empty()) {
      const bool everyLocked = std::all_of(u1.begin(), u1.end(), [](const auto& i) { return i->IsLocked(); });
      if (everyLocked) {
        look(true, false, true);
      } else {
        q1 = qualifies(u1);
        look(false, q1, q1);
        usable = true;
      }
    }
    // The second item is an alternative. If the first is held unlocked at +3, the need is 5 and
    // the second is held unlocked at +5, this block turns the mark on and the text white.
    if (!u2.empty() && !q1) {
      if (u2.size() == 1) {
        if (u2.front()->IsLocked()) {
          allLocked = true;
          look(true, false, true);
        } else {
          const bool q2 = qualifies(u2);
          look(false, q2, q2);
        }
      } else {
        const bool q2 = qualifies(u2);
        // allLocked also reflects the first item here. If several copies of the second are all
        // locked but the first has an unlocked one, the picture stays open with red text instead
        // of being covered.
        if (allLocked) {
          look(true, false, true);
        } else {
          look(false, q2, q2);
        }
      }
    } else if (u2.empty() && !usable) {
      // Held only as locked copies: a red need over an open picture.
      if (!u1.empty()) {
        ck::SetOn(_imgBlind, false);
        ck::Tint(_txtRefine, kRed);
      } else {
        // Neither item is in the bag: the picture is covered, and the text stays white because red
        // is kept for items held but not fitting.
        ck::SetOn(_imgBlind, true);
        ck::Tint(_txtRefine, ck::kWhite);
      }
      ck::SetOn(_imgAlarmMark, false);
    }
    const auto& r = *_record;
    // The need must be at least 1, since otherwise an empty bag would satisfy it with 0 >= 0. With
    // a need of 10, stacks of 4 and 6 turn the effect on.
    const bool fx = (r.SUB_ITEM_INDEX_01 > 0 || r.SUB_ITEM_INDEX_02 > 0) && r.SUB_ITEM_VALUE >= 1 &&
                    FirstStackOf(r.SUB_ITEM_INDEX_01) + FirstStackOf(r.SUB_ITEM_INDEX_02) >= r.SUB_ITEM_VALUE;
    Visible(_objSubstitutionFx, fx);
  }
  // The icon starts on the first item even when it was the second that qualified; registration or
  // substitution may change it later.
  SetupItemIcon(_record->ITEM_INDEX_01);
}

// An index without a table row leaves the current picture and animation as they are. Otherwise the
// grade animation restarts from its beginning.
void UISlot_CollectionItemGroupItem::SetupItemIcon(int64_t itemIndex) {
  const auto row = detail::Row(TM::itemBasicTable(), itemIndex);
  if (!row) return;
  _picture.Load(row, _imgIcon, _imgGradeBG);
  if (_aniGradeBG) _aniGradeBG->Play(row->GetGradeAniKey(), 0, 0.0f);
}

// Redraws the slot from its own record, which undoes a substitute look. The registered state is
// read again from the model, because it may have changed since the row was set up; without a basic
// record it counts as not registered.
void UISlot_CollectionItemGroupItem::ResetItemImg(const collection::BasicPtr& basic) {
  if (!_record) return;
  const bool registered = basic && SlotRegistered(basic->COLLECTION_CONNECT_INDEX, _record->ITEM_COLLECTION_KEY);
  // The callback is passed along because Setup clears the member and takes it back from the fourth
  // argument.
  Setup(engine::AnyList{engine::Any(_record), engine::Any(_record->ITEM_REIN_VALUE), engine::Any(registered),
                        engine::Any(_openItemTooltipFunc)});
}

void UISlot_CollectionItemGroupItem::OnClick() {
  if (!_record) return;
  const int64_t shown = _isRegistSubItem ? _record->SUB_ITEM_INDEX_01 : _record->ITEM_INDEX_01;
  // On the page the callback opens the side pane. Rows built without one, such as those in the
  // expired popup, go on to the standalone tooltip window.
  if (_openItemTooltipFunc) {
    _openItemTooltipFunc(this, _record, shown);
    return;
  }
  // The tooltip describes a fresh item of count 1 made from the index, not a copy from the bag, so
  // it works for items the player does not own.
  UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_ItemTooltip_New", Arvelin::UIPopup::StaticType()),
                        engine::AnyList{engine::Any(std::make_shared<cItemData>(_record->ITEM_INDEX_01, int64_t{1}))});
}

// --- Collection row ------------------------------------------------------------------

void UISlot_CollectionItemGroup::DeclareFields(engine::WidgetFields<UISlot_CollectionItemGroup>& f) {
  using G = UISlot_CollectionItemGroup;
  f.Field("_tglBookmark", &G::_tglBookmark);
  f.Field("_txtName", &G::_txtName);
  f.Field("_txtStatus", &G::_txtStatus);
  f.Field("_txtTimeLimit", &G::_txtTimeLimit);
}

// Connects the bookmark toggle and a registration handler that updates the progress text and
// announces a completed collection.
void UISlot_CollectionItemGroup::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_CollectionItemGroup> self(this);
  if (_tglBookmark)
    _tglBookmark->onValueChanged().AddListener([self](bool on) {
      if (self) self->OnBookmark(on);
    });
  _subs.push_back(EventManager::OnEventAsObservable<cCollectionRegisterItem>(eEventType::COLLECTION_REGISTER_ITEM)
                      .Subscribe([self](const std::shared_ptr<cCollectionRegisterItem>& e) {
                        if (!self || !self->gameObject()->activeInHierarchy() || !e) return;
                        // The event goes to all listening rows; the one showing this collection
                        // reacts.
                        if (e->basicCollectionIdx != self->_collectionIdx) return;
                        const auto basic = BasicRow(e->basicCollectionIdx);
                        cCollectionData* m = ItemBookModel();
                        const cIntFlag* flags = m ? m->ItemCollectionRegistedItems().Find(e->itemCollectionIdx) : nullptr;
                        if (!basic || !flags) return;
                        // The total comes from the flag set, while the keys come from the row's
                        // records, so the loop stops at whichever is shorter.
                        const int32_t total = flags->TotalCnt();
                        int32_t registered = 0;
                        for (int32_t i = 0; i < total && static_cast<size_t>(i) < self->_itemRecords.size(); ++i) {
                          // Setup sorts the records by grade, so a position says nothing about the
                          // bit. The key has to be read from the record: key 3 means bit 2
                          // wherever it stands.
                          const int64_t key = self->_itemRecords[static_cast<size_t>(i)]->ITEM_COLLECTION_KEY;
                          if (key >= 1 && key <= 31 && flags->HasFlag(static_cast<int32_t>(key - 1))) ++registered;
                        }
                        self->ShowProgress(*basic, registered, total);
                        // The rest runs once the last item is in, and builds the list of gained
                        // abilities for the achievement effect.
                        if (registered < total) return;
                        // Merges the two ability columns by type: the same type with 10 and 5
                        // becomes one entry of 15, and NONE is left out.
                        runtime::Dictionary<eNetAbilityType, int32_t> sums;
                        for (const auto& [t, v] : {std::pair{basic->ABILITY_TYPE_01, basic->ABILITY_VALUE_01},
                                                   std::pair{basic->ABILITY_TYPE_02, basic->ABILITY_VALUE_02}}) {
                          if (t == eNetAbilityType::NONE) continue;
                          // The sum is formed in unsigned arithmetic, so an overflow wraps round
                          // instead of being undefined as it is for signed integers.
                          if (auto* s = sums.Find(t)) {
                            *s = static_cast<int32_t>(static_cast<uint32_t>(*s) + static_cast<uint32_t>(v));
                          } else {
                            sums.Add(t, static_cast<int32_t>(v));
                          }
                        }
                        auto map = std::make_shared<Utils::StatMap>();
                        for (const auto& [t, v] : sums) map->Add(static_cast<int32_t>(t), static_cast<float>(v));
                        UIManager::SetUIEffectEvent<UIPopup_CollectionGrowAchieve>(
                            engine::AnyList{engine::Any(self->_collectionIdx), engine::Any(map)});
                      }));
}

void UISlot_CollectionItemGroup::OnDestroy() {
  for (auto& s : _subs) s.Dispose();
  _subs.clear();
  Arvelin::UISlot::OnDestroy();
}

// Shared by Setup and the registration handler so that both word progress alike. Two of five gives
// the name with "(2/5)"; equal numbers, including 0 of 0, give the completed text and colour.
void UISlot_CollectionItemGroup::ShowProgress(const collection::BasicRecord& basic, int32_t registered, int32_t total) {
  if (registered < total) {
    ck::Label(_txtName, runtime::Format("{0} ({1}/{2})", {CollectionName(basic), registered, total}));
    ck::Tint(_txtStatus, UISettings::COLOR_COLLECTION_GROUP_ABILITY());
  } else {
    ck::Label(_txtName, CollectionName(basic) + ck::Loc("UI_ITEM_COLLECTION_COMPLETE"));
    ck::Tint(_txtStatus, UISettings::COLOR_COLLECTION_COMPLETE_GROUP_ABILITY());
  }
}

// Edits the model's bookmark list directly. That list also feeds the bookmark tab, whose contents
// change when the tab is next built, not at this moment.
void UISlot_CollectionItemGroup::OnBookmark(bool on) {
  cCollectionData* m = ItemBookModel();
  if (!m) return;
  auto& marks = m->ItemBookmarkIdxs();
  const auto at = std::find(marks.begin(), marks.end(), _collectionIdx);
  if (!on) {
    if (at != marks.end()) marks.erase(at);
    return;
  }
  // Already listed, so nothing is added; this keeps an index from taking two places under the
  // limit.
  if (at != marks.end()) return;
  const auto* values = TM::systemValueTable();
  // Without the table or its value the limit is 0, and each new bookmark is refused.
  const int32_t limit = values ? values->TryGetInt32("CRAFT_BOOKMARK_RECIPE_LIMIT", 0) : 0;
  if (static_cast<int64_t>(marks.size()) >= limit) {
    Utils::OpenMsg("ERRMSG_BOOKMARK_OVER");
    // Puts the toggle back without an event, since a normal change would call OnBookmark again
    // with false.
    if (_tglBookmark) _tglBookmark->SetIsOnWithoutNotify(false);
    return;
  }
  marks.push_back(_collectionIdx);
}

// Expects the basic record and the grade, with the click callback as an optional third. It fills
// the whole row, so a row used before for another collection keeps nothing of it on screen.
void UISlot_CollectionItemGroup::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->size() < 2) return;
  collection::BasicPtr basic;
  eNetGradeType grade = eNetGradeType::NONE;
  (*args_)[0].TryGet(basic);
  (*args_)[1].TryGet(grade);
  CollectionSlotAction action;
  if (args_->size() >= 3) (*args_)[2].TryGet(action);
  _basic = basic;
  if (!basic) return;
  _itemRecords = collection::ItemCollectionRun(basic->COLLECTION_CONNECT_INDEX);
  _collectionIdx = basic->COLLECTION_INDEX;
  ck::Label(_txtStatus, "");
  cCollectionData* m = ItemBookModel();
  if (_tglBookmark) {
    // The conditional produces a temporary vector, copied from the model when there is one, and
    // the const reference keeps it alive to the end of the block.
    const auto& marks = m ? m->ItemBookmarkIdxs() : std::vector<int64_t>{};
    // Set without an event: drawing a row must not add or remove a bookmark.
    _tglBookmark->SetIsOnWithoutNotify(std::find(marks.begin(), marks.end(), _collectionIdx) != marks.end());
  }
  std::string status;
  if (basic->ABILITY_TYPE_01 != eNetAbilityType::NONE)
    status = ck::StatLine("UI_COLLECTION_ABILITY_", basic->ABILITY_TYPE_01, basic->ABILITY_VALUE_01) + "\n";
  if (basic->ABILITY_TYPE_02 != eNetAbilityType::NONE)
    status += ck::StatLine("UI_COLLECTION_ABILITY_", basic->ABILITY_TYPE_02, basic->ABILITY_VALUE_02);
  ck::Label(_txtStatus, status);
  if (basic->CHECK_PERIOD) {
    std::string end;
    try {
      // The table holds the end time as UTC text and the player sees it in local time. If it
      // cannot be parsed, the catch below shows the raw text instead of failing the row.
      end = Arvelin::Extensions::ToDateTimeUtc(basic->PERIOD_DATE_END.view()).ToLocalTime().ToString("yyyy.MM.dd HH:mm");
    } catch (const std::exception&) {
      end = std::string(basic->PERIOD_DATE_END.view());
    }
    ck::Label(_txtTimeLimit, TM::GetLocalizeString("UI_COLLECTION_PERIOD", {end}));
    Visible(_txtTimeLimit, true);
  } else {
    Visible(_txtTimeLimit, false);
  }
  // Lower grade of the first item first, then the lower item index.
  std::stable_sort(_itemRecords.begin(), _itemRecords.end(), [](const auto& a, const auto& b) {
    // Records equal in both grade and index keep the order they came in, because the sort is
    // stable, so repeated setups place the icons alike.
    const auto ga = collection::ItemGrade(a->ITEM_INDEX_01), gb = collection::ItemGrade(b->ITEM_INDEX_01);
    if (ga != gb) return ga < gb;
    return a->ITEM_INDEX_01 < b->ITEM_INDEX_01;
  });
  int32_t registered = 0;
  for (size_t i = 0; i < _itemIcons.size(); ++i) {
    auto& icon = _itemIcons[i];
    if (!icon) continue;
    // Fewer records than icons: the spare icons are hidden, as they may still show items from an
    // earlier collection.
    if (i >= _itemRecords.size()) {
      icon->gameObject()->SetActive(false);
      continue;
    }
    const auto& row = _itemRecords[i];
    const bool done = SlotRegistered(basic->COLLECTION_CONNECT_INDEX, row->ITEM_COLLECTION_KEY);
    if (done) ++registered;
    icon->gameObject()->SetActive(true);
    // The argument order must match what the item slot's Setup reads: record, needed level,
    // registered flag, callback.
    icon->Setup(engine::AnyList{engine::Any(row), engine::Any(row->ITEM_REIN_VALUE), engine::Any(done),
                                engine::Any(action)});
  }
  // Five or more records need the taller row: four give 80 and five give 145. The rect and the
  // layout element get the same height so that the layout group does not undo the change.
  const float height = _itemRecords.size() > 4 ? 145.0f : 80.0f;
  if (auto* rt = gameObject()->GetComponent<engine::RectTransform>()) rt->SetSizeDelta({rt->sizeDelta().x, height});
  if (auto* le = gameObject()->GetComponent<engine::LayoutElement>()) le->preferredHeight = height;
  ShowProgress(*basic, registered, static_cast<int32_t>(_itemRecords.size()));
  engine::Color colour = ck::kWhite;
  // A grade whose colour text cannot be parsed falls back to white.
  if (!engine::ColorUtility::TryParseHtmlString(ItemTxtColor(grade), colour)) colour = ck::kWhite;
  ck::Tint(_txtName, colour);
}

// --- Item page ---------------------------------------------------------------------

void UIEntry_ItemCollectionPage::DeclareFields(engine::WidgetFields<UIEntry_ItemCollectionPage>& f) {
  using P = UIEntry_ItemCollectionPage;
  f.Field("_gaugeSlider", &P::_gaugeSlider);
  f.Field("_txtGaugeVal", &P::_txtGaugeVal);
  f.Field("_tglTaps", &P::_tglTaps);
  f.Field("_imgTapAlarmMarks", &P::_imgTapAlarmMarks);
  f.Field("_txtTglTapCnts", &P::_txtTglTapCnts);
  f.Field("_btnClearTxt", &P::_btnClearTxt);
  f.Field("_btnSearch", &P::_btnSearch);
  f.Field("_txtSearchItemName", &P::_txtSearchItemName);
  LoopListField(f, "_items", &P::_items, {"UISlot_CollectionItemGroup", {760, 600}});
  f.Field("_txtNotice", &P::_txtNotice);
  f.Field("_txtPage", &P::_txtPage);
  f.Field("_btnPrev", &P::_btnPrev);
  f.Field("_btnNext", &P::_btnNext);
  f.Field("_btnFillter", &P::_btnFillter);
  f.Field("_btnTotalBuff", &P::_btnTotalBuff);
  f.Field("_itemTooltip", &P::_itemTooltip,
          std::function<UIEntry_ItemTooltip_New*(engine::TemplateContext&, const std::string&)>(&BuildItemTooltipPane));
}

// Read from the table at each call and not cached; 0 when the table or the value is missing.
int32_t UIEntry_ItemCollectionPage::PerPage() {
  const auto* values = TM::systemValueTable();
  return values ? values->TryGetInt32("COLLECTION_AMOUNT_PER_PAGE", 0) : 0;
}

void UIEntry_ItemCollectionPage::Awake() {
  Arvelin::UIEntry::Awake();
  _filter = {};
  // A list holding just NONE is the default ability filter, used again in ResetData and when the
  // filter popup returns no list.
  _curAbilityFilterTypes = std::make_shared<std::vector<eNetAbilityType>>(1, eNetAbilityType::NONE);
  _collectionGroupSlotCnt = static_cast<int32_t>(UISlot_CollectionItemGroup::kItemSlots);
  engine::Ref<UIEntry_ItemCollectionPage> self(this);
  for (size_t i = 0; i < _tglTaps.size(); ++i) {
    if (!_tglTaps[i]) continue;
    // Toggle positions start at 0 and tab values at 1, so the first toggle selects tab 1. The
    // toggle being switched off also reports here, and OnClickTap ignores it.
    _tglTaps[i]->onValueChanged().AddListener([self, i](bool on) {
      if (self) self->OnClickTap(on, static_cast<eItemTapType>(i + 1));
    });
  }
  using P = UIEntry_ItemCollectionPage;
  ck::Click<P>(_btnClearTxt, this, [](P& p) { p.OnClickResetSearchInfo(); });
  ck::Click<P>(_btnSearch, this, [](P& p) {
    // The popup may call back after the page is gone, so the callback holds a checked reference
    // and not the plain pointer.
    engine::Ref<P> page(&p);
    const std::function<void(int64_t)> onSelect = [page](int64_t index) {
      if (page) page->OnSearchItem(index);
    };
    UIManager::OpenWindow<UIPopup_ItemSearch>(
        engine::AnyList{engine::Any(eSearchPopupType::COLLECTION), engine::Any(onSelect)});
  });
  ck::Click<P>(_btnPrev, this, [](P& p) {
    if (p._curPage != 1) p.OnChangePage(p._curPage - 1);
  });
  ck::Click<P>(_btnNext, this, [](P& p) {
    // Goes on while records remain past the current page. With 10 per page and 25 records, page 2
    // covers 20 and may advance, while page 3 reaches 30 and stops. The 64-bit product cannot
    // overflow.
    if (static_cast<int64_t>(p._curPage) * PerPage() < static_cast<int64_t>(p._curTapRecords.size()))
      p.OnChangePage(p._curPage + 1);
  });
  ck::Click<P>(_btnFillter, this, [](P& p) {
    engine::Ref<P> page(&p);
    using Refresh = std::function<void(int32_t, int32_t, int32_t, int32_t, std::shared_ptr<std::vector<eNetAbilityType>>)>;
    // Receives the popup's choices as one set; they replace the page's filter together and rebuild
    // the current tab.
    const Refresh refresh = [page](int32_t s, int32_t mn, int32_t mx, int32_t g,
                                   std::shared_ptr<std::vector<eNetAbilityType>> a) {
      if (page) page->OnRefreshFilter(s, mn, mx, g, std::move(a));
    };
    UIManager::OpenWindow(
        UIManager::ResolveWindowType("UIPopup_CollectionBookItemFilter", Arvelin::UIPopup::StaticType()),
        engine::AnyList{engine::Any(p._filter.state), engine::Any(p._filter.refineMin), engine::Any(p._filter.refineMax),
                        engine::Any(p._filter.grades), engine::Any(p._curAbilityFilterTypes), engine::Any(refresh)});
  });
  ck::Click<P>(_btnTotalBuff, this, [](P&) {
    if (auto* book = UIManager::GetWindow<UIPanel_CollectionBookMain>())
      book->ShowBuffInfoPopup(eCollectionType::ITEM, ck::Loc("UI_ITEM_STATUS_EFFECT_TOP"));
  });
  // Refreshes the cells where they are. The list is neither filtered nor sorted again, so a
  // collection just completed keeps its place until the tab is next rebuilt.
  _subs.push_back(EventManager::OnEventAsObservable(eEventType::COLLECTION_REGISTER_ITEM).Subscribe([self](const auto&) {
    if (!self || !self->gameObject()->activeInHierarchy()) return;
    self->UpdateTapAlarmMark();
    self->SetupProgressInfo();
    if (self->_items) self->_items->RefreshCells();
  }));
  _subs.push_back(EventManager::OnEventAsObservable<cItemRefine>(eEventType::ITEM_REFINE)
                      .Subscribe([self](const std::shared_ptr<cItemRefine>& e) {
                        // A batch of refines raises several events; the rebuild waits for the last
                        // one. It must be a full rebuild, since the sort order depends on the bag,
                        // and it returns the list to page 1.
                        if (!self || !self->gameObject()->activeInHierarchy() || !e || !e->isLastCall) return;
                        self->UpdateTapAlarmMark();
                        self->OnClickTap(true, self->_curTapType);
                      }));
}

void UIEntry_ItemCollectionPage::OnDestroy() {
  for (auto& s : _subs) s.Dispose();
  _subs.clear();
  Arvelin::UIEntry::OnDestroy();
}

void UIEntry_ItemCollectionPage::SelectTab(eItemTapType tab) {
  // Tab values start at 1. A value of 0 becomes -1 and, as an unsigned number, a huge index that
  // the range check rejects.
  const size_t i = static_cast<size_t>(static_cast<int32_t>(tab) - 1);
  if (i >= _tglTaps.size() || !_tglTaps[i]) return;
  // A toggle that is already on raises no change when switched on, so the tab is rebuilt by a
  // direct call. Otherwise the switch itself reaches OnClickTap through the listener.
  if (_tglTaps[i]->isOn()) {
    _tglTaps[i]->SetIsOnWithoutNotify(true);
    OnClickTap(true, tab);
  } else {
    _tglTaps[i]->SetIsOn(true);
  }
}

// Writes the number of hits on each tab; a tab without hits, or no search at all, gives an empty
// text instead of 0.
void UIEntry_ItemCollectionPage::ShowSearchCounts() {
  for (size_t i = 0; i < _txtTglTapCnts.size(); ++i) {
    const size_t n = _searchCollectionBasicIdxs && i < _searchCollectionBasicIdxs->size()
                         ? (*_searchCollectionBasicIdxs)[i].size()
                         : 0;
    ck::Label(_txtTglTapCnts[i], n ? runtime::Format("{0}", {static_cast<int64_t>(n)}) : std::string());
  }
}

// Opens the page afresh, optionally on a ready search result given as the first argument. The
// stored search must be in place before a tab is selected, because OnClickTap reads it.
void UIEntry_ItemCollectionPage::Setup(const engine::AnyArgs& args_) {
  // The refine range is reset here, while the state and grade filters return to their defaults in
  // ResetData.
  _filter.refineMax = collection::kFilterRefineMaxVal;
  _filter.refineMin = 0;
  _selectSlot = nullptr;
  _selectItemCollectionRecord.reset();
  _curTapType = eItemTapType::ATTACK;
  ck::Label(_txtSearchItemName, ck::Loc("UI_ITEM_COLLECTION_SEARCH_BAR_TEXT"));
  // The records are loaded once and kept until ClearData empties them. This has to come before
  // SetupProgressInfo, which takes its total from this list.
  if (_itemRecords.empty())
    for (const auto& [connect, row] : TM::customBasicCollectionTableItem()) _itemRecords.push_back(row);
  HidePane();
  SetupProgressInfo();
  SearchList list;
  if (args_ && !args_->empty() && (*args_)[0].TryGet(list)) {
    _searchCollectionBasicIdxs = std::move(list);
    // Opens the first tab that has hits: with lists of 0, 0 and 4 entries, the third tab is
    // selected.
    for (size_t i = 0; i < _searchCollectionBasicIdxs->size() && i < kTabs; ++i)
      if (!(*_searchCollectionBasicIdxs)[i].empty()) {
        SelectTab(static_cast<eItemTapType>(i + 1));
        break;
      }
    ShowSearchCounts();
  } else {
    for (auto& t : _txtTglTapCnts) ck::Label(t, "");
    SelectTab(eItemTapType::ATTACK);
  }
  UpdateTapAlarmMark();
}

// Rebuilds the list for a tab; searches, filter changes and refines all end up here. It collects
// the passing records, sorts them and shows page 1.
void UIEntry_ItemCollectionPage::OnClickTap(bool isClick, eItemTapType tab) {
  if (!isClick) return;
  _curTapType = tab;
  ck::Label(_txtPage, "1/1");
  // Taken once, so that all records are checked against the same moment.
  const auto now = runtime::DateTime::UtcNow();
  _filter.abilities = _curAbilityFilterTypes ? *_curAbilityFilterTypes : std::vector<eNetAbilityType>{};
  const auto passes = [&](const collection::BasicPtr& r) {
    return r && collection::PassesItemFilter(*r, _filter, IsComplete(r->COLLECTION_CONNECT_INDEX), now);
  };
  std::vector<collection::BasicPtr> rows;
  const auto byIndexes = [&](const std::vector<int64_t>& indexes) {
    for (int64_t idx : indexes)
      if (auto r = BasicRow(idx); passes(r)) rows.push_back(std::move(r));
  };
  const size_t t = static_cast<size_t>(static_cast<int32_t>(tab) - 1);
  // A stored search outranks the tab's normal source, including the bookmark list. It stays in
  // force across tab changes until it is reset.
  if (_searchCollectionBasicIdxs && !_searchCollectionBasicIdxs->empty()) {
    if (t < _searchCollectionBasicIdxs->size()) byIndexes((*_searchCollectionBasicIdxs)[t]);
  } else if (tab == eItemTapType::BOOKMARK) {
    if (cCollectionData* m = ItemBookModel()) byIndexes(m->ItemBookmarkIdxs());
  } else {
    for (const auto& r : _itemRecords)
      if (r && r->ITEM_COLLECTION_TYPE == tab && passes(r)) rows.push_back(r);
  }
  _curTapRecords = std::move(rows);
  // Nothing passes: the notice replaces the rows, the page label stays at "1/1" and sorting is
  // skipped.
  if (_curTapRecords.empty()) {
    Visible(_txtNotice, true);
    if (_items) _items->Clear();
    return;
  }
  Visible(_txtNotice, false);
  const collection::ItemStock stock = collection::SortStock(AllItems());
  // Keys read once a row: the comparator runs many times a row.
  runtime::Dictionary<int64_t, collection::ItemOrderKey> keys;
  for (const auto& r : _curTapRecords)
    if (!keys.ContainsKey(r->COLLECTION_INDEX))
      keys.Add(r->COLLECTION_INDEX, collection::OrderKeyOf(*r, stock, IsComplete(r->COLLECTION_CONNECT_INDEX),
                                                           _collectionGroupSlotCnt));
  runtime::IntroSort(std::span<collection::BasicPtr>(_curTapRecords), [&keys](const collection::BasicPtr& a, const collection::BasicPtr& b) {
    return collection::CompareItemCollections(keys.At(a->COLLECTION_INDEX), keys.At(b->COLLECTION_INDEX));
  });
  _curPage = 1;
  OnChangePage(1);
}

// Shows one page of the records already sorted. It does not filter or sort again, so paging stays
// cheap.
void UIEntry_ItemCollectionPage::OnChangePage(int32_t page) {
  const auto slice = collection::SlicePage(_curTapRecords.size(), PerPage(), page);
  _curPage = page;
  // The rows are about to be filled with other records, so the selection is dropped first;
  // otherwise closing the pane would act on a slot that now shows something else.
  if (PaneShown()) {
    _selectSlot = nullptr;
    _selectItemCollectionRecord.reset();
    HidePane();
  }
  ck::Label(_txtPage, runtime::Format("{0}/{1}", {page, slice.pageCount}));
  engine::Ref<UIEntry_ItemCollectionPage> self(this);
  // This callback travels through the row arguments to each item slot and brings clicks back to
  // the page. The checked reference makes a late call harmless.
  const CollectionSlotAction action = [self](UISlot_CollectionItemGroupItem* slot,
                                             std::shared_ptr<tbl::cItemCollectionTable_Record> row, int64_t item) {
    if (self) self->OnSlotAction(slot, std::move(row), item);
  };
  std::vector<UILoopScrollRect::Row> rows;
  for (size_t i = slice.first; i < slice.first + slice.count; ++i) {
    const auto& r = _curTapRecords[i];
    // The order must match the row's Setup: basic record, grade for the name colour, click
    // callback.
    rows.push_back({engine::Any(r), engine::Any(collection::HighGradeOfFirstItems(r->COLLECTION_CONNECT_INDEX)),
                    engine::Any(action)});
  }
  if (_items) _items->InitItemSetupArguments(rows, 0);
}

// Takes over all filter values from the popup and rebuilds the tab in view, which returns it to
// page 1.
void UIEntry_ItemCollectionPage::OnRefreshFilter(int32_t state, int32_t refineMin, int32_t refineMax, int32_t grade,
                                                 std::shared_ptr<std::vector<eNetAbilityType>> abilities) {
  _filter.state = state;
  _filter.refineMin = refineMin;
  _filter.refineMax = refineMax;
  _filter.grades = grade;
  _curAbilityFilterTypes = abilities ? std::move(abilities)
                                     : std::make_shared<std::vector<eNetAbilityType>>(1, eNetAbilityType::NONE);
  OnClickTap(true, _curTapType);
}

// Runs from the search popup's callback. It stores the hits for each tab, opens the first tab with
// any, and closes the popup last; with no hits at all the first tab shows the notice.
void UIEntry_ItemCollectionPage::OnSearchItem(int64_t itemIndex) {
  cCollectionData* m = ItemBookModel();
  if (!m) return;
  _searchCollectionBasicIdxs = m->SearchItems(itemIndex, 0, false);
  ShowSearchCounts();
  if (const auto item = detail::Row(TM::itemBasicTable(), itemIndex))
    ck::Label(_txtSearchItemName, ck::Loc(item->ITEM_NAME_STRKEY.view()));
  eItemTapType first = eItemTapType::ATTACK;
  for (size_t i = 0; i < _searchCollectionBasicIdxs->size() && i < kTabs; ++i)
    if (!(*_searchCollectionBasicIdxs)[i].empty()) {
      first = static_cast<eItemTapType>(i + 1);
      break;
    }
  SelectTab(first);
  if (UIManager::HasOpenWindow<UIPopup_ItemSearch>()) UIManager::CloseWindow<UIPopup_ItemSearch>(false);
}

void UIEntry_ItemCollectionPage::OnClickResetSearchInfo() {
  // Without an active search there is nothing to undo, and the list is not rebuilt.
  if (!_searchCollectionBasicIdxs) return;
  ck::Label(_txtSearchItemName, ck::Loc("UI_ITEM_COLLECTION_SEARCH_BAR_TEXT"));
  for (auto& t : _txtTglTapCnts) ck::Label(t, "");
  // Must precede OnClickTap, which would otherwise list the old hits again.
  _searchCollectionBasicIdxs.reset();
  OnClickTap(true, _curTapType);
}

void UIEntry_ItemCollectionPage::Hide() {
  Arvelin::UIEntry::Hide();
  // Comes before ResetData, which also drops the search; in the other order this call would return
  // early and leave the search texts on screen.
  OnClickResetSearchInfo();
  ResetData();
  cCollectionData* m = ItemBookModel();
  // Removes the book's item mark once the model reports nothing left to register.
  if (m && !m->IsHaveRegistItem())
    if (auto* book = UIManager::GetWindow<UIPanel_CollectionBookMain>()) book->HideMark(eCollectionType::ITEM);
}

// Returns the page to an unfiltered state but keeps _itemRecords, so the next opening need not
// load them again.
void UIEntry_ItemCollectionPage::ResetData() {
  _curTapRecords.clear();
  _filter.state = collection::kStateAll;
  _filter.grades = collection::kGradeAll;
  _curAbilityFilterTypes = std::make_shared<std::vector<eNetAbilityType>>(1, eNetAbilityType::NONE);
  _searchCollectionBasicIdxs.reset();
}

void UIEntry_ItemCollectionPage::ClearData() {
  ResetData();
  _itemRecords.clear();
  // Empties the model's own list too, not just the page's copy, so other users of that list are
  // affected.
  if (cCollectionData* m = ItemBookModel()) m->CollectionBasicRecords().clear();
  _selectItemCollectionRecord.reset();
  _selectSlot = nullptr;
}

// Counts completed collections among those with registrations, out of all loaded records. With 30
// complete of 120 the text reads "30/120".
void UIEntry_ItemCollectionPage::SetupProgressInfo() {
  int32_t done = 0;
  if (cCollectionData* m = ItemBookModel())
    for (const auto& [index, flags] : m->ItemCollectionRegistedItems())
      if (m->IsCompleteItemCollection(index)) ++done;
  const auto total = static_cast<int32_t>(_itemRecords.size());
  ck::Label(_txtGaugeVal, runtime::Format("{0}/{1}", {done, total}));
  ck::Gauge(_gaugeSlider, collection::Ratio(done, total));
}

void UIEntry_ItemCollectionPage::UpdateTapAlarmMark() {
  cCollectionData* m = ItemBookModel();
  // Without a model all flags are false, which switches the marks off instead of leaving old ones
  // lit.
  const std::array<bool, 5> flags = m ? m->IsValidHaveItemCollections() : std::array<bool, 5>{};
  for (size_t i = 0; i < _imgTapAlarmMarks.size() && i < flags.size(); ++i) ck::SetOn(_imgTapAlarmMarks[i], flags[i]);
}

bool UIEntry_ItemCollectionPage::PaneShown() const { return _itemTooltip && _itemTooltip->gameObject()->activeSelf(); }

void UIEntry_ItemCollectionPage::HidePane() {
  if (_itemTooltip) _itemTooltip->Hide();
}

// Fills the pane with an item of count 1 built from the index, so it can describe items the bag
// does not hold. Closing the pane comes back to OnCloseItemTooltip.
void UIEntry_ItemCollectionPage::ShowPane(int64_t itemIndex) {
  if (!_itemTooltip) return;
  engine::Ref<UIEntry_ItemCollectionPage> self(this);
  const std::function<void()> onClose = [self] {
    if (self) self->OnCloseItemTooltip();
  };
  _itemTooltip->Show();
  _itemTooltip->Setup(engine::AnyList{engine::Any(eInventoryMode::CollectionItem),
                                      engine::Any(std::make_shared<cItemData>(itemIndex, int64_t{1})),
                                      engine::Any(std::shared_ptr<cCharacterData>{}), engine::Any(onClose)});
}

void UIEntry_ItemCollectionPage::OnSlotAction(UISlot_CollectionItemGroupItem* slot,
                                              std::shared_ptr<tbl::cItemCollectionTable_Record> row, int64_t itemIndex) {
  // The earlier slot is restored before the new selection is stored, because GetBasicRecord looks
  // up the record still selected. Clicking the same slot again skips the reset and so keeps a
  // substitute look.
  if (_selectItemCollectionRecord && _selectSlot && _selectSlot.Get() != slot) _selectSlot->ResetItemImg(GetBasicRecord());
  _selectSlot = slot;
  _selectItemCollectionRecord = std::move(row);
  ShowPane(itemIndex);
}

// Restores the slot while the record is still set, since GetBasicRecord needs it. The slot
// reference may stay behind: its other uses also require a selected record.
void UIEntry_ItemCollectionPage::OnCloseItemTooltip() {
  if (_selectItemCollectionRecord && _selectSlot) _selectSlot->ResetItemImg(GetBasicRecord());
  _selectItemCollectionRecord.reset();
  HidePane();
}

// Finds the selected item's collection by matching its collection index to the connect index. It
// searches the records of the current tab, so the result is null once a filter or tab change has
// removed that collection.
collection::BasicPtr UIEntry_ItemCollectionPage::GetBasicRecord() const {
  if (!_selectItemCollectionRecord) return nullptr;
  for (const auto& r : _curTapRecords)
    if (r && r->COLLECTION_CONNECT_INDEX == _selectItemCollectionRecord->ITEM_COLLECTION_INDEX) return r;
  return nullptr;
}

bool UIEntry_ItemCollectionPage::IsSubstituteCollectionItem() const {
  if (!_selectItemCollectionRecord) return false;
  const auto& r = *_selectItemCollectionRecord;
  // Stacks of both substitutes count together: 3 and 4 meet a need of 7.
  return FirstStackOf(r.SUB_ITEM_INDEX_01) + FirstStackOf(r.SUB_ITEM_INDEX_02) >= r.SUB_ITEM_VALUE;
}

void UIEntry_ItemCollectionPage::OnClickSubstituteBtn() {
  // Sends the selected record itself and not a copy, because the slot handling the event
  // recognises its record by pointer.
  if (auto* bus = EventManager::inst()) bus->OnSubstituteCollectionItem(_selectItemCollectionRecord);
}

// Goes back from a substitute to the original item in both slot and pane, and keeps the slot
// selected.
void UIEntry_ItemCollectionPage::ResetOriginalSlotItemInfo() {
  if (!_selectItemCollectionRecord) return;
  if (_selectSlot) _selectSlot->ResetItemImg(GetBasicRecord());
  ShowPane(_selectItemCollectionRecord->ITEM_INDEX_01);
}

// --- Expired collections -----------------------------------------------------------

void UIPopup_CollectionBookItemLimit::DeclareFields(engine::WidgetFields<UIPopup_CollectionBookItemLimit>& f) {
  using W = UIPopup_CollectionBookItemLimit;
  f.Field("_btnClose", &W::_btnClose);
  f.Field("_btnConfirm", &W::_btnConfirm);
  LoopListField(f, "_itemGroups", &W::_itemGroups, {"UISlot_CollectionItemGroup", {760, 600}});
}

void UIPopup_CollectionBookItemLimit::Awake() {
  Arvelin::UIPopup::Awake();
  using W = UIPopup_CollectionBookItemLimit;
  // Both buttons just leave the popup. The removal sits in OnDisable, so it also runs when the
  // popup is closed some other way.
  const auto back = [](W& w) { w.Back(engine::AnyList{engine::Any(true)}); };
  ck::Click<W>(_btnClose, this, back);
  ck::Click<W>(_btnConfirm, this, back);
}

VORN_OPEN_SHAPE(UIPopup_CollectionBookItemLimit, Opt<std::vector<collection::BasicPtr>>)
void UIPopup_CollectionBookItemLimit::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  // Emptied first, so opening without an argument does not show or later remove records from the
  // last time.
  _removeRecords.clear();
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_removeRecords);
  std::vector<UILoopScrollRect::Row> rows;
  for (const auto& r : _removeRecords) {
    // Drawn from the current table row. A record whose row is no longer found is left out of the
    // list, but it stays in _removeRecords and is still removed on closing.
    const auto row = r ? BasicRow(r->COLLECTION_INDEX) : nullptr;
    if (!row) continue;
    // No callback is given here, so clicking an item opens the standalone tooltip window.
    rows.push_back({engine::Any(row), engine::Any(collection::HighGradeOfFirstItems(row->COLLECTION_CONNECT_INDEX))});
  }
  if (_itemGroups) _itemGroups->InitItemSetupArguments(rows, 0);
}

void UIPopup_CollectionBookItemLimit::OnDisable() {
  Arvelin::UIPopup::OnDisable();
  // Emptied once sent: a second deactivation neither subtracts nor sends again.
  if (_removeRecords.empty()) return;
  std::vector<int64_t> idxs;
  cCollectionData* m = ItemBookModel();
  for (const auto& r : _removeRecords) {
    if (!r) continue;
    idxs.push_back(r->COLLECTION_INDEX);
    // The local abilities and registrations go at once, without waiting for the server's reply.
    // Without a model the indexes are still sent.
    if (m) {
      m->RemoveItemCollectionAbility(*r);
      m->ItemCollectionRegistedItems().Remove(r->COLLECTION_CONNECT_INDEX);
    }
  }
  _removeRecords.clear();
  MyDebug::Log("sNetSend_CollectionPeriodEndDel", "#FF00FFFF");
  NetworkManager::inst().SendCollectionPeriodEndDel(
      eNetCollectionType::ITEM, std::move(idxs),
      [](const std::shared_ptr<NetPacket::C2S::sNetRecv_CollectionPeriodEndDelT>& r) {
        // The reply is used for logging and for showing an error; the local removal is not touched
        // by it.
        if (!r) return;
        MyDebug::LogNet(runtime::Format("sNetSend_CollectionPeriodEndDel Result : {0}", {static_cast<int32_t>(r->Result)}));
        if (r->Result != eNetResultType::SUCCESS) Utils::OpenErrorMsg(r->Result);
      });
}

// --- The book's reach into the item page ---------------------------------------------

collection::BasicPtr UIPanel_CollectionBookMain::GetBasicCollectionRecord() const {
  // Lets code that knows just the book panel reach the item page's selection. The result is null
  // without a page or without a selection.
  return _itemCollectionPage ? _itemCollectionPage->GetBasicRecord() : nullptr;
}

bool UIPanel_CollectionBookMain::IsSubstituteCollectionItem() const {
  // A missing page counts as no substitute available.
  return _itemCollectionPage && _itemCollectionPage->IsSubstituteCollectionItem();
}

void UIPanel_CollectionBookMain::OnSubstituteItem() {
  // Does nothing without a page; otherwise the page raises the event for its selected record.
  if (_itemCollectionPage) _itemCollectionPage->OnClickSubstituteBtn();
}

void UIPanel_CollectionBookMain::ResetCollectionSlotInfo() {
  // Undoes a substitute choice through the page, and has no effect when nothing is selected.
  if (_itemCollectionPage) _itemCollectionPage->ResetOriginalSlotItemInfo();
}

}  // namespace VORN
