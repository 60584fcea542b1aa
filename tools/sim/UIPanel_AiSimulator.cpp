/*
 * Runs the AI simulator's window: a hero list for each side that opens and closes, entries for the
 * heroes standing in the slots, and a start button. A click on a list row asks the simulator to
 * create that hero, and an entry's remove button asks it to take the hero away; the entries
 * themselves are shown and hidden through SetupCharacterInfo and RemoveCharacterInfo. The template
 * code gives each entry its parts, team and slot number. Slots count from 0 in the window's arrays
 * and from 1 in the number an entry sends.
 */
#include "tools/sim/UIPanel_AiSimulator.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/ExtensionsUI.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tools/sim/AiSimulatorMain.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"

namespace VORN::Tool {

VORN_REGISTER_TYPE(UIEntry_AiSimulator_CharacterInfo)
VORN_REGISTER_TYPE(UISlot_AiSimulator_CharacterName)
VORN_REGISTER_TYPE(UIPanel_AiSimulator)
VORN_OPEN_SHAPE(UIPanel_AiSimulator, Args<>)

using AiArenaLib::eTeamSideType;

namespace {

// Switches the object only when its state differs, and accepts a null part, so callers need not
// check for missing widgets.
void ShowAiPart(engine::Component* c, bool show) {
  if (c && c->gameObject()->activeSelf() != show) c->gameObject()->SetActive(show);
}
// Reads the object's own switch, not whether a parent hides it. A missing part counts as hidden.
bool AiPartShown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }

void OnAiClick(Arvelin::UIButton* button, std::function<void()> action) {
  if (button) Arvelin::Extensions::SetEvent(button, std::move(action));
}

// False without arguments, with too few of them, or when the value cannot be read as V. A list of
// two values has no position 2, so asking for it gives false.
template <class V>
bool AiArg(const engine::AnyArgs& args, size_t i, V& out) {
  return args && args->size() > i && (*args)[i].TryGet(out);
}

// The character's localised name, or none without its record.
std::optional<std::string> CharacterName(int64_t index) {
  const auto r = detail::Row(TableManager::characterBasicTable(), tbl::cCharacterBasicTable_Key(index));
  // No record is kept apart from an empty text: callers hide the widget only in the first case.
  if (!r) return std::nullopt;
  return TableManager::GetLocalizeString(r->CHARACTER_NAME_STRKEY.view());
}

}  // namespace

// --- A slot's entry ----------------------------------------------------------

void UIEntry_AiSimulator_CharacterInfo::DeclareFields(engine::WidgetFields<UIEntry_AiSimulator_CharacterInfo>& f) {
  f.Field("_txtCharacterName", &UIEntry_AiSimulator_CharacterInfo::_txtCharacterName);
  f.Field("_btnRemove", &UIEntry_AiSimulator_CharacterInfo::_btnRemove);
}

// Expects the character index as the first argument; without it the entry stays as it was.
void UIEntry_AiSimulator_CharacterInfo::Setup(const engine::AnyArgs& args_) {
  int64_t index = 0;
  if (!AiArg(args_, 0, index)) return;
  _characterIndex = index;
  const auto name = CharacterName(index);
  if (!name) {
    // This method only hides. SetupCharacterInfo switches the entry on before calling it, so an
    // unknown hero turns it off again.
    ShowAiPart(this, false);
    return;
  }
  if (_txtCharacterName) _txtCharacterName->SetText(*name);
}

engine::Routine UIEntry_AiSimulator_CharacterInfo::Start() {
  co_await Arvelin::UIEntry::Start();
  engine::Ref<UIEntry_AiSimulator_CharacterInfo> self(this);
  OnAiClick(_btnRemove.Get(), [self] {
    if (!self) return;
    // Team and slot are read at the click, not when the handler is made, so the values in force
    // then are sent.
    if (AiSimulatorMain* sim = AiSimulatorMain::inst()) sim->RemoveCharacter(self->_team, self->_slot);
  });
}

// --- A row of the hero lists -----------------------------------------------

void UISlot_AiSimulator_CharacterName::DeclareFields(engine::WidgetFields<UISlot_AiSimulator_CharacterName>& f) {
  f.Field("_btnSelect", &UISlot_AiSimulator_CharacterName::_btnSelect);
  f.Field("_btnSelect/_txtCharacterName", &UISlot_AiSimulator_CharacterName::_txtCharacterName);
}

