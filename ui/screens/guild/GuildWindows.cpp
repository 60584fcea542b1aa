#include "ui/screens/guild/GuildWindows.h"

#include <vector>

#include "engine/Animator.h"
#include "engine/AssetCatalogue.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "messages/common/ChatRecords_generated.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/DateTime.h"
#include "shell/EventManager.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/models/cGuildData.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/framework/UIClientSeams.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UISmallWidgets.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/screens/guild/GuildCraft.h"
#include "ui/screens/guild/GuildDiplomacy.h"
#include "ui/screens/guild/GuildDungeonPage.h"
#include "ui/screens/guild/GuildTrade.h"
#include "ui/screens/guild/UIPanel_GuildLobby.h"
#include "ui/screens/guild/UIPanel_GuildMatching.h"
#include "ui/screens/guild/UIPopup_GuildBenefit.h"
#include "ui/screens/guild/UIPopup_GuildMarkSetting.h"
#include "ui/screens/guild/UIPopup_GuildReward.h"
#include "ui/screens/guild/UIPopup_PasswardPad.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace guild_types {
VORN_REGISTER_TYPE(UIEntry_GuildPage)
VORN_REGISTER_TYPE(UIEntry_GuildInfo)
VORN_REGISTER_TYPE(UIEntry_GuildMember)
VORN_REGISTER_TYPE(UIEntry_GuildAchievement)
VORN_REGISTER_TYPE(UIEntry_GuildDungeon)
VORN_REGISTER_TYPE(UIEntry_GuildCraft)
VORN_REGISTER_TYPE(UIEntry_GuestRequestList)
VORN_REGISTER_TYPE(UIEntry_GuildDiplomacy)
VORN_REGISTER_TYPE(UIEntry_GuildSetting)
VORN_REGISTER_TYPE(UIEntry_GuildTrade)
VORN_REGISTER_TYPE(UIEntry_GuildList)
VORN_REGISTER_TYPE(UISlot_GuildScrollItem)
VORN_REGISTER_TYPE(UIEntry_GuildManageMentInfo)
VORN_REGISTER_TYPE(UIEntry_JoinRequestList)
VORN_REGISTER_TYPE(UIPanel_GuildLobby)
VORN_REGISTER_TYPE(UIPanel_GuildMatching)
VORN_REGISTER_TYPE(UISlot_GuildRewardItem)
VORN_REGISTER_TYPE(UIPopup_GuildReward)
VORN_REGISTER_TYPE(UIPopup_PasswardPad)
VORN_REGISTER_TYPE(UIEntry_GuildTaxMemberInfo)
VORN_REGISTER_TYPE(UISlot_GuildRequestScrollItem)
VORN_REGISTER_TYPE(UIPopup_GuildBenefit)
VORN_REGISTER_TYPE(UIEntry_GuildBenefitItem)
VORN_REGISTER_TYPE(UIPopup_GuildMarkSetting)
VORN_REGISTER_TYPE(UISlot_GuildMarkScrollItem)
VORN_REGISTER_TYPE(UISlot_GuildMarkColorItem)
VORN_REGISTER_TYPE(UISlot_GuildMemberScrollItem)
VORN_REGISTER_TYPE(UISlot_GuildDungeonItem)
VORN_REGISTER_TYPE(UISlot_GuildTaxMemberSlot)
VORN_REGISTER_TYPE(UIPopup_GuildRewardRate)
VORN_REGISTER_TYPE(UISlot_GuildAchievementScrollItem)
}  // namespace guild_types

namespace {

// Pages start hidden: a page wakes on its first showing.
template <class P>
void Page(engine::TemplateContext& t, const std::string& path, engine::Ref<P>& field) {
  if constexpr (requires(engine::WidgetFields<P>& f) { P::DeclareFields(f); }) {
    if (field) engine::Object::DestroyImmediate(field.Get());
    field = t.Widget<P>(path);
  }
  if (field) field->gameObject()->SetActive(false);
}

// Toggles that are one choice.
template <class Toggles>
void OneChoice(engine::TemplateContext& t, const std::string& groupPath, const Toggles& toggles) {
  BuildTabSet(*t.Child(groupPath), toggles, std::nullopt);
}

// A list cell of declared parts laid out on a grid inside the cell.
template <class C>
void GridCell() {
  engine::Templates::RegisterDefault<C>({}, [](engine::TemplateContext&, C& s) { LayOutPartsInCell(s.transform()); });
}

}  // namespace

