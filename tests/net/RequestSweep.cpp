/*
 * Builds predictable test values from a request id and a slot, and predicts from a row's field
 * list what a sent payload must decode to. CompareWire verifies and decodes the payload, then
 * checks each listed field against a value built by the same sentinel functions that fill the
 * call's arguments. The two sides agree only while both number slots and count nullable parameters
 * alike. Rows gather in one shared list through SweepSlice constructors.
 */
#include "tests/net/RequestSweep.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "tests/fixtures/peers/set/MessageCodec.h"

namespace nettest {

using VORN::NetPacket::Samples::TableInfo;
using vorn::test::MessageCodec;

const std::string kC2S = "VORN.NetPacket.C2S.";

const TableInfo& Table(const std::string& fullName) {
  // Built once, on the first call. It keeps pointers to the registry's entries, so those must stay
  // in place; for a repeated name the last entry wins.
  static const auto index = [] {
    std::unordered_map<std::string, const TableInfo*> m;
    for (const auto& t : VORN::NetPacket::Samples::AllTables()) m[t.fullName] = &t;
    return m;
  }();
  const auto it = index.find(fullName);
  if (it == index.end()) throw std::runtime_error("no table " + fullName);
  return *it->second;
}

// What the servers answer to request `sendId`: a sample of its reply record.
std::vector<uint8_t> ReplyBytes(const std::string& reply, int seed) {
  return Table(kC2S + "sNetRecv_" + reply).packSample(seed);
}

// Each id has 256 seeds: id 3, slot 15 gives 783. A slot of 256 or more would run into the next
// id's seeds.
int Seed(uint32_t id, int slot) { return static_cast<int>(id) * 256 + slot; }

uint64_t IntSentinel(int bits, bool isSigned, uint32_t id, int slot) {
  // The id is cut to six bits to stay below the 16-bit marker bits: id 70, slot 7 gives 6 * 256 +
  // 8 = 0x608, so a signed field gets 0x4608.
  const uint64_t narrow = static_cast<uint64_t>(id % 64) * 256 + static_cast<uint64_t>(slot) + 1;
  const uint64_t wide = static_cast<uint64_t>(id) * 256 + static_cast<uint64_t>(slot) + 1;
  switch (bits) {
    // No room for the id here. Slot 7 gives 0x47 signed and 0x87 unsigned; the signed marker sits
    // below the sign bit, so the value stays positive.
    case 8: return (isSigned ? 0x40u : 0x80u) | (static_cast<uint64_t>(slot) & 0x3Fu);
    case 16: return (isSigned ? 0x4000u : 0x8000u) | narrow;
    case 32: return (isSigned ? 0x40000000ull : 0x80000000ull) | wide;
    default: return (isSigned ? 1ull << 62 : 1ull << 63) | wide;
  }
}
bool BoolSentinel(int slot, int variant) { return (slot / 8 + slot % 8 + variant) % 2 == 0; }
// Halves are exact in binary, so widening to double for the JSON comparison loses nothing.
float FloatSentinel(int slot) { return static_cast<float>(slot + 1) + 0.5f; }
std::string TextSentinel(uint32_t id, int slot) {
  return "[s" + std::to_string(id) + "." + std::to_string(slot) + "]";
}
Fill NullableFill(int variant, int nullableIndex) {
  if (variant == 0) return Fill::Value;
  return (nullableIndex + variant) % 2 == 1 ? Fill::Null : Fill::Empty;
}

namespace {
// Created on first use, so a slice constructed during static initialization finds the list ready.
std::vector<SweepRow>& Registered() {
  static std::vector<SweepRow> rows;
  return rows;
}
}  // namespace

SweepSlice::SweepSlice(std::vector<SweepRow> rows) {
  auto& all = Registered();
  all.insert(all.end(), rows.begin(), rows.end());
  std::sort(all.begin(), all.end(), [](const SweepRow& a, const SweepRow& b) { return a.sendId < b.sendId; });
}

const std::vector<SweepRow>& SweepRows() { return Registered(); }

std::vector<FieldSpec> ParseFields(const std::string& text) {
  std::vector<FieldSpec> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    FieldSpec f;
    // Only the first colon splits, so "kind:enum:i8" keeps the type "enum:i8".
    const auto colon = item.find(':');
    f.name = item.substr(0, colon);
    f.type = item.substr(colon + 1);
    if (!f.type.empty() && f.type.back() == '!') {
      f.hidden = true;
      f.type.pop_back();
    }
    out.push_back(f);
  }
  return out;
}

