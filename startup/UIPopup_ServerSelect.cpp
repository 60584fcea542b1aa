/*
 * Shows the worlds the player can choose from, one row each, and hands the chosen one to the start
 * screen. Init collects the worlds, Open and the tabs pick and sort a selection, and Fill turns it
 * into row arguments that the loop list passes to each row's Setup. A tap on a row either reports
 * maintenance or a closed world, or goes back through the popup, which looks the world up by its
 * id. Rows are reused for other worlds, so Setup has to replace or hide what the previous world
 * left.
 */
#include "startup/UIPopup_ServerSelect.h"

#include <algorithm>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Templates.h"
#include "shell/Consts.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "startup/UIPanel_StartMain.h"
#include "tables/TableManager.h"
#include "tables/gen/cServerNameTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"

namespace VORN {

VORN_REGISTER_TYPE(UISlot_ServerListItem)
VORN_REGISTER_TYPE(UIPopup_ServerSelect)

namespace {

constexpr const char* kRowTemplate = "UISlot_ServerListItem";
constexpr float kRowHeight = 80.0f;

// Turns channels from 0 to 255 into fractions, with full opacity: 0xE1 is 225, and 225 / 255 is
// about 0.88.
engine::Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

// Gives 0 for no mark, and also when the table, its records or the world's row is missing, so
// Setup needs one test only.
int32_t WorldMark(int32_t worldId) {
  cServerNameTable* table = TableManager::serverNameTable();
  if (!table || !table->Records()) return 0;
  const auto* row = table->Records()->Find(cServerNameTable::Key(worldId));
  return row ? static_cast<int32_t>(row->SERVER_WORLD_MARK) : 0;
}

}  // namespace

const engine::Color UISlot_ServerListItem::COLOR_COMFORT = Rgb(0x7D, 0xC8, 0x19);
const engine::Color UISlot_ServerListItem::COLOR_CROWDED = Rgb(0xE1, 0x96, 0x00);
const engine::Color UISlot_ServerListItem::COLOR_FULL = Rgb(0xAF, 0x05, 0x05);

engine::Color UISlot_ServerListItem::CrowdedColor(Types::eCrowdedType type) {
  switch (type) {
    case Types::eCrowdedType::COMFORT: return COLOR_COMFORT;
    case Types::eCrowdedType::CROWDED: return COLOR_CROWDED;
    case Types::eCrowdedType::FULL: return COLOR_FULL;
    case Types::eCrowdedType::NONE: break;
  }
  // NONE and values outside the enum end up here and give white.
  return {1, 1, 1, 1};
}

void UISlot_ServerListItem::DeclareFields(engine::WidgetFields<UISlot_ServerListItem>& f) {
  f.Field("_btnServerListItem", &UISlot_ServerListItem::_btnServerListItem);
  f.Field("_textFamilyCount", &UISlot_ServerListItem::_textFamilyCount);
  f.Field("_textServerName", &UISlot_ServerListItem::_textServerName);
  f.Field("_textFamilyCreatableState", &UISlot_ServerListItem::_textFamilyCreatableState);
  f.Field("_imgDensityStateIcon", &UISlot_ServerListItem::_imgDensityStateIcon);
  f.Field("_imgNewIcon", &UISlot_ServerListItem::_imgNewIcon);
}

void UISlot_ServerListItem::Awake() {
  Arvelin::UISlot::Awake();
  for (auto* label : {_textFamilyCount.Get(), _textServerName.Get(), _textFamilyCreatableState.Get()}) {
    if (label) label->SetText(NEED_BINDING);
  }
  if (auto* mark = _imgNewIcon.Get()) mark->gameObject()->SetActive(false);
  if (auto* b = _btnServerListItem.Get()) b->onClick().AddListener([this] { OnClickServerListItem(); });
}

void UISlot_ServerListItem::OnDestroy() {
  // Clearing the callback keeps a sprite that arrives late from reaching a destroyed row.
  if (_markRequest) _markRequest->result = nullptr;
  Arvelin::UISlot::OnDestroy();
}

void UISlot_ServerListItem::Setup(const engine::AnyArgs& args_) {
  int index = 0;
  auto info = Extensions::ParseParameter<std::optional<Types::sGameServerInfo>>(args_, index, std::nullopt);
  // Without a world the row is left exactly as it was.
  if (!info) return;
  _serverInfo = info;
  _worldId = info->WorldID;
  if (auto* t = _textServerName.Get()) t->SetText(info->ServerName);
  if (auto* icon = _imgDensityStateIcon.Get()) icon->SetColor(CrowdedColor(info->GetCrowdedType()));

  // A reused row drops the load it queued for its previous world.
  if (_markRequest) _markRequest->result = nullptr;
  _markRequest = nullptr;
  const int32_t mark = WorldMark(_worldId);
  // Hidden before the load starts: the row may still show the mark of its previous world, and
  // hiding it later could cover a sprite that came at once.
  if (auto* icon = _imgNewIcon.Get()) icon->gameObject()->SetActive(false);
  if (mark != 0) {
    // The Ref lets the callback notice that the row is gone, since the load can outlast it.
    engine::Ref<UISlot_ServerListItem> self(this);
    _markRequest = UIManagerSprites::LoadAtlasSprite(Consts::Temp::UIATLAS_COMMON_FRAME,
                                                     mark == 1 ? "SPR_Icon_New2" : "", [self](engine::Sprite* sprite) {
      if (!self || !sprite) return;
      if (auto* icon = self->_imgNewIcon.Get()) {
        icon->SetSprite(sprite);
        // Needs the new sprite in place, since the native size is taken from it.
        icon->SetNativeSize();
        icon->gameObject()->SetActive(true);
      }
    });
  }

  // Maintenance outranks the family flag: a world with inMaintenance and CanFamilyCreate both true
  // shows the inspection text.
  std::string state = "UI_SERVER_INSPECTION";
  if (!info->inMaintenance)
    state = info->CanFamilyCreate ? "UI_SERVER_FAMILY_CREATE_POSSIBLE" : "UI_SERVER_FAMILY_CREATE_IMPOSSIBLE";
  if (auto* t = _textFamilyCreatableState.Get()) t->SetText(TableManager::GetLocalizeString(state));
}

// Tests maintenance before the family flag, as Setup does for the state text, so a tap agrees with
// what the row shows. A row that never got a world ignores the tap.
void UISlot_ServerListItem::OnClickServerListItem() {
  if (!_serverInfo) return;
  if (_serverInfo->inMaintenance) {
    if (auto* start = UIManager::GetWindow<UIPanel_StartMain>()) start->OpenMaintenancePopup(_worldId);
    return;
  }
  if (!_serverInfo->CanFamilyCreate) {
    Utils::OpenMsg("ERRMSG_NOT_SERVER_CREATE_FAMILY");
    return;
  }
  if (auto* list = UIManager::GetWindow<UIPopup_ServerSelect>()) list->ConnectToWorldServer(_worldId);
}

void UIPopup_ServerSelect::DeclareFields(engine::WidgetFields<UIPopup_ServerSelect>& f) {
  f.Field("_buttonClose", &UIPopup_ServerSelect::_buttonClose);
  f.Field("_toggleRecommendServerTab", &UIPopup_ServerSelect::_toggleRecommendServerTab);
  f.Field("_toggleAllServerTab", &UIPopup_ServerSelect::_toggleAllServerTab);
  f.Field("_toggleMyCharacterServerTab", &UIPopup_ServerSelect::_toggleMyCharacterServerTab);
}

void UIPopup_ServerSelect::Awake() {
  Arvelin::UIPopup::Awake();
  if (auto* b = _buttonClose.Get()) b->onClick().AddListener([] { UIManager::CloseWindow<UIPopup_ServerSelect>(true); });
  if (auto* t = _toggleRecommendServerTab.Get()) {
    t->onValueChanged().AddListener([this](bool on) {
      // Changing tabs also reports the tab that went off; acting on the on event alone fills the
      // list once.
      if (on) Fill(RecommendedWorlds(_worldServerList));
    });
  }
  for (auto* t : {_toggleAllServerTab.Get(), _toggleMyCharacterServerTab.Get()}) {
    if (t) t->onValueChanged().AddListener([this](bool on) {
      if (on) ShowAll();
    });
  }
}

void UIPopup_ServerSelect::Init(engine::AnyArgs args_) {
  Arvelin::UIPopup::Init(args_);
  int index = 0;
  auto worlds = Extensions::ParseParameter<std::vector<Types::sGameServerInfo>>(args_, index, {});
  // Appends to the list, so running Init again with the same worlds would show each of them twice.
  _worldServerList.insert(_worldServerList.end(), worlds.begin(), worlds.end());
}

VORN_OPEN_SHAPE(UIPopup_ServerSelect, Opt<std::vector<Types::sGameServerInfo>>)
void UIPopup_ServerSelect::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(std::move(args_));
  // The recommended tab first, filled even when it was already on.
  if (auto* t = _toggleRecommendServerTab.Get()) t->SetIsOnWithoutNotify(true);
  Fill(RecommendedWorlds(_worldServerList));
}

