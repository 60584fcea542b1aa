#pragma once
// What the build knows of each registered table, in registry order.
#include <span>
#include <string>
#include <vector>

#include "tables/Table.h"

namespace VORN {

struct TableInfo {
  const char* className;
  const char* fileName;
  int position;
  const char* property;
  bool multiFile;
  bool hasSection;
  // Canonical text of every column of every row of a table of this class.
  void (*dumpRows)(const Arvelin::cBaseTable& table, std::vector<std::vector<std::string>>& out);
  const char* const* columnNames;
  int columnCount;
  const char* const* streamWires;  // wire type of each column in stream order
  int streamColumnCount;
};

std::span<const TableInfo> PatchTableCatalog();
std::span<const TableInfo> ClientTableCatalog();

}  // namespace VORN
