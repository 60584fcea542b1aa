/*
 * Shows the picked monster's health, name and buffs, and lets go of the pick when the target is
 * missing, dead or cancelled. Setup stores the target, moves the status listener to its pawn and
 * paints everything once; later status events for that pawn repaint the health through
 * RefreshHpUI. A plain monster uses the first bar alone, while a boss's health is split into lines
 * shown by two bars that take turns as front and back. Subscriptions are made once, at the first
 * Show, and last until OnDestroy whatever the number of targets.
 */
#include "ui/hud/control/UIEntry_MonsterHp.h"

#include <limits>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "shell/EventManager.h"
#include "shell/UISettings.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/models/cInstanceDungeonData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/hud/HudLayout.h"
#include "ui/hud/control/BossHpRules.h"
#include "ui/hud/team/UIEntry_BuffItem.h"

namespace VORN {

namespace {

// Sends an empty pawn reference over the event bus to clear the pick; does nothing when there is
// no bus. The entry does not hide itself here.
void DropPickedTarget() {
  if (EventManager* bus = EventManager::inst()) bus->OnInputPickingUpdateTarget(engine::Ref<CharacterPawn>());
}

void ShowBar(const engine::Ref<engine::Slider>& bar, bool show) {
  if (engine::Slider* s = bar.Get()) s->gameObject()->SetActive(show);
}

void FillBar(const engine::Ref<engine::Slider>& bar, float maximum, float value) {
  engine::Slider* s = bar.Get();
  if (!s) return;
  s->SetMaxValue(maximum);
  s->SetValue(value);
}

void PaintStep(const engine::Ref<engine::Image>& fill, int64_t step) {
  if (engine::Image* image = fill.Get()) image->SetColor(UISettings::GetBossHpColorFromStep(bosshp::StepColour(step)));
}

}  // namespace

void UIEntry_MonsterHp::Awake() {
  Arvelin::UIEntry::Awake();
  const auto* values = TableManager::systemValueTable();
  // Read once and used as the line size of every boss split; it stays 0 when there is no system
  // value table.
  BOSS_HP_CUTLINE = values ? values->TryGetInt32("BOSSMONSTER_HP_COLOR", 0) : 0;
}

void UIEntry_MonsterHp::OnDestroy() {
  _subscriptions.Dispose();
  Arvelin::UIEntry::OnDestroy();
}

// False while no table row is known, so RefreshHpUI then takes the single-bar path.
bool UIEntry_MonsterHp::IsBoss() const {
  if (!_monsterBasicTableRecord) return false;
  switch (_monsterBasicTableRecord->GRADE_TYPE) {
    case eNetMonsterGradeType::BOSS_FIELD:
    case eNetMonsterGradeType::BOSS_INSTANCE:
    case eNetMonsterGradeType::BOSS_WORLD:
      return true;
    default:
      return false;
  }
}

void UIEntry_MonsterHp::Show() {
  Arvelin::UIEntry::Show();
  SubscribeFirstShow();
}

std::optional<int32_t> UIEntry_MonsterHp::FollowedPawn() const {
  return _monsterData ? std::optional<int32_t>(_monsterData->PawnId()) : std::nullopt;
}

// The flag makes repeated shows harmless: without it each Show would add another set of listeners
// and every event would be handled several times. A target set before the first Show is picked up
// through FollowedPawn().
void UIEntry_MonsterHp::SubscribeFirstShow() {
  if (_subscribed) return;
  _subscribed = true;
  engine::Ref<UIEntry_MonsterHp> self(this);
  auto add = [this](rx::Disposable d) { _subscriptions.Add(rx::AddTo(std::move(d), this)); };
  // Followed as the target changes: a new target needs no new subscription.
  _statusListener = PawnStatusRoute::Join(FollowedPawn(), [self](const std::shared_ptr<cPawnUpdateStatusEvent>& e) {
    UIEntry_MonsterHp* me = self.Get();
    // The id is checked again here, so an event about any pawn but the current target cannot move
    // the bars.
    if (!me || !e || !me->_monsterData || e->_pawnId != me->_monsterData->PawnId()) return;
    me->RefreshHpUI(e->_hp, e->_hpMax);
  });
  add(_statusListener.subscription());
  if (Arvelin::UIButton* cancel = _btnCancel.Get()) cancel->onClick().AddListener([] { DropPickedTarget(); });
  add(_lineCount.Subscribe([self](const int64_t& count) {
    if (UIEntry_MonsterHp* me = self.Get()) me->RefreshBossHpColor(count);
  }));
}

void UIEntry_MonsterHp::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<cMonsterPawnData> data;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(data);
  _monsterData = data;
  // Done before the null check, so a missing target also stops the listener following the previous
  // pawn.
  _statusListener.Follow(FollowedPawn());
  if (!data) {
    MyDebug::LogError("UIEntry_RunMain_TopArea_BossHp.Setup : _monsterData == null");
    DropPickedTarget();
    return;
  }
  _monsterBasicTableRecord = data->monsterBasicTableRecord();
  // The row carried by the data wins; the table lookup by index is the fallback. With neither, the
  // pick is dropped and nothing is painted.
  if (!_monsterBasicTableRecord)
    _monsterBasicTableRecord =
        detail::Row(TableManager::monsterBasicTable(), tbl::cMonsterBasicTable_Key(data->GetTableIndex()));
  if (!_monsterBasicTableRecord) {
    DropPickedTarget();
    return;
  }
  if (UIEntry_BuffItem* buffs = _buffItem.Get()) buffs->Setup(engine::AnyList{engine::Any(int32_t{data->PawnId()})});
  // An instance boss cannot be dropped by hand; field and world bosses and plain monsters keep the
  // button.
  if (Arvelin::UIButton* cancel = _btnCancel.Get())
    cancel->gameObject()->SetActive(_monsterBasicTableRecord->GRADE_TYPE != eNetMonsterGradeType::BOSS_INSTANCE);
  // The single-bar path never paints a colour, so this clears what an earlier boss left on the
  // first fill. For a boss, RefreshHpUI repaints it right after.
  PaintStep(_imgSliderHpFill[0], 0);
  RefreshHpUI(data->Hp(), data->HpMax());
  RefreshInfoUI();
}

