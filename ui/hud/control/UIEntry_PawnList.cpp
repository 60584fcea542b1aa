/*
 * Runs the field's interaction list: nearby pawns fill a fixed row of option slots, and a press on
 * one talks to an NPC or mate, or uses a gadget. A talk press first offers the pawn to the quests;
 * only when no quest answers are its function slots gathered, given actions and passed to the
 * quest talk box. The talk list inside that box shows the same function records and runs the
 * action stored in each. Actions must therefore be filled in before the box opens. Both lists
 * reuse slots made once by the templates, switching them on and off instead of creating them.
 */
#include "ui/hud/control/UIEntry_PawnList.h"

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Image.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/MyDebug.h"
#include "framework/UIButton.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/kinds/GadgetPawn.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cUserPawnData.h"
#include "state/models/cInstanceDungeonData.h"
#include "state/models/cQuestData.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cGadgetBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cNPCBasicTable.h"
#include "tables/gen/cQuestPlayTalkTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/hud/HudLayout.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

namespace {

constexpr const char* kPawnListAtlas = "UIAtlas_Common_HUD";

// Looks up a row by a single-value key, converting the plain integer to the table's own key type.
// A missing table and a missing row both give null, so callers need one test.
template <class Table>
auto RowOf(Table* table, int64_t key) -> typename Table::RecordPtr {
  typename Table::RecordPtr row;
  if (!table || !table->TryGetRecord(typename Table::Key(key), row)) return nullptr;
  return row;
}

// This table's key has two parts; the lookup takes the row numbered 1 within the group. For group
// 500 it asks for (500, 1), and returns null if that row does not exist, even when the group has
// others.
std::shared_ptr<tbl::cQuestPlayTalkTable_Record> TalkRow(int64_t group) {
  const cQuestPlayTalkTable* table = TableManager::questPlayTalkTable();
  cQuestPlayTalkTable::RecordPtr row;
  if (!table || !table->TryGetRecord(cQuestPlayTalkTable::Key(group, 1), row)) return nullptr;
  return row;
}

std::string Localized(const Arvelin::RecordText& key) { return TableManager::GetLocalizeString(key.view(), {}); }

// Panels are picked by class name, so this code needs no header for any of them. The arguments are
// moved on, so a caller must not count on them afterwards.
void OpenByClass(const char* className, engine::AnyArgs args_) {
  const engine::TypeInfo& kind = Arvelin::UIPanel::StaticType();
  UIManager::OpenWindow(UIManager::ResolveWindowType(className, kind), std::move(args_));
}

// Closed, not destroyed.
void CloseTalkBox() {
  if (Arvelin::UIWindow* box = UIManager::GetWindow(std::string_view(kQuestTalkBox))) box->Close(std::nullopt);
}

// The pawn's listed function slots, through its own answers: a trigger slot
// is the pawn's to register, never a button.
std::array<std::pair<eNpcFunctionType, int64_t>, 3> ListedFunctions(const CharacterPawn& pawn) {
  return {std::pair{pawn.GetFunctionType1(), pawn.GetFunctionValue1()},
          std::pair{pawn.GetFunctionType2(), pawn.GetFunctionValue2()},
          std::pair{pawn.GetFunctionType3(), pawn.GetFunctionValue3()}};
}

// Null when there is no zone, no leader, or a leader that is not a CharacterPawn; the cast passes
// a null pointer through.
CharacterPawn* PawnListLeader() {
  ZoneWorld* zone = WorldManager::curZoneWorld();
  return dynamic_cast<CharacterPawn*>(zone ? zone->GetLeaderPawn() : nullptr);
}

}  // namespace

// ---- The pawn list.

bool UIEntry_PawnList::IsLifeWellUseless(const std::array<std::shared_ptr<cUserPawnData>, 3>& heroes) {
  // One living shortfall is enough: a hero at 80 of 100 HP makes the well useful, and so does one
  // at 0 HP. Empty places are skipped, so a team with no heroes at all counts as useless.
  for (const auto& hero : heroes)
    if (hero && (hero->Hp() < hero->HpMax() || hero->Sp() < hero->SpMax())) return false;
  return true;
}

