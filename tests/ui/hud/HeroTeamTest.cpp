// The hero team, the movement pad's guide and the shortcut strip on the
// field screen as the boot registers it.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "messages/c2s/PacketIds.h"
#include "messages/common/Records_generated.h"
#include "presentation/input/InputServices.h"
#include "shell/Cameras.h"
#include "shell/RichTextEscape.h"
#include "shell/UISettings.h"
#include "ui/hud/saving/UIPanel_SavingMode.h"
#include "shell/ConfigManager.h"
#include "state/cCharacterData.h"
#include "state/models/cPenaltyData.h"
#include "support/RunMainFixture.h"
#include "tables/gen/cCharacterExpTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tests/state/LoopbackFixture.h"
#include "ui/hud/community/UIEntry_Community.h"
#include "ui/hud/control/UIEntry_PadController.h"
#include "ui/hud/team/UIEntry_BuffItem.h"
#include "ui/hud/team/UIEntry_CharacterGroup.h"
#include "ui/hud/control/UIEntry_ControlGroup.h"
#include "ui/hud/skills/UIEntry_ControlSkill.h"
#include "ui/hud/skills/UISlot_ControlSkillSlot.h"
#include "ui/framework/UIPopup_BuffDetailView.h"
#include "engine/ui/UITestDriver.h"
#include "shell/BuffData.h"
#include "ui/screens/party/UIPopup_PartyMain.h"
#include "messages/c2s/Team_records.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cSkillAbilityTable.h"

namespace hudtest {
namespace {

using VORN::UISlot_MyTeamCharacterSlot;

// The party window as far as the HUD opens it: the page it was asked for.
class PartyMainSpy : public VORN::UIPopup_PartyMain {
  // The spy is declared under the name "UIPopup_PartyMain", the name of the window it derives
  // from, so that the HUD's request for the party window can be met by the spy without the HUD
  // knowing.
  VORN_ENGINE_TYPE_NAMED(PartyMainSpy, VORN::UIPopup_PartyMain, "UIPopup_PartyMain")

 public:
  // One entry for each opening, in order. The vector is static because the test never holds the
  // window itself, and it therefore outlives a test: clear it before counting.
  static inline std::vector<int32_t> pages;
  void Open(engine::AnyArgs args_) override {
    ePartyEntryType page{};
    // Records the page number if the first argument is an ePartyEntryType, else -1. So -1 covers
    // null arguments, an empty list and a first argument of another type. The arguments are read
    // here, before the next line moves them into the real Open.
    pages.push_back(args_ && !args_->empty() && (*args_)[0].TryGet(page) ? static_cast<int32_t>(page) : -1);
    VORN::UIPopup_PartyMain::Open(std::move(args_));
  }
};

// The new leader's voice line, as the client state plays it.
struct LeaderVoiceSpy final : VORN::IStateSound {
  std::vector<std::string> voices;
  void PlaySE(std::string_view, bool) override {}
  void SetMute(VORN::eStateAudioSource, bool) override {}
  void SetMixerFloat(std::string_view, float) override {}
  void PlayVoice_CharacterChangeLeader(std::string_view code) override { voices.emplace_back(code); }
};

// Fixture for the field screen with a full team: three level 1 heroes with uids 100 to 102 in
// slots 0 to 2, hero 100 leading, standing on field map 1001. Tests drive it through the event bus
// or the widgets and read the widgets back.
class hud_team : public statetest::Loopback<hud_panel> {
 protected:
  void RegisterTemplates() override {
    Loopback::RegisterTemplates();
    // Done after the base class has registered its own templates, so that the spy is the last one
    // registered for the party window.
    engine::TypeRegistry::Register<PartyMainSpy>();
    VORN::RegisterWindowTemplate<PartyMainSpy>();
  }
  void SeedTables() override {
    hud_panel::SeedTables();
    SeedTable(VORN::TableManager::mapBasicTable(), R"([
      {"MAP_INDEX":1001,"AREA_TYPE":"ZONE_FIELD","PARTY_TYPE":"NORMAL"},
      {"MAP_INDEX":1002,"AREA_TYPE":"ZONE_CITY","PARTY_TYPE":"UNABLE"},
      {"MAP_INDEX":1003,"AREA_TYPE":"ZONE_FIELD","PARTY_TYPE":"NORMAL"}])");
    // Small totals that make levels easy to follow: a hero with 200 experience is past the 100 of
    // level 1 and within the 300 of level 2, so he counts as level 2.
    SeedTable(VORN::TableManager::characterExpTable(), R"([
      {"CHARACTER_LEVEL_INDEX":1,"CHARACTER_LEVEL":1,"CHARACTER_EXP":100},
      {"CHARACTER_LEVEL_INDEX":2,"CHARACTER_LEVEL":2,"CHARACTER_EXP":300}])");
  }
  void SetUp() override {
    // The base set-up has to come first, since the lines below use the data manager and the panel.
    Loopback::SetUp();
    // The three heroes of the team, with two skills each.
    for (int32_t slot = 0; slot < 3; ++slot) {
      auto hero = VORN::cCharacterData::New();
      // A fresh record for each hero, so the skill list starts empty and one hero's skills do not
      // pile up in the next one's.
      VORN::NetPacket::sNetCharacterBaseInfoT r;
      r.Uid = 100 + slot;
      r.Idx = 1;
      r.Level = 1;
      for (int64_t skill : {501, 502}) {
        auto s = std::make_shared<VORN::NetPacket::sNetSkillBaseT>();
        // Gives every hero skills of his own: 501 and 502 for slot 0, 511 and 512 for slot 1, 521
        // and 522 for slot 2. The reservation test relies on telling heroes apart by these
        // numbers.
        s->Idx = skill + 10 * slot;
        s->Level = 1;
        r.ActiveSkillList.push_back(s);
      }
      hero->Apply(r);
      dm->HaveCharacterDatas().Add(uint64_t(100 + slot), hero);
      dm->UserPawnDatas()[slot]->SetHpMax(1000);
    }
    // Heroes and leader are in place before the map is entered, so the screen has a complete team
    // to show when the slots are fetched below.
    dm->SetLeaderUid(100);
    EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
    team = Panel()->_charGroupUI->_myTeamCharacterGroup.Get();
    // A fatal failure in SetUp makes the test framework skip the test body, so tests may index
    // slots 0 to 2 and follow the team pointer without checking again.
    ASSERT_TRUE(team && team->_myTeamItem.size() == 3u);
  }
  UISlot_MyTeamCharacterSlot* Slot(size_t i) const { return team->_myTeamItem[i].Get(); }
  // Counts over all frames the server has received since the test began. The number never goes
  // back, so a test with two taps waits for 1 and then for 2.
  size_t ChangeLeaderFrames() const {
    size_t n = 0;
    for (const auto& f : server.Frames())
      n += f.pid == static_cast<uint16_t>(VORN::NetPacket::C2S::eNetSendPID::ChangeLeader) ? 1 : 0;
    return n;
  }
  // Borrowed from the panel, not owned. It is set at the end of SetUp and must not be used
  // earlier.
  VORN::UIEntry_MyTeamCharacterGroup* team = nullptr;
};

