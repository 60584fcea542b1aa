/*
 * Each function throws unconditionally, so Dictionary's templates can call one after a failed
 * lookup or insertion and need no return value for that path.
 */
#include "runtime/Dictionary.h"

namespace runtime::detail {

void ThrowCollectionModified() {
  throw InvalidOperationException("Collection was modified; enumeration operation may not execute.");
}

void ThrowCapacityOverflow() { throw OverflowException("Collection capacity exceeded."); }

void ThrowDuplicateKey() { throw ArgumentException("An item with the same key has already been added."); }

void ThrowKeyNotFound() { throw KeyNotFoundException("The given key was not present in the dictionary."); }

}  // namespace runtime::detail
