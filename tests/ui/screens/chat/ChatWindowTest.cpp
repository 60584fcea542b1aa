// The chat window, its log list, side panels and the field strip, opened
// through the boot's templates and talking to a loopback chat hub through
// the real network manager.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "messages/c2s/Chat_records.h"
#include "messages/c2s/Party_records.h"
#include "net/chat/ChatLog.h"
#include "runtime/Text.h"
#include "shell/ConfigManager.h"
#include "state/cOptionData.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/hud/community/UIEntry_Community.h"
#include "ui/screens/chat/UIPopup_ChatMain.h"
#include "ui/screens/chat/UISlot_ChatLog.h"

namespace {

using VORN::eChatType;
using VORN::eNetChatType;
using VORN::UIPopup_ChatMain;

class screens_chat_Window : public screentest::ScreenBed {
 protected:
  std::string Pack() const override { return "chat"; }
  void SetUp() override {
    ScreenBed::SetUp();
    dm->FamilyData().name = "Me";
    dm->curMapIndexEvent().SetValue(10);
    dm->SetPrintChatType(eChatType::ALL);
    dm->SetInputChatType(eNetChatType::WORLD);
    hub();
  }
  UIPopup_ChatMain* OpenChat(engine::AnyArgs args = std::nullopt) { return Open<UIPopup_ChatMain>(std::move(args)); }
  // Types a line and presses enter, then lets the hub answer.
  void Say(UIPopup_ChatMain* w, const std::string& text) {
    w->_inputMessageField->SetText(text);
    ASSERT_TRUE(Click(w->_btnEnter.Get()));
    Settle();
  }
  static void Settle() { screentest::GameScript::PumpUntil([] { return false; }, std::chrono::milliseconds(60)); }
  std::vector<std::string> Messages(eChatType type) {
    std::vector<std::string> out;
    for (const auto& l : dm->ChatTypeLog()[type]) out.push_back(l._message.value_or(""));
    return out;
  }
  // The texts the window's list shows, in row order.
  static std::vector<std::string> ListTexts(UIPopup_ChatMain* w) {
    std::vector<std::string> out;
    for (const auto& row : w->_entryChat->_loopScroll->ItemSetupArgList()) {
      VORN::sChatPrintInfo line;
      row[0].TryGet(line);
      out.push_back(line._name + ":" + line._message.value_or(""));
    }
    return out;
  }
  // The rows the list's cells show, in their order on screen, and the rows
  // they should show.
  static std::vector<std::string> CellTexts(UIPopup_ChatMain* w) {
    std::vector<std::string> out;
    for (engine::Transform* t : w->_entryChat->_loopScroll->content()->transform()->children())
      if (auto* c = t->gameObject()->GetComponent<VORN::UISlot_ChatLog>(); c && t->gameObject()->activeSelf())
        out.push_back(c->chatData()._name + ":" + c->chatData()._message.value_or(""));
    return out;
  }
  static std::vector<std::string> RowsInView(UIPopup_ChatMain* w) {
    const auto rows = ListTexts(w);
    const auto* list = w->_entryChat->_loopScroll.Get();
    return {rows.begin() + list->viewStartIndex, rows.begin() + list->viewEndIndex};
  }
  std::vector<std::string> SentLines(const std::string& target) {
    std::vector<std::string> out;
    for (const auto& inv : hub().Invocations())
      if (inv.target == target) out.push_back(inv.argumentsJson);
    return out;
  }
};

TEST_F(screens_chat_Window, TheInputPipelineSendsCensorsDelaysAndRefuses) {
  UIPopup_ChatMain* w = OpenChat();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->IsShow());

  // An empty field sends nothing and starts no delay.
  Say(w, "");
  EXPECT_TRUE(hub().Invocations().empty());
  EXPECT_FALSE(w->IsChatDelaying());

