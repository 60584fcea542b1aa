#pragma once
// The readers shared by the animation and timeline documents (engine
// sources only: it brings in the JSON library). Every refusal throws
// AnimatorContentError naming the path of the fault.
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/animation/AnimatorContent.h"

namespace engine::contentjson {

using Json = nlohmann::json;

[[noreturn]] void ContentFail(const std::string& path, const std::string& why);
std::string ContentMember(const std::string& path, std::string_view key);
std::string ContentIndex(const std::string& path, size_t i);
// Refuses members outside `allowed`.
void OnlyMembers(const Json& j, const std::string& path, std::initializer_list<std::string_view> allowed);
const Json* Member(const Json& j, std::string_view key);
// A name of at most 128 bytes.
std::string ReadName(const Json& j, const std::string& path, bool allowEmpty = false);
std::string NameMember(const Json& j, const std::string& path, std::string_view key, bool required = true,
                       bool allowEmpty = false);
// A finite number a float can hold; `fallback` when absent.
double FiniteMember(const Json& j, const std::string& path, std::string_view key, double fallback);
double NonNegativeMember(const Json& j, const std::string& path, std::string_view key, double fallback);
bool BoolMember(const Json& j, const std::string& path, std::string_view key, bool fallback);
int IntValue(const Json& j, const std::string& path);
// The array member (an empty one when absent), refused beyond `limit` entries.
const Json& ArrayMember(const Json& j, const std::string& path, std::string_view key, size_t limit,
                        const char* limitText);
// The document's object, its "kind" (when present) checked against `kind`.
Json ParseDocument(std::string_view text, std::string_view kind);
std::shared_ptr<const AnimationClip> ReadClip(const Json& j, const std::string& path, bool topLevel);

// Any fault the JSON library reports while reading values becomes a refusal too.
template <class F>
auto Guarded(F&& read) {
  try {
    return read();
  } catch (const AnimatorContentError&) {
    throw;
  } catch (const std::exception& e) {
    ContentFail("", e.what());
  }
}

}  // namespace engine::contentjson
