/*
 * Keeps console sessions and refused sign-in counts as rows in the store; the classes themselves
 * hold only the store reference and the time limits. Begin hands out a random token and stores its
 * digest, and Find and End digest the token they are given to reach the same row. For the
 * throttle, WaitSeconds works from the row that Failed writes and Succeeded removes.
 */
#include "console_sessions.h"

#include <algorithm>
#include <cstdlib>

#include "console_secrets.h"

namespace mediation {
namespace {
int64_t Number(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

// A refusal older than this starts the count again.
constexpr int64_t kFailureMemoryMs = 60 * 60 * 1000;
}  // namespace

std::string ConsoleSessions::Begin(const std::string& name, const std::string& client, ConsoleSession& session) {
  const int64_t now = NowMs();
  // Clears the expired rows of all users, since Find removes only the one it was asked for.
  store_.Query("DELETE FROM mediation_console_sessions WHERE last_seen_ms < $1 OR created_at_ms < $2",
               {std::to_string(now - idle_), std::to_string(now - lifetime_)});
  const std::string token = RandomToken();
  session = {name, RandomToken(), now};
  store_.Query(
      "INSERT INTO mediation_console_sessions (id_hash, name, csrf, client, created_at_ms, last_seen_ms)"
      " VALUES ($1, $2, $3, $4, $5, $5)",
      {Sha256Hex(token), name, session.csrf, client, std::to_string(now)});
  return token;
}

std::optional<ConsoleSession> ConsoleSessions::Find(const std::string& token) {
  if (token.empty()) return std::nullopt;
  const std::string id = Sha256Hex(token);
  const auto rows = store_.Query(
      "SELECT name, csrf, created_at_ms, last_seen_ms FROM mediation_console_sessions WHERE id_hash = $1", {id});
  if (rows.empty()) return std::nullopt;
  const int64_t now = NowMs(), created = Number(rows[0][2]), seen = Number(rows[0][3]);
  // Both limits are strict, as in Begin's DELETE: a session idle for exactly idle_ ms still lives.
  // Renewal never moves created.
  if (now - seen > idle_ || now - created > lifetime_) {
    End(token);
    return std::nullopt;
  }
  store_.Query("UPDATE mediation_console_sessions SET last_seen_ms = $1 WHERE id_hash = $2", {std::to_string(now), id});
  return ConsoleSession{rows[0][0], rows[0][1], created};
}

void ConsoleSessions::End(const std::string& token) {
  store_.Query("DELETE FROM mediation_console_sessions WHERE id_hash = $1", {Sha256Hex(token)});
}

int64_t SignInThrottle::DelayAfter(int64_t failures) {
  if (failures <= 0) return 0;
  // 1, 2 and 6 failures give 1, 2 and 32 s; the seventh would give 64 and is cut to 60. Larger
  // counts skip the shift, which a long run would overflow.
  return failures > 7 ? 60 : std::min<int64_t>(60, int64_t{1} << (failures - 1));
}

int64_t SignInThrottle::WaitSeconds(const std::string& client) {
  const auto rows =
      store_.Query("SELECT failures, last_failure_ms FROM mediation_console_failures WHERE client = $1", {client});
  if (rows.empty()) return 0;
  const int64_t until = Number(rows[0][1]) + DelayAfter(Number(rows[0][0])) * 1000;
  const int64_t left = until - NowMs();
  // Rounds up, so that 1 ms left is 1 s and not 0, which would mean "may try".
  return left <= 0 ? 0 : (left + 999) / 1000;
}

int64_t SignInThrottle::Failed(const std::string& client) {
  const int64_t now = NowMs();
  // Must come before the insert, so that a client whose last refusal is over an hour old starts
  // again at 1.
  store_.Query("DELETE FROM mediation_console_failures WHERE last_failure_ms < $1",
               {std::to_string(now - kFailureMemoryMs)});
  const auto rows = store_.Query(
      "INSERT INTO mediation_console_failures (client, failures, last_failure_ms) VALUES ($1, 1, $2)"
      " ON CONFLICT (client) DO UPDATE SET failures = mediation_console_failures.failures + 1, last_failure_ms = $2"
      " RETURNING failures",
      {client, std::to_string(now)});
  return rows.empty() ? 1 : Number(rows[0][0]);
}

void SignInThrottle::Succeeded(const std::string& client) {
  store_.Query("DELETE FROM mediation_console_failures WHERE client = $1", {client});
}

}  // namespace mediation
