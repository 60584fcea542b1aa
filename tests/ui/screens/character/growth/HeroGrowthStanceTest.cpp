// The stance panel of the hero info tab and the unlock popup, reached from
// the hero panel as the boot builds it, on the loopback game server: option
// lines, the level gate before the item gate, the second item named first,
// the owned count, request 401 sent once, and the reply that closes the
// popup and takes the entry's unlock button away.
#include "messages/c2s/Team_records.h"
#include "tables/gen/cStanceBasicTable.h"
#include "tests/ui/screens/character/growth/GrowthBed.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/screens/character/growth/UIEntry_StanceInfo.h"
#include "ui/screens/character/hero/UIEntry_CharacterInfo.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"

namespace screentest {
namespace growth_stance {

using namespace VORN;
using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;
using screentest::growth_bed::Stack;

// The uid of the hero under test, separate from its character index 102; requests and replies
// carry the uid.
constexpr uint64_t kRecruit = 9002;
constexpr uint16_t kUnlockSend = 401, kUnlockReply = 403;

// The helpers build on each other: ArrangeRecruit prepares the hero and the bag, OpenSkillTab
// opens the panel, and ShowStance works on that open panel.
class HeroGrowthStance : public growth_bed::GrowthBed {
 protected:
  using Tab = UIEntry_CharacterInfo::TYPE;
  // Hero 102 owns stance 10 and has stance 11 still locked behind items
  // 7001 or 7002; the bag is pushed by the game server.
  void ArrangeRecruit(std::vector<std::shared_ptr<sNetItemDetailInfoT>> bag) {
    // The hero has to be added before the loop, because state.Last() is how the loop reaches it.
    // Its level of 12 matters later, when a stance is gated at level 40.
    state.Hero(kRecruit, 102, 12, 0);
    for (const auto& [stance, locked] : {std::pair{10, false}, std::pair{11, true}}) {
      auto s = std::make_shared<sNetStanceInfoT>();
      s->StanceIdx = stance;
      s->IsLock = locked;
      state.Last().StanceList.push_back(std::move(s));
    }
    Arrange(1, 0, std::move(bag));
  }
  // A fatal gtest assertion cannot be used in a function that returns a value, so the checks here
  // only record a failure and the caller stops on the null pointer.
  UIEntry_StanceInfoGroup* OpenSkillTab() {
    auto* panel = Open<UIPanel_CharacterManage_New>(engine::AnyList{dm->GetHaveCharacterData(kRecruit), Tab::Skill}, 4);
    EXPECT_NE(panel, nullptr);
    if (!panel) return nullptr;
    auto* group = dynamic_cast<UIEntry_StanceInfoGroup*>(panel->_charInfo->_charStanceInfo.Get());
    EXPECT_TRUE(group && Shown(group)) << "the skill tab shows the stance panel";
    return group;
  }
  // Calls the panel's stance handler directly with a table record instead of clicking a control.
  // The panel must already be open, since its pointer is used unchecked.
  UIEntry_StanceInfo* ShowStance(int64_t index) {
    auto* panel = VORN::UIManager::GetWindow<UIPanel_CharacterManage_New>();
    panel->_charInfo->OnClick_Stance(detail_row(index));
    Tick();
    auto* group = dynamic_cast<UIEntry_StanceInfoGroup*>(panel->_charInfo->_charStanceInfo.Get());
    // The first visible entry is taken as the answer, which works because showing one stance hides
    // the other; null means that none is visible.
    for (const auto& e : group->EntryStanceInfos())
      if (e && Shown(e.Get())) return e.Get();
    return nullptr;
  }
  // The index must exist in the stance table: the lookup's result is not looked at, and callers
  // dereference the record.
  static std::shared_ptr<const tbl::cStanceBasicTable_Record> detail_row(int64_t index) {
    std::shared_ptr<tbl::cStanceBasicTable_Record> r;
    TableManager::stanceBasicTable()->TryGetRecord(tbl::cStanceBasicTable_Key(index), r);
    return r;
  }
  // The window manager can still return a window that is not active, so such a window counts as
  // closed here.
  static UIPopup_CharacterStanceUnlock* Popup() {
    auto* w = VORN::UIManager::GetWindow<UIPopup_CharacterStanceUnlock>();
    return w && w->gameObject()->activeInHierarchy() ? w : nullptr;
  }
};

TEST_F(HeroGrowthStance, OptionLinesAndTheConditionsOfAStance) {
  ArrangeRecruit({});
  auto* group = OpenSkillTab();
  ASSERT_NE(group, nullptr);
  // No stance has been picked yet: the tab opens by itself on stance 10, the one the hero owns.
  auto* first = group->EntryStanceInfos()[0].Get();
  ASSERT_TRUE(Shown(first));
  EXPECT_EQ(Text(first->_txtStanceName.Get()), "STANCE_10");
  // Texts appear as their key followed by the arguments after bars, so this pins the order of the
  // six lines as well as their values. Each line ends in a line break, the last one too.
  EXPECT_EQ(Text(first->_txtStanceOption.Get()),
            "UI_CHARACTER_SKILL_ATK_FROM_TYPE_DESC|UI_STRING_ATK_FORM_TYPE_FORMAT_MELEE_ATK\n"
            "HUD_ATK|30\n"
            "UI_CHARACTER_SKILL_NORMAL_HIT_DAMAGE|150<color=#F07319>%</color>\n"
            "UI_CHARACTER_SKILL_NORMAL_HIT_COUNT|3|2|1\n"
            "UI_CHARACTER_SKILL_NORMAL_HIT_SPEED|1.2\n"
            "UI_CHARACTER_SKILL_NORMAL_HIT_DISTANCE|2.5\n");
  EXPECT_EQ(Text(first->_txtStanceRequireCharLv.Get()), "") << "an unlocked stance has no condition";
  EXPECT_FALSE(Shown(first->BtnStanceUnlock()));
  auto* second = ShowStance(11);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->stanceIndex(), 11);
  EXPECT_FALSE(Shown(first));
  EXPECT_EQ(Text(second->_txtStanceRequireCharLv.Get()), "UI_STANCE_LIMIT_CONDITION|NAME_7002") << "the second item first";
  EXPECT_TRUE(Shown(second->BtnStanceUnlock()));

