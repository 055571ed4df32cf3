// The engine's assertion for programmer errors (a broken invariant, a handle used while empty, an
// accessor with nothing behind it). A checked build (MG_CHECKED, the sanitizer build) writes the
// message with its file and line and aborts; a release build compiles the check to nothing, so the
// condition is not evaluated there. Bad data from outside is never checked this way: it is a logged,
// handled result.
#pragma once

namespace check_detail {
[[noreturn]] void Fail(const char* condition, const char* message, const char* file, int line);
}  // namespace check_detail

#if defined(MG_CHECKED) && MG_CHECKED
#define MG_CHECK(cond, message) \
  ((cond) ? static_cast<void>(0) : ::check_detail::Fail(#cond, message, __FILE__, __LINE__))
#else
#define MG_CHECK(cond, message) static_cast<void>(sizeof(static_cast<bool>(cond)))
#endif