void RegisterGuildTemplates() {
  RegisterGuildDiplomacyTemplates();
  RegisterGuildCraftTemplates();
  RegisterGuildTradeTemplates();
  RegisterWindowTemplate<UIPanel_GuildLobby>([](engine::TemplateContext& t, UIPanel_GuildLobby& w) {
    // The nine tab buttons are one choice.
    OneChoice(t, "_tglTaps", w._tglTaps);
    Page(t, "_guildInfo", w._guildInfo);
    if (w._guildInfo && w._guildInfo->_expSlider) {
      w._guildInfo->_expSlider->SetMinValue(0.0f);
      w._guildInfo->_expSlider->SetMaxValue(100.0f);
    }
    Page(t, "_guildMemberInfo", w._guildMemberInfo);
    // Each sort button's arrow is its first child; the position group's
    // children are its buttons, LEADER, SUBLEADER, ELITE, NORMAL.
    for (size_t i = 0; i < UIEntry_GuildMember::kSorts; ++i)
      t.Widget<engine::Image>("_guildMemberInfo/_btnMemberSorts/" + std::to_string(i) + "/_imgArrow");
    for (size_t i = 0; i < UIEntry_GuildMember::kPositions; ++i)
      t.Widget<Arvelin::UIButton>("_guildMemberInfo/_positionGroupObj/" + std::to_string(i));
    Page(t, "_guildAchievementInfo", w._guildAchievementInfo);
    Page(t, "_guildDungeonInfo", w._guildDungeonInfo);
    if (auto* dungeon = w._guildDungeonInfo.Get()) {
      OneChoice(t, "_guildDungeonInfo/_tglChallengeModes", dungeon->_tglChallengeModes);
      for (size_t i = 0; i < UIEntry_GuildDungeon::kRewardPositions; ++i)
        dungeon->_rewardItems[i] = t.Widget<UIItemIcon>("_guildDungeonInfo/_rewardItems/" + std::to_string(i));
    }
    Page(t, "_guildCraftInfo", w._guildCraftInfo);
    Page(t, "_guildRequestListInfo", w._guildRequestListInfo);
    Page(t, "_guildDiplomacyInfo", w._guildDiplomacyInfo);
    if (w._guildDiplomacyInfo) FinishGuildDiplomacyPage(t, *w._guildDiplomacyInfo, "_guildDiplomacyInfo");
    Page(t, "_guildSettingInfo", w._guildSettingInfo);
    if (auto* setting = w._guildSettingInfo.Get()) {
      OneChoice(t, "_guildSettingInfo/_contentsToggle", setting->_contentsToggle);
      if (setting->_manageInfo) OneChoice(t, "_guildSettingInfo/_contentsEntry/0/_tglJoinStatus", setting->_manageInfo->_tglJoinStatus);
      if (setting->_taxInfo) OneChoice(t, "_guildSettingInfo/_contentsEntry/1/_distributionTgl", setting->_taxInfo->_distributionTgl);
      for (UIEntry_GuildPage* sub : {static_cast<UIEntry_GuildPage*>(setting->_manageInfo.Get()),
                                     static_cast<UIEntry_GuildPage*>(setting->_taxInfo.Get())})
        if (sub) sub->gameObject()->SetActive(false);
    }
    Page(t, "_guildTradeInfo", w._guildTradeInfo);
    if (w._guildTradeInfo) FinishGuildTradePage(*w._guildTradeInfo);
    for (auto* alarm : {w._imgCraftAlarm.Get(), w._imgRequestAlarm.Get(), w._imgDiplomacyAlarm.Get()})
      if (alarm) alarm->gameObject()->SetActive(false);
    LayOutPartsOnGrid(w.transform());
    // The trade page's lists are wider than half the screen: each from its
    // left edge on it.
    for (UILoopScrollRect* list : w.gameObject()->GetComponentsInChildren<UILoopScrollRect>(true))
      KeepLeftEdgeOnScreen(list->transform(), w.transform());
    // Controls whose place on the grid falls within a list's view beside
    // them are drawn over it, where a finger reaches them.
    std::vector<engine::Transform*> over;
    if (auto* trade = w._guildTradeInfo.Get())
      for (engine::Component* entry : {static_cast<engine::Component*>(trade->_uiEntryShip.Get()),
                                       static_cast<engine::Component*>(trade->_uiEntryPier.Get())})
        for (int i = 0; entry && i < entry->transform()->childCount(); ++i)
          if (engine::Transform* child = entry->transform()->GetChild(i); child->GetComponent<engine::Selectable>())
            over.push_back(child);
    if (auto* diplomacy = w._guildDiplomacyInfo.Get(); diplomacy && diplomacy->_manage && diplomacy->_manage->_tglSerch)
      over.push_back(diplomacy->_manage->_tglSerch->transform()->parent());
    for (engine::Transform* part : over) part->SetAsLastSibling();
  });
  GridCell<UISlot_GuildScrollItem>();
  RegisterWindowTemplate<UIPanel_GuildMatching>([](engine::TemplateContext& t, UIPanel_GuildMatching& w) {
    // Children 1 to 3 of the tab group carry the list, create and request tabs:
    // the list tab's field made child "1" first, so child "0" goes before it.
    t.Child("_tapGroupTF/0")->transform()->SetAsFirstSibling();
    std::vector<engine::Toggle*> tabs;
    for (int tab = 1; tab <= 3; ++tab)
      tabs.push_back(tab == 1 ? w._tglGuildListTap.Get() : t.Widget<Arvelin::UIToggle>("_tapGroupTF/" + std::to_string(tab)));
    BuildTabSet(*t.Child("_tapGroupTF"), tabs, std::nullopt);
    if (w._createGuild) OneChoice(t, "_createGuild/_tglJoinStatus", w._createGuild->_tglJoinStatus);
    for (auto* page : {static_cast<engine::Component*>(w._guildList.Get()), static_cast<engine::Component*>(w._createGuild.Get()),
                       static_cast<engine::Component*>(w._joinRequestList.Get())})
      if (page) page->gameObject()->SetActive(false);
    LayOutPartsOnGrid(w.transform());
  });
  RegisterWindowTemplate<UIPopup_PasswardPad>([](engine::TemplateContext& t, UIPopup_PasswardPad& w) {
    for (int i = 0; i < UIPopup_PasswardPad::kFirstSlot; ++i)
      t.Widget<Arvelin::UIButton>("_calculatorTF/" + std::to_string(i));
    for (int i = 0; i < UIPopup_PasswardPad::kDigits; ++i)
      t.Widget<engine::Text>("_calculatorTF/" + std::to_string(UIPopup_PasswardPad::kFirstSlot + i) + "/Text");
    (void)w;
    LayOutPartsOnGrid(t.root().transform());
  });
  GridCell<UISlot_GuildRequestScrollItem>();
  GridCell<UISlot_GuildMarkScrollItem>();
  // A colour cell: its swatch is its first child, its own toggle the choice.
  engine::Templates::RegisterDefault<UISlot_GuildMarkColorItem>({}, [](engine::TemplateContext& t, UISlot_GuildMarkColorItem& s) {
    t.Widget<engine::Image>("_imgColor");
    s.gameObject()->AddComponent<Arvelin::UIToggle>();
    LayOutPartsInCell(s.transform());
  });
  RegisterWindowTemplate<UIPopup_GuildMarkSetting>([](engine::TemplateContext& t, UIPopup_GuildMarkSetting& w) {
    OneChoice(t, "_pages", std::array{w._tglMarkIcon, w._tglMarkBG});
    // The colour cells are one choice; a page whose colour no shown cell has
    // shows none on.
    if (w._markColorScrollRect && w._markColorScrollRect->content())
      BuildTabSet(*w._markColorScrollRect->content()->gameObject(), {}, std::nullopt, true);
    LayOutPartsOnGrid(w.transform());
  });
  GridCell<UISlot_GuildMemberScrollItem>();
  GridCell<UISlot_GuildDungeonItem>();
  GridCell<UISlot_GuildTaxMemberSlot>();
  GridCell<UISlot_GuildAchievementScrollItem>();
  RegisterWindowTemplate<UIPopup_GuildRewardRate>([](engine::TemplateContext& t, UIPopup_GuildRewardRate& w) {
    // The number pad: its value, keys 0 to 9 and its edit keys; 0 to 100.
    if (auto* pad = w._calculator.Get()) {
      pad->_valueTMP = t.Widget<Arvelin::UITextTMP>("_calculator/_valueTMP");
      pad->_resetBTN = t.Widget<Arvelin::UIButton>("_calculator/_resetBTN");
      pad->_delBTN = t.Widget<Arvelin::UIButton>("_calculator/_delBTN");
      pad->_plusBTN = t.Widget<Arvelin::UIButton>("_calculator/_plusBTN");
      pad->_minusBTN = t.Widget<Arvelin::UIButton>("_calculator/_minusBTN");
      pad->_enterBTN = t.Widget<Arvelin::UIButton>("_calculator/_enterBTN");
      pad->_numListBTN.clear();
      for (int d = 0; d < 10; ++d) pad->_numListBTN.emplace_back(t.Widget<Arvelin::UIButton>("_calculator/_numListBTN/" + std::to_string(d)));
      pad->_maxNum = 100;
      pad->_minNum = 0;
    }
    LayOutPartsOnGrid(w.transform());
  });
  // The tax model's successful hand-out empties the page on show.
  UIModelWindows::SetGuildTaxClearer([] {
    auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>();
    UIEntry_GuildSetting* setting = lobby ? lobby->GuildSettingInfo() : nullptr;
    if (auto* page = setting ? dynamic_cast<UIEntry_GuildTaxMemberInfo*>(setting->GetUIEntry()) : nullptr) page->ClearMembers();
  });
  RegisterWindowTemplate<UIPopup_GuildBenefit>(
      [](engine::TemplateContext&, UIPopup_GuildBenefit& w) { LayOutPartsOnGrid(w.transform()); });
  engine::Templates::RegisterDefault<UISlot_GuildRewardItem>({}, [](engine::TemplateContext& t, UISlot_GuildRewardItem& s) {
    // The grade background plays its grade's state.
    if (auto* grade = t.Widget<engine::Image>("_imgGradeBG")) grade->gameObject()->AddComponent<engine::Animator>();
    LayOutPartsInCell(s.transform());
  });
  RegisterWindowTemplate<UIPopup_GuildReward>([](engine::TemplateContext& t, UIPopup_GuildReward& w) {
    // Two cells from the cell's template (the coins); more are copies beside them.
    if (w._rewardItem) engine::Object::DestroyImmediate(w._rewardItem->gameObject());
    const auto* cell = dynamic_cast<const engine::GameObject*>(
        engine::AssetCatalogue::LoadAsset(UISlot_GuildRewardItem::StaticType().name));
    for (int i = 0; cell && i < 2; ++i) {
      auto* made = engine::GameObject::Instantiate(cell, t.Child("_rewardItems")->transform());
      if (i == 0 && made) w._rewardItem = made->GetComponent<UISlot_GuildRewardItem>();
    }
    LayOutPartsOnGrid(w.transform());
  });
}

