/*
 * Wires the battle and town buttons of the HUD to the client state, the zone and the tables, and
 * keeps their icons in step with events. BuildTemplate binds and places the parts, Start connects
 * taps and subscriptions, and Setup redraws everything for the current area and can run again, as
 * it does on instance changes. Most taps change a shared value or send a request, and the marks
 * follow through the subscriptions. Two things finish later, the icon loading and the NPC search;
 * OnDestroy stops the first and expires the token that guards the second.
 */
#include "ui/hud/control/UIEntry_ControlGroup.h"

#include <array>
#include <utility>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/kinds/PawnKinds.h"
#include "rx/Disposable.h"
#include "runtime/Format.h"
#include "shell/ConfigManager.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cMonsterPawnData.h"
#include "state/cUserPawnData.h"
#include "state/models/cBaronData.h"
#include "state/models/cPartyData.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cContentsOpenTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIShow.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/framework/UIWindowKinds.h"
#include "ui/hud/control/ControlGroupRules.h"
#include "ui/hud/control/UIEntry_PawnList.h"
#include "ui/hud/HudLayout.h"
#include "ui/hud/skills/UIEntry_MainQuickSlot.h"
#include "ui/hud/panel/UIPopup_ContentsOpen.h"
#include "ui/hud/skills/UIEntry_ControlSkill.h"
#include "ui/hud/minimap/UIEntry_RunMainSubMenuMinimap.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/skills/UIEntry_MainQuickSlot.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

namespace {

using MoveKind = WorldManager::AUTO_MOVE_TYPE;
constexpr const char* kControlAtlas = "UIAtlas_Common_HUD";
constexpr float kShortcutStopDistance = 1.0f;
constexpr const char* kStanceTutorial = "UITutorial_StanceSetting";

struct JobIconRequest {
  eJobType job;
  const char* sprite;
};
// The array's length is kJobIconCount, the same number LoadAttackIcons waits for, so a new job
// needs an entry here and a higher count.
constexpr std::array<JobIconRequest, UIEntry_ControlGroup::kJobIconCount> kJobIcons = {{
    {eJobType::MUSKETEER, "UI_ICON_AUTOATTACK_MUSKETEER"},
    {eJobType::FIGHTER, "UI_ICON_AUTOATTACK_FIGHTER"},
    {eJobType::WIZARD, "UI_ICON_AUTOATTACK_WIZARD"},
    {eJobType::WARLOCK, "UI_ICON_AUTOATTACK_WARLOCK"},
    {eJobType::SCOUT, "UI_ICON_AUTOATTACK_SCOUT"},
}};

// Callers compare with 1, so the -1 of a missing table counts as not open.
int32_t ContentState(eContentsType content) {
  const cContentsOpenTable* table = TableManager::contentsOpenTable();
  return table ? table->IsOpenContents(content) : -1;
}

// Shows the lock message itself when closed.
bool ContentGate(eContentsType content) {
  const cContentsOpenTable* table = TableManager::contentsOpenTable();
  return table && table->CheckOpenContents(content);
}

bool InCity() {
  const DataManager* dm = DataManager::inst();
  return dm && dm->curMapAreaType() == eNetAreaType::ZONE_CITY;
}

// Map 0 stands for no client state; the searches then run with 0 as the map index.
int64_t CurMapIndex() {
  const DataManager* dm = DataManager::inst();
  return dm ? dm->curMapIndex() : 0;
}

// The slot is checked against the three hero slots before it indexes the array. An empty slot
// gives null, which SetAttackIcon ignores.
std::shared_ptr<cCharacterData> LeaderCharacter() {
  DataManager* dm = DataManager::inst();
  if (!dm) return nullptr;
  const int32_t slot = dm->LeaderSlotIndex();
  if (slot < 0 || slot >= 3) return nullptr;
  const auto& pawn = dm->UserPawnDatas()[static_cast<size_t>(slot)];
  return pawn ? pawn->CharacterData() : nullptr;
}

void Raise(eEventType kind) {
  if (EventManager* bus = EventManager::inst()) bus->OnCallEvent(kind);
}

void LeaderMoveStop() {
  if (WorldManager* world = WorldManager::inst()) world->LeaderMoveStop();
}

void LeaderGoMove(MoveKind kind, const engine::Vector3& at, int64_t mapIndex) {
  if (WorldManager* world = WorldManager::inst()) world->LeaderGoMove(kind, at, kShortcutStopDistance, mapIndex);
}

BasePawn* LeaderPawn() {
  ZoneWorld* zone = WorldManager::curZoneWorld();
  BasePawn* leader = nullptr;
  if (!zone || !zone->TryGetLeaderPawn(leader)) return nullptr;
  return leader;
}

}  // namespace

// A starting value only: Setup replaces it with the zone's mode when there is one.
UIEntry_ControlGroup::UIEntry_ControlGroup() : _teamSelectMode(eTeamSelectMode::SINGLE_SELECT) {}
UIEntry_ControlGroup::~UIEntry_ControlGroup() = default;

