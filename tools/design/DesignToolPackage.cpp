/*
 * Builds the tool's scene and runs it from table loading to written report. The mode's coroutines
 * load the patch tables behind a cover, then show a folder box and a start button. A checked
 * folder opens the menu, and the menu opens the finder through Init, which hands it that folder.
 * The finder keeps its entry cells as a stack, reads them all, searches, shows the numbers in
 * read-only copies of the same cell and writes the report. Registration puts the cell template
 * before the scene, because building the scene already copies that template.
 */
#include "tools/design/DesignToolPackage.h"

#include <sys/stat.h>

#include <charconv>
#include <filesystem>
#include <functional>

#include "engine/AssetCatalogue.h"
#include "engine/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "tables/TableManager.h"
#include "tools/design/ToolCsv.h"

namespace VORN::Tool {

VORN_REGISTER_TYPE(DesignToolBase)
VORN_REGISTER_TYPE(Tool_PackageItemFinderCell)
VORN_REGISTER_TYPE(Tool_PackageItemFinder)
VORN_REGISTER_TYPE(DesignToolPackage)

namespace {

// Blank-only text has to leave early: substr would throw on a start of npos. For " 12 " the first
// kept index is 1 and the last is 2, so two characters are taken.
std::string DesignTrim(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Accepts null, so callers can pass an unset reference's pointer, and calls SetActive only when
// the state really changes.
void DesignShow(engine::GameObject* go, bool shown) {
  if (go && go->activeSelf() != shown) go->SetActive(shown);
}

// Switches the whole object that carries the component, children included, not the component
// alone.
void DesignShow(engine::Component* c, bool shown) {
  if (c) DesignShow(c->gameObject(), shown);
}

// Last child first, as the finder's clear button empties its lists.
void DesignDestroyChildren(engine::Transform* root) {
  if (!root) return;
  // Counting down keeps the indexes still to visit valid whether a destroyed child leaves the list
  // at once or later.
  for (int i = root->childCount() - 1; i >= 0; --i) engine::Object::Destroy(root->GetChild(i)->gameObject());
}

}  // namespace

// Stores the folder under the key that ReadyTool reads back at the next start. The sub-folder is
// only composed here, not created: "/work/out" becomes "/work/out/" plus the type's name, and
// OnClickStartFind creates it when there is a report to write.
void DesignToolBase::Init(const std::string& savePath, const std::string& key) {
  _SavePath = savePath;
  engine::PlayerPrefs::SetString(key, savePath);
  _FolderName = GetType().name;
  _FullPath = (std::filesystem::path(savePath) / _FolderName).string();
  DesignShow(gameObject(), true);
}

std::optional<int64_t> Tool_PackageItemFinderCell::ItemUid() const {
  // A cell without its text field reads as empty text, which ends as no index.
  const std::string text = _Text ? DesignTrim(_Text->text()) : std::string();
  // A leading "+" is a sign like "-"; from_chars alone refuses it.
  const char* begin = text.data() + (text.size() > 1 && text[0] == '+' && text[1] != '-' ? 1 : 0);
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
  // The number must use up the whole text, so "12a" is refused although its digits parse. A value
  // beyond 64 bits sets ec and is refused as well, never clamped.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Returns null when no copy could be made, so callers test the result before asking it for a cell.
engine::GameObject* Tool_PackageItemFinder::Copy(engine::Transform* parent) {
  const auto* asset = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(kCellTemplate));
  engine::GameObject* copy = engine::GameObject::Instantiate(asset, parent);
  if (copy) copy->SetActive(true);
  return copy;
}

// The base call comes first because it sets the paths the report needs and shows the tool. The
// finder's data is loaded again at each opening; the tables are in by then, since the start button
// appears only after ReadyTool has succeeded.
void Tool_PackageItemFinder::Init(const std::string& savePath, const std::string& key) {
  DesignToolBase::Init(savePath, key);
  DesignShow(_InputFieldPrototype.Get(), false);
  _finder.Load();
  // Opened again over a shown result, the find button would stay hidden with
  // the clear button: nothing could be searched or cleared any more.
  ClearData();
  DesignShow(_ClearBtn.Get(), false);
}

void Tool_PackageItemFinder::AddInputField() {
  engine::GameObject* copy = Copy(_InputFieldRoot.Get());
  // Only a copy that carries a cell is pushed, so the stack gets no null entries from here.
  if (auto* cell = copy ? copy->GetComponent<Tool_PackageItemFinderCell>() : nullptr) _TextDatas.emplace_back(cell);
}

void Tool_PackageItemFinder::RemoveInputField() {
  if (_TextDatas.empty()) return;
  // The reference is taken off the stack before its object is destroyed. The stack shrinks by one
  // even when the cell is already gone, which is what lets the loops that call this until it is
  // empty come to an end.
  engine::Ref<Tool_PackageItemFinderCell> top = _TextDatas.back();
  _TextDatas.pop_back();
  if (top) engine::Object::Destroy(top->gameObject());
}

// Works in three stages: read the entries, replace them with results, write the report. A bad
// entry stops it in the first stage; a failed write in the last leaves the results on screen.
void Tool_PackageItemFinder::OnClickStartFind() {
  // Every entry is read before anything changes: one that is no index
  // leaves the entries as they are, with the reason shown.
  std::vector<int64_t> items;  // in the order of entry
  for (const auto& cell : _TextDatas) {
    if (!cell) continue;
    const std::optional<int64_t> uid = cell->ItemUid();
    if (!uid) {
      // The message quotes the entry as typed, blanks included, so the designer can find the cell.
      if (_ResultText) _ResultText->SetText("\"" + (cell->_Text ? cell->_Text->text() : "") + "\" is not an item index");
      return;
    }
    items.push_back(*uid);
  }
  // Hiding the find button keeps a second search from adding its results below the first;
  // ClearData brings it back.
  DesignShow(_StartFindBtn.Get(), false);
  DesignShow(_ClearBtn.Get(), true);
  while (!_TextDatas.empty()) RemoveInputField();

  // The entry cells have been removed by now, so the numbers copied into items are the only record
  // of what was asked. Without entries the search runs on an empty list.
  const std::vector<int64_t> found = _finder.Find(items);
  // Result cells do not go on the entry stack. ClearData reaches them as children of the two
  // result roots, so they must be created under one of those.
  const auto shown = [this](engine::Transform* root, int64_t value) {
    engine::GameObject* copy = Copy(root);
    auto* cell = copy ? copy->GetComponent<Tool_PackageItemFinderCell>() : nullptr;
    if (!cell || !cell->_Text) return;
    cell->_Text->SetText(std::to_string(value));
    cell->_Text->SetReadOnly(true);
  };
  for (const int64_t item : items) shown(_ResultRoot.Get(), item);
  for (const int64_t package : found) shown(_FindKeyRoot.Get(), package);

  // Kept before any file access, so LastReport holds this search even when writing fails.
  _lastReport = PackageItemFinder::ReportText(items, found);
  // A report that cannot be written is said so: the designer would
  // otherwise look for a file that is not there.
  std::string error;
  struct stat st {};
  // The folder passed its check when the finder was opened but may have gone since. From here each
  // step runs only while error is empty, so the first failure is the one shown.
  if (::stat(_SavePath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) error = DesignToolPackage::kMissingPath;
  if (error.empty()) error = EnsureReportFolder(_FullPath);
  std::string path;
  if (error.empty()) error = WriteReportExclusive(_FullPath, "PackageItemFinder_" + ReportStamp(), ".csv", _lastReport, path);
  if (!error.empty()) {
    MyDebug::LogError(error);
    if (_ResultText) _ResultText->SetText(error);
  }
}

// Empties the entries, both result lists and the message, but keeps the last report. Entries go
// through RemoveInputField so that the stack and the objects shrink together.
void Tool_PackageItemFinder::ClearData() {
  while (!_TextDatas.empty()) RemoveInputField();
  DesignDestroyChildren(_ResultRoot.Get());
  DesignDestroyChildren(_FindKeyRoot.Get());
  if (_ResultText) _ResultText->SetText("");
  DesignShow(_StartFindBtn.Get(), true);
}

std::string DesignToolPackage::SavePath() const { return _SavePath ? DesignTrim(_SavePath->text()) : std::string(); }

// The checks on the text come before the disk is asked, and the first one that fails gives the
// message.
std::string DesignToolPackage::CheckSaveFolder(const std::string& path) {
  if (path.empty()) return kEmptyPath;
  // The reports go where the designer points, and only there: no folder
  // relative to wherever the tool was started, none reached through "..".
  const std::filesystem::path p(path);
  if (!p.is_absolute()) return "SavePath must be an absolute folder: " + path;
  // Compares whole path parts, so a folder named "a..b" passes while "/data/../x" is refused.
  for (const auto& part : p)
    if (part == "..") return "SavePath must not go up through \"..\": " + path;
  struct stat st {};
  // stat follows symbolic links, so a link to a folder counts as a folder. A path that cannot be
  // looked up gets the same message as a missing one.
  if (::stat(path.c_str(), &st) != 0) return kMissingPath;
  if (!S_ISDIR(st.st_mode)) return "SavePath is not a folder: " + path;
  return {};
}

// The cover stays up after loading and comes down only here, once the folder is accepted. A
// refused folder leaves the screen as it was, with the reason in the error text.
void DesignToolPackage::OnClickStart() {
  if (const std::string error = CheckSaveFolder(SavePath()); !error.empty()) {
    if (_ErrorLog) _ErrorLog->SetText(error);
    return;
  }
  DesignShow(_LoadingBg.Get(), false);
  DesignShow(_ToolMenuRoot.Get(), true);
}

void DesignToolPackage::OnClick_PackageItemFInder() {
  // The folder box stays editable under the menu: what it holds now is what
  // the finder would write to, so it passes the same check again.
  if (const std::string error = CheckSaveFolder(SavePath()); !error.empty()) {
    if (_ErrorLog) _ErrorLog->SetText(error);
    return;
  }
  if (_PackageItemFinder) _PackageItemFinder->Init(SavePath(), PlayerPrefsKey);
}

engine::Routine DesignToolPackage::Start() {
  // The mode can be destroyed while the routine is suspended. The reference is tested after a
  // wait, before members are used again.
  engine::Ref<DesignToolPackage> self(this);
  DesignShow(_SavePath.Get(), false);
  DesignShow(_ErrorLogRoot.Get(), false);
  DesignShow(_StartBtn.Get(), false);
  DesignShow(_ToolMenuRoot.Get(), false);
  DesignShow(_LoadingBg.Get(), true);
  // Not registered as the current mode: the scene is none of the tool's table.
  co_await ToolMode::Start();
  if (!self) co_return;
  co_await ReadyTool();
}

engine::Routine DesignToolPackage::ReadyTool() {
  engine::Ref<DesignToolPackage> self(this);
  co_await TableManager::LoadPatchTables();
  if (!self) co_return;
  // Without tables the finder would find nothing: the cover stays with the reason.
  if (const PatchLoadResult& r = TableManager::LastPatchLoadResult(); !r.ok()) {
    MyDebug::LogError("DesignToolPackage: " + r.message);
    if (_LoadingText) _LoadingText->SetText("LoadFailed: " + r.message);
    co_return;
  }
  if (_LoadingText) _LoadingText->SetText("LoadComplete");
  // Without a remembered folder the box keeps the text it has, instead of being overwritten with
  // an empty one.
  if (_SavePath && engine::PlayerPrefs::HasKey(PlayerPrefsKey))
    _SavePath->SetText(engine::PlayerPrefs::GetString(PlayerPrefsKey));
  DesignShow(_SavePath.Get(), true);
  DesignShow(_ErrorLogRoot.Get(), true);
  DesignShow(_StartBtn.Get(), true);
}

namespace {

template <class W>
W* DesignPart(engine::TemplateContext& t, const std::string& path) {
  return t.Widget<W>(path);
}

void DesignOnClick(engine::Button* button, std::function<void()> action) {
  if (button) button->onClick().AddListener(std::move(action));
}

// Fills the finder's references from paths relative to its own root and connects its buttons. The
// three list roots are used without a test, so the template must contain them.
void BuildDesignFinder(engine::GameObject& root, Tool_PackageItemFinder& finder) {
  engine::TemplateContext t(root.name(), root);
  finder._InputFieldRoot = t.Child("_InputFieldRoot")->transform();
  finder._ResultRoot = t.Child("_ResultRoot")->transform();
  finder._FindKeyRoot = t.Child("_FindKeyRoot")->transform();
  finder._StartFindBtn = DesignPart<engine::Button>(t, "_StartFindBtn");
  finder._ClearBtn = DesignPart<engine::Button>(t, "_ClearBtn");
  finder._ResultText = DesignPart<engine::InputField>(t, "_ResultText");
  const auto* asset =
      dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(Tool_PackageItemFinder::kCellTemplate));
  // The prototype hangs on the finder's root, not on a list root, so clearing the lists does not
  // destroy it.
  finder._InputFieldPrototype = engine::GameObject::Instantiate(asset, root.transform());
  DesignShow(finder._InputFieldPrototype.Get(), false);
  engine::Ref<Tool_PackageItemFinder> self(&finder);
  // This helper uses the local self only while the function runs. Each listener takes its own copy
  // of the reference and the handler, so a press after the finder is destroyed does nothing.
  const auto bind = [&](engine::Button* button, void (Tool_PackageItemFinder::*handler)()) {
    DesignOnClick(button, [self, handler] {
      if (self) (self.Get()->*handler)();
    });
  };
  bind(DesignPart<engine::Button>(t, "_AddBtn"), &Tool_PackageItemFinder::AddInputField);
  bind(DesignPart<engine::Button>(t, "_RemoveBtn"), &Tool_PackageItemFinder::RemoveInputField);
  bind(finder._StartFindBtn.Get(), &Tool_PackageItemFinder::OnClickStartFind);
  bind(finder._ClearBtn.Get(), &Tool_PackageItemFinder::ClearData);
}

}  // namespace

void RegisterDesignToolScene() {
  // Attaches the cell component and its text field; AddInputField and the result lists look for
  // that component on each copy.
  engine::AssetCatalogue::RegisterTemplate(Tool_PackageItemFinder::kCellTemplate, [](engine::GameObject& root) {
    auto* cell = root.AddComponent<Tool_PackageItemFinderCell>();
    engine::TemplateContext t(Tool_PackageItemFinder::kCellTemplate, root);
    cell->_Text = t.Widget<engine::InputField>("_Text");
  });
  // The start button, the finder's root and the paths used here must exist in the scene's
  // template. Listeners hold a reference to the mode rather than a bare pointer, so they can
  // outlive it.
  engine::SceneManager::RegisterScene(kDesignToolScene, [](engine::Scene) {
    engine::GameObject* root = engine::GameObject::Create("DesignToolPackage");
    auto* mode = root->AddComponent<DesignToolPackage>();
    engine::TemplateContext t(root->name(), *root);
    mode->_LoadingBg = t.Child("_LoadingBg");
    mode->_LoadingText = DesignPart<engine::Text>(t, "_LoadingBg/_LoadingText");
    mode->_ErrorLogRoot = t.Child("_ErrorLogRoot");
    mode->_ErrorLog = DesignPart<engine::Text>(t, "_ErrorLogRoot/_ErrorLog");
    mode->_SavePath = DesignPart<engine::InputField>(t, "_SavePath");
    auto* start = DesignPart<engine::Button>(t, "_StartBtn");
    mode->_StartBtn = start->gameObject();
    mode->_ToolMenuRoot = t.Child("_ToolMenuRoot");
    auto* finderButton = DesignPart<engine::Button>(t, "_ToolMenuRoot/PackageItemFinder");
    engine::GameObject* finderRoot = t.Child("Tool_PackageItemFinder");
    auto* finder = finderRoot->AddComponent<Tool_PackageItemFinder>();
    BuildDesignFinder(*finderRoot, *finder);
    mode->_PackageItemFinder = finder;
    // The finder shows when the menu opens it.
    finderRoot->SetActive(false);
    engine::Ref<DesignToolPackage> self(mode);
    DesignOnClick(start, [self] {
      if (self) self->OnClickStart();
    });
    DesignOnClick(finderButton, [self] {
      if (self) self->OnClick_PackageItemFInder();
    });
  });
}

}  // namespace VORN::Tool
