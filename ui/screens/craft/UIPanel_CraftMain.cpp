/*
 * Runs the crafting window: tabs, recipe list, search for an item's recipe, craft request and
 * screen layout. Control travels mostly through the toggles: lighting a tab makes its listener
 * gather the records and call UpdateItemList, which serves a find pending in _findCraftItemIdx and
 * then calls SelectCraftItem. _prevMainTap and _prevSubTap remember which list is up, for skipping
 * repeated clicks and for rebuilding. A craft goes from OnClickCraft through SendPkt_CraftItem to
 * OnCraftReply, while a counted pause stops timed actions until the last holder lets go.
 */
#include <algorithm>
#include <string>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/Time.h"
#include "framework/MyDebug.h"
#include "messages/c2s/ItemCraft_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/MainThreadManager.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/RequestGlue.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cCraftResultTable.h"
#include "tables/gen/cCraftTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "tables/gen/cItemEquipTable.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIShow.h"
#include "ui/framework/UITemplates.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITabSet.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/screens/craft/CraftScreenParts.h"
#include "ui/screens/craft/CraftWindows.h"
#include "ui/screens/craft/UIPopup_CraftReward.h"

namespace VORN {

namespace craft_main_types {
VORN_REGISTER_TYPE(UIEntry_CraftInfoItem)
VORN_REGISTER_TYPE(UIEntry_CraftLimitInfo)
VORN_REGISTER_TYPE(UISlot_CraftMaterialItem)
VORN_REGISTER_TYPE(UIEntry_CraftInfo)
VORN_REGISTER_TYPE(UIEntry_CraftTapToggle)
VORN_REGISTER_TYPE(UISlot_CraftItem)
VORN_REGISTER_TYPE(UIPanel_CraftMain)
}  // namespace craft_main_types

using namespace craftparts;
using runtime::DateTime;

namespace {

// Number of live CraftActionPause objects. It is a plain integer without locking, so pauses must
// be made and dropped on one thread.
int32_t gPauses = 0;

constexpr float kRowHeight = 120.0f;

std::string Loc(std::string_view key, std::initializer_list<runtime::FormatArg> args = {}) {
  return TableManager::GetLocalizeString(key, args);
}

void OpenNotice(std::string text) {
  DialogSetup d;
  d.title = Loc("UI_POPUP_NOTIFICATION_TOP");
  d.contents = std::move(text);
  d.buttonType = eDialogButtonType::MiddleButton;
  d.buttonTexts = {Loc("UI_OK_BUTTON")};
  d.onClickAction = [](eDialogButtonType) { Utils::Popups().CloseDialog(eDialogWindow::Common); };
  Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(d));
}

bool IsEquip(const tbl::cItemBasicTable_Record& item) { return item.ITEM_TYPE_01 == eItemType::EQUIP; }

bool IsAccessary(eNetItemSubType s) {
  return s == eNetItemSubType::EARRING || s == eNetItemSubType::NECKLACE || s == eNetItemSubType::RING;
}
bool IsDefense(eNetItemSubType s) {
  return s == eNetItemSubType::ARTIFACT || s == eNetItemSubType::ARMOR || s == eNetItemSubType::BELT ||
         s == eNetItemSubType::GLOVE || s == eNetItemSubType::SHOES;
}

// WEAPON, EVENT and BOOKMARK are left out: their main tab fills the list itself.
bool HasSubTabs(eCraftMainType t) {
  return t == eCraftMainType::DEFENSE || t == eCraftMainType::ACCESSARY || t == eCraftMainType::BACK ||
         t == eCraftMainType::ETC;
}

// The time of day of "SYSTEM_RESET_TIME" on today's date.
DateTime SystemResetTime(DateTime now) { return now.Date() + Utils::SystemResetTimeOfDay(); }

}  // namespace

// --- The timed-action pause --------------------------------------------------------

CraftActionPause::CraftActionPause() {
  // Only the first pause stops the timer and only the last one dropped starts it again. If a
  // second craft begins while the popup still holds the first pause, the count goes 1, 2, 1, 0 and
  // the timer restarts at 0.
  if (gPauses++ == 0) MainThreadManager::ActionTimerReactive().SetValue(false);
}
CraftActionPause::~CraftActionPause() {
  if (--gPauses == 0) MainThreadManager::ActionTimerReactive().SetValue(true);
}
int32_t CraftActionPause::Held() { return gPauses; }

// --- Tabs --------------------------------------------------------------------------

void UIEntry_CraftTapToggle::DeclareFields(engine::WidgetFields<UIEntry_CraftTapToggle>& f) {
  f.Field("_tglTapType", &UIEntry_CraftTapToggle::_tglTapType);
  f.Field("_txtTapName", &UIEntry_CraftTapToggle::_txtTapName);
}

// Existing listeners are removed first, so initialising a tab twice replaces its action instead of
// running it twice per change.
void UIEntry_CraftTapToggle::Listen(std::function<void(bool)> onChange) {
  if (!_tglTapType) return;
  _tglTapType->onValueChanged().RemoveAllListeners();
  _tglTapType->onValueChanged().AddListener(std::move(onChange));
}

// The records are gathered when the toggle changes, not when the tab is built, so recipes that
// opened or closed in between are taken into account. The callback gets the off event too and has
// to sort it out by the bool.
void UIEntry_CraftTapToggle::InitList(eCraftMainType main, ListCallback onList) {
  _mainType = main;
  Listen([main, onList = std::move(onList)](bool on) { onList(UIPanel_CraftMain::RecordsOf(main), on); });
}

void UIEntry_CraftTapToggle::InitMain(eCraftMainType main, MainCallback onMain) {
  _mainType = main;
  Listen([main, onMain = std::move(onMain)](bool on) { onMain(main, on); });
}

// The label is set for any group, but a listener only for those with sub-tabs. ETC sub-tabs
// further limit their list to recipes with CATEGORY NONE.
void UIEntry_CraftTapToggle::InitSub(eCraftMainType main, eNetItemSubType sub, ListCallback onList) {
  _mainType = main;
  _subTapType = sub;
  SetCraftText(_txtTapName.Get(), Loc("ITEM_TYPE2_{0}", {EnumText(sub)}));
  if (!HasSubTabs(main)) return;
  const bool etc = main == eCraftMainType::ETC;
  Listen([sub, etc, onList = std::move(onList)](bool on) { onList(UIPanel_CraftMain::RecordsOfSub(sub, etc), on); });
}

bool UIEntry_CraftTapToggle::ToggleClick() const { return _tglTapType && _tglTapType->isOn(); }

// Lighting a tab is how the rest of the window asks for its list. A toggle that is already on has
// no change to report, so its listener is invoked by hand; otherwise the change made by SetIsOn
// does it.
void UIEntry_CraftTapToggle::SetToggleClick(bool on) {
  if (!_tglTapType) return;
  if (on && _tglTapType->isOn()) {
    _tglTapType->SetIsOnWithoutNotify(true);
    _tglTapType->onValueChanged().Invoke(true);
    return;
  }
  _tglTapType->SetIsOn(on);
}

// Despite its name this changes the toggle without notifying, which lets ActiveSubTap clear
// sub-tabs without a list rebuild for each.
void UIEntry_CraftTapToggle::SetToggleNotify(bool on) {
  if (_tglTapType) _tglTapType->SetIsOnWithoutNotify(on);
}

// --- List row ------------------------------------------------------------------------

void UISlot_CraftItem::DeclareFields(engine::WidgetFields<UISlot_CraftItem>& f) {
  using S = UISlot_CraftItem;
  f.Field("_btnCraftItem", &S::_btnCraftItem);
  f.Field("_slotItem", &S::_slotItem);
  f.Field("_txtItemName", &S::_txtItemName);
  f.Field("_txtItemLimit", &S::_txtItemLimit);
  f.Field("_imgSelect", &S::_imgSelect);
  f.Field("_imgBlind", &S::_imgBlind);
  f.Field("_tglBookMark", &S::_tglBookMark);
}

