/*
 * Lists the arena formations and shows the chosen one's effects at the player's level and the
 * next, with the price of the upgrade. Awake groups the table's records by formation; Open stores
 * the deck and formation, then a routine fills the list a frame later and selects the matching
 * row. A row's toggle calls Select, which stores selectedIndex and has SetUp redraw both panels
 * and the price; the two action buttons read that same index. A successful level-up is written to
 * DataManager first, and the popup and rows are then redrawn from there.
 */
#include "ui/screens/arena/UIPopup_PvPFormation.h"

#include <string>

#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "framework/MyDebug.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/RequestGlue.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cArenaFormationTable.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/arena/ArenaUi.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace arena_formation_types {
VORN_REGISTER_TYPE(UISlot_PvpFormationItem)
VORN_REGISTER_TYPE(UIPopup_PvPFormation)
}  // namespace arena_formation_types

namespace {

using TM = TableManager;
using Formation = UIPopup_PvPFormation::FormationRecord;

// Falls back to level 1 when there is no DataManager, so rows and panels still find a record to
// show.
int32_t FormationLevelOf(int64_t formation) {
  DataManager* dm = DataManager::inst();
  return dm ? dm->FormationData().CurFormationLevel(formation) : 1;
}

// Only an answer of exactly 1 counts as open; a missing table counts as closed.
bool FormationLevelOpen() {
  const auto* open = TM::contentsOpenTable();
  return open && open->IsOpenContents(eContentsType::PVP_FORMATIONLEVEL) == 1;
}

// Matches FORMATION_KEY against the level and returns null when no record has it. SetUp relies on
// that null to notice the highest level: with records 1 to 5, asking for 6 finds nothing.
Formation RecordAt(const std::vector<Formation>& records, int64_t level) {
  for (const auto& r : records)
    if (r && r->FORMATION_KEY == level) return r;
  return nullptr;
}

// The lines of one passive skill at one level, each ability's value through
// `value`; a line only where the panel has a text at the ability's position.
template <class F>
std::string AbilityLines(const tbl::cSkillLevelTable_Record& skillLevel, size_t texts, F&& value) {
  std::string out;
  for (size_t j = 0; j < skillLevel.SKILL_ABILITYVALUE_INDEXS.size(); ++j) {
    // Drops abilities past the number of texts: with three texts, positions 0 to 2 can give a line
    // and position 3 cannot.
    if (j >= texts) continue;
    // Two lookups lead to a line: the skill level names a value row, and that row names the
    // ability holding the text key. If either row is missing, only this line is left out.
    const auto abilityValue = detail::Row(TM::skillAbilityValueTable(), skillLevel.SKILL_ABILITYVALUE_INDEXS[j]);
    if (!abilityValue) continue;
    const auto ability = detail::Row(TM::skillAbilityTable(), abilityValue->SKILL_ABILITY_INDEX);
    if (!ability) continue;
    // The break goes between lines only, so a skipped first ability leaves no blank line at the
    // top.
    if (!out.empty()) out += "\n";
    out += TM::GetLocalizeString(ability->HUD_NAME_STRKEY, {value(abilityValue->ABILITY_TYPE_VALUE_01)});
  }
  return out;
}

}  // namespace

// ---- Row ------------------------------------------------------------------------------------

void UISlot_PvpFormationItem::DeclareFields(engine::WidgetFields<UISlot_PvpFormationItem>& f) {
  using S = UISlot_PvpFormationItem;
  f.Field("_formationIcon", &S::_formationIcon);
  f.Field("_levelText", &S::_levelText);
  f.Field("_checkIcon", &S::_checkIcon);
  f.Field("_selectedFx", &S::_selectedFx);
  f.Field("_clickBtn", &S::_clickBtn);
}

void UISlot_PvpFormationItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_PvpFormationItem> self(this);
  if (!_clickBtn) return;
  // Runs for switching off as well as on: the row that loses the selection hides its effect, and
  // only the row switched on reports to the popup.
  _clickBtn->onValueChanged().AddListener([self](bool on) {
    if (!self) return;
    arena_ui::ShowPart(self->_selectedFx.Get(), on);
    if (!on) return;
    if (auto* popup = UIManager::GetWindow<UIPopup_PvPFormation>()) popup->Select(self->_index);
  });
}