void UIEntry_MonsterHp::RefreshHpUI(int32_t current, int32_t maximum) {
  // Both bars start hidden because the previous target may have used two and this one may need
  // one.
  for (const auto& bar : _sldHpProgress) ShowBar(bar, false);
  engine::Text* count = _txtHpLineCount.Get();
  if (!IsBoss()) {
    ShowBar(_sldHpProgress[0], true);
    FillBar(_sldHpProgress[0], static_cast<float>(maximum), static_cast<float>(current));
    if (count) count->gameObject()->SetActive(false);
  } else {
    const bosshp::sBarSplit split = bosshp::Split(current, BOSS_HP_CUTLINE);
    _sldIndex = bosshp::FrontIndex(split.count);
    const float size = static_cast<float>(bosshp::BarSize(BOSS_HP_CUTLINE, maximum));
    // With lines left, both bars show and the label gives their number, such as "x3" for a count
    // of 3. At 0 there is no line behind, so the first bar stands alone without a label.
    if (split.count > 0) {
      ShowBar(_sldHpProgress[0], true);
      ShowBar(_sldHpProgress[1], true);
      if (count) {
        count->gameObject()->SetActive(true);
        count->SetText("x" + std::to_string(split.count));
      }
    } else {
      ShowBar(_sldHpProgress[0], true);
      if (count) count->gameObject()->SetActive(false);
    }
    // Only the front bar shows the remainder. Its index must match the front that
    // RefreshBossHpColor works out from parity, or the full back fill would overwrite this value.
    FillBar(_sldHpProgress[static_cast<size_t>(_sldIndex)], size, static_cast<float>(split.remainder));
    _lineCount.SetValue(split.count);
    // Called directly as well as through the subscription, so the colours are right even if the
    // count is the same as the last target's.
    RefreshBossHpColor(split.count);
  }
  if (current == 0) DropPickedTarget();
}

// Puts the back bar behind, fills it completely and colours both. With a count of 3, bar 0 is the
// back with step 2 and bar 1 the front with step 3; at 2 they swap, and the colour that was behind
// comes to the front.
void UIEntry_MonsterHp::RefreshBossHpColor(int64_t lineCount) {
  const size_t back = lineCount % 2 != 0 ? 0 : 1;
  const size_t front = 1 - back;
  if (engine::Slider* bar = _sldHpProgress[back].Get()) {
    bar->transform()->SetAsFirstSibling();
    bar->SetMaxValue(1.0f);
    bar->SetValue(1.0f);
  }
  // The lowest 64-bit value is caught because subtracting 1 from it would overflow.
  PaintStep(_imgSliderHpFill[back], lineCount == std::numeric_limits<int64_t>::min() ? 0 : lineCount - 1);
  PaintStep(_imgSliderHpFill[front], lineCount);
}

