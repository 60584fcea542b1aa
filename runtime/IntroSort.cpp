/*
 * Throws the ArgumentException that ends a sort when a partition scan leaves the span, out of line
 * from the template.
 */
#include "runtime/IntroSort.h"

namespace runtime::detail {

void ThrowBadComparer() {
  throw ArgumentException(
      "Unable to sort because the IComparer.Compare() method returns inconsistent results. "
      "Either a value does not compare equal to itself, or one value repeatedly compared to "
      "another value yields different results.");
}

}  // namespace runtime::detail
