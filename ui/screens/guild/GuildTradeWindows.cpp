// The trade tab's cells and popups as the boot registers them.
#include "engine/ui/Templates.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/screens/guild/GuildWindows.h"
#include "ui/framework/UITemplates.h"
#include "ui/framework/UIListPopups.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/guild/GuildTrade.h"
#include "ui/screens/guild/GuildTradeSeams.h"
#include "ui/screens/guild/UIPanel_GuildLobby.h"

namespace VORN {

namespace guild_trade_types {
// Registers the trade tab's cell and popup types with the templates that create their widgets, and
// adds small entry points into windows that may not exist yet. RegisterGuildTemplates calls
// RegisterGuildTradeTemplates before it registers the lobby window, whose template hands its trade
// page to FinishGuildTradePage. A destination cell gets its condition widgets from one helper,
// whether it comes from the registered template or is built in place by BuildGuildTradeFieldAt.
VORN_REGISTER_TYPE(UIEntry_GuildTradePier)
VORN_REGISTER_TYPE(UISlot_GuildTradeShip)
VORN_REGISTER_TYPE(UIEntry_GuildTradeField)
VORN_REGISTER_TYPE(UISlot_GuildTradeField)
VORN_REGISTER_TYPE(UISlot_GuildTradeJoinMember)
VORN_REGISTER_TYPE(UIEntry_GuildTradeShip)
VORN_REGISTER_TYPE(UIPopup_GuildShip)
VORN_REGISTER_TYPE(UISlot_GuildTradeCharacterSlot)
VORN_REGISTER_TYPE(UIPopup_GuildTradeSelect)
}  // namespace guild_trade_types

namespace {

// The condition parts of a destination cell whose root is `t`'s.
void BuildTradeConditions(engine::TemplateContext& t, UISlot_GuildTradeField& cell) {
  for (size_t i = 0; i < cell._conditions.size(); ++i) {
    // The index is the child's name under _conditions: i = 0 gives "_conditions/0/_imgIcon" for
    // the first icon.
    const std::string at = "_conditions/" + std::to_string(i);
    auto& c = cell._conditions[i];
    c._imgIcon = t.Widget<engine::Image>(at + "/_imgIcon");
    c._txtJobName = t.Widget<engine::Text>(at + "/_txtJobName");
    c._btnCharView = t.Widget<Arvelin::UIButton>(at + "/_btnCharView");
  }
}

}  // namespace

UISlot_GuildTradeField* BuildGuildTradeFieldAt(engine::TemplateContext& t, const std::string& path) {
  UISlot_GuildTradeField* cell = t.Widget<UISlot_GuildTradeField>(path);
  // Condition paths are relative to the cell, so they need a context rooted at the cell's own
  // object; through t they would resolve from the outer root instead.
  engine::TemplateContext sub(std::string(UISlot_GuildTradeField::StaticType().name), *cell->gameObject());
  BuildTradeConditions(sub, *cell);
  return cell;
}

void RegisterGuildTradeTemplates() {
  const auto grid = [](engine::TemplateContext&, auto& s) { LayOutPartsOnGrid(s.transform()); };
  const auto inCell = [](engine::TemplateContext&, auto& s) { LayOutPartsInCell(s.transform()); };
  engine::Templates::RegisterDefault<UISlot_GuildTradeShip>({}, inCell);
  engine::Templates::RegisterDefault<UISlot_GuildTradeJoinMember>({}, inCell);
  engine::Templates::RegisterDefault<UISlot_GuildTradeCharacterSlot>({}, inCell);
  engine::Templates::RegisterDefault<UISlot_GuildTradeField>({}, [](engine::TemplateContext& t, UISlot_GuildTradeField& s) {
    // The condition widgets come first so that the layout pass finds them in the cell.
    BuildTradeConditions(t, s);
    LayOutPartsInCell(s.transform());
  });
  RegisterWindowTemplate<UIPopup_GuildShip>(grid);
  RegisterWindowTemplate<UIPopup_GuildTradeSelect>([](engine::TemplateContext& t, UIPopup_GuildTradeSelect& w) {
    for (size_t i = 0; i < w._charSlots.size(); ++i)
      w._charSlots[i] = t.Widget<UISlot_GuildTradeCharacterSlot>("_charSlots/" + std::to_string(i));
    LayOutPartsOnGrid(w.transform());
  });
}

// The trade tab inside the lobby's template: the pier view first; the other
// two views wake when the tab first shows them.
void FinishGuildTradePage(UIEntry_GuildTrade& page) {
  // The views' own active flags are cleared here, so activating the page later does not bring them
  // up with it.
  if (page._uiEntryField) page._uiEntryField->gameObject()->SetActive(false);
  if (page._uiEntryShip) page._uiEntryShip->gameObject()->SetActive(false);
}

// False means there is no lobby window and onList is dropped uncalled; true means only that the
// request was passed on, not that a list has arrived.
bool RefreshGuildStorageThroughLobby(std::function<void(const IModelWindows::GuildStorageList*)> onList) {
  auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>();
  if (!lobby) return false;
  lobby->SendPkt_InventoryData(true, std::move(onList), 5.0f);
  return true;
}

void RefreshTradeKitList(const std::vector<std::shared_ptr<cItemData>>& kits) {
  // Without the popup the kits are simply ignored.
  if (auto* list = UIManager::GetWindow<UIPopup_Common_UISlot>()) list->RefeshUI(kits);
}

}  // namespace VORN