TEST_F(hud_team, SlotsShowTheTeamsBarsAndLowHpWarnsAtFiveHundredAndBelow) {
  UISlot_MyTeamCharacterSlot* slot = Slot(1);
  EXPECT_TRUE(slot->gameObject()->activeSelf());
  EXPECT_EQ(slot->_myTeamChar.TxtLv->text(), "LV.1");
  // Level 1 with no experience: an empty bar.
  EXPECT_FLOAT_EQ(slot->_myTeamChar.SldExp->value(), 0.0f);
  EXPECT_FLOAT_EQ(slot->_myTeamChar.SldHp->value(), 100.0f);
  int warnings = 0;
  auto sub = VORN::EventManager::OnEventAsObservable<VORN::cCommonSavingModeEvent>(VORN::eEventType::COMMON_SAVINGMODE_EVENT)
                 .Subscribe([&](const std::shared_ptr<VORN::cCommonSavingModeEvent>& e) {
                   warnings += e->_savingModeEventType == VORN::UIPanel_SavingMode_eSavingModeEventType::WARNING_LOWHP ? 1 : 0;
                 });
  const int32_t pawn = kLeaderPawnId + 1;
  // 501 of 1000 is 50.1 on a bar that runs to 100, and 30 of 60 is 50. The health is one above the
  // warning limit, so this status must stay silent.
  bus->OnPawnUpdateStatusEvent(pawn, 501, 1000, 30, 60, 900, 60);
  EXPECT_EQ(warnings, 0);
  EXPECT_FLOAT_EQ(slot->_myTeamChar.SldHp->value(), 50.1f);
  EXPECT_FLOAT_EQ(slot->_myTeamChar.SldMp->value(), 50.0f);
  bus->OnPawnUpdateStatusEvent(pawn, 500, 1000, 30, 60, 501, 30);
  // Health was already at the limit with the status before, and this one warns again. The warning
  // depends on the value reached and not on crossing the limit, hence two warnings in all.
  bus->OnPawnUpdateStatusEvent(pawn, 400, 1000, 30, 60, 500, 30);
  EXPECT_EQ(warnings, 2) << "every status at or below 500 warns";
  // A maximum of 0 shows empty bars and divides nothing.
  bus->OnPawnUpdateStatusEvent(pawn, 400, 0, 30, 0, 400, 30);
  EXPECT_FLOAT_EQ(slot->_myTeamChar.SldHp->value(), 0.0f);
  EXPECT_FLOAT_EQ(slot->_myTeamChar.SldMp->value(), 0.0f);
  // Another pawn's status leaves the slots alone.
  bus->OnPawnUpdateStatusEvent(999, 1, 1000, 1, 60, 1, 1);
  EXPECT_FLOAT_EQ(Slot(0)->_myTeamChar.SldHp->value(), 100.0f);
  // The handler refers to the local counter, so the subscription is ended while the counter still
  // exists.
  sub.Dispose();
}

