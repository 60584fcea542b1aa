#pragma once
// The popups the field screen queues when content opens: one per newly
// opened content, and the family level-up with the contents its level
// opens after it. Each frees the UI-effect queue when it hides.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/Animation.h"
#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWindow.h"
#include "tables/TutorialSaveType.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace VORN {

namespace tbl {
struct cContentsOpenTable_Record;
}

// A tutorial window on the UI-effect queue: its kind first, then its own
// class name, then what the tutorial takes.
void QueueTutorialWindow(const char* className, Types::eTutorialSaveType kind, engine::AnyArgs extra = std::nullopt);
// The tutorial waits in the queue or is the current effect window.
bool IsTutorialWindowQueued(const char* className);
// Queues the unlock popup of every content whose condition of `type` (QUEST
// 0, FAMILY_LEVEL 1) has `value`, in the table's order.
void QueueUnlockPopups(int32_t conditionType, int64_t value);

class UIPopup_UnLock_Contents : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_UnLock_Contents, Arvelin::UIPopup)

 public:
  // [the contents-open record]
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void Hide() override;
  const std::shared_ptr<tbl::cContentsOpenTable_Record>& Record() const { return _table; }

  engine::Ref<engine::GameObject> _goMain;
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Text> _title;
  engine::Ref<engine::Text> _desc;
  engine::Ref<Arvelin::UIButton> _close;

 protected:
  void Awake() override;

 private:
  std::shared_ptr<tbl::cContentsOpenTable_Record> _table;
};

class UIEntry_FamilyLevelUp : public Arvelin::UIEntry, public engine::IAnimationEventReceiver {
  VORN_ENGINE_TYPE(UIEntry_FamilyLevelUp, Arvelin::UIEntry)

 public:
  // [the new level]
  void Setup(const engine::AnyArgs& args_) override;
  // The level-up animation's end.
  void OnFinishEvent();
  void OnAnimationEvent(std::string_view functionName) override;
  int32_t Level() const { return _level; }

  engine::Ref<engine::Text> _txtBeforeLevel;
  engine::Ref<engine::Text> _txtLevel;
  engine::Ref<engine::Animation> _aniFx;

 protected:
  void Awake() override;

 private:
  int32_t _level = 0;
};

class UIPopup_FamilyLevelUp : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_FamilyLevelUp, Arvelin::UIPopup)

 public:
  // [the new level]
  void Open(engine::AnyArgs args_) override;
  void Hide() override;

  engine::Ref<UIEntry_FamilyLevelUp> _goMain;
};

// The two popups' templates; the client's boot registers them with the field screen's.
void RegisterContentsOpenTemplates();

}  // namespace VORN