// Runs when the list hands a row its formation and again from RefreshRows, so it must reset
// everything a former use left behind.
void UISlot_PvpFormationItem::Setup(const engine::AnyArgs& args_) {
  int64_t f = 0;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(f)) return;
  _index = f;
  const int32_t level = FormationLevelOf(f);
  arena_ui::Label(_levelText.Get(), TM::GetLocalizeString("UI_POPUP_INVEN_EXP_LEVEL_TEXT", {static_cast<int16_t>(level)}));
  arena_ui::ShowPart(_checkIcon.Get(), false);
  arena_ui::ShowPart(_selectedFx.Get(), false);
  if (_clickBtn) {
    // Clears the toggle without calling the listener from Awake; the effect was hidden by hand
    // just above, so both agree.
    _clickBtn->SetIsOnWithoutNotify(false);
    // The rows' toggles share the list's group (a row joins it once in the list).
    if (!_clickBtn->group())
      if (auto* group = GetComponentInParent<engine::ToggleGroup>(true)) _clickBtn->SetGroup(group);
  }
  // The record is keyed by formation and level, so the picture can differ from one level to
  // another.
  if (const auto record = detail::Row(TM::arenaFormationTable(), f, static_cast<int64_t>(level));
      record && !record->FORMATION_IMAGE.empty()) {
    // The callback holds its own reference and tests it, since the row may be gone when the sprite
    // arrives.
    engine::Ref<Arvelin::UIImage> icon = _formationIcon;
    UIManagerSprites::LoadSprite(Consts::Temp::UIATLAS_ICON_PVP, record->FORMATION_IMAGE, [icon](engine::Sprite* s) {
      if (icon && s) icon->SetSprite(s);
    });
  }
}

// ---- Popup ----------------------------------------------------------------------------------

void UIPopup_PvPFormation::DeclareFields(engine::WidgetFields<UIPopup_PvPFormation>& f) {
  using P = UIPopup_PvPFormation;
  f.Field("_formationNameTxt", &P::_formationNameTxt);
  f.Field("_costui", &P::_costui);
  LoopListField(f, "_verticalScrollRect", &P::_verticalScrollRect, {"UISlot_PvpFormationItem", {300.0f, 600.0f}});
  f.Field("_closeBtn", &P::_closeBtn);
  f.Field("_settingBtn", &P::_settingBtn);
  f.Field("_levelBtn", &P::_levelBtn);
}

void UIPopup_PvPFormation::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_PvPFormation> self(this);
  arena_ui::OnClick(_closeBtn.Get(), [self] {
    if (self) self->Back(std::nullopt);
  });
  arena_ui::OnClick(_settingBtn.Get(), [self] {
    if (self) self->ClickSetting();
  });
  arena_ui::OnClick(_levelBtn.Get(), [self] {
    if (self) self->SendFormationLevelUp(self->selectedIndex);
  });
  // Decided once per popup, as the button has no use while formation levels are closed to the
  // player.
  arena_ui::ShowPart(_levelBtn.Get(), FormationLevelOpen());
  // Gathers the records under their formation and notes each formation the first time it turns up.
  // Rows for formations 3, 3, 1 give the order 3, 1, whereas walking the map itself would give 1,
  // 3.
  detail::ForEachRow(TM::arenaFormationTable(), [&](const Formation& r) {
    auto [it, fresh] = tableDatasDic.try_emplace(r->FORMATION_INDEX);
    if (fresh) _formationOrder.push_back(r->FORMATION_INDEX);
    it->second.push_back(r);
  });
}

