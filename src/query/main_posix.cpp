// The program's entry natively: arguments arrive as UTF-8 bytes.
#include "query/query.h"

int main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return sky::query::run(args);
}
