/*
 * Paints simulated ads with plain sprites and text, reading the simulation's state anew at each
 * call and keeping none of its own. Draw goes through the placed views first and the full-screen
 * ad last, so the latter covers the former. Within each ad the background comes before the badge
 * and the texts, because later calls paint over earlier ones.
 */
#include "platform/render/ad_overlay.h"

#include <cmath>
#include <string>

#include "platform/ads/ad_simulation.h"
#include "platform/core/input.h"
#include "platform/render/painter2d.h"

namespace {
// A network without an entry here appears under its raw id.
std::string Title(const std::string& network) {
  if (network == "admob") return "AdMob";
  if (network == "applovin") return "AppLovin";
  if (network == "unity") return "Unity Ads";
  return network;
}

void View(const SimView& v, Painter2D& p) {
  const bool mrec = v.format == SimFormat::Mrec;
  const auto [x, y, w, h] = AdSimulation::ScreenRect(v);
  const Affine2 id;
  p.Image(id, {x, y, w, h}, Sprite{"ad_frame"}, Color(0.16f, 0.17f, 0.22f, 0.96f));
  p.Image(id, {x + 8, y + h - 44, 56, 36}, Sprite{"ad_badge"}, Color(0.98f, 0.75f, 0.15f));
  p.Text(id, {x + 8, y + h - 44, 56, 36}, "AD", 24, TextAnchor::MiddleCenter, Color(0.1f, 0.1f, 0.1f));
  const std::string what = mrec ? "medium rectangle" : "banner";
  // The text starts at x + 70, clear of the badge that ends at x + 64, and its width of w - 80
  // leaves 10 units free on the right.
  p.Text(id, {x + 70, y, w - 80, h}, "Test ad: " + Title(v.network) + " " + what, mrec ? 44 : 34,
         TextAnchor::MiddleCenter, Color(0.92f, 0.94f, 1.0f));
}

void FullScreen(const AdSimulation::FullScreenShow& ad, Painter2D& p) {
  const Affine2 id;
  const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  p.Image(id, {0, 0, sw, sh}, Sprite{"solid"}, Color(0.05f, 0.06f, 0.1f, 0.97f));
  const char* format = ad.format == SimFormat::Rewarded  ? "Rewarded video"
                       : ad.format == SimFormat::AppOpen ? "App-open ad"
                                                         : "Interstitial";
  // The card's width follows the screen while its height and vertical place are fixed: a screen
  // 1080 wide gives a card of 900 with 90 on either side.
  p.Image(id, {90, 560, sw - 180, 800}, Sprite{"ad_card"}, Color(0.22f, 0.24f, 0.34f));
  p.Image(id, {140, 1220, 120, 80}, Sprite{"ad_badge"}, Color(0.98f, 0.75f, 0.15f));
  p.Text(id, {140, 1220, 120, 80}, "AD", 48, TextAnchor::MiddleCenter, Color(0.1f, 0.1f, 0.1f));
  p.Text(id, {140, 1060, sw - 280, 120}, format, 80, TextAnchor::MiddleCenter, Color::White());
  p.Text(id, {140, 940, sw - 280, 100}, "Test ad from " + Title(ad.network), 52, TextAnchor::MiddleCenter,
         Color(0.8f, 0.84f, 0.95f));
  // Rounded up, so 4.2 seconds left reads as 5 and 0 appears only once the time is up.
  const int seconds = static_cast<int>(std::ceil(ad.remaining));
  const std::string count = ad.format == SimFormat::Rewarded ? "Reward in " + std::to_string(seconds) + " s"
                                                             : "Closes in " + std::to_string(seconds) + " s";
  p.Text(id, {140, 700, sw - 280, 110}, count, 60, TextAnchor::MiddleCenter, Color(1.0f, 0.85f, 0.35f));
  // The networks close their ads themselves when the time is up: the close button waits greyed.
  p.Image(id, {sw - 180, sh - 180, 120, 120}, Sprite{"icon_close"}, Color(1, 1, 1, 0.45f));
}
}  // namespace

void AdOverlay::Draw(const AdSimulation& ads, Painter2D& p) {
  for (const SimView& v : ads.ViewsOnScreen()) View(v, p);
  if (auto ad = ads.CurrentFullScreen()) FullScreen(*ad, p);
}
