/*
 * Shows how a guild battle ended, on the panel opened after the battle and in the lobby entry that
 * lists members for the season or the previous game. The panel takes the stored result from the
 * battle model, matches its entries to the A and B sides by guild uid, and lets each side draw its
 * crest, towers, nexus and kills. A one-second timer and the exit button both end in the same
 * leave request, and the battle data is cleared after that request succeeds. The lobby entry turns
 * model records into pairs of a type number and a shared row, which the member row unpacks in its
 * Setup. Crest pictures load asynchronously, so their owners keep the load handles and stop them
 * before a new load or on destruction.
 */
#include "ui/screens/guildbattle/UIPanel_GuildBattleResult.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/Time.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/c2s/GuildActivity_records.h"
#include "messages/common/GuildBattleRecords_records.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "shell/Consts.h"
#include "shell/RichTextEscape.h"
#include "shell/UISettings.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cGuildResourceTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/guildbattle/GuildBattleRules.h"
#include "ui/screens/guildbattle/GuildBattleUi.h"
#include "ui/screens/guildbattle/UIPanel_GuildBattleReady.h"
#include "ui/screens/guildbattle/UIPopup_GvGHUD.h"

namespace VORN {

namespace guild_battle_result_types {
VORN_REGISTER_TYPE(UISlot_GuildBattleMemberResultItem)
VORN_REGISTER_TYPE(UIGuildBattleGameResultTeamState)
VORN_REGISTER_TYPE(UIPanel_GuildBattleResult)
VORN_REGISTER_TYPE(UIPreGameResult)
VORN_REGISTER_TYPE(UIEntry_GuildBattleResultInfo)
}  // namespace guild_battle_result_types

namespace {

using TM = TableManager;
using MemberRow = UISlot_GuildBattleMemberResultItem;
constexpr const char* kLogColour = "#FF00FFFF";

std::string Stat(int64_t v) { return Arvelin::Extensions::ToStringStat(v); }

// The localisation key is built from the enum value's name, so a position renamed or added in the
// enum needs a matching UI_GUILD_ string.
std::string PositionText(eNetGuildMemberPosition position) {
  return TM::GetLocalizeString(std::string("UI_GUILD_") + EnumNameeNetGuildMemberPosition(position));
}

// A label absent from the template is skipped, so callers can fill their labels without checking
// each one.
void Label(const engine::Ref<Arvelin::UITextTMP>& label, const std::string& text) {
  if (label) label->SetText(text);
}

// Paints a mark image once its picture has come, while its owner lives.
template <class Owner>
UIManagerSprites::MarkCallback PaintMark(Owner* owner, engine::Ref<engine::Image> Owner::*part) {
  // The callback holds a Ref to the owner and looks the image up through the member pointer when
  // the picture arrives. An owner or image destroyed in the meantime is thus noticed instead of
  // being written through a stale pointer.
  engine::Ref<Owner> self(owner);
  return [self, part](engine::Sprite* sprite, const engine::Color& color) {
    if (!self || !(self.Get()->*part)) return;
    engine::Image* image = (self.Get()->*part).Get();
    image->SetSprite(sprite);
    image->SetColor(color);
    // Activation comes last: a side hides its marks before loading, and this line brings them back
    // with the new picture already set.
    image->gameObject()->SetActive(true);
  };
}

// The handle is emptied after the stop, so calling this again, or on a handle that never started,
// does nothing.
void StopLoad(engine::RoutineHandle& handle) {
  if (handle.IsRunning()) UIManager::StopCor(handle);
  handle = {};
}

}  // namespace

// ---- Member row -------------------------------------------------------------------------------

void UISlot_GuildBattleMemberResultItem::DeclareFields(engine::WidgetFields<UISlot_GuildBattleMemberResultItem>& f) {
  using S = UISlot_GuildBattleMemberResultItem;
  f.Field("_imgMarkBg", &S::_imgMarkBg);
  f.Field("_imgMarkIcon", &S::_imgMarkIcon);
  f.Field("_txtLevel", &S::_txtLevel);
  f.Field("_txtResponsibility", &S::_txtResponsibility);
  f.Field("_txtMemberName", &S::_txtMemberName);
  f.Field("_txtParticipationCount", &S::_txtParticipationCount);
  f.Field("_txtKillCount", &S::_txtKillCount);
  f.Field("_txtPoint", &S::_txtPoint);
  f.Field("Img_Blind", &S::Img_Blind);
  f.Field("TestObj", &S::TestObj);
}

void UISlot_GuildBattleMemberResultItem::OnDestroy() {
  // Loads are stopped while the row's own fields still exist, before the base class tears down.
  StopMarkLoads();
  Arvelin::UISlot::OnDestroy();
}

void UISlot_GuildBattleMemberResultItem::StopMarkLoads() {
  StopLoad(_iconLoad);
  StopLoad(_bgLoad);
}

// Restarts both crest loads. A row can be set up again for another member, and an older load
// finishing late would otherwise paint the previous crest over the new one.
void UISlot_GuildBattleMemberResultItem::SetMark(int32_t packedMark) {
  StopMarkLoads();
  // A crest without its record is told; its image keeps what it showed.
  const Utils::GuildMarkParts parts = packedMark >= 1 ? Utils::UnpackGuildMark(packedMark) : Utils::GuildMarkParts{};
  // The icon and the background are looked up separately, so a mark with neither record logs two
  // errors. A packed mark below 1 means there is nothing to unpack and logs none.
  for (const int32_t crest : {parts.iconIdx, parts.bgIdx})
    if (packedMark >= 1 && !detail::Row(TM::guildResourceTable(), static_cast<int64_t>(crest)))
      MyDebug::LogError("Not Found guildResourceTable Icon Index : " + std::to_string(crest));
  if (_imgMarkIcon) _iconLoad = UIManagerSprites::LoadGuildMarkIcon(packedMark, PaintMark(this, &MemberRow::_imgMarkIcon));
  if (_imgMarkBg) _bgLoad = UIManagerSprites::LoadGuildMarkBG(packedMark, PaintMark(this, &MemberRow::_imgMarkBg));
}

// Expects two arguments: the row type as a number, then a shared pointer to the record that type
// calls for. The lobby entry sends 0 with a season record and 1 with a previous-game record.
void UISlot_GuildBattleMemberResultItem::Setup(const engine::AnyArgs& args_) {
  DataManager* dm = DataManager::inst();
  if (!dm || !args_ || args_->size() < 2) return;
  int32_t type = -1;
  // The number is checked against the enum's range before the cast, so the switch below never sees
  // a value outside TYPE. A first argument that isn't an int32_t ends the setup here.
  if (!(*args_)[0].TryGet(type) || type < 0 || type > static_cast<int32_t>(TYPE::InGame)) return;
  _type = static_cast<TYPE>(type);
  cGuildBattleData::MemberPtr inGame;
  if (_type == TYPE::InGame) (*args_)[1].TryGet(inGame);
  // The own guild's crest is the default. It changes only for an in-game row whose member is on
  // the other team, and only when both teams are known to the model.
  int32_t mark = Utils::ConvertGuildMarkDataToIndex(dm->GuildData().MarkData());
  cGuildBattleData& model = dm->GuildBattleData();
  if (inGame) {
    const cGuildBattleData::cTeamInfo* mine = model.MyTeamInfo();
    if (mine && inGame->TeamType() != mine->TeamType())
      if (const cGuildBattleData::cTeamInfo* enemy = model.EnemyTeamInfo()) mark = enemy->GuildMark();
  }
  SetMark(mark);
  // Both overlays are switched off for every row type first, because only in-game rows decide them
  // again. A reused row would otherwise keep the overlay of the member it showed before.
  guild_battle::ShowPart(Img_Blind.Get(), false);
  guild_battle::ShowPart(TestObj.Get(), false);
  switch (_type) {
    case TYPE::Season:
      if (SeasonRow row; (*args_)[1].TryGet(row) && row) SetSeasonUIData(*row);
      break;
    case TYPE::PreviousGame:
      if (PreviousRow row; (*args_)[1].TryGet(row) && row) SetPreGameResultUIData(*row);
      break;
    case TYPE::InGame:
      if (inGame) SetInGameUIData(*inGame);
      break;
  }
}

void UISlot_GuildBattleMemberResultItem::SetSeasonUIData(const cGuildBattleData::cMemberResult& row) {
  Label(_txtLevel, Arvelin::Extensions::ToStringLevel(row._FamilyLevel));
  Label(_txtResponsibility, PositionText(row._Position));
  // Family names are text chosen by players, so they are escaped to keep any markup in them from
  // being read as rich text by the label.
  Label(_txtMemberName, EscapeRichText(row._FamilyName));
  Label(_txtParticipationCount,
        TM::GetLocalizeString("UI_GUILDBATTLE_SEASON_INFO_PARTICIPATION_NOMBER", {Stat(row._Participation)}));
  Label(_txtKillCount, TM::GetLocalizeString("UI_GUILDBATTLE_SEASON_INFO_CONTRIBUTION_KILL_02", {Stat(row._KillCount)}));
  Label(_txtPoint, TM::GetLocalizeString("UI_GUILDBATTLE_SEASON_INFO_CONTRIBUTION_POINT_02", {Stat(row._Point)}));
}

void UISlot_GuildBattleMemberResultItem::SetPreGameResultUIData(
    const cGuildBattleData::cPreGameResult::cPreGameMemberInfo& row) {
  Label(_txtResponsibility, PositionText(row.position));
  Label(_txtMemberName, EscapeRichText(row.FamilyName));
  // A single game has no participation count, so the same label carries a joined or not joined
  // text here instead of the number used for the season.
  Label(_txtParticipationCount, TM::GetLocalizeString(row.join ? "UI_GUILDBATTLE_PAST_INFO_PARTICIPATION_ON"
                                                               : "UI_GUILDBATTLE_PAST_INFO_PARTICIPATION_OFF"));
  Label(_txtKillCount, TM::GetLocalizeString("UI_GUILDBATTLE_SEASON_INFO_CONTRIBUTION_KILL_02", {Stat(row.kill)}));
  Label(_txtPoint, TM::GetLocalizeString("UI_GUILDBATTLE_SEASON_INFO_CONTRIBUTION_POINT_02", {Stat(row.point)}));
}

void UISlot_GuildBattleMemberResultItem::SetInGameUIData(const cGuildBattleData::cMemberInfo& row) {
  DataManager* dm = DataManager::inst();
  Label(_txtLevel, Arvelin::Extensions::ToStringLevel(int32_t{0}));
  Label(_txtResponsibility, "");
  Label(_txtMemberName, EscapeRichText(row.FamilyName()));
  // The cover is shown over members who are not in the battle map at the moment the row is filled;
  // it does not follow them afterwards.
  guild_battle::ShowPart(Img_Blind.Get(), !row.IsInGvgMap());
  Label(_txtKillCount, TM::GetLocalizeString("UI_GUILDBATTLE_SEASON_INFO_CONTRIBUTION_KILL_02", {Stat(row.KillCount())}));
  Label(_txtPoint, "");
  // Marks the player's own row, found by comparing family uids.
  guild_battle::ShowPart(TestObj.Get(), dm && row.FamilyUid() == dm->FamilyUid());
}

// ---- A side of the result panel ---------------------------------------------------------------

void UIGuildBattleGameResultTeamState::DeclareFields(engine::WidgetFields<UIGuildBattleGameResultTeamState>& f) {
  using S = UIGuildBattleGameResultTeamState;
  f.Field("_guildName", &S::_guildName);
  f.Field("_guildMarkBG", &S::_guildMarkBG);
  f.Field("_guildMarkIcon", &S::_guildMarkIcon);
  f.Field("_HpBarRoot", &S::_HpBarRoot);
  f.Field("_NexusHpSlider", &S::_NexusHpSlider);
  f.Field("_txtNexusHpRatio", &S::_txtNexusHpRatio);
  f.Field("_txtKillCount", &S::_txtKillCount);
}

void UIGuildBattleGameResultTeamState::OnDestroy() {
  StopMarkLoads();
  engine::Behaviour::OnDestroy();
}

void UIGuildBattleGameResultTeamState::StopMarkLoads() {
  StopLoad(_iconLoad);
  StopLoad(_bgLoad);
}

// The team's tower list can hold indices of other unit types, and this keeps those whose monster
// record says TOWER. An index with no record counts as not a tower.
bool UIGuildBattleGameResultTeamState::ChcekSubTower(int64_t monsterTableIdx) {
  const auto monster = detail::Row(TM::monsterBasicTable(), monsterTableIdx);
  return monster && monster->UNIT_TYPE == eNetMonsterUnitType::TOWER;
}

// Fills one side in three independent parts: heading from the team, health from the result joined
// with the model's tower list, and the kill count. A missing team or side skips its own part and
// the others are still drawn.
void UIGuildBattleGameResultTeamState::Set(cGuildBattleData::cTeamInfo* team,
                                           const NetPacket::sNetGuildBattleResultT& result,
                                           UISlot_GuildBattleTowerHpBar* barTemplate, bool) {
  using S = UIGuildBattleGameResultTeamState;
  if (team) {
    if (_guildName) _guildName->SetText(EscapeRichText(team->GuildName()));
    // Both marks stay hidden until their new pictures arrive, so a crest from an earlier call is
    // not seen beside the new guild name.
    guild_battle::ShowPart(_guildMarkIcon.Get(), false);
    guild_battle::ShowPart(_guildMarkBG.Get(), false);
    StopMarkLoads();
    _iconLoad = UIManagerSprites::LoadGuildMarkIcon(team->GuildMark(), PaintMark(this, &S::_guildMarkIcon));
    _bgLoad = UIManagerSprites::LoadGuildMarkBG(team->GuildMark(), PaintMark(this, &S::_guildMarkBG));
  }
  // Finds the health entry for a monster index by a linear scan. The pointer returned belongs to
  // the result, so it must not be kept past this call; null means the result has no entry for that
  // index.
  const auto hpOf = [&](int64_t monsterIdx) -> const NetPacket::sNetGuildBattleResultHpInfoT* {
    for (const auto& hp : result.HpList)
      if (hp && hp->MonsterIdx == monsterIdx) return hp.get();
    return nullptr;
  };
  cGuildBattleData* model = guild_battle::BattleModel();
  // The side is found by the influence type given to this widget when its field was bound, not by
  // the team argument. The caller therefore has to pass the team and result that belong to this
  // panel's side.
  cGuildBattleData::cTeamInfo* side = model ? model->InGameInfo().FindTeam(_InfluenceType) : nullptr;
  if (side) {
    std::vector<int64_t> towers;
    for (int64_t idx : side->TotalTowerlst())
      if (ChcekSubTower(idx)) towers.push_back(idx);
    // Sorting by index gives the bars the same order whatever order the model lists the towers in.
    std::sort(towers.begin(), towers.end());
    // A second call redraws the bars instead of adding to the first ones.
    if (engine::Transform* root = _HpBarRoot ? _HpBarRoot->transform() : nullptr) {
      std::vector<engine::GameObject*> old;
      // The children are collected before any is destroyed, since immediate destruction shifts the
      // remaining indices. With three bars, destroying index 0 and moving on to index 1 would skip
      // the second bar.
      for (int i = 0; i < root->childCount(); ++i) old.push_back(root->GetChild(i)->gameObject());
      for (engine::GameObject* go : old) engine::Object::DestroyImmediate(go);
      // The prototype is a copy of the bar's template: its bars are copies of that template.
      const auto* original =
          barTemplate ? static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_GuildBattleTowerHpBar"))
                      : nullptr;
      for (int64_t idx : towers) {
        if (!original) break;
        engine::GameObject* copy = engine::GameObject::Instantiate(original, root);
        auto* bar = copy ? copy->GetComponent<UISlot_GuildBattleTowerHpBar>() : nullptr;
        if (!bar) continue;
        const auto* hp = hpOf(idx);
        // A tower with no health entry in the result is drawn with 0 of 0 rather than left out, so
        // the number of bars still follows the tower list.
        bar->SetUpHpBar(hp ? hp->CurHP : 0, hp ? hp->MaxHP : 0);
        copy->SetActive(true);
      }
    }
    if (const auto* nexus = hpOf(side->NexusTableIdx())) {
      const float ratio = guild_battle::HpRatio(nexus->CurHP, nexus->MaxHP);
      // The slider is set without notifying, so drawing the result does not set off its
      // value-changed listeners.
      if (_NexusHpSlider) _NexusHpSlider->SetValueWithoutNotify(ratio);
      if (_txtNexusHpRatio) _txtNexusHpRatio->SetText(guild_battle::HpRatioText(ratio));
    } else {
      // Without a nexus entry the gauge and its text are both reset to zero, which also clears a
      // ratio left by an earlier call.
      if (_NexusHpSlider) _NexusHpSlider->SetValueWithoutNotify(0.0f);
      if (_txtNexusHpRatio) _txtNexusHpRatio->SetText(guild_battle::HpRatioText(0.0f));
    }
  }
  if (_txtKillCount) {
    _txtKillCount->SetText(std::to_string(result.KillCount));
    _txtKillCount->transform()->SetAsLastSibling();
  }
}

// ---- Result panel -----------------------------------------------------------------------------

void UIPanel_GuildBattleResult::DeclareFields(engine::WidgetFields<UIPanel_GuildBattleResult>& f) {
  using P = UIPanel_GuildBattleResult;
  f.Field("_progressTimer", &P::_progressTimer);
  f.Field("_WinImg", &P::_WinImg);
  f.Field("_LoseImg", &P::_LoseImg);
  // Makes a field binder that stamps the side on the widget as it is created. Set relies on that
  // stamp to find its team in the model, so the A and B fields must keep their own influence
  // types.
  const auto side = [](eNetInfluenceType type) {
    return std::function<UIGuildBattleGameResultTeamState*(engine::TemplateContext&, const std::string&)>(
        [type](engine::TemplateContext& t, const std::string& path) {
          auto* s = t.Widget<UIGuildBattleGameResultTeamState>(path);
          s->_InfluenceType = type;
          return s;
        });
  };
  f.Field("_ATeamState", &P::_ATeamState, side(eNetInfluenceType::TEAM_A));
  f.Field("_BTeamState", &P::_BTeamState, side(eNetInfluenceType::TEAM_B));
  f.Field("_TowerHpBarPrototype", &P::_TowerHpBarPrototype,
          std::function<UISlot_GuildBattleTowerHpBar*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) -> UISlot_GuildBattleTowerHpBar* {
                // A copy of the bar's own template, so that each side's bars
                // are copies of it.
                auto* original =
                    static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_GuildBattleTowerHpBar"));
                engine::GameObject* bar = engine::GameObject::Instantiate(original, t.Child(path)->transform());
                return bar ? bar->GetComponent<UISlot_GuildBattleTowerHpBar>() : nullptr;
              }));
  f.Field("_timer", &P::_timer);
  f.Field("_exitBtn", &P::_exitBtn);
}

