/*
 * Fills and updates the plate that floats over a pawn: name and guild line, bars, picking marker,
 * gathering gauge, guild mark and outlaw rank effect. SetFloatingInfo stores the pawn's ids, fills
 * the plate by pawn type and then has the floating layer register it for events, which the
 * handlers match against those stored ids. Text is kept in _mainName and _subName and joined by
 * RefreshName, while name colours end in ApplyNameColor. Init clears what belongs to the last
 * pawn, so it has to run before the plate is given another. Sprites and effects arrive through
 * callbacks, which check that their receiver is still there before touching it.
 */
#include "ui/hud/floating/UIEntry_FloatingCharacterInfo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "messages/common/Enums_generated.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/RichTextEscape.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "shell/SystemSettingDocument.h"
#include "shell/UISettings.h"
#include "state/cBasePawnData.h"
#include "state/cMonsterPawnData.h"
#include "state/cOtherPawnData.h"
#include "state/cOptionData.h"
#include "state/models/cGuildData.h"
#include "state/models/cPartyData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "framework/MyDebug.h"
#include "tables/TableQueries.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cBaronRankTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cGuildMarkColor.h"
#include "tables/gen/cGuildResourceTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cNPCBasicTable.h"
#include "tables/gen/cStringTable.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/hud/floating/NamePlateRules.h"
#include "ui/hud/floating/UISystem_Floating.h"