  // A world line goes censored to the hub and enters the log when relayed back.
  Say(w, "oh darn it");
  ASSERT_TRUE(hub().WaitInvocations(1));
  EXPECT_EQ(SentLines("ChatWorld"), std::vector<std::string>{R"(["oh **** it"])"});
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return Messages(eChatType::WORLD).size() == 1; }));
  Tick(2);
  EXPECT_EQ(ListTexts(w), std::vector<std::string>{"Me:oh **** it"}) << "the list rebuilt on the update event";
  EXPECT_EQ(w->_inputMessageField->text(), "");
  EXPECT_EQ(w->myChatList(), std::vector<std::string>{"oh darn it"}) << "the history keeps the raw line";

  // Within the delay every try is dropped with its text; one reminder per delay.
  Say(w, "again");
  Say(w, "and again");
  EXPECT_EQ(w->_inputMessageField->text(), "");
  EXPECT_EQ(SentLines("ChatWorld").size(), 1u);
  EXPECT_EQ(Messages(eChatType::SYSTEM), std::vector<std::string>{"ERRMSG_TRY_AGAIN"});
  EXPECT_EQ(dm->ChatTypeLog()[eChatType::SYSTEM].back()._name, "Me");
  Advance(2.1f);
  EXPECT_FALSE(w->IsChatDelaying());

  // A chat ban: cleared, told, nothing sent, and the delay still runs.
  dm->UserBanType = VORN::eNetBanType::CHAT_PERIOD;
  Say(w, "let me speak");
  EXPECT_EQ(w->_inputMessageField->text(), "");
  EXPECT_EQ(Messages(eChatType::SYSTEM).back(), "CHAT_PERIOD");
  EXPECT_TRUE(w->IsChatDelaying());
  dm->UserBanType = VORN::eNetBanType::NONE;
  Advance(2.1f);

  // A map that hides all chat: told, and the text stays.
  dm->curMapIndexEvent().SetValue(14);
  Say(w, "anyone?");
  EXPECT_EQ(Messages(eChatType::SYSTEM).back(), "ERRMSG_DEADMAN_CHAT");
  EXPECT_EQ(w->_inputMessageField->text(), "anyone?");
  w->SetupChat(true);
  EXPECT_TRUE(ListTexts(w).empty()) << "the ALL tab shows nothing there";
  dm->curMapIndexEvent().SetValue(10);
  Advance(2.1f);

  w->_inputMessageField->SetText("");
  Say(w, "+darn");
#if VORN_DEVELOPER_BUILD
  // A developer build's '+' line is a game-server command, sent uncensored.
  const auto command = net().Expect<VORN::NetPacket::C2S::sNetSend_NtfyChatT>(1600);
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->Msg, "+darn");
  EXPECT_EQ(command->Type, VORN::eNetChatType::TERRAIN);
  EXPECT_EQ(SentLines("ChatWorld").size(), 1u);
#else
  // Elsewhere it is an ordinary line: censored, to the hub.
  ASSERT_TRUE(hub().WaitInvocations(2));
  EXPECT_EQ(SentLines("ChatWorld").back(), R"(["+****"])");
  EXPECT_EQ(SentLines("ChatWorld").size(), 2u);
#endif
  net().ExpectNothingMore();
}

TEST_F(screens_chat_Window, AWhisperShowsTheRawOwnCopyAtOnceAndARefusalSaysSo) {
  hub().Result("ChatWhisperByName", 758);
  screentest::EventSpy<VORN::cInputActiveEvent> input(VORN::eEventType::INPUT_ACTIVE_INPUTSYSTEM);
  UIPopup_ChatMain* w = OpenChat(engine::AnyList{engine::Any(false), engine::Any(std::string("Rook"))});
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(input.seen.size(), 1u);
  EXPECT_FALSE(input.seen[0]._active) << "typing switches the game's keys off";
  EXPECT_EQ(dm->PrintChatType(), eChatType::WHISPER);
  EXPECT_EQ(dm->InputChatType(), eNetChatType::WHISPER);
  EXPECT_TRUE(w->_tglPrintWhisper->isOn());
  EXPECT_TRUE(Shown(w->_inputNameField.Get()));
  EXPECT_EQ(w->_inputNameField->text(), "Rook");

  Say(w, "darn <b>you</b>");
  ASSERT_EQ(dm->ChatTypeLog()[eChatType::WHISPER].size(), 1u);
  const auto& own = dm->ChatTypeLog()[eChatType::WHISPER].front();
  EXPECT_EQ(own._userUid, static_cast<uint64_t>(kFamilyUid));
  EXPECT_EQ(own._name, "Me");
  EXPECT_EQ(own._message.value_or(""), VORN::ChatEscapeMarkup("darn <b>you</b>")) << "raw, with its markup made text";
  ASSERT_TRUE(hub().WaitInvocations(1));
  EXPECT_EQ(SentLines("ChatWhisperByName"), std::vector<std::string>{R"(["Rook","**** <b>you</b>"])"});
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return !Messages(eChatType::SYSTEM).empty(); }));
  EXPECT_EQ(Messages(eChatType::SYSTEM), std::vector<std::string>{"ERRMSG_NOT_EXIST_FAMILY"});
  EXPECT_EQ(w->myWhisperUserName(), "Rook");

  // The target field: cut to the name limit as it is typed (ASCII 12, else
  // 6 units); a special character is named when editing ends, and stays.
  engine::UITestDriver::Type(w->_inputNameField.Get(), "abcdefghijklmn");
  EXPECT_EQ(w->_inputNameField->text(), "Rookabcdefgh");
  std::string hangul;
  for (int i = 0; i < 7; ++i) hangul += "\xEA\xB0\x80";
  w->_inputNameField->SetText(hangul);
  EXPECT_EQ(runtime::Utf16Length(w->_inputNameField->text()), 6u);
  w->_inputNameField->SetText("R@ok");
  w->_inputNameField->ActivateInputField();
  w->_inputNameField->DeactivateInputField();
  Tick(3);
  EXPECT_EQ(Strip(), "ERRMSG_NOT_USE_TEXT");
  EXPECT_EQ(w->_inputNameField->text(), "R@ok");
  w->_inputNameField->SetText("Rook");

  // The target survives closing; the tab of a later plain opening is the model's.
  VORN::UIManager::CloseWindow<UIPopup_ChatMain>(false);
  Tick(2);
  ASSERT_EQ(input.seen.size(), 2u);
  EXPECT_TRUE(input.seen[1]._active);
  w = OpenChat();
  EXPECT_EQ(w->_inputNameField->text(), "Rook");
}

