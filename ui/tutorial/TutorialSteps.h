#pragma once
// What the tutorials' steps share: the screens they look into and the
// controls they pick there.
#include <cstdint>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace VORN {

class UIPanel_RunMain;
class UIPanel_CharacterManage_New;
class UISlot_ItemIcon;

namespace tutorial {

UIPanel_RunMain* Hud();
// The full-screen drop menu closed, the right-hand display kept.
void CloseDropMenu();
// A system value, 0 when missing.
int64_t SystemValue(const char* key);
// The player's auto-hunting switch.
void SetAutoHunting(bool on);
// The player owns an item of this table index.
bool OwnsItem(int64_t itemIndex);
// The shown slot of the item in the hero screen's item list: the list is
// brought to its top first, and scrolled to the item when it is not shown.
UISlot_ItemIcon* HeroScreenItemSlot(UIPanel_CharacterManage_New* hero, int64_t itemIndex);
// The same in the item list under any window.
UISlot_ItemIcon* ItemListSlot(engine::Component* window, int64_t itemIndex);

}  // namespace tutorial
}  // namespace VORN