namespace {

// One bar a row at the bottom, left of the potions: the face, the leader
// mark, the stances with their two icons side by side and the skill strip,
// so that each takes its own taps. The strip shows one stance's set of four
// at a time through its window; the other set waits beside it, clipped, one
// window's width away (the strip's two rest places).
constexpr float kSkillSlotStep = 80.0f;
// Four steps of 80 make 320, the width of the window, of each set and of the shift between the two
// sets. They must stay equal, or part of the waiting set would show.
constexpr float kSkillWindow = 4.0f * kSkillSlotStep;

void LayOutSkillBar(engine::GameObject& bar, int row) {
  // Rows go downwards by 75 for a height of 70, leaving 5 between them: the centres are at -160,
  // -235 and -310.
  PlaceRect(&bar, {-100.0f, -160.0f - 75.0f * static_cast<float>(row)}, {600.0f, 70.0f});
  engine::Transform* t = bar.transform();
  auto part = [t](const char* path) -> engine::GameObject* {
    engine::Transform* found = t->Find(path);
    return found ? found->gameObject() : nullptr;
  };
  PlaceRect(part("_imgFace"), {-250.0f, 0.0f}, {60.0f, 60.0f});
  PlaceRect(part("_imgFace/_btnLeaderChange"), {0.0f, 0.0f}, {60.0f, 60.0f});
  PlaceRect(part("_leaderIcon"), {-200.0f, 0.0f}, {30.0f, 60.0f});
  PlaceRect(part("_stanceGroup"), {-140.0f, 0.0f}, {80.0f, 70.0f});
  if (engine::Transform* stances = t->Find("_stanceGroup"))
    LayOutPartsInRow(stances, {20.0f, 60.0f}, 4.0f, eRowStart::Centred);
  PlaceRect(part("_scroll"), {130.0f, 0.0f}, {kSkillWindow, 70.0f});
  // The mask does the clipping that hides the waiting set; its own graphic is not drawn.
  if (engine::GameObject* window = part("_scroll")) window->AddComponent<engine::Mask>()->SetShowMaskGraphic(false);
  PlaceRect(part("_scroll/_rectSkillSlot"), {0.0f, 0.0f}, {kSkillWindow, 70.0f});
  for (int set = 0; set < 2; ++set) {
    const std::string at = "_scroll/_rectSkillSlot/_set" + std::to_string(set);
    // Set 0 rests at x = 0 inside the window and set 1 at 320, just outside its right edge.
    PlaceRect(part(at.c_str()), {kSkillWindow * static_cast<float>(set), 0.0f}, {kSkillWindow, 70.0f});
    // A slot is 74 wide with a gap of 6, which gives the step of 80. Four of them take 4 * 74 + 3
    // * 6 = 314 of the 320.
    if (engine::Transform* slots = t->Find(at))
      LayOutPartsInRow(slots, {kSkillSlotStep - 6.0f, 64.0f}, 6.0f, eRowStart::Centred);
  }
}

}  // namespace

// The paths are the contract with the template: a part that is renamed or moved there has to be
// changed here too.
void UIEntry_ControlGroup::BuildTemplate(engine::TemplateContext& t, UIEntry_ControlGroup& g) {
  g._btnAttack = t.Widget<Arvelin::UIButton>("_btnAttack");
  g._imgAttack = t.Widget<engine::Image>("_btnAttack/_imgAttack");
  g._btnAuto = t.Widget<Arvelin::UIButton>("_btnAuto");
  g._autoBattle = t.Child("_btnAuto/_autoBattle");
  g._btnChangeSelectMode = t.Widget<Arvelin::UIButton>("_btnChangeSelectMode");
  g._imgTeamSelectMode = t.Widget<engine::Image>("_btnChangeSelectMode/_imgTeamSelectMode");
  g._selectModeIcons = std::make_unique<engine::SpriteAtlas>("UIEntry_ControlGroup_SelectMode");
  // ShowSelectModeIcon uses the mode's number as the index into this list, so the icons must stand
  // in the order of the eTeamSelectMode values.
  for (const char* icon : {"SPR_Icon_SingleSelect", "SPR_Icon_AllSelect", "SPR_Icon_SingleSelectHolding",
                           "SPR_Icon_AllSelectHolding"})
    g._sprTeamSelectMode.emplace_back(g._selectModeIcons->Add(icon));
  g._partyAutoHuntingPanel = t.Child("_partyAutoHuntingPanel");
  g._btnPartyLeaderAreaHunting = t.Widget<Arvelin::UIButton>("_partyAutoHuntingPanel/_btnPartyLeaderAreaHunting");
  g._partyLeaderAreaHunt = t.Child("_partyAutoHuntingPanel/_btnPartyLeaderAreaHunting/_partyLeaderAreaHunt");
  g._btnPartyLeaderTargetHunting = t.Widget<Arvelin::UIButton>("_partyAutoHuntingPanel/_btnPartyLeaderTargetHunting");
  g._partyLeaderTargetHunt = t.Child("_partyAutoHuntingPanel/_btnPartyLeaderTargetHunting/_partyLeaderTargetHunt");
  g._areaMyTeam = t.Child("_areaMyTeam");
  g._btnChangeTownFunction = t.Widget<Arvelin::UIButton>("_btnChangeTownFunction");
  g._imgTownFunction = t.Child("_btnChangeTownFunction/_imgTownFunction");
  g._imgMap = t.Child("_btnChangeTownFunction/_imgMap");
  g._imgChannel = t.Widget<engine::Image>("_imgChannel")->gameObject();
  g._groupTown = t.Child("_groupTown");
  g._btnPotionShop = t.Widget<Arvelin::UIButton>("_groupTown/_btnPotionShop");
  g._btnEquipShop = t.Widget<Arvelin::UIButton>("_groupTown/_btnEquipShop");
  g._btnPointShop = t.Widget<Arvelin::UIButton>("_groupTown/_btnPointShop");
  g._btnSoulShop = t.Widget<Arvelin::UIButton>("_groupTown/_btnSoulShop");
  // This button, the PvP one and the recruiting one are of the colour kind because
  // UpdateOpenContentsBtn gives them a disabled look while their content is locked.
  g._btnExpeditionShop = t.Widget<UIButtonColor>("_groupTown/_btnExpeditionShop");
  g._btnPvp = t.Widget<UIButtonColor>("_groupTown/_btnPvp");
  g._btnRestoration = t.Widget<Arvelin::UIButton>("_groupTown/_btnRestoration");
  g._btnRecurt = t.Widget<UIButtonColor>("_btnRecurt");
  g._btnHealLifeWell = t.Widget<Arvelin::UIButton>("_btnHealLifeWell");
  // The interaction buttons, the quick-slot bar and one skill bar per hero
  // slot come from their own templates.
  auto copyOf = [&g](const char* key) -> engine::GameObject* {
    const auto* asset = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(key));
    return asset ? engine::GameObject::Instantiate(asset, g.transform()) : nullptr;
  };
  if (engine::GameObject* go = copyOf("UIEntry_PawnList")) g._pawnList = go->GetComponent<UIEntry_PawnList>();
  if (engine::GameObject* go = copyOf("UIEntry_MainQuickSlot")) g._quickSlot = go->GetComponent<UIEntry_MainQuickSlot>();
  // The default matches the three hero slots. SetUIDefault hands a bar beyond the third no hero
  // data.
  const int bars = t.Value("skillBarCount", 3);
  for (int i = 0; i < bars; ++i)
    if (engine::GameObject* go = copyOf("UIEntry_ControlSkill")) {
      // The number in the name is the bar's place in `_skill`, which is also its hero slot.
      go->SetName("_skill" + std::to_string(i));
      g._skill.emplace_back(go->GetComponent<UIEntry_ControlSkill>());
      LayOutSkillBar(*go, i);
    }
  // A column over the attack button at the right edge: automatic battle, the
  // select mode, the town switch and recruiting; the party's follow modes
  // beside it; the town's shortcuts in a row under the menu buttons.
  const engine::Vector2 button{70.0f, 70.0f};
  PlaceRect(g._btnAuto.Get(), {540.0f, -160.0f}, {80.0f, 80.0f});
  PlaceRect(g._btnChangeSelectMode.Get(), {540.0f, -70.0f}, button);
  PlaceRect(g._btnChangeTownFunction.Get(), {540.0f, 20.0f}, button);
  PlaceRect(g._btnRecurt.Get(), {540.0f, 110.0f}, button);
  PlaceRect(g._imgChannel.Get(), {600.0f, 20.0f}, {30.0f, 30.0f});
  LetTapsThrough(g._imgChannel.Get());
  LetTapsThrough(g._imgTeamSelectMode.Get());
  PlaceRect(g._btnPartyLeaderAreaHunting.Get(), {450.0f, 20.0f}, button);
  PlaceRect(g._btnPartyLeaderTargetHunting.Get(), {450.0f, 110.0f}, button);
  // The row runs leftwards in steps of 70: seven shortcuts stand from 600 down to 180, and x is
  // left at 110, where the life-well button goes after the loop.
  float x = 600.0f;
  for (engine::Component* shortcut : std::initializer_list<engine::Component*>{
           g._btnPotionShop.Get(), g._btnEquipShop.Get(), g._btnPointShop.Get(), g._btnSoulShop.Get(),
           g._btnExpeditionShop.Get(), g._btnPvp.Get(), g._btnRestoration.Get()}) {
    PlaceRect(shortcut, {x, 200.0f}, {60.0f, 60.0f});
    x -= 70.0f;
  }
  PlaceRect(g._btnHealLifeWell.Get(), {x, 200.0f}, {60.0f, 60.0f});
  // The quick slots over the skill bars.
  if (UIEntry_MainQuickSlot* quick = g._quickSlot.Get()) PlaceRect(quick, {-60.0f, -85.0f}, {420.0f, 70.0f});
}