// Fills the slots from the front and hides the rest. Null pawns use up no slot, so the list has no
// gaps: for {A, null, B} the first two slots show A and B. Pawns beyond the number of slots are
// not shown.
void UIEntry_PawnList::ShowInteractionPawnList(const std::vector<engine::Ref<BasePawn>>& pawns) {
  size_t next = 0;
  for (const engine::Ref<BasePawn>& pawn : pawns) {
    if (next >= _pawnListOptions.size()) break;
    if (!pawn) continue;
    UISlot_PawnListOption* slot = _pawnListOptions[next++].Get();
    if (!slot) continue;
    // Shown before it is set up, so that OnEnable has had its chance to wire the slot by the time
    // it holds a pawn.
    slot->gameObject()->SetActive(true);
    slot->Setup(engine::AnyList{engine::Any(pawn)});
  }
  // The index carries on from the loop above. With four slots and two pawns, slots 2 and 3 are
  // hidden; with no pawns, all of them are.
  for (; next < _pawnListOptions.size(); ++next)
    if (_pawnListOptions[next]) _pawnListOptions[next]->gameObject()->SetActive(false);
}

// Presses the first visible option as if it had been tapped, through the button's own click event,
// so both ways run the same listeners. The return stands outside the button test: only the first
// visible slot is tried, even if it has no button.
void UIEntry_PawnList::InvokeInteractionPawnList() {
  if (!gameObject()->activeInHierarchy()) return;
  for (const auto& slot : _pawnListOptions) {
    if (!slot || !slot->gameObject()->activeSelf()) continue;
    if (Arvelin::UIButton* button = slot->BtnTalkActive()) button->onClick().Invoke();
    return;
  }
}

// Rebuilds the list of functions for one pawn and opens its talk board. The old list is cleared
// before the type test, so a gadget or a null pawn leaves it empty and opens nothing.
void UIEntry_PawnList::GetPawnFunctionList(BasePawn* pawn) {
  _pawnFunctionList.clear();
  if (!pawn || (pawn->PawnType() != ePawnType::NPC && pawn->PawnType() != ePawnType::MATE)) return;
  auto* character = dynamic_cast<CharacterPawn*>(pawn);
  if (!character) return;
  // Empty slots are dropped and the order kept: TALK, NONE, EXIT gives two records, TALK then
  // EXIT. The size of this list decides in OpenTalkBoard whether a choice is offered.
  for (const auto& [type, value] : ListedFunctions(*character)) {
    if (type == eNpcFunctionType::NONE) continue;
    auto info = std::make_shared<cInteractionFunctionInfo>();
    info->pawn = pawn;
    info->npcFunctionType = type;
    info->value = value;
    _pawnFunctionList.push_back(std::move(info));
  }
  OpenTalkBoard(character);
}

void UIEntry_PawnList::OpenTalkBoard(CharacterPawn* pawn) {
  if (!pawn) return;
  // A lone function needs no menu. A single TALK opens its own talk row directly, and opens
  // nothing if that row is missing.
  if (_pawnFunctionList.size() == 1) {
    const cInteractionFunctionInfo& only = *_pawnFunctionList.front();
    if (only.npcFunctionType == npcfunction::TALK) {
      if (auto row = TalkRow(only.value))
        OpenByClass(kQuestTalkBox, engine::AnyList{cQuestDatas::QuestTalkBoxArgs{eTalkType::NORMALTALK, row, pawn}});
      return;
    }
    // The interaction event was already raised in OnClickTalk before the list was gathered, so
    // nothing is left to open here.
    if (only.npcFunctionType == npcfunction::INTERACTION) return;
  }
  // Must come before the window opens: the talk option copies the action out of the record during
  // its Setup and would not see one added later. An empty list also gets this far, and shows the
  // pawn's talk group without functions.
  GetActionInfo(_pawnFunctionList);
  if (auto row = TalkRow(pawn->GetTalkGroupIndex()))
    OpenByClass(kQuestTalkBox, engine::AnyList{cQuestDatas::QuestTalkBoxArgs{eTalkType::INTERACTION, row, pawn},
                                               engine::Any(_pawnFunctionList)});
}

