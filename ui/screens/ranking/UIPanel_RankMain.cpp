/*
 * Runs the ranking screen with its battle power, PvP and peerage tabs, and the popup that lists
 * what each peerage rank earns. Choosing a tab goes through SetCategory, which shows that tab's
 * areas, hides the others and, for battle power and peerage, asks the data models for the player's
 * own place and the full list. The answers come through callbacks that turn the data into argument
 * rows for a loop list, whose slots read them back by position and type in Setup. The popup works
 * the same way, building each page's rows once from the rank list and the season reward index it
 * was opened with. The small helpers at the top accept missing widgets, so callers pass fields in
 * unchecked.
 */
#include "ui/screens/ranking/UIPanel_RankMain.h"

#include <exception>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/OpenShape.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/common/RankingRecords_records.h"
#include "net/http/BaseHttpClient.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "shell/Consts.h"
#include "shell/RichTextEscape.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cItemData.h"
#include "state/models/cGuildData.h"
#include "state/models/cPeerageData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cGuildMarkColor.h"
#include "tables/gen/cGuildResourceTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cPeerageSeasonRewardTable.h"
#include "tables/gen/cPeerageSeasonTable.h"
#include "tables/gen/cPeerageTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace rank_main_types {
VORN_REGISTER_TYPE(UIPanel_RankMain)
VORN_REGISTER_TYPE(UISlot_PeerageRank)
VORN_REGISTER_TYPE(UIEntry_PvpRankList)
VORN_REGISTER_TYPE(UIPopup_PeerageReward)
VORN_REGISTER_TYPE(UISlot_SeasonReward)
}  // namespace rank_main_types

namespace {

using TM = TableManager;
using T = Consts::Temp;
using Option = UIPopup_PeerageReward::ePeerageRewardOption;

constexpr float kRankRowWidth = 900.0f;
constexpr float kRankRowHeight = 80.0f;
constexpr float kRewardRowWidth = 220.0f;
constexpr float kRewardRowHeight = 420.0f;

void RankShow(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}
void RankLabel(Arvelin::UITextTMP* label, std::string text) {
  if (label) label->SetText(std::move(text));
}
// Old listeners are removed first, so wiring a button twice replaces its action instead of running
// both.
void RankOnClick(Arvelin::UIButton* button, std::function<void()> act) {
  if (!button) return;
  button->onClick().RemoveAllListeners();
  button->onClick().AddListener(std::move(act));
}
engine::Color RankColor(const std::string& html) {
  engine::Color c = engine::Color::white();
  // The colour is set back to white on failure because the parser takes it by reference and may
  // have written to it.
  if (!engine::ColorUtility::TryParseHtmlString(html, c)) c = engine::Color::white();
  return c;
}

void RankSprite(Arvelin::UIImage* image, const char* atlas, std::string key, bool useAssetTable) {
  if (!image) return;
  // Loading may finish after the image has gone, so the callback keeps a handle and tests it. A
  // sprite that fails to load leaves the picture as it was.
  engine::Ref<Arvelin::UIImage> target(image);
  UIManagerSprites::LoadSprite(atlas, std::move(key), [target](engine::Sprite* s) {
    if (target && s) target->SetSprite(s);
  }, useAssetTable);
}

// A medal image shows only once its sprite has come.
void RankMedal(Arvelin::UIImage* image, int64_t rank) {
  if (!image) return;
  const char* medal = ranking_ui::MedalOf(rank);
  // Disabling comes before the check for a medal, so a row reused from rank 2 for rank 4 loses its
  // medal although nothing new is loaded.
  image->SetEnabled(false);
  if (!medal) return;
  engine::Ref<Arvelin::UIImage> target(image);
  UIManagerSprites::LoadSprite(T::UIATLAS_COMMON_FRAME, medal, [target](engine::Sprite* s) {
    if (!target || !s) return;
    target->SetSprite(s);
    target->SetEnabled(true);
  });
}

// One half of a guild mark (icon or background) with its tint; a missing
// resource or colour row is a data error: logged, and that half left as is.
void RankGuildPart(Arvelin::UIImage* image, int32_t resource, int32_t colour) {
  if (!image) return;
  const auto res = detail::Row(TM::guildResourceTable(), int64_t{resource});
  const auto tint = detail::Row(TM::guildMarkColorTable(), int64_t{colour});
  // Both rows are fetched before the image is touched, so a half never gets a new tint on an old
  // picture.
  if (!res || !tint) {
    MyDebug::LogError(runtime::Format("UIPanel_RankMain : no guild mark rows {0} / {1}", {resource, colour}));
    return;
  }
  image->SetColor(RankColor(tint->MARK_COLOR.str()));
  RankSprite(image, T::UIATLAS_ICON_GUILDMARK, res->GUILD_IMAGE_ASSETKEY.str(), true);
}

// A window's tabs are one choice: turning one on turns the others off, so
// the one left behind can be chosen again.
void RankTabs(engine::GameObject& root, std::initializer_list<Arvelin::UIToggle*> tabs) {
  BuildTabSet(root, std::vector<engine::Toggle*>(tabs.begin(), tabs.end()), std::nullopt);
}

// The two halves are handled apart: a bad background row still lets the icon show.
void RankGuildMark(Arvelin::UIImage* icon, Arvelin::UIImage* background, int32_t iconIdx, int32_t iconColor,
                   int32_t bgIdx, int32_t bgColor) {
  RankGuildPart(icon, iconIdx, iconColor);
  RankGuildPart(background, bgIdx, bgColor);
}

}  // namespace