void UIPanel_GuildBattleResult::Awake() {
  Arvelin::UIPanel::Awake();
  engine::Ref<UIPanel_GuildBattleResult> self(this);
  if (_exitBtn)
    _exitBtn->onClick().AddListener([self] {
      if (self) self->Leave();
    });
}

// Shared by the exit button and the countdown. The flag lets one request be in flight at a time,
// so a tap just before the countdown ends does not send a second leave.
void UIPanel_GuildBattleResult::Leave() {
  DataManager* dm = DataManager::inst();
  if (!dm || _leaving) return;
  // Raised before sending, so the flag is already up when the reply handler lowers it, however
  // soon that handler runs.
  _leaving = true;
  engine::Ref<UIPanel_GuildBattleResult> self(this);
  dm->SendPK_InstanceLeave([self](eNetResultType result) {
    // The panel may be destroyed while the reply is on its way, hence the check before any field
    // is touched.
    if (!self) return;
    // Lowered for any reply, before the result is looked at, so that a refused leave can be tried
    // again.
    self->_leaving = false;
    if (result != eNetResultType::SUCCESS) return;
    MyDebug::LogNet("GuildBattleResult RecvPkt_InstanceLeave");
    self->OnLeft(result);
  });
}

void UIPanel_GuildBattleResult::OnDestroy() {
  Clear();
  Arvelin::UIPanel::OnDestroy();
}