VORN_OPEN_SHAPE(UIPopup_PvPFormation, Opt<int>, Opt<int64_t>)
void UIPopup_PvPFormation::Open(engine::AnyArgs args_) {
  if (args_ && args_->size() > 2) {
    UIManager::CloseWindow<UIPopup_PvPFormation>(true);
    return;
  }
  // Both stay 0 when the arguments are missing; a formation of 0 stands for no choice, as
  // ClickSetting treats it.
  int index = 0;
  int64_t formation = 0;
  // Must be read before the arguments are moved into the base Open.
  if (args_ && !args_->empty()) (*args_)[0].TryGet(index);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(formation);
  Arvelin::UIPopup::Open(std::move(args_));
  _index = index;
  selectedIndex = formation;
  StartRoutine(SelectOpened(formation));
}

engine::Routine UIPopup_PvPFormation::SelectOpened(int64_t formation) {
  // The list takes its rows once it has woken and laid itself out: the
  // popup's first frame (every opening builds the popup anew).
  co_await engine::NextFrame{};
  if (!_verticalScrollRect) co_return;
  // Each index in this list becomes the argument of one row's Setup, so the rows follow the
  // table's order.
  _verticalScrollRect->InitItemSetupArguments(_formationOrder);
  // Looks only at the rows the list currently holds. If none carries the wanted formation, nothing
  // is selected and the panels are not filled until the player picks a row.
  const auto& rows = _verticalScrollRect->ViewItemList();
  for (size_t i = 0; i < rows.size(); ++i) {
    auto* row = dynamic_cast<UISlot_PvpFormationItem*>(rows[i].Get());
    if (!row || row->Index() != formation) continue;
    engine::Ref<UIPopup_PvPFormation> self(this);
    engine::Ref<UISlot_PvpFormationItem> shown(row);
    // Selection waits for the scroll to finish, and popup or row may be gone by then, hence both
    // tests. Should switching the toggle on call Select once more, it gets the same index and
    // merely redraws.
    _verticalScrollRect->ScrollToCell(static_cast<int>(i), 0.1f, [self, shown] {
      if (!self || !shown) return;
      self->Select(shown->Index());
      if (shown->Toggle()) shown->Toggle()->SetIsOn(true);
    });
    co_return;
  }
}

void UIPopup_PvPFormation::Back(engine::AnyArgs) { UIManager::CloseWindow<UIPopup_PvPFormation>(true); }

void UIPopup_PvPFormation::Select(int64_t formationIndex) {
  selectedIndex = formationIndex;
  SetUp();
}

// Writes one panel, with passive skill p going to text p. With `next` false it shows the values at
// `level`; with `next` true it shows level + 1, or dashes. `open` matters only for the next panel.
void UIPopup_PvPFormation::WriteEffects(ArenaInfo& info, const Formation& current, int32_t level, bool next, bool open) {
  const auto& skills = current->FORMATION_PASSIVE_SKILL_INDEXS;
  for (size_t p = 0; p < skills.size(); ++p) {
    Arvelin::UITextTMP* text = p < info.abilityText.size() ? info.abilityText[p].Get() : nullptr;
    const auto atLevel = detail::Row(TM::skillLevelTable(), skills[p], static_cast<int64_t>(level));
    if (!next) {
      // A skill with no row at this level leaves its text untouched.
      if (!atLevel) continue;
      // Pads to two digits: level 7 reads "07".
      arena_ui::Label(info.level.Get(), runtime::Format("{0:00}", {level}));
      // A current value of 0 reads "-".
      arena_ui::Label(text, AbilityLines(*atLevel, info.abilityText.size(), [](int64_t v) {
                        return v == 0 ? runtime::FormatArg("-") : runtime::FormatArg(v);
                      }));
      continue;
    }
    const auto above = detail::Row(TM::skillLevelTable(), skills[p], static_cast<int64_t>(level) + 1);
    // Needs both a higher skill level and the feature being open. Otherwise the current level's
    // ability names are kept with " - " for their values: at level 10 with no row for 11, the
    // panel's level reads "-" and the button is disabled.
    if (above && open) {
      arena_ui::Label(info.level.Get(), runtime::Format("{0:00}", {static_cast<int64_t>(level) + 1}));
      arena_ui::Label(text, AbilityLines(*above, info.abilityText.size(), [](int64_t v) { return runtime::FormatArg(v); }));
      // Set inside the loop, so the last skill with a matching row decides whether the button can
      // be pressed.
      if (_levelBtn) _levelBtn->SetInteractable(true);
      arena_ui::ShowPart(info.parent.Get(), true);
    } else if (atLevel) {
      arena_ui::Label(info.level.Get(), "-");
      arena_ui::Label(text, AbilityLines(*atLevel, info.abilityText.size(),
                                         [](int64_t) { return runtime::FormatArg(" - "); }));
      if (_levelBtn) _levelBtn->SetInteractable(false);
      arena_ui::ShowPart(info.parent.Get(), true);
    }
  }
}