// A click on a row counts as a fresh selection, so NEWSELECT also wipes the trail of visited items
// in the detail panel.
void UISlot_CraftItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_CraftItem> self(this);
  if (_btnCraftItem)
    _btnCraftItem->onClick().AddListener([self] {
      if (!self) return;
      if (auto* main = UIManager::GetWindow<UIPanel_CraftMain>())
        main->SelectCraftItem(self->_craftIdx, eCraftHistoryType::NEWSELECT);
    });
  if (_tglBookMark)
    _tglBookMark->onValueChanged().AddListener([self](bool on) {
      if (self) self->OnBookMark(on);
    });
}

// Edits the bookmark list in place through the reference; the window sends it when it closes.
// _isReady is false while Setup runs, so toggle changes made while a row is being filled are not
// taken for a tap. A recipe already marked is left alone, which keeps duplicates out.
void UISlot_CraftItem::OnBookMark(bool on) {
  if (!_isReady) return;
  auto* main = UIManager::GetWindow<UIPanel_CraftMain>();
  if (!main) return;
  auto& marks = main->BookMarks();
  if (!on) {
    RemoveBookmark(marks, _craftIdx);
    return;
  }
  if (std::find(marks.begin(), marks.end(), _craftIdx) != marks.end()) return;
  // When the list is full the tick is taken back without notifying; a notifying change would come
  // back here with on = false and run the removal.
  if (!AddBookmark(marks, _craftIdx, static_cast<int32_t>(SystemLong("CRAFT_BOOKMARK_RECIPE_LIMIT", 0)))) {
    Utils::OpenMsg("ERRMSG_BOOKMARK_OVER");
    _tglBookMark->SetIsOnWithoutNotify(false);
  }
}

// Fills the row from a recipe index and an optional selected flag; without a readable index it
// stays as it was. The shade goes on when not one craft is possible. The count uses a new copy of
// the bag, so setting the row up again is enough to bring it up to date.
void UISlot_CraftItem::Setup(const engine::AnyArgs& args_) {
  bool selected = false;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(_craftIdx)) return;
  if (args_->size() > 1) (*args_)[1].TryGet(selected);
  _isReady = false;
  const auto record = RecipeRow(_craftIdx);
  const auto result = ResultRow(_craftIdx, eCraftResultType::SUCCESS);
  const auto item = result ? ItemRow(result->ITEM_INDEX) : nullptr;
  _itemData = item ? std::make_shared<cItemData>(item->ITEM_INDEX) : nullptr;
  const auto bag = Bag();
  _craftMaxCnt = record ? Possible(*record, CraftCountUse::Row, MaterialIndex(bag)) : 0;
  if (_imgSelect) _imgSelect->SetEnabled(selected);
  if (_imgBlind) _imgBlind->SetEnabled(_craftMaxCnt < 1);
  if (_tglBookMark) {
    auto* main = UIManager::GetWindow<UIPanel_CraftMain>();
    const bool marked = main && std::find(main->BookMarks().begin(), main->BookMarks().end(), _craftIdx) !=
                                    main->BookMarks().end();
    _tglBookMark->SetIsOnWithoutNotify(marked);
  }
  if (item) {
    SetCraftText(_txtItemName.Get(), GradeName(*item));
    if (_slotItem) _slotItem->Setup(engine::AnyList{engine::Any(_itemData), engine::Any(eInventoryMode::None)});
    SetCraftText(_txtItemLimit.Get(),
             item->REQUIRE_JOB == eJobType::NONE
                 ? std::string()
                 : Loc("UI_CRAFT_EXCLUSIVE", {Loc("JOB_NAME_" + EnumText(item->REQUIRE_JOB))}));
  }
  _isReady = true;
}

// --- The window ----------------------------------------------------------------------

void UIPanel_CraftMain::DeclareFields(engine::WidgetFields<UIPanel_CraftMain>& f) {
  using P = UIPanel_CraftMain;
  f.Field("_btnBack", &P::_btnBack);
  f.Field("_btnHome", &P::_btnHome);
  f.Field("_btnNotice", &P::_btnNotice);
  f.Field("_btnProbability", &P::_btnProbability);
  f.Field("_btnCraft", &P::_btnCraft);
  f.Field("_tapGroupParent", &P::_tapGroupParent);
  f.Field("_rtTapScrollMask", &P::_rtTapScrollMask);
  LoopListField(f, "_itemScrollRect", &P::_itemScrollRect, {"UISlot_CraftItem", {700.0f, 720.0f}});
  f.Field("_noticeEmptyStr", &P::_noticeEmptyStr);
  f.Field("_craftInfo", &P::_craftInfo);
}

// Tabs are stored from enum value 1 on, so value 3 is tab 2. A value of 0 wraps to the largest
// size_t in the subtraction, fails the range test and gives null.
UIEntry_CraftTapToggle* UIPanel_CraftMain::MainTap(eCraftMainType t) const {
  const auto i = static_cast<size_t>(t) - 1;
  return i < kTabGroups ? _tglMainTaps[i].Get() : nullptr;
}

const std::vector<engine::Ref<UIEntry_CraftTapToggle>>& UIPanel_CraftMain::SubTaps(eCraftMainType t) const {
  static const std::vector<engine::Ref<UIEntry_CraftTapToggle>> kNone;
  const auto it = _tglSubTaps.find(t);
  return it == _tglSubTaps.end() ? kNone : it->second;
}

// Hands out the live list, not a copy, so changes made through the reference are changes to the
// stored bookmarks. Without a DataManager a static vector keeps the reference valid.
std::vector<int64_t>& UIPanel_CraftMain::BookMarks() {
  static std::vector<int64_t> none;
  auto* dm = DataManager::inst();
  return dm ? dm->CraftBookMarkIdxs() : none;
}

// Against its name, true means the recipe is open: the present moment lies within its dates. The
// record lists filter by it, and the craft request goes ahead only when it holds.
bool UIPanel_CraftMain::IsDeadlineDate(const tbl::cCraftTable_Record& record) {
  return IsWithinDates(CraftRecipeFrom(record), DateTime::UtcNow());
}

// Gives the moment the recipe's craft counter restarts, worked out from its reset type and value,
// the stored reset time and today's system reset. An unknown recipe is logged and gives MaxValue,
// so it does not expire.
runtime::DateTime UIPanel_CraftMain::GetResetTime(int64_t craftIdx) {
  const auto record = RecipeRow(craftIdx);
  const DateTime now = DateTime::UtcNow();
  if (!record) {
    MyDebug::LogErrorFormat("Not Found CraftTable Key : {0}", {craftIdx});
    return DateTime::MaxValue();
  }
  // A recipe without a counter yet gets a real period end: its first craft
  // creates the counter with it, and "never" would keep it full for good.
  DateTime stored = DateTime::MinValue();
  if (auto* dm = DataManager::inst())
    if (const auto* l = dm->CraftLimitItemDatas().Find(craftIdx)) stored = l->_resetTime;
  return ResetTime(record->CRAFT_LIMIT_RESET_TYPE, record->CRAFT_LIMIT_RESET_VALUE, now, stored, SystemResetTime(now));
}

int64_t UIPanel_CraftMain::PossableCraftCnt(const tbl::cCraftTable_Record& record, int32_t use) {
  const auto bag = Bag();
  return Possible(record, static_cast<CraftCountUse>(use), MaterialIndex(bag));
}

void UIPanel_CraftMain::Awake() {
  Arvelin::UIPanel::Awake();
  BuildTaps();
  engine::Ref<UIPanel_CraftMain> self(this);
  if (_btnBack)
    _btnBack->onClick().AddListener([self] {
      if (self) self->Back(std::nullopt);
    });
  if (_btnHome) _btnHome->onClick().AddListener([] { UIManager::CloseWindowToHome(false); });
  if (_btnCraft)
    _btnCraft->onClick().AddListener([self] {
      if (self) self->OnClickCraft();
    });
}

// Goes through the whole recipe table and keeps, in table order, the open recipes of one main
// type. An empty result is normal, for example for EVENT when no event recipe is open.
UIPanel_CraftMain::Records UIPanel_CraftMain::RecordsOf(eCraftMainType main) {
  Records out;
  if (const auto* t = TableManager::CraftTable(); t && t->Records())
    for (const auto& e : *t->Records())
      if (e.value && e.value->CRAFT_TYPE_01 == main && IsDeadlineDate(*e.value)) out.push_back(e.value);
  return out;
}