TEST_F(hud_team, ExperienceAndLevelFollowTheirHeroAndGainsShowOnePopUpOutsideSaveMode) {
  UISlot_MyTeamCharacterSlot* slot = Slot(0);
  // Hero 100 reaches a total of 200 with a gain of 50. The total drives the bar and the level,
  // while the gain is the number the pop-up shows.
  bus->OnUserCharacterUpdateExpEvent(100, 200, 300, 100, 50);
  Tick();
  // (200 - 100) / (300 + 1 - 100), in single precision.
  EXPECT_FLOAT_EQ(slot->_myTeamChar.SldExp->value(), 100.0f / 201.0f);
  EXPECT_EQ(slot->_myTeamChar.TxtLv->text(), "LV.2") << "the level of the new total";
  EXPECT_FLOAT_EQ(Slot(1)->_myTeamChar.SldExp->value(), 0.0f);
  ASSERT_NE(slot->_tfExpViewParent, nullptr);
  size_t shown = 0;
  for (engine::Transform* child : slot->_tfExpViewParent->children())
    if (child->gameObject()->activeSelf()) {
      ++shown;
      EXPECT_EQ(child->GetComponent<VORN::UISlot_ExpLook>()->_txtExp->text(), "50");
    }
  EXPECT_EQ(shown, 1u);
  // Addressed to the third hero by pawn and uid. Slot 0 is read again afterwards to show that its
  // LV.2 was not overwritten.
  bus->OnUserCharacterLvUpEvent(kLeaderPawnId + 2, 102, 7);
  EXPECT_EQ(Slot(2)->_myTeamChar.TxtLv->text(), "LV.7");
  EXPECT_EQ(slot->_myTeamChar.TxtLv->text(), "LV.2");
}

TEST_F(hud_team, ATapMarksTheHeroAtOnceAndARefusedChangeIsCorrectedAtTheNextSetUp) {
  // The tap has to reach a server for its frames to be counted. No reply is set up for the leader
  // change here, so the mark on the tapped slot comes from the tap itself.
  ASSERT_TRUE(ConnectGame());
  EXPECT_TRUE(Slot(0)->_myTeamChar.SelectUI[0]->activeSelf());
  Tick();
  EXPECT_FALSE(Slot(0)->_myTeamChar.BtnSelect->interactable()) << "the leader's own slot is not tappable";
  // A tap works from the first show.
  Slot(2)->_myTeamChar.BtnSelect->onClick().Invoke();
  EXPECT_TRUE(Slot(2)->_myTeamChar.SelectUI[0]->activeSelf());
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return ChangeLeaderFrames() >= 1; }));
  // Runs the team set-up again, which takes the mark from slot 2 back to the leader in slot 0
  // before the second tap.
  bus->OnCallEvent(VORN::eEventType::COMMON_CHARACTER_CHANGE);
  Advance(1.0f);  // past the button's click interval
  // Enable and disable edges leave one tap subscription.
  for (int i = 0; i < 3; ++i) {
    Slot(1)->gameObject()->SetActive(false);
    Slot(1)->gameObject()->SetActive(true);
  }
  Tick();
  Slot(1)->_myTeamChar.BtnSelect->onClick().Invoke();
  EXPECT_TRUE(Slot(1)->_myTeamChar.SelectUI[0]->activeSelf());
  EXPECT_FALSE(Slot(0)->_myTeamChar.SelectUI[0]->activeSelf());
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return ChangeLeaderFrames() >= 2; }));
  // Waiting for at least two frames cannot reveal a third. The extra ticks give a surplus request
  // time to arrive before the exact count is checked.
  Tick(5);
  EXPECT_EQ(ChangeLeaderFrames(), 2u);
  // No answer came: the next team set-up puts the mark back on the leader.
  bus->OnCallEvent(VORN::eEventType::COMMON_CHARACTER_CHANGE);
  EXPECT_TRUE(Slot(0)->_myTeamChar.SelectUI[0]->activeSelf());
  EXPECT_FALSE(Slot(1)->_myTeamChar.SelectUI[0]->activeSelf());
  // The server's leader change moves it.
  bus->OnUserChangeLeaderEvent(2, 102);
  EXPECT_TRUE(Slot(2)->_myTeamChar.SelectUI[0]->activeSelf());
}

