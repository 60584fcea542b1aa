// Arbitrary text as the key table, given as text and as a file: a table or
// an error naming the line and the fault.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "net/tcp/EncryptKeyTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    if (auto table = Arvelin::EncryptKeyTable::Parse(text)) (void)table->Key(static_cast<int32_t>(size) - 3);
  } catch (const Arvelin::EncryptKeyTableError&) {
  }
  // The file path reads the same text; one file per process, rewritten each run.
  static const std::string path = "/tmp/vorn-fuzz-key-table-" + std::to_string(::getpid());
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
      (void)Arvelin::EncryptKeyTable::LoadFile(path);
    } catch (const Arvelin::EncryptKeyTableError&) {
    }
    std::remove(path.c_str());
  }
  return 0;
}