// Runs the clean-up once the server has accepted the leave. The battle data stays in place until
// then, because a refused leave keeps the player on this panel.
void UIPanel_GuildBattleResult::OnLeft(eNetResultType result) {
  if (result != eNetResultType::SUCCESS) return;
  if (cGuildBattleData* model = guild_battle::BattleModel()) model->ClearGameResourceData();
  _disposable.Dispose();
}

VORN_OPEN_SHAPE(UIPanel_GuildBattleResult, Args<>)
void UIPanel_GuildBattleResult::Open(engine::AnyArgs args_) {
  MyDebug::Log("GuildBattle Open Start GuildBattleResult", kLogColour);
  Arvelin::UIPanel::Open(std::move(args_));
  // The emergency window is looked up by its registered name, so its header is not needed here. An
  // unregistered type or a window that is not there simply skips the close.
  if (const engine::TypeInfo* death = engine::TypeRegistry::Find("UIPanel_Emergency"); death && UIManager::GetWindow(death))
    Arvelin::BaseUIManager::CloseWindow(false, death, std::nullopt);
  // The ready room can still be open when the battle ends, for example while a fallen team is
  // choosing its deck, and would otherwise remain alongside the result.
  if (UIManager::HasWindow<UIPanel_GuildBattleReady>()) UIManager::CloseWindow<UIPanel_GuildBattleReady>(false);
  if (DataManager* dm = DataManager::inst()) dm->HpDangerousEmergency(false);
  UIManager::ShowCanvas();
  // The prototype is hidden before the result is drawn, as it exists for the sides to copy and is
  // not a bar of either team.
  guild_battle::ShowPart(_TowerHpBarPrototype.Get(), false);
  ShowResult();
  MyDebug::Log("GuildBattle Open Complete GuildBattleResult", kLogColour);
}

