/*
 * Drives the talk quest as a state machine polled once per look: Step reads phase, looks up
 * windows and pawns afresh and makes at most one press before returning. An unmet condition
 * returns false with phase unchanged, so the same case runs again on the next look, and waited
 * names what is still missing. Presses on the talk box go through TapBox, which spaces them by
 * pressedAt; the tracker row and the reward button use Tapped directly.
 */
#include "apps/vorn-client/QuestPresses.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "pawns/core/BasePawn.h"
#include "state/DataManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPanel_LoadingMain.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/quest/UIEntry_RunMainSubMenuQuest.h"
#include "ui/screens/quest/UIPanel_QuestComplete.h"
#include "ui/screens/quest/UIPanel_QuestTalkBox.h"
#include "world/zone/ZoneWorld.h"

namespace vorn::client {

namespace {

template <class T>
T* OpenQuestWindow() {
  // Null stands for a window that is not open, so callers need a single test.
  return VORN::UIManager::HasOpenWindow<T>() ? VORN::UIManager::GetWindow<T>() : nullptr;
}

// The field of `map` standing with its portals built and no loading window.
VORN::ZoneWorld* SettledOn(int64_t map) {
  VORN::DataManager* dm = VORN::DataManager::inst();
  VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
  if (!dm || dm->curMapIndex() != map || !FieldSettled() || !zone ||
      VORN::UIManager::HasOpenWindow<VORN::UIPanel_LoadingMain>())
    return nullptr;
  // Equal counts mean the portals are built: 2 colliders for 3 listed portals still gives null,
  // while a map without portals passes at 0 and 0.
  return zone->PortalColliders().size() == zone->MapPortalInfos().size() ? zone : nullptr;
}

}  // namespace

VORN::UIPanel_QuestTalkBox* QuestTalkPresses::TalkBox() { return OpenQuestWindow<VORN::UIPanel_QuestTalkBox>(); }

bool QuestTalkPresses::TapBox(engine::Component* widget, double now) {
  // A few frames past the box's delay: its clock and ours step apart by a frame.
  constexpr double kBoxTakes = VORN::UIPanel_QuestTalkBox::kNextDelay + 0.1;
  // A negative pressedAt means there is no earlier press to wait out.
  if (pressedAt >= 0 && now < pressedAt + kBoxTakes) return false;
  VORN::UIPanel_QuestTalkBox* box = TalkBox();
  // Read before the press, which may replace the text. It is stored only once a tap counts, so a
  // refused tap leaves the comparison with the last counted press intact.
  const std::string page = box && box->_txtText ? box->_txtText->text() : std::string();
  if (page != pageAtPress_) pressedOn = nullptr;
  if (!Tapped(widget, now)) return false;
  pageAtPress_ = page;
  return true;
}

bool QuestTalkPresses::Step(double now) {
  VORN::DataManager* dm = VORN::DataManager::inst();
  VORN::WorldManager* wm = VORN::WorldManager::inst();
  const auto quest = dm ? dm->QuestDatas().GetQuestData(kTalkQuest) : nullptr;
  // Only changes are kept: looks that see DOING, DOING, COMPLETE leave two entries. This runs
  // ahead of the switch, so the look that ends the road has already recorded the final state.
  if (quest && (states.empty() || states.back() != quest->State())) states.push_back(quest->State());
  switch (phase) {
    case 0: {  // standing on the field with the quest in play: its tracker row
      waited = "the field and the tracker's row of the talk quest";
      VORN::ZoneWorld* zone = SettledOn(kMap);
      auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
      if (!zone || !zone->GetLeaderPawn() || !zone->GetNPCPawn(kWardenSpawn) || !hud || !hud->_entryQuest ||
          !quest || quest->State() != State::QUEST_DOING)
        return false;
      auto* row = hud->_entryQuest->GetUIScrollItem(quest);
      if (row && Tapped(row->_btnSlot.Get(), now)) Next(now);
      return false;
    }
    case 1: {  // the walk, then the warden's talk on arrival
      waited = "the warden's talk";
      // Keeps the last kind other than None, so a trigger that is back at None when the box opens
      // does not erase how the leader walked.
      if (wm && wm->IsAutoMoveTrigger() != Kind::None) walkKind = wm->IsAutoMoveTrigger();
      auto* box = TalkBox();
      if (!box) return false;
      VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
      VORN::BasePawn* warden = zone ? zone->GetNPCPawn(kWardenSpawn) : nullptr;
      VORN::BasePawn* leader = zone ? zone->GetLeaderPawn() : nullptr;
      if (warden && leader) {
        const engine::Vector3 a = warden->transform()->position(), b = leader->transform()->position();
        // Distance on the ground plane, height left out: 3 along x and 4 along z give 5. It stays
        // -1 if either pawn is missing at this look.
        wardenDistanceAtTalk = std::hypot(a.x - b.x, a.z - b.z);
      }
      if (box->_txtNPCName) speaker = box->_txtNPCName->text();
      pressedAt = now;  // a press as the box opens is one the box ignores
      Next(now);
      return false;
    }
    case 2: {  // its first page: Next
      waited = "the talk's first page";
      auto* box = TalkBox();
      if (!box) return false;
      const std::string before = box->_txtText ? box->_txtText->text() : std::string();
      if (TapBox(box->_btnNext.Get(), now)) {
        pages.push_back(before);
        Next(now);
      }
      return false;
    }
    case 3: {  // the question: the third option
      waited = "the talk's question";
      auto* box = TalkBox();
      if (!box || !box->_btnQuestions[2] || !box->_btnQuestions[2]->gameObject()->activeInHierarchy()) return false;
      // Taken again at each look until the press counts, so the value kept is from the look that
      // pressed: the other two options showing and Next hidden.
      optionsOffered = box->_btnQuestions[0]->gameObject()->activeInHierarchy() &&
                       box->_btnQuestions[1]->gameObject()->activeInHierarchy() &&
                       !box->_btnNext->gameObject()->activeInHierarchy();
      const std::string before = box->_txtText ? box->_txtText->text() : std::string();
      if (TapBox(box->_btnQuestions[2].Get(), now)) {
        pages.push_back(before);
        Next(now);
      }
      return false;
    }
    case 4: {  // the answer page, then the last page: Next until the talk ends
      waited = "the talk's end";
      auto* box = TalkBox();
      if (!box) {
        Next(now);
        return false;
      }
      const std::string before = box->_txtText ? box->_txtText->text() : std::string();
      // A press does not advance the phase here, as several pages share this button; only the
      // box's closing does.
      if (TapBox(box->_btnNext.Get(), now)) pages.push_back(before);
      return false;
    }
    case 5: {  // the talk earned the reward: claim it
      auto* board = OpenQuestWindow<VORN::UIPanel_QuestComplete>();
      waited = "the completion board";
      if (!board || !board->_Btn_QuestReward) return false;
      if (Tapped(board->_Btn_QuestReward.Get(), now)) Next(now);
      return false;
    }
    case 6:
      waited = "the talk quest cleared";
      // The quest's own state decides the end, not the board's closing.
      if (!quest || quest->State() != State::QUEST_COMPLETE) return false;
      Next(now);
      return true;
    default: return true;
  }
}

}  // namespace vorn::client