namespace VORN {

VORN_REGISTER_TYPE(UIEntry_FloatingCharacterInfo)

namespace {

constexpr engine::Color kPlateWhite{1.0f, 1.0f, 1.0f, 1.0f};
// A string table key, not text to show: it has to go through GetLocalizeString.
constexpr std::string_view kAnonymousName = "ZONE_LIMIT_UNKNOWN_NAME";

// A missing key leaves the line as it was, so the key itself is never shown.
bool PlateHasString(std::string_view key) {
  const cStringTable* strings = TableManager::stringTable();
  return !key.empty() && strings && strings->ContainsKey(cStringTable::Key(key));
}

// Asked afresh at each use, so a plate follows the area's PK type at its next refresh. While it
// holds, player plates show the anonymous name in white, without guild mark or rank effect.
bool PlateFreePkAll() {
  const DataManager* dm = DataManager::inst();
  return dm && dm->curPKType() == eNetAreaPkType::FREE_PK_ALL;
}

bool PlateHeroBarsOn() {
  DataManager* dm = DataManager::inst();
  return dm && dm->OptionData().CheckHaveOptionSetting(eOptionCategory::GAMESETTING, eOptionGameSetting::HERO_HPBAR_ON);
}

// Id 0 is refused before the lookup. SetNpc passes 0 to SetMainName, so an NPC's name takes the
// option branches there and not the monster one.
bool PlateKnownMonster(int32_t pawnId) {
  const DataManager* dm = DataManager::inst();
  return pawnId != 0 && dm && dm->MonsterPawnDatas().ContainsKey(pawnId);
}

bool PlateOwnPawn(int32_t pawnId) {
  const DataManager* dm = DataManager::inst();
  return dm && dm->HasUserPawnData(pawnId);
}

void PlateShow(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void PlateShowBar(engine::Slider* bar, bool on) {
  if (bar) bar->gameObject()->SetActive(on);
}

// The maximum goes in before the value, so the value is set against the new range and not the one
// left by the last pawn or update.
void PlateFillBar(engine::Slider* bar, int32_t cur, int32_t max) {
  if (!bar) return;
  bar->SetMaxValue(static_cast<float>(max));
  bar->SetValue(static_cast<float>(cur));
}

// How long the finished gauge stays up before HideGadget closes it.
constexpr float kGadgetCompleteSeconds = 0.5f;
// Seconds between two updates of the cooldown bar, which can therefore stay up to about this long
// past the end time.
constexpr float kCooldownStep = 0.1f;

// The skills of the outlaw ranks' family buffs, rank 1 first, with their effect keys.
struct PlateRankSkills {
  // Index i belongs to rank i + 1 in both arrays. A rank without a table row keeps skill 0, which
  // SetBaronRankFX skips so that it can't match a buff.
  std::array<int64_t, 3> skills{};
  std::array<std::string, 3> keys;
};
// The tables are read on each call and nothing is kept between calls, which is why SetBaronRankFX
// takes one result and uses it for its whole search.
PlateRankSkills LoadRankSkills() {
  PlateRankSkills out;
  const cBaronRankTable* ranks = TableManager::baronRankTable();
  for (int64_t rank = 1; rank <= 3; ++rank) {
    if (auto row = detail::Row(ranks, tbl::cBaronRankTable_Key(rank))) {
      out.skills[static_cast<size_t>(rank - 1)] = TableManager::Skill::GetSkillIndexFromFamilyBuffIndex(row->FAMILY_BUFF_INDEX);
      out.keys[static_cast<size_t>(rank - 1)] = std::string(row->EFFECT_ASSETKEY.view());
    }
  }
  return out;
}

// The lookup's own result is dropped: callers test the pointer, which is null without a
// DataManager or when the lookup fills nothing in.
std::shared_ptr<cBasePawnData> PlatePawnData(int32_t pawnId) {
  std::shared_ptr<cBasePawnData> data;
  if (const DataManager* dm = DataManager::inst()) dm->TryGetPawnData(pawnId, data);
  return data;
}

// The gathering kind icons, by gather type; loaded once and shared by every plate.
struct PlateGadgetIcons {
  std::array<engine::Ref<engine::Sprite>, 4> _sprGadgetIcons;
  bool requested = false;
};
// The load callbacks come back through this function rather than holding a reference. The icons
// live until the program ends, so a callback may outlast the plate that asked for the load.
PlateGadgetIcons& GadgetIcons() {
  static PlateGadgetIcons icons;
  return icons;
}

void LoadGadgetIcons() {
  PlateGadgetIcons& icons = GadgetIcons();
  if (icons.requested) return;
  // Set when the load is asked for, not when it is done, so other plates going through Init
  // meanwhile don't ask again. Until a sprite arrives its slot is null.
  icons.requested = true;
  // The order is the gather type's value: SetGadgetInteractionEvent uses that value as the index,
  // so type 2 takes the third name. Reordering the names changes which icon is shown.
  static constexpr std::array<const char*, 4> kNames = {"SPR_Icon_Target_Talk", "SPR_Icon_Target_Hand",
                                                        "SPR_Icon_Target_Mining", "SPR_Icon_Target_Garden"};
  for (size_t i = 0; i < kNames.size(); ++i)
    UIManagerSprites::LoadSprite("UIAtlas_Common_HUD", kNames[i],
                                 [i](engine::Sprite* sprite) { GadgetIcons()._sprGadgetIcons[i] = sprite; });
}

}  // namespace

// Entry point for a plate that Init has cleared. The ids and type are stored before the type's own
// setup runs, because the setup methods read them back from the members. Subscribing comes last,
// so events reach a plate that is already filled.
void UIEntry_FloatingCharacterInfo::SetFloatingInfo(CharacterPawn* pawn) {
  CachedGameObject()->SetActive(true);
  // An effect kept from an earlier use stays out of sight until SetBaronRankFX has decided what
  // this pawn shows.
  if (engine::Transform* anchor = _tfBaronFx.Get()) anchor->gameObject()->SetActive(false);
  _targetPawn = pawn;
  if (!pawn) return;
  _uid = pawn->FamilyUid();
  _tableIndex = pawn->GetTableIndex();
  _pawnType = pawn->PawnType();
  switch (_pawnType) {
    case ePawnType::PLAYER:
      // False means an arena fighter without data: the plate is left unsubscribed and gets no
      // layer events.
      if (!SetPlayer()) return;
      break;
    case ePawnType::MONSTER:
    case ePawnType::MONSTER_OBJECT: SetMonster(); break;
    case ePawnType::NPC: SetNpc(); break;
    case ePawnType::MATE: SetMate(); break;
    default: break;
  }
  OnSubscribe();
}

// Returns false just for an arena fighter whose data can't be found. A player whose data is
// missing elsewhere still returns true, so the plate subscribes and a later status event can fill
// its bars.
bool UIEntry_FloatingCharacterInfo::SetPlayer() {
  DataManager* dm = DataManager::inst();
  if (!dm) return true;
  const int32_t pawnId = GetTargetpawnId();
  std::shared_ptr<cBasePawnData> data = PlatePawnData(pawnId);
  // The arena's fighters are its own data, not pawns in sight.
  if (dm->IsCurArenaWorld() && !dm->GetUserPawnData(pawnId) && !dm->GetOtherPawnData(pawnId, false)) {
    if (!data) return false;
    SetArenaPlayer(*data);
    return true;
  }
  if (!data) return true;
  // A guild battle has its own colours and SP rule, so it leaves before the normal guild line and
  // rank effect are set up.
  if (dm->IsCurZoneGvg()) {
    SetGvgPlayer(*data);
    return true;
  }
  SetHp(data->Hp(), data->HpMax(), pawnId);
  SetReinForce(data->ReinForce(), data->ReinForceMax(), pawnId);
  SetSp(data->Sp(), data->SpMax());
  RefreshNameColor();
  const bool anonymous = PlateFreePkAll();
  if (data->GuildName().empty()) {
    // False clears the plate alone. The pawn's data already has no guild name, so there is nothing
    // to write back.
    ClearGuild(false);
  } else {
    SetPackedGuildMark(data->GuildMarkIdx());
  }
  if (!anonymous) SetBaronRankFX(*data);
  SetSubName(data->GuildName(), anonymous);
  SetPlayerName(anonymous);
  return true;
}

void UIEntry_FloatingCharacterInfo::SetGvgPlayer(const cBasePawnData& data) {
  const int32_t pawnId = GetTargetpawnId();
  SetHp(data.Hp(), data.HpMax(), pawnId);
  SetReinForce(data.ReinForce(), data.ReinForceMax(), pawnId);
  // Only the own heroes' SP is shown in a guild battle.
  if (PlateOwnPawn(pawnId)) {
    SetSp(data.Sp(), data.SpMax());
  } else {
    PlateShowBar(_sldSp.Get(), false);
  }
  if (data.GuildName().empty()) {
    ClearGuild(false);
  } else {
    SetPackedGuildMark(data.GuildMarkIdx());
  }
  // The sides are told by colour, so the guild line carries none.
  _subName = EscapeRichText(data.GuildName());
  RefreshName();
  // Ends in RefreshNameColor, which picks the side's colour from the guild uid.
  SetPlayerName(false);
}

// SP and the rank effect are not touched here, so the SP bar stays hidden as Init left it. The
// guild line and mark are cleared on the plate, and the pawn's data is left as it is.
void UIEntry_FloatingCharacterInfo::SetArenaPlayer(const cBasePawnData& data) {
  const int32_t pawnId = GetTargetpawnId();
  SetPlayerName(false);
  SetHp(data.Hp(), data.HpMax(), pawnId);
  SetReinForce(data.ReinForce(), data.ReinForceMax(), pawnId);
  RefreshNameColor();
  ClearGuild(false);
}

// Chooses the name in a fixed order: a followed pawn shows its character name, a pawn without a
// family name falls back to the character name, an anonymous one gets the shared text, and the
// rest show the family name. The colour is refreshed on each of these paths.
void UIEntry_FloatingCharacterInfo::SetPlayerName(bool anonymous) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  const int32_t pawnId = GetTargetpawnId();
  // An empty result means the table has no usable string, which lets the two callers differ: a
  // followed pawn keeps its present name, while a pawn without a family is given an empty one.
  auto heroName = [&]() -> std::optional<std::string> {
    auto row = detail::Row(TableManager::characterBasicTable(), tbl::cCharacterBasicTable_Key(_tableIndex));
    if (!row || !PlateHasString(row->CHARACTER_NAME_STRKEY.view())) return std::nullopt;
    return TableManager::GetLocalizeString(row->CHARACTER_NAME_STRKEY.view());
  };
  std::string name;
  if (dm->IsFollowPawn(pawnId)) {
    std::optional<std::string> hero = heroName();
    if (!hero) {
      RefreshNameColor();
      return;
    }
    name = std::move(*hero);
  } else {
    const std::string family = dm->GetFamilyName(pawnId);
    if (family.empty()) {
      name = heroName().value_or(std::string());
    } else if (anonymous) {
      name = TableManager::GetLocalizeString(kAnonymousName);
    } else {
      // A family name is the player's own text: shown as written.
      name = EscapeRichText(family);
    }
  }
  SetMainName(name, pawnId);
  RefreshNameColor();
}

// The name comes from the table and the rest from the mate's own data. Without that data the
// method stops after the name, and neither the summoner, the bars nor the cooldown are set.
void UIEntry_FloatingCharacterInfo::SetMate() {
  const int32_t pawnId = GetTargetpawnId();
  auto row = detail::Row(TableManager::monsterBasicTable(), tbl::cMonsterBasicTable_Key(_tableIndex));
  if (row && PlateHasString(row->MONSTER_NAME_STRKEY.view()))
    SetMainName(TableManager::GetLocalizeString(row->MONSTER_NAME_STRKEY.view()), pawnId);
  DataManager* dm = DataManager::inst();
  const std::shared_ptr<cMatePawnData>* found = dm ? dm->MatePawnDatas().Find(pawnId) : nullptr;
  if (!found || !*found) return;
  const cMatePawnData& mate = **found;
  // Has to be stored before RefreshNameColor, which colours the plate by the summoner's id when
  // there is one.
  _summonerPawnId = mate.SummonerPawnId();
  _subName = EscapeRichText(mate.FamilyName());
  RefreshName();
  RefreshNameColor();
  PlateShow(_goSliders.Get(), true);
  // A mate that only talks never shows HP.
  _isShowHp = !(row && row->MONSTER_TYPE == eMonsterType::MATE_TALK);
  if (_isShowHp) {
    SetHp(mate.Hp(), mate.HpMax(), pawnId);
    SetReinForce(mate.ReinForce(), mate.ReinForceMax(), pawnId);
  } else {
    PlateShowBar(_sldHp.Get(), false);
  }
  const float now = engine::Time::realtimeSinceStartup();
  const float remain = mate.RemainSurvivalSec();
  // Turns the remaining time into a fixed end on the real-time clock: 30 seconds left at 100 gives
  // 130. A remainder that is infinite or not a number counts as 0, so no cooldown starts.
  _coolEndStartUpTime = now + (std::isfinite(remain) ? remain : 0.0f);
  if (_coolEndStartUpTime <= now) return;
  // With a known maximum the bar shows the true share: 30 seconds left of 60 starts half full.
  // Without one the remainder itself becomes the maximum, so the bar starts full.
  if (mate.RemainSurvivalSecMax() > 0.0f) {
    StartCooldown(mate.RemainSurvivalSecMax());
  } else {
    StartCooldown();
  }
}

void UIEntry_FloatingCharacterInfo::StartCooldown(float max) {
  // The old routine is stopped first, otherwise two of them would write to the same bar and the
  // one that ended first would hide it.
  if (_corCooldown) StopRoutine(_corCooldown);
  _corCooldown = StartRoutine(RunCooldown(max, false));
}

void UIEntry_FloatingCharacterInfo::StartCooldown() {
  if (_corCooldown) StopRoutine(_corCooldown);
  _corCooldown = StartRoutine(RunCooldown(0.0f, true));
}

// Runs the bar down to _coolEndStartUpTime and then hides it. With maxFromRemain set, max is
// ignored and the time left at the first step becomes the full length.
engine::Routine UIEntry_FloatingCharacterInfo::RunCooldown(float max, bool maxFromRemain) {
  PlateShowBar(_sldCool.Get(), true);
  bool first = true;
  // Real time: a paused game clock does not stop a mate's summons running out.
  for (float now = engine::Time::realtimeSinceStartup(); now < _coolEndStartUpTime;
       now = engine::Time::realtimeSinceStartup()) {
    const float left = _coolEndStartUpTime - now;
    // Fetched again at each step, since the slider may have gone while the routine was waiting.
    if (engine::Slider* bar = _sldCool.Get()) {
      // The maximum is set once. Setting it to the time left at each step would keep the bar full
      // to the end.
      if (first) bar->SetMaxValue(maxFromRemain ? left : max);
      bar->SetValue(left);
    }
    first = false;
    co_await engine::WaitForSecondsRealtime{kCooldownStep};
  }
  PlateShowBar(_sldCool.Get(), false);
}

// Level and name come from the table, HP from the pawn's data. If that data isn't there yet, the
// HP bar stays hidden as Init left it until a status event fills it.
void UIEntry_FloatingCharacterInfo::SetMonster() {
  PlateShow(_goSliders.Get(), true);
  auto row = detail::Row(TableManager::monsterBasicTable(), tbl::cMonsterBasicTable_Key(_tableIndex));
  if (!row) return;
  if (PlateHasString(row->MONSTER_NAME_STRKEY.view())) {
    SetMainName(TableManager::GetLocalizeString(row->MONSTER_NAME_STRKEY.view()), GetTargetpawnId());
    const DataManager* dm = DataManager::inst();
    // Widened to 64 bits before subtracting. A level 50 monster against a level 45 family gives 5,
    // and against a level 55 family -5. Without a DataManager the family counts as level 0.
    const int64_t gap = int64_t{row->MONSTER_LV} - (dm ? int64_t{dm->FamilyLevel()} : 0);
    const nameplate::sLevelGapColor c = nameplate::LevelGapColor(gap);
    // A direct colour is applied as it is. The others go through SetNameColor, where an outlaw
    // state takes precedence.
    if (c.direct) {
      ApplyNameColor(c.color);
    } else {
      SetNameColor(c.color);
    }
  }
  std::shared_ptr<cBasePawnData> data;
  if (DataManager* dm = DataManager::inst(); dm && dm->TryGetPawnData(GetTargetpawnId(), data) && data) {
    SetHp(data->Hp(), data->HpMax(), GetTargetpawnId());
    SetReinForce(data->ReinForce(), data->ReinForceMax(), GetTargetpawnId());
  }
}

void UIEntry_FloatingCharacterInfo::SetNpc() {
  auto row = detail::Row(TableManager::npcBasicTable(), tbl::cNPCBasicTable_Key(_tableIndex));
  if (!row) return;
  if (PlateHasString(row->NPC_NAME_STRKEY.view()))
    SetMainName(TableManager::GetLocalizeString(row->NPC_NAME_STRKEY.view()), 0);
  if (PlateHasString(row->JOB_TITLE.view())) {
    _subName = TableManager::GetLocalizeString(row->JOB_TITLE.view());
    RefreshName();
  }
  ApplyNameColor(kPlateWhite);
}

// A known monster shows its HP whatever the options say, while other pawns follow the hero bar
// option. The bar is filled even when hidden, so its values are right if ActiveHPBar shows it
// later.
void UIEntry_FloatingCharacterInfo::SetHp(int32_t cur, int32_t max, int32_t pawnId) {
  PlateShowBar(_sldHp.Get(), PlateKnownMonster(pawnId) || PlateHeroBarsOn());
  PlateFillBar(_sldHp.Get(), cur, max);
}

// Only fills the bar. Its own visibility isn't changed here, but it sits under _goSliders and
// disappears with that group.
void UIEntry_FloatingCharacterInfo::SetReinForce(int32_t cur, int32_t max, int32_t /*pawnId*/) {
  PlateFillBar(_sldReinforce.Get(), cur, max);
}

void UIEntry_FloatingCharacterInfo::SetSp(int32_t cur, int32_t max) {
  // A maximum of 0 means there is nothing to draw: the bar keeps the state it had, which is hidden
  // after Init.
  if (max == 0) return;
  const DataManager* dm = DataManager::inst();
  if (dm && dm->IsCurZoneGvg() && !PlateOwnPawn(GetTargetpawnId())) return;
  PlateShowBar(_sldSp.Get(), PlateHeroBarsOn());
  PlateFillBar(_sldSp.Get(), cur, max);
}

// Decides whether the name is visible, then stores it. The name is kept even when the text is
// hidden or absent, because RefreshName and the guild member handlers read _mainName later.
void UIEntry_FloatingCharacterInfo::SetMainName(const std::string& name, int32_t pawnId) {
  DataManager* dm = DataManager::inst();
  if (engine::Text* text = _txtMainName.Get(); text && dm) {
    const cOptionData& options = dm->OptionData();
    auto has = [&](eOptionGameSetting s) { return options.CheckHaveOptionSetting(eOptionCategory::GAMESETTING, s); };
    const bool own = PlateOwnPawn(pawnId);
    // The order matters if several options are set: a known monster comes before all of them, then
    // ALLOFF wins over OTHER_USER, MY and ALL. With none of them set, the text stays as visible or
    // hidden as it was.
    if (PlateKnownMonster(pawnId)) {
      PlateShow(text->gameObject(), true);
    } else if (has(eOptionGameSetting::PLAYERINFO_ALLOFF)) {
      PlateShow(text->gameObject(), false);
    } else if (has(eOptionGameSetting::PLAYERINFO_OTHER_USER)) {
      PlateShow(text->gameObject(), !own);
    } else if (has(eOptionGameSetting::PLAYERINFO_MY)) {
      PlateShow(text->gameObject(), own);
    } else if (has(eOptionGameSetting::PLAYERINFO_ALL)) {
      PlateShow(text->gameObject(), true);
    }
  }
  _mainName = name;
  RefreshName();
}

void UIEntry_FloatingCharacterInfo::SetSubName(const std::string& name, bool anonymous) {
  const DataManager* dm = DataManager::inst();
  const int32_t pawnId = GetTargetpawnId();
  // Without a DataManager the pawn counts as neither friendly nor antagonistic.
  _subName = nameplate::GuildLine(name, anonymous, dm && dm->IsFriendlyGuildPawn(pawnId),
                                  dm && dm->IsAntagonisticGuild(pawnId));
  RefreshName();
}

// Rebuilds the text from the two stored parts, so a method that changes _subName or _mainName has
// to call this for the change to show. The stored parts keep the real names even while the
// anonymous text is on screen.
void UIEntry_FloatingCharacterInfo::RefreshName() {
  engine::Text* text = _txtMainName.Get();
  if (!text) return;
  const bool freePkAll = PlateFreePkAll();
  std::string shown;
  // An empty sub line adds no line break: "Guild" and "Name" give two lines, "Name" alone gives
  // one.
  if (_subName.empty()) {
    shown = _mainName;
  } else {
    const std::string sub = freePkAll ? TableManager::GetLocalizeString(kAnonymousName) : _subName;
    shown = sub + "\n" + _mainName;
  }
  // Replaces both lines on a player's plate, so the swapped sub line above is seen only on other
  // plates, such as a mate's with its summoner's family name.
  if (_pawnType == ePawnType::PLAYER && freePkAll) shown = TableManager::GetLocalizeString(kAnonymousName);
  text->SetText(shown);
}

void UIEntry_FloatingCharacterInfo::SetNameColor(engine::Color color) {
  // Monster plates: an outlaw state outranks the level colour.
  const DataManager* dm = DataManager::inst();
  const eNetBaronStateType state = dm ? dm->GetBaronState(GetTargetpawnId()) : eNetBaronStateType::NONE;
  if (state == eNetBaronStateType::NONE) {
    ApplyNameColor(color);
  } else if (auto c = nameplate::OutlawNameColor(state)) {
    ApplyNameColor(*c);
  }
}

// Settles both the colour and whether the bar group is shown, from the strongest case down: party
// member, mate pawn, then guild battle side or outlaw state. Calling it again is harmless, as it
// works from current data each time.
void UIEntry_FloatingCharacterInfo::RefreshNameColor() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // A mate is coloured as its summoner.
  const int32_t p = _summonerPawnId != 0 ? _summonerPawnId : GetTargetpawnId();
  const bool own = PlateOwnPawn(p);
  cPartyData& party = dm->PartyData();
  // Party colour comes before the outlaw state, so a party member with such a state still shows as
  // a party member. Own pawns are left out and go on to the cases below.
  if (!own && party.HasParty() && party.IsPartyMemberPawn(p)) {
    PlateShow(_goSliders.Get(), true);
    ApplyNameColor(_partyNameColor);
  } else if (dm->IsMatePawn(p)) {
    PlateShow(_goSliders.Get(), true);
  } else {
    // Hiding the group hides the bars under it, whatever their own switches say. Outside a guild
    // battle a player who is neither own nor in the party therefore shows no bars.
    PlateShow(_goSliders.Get(), own || dm->IsCurZoneGvg() || _pawnType == ePawnType::MATE);
    if (!dm->IsCurZoneGvg()) {
      InitNameColor(dm->GetBaronState(p));
    } else if (own) {
      ApplyNameColor(UISettings::GVG_MY_PAWN_NAME_COLOR());
    } else if (std::shared_ptr<cBasePawnData> data = PlatePawnData(p)) {
      ApplyNameColor(data->GuildUid() == dm->GuildData().Uid() ? UISettings::GVG_GUILD_NAME_COLOR_BLUE()
                                                               : UISettings::GVG_GUILD_NAME_COLOR_RED());
    } else {
      MyDebug::LogError("GVGPawnData Null");
    }
  }
  // Comes last so that it overrides whichever colour was chosen above.
  if (PlateFreePkAll()) ApplyNameColor(kPlateWhite);
}

