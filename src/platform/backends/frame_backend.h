// The platform under the frame loop: where pointer, keys and focus come from, how real time passes,
// and where a finished frame goes. The headless backend and the SDL window implement it; game code
// never knows which one runs.
#pragma once

#include <string>

class Engine;

class FrameBackend {
 public:
  virtual ~FrameBackend() = default;
  // Moves what the platform reports into Input and Application: pointer down, move and up, the back
  // key, focus lost and gained, a request to quit. With takeInput false (a script drives the game)
  // only a request to quit and changes of the window are taken, so the run stays the script's.
  virtual void PollEvents(bool takeInput) = 0;
  // Seconds on a monotonic clock, for pacing frames in real time.
  virtual double Seconds() const = 0;
  // Draws the frame the engine just finished and shows it. Reads the scenes, never changes them.
  virtual void Present(Engine& engine) = 0;
  // Writes the last presented frame as a PNG; false with a message when this backend draws nothing.
  virtual bool Screenshot(const std::string& path, std::string* error) = 0;
  // True when a person watches: frames follow the wall clock instead of running back to back.
  virtual bool RealTime() const = 0;
};

// No window, no clock, no picture: the fixed frames of a script or a time limit run back to back.
class HeadlessBackend : public FrameBackend {
 public:
  void PollEvents(bool) override {}
  double Seconds() const override { return 0; }
  void Present(Engine&) override {}
  bool Screenshot(const std::string&, std::string* error) override {
    if (error) *error = "a screenshot needs a window backend (run with --window)";
    return false;
  }
  bool RealTime() const override { return false; }
};