// ---- Rules -----------------------------------------------------------------------------------

namespace ranking_ui {

// Turns a change of place into arrow, turn, colour and text. 0 gives no arrow and no text, -3 a
// turned red arrow with "-3", and 5 an unturned green one with "5" and no plus sign. The value
// 999999 is shown as "New" in place of a number.
ChangeMark ChangeOf(int32_t change) {
  if (change == 0) return {false, false, "#FFFFFF", ""};
  if (change < 0) return {true, true, "#FF0000", std::to_string(change)};
  return {true, false, "#00FF00", change == 999999 ? std::string("New") : std::to_string(change)};
}

// Only the first three places have a medal. Any other rank, 0 and negative numbers included, gives
// nullptr, which RankMedal takes as no medal.
const char* MedalOf(int64_t rank) {
  switch (rank) {
    case 1: return "SPR_Ranking_01";
    case 2: return "SPR_Ranking_02";
    case 3: return "SPR_Ranking_03";
    default: return nullptr;
  }
}

// Both dates are turned into the player's local time before the hour is cut off, so the day shown
// can differ from the one in the table: 20:00 UTC on the 1st reads as the 2nd at nine hours ahead.
// If either date can't be read the whole line is dropped, and the caller leaves its label alone.
std::optional<std::string> SeasonLine(int64_t season, const std::string& start, const std::string& end) {
  try {
    const auto from = Arvelin::Extensions::ToDateTimeUtc(start).ToLocalTime().ToString("yyyy-MM-dd");
    const auto to = Arvelin::Extensions::ToDateTimeUtc(end).ToLocalTime().ToString("yyyy-MM-dd");
    return runtime::Format("Season {0} : {1} ~ {2}", {season, from, to});
  } catch (const std::exception&) {
    MyDebug::LogError(runtime::Format("UIPanel_RankMain : bad season dates of {0}", {season}));
    return std::nullopt;
  }
}

// Follows a chain of tables: the rank's peerage row names a skill, the skill's level 1 row names
// up to five ability values, and each value names the ability whose localized text it fills in. A
// break in the first two steps gives an empty text.
std::string BuffText(eNetPeerage rank) {
  const auto record = detail::Row(TM::peerageTable(), rank);
  const auto level = record ? detail::Row(TM::skillLevelTable(), record->SKILL_INDEX_01, int64_t{1}) : nullptr;
  if (!level) {
    MyDebug::LogError(runtime::Format("UISlot_SeasonReward : no level-1 skill of rank {0}", {static_cast<int32_t>(rank)}));
    return {};
  }
  std::string text;
  for (const int64_t index : {level->SKILL_ABILITYVALUE_INDEX_01, level->SKILL_ABILITYVALUE_INDEX_02,
                              level->SKILL_ABILITYVALUE_INDEX_03, level->SKILL_ABILITYVALUE_INDEX_04,
                              level->SKILL_ABILITYVALUE_INDEX_05}) {
    // 0 marks an unused place and is passed over without ending the loop, so values in places 1
    // and 3 still give two lines.
    if (index == 0) continue;
    const auto value = detail::Row(TM::skillAbilityValueTable(), index);
    const auto ability = value ? detail::Row(TM::skillAbilityTable(), value->SKILL_ABILITY_INDEX) : nullptr;
    if (!ability) {
      MyDebug::LogError(runtime::Format("UISlot_SeasonReward : no ability of value {0}", {index}));
      // A broken value costs only its own line; the remaining abilities are still listed.
      continue;
    }
    text += TM::GetLocalizeString(ability->HUD_NAME_STRKEY.str(), {value->ABILITY_TYPE_VALUE_01}) + "\n";
  }
  return text;
}

}  // namespace ranking_ui

// ---- Row -------------------------------------------------------------------------------------

void UISlot_PeerageRank::DeclareFields(engine::WidgetFields<UISlot_PeerageRank>& f) {
  using S = UISlot_PeerageRank;
  f.Field("_imgRankIcon", &S::_imgRankIcon);
  f.Field("_imgRankUpDown", &S::_imgRankUpDown);
  f.Field("_imgPeerageIcon", &S::_imgPeerageIcon);
  f.Field("_imgGuildIcon", &S::_imgGuildIcon);
  f.Field("_imgBGGuildIcon", &S::_imgBGGuildIcon);
  f.Field("_txtRank", &S::_txtRank);
  f.Field("_txtChangeRank", &S::_txtChangeRank);
  f.Field("_txtPeerage", &S::_txtPeerage);
  f.Field("_txtName", &S::_txtName);
  f.Field("_txtGuildName", &S::_txtGuildName);
  f.Field("_txtLevel", &S::_txtLevel);
}

