/*
 * Plans and sends level-ups for many skills of one hero at once. Open stops a run left from
 * before, builds the plan from the hero's stances and the table lookups in Tables(), then draws
 * the cells and totals from it. A tap on a cell changes the plan and redraws, while the main
 * button starts SendAll, which sends a request per planned skill and polls the counters that the
 * reply handlers fill. The handle _corPacket marks a run as active and blocks taps and a second
 * start. Run is held by shared pointer, so replies can outlive both the routine and the window.
 */
#include "ui/screens/character/growth/UIPopup_CharacterSkillLevelUP_ALL.h"
#include "engine/OpenShape.h"
#include "ui/screens/character/growth/UIPopup_CharacterSkillLevelUP.h"

#include <limits>
#include <string>
#include <utility>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Costume_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "state/cSkillData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cSkillUpgradeTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UISkillSlots.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/character/growth/GrowthWidgets.h"

namespace VORN {

namespace growth_all_types {
VORN_REGISTER_TYPE(UIPopup_CharacterSkillLevelUP_ALL)
}  // namespace growth_all_types

namespace {

// The skill indexes a stance row lists, in column order.
std::vector<int64_t> StanceSkillColumns(const tbl::cStanceBasicTable_Record& row) {
  // Empty columns hold zero or less and are skipped, so the result can be shorter than five:
  // columns 101, 0, 103, 0, 0 give {101, 103}.
  std::vector<int64_t> out;
  for (const int64_t s : {row.SKILL_INDEX_01, row.SKILL_INDEX_02, row.SKILL_INDEX_03, row.SKILL_INDEX_04, row.SKILL_INDEX_05})
    if (s > 0) out.push_back(s);
  return out;
}


}  // namespace

// Binds the single widgets by name. The lists of stance images, cells and material icons are
// filled by the builder in RegisterSkillLevelUpAllTemplates instead.
void UIPopup_CharacterSkillLevelUP_ALL::DeclareFields(engine::WidgetFields<UIPopup_CharacterSkillLevelUP_ALL>& f) {
  using W = UIPopup_CharacterSkillLevelUP_ALL;
  f.Field("_txtRequireVis", &W::_txtRequireVis);
  f.Field("_txtHasVis", &W::_txtHasVis);
  f.Field("_btnAllLevelUp", &W::_btnAllLevelUp);
  f.Field("_btnClose", &W::_btnClose);
}

// Both listeners hold a Ref and test it, so a click that arrives after the popup is gone does
// nothing.
engine::Routine UIPopup_CharacterSkillLevelUP_ALL::Start() {
  engine::Ref<UIPopup_CharacterSkillLevelUP_ALL> self(this);
  if (_btnAllLevelUp)
    _btnAllLevelUp->onClick().AddListener([self] {
      if (self) self->OnClickAllLevelUp();
    });
  if (_btnClose)
    _btnClose->onClick().AddListener([self] {
      if (self) UIManager::CloseWindow<UIPopup_CharacterSkillLevelUP_ALL>(false);
    });
  // Nothing is awaited here; the co_return is what makes this body a coroutine that can return a
  // Routine.
  co_return;
}

// The run ends before the hero is dropped, so SendAll cannot resume without its data. The base
// class cleans up last.
void UIPopup_CharacterSkillLevelUP_ALL::OnDestroy() {
  StopRun();
  for (const auto& h : _iconLoads) StopRoutine(h);
  _iconLoads.clear();
  _charData = nullptr;
  Arvelin::UIPopup::OnDestroy();
}

// The hero is optional: without one the plan stays empty and the window is still drawn. The old
// run is stopped before the plan is cleared, because SendAll would otherwise finish later and
// clear the new plan. Cells and totals both read _plan, so they come after it is built.
VORN_OPEN_SHAPE(UIPopup_CharacterSkillLevelUP_ALL, Opt<std::shared_ptr<cCharacterData>>)
void UIPopup_CharacterSkillLevelUP_ALL::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  int index = 0;
  _charData = Extensions::ParseParameter<std::shared_ptr<cCharacterData>>(args_, index, nullptr);
  StopRun();
  _plan.Clear();
  if (_charData) {
    const auto order = PlanningOrder();
    _plan = growth::BuildPlan(order, Tables());
  }
  SetSkillSlots();
  SetTotals();
}

