/*
 * Drives the client through an ordered list of stages, one look per call to Step. Stages builds
 * the list; each entry is a function that returns true once reached, and most entries play a
 * Chain, which puts the back key between press sequences. The sequence objects live as long as the
 * road, so a later stage can read what an earlier one saw, as the tutorial check reads the growth.
 * DayRoad holds the current index and its start time, reports through the callback and stops for
 * good at the first overrun. Refusals and lost answers reach only the sequences the current stage
 * names.
 */
#include "apps/vorn-client/DayRoad.h"

#include <cstdio>
#include <initializer_list>

#include "apps/vorn-client/ArenaPresses.h"
#include "apps/vorn-client/ChatPresses.h"
#include "apps/vorn-client/DungeonPresses.h"
#include "apps/vorn-client/GuildPresses.h"
#include "apps/vorn-client/HeroGrowthPresses.h"
#include "apps/vorn-client/ItemPresses.h"
#include "apps/vorn-client/MailPresses.h"
#include "apps/vorn-client/MarketPresses.h"
#include "apps/vorn-client/OptionsPresses.h"
#include "apps/vorn-client/PressPhases.h"
#include "apps/vorn-client/QuestPresses.h"
#include "apps/vorn-client/ShopPresses.h"
#include "engine/Input.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/arena/UIPanel_PvPLobby.h"
#include "ui/tutorial/TutorialProgress.h"

namespace vorn::client {

namespace {

// The windows the back key goes through, the last on top.
std::string OpenWindows() {
  // Joined with commas in the order the manager gives; a null type or a type without a name shows
  // as "?", and no open window gives an empty string.
  std::string names;
  for (const auto* type : VORN::UIManager::OpenedWindowTypes())
    names += std::string(names.empty() ? "" : ", ") + (type && type->name ? type->name : "?");
  return names;
}

// The back key on each window on top until the field's screen is the last.
bool BackToField(PressPhases& presses, double now) {
  // Written anew on every call, before the outcome is known, so a timeout names the windows still
  // open on its last frame.
  presses.waited = "the field again by the back key (open: " + OpenWindows() + ")";
  const auto* top = VORN::UIManager::GetLastWindowType();
  // With the field's screen on top no key is pressed: what is left is waiting for the field to
  // settle, and a back key here would act on the field's own screen.
  if (VORN::UIManager::IsRunMain(top)) return FieldSettled();
  presses.BackKey(now, top);
  // False even when the key was taken: the window's closing is only believed when a later call
  // finds the field's screen on top.
  return false;
}

// A fresh back key sequence that already has the day's pace. Chain replaces its sequence after
// each part, and a plain PressPhases put there would lose the pace.
PressPhases DayPaced() {
  PressPhases presses;
  presses.PaceOfTheDay();
  return presses;
}

// Sequences played one after another, each from the field, the back key
// between them: true once the last is through and the field is back.
class Chain {
 public:
  using Part = std::function<bool(double now, std::string& why)>;
  // Parts play in the order they are added, so all of them go in before the first Step. Adding one
  // from inside a running part could move the vector's storage under the function being called.
  void Add(Part part) { parts_.push_back(std::move(part)); }
  bool Step(double now, std::string& why) {
    // A finished part hands over within the same call, so the next part gets its first look at the
    // same `now`. A part that is done at once, such as one skipped after a refusal, therefore
    // costs no frame. Once at_ reaches the end, further calls return true and leave `why`
    // untouched.
    while (at_ < parts_.size()) {
      if (!parts_[at_](now, why)) return false;
      ++at_;
      // Each part starts with a new back key sequence and closed_ cleared; otherwise the second
      // Back in a chain would return true from the first one's result without closing a window.
      back_ = DayPaced();
      closed_ = false;
    }
    return true;
  }
  // The back key until the field; true once it stands.
  bool Back(double now, std::string& why) {
    // Latched: after the field has stood once, repeated calls within the same part press nothing
    // more.
    if (!closed_) closed_ = BackToField(back_, now);
    why = back_.waited;
    return closed_;
  }

