#pragma once
// The loaded cut scenes by name and which one is playing; the game's
// cut-scene manager loads, plays and unloads them through it.
#include <string>
#include <string_view>

#include "framework/CutsceneControl.h"
#include "framework/Manager.h"

namespace Arvelin {

class BaseCutsceneManager : public Manager<BaseCutsceneManager, ISingletonDontDestroyable> {
  using Base = Manager<BaseCutsceneManager, ISingletonDontDestroyable>;
  VORN_ENGINE_TYPE(BaseCutsceneManager, Base)

 public:
  // Registers the control under the name, replacing one already there.
  static void AddCutscene(const std::string& worldName_, CutsceneControl* worldControl_);
  static bool RemoveCutscene(std::string_view worldName_);
  static CutsceneControl* GetCutscene(std::string_view worldName_);
  template <class T>
  static T* GetCutscene() {
    return dynamic_cast<T*>(GetCutscene(T::StaticType().name));
  }
  static const std::string& curCutsceneName();
  static void SetCurCutsceneName(std::string name);
  static CutsceneControl* curCutscene() { return GetCutscene(curCutsceneName()); }

 protected:
  BaseCutsceneManager() = default;
};

}  // namespace Arvelin
