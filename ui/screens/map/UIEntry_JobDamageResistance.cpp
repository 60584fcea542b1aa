/*
 * Shows per-job damage rates of one monster that stands for the map, and the penalty for entering
 * with certain jobs. UIEntry_JobDamageResistance keeps the map index; Setup and the sentence
 * toggle both lead to UpdateUI, which reads the rates afresh and passes one to each job's cell. A
 * cell turns its rate into an arrow, a colour and a grade, or hides itself. The entry penalty
 * comes from the map's own table row and is refreshed on each update, whether or not a monster was
 * found.
 */
#include "ui/screens/map/UIEntry_JobDamageResistance.h"

#include <exception>
#include <utility>

#include "engine/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "framework/Utils.h"
#include "shell/Extensions.h"
#include "shell/UISettings.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/map/ZoneMapRules.h"

namespace VORN {

namespace job_damage_types {
VORN_REGISTER_TYPE(UISlot_JobDamageResistanceItem)
VORN_REGISTER_TYPE(UISlot_MapEntryAbilityItem)
VORN_REGISTER_TYPE(UIEntry_JobDamageResistance)
}  // namespace job_damage_types

namespace {

// Takes a null component quietly, so callers can pass widgets the template may not have bound.
void JobDamageShow(const engine::Component* c, bool shown) {
  if (c) c->gameObject()->SetActive(shown);
}

// The member name of a table enumeration's value, empty for none.
template <class E>
std::string JobDamageMemberName(E value) {
  // Scans the members by value and takes the first match. A value without a member yields an empty
  // name, so keys built from it end at their prefix.
  for (const EnumMemberInfo& m : EnumInfo<E>::Members())
    if (m.value == static_cast<int64_t>(value)) return std::string(m.name);
  return {};
}

// The enumeration's member names are part of the text keys: WIZARD gives "JOB_NAME_WIZARD", so
// renaming a member loses its text.
std::string JobNameKey(eJobType type) { return "JOB_NAME_" + JobDamageMemberName(type); }

}  // namespace

// ---- A job's cell.

void UISlot_JobDamageResistanceItem::DeclareFields(engine::WidgetFields<UISlot_JobDamageResistanceItem>& f) {
  f.Field("_cross", &UISlot_JobDamageResistanceItem::_cross);
  f.Field("_txt", &UISlot_JobDamageResistanceItem::_txt);
  f.Field("_desc", &UISlot_JobDamageResistanceItem::_desc);
}

std::string UISlot_JobDamageResistanceItem::GetJobName(eJobType type) {
  return TableManager::GetLocalizeString(JobNameKey(type));
}

std::string UISlot_JobDamageResistanceItem::GetDesc(eJobType type, float rate) {
  // A rate of 1.2 takes the first sentence and 0.8 the second; exactly 1 would also take the
  // second. The job's name and the percentage fill the text's two places, in that order.
  return TableManager::GetLocalizeString(rate > 1.0f ? "JOB_MONSTER_BUFF_ATK_IN" : "JOB_MONSTER_BUFF_ATK_DE",
                                         {GetJobName(type), zonemap::ResistancePercent(rate)});
}

void UISlot_JobDamageResistanceItem::Setup(const engine::AnyArgs& args_) {
  // An argument left out keeps its default: no job, a neutral rate and no sentence.
  eJobType job = eJobType::NONE;
  float rate = 1.0f;
  bool showDesc = false;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(job);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(rate);
  if (args_ && args_->size() > 2) (*args_)[2].TryGet(showDesc);
  const zonemap::ResistanceLook look = zonemap::ResistanceLookOf(rate);
  // The look alone decides whether the cell appears. A hidden cell returns early with its old
  // texts, which the next visible Setup replaces.
  if (look.arrow == zonemap::ResistanceLook::Arrow::Hidden) {
    gameObject()->SetActive(false);
    return;
  }
  const bool up = look.arrow == zonemap::ResistanceLook::Arrow::Up;
  if (_desc) {
    JobDamageShow(_desc.Get(), showDesc);
    if (showDesc) _desc->SetText(GetDesc(job, rate));
  }
  if (_cross) {
    // One arrow picture serves both ways, turned by 180 degrees for down. The upright case sets
    // its rotation too, because the same cell may have pointed down for the last map.
    _cross->transform()->SetLocalRotation(up ? engine::Quaternion::identity()
                                             : engine::Quaternion::Euler(0.0f, 0.0f, 180.0f));
    _cross->SetColor(up ? UISettings::COLOR_JOB_DAMAGE_RESISTANCE_UP() : UISettings::COLOR_JOB_DAMAGE_RESISTANCE_Down());
  }
  if (_txt) _txt->SetText(look.grade);
  // Switched on last, since an earlier neutral rate may have left the cell off.
  gameObject()->SetActive(true);
}

// ---- The entry penalty.

void UISlot_MapEntryAbilityItem::DeclareFields(engine::WidgetFields<UISlot_MapEntryAbilityItem>& f) {
  f.Field("_fighter", &UISlot_MapEntryAbilityItem::_fighter);
  f.Field("_wizard", &UISlot_MapEntryAbilityItem::_wizard);
  f.Field("_scout", &UISlot_MapEntryAbilityItem::_scout);
  f.Field("_musketeer", &UISlot_MapEntryAbilityItem::_musketeer);
  f.Field("_warlock", &UISlot_MapEntryAbilityItem::_warlock);
  f.Field("_txtDetail", &UISlot_MapEntryAbilityItem::_txtDetail);
}

void UISlot_MapEntryAbilityItem::Setup(const engine::AnyArgs& args_) {
  int64_t map = 0;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(map);
  const auto record = detail::Row(TableManager::mapBasicTable(), tbl::cMapBasicTable_Key(map));
  // The column holds a list as text, and "[]" is the empty one. A map without a row and a map
  // without a penalty both hide the slot.
  if (!record || std::string_view(record->ENTRY_ABILITY_HERO) == "[]") {
    gameObject()->SetActive(false);
    return;
  }
  gameObject()->SetActive(true);
  // SetApplyJob appends to this string, so without the reset the previous map's job names would
  // stay in front.
  _applyJob.clear();
  try {
    _applyJobIndexs = Extensions::ToIntArrayCommaSplit(record->ENTRY_ABILITY_HERO);
  } catch (const std::exception& e) {
    // The tables hold numbers only; a broken row names no job.
    MyDebug::LogError("zone map: map " + std::to_string(map) + " entry jobs do not read: " + e.what());
    // With the list empty no job applies: the marks go dark, yet the penalty text below is still
    // written, without names.
    _applyJobIndexs.clear();
  }
  // The order here is also the order of the names in the text, as each SetApplyJob call adds to
  // the end.
  const std::pair<engine::Image*, eJobType> marks[] = {{_fighter.Get(), eJobType::FIGHTER},
                                                        {_wizard.Get(), eJobType::WIZARD},
                                                        {_scout.Get(), eJobType::SCOUT},
                                                        {_musketeer.Get(), eJobType::MUSKETEER},
                                                        {_warlock.Get(), eJobType::WARLOCK}};
  for (const auto& [mark, job] : marks) SetApplyJob(mark ? mark->gameObject() : nullptr, job);
  const std::string d = TableManager::GetLocalizeString(
      "SKILL_HUD_DEBUFF_" + JobDamageMemberName(record->ENTRY_ABILITY_TYPE), {record->ENTRY_ABILITY_TYPE_VALUE});
  // Each name in _applyJob begins with a space, which parts it from the sentence and from the name
  // before it; only the names are coloured.
  if (_txtDetail) _txtDetail->SetText(d + "<color=#FFAF32>" + _applyJob + "</color>");
  if (auto* layout = gameObject()->GetComponent<engine::HorizontalLayoutGroup>()) {
    // Switching the layout off and on makes it arrange its children again, now that some marks
    // have been shown or hidden.
    layout->SetEnabled(false);
    layout->SetEnabled(true);
  }
}

// Call it once per job after _applyJob is cleared; a second call would list the name twice. The
// name is added even when the job has no mark object.
void UISlot_MapEntryAbilityItem::SetApplyJob(engine::GameObject* obj, eJobType jobType) {
  const bool applies = TableManager::Map::IsEntryAbilityApplyJob(_applyJobIndexs, jobType);
  if (applies) _applyJob += " " + TableManager::GetLocalizeString(JobNameKey(jobType));
  if (obj) obj->SetActive(applies);
}

// ---- The box.

void UIEntry_JobDamageResistance::DeclareFields(engine::WidgetFields<UIEntry_JobDamageResistance>& f) {
  f.Field("_check", &UIEntry_JobDamageResistance::_check);
  f.Field("_mapEntryAbility", &UIEntry_JobDamageResistance::_mapEntryAbility,
          std::function<UISlot_MapEntryAbilityItem*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UISlot_MapEntryAbilityItem>(path);
              }));
}