  // The level gate wins over an item; a hero not owned never gets a button.
  tbl::cStanceBasicTable_Record both = *detail_row(11);
  // The record is a copy, so the raised level does not leak into the table that the other checks
  // read. The hero's level 12 is below 40, and the level text replaces the item text.
  both.GET_TIER_LEVEL = 40;
  const auto hero = dm->GetHaveCharacterData(kRecruit);
  const StanceCondition gated = UnlockCondition(both, hero.get());
  EXPECT_EQ(gated.text, "UI_SKILL_LIMIT_CONDITION|40");
  EXPECT_FALSE(gated.unlockButton);
  // A null hero stands for one that is not owned: both the condition text and the button are left
  // out.
  const StanceCondition notOwned = UnlockCondition(*detail_row(11), nullptr);
  EXPECT_EQ(notOwned.text, "");
  EXPECT_FALSE(notOwned.unlockButton);
}

// The bag holds item 7001 while the condition names 7002; either one is enough to unlock.
TEST_F(HeroGrowthStance, UnlockSendsOnceAndTheReplyClosesThePopupAndTakesTheButtonAway) {
  ArrangeRecruit({Stack(31, 7001, 1)});
  ASSERT_NE(OpenSkillTab(), nullptr);
  auto* entry = ShowStance(11);
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(Click(entry->BtnStanceUnlock()));
  Tick(3);
  auto* popup = Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Text(popup->_txtStanceName.Get()), "STANCE_11");
  EXPECT_TRUE(popup->isUnlockPossible());
  ASSERT_NE(popup->_requireItemIcon.Get(), nullptr);
  EXPECT_EQ(Text(popup->_requireItemIcon->_txtCount.Get()), "1/1") << "both items counted together";
  // Five fixed columns: the first shows its value, the missing and zero ones stay empty.
  EXPECT_EQ(Text(popup->_txtStanceOptions[0].Get()), "HUD_ATK|30");
  EXPECT_EQ(Text(popup->_txtStanceOptions[2].Get()), "");