TEST_F(screens_chat_Window, TabsPickTheirChannelTheNoticeTabKeepsTheInputAndMapsHideNames) {
  hub().Line("ChatWorld", 77, "Rook", "hello");
  hub().Line("ChatTerrain", 78, "Pawn", "here");
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return dm->ChatTypeLog()[eChatType::ALL].size() == 2; }));
  UIPopup_ChatMain* w = OpenChat();
  EXPECT_EQ(ListTexts(w), (std::vector<std::string>{"Rook:hello", "Pawn:here"}));

  screentest::EventSpy<VORN::cChatUpdateLogEvent> updates(VORN::eEventType::CHAT_LOG_UPDATE);
  ASSERT_TRUE(Click(w->_tglPrintZone.Get()));
  EXPECT_EQ(dm->PrintChatType(), eChatType::TERRAIN);
  EXPECT_EQ(dm->InputChatType(), eNetChatType::TERRAIN);
  EXPECT_EQ(ListTexts(w), std::vector<std::string>{"Pawn:here"});
  ASSERT_FALSE(updates.seen.empty());
  EXPECT_FALSE(updates.seen.back()._isUpdate);
  EXPECT_EQ(w->_txtInputChatGroup->text(), "UI_CHATTING_GENERAL_BUTTON");

  ASSERT_TRUE(Click(w->_tglPrintNotice.Get()));
  EXPECT_EQ(dm->InputChatType(), eNetChatType::TERRAIN) << "the notice tab leaves the input channel";

  // A map with the name bit: single tabs lose the names, ALL keeps them.
  dm->curMapIndexEvent().SetValue(11);
  ASSERT_TRUE(Click(w->_tglPrintWorld.Get()));
  EXPECT_EQ(ListTexts(w), std::vector<std::string>{":hello"});
  ASSERT_TRUE(Click(w->_tglPrintAll.Get()));
  EXPECT_EQ(ListTexts(w), (std::vector<std::string>{"Rook:hello", "Pawn:here"}));
  // A map with the guild bit: single tabs are empty.
  dm->curMapIndexEvent().SetValue(12);
  ASSERT_TRUE(Click(w->_tglPrintWorld.Get()));
  EXPECT_TRUE(ListTexts(w).empty());
}

