// The recorder of a text-order tree (-DVORN_TEXT_ORDER_RECORD=ON): clang's
// function coverage calls it at the first entry of every function, and at
// exit it writes those entries, first called first, as offsets from the
// program's base to $VORN_TEXT_ORDER_OUT/<program>.<pid>.txt
// (cmake/text_order.py turns them into the client's text order).
#define _GNU_SOURCE
#include <errno.h>
#include <link.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

// Far more functions than the client has: entries past it are dropped.
enum { kCapacity = 1 << 21 };
static uintptr_t entries[kCapacity];
static atomic_size_t entryCount;
static uintptr_t programBase;

static int TakeProgramBase(struct dl_phdr_info* info, size_t size, void* data) {
  (void)size;
  (void)data;
  programBase = info->dlpi_addr;
  return 1;  // the program itself comes first
}

static void WriteEntries(void) {
  const char* folder = getenv("VORN_TEXT_ORDER_OUT");
  if (!folder) return;
  char path[4096];
  if (snprintf(path, sizeof path, "%s/%s.%ld.txt", folder, program_invocation_short_name, (long)getpid()) >=
      (int)sizeof path)
    return;
  FILE* out = fopen(path, "w");
  if (!out) return;
  size_t n = atomic_load(&entryCount);
  if (n > kCapacity) n = kCapacity;
  for (size_t i = 0; i < n; ++i) fprintf(out, "%lx\n", (unsigned long)(entries[i] - programBase));
  fclose(out);
}

void __sanitizer_cov_trace_pc_guard_init(uint32_t* start, uint32_t* stop) {
  static int started;
  if (!started) {
    started = 1;
    dl_iterate_phdr(TakeProgramBase, NULL);
    atexit(WriteEntries);
  }
  for (uint32_t* guard = start; guard < stop; ++guard) *guard = 1;
}

void __sanitizer_cov_trace_pc_guard(uint32_t* guard) {
  if (!__atomic_exchange_n(guard, 0, __ATOMIC_RELAXED)) return;
  const size_t i = atomic_fetch_add(&entryCount, 1);
  if (i < kCapacity) entries[i] = (uintptr_t)__builtin_return_address(0);
}
