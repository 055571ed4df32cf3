// A fresh engine per test, with a fixed clock and seed, and helpers to run frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "platform/backends/boot.h"
#include "platform/backends/headless.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

class EngineTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override { MakeEngine(); }
  void TearDown() override { engine.reset(); }

  // Starts a new engine on the given data folder ("" = a fresh temporary one).
  void MakeEngine(const std::string& dataDir = "") {
    engine.reset();
    EngineOptions o;
    o.dataDir = dataDir;
    o.seed = 1234;
    o.clock = [this] { return now.AddSeconds(Time::realtimeSinceStartup()); };
    engine = std::make_unique<Engine>(o);
    StartEngineServices(*engine);
  }

  void Frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) engine->Tick(dt);
  }
  // Runs frames until the given game time has passed.
  void RunFor(double seconds, double dt = kFrame) {
    const int n = static_cast<int>(seconds / dt + 0.5);
    Frames(n, dt);
  }
  // Plays a script of the game's own commands (down, press, back, expect-text, print...) on this
  // engine, as the game's --script does; returns the trace it printed. A malformed script or a failed
  // step fails the test.
  std::string Play(const std::string& script) {
    ScriptError error{};
    const auto steps = HeadlessScript::Parse(script, &error);
    EXPECT_TRUE(steps) << "line " << error.line << ": " << error.message;
    std::ostringstream trace;
    if (!steps) return "";
    HeadlessRunner runner(*engine, trace);
    EXPECT_EQ(runner.Run(*steps, std::nullopt), 0) << trace.str();
    return trace.str();
  }

  DateTime now = DateTime::FromParts(2026, 6, 1, 12, 0, 0, 0, DateTimeKind::Local, 120);
  std::unique_ptr<Engine> engine;
  LogCapture log;
};
