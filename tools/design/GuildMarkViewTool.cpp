/*
 * Runs a scene in which a designer asks for a number of rows, types guild names and mark indexes,
 * converts them to picture and colour names and saves the table as CSV. The start routine loads
 * the patch tables first, since conversion looks its names up there, and only then lifts the
 * cover. The start button fills the list of cells that converting and saving walk through, and
 * reset empties it for another round. One data folder serves both to locate the tables and to take
 * the saved file.
 */
#include "tools/design/GuildMarkViewTool.h"

#include <algorithm>
#include <charconv>
#include <functional>

#include "engine/AssetCatalogue.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/storage/ApplicationData.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "tables/TableManager.h"
#include "tools/cli/ToolCli.h"
#include "tools/design/GuildMarkConvert.h"
#include "tools/design/ToolCsv.h"

namespace VORN::Tool {

VORN_REGISTER_TYPE(GuildMarkToolCell)
VORN_REGISTER_TYPE(GuildMarkViewToolCs)

namespace {

// A whole 32-bit integer, blanks around it allowed.
bool MarkParseInt32(const std::string& text, int32_t& out) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return false;
  // One past the last kept character: " 42 " gives first 1 and last 3, so exactly "42" is parsed.
  const size_t last = text.find_last_not_of(" \t\r\n") + 1;
  const char* begin = text.data() + first;
  if (*begin == '+') ++begin;
  const auto [end, ec] = std::from_chars(begin, text.data() + last, out);
  // Trailing text such as "12x" and values outside 32 bits, such as 2147483648, are refused.
  // Callers use the number only when this returns true.
  return ec == std::errc() && end == text.data() + last && begin != end;
}

// Ignores null and skips the call when the object is already in the wanted state.
void MarkShown(engine::GameObject* go, bool shown) {
  if (go && go->activeSelf() != shown) go->SetActive(shown);
}

std::string MarkDataFolder() { return engine::ApplicationData::persistentDataPath().string(); }

}  // namespace

// A row whose index does not parse is left untouched and editable, so it can be corrected and
// converted later. A converted row is locked, which keeps the index and the names beside it in
// agreement.
void GuildMarkToolCell::ConvertMark() {
  int32_t mark = 0;
  if (!_InputText || !MarkParseInt32(_InputText->text(), mark)) return;
  _InputText->SetReadOnly(true);
  if (_GuildName) _GuildName->SetReadOnly(true);
  const GuildMarkTexts t = ConvertGuildMark(mark);
  const auto put = [](const GuildMarkPart& part, engine::InputField* name, engine::InputField* color) {
    // A part without a crest record leaves its two fields as they are. With a crest but no asset
    // or colour record, the field shows "Error".
    if (!part.hasCrest) return;
    if (name) name->SetText(part.name);
    if (color) color->SetText(part.color);
  };
  put(t.icon, _IconName.Get(), _IconColor.Get());
  put(t.bg, _BgName.Get(), _BgColor.Get());
}

engine::Routine GuildMarkViewToolCs::ReadyTasble() {
  // The viewer may be destroyed during the wait below, so this reference is tested before any
  // member is touched.
  engine::Ref<GuildMarkViewToolCs> self(this);
  co_await InitializeManager<TableManager, Arvelin::BaseTableManager>(gameObject(), nullptr);
  if (!self) co_return;
  // Without tables the viewer stays on its cover, saying why.
  if (const std::string error = Load_Table(GuildMarkPatchFile(MarkDataFolder())); !error.empty()) {
    MyDebug::LogError("GuildMarkViewToolCs: " + error);
    if (LoadingText) LoadingText->SetText(error);
    co_return;
  }
  // Reached only with the tables loaded. The prototype is a sample row made with the scene and
  // must not show among the real ones.
  MarkShown(Prototype.Get(), false);
  MarkShown(LoadingScreen.Get(), false);
  MarkShown(ViewScreen.Get(), true);
  MarkShown(_InputCountScreen.Get(), true);
}

