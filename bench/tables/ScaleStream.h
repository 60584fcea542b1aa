#pragma once
// The generated, seeded patch stream the table benchmarks load: about the
// size of a live game's, tens of thousands of items and strings, about 10^5
// spawn rows; index columns point into the first few hundred rows of some
// table, so the derived indexes have real work.
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tables/StreamIo.h"
#include "tables/TableCatalog.h"

namespace benchtables {

// Rows per table: the big tables of a live game, a few hundred elsewhere.
inline int RowsFor(const std::string& cls) {
  if (cls == "cStringTable") return 75000;
  if (cls == "cItemBasicTable" || cls == "cItemResourceTable" || cls == "cItemEquipTable") return 36000;
  if (cls == "cMonsterSpawnTable") return 100000;
  if (cls == "cMonsterSpawnListTable" || cls == "cNPCSpawnTable" || cls == "cGadgetSpawnTable") return 20000;
  if (cls == "cQuestBasicTable" || cls == "cSkillLevelTable" || cls == "cMonsterBasicTable") return 10000;
  return 500;
}

inline bool EndsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

inline std::vector<uint8_t> MakeStream() {
  std::mt19937 rng(12345);
  runtime::BinaryWriter w;
  for (const VORN::TableInfo& info : VORN::PatchTableCatalog()) {
    if (!info.hasSection) continue;
    const int rows = RowsFor(info.className);
    w.WriteInt32(static_cast<int32_t>(rows));
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < info.streamColumnCount; ++c) {
        const std::string wire = info.streamWires[c];
        const std::string name = info.columnNames[c];
        // The first column is unique per row, so every row is kept; other
        // index columns point into the first few hundred rows of some table.
        const int64_t ref = c == 0 ? r + 1 : static_cast<int64_t>(rng() % 400 + 1);
        if (wire == "Int64") {
          w.WriteInt64(static_cast<int64_t>(ref));
        } else if (wire == "Int32") {
          w.WriteInt32(static_cast<int32_t>(c == 0 ? ref : rng() % 8));
        } else if (wire == "Int16") {
          w.WriteInt16(static_cast<int16_t>(c == 0 ? r % 30000 : rng() % 100));
        } else if (wire == "UInt16") {
          w.WriteUInt16(static_cast<uint16_t>(rng() % 1000));
        } else if (wire == "SByte") {
          w.WriteSByte(static_cast<int8_t>(rng() % 100));
        } else if (wire == "Byte") {
          w.WriteByte(static_cast<uint8_t>(rng() % 200));
        } else if (wire == "Single") {
          w.WriteSingle(static_cast<float>(rng() % 10000) / 16.0f);
        } else if (wire == "Boolean") {
          w.WriteBoolean(static_cast<bool>(rng() & 1));
        } else if (wire == "String") {
          std::string s;
          if (c == 0)
            s = "STR_" + std::to_string(r);
          else if (EndsWith(name, "STRKEY"))
            s = "STR_" + std::to_string(rng() % 75000);
          else if (EndsWith(name, "ASSETKEY"))
            s = "Assets/Res/Item_" + std::to_string(rng() % 5000);
          else if (name.size() >= 2 && name.compare(name.size() - 2, 2, "KR") == 0)
            s = "텍스트 " + std::to_string(r) + " 설명입니다";
          else
            s = "text " + std::to_string(rng() % 1000) + " of a row";
          w.WriteString(s);
        } else if (wire == "Int64[]") {
          w.WriteInt32(2);
          w.WriteInt64(ref);
          w.WriteInt64(ref + 1);
        } else if (wire == "Single[]") {
          w.WriteInt32(3);
          for (int i = 0; i < 3; ++i) w.WriteSingle(static_cast<float>(i));
        } else if (wire == "String[]") {
          w.WriteInt32(1);
          w.WriteString("STR_1");
        } else if (wire == "Value") {
          Arvelin::stream::WriteValue(w, runtime::NrbfValue::String(std::to_string(r)));
        }
      }
    }
  }
  w.WriteInt32(0);  // no item-drop entries
  return Arvelin::stream::WrittenBytes(w);
}

}  // namespace benchtables