void UIEntry_FloatingCharacterInfo::InitNameColor(eNetBaronStateType state) {
  if (auto c = nameplate::OutlawNameColor(state)) ApplyNameColor(*c);
}

// Name colours are set through here so that _nameColor and the text agree. The colour is
// remembered even when there is no text to paint.
void UIEntry_FloatingCharacterInfo::ApplyNameColor(engine::Color color) {
  _nameColor = color;
  if (engine::Text* text = _txtMainName.Get()) text->SetColor(color);
}

void UIEntry_FloatingCharacterInfo::ActiveName(bool isActive) {
  _isNameActive = isActive;
  if (engine::Text* text = _txtMainName.Get()) PlateShow(text->gameObject(), isActive);
}

// An NPC plate in use keeps its bars as they are. Players switch HP and SP together, and the other
// types also have to pass _isShowHp.
void UIEntry_FloatingCharacterInfo::ActiveHPBar(bool isActive) {
  _isHPBarActive = isActive;
  if (_pawnType == ePawnType::NPC && !IsEmpty()) return;
  if (_pawnType == ePawnType::PLAYER) {
    PlateShowBar(_sldHp.Get(), isActive);
    PlateShowBar(_sldSp.Get(), isActive);
    return;
  }
  PlateShowBar(_sldHp.Get(), _isShowHp && isActive);
}