// Matches the sub type alone, whatever main type the recipe has. With etc set, recipes that belong
// to a category are left out as well.
UIPanel_CraftMain::Records UIPanel_CraftMain::RecordsOfSub(eNetItemSubType sub, bool etc) {
  Records out;
  if (const auto* t = TableManager::CraftTable(); t && t->Records())
    for (const auto& e : *t->Records())
      if (e.value && e.value->CRAFT_TYPE_02 == sub && (!etc || e.value->CATEGORY == eNetCraftCategoryType::NONE) &&
          IsDeadlineDate(*e.value))
        out.push_back(e.value);
  return out;
}

// Sub-tab k of a group: only templates are copied, so a fresh tab from the
// tab's own template, beside the group's first.
UIEntry_CraftTapToggle* UIPanel_CraftMain::CopySubTab(const UIEntry_CraftTapToggle& first, size_t k) {
  auto* original = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_CraftTapToggle"));
  engine::GameObject* copy = original ? engine::GameObject::Instantiate(original, first.transform()->parent()) : nullptr;
  auto* tab = copy ? copy->GetComponent<UIEntry_CraftTapToggle>() : nullptr;
  const auto* from = first.gameObject()->GetComponent<engine::RectTransform>();
  auto* to = copy ? engine::EnsureRectTransform(copy) : nullptr;
  // The copy takes over the template's geometry and moves right by k widths: with a width of 120,
  // k = 2 lands 240 beyond the template. Without a RectTransform on either side the tab is
  // returned where it is.
  if (from && to) {
    to->SetAnchorMin(from->anchorMin());
    to->SetAnchorMax(from->anchorMax());
    to->SetPivot(from->pivot());
    to->SetSizeDelta(from->sizeDelta());
    to->SetAnchoredPosition(from->anchoredPosition() +
                            engine::Vector2{from->sizeDelta().x * static_cast<float>(k), 0.0f});
  }
  return tab;
}

// Wires the toggles once, from Awake. WEAPON and EVENT tabs fill the list directly, the other
// groups open their sub-tabs first, and the last group, the bookmarks, is handled after the loop.
// Group i is main type i + 1, the reverse of the step in MainTap.
void UIPanel_CraftMain::BuildTaps() {
  engine::Ref<UIPanel_CraftMain> self(this);
  auto onList = [self](Records records, bool on) {
    if (self) self->UpdateItemList(std::move(records), on);
  };
  const auto* table = TableManager::CraftTable();
  for (size_t i = 0; i + 1 < kTabGroups; ++i) {
    const auto m = static_cast<eCraftMainType>(i + 1);
    auto* main = _tglMainTaps[i].Get();
    auto* subTemplate = _tglSubTemplates[i].Get();
    if (!main) continue;
    if (m == eCraftMainType::WEAPON || m == eCraftMainType::EVENT) {
      ui::Show(subTemplate, false);
      main->InitList(m, onList);
      // The tab is built once: recipes opening later show only if it stood.
      if (m == eCraftMainType::EVENT && RecordsOf(m).empty()) ui::Show(main, false);
      continue;
    }
    main->InitMain(m, [self](eCraftMainType t, bool on) {
      if (self) self->ActiveSubTap(t, on);
    });
    // One sub-tab per distinct sub type, in the order the table first names them. Dates are not
    // looked at here: a sub type whose recipes are all closed gets a tab too, and ActiveSubTap
    // keeps it hidden until one is open.
    std::vector<eNetItemSubType> subs;
    if (table && table->Records())
      for (const auto& e : *table->Records())
        if (e.value && e.value->CRAFT_TYPE_01 == m && e.value->CRAFT_TYPE_02 != eNetItemSubType::NONE &&
            std::find(subs.begin(), subs.end(), e.value->CRAFT_TYPE_02) == subs.end())
          subs.push_back(e.value->CRAFT_TYPE_02);
    auto& tabs = _tglSubTaps[m];
    for (size_t k = 0; k < subs.size() && subTemplate; ++k) {
      // The template itself serves as the first sub-tab and only later ones are copies. Tabs start
      // hidden until ActiveSubTap shows them.
      UIEntry_CraftTapToggle* tab = subTemplate;
      if (k > 0) tab = CopySubTab(*subTemplate, k);
      if (!tab) continue;
      tab->InitSub(m, subs[k], onList);
      ui::Show(tab, false);
      tabs.emplace_back(tab);
    }
    if (subs.empty()) ui::Show(subTemplate, false);
    // A group's sub-tabs are one choice, none lit until its main tab lights one.
    if (!tabs.empty() && subTemplate) {
      std::vector<engine::Toggle*> toggles;
      for (const auto& tab : tabs) toggles.push_back(tab ? tab->_tglTapType.Get() : nullptr);
      BuildTabSet(*subTemplate->transform()->parent()->gameObject(), toggles, std::nullopt);
    }
  }
  auto* marks = _tglMainTaps[kTabGroups - 1].Get();
  ui::Show(_tglSubTemplates[kTabGroups - 1].Get(), false);
  std::sort(BookMarks().begin(), BookMarks().end());
  if (marks)
    marks->InitMain(eCraftMainType::BOOKMARK, [self](eCraftMainType t, bool on) {
      if (self) self->UpdateBookMarkItemList(t, on);
    });
}

// The optional number is tried as a recipe index first and taken as an item index only if no such
// recipe exists. It becomes a pending find in _findCraftItemIdx, which UpdateItemList then serves.
// The bookmark copy is taken at the end and compared in Close to see whether a save is due.
VORN_OPEN_SHAPE(UIPanel_CraftMain, Opt<int64_t>)
void UIPanel_CraftMain::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(args_);
  _findCraftItemIdx = 0;
  _selectItemCraftIdx = 0;
  _curHistoryType = eCraftHistoryType::NEWSELECT;
  // Event recipes open and close while the client runs: their tab follows
  // at each opening, not only at the window's creation.
  if (auto* events = MainTap(eCraftMainType::EVENT)) ui::Show(events, !RecordsOf(eCraftMainType::EVENT).empty());
  int64_t v = 0;
  if (args_ && !args_->empty() && (*args_)[0].TryGet(v)) {
    if (RecipeRow(v)) {
      _selectItemCraftIdx = v;
      _findCraftItemIdx = UIEntry_CraftInfo::GetCraftResultItemIdx(v);
    } else {
      _findCraftItemIdx = v;
    }
  }
  UpdateItemList();
  _prevBookMarkIdxs = BookMarks();
}

void UIPanel_CraftMain::Close(engine::AnyArgs args_) {
  Arvelin::UIPanel::Close(args_);
  auto& marks = BookMarks();
  // A list the server has not taken yet goes again, changed or not.
  if (_bookMarkUnsaved || BookmarksChanged(_prevBookMarkIdxs, marks)) SendPkt_SaveBookmark(BookmarkSaveText(marks));
  _findCraftItemIdx = _selectItemCraftIdx = 0;
  // If the old tabs stayed remembered, ActiveSubTap and UpdateBookMarkItemList could take the
  // first click after reopening for a repeat and skip it.
  _prevSubTap = eNetItemSubType::NONE;
  _prevMainTap = eCraftMainType::NONE;
  _prevBookMarkIdxs.clear();
  // A reply still out can no longer reach this window's refresh; the
  // queue must not wait on it.
  _pause.reset();
}

void UIPanel_CraftMain::SendPkt_SaveBookmark(std::string bookmarkIdxStr) {
  MyDebug::LogNet("SendPkt_SaveBookmark");
  // Unsaved until the latest save is taken: a failure, a refusal or a body
  // that does not read all leave it for the next close. An older save
  // answering late says nothing of the list the server holds now.
  const uint64_t save = ++_bookMarkSaves;
  _bookMarkUnsaved = true;
  engine::Ref<UIPanel_CraftMain> self(this);
  NetworkManager::inst().SendHttp_SaveBookmark(
      eNetBookMarkType::CRAFT, std::move(bookmarkIdxStr),
      [self, save](eNetResultType result) {
        // With saves 1 and 2 both out, the reply to 1 finds _bookMarkSaves at 2 and changes
        // nothing; only the reply to 2 settles the flag.
        if (!self || save != self->_bookMarkSaves) return;
        self->_bookMarkUnsaved = result != eNetResultType::SUCCESS;
        if (self->_bookMarkUnsaved)
          MyDebug::LogError(runtime::Format("SendPkt_SaveBookmark: refused ({0}), sent again at the next close",
                                            {EnumNameeNetResultType(result)}));
      },
      [](const auto&) { MyDebug::LogError("SendPkt_SaveBookmark: failed, sent again at the next close"); });
}

