#pragma once
// The original runtime's failures that callers rely on telling apart. They are
// thrown only where the runtime's own operation fails (a bad format string, a
// stream that ends early, a walk over a changed collection); game code turns
// them into result codes at its boundary.
#include <stdexcept>
#include <string>

namespace runtime {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  ~Exception() override;
};

#define VORN_RUNTIME_EXCEPTION(Name, Base)                               \
  class Name : public Base {                                             \
   public:                                                               \
    explicit Name(const std::string& message) : Base(message) {}         \
    ~Name() override;                                                    \
  };

VORN_RUNTIME_EXCEPTION(ArgumentException, Exception)
VORN_RUNTIME_EXCEPTION(ArgumentNullException, ArgumentException)
VORN_RUNTIME_EXCEPTION(ArgumentOutOfRangeException, ArgumentException)
VORN_RUNTIME_EXCEPTION(FormatException, Exception)
VORN_RUNTIME_EXCEPTION(InvalidOperationException, Exception)
VORN_RUNTIME_EXCEPTION(KeyNotFoundException, Exception)
VORN_RUNTIME_EXCEPTION(OverflowException, Exception)
VORN_RUNTIME_EXCEPTION(EndOfStreamException, Exception)
VORN_RUNTIME_EXCEPTION(SerializationException, Exception)
VORN_RUNTIME_EXCEPTION(NotSupportedException, Exception)
VORN_RUNTIME_EXCEPTION(InvalidDataException, Exception)

#undef VORN_RUNTIME_EXCEPTION

}  // namespace runtime