void UIEntry_FloatingCharacterInfo::OnSubscribe() {
  // Drops an earlier registration first, so a plate that is set up twice is not listed twice.
  StopSubscribe();
  // The bar events come through the floating layer: one subscription each
  // for every plate, handed on in the order the plates began to listen.
  _hearsLeaderChange = PlateOwnPawn(GetTargetpawnId());
  if (_parent) _parent->StartListening(this);
}

void UIEntry_FloatingCharacterInfo::OnBaronState(const cBaronUpdateState& e) {
  if (_pawnType != ePawnType::PLAYER && _pawnType != ePawnType::MATE) return;
  DataManager* dm = DataManager::inst();
  // A mate's name follows its summoner's outlaw state.
  bool mine = e._uid == _uid;
  // The event names a family, so the summoner's pawn id is turned into a family uid: the player's
  // own for an own pawn, otherwise the one in the other pawn's data.
  if (!mine && _summonerPawnId != 0 && dm) {
    if (PlateOwnPawn(_summonerPawnId)) {
      mine = e._uid == dm->FamilyUid();
    } else if (auto other = dm->GetOtherPawnData(_summonerPawnId, false)) {
      mine = e._uid == other->FamilyUid();
    }
  }
  if (!mine) return;
  // The marker's colour also depends on the outlaw state, but it is computed anew when a pawn is
  // picked, so only a marker on screen needs repainting.
  if (_picking && _picking->activeSelf())
    if (engine::Image* image = _imgPicking.Get()) image->SetColor(GetPickingColor(TargetPawn()));
  // When the outlaw state ends inside a party, the party colour may have to come back.
  // InitNameColor knows only the state, so the full refresh is needed.
  if (e._baronStateType == eNetBaronStateType::NONE && dm && dm->PartyData().HasParty()) {
    RefreshNameColor();
  } else {
    InitNameColor(e._baronStateType);
  }
}

