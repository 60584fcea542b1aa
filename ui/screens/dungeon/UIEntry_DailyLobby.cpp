/*
 * Runs the daily dungeon tab and the popup that shows which heroes each weekday admits. Setup
 * takes the group index from the panel, builds the stage rows and fills the team slots. Rows and
 * tab share _currentKey: a selected row calls OnSelectedMap, which writes the key, fills the texts
 * and sets the look of the enter button. OnClickEnter then works from what the selection left
 * behind: the key, the waypoint record and the button's disabled state. The popup keeps its own
 * base index and loads the heroes of one weekday tab at a time.
 */
#include "ui/screens/dungeon/UIEntry_DailyLobby.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/models/cMapLimitTimeInfo.h"
#include "tables/TableManager.h"
#include "tables/gen/cSystemValueTable.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMapBasicTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISlot_CharacterIcon.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/character/team/UISlot_TeamManageEntry.h"
#include "ui/screens/dungeon/DungeonLobbyRules.h"
#include "ui/screens/dungeon/DungeonModeTables.h"
#include "ui/screens/dungeon/DungeonSelection.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/screens/dungeon/DungeonWidgets.h"
#include "ui/screens/dungeon/UIEntry_DungeonLobby.h"
#include "ui/screens/pet/UIEntry_PetIcon.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace dungeon_daily_types {
VORN_REGISTER_TYPE(UIEntry_DailyLobby)
VORN_REGISTER_TYPE(UIPopup_DungeonDaily)
}  // namespace dungeon_daily_types

namespace dungeon_local_UIEntry_DailyLobby {


// Only the hour of the reset time is used to tell which weekday counts as today.
int32_t DailyResetHour() { return Utils::SystemResetTimeOfDay().Hours(); }

}  // namespace dungeon_local_UIEntry_DailyLobby
using namespace dungeon_local_UIEntry_DailyLobby;

// --- The tab ------------------------------------------------------------------------------------------

void UIEntry_DailyLobby::DeclareFields(engine::WidgetFields<UIEntry_DailyLobby>& f) {
  using E = UIEntry_DailyLobby;
  f.Field("_imgBG", &E::_imgBG);
  // The rows are the demonic lobby's UISlot_DemonicItem, so Setup must pack their arguments in the
  // order that class reads them.
  LoopListField(f, "_items", &E::_items, {"UISlot_DemonicItem", {500.0f, 520.0f}});
  f.Field("_txtDungeonName", &E::_txtDungeonName);
  f.Field("_txtRequireLv", &E::_txtRequireLv);
  f.Field("_txtRequirePow", &E::_txtRequirePow);
  f.Field("_txtUserPow", &E::_txtUserPow);
  f.Field("_txtDescription", &E::_txtDescription);
  f.Field("_txtRemainTime", &E::_txtRemainTime);
  f.Field("_txtPrice", &E::_txtPrice);
  f.Field("_curTeamChars", &E::_curTeamChars);
  f.Field("_curTeamPet", &E::_curTeamPet, PetIconField());
  f.Field("_btnEditAbility", &E::_btnEditAbility);
  f.Field("_btnRewardInfo", &E::_btnRewardInfo);
  f.Field("_btnAvailableChar", &E::_btnAvailableChar);
  f.Field("_btnEnter", &E::_btnEnter);
}

