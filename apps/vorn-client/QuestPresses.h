#pragma once
// A player's talk quest from the field: the quest tracker's row walks the
// leader to the NPC the quest asks to talk to (the field's auto-move), whose
// talk opens on arrival; the player pages it, answers its question, pages
// to its end and claims the reward the talk earns on the completion board.
// What the screens showed on the way is kept for the caller to judge.
#include <cstdint>
#include <string>
#include <vector>

#include "apps/vorn-client/PressPhases.h"
#include "state/models/cQuestDatas.h"
#include "world/manager/WorldManager.h"

namespace VORN {
class UIPanel_QuestTalkBox;
}

namespace vorn::client {

// The talk quest's road: the tracker's row of quest 7301 walks the leader to
// the warden (NPC 710 at spawn 30101) on map 300, whose talk opens on
// arrival; the player pages it, answers its question with the third option,
// pages to its end and claims the reward on the completion board.
struct QuestTalkPresses : PressPhases {
  static constexpr int64_t kTalkQuest = 7301;
  static constexpr int64_t kWardenSpawn = 30101;
  static constexpr int64_t kMap = 300;
  static constexpr int kDone = 7;
  using Kind = VORN::WorldManager::AUTO_MOVE_TYPE;
  using State = VORN::cQuestData::E_QUEST_STATE;
  // What the player saw.
  Kind walkKind = Kind::None;
  float wardenDistanceAtTalk = -1;
  std::vector<std::string> pages;  // the talk box's text at each press
  std::string speaker;
  bool optionsOffered = false;
  std::vector<State> states;

  // One look at the screens; true once the quest is cleared.
  bool Step(double now);

 private:
  static VORN::UIPanel_QuestTalkBox* TalkBox();
  // A press on the talk box once it takes one: its buttons share the box's
  // own delay since its opening or its last press. A new page answered the
  // last press, so its Next is no retry.
  bool TapBox(engine::Component* widget, double now);
  std::string pageAtPress_;
};

}  // namespace vorn::client