void UISlot_AiSimulator_CharacterName::Setup(const engine::AnyArgs& args_) {
  eTeamSideType team = eTeamSideType::Home;
  int64_t index = 0;
  // Both values are read into locals first, so a faulty argument list cannot leave the row with a
  // new team and an old index.
  if (!AiArg(args_, 0, team) || !AiArg(args_, 1, index)) return;
  _team = team;
  _characterIndex = index;
  const auto name = CharacterName(index);
  // Shows as well as hides, because a row can be set up again with another hero after one that had
  // no record.
  ShowAiPart(this, name.has_value());
  if (name && _txtCharacterName) _txtCharacterName->SetText(*name);
}

engine::Routine UISlot_AiSimulator_CharacterName::Start() {
  co_await Arvelin::UISlot::Start();
  engine::Ref<UISlot_AiSimulator_CharacterName> self(this);
  // The handler is attached once and reads the row's fields at the click, so a row that was
  // refilled creates the hero it shows now.
  OnAiClick(_btnSelect.Get(), [self] {
    if (!self) return;
    if (AiSimulatorMain* sim = AiSimulatorMain::inst())
      self->StartRoutine(sim->CreateCharacter(self->_team, self->_characterIndex, AiSimulatorMain::kListLevel, 0));
  });
}

// --- The window --------------------------------------------------------------

void UIPanel_AiSimulator::DeclareFields(engine::WidgetFields<UIPanel_AiSimulator>& f) {
  using P = UIPanel_AiSimulator;
  f.Field("_btnLeftCharacterList", &P::_btnLeftCharacterList);
  f.Field("_btnRightCharacterList", &P::_btnRightCharacterList);
  f.Field("_btnStart", &P::_btnStart);
  // The row type is given by name and must match the slot type registered in
  // RegisterAiSimulatorTemplates.
  LoopListField(f, "_leftCharacterScroll", &P::_leftCharacterScroll, {"UISlot_AiSimulator_CharacterName"});
  LoopListField(f, "_rightCharacterScroll", &P::_rightCharacterScroll, {"UISlot_AiSimulator_CharacterName"});
  f.Field("_leftCharacterInfos", &P::_leftCharacterInfos);
  f.Field("_rightCharacterInfos", &P::_rightCharacterInfos);
}

void UIPanel_AiSimulator::Init(engine::AnyArgs args_) {
  Arvelin::UIPanel::Init(std::move(args_));
  // Filled once and kept for later openings. Repeated indexes are skipped and the table order
  // stays: 3, 5, 3 becomes 3, 5.
  if (_characterIndexs.empty())
    detail::ForEachRow(TableManager::characterBasicTable(), [&](const auto& r) {
      if (std::find(_characterIndexs.begin(), _characterIndexs.end(), r->CHARACTER_INDEX) == _characterIndexs.end())
        _characterIndexs.push_back(r->CHARACTER_INDEX);
    });
  ShowAiPart(_leftCharacterScroll.Get(), false);
  ShowAiPart(_rightCharacterScroll.Get(), false);
  // One index runs over both sides, which relies on the two arrays having the same length.
  for (size_t i = 0; i < _leftCharacterInfos.size(); ++i) {
    ShowAiPart(_leftCharacterInfos[i].Get(), false);
    ShowAiPart(_rightCharacterInfos[i].Get(), false);
  }
}

engine::Routine UIPanel_AiSimulator::Start() {
  co_await Arvelin::UIPanel::Start();
  engine::Ref<UIPanel_AiSimulator> self(this);
  OnAiClick(_btnLeftCharacterList.Get(), [self] {
    if (self) self->ToggleList(eTeamSideType::Home);
  });
  OnAiClick(_btnRightCharacterList.Get(), [self] {
    if (self) self->ToggleList(eTeamSideType::Away);
  });
  // Captures nothing, since starting needs only the simulator and not this window.
  OnAiClick(_btnStart.Get(), [] {
    if (AiSimulatorMain* sim = AiSimulatorMain::inst()) sim->OnStart();
  });
}

// Home uses the left list and Away the right one; each opens and closes without touching the
// other.
void UIPanel_AiSimulator::ToggleList(eTeamSideType team) {
  UILoopScrollRect* list = (team == eTeamSideType::Home ? _leftCharacterScroll : _rightCharacterScroll).Get();
  if (!list) return;
  const bool show = !AiPartShown(list);
  ShowAiPart(list, show);
  // Rows are built only on opening, so closing costs nothing more.
  if (!show) return;
  std::vector<engine::AnyList> rows;
  rows.reserve(_characterIndexs.size());
  // The order, team and then index, is the one the row's Setup reads. For Home with characters 11
  // and 12 the rows are {Home, 11} and {Home, 12}.
  for (const int64_t index : _characterIndexs) rows.push_back(engine::AnyList{engine::Any(team), engine::Any(index)});
  list->RefreshItemSetupArguments(rows);
}

