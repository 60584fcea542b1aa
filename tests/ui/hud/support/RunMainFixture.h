/*
 * Lets a test drive the field screen while spies take its messages and sounds. The overrides
 * supply the window templates and table rows, and SetUp puts the spies and the window service into
 * slots that the code under test reads globally. EnterMap goes through that same service to open
 * or reshow the panel, and the smaller helpers change one thing and then tick so its effect can be
 * read. The notice windows record into statics, which outlive both window and test, so SetUp has
 * to clear them.
 */
#pragma once
// The field screen's test fixture: the run mode's map entries through the
// shell's window service, with the notice windows, a panel to open over the
// field screen and spies on messages and sounds.
#include <gmock/gmock.h>

#include "shell/GameServices.h"
#include "shell/UpdateManager.h"
#include "HudFixture.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cFamilyExpTable.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "ui/framework/UIClientSeams.h"
#include "ui/hud/minimap/UIEntry_RunMainSubMenuMinimap.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/radar/UIEntry_RunMainSubMenuRadar.h"

namespace hudtest {

// The party notice window: counts its loads and keeps its pushes.
class UISystem_NtfyPartyInvite : public VORN::UISystem, public VORN::INtfyPartyInvite {
  VORN_ENGINE_TYPE(UISystem_NtfyPartyInvite, VORN::UISystem)

 public:
  static inline int loads = 0;
  static inline std::vector<std::string> pushes;
  void Push(eNtfyType type, uint64_t partyId, uint64_t userUid, int32_t level, const std::string& name) override {
    // An Invite for party 7, user 42, level 30 and name Ann is kept as "Invite 7 42 30 Ann". A
    // type other than Invite is written as Participate.
    pushes.push_back(std::string(type == eNtfyType::Invite ? "Invite " : "Participate ") + std::to_string(partyId) +
                     " " + std::to_string(userUid) + " " + std::to_string(level) + " " + name);
  }

 protected:
  void Awake() override {
    // Counts windows that wake, not pushes, so a test can tell a second load from a second notice
    // to the same window.
    ++loads;
    VORN::UISystem::Awake();
  }
};

// The battle-power notice window: keeps what it was handed.
class UISystem_CharacterLevelUpHud : public VORN::UISystem, public VORN::ICharacterLevelUpHud {
  VORN_ENGINE_TYPE(UISystem_CharacterLevelUpHud, VORN::UISystem)

 public:
  static inline std::vector<std::string> pushes;
  void Push(const VORN::cUserCharacterChangeBattlePower& c) override {
    // Character 11 going from 500 to 650 is kept as "11 500->650".
    pushes.push_back(std::to_string(c._charUid) + " " + std::to_string(c._preBattlePower) + "->" +
                     std::to_string(c._curBattlePower));
  }
};

// A full-screen panel the player opens over the field screen.
class UIPanel_PanelOverHud : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_PanelOverHud, Arvelin::UIPanel)
};

class PanelSoundSpy final : public VORN::IGameSound {
 public:
  std::vector<std::string> played;
  // The view is copied into a string, because the caller's characters may be gone by the time a
  // test reads the list.
  void PlaySE(std::string_view name) override { played.emplace_back(name); }
};

class PanelMessageSpy final : public VORN::UIPopupServices {
 public:
  int messages = 0;
  std::vector<std::string> texts;
  // Opens nothing and drops the optional flag, so tests can check a message's text but not that
  // argument.
  void OpenMessagePanel(const std::string& text, std::optional<bool>) override {
    ++messages;
    texts.push_back(text);
  }
};