// Gives each record the action its button will run. Whatever an action needs is captured by value,
// since it runs long after this loop has ended. A record whose conditions fail keeps its action
// unset, and UISlot_TalkListOption::OnClick then does nothing.
void UIEntry_PawnList::GetActionInfo(InteractionFunctionList& functions) {
  for (const auto& info : functions) {
    if (!info) continue;
    const engine::Ref<BasePawn> pawn = info->pawn;
    const int64_t value = info->value;
    // Wraps an action so that the talk box closes after it has run. The close happens whatever the
    // action did, so it suits only actions that should end the talk either way.
    const auto closeAfter = [](std::function<void()> act) {
      return [act = std::move(act)] {
        act();
        CloseTalkBox();
      };
    };
    switch (info->npcFunctionType) {
      case eNpcFunctionType::CONSUME_SHOP:
      case eNpcFunctionType::CHARACTER_SHOP:
      case eNpcFunctionType::EQUIP_SHOP:
      case eNpcFunctionType::POINT_SHOP:
      case eNpcFunctionType::SOUL_SHOP:
      case eNpcFunctionType::SPECIAL_SHOP:
        if (pawn && pawn->PawnType() == ePawnType::NPC)
          info->action = closeAfter([pawn] { OpenByClass("UIPanel_NpcShop", engine::AnyList{engine::Any(pawn)}); });
        break;
      // The arena gate is read here, while the list is built, so a gate that opens later takes
      // effect the next time the pawn is talked to.
      case eNpcFunctionType::NORMAL_PVP: {
        const cContentsOpenTable* gates = TableManager::contentsOpenTable();
        if (gates && gates->IsOpenContents(eContentsType::ARENA) == 1)
          info->action = closeAfter([value] { OpenByClass("UIPanel_PvPLobby", engine::AnyList{engine::Any(value)}); });
        break;
      }
      // Unlike the arena, the market's gate is read at the press. The talk box closes even when
      // the gate keeps the market shut, because the test lies inside the wrapped action.
      case eNpcFunctionType::MARKET:
        info->action = closeAfter([] {
          const cContentsOpenTable* gates = TableManager::contentsOpenTable();
          if (gates && gates->CheckOpenContents(eContentsType::EXPEDITIONMARKET))
            OpenByClass("UIPanel_ExpeditionTradeMain", std::nullopt);
        });
        break;
      default:
        if (info->npcFunctionType == npcfunction::BOSS_DUNGEON) {
          // Checked at the press: a refusal's notice opened while the list is
          // built is hidden at once by the talk window that follows it.
          info->action = [value] {
            if (!cInstanceDungeonData::CheckOpenDungeonUI(value, eNetMapDifficulty::NONE)) return;
            OpenByClass("UIPanel_Dungeon", engine::AnyList{engine::Any(value)});
            CloseTalkBox();
          };
        } else if (info->npcFunctionType == npcfunction::TALK) {
          // The open talk window takes the plain talk and stays.
          info->action = [pawn, value] {
            // Row, pawn and box are all looked up or tested at the press, as any of them may be
            // gone by then. The arguments are checked against the box's type before they are moved
            // into it; if they are refused, the box stays as it was.
            auto row = TalkRow(value);
            if (!row || !pawn) return;
            ModelPawnRef npc(dynamic_cast<CharacterPawn*>(pawn.Get()));
            if (Arvelin::UIWindow* box = UIManager::GetWindow(std::string_view(kQuestTalkBox))) {
              engine::AnyArgs args = engine::AnyList{cQuestDatas::QuestTalkBoxArgs{eTalkType::NORMALTALK, row, npc}};
              if (!engine::OpenShapes::Refuses(&box->GetType(), args)) box->Open(std::move(args));
            }
          };
        } else if (info->npcFunctionType == npcfunction::EXIT) {
          info->action = [] { CloseTalkBox(); };
        } else if (info->npcFunctionType == npcfunction::INTERACTION) {
          if (engine::Ref<CharacterPawn> character{dynamic_cast<CharacterPawn*>(pawn.Get())})
            info->action = [character] {
              if (EventManager* bus = EventManager::inst()) bus->OnTSEventPawnInterationEvent(character);
            };
        }
        break;
    }
  }
}

