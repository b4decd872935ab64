#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/autoplay/scribble_path.h"

namespace np {
class Camera;
class Engine;
class GameObject;
}  // namespace np

namespace App {

// What the built-in player sees of the game, read from the scene the way a person reads the
// screen: the buttons on show, the tool in hand and where the nails lie. It never changes
// anything.
class ScreenReader {
public:
    explicit ScreenReader(np::Engine& engine) : engine_(engine) {}

    struct ToolInView {
        np::GameObject* tool = nullptr;
        glm::vec3 tip{0.0f};  // the working point (its "PaintTip" if it has one), world
    };

    // The tool the finger can drive now: interactable (it has finished flying in) and active.
    std::optional<ToolInView> Tool() const;
    // The customer's nails on the table, as extents in world x and z; empty when none show.
    std::vector<TableRect> Nails() const;
    // Whether a button with that name is on the screen (shown, not hidden or covered away).
    bool Shows(const std::string& element) const;
    // The colour a player reading the palette takes first: the top-left bottle on show without
    // a padlock (the recommended one comes first when there is one). The button's name, or
    // empty when no open colour shows.
    std::string FirstColourOffered() const;
    // Whether that screen point (pixels, origin bottom left) lies on the interface.
    bool OnInterface(glm::vec2 pixels) const;

    np::Camera* camera() const;
    glm::vec2 screenSize() const;
    // A world point's place on the screen in pixels (origin bottom left).
    std::optional<glm::vec2> ToScreen(const glm::vec3& world) const;
    // Where the ray through a screen point meets the horizontal plane at height y.
    std::optional<glm::vec3> OnPlane(glm::vec2 pixels, float y) const;

private:
    np::Engine& engine_;
};

}  // namespace App