void UIPanel_GuildBattleResult::Close(engine::AnyArgs args_) {
  // Ends the countdown before the base class closes the window, so a closed panel cannot send a
  // leave on a later tick.
  Clear();
  Arvelin::UIPanel::Close(std::move(args_));
}

void UIPanel_GuildBattleResult::Clear() { _disposable.Dispose(); }

void UIPanel_GuildBattleResult::SetBgColor(engine::GameObject* target, const engine::Color& color) {
  if (auto* image = target ? target->GetComponent<engine::Image>() : nullptr) image->SetColor(color);
}

// Draws the stored result and starts the countdown to the automatic exit. With no result in the
// model it returns early, leaving the labels alone and starting no countdown.
void UIPanel_GuildBattleResult::ShowResult() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  cGuildBattleData& model = dm->GuildBattleData();
  const auto& result = model.GuildBattleResultData();
  if (!result) return;
  // The battle's full length is the sum of two configured phases. The first is widened so that the
  // addition is done in 64 bits.
  const int64_t phases = static_cast<int64_t>(guild_battle::SystemInt("GUILDBATTLE_BATTLE_STATE_01_VALUE")) +
                         guild_battle::SystemInt("GUILDBATTLE_BATTLE_STATE_02_VALUE");
  const int64_t length = guild_battle::BattleLengthSeconds(model.CurBattleStartDate(), runtime::DateTime::UtcNow(), phases);
  // Minutes and seconds are passed as separate, unpadded arguments: 185 seconds gives 3 and 5.
  if (_progressTimer)
    _progressTimer->SetText(TM::GetLocalizeString("UI_DUNGEON_PROGRESS_TIME", {std::to_string(length / 60), std::to_string(length % 60)}));
  const uint64_t own = dm->GuildData().Uid();
  // Which panel is used depends on the A or B side, while the colour depends on whose guild it is.
  // If the own guild is B, its entry goes to the B panel in blue and the other entry to the A
  // panel in red.
  const bool ownIsA = model.ATeamInfo().GuildUid() == own;
  for (const auto& entry : result->StateList) {
    if (!entry) continue;
    UIGuildBattleGameResultTeamState* panel = nullptr;
    cGuildBattleData::cTeamInfo* team = nullptr;
    const engine::Color* colour = nullptr;
    if (entry->GuildUid == own) {
      guild_battle::ShowPart(_WinImg.Get(), entry->Result == eNetGuildBattleResult::WIN);
      // Any outcome other than WIN shows the lose image, so exactly one of the two images is on
      // for the own guild.
      guild_battle::ShowPart(_LoseImg.Get(), entry->Result != eNetGuildBattleResult::WIN);
      panel = ownIsA ? _ATeamState.Get() : _BTeamState.Get();
      team = model.MyTeamInfo();
      colour = &UISettings::GVG_GUILD_NAME_COLOR_BLUE();
    } else {
      panel = ownIsA ? _BTeamState.Get() : _ATeamState.Get();
      team = model.EnemyTeamInfo();
      colour = &UISettings::GVG_GUILD_NAME_COLOR_RED();
    }
    if (!panel) continue;
    panel->Set(team, *entry, _TowerHpBarPrototype.Get(), entry->Result == eNetGuildBattleResult::WIN);
    SetBgColor(panel->gameObject(), *colour);
  }
  // The exit is kept as a point in time, not a counter, so a late or missed tick does not lengthen
  // the wait.
  _exitTime = engine::Time::time() + static_cast<float>(guild_battle::SystemInt("GUILDBATTLE_RESULT_AUTO_OUT"));
  // Drawn once now because the first tick comes a second later, and the label would show its old
  // text until then.
  ShowCountdown();
  // A second call replaces the running timer; two of them would tick against the same exit time.
  _disposable.Dispose();
  engine::Ref<UIPanel_GuildBattleResult> self(this);
  _disposable = rx::AddTo(rx::Interval(static_cast<float>(Consts::TIME_SPAN_1_SEC.TotalSeconds())).Subscribe([self](int64_t) {
    UIPanel_GuildBattleResult* p = self.Get();
    // The cast drops the fraction: with 0.6 or -0.4 seconds left it gives 0 and the label is
    // redrawn, while -1.2 gives -1 and moves on to the leave.
    if (!p) return;
    // Truncated towards zero, as the label shows it: the last second reads 0.
    if (static_cast<int64_t>(p->_exitTime - engine::Time::time()) >= 0) {
      p->ShowCountdown();
      return;
    }
    // A leave the button sent is awaited: its failure lets the next tick try.
    if (p->_leaving) return;
    // The timer is stopped before the request goes out, so further ticks cannot repeat it while
    // the reply is awaited.
    p->_disposable.Dispose();
    p->Leave();
  }),
                          this);
}