void UISlot_PeerageRank::ShowRankerMark(int64_t rank) { RankMedal(_imgRankIcon.Get(), rank); }

void UISlot_PeerageRank::ShowChangeRanker(int32_t change) {
  // Arrow and number take their colour from the same mark, so they can't disagree.
  const ranking_ui::ChangeMark mark = ranking_ui::ChangeOf(change);
  const engine::Color color = RankColor(mark.color);
  if (_imgRankUpDown) {
    RankShow(_imgRankUpDown.Get(), mark.arrow);
    _imgRankUpDown->SetColor(color);
    // The rotation is set in both cases, because a reused row that last showed a fall would
    // otherwise keep its arrow upside down for a rise.
    _imgRankUpDown->transform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, mark.turned ? 180.0f : 0.0f));
  }
  RankLabel(_txtChangeRank.Get(), mark.text);
  if (_txtChangeRank) _txtChangeRank->SetColor(color);
}

// A mark of 0 stands for no guild: both images are hidden and the name becomes a dash, whatever
// name was passed. The name has to arrive escaped already, as this method puts it into the label
// unchanged.
void UISlot_PeerageRank::ShowGuild(int32_t mark, const std::string& escapedName) {
  const bool has = mark != 0;
  RankShow(_imgGuildIcon.Get(), has);
  RankShow(_imgBGGuildIcon.Get(), has);
  if (!has) {
    RankLabel(_txtGuildName.Get(), "-");
    return;
  }
  // One 32-bit number holds the whole mark; it is split into picture and colour indexes for the
  // icon and the background.
  const Utils::GuildMarkParts p = Utils::UnpackGuildMark(mark);
  RankGuildMark(_imgGuildIcon.Get(), _imgBGGuildIcon.Get(), p.iconIdx, p.iconColorIdx, p.bgIdx, p.bgColorIdx);
  RankLabel(_txtGuildName.Get(), escapedName);
}

// Expects [category, entry], where the category decides which type the entry must have. Too few
// arguments, a null entry, a type that doesn't match or a category other than battle power and
// peerage leaves the row as it was.
void UISlot_PeerageRank::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->size() < 2) return;
  eRankCategory category{};
  if (!(*args_)[0].TryGet(category)) return;
  if (category == eRankCategory::FAMILY_BATTLE_POWER) {
    std::shared_ptr<cBaseRankItemData> item;
    if (!(*args_)[1].TryGet(item) || !item) return;
    // Battle power entries carry no peerage, so its icon and name are hidden here. The peerage
    // branch below decides their visibility for itself.
    RankShow(_imgPeerageIcon.Get(), false);
    RankShow(_txtPeerage.Get(), false);
    RankLabel(_txtRank.Get(), std::to_string(item->_ranking));
    // The model keeps its names escaped.
    RankLabel(_txtName.Get(), item->_familyName);
    RankLabel(_txtLevel.Get(), Arvelin::Extensions::ToStringMoney(item->_point));
    ShowRankerMark(item->_ranking);
    ShowChangeRanker(item->_changeRanking);
    ShowGuild(item->_guildMark, item->_guildName);
    return;
  }
  if (category != eRankCategory::PEERAGE) return;
  std::shared_ptr<NetPacket::sNetPeerageRankingInfoT> entry;
  if (!(*args_)[1].TryGet(entry) || !entry) return;
  RankLabel(_txtRank.Get(), std::to_string(entry->Ranking));
  // Names in this entry come as the server sent them, so they are escaped here to keep a player's
  // name from being read as rich text tags. An absent name becomes an empty one.
  RankLabel(_txtName.Get(), EscapeRichText(entry->FamilyName.value_or("")));
  RankLabel(_txtLevel.Get(), Arvelin::Extensions::ToStringMoney(entry->Point));
  ShowRankerMark(entry->Ranking);
  ShowChangeRanker(entry->ChangeRanking);
  const auto title = detail::Row(TM::peerageTable(), entry->Peerage);
  // Icon and title go together: a rank with no table row hides both, so nothing is left over from
  // the row's previous entry.
  RankShow(_imgPeerageIcon.Get(), title != nullptr);
  RankShow(_txtPeerage.Get(), title != nullptr);
  if (title) {
    RankLabel(_txtPeerage.Get(), TM::GetLocalizeString(title->NAME_STRINGKEY.str()));
    RankSprite(_imgPeerageIcon.Get(), T::UIATLAS_ICON_PEERAGE, title->ICON_ASSETKEY.str(), true);
  }
  ShowGuild(entry->GuildMark, EscapeRichText(entry->GuildName.value_or("")));
}

// ---- Screen ----------------------------------------------------------------------------------

