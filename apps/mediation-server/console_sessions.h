// The console's sign-ins, kept in the store so that every back-end process sharing it knows them:
// sessions (by the digest of their cookie's token, never the token itself) that end after an idle
// time and after a lifetime, and the count of refused sign-ins per client, which makes the client
// wait longer after each one.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "app_store.h"

namespace mediation {

struct ConsoleSession {
  std::string name;  // who signed in, as they gave it
  std::string csrf;  // the token every change must carry
  int64_t createdAtMs = 0;
};

class ConsoleSessions {
 public:
  ConsoleSessions(AppStore& store, std::chrono::milliseconds idle, std::chrono::milliseconds lifetime)
      : store_(store), idle_(idle.count()), lifetime_(lifetime.count()) {}

  // A new session: the token for its cookie, and the session.
  std::string Begin(const std::string& name, const std::string& client, ConsoleSession& session);
  // The live session of a token, its idle time renewed; nothing when unknown or expired.
  std::optional<ConsoleSession> Find(const std::string& token);
  void End(const std::string& token);
  std::chrono::seconds lifetime() const { return std::chrono::seconds(lifetime_ / 1000); }

 private:
  AppStore& store_;
  int64_t idle_, lifetime_;  // ms
};

class SignInThrottle {
 public:
  explicit SignInThrottle(AppStore& store) : store_(store) {}
  // Seconds the client must still wait before its next attempt is looked at; 0 when it may try.
  int64_t WaitSeconds(const std::string& client);
  // Counts a refused attempt; the count in a row.
  int64_t Failed(const std::string& client);
  void Succeeded(const std::string& client);
  // The wait after `failures` refusals in a row: 1 s, doubling, at most 60 s.
  static int64_t DelayAfter(int64_t failures);

 private:
  AppStore& store_;
};

}  // namespace mediation