// Difficulties without a case, NORMAL among them, return the name uncoloured.
std::string UIEntry_MonsterHp::GetDifficultyColor(eNetMapDifficulty difficulty, const std::string& name) {
  switch (difficulty) {
    case eNetMapDifficulty::HARD:
      return TableManager::GetLocalizeString("UI_DUNGEON_PARTYDUNGEON_POWER_GAP_HARD_COLOR", {name});
    case eNetMapDifficulty::NIGHTMARE:
      return TableManager::GetLocalizeString("UI_DUNGEON_PARTYDUNGEON_POWER_GAP_NORMAL_COLOR", {name});
    case eNetMapDifficulty::HELL_01:
      return TableManager::GetLocalizeString("UI_DUNGEON_PARTYDUNGEON_POWER_GAP_VERY_HARD_COLOR", {name});
    default:
      return name;
  }
}

// Builds "level name", or the name alone in a gvg zone. Instance bosses also get the difficulty in
// brackets, where NONE or a missing data manager counts as NORMAL.
void UIEntry_MonsterHp::RefreshInfoUI() {
  engine::Text* info = _txtInfo.Get();
  if (!info || !_monsterBasicTableRecord) return;
  DataManager* dm = DataManager::inst();
  const bool gvg = dm && dm->IsCurZoneGvg();
  const std::string name = TableManager::GetLocalizeString(_monsterBasicTableRecord->MONSTER_NAME_STRKEY.str(), {});
  const std::string level =
      "<color=#FFAF32>" + Arvelin::Extensions::ToStringLevel(_monsterBasicTableRecord->MONSTER_LV) + "</color>";
  std::string line = gvg ? name : level + " " + name;
  if (_monsterBasicTableRecord->GRADE_TYPE == eNetMonsterGradeType::BOSS_INSTANCE) {
    eNetMapDifficulty difficulty = dm ? dm->InstanceDungeonData().Difficulty() : eNetMapDifficulty::NORMAL;
    if (difficulty == eNetMapDifficulty::NONE) difficulty = eNetMapDifficulty::NORMAL;
    std::string difficultyName;
    TableManager::dungeonDifficultyTypeString().TryGetValue(difficulty, difficultyName);
    line += " (" + GetDifficultyColor(difficulty, difficultyName) + ")";
  }
  info->SetText(line);
}

// Creates the widgets under root and wires them to the entry; bar and fill share an index, which
// the painting code relies on.
UIEntry_MonsterHp* UIEntry_MonsterHp::Build(engine::GameObject& root) {
  auto child = [](engine::GameObject& parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent.transform(), false);
    return go;
  };
  UIEntry_MonsterHp* entry = root.AddComponent<UIEntry_MonsterHp>();
  for (size_t i = 0; i < 2; ++i) {
    engine::GameObject* bar = child(root, i == 0 ? "_sldHpProgress0" : "_sldHpProgress1");
    entry->_sldHpProgress[i] = bar->AddComponent<engine::Slider>();
    entry->_imgSliderHpFill[i] = child(*bar, "Fill")->AddComponent<engine::Image>();
  }
  entry->_txtInfo = child(root, "_txtInfo")->AddComponent<engine::Text>();
  entry->_buffItem = UIEntry_BuffItem::Build(*child(root, "_buffItem"));
  entry->_txtHpLineCount = child(root, "_txtHpLineCount")->AddComponent<engine::Text>();
  // The drop of the target, left of the bar's middle where its buff row is:
  // a graphic of its own, so a tap finds it.
  engine::GameObject* cancel = child(root, "_btnCancel");
  engine::EnsureRectTransform(cancel);
  auto* mark = cancel->AddComponent<engine::Image>();
  entry->_btnCancel = cancel->AddComponent<Arvelin::UIButton>();
  entry->_btnCancel->SetTargetGraphic(mark);
  PlaceRect(cancel, {-90.0f, 0.0f}, {40.0f, 40.0f});
  return entry;
}

}  // namespace VORN
