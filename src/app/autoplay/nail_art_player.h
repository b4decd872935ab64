#pragma once

#include <string>

namespace np {
class Engine;
}

namespace App {

// What the built-in player does for a nail-art customer, as a person reading the order would:
// paints the base coat in the design's base colour, waits while each stencil flies in and
// settles, picks the stencil's colour from the palette before painting through it, and keeps
// the brush in hand when Done confirms a stencil (the next one is painted with the same brush).
// It only reads the game; the auto player does the pressing.
class NailArtPlayer {
public:
    explicit NailArtPlayer(np::Engine& engine) : engine_(engine) {}

    // A nail-art customer's treatment is under way.
    bool Active() const;
    // The palette button ("ColorButton.<ColorID>") to press now: the colour the design wants at
    // this step when the brush in hand paints another one (or none is in hand yet); empty when
    // nothing needs choosing.
    std::string ColourToPick() const;
    // The colour wanted at this step, whether or not it is already on the brush; empty outside
    // a nail-art treatment.
    std::string WantedColourButton() const;
    // Done now confirms a stencil: the brush stays for the next one.
    bool DoneKeepsTheBrush() const;
    // A stencil is on its way (or the last one peels off): nothing to paint yet.
    bool WaitingForStencil() const;

private:
    np::Engine& engine_;
};

}  // namespace App
