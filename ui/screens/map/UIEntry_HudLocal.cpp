/*
 * Lists the areas of one map and lets one of them be chosen. UpdateItems gathers the map's sector
 * groups and field boss spots, sorts them by type and key, and hands each row its area along with
 * the same key, drop flag and callbacks. A row lays itself out by its area's type, and the row
 * whose key matches lights itself and reports the choice. Later taps reach the caller through the
 * same callbacks. Boss rows also run a one-second countdown, which has to be stopped before the
 * row is reused, hidden or recalculated.
 */
#include "ui/screens/map/UIEntry_HudLocal.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "framework/MyDebug.h"
#include "runtime/DateTime.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/map/TabListTemplate.h"
#include "ui/screens/map/ZoneMapRules.h"

namespace VORN {

namespace area_list_types {
VORN_REGISTER_TYPE(Item_Hud_Sector)
VORN_REGISTER_TYPE(UIEntry_HudLocal)
}  // namespace area_list_types

namespace {

void AreaRowShow(const engine::Component* c, bool shown) {
  if (c) c->gameObject()->SetActive(shown);
}

std::string AreaResetTime() {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetString("SYSTEM_RESET_TIME", std::string("00:00:00")) : std::string("00:00:00");
}

}  // namespace

void Item_Hud_Sector::DeclareFields(engine::WidgetFields<Item_Hud_Sector>& f) {
  f.Field("SectorName", &Item_Hud_Sector::SectorName);
  f.Field("SectorLevel", &Item_Hud_Sector::SectorLevel);
  f.Field("ShowItemList", &Item_Hud_Sector::ShowItemList);
  f.Field("MobIcon", &Item_Hud_Sector::MobIcon);
  f.Field("_bossArea", &Item_Hud_Sector::_bossArea);
  f.Field("_bossArea/_imgBackGround", &Item_Hud_Sector::_imgBackGround);
  f.Field("_bossArea/_imgBoss", &Item_Hud_Sector::_imgBoss);
  // The time text lies outside _bossArea, so hiding that area does not hide it; Setup switches the
  // two separately for each type of row.
  f.Field("_txtLimitTime", &Item_Hud_Sector::_txtLimitTime);
}

void Item_Hud_Sector::Awake() {
  Arvelin::UISlot::Awake();
  BindToggle();
}

// Called from Awake and again from Setup, as the toggle may not be found the first time. The flag
// is set only once a toggle is there, so a failed try can be repeated but the listener is added
// once.
void Item_Hud_Sector::BindToggle() {
  if (_toggleBound) return;
  if (!tgl) tgl = gameObject()->GetComponent<Arvelin::UIToggle>();
  if (!tgl) return;
  _toggleBound = true;
  engine::Ref<Item_Hud_Sector> self(this);
  tgl->onValueChanged().AddListener([self](bool on) {
    // _isTglReady stays false until a first Setup with an area has run through, so changes to the
    // toggle before that reach no callback.
    if (self && self->_selectAct && self->_isTglReady && self->_sectorInfo) self->_selectAct(*self->_sectorInfo, on);
  });
}

engine::Routine Item_Hud_Sector::Start() {
  engine::Ref<Item_Hud_Sector> self(this);
  if (ShowItemList)
    ShowItemList->onClick().AddListener([self] {
      // City rows keep a spawn group of 0, which makes the button do nothing for them even if it
      // is pressed.
      if (self && self->_spawnGroupIndex != 0 && self->_showDropAct && self->_sectorInfo)
        self->_showDropAct(*self->_sectorInfo);
    });
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::ZONEMAP_FIELD_BOSS_TIMER_REFRESH).Subscribe([self](const auto&) {
    if (!self || !self->isActiveAndEnabled() || !self->_sectorInfo || self->_sectorInfo->SectorType != eSectorType::BOSS)
      return;
    // The countdown must go first: for a boss that has appeared CalculSpawnTimer only writes the
    // text and returns, and a countdown left running would overwrite it a second later.
    self->StopCountdown();
    self->CalculSpawnTimer();
  }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::ZONEMAP_MAPGROUND_CLICK).Subscribe([self](const auto&) {
    // A tap on the bare map unlights the row silently, so the selection callback is not run for
    // it.
    if (self && self->tgl && self->tgl->isOn()) self->tgl->SetIsOnWithoutNotify(false);
  }),
            this);
  co_return;
}

