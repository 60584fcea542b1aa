#pragma once
// Look-ups the market screens share: the item rows, the system values, the
// market model and showing or hiding a part.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/AssetCatalogue.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "runtime/Format.h"
#include "messages/common/ItemRecords_records.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "state/models/cAuctionData.h"
#include "tables/TableManager.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemEquipTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISlot_ItemIcon.h"

namespace VORN::auction_parts {

inline std::shared_ptr<tbl::cItemBasicTable_Record> ItemOf(int64_t index) {
  std::shared_ptr<tbl::cItemBasicTable_Record> item;
  if (const auto* items = TableManager::itemBasicTable()) items->TryGetRecord(tbl::cItemBasicTable_Key(index), item);
  return item;
}

inline std::shared_ptr<tbl::cItemEquipTable_Record> EquipOf(int64_t index) {
  std::shared_ptr<tbl::cItemEquipTable_Record> equip;
  if (const auto* equips = TableManager::itemEquipTable()) equips->TryGetRecord(tbl::cItemEquipTable_Key(index), equip);
  return equip;
}

inline int32_t SystemInt(std::string_view key) {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetInt32(key, 0) : 0;
}

inline cAuctionData* Model() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->AuctionData() : nullptr;
}

inline void SetActive(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

inline bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }

// Closes the window of that class through the window manager (a window's
// own Close is only the manager's hook) when it shows.
inline void CloseIfShown(std::string_view className) {
  auto* w = UIManager::GetWindow(className);
  if (!w || !w->IsShow()) return;
  UIManager::CloseWindowQueued(false, UIManager::ResolveWindowType(className, Arvelin::UIPopup::StaticType()));
}

// A bought stack: it joins the bag's item of that uid, or comes in as a new
// unlocked item without refine, period or abilities.
inline void PutStackInBag(cInventoryData& bag, uint64_t uid, int64_t index, int64_t stack) {
  if (const auto held = bag.GetInvenItem(uid)) {
    held->AddCount(stack);
    return;
  }
  NetPacket::sNetItemDetailInfoT detail;
  detail.ItemBaseInfo = std::make_shared<NetPacket::sNetItemBaseInfoT>();
  detail.ItemBaseInfo->Uid = uid;
  detail.ItemBaseInfo->Idx = index;
  detail.ItemBaseInfo->Stack = stack;
  detail.ItemBaseInfo->IsLock = false;
  bag.PutInItem(detail);
}

inline std::string Money(int64_t value) { return runtime::ToString(value, "###,##0"); }

// A copy of the item icon's template at `path` (a part of a window or cell).
inline UISlot_ItemIcon* ItemIconAt(engine::TemplateContext& t, const std::string& path) {
  auto* original = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_ItemIcon"));
  engine::GameObject* part = t.Child(path);
  if (!original || !part) return nullptr;
  engine::GameObject* copy = engine::GameObject::Instantiate(original, part->transform());
  return copy ? copy->GetComponent<UISlot_ItemIcon>() : nullptr;
}

}  // namespace VORN::auction_parts