TEST_F(hud_team, AFallenHeroDropsItsSkillReservationsAndATapOnItNeverChangesTheLeader) {
  using Cat = VORN::eConfigCategoryType;
  // The key joins world id, family uid and skill index, so the same skill on another world or
  // account has a separate setting. Skill 511 is the first skill of the hero in slot 1.
  const std::string key = UISlot_MyTeamCharacterSlot::GetAutoReservationConfigKey(511);
  EXPECT_EQ(key, "SKILL_AUTO_RESERVATION_" + std::to_string(dm->WorldId()) + "_" + std::to_string(kFamilyUid) + "_511");
  // Two reservations belong to the hero who is about to fall, 511 and 512, and one to the leader,
  // 501, as the control that must survive.
  for (int64_t skill : {511, 512, 501}) VORN::ConfigManager::SetInt(Cat::USER, UISlot_MyTeamCharacterSlot::GetAutoReservationConfigKey(skill), 1);
  bus->OnCharacterDead(kLeaderPawnId + 1, VORN::ePawnType::PLAYER, 1, true);
  // The default of -1 separates a reservation stored as 0 from a key that is absent: the fall has
  // to write 0, and deleting the entry would fail here.
  EXPECT_EQ(VORN::ConfigManager::GetInt(Cat::USER, UISlot_MyTeamCharacterSlot::GetAutoReservationConfigKey(511), -1), 0);
  EXPECT_EQ(VORN::ConfigManager::GetInt(Cat::USER, UISlot_MyTeamCharacterSlot::GetAutoReservationConfigKey(512), -1), 0);
  EXPECT_EQ(VORN::ConfigManager::GetInt(Cat::USER, UISlot_MyTeamCharacterSlot::GetAutoReservationConfigKey(501), -1), 1)
      << "another hero's skills stay";
  EXPECT_EQ(Slot(1)->_myTeamChar.TxtName->color(), VORN::UISettings::COLOR_UI_DISABLE());
  // Reviving does not restore them.
  bus->OnCharacterDead(kLeaderPawnId + 1, VORN::ePawnType::PLAYER, 1, false);
  EXPECT_EQ(VORN::ConfigManager::GetInt(Cat::USER, UISlot_MyTeamCharacterSlot::GetAutoReservationConfigKey(511), -1), 0);
  // A fallen hero without a soul crystal: the refusal, no leader change.
  dm->UserPawnDatas()[1]->SetHp(0);
  messages->texts.clear();
  // Calls the handler itself, so neither the button's interactable state nor its click interval
  // can swallow the tap before the refusal is reached.
  Slot(1)->OnClickSelect();
  EXPECT_THAT(messages->texts, ::testing::ElementsAre("ERRMSG_NOT_HERO_CHANGE"));
  EXPECT_TRUE(Slot(0)->_myTeamChar.SelectUI[0]->activeSelf());
}

TEST_F(hud_team, ThePartyActionFollowsTheMapsPartyType) {
  VORN::UIEntry_CharacterGroup* group = Panel()->_charGroupUI.Get();
  using A = VORN::heroteam::ePartyAction;
  using P = VORN::ePartyType;
  // One row for each pairing of party or no party with the three map types. UNABLE refuses in both
  // cases, and INSTANCE refuses only those without a party, because the list can be opened on
  // NORMAL maps alone.
  struct Row {
    bool party;
    P type;
    A want;
  };
  for (const Row& r : {Row{true, P::NORMAL, A::ShowPartyView}, Row{true, P::INSTANCE, A::ShowPartyView},
                       Row{true, P::UNABLE, A::NotPartyArea}, Row{false, P::NORMAL, A::OpenPartyList},
                       Row{false, P::INSTANCE, A::NotPartyArea}, Row{false, P::UNABLE, A::NotPartyArea}})
    EXPECT_EQ(VORN::heroteam::DecidePartyAction(r.party, r.type), r.want);
  // Without a party on an UNABLE map: the message, the view unchanged.
  EnterMap(1002, VORN::eNetAreaType::ZONE_CITY);
  messages->texts.clear();
  VORN::InputServices::Hud().OpenPartyUI();
  EXPECT_THAT(messages->texts, ::testing::ElementsAre("ERRMSG_NOT_PARTY_AREA"));
  EXPECT_EQ(group->CurHudType(), VORN::UIEntry_CharacterGroup::eShowHudType::MY);
  // A failed leave changes nothing; a party made shows the party view.
  bus->OnPartyLeaveEvent(VORN::eNetResultType::FAIL, true);
  EXPECT_EQ(group->CurHudType(), VORN::UIEntry_CharacterGroup::eShowHudType::MY);
  // The view follows the result event alone: no party data has been stored at this point, yet the
  // party view opens.
  bus->OnPartyCreateEvent(VORN::eNetResultType::SUCCESS);
  EXPECT_EQ(group->CurHudType(), VORN::UIEntry_CharacterGroup::eShowHudType::PARTY);
  EXPECT_TRUE(group->_partyHud->activeSelf());
  bus->OnPartyLeaveEvent(VORN::eNetResultType::SUCCESS, false);
  EXPECT_FALSE(group->_partyHud->activeSelf());
}

TEST_F(hud_team, WithAPartyThePartyActionOpensThePartyWindowOnItsPartyPage) {
  // The list is shared by all spies and survives from test to test, so old entries have to go
  // before the exact comparison below.
  PartyMainSpy::pages.clear();
  VORN::NetPacket::sNetPartyInfoT info;
  info.PartyId = 900;
  info.Option = std::make_shared<VORN::NetPacket::sNetPartyOptionT>();
  // The player's own family uid is among the members, next to a stranger with uid 55, so the
  // stored party is one the player belongs to.
  for (uint64_t uid : {uint64_t{kFamilyUid}, uint64_t{55}}) {
    auto m = std::make_shared<VORN::NetPacket::sNetPartyMemberInfoT>();
    m->UserUid = uid;
    info.MemberInfos.push_back(m);
  }
  dm->PartyData().SetupPartyInfo(info);
  ASSERT_TRUE(dm->PartyData().HasParty());
  VORN::InputServices::Hud().OpenPartyUI();
  Tick(3);
  // Compares the whole list, so a second opening fails as well as a wrong page. A window opened
  // without a page would have left -1.
  EXPECT_EQ(PartyMainSpy::pages, std::vector<int32_t>{0});
  EXPECT_EQ(static_cast<int32_t>(VORN::UIPopup_PartyMain::ePartyEntryType::PARTY_INFO), 0);
  EXPECT_EQ(Panel()->_charGroupUI->CurHudType(), VORN::UIEntry_CharacterGroup::eShowHudType::PARTY);
}

