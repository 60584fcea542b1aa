#include "ui/hud/floating/UIEntry_FloatingCharacterInfo.h"

#include "engine/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "messages/common/Enums_generated.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/RichTextEscape.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "state/cOptionData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cNPCBasicTable.h"
#include "tables/gen/cStringTable.h"
#include "ui/hud/floating/NamePlateRules.h"
#include "ui/hud/floating/UISystem_Floating.h"

namespace VORN {

VORN_REGISTER_TYPE(UIEntry_FloatingCharacterInfo)

namespace {

constexpr engine::Color kPlateWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr std::string_view kAnonymousName = "ZONE_LIMIT_UNKNOWN_NAME";

// A missing key leaves the line as it was, so the key itself is never shown.
bool PlateHasString(std::string_view key) {
  const cStringTable* strings = TableManager::stringTable();
  return !key.empty() && strings && strings->ContainsKey(cStringTable::Key(key));
}

bool PlateFreePkAll() {
  const DataManager* dm = DataManager::inst();
  return dm && dm->curPKType() == eNetAreaPkType::FREE_PK_ALL;
}

bool PlateHeroBarsOn() {
  DataManager* dm = DataManager::inst();
  return dm && dm->OptionData().CheckHaveOptionSetting(eOptionCategory::GAMESETTING, eOptionGameSetting::HERO_HPBAR_ON);
}

bool PlateKnownMonster(int32_t pawnId) {
  const DataManager* dm = DataManager::inst();
  return pawnId != 0 && dm && dm->MonsterPawnDatas().ContainsKey(pawnId);
}

bool PlateOwnPawn(int32_t pawnId) {
  const DataManager* dm = DataManager::inst();
  return dm && dm->GetUserPawnData(pawnId) != nullptr;
}

void PlateShow(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void PlateShowBar(engine::Slider* bar, bool on) {
  if (bar) bar->gameObject()->SetActive(on);
}

void PlateFillBar(engine::Slider* bar, int32_t cur, int32_t max) {
  if (!bar) return;
  bar->SetMaxValue(static_cast<float>(max));
  bar->SetValue(static_cast<float>(cur));
}

}  // namespace

void UIEntry_FloatingCharacterInfo::SetFloatingInfo(CharacterPawn* pawn) {
  CachedGameObject()->SetActive(true);
  _targetPawn = pawn;
  if (!pawn) return;
  _uid = pawn->FamilyUid();
  _tableIndex = pawn->GetTableIndex();
  _pawnType = pawn->PawnType();
  switch (_pawnType) {
    case ePawnType::PLAYER: SetPlayer(); break;
    case ePawnType::MONSTER:
    case ePawnType::MONSTER_OBJECT: SetMonster(); break;
    case ePawnType::NPC: SetNpc(); break;
    default: break;
  }
  OnSubscribe();
}

void UIEntry_FloatingCharacterInfo::SetPlayer() {
  DataManager* dm = DataManager::inst();
  std::shared_ptr<cBasePawnData> data;
  if (!dm || !dm->TryGetPawnData(GetTargetpawnId(), data) || !data) return;
  SetHp(data->Hp(), data->HpMax(), GetTargetpawnId());
  SetReinForce(data->ReinForce(), data->ReinForceMax(), GetTargetpawnId());
  SetSp(data->Sp(), data->SpMax());
  const bool anonymous = PlateFreePkAll();
  const int32_t pawnId = GetTargetpawnId();
  SetSubName(data->GuildName(), anonymous);
  std::string name;
  auto heroName = [&]() -> std::string {
    auto row = detail::Row(TableManager::characterBasicTable(), tbl::cCharacterBasicTable_Key(_tableIndex));
    return row && PlateHasString(row->CHARACTER_NAME_STRKEY.view())
               ? TableManager::GetLocalizeString(row->CHARACTER_NAME_STRKEY.view())
               : std::string();
  };
  if (dm->IsFollowPawn(pawnId)) {
    name = heroName();
  } else {
    name = dm->GetFamilyName(pawnId);
    if (name.empty()) {
      name = heroName();
    } else if (anonymous) {
      name = TableManager::GetLocalizeString(kAnonymousName);
    }
  }
  // A family name is the player's own text: shown as written.
  if (!name.empty()) SetMainName(EscapeRichText(name), pawnId);
  if (anonymous) ApplyNameColor(kPlateWhite);
}

void UIEntry_FloatingCharacterInfo::SetMonster() {
  PlateShow(_goSliders.Get(), true);
  auto row = detail::Row(TableManager::monsterBasicTable(), tbl::cMonsterBasicTable_Key(_tableIndex));
  if (!row) return;
  if (PlateHasString(row->MONSTER_NAME_STRKEY.view())) {
    SetMainName(TableManager::GetLocalizeString(row->MONSTER_NAME_STRKEY.view()), GetTargetpawnId());
    const DataManager* dm = DataManager::inst();
    const int64_t gap = int64_t{row->MONSTER_LV} - (dm ? int64_t{dm->FamilyLevel()} : 0);
    const nameplate::sLevelGapColor c = nameplate::LevelGapColor(gap);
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

void UIEntry_FloatingCharacterInfo::SetHp(int32_t cur, int32_t max, int32_t pawnId) {
  PlateShowBar(_sldHp.Get(), PlateKnownMonster(pawnId) || PlateHeroBarsOn());
  PlateFillBar(_sldHp.Get(), cur, max);
}

void UIEntry_FloatingCharacterInfo::SetReinForce(int32_t cur, int32_t max, int32_t /*pawnId*/) {
  PlateFillBar(_sldReinforce.Get(), cur, max);
}

void UIEntry_FloatingCharacterInfo::SetSp(int32_t cur, int32_t max) {
  if (max == 0) return;
  const DataManager* dm = DataManager::inst();
  if (dm && dm->IsCurZoneGvg() && !PlateOwnPawn(GetTargetpawnId())) return;
  PlateShowBar(_sldSp.Get(), PlateHeroBarsOn());
  PlateFillBar(_sldSp.Get(), cur, max);
}

void UIEntry_FloatingCharacterInfo::SetMainName(const std::string& name, int32_t pawnId) {
  DataManager* dm = DataManager::inst();
  if (engine::Text* text = _txtMainName.Get(); text && dm) {
    const cOptionData& options = dm->OptionData();
    auto has = [&](eOptionGameSetting s) { return options.CheckHaveOptionSetting(eOptionCategory::GAMESETTING, s); };
    const bool own = PlateOwnPawn(pawnId);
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
  _subName = nameplate::GuildLine(name, anonymous, dm && dm->IsFriendlyGuildPawn(pawnId),
                                  dm && dm->IsAntagonisticGuild(pawnId));
  RefreshName();
}

void UIEntry_FloatingCharacterInfo::RefreshName() {
  engine::Text* text = _txtMainName.Get();
  if (!text) return;
  const bool freePkAll = PlateFreePkAll();
  std::string shown;
  if (_subName.empty()) {
    shown = _mainName;
  } else {
    const std::string sub = freePkAll ? TableManager::GetLocalizeString(kAnonymousName) : _subName;
    shown = sub + "\n" + _mainName;
  }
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

void UIEntry_FloatingCharacterInfo::ApplyNameColor(engine::Color color) {
  _nameColor = color;
  if (engine::Text* text = _txtMainName.Get()) text->SetColor(color);
}

void UIEntry_FloatingCharacterInfo::ActiveName(bool isActive) {
  _isNameActive = isActive;
  if (engine::Text* text = _txtMainName.Get()) PlateShow(text->gameObject(), isActive);
}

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
  StopSubscribe();
  using Status = std::shared_ptr<cPawnUpdateStatusEvent>;
  _subscribers.Add(EventManager::OnEventAsObservable<cPawnUpdateStatusEvent>(eEventType::PAWN_UPDATE_STATUS)
                       .Subscribe([this](const Status& e) {
                         if (!e || IsEmpty() || e->_pawnId != GetTargetpawnId()) return;
                         SetHp(e->_hp, e->_hpMax, e->_pawnId);
                         SetReinForce(e->_reinforce, e->_reinforceMax, e->_pawnId);
                         if (_pawnType == ePawnType::PLAYER) SetSp(e->_sp, e->_spMax);
                       }));
}

void UIEntry_FloatingCharacterInfo::StopSubscribe() { _subscribers.Clear(); }

void UIEntry_FloatingCharacterInfo::Init(engine::AnyArgs args_) {
  UIEntry_FloatingInfo::Init(std::move(args_));
  _mainName.clear();
  _subName.clear();
  _targetPawn = nullptr;
  _uid = 0;
  _tableIndex = 0;
  _isShowHp = true;
  StopSubscribe();
  if (engine::Text* text = _txtMainName.Get()) {
    text->SetText({});
    PlateShow(text->gameObject(), false);
  }
  PlateShow(_goSliders.Get(), false);
  PlateShowBar(_sldHp.Get(), false);
  PlateShowBar(_sldSp.Get(), false);
  ApplyNameColor(kPlateWhite);
}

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
  StopSubscribe();
  UIEntry_FloatingInfo::OnDisable();
}

void UIEntry_FloatingCharacterInfo::OnDestroy() {
  _subscribers.Dispose();
  UIEntry_FloatingInfo::OnDestroy();
}

void UIEntry_FloatingCharacterInfo::ReturnToLayer() {
  if (_parent) _parent->ReturnCharacterFloating(this);
}

void UIEntry_FloatingCharacterInfo::DeclareFields(engine::WidgetFields<UIEntry_FloatingCharacterInfo>& f) {
  f.Field("_uiParent/_txtMainName", &UIEntry_FloatingCharacterInfo::_txtMainName);
  f.Field("_uiParent/_goSliders/_sldHp", &UIEntry_FloatingCharacterInfo::_sldHp);
  f.Field("_uiParent/_goSliders/_sldSp", &UIEntry_FloatingCharacterInfo::_sldSp);
  f.Field("_uiParent/_goSliders/_sldReinforce", &UIEntry_FloatingCharacterInfo::_sldReinforce);
}

}  // namespace VORN
