/*
 * Runs two dungeon windows: a popup that asks how to leave, and a cover shown over a cut scene.
 * The popup fills in its two destination names on Open, and each answer sends a request through a
 * manager, closes the popup and tells the opener which way was chosen through _onClickAction. The
 * cover is driven by events: Start subscribes to the skip count and to the boss card triggers,
 * while Open puts the widgets back to their starting state. Both read shared state from
 * DataManager and names from TableManager. The registration function at the end supplies the
 * layout of both windows.
 */
#include "ui/screens/dungeon/DungeonInstanceWindows.h"

#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "ui/screens/dungeon/DungeonWidgets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/BaseUIManager.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/models/cBaronData.h"
#include "state/models/cInstanceDungeonData.h"
#include "tables/TableManager.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "world/manager/WorldManager.h"

namespace VORN {

namespace dungeon_instance_types {
VORN_REGISTER_TYPE(UIPopup_DungeonExit)
VORN_REGISTER_TYPE(UIPanel_DungeonCutScene)
}  // namespace dungeon_instance_types

namespace dungeon_local_DungeonInstanceWindows {



// Gives null both when the table is not available and when it has no row for the index, so callers
// test the result before reading a title.
std::shared_ptr<tbl::cMapBasicTable_Record> MapRecord(int64_t index) {
  std::shared_ptr<tbl::cMapBasicTable_Record> row;
  if (const auto* maps = TableManager::mapBasicTable()) maps->TryGetRecord(tbl::cMapBasicTable_Key(index), row);
  return row;
}

}  // namespace dungeon_local_DungeonInstanceWindows
using namespace dungeon_local_DungeonInstanceWindows;

// --- The exit question ---------------------------------------------------------------

void UIPopup_DungeonExit::DeclareFields(engine::WidgetFields<UIPopup_DungeonExit>& f) {
  using P = UIPopup_DungeonExit;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_txtContents1", &P::_txtContents1);
  f.Field("_txtContents2", &P::_txtContents2);
  f.Field("_btnAnswers", &P::_btnAnswers);
}

// Answer 0 goes to ReturnCity and answer 1 to Leave, so _btnAnswers needs at least two entries
// here. The close button only closes: _onClickAction is not called, and the opener hears nothing.
void UIPopup_DungeonExit::Awake() {
  Arvelin::UIPanel::Awake();
  engine::Ref<UIPopup_DungeonExit> self(this);
  dungeon_ui::Click(_btnClose.Get(), [] { Arvelin::BaseUIManager::CloseWindow(false); });
  dungeon_ui::Click(_btnAnswers[0].Get(), [self] {
    if (self) self->ReturnCity();
  });
  dungeon_ui::Click(_btnAnswers[1].Get(), [self] {
    if (self) self->Leave();
  });
}

VORN_OPEN_SHAPE(UIPopup_DungeonExit, Args<>)
void UIPopup_DungeonExit::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(std::move(args_));
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // Kept in a member because ReturnCity sends this same index later, whichever city name is shown
  // below.
  _cityMapIndex = dm->LastCityMapIndex();
  std::shared_ptr<tbl::cMapBasicTable_Record> city;
  if (dm->BaronData().CurBaronState() == eNetBaronStateType::BARON) {
    // The outlaws' own city.
    if (const auto* maps = TableManager::mapBasicTable())
      city = maps->Find([](const auto& r) {
        // Both conditions must hold, so a map with this city type but another area type is passed
        // over.
        return r && r->CITY_TYPE == eCityType::VAVIREDIZ && r->AREA_TYPE == eNetAreaType::ZONE_CITY;
      });
  } else {
    city = MapRecord(_cityMapIndex);
  }
  if (!city)
    MyDebug::LogError(
        runtime::Format("UIPopup_DungeonExit.Open : Not find mapBasicTable : _cityMapIndex = {0}", {_cityMapIndex}));
  // A missing row writes an empty text instead of keeping the old one, so a popup opened again
  // can't show the name from an earlier opening.
  if (_txtContents1) _txtContents1->SetText(city ? TableManager::GetLocalizeString(city->MAP_TITLE_STRKEY) : "");
  // The second text names the map the player came from. It sits above the second answer, the one
  // that calls Leave.
  const auto previous = MapRecord(dm->preMapIndex());
  if (!previous)
    MyDebug::LogError(
        runtime::Format("UIPopup_DungeonExit.Open : Not find mapBasicTable : preMapIndex = {0}", {dm->preMapIndex()}));
  if (_txtContents2) _txtContents2->SetText(previous ? TableManager::GetLocalizeString(previous->MAP_TITLE_STRKEY) : "");
}