// ---- First show.

engine::Routine UIEntry_ControlGroup::Start() {
  // The handlers below can outlive this object, so they hold a reference and test it at each call
  // instead of capturing the raw pointer.
  engine::Ref<UIEntry_ControlGroup> self(this);
  // Skips a button that is not there, and hands the handler the group only while it still exists.
  auto click = [self](const auto& button, auto&& handler) {
    if (button) button->onClick().AddListener([self, handler] {
      if (self) handler(*self);
    });
  };
  // The area is asked at the tap, not here, so one connection serves both city and field: this
  // button acts outside cities, the town switch only inside them.
  click(_btnAttack, [](UIEntry_ControlGroup& g) {
    if (!InCity()) g.OnClickAttack();
  });
  click(_btnChangeTownFunction, [](UIEntry_ControlGroup& g) {
    if (InCity()) g.OnClickTownFunction();
  });
  click(_btnAuto, [](UIEntry_ControlGroup& g) {
    if (!InCity()) g.OnClickAuto();
  });
  click(_btnPartyLeaderAreaHunting, [](UIEntry_ControlGroup& g) {
    if (!InCity()) g.OnClickFollow(eNetPartyHuntType::LEADER_AROUND);
  });
  click(_btnPartyLeaderTargetHunting, [](UIEntry_ControlGroup& g) {
    if (!InCity()) g.OnClickFollow(eNetPartyHuntType::LEADER_TARGET);
  });
  // Ties each subscription to this component, so none has to be kept and disposed of by hand.
  auto add = [this](rx::Disposable d) { rx::AddTo(std::move(d), this); };
  if (DataManager* dm = DataManager::inst()) {
    // The value is shared, so this also runs when other code changes it, such as the channel move
    // switching automatic battle off. The attack button is locked while it is on.
    add(dm->UserAutoHunting().Subscribe([self](const bool& on) {
      if (!self) return;
      ui::Show(self->_autoBattle, on);
      if (Arvelin::UIButton* attack = self->_btnAttack.Get()) attack->SetInteractable(!on);
      if (on) {
        const DataManager* data = DataManager::inst();
        ZoneWorld* zone = WorldManager::curZoneWorld();
        // In a guild-war zone automatic battle starts without the target held so far.
        if (data && data->IsCurZoneGvg() && zone) zone->ClearTargetData();
      } else {
        LeaderMoveStop();
      }
    }));
  }
  // A locked content opens no window; the gate has then shown its own message.
  click(_btnRecurt, [](UIEntry_ControlGroup&) {
    if (ContentGate(eContentsType::RECRUIT))
      UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_QuestRecurt", Arvelin::UIPanel::StaticType()),
                            std::nullopt);
  });
  click(_btnChangeSelectMode, [](UIEntry_ControlGroup& g) { g.OnClickSelectMode(); });
  // The colour buttons are wrapped as plain button references so that all six fit one table and
  // share the loop below.
  const std::pair<engine::Ref<Arvelin::UIButton>, std::pair<eNpcFunctionType, MoveKind>> shortcuts[] = {
      {_btnPotionShop, {eNpcFunctionType::CONSUME_SHOP, MoveKind::Shop}},
      {engine::Ref<Arvelin::UIButton>(_btnExpeditionShop.Get()), {eNpcFunctionType::MARKET, MoveKind::Shop}},
      {_btnEquipShop, {eNpcFunctionType::EQUIP_SHOP, MoveKind::Shop}},
      {engine::Ref<Arvelin::UIButton>(_btnPvp.Get()), {eNpcFunctionType::NORMAL_PVP, MoveKind::NormalPvP}},
      {_btnPointShop, {eNpcFunctionType::POINT_SHOP, MoveKind::Shop}},
      {_btnSoulShop, {eNpcFunctionType::SOUL_SHOP, MoveKind::Shop}},
  };
  for (const auto& [button, what] : shortcuts) {
    const eNpcFunctionType function = what.first;
    const MoveKind kind = what.second;
    click(button, [function, kind](UIEntry_ControlGroup& g) {
      // Only the market and the arena sit behind an unlock. The gate comes before the search, so a
      // locked shortcut neither searches nor moves the leader.
      if (function == eNpcFunctionType::MARKET && !ContentGate(eContentsType::EXPEDITIONMARKET)) return;
      if (function == eNpcFunctionType::NORMAL_PVP && !ContentGate(eContentsType::ARENA)) return;
      g.OnClickNpcShortcut(function, static_cast<int32_t>(kind));
    });
  }
  click(_btnRestoration, [](UIEntry_ControlGroup& g) { g.OnClickGadget(eGadgetType::RESURRECT); });
  click(_btnHealLifeWell, [](UIEntry_ControlGroup& g) { g.OnClickGadget(eGadgetType::BOX); });
  // A first answer for the present map; the subscription below asks again when the loading screen
  // goes, as the map may be another one by then.
  ui::Show(_btnHealLifeWell, UseHealLifeWell());

  add(EventManager::OnEventAsObservable(eEventType::COMMON_DESTROY_LOADING_UI).Subscribe([self](const auto&) {
    if (self) ui::Show(self->_btnHealLifeWell, self->UseHealLifeWell());
  }));
  // Both a changed quest list and a family level can open contents, so either one refreshes the
  // three gated buttons.
  for (eEventType kind : {eEventType::QUEST_UPDATE_LIST, eEventType::USER_FAMILY_LEVEL_UP})
    add(EventManager::OnEventAsObservable(kind).Subscribe([self](const auto&) {
      if (self) self->UpdateOpenContentsBtn();
    }));
  // Of the quest states only completion matters here; the others leave the locks as they are.
  add(EventManager::OnEventAsObservable<cQuestStateEvent>(eEventType::QUEST_SET_STATE)
          .Subscribe([self](const std::shared_ptr<cQuestStateEvent>& e) {
            if (self && e && e->state == cQuestData_E_QUEST_STATE::QUEST_COMPLETE) self->UpdateOpenContentsBtn();
          }));
  add(EventManager::OnEventAsObservable<cInstanceChangeStateEvent>(eEventType::INSTANCE_CHANGE_STATE)
          .Subscribe([self](const std::shared_ptr<cInstanceChangeStateEvent>& e) {
            // Runs the whole setup again, since the area decides which buttons show.
            if (self && e && e->isNtfyInstanceInfo) self->Setup(std::nullopt);
          }));
  add(EventManager::OnEventAsObservable<cUserChangeLeaderEvent>(eEventType::USER_CHANGE_LEADER)
          .Subscribe([self](const std::shared_ptr<cUserChangeLeaderEvent>& e) {
            DataManager* dm = DataManager::inst();
            // The slot comes from the event, not from the client state, and is checked before it
            // indexes the three heroes.
            if (!self || !e || !dm || e->_leaderSlot < 0 || e->_leaderSlot >= 3) return;
            const auto& pawn = dm->UserPawnDatas()[static_cast<size_t>(e->_leaderSlot)];
            self->SetAttackIcon(pawn ? pawn->CharacterData() : nullptr);
          }));
  add(EventManager::OnEventAsObservable<cPartyJoinEvent>(eEventType::PARTY_JOIN)
          .Subscribe([self](const std::shared_ptr<cPartyJoinEvent>& e) {
            DataManager* dm = DataManager::inst();
            // The follow buttons are for members, so a party's leader does not get the panel.
            if (self && e && dm && !e->_hasParty && !dm->PartyData().IsLeader())
              ui::Show(self->_partyAutoHuntingPanel, true);
          }));
  add(EventManager::OnEventAsObservable<cPartyLeaveEvent>(eEventType::PARTY_LEAVE)
          .Subscribe([self](const std::shared_ptr<cPartyLeaveEvent>& e) {
            DataManager* dm = DataManager::inst();
            if (!self || !e || e->_hasParty) return;
            ui::Show(self->_partyAutoHuntingPanel, false);
            // Leaving ends a follow mode: with automatic battle still on, the display falls back
            // to the plain automatic mark.
            if (dm && dm->UserAutoHunting().Value()) self->SetCurAutoHuntType(eNetPartyHuntType::NONE);
          }));
  add(EventManager::OnEventAsObservable(eEventType::PARTY_CHANGE_LEADER).Subscribe([self](const auto&) {
    DataManager* dm = DataManager::inst();
    if (self && dm) ui::Show(self->_partyAutoHuntingPanel, !dm->PartyData().IsLeader());
  }));
  if (DataManager* dm = DataManager::inst()) {
    // This is where a follow mark lights after OnClickFollow has sent its request. Without a party
    // or with automatic battle off, the change is not drawn.
    add(dm->PartyData().CurPartyHuntTypeObserver().Subscribe([self](const eNetPartyHuntType& kind) {
      DataManager* data = DataManager::inst();
      if (self && data && data->PartyData().HasParty() && data->UserAutoHunting().Value())
        self->SetCurAutoHuntType(kind);
    }));
  }
  add(EventManager::OnEventAsObservable<cInputPickingUpdateTargetEvent>(eEventType::INPUT_PICKING_UPDATE_TARGET)
          .Subscribe([self](const std::shared_ptr<cInputPickingUpdateTargetEvent>& e) {
            // An event without a target passes null, which brings the leader's own attack icon
            // back.
            if (self && e) self->SetAttackIcon(e->_targetPawn.Get());
          }));
  add(EventManager::OnEventAsObservable<cBattleRefreshLeaderTargetEvent>(eEventType::BATTLE_REFRESH_LEADER_TARGET)
          .Subscribe([self](const std::shared_ptr<cBattleRefreshLeaderTargetEvent>& e) {
            if (self && e) self->SetAttackIcon(e->_leaderTargetPawn.Get());
          }));
  // Whatever the handlers above showed.
  for (const auto* go : {&_autoBattle, &_partyLeaderAreaHunt, &_partyLeaderTargetHunt, &_partyAutoHuntingPanel})
    ui::Show(*go, false);
  co_return;
}

