#pragma once
// The targeted monster's health at the top of the HUD: one bar for ordinary
// monsters; for bosses two stacked bars of a fixed size that trade places at
// each cut line, with the count of full bars still behind.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "rx/Disposable.h"
#include "rx/ReactiveProperty.h"
#include "shell/PawnStatusRoute.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

namespace VORN {

class cMonsterPawnData;
class UIEntry_BuffItem;
enum class eNetMapDifficulty : int8_t;
namespace tbl {
struct cMonsterBasicTable_Record;
}

class UIEntry_MonsterHp : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_MonsterHp, Arvelin::UIEntry)

 public:
  // [the monster's cMonsterPawnData]
  void Setup(const engine::AnyArgs& args_) override;
  void Show() override;
  void RefreshHpUI(int32_t current, int32_t maximum);
  void RefreshInfoUI();
  void RefreshBossHpColor(int64_t lineCount);
  static std::string GetDifficultyColor(eNetMapDifficulty difficulty, const std::string& name);

  int32_t BOSS_HP_CUTLINE = 0;
  int32_t SliderIndex() const { return _sldIndex; }
  int64_t LineCount() const { return _lineCount.Value(); }
  const std::shared_ptr<cMonsterPawnData>& MonsterData() const { return _monsterData; }

  std::array<engine::Ref<engine::Slider>, 2> _sldHpProgress;
  std::array<engine::Ref<engine::Image>, 2> _imgSliderHpFill;
  engine::Ref<engine::Text> _txtInfo;
  // The monster's buffs; its holder gives it the screen's icon pool.
  engine::Ref<UIEntry_BuffItem> _buffItem;
  engine::Ref<engine::Text> _txtHpLineCount;
  engine::Ref<Arvelin::UIButton> _btnCancel;

  // Makes the entry's widgets under `root` (the top area's template).
  static UIEntry_MonsterHp* Build(engine::GameObject& root);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool IsBoss() const;
  void SubscribeFirstShow();
  std::optional<int32_t> FollowedPawn() const;

  std::shared_ptr<cMonsterPawnData> _monsterData;
  PawnStatusListener _statusListener;  // follows _monsterData's pawn
  std::shared_ptr<tbl::cMonsterBasicTable_Record> _monsterBasicTableRecord;
  int32_t _sldIndex = 0;
  rx::ReactiveProperty<int64_t> _lineCount{0};
  bool _subscribed = false;
  rx::CompositeDisposable _subscriptions;
};

}  // namespace VORN