// The input channel's button opens its list on one press, the channel in use
// marked and kept; a pick in the list takes that channel and closes it.
TEST_F(screens_chat_Window, TheInputChannelListOpensOnOnePressAndAPickTakesItsChannel) {
  UIPopup_ChatMain* w = OpenChat();
  ASSERT_FALSE(w->_rtfInputTglGroup->gameObject()->activeInHierarchy());
  ASSERT_TRUE(Click(w->_tglInputChatTypeGroup.Get()));
  screentest::GameScript::PumpUntil([] { return false; }, std::chrono::milliseconds(30));
  EXPECT_TRUE(w->_rtfInputTglGroup->gameObject()->activeInHierarchy()) << "the list closed by itself";
  EXPECT_EQ(dm->InputChatType(), eNetChatType::WORLD) << "opening the list picked a channel";
  EXPECT_TRUE(w->_tglInputWorld->isOn());
  EXPECT_FALSE(w->_tglInputZone->isOn());

  ASSERT_TRUE(Click(w->_tglInputParty.Get()));
  EXPECT_EQ(dm->InputChatType(), eNetChatType::PARTY);
  EXPECT_FALSE(w->_rtfInputTglGroup->gameObject()->activeInHierarchy());
  EXPECT_FALSE(w->_tglInputWorld->isOn());
  // Opened again, the list shows the new channel marked.
  ASSERT_TRUE(Click(w->_tglInputChatTypeGroup.Get()));
  EXPECT_TRUE(w->_rtfInputTglGroup->gameObject()->activeInHierarchy());
  EXPECT_TRUE(w->_tglInputParty->isOn());
  EXPECT_EQ(dm->InputChatType(), eNetChatType::PARTY);
}

// The open window on a busy channel: each line adds its row, the oldest
// leaving with the log's, and the view stays on the newest line.
TEST_F(screens_chat_Window, TheOpenListFollowsEachNewLineAsTheLogDropsItsOldest) {
  UIPopup_ChatMain* w = OpenChat();
  ASSERT_NE(w, nullptr);
  auto logged = [&] {
    std::vector<std::string> out;
    for (const auto& l : dm->ChatTypeLog()[eChatType::ALL]) out.push_back(l._name + ":" + l._message.value_or(""));
    return out;
  };
  for (int i = 0; i < 106; ++i) {
    const std::string name = i % 2 ? "Pawn" : "Rook";
    const std::string text = "line " + std::to_string(i);
    hub().Line("ChatWorld", 90 + static_cast<uint64_t>(i % 2), name, text);
    ASSERT_TRUE(screentest::GameScript::PumpUntil([&] {
      const auto shown = ListTexts(w);
      return !shown.empty() && shown.back() == name + ":" + text;
    })) << text;
    ASSERT_EQ(ListTexts(w), logged()) << text;
  }
  EXPECT_NE(logged().front(), "Rook:line 0") << "the log is a ring";
  Advance(0.5f);
  bool newestInView = false;
  for (const auto& slot : w->_entryChat->_loopScroll->ViewItemList())
    if (auto* c = dynamic_cast<VORN::UISlot_ChatLog*>(slot.Get()); c && c->gameObject()->activeSelf())
      newestInView = newestInView || c->chatData()._message == std::optional<std::string>("line 105");
  EXPECT_TRUE(newestInView);
  EXPECT_TRUE(w->_entryChat->IsChatLoadComplete());

  // Scrolled up to read: new lines change the rows under the still view.
  w->_entryChat->_loopScroll->SetVerticalNormalizedPosition(0.0f);
  Advance(0.2f);
  ASSERT_FALSE(w->_entryChat->IsBottomScroll());
  for (int i = 106; i < 109; ++i) {
    const std::string text = "line " + std::to_string(i);
    hub().Line("ChatWorld", 90, "Rook", text);
    ASSERT_TRUE(screentest::GameScript::PumpUntil([&] {
      const auto shown = ListTexts(w);
      return !shown.empty() && shown.back() == "Rook:" + text;
    })) << text;
    EXPECT_EQ(ListTexts(w), logged()) << text;
    EXPECT_FALSE(w->_entryChat->IsBottomScroll()) << text;
    EXPECT_FALSE(CellTexts(w).empty()) << text;
    EXPECT_EQ(CellTexts(w), RowsInView(w)) << text << ": each cell shows the row at its place";
  }
}

