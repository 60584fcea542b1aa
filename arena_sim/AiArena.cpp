#include "arena_sim/AiArena.h"

#include <algorithm>
#include <bit>

#include "arena_sim/AiCharacter.h"

namespace AiArenaLib {

AiArena::AiArena(runtime::Random& random, int64_t msPerTick, int64_t totalPlayTick, const ParamFamily& home,
                 const ParamFamily& away, AiEventCallback onAiEvent) {
  Init(random, msPerTick, totalPlayTick, home, away, std::move(onAiEvent));
}

AiArena::~AiArena() = default;

void AiArena::Init(runtime::Random& random, int64_t msPerTick, int64_t totalPlayTick, const ParamFamily& home,
                   const ParamFamily& away, AiEventCallback onAiEvent) {
  // A step below 1 ms, or more steps than any season needs, would run for hours or for ever.
  if (msPerTick < kMinTicksPerStep)
    throw runtime::ArgumentOutOfRangeException("msPerTick " + std::to_string(msPerTick) + " is below " +
                                               std::to_string(kMinTicksPerStep) + " (1 ms)");
  // Past these the play tick, which runs a step beyond the play time, would overflow.
  if (msPerTick > kMaxPlayTicks || totalPlayTick > kMaxPlayTicks)
    throw runtime::ArgumentOutOfRangeException("msPerTick " + std::to_string(msPerTick) + " or totalPlayTick " +
                                               std::to_string(totalPlayTick) + " is above " +
                                               std::to_string(kMaxPlayTicks));
  if (totalPlayTick < 0 || totalPlayTick / msPerTick > kMaxBattleSteps)
    throw runtime::ArgumentOutOfRangeException("totalPlayTick " + std::to_string(totalPlayTick) + " at msPerTick " +
                                               std::to_string(msPerTick) + " is not 0.." +
                                               std::to_string(kMaxBattleSteps) + " steps");
  _playTicks = 0;
  _distanceInputs.clear();
  _distanceInputs.reserve(32);
  _distanceSame.reserve(32);
  _distanceChangedAway.reserve(32);
  _distanceHomeCount = 0;
  _distanceRepeatedId = false;
  PlayTick::PLAY_TICK = msPerTick;
  PlayTick::PLAY_TICK_FLOAT = static_cast<float>(msPerTick) / 10000000.0f;
  _totalPlayTick = totalPlayTick;
  _onAiEvent = std::make_unique<AiEventCallback>(std::move(onAiEvent));
  _linkBUffGroupManager = std::make_unique<AiLinkBuffGroupManager>();
  // Two link slots per character: room for the groups a battle usually has at once.
  _linkBUffGroupManager->Reserve(2 * static_cast<int32_t>(home.Characters.size() + away.Characters.size()));
  _objManager = std::make_unique<AiObjectAreaManager>(&random, _linkBUffGroupManager.get(), _onAiEvent.get());
  _aeGameover = AEGameOver{};
  _actorMangerHome = std::make_unique<AiActorManager>(this, &random, eTeamSideType::Home, home, _objManager.get(),
                                                      _linkBUffGroupManager.get(), _onAiEvent.get());
  _actorMangerAway = std::make_unique<AiActorManager>(this, &random, eTeamSideType::Away, away, _objManager.get(),
                                                      _linkBUffGroupManager.get(), _onAiEvent.get());
  _objManager->PrepareAreaSkills(_actorMangerHome->GetActors());
  _objManager->PrepareAreaSkills(_actorMangerAway->GetActors());
  if (*_onAiEvent) (*_onAiEvent)(eAiEventState::Start, nullptr);
}

void AiArena::PreCalcDistance(ActorList& home, ActorList& away) {
  bool sameMembers = false;
  if (MarkUnchangedDistanceInputs(home, away, sameMembers)) return;
  // Two actors of one side with the same id share an entry, which the last of
  // them writes: leaving out one of their pairs could leave the other's value.
  // Only other actors or ids can change the answer.
  if (!sameMembers) _distanceRepeatedId = HasRepeatedId(home) || HasRepeatedId(away);
  if (_distanceRepeatedId) std::fill(_distanceSame.begin(), _distanceSame.end(), uint8_t{0});
  // A pair of two unchanged actors holds what the pass would store again;
  // the others are stored in the pass's order, so new entries keep theirs.
  const uint8_t* homeSame = _distanceSame.data();
  const uint8_t* awaySame = homeSame + home.size();
  // An unchanged home actor meets only the changed away ones, in the same
  // order as the whole row would.
  _distanceChangedAway.clear();
  for (size_t j = 0; j < away.size(); ++j)
    if (!awaySame[j]) _distanceChangedAway.push_back(away[j]);
  for (size_t i = 0; i < home.size(); ++i) {
    AiActor* h = home[i];
    if (homeSame[i]) {
      for (AiActor* a : _distanceChangedAway) h->CalcDistanceTo(a);
    } else {
      for (AiActor* a : away) h->CalcDistanceTo(a);
    }
  }
  KeepDistanceInputs(home, away, sameMembers);
}

namespace {
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }
}  // namespace