// SetPlayerName asks IsFollowPawn again, so the plate can move between character name and family
// name. False is enough here, as RefreshName still covers a player's name in a FREE_PK_ALL area.
void UIEntry_FloatingCharacterInfo::OnLeaderChange() {
  if (_hearsLeaderChange) SetPlayerName(false);
}

void UIEntry_FloatingCharacterInfo::OnFamilyRename(const cFamilyChangeNameEvent& e) {
  if (e._familyUid != _uid) return;
  // The new name is read from the DataManager, not from the event, so the stored family name has
  // to be updated before this event goes out.
  SetPlayerName(PlateFreePkAll());
  RefreshName();
}

// The event only prompts a new look: SetBaronRankFX chooses the effect from the pawn's own buff
// list, which must already contain the new buff.
void UIEntry_FloatingCharacterInfo::OnBuffShown(const cFloatingBuffInfoEvent& e) {
  if (!e._data || !e._data->isShowFloating || e._pawnId != GetTargetpawnId()) return;
  const auto& hidden = SystemSettingDocument::INVISIBLE_CHARACTER_INDEX();
  if (std::find(hidden.begin(), hidden.end(), e._targetTableIndex) != hidden.end()) return;
  if (auto data = PlatePawnData(GetTargetpawnId())) SetBaronRankFX(*data);
}

void UIEntry_FloatingCharacterInfo::OnBuffDeleted(const cBuffDeleteEvent& e) {
  // Without an effect in hand there is none to take down, so the rank tables aren't read.
  if (e._pawnId != GetTargetpawnId() || !_fxObject) return;
  const PlateRankSkills ranks = LoadRankSkills();
  if (std::find(ranks.skills.begin(), ranks.skills.end(), e._skillTableIdx) == ranks.skills.end()) return;
  if (auto data = PlatePawnData(GetTargetpawnId())) SetBaronRankFX(*data);
}

void UIEntry_FloatingCharacterInfo::OnPicking(const cInputPickingUpdateTargetEvent& e) {
  OnPickingTarget(e._targetPawn.Get());
}

void UIEntry_FloatingCharacterInfo::SetGadgetInteractionEvent(const cGadgetInteractionEvent& e) {
  if (e._pawnId != GetTargetpawnId()) return;
  switch (e._eventType) {
    case eEventType::GADGET_INTERACTION_START: break;
    case eEventType::GADGET_INTERACTION_END: ShowGadgetComplete(); return;
    case eEventType::GADGET_INTERACTION_CANCEL: HideGadget(); return;
    default: return;
  }
  const int32_t gatherType = static_cast<int32_t>(e._gatherType);
  const int32_t controlTimeMs = e.controlTime;
  // A hide still pending from the last completion would otherwise close the gauge that is just
  // starting.
  _gadgetHide.Dispose();
  PlateShow(_gadget.Get(), true);
  PlateShow(_gadgetComplete.Get(), false);
  if (engine::Slider* bar = _sldGadget.Get()) {
    bar->SetValue(0.0f);
    // Milliseconds to seconds, plus one: 3000 gives a maximum of 4, so a timer value of 3 stands
    // at three quarters. ShowGadgetComplete fills the rest.
    bar->SetMaxValue(static_cast<float>(controlTimeMs) * 0.001f + 1.0f);
  }
  if (engine::Image* icon = _imgGadgetIcon.Get()) {
    // The range check guards the array index. A type outside 0 to 3 leaves the previous sprite in
    // place.
    if (gatherType >= 0 && gatherType < 4) icon->SetSprite(GadgetIcons()._sprGadgetIcons[static_cast<size_t>(gatherType)].Get());
    PlateShow(icon->gameObject(), true);
  }
}

void UIEntry_FloatingCharacterInfo::SetGadgetInteractionTimerEvent(const cGadgetInterationTimerEvent& e) {
  if (e._pawnId != GetTargetpawnId()) return;
  if (engine::Slider* bar = _sldGadget.Get()) bar->SetValue(e._curSec);
}