 private:
  std::vector<Part> parts_;
  size_t at_ = 0;
  PressPhases back_ = DayPaced();
  bool closed_ = false;
};

// The day's family: the leading knight, his sword and the bag's stacks.
constexpr uint64_t kKnight = 7000001;
// Items are handed to their presses as an id together with its row, so an id and its row have to
// be changed as a pair. The weapon stones go to the refine by id alone.
constexpr uint64_t kSword = 8000001, kCharms = 8000006, kMoreCharms = 8000007, kWeaponStones = 8000008;
constexpr int64_t kSwordRow = 1101, kCharmsRow = 2201, kMoreCharmsRow = 2202;
// The town the arena's replays start from.
constexpr int64_t kTown = 400;

}  // namespace

// The stage list and all the state its functions work on. Those functions capture `this`, so the
// object must stay where it was built; DayRoad keeps it behind a unique_ptr, and it must not be
// copied or moved.
struct DayRoad::Stages {
  struct Stage {
    const char* name;
    double limit;  // seconds from the last stage
    // True once reached; `why` says what it waits for, `detail` what it showed.
    std::function<bool(double now, std::string& why, std::string& detail)> step;
    // The sequences whose requests a server may refuse on this stage.
    std::vector<PressPhases*> refusable = {};
    // Those that press again when a lost game connection took their answer.
    std::vector<PressPhases*> resumable = {};
  };
  std::vector<Stage> list;
  // Index of the stage under way; equal to the list's size once the day is through, so it has to
  // be checked with done() before it indexes the list.
  size_t at = 0;
  // When the current stage's limit began to count. Negative means Step has not run yet, and the
  // first Step sets it.
  double since = -1;
  // The growth; the knight's pick before his promotion opens its tutorial.
  HeroGrowthPresses growth{{.promotionTutorial = true}};
  // The knight's new stance taken up on the field.
  StanceChangePresses stance{40};
  // The back key of the hero growth stage, which is not a Chain; the chains each have their own.
  PressPhases back;
  // The bag: the sword refined once in the bag, then worn, then two stacks broken.
  RefinePresses refine{kSword, kSwordRow, kWeaponStones};
  EquipPresses equip{kKnight, kSword, kSwordRow};
  DecomposePresses decompose{kCharms, kCharmsRow, kMoreCharms, kMoreCharmsRow};
  Chain bag;
  // The quest: the tracker's walk to the warden, the talk, the reward.
  QuestTalkPresses quest;
  Chain questRoad;
  // The dungeon: a party made on its screen, entered, cleared, a reward box
  // taken, and the summary's exit back to the field.
  DungeonPresses dungeon{{.leaveByExit = true}};
  Chain dungeonRoad;
  // The cash shop: one product bought, the locker claimed, the shop closed.
  CashShopPresses shop;
  Chain shopRoad;
  // The market: one listing bought, the bought stack listed again, the
  // trade history read, the market closed.
  MarketPresses market;
  MarketSellPresses marketSell{{.material = 2201, .stack = 8009101, .listing = 9202, .historyRows = 2}};
  Chain marketRoad;
  // The mailbox: the waiting letter read, the mailbox closed.
  MailReadPresses mail;
  MailClaimPresses mailClaim;
  Chain mailRoad;
  // The guild: the open guild joined from the list, a donation, the
  // members page, the lobby closed.
  GuildJoinPresses guild;
  GuildLobbyPresses guildLobby;
  // A line to the new guild's channel, echoed by the hub.
  GuildChatPresses guildChat{"Evening, Lantern."};
  Chain guildRoad;
  // The arena: the dungeon's party left, the jump to the town, the lobby's standing, ranking and
  // reports, the last battle replayed to its result, the lobby closed.
  PartyLeavePresses leaveParty;
  TownJumpPresses town{kTown};
  ArenaLobbyPresses arena;
  ArenaReplayPresses replay;
  Chain arenaRoad;
  // The options: the master volume by a touch, then the sign-out.
  OptionsPresses options;