// In a party the party button gives way to the party-settings button, but
// inside a dungeon that is not a boss instance the party button stays.
TEST_F(hud_team, ThePartyButtonOrItsSettingsFollowThePartyAndTheInstance) {
  // Two instances that differ in type only: 77 is a boss instance and 78 is not. The party's
  // option names one of them by index in the rows below.
  SeedTable(VORN::TableManager::instanceBasicTable(), R"([
    {"INSTANCE_INDEX":77,"DIFFICULTY_TYPE":"NORMAL","INSTANCE_TYPE":"BOSS"},
    {"INSTANCE_INDEX":78,"DIFFICULTY_TYPE":"NORMAL","INSTANCE_TYPE":"VEVIRURE"}])");
  VORN::UIEntry_CharacterGroup* group = Panel()->_charGroupUI.Get();
  struct Row {
    bool party;  // the rows without one come first
    int64_t instance;
    VORN::eNetAreaType area;
    bool partyButton;  // else the settings button
  };
  // The loop never clears the party, so a row without one placed after a row with one would fail
  // the HasParty check. The last two rows share party and area, and the instance type alone
  // decides the button.
  for (const Row& r : {Row{false, 0, VORN::eNetAreaType::ZONE_FIELD, true},
                       Row{true, 0, VORN::eNetAreaType::ZONE_FIELD, false},
                       Row{true, 78, VORN::eNetAreaType::INSTANCE_PVE, true},
                       Row{true, 77, VORN::eNetAreaType::INSTANCE_PVE, false}}) {
    SCOPED_TRACE(std::to_string(r.party) + " " + std::to_string(r.instance));
    if (r.party) {
      VORN::NetPacket::sNetPartyInfoT info;
      info.PartyId = 900;
      info.Option = std::make_shared<VORN::NetPacket::sNetPartyOptionT>();
      info.Option->InstanceIdx = r.instance;
      info.Option->Difficulty = VORN::eNetMapDifficulty::NORMAL;
      for (uint64_t uid : {uint64_t{kFamilyUid}, uint64_t{55}}) {
        auto m = std::make_shared<VORN::NetPacket::sNetPartyMemberInfoT>();
        m->UserUid = uid;
        info.MemberInfos.push_back(m);
      }
      dm->PartyData().SetupPartyInfo(info);
    }
    ASSERT_EQ(dm->PartyData().HasParty(), r.party);
    // Entering the map comes after the party is stored, so the buttons are judged on the new party
    // and area together. The map stays 1003 throughout, which leaves the area type as the varying
    // part.
    EnterMap(1003, r.area);
    EXPECT_EQ(group->_btnParty->gameObject()->activeSelf(), r.partyButton);
    EXPECT_EQ(group->_btnPartySetting->gameObject()->activeSelf(), !r.partyButton);
  }
}

TEST_F(hud_team, ATappedLeaderChangeThatTheServerGrantsMovesTheMarkAndTheNewLeaderSpeaks) {
  // All three heroes carry character index 1, so this single row supplies the code "Ria" whichever
  // of them leads.
  SeedTable(VORN::TableManager::characterBasicTable(), R"([{"CHARACTER_INDEX":1,"CHARACTER_CODE":"Ria"}])");
  static LeaderVoiceSpy voice;  // outlives a reply that comes late
  voice.voices.clear();
  const VORN::StateServices before = dm->Services();
  // Works on a copy with the sound replaced, so the other services stay connected as they were.
  // The untouched set is kept to be put back at the end.
  VORN::StateServices services = before;
  services.sound = &voice;
  dm->SetServices(services);
  VORN::NetPacket::C2S::sNetRecv_ChangeLeaderT reply;
  reply.Result = VORN::eNetResultType::SUCCESS;
  reply.CharUid = 102;
  // The reply is in place before the connection and the tap, so the request finds its answer
  // waiting. It names hero 102, who stands in slot 2.
  Reply(VORN::NetPacket::C2S::eNetSendPID::ChangeLeader, reply);
  ASSERT_TRUE(ConnectGame());
  Tick();
  Slot(2)->_myTeamChar.BtnSelect->onClick().Invoke();
  // Waits for the stored leader to change rather than for the mark, since the mark already moves
  // at the tap and would prove nothing about the reply.
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return dm->LeaderSlotIndex() == 2; }));
  Tick();
  EXPECT_TRUE(Slot(2)->_myTeamChar.SelectUI[0]->activeSelf());
  EXPECT_FALSE(Slot(0)->_myTeamChar.SelectUI[0]->activeSelf());
  // A change the player chose is not a fallen leader's: the voice plays.
  EXPECT_EQ(voice.voices, std::vector<std::string>{"Ria"});
  dm->SetServices(before);
}

