#pragma once
// Bytes to text as the runtime's stream reader reads them: a byte-order mark
// selects UTF-8, UTF-16 (LE/BE) or UTF-32 (LE/BE) and is dropped; without
// one, UTF-8. Invalid sequences become U+FFFD.
#include <string>
#include <string_view>

namespace Arvelin::detail {

std::string DecodeTextWithBom(std::string_view bytes);

}  // namespace Arvelin::detail