// Ends a run from outside, for a new opening or for destruction. A stopped SendAll does not reach
// its own closing lines, so the handle, the over flag and _run are all settled here. It does no
// harm when no run is active.
void UIPopup_CharacterSkillLevelUP_ALL::StopRun() {
  StopRoutine(_corPacket);
  _corPacket = {};
  // Replies still on their way apply their levels but count for nothing.
  if (_run) _run->over = true;
  _run = nullptr;
}

// Gathers what the planner needs to look up. Owned counts and money are functions, so they are
// read when the planner asks, but the hero's level is copied now. Callers therefore ask for a
// fresh set each time and do not keep one.
growth::PlanTables UIPopup_CharacterSkillLevelUP_ALL::Tables() const {
  growth::PlanTables t;
  t.requireLevel = [](int64_t skill, int64_t level) -> std::optional<int64_t> {
    const auto row = detail::Row(TableManager::skillLevelTable(), skill, level);
    // A level without a table row has no required hero level, which is reported as no value and
    // not as zero.
    if (!row) return std::nullopt;
    return row->REQUIRE_CHARACTER_LEVEL;
  };
  t.upgrade = SkillUpgradeRowOf;
  t.owned = SkillPairHeld;
  t.money = [](eNetCurrencyType c) -> int64_t {
    DataManager* dm = DataManager::inst();
    return dm ? dm->GetCurrencyCount(c) : 0;
  };
  t.heroLevel = _charData ? _charData->Level() : 0;
  return t;
}

// A skill is as locked as the first stance whose columns list it. Index zero, a missing hero and a
// skill that no stance lists all count as locked, so doubt keeps a skill out of reach of taps.
bool UIPopup_CharacterSkillLevelUP_ALL::IsLockedSkill(int64_t skillIndex) const {
  if (skillIndex == 0 || !_charData) return true;
  for (const auto& stance : _charData->StanceDatas()) {
    if (!stance) continue;
    const auto row = detail::Row(TableManager::stanceBasicTable(), stance->TableIndex());
    if (!row) continue;
    for (const int64_t s : StanceSkillColumns(*row))
      if (s == skillIndex) return stance->IsLock();
  }
  return true;
}

growth::PlanSkill UIPopup_CharacterSkillLevelUP_ALL::PlanEntry(const cSkillData& skill) const {
  return growth::PlanSkill{skill.TableIndex(), skill.Level(), IsLockedSkill(skill.TableIndex())};
}

// Lists the hero's skills stance by stance and, within a stance, in column order; this is the
// order BuildPlan receives. Locked skills stay in the list with their flag set, while skills the
// hero has no data for are left out.
std::vector<growth::PlanSkill> UIPopup_CharacterSkillLevelUP_ALL::PlanningOrder() const {
  std::vector<growth::PlanSkill> order;
  if (!_charData) return order;
  for (const auto& stance : _charData->StanceDatas()) {
    const auto row = stance ? detail::Row(TableManager::stanceBasicTable(), stance->TableIndex()) : nullptr;
    if (!row) continue;
    for (const int64_t s : StanceSkillColumns(*row))
      if (const auto skill = _charData->GetSkillData(s)) order.push_back(PlanEntry(*skill));
  }
  return order;
}

// Fills one cell with the skill, the level to show as planned, the tap action and the lock flag,
// in that order. The planned level is the plan's where the plan holds the skill. Needs an
// up-to-date _plan, so call it after the plan changes.
void UIPopup_CharacterSkillLevelUP_ALL::SetupSlot(UISlot_SkillLevelUpAll* slot, const std::shared_ptr<cSkillData>& skill) {
  if (!slot || !skill) return;
  int64_t planned = skill->Level();
  _plan.levels.TryGetValue(skill->TableIndex(), planned);
  engine::Ref<UIPopup_CharacterSkillLevelUP_ALL> self(this);
  UISlot_SkillLevelUpAll::ClickAct onTap = [self](UISlot_SkillLevelUpAll* s, std::shared_ptr<cSkillData> d) {
    if (self) self->OnClickSlot(s, d);
  };
  slot->Setup(engine::AnyList{engine::Any(skill), engine::Any(planned), engine::Any(std::move(onTap)),
                              engine::Any(IsLockedSkill(skill->TableIndex()))});
}