void Item_Hud_Sector::OnDestroy() {
  // Dropped before the base teardown, so a toggle change during it can no longer call out to the
  // owner.
  _selectAct = nullptr;
  StopCountdown();
  Arvelin::UISlot::OnDestroy();
}

void Item_Hud_Sector::Hide() {
  Arvelin::UISlot::Hide();
  StopCountdown();
}

void Item_Hud_Sector::StopCountdown() {
  if (_corTimeCalculate) StopRoutine(_corTimeCalculate);
  // CountingDown reads this handle, so it has to be emptied as well as stopped.
  _corTimeCalculate = {};
}

void Item_Hud_Sector::Setup(const engine::AnyArgs& args_) {
  BindToggle();
  // A cell that woke before it was placed in the list has had no group to join; by now its parent
  // is the list's content.
  if (tgl && !tgl->group()) JoinParentToggleGroup(tgl.Get(), transform());
  // A reused cell may still be lit for its former area. Turning it off silently keeps that from
  // being reported as a deselection.
  if (tgl) tgl->SetIsOnWithoutNotify(false);
  // The area and callbacks are emptied before reading, so a short argument list cannot leave those
  // of the former row in use.
  _sectorInfo = nullptr;
  int64_t key = 0;
  bool openDrops = false;
  _selectAct = nullptr;
  _showDropAct = nullptr;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_sectorInfo);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(key);
  if (args_ && args_->size() > 2) (*args_)[2].TryGet(openDrops);
  if (args_ && args_->size() > 3) (*args_)[3].TryGet(_selectAct);
  if (args_ && args_->size() > 4) (*args_)[4].TryGet(_showDropAct);
  _spawnGroupIndex = 0;
  AreaRowShow(_bossArea.Get(), false);
  StopCountdown();
  // Without an area the row ends up with no boss part, no countdown and a spawn group of 0, so its
  // toggle and drop button call nothing.
  if (!_sectorInfo) return;
  const SectorInfo& s = *_sectorInfo;
  auto* rect = gameObject()->GetComponent<engine::RectTransform>();
  auto* element = gameObject()->GetComponent<engine::LayoutElement>();
  // The list lays its rows out by the height each asks for.
  const auto height = [rect, element](float h) {
    // Only the height changes; the width the row already has is kept.
    if (rect) rect->SetSizeDelta({rect->sizeDelta().x, h});
    if (element) element->preferredHeight = h;
  };
  switch (s.SectorType) {
    case eSectorType::CITY:
      height(64.0f);
      if (SectorName) SectorName->SetText(TableManager::GetLocalizeString(s.SectorName));
      if (SectorLevel) SectorLevel->SetText(" ");
      AreaRowShow(_txtLimitTime.Get(), false);
      AreaRowShow(MobIcon.Get(), false);
      AreaRowShow(ShowItemList.Get(), false);
      break;
    case eSectorType::FIELD:
      height(64.0f);
      _spawnGroupIndex = s.KeyIndex;
      if (SectorName) SectorName->SetText(TableManager::GetLocalizeString(s.SectorName));
      // Levels 10 and 15 give "LV.10 ~ LV.15".
      if (SectorLevel) SectorLevel->SetText(runtime::Format("LV.{0} ~ LV.{1}", {s.MobLowLevel, s.MobHightLevel}));
      AreaRowShow(MobIcon.Get(), true);
      AreaRowShow(ShowItemList.Get(), true);
      AreaRowShow(_txtLimitTime.Get(), false);
      break;
    case eSectorType::BOSS: {
      // Nearly double the other rows, to make room for the portrait above the texts and the spawn
      // time below them.
      height(120.0f);
      _spawnGroupIndex = s.KeyIndex;
      StopAllRoutines();
      const auto monster =
          detail::Row(TableManager::monsterBasicTable(), tbl::cMonsterBasicTable_Key(s.FieldBossData._monsterIndex));
      // A monster missing from the table leaves the name empty and the level a single space, so a
      // reused row does not show the former boss's texts.
      if (SectorName) SectorName->SetText(monster ? TableManager::GetLocalizeString(monster->MONSTER_NAME_STRKEY) : "");
      if (SectorLevel) SectorLevel->SetText(monster ? runtime::Format("LV.{0}", {monster->MONSTER_LV}) : " ");
      AreaRowShow(_bossArea.Get(), true);
      AreaRowShow(_txtLimitTime.Get(), true);
      AreaRowShow(ShowItemList.Get(), true);
      AreaRowShow(MobIcon.Get(), false);
      SetBossUI();
      CalculSpawnTimer();
      break;
    }
  }
  _isTglReady = true;
  // A key of 0 asks for no selection. With key 12, the row whose KeyIndex is 12 is lit silently
  // and then calls _selectAct itself, so the callback runs once here; its drops open only if the
  // flag came with the key.
  if (key != 0 && key == s.KeyIndex) {
    if (tgl) tgl->SetIsOnWithoutNotify(true);
    if (_selectAct) _selectAct(s, true);
    if (openDrops && _showDropAct) _showDropAct(s);
  }
}

