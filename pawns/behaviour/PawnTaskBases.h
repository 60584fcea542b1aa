#pragma once
// Bases of every pawn behaviour task. The tree asset binds each task's
// "_pawn" and "_data" fields to the tree's two variables, which the tree's
// instance holds for as long as its tasks live; on waking, the
// bases of each pawn kind cache that pawn and record as their own kinds
// (empty when the tree holds another kind). A cached pawn is kept with its
// id and reads as none once the object serves another pawn.
#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "engine/Ref.h"
#include "engine/behavior/Task.h"
#include "pawns/core/PawnShares.h"
#include "state/cBasePawnData.h"

namespace VORN {

BOOST_DESCRIBE_ENUM(ePawnState, NONE, STATE_IDLE, STATE_MOVE, STATE_BATTLE, STATE_SKILL, STATE_PVP, STATE_DEAD,
                    STATE_GATHER, STATE_TALK, STATE_MEZ)

class BasePawn;
class CharacterPawn;
class PlayerPawn;
class MonsterPawn;
class MonsterPawnExpansion;
class NonPlayerPawn;
class PetPawn;
class cUserPawnData;
class cOtherPawnData;
class cMonsterPawnData;
class cNonPlayerPawnData;

// A pawn of kind T as a task caches it: none once the object is destroyed
// or bound to another pawn id.
template <class T>
class CachedPawn {
 public:
  CachedPawn() = default;
  void Set(T* pawn, int32_t pawnId) {
    ref_ = pawn;
    id_ = pawnId;
  }
  void Reset() { Set(nullptr, 0); }
  T* Get() const;
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  engine::Ref<T> ref_;
  int32_t id_ = 0;
};

// The variable's pawn as a T (none when it is another kind).
template <class T>
T* PawnAs(const SharePawnControl* share);

class Common_Action : public engine::behavior::Action {
 public:
  SharePawnControl* _pawn = nullptr;
  ShareBaseData* _data = nullptr;
  // Drops what a task holds; nothing calls it here.
  virtual void Release() {}
  BOOST_DESCRIBE_CLASS(Common_Action, (), (_pawn, _data), (), ())
};

class Common_Conditional : public engine::behavior::Conditional {
 public:
  SharePawnControl* _pawn = nullptr;
  ShareBaseData* _data = nullptr;
  BOOST_DESCRIBE_CLASS(Common_Conditional, (), (_pawn, _data), (), ())
};

class Common_Composite : public engine::behavior::Composite {
 public:
  SharePawnControl* _pawn = nullptr;
  ShareBaseData* _data = nullptr;
  BOOST_DESCRIBE_CLASS(Common_Composite, (), (_pawn, _data), (), ())
};

// The character pawn and its record, for each task kind.
#define VORN_CHARACTER_TASK_BASE(Name, Base)                                  \
  class Name : public Base {                                                \
   public:                                                                  \
    void OnAwake() override;                                                \
    CachedPawn<CharacterPawn> _characterPawn;                               \
    std::shared_ptr<cBasePawnData> _pawnData;                               \
    BOOST_DESCRIBE_CLASS(Name, (Base), (), (), ())                          \
  };
VORN_CHARACTER_TASK_BASE(Character_Action, Common_Action)
VORN_CHARACTER_TASK_BASE(Character_Conditional, Common_Conditional)
VORN_CHARACTER_TASK_BASE(Character_Composite, Common_Composite)
#undef VORN_CHARACTER_TASK_BASE

#define VORN_USER_TASK_BASE(Name, Base)                                       \
  class Name : public Base {                                                \
   public:                                                                  \
    void OnAwake() override;                                                \
    CachedPawn<PlayerPawn> _playerPawn;                                     \
    std::shared_ptr<cUserPawnData> _userPawnData;                           \
    BOOST_DESCRIBE_CLASS(Name, (Base), (), (), ())                          \
  };
VORN_USER_TASK_BASE(User_Action, Character_Action)
VORN_USER_TASK_BASE(User_Conditional, Character_Conditional)
VORN_USER_TASK_BASE(User_Composite, Character_Composite)
#undef VORN_USER_TASK_BASE

#define VORN_OTHER_TASK_BASE(Name, Base)                                      \
  class Name : public Base {                                                \
   public:                                                                  \
    void OnAwake() override;                                                \
    CachedPawn<PlayerPawn> _playerPawn;                                     \
    std::shared_ptr<cOtherPawnData> _otherPawnData;                         \
    BOOST_DESCRIBE_CLASS(Name, (Base), (), (), ())                          \
  };
VORN_OTHER_TASK_BASE(Other_Action, Character_Action)
VORN_OTHER_TASK_BASE(Other_Conditional, Character_Conditional)
#undef VORN_OTHER_TASK_BASE

// The monster is the cached character pawn seen as its kind, and the
// record is the one the character base keeps: a monster's tree touches
// every task each frame, so neither is held twice.
#define VORN_MONSTER_TASK_BASE(Name, Base)                   \
  class Name : public Base {                                 \
   public:                                                   \
    void OnAwake() override;                                 \
    MonsterPawn* CachedMonster() const;                      \
    engine::Ref<MonsterPawnExpansion> _monsterPawnExpansion; \
    bool _isMonster = false;                                 \
    BOOST_DESCRIBE_CLASS(Name, (Base), (), (), ())           \
  };
VORN_MONSTER_TASK_BASE(Monster_Action, Character_Action)
VORN_MONSTER_TASK_BASE(Monster_Conditional, Character_Conditional)
#undef VORN_MONSTER_TASK_BASE

#define VORN_NPC_TASK_BASE(Name, Base)                                        \
  class Name : public Base {                                                \
   public:                                                                  \
    void OnAwake() override;                                                \
    CachedPawn<NonPlayerPawn> _nonPlayerPawn;                               \
    std::shared_ptr<cNonPlayerPawnData> _nonPlayerPawnData;                 \
    BOOST_DESCRIBE_CLASS(Name, (Base), (), (), ())                          \
  };
VORN_NPC_TASK_BASE(Npc_Action, Character_Action)
VORN_NPC_TASK_BASE(Npc_Conditional, Character_Conditional)
#undef VORN_NPC_TASK_BASE

// Pets cache their pawn only, no record.
#define VORN_PET_TASK_BASE(Name, Base)                                        \
  class Name : public Base {                                                \
   public:                                                                  \
    void OnAwake() override;                                                \
    CachedPawn<PetPawn> _petPawn;                                           \
    BOOST_DESCRIBE_CLASS(Name, (Base), (), (), ())                          \
  };
VORN_PET_TASK_BASE(Pet_Action, Common_Action)
VORN_PET_TASK_BASE(Pet_Conditional, Common_Conditional)
#undef VORN_PET_TASK_BASE

}  // namespace VORN