void UIPopup_CharacterSkillLevelUP_ALL::SetSkillSlots() {
  // Loads begun by an earlier drawing are stopped first, as a late one could put an old stance's
  // icon over the new one.
  for (const auto& h : _iconLoads) StopRoutine(h);
  _iconLoads.clear();
  const size_t stances = _charData ? _charData->StanceDatas().size() : 0;
  for (size_t i = 0; i < _imgStance.size(); ++i) {
    Arvelin::UIImage* icon = _imgStance[i].Get();
    Arvelin::UITextTMP* name = i < _txtStanceName.size() ? _txtStanceName[i].Get() : nullptr;
    if (i >= stances) {
      if (icon) icon->gameObject()->SetActive(false);
      if (name) name->gameObject()->SetActive(false);
      break;
    }
    const auto& stance = _charData->StanceDatas()[i];
    if (const auto row = stance ? detail::Row(TableManager::stanceBasicTable(), stance->TableIndex()) : nullptr) {
      if (icon) icon->gameObject()->SetActive(true);
      if (name) {
        name->gameObject()->SetActive(true);
        name->SetText(TableManager::GetLocalizeString(row->STANCE_NAME_STRKEY));
      }
      engine::Ref<Arvelin::UIImage> target(icon);
      _iconLoads.push_back(UIManagerSprites::LoadStanceIcon(row, [target](engine::Sprite* s) {
        if (target) target->SetSprite(s);
      }));
    }
    // The lock image shows unless the stance exists and the hero has unlocked it, so a null stance
    // appears locked.
    if (i < _imgStanceLock.size() && _imgStanceLock[i])
      _imgStanceLock[i]->gameObject()->SetActive(!(stance && _charData->IsUnlockStance(stance->TableIndex())));
  }
  // Stance 0 fills _slotSkills01 and stance 1 fills _slotSkills02; further stances have no cells.
  // Cells beyond the stance's skills are hidden: three skills in four cells leave the last one
  // off.
  for (size_t position = 0; position < 2; ++position) {
    auto& cells = position == 0 ? _slotSkills01 : _slotSkills02;
    if (position >= stances) {
      for (const auto& cell : _slotSkills02)
        if (cell) cell->gameObject()->SetActive(false);
      break;
    }
    const auto& stance = _charData->StanceDatas()[position];
    const auto skills = stance ? _charData->GetSkillDatas(stance->TableIndex()) : std::vector<std::shared_ptr<cSkillData>>{};
    for (size_t j = 0; j < cells.size(); ++j) {
      if (!cells[j]) continue;
      cells[j]->gameObject()->SetActive(j < skills.size());
      if (j < skills.size()) SetupSlot(cells[j].Get(), skills[j]);
    }
  }
  SetSelection();
}

// Marks the cells whose skill is in the plan. The index test keeps a cell without a skill from
// being marked.
void UIPopup_CharacterSkillLevelUP_ALL::SetSelection() {
  for (const auto* cells : {&_slotSkills01, &_slotSkills02})
    for (const auto& cell : *cells)
      if (cell) cell->ActiveSelect(cell->GetSkillIndex() > 0 && _plan.Has(cell->GetSkillIndex()));
}

// Shows the plan's material sums and money against what is held. Materials fill the icons in the
// order of ItemTotals; with six icons a seventh material is not drawn, and icons left over are
// hidden.
void UIPopup_CharacterSkillLevelUP_ALL::SetTotals() {
  const auto totals = _plan.ItemTotals();
  size_t i = 0;
  for (const auto& [key, count] : totals) {
    if (i >= _slotRequireItems.size()) break;
    if (UISlot_ItemIcon* icon = _slotRequireItems[i].Get()) {
      icon->gameObject()->SetActive(true);
      icon->Setup(engine::AnyList{engine::Any(std::make_shared<cItemData>(key, count))});
    }
    ++i;
  }
  for (; i < _slotRequireItems.size(); ++i)
    if (_slotRequireItems[i]) _slotRequireItems[i]->gameObject()->SetActive(false);
  DataManager* dm = DataManager::inst();
  // The slash belongs to the required amount, so the two texts read as one pair: 1234567 appears
  // as "1,234,567 / " before the held amount.
  if (_txtRequireVis) _txtRequireVis->SetText(runtime::Format("{0:###,##0}", {_plan.MoneyTotal(eNetCurrencyType::VIS)}) + " / ");
  if (_txtHasVis)
    _txtHasVis->SetText(runtime::Format("{0:###,##0}", {dm ? dm->GetCurrencyCount(eNetCurrencyType::VIS) : int64_t{0}}));
}

