/*
 * Shows field bosses by city, with a live spawn time on each boss row. Setup loads the spawn data,
 * fills the city tabs and lists the current city's bosses. A lit tab writes its city to BossData's
 * CurSelectCity, and that one value drives both the relighting of the tabs and the refilling of
 * the rows. A row reads the spawn it was given, shows either the appearance text or a one-second
 * countdown, and works the time out again when the countdown ends or a refresh event comes.
 * Tapping a row reports its spawn map and key through EventManager; on a select event the list
 * hides itself and asks for that map.
 */
#include "ui/screens/map/UIEntry_FieldBoss.h"

#include <exception>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "runtime/DateTime.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/map/TabListTemplate.h"
#include "ui/screens/map/UIPanel_ZoneMap.h"
#include "ui/screens/map/ZoneMapRules.h"

namespace VORN {

namespace field_boss_types {
VORN_REGISTER_TYPE(UISlot_FieldBossTimer)
VORN_REGISTER_TYPE(UISlot_FieldBossCity)
VORN_REGISTER_TYPE(UIEntry_FieldBoss)
}  // namespace field_boss_types

namespace {

void FieldBossShow(const engine::Component* c, bool shown) {
  if (c) c->gameObject()->SetActive(shown);
}

void FieldBossScale(const engine::Component* c, float s) {
  if (c) c->transform()->SetLocalScale({s, s, s});
}

// "00:00:00" stands in both when the table is absent and as the default for the lookup, so the
// spawn calculation gets a time string either way.
std::string FieldBossResetTime() {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetString("SYSTEM_RESET_TIME", std::string("00:00:00")) : std::string("00:00:00");
}

}  // namespace

// ---- A boss row.

void UISlot_FieldBossTimer::DeclareFields(engine::WidgetFields<UISlot_FieldBossTimer>& f) {
  // The other parts lie under _content, so scaling it to 0 or 1 hides or shows the row as a whole
  // without switching the cell's own object off.
  f.Field("_content", &UISlot_FieldBossTimer::_content);
  f.Field("_content/_txtBossType", &UISlot_FieldBossTimer::_txtBossType);
  f.Field("_content/_txtBossName", &UISlot_FieldBossTimer::_txtBossName);
  f.Field("_content/_imgBoss", &UISlot_FieldBossTimer::_imgBoss);
  f.Field("_content/_bossTimer", &UISlot_FieldBossTimer::_bossTimer);
  f.Field("_content/_btnSelect", &UISlot_FieldBossTimer::_btnSelect);
}

void UISlot_FieldBossTimer::OnDestroy() {
  _refreshEventSubscribe.Dispose();
  Arvelin::UISlot::OnDestroy();
}

// Init runs before the argument is read, so a cell given no spawn stays blank at scale 0 instead
// of showing the boss it held before.
void UISlot_FieldBossTimer::Setup(const engine::AnyArgs& args_) {
  Init();
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(_bossSpawnData)) return;
  SetUI();
  FieldBossScale(_content.Get(), 1.0f);
}

