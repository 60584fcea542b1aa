/*
 * Gathers the talk pages of one quest, hands them with the player's stored answers to
 * LayoutTalkHistory, and fills one chat entry for each row that comes back. Entries are pooled per
 * column: the window template makes one hidden entry in each, Open reuses what is there, copies
 * more beside it when a talk is longer, and hides what is left over. The three columns share one
 * parent, so the order on screen comes from moving each entry to the end as it is filled. Speaker
 * icons arrive later through a callback, which checks that its entry still exists and still wants
 * that icon.
 */
#include "ui/screens/quest/UIPopup_QuestTalkHistory.h"

#include <string>
#include <utility>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Templates.h"
#include "framework/BaseUIManager.h"
#include "state/DataManager.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cNPCBasicTable.h"
#include "tables/gen/cNPCResourceTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cQuestPlayTalkTable.h"
#include "tables/gen/cQuestTextTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/screens/dungeon/DungeonWidgets.h"
#include "ui/screens/quest/QuestTalkRules.h"

namespace VORN {

namespace quest_history_types {
VORN_REGISTER_TYPE(UISlot_QuestTalkItem)
VORN_REGISTER_TYPE(UIPopup_QuestTalkHistory)
}  // namespace quest_history_types

namespace quest_local_TalkHistory {

// The entries of the side columns carry the speaker's icon; the middle's not.
constexpr const char* kSideItem = "UISlot_QuestTalkItem";
constexpr const char* kMiddleItem = "UISlot_QuestTalkItem_Middle";
constexpr float kItemHeight = 100.0f;

// The icon is the one difference between the two kinds of entry. Without it _ImgCharIcon stays
// empty, and UISlot_QuestTalkItem::Setup reads that as the sign to skip the speaker's name and
// icon.
void BuildItem(engine::TemplateContext& t, bool withIcon) {
  engine::EnsureRectTransform(&t.root())->SetSizeDelta({400.0f, kItemHeight});
  auto* item = t.root().AddComponent<UISlot_QuestTalkItem>();
  if (withIcon) item->_ImgCharIcon = t.Widget<Arvelin::UIImage>("_ImgCharIcon");
  item->_txtCharName = t.Widget<Arvelin::UITextTMP>("_txtCharName");
  item->_txtContents = t.Widget<Arvelin::UITextTMP>("_txtContents");
}

// Copies the entry template registered under the key. The result is nullptr when the asset is not
// a GameObject or there is no parent, so callers have to check it.
UISlot_QuestTalkItem* NewItem(const char* key, engine::Transform* parent) {
  const auto* original = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(key));
  engine::GameObject* copy = original && parent ? engine::GameObject::Instantiate(original, parent) : nullptr;
  if (!copy) return nullptr;
  copy->transform()->SetLocalScale(engine::Vector3::one());
  return copy->GetComponent<UISlot_QuestTalkItem>();
}

// The column's next free entry: the next one made so far, or a new copy
// of its first beside it.
UISlot_QuestTalkItem* TakeEntry(std::vector<engine::Ref<UISlot_QuestTalkItem>>& column, size_t& used, const char* key) {
  // With one entry in the column and three needed, the first call reuses it and the next two each
  // add a copy, so used never runs past size(). The copy comes from the asset under key; the first
  // entry supplies only the parent, and without it the column can't grow.
  if (used >= column.size()) {
    engine::Transform* parent =
        !column.empty() && column.front() ? column.front()->transform()->parent() : nullptr;
    UISlot_QuestTalkItem* made = NewItem(key, parent);
    if (!made) return nullptr;
    column.emplace_back(made);
  }
  UISlot_QuestTalkItem* item = column[used++].Get();
  if (item) item->gameObject()->SetActive(true);
  return item;
}

// Entries stay in the column while hidden, ready for the next opening. A from of 0 hides the whole
// column.
void HideFrom(std::vector<engine::Ref<UISlot_QuestTalkItem>>& column, size_t from) {
  for (size_t i = from; i < column.size(); ++i) dungeon_ui::Show(column[i].Get(), false);
}

}  // namespace quest_local_TalkHistory
using namespace quest_local_TalkHistory;

// --- An entry ------------------------------------------------------------------