// Chooses the list to show when no tab was clicked. A pending find is left to the tabs; otherwise
// the weapon list is filled, directly if its tab is already lit and else by lighting it. The
// detail panel then gives way to the notice, as no recipe is opened on this path.
void UIPanel_CraftMain::UpdateItemList() {
  if (_findCraftItemIdx > 0) {
    FindTogglelTap(_findCraftItemIdx);
    return;
  }
  if (auto* weapon = TglWeaponMainTap()) {
    if (weapon->ToggleClick())
      UpdateItemList(RecordsOf(eCraftMainType::WEAPON), true);
    else
      weapon->SetToggleClick(true);
  }
  ui::Show(_noticeEmptyStr.Get(), true);
  ui::Show(_craftInfo.Get(), false);
}

// Opens or folds the sub-tabs of a main tab. Folding unlights them without notifying, so no list
// is rebuilt for a tab going away. A click on the main tab already held in _prevMainTap is
// ignored. That field is set here because the list step for sub-tabs records only the sub type.
void UIPanel_CraftMain::ActiveSubTap(eCraftMainType type, bool isClick) {
  auto it = _tglSubTaps.find(type);
  if (it == _tglSubTaps.end()) return;
  if (!isClick) {
    for (auto& tab : it->second) {
      ui::Show(tab.Get(), false);
      if (tab) tab->SetToggleNotify(false);
    }
    return;
  }
  if (type == _prevMainTap) return;
  _prevMainTap = type;
  for (auto& tab : it->second) {
    if (!tab) continue;
    const bool any = !RecordsOfSub(tab->SubTapType(), false).empty();
    ui::Show(tab.Get(), any);
    if (any) tab->SetToggleNotify(false);
  }
  // With a find pending the first sub-tab is not lit here: ClickMainAndSub lights the one that
  // should hold the recipe.
  if (_findCraftItemIdx < 1 && !it->second.empty() && it->second[0]) it->second[0]->SetToggleClick(true);
}

// Writes the rows and, in step with them, _rowCraftIdxs, so a position in that vector is also the
// row number to scroll to. The list starts at row from, and a selected index of 0 marks no row.
void UIPanel_CraftMain::FillList(const Records& sorted, int32_t from, int64_t selected) {
  _rowCraftIdxs.clear();
  std::vector<UILoopScrollRect::Row> rows;
  for (const auto& r : sorted) {
    _rowCraftIdxs.push_back(r->CRAFT_INDEX);
    rows.push_back(UILoopScrollRect::Row{engine::Any(r->CRAFT_INDEX), engine::Any(r->CRAFT_INDEX == selected)});
  }
  if (!_itemScrollRect) return;
  _itemScrollRect->ClearCells();
  _itemScrollRect->InitItemSetupArguments(rows, from);
}

// Sorts and shows a tab's recipes, then serves a pending find. The off event of a toggle ends at
// once, since the tab being lit brings its own list. With no records only the detail panel is
// hidden.
void UIPanel_CraftMain::UpdateItemList(Records records, bool isClick) {
  if (!isClick) return;
  if (records.empty()) {
    ui::Show(_craftInfo.Get(), false);
    return;
  }
  const auto& first = *records.front();
  // The first record stands for the whole list when the lit tab is remembered. WEAPON and EVENT
  // have no sub-tabs, so both fields are set here; for the others ActiveSubTap has set the main
  // one.
  if (first.CRAFT_TYPE_01 == eCraftMainType::EVENT || first.CRAFT_TYPE_01 == eCraftMainType::WEAPON) {
    _prevMainTap = first.CRAFT_TYPE_01;
    _prevSubTap = eNetItemSubType::NONE;
  } else {
    _prevSubTap = first.CRAFT_TYPE_02;
  }
  // Every count once, from one index of the bag, before the sort.
  if (auto* dm = DataManager::inst()) dm->RestartExpiredCraftLimits(DateTime::UtcNow());
  // Expired limits are restarted before this point because Possible reads the used amount from the
  // same counters. A recipe without a result or item row keeps default sort values below and still
  // stays in the list.
  const auto bag = Bag();
  const MaterialIndex held(bag);
  std::vector<CraftSortKey> keys;
  keys.reserve(records.size());
  const auto* equips = TableManager::itemEquipTable();
  for (const auto& r : records) {
    CraftSortKey k;
    k.craftIdx = r->CRAFT_INDEX;
    k.possible = Possible(*r, CraftCountUse::Sort, held);
    if (const auto result = ResultRow(r->CRAFT_INDEX, eCraftResultType::SUCCESS)) {
      k.itemIndex = result->ITEM_INDEX;
      if (const auto item = ItemRow(result->ITEM_INDEX)) {
        k.grade = static_cast<int32_t>(item->ITEM_GRADE_TYPE);
        k.equip = IsEquip(*item);
        std::shared_ptr<tbl::cItemEquipTable_Record> equip;
        if (k.equip && equips && equips->Records() && equips->TryGetRecord(item->ITEM_INDEX, equip) && equip)
          k.mainAbility = equip->MAIN_ABILITY_VALUE;
      }
    }
    keys.push_back(k);
  }
  SortCraftKeys(keys);
  Records sorted;
  sorted.reserve(keys.size());
  for (const auto& k : keys)
    for (const auto& r : records)
      if (r->CRAFT_INDEX == k.craftIdx) {
        sorted.push_back(r);
        break;
      }

  if (_findCraftItemIdx < 1) {
    FillList(sorted, 0, _selectItemCraftIdx);
    return;
  }
  // A recipe already known is taken as it is. Otherwise the item is tried as a result, then the
  // item it connects to, and last as a material of some recipe.
  int64_t c = _selectItemCraftIdx;
  if (c < 1) {
    if (const auto row = FirstResultOfItem(_findCraftItemIdx, false)) {
      const auto recipe = RecipeRow(row->CRAFT_INDEX);
      // The right sub-tab fires next; the find stays pending. A main tab without
      // sub-tabs (weapons, events) fires no sub-tab: its own recipes are found now.
      const bool ownTab = _prevSubTap == eNetItemSubType::NONE && recipe && recipe->CRAFT_TYPE_01 == _prevMainTap;
      if (recipe && recipe->CRAFT_TYPE_02 != _prevSubTap && !ownTab) return;
      c = row->CRAFT_INDEX;
    } else if (const auto item = ItemRow(_findCraftItemIdx); item && item->ITEM_CONNECT_INDEX > 0) {
      if (const auto connect = FirstResultOfItem(item->ITEM_CONNECT_INDEX, false))
        c = connect->CRAFT_INDEX;
      else if ((c = FindCraftMaterialItem(*item, _findCraftItemIdx)) < 1)
        return;
    } else if (item) {
      if ((c = FindCraftMaterialItem(*item, _findCraftItemIdx)) < 1) return;
    }
  }
  const auto recipe = RecipeRow(c);
  if (!recipe || recipe->CATEGORY != eNetCraftCategoryType::NONE) {
    // The find is cleared before UpdateItemList runs again; left set, it would lead through
    // FindTogglelTap back to this point.
    _findCraftItemIdx = 0;
    UpdateItemList();
    return;
  }
  const auto at = std::find_if(sorted.begin(), sorted.end(), [c](const auto& r) { return r->CRAFT_INDEX == c; });
  // The recipe exists but is not in the list just built, for example because its dates have
  // passed. The list is still shown from the top, with a message and without details.
  if (at == sorted.end()) {
    MyDebug::LogErrorFormat("Not Found Craft Slot Index : {0}", {c});
    Utils::OpenMsg("MSG_CRAFT_CANT_FIND");
    ui::Show(_craftInfo.Get(), false);
    FillList(sorted, 0, _selectItemCraftIdx);
    _findCraftItemIdx = 0;
    return;
  }
  float viewport = 0.0f;
  if (_itemScrollRect)
    if (auto* rt = _itemScrollRect->gameObject()->GetComponent<engine::RectTransform>()) viewport = rt->rect().height;
  const int32_t perView =
      RowsPerView(viewport, kRowHeight, _itemScrollRect ? _itemScrollRect->contentSpacing() : 0.0f);
  const auto p = static_cast<int32_t>(at - sorted.begin());
  const int32_t start = ScrollStartRow(p, static_cast<int32_t>(sorted.size()), perView);
  // The rows must be in place before SelectCraftItem, which changes the selected flag in their
  // arguments. _curHistoryType is NEWSELECT from Open or REMOVE from FindHistoryCraftSlot.
  _findCraftItemIdx = 0;
  FillList(sorted, start, c);
  SelectCraftItem(c, _curHistoryType);
}

