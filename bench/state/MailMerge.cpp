// The mailbox's merge at the end of a refresh (cMailData::MergeFetched): the
// fetched pages join the kept list without doubles (by uid), the oldest
// unlocked mails beyond MAIL_GET_MAX_COUNT are announced on the event bus
// (no listener here) and dropped, and the list is sorted. Arguments: mails
// kept, mails fetched (a tenth of them already kept: the server sends them
// again), the limit. One in twenty kept mails is locked.
//   100 / 20 / 100: a push-started refresh of one page, 20 dropped.
//   0 / 100 / 100: the first refresh after login.
//   100 / 1,000 / 100: the worst case, 50 pages at once, 1,000 dropped.
//   1,000 / 20 / 1,000: a server limit of 1,000, one page, 20 dropped.
// The lists are put back before each merge, outside the timing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "messages/common/MailRecords_records.h"
#include "runtime/Nrbf.h"
#include "shell/EventManager.h"
#include "state/models/cMailData.h"
#include "tables/TableManager.h"
#include "tables/gen/cSystemValueTable.h"

namespace bench_state_mail_merge {

namespace {

using VORN::eNetMailCategory;
using MailPtr = VORN::cMailData::MailPtr;

MailPtr MailMergeMail(uint64_t uid) {
  auto m = std::make_shared<VORN::NetPacket::sNetMailListT>();
  m->Uid = uid;
  m->IsRead = true;
  m->IsLock = uid % 20 == 7;
  m->Title = "mail " + std::to_string(uid);
  return m;
}

void BM_MailMerge(benchmark::State& state) {
  const auto held = static_cast<uint64_t>(state.range(0));
  const auto fetchedCount = static_cast<uint64_t>(state.range(1));
  const auto limit = static_cast<int32_t>(state.range(2));
  engine::Engine::Reset();
  engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
  auto* values = VORN::TableManager::systemValueTable();
  values->Clear();
  values->New();
  auto row = std::make_shared<VORN::tbl::cSystemValueTable_Record>();
  row->SYSTEMVALUEKEY = "MAIL_GET_MAX_COUNT";
  row->TYPE = "INT32";
  row->VALUE = runtime::NrbfValue::Int32(limit);
  values->AddRecord(row);

  std::vector<MailPtr> kept, fetched;
  for (uint64_t uid = 1; uid <= held; ++uid) kept.push_back(MailMergeMail(uid));
  // Pages come largest uid first; the last tenth are mails kept already.
  const uint64_t again = held ? fetchedCount / 10 : 0;
  for (uint64_t uid = held - again + fetchedCount; uid > held - again; --uid) fetched.push_back(MailMergeMail(uid));

  VORN::cMailData mail;
  const auto category = eNetMailCategory::NORMAL;
  mail.SetupMailDictionary(category);
  size_t after = 0;
  for (auto _ : state) {
    state.PauseTiming();
    mail.MailListDic()[category]->_mailList = kept;
    mail.GetMailList()[category] = fetched;
    state.ResumeTiming();
    mail.MergeFetched(category);
    after = mail.MailListDic()[category]->_mailList.size();
  }
  state.counters["kept_after"] = static_cast<double>(after);
  engine::Engine::Reset();
}
BENCHMARK(BM_MailMerge)->Args({100, 20, 100})->Args({0, 100, 100})->Args({100, 1000, 100})->Args({1000, 20, 1000});

}  // namespace

}  // namespace bench_state_mail_merge