bool AiArena::HasRepeatedId(const ActorList& list) {
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j)
      if (list[i]->ActorId == list[j]->ActorId) return true;
  return false;
}

bool AiArena::MarkUnchangedDistanceInputs(const ActorList& home, const ActorList& away, bool& sameMembers) {
  // Only lists of the same actors in the same places compare actor by actor.
  const size_t n = home.size() + away.size();
  _distanceSame.resize(n);
  sameMembers = false;
  if (_distanceHomeCount != home.size() || _distanceInputs.size() != n) {
    std::fill(_distanceSame.begin(), _distanceSame.end(), uint8_t{0});
    return false;
  }
  // A side with an id twice shares an entry between two actors: until a pass
  // without that, no pair is left out (the last pass's writer may be gone).
  if (_distanceRepeatedId) {
    std::fill(_distanceSame.begin(), _distanceSame.end(), uint8_t{0});
    return false;
  }
  const DistanceInput* in = _distanceInputs.data();
  uint8_t* same = _distanceSame.data();
  bool all = true;
  auto mark = [&](const ActorList& list) {
    bool members = true;
    for (const AiActor* a : list) {
      const bool member = in->actor == a && in->actorId == a->ActorId;
      const bool s = member && in->x == Bits(a->Position.x) && in->y == Bits(a->Position.y) &&
                     in->z == Bits(a->Position.z) && in->tableChanges == a->_distanceFromEnemys.Changes();
      *same++ = s;
      all &= s;
      members &= member;
      ++in;
    }
    return members;
  };
  const bool homeMembers = mark(home);
  const bool awayMembers = mark(away);
  sameMembers = homeMembers && awayMembers;
  if (sameMembers) return all;
  // A sight sort reorders a team without moving anyone: each actor of that
  // side then compares with its own inputs of the last pass, wherever it stood.
  if (!homeMembers) MarkReorderedDistanceInputs(home, 0);
  if (!awayMembers) MarkReorderedDistanceInputs(away, home.size());
  return false;
}

void AiArena::MarkReorderedDistanceInputs(const ActorList& list, size_t first) {
  const DistanceInput* in = _distanceInputs.data() + first;
  uint8_t* same = _distanceSame.data() + first;
  const size_t n = list.size();
  // Longer sides than a mask holds are all counted as changed.
  if (n > 64) {
    std::fill(same, same + n, uint8_t{0});
    return;
  }
  uint64_t taken = 0;
  for (size_t i = 0; i < n; ++i) {
    const AiActor* a = list[i];
    same[i] = 0;
    // A sort moves few actors: the old place first.
    for (size_t step = 0; step < n; ++step) {
      const size_t k = step == 0 ? i : step <= i ? step - 1 : step;
      if (((taken >> k) & 1) || in[k].actor != a || in[k].actorId != a->ActorId) continue;
      taken |= uint64_t{1} << k;
      same[i] = in[k].x == Bits(a->Position.x) && in[k].y == Bits(a->Position.y) &&
                in[k].z == Bits(a->Position.z) && in[k].tableChanges == a->_distanceFromEnemys.Changes();
      break;
    }
  }
}