void UIPopup_CharacterSkillLevelUP_ALL::OnClickSlot(UISlot_SkillLevelUpAll* slot, const std::shared_ptr<cSkillData>& skill) {
  // A running plan is the one sent: taps wait for its end.
  if (!skill || !_charData || IsRunning()) return;
  // The lock is looked up again at the tap, not taken from the cell.
  const growth::PlanSkill entry = PlanEntry(*skill);
  if (entry.locked) return;
  // The toggle changes the plan first; the totals, the tapped cell and the selection marks are
  // then redrawn from it.
  growth::TogglePlanned(_plan, entry, Tables());
  SetTotals();
  SetupSlot(slot, skill);
  SetSelection();
}

void UIPopup_CharacterSkillLevelUP_ALL::OnClickAllLevelUp() {
  if (IsRunning()) return;
  _corPacket = StartRoutine(SendAll());
}

engine::Routine UIPopup_CharacterSkillLevelUP_ALL::SendAll() {
  engine::Ref<UIPopup_CharacterSkillLevelUP_ALL> self(this);
  // Waiting a frame lets OnClickAllLevelUp store the handle before this body can clear it. If the
  // empty-plan path ended at once, the later assignment would put back the handle of a finished
  // routine.
  co_await engine::NextFrame{};
  if (!self) co_return;
  if (_plan.levels.Count() == 0 || !_charData) {
    _corPacket = {};
    Utils::OpenMsg("UI_CHARACTER_SKILL_LEVELUP_NULL");
    co_return;
  }
  // The plan as it stood at the tap is the one sent and waited for.
  std::vector<std::pair<int64_t, int64_t>> sending;
  for (const auto& [skill, level] : _plan.levels) sending.emplace_back(skill, level);
  auto run = std::make_shared<Run>();
  _run = run;
  const uint64_t uid = _charData->Uid();
  for (const auto& [skill, level] : sending) {
    // The request carries a 16-bit level, so a planned 32768 would not fit. Such a skill is
    // skipped before it is counted as sent, and the wait below does not expect a reply for it.
    if (level > std::numeric_limits<int16_t>::max()) {
      MyDebug::LogErrorFormat("UIPopup_CharacterSkillLevelUP_ALL : level {0} of skill {1} is out of range", {level, skill});
      continue;
    }
    // Counted before the request goes out, so a reply can never find more results than requests.
    ++run->sent;
    // The handler captures the run and the hero's id but not the popup, so it works after the
    // window is destroyed. A successful reply is applied to the data even when the run is over;
    // only the counting stops.
    NetworkManager::inst().SendSkillLevelUp(
        uid, skill, static_cast<int16_t>(level), [run, uid](std::shared_ptr<NetPacket::C2S::sNetRecv_SkillLevelUpT> reply) {
          if (!reply) return;
          // One handler serves every reply of the run: each names its own skill.
          if (reply->Result != eNetResultType::SUCCESS) {
            MyDebug::LogErrorFormat("RecvPkt_SkillLevelUp ({0}) / _curSkillIndex: {1}",
                                    {EnumNameeNetResultType(reply->Result), reply->SkillIdx});
            if (!run->over) ++run->failure;
            return;
          }
          if (DataManager* dm = DataManager::inst()) dm->RecvPkt_SkillLevelUp(*reply);
          if (!run->over) ++run->success;
          MyDebug::LogNet(runtime::Format(
              "SendPkt_SkillLevelUp (SUCCESS) / _characterData.Uid: {0} | _curSkillIndex: {1} | _targetSkillLv: {2}",
              {uid, reply->SkillIdx, reply->SkillLevel}));
        });
    MyDebug::LogNet(runtime::Format(
        "SendPkt_SkillLevelUp (sent) / _characterData.Uid: {0} | _curSkillIndex: {1} | _targetSkillLv: {2}",
        {uid, skill, level}));
  }
  // Each full round waits twice, with the count checked between the waits. With 40 polls of 100 ms
  // steps the run gives up after about 39 x 200 + 100 = 7900 ms. The popup may be destroyed during
  // either wait, hence a test of self after both.
  int32_t waits = 0;
  while (run->success + run->failure < run->sent) {
    co_await Consts::WAIT_FOR_100_MSEC;
    if (!self) co_return;
    if (++waits >= kWaitPolls) {
      MyDebug::LogError("SendPkt_SkillLevelUpALL Server Response Late");
      break;
    }
    co_await Consts::WAIT_FOR_100_MSEC;
    if (!self) co_return;
  }
  // Closing the run first keeps replies that come after a timeout from changing counters that are
  // about to be read.
  run->over = true;
  _run = nullptr;
  if (run->failure > 0) Utils::OpenMsg("UI_CHARACTER_SKILL_ALL_LEVELUP_FAIL");
  // One event for the hero covers the whole run, sent after the replies have been applied or the
  // wait has ended.
  if (auto* bus = EventManager::inst()) bus->OnSkillUpdateEvent(uid);
  // The plan is emptied before the redraw, so no cell stays marked. The handle is cleared last,
  // which keeps taps blocked until the window shows the new state.
  _plan.Clear();
  SetSkillSlots();
  SetTotals();
  _corPacket = {};
}

