#pragma once
// The small JSON documents the login server puts in its texts: a notice or
// maintenance description {"text": "<key or text>"} and a sign-in error
// document {"<field>": ["<message key>", ...], ...}.
#include <optional>
#include <string>
#include <string_view>

namespace VORN {

// The "text" member of a notice document; nothing for any other text.
std::optional<std::string> NoticeDocumentText(std::string_view json);
// The first text of the first member of an error document, "" otherwise.
std::string FirstErrorDocumentKey(std::string_view json);

}  // namespace VORN
