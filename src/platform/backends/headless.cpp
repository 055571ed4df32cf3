/*
 * Turns script text into steps and plays them against the engine, or runs the engine live at the
 * pace of the backend's clock. Parse checks the whole script before anything runs. Play is a
 * coroutine that gives control back after each frame, which lets Run and ScriptFrame share one
 * implementation. Script and live runs both advance the game through Step, which adds fixed frame
 * times to elapsed_; trace stamps, timeouts and the time limit are all measured on that sum.
 * Failed steps are counted and the script goes on.
 */
#include "platform/backends/headless.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <coroutine>
#include <cstdio>
#include <exception>
#include <ostream>
#include <sstream>
#include <thread>
#include <utility>

#include "platform/android/android_bridge.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/ui/interface_layer.h"

namespace {
// Every space the C locale knows: a file edited elsewhere may carry \r, \v or \f.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The whole word must be a finite number: "2.5" passes, while "2.5s" fails because a character is
// left over. Callers rely on a false result to tell names from timeouts.
bool ParseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  // Locale-independent: the script always uses a point.
  std::istringstream in(s);
  in.imbue(std::locale::classic());
  in >> out;
  return in && in.peek() == std::char_traits<char>::eof() && std::isfinite(out);
}

// A run of blanks separates words however long it is, so a blank line gives an empty list.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> w;
  for (size_t i = 0; i < line.size();) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    // Trailing blanks leave start at the end of the line; without this check they would add an
    // empty word.
    if (i > start) w.push_back(line.substr(start, i - start));
  }
  return w;
}

// The text after the command word, without the blanks around it.
std::string Rest(const std::string& line, const std::string& cmd) {
  // The command is the first word, so the first match is the command itself, even if its name
  // occurs again in the text. Blanks inside the rest are kept.
  size_t from = line.find(cmd) + cmd.size(), to = line.size();
  while (from < to && IsBlank(line[from])) ++from;
  while (to > from && IsBlank(line[to - 1])) --to;
  return line.substr(from, to - from);
}
}  // namespace