void UISlot_QuestTalkItem::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->empty()) return;
  quest_talk::TalkRow row;
  if (!(*args_)[0].TryGet(row) || !row) return;
  int32_t option = 0;
  // Without a second argument option stays 0, which asks PageLineOf for the page itself rather
  // than one of its options.
  if (args_->size() > 1) (*args_)[1].TryGet(option);
  const quest_talk::PageLine line = quest_talk::PageLineOf(*row, option);
  // Only side entries get past this check. The speaker is looked up in steps: NPC_INDEX gives the
  // name row and the look row, and the look's ICON_ASSETKEY gives the asset row. A gap in the last
  // two leaves the icon unrequested while the text below is still set.
  if (_ImgCharIcon) {
    std::shared_ptr<tbl::cNPCBasicTable_Record> npc;
    if (const auto* npcs = TableManager::npcBasicTable()) npcs->TryGetRecord(tbl::cNPCBasicTable_Key(row->NPC_INDEX), npc);
    if (_txtCharName) _txtCharName->SetText(npc ? TableManager::GetLocalizeString(npc->NPC_NAME_STRKEY.view()) : "");
    std::shared_ptr<tbl::cNPCResourceTable_Record> look;
    if (const auto* looks = TableManager::npcResourceTable())
      looks->TryGetRecord(tbl::cNPCResourceTable_Key(row->NPC_INDEX), look);
    std::shared_ptr<tbl::cAssetTable_Record> asset;
    if (const auto* assets = TableManager::assetTable(); look && assets)
      assets->TryGetRecord(std::string(look->ICON_ASSETKEY), asset);
    if (asset) {
      std::string atlas;
      if (look->ICON_ATLAS_TYPE == eNpcCharType::CHARACTER) atlas = "UIAtlas_Icon_Character";
      else if (look->ICON_ATLAS_TYPE == eNpcCharType::MONSTER) atlas = "UIAtlas_Icon_Monster";
      // An entry set up again before its icon came shows only the later one.
      const uint32_t ticket = ++_iconTicket;
      // The sprite may come after the entry has gone, so the callback holds a handle it can test
      // instead of a bare this.
      engine::Ref<UISlot_QuestTalkItem> self(this);
      UIManagerSprites::LoadSprite(std::move(atlas), std::string(asset->ASSET_NAME), [self, ticket](engine::Sprite* sprite) {
        if (self && sprite && self->_iconTicket == ticket && self->_ImgCharIcon) self->_ImgCharIcon->SetSprite(sprite);
      });
    }
  }
  if (_txtContents) _txtContents->SetText(TableManager::GetLocalizeString(line.textKey));
}

// --- The popup --------------------------------------------------------------------

void UIPopup_QuestTalkHistory::DeclareFields(engine::WidgetFields<UIPopup_QuestTalkHistory>& f) {
  using P = UIPopup_QuestTalkHistory;
  f.Field("_txtTitle", &P::_txtTitle);
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_scrollRect", &P::_scrollRect);
}

void UIPopup_QuestTalkHistory::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_QuestTalkHistory> self(this);
  // The click handler tests its handle too, since the button's listener could outlive the popup.
  dungeon_ui::Click(_btnClose.Get(), [self] {
    if (self) self->Back(std::nullopt);
  });
}

