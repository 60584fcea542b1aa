#pragma once
// The buff icons under a pawn: one pooled icon per ability with the count of
// its buffs, buffs and debuffs in two containers, rebuilt in place on every
// buff update of the pawn; and one row of the buff detail popup with the
// skill's name, the time left and one line per effect.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIControl.h"
#include "tables/gen/Enums.h"
#include "ui/framework/UIPopup_BuffDetailView.h"
#include "ui/hud/team/BuffListRules.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace VORN {

struct LoadSpriteData;
class UISlot_Buff;

class UIEntry_BuffItemFactory : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_BuffItemFactory, Arvelin::UIEntry)

 public:
  // The one argument: the object to hang the pool under.
  void Setup(const engine::AnyArgs& args_) override;
  // Hidden, under `parent`; none until the template has arrived.
  UISlot_Buff* Rent(engine::Transform* parent);
  // Only an active icon comes back, once; another return is logged and ignored.
  void Return(UISlot_Buff* item);
  size_t IdleCount() const { return _buffItemQueue.size(); }
  engine::GameObject* Root() const { return _buffItemParent.Get(); }

  engine::Ref<UISlot_Buff> _sampleBuffItem;

 private:
  void CreateBuffItem();

  engine::Ref<engine::GameObject> _buffItemParent;
  std::deque<engine::Ref<UISlot_Buff>> _buffItemQueue;
  bool _isLoading = false;
};

class UIEntry_BuffItem : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_BuffItem, Arvelin::UIEntry)

 public:
  // The one argument: the pawn id.
  void Setup(const engine::AnyArgs& args_) override;
  void SetupBuffItem();
  void Init(engine::AnyArgs args_) override;
  const std::vector<engine::Ref<UISlot_Buff>>& BuffItems() const { return _buffItems; }
  int32_t PawnId() const { return _pawnId; }
  // The row on `go`, with its two containers and the detail button over it
  // (children found by name, made where missing).
  static UIEntry_BuffItem* Build(engine::GameObject& go);

  engine::Ref<UIEntry_BuffItemFactory> _buffItemFactory;
  engine::Ref<Arvelin::UIButton> _btnBuffDetailView;
  engine::Ref<engine::Transform> _buffSlotTM;
  engine::Ref<engine::Transform> _debuffSlotTM;

 protected:
  engine::Routine Start() override;

 private:
  int32_t _pawnId = 0;
  std::vector<engine::Ref<UISlot_Buff>> _buffItems;
  // Reused across rebuilds.
  std::vector<const sBuffData*> _gathered;
  std::vector<bufflist::BuffGroup> _groups;
  std::vector<sBuffData> _penalties;
};

class UISlot_Buff : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_Buff, Arvelin::UISlot)

 public:
  static void RegisterTemplates();
  // Ability index, buff type, count of further buffs.
  void Setup(const engine::AnyArgs& args_) override;
  void Setup(int64_t abilityIndex, eNetBuffType type, int32_t count);
  UISlot_Buff* CreateItem(engine::Transform* parent) const;
  int64_t AbilityIndex() const { return _abilityIndex; }
  eNetBuffType BuffType() const { return _buffType; }
  // The icon's sprite name asked for (empty: none).
  const std::string& IconName() const { return _iconName; }

  engine::Ref<engine::Image> _imgBuff;
  engine::Ref<engine::Text> _txtStack;

 private:
  void LoadIcon();

  int64_t _abilityIndex = -1;
  eNetBuffType _buffType = eNetBuffType::NONE;
  int32_t _count = -1;
  std::string _iconName;
  std::shared_ptr<LoadSpriteData> _load;
};

class UISlot_BuffDetailInfo : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_BuffDetailInfo, Arvelin::UISlot)

 public:
  // The one argument: a cBuffDetailData (shared); none is ignored.
  void Setup(const engine::AnyArgs& args_) override;
  void RefreshAll();
  void RefreshSkillName(float seconds);
  void RefreshBuffInfo();
  void ScrollCellContent() {}
  float Height() const { return _height; }

  engine::Ref<engine::Image> _imgSkillMark;
  engine::Ref<engine::Text> _txtSkillName;
  std::vector<engine::Ref<engine::Image>> _imgBuffInfos;
  std::vector<engine::Ref<engine::Text>> _txtBuffInfos;

 protected:
  void OnDestroy() override;

 private:
  engine::Routine Cooltime();
  void StopLoads();

  std::shared_ptr<UIPopup_BuffDetailView::cBuffDetailData> _buffDetailData;
  std::string _skillName;
  std::vector<std::optional<std::string>> _buffIconNames;
  std::vector<std::optional<std::string>> _buffInfos;
  std::shared_ptr<LoadSpriteData> _loadSpriteData;
  engine::RoutineHandle _corSpriteLoad;
  engine::RoutineHandle _corCooltime;
  std::vector<std::shared_ptr<LoadSpriteData>> _lineLoads;
  float _height = 48.0f;
};

}  // namespace VORN
