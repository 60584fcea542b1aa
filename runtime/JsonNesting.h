#pragma once
// A pre-scan of JSON text for its nesting depth. Parsers that build trees
// recursively (and free them recursively) refuse deep text with it before
// they start: the scan itself uses no stack and allocates nothing.
#include <string_view>

namespace runtime {

// The deepest nesting of arrays and objects in `text`, strings skipped with
// their escapes. Stops as soon as the depth passes `limit` and answers that
// depth, so a caller compares the answer with its limit. Unbalanced closing
// brackets are left to the parser to refuse.
int JsonNestingDepth(std::string_view text, int limit);

inline bool JsonNestingWithin(std::string_view text, int limit) { return JsonNestingDepth(text, limit) <= limit; }

}  // namespace runtime