// Registers the builder that creates the window's lists. Their sizes come from the template
// values, with 2 stances, 4 cells per row and 6 materials as defaults.
void RegisterSkillLevelUpAllTemplates() {
  RegisterWindowTemplate<UIPopup_CharacterSkillLevelUP_ALL>(
      [](engine::TemplateContext& t, UIPopup_CharacterSkillLevelUP_ALL& p) {
        const int stances = t.Value("stances", 2);
        const int cells = t.Value("cells", 4);
        const int materials = t.Value("materials", 6);
        for (int i = 0; i < stances; ++i) {
          const std::string n = std::to_string(i);
          p._imgStance.push_back(t.Widget<Arvelin::UIImage>("_imgStance/" + n));
          p._imgStanceLock.push_back(t.Widget<Arvelin::UIImage>("_imgStanceLock/" + n));
          p._txtStanceName.push_back(t.Widget<Arvelin::UITextTMP>("_txtStanceName/" + n));
        }
        for (int i = 0; i < cells; ++i) {
          const std::string n = std::to_string(i);
          auto* a = t.Widget<UISlot_SkillLevelUpAll>("_slotSkills01/" + n);
          // Cells stand 110 apart and are 100 wide, leaving a gap of 10: cell 0 is at x = -400 and
          // cell 3 at -70. The second stance's row sits 150 lower.
          growth_ui::Place(a->_btnClick.Get(), {-400.0f + 110.0f * static_cast<float>(i), 150.0f}, {100.0f, 100.0f});
          p._slotSkills01.push_back(a);
          auto* b = t.Widget<UISlot_SkillLevelUpAll>("_slotSkills02/" + n);
          growth_ui::Place(b->_btnClick.Get(), {-400.0f + 110.0f * static_cast<float>(i), 0.0f}, {100.0f, 100.0f});
          p._slotSkills02.push_back(b);
        }
        auto* original = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_ItemIcon"));
        // Without the icon asset the loop does not run and the material list stays empty, which
        // SetTotals copes with by checking the list's size.
        for (int i = 0; original && i < materials; ++i) {
          engine::GameObject* icon = engine::GameObject::Instantiate(original, t.Child("_slotRequireItems")->transform());
          icon->SetName(std::to_string(i));
          p._slotRequireItems.push_back(icon->GetComponent<UISlot_ItemIcon>());
        }
        growth_ui::Place(p._btnAllLevelUp.Get(), {200.0f, -250.0f}, {160.0f, 60.0f});
        growth_ui::Place(p._btnClose.Get(), {400.0f, 350.0f}, {60.0f, 60.0f});
      });
}

}  // namespace VORN
