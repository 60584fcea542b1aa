/*
 * Fills one quest's detail entry from a cQuestData: title, kind icon, place, description,
 * objective lines and rewards. BuildParts moves the icon rows into their groups when the template
 * is built, and Setup refills the entry whenever it is given a quest. Reward groups are hidden
 * first and shown again only when the reward row fills them, so groups from an earlier quest don't
 * linger. Fixed rewards go one by one through SetReward, which hands back the next free icon slot.
 * The kind icon arrives later by callback and is matched to the latest request by a ticket.
 */
#include "ui/screens/quest/UIEntry_QuestInfo.h"

#include <climits>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "runtime/Format.h"
#include "shell/Extensions.h"
#include "state/DataManager.h"
#include "state/models/cQuestData.h"
#include "state/models/cZoneMapData.h"
#include "tables/TableManager.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMissionBasicTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cQuestRewardTable.h"
#include "tables/gen/cQuestTextTable.h"
#include "tables/gen/cRandomRewardItemTable.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/screens/dungeon/DungeonWidgets.h"
#include "ui/screens/quest/QuestLogRules.h"

namespace VORN {

namespace quest_info_types {
VORN_REGISTER_TYPE(UIEntry_QuestInfo)
}  // namespace quest_info_types

namespace quest_local_QuestInfo {

constexpr const char* kKindAtlas = "UIAtlas_Common_Frame";

std::string Localized(const Arvelin::RecordText& key) { return TableManager::GetLocalizeString(key.view()); }

// The result is null when the table is not there, the index is 0 or less, or no row has that key,
// so callers test the pointer before reading it.
std::shared_ptr<tbl::cMapBasicTable_Record> MapRow(int64_t index) {
  std::shared_ptr<tbl::cMapBasicTable_Record> row;
  if (const auto* maps = TableManager::mapBasicTable(); maps && index > 0)
    maps->TryGetRecord(tbl::cMapBasicTable_Key(index), row);
  return row;
}

// An index of 0 or less means an empty reward: the icon is hidden without being set up, so its old
// content stays on it unseen.
void ShowIcon(UIItemIcon* icon, int64_t itemIndex, int32_t count) {
  if (!icon) return;
  const bool on = itemIndex > 0;
  if (on) icon->Setup(engine::AnyList{engine::Any(itemIndex), engine::Any(count)});
  dungeon_ui::Show(icon, on);
}

}  // namespace quest_local_QuestInfo
using namespace quest_local_QuestInfo;

void UIEntry_QuestInfo::DeclareFields(engine::WidgetFields<UIEntry_QuestInfo>& f) {
  using P = UIEntry_QuestInfo;
  f.Field("_titleIcon", &P::_titleIcon);
  f.Field("_Info_strQuestName", &P::_Info_strQuestName);
  f.Field("_Info_strQuestSubName", &P::_Info_strQuestSubName);
  f.Field("_Info_strQuestContents", &P::_Info_strQuestContents);
  f.Field("_Info_strMissionTarget", &P::_Info_strMissionTarget);
  f.Field("_Info_strReward_FamilyExp", &P::_Info_strReward_FamilyExp);
  f.Field("_Info_strReward_Exp", &P::_Info_strReward_Exp);
  f.Field("_Info_strReward_Vis", &P::_Info_strReward_Vis);
  f.Field("_Info_strReward_PeeragePoint", &P::_Info_strReward_PeeragePoint);
  f.Field("_titleRewardItems", &P::_titleRewardItems);
  f.Field("_parentRewardItems", &P::_parentRewardItems);
  f.Field("_parentSelectRewardItems", &P::_parentSelectRewardItems);
  f.Field("_parentRandomRewardItems", &P::_parentRandomRewardItems);
  f.Field("_RewardItems", &P::_RewardItems);
  f.Field("_SelectRewardItems", &P::_SelectRewardItems);
  f.Field("_RandomRewardItems", &P::_RandomRewardItems);
}

void UIEntry_QuestInfo::BuildParts(UIEntry_QuestInfo& info) {
  // Each icon row sits in its group, which the entry shows and hides.
  const auto into = [](auto& icons, engine::RectTransform* group) {
    // x moves on only for icons that exist, so a missing one leaves no gap. Icons are 100 wide and
    // 110 apart: 0, 110, 220 and so on.
    float x = 0.0f;
    for (auto& icon : icons) {
      if (!icon) continue;
      if (group) icon->transform()->SetParent(group->transform(), false);
      Place(icon.Get(), x, 0.0f, 100.0f, 100.0f);
      x += 110.0f;
    }
  };
  into(info._RewardItems, info._parentRewardItems.Get());
  into(info._SelectRewardItems, info._parentSelectRewardItems.Get());
  into(info._RandomRewardItems, info._parentRandomRewardItems.Get());
  // The three groups stack 110 apart at -200, -310 and -420. A width of 560 holds the longest row,
  // five icons ending at 4 * 110 + 100 = 540.
  Place(info._parentRewardItems.Get(), 0.0f, -200.0f, 560.0f, 100.0f);
  Place(info._parentSelectRewardItems.Get(), 0.0f, -310.0f, 560.0f, 100.0f);
  Place(info._parentRandomRewardItems.Get(), 0.0f, -420.0f, 560.0f, 100.0f);
}

UIEntry_QuestInfo* QuestInfoAt(engine::TemplateContext& t, const std::string& path) {
  UIEntry_QuestInfo* info = t.Widget<UIEntry_QuestInfo>(path);
  if (info) UIEntry_QuestInfo::BuildParts(*info);
  return info;
}

// A reward that takes no icon returns the slot unchanged, which keeps the row free of gaps. For
// VIS, item A, peerage points, item B starting at 0, the returned slots are 0, 1, 1, 2: A sits in
// icon 0 and B in icon 1.
int32_t UIEntry_QuestInfo::SetReward(int32_t slot, int64_t itemIndex, int32_t itemCount) {
  if (itemIndex <= 0) return slot;
  // The two point kinds are handled before the slot range check, so their texts are filled even
  // when every icon is taken.
  if (Extensions::IsVIS(itemIndex)) {
    if (_Info_strReward_Vis) _Info_strReward_Vis->SetText(Arvelin::Extensions::ToStringMoney(itemCount));
    return slot;
  }
  if (Extensions::IsPeeragePoint(itemIndex)) {
    dungeon_ui::Show(_Info_strReward_PeeragePoint.Get(), true);
    if (_Info_strReward_PeeragePoint) _Info_strReward_PeeragePoint->SetText(Arvelin::Extensions::ToStringMoney(itemCount));
    return slot;
  }
  // Rewards past the last icon are dropped. The returned slot therefore never goes above the
  // number of icons, and Setup can use it as the start of its hiding loop.
  if (slot < 0 || static_cast<size_t>(slot) >= _RewardItems.size()) return slot;
  // The group and its title appear with the first real icon. A quest that pays only VIS or peerage
  // points leaves the group hidden.
  if (slot == 0) {
    if (_titleRewardItems) _titleRewardItems->SetStringKey("UI_ADD_REWARD");
    dungeon_ui::Show(_parentRewardItems.Get(), true);
  }
  ShowIcon(_RewardItems[static_cast<size_t>(slot)].Get(), itemIndex, itemCount);
  return slot + 1;
}

void UIEntry_QuestInfo::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<cQuestData> data;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(data) || !data) return;
  _data = data;
  const auto& basic = data->BasicTable();
  const bool mission = data->QuestType() == eQuestType::MISSION;
  if (_Info_strQuestName) _Info_strQuestName->SetText(basic ? Localized(basic->QUEST_TITLE) : "");

  // Missions are marked by difficulty, other quests by type. When the matching table row is
  // missing the name stays empty and no load is started.
  std::string kindIcon;
  if (mission && data->MissionTable()) kindIcon = data->MissionTable()->GetDifficultyTypeIcon();
  else if (!mission && basic) kindIcon = basic->GetTypeIcon();
  if (!kindIcon.empty()) {
    // A later setup's icon wins over one still on its way.
    const uint32_t ticket = ++_iconTicket;
    engine::Ref<UIEntry_QuestInfo> self(this);
    // The sprite may arrive after the entry is gone, hence the Ref test. With two quick setups
    // holding tickets 1 and 2, a sprite for ticket 1 that arrives last no longer matches and is
    // dropped.
    UIManagerSprites::LoadSprite(kKindAtlas, kindIcon, [self, ticket](engine::Sprite* sprite) {
      if (self && sprite && self->_iconTicket == ticket && self->_titleIcon) self->_titleIcon->SetSprite(sprite);
    });
  }

  // A missing table row gives index 0, which MapRow turns into a null row, and the place text then
  // starts out empty.
  const int64_t placeIndex = mission ? (data->MissionTable() ? data->MissionTable()->MISSION_MAP_INDEX : 0)
                                     : (basic ? basic->START_MAP_INDEX : 0);
  const auto place = MapRow(placeIndex);
  std::string placeText = place ? Localized(place->MAP_TITLE_STRKEY) : "";
  if (_Info_strQuestContents) _Info_strQuestContents->SetText(data->TextTable() ? Localized(data->TextTable()->DESC_STRKEY) : "");

  // The loop runs over the text lines, not the objectives, so with seven objectives the first five
  // are shown, and with two the other three lines are hidden.
  for (size_t i = 0; i < _Info_strMissionTarget.size(); ++i) {
    Arvelin::UITextTMP* line = _Info_strMissionTarget[i].Get();
    const bool has = i < data->DoingQuests.size() && data->DoingQuests[i];
    dungeon_ui::Show(line, has);
    if (has && line) line->SetText(data->DoingQuests[i]->GetHudTextString() + " " + data->DoingQuests[i]->GetHudCountString());
  }

  const auto& reward = data->RewardTable();
  if (_Info_strReward_FamilyExp) _Info_strReward_FamilyExp->SetText(Arvelin::Extensions::ToStringStat(reward ? reward->FAMILY_EXP : 0));
  if (_Info_strReward_Exp) _Info_strReward_Exp->SetText(Arvelin::Extensions::ToStringStat(reward ? reward->CHARACTER_EXP : 0));
  // SetReward only ever shows these parts, so they must be put back before it runs. The VIS text
  // stays visible with "0" instead of being hidden.
  dungeon_ui::Show(_parentRewardItems.Get(), false);
  if (_Info_strReward_Vis) _Info_strReward_Vis->SetText("0");
  dungeon_ui::Show(_Info_strReward_PeeragePoint.Get(), false);

  // The first fixed entry decides for the whole row: when it is empty, the later ones are not
  // looked at and the group stays hidden.
  if (reward && reward->ITEM_INDEX_01 > 0) {
    int32_t slot = 0;
    for (const auto& [index, count] : quest_log::FixedRewards(*reward)) slot = SetReward(slot, index, count);
    // Icons from the returned slot on may still show an earlier quest's items. A returned slot of
    // 2 hides icons 2, 3 and 4.
    for (size_t i = static_cast<size_t>(slot); i < _RewardItems.size(); ++i) dungeon_ui::Show(_RewardItems[i].Get(), false);
  }

  dungeon_ui::Show(_parentSelectRewardItems.Get(), false);
  if (reward && reward->ITEM_SELECT_INDEX_01 > 0) {
    dungeon_ui::Show(_parentSelectRewardItems.Get(), true);
    const quest_log::RewardEntries choices = quest_log::ChoiceRewards(*reward);
    // choices is indexed by icon position, so ChoiceRewards has to supply an entry for each select
    // icon, with index 0 or less for an unused one.
    for (size_t i = 0; i < _SelectRewardItems.size(); ++i)
      ShowIcon(_SelectRewardItems[i].Get(), choices[i].index, choices[i].count);
  }

  dungeon_ui::Show(_parentRandomRewardItems.Get(), false);
  if (reward && reward->ITEM_RANDOM_INDEX_01 > 0) {
    dungeon_ui::Show(_parentRandomRewardItems.Get(), true);
    ShowIcon(_RandomRewardItems[0].Get(), reward->ITEM_RANDOM_INDEX_01, 1);
    ShowIcon(_RandomRewardItems[1].Get(), reward->ITEM_RANDOM_INDEX_02, 1);
  }

  // The random drop list uses the same icons and title as the fixed rewards. It has to run after
  // them, because it takes the row over and overwrites what they put there.
  if (reward && reward->ITEM_RANDOM_DROP_INDEX > 0) {
    if (_titleRewardItems) _titleRewardItems->SetStringKey("UI_MISSION_RANDOM_REWARD");
    dungeon_ui::Show(_parentRewardItems.Get(), true);
    std::vector<std::shared_ptr<tbl::cRandomRewardItemTable_Record>> drops;
    if (const auto* table = TableManager::randomRewardItemTable()) {
      const int64_t drop = reward->ITEM_RANDOM_DROP_INDEX;
      // Null rows are filtered out here, which lets the loop below read drops[k] without a test.
      // Drops past the last icon are not shown.
      drops = table->FindAll([drop](const auto& r) { return r && r->REWARD_INDEX == drop; });
    }
    for (size_t k = 0; k < _RewardItems.size(); ++k) {
      if (k < drops.size())
        ShowIcon(_RewardItems[k].Get(), drops[k]->REWARD_ITEM_INDEX, static_cast<int32_t>(drops[k]->REWARD_ITEM_STACK_COUNT));
      else
        dungeon_ui::Show(_RewardItems[k].Get(), false);
    }
  }

  // Missions outside a city also get their monster level range after the place name, which is why
  // the sub name text is set only at the very end.
  if (mission) {
    const int64_t mapIndex = data->MissionTable() ? data->MissionTable()->MISSION_MAP_INDEX : 0;
    const auto map = MapRow(mapIndex);
    DataManager* dm = DataManager::inst();
    if (map && map->AREA_TYPE != eNetAreaType::ZONE_CITY && dm) {
      cZoneMapData& zones = dm->ZoneMapData();
      // Sector data is loaded the first time a map is asked for and found in place on later
      // setups. This must come before the Find below, which reads the same group data.
      if (!zones.SectorGroupData().ContainsKey(mapIndex)) zones.LoadSectorData(mapIndex);
      if (!zones.SectorMonsterIndex().ContainsKey(mapIndex)) zones.LoadMonsterIndex(mapIndex);
      if (const auto* groups = zones.SectorGroupData().Find(mapIndex)) {
        const quest_log::LevelRange range = quest_log::SectorLevelRange(*groups);
        // Both ends must be at least 1 for the range to be written. Low 10 and high 15 add " Lv.10
        // ~ Lv.15", while a low of 0 leaves the place name alone.
        if (range.low >= 1 && range.high >= 1)
          placeText += runtime::Format(" Lv.{0} ~ Lv.{1}", {range.low, range.high});
      }
    }
  }
  if (_Info_strQuestSubName) _Info_strQuestSubName->SetText(std::move(placeText));
}

}  // namespace VORN