void UIEntry_DailyLobby::Awake() {
  UIEntry_DungeonLobbyBase::Awake();
  engine::Ref<UIEntry_DailyLobby> self(this);
  dungeon_ui::Click(_btnEditAbility.Get(), [] {
    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_Account_Abillty", Arvelin::UIPanel::StaticType()),
                          std::nullopt);
  });
  // The drop list is read at the tap, so the popup gets the drops of the stage selected by then.
  dungeon_ui::Click(_btnRewardInfo.Get(), [self] {
    if (self)
      UIManager::OpenWindow<UIPopup_DungeonDrop>(engine::AnyList{UIPopup_DungeonDrop::REWARD_DROP_TYPE::MAJOR, self->_dropIdxs});
  });
  dungeon_ui::Click(_btnAvailableChar.Get(), [self] {
    if (self && self->_panel) UIManager::OpenWindow<UIPopup_DungeonDaily>(engine::AnyList{self->_panel->TableIndex()});
  });
  dungeon_ui::Click(_btnEnter.Get(), [self] {
    if (self) self->OnClickEnter();
  });
  // A tab that is not active ignores team changes; Setup fills the slots again when the tab is
  // next set up. AddTo ties the subscription to this object's lifetime.
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::COMMON_CHARACTER_CHANGE).Subscribe([self](const EventManager::Record&) {
    if (self && self->isActiveAndEnabled()) self->UpdateTeamCharInfo();
  }),
            this);
}

void UIEntry_DailyLobby::OpenTeamManage() {
  if (!_panel) return;
  UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_TeamManage", Arvelin::UIPanel::StaticType()),
                        engine::AnyList{eOpenDeckType::NONE, _panel->TableIndex()});
}

void UIEntry_DailyLobby::Setup(const engine::AnyArgs& args_) {
  int at = 0;
  _panel = Extensions::ParseParameter<UIPanel_Dungeon*>(args_, at, nullptr);
  if (!_panel) return;
  // Back to stage key 1 before the rows are built, so that a key left by an earlier group does not
  // mark a row of this one.
  _currentKey->SetValue(1);
  const int64_t groupIndex = _panel->TableIndex();
  LobbyStep("UIEntry_DailyLobby.Setup", [&] {
    const auto group = TableAt(TableManager::mapLimitTable(), groupIndex);
    SwapLobbyBackground(*this, *group, _currentBGAssetKey, _imgBG);
    const auto stages = MapLimitStages(groupIndex);
    // Has to be filled before UpdateTeamCharInfo below, which hands the list to each hero slot;
    // OnClickEnter checks the team against it too.
    _limitChars = CharLimitHeroes(group->CHAR_LIMIT_INDEX);
    engine::Ref<UIEntry_DailyLobby> self(this);
    const std::function<void(const StageRecord&)> select = [self](const StageRecord& r) {
      if (self) self->OnSelectedMap(r);
    };
    std::vector<engine::AnyList> rows;
    // Every row gets the same key holder, which is how one row learns that another was selected.
    for (const auto& stage : stages) rows.push_back(engine::AnyList{stage, _currentKey, select});
    if (_items) _items->InitItemSetupArguments(rows, 0);
    UpdateTeamCharInfo();
  });
}

void UIEntry_DailyLobby::UpdateTeamCharInfo() {
  DataManager* dm = DataManager::inst();
  engine::Ref<UIEntry_DailyLobby> self(this);
  // Whichever hero is tapped, the team window opens; the hero passed in is not used.
  const UISlot_CharacterIcon::OnClick onClick = [self](std::shared_ptr<cCharacterData>) {
    if (self) self->OpenTeamManage();
  };
  for (size_t i = 0; i < _curTeamChars.size(); ++i) {
    UISlot_CharacterItem* slot = _curTeamChars[i].Get();
    if (!slot) continue;
    const auto hero = TeamHeroAt(i);
    // A team place without a hero hides its slot, and a later call shows it again once a hero
    // stands there.
    dungeon_ui::Show(slot, hero != nullptr);
    if (!hero) continue;
    slot->Setup(engine::AnyList{hero, std::shared_ptr<UISlot_CharacterIcon::Selection>{}, onClick,
                                std::make_shared<UISlot_CharacterItem::TypeHolder>(UISlot_CharacterItem::TYPE::Daily),
                                _limitChars});
  }
  // An index below 1 means that no pet is equipped. Without a DataManager the index is 0, which
  // hides the pet slot as well.
  const int64_t pet = dm ? dm->PetData().EquipPetIdx() : 0;
  dungeon_ui::Show(_curTeamPet.Get(), pet >= 1);
  if (pet < 1 || !_curTeamPet) return;
  auto params = std::make_shared<cPetDataParams>(pet);
  params->onClickFunc = [self] {
    if (self) self->OpenTeamManage();
  };
  _curTeamPet->Setup(engine::AnyList{params});
}

