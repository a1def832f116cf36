#pragma once
// Running out of memory is an error like any other: an operation that fails to allocate stops, its
// partial work is dropped as it unwinds, and the operator reads one sentence.
//
// A container asked for more elements than it can ever hold throws std::length_error before it
// allocates anything ("vector::reserve"). In the 32-bit program a few tens of MiB of tiny records
// reach that limit, so for the operator it is the same event as running out of memory, with the
// same sentence, never the library's own text.
#include <cstddef>
#include <exception>
#include <new>
#include <stdexcept>

#include "base/error.h"

namespace sky {

inline constexpr const char* kOutOfMemory = "Not enough memory to complete the operation";

// Whether `e` says that the work did not fit in memory or in a container's size limit.
inline bool outOfMemory(const std::exception& e) {
  return dynamic_cast<const std::bad_alloc*>(&e) != nullptr || dynamic_cast<const std::length_error*>(&e) != nullptr;
}

// The text an operator reads for an exception that reached a last-resort handler.
inline const char* failureText(const std::exception& e) { return outOfMemory(e) ? kOutOfMemory : e.what(); }

// Runs `work`; an allocation failure or a container's size limit inside it becomes the error
// kOutOfMemory. Other exceptions pass.
template <class Work>
Error memoryGuard(Work&& work) {
  try {
    work();
    return {};
  } catch (const std::bad_alloc&) {
    return Error::of(kOutOfMemory);
  } catch (const std::length_error&) {
    return Error::of(kOutOfMemory);
  }
}

// Room for `count` elements, a number counted in the input. A count beyond what the container can
// hold fails as an allocation that finds no memory does.
template <class Container>
void reserveCounted(Container& c, size_t count) {
  if (count > c.max_size()) throw std::bad_alloc();
  c.reserve(count);
}

}  // namespace sky
