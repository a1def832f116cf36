/*
 * Holds the tests' queue of injected file failures in one static list shared by every function
 * here. failNext appends entries; injectedFailure takes the first entry for its operation, lets
 * its `after` calls pass, then returns its text until its count is used up. FailureScope's
 * destructor hands what is left to the hook, then empties the list.
 */
#include "platform/fault.h"

namespace sky::platform {
namespace {

struct Pending {
  FileOp op;
  int count;
  std::string text;
  int after;  // calls still to let through
};

// Few entries, few tests: a list scanned in order is enough.
std::vector<Pending>& pending() {
  // Built on first use, so failures queued from other static initializers find the list ready.
  static std::vector<Pending> list;
  return list;
}

UnfiredHook unfiredHook = nullptr;

}  // namespace

const char* opName(FileOp op) {
  switch (op) {
    case FileOp::open: return "open";
    case FileOp::create: return "create";
    case FileOp::info: return "info";
    case FileOp::read: return "read";
    case FileOp::write: return "write";
    case FileOp::flush: return "flush";
    case FileOp::close: return "close";
    case FileOp::remove: return "remove";
    case FileOp::rename: return "rename";
    case FileOp::pathInfo: return "pathInfo";
    case FileOp::resolve: return "resolve";
    case FileOp::mkdir: return "mkdir";
    case FileOp::list: return "list";
    case FileOp::removeTree: return "removeTree";
    case FileOp::temp: return "temp";
    case FileOp::hold: return "hold";
    case FileOp::attributes: return "attributes";
    case FileOp::dispose: return "dispose";
  }
  return "?";
}

void failNext(FileOp op, int count, std::string text, int after) {
  // A count of zero or less queues nothing.
  if (count > 0) pending().push_back({op, count, std::move(text), after});
}

void clearFailures() { pending().clear(); }

std::vector<std::string> pendingFailures() {
  std::vector<std::string> out;
  for (const Pending& p : pending())
    out.push_back(std::string(opName(p.op)) + " x" + std::to_string(p.count) + ": " + p.text);
  return out;
}

Error injectedFailure(FileOp op) {
  auto& list = pending();
  if (list.empty()) return {};
  // Only the first entry for the operation counts: a later entry for it waits until the earlier
  // one is erased.
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->op != op) continue;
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

UnfiredHook setUnfiredHook(UnfiredHook hook) {
  UnfiredHook old = unfiredHook;
  unfiredHook = hook;
  return old;
}

FailureScope::~FailureScope() {
  if (!pending().empty() && unfiredHook) unfiredHook(pendingFailures());
  clearFailures();
}

}  // namespace sky::platform
