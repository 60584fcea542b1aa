// Large (2 MiB) pages for mimalloc's heap in the optimised programs. A
// crowd's frame touches a few lines each of thousands of pawns, models and
// trees spread over the heap; with 4 KiB pages most of those touches also
// miss the TLB. The cost is a few MB of peak memory. The allocator's own
// variable (MIMALLOC_LARGE_OS_PAGES=0 or 1) still decides when it is set.
#include <mimalloc.h>
#include <stdbool.h>
#include <stdlib.h>

// Early, but the shared libraries' start-up has already made the first
// segment, on small pages, and it is left so: a client's whole heap fits in
// it, and large pages there would cost its field road 6 MB of peak memory.
// A crowd's heap goes on into later segments, which get large pages.
__attribute__((constructor(101))) static void vorn_heap_pages(void) {
  if (getenv("MIMALLOC_LARGE_OS_PAGES") == NULL) mi_option_set_enabled(mi_option_large_os_pages, true);
}
