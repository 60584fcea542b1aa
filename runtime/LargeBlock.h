#pragma once
// Fresh heap memory a caller is about to fill at once (a table load's block of
// records) faults in a page at a time. Pre-touching it asks the system for the
// whole run in one call; memory the heap had already touched costs little.
#include <cstddef>

namespace runtime {

// Runs shorter than this are left to ordinary page faults.
inline constexpr size_t kPreTouchBytes = size_t{1} << 20;

// Makes the whole pages inside [block, block + bytes) resident and writable.
// A hint: where the system lacks the call, the pages fault in as they are
// written, which is correct, only slower.
void PreTouch(void* block, size_t bytes) noexcept;

}  // namespace runtime
