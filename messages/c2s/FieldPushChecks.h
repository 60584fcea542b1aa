#pragma once

// What the handlers of the field pushes need of a decoded push: a push that
// lacks the record its handler reads is dropped whole (DecodePush).

#include <cstdint>
#include <memory>
#include <span>

#include "messages/c2s/FieldUpdate_records.h"
#include "messages/c2s/Gadget_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2s/Skill_records.h"
#include "messages/common/Codec.h"

namespace VORN::NetPacket::C2S {

// The field (dotted path) that the push lacks, or nullptr when it has all
// its handler reads.
const char* MissingRecord(const sNetRecv_NtfyUpdateHpT& push);
const char* MissingRecord(const sNetRecv_NtfyUpdateSpT& push);
const char* MissingRecord(const sNetRecv_NtfyUpdateBuffT& push);
const char* MissingRecord(const sNetRecv_NtfyCastingSkillT& push);
const char* MissingRecord(const sNetRecv_NtfyCastSkillT& push);
const char* MissingRecord(const sNetRecv_NtfyAppearT& push);
const char* MissingRecord(const sNetRecv_NtfyMapLimitTimeInfoT& push);

// Verify and unpack a push; nullptr (and a log line) when the bytes fail or
// the push lacks a record its handler reads.
template <class Table>
std::shared_ptr<typename RecordTraits<Table>::Record> DecodePush(std::span<const uint8_t> bytes) {
  auto record = Decode<Table>(bytes);
  if constexpr (requires { MissingRecord(*record); }) {
    if (record) {
      if (const char* missing = MissingRecord(*record)) {
        LogDecodeMissing(RecordTraits<Table>::FullName, missing);
        return nullptr;
      }
    }
  }
  return record;
}

}  // namespace VORN::NetPacket::C2S