class hud_panel : public HudFixture {
 protected:
  void RegisterTemplates() override {
    VORN::RegisterRunMainTemplates();
    engine::TypeRegistry::Register<UISystem_NtfyPartyInvite>();
    engine::TypeRegistry::Register<UIPanel_PanelOverHud>();
    engine::TypeRegistry::Register<UISystem_CharacterLevelUpHud>();
    VORN::RegisterWindowTemplate<UISystem_CharacterLevelUpHud>();
    VORN::RegisterWindowTemplate<UISystem_NtfyPartyInvite>();
    VORN::RegisterWindowTemplate<UIPanel_PanelOverHud>();
  }
  void SeedTables() override {
    // Product 2 has two sub keys and so two items, one of 200 and ten of 300, while product 1 has
    // the single item 300.
    SeedTable(VORN::TableManager::shopBasicTable(), R"([
      {"PRODUCT_INDEX":1,"PRODUCT_SUB_KEY":1,"ITEM_INDEX":300,"ITEM_COUNT":5},
      {"PRODUCT_INDEX":2,"PRODUCT_SUB_KEY":1,"ITEM_INDEX":200,"ITEM_COUNT":1},
      {"PRODUCT_INDEX":2,"PRODUCT_SUB_KEY":2,"ITEM_INDEX":300,"ITEM_COUNT":10}])");
    SeedTable(VORN::TableManager::instanceBasicTable(), R"([{"INSTANCE_INDEX":77,"DIFFICULTY_TYPE":"HARD"}])");
    SeedTable(VORN::TableManager::familyExpTable(),
              R"([{"FAMILY_LEVEL_INDEX":1,"FAMILY_EXP":100},{"FAMILY_LEVEL_INDEX":2,"FAMILY_EXP":300}])");
    // The mail content is open, and the one the buttons without a content stand for.
    SeedTable(VORN::TableManager::contentsOpenTable(), R"([{"CONTENTS_INDEX":0},{"CONTENTS_INDEX":18}])");
  }
  void SetUp() override {
    HudFixture::SetUp();
    UISystem_NtfyPartyInvite::loads = 0;
    UISystem_NtfyPartyInvite::pushes.clear();
    UISystem_CharacterLevelUpHud::pushes.clear();
    messages = std::make_shared<PanelMessageSpy>();
    // The fixture keeps its own pointer to the same spy, so the test reads what the code under
    // test wrote.
    VORN::Utils::SetPopupServices(messages);
    sound = std::make_shared<PanelSoundSpy>();
    VORN::GameServices services;
    services.sound = sound;
    services.windows = std::make_shared<VORN::UIGameWindows>();
    VORN::GameServices::Set(services);
    engine::GameObject::Create("UpdateManager")->AddComponent<VORN::UpdateManager>();
    // The frame comes after the services are set, so what the new component looks up in it finds
    // the spies.
    Tick();
  }
  void TearDown() override {
    VORN::GameServices::Reset();
    HudFixture::TearDown();
  }

  // A map entry as the run mode makes it: the first opens the panel, later
  // ones open and show it again; both then run its set-up to the end.
  void EnterMap(int64_t mapIndex, VORN::eNetAreaType area) {
    // The area type goes in before the index, so anything that reacts to the new index already
    // reads the matching area.
    dm->SetCurMapAreaType(area);
    dm->curMapIndexEvent().SetValue(mapIndex);
    VORN::IGameWindows& windows = VORN::GameServices::Windows();
    if (!windows.Exists("UIPanel_RunMain")) {
      manager->StartRoutine(windows.OpenWindowAsync("UIPanel_RunMain", std::nullopt));
      // The first open is a routine that may need several frames; the loop ends once the panel
      // exists and gives up after 20.
      for (int i = 0; i < 20 && !Panel(); ++i) Tick();
    } else {
      windows.OpenWindow("UIPanel_RunMain");
      windows.ShowWindow("UIPanel_RunMain");
    }
    Tick(3);
    // A fatal assertion leaves only this function. The calling test runs on, so it must check
    // Panel() itself before using it.
    ASSERT_NE(Panel(), nullptr) << ::testing::PrintToString(errors);
    manager->StartRoutine(windows.SetupRunMain());
    Tick(2);
    windows.NoticeAreaName(mapIndex);
    Tick();
  }
  static VORN::UIPanel_RunMain* Panel() { return VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>(); }
  static size_t Count(const VORN::UIEntry_HudCalls* entry, std::string_view call) {
    size_t n = 0;
    for (const std::string& c : entry->calls()) n += c == call ? 1 : 0;
    return n;
  }
  // A null component counts as inactive, so a false result does not prove that the component
  // exists.
  static bool Active(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  void OpenPanelOver() {
    VORN::UIManager::OpenWindow<UIPanel_PanelOverHud>();
    Tick(5);
  }
  void ClosePanelOver() {
    VORN::UIManager::CloseWindow<UIPanel_PanelOverHud>(false);
    Tick(5);
  }
  void RaiseGameSetting(VORN::eOptionGameSetting setting) {
    bus->OnOptionGameSetting(setting);
    Tick();
  }

  std::shared_ptr<PanelMessageSpy> messages;
  std::shared_ptr<PanelSoundSpy> sound;
};

}  // namespace hudtest