// The handle of the delayed hide is kept in _gadgetHide, so a new start, HideGadget or the plate's
// destruction can cancel it. The callback still tests its reference before using the plate.
void UIEntry_FloatingCharacterInfo::ShowGadgetComplete() {
  if (engine::Image* icon = _imgGadgetIcon.Get()) PlateShow(icon->gameObject(), false);
  PlateShow(_gadgetComplete.Get(), true);
  if (engine::Slider* bar = _sldGadget.Get()) bar->SetValue(bar->maxValue());
  engine::Ref<UIEntry_FloatingCharacterInfo> self = this;
  _gadgetHide = UpdateManager::OnDelayCall(kGadgetCompleteSeconds, [self] {
    if (self) self->HideGadget();
  });
}

// Matches the pawn's buffs with the rank skills and holds at most one effect from the layer. It
// can be called after any buff change: the same effect is kept, a different one is exchanged, and
// none is given back.
void UIEntry_FloatingCharacterInfo::SetBaronRankFX(const cBasePawnData& data) {
  // While a rent is under way further calls are ignored, so two effects are never requested for
  // one plate at once.
  if (_isFxLoad) return;
  std::string key;
  const PlateRankSkills ranks = LoadRankSkills();
  const auto& rankSkills = ranks.skills;
  const auto& rankKeys = ranks.keys;
  // The first buff with a rank effect wins, in the order the buffs are stored, not by the highest
  // rank. A buff with the second skill takes keys[1], and a rank whose key is empty doesn't end
  // the search.
  for (const auto& entry : data.BuffDataDic()) {
    for (size_t i = 0; i < rankSkills.size() && key.empty(); ++i)
      if (rankSkills[i] != 0 && entry.value.SkillTableIndex() == rankSkills[i]) key = rankKeys[i];
    if (!key.empty()) break;
  }
  engine::Transform* anchor = _tfBaronFx.Get();
  // Hidden before the checks, so each early return below leaves no outdated effect in view.
  if (anchor) anchor->gameObject()->SetActive(false);
  if (key.empty() || PlateFreePkAll()) {
    if (_parent && _fxObject) _parent->ReturnFxFloating(_fxObject.Get());
    _fxObject = nullptr;
    return;
  }
  auto asset = detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(key));
  if (!asset) {
    MyDebug::LogError("Not Found assetTable Key : " + key);
    return;
  }
  if (anchor) anchor->gameObject()->SetActive(true);
  const std::string name(asset->ASSET_NAME.view());
  // The effect already held is the right one, so it is shown again without a trip through the
  // layer. Init doesn't drop the effect, so this can also be one from the plate's earlier use.
  if (_fxObject && _fxObject->name() == name) {
    _fxObject->SetActive(true);
    return;
  }
  if (!_parent) return;
  // Set before the rent is requested: should the answer come within that call, the callback clears
  // the flag, and setting it afterwards would block later changes.
  _isFxLoad = true;
  if (_fxObject) _parent->ReturnFxFloating(_fxObject.Get());
  _fxObject = nullptr;
  engine::Ref<UIEntry_FloatingCharacterInfo> self = this;
  // Init raises the number, so an answer to an older request can be told apart. If the rent began
  // at 4 and the plate was reset to 5 meanwhile, the effect goes back to the layer.
  const uint32_t generation = _fxGeneration;
  _parent->RentFloating_Fx(name, [self, generation](engine::GameObject* fx) {
    if (!self || self->_fxGeneration != generation) {
      // The plate went back meanwhile: the effect is not its to hold.
      if (fx && self && self->_parent) self->_parent->ReturnFxFloating(fx);
      return;
    }
    // A failed rent answers none and ends the load, so later changes go on.
    self->_isFxLoad = false;
    if (!fx) return;
    if (engine::Transform* at = self->_tfBaronFx.Get()) fx->transform()->SetParent(at);
    // Set after the parent, so that zero means the anchor's own position.
    fx->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
    self->_fxObject = fx;
    fx->SetActive(true);
  });
}

void UIEntry_FloatingCharacterInfo::SetPackedGuildMark(int64_t packed) {
  const std::optional<nameplate::sGuildMark> mark = nameplate::DecodeGuildMark(packed);
  if (!mark) {
    HideGuildMark();
    return;
  }
  SetGuildMark(mark->icon, mark->background, mark->iconColor, mark->backgroundColor);
}

// The order is icon, background, icon colour, background colour. All four have the same type, so
// the compiler won't notice a swap, and Utils::PackGuildMark takes them in another order.
void UIEntry_FloatingCharacterInfo::SetGuildMark(int64_t icon, int64_t background, int64_t iconColor,
                                                 int64_t backgroundColor) {
  const bool known = detail::Row(TableManager::guildResourceTable(), tbl::cGuildResourceTable_Key(icon)) != nullptr;
  // A colour outside its table would leave a half-drawn mark: none is shown.
  const cGuildMarkColor* colors = TableManager::guildMarkColorTable();
  const bool colored = detail::Row(colors, tbl::cGuildMarkColor_Key(iconColor)) != nullptr &&
                       detail::Row(colors, tbl::cGuildMarkColor_Key(backgroundColor)) != nullptr;
  if (PlateFreePkAll() || !known || !colored) {
    HideGuildMark();
    return;
  }
  // Icon and background are switched as a pair, here and in HideGuildMark, so the background's
  // state is enough to tell whether both need turning on.
  if (engine::Image* bg = _imgGuildMarkBG.Get(); bg && !bg->gameObject()->activeSelf()) {
    bg->gameObject()->SetActive(true);
    if (engine::Image* mark = _imgGuildMarkIcon.Get()) mark->gameObject()->SetActive(true);
  }
  LoadGuildMark(icon, iconColor, _imgGuildMarkIcon.Get());
  LoadGuildMark(background, backgroundColor, _imgGuildMarkBG.Get());
}

void UIEntry_FloatingCharacterInfo::HideGuildMark() {
  if (engine::Image* mark = _imgGuildMarkIcon.Get()) mark->gameObject()->SetActive(false);
  if (engine::Image* bg = _imgGuildMarkBG.Get()) bg->gameObject()->SetActive(false);
}

// Goes from the mark to its image key, from there to the asset's name in the atlas, and takes the
// tint from the colour table. A missing row at any step leaves the image as it was.
void UIEntry_FloatingCharacterInfo::LoadGuildMark(int64_t markIndex, int64_t colorIndex, engine::Image* image) {
  if (!image) return;
  auto resource = detail::Row(TableManager::guildResourceTable(), tbl::cGuildResourceTable_Key(markIndex));
  if (!resource) return;
  auto asset =
      detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(std::string(resource->GUILD_IMAGE_ASSETKEY.view())));
  auto color = detail::Row(TableManager::guildMarkColorTable(), tbl::cGuildMarkColor_Key(colorIndex));
  if (!asset || !color) return;
  engine::Color tint{1.0f, 1.0f, 1.0f, 1.0f};
  engine::ColorUtility::TryParseHtmlString(color->MARK_COLOR.view(), tint);
  // The sprite may arrive after the image is gone, so the callback holds a reference it can test.
  // The tint travels with it, so picture and colour change together.
  engine::Ref<engine::Image> target = image;
  UIManagerSprites::LoadSprite("UIAtlas_Icon_GuildMark", std::string(asset->ASSET_NAME.view()),
                               [target, tint](engine::Sprite* sprite) {
                                 if (!target) return;
                                 target->SetSprite(sprite);
                                 target->SetColor(tint);
                               });
}