TEST_F(screens_chat_Window, LineCellsFormatJoinAndReportClicks) {
  hub().Line("ChatWorld", 77, "Rook", R"(party time#{"_partyId":42})");
  hub().Line("ChatWorld", 78, "Pawn", "<color=red>x</color>");
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return dm->ChatTypeLog()[eChatType::ALL].size() == 2; }));
  UIPopup_ChatMain* w = OpenChat();
  Advance(0.5f);  // the list has come to rest at its newest line
  std::vector<VORN::UISlot_ChatLog*> cells;
  for (const auto& slot : w->_entryChat->_loopScroll->ViewItemList())
    if (auto* c = dynamic_cast<VORN::UISlot_ChatLog*>(slot.Get()); c && c->gameObject()->activeSelf()) cells.push_back(c);
  ASSERT_EQ(cells.size(), 2u);
  std::sort(cells.begin(), cells.end(),
            [](auto* a, auto* b) { return a->chatData()._userUid < b->chatData()._userUid; });
  VORN::UISlot_ChatLog* advert = cells[0];
  EXPECT_EQ(advert->_msgText(), VORN::chat::MsgText(std::string(28, ' ') + "Rook : party time"));
  EXPECT_TRUE(Shown(advert->_btnPartyJoin.Get()));
  EXPECT_FALSE(advert->_txt_chat->supportRichText()) << "a player's line shows markup as text";
  EXPECT_FALSE(cells[1]->_txt_chat->supportRichText());

  // The join button asks once per party until the answer.
  ASSERT_TRUE(Click(advert->_btnPartyJoin.Get()));
  ASSERT_TRUE(Click(advert->_btnPartyJoin.Get()));
  const auto join = net().Expect<VORN::NetPacket::C2S::sNetSend_PartyJoinT>(1203);
  ASSERT_NE(join, nullptr);
  EXPECT_EQ(join->PartyId, 42u);
  net().ExpectNothingMore();

  // A click on another player's line opens the user card; again, closes it.
  advert->OnPointerClick(*std::make_unique<engine::PointerEventData>());
  EXPECT_TRUE(Shown(w->_uiChatInfo.Get()));
  EXPECT_EQ(w->_uiChatInfo->_txtUserInfo->text(), "Rook");
  EXPECT_FALSE(w->_uiChatInfo->_txtUserInfo->supportRichText());
  EXPECT_FALSE(Shown(w->_uiChatInfo->_btnInviteParty.Get())) << "no party, no invitation";
  advert->OnPointerClick(*std::make_unique<engine::PointerEventData>());
  EXPECT_FALSE(Shown(w->_uiChatInfo.Get()));
}

TEST_F(screens_chat_Window, TheJoinButtonSitsBesideOrUnderTheLabelByItsWidth) {
  hub().Line("ChatWorld", 77, "R", R"(x#{"_partyId":9})");
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return dm->ChatTypeLog()[eChatType::ALL].size() == 1; }));
  UIPopup_ChatMain* w = OpenChat();
  Advance(0.5f);
  VORN::UISlot_ChatLog* cell = nullptr;
  for (const auto& slot : w->_entryChat->_loopScroll->ViewItemList())
    if (auto* c = dynamic_cast<VORN::UISlot_ChatLog*>(slot.Get()); c && c->gameObject()->activeSelf()) cell = c;
  ASSERT_NE(cell, nullptr);
  // Five pixels per UTF-16 unit: the lead's 28 units and "R : " (4) before the text.
  cell->_txt_chat->SetFontSize(10.0f);
  struct Case {
    float width;
    float x;
    bool underneath;
  };
  for (const Case c : {Case{450, 0, true}, Case{500, 25, false}, Case{300, 300, false}}) {
    VORN::sChatPrintInfo line = dm->ChatTypeLog()[eChatType::WORLD].back();
    const size_t units = static_cast<size_t>(c.width / 5.0f) - 32;
    line._message = std::string(units, 'a') + R"(#{"_partyId":9})";
    cell->Setup(engine::AnyList{engine::Any(line), engine::Any(VORN::eChatUIType::MAIN)});
    EXPECT_TRUE(Shown(cell->_btnPartyJoin.Get()));
    EXPECT_FLOAT_EQ(cell->_partyJoinRect->anchoredPosition().x, c.x) << c.width;
    const std::string text = cell->_txt_chat->text();
    EXPECT_EQ(text.size() > 3 && text.compare(text.size() - 3, 3, "\n\xC2\xB7") == 0, c.underneath) << c.width;
  }
}