// ---- The pawn list's option.

std::optional<std::string> UISlot_PawnListOption::IconOf(const IconKind& kind) {
  // Decides the icon by pawn type, then gadget type, then gather type. A gather gadget of an
  // unlisted kind falls back to the talk icon, while other gadgets without an icon of their own
  // return nullopt, which ShowIcon takes as no change.
  switch (kind.pawnType) {
    case ePawnType::MATE:
    case ePawnType::NPC: return std::string("SPR_Icon_Target_Talk");
    case ePawnType::GADGET:
      switch (kind.gadgetType) {
        case eGadgetType::GATE: return std::string("SPR_Btn_Hud_Dungeon");
        case eGadgetType::RESURRECT: return std::string("SPR_Icon_HUD_Plus");
        case eGadgetType::GATHER:
          switch (kind.gatherType) {
            case eGadgetGatherType::DIG: return std::string("SPR_Icon_Target_Garden");
            case eGadgetGatherType::MINE: return std::string("SPR_Icon_Target_Mining");
            case eGadgetGatherType::COMMON: return std::string("SPR_Icon_Target_Hand");
            default: return std::string("SPR_Icon_Target_Talk");
          }
        default: return std::nullopt;
      }
    default: return std::nullopt;
  }
}

std::string UISlot_PawnListOption::_replaceText() const { return _txtTalkType ? _txtTalkType->text() : std::string(); }

// Strips the one fixed grey colour tag and its closing tag, so the label keeps its widget's own
// colour: "<color=#d2d2d2ff>Smith</color>" becomes "Smith". Opening tags of another colour stay in
// the text.
void UISlot_PawnListOption::_replaceText(const std::string& text) {
  if (!_txtTalkType) return;
  std::string out = text;
  for (const std::string_view tag : {std::string_view("<color=#d2d2d2ff>"), std::string_view("</color>")}) {
    // The search resumes at the place of the erased tag, not after it, because the text behind has
    // moved up to that position.
    for (size_t at = out.find(tag); at != std::string::npos; at = out.find(tag, at)) out.erase(at, tag.size());
  }
  _txtTalkType->SetText(std::move(out));
}

void UISlot_PawnListOption::ShowIcon(const IconKind& kind) {
  // The list may be refreshed with the same kind of pawn again and again; this saves a sprite load
  // each time. The kind is recorded only once an icon is found, so the record matches the last
  // icon asked for.
  if (_shownKind && *_shownKind == kind) return;
  const std::optional<std::string> icon = IconOf(kind);
  if (!icon) return;
  _shownKind = kind;
  _iconName = *icon;
  engine::Ref<engine::Image> image = _imgIcon;
  // The callback holds its own Ref to the image and tests it, as the sprite may arrive after the
  // slot is gone.
  UIManagerSprites::LoadSprite(kPawnListAtlas, *icon, [image](engine::Sprite* sprite) {
    if (image) image->SetSprite(sprite);
  });
}