// The main tab goes first: lighting it shows its sub-tabs and clears their state, which would undo
// a sub-tab lit earlier. Lighting the sub-tab then fills the list.
void UIPanel_CraftMain::ClickMainAndSub(eCraftMainType main, eNetItemSubType sub) {
  if (auto* tab = MainTap(main)) tab->SetToggleClick(true);
  if (!HasSubTabs(main)) return;
  for (auto& s : SubTaps(main))
    if (s && s->SubTapType() == sub) {
      s->SetToggleClick(true);
      return;
    }
}

// Lights the tab where an item's recipe should be and leaves the list to the listeners. Weapons,
// accessories and defence gear follow from the item's own sub type, the others from the types of a
// recipe found for the item or for the one it connects to. Items other than equipment fall back to
// the first recipe that uses them as a material.
void UIPanel_CraftMain::FindTogglelTap(int64_t itemIdx) {
  const auto item = ItemRow(itemIdx);
  if (!item) return;
  const int64_t connect = item->ITEM_CONNECT_INDEX > 0 ? item->ITEM_CONNECT_INDEX : 0;
  const auto recipeOfItem = [&]() -> std::shared_ptr<tbl::cCraftTable_Record> {
    auto row = FirstResultOfItem(itemIdx, false);
    if (!row && connect > 0) row = FirstResultOfItem(connect, false);
    if (row) {
      auto recipe = RecipeRow(row->CRAFT_INDEX);
      if (!recipe) MyDebug::LogErrorFormat("Not Found CraftTable Key : {0}", {row->CRAFT_INDEX});
      return recipe;
    }
    return nullptr;
  };
  const eNetItemSubType sub = item->ITEM_TYPE_02;
  switch (item->ITEM_TYPE_01) {
    case eItemType::EQUIP:
      if (sub == eNetItemSubType::WEAPON) {
        if (auto* tab = MainTap(eCraftMainType::WEAPON)) tab->SetToggleClick(true);
      } else if (IsAccessary(sub)) {
        ClickMainAndSub(eCraftMainType::ACCESSARY, sub);
      } else if (IsDefense(sub)) {
        ClickMainAndSub(eCraftMainType::DEFENSE, sub);
      } else if (sub == eNetItemSubType::BACK) {
        if (const auto recipe = recipeOfItem()) ClickMainAndSub(recipe->CRAFT_TYPE_01, recipe->CRAFT_TYPE_02);
      }
      return;
    case eItemType::CONSUME:
    case eItemType::RESOURCE:
    case eItemType::CHARACTER:
    case eItemType::ETC: {
      auto recipe = recipeOfItem();
      if (!recipe) {
        const int64_t c = FindCraftMaterialItem(*item, itemIdx);
        if (c < 1) return;
        recipe = RecipeRow(c);
        if (!recipe) return;
      }
      ClickMainAndSub(recipe->CRAFT_TYPE_01, recipe->CRAFT_TYPE_02);
      return;
    }
    default: return;
  }
}

// Compares a bound item with index1 of each slot and any other item with index2, and returns the
// first matching recipe in table order, or 0. An unbound item with index 700 is therefore found
// only through a slot whose index2 is 700.
int64_t UIPanel_CraftMain::FindCraftMaterialItem(const tbl::cItemBasicTable_Record& item, int64_t itemIdx) {
  const auto* t = TableManager::CraftTable();
  if (!t || !t->Records()) return 0;
  const bool bound = item.BOUND_TYPE == eItemBoundType::BOUND;
  for (const auto& e : *t->Records()) {
    if (!e.value) continue;
    const auto recipe = CraftRecipeFrom(*e.value);
    for (const auto& slot : recipe.slots)
      if ((bound ? slot.index1 : slot.index2) == itemIdx) return e.value->CRAFT_INDEX;
  }
  return 0;
}

// Marks the recipe in the list, fills the detail panel and sets the craft button. An index below 1
// shows the notice in place of the details and leaves the rest alone.
void UIPanel_CraftMain::SelectCraftItem(int64_t craftIdx, eCraftHistoryType historyType) {
  if (craftIdx < 1) {
    ui::Show(_noticeEmptyStr.Get(), true);
    ui::Show(_craftInfo.Get(), false);
    return;
  }
  if (_itemScrollRect) {
    // At most two rows change, the one selected before and the new one, so the loop stops at the
    // second. _selectItemCraftIdx still holds the old recipe here and is overwritten only further
    // down.
    int changed = 0;
    for (auto& row : _itemScrollRect->ItemSetupArgList()) {
      int64_t idx = 0;
      if (row.size() < 2 || !row[0].TryGet(idx)) continue;
      if (idx == craftIdx || idx == _selectItemCraftIdx) {
        row[1] = engine::Any(idx == craftIdx);
        if (++changed == 2) break;
      }
    }
  }
  // An expired counter is restarted before the cells and the detail panel are refreshed, since
  // both work out their counts from it.
  if (auto* dm = DataManager::inst()) dm->RestartCraftLimitIfExpired(craftIdx, DateTime::UtcNow(), GetResetTime(craftIdx));
  if (_itemScrollRect) _itemScrollRect->RefreshCells();
  ui::Show(_noticeEmptyStr.Get(), false);
  ui::Show(_craftInfo.Get(), true);
  if (_craftInfo) _craftInfo->Setup(engine::AnyList{engine::Any(craftIdx), engine::Any(historyType)});
  _selectItemCraftIdx = craftIdx;
  // Read after Setup, which locks the gauge when no craft is possible. m_DisableObject is active
  // exactly when crafting is not possible.
  const bool can = _craftInfo && _craftInfo->CraftGauge() && _craftInfo->CraftGauge()->interactable();
  if (_btnCraft && _btnCraft->m_DisableObject) _btnCraft->m_DisableObject->SetActive(!can);
}

// Looks only at the cells the list holds for its current view, so null can mean that the row is
// merely scrolled away. GetScrollSlotIdx searches the full list instead.
UISlot_CraftItem* UIPanel_CraftMain::GetViewCraftSlot(int64_t craftIdx) const {
  if (!_itemScrollRect) return nullptr;
  for (const auto& cell : _itemScrollRect->ViewItemList())
    if (auto* row = dynamic_cast<UISlot_CraftItem*>(cell.Get()); row && row->CraftIdx() == craftIdx) return row;
  return nullptr;
}

int32_t UIPanel_CraftMain::GetScrollSlotIdx(int64_t craftIdx) const {
  const auto it = std::find(_rowCraftIdxs.begin(), _rowCraftIdxs.end(), craftIdx);
  return it == _rowCraftIdxs.end() ? -1 : static_cast<int32_t>(it - _rowCraftIdxs.begin());
}

