#pragma once
// A settings document that cannot be read: not JSON, not an object, or a
// member of the wrong kind. The message names the document and the member.
#include "runtime/Exceptions.h"

namespace VORN {

class DocumentFormatException : public runtime::FormatException {
 public:
  using runtime::FormatException::FormatException;
  ~DocumentFormatException() override;
};

}  // namespace VORN