// Returns an empty string on success, otherwise the loader's message, which the caller puts on the
// cover.
std::string GuildMarkViewToolCs::Load_Table(const std::string& path) {
  // The bounded loader: a file of any size or shape is refused, not trusted.
  if (const auto failure = LoadToolPatchFile(path)) return failure->message;
  return {};
}

// Text that is no number, or a count of 0, leaves the count screen open. A count of 3 makes three
// rows; one above kMaxRows makes kMaxRows rows and a notice with both numbers.
void GuildMarkViewToolCs::OnClickStartBtn() {
  int32_t count = 0;
  if (!CountText || !MarkParseInt32(CountText->text(), count) || count == 0) return;
  MarkShown(ResultScreen.Get(), true);
  const auto* asset = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(GuildMarkToolCell::kTemplate));
  engine::Transform* parent = _ScrollContents ? _ScrollContents->transform() : nullptr;
  for (int32_t i = 0; i < std::min(count, kMaxRows); ++i) {
    engine::GameObject* row = engine::GameObject::Instantiate(asset, parent);
    // A failed copy ends the loop, as the same template would be used for the next row.
    if (!row) break;
    row->SetActive(true);
    if (auto* cell = row->GetComponent<GuildMarkToolCell>()) _MarkCell.emplace_back(cell);
  }
  // Fewer rows than typed is said, or the designer would scroll for the rest.
  if (RowLimitText)
    RowLimitText->SetText(count > kMaxRows ? "Rows are capped at " + std::to_string(kMaxRows) + "; " +
                                                 std::to_string(count) + " were asked"
                                           : std::string());
  // With the count screen hidden, the start button cannot add a second batch to the list;
  // OnClickReset empties the list before showing it again.
  MarkShown(_InputCountScreen.Get(), false);
}

// Each cell decides for itself, so one bad index does not stop the rows after it.
void GuildMarkViewToolCs::OnClickConvertBtn() {
  for (const auto& cell : _MarkCell)
    if (cell) cell->ConvertMark();
}

void GuildMarkViewToolCs::OnClickReset() {
  if (_ScrollContents) {
    engine::Transform* t = _ScrollContents->transform();
    // The prototype is a sibling of this content object, not its child, so it survives the
    // clearing. Counting down keeps the remaining indexes valid.
    for (int i = t->childCount() - 1; i >= 0; --i) engine::Object::Destroy(t->GetChild(i)->gameObject());
  }
  // Dropped together with the objects, so that a later conversion or save sees only the rows of
  // the new round.
  _MarkCell.clear();
  MarkShown(ResultScreen.Get(), false);
  MarkShown(_InputCountScreen.Get(), true);
  if (CountText) CountText->SetText("");
  if (RowLimitText) RowLimitText->SetText("");
}

// Writes every row that still exists, converted or not; unconverted ones go out with whatever
// their fields hold. The values in each row must stay in the order of the column names below.
void GuildMarkViewToolCs::SaveBtn() {
  std::vector<std::vector<std::string>> rows;
  for (const auto& c : _MarkCell)
    if (c) rows.push_back({c->GuildName(), c->MarkIdx(), c->IconName(), c->IconColor(), c->BgName(), c->BgColor()});
  const std::string text = CsvText({"GuildName", "MarkIdx", "IconName", "IconColor", "BgName", "BgColor"}, rows);
  std::string path;
  // The name is fixed, so repeated saves go to the same file in the data folder.
  const std::string error = WriteReportReplacing(MarkDataFolder(), "GuildMarkInfo.csv", text, path);
  // A file that could not be written is said so in the popup, never a path.
  if (!error.empty()) MyDebug::LogError("GuildMarkViewToolCs: " + error);
  if (SavePath) SavePath->SetText(error.empty() ? path : error);
  MarkShown(SavePopup.Get(), true);
}

void GuildMarkViewToolCs::CloseSavePathPoPUP() { MarkShown(SavePopup.Get(), false); }

namespace {

void MarkOnClick(engine::Button* button, std::function<void()> action) {
  if (button) button->onClick().AddListener(std::move(action));
}

}  // namespace