// Ties the slot to one pawn and shows its name and icon. The pawn is stored even when null, which
// makes a later press in OnClickTalk do nothing.
void UISlot_PawnListOption::Setup(const engine::AnyArgs& args_) {
  engine::Ref<BasePawn> pawn;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(pawn);
  _basePawn = pawn;
  if (!pawn) return;
  IconKind kind{pawn->PawnType(), eGadgetType::NONE, eGadgetGatherType::NONE};
  switch (pawn->PawnType()) {
    case ePawnType::MATE:
      gadgetType = eGadgetType::NONE;
      if (auto row = RowOf(TableManager::monsterBasicTable(), pawn->GetTableIndex()); row && _txtTalkType)
        _txtTalkType->SetText(Localized(row->MONSTER_NAME_STRKEY));
      break;
    case ePawnType::NPC:
      gadgetType = eGadgetType::NONE;
      // A job title is preferred over the name when the row has one.
      if (auto row = RowOf(TableManager::npcBasicTable(), pawn->GetTableIndex()))
        _replaceText(Localized(row->JOB_TITLE.view().empty() ? row->NPC_NAME_STRKEY : row->JOB_TITLE));
      break;
    case ePawnType::GADGET: {
      _pawnType = ePawnType::GADGET;
      auto* gadget = dynamic_cast<GadgetPawn*>(pawn.Get());
      const auto& row = gadget ? gadget->Table() : nullptr;
      if (!row) return;
      if (_txtTalkType) _txtTalkType->SetText(Localized(row->GADGET_NAME_STRKEY));
      kind.gadgetType = row->GADGET_TYPE;
      if (row->GADGET_TYPE == eGadgetType::GATHER) {
        // Gather types without an icon of their own are folded into NONE, so ShowIcon sees them as
        // one kind and does not reload the same picture.
        const eGadgetGatherType g = row->GADGET_GATHER_TYPE;
        kind.gatherType = g == eGadgetGatherType::DIG || g == eGadgetGatherType::MINE || g == eGadgetGatherType::COMMON
                              ? g
                              : eGadgetGatherType::NONE;
      }
      gadgetType = kind.gadgetType;
      gadgetGatherType = kind.gatherType;
      break;
    }
    default: return;
  }
  if (pawn->PawnType() != ePawnType::GADGET) _pawnType = pawn->PawnType();
  ShowIcon(kind);
}

void UISlot_PawnListOption::OnEnable() {
  Arvelin::UISlot::OnEnable();
  // Slots are switched on and off with every refresh, so OnEnable runs many times. Without this
  // flag each showing would add another listener, and one tap would talk several times.
  if (_wired) return;
  _wired = true;
  engine::Ref<UISlot_PawnListOption> self(this);
  if (_btnTalkActive)
    _btnTalkActive->onClick().AddListener([self] {
      if (self) self->OnClickTalk();
    });
  // When an auto move ends in an interaction, the slot holding that same pawn presses its own
  // button; the other slots ignore the event. The subscription is tied to this component's life.
  rx::AddTo(EventManager::OnEventAsObservable<cCommonAutoMoveInteraction>(eEventType::COMMON_AUTOMOVE_INTERACTION)
                .Subscribe([self](const std::shared_ptr<cCommonAutoMoveInteraction>& e) {
                  if (!self || !e || !self->_basePawn || e->_basePawn.Get() != self->_basePawn.Get()) return;
                  if (self->_btnTalkActive) self->_btnTalkActive->onClick().Invoke();
                }),
            this);
}

// Handles a press: automatic movement and hunting stop first, so they do not pull the leader away
// from the talk. A pawn with a quest to offer goes to the quest board and returns before its
// function list is gathered; the others go on to GetPawnFunctionList.
void UISlot_PawnListOption::OnClickTalk() {
  engine::Ref<BasePawn> pawn = _basePawn;
  if (!pawn) return;
  if (WorldManager* wm = WorldManager::inst()) wm->StopAutoMove();
  DataManager* dm = DataManager::inst();
  if (dm) dm->UserAutoHunting().SetValue(false);
  const ePawnType type = pawn->PawnType();
  if (type == ePawnType::NPC || type == ePawnType::MATE) {
    auto* character = dynamic_cast<CharacterPawn*>(pawn.Get());
    // Its trigger functions are registered before the quests hear of the talk.
    if (character) character->SetTriggerSystem();
    std::shared_ptr<cQuestData> quest =
        dm && character ? dm->QuestDatas().SetQuestInteractionPawn(ModelPawnRef(character)) : nullptr;
    if (EventManager* bus = EventManager::inst(); bus && character)
      bus->OnTSEventPawnInterationEvent(engine::Ref<CharacterPawn>(character));
    // A quest can only come from a DataManager that was found, so dm needs no test of its own in
    // this branch.
    if (quest) {
      if (WorldManager* wm = WorldManager::inst()) wm->SetTargetPawn(character);
      dm->OpenQuestBoard(quest->Index(), nullptr);
      return;
    }
  } else if (type == ePawnType::GADGET) {
    // Using the gadget may remove it, so the Ref is tested again before its pointer is passed on.
    // For a gadget that last call merely clears the function list.
    if (auto* gadget = dynamic_cast<GadgetPawn*>(pawn.Get())) UseGadget(*gadget);
    if (!pawn) return;
  }
  if (_uiEntryPawnList) _uiEntryPawnList->GetPawnFunctionList(pawn.Get());
}

