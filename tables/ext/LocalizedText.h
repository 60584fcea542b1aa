#pragma once
// What the two string tables share: the column of a display language and the
// formatting that falls back to the text as stored.
#include <span>
#include <string>
#include <string_view>

#include "runtime/Format.h"
#include "tables/gen/Enums.h"

namespace VORN::localized {

template <class TRecord>
std::string_view Column(const TRecord& r, eLanguageType language) {
  switch (language) {
    case eLanguageType::EN_US: return r.EN_US;
    case eLanguageType::ID_ID: return r.ID_ID;
    case eLanguageType::ZH_TW: return r.ZH_TW;
    case eLanguageType::JA_JP: return r.JA_JP;
    default: return r.KO_KR;
  }
}

// The column of a language in the one-language byte form (KO_KR..JA_JP),
// none for any other value.
template <class TRecord>
auto StreamColumn(eLanguageType language) -> decltype(&TRecord::KO_KR) {
  switch (language) {
    case eLanguageType::KO_KR: return &TRecord::KO_KR;
    case eLanguageType::EN_US: return &TRecord::EN_US;
    case eLanguageType::ID_ID: return &TRecord::ID_ID;
    case eLanguageType::ZH_TW: return &TRecord::ZH_TW;
    case eLanguageType::JA_JP: return &TRecord::JA_JP;
    default: return nullptr;
  }
}

// The text with the arguments formatted in when there are some and at least
// as many as its run of placeholders "{0}", "{1}", ...; the text as given
// otherwise, also when a placeholder outside that run has no argument.
std::string FormatOrKeep(std::string text, std::span<const runtime::FormatArg> args);

}  // namespace VORN::localized
