#include "arena_sim/AiArena.h"

#include <algorithm>
#include <atomic>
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
  _distancePass = 0;
  _distanceCount = 0;
  _distanceChangedAway.reserve(32);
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

namespace {

uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// Pass numbers unique in the process: an actor's mark names the pass that
// read it, in whichever battle.
std::atomic<uint64_t> g_distancePasses{0};

}  // namespace

void AiArena::PreCalcDistance(ActorList& home, ActorList& away) {
  // Each actor is marked unchanged when the last pass read it, with the id,
  // place and table it has now; where a sort put it in its list does not
  // matter. A pair of two unchanged actors holds what the pass would store
  // again.
  const uint64_t last = _distancePass;
  const uint64_t pass = NextDistancePass();
  _distancePass = pass;
  const size_t n = home.size() + away.size();
  size_t known = 0;
  bool sameIds = true, all = true;
  auto mark = [&](const ActorList& list) {
    for (AiActor* a : list) {
      AiActor::DistanceMark& m = a->_distanceMark;
      // An actor listed twice meets its own new mark the second time: the
      // lists count as changed.
      const bool wasRead = last != 0 && m.pass == last;
      m.pass = pass;
      known += wasRead;
      const bool sameId = m.actorId == a->ActorId;
      sameIds &= sameId || !wasRead;
      m.same = wasRead && sameId && m.x == Bits(a->Position.x) && m.y == Bits(a->Position.y) &&
               m.z == Bits(a->Position.z) && m.tableChanges == a->_distanceFromEnemys.Changes();
      all &= m.same;
    }
  };
  mark(home);
  mark(away);
  const bool sameMembers = n == _distanceCount && known == n && sameIds;
  _distanceCount = n;
  // Two actors of one side with the same id share an entry, which the last of
  // them writes: while a side has an id twice, and in the pass after, every
  // pair is stored (the last pass's writer may be gone). Only other actors
  // or ids can change the answer.
  const bool lastRepeated = _distanceRepeatedId;
  if (!sameMembers || lastRepeated) _distanceRepeatedId = HasRepeatedId(home) || HasRepeatedId(away);
  const bool full = lastRepeated || _distanceRepeatedId;
  if (all && !full) return;
  // An unchanged home actor meets only the changed away ones, in the same
  // order as the whole row would.
  _distanceChangedAway.clear();
  for (AiActor* a : away)
    if (full || !a->_distanceMark.same) _distanceChangedAway.push_back(a);
  for (AiActor* h : home) h->CalcDistance(!full && h->_distanceMark.same ? _distanceChangedAway : away);
  // A stored pair changes both tables, of unchanged actors too.
  for (const ActorList* list : {&home, &away})
    for (AiActor* a : *list) {
      AiActor::DistanceMark& m = a->_distanceMark;
      m.actorId = a->ActorId;
      m.x = Bits(a->Position.x);
      m.y = Bits(a->Position.y);
      m.z = Bits(a->Position.z);
      m.tableChanges = a->_distanceFromEnemys.Changes();
    }
}

uint64_t AiArena::NextDistancePass() {
  // Taken from the process-wide count a block at a time: a locked add every
  // step costs more than an unchanged pass.
  if (_distancePassNext == _distancePassEnd) {
    _distancePassNext = g_distancePasses.fetch_add(kDistancePassBlock, std::memory_order_relaxed) + 1;
    _distancePassEnd = _distancePassNext + kDistancePassBlock;
  }
  return _distancePassNext++;
}

bool AiArena::HasRepeatedId(const ActorList& list) {
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j)
      if (list[i]->ActorId == list[j]->ActorId) return true;
  return false;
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