void Item_Hud_Sector::SetBossUI() {
  if (!_sectorInfo) return;
  engine::Ref<Item_Hud_Sector> self(this);
  const int64_t monster = _sectorInfo->FieldBossData._monsterIndex;
  // The sprite may arrive after the row is gone, so the callback holds a Ref and tests it before
  // touching the image.
  UIManager::LoadMonsterIcon(monster, [self](engine::Sprite* sprite) {
    if (self && self->_imgBoss && sprite) self->_imgBoss->SetSprite(sprite);
  });
  UIManager::LoadMonsterBackGroundIcon(monster, [self](engine::Sprite* sprite) {
    if (self && self->_imgBackGround && sprite) self->_imgBackGround->SetSprite(sprite);
  });
}

void Item_Hud_Sector::CalculSpawnTimer() {
  DataManager* dm = DataManager::inst();
  if (!_sectorInfo || !dm) return;
  const cBossData::sBossSpawnData& boss = _sectorInfo->FieldBossData;
  // This path leaves a running countdown alone, so callers must have ended it: Setup and the
  // refresh event stop it, and SpawnTimer empties its handle.
  if (dm->BossData().HasFieldBoss(boss._monsterIndex)) {
    if (_txtLimitTime) _txtLimitTime->SetText(TableManager::GetLocalizeString("MONSTER_SPAWN_APPEARANCE"));
    return;
  }
  const zonemap::SpawnCountdown r = zonemap::CalculSpawnRemain(
      boss, {runtime::DateTime::UtcNow(), dm->BossData().ServerStartTimestamp(), AreaResetTime()});
  // Only a countdown starts here: a time of 0 shows nothing new.
  if (r.kind != zonemap::SpawnCountdown::Kind::Countdown) return;
  // Two countdowns would write to the same text in turn, so the old one is ended before its handle
  // is replaced.
  StopCountdown();
  _corTimeCalculate = StartRoutine(SpawnTimer(r.seconds));
}

engine::Routine Item_Hud_Sector::SpawnTimer(int32_t remainSec_) {
  if (remainSec_ < 1) co_return;
  // Given 2, it shows 2 and 1 for a second each, and one further second passes before the next
  // spawn is worked out.
  for (int32_t t = remainSec_; t >= 1; --t) {
    ShowSpawnTimerUI(t);
    co_await engine::WaitForSeconds{1.0f};
  }
  co_await engine::WaitForSeconds{1.0f};
  // Emptied before the call below, which goes through StopCountdown and would otherwise stop the
  // very routine it is running in.
  _corTimeCalculate = {};
  CalculSpawnTimer();
}

void Item_Hud_Sector::ShowSpawnTimerUI(int32_t remainSec_) {
  if (!_txtLimitTime) return;
  const zonemap::SpawnTimerText text = zonemap::SpawnTimerTextOf(remainSec_);
  if (text.args.size() == 2) {
    _txtLimitTime->SetText(TableManager::GetLocalizeString(text.key, {text.args[0], text.args[1]}));
    return;
  }
  // A text that cannot be shown without a number ends the countdown, so the error is logged once
  // and not at each tick.
  if (const auto shown = zonemap::SpawnSecondsText(TableManager::GetLocalizeString(text.key))) {
    _txtLimitTime->SetText(*shown);
    return;
  }
  MyDebug::LogError("area list: \"" + text.key + "\" asks for a number it is not given; the countdown ends");
  StopCountdown();
}

// ---- The list.

void UIEntry_HudLocal::DeclareFields(engine::WidgetFields<UIEntry_HudLocal>& f) {
  // One area is the move's target, so one row is lit; the lit one may be
  // tapped off.
  ChoiceListField(f, "_loopSroll", &UIEntry_HudLocal::_loopSroll, {"Item_Hud_Sector"}, true);
}