void UIPanel_RankMain::DeclareFields(engine::WidgetFields<UIPanel_RankMain>& f) {
  using P = UIPanel_RankMain;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_btnHome", &P::_btnHome);
  f.Field("_btnShowReward", &P::_btnShowReward);
  f.Field("_tglPeerageRank", &P::_tglPeerageRank);
  f.Field("_tglFamilyBpRank", &P::_tglFamilyBpRank);
  f.Field("_tglPvpRank", &P::_tglPvpRank);
  f.Field("_txtSeasonOfPeerage", &P::_txtSeasonOfPeerage);
  f.Field("_txtNonSeason", &P::_txtNonSeason);
  f.Field("_tfMyInfo", &P::_tfMyInfo);
  // The path places these parts under _tfMyInfo, so showing or hiding that one object covers the
  // player's whole row.
  f.Field("_tfMyInfo/_imgMyRankIcon", &P::_imgMyRankIcon);
  f.Field("_tfMyInfo/_imgMyRankUpDown", &P::_imgMyRankUpDown);
  f.Field("_tfMyInfo/_imgPeerageIcon", &P::_imgPeerageIcon);
  f.Field("_tfMyInfo/_imgMyGuildIcon", &P::_imgMyGuildIcon);
  f.Field("_tfMyInfo/_imgMyBGGuildIcon", &P::_imgMyBGGuildIcon);
  f.Field("_tfMyInfo/_txtMyRank", &P::_txtMyRank);
  f.Field("_tfMyInfo/_txtMyPeerage", &P::_txtMyPeerage);
  f.Field("_tfMyInfo/_txtMyName", &P::_txtMyName);
  f.Field("_tfMyInfo/_txtMyGuildName", &P::_txtMyGuildName);
  f.Field("_tfMyInfo/_txtMyLevel", &P::_txtMyLevel);
  f.Field("_tfScrollInfo", &P::_tfScrollInfo);
  LoopListField(f, "_tfScrollInfo/_loopScroll", &P::_loopScroll, {"UISlot_PeerageRank", {kRankRowWidth, 500.0f}});
  f.Field("_tfMyBpInfo", &P::_tfMyBpInfo);
  f.Field("_tfMyBpInfo/_myBpItem", &P::_myBpItem);
  f.Field("_tfBpScrollInfo", &P::_tfBpScrollInfo);
  LoopListField(f, "_tfBpScrollInfo/_familyBpLoopScroll", &P::_familyBpLoopScroll,
                {"UISlot_PeerageRank", {kRankRowWidth, 500.0f}});
  f.Field("_pvpRankList", &P::_pvpRankList);
}

void UIEntry_PvpRankList::DeclareFields(engine::WidgetFields<UIEntry_PvpRankList>& f) {
  using E = UIEntry_PvpRankList;
  LoopListField(f, "_loopScroll", &E::_loopScroll, {"UISlot_PeerageRank", {kRankRowWidth, 500.0f}});
  f.Field("_myRank", &E::_myRank);
}

void UIEntry_PvpRankList::Setup(const engine::AnyArgs&) {}

engine::Routine UIPanel_RankMain::Start() {
  // The base class finishes its own start before this screen wires its buttons and tabs.
  co_await UIPanel_Active::Start();
  // SetMyUI fills in no change of place for the player, so the arrow is put away here.
  RankShow(_imgMyRankUpDown.Get(), false);
  // The handler captures nothing and looks the window up at the moment of the click, so it does
  // nothing when the screen is no longer there.
  RankOnClick(_btnClose.Get(), [] {
    if (auto* w = UIManager::GetWindow<UIPanel_RankMain>()) w->Back(std::nullopt);
  });
  RankOnClick(_btnHome.Get(), [] { UIManager::CloseWindowToHome(false); });
  RankOnClick(_btnShowReward.Get(), [] { UIManager::OpenWindow<UIPopup_PeerageReward>(RewardArgs()); });
  engine::Ref<UIPanel_RankMain> self(this);
  const std::pair<Arvelin::UIToggle*, eRankCategory> toggles[] = {
      {_tglPeerageRank.Get(), eRankCategory::PEERAGE},
      {_tglPvpRank.Get(), eRankCategory::PVP},
      {_tglFamilyBpRank.Get(), eRankCategory::FAMILY_BATTLE_POWER}};
  for (const auto& [toggle, category] : toggles) {
    if (!toggle) continue;
    // Switching tabs reports both the tab turned off and the one turned on. Reacting only to the
    // one turned on sets up the new category once and never the one being left.
    toggle->onValueChanged().AddListener([self, category = category](bool on) {
      if (self && on) self->SetCategory(category);
    });
    // The toggle's stream hears its state at once: the category on now is set up again.
    if (toggle->isOn()) SetCategory(category);
  }
}