// Works on copies and leaves the given list as it is. With A (COMFORT, order 2), B (CROWDED, order
// 1) and C (COMFORT, order 1), B is dropped and the result is C, A.
std::vector<Types::sGameServerInfo> UIPopup_ServerSelect::RecommendedWorlds(
    const std::vector<Types::sGameServerInfo>& worlds) {
  std::vector<Types::sGameServerInfo> out;
  for (const auto& w : worlds) {
    if (w.GetCrowdedType() == Types::eCrowdedType::COMFORT) out.push_back(w);
  }
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.OrderVal < b.OrderVal; });
  return out;
}

void UIPopup_ServerSelect::ShowAll() {
  // Sorts the popup's own list in place, so its order from Init is gone afterwards; the stable
  // sort keeps worlds with equal order values in their old sequence.
  std::stable_sort(_worldServerList.begin(), _worldServerList.end(),
                   [](const auto& a, const auto& b) { return a.OrderVal < b.OrderVal; });
  Fill(_worldServerList);
}

void UIPopup_ServerSelect::Fill(std::vector<Types::sGameServerInfo> worlds) {
  // Stored before the list is looked up, so shownWorlds() is right even when no list is bound.
  _shown = std::move(worlds);
  UILoopScrollRect* list = _scrollRectServerList.Get();
  if (!list) return;
  list->ClearCells();
  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(_shown.size());
  // Wrapped in an optional because that is the type Setup parses from its first argument.
  for (const auto& w : _shown) rows.push_back(engine::AnyList{engine::Any(std::optional<Types::sGameServerInfo>(w))});
  list->InitItemSetupArguments(rows);
}