// ---- The admission owner -----------------------------------------------------------

namespace {

// Lives for the process; takes each admission to a guild (a join reply or
// the server's admission push) on one road: the matching window's when it
// is on show, else its own; and counts the clear of a guild dungeon entered
// from the lobby, which does not live through the way in. The boot installs
// it before the event bus exists: it subscribes once the bus is in use, and
// again for a new bus.
class GuildJoinOwner : public engine::Behaviour {
  VORN_ENGINE_TYPE(GuildJoinOwner, engine::Behaviour)

 public:
  void Watch() {
    if (_bus && !_admission.IsDisposed()) return;
    // Found, not asked for: asking before the bus exists would make one up.
    EventManager* bus = engine::Object::FindObjectOfType<EventManager>();
    if (!bus) return;
    _bus = bus;
    _admission.Dispose();
    _admission = EventManager::OnEventAsObservable<cGuildJoinResEvent>(eEventType::USER_GUILD_JOIN_RES)
                     .Subscribe([](const std::shared_ptr<cGuildJoinResEvent>& e) {
                       if (e) Admit(e->_guildUid);
                     });
    // A guild dungeon's clear, wherever the player stands by then.
    _instanceState.Dispose();
    _instanceState = EventManager::OnEventAsObservable<cInstanceChangeStateEvent>(eEventType::INSTANCE_CHANGE_STATE)
                         .Subscribe([](const std::shared_ptr<cInstanceChangeStateEvent>& e) {
                           if (e) guild::OnGuildInstanceState(e->state);
                         });
  }

