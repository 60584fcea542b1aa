#pragma once
// The layer over the field that draws the numbers of combat (damage, heals,
// landed buffs) and owns the pawns' name plates and the plates' effect
// objects. It follows the pawn layer's floating events only; nothing calls it
// per hit. It is made once at UI start-up and lives as long as the client.
//
// Every entry it made is in exactly one place: idle in its kind's free pool,
// queued under a pawn (individual damage and heal numbers), or held by a
// registry or a running total (plates, buff texts, concurrent damage). An
// entry that goes back leaves exactly its own place. Pools grow on demand up
// to a cap per kind; past it a number is not shown (logged once per doubling).
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Templates.h"
#include "rx/Disposable.h"
#include "runtime/Dictionary.h"
#include "shell/events/eEventType.h"
#include "ui/framework/UIWindowKinds.h"
#include "ui/hud/floating/UIEntry_FloatingNumbers.h"

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace VORN {

class CharacterPawn;
class UIEntry_FloatingCharacterInfo;
class cFloatingDamageInfoEvent;
class cOptionData;

// The running total of one pawn's damage in concurrent mode.
class cFloatingSingleDamageData {
 public:
  int32_t _totalDamage = 0;
  UIEntry_FloatingDamageInfo* _floating = nullptr;
};

// A FIFO of entries linked through the entries themselves.
struct FloatingEntryList {
  UIEntry_FloatingInfo* head = nullptr;
  UIEntry_FloatingInfo* tail = nullptr;
  int32_t count = 0;
  void PushBack(UIEntry_FloatingInfo* entry);
  UIEntry_FloatingInfo* PopFront();
  void Remove(UIEntry_FloatingInfo* entry);
  bool Contains(const UIEntry_FloatingInfo* entry) const;
};

class UISystem_Floating : public UISystem {
  VORN_ENGINE_TYPE(UISystem_Floating, UISystem)

 public:
  static constexpr float _floatingSpacingSec = 0.75f;
  static constexpr int32_t kDefaultPoolCap = 4096;

  // The layer, when it exists.
  static UISystem_Floating* Instance();
  // Most entries one kind may make (tests, settings); at least 1.
  static void SetPoolCap(int32_t cap);
  static int32_t PoolCap();

  void ShowCanvas();
  void HideCanvas();
  void Show() override;
  void Hide() override {}

  bool HasCharacterFloating(int32_t pawnId) const;
  void AttachCharacterInfo(CharacterPawn* pawn, bool isPrintModify);

  // Take the oldest idle entry of the kind, making one when none is idle;
  // none past the pool cap.
  UIEntry_FloatingCharacterInfo* RentFloating_Character();
  UIEntry_FloatingDamageInfo* RentFloating_Damage();
  UIEntry_FloatingHealInfo* RentFloating_Heal();
  UIEntry_FloatingBuffInfo* RentFloating_Buff();

  // An entry coming back: it leaves its own place and joins its free pool
  // (a running total keeps its entry while the total lives).
  void ReturnCharacterFloating(UIEntry_FloatingCharacterInfo* plate);
  void ReturnDamageFloating(UIEntry_FloatingDamageInfo* entry);
  void ReturnHealFloating(UIEntry_FloatingHealInfo* entry);
  void ReturnBuffFloating(UIEntry_FloatingBuffInfo* entry);

  // A plate begins or ends hearing its bar events: the layer holds one
  // subscription an event and hands each on, to the plates in the order they
  // began, or to the one plate of the pawn the event names.
  void StartListening(UIEntry_FloatingCharacterInfo* plate);
  void StopListening(UIEntry_FloatingCharacterInfo* plate);

  void RentFloating_Fx(const std::string& fxName, std::function<void(engine::GameObject*)> callback);
  void ReturnFxFloating(engine::GameObject* fx);

  void InitFloatinInfo(UIEntry_FloatingInfo* entry);
  void PlayBuffFloating(const sFloatingBuffEventData& data);
  void AllClearFloating();
  void ClearDamageFloating(int32_t pawnId);
  // Drops a pawn's running total and pools its entry.
  void DropSingleDamage(int32_t pawnId);

  // The event handlers (public for the benchmarks).
  void OnDamage(const cFloatingDamageInfoEvent& e);
  void OnHeal(const cFloatingDamageInfoEvent& e);
  // Orders the plates by distance from the world camera, farthest first.
  void SortCharacterInfos();

  // Read-outs for tests.
  const FloatingEntryList* DamageQueue(int32_t pawnId) const { return _damageInfos.Find(pawnId); }
  const FloatingEntryList* HealQueue(int32_t pawnId) const { return _healInfos.Find(pawnId); }
  const cFloatingSingleDamageData* SingleDamage(int32_t pawnId) const { return _damageSingleInfoDic.Find(pawnId); }
  UIEntry_FloatingBuffInfo* BuffInfo(int32_t pawnId) const;
  UIEntry_FloatingCharacterInfo* CharacterInfo(int32_t pawnId) const;
  size_t WaitingBuffCount(int32_t pawnId) const;
  int32_t FreeDamageCount() const { return _damageInfoQueue.count; }
  int32_t FreeHealCount() const { return _healInfoQueue.count; }
  int32_t FreeBuffCount() const { return _buffInfoQueue.count; }
  int32_t FreeCharacterCount() const { return _characterInfoQueue.count; }
  int32_t MadeDamageCount() const { return _madeDamage; }
  int32_t MadeHealCount() const { return _madeHeal; }
  int32_t MadeBuffCount() const { return _madeBuff; }
  int32_t MadeCharacterCount() const { return _madeCharacter; }
  size_t DamageQueueCount() const { return _damageInfos.Count(); }
  size_t HealQueueCount() const { return _healInfos.Count(); }
  size_t SingleDamageCount() const { return _damageSingleInfoDic.Count(); }
  size_t BuffInfoCount() const { return _buffInfos.Count(); }
  size_t CharacterInfoCount() const { return _characterInfos.Count(); }
  // Every entry made, of every kind.
  std::vector<UIEntry_FloatingInfo*> AllEntries() const;
  // Whether each made entry sits in exactly the place its holder names;
  // the first fault found, or empty.
  std::string CheckOwnership() const;

  static void DeclareFields(engine::WidgetFields<UISystem_Floating>& f);
  // The window's default template and those of its entries.
  static void RegisterTemplates();

  // Template fields.
  engine::Ref<engine::Transform> _floatingCharacterFactory;
  engine::Ref<engine::Transform> _floatingDamageFactory;
  engine::Ref<engine::Transform> _floatingBuffFactory;
  engine::Ref<engine::Transform> _floatingHealFactory;
  engine::Ref<engine::Transform> _floatingFxFactory;

 protected:
  void Awake() override;
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  template <class T>
  T* Rent(FloatingEntryList& pool, engine::GameObject* base, engine::Transform* parent, int32_t& made, int32_t& warnAt,
          const char* kind);
  bool IsInvisible(int64_t tableIndex) const;
  bool IsSavingMode() const;
  bool IsIndividual() const;
  bool IsConcurrent() const;
  int32_t Limit() const;
  void Pool(FloatingEntryList& pool, UIEntry_FloatingInfo* entry);
  void TrimDamage(int32_t pawnId);
  void ArmBuffTimer(int32_t pawnId, float seconds);
  void OnBuffTimer(int32_t pawnId);
  void OnGameSetting(int32_t setting);
  void SubscribePlateEvents();
  template <class T>
  void HandOnToEach(eEventType type, void (UIEntry_FloatingCharacterInfo::*fn)(const T&));
  void HandOnToEach(eEventType type, void (UIEntry_FloatingCharacterInfo::*fn)());
  template <class T, class Id>
  void HandOnByPawn(eEventType type, Id T::*pawnId, void (UIEntry_FloatingCharacterInfo::*fn)(const T&));
  // As a subject delivers: a plate that ends listening meanwhile hears no
  // more, one that begins starts with the next event.
  template <class F>
  void EachListening(F&& f);
  void CompactListening();

  engine::Ref<engine::GameObject> _baseCharacterInfo;
  engine::Ref<engine::GameObject> _baseDamageInfo;
  engine::Ref<engine::GameObject> _baseBuffInfo;
  engine::Ref<engine::GameObject> _baseHealInfo;
  engine::Ref<engine::RectTransform> _canvasRectTransform;

  FloatingEntryList _characterInfoQueue;
  FloatingEntryList _damageInfoQueue;
  FloatingEntryList _buffInfoQueue;
  FloatingEntryList _healInfoQueue;
  runtime::Dictionary<std::string, std::deque<engine::Ref<engine::GameObject>>> _fxDic;
  runtime::Dictionary<int32_t, std::deque<sFloatingBuffEventData>> _floatinBuffDic;
  runtime::Dictionary<int32_t, rx::Disposable> _buffTimers;
  runtime::Dictionary<int32_t, UIEntry_FloatingCharacterInfo*> _characterInfos;
  runtime::Dictionary<int32_t, UIEntry_FloatingBuffInfo*> _buffInfos;
  runtime::Dictionary<int32_t, FloatingEntryList> _damageInfos;
  runtime::Dictionary<int32_t, cFloatingSingleDamageData> _damageSingleInfoDic;
  runtime::Dictionary<int32_t, FloatingEntryList> _healInfos;
  cOptionData* _optionData = nullptr;
  std::vector<UIEntry_FloatingInfo*> _made;
  struct PlateOrder {
    float distance;
    size_t order;
    engine::Transform* plate;
  };
  std::vector<PlateOrder> _sortScratch;
  int32_t _madeDamage = 0, _madeHeal = 0, _madeBuff = 0, _madeCharacter = 0;
  int32_t _warnDamage = 0, _warnHeal = 0, _warnBuff = 0, _warnCharacter = 0;
  rx::CompositeDisposable _subscriptions;
  // The listening plates by the order they began; a plate that ended leaves
  // a hole, closed up once no delivery runs and half the list is holes.
  std::vector<UIEntry_FloatingCharacterInfo*> _listening;
  size_t _listeningHoles = 0;
  int _handingOn = 0;
};

}  // namespace VORN