// Also cancels a pending hide, so it can be called at any time, with or without a gauge showing.
void UIEntry_FloatingCharacterInfo::HideGadget() {
  _gadgetHide.Dispose();
  PlateShow(_gadget.Get(), false);
  PlateShow(_gadgetComplete.Get(), false);
}

// Runs for each change of target, including changes to another pawn or to none. The picked pawn's
// plate is switched on and marked, and the others lose their marker or go back to the layer.
void UIEntry_FloatingCharacterInfo::OnPickingTarget(CharacterPawn* target) {
  if (IsEmpty()) return;
  if (target && target == _targetPawn.Get()) {
    CachedGameObject()->SetActive(true);
    PlateShow(_picking.Get(), true);
    if (engine::Image* image = _imgPicking.Get()) image->SetColor(GetPickingColor(target));
    return;
  }
  // Another target: a monster plate at full HP has nothing left to show.
  const bool monster = _pawnType == ePawnType::MONSTER || _pawnType == ePawnType::MONSTER_OBJECT;
  const engine::Slider* hp = _sldHp.Get();
  // Exact comparison works for full HP, because PlateFillBar converts both numbers from integers
  // in the same way: 500 of 500 gives two equal floats. A wounded monster keeps its plate and
  // loses just the marker.
  if (monster && CachedGameObject()->activeSelf() && hp && hp->value() == hp->maxValue()) {
    Return();
    return;
  }
  PlateShow(_picking.Get(), false);
}

engine::Color UIEntry_FloatingCharacterInfo::GetPickingColor(const CharacterPawn* pawn) {
  if (!pawn) return nameplate::PickingColor(nameplate::ePickKind::None, std::nullopt);
  switch (pawn->PawnType()) {
    case ePawnType::MONSTER:
    case ePawnType::MONSTER_OBJECT: return nameplate::PickingColor(nameplate::ePickKind::Monster, std::nullopt);
    case ePawnType::PLAYER: break;
    default: return nameplate::PickingColor(nameplate::ePickKind::OtherKind, std::nullopt);
  }
  // Stays empty when the pawn isn't among the other players' data, so PickingColor can tell an
  // unknown state from NONE.
  std::optional<eNetBaronStateType> state;
  if (const DataManager* dm = DataManager::inst())
    if (auto other = dm->GetOtherPawnData(pawn->GetPawnID(), false)) state = other->BaronState();
  return nameplate::PickingColor(nameplate::ePickKind::Player, state);
}

// Empty when there is no pawn data, which is not the same as uid 0, the value ClearGuild writes
// for no guild. An empty optional never equals a uid, so the guild handlers skip such a pawn.
std::optional<uint64_t> UIEntry_FloatingCharacterInfo::PawnGuildUid() const {
  if (auto data = PlatePawnData(GetTargetpawnId())) return data->GuildUid();
  return std::nullopt;
}

void UIEntry_FloatingCharacterInfo::OnGuildCreate(const cGuildCreateEvent& e) {
  if (PawnGuildUid() != e.guildUid) return;
  SetSubName(e.guildName, false);
  // This handler takes just the uid and name from the event, and the mark from the player's own
  // guild data.
  SetOwnGuildMark();
}

void UIEntry_FloatingCharacterInfo::OnGuildMarkChange(const cGuildChangeMarkEvent& e) {
  if (PawnGuildUid() != e._guildUid) return;
  SetGuildMark(e._markIconIdx, e._markBGIdx, e._markIconColorIdx, e._markBGColorIdx);
}

void UIEntry_FloatingCharacterInfo::OnGuildRename(const cGuildChangeNameEvent& e) {
  if (PawnGuildUid() == e._guildUid) SetSubName(e._changeName, false);
}

void UIEntry_FloatingCharacterInfo::OnGuildJoined(const cGuildJoinResEvent& e) {
  const DataManager* dm = DataManager::inst();
  auto own = dm ? dm->GetUserPawnData(GetTargetpawnId()) : nullptr;
  if (!own) return;
  // Written to the pawn's data as well as to the plate, because PawnGuildUid and RecolorGuild read
  // the guild from there at later events.
  own->GuildData(e._guildUid, e._guildName, e._guildMarkIdx);
  SetSubName(e._guildName, false);
  SetOwnGuildMark();
}

void UIEntry_FloatingCharacterInfo::OnGuildDeport(const cGuildDeportEvent& e) {
  if (e._familyUid == _uid) ClearGuild(true);
}

void UIEntry_FloatingCharacterInfo::OnGuildLeft() {
  if (PlateOwnPawn(GetTargetpawnId())) ClearGuild(true);
}

// Members are matched by the name shown, which is the escaped family name.
void UIEntry_FloatingCharacterInfo::OnGuildMemberJoin(const cGuildMemeberJoinEvent& e) {
  // A plate whose name isn't set yet must not match an event with an empty family name.
  if (_mainName.empty() || _mainName != EscapeRichText(e._familyName)) return;
  DataManager* dm = DataManager::inst();
  // The packed form takes icon, icon colour, background, background colour, while SetGuildMark
  // below takes both indices first and then both colours.
  if (auto data = PlatePawnData(GetTargetpawnId()); data && dm)
    data->GuildData(dm->GuildData().Uid(), e._guildName,
                    Utils::PackGuildMark(e._markIconIdx, e._markIconColorIdx, e._markBGIdx, e._markBGColorIdx));
  SetSubName(e._guildName, false);
  SetGuildMark(e._markIconIdx, e._markBGIdx, e._markIconColorIdx, e._markBGColorIdx);
}

void UIEntry_FloatingCharacterInfo::OnGuildMemberLeave(const cGuildMemberLeaveEvent& e) {
  if (!_mainName.empty() && _mainName == EscapeRichText(e._familyName)) ClearGuild(true);
}

// Diplomacy and the battle's sides recolour the guild line.
void UIEntry_FloatingCharacterInfo::RecolorGuild() {
  // Without a guild line there is nothing to recolour.
  if (_subName.empty() || !_targetPawn) return;
  if (auto data = PlatePawnData(GetTargetpawnId())) SetSubName(data->GuildName(), data->GuildUid() == 0);
}

