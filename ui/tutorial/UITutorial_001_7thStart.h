#pragma once
// A hero's second stance: from the field HUD to the stance hero in the hero
// screen's list, its skill tab and second stance, the unlock button and the
// unlock popup, and back out of the hero screen.
#include <memory>

#include "engine/Ref.h"
#include "ui/tutorial/UITutorial_Base.h"

namespace VORN {

namespace tbl {
struct cCharacterBasicTable_Record;
}
class UICharaterList;

class UITutorial_001_7thStart : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_001_7thStart, UITutorial_Base)

 public:
  // [save value, class, the hero's record].
  void Open(engine::AnyArgs args_) override;
  void OnClick_Next(int32_t state_) override { AdvanceOrClose(state_); }
  static void RegisterTemplate();
  const std::shared_ptr<tbl::cCharacterBasicTable_Record>& CharBasicRecord() const { return _charBasicRecord; }

  std::shared_ptr<tbl::cCharacterBasicTable_Record> _charBasicRecord;
};

VORN_TUTORIAL_MENU_STEP(UITutorial_001_7thStartItem01)
VORN_TUTORIAL_STEP(UITutorial_001_7thStartItem02)

// Follows the stance hero's slot until that hero is selected, wherever the
// screen on top is.
class UITutorial_001_7thStartItem03 : public UITutorial_BaseItem {
  VORN_ENGINE_TYPE(UITutorial_001_7thStartItem03, UITutorial_BaseItem)

 public:
  engine::Routine SetUI(engine::RectTransform* targetRT_) override;
  engine::Routine UpdateUI(engine::RectTransform* targetRT_) override;

  engine::Ref<UICharaterList> _characterList;
};

VORN_TUTORIAL_STEP(UITutorial_001_7thStartItem04)
VORN_TUTORIAL_STEP(UITutorial_001_7thStartItem05)
VORN_TUTORIAL_STEP(UITutorial_001_7thStartItem06)
// Closes the tutorial when the player lacks the item the stance unlock takes.
VORN_TUTORIAL_STEP(UITutorial_001_7thStartItem07)
VORN_TUTORIAL_STEP(UITutorial_001_7thStartItem08)

}  // namespace VORN
