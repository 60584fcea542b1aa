// Arbitrary text as a CSV table and its cells through every column reader; a
// load logs its malformed cells once at most.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "tables/CsvTable.h"

namespace {

// Each run parses the input bytes as one CSV table, and SetRecord puts the first six cells of a
// row through six different column readers. The log sink, installed once per process, counts
// messages of every type in logged, which is zeroed just before Parse so that the trap judges that
// load alone.
struct Row : Arvelin::TableRecordBase<int32_t> {
  int32_t ID = 0;
  uint8_t B = 0;
  int64_t L = 0;
  float F = 0;
  bool Flag = false;
  std::string Text;
  int32_t KEY() const { return ID; }
};

class Rows final : public Arvelin::cCsvIntKeyTable<Row> {
 public:
  Rows() : cCsvIntKeyTable("FuzzRows") {}
  void SetRecord(RecordPtr& record_, std::span<const std::string> args_) override {
    auto cell = [&](size_t i) -> const std::string& {
      // Cells a short row lacks read as this empty string; it is static because the lambda returns
      // a reference that must outlive the call.
      static const std::string none;
      return i < args_.size() ? args_[i] : none;
    };
    record_->ID = ParseInt(cell(0));
    record_->B = ParseByte(cell(1));
    record_->L = ParseLong(cell(2));
    record_->F = ParseFloat(cell(3));
    record_->Flag = ParseBool(cell(4));
    record_->Text = ParseString(cell(5), true);
  }
};

size_t logged = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool counting = [] {
    engine::Log::SetSink([](engine::LogType, std::string_view) { ++logged; });
    return true;
  }();
  (void)counting;
  Rows table;
  const engine::TextAsset asset("fuzz", std::vector<uint8_t>(data, data + size));
  logged = 0;
  (void)table.Parse(&asset);
  if (logged > 1) __builtin_trap();
  return 0;
}