void UIPanel_GuildBattleResult::ShowCountdown() {
  const float left = _exitTime - engine::Time::time();
  // Negative time is held at 0 and fractions are dropped, so 2.9 seconds left reads 2.
  const int64_t seconds = left > 0.0f ? static_cast<int64_t>(left) : 0;
  if (_timer) _timer->SetText(TM::GetLocalizeString("UI_DUNGEON_RESULT_OUT_TIME", {std::to_string(seconds)}));
}

// ---- The lobby's result entry -----------------------------------------------------------------

void UIPreGameResult::DeclareFields(engine::WidgetFields<UIPreGameResult>& f) {
  f.Field("_ImgvsIcon", &UIPreGameResult::_ImgvsIcon);
}

void UIPreGameResult::Init() {
  DataManager* dm = DataManager::inst();
  if (dm && MyTeamTitleData()._TxtGuildName) MyTeamTitleData()._TxtGuildName->SetText(EscapeRichText(dm->GuildData().Name()));
}

// The season view has no opponent, so the versus icon, the enemy's title and the own win or lose
// icon are hidden. It also serves the previous-game tab when there is no past game.
void UIPreGameResult::SetSeasonDataTitle() {
  guild_battle::ShowPart(_ImgvsIcon.Get(), false);
  if (auto* root = EnemyTeamTitleData()._Root.Get()) root->SetActive(false);
  guild_battle::ShowPart(MyTeamTitleData()._ImgResultIcon.Get(), false);
}

