#include "platform/core/check.h"

#include <cstdio>
#include <cstdlib>

void check_detail::Fail(const char* condition, const char* message, const char* file, int line) {
  // Straight to stderr: the log's sinks may be what is broken.
  std::fprintf(stderr, "%s:%d: check failed: %s (%s)\n", file, line, message, condition);
  std::fflush(stderr);
  std::abort();
}
