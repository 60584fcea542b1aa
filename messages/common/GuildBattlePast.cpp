#include "messages/common/GuildBattlePast.h"

#include <exception>

#include "framework/JsonCore.h"
#include "messages/common/Codec.h"
#include "runtime/JsonNesting.h"

namespace VORN::NetPacket {

namespace json = Arvelin::json;

namespace {

constexpr std::string_view kPastTable = "VORN.NetPacket.sNetApiGuildBattleInfo";
// The token tree is freed recursively: bound the nesting before parsing.
constexpr int kMaxDepth = 64;

// An enumeration from a number (kept in its 8 bits) or a member name in any
// letter case, as the reader converts enumerations.
void SetPosition(void* record, const json::Token& t) {
  auto& out = static_cast<GuildBattlePastMember*>(record)->position;
  if (t.kind == json::Token::Kind::Integer) {
    const uint64_t v = t.isUnsigned ? t.uinteger : static_cast<uint64_t>(t.integer);
    out = static_cast<eNetGuildMemberPosition>(static_cast<int8_t>(static_cast<uint8_t>(v & 0xFF)));
    return;
  }
  if (t.kind == json::Token::Kind::String) {
    const std::string s = json::detail::Trim(t.text);
    for (const auto v : {eNetGuildMemberPosition::NORMAL, eNetGuildMemberPosition::ELITE,
                         eNetGuildMemberPosition::SUBLEADER, eNetGuildMemberPosition::LEADER}) {
      if (json::detail::EqualsIgnoreCase(s, EnumText(v))) {
        out = v;
        return;
      }
    }
    int8_t n = 0;
    json::Set(n, t);  // a number as text, in range
    out = static_cast<eNetGuildMemberPosition>(n);
    return;
  }
  json::detail::Fail("Error converting value " + (t.kind == json::Token::Kind::Null ? std::string("{null}") : t.text) +
                     " to an enumeration.");
}

const json::Member kMemberFields[] = {
    {"FamilyName", [](void* r, const json::Token& t) { json::Set(static_cast<GuildBattlePastMember*>(r)->FamilyName, t); }},
    {"position", SetPosition},
    {"join", [](void* r, const json::Token& t) { json::Set(static_cast<GuildBattlePastMember*>(r)->join, t); }},
    {"kill", [](void* r, const json::Token& t) { json::Set(static_cast<GuildBattlePastMember*>(r)->kill, t); }},
    {"point", [](void* r, const json::Token& t) { json::Set(static_cast<GuildBattlePastMember*>(r)->point, t); }},
};
const json::MemberTable kMember{kMemberFields};

void SetList(void* record, const json::Token& t) {
  auto& list = static_cast<GuildBattlePast*>(record)->list;
  list.clear();
  if (t.kind == json::Token::Kind::Null) return;
  if (t.kind != json::Token::Kind::Array) json::detail::Fail("Cannot deserialize the current JSON value into a list.");
  for (const json::Token& element : t.items) {
    if (element.kind == json::Token::Kind::Null) continue;  // no member to show
    json::ApplyObject(kMember, &list.emplace_back(), element, "GuildBattlePastMember");
  }
}

const json::Member kPastFields[] = {
    {"win", [](void* r, const json::Token& t) { json::Set(static_cast<GuildBattlePast*>(r)->win, t); }},
    {"name", [](void* r, const json::Token& t) { json::Set(static_cast<GuildBattlePast*>(r)->name, t); }},
    {"list", SetList},
};
const json::MemberTable kPast{kPastFields};

void LogNone(std::string_view why) { LogDecodeSkip(kPastTable, std::string("Past: ") + std::string(why) + "; no previous battle"); }

}  // namespace

std::optional<GuildBattlePast> ReadGuildBattlePast(const std::optional<std::string>& past) {
  if (!past || *past == "{}") return std::nullopt;
  if (past->size() > kMaxGuildBattlePastBytes) {
    LogNone(std::to_string(past->size()) + " bytes, too long");
    return std::nullopt;
  }
  if (!runtime::JsonNestingWithin(*past, kMaxDepth)) {
    LogNone("nested too deep");
    return std::nullopt;
  }
  try {
    const json::Token root = json::ParseDocument(*past);
    if (root.kind == json::Token::Kind::Null) return std::nullopt;  // "null" or blank: nothing
    if (root.kind != json::Token::Kind::Object) {
      LogNone("not a JSON object");
      return std::nullopt;
    }
    GuildBattlePast out;
    json::ApplyObject(kPast, &out, root, "GuildBattlePast");
    return out;
  } catch (const std::exception& e) {
    LogNone(e.what());
    return std::nullopt;
  }
}

}  // namespace VORN::NetPacket
