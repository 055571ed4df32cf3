// Who calls for the frames. On a desktop and headless the program loops here until the game ends.
// In the browser nothing may loop: the page's animation frame calls for each frame, this returns
// at once, and the program's main returns while the page plays on.
#pragma once

#include <functional>
#include <optional>

// frame() runs one frame and returns how long the caller may idle before the next one (a desktop
// sleeps that long; the browser's animation frame paces itself), or nothing once the game has
// ended. Then finished() runs, once.
void RunFrameLoop(std::function<std::optional<double>()> frame, std::function<void()> finished);
