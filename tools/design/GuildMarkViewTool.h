#pragma once
// The guild mark viewer, a scene of its own outside the tool's modes: it
// reads the patch tables from the file beside the data folder, turns packed
// guild mark indexes into the crest and colour names they stand for, and
// keeps the rows as "GuildMarkInfo.csv" in the data folder.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/Main.h"

namespace VORN::Tool {

inline constexpr const char* kGuildMarkViewScene = "TOOL_GuildMarkViewTool";

class GuildMarkViewToolCs;
// The main object's manager set-up, reached by a viewer that has no main object.
struct GuildMarkViewManagers : Arvelin::BaseMain<GuildMarkViewToolCs> {
  using BaseMain::InitializeManager;
};

class GuildMarkToolCell final : public engine::Behaviour {
  VORN_ENGINE_TYPE(GuildMarkToolCell, engine::Behaviour)

 public:
  static constexpr const char* kTemplate = "GuildMarkToolCell";

  void ConvertMark();
  std::string GuildName() const { return Of(_GuildName); }
  std::string MarkIdx() const { return Of(_InputText); }
  std::string IconName() const { return Of(_IconName); }
  std::string IconColor() const { return Of(_IconColor); }
  std::string BgName() const { return Of(_BgName); }
  std::string BgColor() const { return Of(_BgColor); }

  engine::Ref<engine::InputField> _GuildName;
  engine::Ref<engine::InputField> _InputText;
  engine::Ref<engine::InputField> _IconName;
  engine::Ref<engine::InputField> _IconColor;
  engine::Ref<engine::InputField> _BgName;
  engine::Ref<engine::InputField> _BgColor;

 private:
  static std::string Of(const engine::Ref<engine::InputField>& f) { return f ? f->text() : std::string(); }
};

class GuildMarkViewToolCs final : public engine::Behaviour {
  VORN_ENGINE_TYPE(GuildMarkViewToolCs, engine::Behaviour)

 public:
  static constexpr const char* kFileName = "GuildMarkInfo.csv";
  // More rows than a designer reads through; the file stays small.
  static constexpr int32_t kMaxRows = 10000;

  void OnClickStartBtn();
  void OnClickConvertBtn();
  void OnClickReset();
  void SaveBtn();
  void CloseSavePathPoPUP();
  engine::Routine ReadyTasble();
  // Empty when the tables are loaded, else why not.
  std::string Load_Table(const std::string& path);
  template <class TManager, class TBaseManager>
  static engine::Routine InitializeManager(engine::GameObject* goThis_, engine::Transform* tmParent_) {
    return GuildMarkViewManagers::InitializeManager<TManager, TBaseManager>(goThis_, tmParent_);
  }
  const std::vector<engine::Ref<GuildMarkToolCell>>& MarkCells() const { return _MarkCell; }

  engine::Ref<engine::GameObject> LoadingScreen;
  engine::Ref<engine::Text> LoadingText;  // why the tables did not load
  engine::Ref<engine::GameObject> ViewScreen;
  engine::Ref<engine::GameObject> _InputCountScreen;
  engine::Ref<engine::GameObject> ResultScreen;
  engine::Ref<engine::Text> RowLimitText;  // says when fewer rows were made than asked
  engine::Ref<engine::GameObject> Prototype;
  engine::Ref<engine::GameObject> _ScrollContents;
  engine::Ref<engine::InputField> CountText;
  engine::Ref<engine::Text> SavePath;
  engine::Ref<engine::GameObject> SavePopup;

 protected:
  engine::Routine Start() override { return ReadyTasble(); }

 private:
  std::vector<engine::Ref<GuildMarkToolCell>> _MarkCell;
};

// The viewer's scene and its row template, registered by the tool's boot.
void RegisterGuildMarkViewScene();

}  // namespace VORN::Tool