// Builds the single 64-bit argument the reward popup opens with. Without a DataManager the index
// is 0.
engine::AnyList UIPanel_RankMain::RewardArgs() {
  DataManager* dm = DataManager::inst();
  if (!dm) return engine::AnyList{engine::Any(int64_t{0})};
  // The screen opens on battle power, which never reckons the season: the button reckons it itself, or it
  // would show the rewards of no season until the peerage tab had been visited.
  dm->PeerageData().SetSeasonIndex();
  return engine::AnyList{engine::Any(dm->PeerageData().SeasonRewardIndex())};
}

VORN_OPEN_SHAPE(UIPanel_RankMain, Args<>)
void UIPanel_RankMain::Open(engine::AnyArgs args_) {
  UIPanel_Active::Open(std::move(args_));
  SetCategory(eRankCategory::FAMILY_BATTLE_POWER);
}

void UIPanel_RankMain::SetCategory(eRankCategory category) {
  switch (category) {
    case eRankCategory::FAMILY_BATTLE_POWER: SetFamilyBattlePower(); return;
    case eRankCategory::PVP: SetPvp(); return;
    case eRankCategory::PEERAGE: SetPeerage(); return;
  }
}

void UIPanel_RankMain::SetFamilyBattlePower() {
  // Open calls this directly, so the tab has to be made to match. Doing it without notifying keeps
  // the tab's listener from calling SetCategory and running all this a second time.
  if (_tglFamilyBpRank) _tglFamilyBpRank->SetIsOnWithoutNotify(true);
  RankShow(_tfScrollInfo.Get(), false);
  RankShow(_tfMyInfo.Get(), false);
  RankShow(_pvpRankList.Get(), false);
  RankShow(_tfMyBpInfo.Get(), true);
  RankShow(_tfBpScrollInfo.Get(), true);
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  engine::Ref<UIPanel_RankMain> self(this);
  // The player's own place and the full list are asked for separately, and each answer controls
  // only its own area. A missing own entry hides that row while the list can still show.
  dm->RankData().GetMyRanking<cBaseRankItemData>(
      eRankCategory::FAMILY_BATTLE_POWER, [self](std::shared_ptr<cBaseRankItemData> item) {
        if (!self) return;
        if (!item) {
          RankShow(self->_tfMyBpInfo.Get(), false);
          return;
        }
        if (self->_myBpItem)
          self->_myBpItem->Setup(engine::AnyList{engine::Any(eRankCategory::FAMILY_BATTLE_POWER), engine::Any(item)});
      });
  dm->RankData().GetRankingList<cBaseRankItemData>(
      eRankCategory::FAMILY_BATTLE_POWER, [self](const IRank::List<cBaseRankItemData>* list) {
        if (!self) return;
        // Only a null list hides the area. An empty list passes through and leaves the scroll area
        // showing with no rows.
        if (!list) {
          RankShow(self->_tfBpScrollInfo.Get(), false);
          return;
        }
        // Each row holds the category and the entry in the order UISlot_PeerageRank::Setup reads
        // them; changing one side means changing the other.
        std::vector<UILoopScrollRect::Row> rows;
        rows.reserve(list->size());
        for (const auto& item : *list)
          rows.push_back(UILoopScrollRect::Row{engine::Any(eRankCategory::FAMILY_BATTLE_POWER), engine::Any(item)});
        if (self->_familyBpLoopScroll) self->_familyBpLoopScroll->InitItemSetupArguments(rows);
      });
}

void UIPanel_RankMain::SetPvp() {
  if (_tglPvpRank) _tglPvpRank->SetIsOnWithoutNotify(true);
  RankShow(_tfScrollInfo.Get(), false);
  RankShow(_tfMyInfo.Get(), false);
  RankShow(_tfMyBpInfo.Get(), false);
  RankShow(_tfBpScrollInfo.Get(), false);
  RankShow(_pvpRankList.Get(), true);
  if (_pvpRankList) _pvpRankList->Setup(std::nullopt);
}

