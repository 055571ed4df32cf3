// A figure beside its anchor means something only when both did the same work: every anchored
// benchmark hands the state its side ended in (body positions, transforms, counters, as plain floats)
// to SameState::Check, which compares it bit for bit with the other side's end state for the same case
// and stops the program with a message and exit status 1 when they differ.
//
// When the other side of the case has not run in this process (a filter picked one side, or callgrind
// counts one side per run), Check runs it untimed through `runOther` to get its state.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace SameState {
using State = std::vector<float>;

inline std::map<std::pair<std::string, std::string>, State>& Seen() {
  static std::map<std::pair<std::string, std::string>, State> seen;  // (case, side) -> end state
  return seen;
}

[[noreturn]] inline void Fail(const std::string& what) {
  std::fflush(stdout);
  std::fprintf(stderr, "\nNOT THE SAME WORK: %s\n", what.c_str());
  std::exit(1);
}

inline void Compare(const std::string& key, const std::string& a, const State& sa, const std::string& b, const State& sb) {
  const std::string pair = key + ": " + a + " and " + b;
  if (sa.size() != sb.size())
    Fail(pair + " ended with " + std::to_string(sa.size()) + " and " + std::to_string(sb.size()) + " values");
  for (size_t i = 0; i < sa.size(); ++i)
    if (std::memcmp(&sa[i], &sb[i], sizeof(float)) != 0) {
      char at[160];
      std::snprintf(at, sizeof at, " differ at value %zu of %zu (%.9g against %.9g)", i, sa.size(), sa[i], sb[i]);
      Fail(pair + at);
    }
}

// `side` ended case `key` in `state`; `otherSide` is its anchor (or the game, seen from the anchor).
inline void Check(const std::string& key, const std::string& side, const std::string& otherSide, const State& state,
                  const std::function<State()>& runOther) {
  auto& seen = Seen();
  auto other = seen.find({key, otherSide});
  if (other == seen.end()) other = seen.emplace(std::pair{key, otherSide}, runOther()).first;
  Compare(key, side, state, otherSide, other->second);
  seen.try_emplace({key, side}, state);
}
}  // namespace SameState