// The script's run as a coroutine: it suspends after each shown frame, so that a caller can run it
// to its end at once (Run) or one frame per call (ScriptFrame).
struct ScriptPlay {
  struct promise_type {
    std::exception_ptr error;
    ScriptPlay get_return_object() { return ScriptPlay{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    // Nothing of the script runs until the first Resume.
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Stopping at the end keeps the coroutine's frame alive, so that Resume can still read done()
    // and the stored error. The destructor frees it.
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    // Kept here and thrown again by Resume, in the caller's own stack.
    void unhandled_exception() { error = std::current_exception(); }
  };
  explicit ScriptPlay(std::coroutine_handle<promise_type> h) : handle(h) {}
  // The source is left empty, so that just one object destroys the coroutine.
  ScriptPlay(ScriptPlay&& o) noexcept : handle(std::exchange(o.handle, {})) {}
  ~ScriptPlay() {
    if (handle) handle.destroy();
  }
  // Runs up to the next shown frame; false once the script has ended. A fault inside goes on to the caller.
  bool Resume() {
    // Resuming a finished coroutine is undefined, so a call after the end has to stop here.
    if (handle.done()) return false;
    handle.resume();
    // The exchange clears the stored error, so a later call reports the end instead of throwing
    // again.
    if (auto e = std::exchange(handle.promise().error, nullptr)) std::rethrow_exception(e);
    return !handle.done();
  }
  std::coroutine_handle<promise_type> handle;
};

namespace {
// The frame has been shown: the script goes on when the caller asks for the next one.
struct Shown {
  // The result of the frame that ran before the suspension. It is handed back when the script
  // resumes, so in "alive = co_await Shown{Frame()}" the frame runs first, then the caller gets
  // control, then alive is set.
  bool alive;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const noexcept {}
  bool await_resume() const noexcept { return alive; }
};
}  // namespace

// The list of command names that Parse accepts. A new command needs an entry here as well as a
// branch in Parse, and a case in Play if it brings a new kind of step.
const std::vector<ScriptCommand>& HeadlessScript::Commands() {
  static const std::vector<ScriptCommand> commands = {
      {"wait", "SECONDS", "run the game for that long"},
      {"wait-scene", "NAME [TIMEOUT]",
       "run until the scene NAME is active (default timeout 30 s; a timeout fails the step)"},
      {"wait-object", "PATH [TIMEOUT]", "run until the object at PATH is shown (same timeout rule)"},
      {"down", "X Y", "pointer pressed (one frame)"},
      {"move", "X Y", "pointer moved (one frame)"},
      {"up", "X Y", "pointer released (one frame)"},
      {"drag", "X1 Y1 X2 Y2 [SECONDS]",
       "press at the first point, move to the second over the time (default 0.5 s), release"},
      {"press", "PATH", "press the button at an object path, e.g. Canvas/ModeSelection/Play2D"},
      {"back", "", "the back key"},
      {"focus", "lost|gained", "the app loses or regains focus"},
      {"type", "TEXT", "type TEXT into the focused input field (a press on a field focuses it)"},
      {"key", "return|backspace", "press a key of the keyboard"},
      {"network", "off|on", "the device loses or regains its network"},
      {"permission", "grant|deny|deny-forever", "how the player answers the next run-time permission requests"},
      {"expect-text", "PATH TEXT",
       "fail the step unless the label at PATH (or its child label) reads TEXT; quote a PATH with spaces"},
      {"print", "PATH", "write the label's text at PATH, or whether the object is shown, into the trace"},
      {"screenshot", "FILE", "write the frame as a PNG (needs a window backend)"},
      {"echo", "TEXT", "write TEXT into the trace"},
      {"quit", "", "quit the game"},
  };
  return commands;
}

// Reads one command a line and stops at the first error, giving nothing back and filling error if
// the caller passed one. A script of only blank lines and comments is valid and yields an empty
// list.
std::optional<std::vector<ScriptStep>> HeadlessScript::Parse(const std::string& text, ScriptError* error) {
  std::vector<ScriptStep> steps;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  // Takes lineNo by reference, so the message carries the line being read when it is called,
  // counted from 1.
  auto fail = [&](const std::string& msg) {
    if (error) *error = {lineNo, msg};
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    // Commands such as echo and type take their text from the raw line, where a carriage return
    // from a CRLF file would end up in the text.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::vector<std::string> w = Words(raw);
    if (w.empty() || w[0][0] == '#') continue;
    const std::string& cmd = w[0];
    const auto& known = Commands();
    if (std::none_of(known.begin(), known.end(), [&](const ScriptCommand& c) { return cmd == c.name; }))
      return fail("unknown command '" + cmd + "'");
    ScriptStep s{};
    s.line = lineNo;
    std::string tooLarge;  // reported once the command is known to be well formed
    // Reads count words from index from and appends them to out. A missing or malformed word fails
    // at once, while a number that is too large is clamped and only remembered, so that a fault in
    // the command's form is reported first: "down 2000000 x" complains about the two numbers,
    // "down 2000000 5" about the range.
    auto numbers = [&](size_t from, size_t count, std::vector<double>& out) {
      for (size_t i = from; i < from + count; ++i) {
        double v;
        if (i >= w.size() || !ParseNumber(w[i], v)) return false;
        if (std::fabs(v) > MAX_COORDINATE && tooLarge.empty()) tooLarge = w[i];
        out.push_back(std::clamp(v, -MAX_COORDINATE, MAX_COORDINATE));
      }
      return true;
    };
    std::vector<double> n;
    if (cmd == "wait") {
      if (w.size() != 2 || !numbers(1, 1, n) || n[0] < 0) return fail("'wait' takes one number of seconds, 0 or more");
      s.kind = ScriptStep::Kind::Wait;
      s.seconds = n[0];
    } else if (cmd == "wait-scene" || cmd == "wait-object") {
      // An object path may hold spaces ("Quad (0)"): a last word that is a number is the timeout.
      if (w.size() < 2) return fail("'" + cmd + "' takes a name and an optional timeout");
      s.kind = cmd == "wait-scene" ? ScriptStep::Kind::WaitScene : ScriptStep::Kind::WaitObject;
      s.seconds = 30;
      size_t words = w.size();
      double timeout;
      // "wait-object Canvas/Quad (0) 5" waits 5 s for "Canvas/Quad (0)". With a single word after
      // the command, that word is the name even if it is a number, hence the test for more than
      // two words.
      if (words > 2 && ParseNumber(w.back(), timeout)) {
        if (timeout <= 0) return fail("the timeout of '" + cmd + "' must be a positive number");
        s.seconds = timeout;
        --words;
      }
      // The words are joined with single spaces, so a path with several blanks in a row cannot be
      // named here.
      for (size_t i = 1; i < words; ++i) s.text += (i > 1 ? " " : "") + w[i];
      // Checked after the timeout has been taken off, so just the command and a one-word name may
      // be left.
      if (cmd == "wait-scene" && words != 2) return fail("'wait-scene' takes a scene name and an optional timeout");
    } else if (cmd == "down" || cmd == "move" || cmd == "up") {
      if (w.size() != 3 || !numbers(1, 2, n)) return fail("'" + cmd + "' takes two numbers: x y");
      s.kind = cmd == "down" ? ScriptStep::Kind::Down : cmd == "move" ? ScriptStep::Kind::Move : ScriptStep::Kind::Up;
      s.x1 = static_cast<float>(n[0]);
      s.y1 = static_cast<float>(n[1]);
    } else if (cmd == "drag") {
      // Five words are the command and four coordinates; a sixth is the duration, read by the same
      // helper and so ending up as n[4].
      if ((w.size() != 5 && w.size() != 6) || !numbers(1, w.size() - 1, n))
        return fail("'drag' takes x1 y1 x2 y2 and an optional number of seconds");
      s.kind = ScriptStep::Kind::Drag;
      s.x1 = static_cast<float>(n[0]);
      s.y1 = static_cast<float>(n[1]);
      s.x2 = static_cast<float>(n[2]);
      s.y2 = static_cast<float>(n[3]);
      s.seconds = n.size() == 5 ? n[4] : 0.5;
      if (s.seconds < 0) return fail("the time of 'drag' must be 0 or more");
    } else if (cmd == "press") {
      // Taken from the raw line instead of the words, because an object path may hold spaces.
      s.text = Rest(raw, cmd);
      if (s.text.empty()) return fail("'press' takes an object path");
      s.kind = ScriptStep::Kind::Press;
    } else if (cmd == "back") {
      if (w.size() != 1) return fail("'back' takes nothing");
      s.kind = ScriptStep::Kind::Back;
    } else if (cmd == "focus") {
      if (w.size() != 2 || (w[1] != "lost" && w[1] != "gained")) return fail("'focus' takes 'lost' or 'gained'");
      s.kind = w[1] == "lost" ? ScriptStep::Kind::FocusLost : ScriptStep::Kind::FocusGained;
    } else if (cmd == "type") {
      s.kind = ScriptStep::Kind::Type;
      const auto at = raw.find("type") + 4;
      // Skips just the one separator after the command, so further blanks belong to the text: with
      // two spaces before "hi", the text is " hi". Blanks at the end are kept too.
      s.text = raw.size() > at ? raw.substr(at + 1) : "";
      if (s.text.empty()) return fail("'type' takes the text to type");
    } else if (cmd == "key") {
      if (w.size() != 2 || (w[1] != "return" && w[1] != "backspace"))
        return fail("'key' takes 'return' or 'backspace'");
      s.kind = ScriptStep::Kind::Key;
      s.text = w[1];
    } else if (cmd == "network") {
      if (w.size() != 2 || (w[1] != "off" && w[1] != "on")) return fail("'network' takes 'off' or 'on'");
      s.kind = ScriptStep::Kind::Network;
      s.text = w[1];
    } else if (cmd == "permission") {
      if (w.size() != 2 || (w[1] != "grant" && w[1] != "deny" && w[1] != "deny-forever"))
        return fail("'permission' takes 'grant', 'deny' or 'deny-forever'");
      s.kind = ScriptStep::Kind::Permission;
      s.text = w[1];
    } else if (cmd == "expect-text" || cmd == "print" || cmd == "screenshot") {
      std::string rest = raw.substr(raw.find(cmd) + cmd.size());
      // If only blanks are left, the search gives npos and the erase empties the string, which the
      // check below then reports.
      rest.erase(0, rest.find_first_not_of(" \t"));
      while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
      if (rest.empty()) return fail("'" + cmd + "' takes " + (cmd == "screenshot" ? "a file name" : "an object path"));
      if (cmd == "expect-text") {
        s.kind = ScriptStep::Kind::ExpectText;
        // The path is the first word, or a quoted run of words; the expected text is the rest.
        size_t end;
        // With a quoted path, expect-text "Canvas/My Label" 10 coins gives the path Canvas/My
        // Label and the expected text "10 coins". Without quotes the path would end at the first
        // blank.
        if (rest[0] == '"') {
          end = rest.find('"', 1);
          if (end == std::string::npos) return fail("'expect-text' has an unclosed quote");
          s.text = rest.substr(1, end - 1);
          ++end;
        } else {
          // With no blank after the path the search gives npos, and min turns that into the end of
          // the string.
          end = std::min(rest.find_first_of(" \t"), rest.size());
          s.text = rest.substr(0, end);
        }
        // The expected text may be empty; the step then passes only if the label is empty.
        s.expected = end < rest.size() ? rest.substr(end) : "";
        s.expected.erase(0, s.expected.find_first_not_of(" \t"));
      } else {
        s.kind = cmd == "print" ? ScriptStep::Kind::Print : ScriptStep::Kind::Screenshot;
        // Quotes are dropped only as a pair around the whole text. The size test keeps a lone
        // quote from counting as both ends.
        if (rest.size() > 1 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
        s.text = rest;
      }
    } else if (cmd == "echo") {
      s.kind = ScriptStep::Kind::Echo;
      const auto at = raw.find("echo") + 4;
      // Unlike type, echo accepts an empty text and then traces an empty line.
      s.text = raw.size() > at ? raw.substr(at + 1) : "";
    } else if (cmd == "quit") {
      if (w.size() != 1) return fail("'quit' takes nothing");
      s.kind = ScriptStep::Kind::Quit;
    } else {
      // Reached only by a name that is listed in Commands() but has no branch above.
      return fail("unknown command '" + cmd + "'");
    }
    // Covers waits, timeouts and drags in one place, before Play turns seconds into an int count
    // of frames. It comes before the range check, so "wait 2000000" is told about the day limit
    // and not about coordinates.
    if (s.seconds > MAX_SECONDS) return fail("'" + cmd + "' names more than 86400 seconds (one day of game time)");
    if (!tooLarge.empty()) return fail(tooLarge + " is out of range: coordinates lie within +-1000000");
    steps.push_back(s);
  }
  return steps;
}

// Without a backend the runner uses its own headless one. The screenshot function, the log sink
// and the scene callback all hold this object's address, so the runner must stay where it is for
// as long as they are in place.
HeadlessRunner::HeadlessRunner(Engine& engine, std::ostream& trace, FrameBackend* backend)
    : engine_(engine), out_(trace), backend_(backend ? backend : &headless_) {
  screenshot = [this](const std::string& path, std::string* error) { return backend_->Screenshot(path, error); };
  // The trace is plain text: the styling of the ad package's lines is for a styled console.
  auto line = [this](const LogLine& l) { Trace(std::string(LogLevelName(l.level)) + ": " + PlainText(l.text)); };
  // Taken over before the sink is added, so that these lines come first in the trace.
  for (const LogLine& l : Debug::TakeUnheard()) line(l);
  sink_ = Debug::AddSink(line);
  engine_.onSceneLoaded = [this](const Scene& s) {
    Trace("scene " + s.name() + " (build " + std::to_string(s.buildIndex()) + ") loaded");
  };
}

// Takes back the sink and the callback, which would otherwise call into a runner that no longer
// exists.
HeadlessRunner::~HeadlessRunner() {
  Debug::RemoveSink(sink_);
  engine_.onSceneLoaded = nullptr;
}

void HeadlessRunner::Trace(const std::string& line) {
  char stamp[32];
  // The stamp is game time, not wall time: 1.5 s is written as 1.500, padded to nine characters so
  // that lines stay aligned.
  std::snprintf(stamp, sizeof stamp, "[%9.3f] ", elapsed_);
  // Each line is out at once, also into a pipe or a file, which would otherwise hold it until the end.
  out_ << stamp << line << '\n' << std::flush;
}

// Advances the game by one fixed frame. False means that the run is over, either because a quit
// was asked for before or during the tick, or because the limit had already been reached and no
// tick ran.
bool HeadlessRunner::Step() {
  if (Application::isQuitting()) return false;
  // Adding many frame times can end a hair below the limit; without the small tolerance one extra
  // frame would run.
  if (limit_ && elapsed_ + 1e-9 >= *limit_) return false;
  engine_.Tick(FRAME_TIME);
  elapsed_ += FRAME_TIME;
  return !Application::isQuitting();
}

// One scripted frame. Input from the platform is left out so that only the script drives the game,
// and the picture is presented even when the step has ended the run.
bool HeadlessRunner::Frame() {
  backend_->PollEvents(false);
  const bool alive = Step();
  backend_->Present(engine_);
  return alive;
}

void HeadlessRunner::RunLive(std::optional<double> maxSeconds) {
  BeginLive(maxSeconds);
  while (LiveFrame()) {
    // Nothing new to show: wait for the next frame instead of drawing the same one again (a
    // display without vsync would otherwise spin).
    if (!stepped_) std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds()));
  }
}

void HeadlessRunner::BeginLive(std::optional<double> maxSeconds) {
  limit_ = maxSeconds;
  liveLast_ = backend_->Seconds();
  // With one frame time owed, the first LiveFrame steps at once, however little time has passed.
  liveOwed_ = FRAME_TIME;  // the first frame starts the first scene before anything is shown
}

// Turns passed real time into whole fixed steps and carries the remainder over: with 2.5 frame
// times owed, two steps run and half a frame time waits for the next call. It may therefore run no
// step, which leaves stepped_ false.
bool HeadlessRunner::LiveFrame() {
  // A stall (a dragged window, a slow disk, a hidden page) runs at most this much game time at once:
  // the game slows down instead of spiralling into ever longer catch-ups.
  constexpr double MAX_CATCH_UP = 0.25;
  backend_->PollEvents(true);
  const double now = backend_->Seconds();
  // Time above the cap is dropped for good, not made up later.
  liveOwed_ = std::min(liveOwed_ + (now - liveLast_), MAX_CATCH_UP);
  liveLast_ = now;
  bool alive = true;
  int stepped = 0;
  for (; alive && liveOwed_ >= FRAME_TIME; liveOwed_ -= FRAME_TIME, ++stepped) alive = Step();
  stepped_ = stepped > 0;
  // A quit returns before presenting; reaching the time limit still shows the last state and then
  // returns false.
  if (Application::isQuitting()) return false;
  if (stepped_) backend_->Present(engine_);
  return alive;
}

// Presses the button component directly, without going through the pointer. Each outcome is
// traced; the caller counts a false result as a failed step.
bool HeadlessRunner::Press(const std::string& path) {
  GameObject* go = GameObject::Find(path);
  Button* b = go ? go->GetComponent<Button>() : nullptr;
  if (!b) {
    Trace("press " + path + ": no shown button there");
    return false;
  }
  if (!b->Press()) {
    Trace("press " + path + ": the button is not interactable");
    return false;
  }
  Trace("press " + path);
  return true;
}

namespace {
// The label of an object: its own, or the first one among its children (a button's caption).
const Text* LabelAt(const GameObject& go) {
  if (const Text* t = go.GetComponent<Text>()) return t;
  return go.GetComponentInChildren<Text>();
}
}  // namespace

// Compares the whole label text exactly, case and blanks included. The trace tells a missing
// object from an object without a label, and names the script line on failure.
bool HeadlessRunner::ExpectText(const ScriptStep& s) {
  const GameObject* go = GameObject::Find(s.text);
  const Text* label = go ? LabelAt(*go) : nullptr;
  const std::string where = "line " + std::to_string(s.line) + ": expect-text " + s.text + ": ";
  if (!label) {
    Trace(where + (go ? "no label there" : "no shown object there"));
    return false;
  }
  if (label->text != s.expected) {
    Trace(where + "the label reads \"" + label->text + "\", not \"" + s.expected + "\"");
    return false;
  }
  Trace("expect-text " + s.text + ": \"" + s.expected + "\"");
  return true;
}

// Gives the label's text in quotes, so that a label reading "shown" can be told from an object
// that is shown but has no label.
std::string HeadlessRunner::Describe(const std::string& path) {
  const GameObject* go = GameObject::Find(path);
  if (!go) return "not shown";
  if (const Text* label = LabelAt(*go)) return "\"" + label->text + "\"";
  return "shown";
}

void HeadlessRunner::Print(const std::string& path) { Trace("print " + path + ": " + Describe(path)); }

// Plays the script to its end in one call and returns how many steps failed.
int HeadlessRunner::Run(const std::vector<ScriptStep>& steps, std::optional<double> maxSeconds) {
  BeginScript(steps, maxSeconds);
  while (ScriptFrame()) {
  }
  return failures_;
}

void HeadlessRunner::BeginScript(std::vector<ScriptStep> steps, std::optional<double> maxSeconds) {
  limit_ = maxSeconds;
  failures_ = 0;
  // The steps are kept in the member because the coroutine reads them across many calls, long
  // after the caller's list may be gone.
  steps_ = std::move(steps);
  play_ = std::make_unique<ScriptPlay>(Play());
}

// False when the script has ended and also when none was begun.
bool HeadlessRunner::ScriptFrame() { return play_ && play_->Resume(); }

// Plays the steps in order. Each co_await runs a frame and then suspends, and its result becomes
// alive. Once alive is false the remaining steps are skipped without being counted as failures.
ScriptPlay HeadlessRunner::Play() {
  int& failures = failures_;
  bool alive = co_await Shown{Frame()};  // the first frame starts the first scene
  for (const ScriptStep& s : steps_) {
    if (!alive) break;
    switch (s.kind) {
      case ScriptStep::Kind::Wait: {
        // Rounded to the nearest whole frame, so a wait shorter than half a frame runs none.
        const int frames = static_cast<int>(std::llround(s.seconds / FRAME_TIME));
        for (int i = 0; alive && i < frames; ++i) alive = co_await Shown{Frame()};
        break;
      }
      case ScriptStep::Kind::WaitScene:
      case ScriptStep::Kind::WaitObject: {
        const bool scene = s.kind == ScriptStep::Kind::WaitScene;
        // Asked before each frame, so a scene or object that is already there costs no game time.
        auto reached = [&] {
          return scene ? engine_.activeScene().name() == s.text : GameObject::Find(s.text) != nullptr;
        };
        const double until = elapsed_ + s.seconds;
        while (alive && !reached() && elapsed_ < until) alive = co_await Shown{Frame()};
        // Asked again after the loop, because the last frame may have brought it in just as the
        // time ran out. A run that ends early while waiting also counts as a failure.
        if (!reached()) {
          Trace("line " + std::to_string(s.line) + ": " + (scene ? "scene " : "object ") + s.text +
                (scene ? " did not load in time" : " was not shown in time"));
          ++failures;
        }
        break;
      }
      case ScriptStep::Kind::Down:
      case ScriptStep::Kind::Move:
      case ScriptStep::Kind::Up: {
        const PointerEvent e = s.kind == ScriptStep::Kind::Down   ? PointerEvent::Down
                               : s.kind == ScriptStep::Kind::Move ? PointerEvent::Move
                                                                  : PointerEvent::Up;
        // Queued before the frame runs, so that this frame's tick can take the event.
        Input::QueuePointer(e, {s.x1, s.y1});
        alive = co_await Shown{Frame()};
        break;
      }
      case ScriptStep::Kind::Drag: {
        Input::QueuePointer(PointerEvent::Down, {s.x1, s.y1});
        alive = co_await Shown{Frame()};
        // At least one move, which also keeps the division below from dividing by zero when the
        // drag takes 0 s.
        const int frames = std::max(1, static_cast<int>(std::llround(s.seconds / FRAME_TIME)));
        for (int i = 1; alive && i <= frames; ++i) {
          // Runs up to exactly 1, so the last move lands on the end point. In a drag of 30 frames
          // from x 100 to x 300, frame 15 has t = 0.5 and x = 200.
          const float t = static_cast<float>(i) / static_cast<float>(frames);
          Input::QueuePointer(PointerEvent::Move, {s.x1 + (s.x2 - s.x1) * t, s.y1 + (s.y2 - s.y1) * t});
          alive = co_await Shown{Frame()};
        }
        // If the run ended during the moves, no release is queued, as no frame would follow to
        // take it.
        if (alive) {
          Input::QueuePointer(PointerEvent::Up, {s.x2, s.y2});
          alive = co_await Shown{Frame()};
        }
        break;
      }
      case ScriptStep::Kind::Press:
        // A failed press is counted, but its frame still runs, so the timing of later steps does
        // not depend on the result.
        if (!Press(s.text)) ++failures;
        alive = co_await Shown{Frame()};
        break;
      case ScriptStep::Kind::Back:
        Trace("back key");
        Input::QueueKey(KeyCode::Escape);
        alive = co_await Shown{Frame()};
        break;
      case ScriptStep::Kind::FocusLost:
      case ScriptStep::Kind::FocusGained: {
        const bool gained = s.kind == ScriptStep::Kind::FocusGained;
        Trace(gained ? "focus gained" : "focus lost");
        Application::SetFocus(gained);
        alive = co_await Shown{Frame()};
        break;
      }
      case ScriptStep::Kind::Type:
        Trace("type " + s.text);
        Input::QueueText(s.text);
        alive = co_await Shown{Frame()};
        break;
      case ScriptStep::Kind::Key:
        Trace("key " + s.text);
        Input::QueueKey(s.text == "return" ? KeyCode::Return : KeyCode::Backspace);
        alive = co_await Shown{Frame()};
        break;
      case ScriptStep::Kind::Network:
        Trace("network " + s.text);
        Application::SetInternetReachability(s.text == "on" ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                            : NetworkReachability::NotReachable);
        alive = co_await Shown{Frame()};
        break;
      // Sets the reply without running a frame, so it has to come before the step that makes the
      // game ask.
      case ScriptStep::Kind::Permission:
        Trace("permission " + s.text);
        PermissionPlugin::Get().SetReply(s.text == "grant"  ? PermissionReply::Grant
                                         : s.text == "deny" ? PermissionReply::Deny
                                                            : PermissionReply::DenyForever);
        break;
      // Looks at the state left by the last frame and runs none itself. Text that changes later
      // needs a wait step first.
      case ScriptStep::Kind::ExpectText:
        if (!ExpectText(s)) ++failures;
        break;
      case ScriptStep::Kind::Print: Print(s.text); break;
      case ScriptStep::Kind::Screenshot: {
        // Used when no screenshot function is set; otherwise the function may replace it with its
        // own message.
        std::string error = "nothing takes screenshots";
        if (screenshot && screenshot(s.text, &error)) {
          Trace("screenshot " + s.text);
        } else {
          Trace("line " + std::to_string(s.line) + ": screenshot " + s.text + ": " + error);
          ++failures;
        }
        break;
      }
      case ScriptStep::Kind::Echo: Trace(s.text); break;
      case ScriptStep::Kind::Quit:
        Trace("quit");
        Application::Quit();
        // Ends the loop over the steps and also skips the run to the time limit below, so no frame
        // follows a quit.
        alive = false;
        break;
    }
  }
  // Without a script end the run goes on to the time limit.
  while (alive && limit_) alive = co_await Shown{Frame()};
}
