/*
 * Fills the typed pawn and record caches of the task bases when a tree wakes. Each OnAwake calls
 * its base's first, so a user task gets its character pawn and plain record before its player pawn
 * and user record. Casts are done once here, and a failed one leaves that cache empty, which tasks
 * must expect. Later reads go through CachedPawn::Get, which checks the pawn's identity again on
 * each call.
 */
#include "pawns/behaviour/PawnTaskBases.h"

#include "pawns/kinds/PawnExpansion.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/kinds/PetPawn.h"
#include "state/cMonsterPawnData.h"
#include "state/cOtherPawnData.h"
#include "state/cUserPawnData.h"

namespace VORN {

// Two things can make a cached pawn stale: the reference may no longer yield an object, or the
// object may carry another id. A pawn cached under id 7 reads as null once its object reports id
// 9.
template <class T>
T* CachedPawn<T>::Get() const {
  T* p = ref_.Get();
  return p && p->GetPawnID() == id_ ? p : nullptr;
}

// A missing variable, a variable without a pawn and a pawn of another kind all give null, so
// callers need one test only.
template <class T>
T* PawnAs(const SharePawnControl* share) {
  return share ? dynamic_cast<T*>(share->Get()) : nullptr;
}

// The template bodies live in this file, so a kind used from other files needs its own
// instantiation here or the program does not link.
template class CachedPawn<CharacterPawn>;
template class CachedPawn<PlayerPawn>;
template class CachedPawn<MonsterPawn>;
template class CachedPawn<NonPlayerPawn>;
template class CachedPawn<PetPawn>;
template BasePawn* PawnAs<BasePawn>(const SharePawnControl*);
template CharacterPawn* PawnAs<CharacterPawn>(const SharePawnControl*);

namespace {

// The id comes from the shared variable, not from the pawn, and Get compares it with the pawn's
// own. A failed cast stores null with id 0, which clears an earlier entry.
template <class T>
void CachePawn(CachedPawn<T>& cache, const SharePawnControl* share) {
  T* p = PawnAs<T>(share);
  cache.Set(p, p ? share->PawnId : 0);
}

// The cast pointer shares ownership with the variable's, so the record outlives a change of the
// variable while a task holds it.
template <class T>
std::shared_ptr<T> DataAs(const ShareBaseData* share) {
  return share ? std::dynamic_pointer_cast<T>(share->Value) : nullptr;
}

}  // namespace

// The record is kept here as its base type, so it is set even when the cast to a kind's own record
// fails further down.
#define VORN_CHARACTER_TASK_WAKE(Name, Base) \
  void Name::OnAwake() {                     \
    Base::OnAwake();                         \
    CachePawn(_characterPawn, _pawn);        \
    _pawnData = _data ? _data->Value : nullptr; \
  }
VORN_CHARACTER_TASK_WAKE(Character_Action, Common_Action)
VORN_CHARACTER_TASK_WAKE(Character_Conditional, Common_Conditional)
VORN_CHARACTER_TASK_WAKE(Character_Composite, Common_Composite)
#undef VORN_CHARACTER_TASK_WAKE

#define VORN_KIND_TASK_WAKE(Name, Base, PawnField, DataField, DataType) \
  void Name::OnAwake() {                                                \
    Base::OnAwake();                                                    \
    CachePawn(PawnField, _pawn);                                        \
    DataField = DataAs<DataType>(_data);                                \
  }
VORN_KIND_TASK_WAKE(User_Action, Character_Action, _playerPawn, _userPawnData, cUserPawnData)
VORN_KIND_TASK_WAKE(User_Conditional, Character_Conditional, _playerPawn, _userPawnData, cUserPawnData)
VORN_KIND_TASK_WAKE(User_Composite, Character_Composite, _playerPawn, _userPawnData, cUserPawnData)
VORN_KIND_TASK_WAKE(Other_Action, Character_Action, _playerPawn, _otherPawnData, cOtherPawnData)
VORN_KIND_TASK_WAKE(Other_Conditional, Character_Conditional, _playerPawn, _otherPawnData, cOtherPawnData)
VORN_KIND_TASK_WAKE(Npc_Action, Character_Action, _nonPlayerPawn, _nonPlayerPawnData, cNonPlayerPawnData)
VORN_KIND_TASK_WAKE(Npc_Conditional, Character_Conditional, _nonPlayerPawn, _nonPlayerPawnData, cNonPlayerPawnData)
#undef VORN_KIND_TASK_WAKE

// A mate is a monster pawn too; its script is read from the pawn. The
// object's kind never changes, so the character cache stands for the
// monster once the kind matched here.
#define VORN_MONSTER_TASK_WAKE(Name, Base)                                          \
  void Name::OnAwake() {                                                            \
    Base::OnAwake();                                                                \
    MonsterPawn* monster = dynamic_cast<MonsterPawn*>(_characterPawn.Get());        \
    _isMonster = monster != nullptr;                                                \
    _monsterPawnExpansion = monster ? monster->GetMonsterPawnExpansion() : nullptr; \
  }                                                                                 \
  MonsterPawn* Name::CachedMonster() const {                                        \
    return _isMonster ? static_cast<MonsterPawn*>(_characterPawn.Get()) : nullptr;  \
  }
VORN_MONSTER_TASK_WAKE(Monster_Action, Character_Action)
VORN_MONSTER_TASK_WAKE(Monster_Conditional, Character_Conditional)
#undef VORN_MONSTER_TASK_WAKE

void Pet_Action::OnAwake() {
  Common_Action::OnAwake();
  // Pet tasks skip the character layer, so this is their only pawn cache.
  CachePawn(_petPawn, _pawn);
}

void Pet_Conditional::OnAwake() {
  Common_Conditional::OnAwake();
  CachePawn(_petPawn, _pawn);
}

}  // namespace VORN