void UIEntry_DailyLobby::OnSelectedMap(const StageRecord& record_) {
  if (!record_) return;
  const auto& stage = *record_;
  LobbyStep("UIEntry_DailyLobby.OnSelectedMap", [&] {
    // Kept as a member because OnClickEnter takes the price from it. A stage without waypoints
    // asks for index 0.
    _waypointTable =
        TableAt(TableManager::waypointTable(), stage.WAYPOINT_INDEX.empty() ? int64_t{0} : stage.WAYPOINT_INDEX[0]);
    // Tells the rows, which listen to this key, to move their selection mark.
    _currentKey->SetValue(stage.MAP_LIMIT_KEY);
    const auto map = TableAt(TableManager::mapBasicTable(), _waypointTable->MAP_INDEX);
    dungeon_ui::Label(_txtDungeonName.Get(), dungeon_ui::Localized(map->MAP_TITLE_STRKEY.str()));
    dungeon_ui::Label(_txtDescription.Get(), dungeon_ui::Localized(stage.LIMIT_MAP_KEY_DESC.str()));
    dungeon_ui::Label(_txtRequireLv.Get(), dungeon_ui::Grouped(stage.REQUIRE_VALUE));
    dungeon_ui::Label(_txtRequirePow.Get(), dungeon_ui::Grouped(stage.ENCOURAGE_POWER));
    dungeon_ui::Label(_txtPrice.Get(), runtime::Format("{0:###,##0}", {_waypointTable->PRICE_VALUE}));
    std::shared_ptr<cMapLimitTimeInfo> info;
    if (DataManager* dm = DataManager::inst()) dm->MapLimitTimeInfoList().TryGetValue(stage.MAP_LIMIT_INDEX, info);
    // Stays true when there is no time record, so a stage whose remaining time is unknown looks
    // closed.
    bool disabled = true;
    if (info) {
      // Each part is cut to whole seconds before the two are added: 2500 and 1700 give 2 + 1 = 3,
      // and a sum below 1 counts as no time left.
      const double remain = static_cast<double>(info->BaseLimitTime / 1000) + static_cast<double>(info->ChargeLimitTime / 1000);
      const int32_t today = DailyToday(runtime::DateTime::UtcNow(), DailyResetHour());
      // Open needs both: the stage's weekday must be today's, and at least one second must remain.
      disabled = DailyOpenDay(StageWeekdayFlags(stage)) != today || remain < 1.0;
    }
    dungeon_ui::Label(_txtRemainTime.Get(), info ? info->ToSting() : std::string());
    // This sets a look and a state, not a block on taps: OnClickEnter reads the state back and
    // answers with a message.
    if (_btnEnter) _btnEnter->SetIsDisabledState(disabled);
    const int64_t team = LobbyTeamPower();
    dungeon_ui::Label(_txtUserPow.Get(), dungeon_ui::Localized(PowerGapKey(team, stage.ENCOURAGE_POWER), {dungeon_ui::Grouped(team)}));
    // Emptied first, so that the reward popup does not show drops of the stage selected before.
    _dropIdxs.clear();
    CollectMapDrops(_waypointTable->MAP_INDEX, _dropIdxs, nullptr);
  });
}