void UIEntry_ControlGroup::OnDestroy() {
  // Expired first: answers of NPC searches still under way test this token and are dropped, which
  // is what makes the raw pointer they carry usable.
  _alive.reset();
  // The loader would otherwise go on waiting for sprites on behalf of a destroyed group.
  if (_corLoadJobAttackIcons) UIManager::StopCor(_corLoadJobAttackIcons);
  _corLoadJobAttackIcons = {};
  Arvelin::UIEntry::OnDestroy();
}

// ---- Setup.

void UIEntry_ControlGroup::Setup(const engine::AnyArgs&) {
  if (UIEntry_MainQuickSlot* bar = _quickSlot.Get()) bar->Setup(std::nullopt);
  ui::Show(_pawnList, false);
  ZoneWorld* zone = WorldManager::curZoneWorld();
  // The zone holds the mode in force; without a zone the last one stays. ShowSelectModeIcon then
  // draws whichever it is.
  if (zone && zone->TeamSelectMode()) _teamSelectMode = zone->TeamSelectMode()->Value();
  ShowSelectModeIcon();
  if (UIEntry_RunMainSubMenuMinimap* minimap = _entryMinimap.Get()) minimap->UpdateMinimapData();
  UpdateOpenContentsBtn();
  // Sets the common state first; the branches below override parts of it by area, so the order
  // matters.
  SetUIDefault();
  DataManager* dm = DataManager::inst();
  const eNetAreaType area = dm ? dm->curMapAreaType() : eNetAreaType::NONE;
  if (area == eNetAreaType::INSTANCE_PVE) {
    ui::Show(_btnChangeTownFunction, false);
    ui::Show(_autoBattle, false);
  } else if (area == eNetAreaType::ZONE_CITY) {
    ui::Show(_btnChangeTownFunction, true);
    ui::Show(_autoBattle, false);
    ui::Show(_imgMap, true);
    ui::Show(_imgTownFunction, false);
    // Every shortcut starts hidden, because the walk over the spawns only ever shows buttons and
    // would otherwise leave those of the previous city standing.
    ui::Show(_btnPotionShop, false);
    ui::Show(_btnEquipShop, false);
    ui::Show(_btnPointShop, false);
    ui::Show(_btnExpeditionShop, false);
    ui::Show(_btnPvp, false);
    ui::Show(_btnRestoration, false);
    ui::Show(_btnSoulShop, false);
    const int64_t map = CurMapIndex();
    // Each spawn on this map lights the button of its NPC's function. Several NPCs of one kind
    // show the same button again, without harm.
    detail::ForEachRow(TableManager::npcSpawnTable(), [&](const auto& spawn) {
      if (!spawn || spawn->MAP_INDEX != map) return;
      const auto npc = detail::Row(TableManager::npcBasicTable(), spawn->NPC_INDEX);
      if (!npc) return;
      // The first function alone decides which shortcut shows.
      switch (npc->FUNCTION_TYPE_01) {
        case eNpcFunctionType::CONSUME_SHOP: ui::Show(_btnPotionShop, true); break;
        case eNpcFunctionType::EQUIP_SHOP: ui::Show(_btnEquipShop, true); break;
        case eNpcFunctionType::POINT_SHOP: ui::Show(_btnPointShop, true); break;
        case eNpcFunctionType::MARKET: ui::Show(_btnExpeditionShop, true); break;
        case eNpcFunctionType::SOUL_SHOP: ui::Show(_btnSoulShop, true); break;
        default: break;
      }
    });
    // The restoration shortcut depends on a gadget, not an NPC, so the memorial table decides it.
    ui::Show(_btnRestoration, controlgroup::FindGadgetMemorial(eGadgetType::RESURRECT, map) != nullptr);
  } else {
    ui::Show(_btnChangeTownFunction, false);
  }
  // All icons are there from an earlier setup, so the leader's icon is set at once and no routine
  // starts.
  if (_sprJobAttackIcons.size() >= static_cast<size_t>(kJobIconCount)) {
    ApplyLeaderAttackIcon();
    return;
  }
  // Ends the waiting of an earlier setup, so that one loader at most is under way.
  if (_corLoadJobAttackIcons) UIManager::StopCor(_corLoadJobAttackIcons);
  _corLoadJobAttackIcons = {};
  engine::Ref<UIEntry_ControlGroup> self(this);
  _corLoadJobAttackIcons = StartRoutine(LoadAttackIcons([self] {
    if (self) self->ApplyLeaderAttackIcon();
  }));
}