  Stages() {
    // Each sequence gets the day's pace here, before its first step. A sequence added as a member
    // must be added to this list too; the chains' back keys are already paced by DayPaced.
    for (PressPhases* presses : std::initializer_list<PressPhases*>{
             &growth, &stance, &back, &refine, &equip, &decompose, &quest, &dungeon, &shop, &market, &marketSell,
             &mail, &mailClaim, &guild, &guildLobby, &guildChat, &leaveParty, &town, &arena, &replay, &options})
      presses->PaceOfTheDay();
    // Nothing is pressed in this stage: it only waits for the arrival, since the stages after it
    // begin on the field.
    list.push_back({"field", 30, [](double, std::string& why, std::string&) {
                      why = "the field with its screen and the team's leader";
                      return FieldSettled();
                    }});
    list.push_back({"hero growth", 90, [this](double now, std::string& why, std::string& detail) {
                      // Returns false even on the frame the growth finishes, so its results are
                      // first read on the next one.
                      if (growth.phase < HeroGrowthPresses::kDone) {
                        growth.Step(now);
                        why = growth.waited;
                        return false;
                      }
                      const auto& seen = growth.seen();
                      // The growth being done is not enough: the two battle power texts it
                      // recorded must differ. While they are equal the stage waits here, and its
                      // limit ends the day with this message.
                      if (seen.powerBefore == seen.powerAfter) {
                        why = "the battle power shown to change from " + seen.powerBefore;
                        return false;
                      }
                      // Asked on every frame, also while the stance is changing, so the stance
                      // presses run only on frames where the field is on top and settled. The
                      // stage is likewise reached only with the field standing after the change.
                      const bool field = BackToField(back, now);
                      why = back.waited;
                      if (!field) return false;
                      if (stance.phase < StanceChangePresses::kDone) {
                        stance.Step(now);
                        why = "stance change: " + stance.waited;
                        return false;
                      }
                      detail = "level " + seen.levels + ", skill at " + std::to_string(seen.skillLevel) +
                               ", battle power " + seen.powerBefore + " -> " + seen.powerAfter + ", stance " +
                               std::to_string(stance.before) + " -> " + std::to_string(stance.after);
                      return true;
                    }});
    bag.Add([this](double now, std::string& why) {
      // Read before the step, so the text tells what the sequence waited for on the previous
      // frame. The other two bag sequences do the same.
      why = "refine: " + refine.waited;
      return refine.Step(now);
    });
    // The chain calls its own Back from inside its Step. That works because Back touches only
    // back_ and closed_, never the list of parts or the index.
    bag.Add([this](double now, std::string& why) { return bag.Back(now, why); });
    bag.Add([this](double now, std::string& why) {
      why = "equip: " + equip.waited;
      return equip.Step(now);
    });
    bag.Add([this](double now, std::string& why) { return bag.Back(now, why); });
    bag.Add([this](double now, std::string& why) {
      why = "decompose: " + decompose.waited;
      return decompose.Step(now);
    });
    bag.Add([this](double now, std::string& why) { return bag.Back(now, why); });
    list.push_back({"bag", 90, [this](double now, std::string& why, std::string& detail) {
                      if (!bag.Step(now, why)) return false;
                      // A failed refine still counts as reached, and only the wording differs.
                      // With stepBefore() at 3, a success reads "refined to step 4" and a failure
                      // "kept at step 3".
                      detail = (refine.failedAs().empty()
                                    ? "sword refined to step " + std::to_string(refine.stepBefore() + 1)
                                    : "the sword's refine failed (" + refine.failedAs() + "), kept at step " +
                                          std::to_string(refine.stepBefore())) +
                               " and worn, two stacks broken (" + decompose.confirmation() + ")";
                      return true;
                    }});
    questRoad.Add([this](double now, std::string& why) {
      quest.Step(now);
      why = "quest: " + quest.waited;
      // The end is read from the phase, not from a return value, and `>=` also holds for a phase
      // past kDone.
      return quest.phase >= QuestTalkPresses::kDone;
    });
    questRoad.Add([this](double now, std::string& why) { return questRoad.Back(now, why); });
    list.push_back({"quest", 90, [this](double now, std::string& why, std::string& detail) {
                      if (!questRoad.Step(now, why)) return false;
                      detail = "quest " + std::to_string(QuestTalkPresses::kTalkQuest) + ": walked to " +
                               quest.speaker + ", talked, reward claimed";
                      return true;
                    }});
    dungeonRoad.Add([this](double now, std::string& why) {
      // This local hides the member `back`; it only says that the dungeon sequence is through. The
      // next part still waits for the field's screen to be on top.
      const bool back = dungeon.Step(now);
      why = "dungeon: " + dungeon.waited;
      return back;
    });
    dungeonRoad.Add([this](double now, std::string& why) { return dungeonRoad.Back(now, why); });
    list.push_back({"dungeon", 90, [this](double now, std::string& why, std::string& detail) {
                      if (!dungeonRoad.Step(now, why)) return false;
                      detail = "party made, cleared, box taken by " + dungeon.picker + ", " +
                               std::to_string(dungeon.rewardRows.size()) + " rewards, back on map " +
                               std::to_string(dungeon.fieldMap);
                      return true;
                    }});
    shopRoad.Add([this](double now, std::string& why) {
      const bool claimed = shop.Step(now);
      why = "cash shop: " + shop.waited;
      return claimed;
    });
    shopRoad.Add([this](double now, std::string& why) { return shopRoad.Back(now, why); });
    list.push_back({"cash shop", 60,
                    [this](double now, std::string& why, std::string& detail) {
                      if (!shopRoad.Step(now, why)) return false;
                      // A refused purchase does not stop the day. The balances are printed in both
                      // cases, so the report shows whether VIS moved.
                      detail = (shop.refusal.empty() ? "bought " + std::to_string(shop.boughtCount)
                                                     : "the purchase refused (" + shop.refusal + ")") +
                               ", VIS " + std::to_string(shop.visBefore) + " -> " + std::to_string(shop.visAfter) +
                               ", the locker claimed";
                      return true;
                    },
                    {&shop}});
    // Buy, field, list again, field. When the purchase is refused the third part is skipped, and
    // the last Back runs in the same frame with a fresh sequence, finding the field already there.
    marketRoad.Add([this](double now, std::string& why) {
      const bool bought = market.Step(now);
      why = "market: " + market.waited;
      return bought;
    });
    marketRoad.Add([this](double now, std::string& why) { return marketRoad.Back(now, why); });
    marketRoad.Add([this](double now, std::string& why) {
      // Nothing bought, nothing to list again.
      if (!market.refusal.empty()) return true;
      const bool read = marketSell.Step(now);
      why = "market listing: " + marketSell.waited;
      return read;
    });
    marketRoad.Add([this](double now, std::string& why) { return marketRoad.Back(now, why); });
    list.push_back({"auction", 60, [this](double now, std::string& why, std::string& detail) {
                      if (!marketRoad.Step(now, why)) return false;
                      // Must come before the full report: after a refusal marketSell was never
                      // stepped, so its counts, prices and history hold nothing from this day.
                      if (!market.refusal.empty()) {
                        detail = "the purchase refused (" + market.refusal + "), FESO " +
                                 std::to_string(market.fesoBefore) + " -> " + std::to_string(market.fesoAfter);
                        return true;
                      }
                      detail = "bought a stack of " + std::to_string(market.boughtStack) + ", FESO " +
                               std::to_string(market.fesoBefore) + " -> " + std::to_string(market.fesoAfter) +
                               ", listed " + std::to_string(marketSell.listedCount) + " at " +
                               std::to_string(marketSell.listedPrice) + " (VIS " + std::to_string(marketSell.visBefore) +
                               " -> " + std::to_string(marketSell.visAfter) + "), the history: ";
                      for (size_t i = 0; i < marketSell.history.size(); ++i)
                        detail += (i ? "; " : "") + marketSell.history[i];
                      return true;
                    },
                    {&market}});
    mailRoad.Add([this](double now, std::string& why) {
      const bool read = mail.Step(now);
      why = "mail: " + mail.waited;
      return read;
    });
    // No back key between reading and claiming: the claim starts from the windows the reading left
    // open, and the one Back after it closes them.
    mailRoad.Add([this](double now, std::string& why) {
      const bool claimed = mailClaim.Step(now);
      why = "mail claim: " + mailClaim.waited;
      return claimed;
    });
    mailRoad.Add([this](double now, std::string& why) { return mailRoad.Back(now, why); });
    list.push_back({"mail", 60,
                    [this](double now, std::string& why, std::string& detail) {
                      if (!mailRoad.Step(now, why)) return false;
                      detail = "the waiting letter read: " + mail.title + ", its " + std::to_string(mailClaim.rewardRows) +
                               " item claimed";
                      // Told only when an answer was really lost: one loss gives "after 1 lost
                      // answer)", two give "after 2 lost answers)".
                      if (mailClaim.lostReplies > 0)
                        detail += " (pressed again after " + std::to_string(mailClaim.lostReplies) + " lost answer" +
                                  (mailClaim.lostReplies > 1 ? "s)" : ")");
                      return true;
                    },
                    {},
                    {&mailClaim}});
    // Join, lobby, field, a chat line, field. Lobby and chat each test the refusal for themselves,
    // because a chain has no way to skip ahead; both then return true at once and only the Backs
    // are left.
    guildRoad.Add([this](double now, std::string& why) {
      const bool joined = guild.Step(now);
      why = "guild: " + guild.waited;
      return joined;
    });
    guildRoad.Add([this](double now, std::string& why) {
      // Not taken in: no lobby, no guild channel.
      if (!guild.refusal.empty()) return true;
      const bool listed = guildLobby.Step(now);
      why = "guild lobby: " + guildLobby.waited;
      return listed;
    });
    guildRoad.Add([this](double now, std::string& why) { return guildRoad.Back(now, why); });
    guildRoad.Add([this](double now, std::string& why) {
      if (!guild.refusal.empty()) return true;
      const bool echoed = guildChat.Step(now);
      why = "guild chat: " + guildChat.waited;
      return echoed;
    });
    guildRoad.Add([this](double now, std::string& why) { return guildRoad.Back(now, why); });
    list.push_back({"guild", 60, [this](double now, std::string& why, std::string& detail) {
                      if (!guildRoad.Step(now, why)) return false;
                      // After a refusal neither the lobby nor the chat has been played, so their
                      // fields must not go into the report.
                      if (!guild.refusal.empty()) {
                        detail = "the join refused (" + guild.refusal + ")";
                        return true;
                      }
                      detail = "joined from the list, donated (" + guildLobby.donationCount + "), " +
                               std::to_string(guildLobby.members.size()) + " members shown, the guild line echoed from " +
                               guildChat.sender;
                      return true;
                    },
                    {&guild}});
    // The order matters: the party is left first, then the jump, and the lobby and the replay
    // follow in the town. There is no Back before the lobby's own button, since the replay is
    // followed by the lobby still being shown.
    arenaRoad.Add([this](double now, std::string& why) {
      const bool out = leaveParty.Step(now);
      why = "arena: " + leaveParty.waited;
      return out;
    });
    arenaRoad.Add([this](double now, std::string& why) {
      const bool there = town.Step(now);
      why = "arena: " + town.waited;
      return there;
    });
    arenaRoad.Add([this](double now, std::string& why) {
      const bool shown = arena.Step(now);
      why = "arena: " + arena.waited;
      return shown;
    });
    arenaRoad.Add([this](double now, std::string& why) {
      const bool back = replay.Step(now);
      why = "arena: " + replay.waited;
      return back;
    });
    // The lobby leaves by its own back button (the report page first).
    arenaRoad.Add([this](double now, std::string& why) {
      why = "the arena lobby closed by its back button";
      VORN::UIPanel_PvPLobby* lobby = ShownArenaLobby();
      // Pressed again for as long as the lobby is shown, as one press may only leave an inner
      // page. The part ends when the lobby is gone, not when a press is taken.
      if (lobby) arena.Tapped(lobby->_backBtn.Get(), now);
      return lobby == nullptr;
    });
    arenaRoad.Add([this](double now, std::string& why) { return arenaRoad.Back(now, why); });
    list.push_back({"arena", 60, [this](double now, std::string& why, std::string& detail) {
                      if (!arenaRoad.Step(now, why)) return false;
                      // The party is mentioned only if there was one to leave.
                      detail = std::string(leaveParty.left ? "the party left, " : "") + arena.record + ", " +
                               std::to_string(arena.rankers.size()) + " rankers, " +
                               std::to_string(arena.opponents.size()) + " reports, replay " + replay.Result();
                      return true;
                    },
                    {&leaveParty}});
    // The tutorial played inside the growth, judged once its save is through:
    // none in flight, none waiting, none to send again.
    list.push_back({"tutorial", 30, [this](double, std::string& why, std::string& detail) {
                      // Presses nothing: it judges what the growth recorded stages ago, so the
                      // hero growth stage must come before this one.
                      const auto& seen = growth.seen();
                      why = "the promotion tutorial played and its save answered";
                      auto progress = VORN::TutorialProgress::Installed();
                      // A missing TutorialProgress counts as not yet saved, so the stage waits and
                      // does not pass by default.
                      if (!seen.tutorialClosed || !seen.tutorialSavedAtOpen || !progress || progress->InFlight() ||
                          progress->HasPending() || progress->IsRetryScheduled())
                        return false;
                      detail = "the promotion tutorial the knight's pick opened in the hero panel, " +
                               std::to_string(seen.tutorialSteps.size()) + " step pressed, saved";
                      return true;
                    }});
    // Has to stay the last stage: it ends signed out, with no field for another stage to begin on.
    // That is also why no Back follows it.
    list.push_back({"options", 60, [this](double now, std::string& why, std::string& detail) {
                      const bool out = options.Step(now);
                      why = "options: " + options.waited;
                      if (!out) return false;
                      detail = "master volume " + std::to_string(options.volumeBefore) + " -> " +
                               std::to_string(options.volumeAfter) + " (stored " + std::to_string(options.volumeStored) +
                               " at the touch's end, " + std::to_string(options.storedDuringDrag) +
                               " during the drag), signed out to the start scene";
                      return true;
                    }});
  }
};

DayRoad::DayRoad(Reached reached) : reached_(std::move(reached)), stages_(std::make_unique<Stages>()) {}

// Defined here because the header only declares Stages, and unique_ptr needs the complete type to
// delete it.
DayRoad::~DayRoad() = default;

std::vector<std::string> DayRoad::StageNames() {
  std::vector<std::string> names;
  // A throwaway Stages is built just for its names and no stage is stepped. The range loop keeps
  // the whole temporary alive, since it binds to a member of it.
  for (const auto& stage : Stages().list) names.emplace_back(stage.name);
  names.emplace_back("day done");
  return names;
}

bool DayRoad::TakeRefusal(const std::string& text) {
  // done() comes first because the index is past the list's end after the last stage. A day that
  // has failed takes no more refusals.
  if (done() || !failure_.empty()) return false;
  // The message goes to the first sequence that takes it; the ones after it are not asked.
  for (PressPhases* presses : stages_->list[stages_->at].refusable)
    if (presses->TakeRefusal(text)) return true;
  return false;
}

bool DayRoad::TakeLostReply() const {
  if (done() || !failure_.empty()) return false;
  // Only a look: the sequence's state is changed later, by Reconnected.
  for (PressPhases* presses : stages_->list[stages_->at].resumable)
    if (presses->awaiting) return true;
  return false;
}

void DayRoad::Reconnected() {
  if (done()) return;
  // Told to each resumable sequence without testing `awaiting` here. With none named for the
  // stage, nothing happens.
  for (PressPhases* presses : stages_->list[stages_->at].resumable) presses->LoseReply();
}

bool DayRoad::done() const { return stages_->at >= stages_->list.size(); }

std::string DayRoad::Awaited() const { return done() ? "day done" : stages_->list[stages_->at].name; }

void DayRoad::Hold(double now) {
  // Gives the stage its whole limit again: one of 60 s begun at 100 and held at 150 may run until
  // 210. Before the first Step there is no start to move, and the negative mark must survive.
  if (stages_->since >= 0) stages_->since = now;
}

void DayRoad::Step(double now) {
  // A failure is final: later calls neither press nor report.
  if (!failure_.empty()) return;
  Stages& s = *stages_;
  // Time that passed before the first call does not count against the first stage.
  if (s.since < 0) s.since = now;
  if (done()) return;
  Stages::Stage& stage = s.list[s.at];
  std::string why, detail;
  if (stage.step(now, why, detail)) {
    // Called before the index moves, so Awaited() still names this stage inside the callback; for
    // "day done" below, done() is already true.
    reached_(stage.name, now, detail);
    ++s.at;
    // The next stage counts from this moment and gets its first look on the next call, so at most
    // one stage is passed per frame.
    s.since = now;
    if (done()) reached_("day done", now, {});
    return;
  }
  // Tested after the step, so a stage reached on a late frame still counts. A 90 s stage begun at
  // 100 may still wait at exactly 190 and fails on the first look after it.
  if (now - s.since > stage.limit) {
    char limit[48];
    std::snprintf(limit, sizeof limit, " after %.0f s", stage.limit);
    // `why` is what the stage wrote during this same call, so the message names the last thing it
    // waited for, such as "waited for quest: ... after 90 s".
    failure_ = "waited for " + why + limit;
  }
}

}  // namespace vorn::client