// Jumps from a material to the recipe that makes it. The tab follows from the item's type, with
// ETC for everything that is not equipment, and lighting it has to refill the rows before the
// search below reads them. ADD puts the recipe being left on the trail.
void UIPanel_CraftMain::SelectCraftMaterialItem(int64_t materialIdx) {
  const auto item = ItemRow(materialIdx);
  if (!item) return;
  eCraftMainType main = eCraftMainType::ETC;
  if (IsEquip(*item)) {
    const auto sub = item->ITEM_TYPE_02;
    if (sub == eNetItemSubType::WEAPON) main = eCraftMainType::WEAPON;
    else if (IsAccessary(sub)) main = eCraftMainType::ACCESSARY;
    else if (sub == eNetItemSubType::BACK) main = eCraftMainType::BACK;
    else if (IsDefense(sub)) main = eCraftMainType::DEFENSE;
    else {
      MyDebug::LogErrorFormat("Not Found Sub Toggle Tap, item type1 : {0}, item type2 : {1}",
                              {EnumText(item->ITEM_TYPE_01), EnumText(sub)});
      return;
    }
  }
  ClickMainAndSub(main, item->ITEM_TYPE_02);
  int64_t craftIdx = 0;
  for (const auto& cell : _itemScrollRect ? _itemScrollRect->ViewItemList() : std::vector<engine::Ref<Arvelin::UISlot>>{})
    if (auto* row = dynamic_cast<UISlot_CraftItem*>(cell.Get()); row && row->ItemData() && row->ItemData()->Index() == materialIdx)
      craftIdx = row->CraftIdx();
  if (craftIdx < 1) {
    // No cell in view shows the item, so the whole list is searched by result item and scrolled to
    // the row found.
    int32_t at = -1;
    for (size_t i = 0; i < _rowCraftIdxs.size() && at < 0; ++i)
      if (UIEntry_CraftInfo::GetCraftResultItemIdx(_rowCraftIdxs[i]) == materialIdx) at = static_cast<int32_t>(i);
    if (at < 0) {
      MyDebug::LogErrorFormat("Not Found Item Index : {0}", {materialIdx});
      return;
    }
    craftIdx = _rowCraftIdxs[static_cast<size_t>(at)];
    if (_itemScrollRect) _itemScrollRect->RefillCells(at);
  }
  SelectCraftItem(craftIdx, eCraftHistoryType::ADD);
}

// Goes back to an item of the trail. The selection is zeroed so that UpdateItemList resolves the
// recipe from the item instead of keeping the current one, and REMOVE cuts the trail once the
// recipe is selected.
void UIPanel_CraftMain::FindHistoryCraftSlot(int64_t itemIdx) {
  _curHistoryType = eCraftHistoryType::REMOVE;
  _findCraftItemIdx = itemIdx;
  _selectItemCraftIdx = 0;
  UpdateItemList();
}

// Lists the bookmarks in ascending recipe order, without the sort the other tabs get. A repeated
// click is ignored while the bookmark list is up.
void UIPanel_CraftMain::UpdateBookMarkItemList(eCraftMainType, bool isClick) {
  if (!isClick || _prevMainTap == eCraftMainType::BOOKMARK) return;
  auto& marks = BookMarks();
  std::vector<int64_t> kept;
  for (const int64_t m : marks)
    if (std::find(kept.begin(), kept.end(), m) == kept.end()) kept.push_back(m);
  _selectItemCraftIdx = 0;
  _prevSubTap = eNetItemSubType::NONE;
  _prevMainTap = eCraftMainType::BOOKMARK;
  Records records;
  std::vector<int64_t> live;
  for (const int64_t m : kept)
    if (const auto r = RecipeRow(m); r && IsDeadlineDate(*r)) live.push_back(m);
  std::sort(live.begin(), live.end());
  // The cleaned list replaces the stored one: with 5, 3, 3, 9 marked and 9 closed, 3 and 5 remain.
  // Close compares this result with the copy taken at opening.
  marks = live;
  for (const int64_t m : live) records.push_back(RecipeRow(m));
  FillList(records, 0, 0);
  if (_itemScrollRect) _itemScrollRect->SetVerticalNormalizedPosition(0.0f);
}

// --- Crafting ------------------------------------------------------------------------

void UIPanel_CraftMain::OnClickCraft() {
  // Collects what the decision needs into one CraftCheck and leaves the decision to CheckCraft;
  // rows or stacks not found leave their fields at the defaults. Only None sends the request,
  // while a refusal ends in a log line, a dialog or a short message.
  const int64_t craftIdx = _selectItemCraftIdx;
  const auto result = ResultRow(craftIdx, eCraftResultType::SUCCESS);
  const auto item = result ? ItemRow(result->ITEM_INDEX) : nullptr;
  const auto record = RecipeRow(craftIdx);
  auto* dm = DataManager::inst();
  CraftCheck c;
  c.hasResultRow = result != nullptr;
  c.hasItemRow = item != nullptr;
  if (item) {
    c.maxStack = static_cast<int32_t>(item->MAXSTACK_COUNT);
    if (dm)
      if (const auto held = dm->inventoryData().GetInvenItemByIndex(item->ITEM_INDEX)) c.firstStack = held->StackCount();
  }
  c.hasCraftRow = record != nullptr;
  if (record) {
    c.limitCount = record->CRAFT_LIMIT_COUNT;
    if (dm)
      if (const auto* l = dm->CraftLimitItemDatas().Find(craftIdx)) c.limitUsed = l->_craftCount;
    c.withinDates = IsDeadlineDate(*record);
  }
  if (dm) {
    c.equipCount = dm->inventoryData().Capacity();
    c.bagCapacity = dm->inventoryData().MaxCapacity;
  }
  auto* gauge = _craftInfo ? _craftInfo->CraftGauge() : nullptr;
  c.gaugeInteractable = gauge && gauge->interactable();
  c.gaugeValue = gauge ? static_cast<int64_t>(gauge->value()) : 0;
  const CraftRefusal refusal = CheckCraft(c);
  switch (refusal) {
    case CraftRefusal::None: SendPkt_CraftItem(craftIdx); return;
    case CraftRefusal::NoResultRow: MyDebug::LogErrorFormat("Not Found CraftResultTable Key : {0}", {craftIdx}); return;
    case CraftRefusal::NoItemRow:
      MyDebug::LogErrorFormat("Not Found itemBasicTable Key : {0}", {result ? result->ITEM_INDEX : 0});
      return;
    case CraftRefusal::NoCraftRow: MyDebug::LogErrorFormat("Not Found CraftTable Key : {0}", {craftIdx}); return;
    // item is used without a test, so CheckCraft has to report a missing item row before it
    // reports a full stack.
    case CraftRefusal::FullStack:
      OpenNotice(Loc(RefusalKey(refusal), {TableManager::GetLocalizeString(item->ITEM_NAME_STRKEY.view())}));
      return;
    case CraftRefusal::CountLack:
    case CraftRefusal::FullInven: OpenNotice(Loc(RefusalKey(refusal))); return;
    case CraftRefusal::MaterialLack: Utils::OpenMsg(RefusalKey(refusal)); return;
    case CraftRefusal::EndDate:
      Utils::OpenMsg(RefusalKey(refusal));
      RebuildAfterRefusal();
      return;
  }
}

