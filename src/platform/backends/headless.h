// The script runner: runs the engine at a fixed frame time, feeds it a script of inputs and prints
// a trace of what happened (scene loads, presses, log lines), each with the game time. It runs over
// a frame backend (headless, or a window that shows each frame); the same seed and script give the
// same trace over either. Without a script, a window runs fixed frames as real time asks for them.
//
// The script language is listed in HeadlessScript::Commands(); blank lines and lines starting with '#'
// are skipped, any C-locale space is blank and lines may end in CR LF. A PATH with spaces in it is
// written in double quotes where more follows it ("Quad (0)").
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/frame_backend.h"

class Engine;
struct ScriptPlay;

struct ScriptStep {
  enum class Kind {
    Wait,
    WaitScene,
    WaitObject,
    Down,
    Move,
    Up,
    Drag,
    Press,
    Back,
    FocusLost,
    FocusGained,
    ExpectText,
    Print,
    Screenshot,
    Type,
    Key,
    Network,
    Permission,
    Echo,
    Quit
  };
  Kind kind;
  int line = 0;
  double seconds = 0;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::string text;
  std::string expected;  // of expect-text
};

// A malformed script line.
struct ScriptError {
  int line;
  std::string message;
};

// One command of the script language: the parser accepts only the commands listed, and the help
// text is made from the same list.
struct ScriptCommand {
  const char* name;       // "wait-scene"
  const char* arguments;  // "NAME [TIMEOUT]"
  const char* meaning;
};

class HeadlessScript {
 public:
  static const std::vector<ScriptCommand>& Commands();
  // Bounds that keep every step's frame count and float coordinates well defined.
  static constexpr double MAX_SECONDS = 86400;       // one step's time: a day of game time
  static constexpr double MAX_COORDINATE = 1000000;  // pixels, far beyond any screen
  static constexpr size_t MAX_BYTES = 1 << 20;       // a script file
  // Parses the whole text; the first malformed line is reported in 'error'.
  static std::optional<std::vector<ScriptStep>> Parse(const std::string& text, ScriptError* error);
};

class HeadlessRunner {
 public:
  static constexpr double FRAME_TIME = 1.0 / 60.0;

  // Frames go to backend (kept by the caller); none = the headless backend.
  HeadlessRunner(Engine& engine, std::ostream& trace, FrameBackend* backend = nullptr);
  ~HeadlessRunner();

  // Runs the steps, then keeps running until maxSeconds of game time (if set) or until quit.
  // Returns the number of steps that failed at run time (a press with no button, a scene timeout).
  int Run(const std::vector<ScriptStep>& steps, std::optional<double> maxSeconds);
  // A person plays: the backend's events are the input, and before each picture as many fixed
  // frames run as the wall clock has room for ("fix your timestep"). Until quit or maxSeconds.
  void RunLive(std::optional<double> maxSeconds);

  // The same two runs one shown frame at a time, for a backend whose frames are called for from
  // outside (the browser's animation frame): Begin, then one call per frame until it returns false.
  // A script frame runs the script up to and including its next shown frame; failures() then
  // counts as Run's result does.
  void BeginScript(std::vector<ScriptStep> steps, std::optional<double> maxSeconds);
  bool ScriptFrame();
  void BeginLive(std::optional<double> maxSeconds);
  // Polls, runs the fixed frames the wall clock owes and shows the last one (none owed: nothing is
  // shown). False once the game quit or the time ran out.
  bool LiveFrame();
  // After a LiveFrame that showed nothing: the time until the next fixed frame is owed; else 0.
  double idleSeconds() const { return stepped_ ? 0 : FRAME_TIME - liveOwed_; }
  int failures() const { return failures_; }
  void Trace(const std::string& line);
  // What the script's print command says of an object path: its label's text in quotes, "shown"
  // or "not shown".
  static std::string Describe(const std::string& path);
  // Writes the last drawn frame to a PNG: the backend's, unless replaced. False with a message.
  std::function<bool(const std::string& path, std::string* error)> screenshot;

 private:
  bool Frame();       // one frame, shown; false once the game quit or the time ran out
  bool Step();        // one fixed frame of the engine; false once the game quit or the time ran out
  ScriptPlay Play();  // the script as a coroutine that suspends after each shown frame
  bool Press(const std::string& path);

  bool ExpectText(const ScriptStep& s);
  void Print(const std::string& path);

  Engine& engine_;
  std::ostream& out_;
  HeadlessBackend headless_;
  FrameBackend* backend_;
  int sink_ = 0;
  double elapsed_ = 0;
  std::optional<double> limit_;
  std::vector<ScriptStep> steps_;
  std::unique_ptr<ScriptPlay> play_;
  int failures_ = 0;
  double liveLast_ = 0, liveOwed_ = 0;
  bool stepped_ = false;
};
