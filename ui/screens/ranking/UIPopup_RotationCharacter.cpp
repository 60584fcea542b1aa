/*
 * Shows the current character rotation in a popup: its period on top and a scroll list with a row
 * per rotation character record. Open reads the rotation from DataManager and hands the record
 * list to the scroll, which passes each record to a row's Setup as its first argument. The row
 * then fills its texts and up to ten hero slots. RegisterRankingScreenTemplates sets the sizes and
 * places of both row and window, and has to run before either is built from its template.
 */
#include "ui/screens/ranking/UIPopup_RotationCharacter.h"

#include <string>
#include <vector>

#include "engine/OpenShape.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/models/cRotationData.h"
#include "tables/TableManager.h"
#include "tables/gen/cRotationBasicTable.h"
#include "tables/gen/cRotationCharacter.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UISlot_CharacterIcon.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/screens/ranking/UIPanel_RankMain.h"

namespace VORN {

namespace ranking_rotation_types {
VORN_REGISTER_TYPE(UIPopup_RotationCharacter)
VORN_REGISTER_TYPE(UISlot_RotationCharacter)
}  // namespace ranking_rotation_types

namespace {

using TM = TableManager;

// The row template, the heroes' holder and the scroll all take this width, so they change
// together. The height of 120 holds a 20 high text line and 96 high hero cards, 116 in all.
constexpr float kRotationRowWidth = 1000.0f;
constexpr float kRotationRowHeight = 120.0f;

void RotationLabel(Arvelin::UITextTMP* label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// A table date shown in local time.
std::string RotationLocalDate(const std::string& text) {
  // The text is read as UTC, so midnight shows as 09:00:00 on a device at UTC+9. A date that does
  // not parse is logged and shown as the table has it, leaving the other date of the period
  // unaffected.
  try {
    return Arvelin::Extensions::ToDateTimeUtc(text).ToLocalTime().ToString("yyyy-MM-dd HH:mm:ss");
  } catch (const std::exception&) {
    MyDebug::LogError("UIPopup_RotationCharacter : bad rotation date " + text);
    return text;
  }
}

}  // namespace

void UISlot_RotationCharacter::DeclareFields(engine::WidgetFields<UISlot_RotationCharacter>& f) {
  f.Field("_charSlots", &UISlot_RotationCharacter::_charSlots);
  f.Field("_txtCharGroup", &UISlot_RotationCharacter::_txtCharGroup);
  f.Field("_txtAbility", &UISlot_RotationCharacter::_txtAbility);
}

void UISlot_RotationCharacter::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<tbl::cRotationCharacter_Record> record;
  // The argument has to hold exactly this shared pointer type, the element type of the list Open
  // passes. Otherwise the row returns early and keeps what it showed before.
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(record) || !record) return;
  RotationLabel(_txtCharGroup.Get(), TM::GetLocalizeString("UI_ROTATION_APPLY_CHARACTER"));
  RotationLabel(_txtAbility.Get(), TM::GetLocalizeString(record->ABILITY_NAME_STRKEY_01) + " " +
                                  std::to_string(record->ABILITY_VALUE_01) + "%");
  const std::array<int64_t, kHeroes> heroes = {
      record->CHARACTER_INDEX_01, record->CHARACTER_INDEX_02, record->CHARACTER_INDEX_03, record->CHARACTER_INDEX_04,
      record->CHARACTER_INDEX_05, record->CHARACTER_INDEX_06, record->CHARACTER_INDEX_07, record->CHARACTER_INDEX_08,
      record->CHARACTER_INDEX_09, record->CHARACTER_INDEX_10};
  for (size_t i = 0; i < kHeroes; ++i) {
    UISlot_CharacterItem* slot = _charSlots[i].Get();
    if (!slot) continue;
    // Set both ways because a row can be set up again with another record. Slots match the columns
    // by position: a 0 in CHARACTER_INDEX_03 hides the third slot, and the fourth still shows
    // CHARACTER_INDEX_04.
    slot->gameObject()->SetActive(heroes[i] != 0);
    if (heroes[i] == 0) continue;
    // A hero to look at, owned or not.
    slot->Setup(engine::AnyList{cCharacterData::Make(0, 1, heroes[i])});
  }
}