// Raises the gadget event for the trigger system first, whatever the gadget type, then does the
// work of that type. A leader id of 0 stands for no leader.
void UISlot_PawnListOption::UseGadget(GadgetPawn& gadget) {
  const auto& row = gadget.Table();
  if (!row) return;
  DataManager* dm = DataManager::inst();
  if (EventManager* bus = EventManager::inst()) bus->OnTSEventGadgetInterationEvent(row->GADGET_INDEX, 0);
  CharacterPawn* leader = PawnListLeader();
  const int32_t leaderId = leader ? leader->GetPawnID() : 0;
  switch (row->GADGET_TYPE) {
    // Gathering sends nothing from here: the leader is given the gadget and then put in the gather
    // state, in that order, so the state finds its target already set.
    case eGadgetType::GATHER:
      if (leader) {
        leader->SetInteractionGadget(&gadget);
        leader->SetState(ePawnState::STATE_GATHER);
      }
      break;
    case eGadgetType::BOX:
      if (!dm) break;
      // A full team gets a notice instead of a request, so the box is not spent for nothing.
      if (UIEntry_PawnList::IsLifeWellUseless(dm->UserPawnDatas()))
        Utils::OpenMsg("UI_ERRMSG_LIFEWELL_HP_SP_FULL");
      else
        dm->SendPkt_GadgetImmediateInteraction(gadget.SpawnIdx(), leaderId, nullptr);
      break;
    case eGadgetType::RESURRECT: {
      if (!dm || !dm->IsAnyDeadMyPawn()) break;
      // Copied out as a number because the dialog can outlive the gadget; the answer then needs no
      // reference to it.
      const int64_t spawnIdx = gadget.SpawnIdx();
      DialogSetup s;
      s.title = TableManager::GetLocalizeString("UI_POPUP_NOTIFICATION_TOP", {});
      s.contents = TableManager::GetLocalizeString("UI_MSG_MEMORIAL_RESURRECT_TEAM", {});
      s.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
      s.buttonTexts = {TableManager::GetLocalizeString("UI_CANCEL_BUTTON", {}),
                       TableManager::GetLocalizeString("UI_BUTTON_MEMORIAL_RESURRECT", {})};
      // Either button closes the dialog, but only the right one sends the request. The DataManager
      // is fetched anew, since time has passed since the dialog opened.
      s.onClickAction = [spawnIdx](eDialogButtonType button) {
        Utils::Popups().CloseDialog(eDialogWindow::Common);
        if (button != eDialogButtonType::RightButton) return;
        if (DataManager* data = DataManager::inst()) data->SendPkt_Resurrect(eNetResurrectType::MEMORIAL, spawnIdx, nullptr);
      };
      Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(s));
      break;
    }
    case eGadgetType::GATE: {
      if (!dm) break;
      const auto& check = gadget.CheckQuest();
      // A gate whose quest is under way is used at once, even if it leads to a dungeon, and so is
      // any gate with another action. Only a dungeon gate without such a quest opens the dungeon
      // panel, and then only if the entry check passes.
      if ((check && check->State() == cQuestData::E_QUEST_STATE::QUEST_DOING) ||
          row->ACTION_TYPE != eGadgetActionType::DUNGEON) {
        dm->SendPkt_GadgetImmediateInteraction(gadget.SpawnIdx(), leaderId, nullptr);
      } else if (cInstanceDungeonData::CheckOpenDungeonUI(row->DUNGEON_INDEX, eNetMapDifficulty::NONE)) {
        OpenByClass("UIPanel_Dungeon", engine::AnyList{engine::Any(row->DUNGEON_INDEX)});
      }
      break;
    }
    default: break;
  }
}