// Redraws name, panels and price from selectedIndex and the stored level. An unknown formation, or
// one lacking a record at that level, returns early and leaves the earlier contents in place.
void UIPopup_PvPFormation::SetUp() {
  const auto found = tableDatasDic.find(selectedIndex);
  if (found == tableDatasDic.end()) return;
  const auto& records = found->second;
  const int32_t level = FormationLevelOf(selectedIndex);
  const auto current = RecordAt(records, level);
  if (!current) {
    MyDebug::LogErrorFormat("UIPopup_PvPFormation : no record of formation {0} at level {1}", {selectedIndex, level});
    return;
  }
  if (_formationNameTxt) _formationNameTxt->SetText(TM::GetLocalizeString(current->FORMATION_NAME));
  WriteEffects(_currentInfo, current, level, false, true);
  WriteEffects(_nextInfo, current, level, true, FormationLevelOpen());
  if (!_costui) return;
  // The price of an upgrade is in the record of the level being reached: going from 3 to 4 costs
  // the UPGRADE_VALUE of record 4.
  if (const auto next = RecordAt(records, static_cast<int64_t>(level) + 1)) {
    // Undoes the hiding done for a formation at its highest level or one whose price names no
    // item.
    _costui->ShowIcon();
    // The price's currency kind is a 16-bit enumeration; a column outside it names no currency.
    const auto currency = static_cast<eNetCurrencyType>(static_cast<int16_t>(next->UPGRADE_ITEM_INDEX));
    _costui->Set(currency, next->UPGRADE_VALUE, false);
    if (next->UPGRADE_ITEM_INDEX == 0) _costui->HideIcon();
    // Remembered so that SendFormationLevelUp can name the currency if the player has too little
    // of it.
    _costItem = currency;
  } else {
    // No higher record means there is nothing left to buy, so a dash replaces the amount.
    _costui->SetText("-");
    _costui->HideIcon();
  }
}

// Writes the choice into the local deck, announces it and closes. With nothing selected it takes
// the table's first formation.
void UIPopup_PvPFormation::ClickSetting() {
  int64_t formation = selectedIndex;
  if (formation == 0)
    detail::ForEachRow(TM::arenaFormationTable(), [&](const Formation& r) {
      // The walk goes on through the remaining rows, so this test keeps the first index from being
      // overwritten.
      if (formation == 0) formation = r->FORMATION_INDEX;
    });
  if (DataManager* dm = DataManager::inst()) {
    // Decks are stored under the team index plus 100, so team 2 is looked up as 102. A missing or
    // null deck is skipped, yet the event is still sent and the popup still closes.
    if (auto* deck = dm->TeamFreeSetList().Find(_index + 100); deck && *deck) (*deck)->FormationIndex = formation;
  }
  // Sent after the deck is written, so that listeners reading it find the new formation.
  if (auto* bus = EventManager::inst()) bus->OnCallEvent(eEventType::ARENA_TEAM_CHANGE_UI);
  UIManager::CloseWindow<UIPopup_PvPFormation>(true);
}

// Feeds each row its own index again, which makes Setup read the level afresh from DataManager.
void UIPopup_PvPFormation::RefreshRows() {
  if (!_verticalScrollRect) return;
  for (const auto& row : _verticalScrollRect->ViewItemList()) {
    auto* item = dynamic_cast<UISlot_PvpFormationItem*>(row.Get());
    if (item) item->Setup(engine::AnyList{engine::Any(item->Index())});
  }
}

