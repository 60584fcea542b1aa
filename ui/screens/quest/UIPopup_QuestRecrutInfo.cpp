/*
 * Shows a chain of quests with the hero it gives, and lets the player select a quest, go to it or
 * cancel it. The selection lives in the static QuestData, which each row compares with its own
 * quest to draw its mark. Open settles the selection before it fills the list and loads the
 * portrait; a tap on a row later hands that row's quest to SetQuestData, which refreshes the
 * details, the visible rows and the buttons. Going to a quest closes the popup first, while a
 * cancel passes through a dialog and a request, whose reply hides the cancel button.
 */
#include "ui/screens/quest/UIPopup_QuestRecrutInfo.h"

#include <utility>
#include <vector>

#include "engine/OpenShape.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cNPCBasicTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cQuestRewardTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/framework/UITemplates.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/screens/dungeon/DungeonWidgets.h"
#include "ui/screens/quest/QuestLogRules.h"
#include "ui/screens/quest/UIEntry_QuestInfo.h"
#include "ui/screens/quest/UIPopup_QuestTalkHistory.h"
#include "world/manager/WorldManager.h"

namespace VORN {

namespace quest_recruit_info_types {
VORN_REGISTER_TYPE(Item_QuestList_Recrut)
VORN_REGISTER_TYPE(Character_RecrutList)
VORN_REGISTER_TYPE(UIPopup_QuestRecrutInfo)
}  // namespace quest_recruit_info_types

namespace quest_local_RecruitInfo {

using RecruitState = cQuestData::E_QUEST_STATE;
constexpr const char* kRecruitRow = "Item_QuestList_Recrut";

// Covers the states between locked and completed. Open uses it to pick a quest and SetQuestData to
// show the move button; the cancel button has a narrower test that leaves out QUEST_CAN_ACCEPT.
bool InPlay(RecruitState s) {
  return s == RecruitState::QUEST_CAN_ACCEPT || s == RecruitState::QUEST_DOING || s == RecruitState::QUEST_CAN_COMPLETE;
}

}  // namespace quest_local_RecruitInfo
using namespace quest_local_RecruitInfo;

// --- A quest row ---------------------------------------------------------------------

void Item_QuestList_Recrut::DeclareFields(engine::WidgetFields<Item_QuestList_Recrut>& f) {
  using S = Item_QuestList_Recrut;
  f.Field("_BtnQuestEntry", &S::_BtnQuestEntry);
  f.Field("_QuestTitle", &S::_QuestTitle);
  f.Field("_Img_Cheak", &S::_Img_Cheak);
  f.Field("_Img_Lock", &S::_Img_Lock);
  f.Field("_Fx_ing", &S::_Fx_ing);
  f.Field("Selected_Mark", &S::Selected_Mark);
}

void Item_QuestList_Recrut::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<cQuestData> quest;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(quest)) return;
  _QuestData = std::move(quest);
  const auto& basic = _QuestData->BasicTable();
  dungeon_ui::Label(_QuestTitle.Get(), basic ? TableManager::GetLocalizeString(basic->QUEST_TITLE.view()) : "");
  UpdateUI();
}

// Compares the shared objects and not their indexes, so the mark depends on the row and the popup
// holding the same quest object. A row without a quest is not marked, even while nothing is
// selected.
void Item_QuestList_Recrut::UpdateUI() {
  dungeon_ui::Show(Selected_Mark.Get(), _QuestData && _QuestData == UIPopup_QuestRecrutInfo::QuestData);
  setImageQuestState();
}

// At most one of the three marks shows. A quest that can be accepted or completed has none, since
// neither state is tested here.
void Item_QuestList_Recrut::setImageQuestState() {
  if (!_QuestData) return;
  const RecruitState state = _QuestData->State();
  dungeon_ui::Show(_Img_Cheak.Get(), state == RecruitState::QUEST_COMPLETE);
  dungeon_ui::Show(_Img_Lock.Get(), state == RecruitState::QUEST_NONE);
  dungeon_ui::Show(_Fx_ing.Get(), state == RecruitState::QUEST_DOING);
}

