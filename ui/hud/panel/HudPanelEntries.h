#pragma once
// The field screen's entries as the screen reaches them. Until each entry's
// own class lands, it stands here under its class name and keeps, in order,
// the calls the screen made of it (bounded), so that the screen's behaviour
// can be seen without the entries' insides.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "runtime/Dictionary.h"
#include "ui/hud/control/UIEntry_ControlGroup.h"
#include "ui/hud/quest/UIEntry_RunMainSubMenuClearCondition.h"
#include "ui/hud/panel/HudSmallWidgets.h"
#include "ui/hud/saving/UIRunMainCounters.h"
#include "ui/hud/team/UIEntry_BuffItem.h"

namespace engine {
class Text;
template <class T>
class WidgetFields;
}

namespace VORN {

class UIEntry_ChannelList;
class UIEntry_PawnList;
class UIEntry_MainQuickSlot;
class UIEntry_TargetRange;
class UIEntry_ControlSkill;
class cQuestData;
// Entries with their own headers.
class UIEntry_RunMainSubMenuMinimap;
class UIEntry_RunMainSubMenuRadar;
class UIEntry_RunMain_TopArea;
class UIEntry_ItemAcquisitionHud;
class UIEntry_CharacterGroup;
class UIEntry_PadController;
class UIEntry_Community;
class UIEntry_ControlPotion;


class UIEntry_HudCalls : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_HudCalls, Arvelin::UIEntry)

 public:
  static constexpr size_t kMaxCalls = 512;
  // The calls made of the entry, oldest first.
  const std::vector<std::string>& calls() const { return _calls; }
  void ClearCalls() { _calls.clear(); }
  void Setup(const engine::AnyArgs& args_) override;
  void Show() override;
  void Hide() override;

 protected:
  UIEntry_HudCalls() = default;
  void Record(std::string call);

 private:
  std::vector<std::string> _calls;
};

#define VORN_HUD_ENTRY(Class)                           \
  class Class : public UIEntry_HudCalls {              \
    VORN_ENGINE_TYPE(Class, UIEntry_HudCalls)          \
                                                       \
   public:
#define VORN_HUD_ENTRY_END \
  }                        \
  ;

// The short banner with the name of the map just entered: shown by the
// field screen, it hides itself once its time is up.
VORN_HUD_ENTRY(UIEntry_AreaNotice)
static constexpr float kDefaultNoticeTime = 3.0f;
static void DeclareFields(engine::WidgetFields<UIEntry_AreaNotice>& f);
engine::Routine NoticeMapName(int64_t mapIndex);
engine::Ref<Arvelin::UITextTMP> _txtMapName;
float _noticeTime = kDefaultNoticeTime;
VORN_HUD_ENTRY_END

#undef VORN_HUD_ENTRY
#undef VORN_HUD_ENTRY_END

}  // namespace VORN