// Sends the gauge's count with the uids of the picked equipment, joined over all material rows.
// The dates are tested here as well, so a recipe that has closed is not sent whoever calls.
void UIPanel_CraftMain::SendPkt_CraftItem(int64_t craftIdx) {
  const auto record = RecipeRow(craftIdx);
  if (!record || !IsDeadlineDate(*record)) {
    Utils::OpenMsg("ERRMSG_CRAFT_END_DATE");
    return;
  }
  // The pause is stored before sending, because the reply may come inside the send call and
  // OnCraftReply takes the pause from _pause.
  auto pause = std::make_shared<CraftActionPause>();
  _pause = pause;
  std::vector<uint64_t> uids;
  if (_craftInfo)
    for (const auto& [row, list] : _craftInfo->SelectedEquipItemUids()) uids.insert(uids.end(), list.begin(), list.end());
  auto* gauge = _craftInfo ? _craftInfo->CraftGauge() : nullptr;
  const int64_t count = gauge ? static_cast<int64_t>(gauge->value()) : 0;
  MyDebug::LogNet(runtime::Format("SendPkt_CraftItem // craftIndex : {0}, Cnt : {1}", {craftIdx, count}));
  engine::Ref<UIPanel_CraftMain> self(this);
  statedetail::SendOrRefuse<NetPacket::C2S::sNetRecv_ItemCraftT>(
      [&](NetworkManager& nm, auto cb) { nm.SendItemCraft(craftIdx, count, uids, std::move(cb)); },
      [self, craftIdx, count](std::shared_ptr<NetPacket::C2S::sNetRecv_ItemCraftT> reply) {
        if (self) self->OnCraftReply(std::move(reply), craftIdx, count);
      });
  if (!_pause) return;  // answered at once
  // No reply in time, or the connection went: the queue runs again. Once the
  // reply has taken the pause (the result popup holds it) there is no wait.
  const float sentAt = engine::Time::unscaledTime();
  // A weak pointer, so the waiting routine does not itself keep the timer stopped.
  std::weak_ptr<CraftActionPause> weak = pause;
  // The lambda captures nothing and gets its values as parameters: a coroutine copies parameters
  // into its frame, while captures would live in a lambda object that is gone after this
  // statement. The comparison with _pause ends the wait when a later craft has put its own pause
  // there.
  StartRoutine([](engine::Ref<UIPanel_CraftMain> me, std::weak_ptr<CraftActionPause> held, float at) -> engine::Routine {
    while (me && !held.expired() && me->_pause == held.lock()) {
      if (engine::Time::unscaledTime() - at >= ReplyTimeout || !NetworkManager::inst().isConnectToGameServer()) {
        MyDebug::LogError("SendPkt_CraftItem: no reply came in time");
        if (me->_pause == held.lock()) me->_pause.reset();
        co_return;
      }
      co_await engine::NextFrame{};
    }
  }(self, weak, sentAt));
}

void UIPanel_CraftMain::OnCraftReply(std::shared_ptr<NetPacket::C2S::sNetRecv_ItemCraftT> reply, int64_t craftIdx,
                                     int64_t count) {
  // Moving the pause into a local means an early return lets go of it, and the timer starts again
  // if no one else holds it. An empty _pause also ends the waiting routine.
  auto pause = std::move(_pause);
  if (!reply) return;
  MyDebug::LogNet(runtime::Format("SendPkt_CraftItem // Result : {0}, CraftIdx : {1}",
                                  {EnumNameeNetResultType(reply->Result), craftIdx}));
  if (reply->Result != eNetResultType::SUCCESS) {
    Utils::OpenErrorMsg(reply->Result);
    RebuildAfterRefusal();
    return;
  }
  if (_craftInfo) _craftInfo->SelectedEquipItemUids().clear();
  engine::Ref<UIPanel_CraftMain> self(this);
  std::function<void()> refresh = [self] {
    if (self) self->RefreshAfterCraft();
  };
  // The popup gets the refresh to call and a share in the pause, so timed actions stay stopped for
  // as long as it holds that share.
  UIManager::OpenWindow<UIPopup_CraftReward>(engine::AnyList{engine::Any(craftIdx), engine::Any(count),
                                                             engine::Any(reply), engine::Any(refresh),
                                                             engine::Any(pause)});
}

// Builds the current list again, so recipes that have closed drop out. For the bookmarks
// _prevMainTap is set to NONE first, as UpdateBookMarkItemList would otherwise treat the call as a
// repeated click and return.
void UIPanel_CraftMain::RebuildAfterRefusal() {
  if (_prevMainTap == eCraftMainType::BOOKMARK) {
    _prevMainTap = eCraftMainType::NONE;
    UpdateBookMarkItemList(eCraftMainType::BOOKMARK, true);
    return;
  }
  Records records;
  if (_prevSubTap == eNetItemSubType::NONE)
    records = RecordsOf(_prevMainTap);
  else
    records = RecordsOfSub(_prevSubTap, _prevMainTap == eCraftMainType::ETC);
  UpdateItemList(std::move(records), true);
}

// Brings the window up to date after a successful craft. The rows are read from _rowCraftIdxs
// after the tab is lit, then counted and sorted anew, since the craft changed what the bag holds.
void UIPanel_CraftMain::RefreshAfterCraft() {
  const int64_t craftIdx = _selectItemCraftIdx;
  const int64_t item = UIEntry_CraftInfo::GetCraftResultItemIdx(craftIdx);
  if (item > 0) FindTogglelTap(item);
  Records records;
  for (const int64_t c : _rowCraftIdxs)
    if (auto r = RecipeRow(c)) records.push_back(std::move(r));
  // UpdateItemList takes the main tab from its first record when that is a WEAPON or EVENT recipe,
  // which can happen on a mixed list, so the value from before is put back.
  const auto bookmarkTab = _prevMainTap;
  UpdateItemList(std::move(records), true);
  _prevMainTap = bookmarkTab;
  // Nothing more can be made and there is no trail to go back along, so the details close. With a
  // trail they stay, even at 0 possible crafts.
  if (!_craftInfo || (_craftInfo->CraftItemTotalCnt(craftIdx) < 1 && !_craftInfo->IsShowHistory())) {
    SelectCraftItem(0, eCraftHistoryType::NONE);
    return;
  }
  if (!GetViewCraftSlot(craftIdx)) {
    // The new order may have moved the row out of view, so the list scrolls to it. NONE below
    // keeps the trail as it is.
    const int32_t at = GetScrollSlotIdx(craftIdx);
    if (at < 0) return;
    if (_itemScrollRect) _itemScrollRect->RefillCells(at);
  }
  SelectCraftItem(craftIdx, eCraftHistoryType::NONE);
}

// --- Templates -----------------------------------------------------------------------

