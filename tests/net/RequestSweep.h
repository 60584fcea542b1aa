#pragma once
// The request sweep: sentinels made from (request id, parameter position)
// for every parameter type of the generated request methods, the calls that
// pass them, and what the schemas say the wire then holds. The rows are
// compiled in slices (RequestSweepSlice.inc), each registering its own.
#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "flatbuffers/flatbuffers.h"
#include "messages/common/NetList.h"
#include "messages/common/RecordTraits.h"
#include "messages/common/TableRegistry.h"
#include "net/tcp/NetworkManager.h"

namespace nettest {

using json = nlohmann::json;
using VORN::NetworkManager;
using VORN::NetPacket::NetList;

extern const std::string kC2S;

// The registry entry of a table by its full name; throws without one.
const VORN::NetPacket::Samples::TableInfo& Table(const std::string& fullName);
// A sample of reply record `reply` (its name without sNetRecv_).
std::vector<uint8_t> ReplyBytes(const std::string& reply, int seed);

// A parameter k takes slot 8k+7, element e of a list slot 8k+e. Integers
// fill their width and sign, so a narrower, wider or differently signed
// parameter shows.
int Seed(uint32_t id, int slot);
uint64_t IntSentinel(int bits, bool isSigned, uint32_t id, int slot);
bool BoolSentinel(int slot, int variant);
float FloatSentinel(int slot);
std::string TextSentinel(uint32_t id, int slot);
// Variant 0 fills everything; 1 and 2 give the texts, records and lists
// alternately null and empty (1 starting with null), and flip the flags.
enum class Fill { Value, Null, Empty };
Fill NullableFill(int variant, int nullableIndex);

struct ReplyProbe {
  int calls = 0;
  bool matched = false;
  // The last reply's result code (Result or ResultType); none without one.
  std::optional<int> result;
};

struct ArgCtx {
  uint32_t id = 0;
  int variant = 0;
  ReplyProbe* probe = nullptr;
  int replySeed = 0;
};

template <class T>
struct IsNullable : std::false_type {};
template <>
struct IsNullable<std::optional<std::string>> : std::true_type {};
template <class R>
struct IsNullable<std::shared_ptr<R>> : std::true_type {};
template <class E>
struct IsNullable<NetList<E>> : std::true_type {};

// A sample is our own packing: read without a verifier, which would be
// instantiated for every record type here.
template <class R>
std::shared_ptr<R> SampleRecord(int seed) {
  using Tab = typename R::TableType;
  const auto bytes = Table(VORN::NetPacket::RecordTraits<Tab>::FullName).packSample(seed);
  return UnPack(*flatbuffers::GetRoot<Tab>(bytes.data()));
}

template <class T>
T Element(const ArgCtx& c, int slot) {
  if constexpr (std::is_same_v<T, bool>) {
    return BoolSentinel(slot, c.variant);
  } else if constexpr (std::is_floating_point_v<T>) {
    return FloatSentinel(slot);
  } else if constexpr (std::is_enum_v<T>) {
    using U = std::underlying_type_t<T>;
    return static_cast<T>(static_cast<U>(IntSentinel(sizeof(U) * 8, std::is_signed_v<U>, c.id, slot)));
  } else if constexpr (std::is_integral_v<T>) {
    return static_cast<T>(IntSentinel(sizeof(T) * 8, std::is_signed_v<T>, c.id, slot));
  } else if constexpr (std::is_same_v<T, std::string>) {
    return TextSentinel(c.id, slot);
  } else {
    return SampleRecord<typename T::element_type>(Seed(c.id, slot));
  }
}

template <class T>
struct Maker {
  static T Make(const ArgCtx& c, int k, int) { return Element<T>(c, 8 * k + 7); }
};
template <>
struct Maker<std::optional<std::string>> {
  static std::optional<std::string> Make(const ArgCtx& c, int k, int j) {
    switch (NullableFill(c.variant, j)) {
      case Fill::Null: return std::nullopt;
      case Fill::Empty: return std::string();
      default: return TextSentinel(c.id, 8 * k + 7);
    }
  }
};
template <class R>
struct Maker<std::shared_ptr<R>> {
  static std::shared_ptr<R> Make(const ArgCtx& c, int k, int j) {
    switch (NullableFill(c.variant, j)) {
      case Fill::Null: return nullptr;
      case Fill::Empty: return std::make_shared<R>();
      default: return SampleRecord<R>(Seed(c.id, 8 * k + 7));
    }
  }
};
template <class E>
struct Maker<NetList<E>> {
  static NetList<E> Make(const ArgCtx& c, int k, int j) {
    NetList<E> list;
    switch (NullableFill(c.variant, j)) {
      case Fill::Null: break;
      case Fill::Empty: list.AssignEmpty(); break;
      default:
        for (int e = 0; e < 2; ++e) list.push_back(Element<E>(c, 8 * k + e));
    }
    return list;
  }
};
// onResponse: the reply must be the sample the server sent.
template <class R>
struct Maker<std::function<void(std::shared_ptr<R>)>> {
  static std::function<void(std::shared_ptr<R>)> Make(const ArgCtx& c, int, int) {
    auto expected = SampleRecord<R>(c.replySeed);
    return [probe = c.probe, expected](std::shared_ptr<R> reply) {
      ++probe->calls;
      probe->matched = reply && expected && *reply == *expected;
      if constexpr (requires(R r, VORN::eNetResultType code) { r.Result = code; }) {
        if (reply) probe->result = static_cast<int>(reply->Result);
      } else if constexpr (requires(R r, VORN::eNetResultType code) { r.ResultType = code; }) {
        if (reply) probe->result = static_cast<int>(reply->ResultType);
      }
    };
  }
};

template <size_t N>
constexpr int NullableIndex(const std::array<bool, N>& nullable, size_t i) {
  int n = 0;
  for (size_t x = 0; x < i; ++x) n += nullable[x];
  return n;
}

template <class... P, size_t... I>
void InvokeAt(NetworkManager& nm, void (NetworkManager::*m)(P...), const ArgCtx& c, std::index_sequence<I...>) {
  [[maybe_unused]] constexpr std::array<bool, sizeof...(P)> nullable = {IsNullable<std::decay_t<P>>::value...};
  std::tuple<std::decay_t<P>...> args{
      Maker<std::decay_t<P>>::Make(c, static_cast<int>(I), NullableIndex(nullable, I))...};
  std::apply([&](auto&&... a) { (nm.*m)(std::move(a)...); }, std::move(args));
}

// Calls the method with the sentinels of its parameter types.
template <class... P>
void Invoke(NetworkManager& nm, void (NetworkManager::*m)(P...), const ArgCtx& c) {
  InvokeAt(nm, m, c, std::index_sequence_for<P...>{});
}

struct SweepRow {
  const char* name;
  uint32_t sendId;
  const char* reply;  // "" for one-way
  const char* fields;
  void (*call)(NetworkManager&, const ArgCtx&);
};
// Every generated row, in request id order.
const std::vector<SweepRow>& SweepRows();
// Used by the slices: adds rows to SweepRows.
struct SweepSlice {
  explicit SweepSlice(std::vector<SweepRow> rows);
};

// What the schema says about one field, from the row's field list.
struct FieldSpec {
  std::string name;
  std::string type;  // i64, enum:i8, string, table:<name>, [u64], ...
  bool hidden = false;
};
std::vector<FieldSpec> ParseFields(const std::string& text);
bool IsNullableType(const std::string& type);
// The mismatches of one captured payload, each naming the method and field.
std::vector<std::string> CompareWire(const SweepRow& row, const ArgCtx& c, std::span<const uint8_t> payload);

}  // namespace nettest