bool UIEntry_HudLocal::CompareSort(const std::shared_ptr<SectorInfo>& a, const std::shared_ptr<SectorInfo>& b) {
  if (!a || !b) return false;
  // The type decides first, by the order of the eSectorType values, and the key only orders areas
  // of the same type.
  if (a->SectorType != b->SectorType) return a->SectorType < b->SectorType;
  return a->KeyIndex < b->KeyIndex;
}

void UIEntry_HudLocal::Setup(const engine::AnyArgs& args_) {
  int64_t map = 0, key = 0;
  bool openDrops = false;
  SectorSelectAct select;
  SectorDropAct drop;
  // Arguments left out keep their defaults: key 0 selects nothing, and empty callbacks are tested
  // by the rows before use.
  if (args_ && !args_->empty()) (*args_)[0].TryGet(map);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(key);
  if (args_ && args_->size() > 2) (*args_)[2].TryGet(openDrops);
  if (args_ && args_->size() > 3) (*args_)[3].TryGet(select);
  if (args_ && args_->size() > 4) (*args_)[4].TryGet(drop);
  UpdateItems(map, key, openDrops, select, drop);
}

void UIEntry_HudLocal::UpdateItems(int64_t mapIndex, int64_t keyIndex_, bool isOpenItemList_,
                                   const SectorSelectAct& selectAct_, const SectorDropAct& showDropAct_) {
  DataManager* dm = DataManager::inst();
  std::vector<std::shared_ptr<SectorInfo>> areas;
  if (dm) {
    // Either lookup may find nothing for this map and is then skipped. If both do, or there is no
    // DataManager, the list is still set, with no rows.
    for (const auto* groups : {dm->ZoneMapData().SectorGroupData().Find(mapIndex),
                               dm->ZoneMapData().SectorFieldBossData().Find(mapIndex)})
      if (groups)
        for (const auto& [key, list] : *groups) areas.insert(areas.end(), list.begin(), list.end());
  }
  // A stable sort keeps areas equal in type and key in the order gathered, sector groups before
  // field boss spots.
  std::stable_sort(areas.begin(), areas.end(), &CompareSort);
  std::vector<engine::AnyList> rows;
  for (const auto& a : areas)
    rows.push_back(engine::AnyList{engine::Any(a), engine::Any(keyIndex_), engine::Any(isOpenItemList_),
                                   engine::Any(selectAct_), engine::Any(showDropAct_)});
  if (_loopSroll) _loopSroll->InitItemSetupArguments(rows, 0);
}

void RegisterAreaListTemplates() {
  engine::Templates::RegisterDefault<Item_Hud_Sector>({}, [](engine::TemplateContext& t, Item_Hud_Sector& row) {
    // Stored on the row at once, so BindToggle need not search for it. The height of 64 is that of
    // city and field rows; Setup raises it to 120 for a boss.
    row.tgl = t.root().AddComponent<Arvelin::UIToggle>();
    t.root().AddComponent<engine::LayoutElement>()->preferredHeight = 64.0f;
    // The texts on the left, the drop button alone on the right: piled in
    // the middle, the level's text took the finger meant for the button.
    const auto place = [](const engine::Component* c, engine::Vector2 size, engine::Vector2 at) {
      if (auto* rt = engine::RectOf(c)) {
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
      }
    };
    place(row.SectorName.Get(), {200.0f, 28.0f}, {-40.0f, 14.0f});
    place(row.SectorLevel.Get(), {200.0f, 24.0f}, {-40.0f, -12.0f});
    place(row.MobIcon.Get(), {24.0f, 24.0f}, {-126.0f, -12.0f});
    place(row._txtLimitTime.Get(), {200.0f, 24.0f}, {-40.0f, -38.0f});
    // Measured from the middle of a 120-high boss row, the portrait reaches 38 + 20 = 58 up and
    // the time text 38 + 12 = 50 down, both within the 60 on each side.
    place(row._bossArea.Get(), {40.0f, 40.0f}, {-126.0f, 38.0f});
    // The button spans 80 to 140 across while the texts end at -40 + 100 = 60, which leaves 20
    // between them.
    place(row.ShowItemList.Get(), {60.0f, 40.0f}, {110.0f, 0.0f});
  });
}

}  // namespace VORN