void UISlot_FieldBossTimer::Init() {
  engine::Ref<UISlot_FieldBossTimer> self(this);
  // Init runs on every Setup, so the flag keeps a reused cell from adding a second listener and
  // sending the tap twice. The listener reads _bossSpawnData at the tap, so it follows whichever
  // boss the cell holds by then.
  if (!_btnSubscribe && _btnSelect) {
    _btnSubscribe = true;
    _btnSelect->onClick().AddListener([self] {
      if (self)
        EventManager::inst()->OnZoneMapFieldBossSelect(self->_bossSpawnData._spawnMap, self->_bossSpawnData._spawnKey);
    });
  }
  // Subscribed once for the life of the cell. Inactive cells ignore the refresh, and so do all
  // cells while an open zone map reports field bosses as not enabled; with no zone map window the
  // refresh still goes through.
  if (!_refreshEventSubscribe) {
    _refreshEventSubscribe = rx::AddTo(
        EventManager::OnEventAsObservable(eEventType::ZONEMAP_FIELD_BOSS_TIMER_REFRESH).Subscribe([self](const auto&) {
          if (!self || !self->gameObject()->activeInHierarchy()) return;
          auto* zoneMap = UIManager::GetWindow<UIPanel_ZoneMap>();
          if (zoneMap && !zoneMap->IsFieldBossEnable()) return;
          self->CalculSpawnTimer();
        }),
        this);
  }
  FieldBossScale(_content.Get(), 0.0f);
  FieldBossShow(_imgBoss.Get(), false);
  for (const auto& text : {_txtBossType, _txtBossName, _bossTimer})
    if (text) text->SetText("");
  // The former boss's countdown has to end here, or it would go on writing its time into the new
  // boss's row. The emptied handle is also what lets CalculSpawnTimer start a new one.
  if (_corTimeCalculate) StopRoutine(_corTimeCalculate);
  _corTimeCalculate = {};
  StopAllRoutines();
}

void UISlot_FieldBossTimer::SetUI() {
  engine::Ref<UISlot_FieldBossTimer> self(this);
  const int64_t monster = _bossSpawnData._monsterIndex;
  UIManager::LoadMonsterPortrait(monster, [self, monster](engine::Sprite* sprite) {
    // The sprite may come after the cell was destroyed or given another boss; comparing the
    // monster captured at the request with the present one drops a late portrait.
    if (!self || !sprite || !self->_imgBoss || self->_bossSpawnData._monsterIndex != monster) return;
    self->_imgBoss->SetSprite(sprite);
    FieldBossShow(self->_imgBoss.Get(), true);
  });
  // A world boss gets no type label: its text stays empty as Init left it.
  if (_bossSpawnData._monsterGradeType != eNetMonsterGradeType::BOSS_WORLD && _txtBossType)
    _txtBossType->SetText(TableManager::GetLocalizeString("UI_MONSTER_GRADE_FIELDBOSS"));
  if (_txtBossName) _txtBossName->SetText(TableManager::GetLocalizeString(_bossSpawnData._monsterNameStrKey));
  CalculSpawnTimer();
}

void UISlot_FieldBossTimer::Appearance() {
  if (_bossTimer) _bossTimer->SetText(TableManager::GetLocalizeString("MONSTER_SPAWN_APPEARANCE"));
}

void UISlot_FieldBossTimer::CalculSpawnTimer() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // A boss already present outranks the computed schedule, so this is tested before any time is
  // worked out.
  if (dm->BossData().HasFieldBoss(_bossSpawnData._monsterIndex)) {
    // A boss that came up mid-countdown: the countdown would write over its
    // appearance a second later.
    if (_corTimeCalculate) StopRoutine(_corTimeCalculate);
    _corTimeCalculate = {};
    Appearance();
    return;
  }
  // The remaining time depends on the present UTC time, the server's start and the daily reset
  // time, and is computed afresh at each call rather than stored.
  const zonemap::SpawnCountdown r = zonemap::CalculSpawnRemain(
      _bossSpawnData, {runtime::DateTime::UtcNow(), dm->BossData().ServerStartTimestamp(), FieldBossResetTime()});
  switch (r.kind) {
    case zonemap::SpawnCountdown::Kind::Unchanged:
      return;
    case zonemap::SpawnCountdown::Kind::Appearance:
      Appearance();
      return;
    case zonemap::SpawnCountdown::Kind::Countdown:
      // A countdown already under way is left alone, so a refresh in the middle of it neither
      // restarts it nor sets a second one writing to the same text.
      if (!_corTimeCalculate) _corTimeCalculate = StartRoutine(SpawnTimer(r.seconds));
      return;
  }
}

