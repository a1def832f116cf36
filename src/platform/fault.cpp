#include "platform/fault.h"

#include <vector>

namespace sky::platform {
namespace {

struct Pending {
  std::string operation;
  int count;
  std::string text;
  int after;  // calls still to let through
};

// Few entries, few tests: a list scanned in order is enough.
std::vector<Pending>& pending() {
  static std::vector<Pending> list;
  return list;
}

}  // namespace

void failNext(std::string_view operation, int count, std::string text, int after) {
  if (count > 0) pending().push_back({std::string(operation), count, std::move(text), after});
}

void clearFailures() { pending().clear(); }

Error injectedFailure(std::string_view operation) {
  auto& list = pending();
  if (list.empty()) return {};
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->operation != operation) continue;
    if (it->after > 0) {
      --it->after;
      return {};
    }
    Error e = Error::of(it->text);
    if (--it->count == 0) list.erase(it);
    return e;
  }
  return {};
}

}  // namespace sky::platform