void UIEntry_ControlGroup::SetUIDefault() {
  DataManager* dm = DataManager::inst();
  const int32_t stanceSlot = dm ? dm->IsChangeStanceTutorial() : -1;
  // A slot of -1 means no tutorial is due. The queue is asked first, since setup can run again
  // before the window has been seen.
  if (stanceSlot != -1 && !IsTutorialWindowQueued(kStanceTutorial))
    QueueTutorialWindow(kStanceTutorial, Types::eTutorialSaveType::ChangeStance, engine::AnyList{engine::Any(stanceSlot)});
  for (size_t k = 0; k < _skill.size(); ++k) {
    UIEntry_ControlSkill* bar = _skill[k].Get();
    if (!bar) continue;
    // The data are read by the same index as the bar. An index past the third hero, or no client
    // state, passes null.
    std::shared_ptr<cUserPawnData> pawn = dm && k < 3 ? dm->UserPawnDatas()[k] : nullptr;
    bar->Setup(engine::AnyList{engine::Any(static_cast<int32_t>(k)), engine::Any(pawn)});
  }
  ui::Show(_areaMyTeam, true);
  if (InCity()) {
    // False means the town's shortcuts are in front, true the minimap; OnClickTownFunction flips
    // it. A city starts with the shortcuts and any other area with the minimap.
    _isMinimapFunction = false;
    ui::Show(_groupTown, true);
    ui::Show(_imgMap, true);
    ShowMinimap(false);
    ui::Show(_imgChannel, false);
    ui::Show(_imgTownFunction, false);
  } else {
    _isMinimapFunction = true;
    ui::Show(_groupTown, false);
    ui::Show(_imgMap, false);
    // The switch is not offered here: what it lit stays.
    _minimapTabBySwitch = false;
    ShowMinimap(true);
    ui::Show(_imgTownFunction, true);
    // Channels are not shown in a guild-war zone.
    ui::Show(_imgChannel, !(dm && dm->IsCurZoneGvg()));
  }
}

