#pragma once
// Test builds only. The environment variable SKYRILL_TEST_THROW chooses an injected failure:
// "command:N" makes WM_COMMAND with id N throw, "startup" makes the start-up load throw; both throw
// std::runtime_error("Injected test failure"). SKYRILL_TEST_HIGH_CONTRAST ("on", "off", "fail") stands
// in for the system's high-contrast setting, which Wine always reports off.
#include <stdexcept>
#include <string>

#include "platform/environment.h"
#include "shell/startup_win.h"

namespace sky::shell {

inline void throwInjected() { throw std::runtime_error("Injected test failure"); }

inline TestHooks hooksFromEnvironment() {
  TestHooks hooks;
  std::string choice = platform::environmentVariable("SKYRILL_TEST_THROW");
  const std::string prefix = "command:";
  if (choice == "startup") {
    hooks.startupLoad = throwInjected;
  } else if (choice.rfind(prefix, 0) == 0) {
    try {
      const int injected = std::stoi(choice.substr(prefix.size()));
      hooks.command = [injected](int id) {
        if (id == injected) throwInjected();
      };
    } catch (const std::exception&) {
      // Not a number: nothing is injected.
    }
  }
  hooks.highContrast = theme::highContrastStandIn(platform::environmentVariable("SKYRILL_TEST_HIGH_CONTRAST"));
  return hooks;
}

}  // namespace sky::shell