// Must accept the same kinds as IsNullable, or the null and empty turns shift between call and
// expectation. The type must not be empty.
bool IsNullableType(const std::string& type) {
  return type == "string" || type.rfind("table:", 0) == 0 || type.front() == '[';
}

namespace {

json ExpectedElement(const std::string& type, const ArgCtx& c, int slot) {
  std::string t = type;
  if (t.rfind("enum:", 0) == 0) t = t.substr(5);
  if (t == "bool") return BoolSentinel(slot, c.variant);
  if (t == "f32" || t == "f64") return static_cast<double>(FloatSentinel(slot));
  if (t == "string") return TextSentinel(c.id, slot);
  if (t.rfind("table:", 0) == 0) {
    const std::string name = t.substr(6);
    return json::parse(MessageCodec::Wire().ToJson(name, Table(name).packSample(Seed(c.id, slot))));
  }
  const bool isSigned = t[0] == 'i';
  const int bits = std::stoi(t.substr(1));
  const uint64_t v = IntSentinel(bits, isSigned, c.id, slot);
  return isSigned ? json(static_cast<int64_t>(v)) : json(v);
}

// nullopt: the field is absent on the wire.
std::optional<json> Expected(const FieldSpec& f, const ArgCtx& c, int k, int nullableIndex) {
  if (IsNullableType(f.type)) {
    switch (NullableFill(c.variant, nullableIndex)) {
      case Fill::Null: return std::nullopt;
      case Fill::Empty: return f.type == "string" ? json("") : f.type.front() == '[' ? json::array() : json::object();
      default: break;
    }
  }
  if (f.type.front() == '[') {
    const std::string elem = f.type.substr(1, f.type.size() - 2);
    json list = json::array();
    // The same two slots the list Maker fills. Returning here also keeps false elements in a bool
    // list, unlike a lone false flag.
    for (int e = 0; e < 2; ++e) list.push_back(ExpectedElement(elem, c, 8 * k + e));
    return list;
  }
  json v = ExpectedElement(f.type, c, 8 * k + 7);
  if (v.is_boolean() && !v.get<bool>()) return std::nullopt;  // a false flag is the default, not written
  return v;
}

}  // namespace

std::vector<std::string> CompareWire(const SweepRow& row, const ArgCtx& c, std::span<const uint8_t> payload) {
  std::vector<std::string> errors;
  const std::string where = std::string("Send") + row.name + " (variant " + std::to_string(c.variant) + ")";
  const std::string table = kC2S + "sNetSend_" + row.name;
  // Checked before decoding; on failure this is the sole error.
  if (!Table(table).verifyUnpack(payload)) return {where + ": the payload is not a " + table};
  const json wire = json::parse(MessageCodec::Wire().ToJson(table, payload));
  const auto fields = ParseFields(row.fields);
  int nullable = 0;
  for (size_t k = 0; k < fields.size(); ++k) {
    const auto& f = fields[k];
    const auto want = Expected(f, c, static_cast<int>(k), nullable);
    // Counted after use, so a field's index is the number of nullable ones before it. For i32,
    // string, table in variant 1, the string (0) is absent and the table (1) is empty.
    if (IsNullableType(f.type)) ++nullable;
    const bool has = wire.contains(f.name);
    if (!want && has) errors.push_back(where + " field " + f.name + ": absent expected, got " + wire[f.name].dump());
    if (want && !has) errors.push_back(where + " field " + f.name + ": missing, expected " + want->dump());
    if (want && has && wire[f.name] != *want) {
      errors.push_back(where + " field " + f.name + ": expected " + want->dump() + ", got " + wire[f.name].dump());
    }
  }
  // The loop above sees just the listed fields; this one catches extras.
  for (const auto& [key, value] : wire.items()) {
    bool known = false;
    for (const auto& f : fields) known |= f.name == key;
    if (!known) errors.push_back(where + ": unexpected field " + key);
  }
  return errors;
}

}  // namespace nettest
