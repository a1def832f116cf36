#pragma once
// Running out of memory is an error like any other: an operation that fails to allocate stops, its
// partial work is dropped as it unwinds, and the operator reads one sentence.
#include <new>

#include "base/error.h"

namespace sky {

inline constexpr const char* kOutOfMemory = "Not enough memory to complete the operation";

// Runs `work`; an allocation failure inside it becomes the error kOutOfMemory.
template <class Work>
Error memoryGuard(Work&& work) {
  try {
    work();
    return {};
  } catch (const std::bad_alloc&) {
    return Error::of(kOutOfMemory);
  }
}

}  // namespace sky
