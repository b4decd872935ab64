#pragma once

#include <string>

namespace np {
class Engine;
}

namespace App {

class ScreenReader;

// The built-in player's manners with sponsored breaks and the decoration offer. It sits
// through a break to its end, like a player who wants the reward; it takes the decoration for
// customers with an odd number and declines it for the others (so a run shows both, the same
// every time); and when a customer asks for a colour that is still locked, it presses that
// bottle's lock once and watches the break that unlocks it.
class BreakAndDecorationPlayer {
public:
    BreakAndDecorationPlayer(np::Engine& engine, const ScreenReader& screen) : engine_(engine), screen_(screen) {}

    struct Turn {
        enum class Kind { Nothing, Wait, Press } kind = Kind::Nothing;
        std::string button;  // for Press
    };
    // What to do this frame: nothing of its own, wait (a break or the offer is on screen), or
    // press a button.
    Turn Look();
    // The press of the last Turn went through.
    void Pressed(const std::string& button);

    static bool TakesDecorationFor(int customerNo) { return customerNo % 2 == 1; }

private:
    int CurrentCustomer() const;

    np::Engine& engine_;
    const ScreenReader& screen_;
    int lockedColourAskedFor_ = -1;  // the customer whose locked colour was pressed
    int decorationAnsweredFor_ = -1;
};

}  // namespace App