VORN_OPEN_SHAPE(UIPopup_QuestTalkHistory, Opt<int64_t>)
void UIPopup_QuestTalkHistory::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  // 1 is the top of the scroll range, so a popup opened again starts at the first page and not
  // where the last reading stopped.
  if (_scrollRect) _scrollRect->SetVerticalNormalizedPosition(1.0f);
  int64_t questIndex = 0;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(questIndex);
  std::shared_ptr<tbl::cQuestTextTable_Record> text;
  if (const auto* texts = TableManager::questTextTable())
    texts->TryGetRecord(tbl::cQuestTextTable_Key(questIndex), text);
  // Without a text row there is nothing to replay. The entries of the previous opening are hidden
  // before leaving, or the old quest's talk would still be on show.
  if (!text) {
    for (auto* column : {&_leftTalkSlot, &_midTalkSlot, &_rightTalkSlot}) HideFrom(*column, 0);
    return;
  }
  std::shared_ptr<tbl::cQuestBasicTable_Record> basic;
  if (const auto* quests = TableManager::questBasicTable())
    quests->TryGetRecord(tbl::cQuestBasicTable_Key(questIndex), basic);
  if (_txtTitle && basic) _txtTitle->SetText(TableManager::GetLocalizeString(basic->QUEST_TITLE.view()));

  // Pages are collected in the order the quest plays them: the talk on taking it, the talks while
  // doing it, the talk on completing it. LayoutTalkHistory receives them in this order.
  std::vector<quest_talk::TalkRow> pages;
  const auto append = [&pages](const std::vector<quest_talk::TalkRow>& more) {
    pages.insert(pages.end(), more.begin(), more.end());
  };
  if (text->REGISTER_TALK_GROUP_INDEX > 0) append(quest_talk::GroupRun(text->REGISTER_TALK_GROUP_INDEX));
  DataManager* dm = DataManager::inst();
  const auto quest = dm ? dm->QuestDatas().GetQuestData(questIndex) : nullptr;
  // The middle part needs the quest's live data. When the quest isn't found, the replay consists
  // of the register and complete groups alone.
  if (quest)
    for (const auto& talk : quest->DoingTalkQuests)
      if (talk)
        for (const auto& [step, row] : talk->GetTalkTables()) pages.push_back(row);
  if (text->COMPLETE_TALK_GROUP_INDEX > 0) append(quest_talk::GroupRun(text->COMPLETE_TALK_GROUP_INDEX));

  // A quest with no recorded choices passes an empty list, and the pages are laid out all the
  // same.
  std::vector<uint8_t> answers;
  if (dm)
    if (const auto* chosen = dm->QuestDatas().SelectTalkHistoryDatas().Find(questIndex)) answers = *chosen;

  // The columns share the list: entries follow one another in the order
  // of the talk, a chosen option before the answer it led to.
  size_t used[3] = {0, 0, 0};
  for (const quest_talk::HistoryEntry& entry : quest_talk::LayoutTalkHistory(pages, answers)) {
    UISlot_QuestTalkItem* item = nullptr;
    switch (entry.column) {
      case quest_talk::HistoryColumn::Left: item = TakeEntry(_leftTalkSlot, used[0], kSideItem); break;
      case quest_talk::HistoryColumn::Right: item = TakeEntry(_rightTalkSlot, used[2], kSideItem); break;
      case quest_talk::HistoryColumn::Middle: item = TakeEntry(_midTalkSlot, used[1], kMiddleItem); break;
    }
    // No entry could be made for this row, so it is left out and the rest of the talk goes on.
    if (!item) continue;
    // A reused entry still sits where the last talk put it. For rows going left, middle, right,
    // moving each to the end as it is filled gives exactly that order from top to bottom across
    // the pools.
    item->SetAsLastSibling();
    engine::AnyList setup{engine::Any(entry.row)};
    // Options count from 1, and a plain page goes without the second argument, which Setup reads
    // as 0.
    if (entry.option > 0) setup.push_back(engine::Any(entry.option));
    item->Setup(std::move(setup));
  }
  // Hiding comes after the loop because only then is it known how many entries each column used.
  // Five entries of which two were filled leave the last three hidden.
  HideFrom(_leftTalkSlot, used[0]);
  HideFrom(_midTalkSlot, used[1]);
  HideFrom(_rightTalkSlot, used[2]);
}

// Both entry templates are registered ahead of the window, whose own builder loads them by key to
// make the first entry of each column.
void RegisterQuestTalkHistoryTemplates() {
  engine::Templates::Register(kSideItem, [](engine::TemplateContext& t) { BuildItem(t, true); });
  engine::Templates::Register(kMiddleItem, [](engine::TemplateContext& t) { BuildItem(t, false); });
  RegisterWindowTemplate<UIPopup_QuestTalkHistory>([](engine::TemplateContext& t, UIPopup_QuestTalkHistory& p) {
    Place(p._txtTitle.Get(), 0.0f, 300.0f, 600.0f, 50.0f);
    Place(p._btnClose.Get(), 560.0f, 300.0f, 60.0f, 60.0f);
    // One column of each kind under the list's content, each holding the
    // entry its later entries are copied from.
    engine::GameObject* content = t.Child("_scrollRect/Viewport/Content");
    if (p._scrollRect) p._scrollRect->SetContent(engine::EnsureRectTransform(content));
    // The first entry has to exist even though it starts hidden: TakeEntry finds the shared parent
    // through it, and a column without one would never show anything.
    const auto first = [content](const char* key) {
      UISlot_QuestTalkItem* item = NewItem(key, content->transform());
      if (item) item->gameObject()->SetActive(false);
      return engine::Ref<UISlot_QuestTalkItem>(item);
    };
    p._leftTalkSlot = {first(kSideItem)};
    p._midTalkSlot = {first(kMiddleItem)};
    p._rightTalkSlot = {first(kSideItem)};
  });
}

}  // namespace VORN