void Item_QuestList_Recrut::OnEnable() {
  Arvelin::UISlot::OnEnable();
  // OnEnable can run again whenever the row is switched on; the flag keeps the click handler from
  // being set up twice.
  if (_wired) return;
  _wired = true;
  engine::Ref<Item_QuestList_Recrut> self(this);
  dungeon_ui::Click(_BtnQuestEntry.Get(), [self] {
    if (!self) return;
    // The mark appears at once. SetQuestData then refreshes the visible rows, which takes the mark
    // off the row selected before.
    dungeon_ui::Show(self->Selected_Mark.Get(), true);
    if (auto* popup = UIManager::GetWindow<UIPopup_QuestRecrutInfo>()) popup->SetQuestData(self->_QuestData);
  });
}

// --- The quest list -----------------------------------------------------------------

void Character_RecrutList::Setup(const std::vector<std::shared_ptr<cQuestData>>& quests) {
  InitItemSetupArguments(quests);
}

// Refreshes just the rows in view, both ends of the range included. A row that comes into view
// later gets its marks from its own Setup.
void Character_RecrutList::UpdateUI() {
  for (int i = viewStartIndex; i <= viewEndIndex; ++i)
    if (auto* row = dynamic_cast<Item_QuestList_Recrut*>(GetItemFromIndex(i))) row->UpdateUI();
}

// --- The popup -----------------------------------------------------------------------

void UIPopup_QuestRecrutInfo::DeclareFields(engine::WidgetFields<UIPopup_QuestRecrutInfo>& f) {
  using P = UIPopup_QuestRecrutInfo;
  f.Field("NpcPortrait", &P::NpcPortrait);
  f.Field("_npcJobIcon", &P::_npcJobIcon);
  f.Field("NpcName", &P::NpcName);
  f.Field("_BtnAutoMove", &P::_BtnAutoMove);
  f.Field("_BtnQuestCancel", &P::_BtnQuestCancel);
  f.Field("_BtnClose", &P::_BtnClose);
  f.Field("_btnIcon", &P::_btnIcon);
  f.Field("_btnTalkHistory", &P::_btnTalkHistory);
  f.Field("_info", &P::_info,
          std::function<UIEntry_QuestInfo*(engine::TemplateContext&, const std::string&)>(&QuestInfoAt));
  LoopListField(f, "list", &P::list, {kRecruitRow, {420.0f, 400.0f}});
  f.Field("_goGet", &P::_goGet);
}

void UIPopup_QuestRecrutInfo::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_QuestRecrutInfo> self(this);
  dungeon_ui::Click(_BtnAutoMove.Get(), [self] {
    if (self) self->GoToQuest();
  });
  dungeon_ui::Click(_BtnQuestCancel.Get(), [self] {
    if (self) self->AskQuestCancel();
  });
  dungeon_ui::Click(_btnIcon.Get(), [self] {
    // Zero means that Open found no hero among the chain's rewards, so there is nothing to
    // preview.
    if (!self || self->characterTableIndex == 0) return;
    // A preview of the hero the chain gives, as a level-1 hero nobody owns.
    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_CharacterManage_New", Arvelin::UIPanel::StaticType()),
                          engine::AnyList{engine::Any(cCharacterData::Make(0, 1, self->characterTableIndex))});
  });
  dungeon_ui::Click(_btnTalkHistory.Get(), [] {
    if (QuestData) UIManager::OpenWindow<UIPopup_QuestTalkHistory>(engine::AnyList{engine::Any(QuestData->Index())});
  });
  dungeon_ui::Click(_BtnClose.Get(), [] { UIManager::CloseWindow<UIPopup_QuestRecrutInfo>(false); });
}

void UIPopup_QuestRecrutInfo::OnDestroy() {
  // QuestData is static and outlives the popup; without this the last quest would stay selected
  // and be kept alive.
  QuestData.reset();
  Arvelin::UIPopup::OnDestroy();
}

// Turns a reward item into the hero it gives. An item with no row or with another function type
// gives 0, which is read as no hero.
int64_t UIPopup_QuestRecrutInfo::GetCharacterTableIndex(int64_t itemIndex) {
  std::shared_ptr<tbl::cItemFunctionTable_Record> row;
  if (const auto* functions = TableManager::itemFunctionTable())
    functions->TryGetRecord(tbl::cItemFunctionTable_Key(itemIndex), row);
  return row && row->ITEM_FUNCTION_TYPE == eNetItemFunctionType::GIVE_CHAR_COMPLETION ? row->ITEM_FUNCTION_VALUE_01 : 0;
}