void UIPopup_PvPFormation::SendFormationLevelUp(int64_t formationIndex) {
  // One tap spends the price (no confirmation); a second waits for the reply.
  if (_levelUpInFlight) return;
  _levelUpInFlight = true;
  engine::Ref<UIPopup_PvPFormation> self(this);
  // Copied at the tap: the player may choose another formation before the reply comes, and that
  // would change _costItem.
  const eNetCurrencyType cost = _costItem;
  statedetail::SendOrRefuse<NetPacket::C2S::sNetRecv_ArenaFormationLevelUpT>(
      [formationIndex](NetworkManager& nm, auto cb) { nm.SendArenaFormationLevelUp(formationIndex, std::move(cb)); },
      [self, cost](std::shared_ptr<NetPacket::C2S::sNetRecv_ArenaFormationLevelUpT> reply) {
        // Cleared ahead of the result checks, so a rejected level-up also lets the player try
        // again.
        if (self) self->_levelUpInFlight = false;
        // Handled before the general error check because this message needs the currency's name
        // filled in.
        if (reply->Result == eNetResultType::NOT_ENOUGH_REQUIRE_ITEM_COUNT) {
          const runtime::FormatArg currency[] = {std::string_view(EnumNameeNetCurrencyType(cost))};
          Utils::OpenMsg(std::string_view("ERRMSG_SHOP_CURRENCY_LACK"), currency);
          return;
        }
        // Any other reported error ends here, with the stored level unchanged.
        if (Utils::OpenErrorMsg(reply->Result)) return;
        // The player's level is stored whether or not the popup is still there.
        if (DataManager* dm = DataManager::inst()) {
          auto& infos = dm->FormationData().FormationInfos();
          // Updates the player's entry, or adds one if this formation had none. The index comes
          // from the reply, not from the present selection.
          if (auto* info = infos.Find(reply->FormationIndex); info && *info) {
            (*info)->FormationLevel = reply->FormationLevel;
          } else {
            auto fresh = std::make_shared<NetPacket::sNetFormationInfoT>();
            fresh->FormationIdx = reply->FormationIndex;
            fresh->FormationLevel = reply->FormationLevel;
            infos.Set(reply->FormationIndex, std::move(fresh));
          }
        }
        if (!self) return;
        // Draws whatever is selected now, which may no longer be the formation that was levelled
        // up.
        self->SetUp();
        self->RefreshRows();
      });
}

// ---- Template -------------------------------------------------------------------------------

void RegisterArenaFormationTemplates() {
  arena_ui::RegisterRow<UISlot_PvpFormationItem>(300.0f, 100.0f);
  RegisterWindowTemplate<UIPopup_PvPFormation>([](engine::TemplateContext& t, UIPopup_PvPFormation& w) {
    // Binds both effect panels, which DeclareFields leaves out, from the same layout under two
    // root names; the next panel's last text, for instance, is "_nextInfo/abilityText/2".
    for (auto [name, info] : {std::pair{"_currentInfo", &w._currentInfo}, std::pair{"_nextInfo", &w._nextInfo}}) {
      const std::string root(name);
      info->parent = engine::EnsureRectTransform(t.Child(root));
      info->level = t.Widget<Arvelin::UITextTMP>(root + "/level");
      // Emptied first so that the texts appended below are exactly the panel's own, with positions
      // matching the passive skills.
      info->abilityText.clear();
      for (size_t i = 0; i < UIPopup_PvPFormation::kAbilityTexts; ++i)
        info->abilityText.emplace_back(t.Widget<Arvelin::UITextTMP>(root + "/abilityText/" + std::to_string(i)));
    }
    // The rows' toggles take turns.
    if (w._verticalScrollRect && w._verticalScrollRect->content())
      BuildTabSet(*w._verticalScrollRect->content()->gameObject(), {}, std::nullopt);
    // Comes after the loop, since the panels' objects must be there before the parts are laid out.
    LayOutPartsOnGrid(w.transform());
    if (UICurrency* cost = w._costui.Get()) IconAndAmountInside(cost, cost->_icon.Get(), cost->_text.Get());
  });
}

}  // namespace VORN