void UIPanel_RankMain::SetPeerage() {
  if (_tglPeerageRank) _tglPeerageRank->SetIsOnWithoutNotify(true);
  // The areas of the other tabs are hidden before any early return, so they don't linger under
  // this one even when there is no data to show.
  RankShow(_pvpRankList.Get(), false);
  RankShow(_tfMyBpInfo.Get(), false);
  RankShow(_tfBpScrollInfo.Get(), false);
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  cPeerageData& peerage = dm->PeerageData();
  // The season is worked out again on every visit, and this has to come first: the progress check
  // and the season line below both depend on it.
  peerage.SetSeasonIndex();
  // Outside a running season nothing is requested. The row and list give way to one message, which
  // also takes the place of the season line.
  if (!peerage.IsSeasonProgress()) {
    RankShow(_tfMyInfo.Get(), false);
    RankShow(_tfScrollInfo.Get(), false);
    RankShow(_txtNonSeason.Get(), true);
    const std::string text = TM::GetLocalizeString("UI_PEERAGE_SEASON_CALCULATE_TEXT");
    RankLabel(_txtNonSeason.Get(), text);
    RankLabel(_txtSeasonOfPeerage.Get(), text);
    return;
  }
  RankShow(_txtNonSeason.Get(), false);
  RankShow(_tfMyInfo.Get(), true);
  RankShow(_tfScrollInfo.Get(), true);
  engine::Ref<UIPanel_RankMain> self(this);
  // The two requests are independent, and a failed one hides only its own area. The result is used
  // only to tell success from failure; the entries themselves are read from the peerage model.
  peerage.RequestHttpRankingList([self](const NetPacket::BaseHttpClient::PPResult& result) {
    if (!self) return;
    DataManager* data = DataManager::inst();
    if (!data || result.Protocol.IsNull()) {
      RankShow(self->_tfScrollInfo.Get(), false);
      return;
    }
    RankShow(self->_tfScrollInfo.Get(), true);
    std::vector<UILoopScrollRect::Row> rows;
    // Null entries are left out here, so each row handed to the list has something to show.
    for (const auto& entry : data->PeerageData().RankingList().Items())
      if (entry) rows.push_back(UILoopScrollRect::Row{engine::Any(eRankCategory::PEERAGE), engine::Any(entry)});
    if (self->_loopScroll) self->_loopScroll->InitItemSetupArguments(rows);
  });
  peerage.RequestHttpMyRanking([self](const NetPacket::BaseHttpClient::PPResult& result) {
    if (!self) return;
    if (result.Protocol.IsNull()) {
      RankShow(self->_tfMyInfo.Get(), false);
      return;
    }
    RankShow(self->_tfMyInfo.Get(), true);
    self->SetMyUI();
  });
  // The season line comes from the tables and doesn't wait for either request. A missing season
  // row or unreadable dates leave the label unchanged.
  if (const auto season = detail::Row(TM::peerageSeasonTable(), peerage.SeasonIndex()))
    if (auto line = ranking_ui::SeasonLine(peerage.SeasonIndex(), season->DATE_SEASON_START.str(),
                                           season->DATE_SEASON_END.str()))
      RankLabel(_txtSeasonOfPeerage.Get(), std::move(*line));
}

void UIPanel_RankMain::ShowRankerMark(int64_t rank) { RankMedal(_imgMyRankIcon.Get(), rank); }

// Fills the player's own row from the peerage and guild models, so it is called from the own
// ranking callback once that answer has arrived.
void UIPanel_RankMain::SetMyUI() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  const cPeerageData& peerage = dm->PeerageData();
  RankLabel(_txtMyRank.Get(), std::to_string(peerage.MyRank()));
  // The player's own name and guild name are escaped here just as the names of the list are.
  RankLabel(_txtMyName.Get(), EscapeRichText(dm->FamilyName()));
  RankLabel(_txtMyLevel.Get(), Arvelin::Extensions::ToStringMoney(peerage.MyPeeragePoint()));
  const auto title = detail::Row(TM::peerageTable(), peerage.MyPeerage());
  RankShow(_txtMyPeerage.Get(), title != nullptr);
  if (title) {
    RankLabel(_txtMyPeerage.Get(), TM::GetLocalizeString(title->NAME_STRINGKEY.str()));
    RankSprite(_imgPeerageIcon.Get(), T::UIATLAS_ICON_PEERAGE, title->ICON_ASSETKEY.str(), true);
  }
  ShowRankerMark(peerage.MyRank());
  const cGuildData& guild = dm->GuildData();
  // Membership is judged by the guild's id, not by its mark as in the list rows, and having no
  // guild shows an empty name here instead of a dash.
  const bool has = guild.Uid() != 0;
  RankShow(_imgMyGuildIcon.Get(), has);
  RankShow(_imgMyBGGuildIcon.Get(), has);
  if (!has) {
    RankLabel(_txtMyGuildName.Get(), "");
    return;
  }
  // The guild model already gives the mark in its separate parts, so there is nothing to unpack.
  const auto mark = guild.MarkData();
  RankGuildMark(_imgMyGuildIcon.Get(), _imgMyBGGuildIcon.Get(), mark.iconIdx, mark.iconColorIdx, mark.bgIdx,
                mark.bgColorIdx);
  RankLabel(_txtMyGuildName.Get(), EscapeRichText(guild.Name()));
}

// ---- Peerage rewards -------------------------------------------------------------------------

void UISlot_SeasonReward::DeclareFields(engine::WidgetFields<UISlot_SeasonReward>& f) {
  using S = UISlot_SeasonReward;
  f.Field("_imgGradeIcon", &S::_imgGradeIcon);
  f.Field("_txtGrade", &S::_txtGrade);
  f.Field("_txtPoint", &S::_txtPoint);
  f.Field("_txtBuff", &S::_txtBuff);
  f.Field("_tfReward01", &S::_tfReward01);
  f.Field("_tfReward01/_imgReward01", &S::_imgReward01);
  f.Field("_tfReward01/_txtReward01", &S::_txtReward01);
  f.Field("_tfReward02", &S::_tfReward02);
  f.Field("_itemIcon", &S::_itemIcon);
}

