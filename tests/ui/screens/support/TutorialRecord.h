#pragma once
// The family's tutorial record as the web API's list reply brings it. Until
// it is in, no tutorial the record could hold is offered and no change is
// saved, so a bed whose screens offer tutorials gives it first.
#include <cstdint>
#include <utility>
#include <vector>

#include "messages/c2wb/Player_records.h"
#include "state/DataManager.h"

namespace screentest {

inline void ReceiveTutorialRecord(VORN::DataManager& dm, std::vector<int32_t> words = {0, 0}) {
  VORN::NetPacket::C2WB::sNetRecv_TutorialListT list;
  list.Data = std::move(words);
  dm.RecvHttp_TutorialList(list);
}

}  // namespace screentest