 protected:
  void Update() override { Watch(); }
  void OnDestroy() override {
    _admission.Dispose();
    _instanceState.Dispose();
  }

 private:
  static void Admit(uint64_t guildUid) {
    auto* matching = UIManager::GetWindow<UIPanel_GuildMatching>();
    if (matching && matching->IsShow() && matching->gameObject()->activeInHierarchy()) {
      matching->FinishJoin(guildUid);
      return;
    }
    DataManager* dm = DataManager::inst();
    if (!dm) return;
    dm->GuildData().SetJoinTime(runtime::DateTime::UtcNow().ToUnixSeconds());
    dm->GuildData().SendPkt_GuildMemberData();
    NetworkManager::inst().EnterChatType(eNetChatType::GUILD, 0, guildUid);
  }

  engine::Ref<EventManager> _bus;
  rx::Disposable _admission;
  rx::Disposable _instanceState;
};
VORN_REGISTER_TYPE(GuildJoinOwner)

engine::Ref<engine::GameObject>& JoinOwner() {
  static engine::Ref<engine::GameObject> owner;
  return owner;
}

}  // namespace

void InstallGuildJoinOwner() {
  UninstallGuildJoinOwner();
  guild::EnteredDungeon().reset();
  engine::GameObject* go = engine::GameObject::Create("GuildJoinOwner");
  engine::Object::DontDestroyOnLoad(go);
  go->AddComponent<GuildJoinOwner>()->Watch();
  JoinOwner() = go;
}

void UninstallGuildJoinOwner() {
  if (engine::GameObject* go = JoinOwner().Get()) engine::Object::DestroyImmediate(go);
  JoinOwner() = {};
}

}  // namespace VORN
