#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "app/autoplay/break_and_decoration_player.h"
#include "app/autoplay/nail_art_player.h"
#include "app/autoplay/scribble_path.h"
#include "app/autoplay/screen_reader.h"
#include "app/autoplay/shape_chooser.h"
#include "app/script_player.h"
#include "platform/scene/ref.h"

namespace np {
class Engine;
class GameObject;
class PointerInput;
}  // namespace np

namespace App {

// The built-in player of --autoplay N. Once per frame, before the game's update, it looks at
// the screen and does what a player would: presses Play, works the tool in hand over every
// nail with the finger until the treatment is over, presses the done button when it shows,
// and Continue at the end of the visit. It acts only through the primary pointer and the
// buttons' own presses, so it plays the same game a person does. After the N-th customer it
// waits for the next one to be called in (so her number is stored) and finishes.
class AutoPlayer {
public:
    AutoPlayer(np::Engine& engine, np::PointerInput& pointer, int customers);

    StepResult Step();

    int customersServed() const { return served_; }
    int customersWanted() const { return wanted_; }
    // Game seconds from the first step to the last.
    double gameSecondsPlayed() const { return lastStepAt_ - startedAt_; }

    // Longest the player waits, in game seconds, with nothing on the screen it can act on.
    static constexpr double kPatience = 120.0;
    // How fast the finger moves the tool over the nails, world units per second.
    static constexpr float kStrokeSpeed = 7.0f;

private:
    enum class Hand { Free, Settling, Stroking };

    enum class Press { Done, NotYet, Failed };
    // Lifts the finger first if it is down: a button takes a fresh press.
    Press PressButton(const char* name, std::string* why);
    void WorkTool(const ScreenReader::ToolInView& tool, float dt);
    void Lift();
    void PutFingerAt(glm::vec2 pixels);
    StepResult Stuck(const std::string& what) const;

    np::Engine& engine_;
    np::PointerInput& pointer_;
    ScreenReader screen_;
    ShapeChooser shapes_;
    NailArtPlayer nailArt_;
    BreakAndDecorationPlayer breaks_{engine_, screen_};
    int wanted_;
    int served_ = 0;

    Hand hand_ = Hand::Free;
    np::Ref<np::GameObject> toolInHand_;  // none once it is destroyed, so a new tool is never taken for it
    bool choseColourThisTool_ = false;
    std::optional<double> paletteWaitingSince_;  // game time the palette began waiting, no tool in hand
    np::Ref<np::GameObject> finishedTool_;  // the tool whose treatment Done has ended  // a colour was picked while waiting for the next tool
    int settleFrames_ = 0;
    float tipHeight_ = 0.0f;
    glm::vec3 fingerToTip_{0.0f};  // finger's point on the tip's plane minus the tip, at settling
    std::optional<PathWalker> walk_;
    glm::vec2 finger_{0.0f};

    bool started_ = false;
    double startedAt_ = 0.0;
    double lastStepAt_ = 0.0;
    double lastProgressAt_ = 0.0;
    double lastContinueAt_ = -1.0;
    std::string lastAction_ = "nothing yet";
};

// One line for the end of an autoplay run: customers served, game time against wall time.
std::string AutoplaySummary(const AutoPlayer& player, double wallSeconds);

}  // namespace App