void UIEntry_DailyLobby::OnClickEnter() {
  if (!_panel) return;
  const int64_t group = _panel->TableIndex();
  LobbyStep("UIEntry_DailyLobby.OnClickEnter", [&] {
    // The stage is looked up again from the group and the shared key, so the one entered is the
    // one the rows mark.
    const auto stage = TableAt(TableManager::mapLimitKeyTable(), group, _currentKey->Value());
    if (ShowStageRequirement(*stage)) return;
    DataManager* dm = DataManager::inst();
    // Worked out here but reported only after the opening check, so on a closed day the player
    // sees the closed message first. Empty team places pass; with an empty _limitChars, any hero
    // present fails.
    bool heroesAllowed = true;
    for (size_t i = 0; i < _curTeamChars.size(); ++i) {
      const auto hero = TeamHeroAt(i);
      if (hero && std::find(_limitChars.begin(), _limitChars.end(), hero->TableIndex()) == _limitChars.end()) {
        heroesAllowed = false;
        break;
      }
    }
    if (_btnEnter && _btnEnter->IsDisabledState()) {
      Utils::OpenMsg("UI_DEADMAN_NOT_OPEN_TIME");
      return;
    }
    if (!heroesAllowed) {
      Utils::OpenMsg("ERRMSG_MAPLIMIT_TEAMSETTING_FAIL");
      return;
    }
    // Holding exactly the price is enough: at a price of 100, 100 passes and 99 is refused.
    // Without a waypoint record the price counts as 0.
    const int64_t price = _waypointTable ? _waypointTable->PRICE_VALUE : 0;
    if (dm && dm->GetCurrencyCount(eNetCurrencyType::VIS) < price) {
      Utils::OpenMsg("ERRMSG_HAVE_NOT_VIS");
      return;
    }
    std::shared_ptr<cMapLimitTimeInfo> info;
    // The limit is one full second: 999 is refused and 1000 passes. A missing record does not stop
    // entry at this check, but OnSelectedMap has already disabled the button for that case.
    if (dm && dm->MapLimitTimeInfoList().TryGetValue(group, info) && info && info->TotalLimitTime() <= 999) {
      Utils::OpenMsg("ERRMSG_LIMIT_MAP_TIME_LACK");
      return;
    }
    MoveIntoStage(*stage);
  });
}

void UIEntry_DailyLobby::Close() {
  UIEntry_DungeonLobbyBase::Close();
  // The image lets go of the sprite before its asset is released. The key is then cleared, so a
  // second Close does not release the same asset again.
  if (_imgBG) _imgBG->SetSprite(nullptr);
  if (!_currentBGAssetKey.empty()) UIManager::ReleaseAsset(_currentBGAssetKey, true);
  _currentBGAssetKey.clear();
  _limitChars.clear();
  _dropIdxs.clear();
}

// --- The weekday popup -----------------------------------------------------------------------------------

void UIPopup_DungeonDaily::DeclareFields(engine::WidgetFields<UIPopup_DungeonDaily>& f) {
  using P = UIPopup_DungeonDaily;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_tglDays", &P::_tglDays);
  // The heroes a grid of icons, five across.
  LoopListField(f, "_chars", &P::_chars,
                {"UISlot_CharacterIcon", {600.0f, 400.0f}, LoopScrollRectDirection::Vertical, 0.0f, 5, {110.0f, 110.0f}});
}

void UIPopup_DungeonDaily::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_DungeonDaily> self(this);
  dungeon_ui::Click(_btnClose.Get(), [self] {
    if (self) self->Back(engine::AnyList{});
  });
  // The position in the array is the weekday, Monday being 0, and each listener keeps its own copy
  // of it.
  for (size_t i = 0; i < _tglDays.size(); ++i)
    if (_tglDays[i])
      _tglDays[i]->onValueChanged().AddListener([self, i](bool on) {
        if (self) self->OnClickTap(on, static_cast<int32_t>(i));
      });
}