// ---- The talk list.

void UIEntry_TalkList::Setup(const engine::AnyArgs& args_) {
  // Without arguments the list stays empty, so every slot below is hidden and no option from an
  // earlier talk remains.
  InteractionFunctionList functions;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(functions);
  size_t next = 0;
  for (const auto& info : functions) {
    if (next >= _talkListOptions.size()) break;
    UISlot_TalkListOption* slot = _talkListOptions[next++].Get();
    if (!slot) continue;
    slot->gameObject()->SetActive(true);
    slot->Setup(engine::AnyList{engine::Any(info)});
  }
  for (; next < _talkListOptions.size(); ++next)
    if (_talkListOptions[next]) _talkListOptions[next]->gameObject()->SetActive(false);
}

// The four shops listed share one icon and label. Kinds without a look return nullopt, and
// SetSlotUI then leaves the widgets alone.
std::optional<UISlot_TalkListOption::Look> UISlot_TalkListOption::LookOf(eNpcFunctionType type) {
  switch (type) {
    case eNpcFunctionType::CONSUME_SHOP:
    case eNpcFunctionType::CHARACTER_SHOP:
    case eNpcFunctionType::EQUIP_SHOP:
    case eNpcFunctionType::POINT_SHOP:
      return Look{"SPR_Btn_Hud_EquipShop", kPawnListAtlas, "UI_HUD_INTERACTION_SHOP_LIST"};
    case eNpcFunctionType::NORMAL_PVP: return Look{"SPR_Btn_Hud_PvP", kPawnListAtlas, "UI_HUD_INTERACTION_NORMAL_PVP"};
    default: break;
  }
  if (type == npcfunction::BOSS_DUNGEON) return Look{"SPR_Btn_Hud_Baron", kPawnListAtlas, "UI_HUD_INTERACTION_BOSS_DUNGEON"};
  if (type == npcfunction::TALK) return Look{"SPR_Icon_Target_Talk", kPawnListAtlas, "UI_HUD_INTERACTION_NONE"};
  if (type == npcfunction::EXIT) return Look{"SPR_Btn_BackHome", "UIAtlas_Common_Button", "UI_DUNGEON_EXIT_BUTTON"};
  return std::nullopt;
}

void UISlot_TalkListOption::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<cInteractionFunctionInfo> info;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(info);
  _pawnFunctionInfo = info;
  // Set before the early return, so a slot given no record also loses the action of its previous
  // one.
  _functionAction = info ? info->action : nullptr;
  if (!info || !info->pawn) return;
  _pawnType = info->pawn->PawnType();
  if (_pawnType == ePawnType::NPC) SetSlotUI();
}

void UISlot_TalkListOption::SetSlotUI() {
  if (!_pawnFunctionInfo) return;
  const std::optional<Look> look = LookOf(_pawnFunctionInfo->npcFunctionType);
  if (!look) return;
  if (_txtTalkType) _txtTalkType->SetText(TableManager::GetLocalizeString(look->label, {}));
  _iconName = look->icon;
  engine::Ref<engine::Image> image = _imgIcon;
  UIManagerSprites::LoadSprite(look->atlas, look->icon, [image](engine::Sprite* sprite) {
    if (image) image->SetSprite(sprite);
  });
}

void UISlot_TalkListOption::OnClick() {
  // The action may be empty, for example for an arena that was closed when the list was built;
  // calling an empty std::function would throw.
  if (_pawnType == ePawnType::NPC && _functionAction) _functionAction();
}

