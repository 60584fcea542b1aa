#pragma once
// How one push reaches its handler; used by the generated decode units.
#include <cstdint>
#include <memory>
#include <span>

#include "net/tcp/NetDecode.h"
#include "net/tcp/NetFrame.h"
#include "net/tcp/TcpClientNtfyManager.h"

namespace VORN::PushDecode {

template <class Table, class Record>
bool Deliver(std::span<const uint8_t> frame, int offset, TcpClientNtfyManager* nm,
             void (TcpClientNtfyManager::*handler)(std::shared_ptr<Record>)) {
  auto record = DecodePayload<Table>(frame, offset);
  if (!record) return false;
  if (nm) (nm->*handler)(std::move(record));
  return true;
}

// The payload itself, valid during the call: the readers of
// messages/c2s/FieldReaders.h verify each part as they reach it.
inline bool DeliverInPlace(std::span<const uint8_t> frame, int offset, TcpClientNtfyManager* nm,
                           void (TcpClientNtfyManager::*handler)(std::span<const uint8_t>)) {
  if (nm) (nm->*handler)(Arvelin::PayloadOf(frame, offset));
  return true;
}

}  // namespace VORN::PushDecode