void UIEntry_JobDamageResistance::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_JobDamageResistance> self(this);
  if (_check)
    _check->onValueChanged().AddListener([self](bool on) {
      if (self) self->OnChange_Check(on);
    });
}

void UIEntry_JobDamageResistance::Setup(const engine::AnyArgs& args_) {
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_mapIndex);
  // Hidden up front, so a map with no usable monster leaves the box closed. The toggle's path
  // skips this step, and the box stays open while the sentences change.
  gameObject()->SetActive(false);
  UpdateUI();
}

void UIEntry_JobDamageResistance::OnChange_Check(bool) { UpdateUI(); }

void UIEntry_JobDamageResistance::UpdateUI() {
  // The toggle starts hidden and returns only if some rate differs from 1, as otherwise there is
  // no sentence to show.
  JobDamageShow(_check.Get(), false);
  DataManager* dm = DataManager::inst();
  const auto* areas = dm ? dm->ZoneMapData().SectorMonsterIndex().Find(_mapIndex) : nullptr;
  if (areas && areas->Count() > 0) {
    std::shared_ptr<tbl::cMonsterBasicTable_Record> monster;
    // The first monster id with a table row speaks for the map. If the area lists 11 and 12 and
    // only 12 has a row, the rates of 12 are used.
    for (const auto& [key, mobs] : *areas) {
      for (const int64_t mob : mobs) {
        monster = detail::Row(TableManager::monsterBasicTable(), tbl::cMonsterBasicTable_Key(mob));
        if (monster) break;
      }
      break;  // the map's first area only
    }
    if (monster) {
      gameObject()->SetActive(true);
      const auto& rates = monster->JOB_DAMAGE_RATE;
      const bool withDesc = _check && _check->isOn();
      for (size_t i = 0; i < _list.size(); ++i) {
        UISlot_JobDamageResistanceItem* slot = _list[i].Get();
        if (!slot) continue;
        // Fewer rates than cells is allowed: with three rates, cells 3 and 4 are switched off.
        if (i >= rates.size()) {
          slot->gameObject()->SetActive(false);
          continue;
        }
        // Rates are stored from index 0 while the jobs count from 1, so rates[0] goes to the job
        // with value 1.
        slot->Setup(engine::AnyList{engine::Any(static_cast<eJobType>(i + 1)), engine::Any(rates[i]),
                                    engine::Any(withDesc)});
        // One such rate is enough: 1, 1, 1.2, 1, 1 brings the toggle back for the whole box.
        if (rates[i] != 1.0f) JobDamageShow(_check.Get(), true);
      }
    }
  }
  if (_mapEntryAbility) _mapEntryAbility->Setup(engine::AnyList{engine::Any(_mapIndex)});
}

void RegisterJobDamageTemplates() {
  engine::Templates::RegisterDefault<UISlot_JobDamageResistanceItem>();
  engine::Templates::RegisterDefault<UISlot_MapEntryAbilityItem>();
}

}  // namespace VORN
