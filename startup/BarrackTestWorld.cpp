/*
 * Plays the hall's part by turning barrack events into a small record of the zoomed hero, the
 * placed heroes and the events heard. The three routines and TouchHero first call Subscribe, so
 * whichever runs first starts the listening. State follows the events rather than the calls:
 * TouchHero only raises a zoom-in, and the zoomed index changes when that event is heard. A finish
 * event starts the walk that ends in the main screen, and a back event zooms out or leaves for the
 * title, depending on the zoomed index.
 */
#include "startup/BarrackTestWorld.h"

#include <algorithm>

#include "engine/StepRoutine.h"
#include "net/tcp/NetworkManager.h"
#include "shell/EventManager.h"
#include "shell/GameMode.h"
#include "shell/StartGameMode.h"
#include "startup/UIPanel_BarrackMain.h"
#include "world/manager/WorldSeams.h"
#include "state/cCharacterData.h"
#include "ui/framework/UIManager.h"

namespace VORN {

namespace barrackworld {

// A missing hero is written with uid 0, so cancelling an empty slot 2 reads "CANCEL 2 0".
std::string Describe(const char* what, const std::shared_ptr<cCharacterData>& hero, int32_t slot) {
  return std::string(what) + " " + std::to_string(slot) + " " + std::to_string(hero ? hero->Uid() : 0);
}

void OpenBarrackMainWithTouch() {
  // Touch is switched on before the window opens. Without an EventManager the window still opens.
  if (EventManager* events = EventManager::inst()) events->OnBarrackCharacterTouchActive(true, true);
  UIManager::OpenWindow(&UIPanel_BarrackMain::StaticType(), engine::AnyList{});
}

// Holds no pointer to the world that started it, so it can finish even if that world is destroyed
// during the walk.
engine::Routine WalkThenOpenBarrackMain() {
  const engine::WaitForSeconds walk{BarrackTestWorld::kWalkSeconds};
  co_await walk;
  OpenBarrackMainWithTouch();
}

}  // namespace barrackworld

BarrackTestWorld::BarrackTestWorld() = default;

BarrackTestWorld* BarrackTestWorld::Registered() {
  IGameWorlds* worlds = &GameServices::Worlds();
  // The games' worlds may be this class itself or a wrapper holding it as its barrack, so the
  // direct cast is tried first and the wrapper is unpacked second. A wrapper with no barrack gives
  // null.
  if (auto* hall = dynamic_cast<BarrackTestWorld*>(worlds)) return hall;
  auto* field = dynamic_cast<WorldGameWorlds*>(worlds);
  return field ? dynamic_cast<BarrackTestWorld*>(field->barrack().get()) : nullptr;
}

// The handlers capture a bare this, so they must be cut off before the members they write to are
// destroyed.
BarrackTestWorld::~BarrackTestWorld() { _subscriptions.Dispose(); }

void BarrackTestWorld::Subscribe() {
  EventManager* bus = EventManager::inst();
  // Repeated calls on the same bus do nothing, which keeps each event from being handled twice. A
  // new bus replaces the old subscriptions; with no bus at all, the existing ones are left as they
  // are.
  if (!bus || _bus.Get() == bus) return;
  // Clear drops the old subscriptions but keeps the container usable. Dispose would make it reject
  // the ones added below.
  _subscriptions.Clear();
  _bus = bus;
  _subscriptions.Add(EventManager::OnEventAsObservable<cBarrackCameraZoomIn>(eEventType::BARRACK_CAMERA_ZOOMIN)
                         .Subscribe([this](const std::shared_ptr<cBarrackCameraZoomIn>& e) {
                           if (e) _zoomedIndex = e->_characterIndex;
                         }));
  _subscriptions.Add(EventManager::OnEventAsObservable(eEventType::BARRACK_CAMERA_ZOOMOUT)
                         .Subscribe([this](const EventManager::Record&) { _zoomedIndex = 0; }));
  auto onHero = [this](const char* what, bool place) {
    return [this, what, place](const std::shared_ptr<cBarrackCharacter>& e) {
      // The bounds match the three entries of _placed. An event outside them is neither recorded
      // nor applied.
      if (!e || e->_slot < 0 || e->_slot > 2) return;
      _heard.push_back(barrackworld::Describe(what, e->data, e->_slot));
      auto& slot = _placed[static_cast<size_t>(e->_slot)];
      // Registering overwrites whatever the slot held. Cancelling empties it only if it still
      // holds that same object, so a late cancel for hero A leaves hero B, registered since, in
      // place.
      if (place) {
        slot = e->data;
      } else if (slot == e->data) {
        slot = nullptr;
      }
    };
  };
  _subscriptions.Add(EventManager::OnEventAsObservable<cBarrackCharacter>(eEventType::BARRACK_START_CHAR_REGISTER)
                         .Subscribe(onHero("REGISTER", true)));
  _subscriptions.Add(EventManager::OnEventAsObservable<cBarrackCharacter>(eEventType::BARRACK_START_CHAR_CANCEL)
                         .Subscribe(onHero("CANCEL", false)));
  _subscriptions.Add(EventManager::OnEventAsObservable(eEventType::BARRACK_START_FINISH)
                         .Subscribe([this](const EventManager::Record&) {
                           _heard.emplace_back("FINISH");
                           UIManager::StartCor(barrackworld::WalkThenOpenBarrackMain());
                         }));
  _subscriptions.Add(EventManager::OnEventAsObservable(eEventType::BARRACK_START_UI_BACK)
                         .Subscribe([this](const EventManager::Record&) {
                           _heard.emplace_back("BACK");
                           EventManager* events = EventManager::inst();
                           // While a hero is zoomed, back only asks for the zoom-out. The index
                           // drops to 0 when the ZOOMOUT event is heard, so the next back leaves
                           // the screen.
                           if (_zoomedIndex != 0) {
                             if (events) events->OnBarrackCharacterZoomOut();
                             return;
                           }
                           // Leaving drops the game connection, queues the window's closing and
                           // then starts the title step, which is skipped when there is no
                           // StartGameMode.
                           NetworkManager::inst().Disconnect(eNetServerType::GAME, false);
                           UIManager::CloseWindowQueued(
                               false, UIManager::ResolveWindowType("UIPanel_BarrackStartTeam_New",
                                                                   Arvelin::UIPanel::StaticType()));
                           if (StartGameMode* start = GameMode::startMode()) {
                             start->StartStepSequence(StartGameMode::eStep::Title);
                           }
                         }));
  _subscriptions.Add(EventManager::OnEventAsObservable(eEventType::BARRACK_CHARACTER_DESTROY)
                         .Subscribe([this](const EventManager::Record&) {
                           _heard.emplace_back("DESTROY");
                           // Only the placements and the zoom are reset. The lined-up heroes and
                           // the record of heard events stay.
                           _placed = {};
                           _zoomedIndex = 0;
                         }));
}

engine::Routine BarrackTestWorld::OpenBarrackHall() {
  Subscribe();
  return {};
}

engine::Routine BarrackTestWorld::MakeDressRoomCharacter(std::string, std::string, std::string, int64_t characterIndex,
                                                         int32_t) {
  Subscribe();
  // Only the index is used, and a repeated one is ignored: making 5, 7 and 5 again leaves a
  // StartCharacterCount of 2.
  if (std::find(_startHeroes.begin(), _startHeroes.end(), characterIndex) == _startHeroes.end()) {
    _startHeroes.push_back(characterIndex);
  }
  return {};
}

engine::Routine BarrackTestWorld::MakeBarrackHallTeamChar() {
  Subscribe();
  return {};
}

bool BarrackTestWorld::TouchHero(int64_t characterIndex) {
  Subscribe();
  EventManager* events = EventManager::inst();
  if (!events || std::find(_startHeroes.begin(), _startHeroes.end(), characterIndex) == _startHeroes.end()) {
    return false;
  }
  // The zoomed index is not set here; the subscription made above does that when it hears the
  // event.
  events->OnBarrackCharacterZoomIn(1, characterIndex);
  return true;
}

}  // namespace VORN