TEST_F(hud_team, AnEmptyPlaceHidesItsSlot) {
  // Binding uid 0 empties the third place. The slot itself hides at the team set-up raised by the
  // next line.
  dm->UserPawnDatas()[2]->SetBindingCharacter(0);
  bus->OnCallEvent(VORN::eEventType::COMMON_CHARACTER_CHANGE);
  EXPECT_FALSE(Slot(2)->gameObject()->activeSelf());
  // A late level event for the hero who left must not write into the hidden slot, or its label
  // would carry a stale level when the slot is used again.
  bus->OnUserCharacterLvUpEvent(kLeaderPawnId + 2, 102, 9);
  EXPECT_NE(Slot(2)->_myTeamChar.TxtLv->text(), "LV.9");
}

// The skill bars of the team as the field screen opens: a slot with no skill
// to show carries none of a skill's marks.
TEST_F(hud_team, TheSkillBarsSlotsWithoutASkillShowNoMarks) {
  VORN::UIEntry_ControlGroup* group = Panel()->_controlGroupUI.Get();
  ASSERT_NE(group, nullptr);
  // Counts the slots really examined. Without the check at the end, a screen with no empty skill
  // slot would pass without testing anything.
  size_t seen = 0;
  for (const auto& bar : group->Skills()) {
    if (!bar || !bar->gameObject()->activeInHierarchy()) continue;
    for (auto& set : bar->skillSets())
      for (auto& slot : set.SkillSlot) {
        if (!slot || !slot->gameObject()->activeInHierarchy() || slot->SkillIndex() != 0) continue;
        ++seen;
        // Goes over the marks by address to avoid copying the references. A mark that is not
        // assigned on a slot counts as not shown.
        for (const auto* mark : {&slot->_reservation, &slot->_lock, &slot->_coolTime, &slot->_notEnoughSp,
                                 &slot->_autoSelect})
          EXPECT_FALSE(*mark && (*mark)->activeSelf()) << bar->Slot() << " " << (*mark ? (*mark)->name() : "");
      }
  }
  EXPECT_GT(seen, 0u) << "the bars hold slots with no skill";
}

TEST_F(hud_team, ThePadGuidePointsAtTheKnobAndHidesAtRest) {
  struct Row {
    engine::Vector2 offset;
    float degrees;
  };
  // The angles equal atan2(y, x) in degrees less 90: zero points up and left turns are positive.
  // Left gives 180 - 90 = 90, and down gives -90 - 90 = -180, so the lower end appears as -180 and
  // not as 180.
  for (const Row& r : {Row{{1, 0}, -90.0f}, Row{{0, 1}, 0.0f}, Row{{-1, 0}, 90.0f}, Row{{0, -1}, -180.0f}})
    EXPECT_NEAR(VORN::padguide::GuideAngle(r.offset), r.degrees, 1e-4f);
  VORN::UIEntry_PadController* pad = Panel()->_uiEntryPadController.Get();
  ASSERT_TRUE(pad && pad->_padPoint && pad->_padGuide);
  pad->gameObject()->SetActive(true);
  Tick(2);
  EXPECT_FALSE(pad->_padGuide->gameObject()->activeSelf());
  pad->_padPoint->SetAnchoredPosition({40, 0});
  Tick();
  ASSERT_TRUE(pad->_padGuide->gameObject()->activeSelf());
  // The knob is straight right, so the guide turns by -90 degrees. Euler angles read back in the
  // range 0 to 360, which makes it 270.
  EXPECT_NEAR(pad->_padGuide->transform()->localEulerAngles().z, 270.0f, 1e-3f);
  pad->_padPoint->SetAnchoredPosition({0, 0});
  Tick();
  EXPECT_FALSE(pad->_padGuide->gameObject()->activeSelf());
}

// ---- The shortcut strip.

TEST_F(hud_team, TheCameraButtonCyclesAndStoresTheMode) {
  using M = VORN::eCameraMode;
  struct Row {
    M from, to;
    int toggle;
  };
  // FREE, GROUP and QUARTER form the cycle, each step naming the toggle to light. DEFAULT lies
  // outside it: it leads into QUARTER with -1, meaning no toggle, although QUARTER has toggle 2
  // when reached from GROUP.
  for (const Row& r : {Row{M::FREE, M::GROUP, 1}, Row{M::GROUP, M::QUARTER, 2}, Row{M::QUARTER, M::FREE, 0},
                       Row{M::DEFAULT, M::QUARTER, -1}}) {
    const auto step = VORN::community::NextCameraMode(r.from);
    EXPECT_EQ(step.next, r.to);
    EXPECT_EQ(step.toggle, r.toggle);
  }
  VORN::UIEntry_Community* strip = Panel()->_communityUI.Get();
  // The stored 3 is read back as DEFAULT, a mode without a toggle. All toggles are switched off
  // first, so any that is on after Setup was lit by Setup.
  VORN::ConfigManager::SetInt(VORN::eConfigCategoryType::TEMP, VORN::eConfigKeyType::TEMP_LOCAL_CAMERA_MODE, 3);
  for (const auto& t : strip->_tglCameraModes) t->SetIsOn(false);
  strip->Setup(std::nullopt);
  EXPECT_EQ(strip->_txtCameraMode->text(), "DEFAULT");
  for (const auto& t : strip->_tglCameraModes) EXPECT_FALSE(t->isOn());
  std::vector<M> raised;
  auto sub = VORN::EventManager::OnEventAsObservable<VORN::cUserChangeCameraModeEvent>(
                 VORN::eEventType::USER_CHANGE_CAMERA_MODE)
                 .Subscribe([&](const std::shared_ptr<VORN::cUserChangeCameraModeEvent>& e) { raised.push_back(e->_camMode); });
  strip->_btnCamera->onClick().Invoke();
  EXPECT_EQ(strip->_txtCameraMode->text(), "QUARTER");
  // The stored number is that of the mode and not of the toggle: QUARTER is kept as 0, while 0 as
  // a toggle index belongs to FREE, as the second click shows.
  EXPECT_EQ(VORN::ConfigManager::GetInt(VORN::eConfigCategoryType::TEMP, VORN::eConfigKeyType::TEMP_LOCAL_CAMERA_MODE, -1), 0);
  // Lets the button's click interval run out, or the second click would be dropped and the mode
  // would stay at QUARTER.
  Advance(1.0f);
  strip->_btnCamera->onClick().Invoke();
  EXPECT_TRUE(strip->_tglCameraModes[0]->isOn());
  EXPECT_THAT(raised, ::testing::ElementsAre(M::QUARTER, M::FREE));
  sub.Dispose();
}