TEST_F(screens_chat_Window, BlockingChangesTheListOnlyWhenTheHubTookIt) {
  hub().Line("ChatWorld", 77, "Rook", "spam");
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return dm->ChatTypeLog()[eChatType::ALL].size() == 1; }));
  UIPopup_ChatMain* w = OpenChat();
  bus->OnChatClickLog("Rook", 77);
  ASSERT_TRUE(Shown(w->_uiChatInfo.Get()));

  // The hub's list is full: nothing changes here and the player is told.
  hub().Result("BlockAdd", 754);
  ASSERT_TRUE(Click(w->_uiChatInfo->_btnCutOff.Get()));
  ASSERT_TRUE(hub().WaitInvocations(1));
  Settle();
  EXPECT_TRUE((dm->BlockUsers().Count() == 0));
  EXPECT_NE(Strip().find("ERRMSG_"), std::string::npos) << Strip();

  hub().Result("BlockAdd", 0);
  ASSERT_TRUE(Click(w->_uiChatInfo->_btnCutOff.Get()));
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return dm->BlockUsers().Count() == 1; }));
  EXPECT_EQ(dm->BlockUsers().At(77), "Rook");
  ASSERT_TRUE(Click(w->_uiChatInfo->_btnCutOff.Get()));
  ASSERT_TRUE(hub().WaitInvocations(3));
  Settle();
  EXPECT_EQ(dm->BlockUsers().Count(), 1) << "blocked twice, listed once";

  // The block list shows the row; a refused unblock keeps it, a taken one drops it.
  ASSERT_TRUE(Click(w->_btnCutOff.Get()));
  ASSERT_TRUE(Shown(w->_uiCutOff.Get()));
  EXPECT_FALSE(Shown(w->_uiChatInfo.Get()));
  Tick(2);
  auto rows = w->_uiCutOff->_scrollRect->ViewItemList();
  VORN::UISlot_CutOff* row = nullptr;
  for (const auto& r : rows)
    if (auto* c = dynamic_cast<VORN::UISlot_CutOff*>(r.Get()); c && c->gameObject()->activeSelf()) row = c;
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->_txtUserName->text(), "Rook");
  bus->OnChangeFamilyNameEvent(77, "Rook", "Queen");
  EXPECT_EQ(row->_txtUserName->text(), "Queen") << "a renamed family shows its new name";

  hub().Result("BlockRemove", 1);
  ASSERT_TRUE(Click(row->_btnBlockRemove.Get()));
  ASSERT_TRUE(hub().WaitInvocations(4));
  Settle();
  Tick(2);
  EXPECT_EQ(dm->BlockUsers().Count(), 1);
  hub().Result("BlockRemove", 0);
  ASSERT_TRUE(Click(row->_btnBlockRemove.Get()));
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] {
    engine::Engine::Tick(0.0f);
    return (dm->BlockUsers().Count() == 0);
  }));
}

// Each button of the user card does its own work: the whisper button aims the
// input at the player, the block button asks the hub and says so with the
// name (markup shown as text); neither says the other's message.
TEST_F(screens_chat_Window, EachUserCardButtonDoesItsOwnWork) {
  EchoStrings({"MSG_CHATTING_PLAY_BLOCK"}, 1);
  hub().Line("ChatWorld", 77, "Rook<b>", "hi");
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return dm->ChatTypeLog()[eChatType::ALL].size() == 1; }));
  UIPopup_ChatMain* w = OpenChat();
  struct Case {
    const char* name;
    engine::Ref<Arvelin::UIButton> VORN::UIEntry_ChatInfo::*button;
    bool whisper;
    const char* strip;  // none: the strip says nothing new
    size_t blocks;      // the hub's block requests after the press
  };
  const Case cases[] = {
      {"whisper", &VORN::UIEntry_ChatInfo::_btnWhisper, true, nullptr, 0},
      {"block", &VORN::UIEntry_ChatInfo::_btnCutOff, false, "MSG_CHATTING_PLAY_BLOCK[Rook<noparse><</noparse>b>]", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w->_tglInputWorld->SetIsOn(true);
    w->_inputNameField->SetText("");
    const size_t before = SentLines("BlockAdd").size();
    const std::string said = Strip();
    if (!Shown(w->_uiChatInfo.Get())) bus->OnChatClickLog("Rook<b>", 77);
    ASSERT_TRUE(Shown(w->_uiChatInfo.Get()));
    ASSERT_TRUE(Click((w->_uiChatInfo.Get()->*c.button).Get()));
    Settle();
    EXPECT_EQ(w->_tglInputWhisper->isOn(), c.whisper);
    EXPECT_EQ(w->_inputNameField->text(), c.whisper ? "Rook<b>" : "");
    EXPECT_EQ(Strip(), c.strip ? std::string(c.strip) : said);
    EXPECT_EQ(SentLines("BlockAdd").size(), before + c.blocks);
  }
}

