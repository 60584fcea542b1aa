#pragma once
// Failures of the table layer that the runtime's own exception set lacks.
#include <string>

#include "runtime/Exceptions.h"

namespace Arvelin {

// An operation that needs an object finds none (a table without a record store,
// an absent record or asset).
class NullReferenceException : public runtime::Exception {
 public:
  explicit NullReferenceException(const std::string& message = "Object reference not set to an instance of an object.")
      : runtime::Exception(message) {}
  ~NullReferenceException() override;
};

class NotImplementedException : public runtime::Exception {
 public:
  explicit NotImplementedException(const std::string& message = "The method or operation is not implemented.")
      : runtime::Exception(message) {}
  ~NotImplementedException() override;
};

// A table section of the patch stream that cannot be read: names the table,
// the row (-1 for the row count) and the column.
class PatchStreamException : public runtime::Exception {
 public:
  PatchStreamException(std::string table, int row, std::string column, const std::string& cause);
  ~PatchStreamException() override;
  const std::string& Table() const { return table_; }
  int Row() const { return row_; }
  const std::string& Column() const { return column_; }

 private:
  std::string table_;
  int row_;
  std::string column_;
};

}  // namespace Arvelin