TEST_F(hud_team, TheHomeButtonIsRefusedOnMap1001OutsideATownAndSwapsForTheExitInAnInstance) {
  // The same map is allowed as a city and refused as a field, and another field is allowed, so the
  // refusal needs both the field type and map 1001.
  for (auto [area, map, want] : {std::tuple{VORN::eNetAreaType::ZONE_CITY, int64_t{1001}, true},
                                 std::tuple{VORN::eNetAreaType::ZONE_FIELD, int64_t{1001}, false},
                                 std::tuple{VORN::eNetAreaType::ZONE_FIELD, int64_t{1003}, true}})
    EXPECT_EQ(VORN::community::IsHomeInteractable(area, map), want);
  VORN::UIEntry_Community* strip = Panel()->_communityUI.Get();
  EXPECT_FALSE(strip->_btnHome->interactable()) << "map 1001 is a field here";
  EnterMap(1003, VORN::eNetAreaType::ZONE_FIELD);
  EXPECT_TRUE(strip->_btnHome->interactable());
  EnterMap(1003, VORN::eNetAreaType::INSTANCE_PVE);
  dm->curMapIndexEvent().SetValue(1004);
  EXPECT_FALSE(strip->_btnHome->gameObject()->activeSelf());
  EXPECT_TRUE(strip->_btnInstanceExit->gameObject()->activeSelf());
  // The area type is changed before the map index, so that whoever reacts to the index already
  // finds the new area. The other way round, the strip could choose its button by the old one.
  dm->SetCurMapAreaType(VORN::eNetAreaType::ZONE_FIELD);
  dm->curMapIndexEvent().SetValue(1003);
  EXPECT_TRUE(strip->_btnHome->gameObject()->activeSelf());
  EXPECT_FALSE(strip->_btnInstanceExit->gameObject()->activeSelf());
}

TEST_F(hud_team, NewMessagesMarkWhispersAndKeepTheMiniChatTenSecondsAfterTheLast) {
  using C = VORN::eChatType;
  EXPECT_FALSE(VORN::community::ShowsChatMark(true, true, C::WHISPER));
  EXPECT_TRUE(VORN::community::ShowsChatMark(true, true, C::PARTY));
  EXPECT_TRUE(VORN::community::ShowsChatMark(true, false, C::WHISPER));
  EXPECT_FALSE(VORN::community::ShowsChatMark(false, false, C::WHISPER));
  // A mini chat set to ALL opens for a guild message, while one set to PARTY ignores it.
  EXPECT_TRUE(VORN::community::OpensAreaChat(C::ALL, C::GUILD));
  EXPECT_FALSE(VORN::community::OpensAreaChat(C::PARTY, C::GUILD));
  VORN::UIEntry_Community* strip = Panel()->_communityUI.Get();
  dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::GAMESETTING,
                                         static_cast<int32_t>(VORN::eOptionGameSetting::MINICHAT_UI_ON));
  dm->SetPrintChatType(C::ALL);
  // Hidden by hand, so that finding it active below proves the message opened it.
  strip->_entryAreaChat->gameObject()->SetActive(false);
  bus->OnChatUpdateLogEvent(true, C::WHISPER, true);
  EXPECT_TRUE(strip->IsOpenWhisperChat());
  EXPECT_TRUE(strip->_entryAreaChat->gameObject()->activeSelf());
  Advance(6.0f);
  // The second message restarts the ten seconds. It comes at 6 s, so the chat is still open at 12
  // s, where a timer from the first message would have closed it at 10 s, and it is closed by 16.5
  // s.
  bus->OnChatUpdateLogEvent(true, C::GUILD, false);
  Advance(6.0f);
  EXPECT_TRUE(strip->_entryAreaChat->gameObject()->activeSelf()) << "ten seconds after the last message";
  Advance(4.5f);
  EXPECT_FALSE(strip->_entryAreaChat->gameObject()->activeSelf());
  bus->OnCallEvent(VORN::eEventType::CHAT_REDDOT_CHECK);
  EXPECT_FALSE(strip->IsOpenWhisperChat());
  // The option switched off hides the mini chat at once.
  strip->OpenAreaChat();
  bus->OnOptionGameSetting(VORN::eOptionGameSetting::MINICHAT_UI_OFF);
  EXPECT_FALSE(strip->_entryAreaChat->gameObject()->activeSelf());
}

