#pragma once

#include <cstdint>

namespace np {

// The clocks of the game loop. Game time is scaled by `timeScale` (0 pauses play, for
// example while a video runs); unscaled time always advances with the frames.
struct Time {
    double deltaTime = 0.0;          // game seconds of this frame
    double unscaledDeltaTime = 0.0;  // real seconds of this frame
    double time = 0.0;               // game seconds since start
    double unscaledTime = 0.0;       // real seconds since start
    double timeScale = 1.0;
    double fixedDeltaTime = 0.02;    // physics step length
    double fixedTime = 0.0;
    double maximumDeltaTime = 1.0 / 3.0;  // a long stall never simulates more than this
    int64_t frameCount = 0;          // frames completed
    int targetFrameRate = -1;        // -1: as fast as the display allows

    // Advances both clocks by one frame of `realSeconds`.
    void Advance(double realSeconds) {
        if (realSeconds < 0.0) realSeconds = 0.0;
        if (realSeconds > maximumDeltaTime) realSeconds = maximumDeltaTime;
        unscaledDeltaTime = realSeconds;
        unscaledTime += realSeconds;
        deltaTime = realSeconds * (timeScale < 0.0 ? 0.0 : timeScale);
        time += deltaTime;
    }
};

}  // namespace np