void UIEntry_FloatingCharacterInfo::OnGuildBattlePawn(const cGvGUpdatePawnEvent& e) {
  if (e._PawnId == GetTargetpawnId()) RecolorGuild();
}

void UIEntry_FloatingCharacterInfo::SetOwnGuildMark() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  const cGuildData::sGuildMarkData mark = dm->GuildData().MarkData();
  SetGuildMark(mark.iconIdx, mark.bgIdx, mark.iconColorIdx, mark.bgColorIdx);
}

// With resetData the guild is also wiped from the pawn's data, for someone who has really left.
// Without it only the plate is cleared, as for a pawn that had no guild to begin with.
void UIEntry_FloatingCharacterInfo::ClearGuild(bool resetData) {
  _subName.clear();
  if (resetData)
    if (auto data = PlatePawnData(GetTargetpawnId())) data->GuildData(0, std::string(), 0);
  RefreshName();
  HideGuildMark();
}

void UIEntry_FloatingCharacterInfo::OnVisibleEnabled() {
  // Limited to the two types that RefreshNameColor is meant for here. Monsters and NPCs keep the
  // colour their setup gave them.
  if (!IsEmpty() && (_pawnType == ePawnType::PLAYER || _pawnType == ePawnType::MATE)) RefreshNameColor();
}

void UIEntry_FloatingCharacterInfo::OnPawnStatus(const cPawnUpdateStatusEvent& e) {
  // A plate that has stopped listening or lost its pawn ignores the event even if it is still
  // called.
  if (!IsListening() || IsEmpty() || e._pawnId != GetTargetpawnId()) return;
  SetHp(e._hp, e._hpMax, e._pawnId);
  SetReinForce(e._reinforce, e._reinforceMax, e._pawnId);
  if (_pawnType == ePawnType::PLAYER) SetSp(e._sp, e._spMax);
}

void UIEntry_FloatingCharacterInfo::StopSubscribe() {
  if (_parent) _parent->StopListening(this);
  // Reset even without a parent, so the plate doesn't go on holding an old slot number.
  _listenSlot = -1;
}

// Brings a reused plate back to an empty, hidden state. The texts, bars and marker are switched
// off here and turned on again by the setup of the next pawn's type.
void UIEntry_FloatingCharacterInfo::Init(engine::AnyArgs args_) {
  UIEntry_FloatingInfo::Init(std::move(args_));
  _mainName.clear();
  _subName.clear();
  _targetPawn = nullptr;
  _uid = 0;
  _tableIndex = 0;
  _summonerPawnId = 0;
  _isShowHp = true;
  StopSubscribe();
  if (engine::Text* text = _txtMainName.Get()) {
    text->SetText({});
    PlateShow(text->gameObject(), false);
  }
  PlateShow(_goSliders.Get(), false);
  PlateShowBar(_sldHp.Get(), false);
  PlateShowBar(_sldSp.Get(), false);
  PlateShowBar(_sldCool.Get(), false);
  // Stopped before the end time is cleared, so the last mate's routine can't go on drawing on the
  // next pawn's plate.
  if (_corCooldown) StopRoutine(_corCooldown);
  _corCooldown = {};
  _coolEndStartUpTime = 0.0f;
  PlateShow(_picking.Get(), false);
  HideGuildMark();
  HideGadget();
  ApplyNameColor(kPlateWhite);
  LoadGadgetIcons();
  // Makes answers to effect requests from the previous use out of date. The load flag is then
  // cleared as well, since those answers no longer clear it and the next pawn must be able to
  // request its own.
  ++_fxGeneration;
  _isFxLoad = false;
}

// This subscription is tied to the plate itself and not to StopSubscribe, so a disappear event can
// send the plate back even when it isn't listening to the layer.
engine::Routine UIEntry_FloatingCharacterInfo::Start() {
  _disappearObserve = rx::AddTo(EventManager::OnEventAsObservable<cFloatingCharacterInfoDisappearEvent>(
                                    eEventType::FLOATING_CHARACTER_INFO_DISAPPEAR)
                                    .Subscribe([this](const std::shared_ptr<cFloatingCharacterInfoDisappearEvent>& e) {
                                      if (e && !IsEmpty() && e->_pawnId == GetTargetpawnId()) Return();
                                    }),
                                this);
  return UIEntry_FloatingInfo::Start();
}

void UIEntry_FloatingCharacterInfo::OnDisable() {
  // Leaves the layer's list before the base class does its part. SetFloatingInfo subscribes the
  // plate again at its next use.
  StopSubscribe();
  UIEntry_FloatingInfo::OnDisable();
}

void UIEntry_FloatingCharacterInfo::OnDestroy() {
  StopSubscribe();
  // The delayed hide would otherwise stay scheduled after the plate is gone.
  _gadgetHide.Dispose();
  UIEntry_FloatingInfo::OnDestroy();
}

void UIEntry_FloatingCharacterInfo::ReturnToLayer() {
  if (_parent) _parent->ReturnCharacterFloating(this);
}

// Each path has to match the widget's object tree by name. The HP, SP, reinforce and cooldown bars
// lie under _goSliders, which is why switching that one object covers all four.
void UIEntry_FloatingCharacterInfo::DeclareFields(engine::WidgetFields<UIEntry_FloatingCharacterInfo>& f) {
  f.Field("_uiParent/_txtMainName", &UIEntry_FloatingCharacterInfo::_txtMainName);
  f.Field("_uiParent/_goSliders/_sldHp", &UIEntry_FloatingCharacterInfo::_sldHp);
  f.Field("_uiParent/_goSliders/_sldSp", &UIEntry_FloatingCharacterInfo::_sldSp);
  f.Field("_uiParent/_goSliders/_sldReinforce", &UIEntry_FloatingCharacterInfo::_sldReinforce);
  f.Field("_uiParent/_goSliders/_sldCool", &UIEntry_FloatingCharacterInfo::_sldCool);
  f.Field("_uiParent/_gadget/_sldGadget", &UIEntry_FloatingCharacterInfo::_sldGadget);
  f.Field("_uiParent/_gadget/_imgGadgetIcon", &UIEntry_FloatingCharacterInfo::_imgGadgetIcon);
  f.Field("_uiParent/_picking/_imgPicking", &UIEntry_FloatingCharacterInfo::_imgPicking);
  f.Field("_uiParent/_imgGuildMarkBG", &UIEntry_FloatingCharacterInfo::_imgGuildMarkBG);
  f.Field("_uiParent/_imgGuildMarkIcon", &UIEntry_FloatingCharacterInfo::_imgGuildMarkIcon);
}

}  // namespace VORN