void UIPreGameResult::SetPreGameResultTitle(bool win, const std::string& enemyName) {
  guild_battle::ShowPart(_ImgvsIcon.Get(), true);
  if (auto* root = EnemyTeamTitleData()._Root.Get()) root->SetActive(true);
  if (EnemyTeamTitleData()._TxtGuildName) EnemyTeamTitleData()._TxtGuildName->SetText(EscapeRichText(enemyName));
  // The image is copied into the callback as a Ref, so the picture arriving later does not depend
  // on the title data. The icon is activated only with a sprite in hand; a failed load leaves it
  // as it was.
  const auto icon = [](GuildTitleData& title, const char* sprite) {
    if (!title._ImgResultIcon) return;
    engine::Ref<engine::Image> image = title._ImgResultIcon;
    UIManagerSprites::LoadSprite(Consts::Temp::UIATLAS_ICON_PVP, sprite, [image](engine::Sprite* s) {
      if (!image || !s) return;
      image->SetSprite(s);
      image->gameObject()->SetActive(true);
    });
  };
  // The two icons are opposites: a win for the own guild gives the enemy the lose icon, and the
  // reverse.
  icon(MyTeamTitleData(), win ? "SPR_Icon_PvP_Win" : "SPR_Icon_PvP_Lose");
  icon(EnemyTeamTitleData(), win ? "SPR_Icon_PvP_Lose" : "SPR_Icon_PvP_Win");
}