engine::RectTransform* UIPopup_QuestRecrutInfo::QuestListViewRT() const {
  return list ? list->viewRect() : nullptr;
}

VORN_OPEN_SHAPE(UIPopup_QuestRecrutInfo, Opt<UISlot_QuestRecrut::SetupArgs>)
void UIPopup_QuestRecrutInfo::Open(engine::AnyArgs args_) {
  UISlot_QuestRecrut::SetupArgs args;
  // Read before args_ is moved into the base call, because it cannot be relied on after that.
  const bool given = args_ && !args_->empty() && (*args_)[0].TryGet(args);
  Arvelin::UIPopup::Open(std::move(args_));
  if (!given) return;
  _args = std::move(args);
  const auto& chain = _args.QuestList;

  characterTableIndex = 0;
  // Searches from the last quest backwards and stops at the first hero found: if the third and
  // fifth of five quests each give one, the fifth's is taken.
  for (auto it = chain.rbegin(); it != chain.rend() && characterTableIndex == 0; ++it) {
    // The conditional yields a temporary, and the const reference keeps it alive to the end of the
    // loop body.
    const auto& reward = *it ? (*it)->RewardTable() : nullptr;
    if (!reward) continue;
    for (const quest_log::RewardEntry& entry : quest_log::FixedRewards(*reward)) {
      characterTableIndex = GetCharacterTableIndex(entry.index);
      if (characterTableIndex != 0) break;
    }
  }

  // The selection is tried in three steps: the quest selected in the quest book if it belongs to
  // this chain, then the first one in play, then the last completed one. With complete, complete,
  // doing, none and no match in the book, the third is taken. A chain with nothing but locked
  // quests leaves it null.
  QuestData.reset();
  DataManager* dm = DataManager::inst();
  const int64_t bookSelected = dm ? dm->QuestDatas().CurSelectedQuestIndex() : 0;
  for (const auto& quest : chain)
    if (quest && quest->Index() == bookSelected) {
      QuestData = quest;
      break;
    }
  if (!QuestData)
    for (const auto& quest : chain)
      if (quest && InPlay(quest->State())) {
        QuestData = quest;
        break;
      }
  if (!QuestData)
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      if (*it && (*it)->State() == RecruitState::QUEST_COMPLETE) {
        QuestData = *it;
        break;
      }

  // An empty chain does not count as finished, and neither does one with a null entry.
  bool finished = !chain.empty();
  for (const auto& quest : chain) finished = finished && quest && quest->State() == RecruitState::QUEST_COMPLETE;
  dungeon_ui::Show(_goGet.Get(), finished);

  // This comes before the list is set up because the rows read QuestData when they draw their
  // marks. The portrait is loaded from Open alone, so a later tap on a row leaves it unchanged.
  SetQuestData(QuestData);
  if (list) list->Setup(chain);
  LoadCharacterImage();
}

// The quest is taken by value: Open passes QuestData itself, and the copy holds that quest while
// the static is assigned.
void UIPopup_QuestRecrutInfo::SetQuestData(std::shared_ptr<cQuestData> questdata) {
  QuestData = std::move(questdata);
  // With no quest the details keep their last content, while the three buttons below are hidden.
  if (QuestData && _info) _info->Setup(engine::AnyList{engine::Any(QuestData)});
  if (list) list->UpdateUI();
  const RecruitState state = QuestData ? QuestData->State() : RecruitState::QUEST_NONE;
  dungeon_ui::Show(_BtnQuestCancel.Get(),
                   QuestData && (state == RecruitState::QUEST_DOING || state == RecruitState::QUEST_CAN_COMPLETE));
  dungeon_ui::Show(_BtnAutoMove.Get(), QuestData && InPlay(state));
  DataManager* dm = DataManager::inst();
  dungeon_ui::Show(_btnTalkHistory.Get(), QuestData && dm && dm->IsHasClearQuest(QuestData->Index()));
}