void UIPanel_AiSimulator::SetupCharacterInfo(eTeamSideType teamTag, int32_t slot, int64_t tableIndex) {
  // The enum may hold values other than the two sides, and those have no list or entries here.
  if (teamTag != eTeamSideType::Home && teamTag != eTeamSideType::Away) return;
  const bool home = teamTag == eTeamSideType::Home;
  // Comes before the slot check, so the side's list closes even when the slot turns out to be
  // invalid.
  ShowAiPart((home ? _leftCharacterScroll : _rightCharacterScroll).Get(), false);
  auto& infos = home ? _leftCharacterInfos : _rightCharacterInfos;
  // The slot counts from 0: slot 2 is the third entry, whose own _slot is 3.
  if (slot < 0 || slot >= kSlots || !infos[static_cast<size_t>(slot)]) return;
  UIEntry_AiSimulator_CharacterInfo* entry = infos[static_cast<size_t>(slot)].Get();
  ShowAiPart(entry, true);
  entry->Setup(engine::AnyList{engine::Any(tableIndex)});
}

// The entry is only hidden; its index and name stay until the next Setup overwrites them.
void UIPanel_AiSimulator::RemoveCharacterInfo(eTeamSideType teamTag, int32_t slot) {
  auto& infos = teamTag == eTeamSideType::Home ? _leftCharacterInfos : _rightCharacterInfos;
  if (slot >= 0 && slot < kSlots) ShowAiPart(infos[static_cast<size_t>(slot)].Get(), false);
}

// --- Templates ---------------------------------------------------------------

namespace {

// Binds an entry's fields under the entry's own object. The window declares the entries only as
// wholes, so without this their name text and remove button would stay unbound.
template <class W>
void BindAiOwnParts(W& widget) {
  engine::TemplateContext sub(std::string(W::StaticType().name), *widget.gameObject());
  engine::WidgetFields<W> fields;
  W::DeclareFields(fields);
  fields.Bind(sub, widget);
}

}  // namespace

void RegisterAiSimulatorTemplates() {
  engine::Templates::RegisterDefault<UISlot_AiSimulator_CharacterName>();
  RegisterWindowTemplate<UIPanel_AiSimulator>([](engine::TemplateContext&, UIPanel_AiSimulator& w) {
    // Each entry knows its team and its slot number counted from 1.
    for (auto [team, infos] : {std::pair{eTeamSideType::Home, &w._leftCharacterInfos},
                               std::pair{eTeamSideType::Away, &w._rightCharacterInfos}})
      for (size_t i = 0; i < infos->size(); ++i) {
        UIEntry_AiSimulator_CharacterInfo* entry = (*infos)[i].Get();
        // A missing entry is passed over here; MissingAiSimulatorParts is where it gets reported.
        if (!entry) continue;
        BindAiOwnParts(*entry);
        entry->_team = team;
        entry->_slot = static_cast<int32_t>(i) + 1;
      }
    LayOutPartsOnGrid(w.transform());
  });
}

// Lists the window's unbound parts and then those inside each entry, as paths counted from 0: a
// second left entry without its button gives "_leftCharacterInfos/1/_btnRemove". An empty result
// means that every declared part was found.
std::vector<std::string> MissingAiSimulatorParts(const UIPanel_AiSimulator& w) {
  engine::WidgetFields<UIPanel_AiSimulator> fields;
  UIPanel_AiSimulator::DeclareFields(fields);
  std::vector<std::string> out = fields.Missing(w);
  for (auto [name, infos] : {std::pair{"_leftCharacterInfos/", &w._leftCharacterInfos},
                             std::pair{"_rightCharacterInfos/", &w._rightCharacterInfos}})
    for (size_t i = 0; i < infos->size(); ++i) {
      const auto* entry = (*infos)[i].Get();
      const std::string at = name + std::to_string(i);
      if (!entry) {
        // A missing entry is named once, and its inner parts are not looked for.
        out.push_back(at);
        continue;
      }
      engine::WidgetFields<UIEntry_AiSimulator_CharacterInfo> own;
      UIEntry_AiSimulator_CharacterInfo::DeclareFields(own);
      for (const std::string& m : own.Missing(*entry)) out.push_back(at + "/" + m);
    }
  return out;
}

}  // namespace VORN::Tool