// Does not wait for a reply: the popup closes and the opener is told false as soon as the request
// has been handed over.
void UIPopup_DungeonExit::ReturnCity() {
  // An outlaw still sends the last city: the server picks the destination.
  if (WorldManager* world = WorldManager::inst()) world->SendPkt_ReturnCity(_cityMapIndex);
  // Copied before the close, so the call below does not depend on the window still being there.
  auto done = _onClickAction;
  UIManager::CloseWindow<UIPopup_DungeonExit>(false);
  if (done) done(false);
}

// Unlike ReturnCity, this closes the popup and reports true only once a successful reply has come
// in.
void UIPopup_DungeonExit::Leave() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // Read at the press and captured, so the reply is handled as the kind of leave that was
  // requested even if the current map has changed by then.
  const bool limitZone = dm->curMapAreaType() == eNetAreaType::ZONE_LIMIT;
  engine::Ref<UIPopup_DungeonExit> self(this);
  auto onResult = [self, limitZone](eNetResultType result) {
    if (result != eNetResultType::SUCCESS) {
      // The popup stays so that the player can choose again.
      Utils::OpenErrorMsg(result);
      return;
    }
    if (DataManager* data = DataManager::inst()) data->UserAutoHunting().SetValue(false);
    // The END event belongs to leaving an instance; leaving a limit zone skips it.
    if (!limitZone)
      if (EventManager* bus = EventManager::inst()) bus->OnInstanceChangeStateEvent(eNetInstanceState::END, false);
    // The popup may be gone when the reply arrives. Then there is no callback to run, but the auto
    // hunting and END steps above have still been done.
    auto done = self ? self->_onClickAction : nullptr;
    UIManager::CloseWindow<UIPopup_DungeonExit>(false);
    if (done) done(true);
  };
  if (limitZone)
    dm->SendPkt_MapLimitLeave(std::move(onResult));
  else
    dm->SendPK_InstanceLeave(std::move(onResult));
}

// --- The cut-scene cover -----------------------------------------------------------------

void UIPanel_DungeonCutScene::DeclareFields(engine::WidgetFields<UIPanel_DungeonCutScene>& f) {
  using P = UIPanel_DungeonCutScene;
  f.Field("_btnSkip", &P::_btnSkip);
  f.Field("_txtSkipCount", &P::_txtSkipCount);
  f.Field("_goBossInfo", &P::_goBossInfo);
  f.Field("_txtDungeonName", &P::_txtDungeonName);
  f.Field("_txtBossName", &P::_txtBossName);
}

// Undoes what a vote and a boss card changed during the last showing: the skip button is back, the
// count is hidden and emptied, and the card is off.
VORN_OPEN_SHAPE(UIPanel_DungeonCutScene, Args<>)
void UIPanel_DungeonCutScene::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(std::move(args_));
  dungeon_ui::Show(_goBossInfo.Get(), false);
  dungeon_ui::Show(_btnSkip.Get(), true);
  dungeon_ui::Show(_txtSkipCount.Get(), false);
  if (_txtSkipCount) _txtSkipCount->SetText("");
}

// Deliberately empty: a back request handled here leaves the cover open.
void UIPanel_DungeonCutScene::Back(engine::AnyArgs /*args_*/) {}

// The texts are set before the card is shown, so it never appears with the previous boss's name.
void UIPanel_DungeonCutScene::ShowBossInfo(const std::string& dungeonName, const std::string& bossName) {
  if (_txtDungeonName) _txtDungeonName->SetText(dungeonName);
  if (_txtBossName) _txtBossName->SetText(bossName);
  dungeon_ui::Show(_goBossInfo.Get(), true);
}