void AiArena::KeepDistanceInputs(const ActorList& home, const ActorList& away, bool sameMembers) {
  if (sameMembers) {
    // The same actors and ids in the same places: only places and counts move.
    DistanceInput* in = _distanceInputs.data();
    for (const ActorList* list : {&home, &away})
      for (const AiActor* a : *list) {
        in->x = Bits(a->Position.x);
        in->y = Bits(a->Position.y);
        in->z = Bits(a->Position.z);
        in->tableChanges = a->_distanceFromEnemys.Changes();
        ++in;
      }
    return;
  }
  _distanceInputs.clear();
  for (const ActorList* list : {&home, &away})
    for (const AiActor* a : *list)
      _distanceInputs.push_back({a, a->ActorId, Bits(a->Position.x), Bits(a->Position.y), Bits(a->Position.z),
                                 a->_distanceFromEnemys.Changes()});
  _distanceHomeCount = home.size();
}

bool AiArena::Update(int64_t t) {
  _actorMangerHome->ApplyReserveActorsState();
  _actorMangerAway->ApplyReserveActorsState();
  ActorList& home = _actorMangerHome->GetActors();
  ActorList& away = _actorMangerAway->GetActors();
  PreCalcDistance(home, away);
  _actorMangerHome->Update(t, home, away);
  _actorMangerAway->Update(t, away, home);
  _objManager->Update(t, home, away);
  _actorMangerHome->ReserveSummon();
  _actorMangerAway->ReserveSummon();
  if (_actorMangerHome->GetSurvivorCount() == 0) return true;
  return _actorMangerAway->GetSurvivorCount() == 0;
}

void AiArena::Calculate() {
  int64_t p = _playTicks;
  while (_totalPlayTick >= p) {
    const bool over = Update(p);
    _playTicks += PlayTick::PLAY_TICK;
    p = _playTicks;
    if (over) break;
  }
  GameOver(p);
}

bool AiArena::CalculateFrame() {
  int64_t p = _playTicks;
  if (_totalPlayTick >= p) {
    const bool over = Update(p);
    p = _playTicks + PlayTick::PLAY_TICK;
    _playTicks = p;
    if (!over) return false;
  }
  GameOver(p);
  return true;
}

void AiArena::ForceGameOver() { GameOver(_playTicks); }

void AiArena::GameOver(int64_t t) {
  const int32_t h = _actorMangerHome->GetSurvivorCount();
  const int32_t a = _actorMangerAway->GetSurvivorCount();
  bool homeWin;
  if (h != a) {
    homeWin = h > a;
  } else {
    auto rate = [](const ActorList& list) {
      float hp = 0.0f, maxHp = 0.0f;
      for (const AiActor* x : list) {
        if (!x->isCharacter()) continue;
        hp = hp + static_cast<float>(x->Hp);
        maxHp = maxHp + static_cast<float>(x->getMaxHp());
      }
      return hp / maxHp;
    };
    // Equal rates, and a rate that is not a number, go to the away team.
    homeWin = rate(_actorMangerHome->GetActors()) > rate(_actorMangerAway->GetActors());
  }
  if (*_onAiEvent) {
    _aeGameover.From(t, homeWin, &_actorMangerHome->GetActors(), &_actorMangerAway->GetActors());
    (*_onAiEvent)(eAiEventState::GameOver, &_aeGameover);
    (*_onAiEvent)(eAiEventState::End, nullptr);
  }
  _objManager->Reset();
}

}  // namespace AiArenaLib