void UISlot_TalkListOption::OnEnable() {
  Arvelin::UISlot::OnEnable();
  if (_wired) return;
  _wired = true;
  engine::Ref<UISlot_TalkListOption> self(this);
  if (_btnTalkActive)
    _btnTalkActive->onClick().AddListener([self] {
      if (self) self->OnClick();
    });
}

void UISlot_TalkListOption::OnDestroy() {
  // The stored action can hold Refs to pawns, and the record holds the same action, so both are
  // let go before the base class tears down.
  _pawnFunctionInfo.reset();
  _functionAction = nullptr;
  Arvelin::UISlot::OnDestroy();
}

// ---- Templates.

namespace {
// Both kinds of option have the same three widgets under the same names, so one generic lambda
// binds them for either slot type.
const auto kOptionParts = [](engine::TemplateContext& t, auto& s) {
  s._imgIcon = t.template Widget<engine::Image>("_imgIcon");
  s._txtTalkType = t.template Widget<engine::Text>("_txtTalkType");
  s._btnTalkActive = t.template Widget<Arvelin::UIButton>("_btnTalkActive");
};
}  // namespace

void UIEntry_TalkList::BuildParts(engine::TemplateContext& t, UIEntry_TalkList& list) {
  const int count = t.Value("optionCount", 4);
  for (int i = 0; i < count; ++i) {
    const std::string path = "_talkListOptions/" + std::to_string(i);
    auto* slot = t.Child(path)->AddComponent<UISlot_TalkListOption>();
    // A context rooted at the slot's own object, so that the widget names are looked up under this
    // option and not under the whole list.
    engine::TemplateContext sub(path, *t.Child(path));
    kOptionParts(sub, *slot);
    slot->gameObject()->SetActive(false);
    list._talkListOptions.emplace_back(slot);
  }
}

void UIEntry_PawnList::RegisterTemplates() {
  const auto option = kOptionParts;
  engine::Templates::RegisterDefault<UIEntry_PawnList>({}, [option](engine::TemplateContext& t, UIEntry_PawnList& list) {
    const int count = t.Value("optionCount", 4);
    // A column right of the field's middle, clear of the right thumb's
    // buttons: each option's button is its backdrop, its icon and name let
    // the tap through to it.
    constexpr engine::Vector2 kOption{200.0f, 56.0f};
    constexpr float kStep = 62.0f;
    PlaceRect(&t.root(), {310.0f, 20.0f}, {kOption.x, kStep * static_cast<float>(count)});
    PlaceRect(t.Child("_pawnListOptions"), {0.0f, 0.0f}, {kOption.x, kStep * static_cast<float>(count)});
    for (int i = 0; i < count; ++i) {
      const std::string path = "_pawnListOptions/" + std::to_string(i);
      auto* slot = t.Child(path)->AddComponent<UISlot_PawnListOption>();
      engine::TemplateContext sub(path, *t.Child(path));
      option(sub, *slot);
      // Centres the column on its parent, first option on top. With four options the offsets are
      // 62 * 1.5 = 93, then 31, -31 and -93; the step of 62 leaves 6 between buttons 56 high.
      PlaceRect(slot, {0.0f, kStep * (0.5f * static_cast<float>(count - 1) - static_cast<float>(i))}, kOption);
      PlaceRect(slot->_btnTalkActive.Get(), {0.0f, 0.0f}, kOption);
      PlaceRect(slot->_imgIcon.Get(), {-72.0f, 0.0f}, {44.0f, 44.0f});
      PlaceRect(slot->_txtTalkType.Get(), {28.0f, 0.0f}, {136.0f, 40.0f});
      LetTapsThrough(slot->_imgIcon.Get());
      LetTapsThrough(slot->_txtTalkType.Get());
      // The way back to the list: OnClickTalk uses it to gather the pawn's functions, and without
      // it a press would open no talk board.
      slot->_uiEntryPawnList = &list;
      slot->gameObject()->SetActive(false);
      list._pawnListOptions.emplace_back(slot);
    }
  });
  engine::Templates::RegisterDefault<UIEntry_TalkList>({}, &UIEntry_TalkList::BuildParts);
}

}  // namespace VORN