// Expects [page, reward index, rank], the order in which UIPopup_PeerageReward::Setup builds its
// rows. If one is missing or has another type, nothing in the slot is changed.
void UISlot_SeasonReward::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->size() < 3) return;
  Option page{};
  int64_t rewardIndex = 0;
  eNetPeerage rank{};
  if (!(*args_)[0].TryGet(page) || !(*args_)[1].TryGet(rewardIndex) || !(*args_)[2].TryGet(rank)) return;
  // The reward row is found by two keys together: the season's reward index and the rank. Both
  // pages pass the check that follows, though only the season page reads the reward row.
  const auto record = detail::Row(TM::peerageTable(), rank);
  const auto reward = detail::Row(TM::peerageSeasonRewardTable(), rewardIndex, rank);
  // Every rank has both rows; a gap in the data leaves the row empty.
  if (!record || !reward) {
    MyDebug::LogError(runtime::Format("UISlot_SeasonReward : no rows of rank {0} in reward {1}",
                                      {static_cast<int32_t>(rank), rewardIndex}));
    return;
  }
  RankLabel(_txtPoint.Get(), std::to_string(record->REQUIRE_POINT));
  RankLabel(_txtGrade.Get(), TM::GetLocalizeString(record->NAME_STRINGKEY.str()));
  RankSprite(_imgGradeIcon.Get(), T::UIATLAS_ICON_PEERAGE, record->ICON_ASSETKEY.str(), true);
  // Both lists use this slot class. Points, title and icon above are common to them, and from here
  // the buff page needs just its text and leaves before the items are looked up.
  if (page == Option::BUFF) {
    RankShow(_txtBuff.Get(), true);
    RankLabel(_txtBuff.Get(), ranking_ui::BuffText(rank));
    return;
  }
  if (page != Option::SEASON) return;
  RankShow(_tfReward02.Get(), false);
  // A first reward whose item isn't in the table is treated as no reward: its part is hidden and
  // nothing is logged, unlike the second one below.
  const bool first = detail::Row(TM::itemBasicTable(), reward->REWARD_ITEM_INDEX_01) != nullptr;
  RankShow(_tfReward01.Get(), first);
  if (first) {
    // The callback holds its own handle to the image, so it doesn't depend on the slot still being
    // there when the icon arrives.
    engine::Ref<Arvelin::UIImage> icon = _imgReward01;
    UIManagerSprites::LoadItemIcon(reward->REWARD_ITEM_INDEX_01, [icon](engine::Sprite* s) {
      if (icon && s) icon->SetSprite(s);
    });
    RankLabel(_txtReward01.Get(), std::to_string(reward->REWARD_VALUE_01));
  }
  if (!detail::Row(TM::itemBasicTable(), reward->REWARD_ITEM_INDEX_02)) {
    MyDebug::LogError(runtime::Format("UISlot_SeasonReward : no item {0}", {reward->REWARD_ITEM_INDEX_02}));
    return;
  }
  // The second reward is drawn by a full item slot, which takes item data instead of a bare index,
  // so one is made just for display.
  if (_itemIcon)
    _itemIcon->Setup(engine::AnyList{engine::Any(std::make_shared<cItemData>(reward->REWARD_ITEM_INDEX_02, int64_t{1}))});
}

void UIPopup_PeerageReward::DeclareFields(engine::WidgetFields<UIPopup_PeerageReward>& f) {
  using P = UIPopup_PeerageReward;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_tglSeasonReward", &P::_tglSeasonReward);
  f.Field("_tglBuffReward", &P::_tglBuffReward);
  f.Field("_tglAuraReward", &P::_tglAuraReward);
  f.Field("_tfSeason", &P::_tfSeason);
  LoopListField(f, "_tfSeason/_seasonLoopScroll", &P::_seasonLoopScroll,
                {"UISlot_SeasonReward", {kRewardRowWidth * 4, kRewardRowHeight},
                 LoopScrollRectDirection::Horizontal});
  f.Field("_tfBuff", &P::_tfBuff);
  LoopListField(f, "_tfBuff/_buffLoopScroll", &P::_buffLoopScroll,
                {"UISlot_SeasonReward", {kRewardRowWidth * 4, kRewardRowHeight}, LoopScrollRectDirection::Horizontal});
  f.Field("_tfAura", &P::_tfAura);
  f.Field("_tfAura/_txtMarquessAura", &P::_txtMarquessAura);
  f.Field("_tfAura/_txtDukeAura", &P::_txtDukeAura);
  f.Field("_tfAura/_txtGrandPrinceAura", &P::_txtGrandPrinceAura);
}