TEST_F(screens_chat_Window, TheBlockListKeepsTheRuntimeDictionaryOrderAfterRemovals) {
  UIPopup_ChatMain* w = OpenChat();
  const auto block = [&](uint64_t uid, const std::string& name) {
    const size_t seen = hub().Invocations().size();
    bus->OnChatSystemChatInfo(VORN::eSystemChatInfo::CUTOFF, name, uid);
    ASSERT_TRUE(hub().WaitInvocations(seen + 1));
    ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return dm->BlockUsers().ContainsKey(uid); }));
  };
  const auto rows = [&] {
    std::vector<std::pair<uint64_t, std::string>> out;
    for (const auto& row : w->_uiCutOff->_scrollRect->ItemSetupArgList()) {
      uint64_t uid = 0;
      std::string name;
      row[0].TryGet(uid);
      row[1].TryGet(name);
      out.emplace_back(uid, name);
    }
    return out;
  };
  const auto unblock = [&](uint64_t uid) {
    for (const auto& r : w->_uiCutOff->_scrollRect->ViewItemList())
      if (auto* c = dynamic_cast<VORN::UISlot_CutOff*>(r.Get()); c && c->gameObject()->activeSelf() && c->userUid() == uid) {
        ASSERT_TRUE(Click(c->_btnBlockRemove.Get()));
        ASSERT_TRUE(screentest::GameScript::PumpUntil([&] {
          engine::Engine::Tick(0.0f);
          return !dm->BlockUsers().ContainsKey(uid);
        }));
        Tick(2);
        return;
      }
    ADD_FAILURE() << "no row for " << uid;
  };
  block(1, "One");
  block(2, "Two");
  block(3, "Three");
  ASSERT_TRUE(Click(w->_btnCutOff.Get()));
  Tick(2);
  unblock(2);
  unblock(1);
  block(4, "Four");
  block(5, "Five");
  // The rows of the list's next set-up: the freed slots are filled most
  // recently freed first.
  ASSERT_TRUE(Click(w->_btnCutOff.Get()));
  ASSERT_TRUE(Click(w->_btnCutOff.Get()));
  Tick(2);
  EXPECT_EQ(rows(), (std::vector<std::pair<uint64_t, std::string>>{{4, "Four"}, {5, "Five"}, {3, "Three"}}));
}

TEST_F(screens_chat_Window, SettingsConfirmStoresCloseRestoresAndResetStoresNothing) {
  hub().Line("ChatWorld", 77, "Rook", "w");
  hub().Line("ChatTerrain", 78, "Pawn", "t");
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return dm->ChatTypeLog()[eChatType::ALL].size() == 2; }));
  UIPopup_ChatMain* w = OpenChat();
  VORN::UIEntry_ChatSetting* s = w->_uiChatSetting.Get();
  ASSERT_TRUE(Click(w->_btnSetting.Get()));
  ASSERT_TRUE(Shown(s));

  // Closing after changes restores the stored settings and the opacity.
  s->_sldChatTransparency->SetValue(40.0f);
  EXPECT_FLOAT_EQ(w->_imgChatBackGround->color().a, 0.4f) << "a live preview";
  s->_tglWorld->SetIsOn(false);
  ASSERT_TRUE(Click(s->_btnClose.Get()));
  EXPECT_FALSE(Shown(s));
  EXPECT_FLOAT_EQ(w->_imgChatBackGround->color().a, 1.0f);
  EXPECT_EQ(static_cast<int32_t>(dm->ChatTypeFlag()), 127);

  // Reset turns everything on and stores nothing.
  ASSERT_TRUE(Click(w->_btnSetting.Get()));
  s->_tglWorld->SetIsOn(false);
  s->_sldChatTransparency->SetValue(30.0f);
  ASSERT_TRUE(Click(s->_btnReset.Get()));
  EXPECT_TRUE(s->_tglWorld->isOn());
  EXPECT_FLOAT_EQ(s->_sldChatTransparency->value(), 100.0f);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("VORN.common.option.CHAT_PRINTTYPE") &&
               VORN::ConfigManager::GetInt(VORN::eConfigCategoryType::OPTION, VORN::eConfigKeyType::CHAT_PRINTTYPE,
                                           -1) != -1);

  // Confirm with the world bit off: stored with the notice bit, and ALL drops world lines.
  s->_tglWorld->SetIsOn(false);
  s->_sldChatTransparency->SetValue(50.0f);
  ASSERT_TRUE(Click(s->_btnConfirm.Get()));
  EXPECT_FALSE(Shown(s));
  const int32_t flag = 127 & ~2;
  EXPECT_EQ(static_cast<int32_t>(dm->ChatTypeFlag()), flag);
  EXPECT_EQ(VORN::ConfigManager::GetInt(VORN::eConfigCategoryType::OPTION, VORN::eConfigKeyType::CHAT_PRINTTYPE, 0), flag);
  EXPECT_FLOAT_EQ(
      VORN::ConfigManager::GetFloat(VORN::eConfigCategoryType::OPTION, VORN::eConfigKeyType::CHAT_TRANSPARENCY, 0), 50.0f);
  Tick(2);
  EXPECT_EQ(ListTexts(w), std::vector<std::string>{"Pawn:t"});
}

