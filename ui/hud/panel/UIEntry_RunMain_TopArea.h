#pragma once
// The top of the field screen: the currencies, or the HP bar of the current
// dungeon's boss or of the picked monster; in limit zones also the count of
// the zone's exchange item.
#include <cstdint>
#include <memory>

#include "engine/Ref.h"
#include "framework/UIControl.h"
#include "messages/common/Enums_generated.h"
#include "rx/Disposable.h"

namespace engine {
class GameObject;
}

namespace VORN {

class cMonsterPawnData;
class CharacterPawn;
class UIEntry_MonsterHp;
class UIRunMainItemCount;

class UIEntry_RunMain_TopArea : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_RunMain_TopArea, Arvelin::UIEntry)

 public:
  void Setup(const engine::AnyArgs& args_) override;
  void ShowExchangeItemCount(int64_t itemIndex);
  void HideExchangeItemCount();
  const std::shared_ptr<cMonsterPawnData>& InstanceBoss() const { return _instanceBossPawnData; }

  engine::Ref<engine::GameObject> _currencyHud;
  // The balances the currency group shows, left to right.
  static constexpr eNetCurrencyType kHudCurrencies[] = {eNetCurrencyType::SILVER, eNetCurrencyType::VIS,
                                                        eNetCurrencyType::FESO};
  engine::Ref<UIEntry_MonsterHp> _MonsterHpHud;
  engine::Ref<UIRunMainItemCount> _ExchangeItemCount;

  // The entry with its currency group, HP bar and counter under `root`.
  static UIEntry_RunMain_TopArea* Build(engine::GameObject& root);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnPickedTarget(CharacterPawn* target);
  void ShowHpBar(std::shared_ptr<cMonsterPawnData> monster);
  void ShowCurrencies();

  std::shared_ptr<cMonsterPawnData> _instanceBossPawnData;
  rx::CompositeDisposable _subscriptions;
};

}  // namespace VORN