void RegisterCraftWindowTemplates() {
  // A sub-tab beyond a group's first is made from this.
  engine::Templates::RegisterDefault<UIEntry_CraftTapToggle>(
      [](engine::TemplateContext& t) { engine::EnsureRectTransform(&t.root())->SetSizeDelta({200.0f, 80.0f}); });
  engine::Templates::RegisterDefault<UISlot_CraftItem>(
      [](engine::TemplateContext& t) { SizeCell(t, 540.0f, 100.0f); },
      [](engine::TemplateContext&, UISlot_CraftItem& row) {
        // The row's button lies under the bookmark toggle, which takes its own taps.
        if (auto* rt = row._btnCraftItem ? engine::EnsureRectTransform(row._btnCraftItem->gameObject()) : nullptr)
          rt->StretchToParent();
        Place(row._slotItem.Get(), -220.0f, 0.0f, 90.0f, 90.0f);
        Place(row._txtItemName.Get(), -10.0f, 20.0f, 300.0f, 36.0f);
        Place(row._txtItemLimit.Get(), -10.0f, -20.0f, 300.0f, 36.0f);
        Place(row._tglBookMark.Get(), 220.0f, 0.0f, 70.0f, 70.0f);
        // Last among its siblings, the toggle is drawn on top and gets the tap before the row's
        // button.
        if (row._tglBookMark) row._tglBookMark->transform()->SetAsLastSibling();
        // The labels lie over the row's button and let its taps through.
        if (row._txtItemName) row._txtItemName->SetRaycastTarget(false);
        if (row._txtItemLimit) row._txtItemLimit->SetRaycastTarget(false);
        // The shade of a recipe short of materials too: its row still opens.
        if (row._imgBlind) row._imgBlind->SetRaycastTarget(false);
      });
  engine::Templates::RegisterDefault<UIEntry_CraftRewardFailedItem>(
      [](engine::TemplateContext& t) { engine::EnsureRectTransform(&t.root())->SetSizeDelta({600.0f, 54.0f}); },
      [](engine::TemplateContext&, UIEntry_CraftRewardFailedItem& line) {
        Place(line._slotItem.Get(), -250.0f, 0.0f, 50.0f, 50.0f);
        Place(line._txtItemName.Get(), 0.0f, 0.0f, 400.0f, 40.0f);
      });
  engine::Templates::RegisterDefault<UISlot_CraftRewardItem>(
      [](engine::TemplateContext& t) {
        SizeCell(t, 700.0f, 110.0f);
        t.root().AddComponent<engine::CanvasGroup>();
      },
      [](engine::TemplateContext& t, UISlot_CraftRewardItem& row) {
        Place(row._contents.Get(), 0.0f, 0.0f, 700.0f, 110.0f);
        if (row._contents) row._itemCanvas = row._contents->gameObject()->AddComponent<engine::CanvasGroup>();
        Place(row._slotItem.Get(), -290.0f, 0.0f, 100.0f, 100.0f);
        Place(row._craftItemName.Get(), 0.0f, 0.0f, 380.0f, 40.0f);
        for (const auto& badge : row._craftResults) Place(badge.Get(), 300.0f, 0.0f, 80.0f, 80.0f);
        // The clips' events call the row on its own object; the start
        // clip's end asks for the next row.
        row._itemAnim = t.root().AddComponent<engine::Animation>();
        // The template value can override the clip length, with kRowInterval as the default. The
        // events go by name, so these strings have to match the row's method names letter for
        // letter.
        const float reveal = t.Value("revealClipLength", UIPopup_CraftReward::kRowInterval);
        row._itemAnim->AddClip({UISlot_CraftRewardItem::kStartClip, reveal,
                                {{0.001f, "Hidden"}, {reveal, "Shown"}, {reveal, "OnNextItemAnimaion"}}});
        row._itemAnim->AddClip({UISlot_CraftRewardItem::kEndClip, 0.0f, {{0.0f, "Finished"}}});
      });
  RegisterWindowTemplate<UIPanel_CraftMain>([](engine::TemplateContext& t, UIPanel_CraftMain& p) {
    // One group per main type, WEAPON to EVENT, then the bookmarks: the
    // main tab in the column on the left, then the sub-tab the window copies
    // for each sub type. Only the lit group's sub-tabs show, so every
    // group's row lies on the same place, along the top of the list.
    for (size_t i = 0; i < UIPanel_CraftMain::kTabGroups; ++i) {
      const std::string group = "_tapGroupParent/" + std::to_string(i);
      p._tglMainTaps[i] = t.Widget<UIEntry_CraftTapToggle>(group + "/Main");
      p._tglSubTemplates[i] = t.Widget<UIEntry_CraftTapToggle>(group + "/Sub");
      // Main tabs are 70 high and 80 apart, so tab 0 sits at 240, tab 1 at 160 and tab 2 at 80.
      Place(p._tglMainTaps[i].Get(), -560.0f, 240.0f - 80.0f * static_cast<float>(i), 140.0f, 70.0f);
      Place(p._tglSubTemplates[i].Get(), -340.0f, 265.0f, 120.0f, 50.0f);
      // A tab's name lies over its toggle: a tap on it is the toggle's.
      for (auto* tab : {p._tglMainTaps[i].Get(), p._tglSubTemplates[i].Get()})
        if (tab) LetTapsThroughMarks(tab->transform());
    }
    // The main tabs are one choice: lighting one darkens the one before,
    // whose sub-tabs then hide.
    std::vector<engine::Toggle*> mains;
    // The toggles are collected in group order, so the 0 passed to BuildTabSet means the first
    // main tab, the one lit at the start.
    for (size_t i = 0; i < UIPanel_CraftMain::kTabGroups; ++i)
      mains.push_back(t.Child("_tapGroupParent/" + std::to_string(i) + "/Main/_tglTapType")->GetComponent<engine::Toggle>());
    BuildTabSet(*t.Child("_tapGroupParent"), mains, 0);
    // The screen's 720 rows: the top bar, the list between the tabs and
    // the recipe, the recipe on the right with the craft button under it.
    Place(p._btnBack.Get(), -600.0f, 320.0f, 60.0f, 60.0f);
    Place(p._btnHome.Get(), 600.0f, 320.0f, 60.0f, 60.0f);
    Place(p._btnNotice.Get(), 530.0f, 320.0f, 60.0f, 60.0f);
    Place(p._btnProbability.Get(), 460.0f, 320.0f, 60.0f, 60.0f);
    Place(p._itemScrollRect.Get(), -120.0f, -60.0f, 560.0f, 560.0f);
    Place(p._noticeEmptyStr.Get(), 420.0f, 0.0f, 380.0f, 60.0f);
    Place(p._craftInfo.Get(), 420.0f, 0.0f, 420.0f, 600.0f);
    Place(p._btnCraft.Get(), 420.0f, -330.0f, 200.0f, 50.0f);
    if (auto* info = p._craftInfo.Get()) {
      Place(info->_historySlots.Get(), 0.0f, 260.0f, 400.0f, 80.0f);
      // The single box and the pair share one line, as UpdateInfo shows either the one or the two.
      // At 180 wide and 100 off centre the two leave a gap of 20.
      Place(info->_singleGoods.Get(), 0.0f, 180.0f, 180.0f, 70.0f);
      Place(info->_doubleGoods0.Get(), -100.0f, 180.0f, 180.0f, 70.0f);
      Place(info->_doubleGoods1.Get(), 100.0f, 180.0f, 180.0f, 70.0f);
      Place(info->_txtDescription.Get(), 0.0f, 115.0f, 400.0f, 50.0f);
      Place(info->_limitInfo.Get(), 0.0f, 70.0f, 400.0f, 30.0f);
      for (size_t i = 0; i < UIEntry_CraftInfo::kMaterialRows; ++i)
        if (auto* row = (info->*UIEntry_CraftInfo::MaterialMember(i)).Get()) {
          // Rows are 36 high and 38 apart: row 0 at 25, row 6 at -203.
          Place(row, 0.0f, 25.0f - 38.0f * static_cast<float>(i), 400.0f, 36.0f);
          Place(row->_slotItem.Get(), -175.0f, 0.0f, 34.0f, 34.0f);
          Place(row->_txtSlotItemRefine.Get(), -115.0f, 0.0f, 70.0f, 30.0f);
          Place(row->_txtCount.Get(), 20.0f, 0.0f, 200.0f, 30.0f);
          Place(row->_btnItemCraft.Get(), 175.0f, 0.0f, 50.0f, 34.0f);
        }
      Place(info->_txtCraftCnt.Get(), 0.0f, -222.0f, 260.0f, 24.0f);
      Place(info->_craftGauge.Get(), 0.0f, -250.0f, 260.0f, 30.0f);
      Place(info->_btnCraftMin.Get(), -175.0f, -250.0f, 50.0f, 50.0f);
      Place(info->_btnCraftAdd.Get(), 175.0f, -250.0f, 50.0f, 50.0f);
      Place(info->_txtCraftCost.Get(), 0.0f, -285.0f, 260.0f, 24.0f);
    }
  });
  RegisterWindowTemplate<UIPopup_CraftReward>([](engine::TemplateContext&, UIPopup_CraftReward& p) {
    // The pool starts with one fail line, the one its copies are made from.
    if (p._failedItemPool) {
      const std::string key(UIEntry_CraftRewardFailedItem::StaticType().name);
      if (const auto* line = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(key))) {
        engine::GameObject::Instantiate(line, p._failedItemPool->transform());
        engine::AssetCatalogue::ReleaseAsset(key);
      }
    }
    // The list's background holds the list, the close button over all, all
    // of it within the screen's 720 rows: a tap between the rows falls from
    // the list's view to the background, a drag to the list.
    Place(p._btnListBG.Get(), 0.0f, 30.0f, 700.0f, 520.0f);
    if (p._btnListBG) p._btnListBG->transform()->SetAsFirstSibling();
    // The list moves under the background before the Place below, so its position counts from the
    // background, and the background's shift of 30 upward applies to the list too.
    if (p._btnListBG && p._rewardScrollRect) p._rewardScrollRect->transform()->SetParent(p._btnListBG->transform(), false);
    Place(p._rewardScrollRect.Get(), 0.0f, 0.0f, 700.0f, 520.0f);
    Place(p._rewardResultInfo.Get(), 0.0f, -265.0f, 700.0f, 50.0f);
    Place(p._txtRewardBG.Get(), 0.0f, -320.0f, 600.0f, 40.0f);
    // The notice line over the list, beside the close button: it only shows.
    Place(p._txtNotice.Get(), -40.0f, 310.0f, 560.0f, 30.0f);
    if (p._txtNotice) p._txtNotice->SetRaycastTarget(false);
    Place(p._btnClose.Get(), 390.0f, 300.0f, 60.0f, 60.0f);
  });
}

}  // namespace VORN