void UIEntry_ControlGroup::UpdateOpenContentsBtn() {
  const std::pair<const engine::Ref<UIButtonColor>*, eContentsType> gates[] = {
      {&_btnPvp, eContentsType::ARENA},
      {&_btnRecurt, eContentsType::RECRUIT},
      {&_btnExpeditionShop, eContentsType::EXPEDITIONMARKET},
  };
  for (const auto& [button, content] : gates)
    if (UIButtonColor* b = button->Get()) b->SetIsDisabledState(ContentState(content) != 1);
}

// ---- Interaction list.

void UIEntry_ControlGroup::SetInteractionList(const std::vector<engine::Ref<BasePawn>>& pawns) {
  UIEntry_PawnList* list = _pawnList.Get();
  if (!list) return;
  if (pawns.empty()) {
    list->gameObject()->SetActive(false);
    return;
  }
  // Activated before it is filled; an empty list took the other way out above and is hidden.
  list->gameObject()->SetActive(true);
  list->ShowInteractionPawnList(pawns);
}

void UIEntry_ControlGroup::InvokeInteractionPawnList() {
  if (UIEntry_PawnList* list = _pawnList.Get()) list->InvokeInteractionPawnList();
}

void UIEntry_ControlGroup::HideInteractionList() { ui::Show(_pawnList, false); }

engine::Transform* UIEntry_ControlGroup::QuickSlotGroupTF() const {
  UIEntry_MainQuickSlot* bar = _quickSlot.Get();
  return bar ? bar->QuickSlotGroupTF() : nullptr;
}

// ---- Attack.

void UIEntry_ControlGroup::OnClickAttack() {
  ZoneWorld* zone = WorldManager::curZoneWorld();
  // Without a picked target the button only announces the attack and leaves the choice of target
  // to the listeners.
  if (!zone || !zone->HasPickingTargetPawn()) {
    Raise(eEventType::USER_BATTLE_ATTACK);
    return;
  }
  BasePawn* target = zone->PickingTargetPawn();
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // Another player is not attacked directly: the pawn is handed to the baron data, which takes it
  // from there.
  if (target->PawnType() == ePawnType::PLAYER) {
    dm->BaronData().TrySetupBaronTarget(ModelPawnRef(dynamic_cast<CharacterPawn*>(target)));
    return;
  }
  if (target->PawnType() == ePawnType::MATE) {
    auto* mate = dynamic_cast<CharacterPawn*>(target);
    auto data = mate ? std::dynamic_pointer_cast<cMatePawnData>(mate->PawnData()) : nullptr;
    // A mate is judged by its summoner. If the summoner may not be attacked, or the mate has no
    // data, the tap does nothing; otherwise it falls through to the same move as for a monster.
    if (!data || !dm->IsTargetAttackPossible(data->SummonerPawnId(), false)) return;
  }
  if (WorldManager* world = WorldManager::inst()) world->TargetingMove(MoveKind::MonsterTargeting, dm->curMapIndex());
}

void UIEntry_ControlGroup::SetAttackIcon(const std::shared_ptr<cCharacterData>& character) {
  // Each early return here leaves the icon shown before in place: icons not loaded yet, no hero,
  // no record, no job or no sprite for the job.
  if (_sprJobAttackIcons.empty() || !character) return;
  const auto record = character->CharacterBasicTableRecord();
  if (!record || record->JOB_TYPE == eJobType::NONE) return;
  const auto it = _sprJobAttackIcons.find(record->JOB_TYPE);
  if (it == _sprJobAttackIcons.end()) return;
  if (engine::Image* image = _imgAttack.Get()) image->SetSprite(it->second.Get());
}

void UIEntry_ControlGroup::SetAttackIcon(CharacterPawn* target) {
  DataManager* dm = DataManager::inst();
  // Only a player's pawn that is not one of the user's own heroes counts here. A monster, an own
  // hero or no target at all leads to the leader's icon.
  if (target && dm && target->PawnType() == ePawnType::PLAYER && !dm->IsUserPawn(target->PawnId())) {
    if (dm->IsTargetAttackPossible(target->PawnId(), true))
      if (engine::Image* image = _imgAttack.Get()) image->SetSprite(_sprBaronIcon.Get());
    // Returns even when the attack is not possible; the icon then stays as it was.
    return;
  }
  ApplyLeaderAttackIcon();
}

void UIEntry_ControlGroup::ApplyLeaderAttackIcon() { SetAttackIcon(LeaderCharacter()); }