// Nothing is awaited, so all listeners are in place after one run. AddTo ties both subscriptions
// to this window's lifetime.
engine::Routine UIPanel_DungeonCutScene::Start() {
  engine::Ref<UIPanel_DungeonCutScene> self(this);
  if (_btnSkip)
    _btnSkip->onClick().AddListener([self] {
      DataManager* dm = DataManager::inst();
      if (!self || !dm) return;
      // The model keeps the one vote per instance.
      if (!dm->InstanceDungeonData().SendPK_InstanceSkipCutscene()) return;
      // Reached only when the vote was accepted; otherwise the button stays and can be pressed
      // again.
      dungeon_ui::Show(self->_btnSkip.Get(), false);
      dungeon_ui::Show(self->_txtSkipCount.Get(), true);
    });
  rx::AddTo(EventManager::OnEventAsObservable<cInstanceCutSceneSkipEvent>(eEventType::INSTANCE_CUT_SCENE_SKIP)
                .Subscribe([self](const std::shared_ptr<cInstanceCutSceneSkipEvent>& e) {
                  // Written even while the text is hidden, so a player who votes later sees the
                  // latest count at once. A skip count of 1 with a maximum of 4 reads "SKIP 1/4".
                  if (self && e && self->_txtSkipCount)
                    self->_txtSkipCount->SetText(runtime::Format("SKIP {0}/{1}", {e->_skipCount, e->_maxCount}));
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cInstanceCutSceneTriggerEvent>(eEventType::INSTANCE_CUT_SCENE_TRIGGER)
                .Subscribe([self](const std::shared_ptr<cInstanceCutSceneTriggerEvent>& e) {
                  if (!self || !e) return;
                  if (e->_trigger == eCutSceneTriggerType::HIDE_BOSS_INFO) {
                    dungeon_ui::Show(self->_goBossInfo.Get(), false);
                    return;
                  }
                  // Hiding was dealt with above and needs no table data; triggers other than these
                  // two are ignored.
                  if (e->_trigger != eCutSceneTriggerType::SHOW_BOSS_INFO) return;
                  DataManager* dm = DataManager::inst();
                  const auto record = dm ? dm->InstanceDungeonData().InstanceTable() : nullptr;
                  // CLEAR_VALUE_01_01 is used as a monster key below, which only fits a
                  // MONSTER_KILL condition. Dungeons with another first condition get no card.
                  if (!record || record->CLEAR_CONDITION_01 != eClearConditionType::MONSTER_KILL) return;
                  std::shared_ptr<tbl::cMonsterBasicTable_Record> boss;
                  const auto* monsters = TableManager::monsterBasicTable();
                  if (!monsters || !monsters->TryGetRecord(tbl::cMonsterBasicTable_Key(record->CLEAR_VALUE_01_01), boss) ||
                      !boss) {
                    MyDebug::LogError(runtime::Format("UIPanel_DungeonCutScene : no monster {0}",
                                                      {record->CLEAR_VALUE_01_01}));
                    return;
                  }
                  self->ShowBossInfo(TableManager::GetLocalizeString(record->TITLE_STRKEY),
                                     TableManager::GetLocalizeString(boss->MONSTER_NAME_STRKEY));
                }),
            this);
  co_return;
}

void RegisterDungeonInstanceWindowTemplates() {
  RegisterWindowTemplate<UIPopup_DungeonExit>([](engine::TemplateContext&, UIPopup_DungeonExit& p) {
    // Each text shares its x with the answer it describes: -150 for the city and ReturnCity, 150
    // for the previous map and Leave. Swapping one pair without the other would mislabel the
    // buttons.
    Place(p._txtContents1.Get(), -150.0f, 60.0f, 260.0f, 40.0f);
    Place(p._txtContents2.Get(), 150.0f, 60.0f, 260.0f, 40.0f);
    Place(p._btnAnswers[0].Get(), -150.0f, -60.0f, 200.0f, 60.0f);
    Place(p._btnAnswers[1].Get(), 150.0f, -60.0f, 200.0f, 60.0f);
    Place(p._btnClose.Get(), 300.0f, 160.0f, 60.0f, 60.0f);
  });
  RegisterWindowTemplate<UIPanel_DungeonCutScene>([](engine::TemplateContext&, UIPanel_DungeonCutScene& p) {
    Place(p._btnSkip.Get(), 560.0f, 320.0f, 120.0f, 50.0f);
    Place(p._txtSkipCount.Get(), 560.0f, 260.0f, 160.0f, 40.0f);
    Place(p._goBossInfo.Get(), 0.0f, -200.0f, 600.0f, 120.0f);
    // The card's texts sit on the card.
    if (p._goBossInfo)
      for (engine::Component* c : std::initializer_list<engine::Component*>{p._txtDungeonName.Get(), p._txtBossName.Get()})
        if (c) c->transform()->SetParent(p._goBossInfo->transform(), false);
  });
}

}  // namespace VORN