void UIPopup_PeerageReward::Awake() {
  Arvelin::UIPopup::Awake();
  RankOnClick(_btnClose.Get(), [] { UIManager::CloseWindow<UIPopup_PeerageReward>(false); });
  engine::Ref<UIPopup_PeerageReward> self(this);
  const std::pair<Arvelin::UIToggle*, Option> toggles[] = {
      {_tglSeasonReward.Get(), Option::SEASON}, {_tglBuffReward.Get(), Option::BUFF}, {_tglAuraReward.Get(), Option::AURA}};
  for (const auto& [toggle, option] : toggles) {
    if (!toggle) continue;
    toggle->onValueChanged().AddListener([self, option = option](bool on) {
      // Until the first Open has finished, tab changes are ignored. Building a page earlier would
      // use an empty rank list and mark the page as built, leaving it empty from then on.
      if (self && on && self->_isReady) self->Setup(option);
    });
  }
}

VORN_OPEN_SHAPE(UIPopup_PeerageReward, Opt<int64_t>)
void UIPopup_PeerageReward::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  // The ranks are filled in once, so opening the popup again doesn't double them. Counting from
  // the lowest to the highest value, both included, relies on the enum having no gaps between
  // them.
  if (_peerageList.empty())
    for (int32_t v = static_cast<int32_t>(eNetPeerage::COMMONER); v <= static_cast<int32_t>(eNetPeerage::GRANDPRINCE); ++v)
      _peerageList.push_back(static_cast<eNetPeerage>(v));
  // This must come before Setup, which copies the index into the rows. Without a usable argument
  // the index keeps the value it had.
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_seasonRewardIndex);
  Setup(Option::BUFF);
  // The popup starts on the buff page whichever tab was left on last time. The tabs are set
  // silently, since on a second opening _isReady is already true and a notification would run
  // Setup again.
  if (_tglBuffReward) _tglBuffReward->SetIsOnWithoutNotify(true);
  if (_tglSeasonReward) _tglSeasonReward->SetIsOnWithoutNotify(false);
  if (_tglAuraReward) _tglAuraReward->SetIsOnWithoutNotify(false);
  _isReady = true;
}

void UIPopup_PeerageReward::Setup(Option option) {
  const size_t page = static_cast<size_t>(option);
  // The option doubles as the index into _built, so a value beyond the array is turned away before
  // it is used.
  if (page >= _built.size()) return;
  // Visibility is switched on every call, ahead of the built check, because a page that already
  // has its list still has to be brought to the front.
  RankShow(_tfSeason.Get(), option == Option::SEASON);
  RankShow(_tfBuff.Get(), option == Option::BUFF);
  RankShow(_tfAura.Get(), option == Option::AURA);
  // Each page's list is built once per popup, with the index of the opening that first showed it.
  if (_built[page]) return;
  _built[page] = true;
  // The aura page has no list, only fixed texts, so showing its area is all it needs and the
  // method ends below.
  UILoopScrollRect* list = option == Option::SEASON ? _seasonLoopScroll.Get()
                           : option == Option::BUFF ? _buffLoopScroll.Get()
                                                    : nullptr;
  if (!list) return;
  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(_peerageList.size());
  // One row per rank, lowest first, each carrying the page as well, because the slot uses that to
  // choose between buff text and items.
  for (const eNetPeerage rank : _peerageList)
    rows.push_back(UILoopScrollRect::Row{engine::Any(option), engine::Any(_seasonRewardIndex), engine::Any(rank)});
  list->InitItemSetupArguments(rows);
}

void RegisterRankMainTemplates() {
  // Returns a builder for a row of the given size. The numbers are captured by value, as the
  // builder is run after this function has returned.
  const auto row = [](float width, float height) {
    return [width, height](engine::TemplateContext& t) {
      engine::EnsureRectTransform(&t.root())->SetSizeDelta({width, height});
      // The same size is given again as the preferred one, so a layout group that sizes its
      // children arrives at the size set on the rectangle.
      auto* le = t.root().AddComponent<engine::LayoutElement>();
      le->preferredWidth = width;
      le->preferredHeight = height;
    };
  };
  engine::Templates::RegisterDefault<UISlot_PeerageRank>(row(kRankRowWidth, kRankRowHeight));
  engine::Templates::RegisterDefault<UISlot_SeasonReward>(row(kRewardRowWidth, kRewardRowHeight));
  RegisterWindowTemplate<UIPanel_RankMain>([](engine::TemplateContext&, UIPanel_RankMain& w) {
    // The three tabs are tied together in the template, so the listeners added later in Start can
    // count on one being turned on turning the others off.
    RankTabs(*w.gameObject(), {w._tglPeerageRank.Get(), w._tglFamilyBpRank.Get(), w._tglPvpRank.Get()});
    LayOutPartsOnGrid(w.transform());
  });
  RegisterWindowTemplate<UIPopup_PeerageReward>([](engine::TemplateContext&, UIPopup_PeerageReward& w) {
    // The popup's tabs are tied in the same way, apart from the screen's own set because each set
    // belongs to its window's root object.
    RankTabs(*w.gameObject(), {w._tglSeasonReward.Get(), w._tglBuffReward.Get(), w._tglAuraReward.Get()});
    LayOutPartsOnGrid(w.transform());
  });
}

}  // namespace VORN