engine::Routine UIEntry_ControlGroup::LoadAttackIcons(std::function<void()> onComplete) {
  // Sprites from an earlier run are not requested again. Any entry is enough to skip the loading,
  // and the routine goes straight to its completion.
  if (_sprJobAttackIcons.empty()) {
    // Every request answers, a missing sprite with none, so one lost icon
    // cannot hold the group's attack icon for ever.
    auto answered = std::make_shared<int>(0);
    // The callbacks share the counter and test this reference, so they can still answer after the
    // routine was stopped or the group destroyed.
    engine::Ref<UIEntry_ControlGroup> self(this);
    for (const JobIconRequest& request : kJobIcons) {
      const eJobType job = request.job;
      UIManagerSprites::LoadSpriteOrNone(kControlAtlas, request.sprite, [self, job, answered](engine::Sprite* sprite) {
        ++*answered;
        // A missing sprite adds no entry, and SetAttackIcon then keeps the old icon for that job.
        // The count above goes up all the same.
        if (self && sprite) self->_sprJobAttackIcons[job] = sprite;
      }, true);
    }
    // Not part of the count: the job icons do not wait for this one, and it is stored whenever it
    // arrives.
    UIManagerSprites::LoadSprite(kControlAtlas, "SPR_Btn_Hud_Baron", [self](engine::Sprite* sprite) {
      if (self) self->_sprBaronIcon = sprite;
    });
    while (*answered < kJobIconCount) co_await engine::NextFrame{};
  }
  // Cleared before the completion runs, so that neither Setup nor OnDestroy tries to stop a
  // routine that has ended.
  _corLoadJobAttackIcons = {};
  if (onComplete) onComplete();
}

// ---- Auto battle and the party's hunt.

void UIEntry_ControlGroup::OnClickAuto() {
  BasePawn* leader = LeaderPawn();
  DataManager* dm = DataManager::inst();
  if (!leader || !dm) return;
  cPartyData& party = dm->PartyData();
  // The plain button ends a party follow mode in either direction, before automatic battle itself
  // is switched.
  if (party.CurPartyHuntType() != eNetPartyHuntType::NONE) party.SendPkt_PartyChangeHunt(eNetPartyHuntType::NONE, true);
  if (dm->UserAutoHunting().Value()) {
    // The selected quest is cleared before the event further down, so its listeners read 0.
    dm->QuestDatas().CurSelectedQuestIndex(0);
    dm->UserAutoHunting().SetValue(false);
    LeaderMoveStop();
    Raise(eEventType::QUEST_SELECT);
    return;
  }
  dm->UserAutoHunting().SetValue(true);
  // Switching on also gives the minimap the leader's present position as the place of the hunting
  // range.
  if (EventManager* bus = EventManager::inst()) bus->OnMinimapAutoHuntRange(true, leader->transform()->position());
}

void UIEntry_ControlGroup::OnClickFollow(eNetPartyHuntType kind) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // The mark doubles as the state of the toggle: lit means this follow mode is on.
  const engine::Ref<engine::GameObject>& mark =
      kind == eNetPartyHuntType::LEADER_AROUND ? _partyLeaderAreaHunt : _partyLeaderTargetHunt;
  if (!mark || !mark->activeSelf()) {
    // Only the request goes out here. The mark is lit by the party data's observer once the type
    // has changed, so it never runs ahead of it.
    dm->PartyData().SendPkt_PartyChangeHunt(kind, true);
    return;
  }
  // Pressing a lit mode ends automatic battle as a whole, and the follow mode is reset locally
  // with no request sent from here.
  dm->UserAutoHunting().SetValue(false);
  dm->PartyData().RefreshPartyHuntType(eNetPartyHuntType::NONE);
  ui::Show(mark, false);
}

void UIEntry_ControlGroup::SetCurAutoHuntType(eNetPartyHuntType type) {
  // A type outside these three changes nothing, so the marks stay as they are.
  if (type != eNetPartyHuntType::NONE && type != eNetPartyHuntType::LEADER_AROUND &&
      type != eNetPartyHuntType::LEADER_TARGET)
    return;
  // The three conditions exclude one another: exactly one of the marks is asked to show, and NONE
  // means plain automatic battle.
  ui::Show(_autoBattle, type == eNetPartyHuntType::NONE);
  ui::Show(_partyLeaderAreaHunt, type == eNetPartyHuntType::LEADER_AROUND);
  ui::Show(_partyLeaderTargetHunt, type == eNetPartyHuntType::LEADER_TARGET);
}

// ---- Select mode and the town switch.

void UIEntry_ControlGroup::OnClickSelectMode() {
  // The holding modes join the cycle only while KEEP_HUNT is open, that is, when its state is
  // exactly 1.
  _teamSelectMode = controlgroup::NextSelectMode(_teamSelectMode, ContentState(eContentsType::KEEP_HUNT) == 1);
  DataManager* dm = DataManager::inst();
  const uint64_t family = dm ? dm->FamilyUid() : 0;
  // Stored per family: for family 42 the key is 42_USER_SELECT_MODE. Without client state the
  // family is 0.
  ConfigManager::SetInt(eConfigCategoryType::USER,
                        runtime::Format("{0}_{1}", {family, std::string("USER_SELECT_MODE")}),
                        static_cast<int32_t>(_teamSelectMode));
  ShowSelectModeIcon();
  // The zone's value is what Setup reads back, so the new mode has to be written there as well or
  // the next setup would undo it.
  if (ZoneWorld* zone = WorldManager::curZoneWorld(); zone && zone->TeamSelectMode())
    zone->TeamSelectMode()->SetValue(_teamSelectMode);
}

void UIEntry_ControlGroup::ShowSelectModeIcon() {
  const auto mode = static_cast<int32_t>(_teamSelectMode);
  // The mode is used as an index, so a value without an icon is logged and the old picture stays.
  if (mode < 0 || static_cast<size_t>(mode) >= _sprTeamSelectMode.size()) {
    MyDebug::LogError(runtime::Format("Not find _sprTeamSelectMode : {0}", {mode}));
    return;
  }
  if (engine::Image* image = _imgTeamSelectMode.Get()) image->SetSprite(_sprTeamSelectMode[static_cast<size_t>(mode)].Get());
}