// Given 3, it shows 3, 2 and 1 for a second each, waits one second more with the last text still
// up, then asks CalculSpawnTimer what comes next.
engine::Routine UISlot_FieldBossTimer::SpawnTimer(int32_t remainSec) {
  if (remainSec < 1) co_return;
  for (int32_t t = remainSec; t >= 1; --t) {
    ShowSpawnTimerUI(t);
    co_await engine::WaitForSeconds{1.0f};
  }
  co_await engine::WaitForSeconds{1.0f};
  // Over: the handle goes first, or the next period's countdown could not start.
  _corTimeCalculate = {};
  CalculSpawnTimer();
}

void UISlot_FieldBossTimer::ShowSpawnTimerUI(int32_t remainSec) {
  if (!_bossTimer) return;
  const zonemap::SpawnTimerText text = zonemap::SpawnTimerTextOf(remainSec);
  // Two arguments mean a text with two numbers to fill in. Otherwise the localized text must be
  // showable as it is; if SpawnSecondsText returns nothing, the countdown is stopped, so the error
  // is not logged again each second.
  if (text.args.size() == 2) {
    _bossTimer->SetText(TableManager::GetLocalizeString(text.key, {text.args[0], text.args[1]}));
    return;
  }
  if (const auto shown = zonemap::SpawnSecondsText(TableManager::GetLocalizeString(text.key))) {
    _bossTimer->SetText(*shown);
    return;
  }
  MyDebug::LogError("field boss: \"" + text.key + "\" asks for a number it is not given; the countdown ends");
  if (_corTimeCalculate) StopRoutine(_corTimeCalculate);
}

// ---- A city tab.

void UISlot_FieldBossCity::DeclareFields(engine::WidgetFields<UISlot_FieldBossCity>& f) {
  f.Field("_tglSelect", &UISlot_FieldBossCity::_tglSelect);
  f.Field("_tglSelect/_txtCityName", &UISlot_FieldBossCity::_txtCityName);
}

void UISlot_FieldBossCity::Setup(const engine::AnyArgs& args_) {
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_cityIndex);
  SetUI();
}

void UISlot_FieldBossCity::SetUI() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // Set silently, because a notification would run the listener from Start and turn the mere
  // filling of a cell into a choice of city.
  if (_tglSelect) _tglSelect->SetIsOnWithoutNotify(dm->BossData().IsCuerSelectCity(_cityIndex));
  if (_txtCityName) _txtCityName->SetText(dm->BossData().GetCityName(_cityIndex));
}

engine::Routine UISlot_FieldBossCity::Start() {
  engine::Ref<UISlot_FieldBossCity> self(this);
  // The group sits on the list's content, so the cell must already be placed under it; without a
  // group on the parent the toggle stays on its own.
  JoinParentToggleGroup(_tglSelect.Get(), transform());
  if (_tglSelect)
    _tglSelect->onValueChanged().AddListener([self](bool on) {
      // Changing tabs turns one toggle off and another on; only the one turned on reports, so the
      // city is written once.
      if (self && on && DataManager::inst()) DataManager::inst()->BossData().SetCurSelectCity(self->_cityIndex);
    });
  if (DataManager* dm = DataManager::inst())
    rx::AddTo(dm->BossData().CurSelectCity().Subscribe([self](const int64_t&) {
      if (self) self->RefreshUI();
    }),
              this);
  co_return;
}

void UISlot_FieldBossCity::RefreshUI() {
  DataManager* dm = DataManager::inst();
  if (_tglSelect && dm) _tglSelect->SetIsOnWithoutNotify(dm->BossData().IsCuerSelectCity(_cityIndex));
}

// ---- The list.

void UIEntry_FieldBoss::DeclareFields(engine::WidgetFields<UIEntry_FieldBoss>& f) {
  f.Field("_btnClose", &UIEntry_FieldBoss::_btnClose);
  TabListField(f, "_cityScroll", &UIEntry_FieldBoss::_cityScroll, {"UISlot_FieldBossCity", {600.0f, 60.0f}});
  LoopListField(f, "_timerScroll", &UIEntry_FieldBoss::_timerScroll, {"UISlot_FieldBossTimer", {600.0f, 400.0f}});
}

