// Arbitrary texts as the saved quest-talk history, and arbitrary bytes as
// its reply. The reader must never throw or crash, and what it reads must be
// written and read back the same.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "messages/c2s/QuestTalkHistory.h"
#include "messages/common/Codec.h"

using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;

namespace {
void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void CheckReadsBack(const QuestTalkAnswers& answers) {
  sNetSend_NtfyQuestTalkHistoryUpdateT request;
  FillTalkHistoryUpdate(answers, request);
  Check(request.History.size() == answers.size());
  Check(ReadTalkHistory(request.History.Items()) == answers);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    SetDecodeLogSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;

  auto entry = std::make_shared<sNetQuestTalkHistoryT>();
  entry->QuestIdx = 1;
  entry->History.emplace(reinterpret_cast<const char*>(data), size);
  const std::shared_ptr<sNetQuestTalkHistoryT> one[] = {entry};
  const QuestTalkAnswers answers = ReadTalkHistory(one);
  Check(answers.size() <= 1);
  if (!answers.empty()) Check(!answers.begin()->second.empty() && answers.begin()->second.size() <= size / 2 + 1);
  CheckReadsBack(answers);

  if (const auto reply = Decode<sNetRecv_QuestTalkHistory>(std::span<const uint8_t>(data, size))) {
    const QuestTalkAnswers read = ReadTalkHistory(reply->History.Items());
    Check(read.size() <= reply->History.size());
    CheckReadsBack(read);
  }
  return 0;
}