TEST_F(screens_chat_Window, TheHistoryRecallWalksBackFromTheNewestSentLine) {
  UIPopup_ChatMain* w = OpenChat();
  for (const char* line : {"one", "two", "three"}) {
    Say(w, line);
    Advance(2.1f);
  }
  std::vector<std::string> recalled;
  for (int i = 0; i < 4; ++i) {
    engine::Input::PressKey(engine::KeyCode::DownArrow);
    Tick(2);
    recalled.push_back(w->_inputMessageField->text());
  }
  EXPECT_EQ(recalled, (std::vector<std::string>{"three", "two", "one", "three"}));
}

// The field strip of the community panel: the real strip, fed by the log.
class screens_chat_Strip : public screens_chat_Window {};

TEST_F(screens_chat_Strip, TheStripShowsTheNewestLinesOfTheTabInItsCells) {
  dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::GAMESETTING,
                                         static_cast<int32_t>(VORN::eOptionGameSetting::MINICHAT_UI_ON));
  EnterField(10);
  auto* panel = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
  ASSERT_NE(panel, nullptr);
  VORN::UIEntry_AreaChat* strip = panel->_communityUI->_entryAreaChat.Get();
  ASSERT_NE(strip, nullptr);
  const auto texts = [strip] {
    std::vector<std::string> out;
    for (const auto& cell : strip->_slotChatList) out.push_back(cell->_msgText());
    return out;
  };
  hub().Line("ChatWorld", 77, "Rook", "one");
  hub().Line("ChatWorld", 77, "Rook", "two");
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return dm->ChatTypeLog()[eChatType::ALL].size() == 2; }));
  Tick(2);
  EXPECT_TRUE(Shown(strip));
  EXPECT_EQ(texts(), (std::vector<std::string>{VORN::chat::MsgText("Rook : one"), VORN::chat::MsgText("Rook : two"), ""}));
  EXPECT_TRUE(Shown(strip->_slotChatList[0]->_imgChatTypeBG.Get()));
  EXPECT_FALSE(Shown(strip->_slotChatList[2]->_imgChatTypeBG.Get())) << "the spare cell is blanked";

  for (int i = 3; i <= 10; ++i) hub().Line("ChatWorld", 77, "Rook", std::to_string(i));
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return dm->ChatTypeLog()[eChatType::ALL].size() == 10; }));
  Tick(2);
  EXPECT_EQ(texts(), (std::vector<std::string>{VORN::chat::MsgText("Rook : 8"), VORN::chat::MsgText("Rook : 9"),
                                               VORN::chat::MsgText("Rook : 10")}));

  // While a reward presentation holds toasts back the strip keeps what it
  // shows; it catches up when the hold ends.
  dm->IsPauseingToast().SetValue(true);
  hub().Line("ChatWorld", 77, "Rook", "held");
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return dm->ChatTypeLog()[eChatType::ALL].size() == 11; }));
  Tick(2);
  EXPECT_EQ(texts()[2], VORN::chat::MsgText("Rook : 10"));
  dm->IsPauseingToast().SetValue(false);
  EXPECT_EQ(texts()[2], VORN::chat::MsgText("Rook : held"));

  // With the world bit cleared the strip drops world lines and keeps notices.
  dm->SetChatTypeFlag(static_cast<eChatType>(127 & ~2));
  hub().Line("ChatTerrain", 78, "Pawn", "near");
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return dm->ChatTypeLog()[eChatType::ALL].size() == 12; }));
  Tick(2);
  EXPECT_EQ(texts(), (std::vector<std::string>{VORN::chat::MsgText("Pawn : near"), "", ""}));
}

}  // namespace