// The row template is registered ahead of the scene, whose building makes the prototype from it.
void RegisterGuildMarkViewScene() {
  engine::AssetCatalogue::RegisterTemplate(GuildMarkToolCell::kTemplate, [](engine::GameObject& root) {
    auto* cell = root.AddComponent<GuildMarkToolCell>();
    engine::TemplateContext t(GuildMarkToolCell::kTemplate, root);
    cell->_GuildName = t.Widget<engine::InputField>("_GuildName");
    cell->_InputText = t.Widget<engine::InputField>("_InputText");
    cell->_IconName = t.Widget<engine::InputField>("_IconName");
    cell->_IconColor = t.Widget<engine::InputField>("_IconColor");
    cell->_BgName = t.Widget<engine::InputField>("_BgName");
    cell->_BgColor = t.Widget<engine::InputField>("_BgColor");
    // The converted names are shown, not typed.
    for (auto* f : {cell->_IconName.Get(), cell->_IconColor.Get(), cell->_BgName.Get(), cell->_BgColor.Get()})
      f->SetReadOnly(true);
  });
  engine::SceneManager::RegisterScene(kGuildMarkViewScene, [](engine::Scene) {
    engine::GameObject* root = engine::GameObject::Create("GuildMarkViewToolCs");
    auto* viewer = root->AddComponent<GuildMarkViewToolCs>();
    engine::TemplateContext t(root->name(), *root);
    // Paths follow the nesting of the template. The view, result, popup and scroll objects are
    // used below without a test, so the template must contain them.
    viewer->LoadingScreen = t.Child("LoadingScreen");
    viewer->LoadingText = t.Widget<engine::Text>("LoadingScreen/Text");
    viewer->ViewScreen = t.Child("ViewScreen");
    viewer->_InputCountScreen = t.Child("ViewScreen/_InputCountScreen");
    viewer->CountText = t.Widget<engine::InputField>("ViewScreen/_InputCountScreen/CountText");
    auto* start = t.Widget<engine::Button>("ViewScreen/_InputCountScreen/StartBtn");
    viewer->ResultScreen = t.Child("ViewScreen/ResultScreen");
    viewer->RowLimitText = t.Widget<engine::Text>("ViewScreen/ResultScreen/RowLimitText");
    viewer->_ScrollContents = t.Child("ViewScreen/ResultScreen/Scroll/_ScrollContents");
    auto* convert = t.Widget<engine::Button>("ViewScreen/ResultScreen/ConvertBtn");
    auto* reset = t.Widget<engine::Button>("ViewScreen/ResultScreen/ResetBtn");
    auto* save = t.Widget<engine::Button>("ViewScreen/ResultScreen/SaveBtn");
    viewer->SavePopup = t.Child("SavePopup");
    viewer->SavePath = t.Widget<engine::Text>("SavePopup/SavePath");
    auto* close = t.Widget<engine::Button>("SavePopup/CloseBtn");
    const auto* asset =
        dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(GuildMarkToolCell::kTemplate));
    viewer->Prototype = engine::GameObject::Instantiate(asset, viewer->_ScrollContents->transform()->parent());
    // Until the tables are in, only the cover shows.
    viewer->ViewScreen->SetActive(false);
    viewer->ResultScreen->SetActive(false);
    viewer->SavePopup->SetActive(false);
    engine::Ref<GuildMarkViewToolCs> self(viewer);
    // The outer capture by reference lasts only while the scene is built. Each listener copies the
    // reference and the handler, and does nothing once the viewer is gone.
    const auto bind = [&self](engine::Button* button, void (GuildMarkViewToolCs::*handler)()) {
      MarkOnClick(button, [self, handler] {
        if (self) (self.Get()->*handler)();
      });
    };
    bind(start, &GuildMarkViewToolCs::OnClickStartBtn);
    bind(convert, &GuildMarkViewToolCs::OnClickConvertBtn);
    bind(reset, &GuildMarkViewToolCs::OnClickReset);
    bind(save, &GuildMarkViewToolCs::SaveBtn);
    bind(close, &GuildMarkViewToolCs::CloseSavePathPoPUP);
  });
}

}  // namespace VORN::Tool