void UIPopup_QuestRecrutInfo::LoadCharacterImage() {
  // Until its own sprite arrives the portrait shows nobody's.
  _portraitAsset.clear();
  if (NpcPortrait) NpcPortrait->SetSprite(nullptr);
  dungeon_ui::Show(NpcPortrait.Get(), false);
  if (!QuestData || !QuestData->BasicTable()) return;
  std::shared_ptr<tbl::cNPCBasicTable_Record> npc;
  if (const auto* npcs = TableManager::npcBasicTable())
    npcs->TryGetRecord(tbl::cNPCBasicTable_Key(QuestData->BasicTable()->SCOUT_NPC_INDEX), npc);
  if (!npc) return;
  dungeon_ui::Label(NpcName.Get(), TableManager::GetLocalizeString(npc->NPC_NAME_STRKEY.view()));
  const std::string key(npc->TALK_IMAGE_ASSETKEY.view());
  std::shared_ptr<tbl::cAssetTable_Record> asset;
  if (const auto* assets = TableManager::assetTable(); assets && !key.empty()) assets->TryGetRecord(key, asset);
  if (asset) {
    engine::Ref<UIPopup_QuestRecrutInfo> self(this);
    _portraitAsset = std::string(asset->ASSET_NAME.view());
    // The callback compares its copy with _portraitAsset. If another portrait has been asked for
    // in the meantime, the names differ and the late sprite is dropped.
    const std::string wanted = _portraitAsset;
    _portraitLoad = UIManager::LoadAsset<engine::Sprite>(
        wanted, std::function<void(engine::Sprite*)>([self, wanted](engine::Sprite* s) {
          if (!self || !s || self->_portraitAsset != wanted || !self->NpcPortrait) return;
          self->NpcPortrait->SetSprite(s);
          dungeon_ui::Show(self->NpcPortrait.Get(), true);
        }));
  } else {
    MyDebug::LogError("Not Find AssetTable : AssetKey : " + key);
  }
  const eJobType job = npc->JOB_TYPE;
  dungeon_ui::Show(_npcJobIcon.Get(), job != eJobType::NONE);
  if (job != eJobType::NONE) {
    // The callback needs nothing but the image, so it holds a Ref to that and not to the popup.
    engine::Ref<Arvelin::UIImage> icon(_npcJobIcon.Get());
    _jobIconLoad = UIManagerSprites::LoadJobIcon(job, [icon](engine::Sprite* s) {
      if (icon && s) icon->SetSprite(s);
    });
  }
}

void UIPopup_QuestRecrutInfo::GoToQuest() {
  // What is needed later is copied out first. Closing may destroy the popup, and OnDestroy clears
  // QuestData, so code after the close must not use the popup's members.
  const auto quest = QuestData;
  if (!quest) return;
  const bool remote = quest->IsRemote();
  const int64_t index = quest->Index();
  // The popup goes, then the window under it (the board it was opened from).
  UIManager::CloseWindow<UIPopup_QuestRecrutInfo>(false);
  Arvelin::BaseUIManager::CloseWindow(false);
  // A remote quest is opened on the quest board; for any other, the world manager starts the
  // automatic move.
  if (remote) {
    if (DataManager* dm = DataManager::inst()) dm->OpenQuestBoard(index, nullptr);
  } else if (WorldManager* world = WorldManager::inst()) {
    world->SetAutoMoveQuest(index, true);
  }
}

void UIPopup_QuestRecrutInfo::AskQuestCancel() {
  DialogSetup s;
  s.title = TableManager::GetLocalizeString("UI_OPTION_NOTIFICATION_TITLE");
  s.contents = dungeon_ui::Localized("QUEST_MESSAGE_01");
  s.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  // The texts stand in button order, left for cancel and right for OK, and the handler below acts
  // on the right button.
  s.buttonTexts = {TableManager::GetLocalizeString("UI_BTN_STRING_CANCEL"),
                   TableManager::GetLocalizeString("UI_BTN_STRING_OK")};
  engine::Ref<UIPopup_QuestRecrutInfo> self(this);
  s.onClickAction = [self](eDialogButtonType button) {
    // Either button closes the dialog. The quest is read when the answer comes, so it is the one
    // selected at that moment, and there may be none.
    Utils::Popups().CloseDialog(eDialogWindow::Common);
    if (button != eDialogButtonType::RightButton || !self || !QuestData) return;
    DataManager* dm = DataManager::inst();
    if (!dm) return;
    // The cancel button goes when the reply arrives, not at the tap, and the visible rows are
    // redrawn from the states the quests have by then. The popup may be gone in the meantime,
    // hence the second test of self.
    dm->QuestDatas().SendPkt_QuestCancel(QuestData, [self](int64_t) {
      if (!self) return;
      dungeon_ui::Show(self->_BtnQuestCancel.Get(), false);
      if (self->list) self->list->UpdateUI();
    });
  };
  Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(s));
}

