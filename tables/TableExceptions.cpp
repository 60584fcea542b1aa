/*
 * Builds the message of a patch stream failure from table, row and column, and keeps those parts
 * for the getters.
 */
#include "tables/TableExceptions.h"

namespace Arvelin {

NullReferenceException::~NullReferenceException() = default;
NotImplementedException::~NotImplementedException() = default;

static std::string Describe(const std::string& table, int row, const std::string& column, const std::string& cause) {
  std::string where = "table " + table;
  // A negative row means the count itself failed, so the column is ignored.
  if (row < 0) {
    where += ", row count";
  } else {
    where += ", row " + std::to_string(row);
    if (!column.empty()) where += ", column " + column;
  }
  return where + ": " + cause;
}

// The base is initialized first, so Describe reads the strings before they are moved into the
// members.
PatchStreamException::PatchStreamException(std::string table, int row, std::string column, const std::string& cause)
    : runtime::Exception(Describe(table, row, column, cause)),
      table_(std::move(table)),
      row_(row),
      column_(std::move(column)) {}

PatchStreamException::~PatchStreamException() = default;

}  // namespace Arvelin