void UIPopup_RotationCharacter::DeclareFields(engine::WidgetFields<UIPopup_RotationCharacter>& f) {
  f.Field("_btnClose", &UIPopup_RotationCharacter::_btnClose);
  f.Field("_txtRotationPeriod", &UIPopup_RotationCharacter::_txtRotationPeriod);
  LoopListField(f, "_scroll", &UIPopup_RotationCharacter::_scroll,
                {"UISlot_RotationCharacter", {kRotationRowWidth, 480.0f}});
}

engine::Routine UIPopup_RotationCharacter::Start() {
  if (_btnClose) {
    // Clearing first keeps a single close handler on the button.
    _btnClose->onClick().RemoveAllListeners();
    _btnClose->onClick().AddListener([] { UIManager::CloseWindow<UIPopup_RotationCharacter>(false); });
  }
  co_return;
}

VORN_OPEN_SHAPE(UIPopup_RotationCharacter, Args<>)
void UIPopup_RotationCharacter::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(std::move(args_));
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  const cRotationData& rotation = dm->RotationData();
  // The menu shows its button only while a rotation is current.
  if (rotation.CurRotationBasicList().empty() || !rotation.CurRotationBasicList().front()) {
    MyDebug::LogError("UIPopup_RotationCharacter : no current rotation");
    RotationLabel(_txtRotationPeriod.Get(), "");
    // The empty list is passed on purpose, so that rows of an earlier opening do not stay under a
    // blank period.
    if (_scroll) _scroll->InitItemSetupArguments(std::vector<std::shared_ptr<tbl::cRotationCharacter_Record>>{});
    return;
  }
  // Only the first record gives the period, while the rows come from the separate character list.
  const auto& first = *rotation.CurRotationBasicList().front();
  RotationLabel(_txtRotationPeriod.Get(), TM::GetLocalizeString("UI_ROTATION_CHARACTER_PERIOD",
                                                           {RotationLocalDate(first.ROTATION_START), RotationLocalDate(first.ROTATION_END)}));
  if (_scroll) _scroll->InitItemSetupArguments(rotation.CurRotationCharList());
}

void RegisterRankingScreenTemplates() {
  engine::Templates::RegisterDefault<UISlot_RotationCharacter>(
      [](engine::TemplateContext& t) {
        engine::EnsureRectTransform(&t.root())->SetSizeDelta({kRotationRowWidth, kRotationRowHeight});
        auto* le = t.root().AddComponent<engine::LayoutElement>();
        // The size is given twice: a parent layout group goes by the preferred size, the rect by
        // its size delta.
        le->preferredWidth = kRotationRowWidth;
        le->preferredHeight = kRotationRowHeight;
      },
      [](engine::TemplateContext&, UISlot_RotationCharacter& row) {
        // The group and its bonus along the top, the ten heroes side by side under them.
        if (row._txtCharGroup) PlaceInParent(row._txtCharGroup->transform(), {-300.0f, 48.0f}, {380.0f, 20.0f});
        if (row._txtAbility) PlaceInParent(row._txtAbility->transform(), {200.0f, 48.0f}, {580.0f, 20.0f});
        std::vector<engine::Component*> heroes;
        for (auto& slot : row._charSlots) heroes.push_back(slot.Get());
        // The first hero's parent stands for the holder of all ten. When that parent is the row
        // itself it is skipped, as placing it would move the whole row.
        if (!heroes.empty() && heroes.front()) {
          if (engine::Transform* holder = heroes.front()->transform()->parent(); holder && holder != row.transform())
            PlaceInParent(holder, {0.0f, -10.0f}, {kRotationRowWidth, 96.0f});
        }
        PlaceRowAt(heroes, 0.0f, {96.0f, 96.0f}, 100.0f);
        // A hero's picture and marks lie on its card's button: the tap picks the card.
        LetTapsThroughMarks(row.transform());
      });
  RegisterWindowTemplate<UIPopup_RotationCharacter>([](engine::TemplateContext&, UIPopup_RotationCharacter& w) {
    // The grid goes first, since the placements after it override the positions it gives.
    LayOutPartsOnGrid(w.transform());
    // The rows' list on the screen under the period, whose rows the grid had pushed past its left edge.
    if (w._txtRotationPeriod) PlaceInParent(w._txtRotationPeriod->transform(), {0.0f, 280.0f}, {600.0f, 30.0f});
    if (w._scroll) PlaceInParent(w._scroll->transform(), {0.0f, -30.0f}, {kRotationRowWidth, 480.0f});
    CloseInCorner(w._btnClose.Get());
  });
  RegisterRankMainTemplates();
}

}  // namespace VORN
