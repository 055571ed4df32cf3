/*
 * Collects a rate from each frame, and once per interval turns the sum into a mean, a smoothed
 * average and a slowly following median, then writes the label.
 */
#include "toolkit/fps_display.h"

#include <cmath>
#include <cstdio>

#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/widgets.h"

void FPSDisplay::Start() {
  uguiText = GetComponent<Text>();
  timeleft = updateInterval;
}

void FPSDisplay::Update() {
  const float dt = Time::deltaTime();
  timeleft -= dt;
  // Multiplying by the time scale undoes it: at half speed and 60 frames a second dt is 1/120, and
  // 0.5 x 120 is 60 again.
  if (dt > 0) accum += Time::timeScale() / dt;
  ++frames;
  if (timeleft > 0) return;
  currentFPS = frames > 0 ? accum / static_cast<float>(frames) : 0;
  average += (std::fabs(currentFPS) - average) * 0.1f;
  // The step never passes currentFPS. From zero at 60, average becomes 6 and the median moves by
  // 0.3.
  const float step = std::min(average * medianLearnrate, std::fabs(currentFPS - median));
  median += currentFPS > median ? step : -step;
  if (Text* label = uguiText.get()) {
    const float shown = showMedian ? median : currentFPS;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f FPS (%.1f ms)", shown, shown != 0 ? 1000.0f / shown : 0.0f);
    label->text = buf;
  }
  accum = 0;
  frames = 0;
  timeleft = updateInterval;
}

void FPSHandler::Awake() { Application::SetTargetFrameRate(fps); }
