#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace np {

// The picture a window shows from its first moment until the parlour is ready: the parlour's
// warm background, a fingertip with a freshly painted nail, and a rounded bar filling with
// the loading work done. Everything is flat colour from one tiny program, so it can be drawn
// before anything else is compiled, and costs well under a millisecond a frame.
class LoadingScreen {
public:
    // Needs the GL context of an np::Window current on this thread; null with one line in
    // *error when its program does not build.
    static std::unique_ptr<LoadingScreen> Create(std::string* error);
    ~LoadingScreen();
    LoadingScreen(const LoadingScreen&) = delete;
    LoadingScreen& operator=(const LoadingScreen&) = delete;

    // Draws the picture into the window's back buffer of `screenPixels`, the bar `progress`
    // (0..1) full.
    void Draw(glm::ivec2 screenPixels, float progress);

private:
    struct Impl;
    explicit LoadingScreen(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace np