void RegisterQuestRecruitInfoTemplates() {
  engine::Templates::RegisterDefault<Item_QuestList_Recrut>({}, [](engine::TemplateContext& t, Item_QuestList_Recrut& s) {
    SizeCell(t, 400.0f, 60.0f);
    Place(s._BtnQuestEntry.Get(), 0.0f, 0.0f, 400.0f, 60.0f);
    // The row's parts sit on its button, so that a tap on them is the button's.
    for (engine::Component* part : std::initializer_list<engine::Component*>{
             s._QuestTitle.Get(), s._Img_Cheak.Get(), s._Img_Lock.Get(), s._Fx_ing.Get(), s.Selected_Mark.Get()})
      if (part && s._BtnQuestEntry) part->transform()->SetParent(s._BtnQuestEntry->transform(), false);
    // The marks start hidden; Setup shows the ones that fit once the row has a quest.
    for (engine::Component* mark : std::initializer_list<engine::Component*>{
             s._Img_Cheak.Get(), s._Img_Lock.Get(), s._Fx_ing.Get(), s.Selected_Mark.Get()})
      dungeon_ui::Show(mark, false);
  });
  RegisterWindowTemplate<UIPopup_QuestRecrutInfo>([](engine::TemplateContext&, UIPopup_QuestRecrutInfo& p) {
    Place(p.NpcPortrait.Get(), -480.0f, 120.0f, 240.0f, 320.0f);
    Place(p._npcJobIcon.Get(), -560.0f, 280.0f, 50.0f, 50.0f);
    Place(p.NpcName.Get(), -480.0f, -70.0f, 240.0f, 50.0f);
    Place(p._btnIcon.Get(), -480.0f, -140.0f, 200.0f, 60.0f);
    Place(p.list.Get(), -130.0f, 0.0f, 420.0f, 400.0f);
    Place(p._info.Get(), 360.0f, 40.0f, 520.0f, 480.0f);
    // The reward rows across the info's lower half, above the answers at the
    // foot; each icon's tooltip button over its marks, where a tap finds it.
    if (auto* info = p._info.Get()) {
      // Lays out one group of reward icons at the given height. The three calls below are 90 apart
      // and each group is 80 high, which leaves 10 between them.
      const auto row = [](auto& icons, engine::Component* group, float y) {
        if (!group) return;
        PlaceInParent(group->transform(), {0.0f, y}, {500.0f, 80.0f});
        std::vector<engine::Component*> parts;
        for (auto& icon : icons) parts.push_back(icon.Get());
        PlaceRowAt(parts, 0.0f, {80.0f, 80.0f}, 90.0f);
        for (auto& icon : icons)
          if (auto* tip = icon ? engine::RectOf(icon->_toolipBtn.Get()) : nullptr) {
            tip->StretchToParent();
            icon->_toolipBtn->transform()->SetAsLastSibling();
          }
      };
      row(info->_RewardItems, info->_parentRewardItems.Get(), -20.0f);
      row(info->_SelectRewardItems, info->_parentSelectRewardItems.Get(), -110.0f);
      row(info->_RandomRewardItems, info->_parentRandomRewardItems.Get(), -200.0f);
    }
    Place(p._goGet.Get(), -130.0f, 260.0f, 160.0f, 60.0f);
    Place(p._BtnAutoMove.Get(), 220.0f, -280.0f, 160.0f, 60.0f);
    Place(p._BtnQuestCancel.Get(), 400.0f, -280.0f, 160.0f, 60.0f);
    Place(p._btnTalkHistory.Get(), 560.0f, -280.0f, 140.0f, 60.0f);
    Place(p._BtnClose.Get(), 600.0f, 320.0f, 60.0f, 60.0f);
    // Stays off until Open finds the whole chain completed.
    dungeon_ui::Show(p._goGet.Get(), false);
  });
}

}  // namespace VORN
