// The merge at the end of a mail refresh, on the lists directly: which mails
// are announced and dropped in which order, what the overflow handler finds
// in the list, and the order the kept list ends in (duplicate and locked
// uids included).
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "messages/common/MailRecords_records.h"
#include "shell/EventManager.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/models/cMailData.h"
#include "tests/state/models/ModelHarness.h"

namespace {

using VORN::eNetMailCategory;
using MailMergePtr = VORN::cMailData::MailPtr;

// "5" is uid 5; "5L" the same locked; "5b" a second mail of uid 5 (told
// apart by its title).
MailMergePtr MailMergeOf(const std::string& spec) {
  auto m = std::make_shared<VORN::NetPacket::sNetMailListT>();
  m->Uid = std::stoull(spec);
  m->IsLock = spec.find('L') != std::string::npos;
  m->IsRead = true;
  m->Title = spec;
  return m;
}

std::vector<MailMergePtr> MailMergeList(const std::vector<std::string>& specs) {
  std::vector<MailMergePtr> out;
  for (const auto& s : specs) out.push_back(s == "null" ? MailMergePtr() : MailMergeOf(s));
  return out;
}

class MailMerge : public modeltest::ModelTest {
 protected:
  VORN::cMailData& Mail() { return dm->MailData(); }
  // Titles of the kept list, in its order.
  std::vector<std::string> Kept(eNetMailCategory category) {
    std::vector<std::string> out;
    for (const auto& m : Mail().MailListDic()[category]->_mailList) out.push_back(m->Title.value_or(""));
    return out;
  }
};

TEST_F(MailMerge, TrimAnnouncesTheOldestUnlockedAndKeepsTheOrder) {
  struct Case {
    const char* name;
    int limit;
    std::vector<std::string> kept, fetched;
    std::vector<uint64_t> dropped;
    std::vector<std::string> after;
  } cases[] = {
      {"a page over the limit, locked oldest passed over", 5, {"3L", "1", "4", "2"}, {"9", "8", "7"},
       {1, 2}, {"9", "8", "7", "4", "3L"}},
      {"doubles of kept mails and within the page: the first one stays", 4, {"4", "2"}, {"6", "4b", "5", "6b", "null"},
       {}, {"6", "5", "4", "2"}},
      {"at the limit exactly, nothing dropped", 3, {"1"}, {"3", "2"}, {}, {"3", "2", "1"}},
      {"no limit set, nothing dropped", 0, {"1", "2"}, {"7", "6", "5"}, {}, {"7", "6", "5", "2", "1"}},
      {"every mail locked: the trim stops", 2, {"1L", "2L"}, {"3L"}, {}, {"3L", "2L", "1L"}},
      {"more locked than the limit leaves: only the unlocked go", 2, {"1L", "5", "2L"}, {"6", "4L"},
       {5, 6}, {"4L", "2L", "1L"}},
      {"kept doubles stay in their order", 9, {"5", "5b", "3", "5c"}, {"4"}, {}, {"5", "5b", "5c", "4", "3"}},
      {"a locked double of the oldest is removed in its stead", 3, {"2L", "9", "2", "8"}, {"7"},
       {2, 2}, {"9", "8", "7"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VORN::TableManager::systemValueTable()->Clear();
    VORN::TableManager::systemValueTable()->New();
    if (c.limit) SystemValue("MAIL_GET_MAX_COUNT", "INT32", runtime::NrbfValue::Int32(c.limit));
    recorder.Stop();
    recorder.Clear();
    recorder.Record<VORN::cMailExcessAttachEvent>(VORN::eEventType::MAIL_EXCESS_ATTACH);
    const auto category = eNetMailCategory::ACCOUNT;
    Mail().Init();
    Mail().SetupMailDictionary(category);
    Mail().MailListDic()[category]->_mailList = MailMergeList(c.kept);
    Mail().GetMailList()[category] = MailMergeList(c.fetched);
    Mail().MergeFetched(category);
    std::vector<uint64_t> dropped;
    for (const auto& e : recorder.Of<VORN::cMailExcessAttachEvent>(VORN::eEventType::MAIL_EXCESS_ATTACH)) {
      dropped.push_back(e->_mailUid);
      EXPECT_EQ(e->_category, category);
    }
    EXPECT_EQ(dropped, c.dropped);
    EXPECT_EQ(Kept(category), c.after);
  }
}

// The overflow handler runs while the announced mail is still in the list
// and the ones announced before it are gone (it looks the mail up by uid to
// claim or delete it).
TEST_F(MailMerge, TheHandlerFindsTheAnnouncedMailAndNotTheEarlierOnes) {
  SystemValue("MAIL_GET_MAX_COUNT", "INT32", runtime::NrbfValue::Int32(100));
  const auto category = eNetMailCategory::NORMAL;
  Mail().SetupMailDictionary(category);
  std::vector<MailMergePtr> kept, fetched;
  for (int uid = 1; uid <= 100; ++uid) kept.push_back(MailMergeOf(std::to_string(uid) + (uid % 20 == 7 ? "L" : "")));
  for (int uid = 400; uid > 100; --uid) fetched.push_back(MailMergeOf(std::to_string(uid)));
  Mail().MailListDic()[category]->_mailList = kept;
  Mail().GetMailList()[category] = fetched;
  std::vector<uint64_t> announced;
  int faults = 0;
  auto sub = VORN::EventManager::OnEventAsObservable(VORN::eEventType::MAIL_EXCESS_ATTACH)
                 .Subscribe([&](const std::shared_ptr<VORN::cEventBase>& r) {
                   const auto* e = dynamic_cast<const VORN::cMailExcessAttachEvent*>(r.get());
                   std::set<uint64_t> present;
                   for (const auto& m : Mail().MailListDic()[e->_category]->_mailList) present.insert(m->Uid);
                   faults += !present.contains(e->_mailUid);
                   for (uint64_t gone : announced) faults += present.contains(gone);
                   announced.push_back(e->_mailUid);
                 });
  Mail().MergeFetched(category);
  sub.Dispose();
  EXPECT_EQ(faults, 0);
  // 400 mails, 5 of the 100 kept locked: 300 go, the oldest unlocked first.
  ASSERT_EQ(announced.size(), 300u);
  EXPECT_EQ(announced.front(), 1u);
  EXPECT_EQ(announced[6], 8u);
  EXPECT_EQ(announced.back(), 305u);
  const auto after = Kept(category);
  ASSERT_EQ(after.size(), 100u);
  EXPECT_EQ(after.front(), "400");
  EXPECT_EQ(after[94], "306");
  EXPECT_EQ(after.back(), "7L");
}

// A handler that changes the list as it runs (a reply handled at once takes
// the mail out, a mail arrives): the trim goes on from what the list holds.
TEST_F(MailMerge, AHandlerThatChangesTheListIsFollowed) {
  SystemValue("MAIL_GET_MAX_COUNT", "INT32", runtime::NrbfValue::Int32(3));
  const auto category = eNetMailCategory::LETTER;
  Mail().SetupMailDictionary(category);
  Mail().MailListDic()[category]->_mailList = MailMergeList({"1", "2", "3", "4", "5", "6"});
  Mail().GetMailList()[category] = MailMergeList({"7"});
  std::vector<uint64_t> announced;
  auto sub = VORN::EventManager::OnEventAsObservable(VORN::eEventType::MAIL_EXCESS_ATTACH)
                 .Subscribe([&](const std::shared_ptr<VORN::cEventBase>& r) {
                   const auto* e = dynamic_cast<const VORN::cMailExcessAttachEvent*>(r.get());
                   announced.push_back(e->_mailUid);
                   auto& list = Mail().MailListDic()[category]->_mailList;
                   if (e->_mailUid == 2) {
                     std::erase_if(list, [](const MailMergePtr& m) { return m->Uid == 2; });
                     list.push_back(MailMergeOf("0"));
                   }
                 });
  Mail().MergeFetched(category);
  sub.Dispose();
  EXPECT_EQ(announced, (std::vector<uint64_t>{1, 2, 0, 3}));
  EXPECT_EQ(Kept(category), (std::vector<std::string>{"7", "6", "5", "4"}));
}

}  // namespace