  ASSERT_TRUE(Click(popup->BtnUnlock()));
  const auto sent = net().Expect<sNetSend_StanceUnlockT>(kUnlockSend);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->CharUid, kRecruit);
  EXPECT_EQ(sent->StanceIdx, 11);
  // The button is disabled as soon as the request leaves. The result of the second click is
  // ignored on purpose, as the proof is that no further packet arrives.
  EXPECT_FALSE(popup->BtnUnlock()->interactable());
  Click(popup->BtnUnlock());
  net().ExpectNothingMore();

  sNetRecv_StanceUnlockT done;
  done.Result = eNetResultType::SUCCESS;
  done.CharUid = kRecruit;
  done.StanceIdx = 11;
  net().Reply(kUnlockReply, done);
  Tick(3);
  EXPECT_FALSE(IsOpen<UIPopup_CharacterStanceUnlock>());
  EXPECT_TRUE(dm->GetHaveCharacterData(kRecruit)->IsUnlockStance(11));
  // The entry was fetched before the popup opened and is not fetched again, so the visible entry
  // itself must have been updated.
  EXPECT_FALSE(Shown(entry->BtnStanceUnlock())) << "the entry follows the stance event";
  EXPECT_EQ(Text(entry->_txtStanceRequireCharLv.Get()), "");
}

// The success names nothing the popup needs: the stance it unlocks is the
// one it was opened for, not the reply's echo.
TEST_F(HeroGrowthStance, ABareSuccessUnlocksThePopupsOwnStanceAndClosesIt) {
  ArrangeRecruit({Stack(31, 7001, 1)});
  ASSERT_NE(OpenSkillTab(), nullptr);
  auto* entry = ShowStance(11);
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(Click(entry->BtnStanceUnlock()));
  Tick(3);
  auto* popup = Popup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(Click(popup->BtnUnlock()));
  ASSERT_NE(net().Expect<sNetSend_StanceUnlockT>(kUnlockSend), nullptr);
  // Only the result is set; the uid and the stance index keep their default values. The unlock of
  // stance 11 for this hero can therefore only come from what the popup was opened with.
  sNetRecv_StanceUnlockT done;
  done.Result = eNetResultType::SUCCESS;
  net().Reply(kUnlockReply, done);
  Tick(3);
  EXPECT_FALSE(IsOpen<UIPopup_CharacterStanceUnlock>());
  EXPECT_TRUE(dm->GetHaveCharacterData(kRecruit)->IsUnlockStance(11));
  EXPECT_FALSE(Shown(entry->BtnStanceUnlock())) << "the entry follows the stance event";
}

// Two refusals in turn: first the client stops the request because the item is missing, then the
// server turns down a request that the client allowed.
TEST_F(HeroGrowthStance, WithoutTheItemNothingIsSentAndARefusalKeepsThePopup) {
  ArrangeRecruit({});
  ASSERT_NE(OpenSkillTab(), nullptr);
  auto* entry = ShowStance(11);
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(Click(entry->BtnStanceUnlock()));
  Tick(3);
  auto* popup = Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Text(popup->_requireItemIcon->_txtCount.Get()), "<color=red>0/1</color>");
  EXPECT_FALSE(popup->isUnlockPossible());
  // The button stays clickable without the item; the click is answered by a notice in place of a
  // request.
  ASSERT_TRUE(Click(popup->BtnUnlock()));
  EXPECT_EQ(Strip(), "ERRMSG_HAVE_NOT_ITEM");
  net().ExpectNothingMore();

  // The server still refuses for the item the client thought it had.
  sNetRecv_NtfyInventoryListT list;
  list.Sequence = 2;
  // This time the bag gets 7002, the other accepted item, so both tests together cover each of the
  // two.
  list.List.push_back(Stack(32, 7002, 1));
  net().Push(growth_bed::kInventoryListPush, list);
  // Opening the window again with the same hero and stance makes it count the new bag. The popup
  // pointer from before is still used below, so this relies on the window being reused.
  VORN::UIManager::OpenWindow<UIPopup_CharacterStanceUnlock>(engine::AnyList{engine::Any(kRecruit), engine::Any(int64_t{11})});
  Tick(3);
  ASSERT_TRUE(popup->isUnlockPossible());
  ASSERT_TRUE(Click(popup->BtnUnlock()));
  ASSERT_NE(net().Expect<sNetSend_StanceUnlockT>(kUnlockSend), nullptr);
  sNetRecv_StanceUnlockT refused;
  refused.Result = eNetResultType::NOT_FOUND_ITEM;
  net().Reply(kUnlockReply, refused);
  Tick(2);
  EXPECT_TRUE(IsOpen<UIPopup_CharacterStanceUnlock>());
  // Sending had disabled the button, so the refusal has to enable it again or the player could not
  // retry from the open popup.
  EXPECT_TRUE(popup->BtnUnlock()->interactable());
  EXPECT_FALSE(dm->GetHaveCharacterData(kRecruit)->IsUnlockStance(11));
}

}  // namespace growth_stance
}  // namespace screentest