VORN_OPEN_SHAPE(UIPopup_DungeonDaily, Opt<int64_t>)
void UIPopup_DungeonDaily::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  // An index passed by the caller wins. Without arguments the first WEEKLY_LIMIT record supplies
  // it, and if there is none it stays 0.
  int64_t index = 0;
  if (args_ && !args_->empty()) {
    int at = 0;
    index = Extensions::ParseParameter<int64_t>(args_, at, 0);
  } else if (const auto first = TableManager::mapLimitTable()
                                    ? TableManager::mapLimitTable()->Find([](const auto& r) {
                                        return r && r->MAP_LIMIT_TYPE == eNetMapLimitType::WEEKLY_LIMIT;
                                      })
                                    : nullptr) {
    index = first->MAP_LIMIT_INDEX;
  }
  // The base that OnClickTap adds the weekday to, so it must be set before a tab is switched on
  // below.
  _mapLimitIdx = MapLimitHundred(index);
  LobbyStep("UIPopup_DungeonDaily.Open", [&] {
    // The weekday flags of the group's stage with key 1 decide which tab opens first.
    const auto stage = TableAt(TableManager::mapLimitKeyTable(), index, int64_t{1});
    const size_t tab = static_cast<size_t>(DailyPopupFirstTab(StageWeekdayFlags(*stage)));
    Arvelin::UIToggle* toggle = _tglDays[tab].Get();
    if (!toggle) return;
    // Switching on a toggle that is already on raises no change event, so the heroes are loaded by
    // a direct call. In the other branch the event itself leads to OnClickTap.
    if (toggle->isOn()) {
      toggle->SetIsOnWithoutNotify(true);
      OnClickTap(true, static_cast<int32_t>(tab));
    } else {
      toggle->SetIsOn(true);
    }
  });
}

void UIPopup_DungeonDaily::OnClickTap(bool isClick_, int32_t tapIdx_) {
  // Changing tabs also reports the toggle that goes off; only the one that goes on loads heroes.
  if (!isClick_) return;
  LobbyStep("UIPopup_DungeonDaily.OnClickTap", [&] {
    // Weekday groups follow the base index from 1 on: with a base of 300, Monday (tab 0) reads 301
    // and Sunday (tab 6) reads 307.
    const auto group = TableAt(TableManager::mapLimitTable(), _mapLimitIdx + tapIdx_ + 1);
    std::vector<engine::AnyList> rows;
    for (const int64_t hero : CharLimitHeroes(group->CHAR_LIMIT_INDEX))
      rows.push_back(engine::AnyList{cCharacterData::Make(0, 1, hero)});
    if (_chars) _chars->InitItemSetupArguments(rows, 0);
  });
}

// --- Templates ---------------------------------------------------------------------------------------------

void RegisterDailyLobbyTemplates() {
  RegisterWindowTemplate<UIPopup_DungeonDaily>([](engine::TemplateContext&, UIPopup_DungeonDaily& p) {
    // One weekday at a time.
    BuildTabSet(*p.gameObject(), p._tglDays, std::nullopt);
    // Seven toggles 80 wide at a step of 90 leave gaps of 10 and run from -300 to 240.
    float x = -300.0f;
    for (auto& toggle : p._tglDays) {
      Place(toggle.Get(), x, 220.0f, 80.0f, 40.0f);
      x += 90.0f;
    }
    Place(p._btnClose.Get(), 320.0f, 280.0f, 60.0f, 60.0f);
    Place(p._chars.Get(), 0.0f, -40.0f, 600.0f, 400.0f);
  });
}

void BuildDailyLobbyParts(UIEntry_DailyLobby& lobby) {
  Place(lobby._items.Get(), -300.0f, -20.0f, 500.0f, 520.0f);
  Place(lobby._curTeamPet.Get(), 420.0f, -160.0f, 100.0f, 100.0f);
  int i = 0;
  // The order in this list is the order on screen: the buttons stand at x 100, 230, 360 and 490,
  // with gaps of 10 between them.
  for (engine::Component* b : std::initializer_list<engine::Component*>{
           lobby._btnEditAbility.Get(), lobby._btnRewardInfo.Get(), lobby._btnAvailableChar.Get(), lobby._btnEnter.Get()})
    Place(b, 100.0f + 130.0f * static_cast<float>(i++), -290.0f, 120.0f, 50.0f);
}

}  // namespace VORN
