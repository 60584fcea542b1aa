#pragma once
// The design tool package: a tool scene for the game's designers. It loads
// the patch tables, asks for a save folder and then offers its design tools;
// the one tool is the package item finder, which lists the package boxes
// holding exactly a set of items and keeps each search as a CSV report.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tools/ToolMode.h"
#include "tools/design/PackageItemFinder.h"

namespace VORN::Tool {

inline constexpr const char* kDesignToolScene = "TOOL_DesignToolPackage";

// A design tool: keeps the save folder and writes into its own sub-folder,
// named after the tool's class.
class DesignToolBase : public engine::Behaviour {
  VORN_ENGINE_TYPE(DesignToolBase, engine::Behaviour)

 public:
  virtual void Init(const std::string& savePath, const std::string& key);

  const std::string& SavePath() const { return _SavePath; }
  const std::string& FullPath() const { return _FullPath; }

 protected:
  std::string _SavePath;
  std::string _FolderName;
  std::string _FullPath;
};

// One entry cell of the finder.
class Tool_PackageItemFinderCell final : public engine::Behaviour {
  VORN_ENGINE_TYPE(Tool_PackageItemFinderCell, engine::Behaviour)

 public:
  // The entry without surrounding blanks as a decimal 64-bit index; nothing
  // when it is no such number.
  std::optional<int64_t> ItemUid() const;

  engine::Ref<engine::InputField> _Text;
};

class Tool_PackageItemFinder final : public DesignToolBase {
  VORN_ENGINE_TYPE(Tool_PackageItemFinder, DesignToolBase)

 public:
  // The cell template the finder copies for entries and read-only results.
  static constexpr const char* kCellTemplate = "Tool_PackageItemFinderCell";

  void Init(const std::string& savePath, const std::string& key) override;
  void AddInputField();
  void RemoveInputField();
  void ClearData();
  void OnClickStartFind();
  static std::string FindAssetName(int64_t packageIndex) { return PackageItemFinder::FindAssetName(packageIndex); }
  static std::pair<std::string, std::string> FindItemName(int64_t packageIndex) {
    return PackageItemFinder::FindItemName(packageIndex);
  }

  // The report of the latest search; empty before the first.
  const std::string& LastReport() const { return _lastReport; }

  std::vector<engine::Ref<Tool_PackageItemFinderCell>> _TextDatas;  // a stack: the last added at the back
  engine::Ref<engine::GameObject> _InputFieldPrototype;
  engine::Ref<engine::Transform> _InputFieldRoot;
  engine::Ref<engine::Button> _StartFindBtn;
  engine::Ref<engine::Button> _ClearBtn;
  engine::Ref<engine::Transform> _ResultRoot;
  engine::Ref<engine::Transform> _FindKeyRoot;
  engine::Ref<engine::InputField> _ResultText;

 private:
  engine::GameObject* Copy(engine::Transform* parent);
  PackageItemFinder _finder;
  std::string _lastReport;
};

class DesignToolPackage final : public ToolMode {
  VORN_ENGINE_TYPE(DesignToolPackage, ToolMode)

 public:
  static constexpr const char* PlayerPrefsKey = "DesignToolKey";
  static constexpr const char* kEmptyPath = "SavePath가 비어있습니다.";
  static constexpr const char* kMissingPath = "경로가 존재하지 않습니다.";

  // The save folder as typed, without surrounding blanks.
  std::string SavePath() const;
  void OnClickStart();
  void OnClick_PackageItemFInder();
  engine::Routine ReadyTool();
  // Empty when `path` may take the reports, else what the designer is told.
  static std::string CheckSaveFolder(const std::string& path);

  engine::Ref<engine::GameObject> _LoadingBg;
  engine::Ref<engine::Text> _LoadingText;
  engine::Ref<engine::GameObject> _ErrorLogRoot;
  engine::Ref<engine::Text> _ErrorLog;
  engine::Ref<engine::InputField> _SavePath;
  engine::Ref<engine::GameObject> _StartBtn;
  engine::Ref<engine::GameObject> _ToolMenuRoot;
  engine::Ref<Tool_PackageItemFinder> _PackageItemFinder;

 protected:
  engine::Routine Start() override;
};

// The scene and the finder's cell template, registered by the tool's boot.
void RegisterDesignToolScene();

}  // namespace VORN::Tool