void UIEntry_ControlGroup::OnClickTownFunction() {
  // Flipped first; all the lines below draw from the new value. The map icon and the shortcuts
  // show together, opposite to the town icon, the minimap and the channel icon.
  _isMinimapFunction = !_isMinimapFunction;
  ui::Show(_imgMap, !_isMinimapFunction);
  ui::Show(_groupTown, !_isMinimapFunction);
  ui::Show(_imgTownFunction, _isMinimapFunction);
  // Marked as a press, which allows ShowMinimap to change the lit tab; the calls from SetUIDefault
  // may not light one.
  ShowMinimap(_isMinimapFunction, true);
  ui::Show(_imgChannel, _isMinimapFunction);
}

engine::Toggle* UIEntry_ControlGroup::MinimapTab() const {
  UIPanel_RunMain* panel = GetComponentInParent<UIPanel_RunMain>(true);
  // Null unless this group's minimap is the very one the panel shows as a tab. A non-null result
  // thus also proves that the panel exists, which ShowMinimap relies on.
  return panel && panel->UIMainMinimap() == _entryMinimap.Get() ? panel->_tglSubMenuMinimap.Get() : nullptr;
}

// On the field panel the minimap is one of the sub-menu's tabs, and the tabs
// are one choice: the switch lights the minimap's tab and, switched back,
// lights again the tab it took the place of. A minimap the player lit gives
// way to the town's shortcuts too, and the tracker takes its tab so that one
// tab stays lit.
void UIEntry_ControlGroup::ShowMinimap(bool on, bool byPress) {
  UIEntry_RunMainSubMenuMinimap* minimap = _entryMinimap.Get();
  if (!minimap) return;
  engine::Toggle* tab = MinimapTab();
  // A minimap that is not part of the tabs is simply shown or hidden.
  if (!tab) {
    if (on)
      minimap->Show();
    else
      minimap->Hide();
    return;
  }
  if (on) {
    if (!byPress) {
      // Setup respects the player's choice of tab: the minimap appears only if its tab is already
      // lit.
      if (tab->isOn()) minimap->Show();
      return;
    }
    // Already lit, by the player or by the switch. The record of who lit it is left alone.
    if (tab->isOn()) return;
    UIPanel_RunMain* panel = GetComponentInParent<UIPanel_RunMain>(true);
    _tabBeforeMinimap = {};
    // Looks for the tab that gives way, quest or radar. If neither is lit the memory stays empty,
    // and switching back just turns the minimap's tab off.
    for (engine::Toggle* other : {static_cast<engine::Toggle*>(panel->TglSubMenuQuest()),
                                  static_cast<engine::Toggle*>(panel->TglSubMenuRadar())})
      if (other && other->isOn()) _tabBeforeMinimap = engine::Ref<engine::Toggle>(other);
    _minimapTabBySwitch = true;
    tab->SetIsOn(true);
    return;
  }
  // Read and then cleared at once, so that each way out below leaves no old claim behind for the
  // next press.
  const bool bySwitch = _minimapTabBySwitch;
  _minimapTabBySwitch = false;
  // The player has moved to another tab in the meantime, and that choice stands.
  if (!tab->isOn()) return;
  if (!bySwitch) {
    UIPanel_RunMain* panel = GetComponentInParent<UIPanel_RunMain>(true);
    if (engine::Toggle* quest = panel->TglSubMenuQuest())
      quest->SetIsOn(true);
    else
      tab->SetIsOn(false);
    return;
  }
  // Lighting the earlier tab is enough, as the tabs are one choice and the minimap's goes out with
  // it. The memory is emptied afterwards so that it serves one switch only.
  if (engine::Toggle* before = _tabBeforeMinimap.Get())
    before->SetIsOn(true);
  else
    tab->SetIsOn(false);
  _tabBeforeMinimap = {};
}

// ---- Shortcuts.

void UIEntry_ControlGroup::OnClickNpcShortcut(eNpcFunctionType function, int32_t moveKind) {
  BasePawn* leader = LeaderPawn();
  if (!leader) return;
  // The worker reads only what is copied here and the loaded record stores.
  controlgroup::NearestNpcQuery query;
  query.functionType = function;
  // The position is taken at the press; the leader may walk on while the search runs, and the
  // answer does not allow for that.
  query.basePos = leader->transform()->position();
  query.mapIndex = CurMapIndex();
  // A table that is not there leaves the store null, and the search then answers with no spawn.
  if (const cNPCSpawnTable* spawns = TableManager::npcSpawnTable()) query.spawns = spawns->Records();
  if (const cNPCBasicTable* npcs = TableManager::npcBasicTable()) query.npcs = npcs->Records();
  // The latest press wins; an earlier answer still on its way is dropped.
  const uint64_t serial = ++_npcSearchSerial;
  // A raw pointer is enough here: the answer runs on the main thread and only while `_alive`
  // exists, which OnDestroy resets.
  UIEntry_ControlGroup* group = this;
  controlgroup::SearchNearestNpcAsync(
      std::move(query), std::weak_ptr<const void>(_alive),
      [group, moveKind, serial](std::shared_ptr<const tbl::cNPCSpawnTable_Record> found) {
        // With two quick presses the serial stands at 2 when the first answer brings 1, so that
        // one is dropped and the leader follows the second press only.
        if (group->_npcSearchSerial != serial) return;
        // Counts each answer to a latest press, also one that found no spawn.
        ++group->_npcSearchAnswers;
        if (found)
          LeaderGoMove(static_cast<MoveKind>(moveKind), {found->POS_X, found->POS_Y, found->POS_Z}, found->MAP_INDEX);
      });
}

// Needs no worker, as it looks up one memorial of the map and compares no distances. A map without
// one ignores the tap.
void UIEntry_ControlGroup::OnClickGadget(eGadgetType type) {
  const int64_t map = CurMapIndex();
  const auto memorial = controlgroup::FindGadgetMemorial(type, map);
  if (!memorial) return;
  LeaderGoMove(MoveKind::NoneTarget, {memorial->POS_X, memorial->POS_Y, memorial->POS_Z}, map);
}

bool UIEntry_ControlGroup::UseHealLifeWell() const { return controlgroup::UseHealLifeWell(CurMapIndex()); }

}  // namespace VORN