TEST_F(hud_team, ANewerItemNoticeReplacesTheOlderAndMarkupIsShownAsText) {
  VORN::UIEntry_Community* strip = Panel()->_communityUI.Get();
  bus->OnChatNoticeItem("<color=red>Sword</color>", 3.0f);
  Tick();
  EXPECT_TRUE(strip->_tfNoticeText->activeSelf());
  EXPECT_EQ(strip->_txtNoticeText->text(), VORN::EscapeRichText("<color=red>Sword</color>"));
  // Guards the comparison above: if escaping returned its input unchanged, both sides would match
  // and the markup would still reach the label raw.
  EXPECT_NE(strip->_txtNoticeText->text(), "<color=red>Sword</color>");
  Advance(1.0f);
  bus->OnChatNoticeItem("Shield", 3.0f);
  Tick();
  EXPECT_EQ(strip->_txtNoticeText->text(), "Shield");
  // The second notice starts at about 1 s and runs to 4 s. At 3.5 s the first one's time is over,
  // and its end must not hide the newer text. At 4.5 s both have run out.
  Advance(2.5f);
  EXPECT_TRUE(strip->_tfNoticeText->activeSelf()) << "the second keeps its own life time";
  Advance(1.0f);
  EXPECT_FALSE(strip->_tfNoticeText->activeSelf());
}

TEST_F(hud_team, SavingModeAndThePenaltyRestoreAreRefusedWhereThePartsSay) {
  VORN::UIEntry_Community* strip = Panel()->_communityUI.Get();
  EXPECT_FALSE(strip->_btnDiePenalty->gameObject()->activeSelf());
  // Changes the area type alone, without entering a map. The saving mode button stays clickable
  // and answers with the refusal message.
  dm->SetCurMapAreaType(VORN::eNetAreaType::INSTANCE_GVG);
  messages->texts.clear();
  strip->_btnSavingMode->onClick().Invoke();
  EXPECT_THAT(messages->texts, ::testing::ElementsAre("UI_LIMIT_MAP_NOT_USE_CONTENT"));
}

}  // namespace
}  // namespace hudtest

namespace hudtest {
namespace {

// A hero's buff row is a button: it opens the detail view with a row per skill.
TEST_F(hud_team, ATapOnAHerosBuffRowOpensTheDetailViewWithItsRows) {
  SeedTable(VORN::TableManager::skillAbilityTable(), R"([
    {"SKILL_ABILITY_INDEX":11,"ABILITY_BUFF_TYPE":"BUFF","ABILITY_ICON_GROUP":1},
    {"SKILL_ABILITY_INDEX":12,"ABILITY_BUFF_TYPE":"BUFF","ABILITY_ICON_GROUP":2}])");
  VORN::cUserPawnData& hero = *dm->UserPawnDatas()[0];
  const int32_t pawnId = hero.PawnId();
  int32_t id = 1;
  // Two buffs with different skills and different icon groups, so neither criterion could merge
  // them into one row.
  for (const auto& [ability, skill] : {std::pair<int64_t, int64_t>{11, 7001}, {12, 7002}}) {
    VORN::sBuffData b;
    b._buffId = id++;
    b._abilityIdx = ability;
    b._skillTableIndex = skill;
    // An end time far beyond any test run, so no buff can expire between being added and being
    // counted.
    b._endSinceStartupSec = 1e9f;
    b._remainTime = 60000;
    hero.AddBuff(b, false, 0);
  }
  // The buffs were added to the hero's data directly. This event tells the HUD to show them, and
  // the ticks that follow give the row time to build its button.
  bus->OnBuffUpdateEvent(pawnId);
  Tick(3);
  UISlot_MyTeamCharacterSlot* slot = Slot(0);
  ASSERT_TRUE(slot->_buffItem);
  ASSERT_TRUE(slot->_buffItem->_btnBuffDetailView) << "the row's button";
  // Presses through the test driver on the button's object instead of invoking its click event, so
  // the press takes the route of a real tap.
  engine::UITestDriver::Press(slot->_buffItem->_btnBuffDetailView->gameObject());
  Tick(4);
  auto* view = VORN::UIManager::GetWindow<VORN::UIPopup_BuffDetailView>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isActiveAndEnabled());
  EXPECT_EQ(view->CurBuffDetailPawnId(), pawnId);
  ASSERT_TRUE(view->_buffDetailScroll);
  size_t rows = 0;
  for (engine::Transform* child : view->_buffDetailScroll->content()->transform()->children())
    if (child->gameObject()->activeSelf() && child->gameObject()->GetComponent<VORN::UISlot_BuffDetailInfo>()) ++rows;
  EXPECT_EQ(rows, 2u) << "one row per skill";
}

}  // namespace
}  // namespace hudtest
