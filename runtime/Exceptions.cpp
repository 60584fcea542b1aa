/*
 * Defines the destructors that the header declares for the exception hierarchy. A class added
 * through the header's macro needs a matching line here, or the program fails to link as soon as
 * that class is used.
 */
#include "runtime/Exceptions.h"

namespace runtime {

// Out-of-line destructors anchor each class's vtable in this one unit.
Exception::~Exception() = default;
ArgumentException::~ArgumentException() = default;
ArgumentNullException::~ArgumentNullException() = default;
ArgumentOutOfRangeException::~ArgumentOutOfRangeException() = default;
FormatException::~FormatException() = default;
InvalidOperationException::~InvalidOperationException() = default;
KeyNotFoundException::~KeyNotFoundException() = default;
OverflowException::~OverflowException() = default;
EndOfStreamException::~EndOfStreamException() = default;
SerializationException::~SerializationException() = default;
NotSupportedException::~NotSupportedException() = default;
InvalidDataException::~InvalidDataException() = default;

}  // namespace runtime