void UIEntry_GuildBattleResultInfo::DeclareFields(engine::WidgetFields<UIEntry_GuildBattleResultInfo>& f) {
  using E = UIEntry_GuildBattleResultInfo;
  f.Field("_tglFilters", &E::_tglFilters);
  TabSetField(f, "_tglFilters", &E::_tabSet, 2, 0);
  f.Field("_goNotSeason", &E::_goNotSeason);
  f.Field("_txtTitleParticipation", &E::_txtTitleParticipation);
  f.Field("_preGameResult", &E::_preGameResult,
          std::function<UIPreGameResult*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                auto* title = t.Widget<UIPreGameResult>(path);
                for (size_t i = 0; i < title->_GuildTitleData.size(); ++i) {
                  // The template's children are named by position, so the second title is bound
                  // from path/_GuildTitleData/1 and its parts from the children below that.
                  const std::string at = path + "/_GuildTitleData/" + std::to_string(i);
                  auto& data = title->_GuildTitleData[i];
                  data._Root = t.Child(at);
                  data._ImgResultIcon = t.Widget<engine::Image>(at + "/_ImgResultIcon");
                  // Starts hidden, since it has no picture until a previous-game result loads one.
                  data._ImgResultIcon->gameObject()->SetActive(false);
                  data._TxtGuildName = t.Widget<engine::Text>(at + "/_TxtGuildName");
                }
                return title;
              }));
  LoopListField(f, "_scroll", &E::_scroll, {"UISlot_GuildBattleMemberResultItem", {700.0f, 400.0f}});
}