engine::Routine UIEntry_FieldBoss::Start() {
  engine::Ref<UIEntry_FieldBoss> self(this);
  if (_btnClose)
    _btnClose->onClick().AddListener([self] {
      if (self) self->gameObject()->SetActive(false);
    });
  // This is how a tapped tab reaches the rows: the tab knows nothing of this list and only changes
  // the shared value.
  if (DataManager* dm = DataManager::inst())
    rx::AddTo(dm->BossData().CurSelectCity().Subscribe([self](const int64_t&) {
      if (self) self->RefreshUI();
    }),
              this);
  rx::AddTo(
      EventManager::OnEventAsObservable<cZoneMapFieldBossSelectEvent>(eEventType::ZONEMAP_FIELD_BOSS_SELECT)
          .Subscribe([self](const std::shared_ptr<cZoneMapFieldBossSelectEvent>& e) {
            if (!self || !e) return;
            self->gameObject()->SetActive(false);
            EventManager::inst()->OnZoneMapChangeMapData(e->_mapIndex, eSetupScrollType::SECTOR_SCROLL, e->_keyIndex);
          }),
      this);
  co_return;
}

void UIEntry_FieldBoss::Setup(const engine::AnyArgs&) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  cBossData& bosses = dm->BossData();
  // Loaded before anything is read from it, since both the tabs and the rows below come from this
  // data.
  bosses.LoadBossSpawnDataDic();
  Init();
  gameObject()->SetActive(true);
  std::vector<engine::AnyList> cities;
  for (const auto& [city, spawns] : bosses.BossSpawnDataDic()) cities.push_back(engine::AnyList{engine::Any(city)});
  if (_cityScroll) _cityScroll->InitItemSetupArguments(cities, 0);
  ShowBossRows(bosses.CurBossSpawnDatas());
}

void UIEntry_FieldBoss::Init() {
  if (_cityScroll) _cityScroll->ClearCells();
  if (_timerScroll) _timerScroll->ClearCells();
}

void UIEntry_FieldBoss::RefreshUI() {
  DataManager* dm = DataManager::inst();
  // With no spawns for the current city the rows on screen stay as they are, whereas Setup passes
  // the null on and gets an empty list.
  if (const cBossData::SpawnList* spawns = dm ? dm->BossData().CurBossSpawnDatas() : nullptr) ShowBossRows(spawns);
}

void UIEntry_FieldBoss::ShowBossRows(const cBossData::SpawnList* spawns) {
  std::vector<engine::AnyList> rows;
  if (spawns)
    for (const auto& spawn : *spawns) rows.push_back(engine::AnyList{engine::Any(spawn)});
  if (!_timerScroll) return;
  _timerScroll->InitItemSetupArguments(rows, 0);
  // Back to the start, or a list scrolled far down for one city would open at that offset for the
  // next.
  _timerScroll->SetContentAnchoredPosition({0.0f, 0.0f});
}

void RegisterFieldBossTemplates() {
  engine::Templates::RegisterDefault<UISlot_FieldBossTimer>();
  // A city tab of its own width in the row, its toggle and name filling it:
  // cells without a size stack on one spot, and only the last can be tapped.
  engine::Templates::RegisterDefault<UISlot_FieldBossCity>(
      [](engine::TemplateContext& t) {
        engine::EnsureRectTransform(&t.root())->SetSizeDelta({140.0f, 60.0f});
        engine::KeepSizeInLayout(t.root());
      },
      [](engine::TemplateContext&, UISlot_FieldBossCity& city) {
        // The name is a child of the toggle, so both are stretched: the toggle to the cell, the
        // name to the toggle.
        for (engine::Component* part : {static_cast<engine::Component*>(city._tglSelect.Get()),
                                        static_cast<engine::Component*>(city._txtCityName.Get())})
          if (part)
            if (auto* rt = part->gameObject()->GetComponent<engine::RectTransform>()) rt->StretchToParent();
      });
}

}  // namespace VORN
