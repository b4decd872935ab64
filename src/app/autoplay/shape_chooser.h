#pragma once

#include <optional>
#include <string>

namespace np {
class Engine;
}

namespace App {

// How the built-in player answers the shape list: it reads the customer's wish above the list
// and, once the list has settled, presses that shape's button. A locked wish gets its padlock
// pressed (the sponsored break unlocks and chooses it); if no break comes, the player settles
// for the first open shape instead, as a person who cannot unlock it would.
class ShapeChooser {
public:
    explicit ShapeChooser(np::Engine& engine) : engine_(engine) {}

    // The button to press now (an interface element's name), or none: no list on show, or it
    // is still sliding in. `now` is game time.
    std::optional<std::string> ButtonToPress(double now);
    // The press went out (the list answers by closing).
    void Pressed(const std::string& button, double now);

    // What the list shows: the wish and whether that shape carries a padlock.
    std::string RequestedShape() const;
    bool IsLocked(const std::string& shape) const;
    bool ListShows() const;

    // How long the list shows before the player presses, and how long a break may take to come.
    static constexpr double kReadingTime = 0.8;
    static constexpr double kBreakPatience = 3.0;

private:
    std::string FirstOpenShape() const;

    np::Engine& engine_;
    std::optional<double> listSince_;
    std::optional<double> lockPressedAt_;
};

}  // namespace App
