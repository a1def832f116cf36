#pragma once
// A broken promise of the code under test stops the run as a crash, so that libFuzzer keeps the input
// that showed it.
#include <cstdlib>

inline void check(bool ok) {
  if (!ok) std::abort();
}