void UIEntry_GuildBattleResultInfo::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_GuildBattleResultInfo> self(this);
  if (_tglFilters[0])
    _tglFilters[0]->onValueChanged().AddListener([self](bool on) {
      // Switching tabs changes both toggles. Reacting only to the one turned on fills the list
      // once, with the tab now lit.
      if (self && on) self->SetSeasonMemberResult();
    });
  if (_tglFilters[1])
    _tglFilters[1]->onValueChanged().AddListener([self](bool on) {
      if (self && on) self->SetPreviousGameMemberResult();
    });
}

void UIEntry_GuildBattleResultInfo::Setup(const engine::AnyArgs&) {
  if (_preGameResult) _preGameResult->Init();
  if (_tabSet) _tabSet->Choose(0);
  // Filled directly as well, because choosing a tab that is already lit need not raise a change,
  // and the list would then keep its old rows.
  SetSeasonMemberResult();
}

// Redraws whichever tab is lit without moving the player to another one, unlike Setup, which
// returns to the season tab.
void UIEntry_GuildBattleResultInfo::Refresh() {
  if (_preGameResult) _preGameResult->Init();
  if (_tglFilters[1] && _tglFilters[1]->isOn())
    SetPreviousGameMemberResult();
  else if (_tglFilters[0] && _tglFilters[0]->isOn())
    SetSeasonMemberResult();
}

void UIEntry_GuildBattleResultInfo::SetSeasonMemberResult() {
  cGuildBattleData* model = guild_battle::BattleModel();
  if (!model) return;
  _type = TYPE::Season;
  if (_txtTitleParticipation)
    _txtTitleParticipation->SetText(TM::GetLocalizeString("UI_GUILDBATTLE_SEASON_INFO_PARTICIPATION"));
  if (_preGameResult) _preGameResult->SetSeasonDataTitle();
  const auto& members = model->SeasonMemberResultList();
  // The notice stands in for the list when the season has no member results yet.
  guild_battle::ShowPart(_goNotSeason.Get(), members.empty());
  if (!_scroll) return;
  std::vector<UILoopScrollRect::Row> rows;
  // The leading 0 tells the row's Setup to read a season record, so it must stay in step with TYPE
  // and the record type beside it. Each record is copied into its own shared pointer, so the rows
  // stay valid if the model's list is replaced.
  for (const auto& m : members)
    rows.push_back(engine::AnyList{engine::Any(int32_t{0}),
                                   engine::Any(std::make_shared<cGuildBattleData::cMemberResult>(m))});
  _scroll->InitItemSetupArguments(rows);
}

void UIEntry_GuildBattleResultInfo::SetPreviousGameMemberResult() {
  cGuildBattleData* model = guild_battle::BattleModel();
  if (!model) return;
  // The no-season notice belongs to the other tab and is hidden here even when there is no past
  // game to show.
  guild_battle::ShowPart(_goNotSeason.Get(), false);
  _type = TYPE::PreviousGame;
  if (_txtTitleParticipation)
    _txtTitleParticipation->SetText(TM::GetLocalizeString("UI_GUILDBATTLE_PAST_INFO_PARTICIPATION"));
  std::vector<UILoopScrollRect::Row> rows;
  if (const auto& past = model->PreGameResult()) {
    if (_preGameResult) _preGameResult->SetPreGameResultTitle(past->win, past->name);
    for (const auto& m : past->list)
      rows.push_back(engine::AnyList{
          engine::Any(int32_t{1}), engine::Any(std::make_shared<cGuildBattleData::cPreGameResult::cPreGameMemberInfo>(m))});
  } else if (_preGameResult) {
    _preGameResult->SetSeasonDataTitle();
  }
  // Handed over even when empty, so the season's rows do not stay on screen under the
  // previous-game tab.
  if (_scroll) _scroll->InitItemSetupArguments(rows);
}

// Registers the default templates for the tower bar and the member row, then the window itself.
// The row's width of 700 matches the width given to the lobby entry's scroll list, so a change to
// one calls for the other.
void RegisterGuildBattleResultTemplates() {
  engine::Templates::RegisterDefault<UISlot_GuildBattleTowerHpBar>(
      [](engine::TemplateContext& t) { engine::EnsureRectTransform(&t.root())->SetSizeDelta({200, 20}); }, {});
  engine::Templates::RegisterDefault<UISlot_GuildBattleMemberResultItem>(
      [](engine::TemplateContext& t) { engine::EnsureRectTransform(&t.root())->SetSizeDelta({700, 60}); }, {});
  RegisterWindowTemplate<UIPanel_GuildBattleResult>();
}

}  // namespace VORN
