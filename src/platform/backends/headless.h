// The headless backend: runs the engine at a fixed frame time, feeds it a script of inputs and prints
// a trace of what happened (scene loads, presses, log lines), each with the game time.
//
// Script lines (blank lines and lines starting with '#' are skipped; any C-locale space is blank and
// lines may end in CR LF):
//   wait SECONDS               run the game for that long
//   wait-scene NAME [TIMEOUT]  run until scene NAME is active (default timeout 30 s)
//   wait-object PATH [TIMEOUT] run until the object at PATH is shown (default timeout 30 s)
//   down X Y | move X Y | up X Y   pointer events in screen pixels (origin bottom left)
//   drag X1 Y1 X2 Y2 [SECONDS] press at the first point, move to the second over the time, release
//   press PATH                 press the button at an object path ("Canvas/ModeSelection/Play2D")
//   back                       the back key
//   focus lost | focus gained  the app loses or regains focus
//   echo TEXT                  writes TEXT into the trace
//   quit                       quits the game
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

class Engine;

struct ScriptStep {
  enum class Kind { Wait, WaitScene, WaitObject, Down, Move, Up, Drag, Press, Back, FocusLost, FocusGained, Echo, Quit };
  Kind kind;
  int line = 0;
  double seconds = 0;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::string text;
};

// A malformed script line.
struct ScriptError {
  int line;
  std::string message;
};

class HeadlessScript {
 public:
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

  HeadlessRunner(Engine& engine, std::ostream& trace);
  ~HeadlessRunner();

  // Runs the steps, then keeps running until maxSeconds of game time (if set) or until quit.
  // Returns the number of steps that failed at run time (a press with no button, a scene timeout).
  int Run(const std::vector<ScriptStep>& steps, std::optional<double> maxSeconds);
  void Trace(const std::string& line);

 private:
  bool Frame();  // one frame; false once the game quit or the time ran out
  bool RunFor(double seconds);
  bool Press(const std::string& path);

  Engine& engine_;
  std::ostream& out_;
  int sink_ = 0;
  double elapsed_ = 0;
  std::optional<double> limit_;
};
