// A figure beside its anchor means something only when both did the same work: every anchored
// benchmark hands the state its side ended in (body positions, transforms, counters, as plain floats)
// to SameState::Check, which compares it bit for bit with the other side's end state for the same case
// and stops the program with a message and exit status 1 when they differ.
//
// When the other side of the case has not run in this process (a filter picked one side), Check runs
// it untimed through `runOther` to get its state. With MG_SAME_STATE_DIR set, end states are also
// kept as files in that folder, and a side whose other side has not run yet leaves the comparison to
// the process that runs it: bench/callgrind.sh counts each side in a process of its own that way,
// without playing either side twice.
#pragma once

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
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

inline void Compare(const std::string& key, const std::string& a, const State& sa, const std::string& b,
                    const State& sb) {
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

// The file that keeps a side's end state for a case, when MG_SAME_STATE_DIR names a folder.
inline std::string FileOf(const std::string& key, const std::string& side) {
  const char* dir = std::getenv("MG_SAME_STATE_DIR");
  if (!dir || !*dir) return {};
  std::string name = key + "." + side;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '.') ch = '_';
  return std::string(dir) + "/" + name;
}

inline bool Load(const std::string& file, State& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.clear();
  float v;
  while (in.read(reinterpret_cast<char*>(&v), sizeof v)) out.push_back(v);
  return true;
}

inline void Save(const std::string& file, const State& state) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(state.data()), static_cast<std::streamsize>(state.size() * sizeof(float)));
  if (!out) Fail("cannot write " + file);
}

// `side` ended case `key` in `state`; `otherSide` is its anchor (or the game, seen from the anchor).
inline void Check(const std::string& key, const std::string& side, const std::string& otherSide, const State& state,
                  const std::function<State()>& runOther) {
  auto& seen = Seen();
  const std::string mine = FileOf(key, side), theirs = FileOf(key, otherSide);
  if (!mine.empty()) Save(mine, state);
  seen.try_emplace({key, side}, state);
  auto other = seen.find({key, otherSide});
  if (other == seen.end()) {
    State kept;
    if (!theirs.empty() && Load(theirs, kept))
      other = seen.emplace(std::pair{key, otherSide}, std::move(kept)).first;
    else if (!theirs.empty())
      return;  // the process that runs the other side compares
    else
      other = seen.emplace(std::pair{key, otherSide}, runOther()).first;
  }
  Compare(key, side, state, otherSide, other->second);
}
}  // namespace SameState