// An id that is not in the list leaves the start screen's choice alone, but the popup closes all
// the same.
void UIPopup_ServerSelect::ConnectToWorldServer(int32_t worldId) {
  const auto it = std::find_if(_worldServerList.begin(), _worldServerList.end(),
                               [worldId](const auto& w) { return w.WorldID == worldId; });
  if (it != _worldServerList.end()) {
    if (auto* start = UIManager::GetWindow<UIPanel_StartMain>()) start->SetWorldQueueServer(*it);
  }
  UIManager::CloseWindow<UIPopup_ServerSelect>(true);
}

void RegisterServerSelectTemplates() {
  engine::Templates::RegisterDefault<UISlot_ServerListItem>(
      [](engine::TemplateContext& t) {
        engine::EnsureRectTransform(&t.root())->SetSizeDelta({600, kRowHeight});
        t.root().AddComponent<engine::LayoutElement>()->preferredHeight = kRowHeight;
      },
      // The row's marks and labels stand over its button: a tap on the row reaches the button.
      [](engine::TemplateContext&, UISlot_ServerListItem& row) { LetTapsThroughMarks(row.transform()); });
  RegisterWindowTemplate<UIPopup_ServerSelect>([](engine::TemplateContext& t, UIPopup_ServerSelect& popup) {
    // The tabs: one on at a time.
    auto* tabs = t.root().AddComponent<engine::ToggleGroup>();
    for (auto* tab : {popup._toggleRecommendServerTab.Get(), popup._toggleAllServerTab.Get(),
                      popup._toggleMyCharacterServerTab.Get()}) {
      if (tab) tab->SetGroup(tabs);
    }
    // A vertical loop list of rows over a backdrop that takes the drags.
    popup._scrollRectServerList = BuildLoopList<UILoopVerticalScrollRect>(t, "_scrollRectServerList", {kRowTemplate, {600, 400}});
    t.Child("_scrollRectServerList")->AddComponent<engine::Image>();
    // The tabs in a row above the list, the close in the corner.
    float x = -200.0f;
    for (auto* tab : {popup._toggleRecommendServerTab.Get(), popup._toggleAllServerTab.Get(),
                      popup._toggleMyCharacterServerTab.Get()}) {
      if (tab) PlaceInParent(tab->transform(), {x, 230.0f}, {180.0f, 50.0f});
      // Moves on even when a tab is missing, so the others keep their places at -200, 0 and 200; a
      // width of 180 leaves gaps of 20.
      x += 200.0f;
    }
    if (popup._scrollRectServerList) PlaceInParent(popup._scrollRectServerList->transform(), {0.0f, -50.0f}, {600.0f, 400.0f});
    CloseInCorner(popup._buttonClose.Get());
  });
}

}  // namespace VORN
