// Every test that queues a file failure with a FailureScope and never sees it fire fails.
#include <gtest/gtest.h>

#include "platform/fault.h"

namespace {

void failUnfired(const std::vector<std::string>& unfired) {
  for (const std::string& f : unfired) ADD_FAILURE() << "injected failure never fired: " << f;
}

const bool installed = (sky::platform::setUnfiredHook(failUnfired), true);

}  // namespace
