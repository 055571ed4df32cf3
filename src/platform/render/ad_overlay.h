// What the simulated ad networks show, drawn over the game from their state: banner strips and
// medium rectangles where they were placed, and the full-screen ad (interstitial, rewarded video,
// app-open) with its countdown, so that a person sees what the ad service does.
#pragma once

class AdSimulation;
class Painter2D;

namespace AdOverlay {
void Draw(const AdSimulation& ads, Painter2D& p);
}
