#include "app/autoplay/auto_player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/exit_status.h"
#include "platform/engine.h"
#include "platform/input/pointer_input.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_system.h"

namespace App {

namespace {
// After the last Continue, the next customer is called in a few seconds later; her number is
// stored then. If her Play button never shows, stop waiting after this long.
constexpr double kWaitForNextCustomer = 8.0;
// Frames the finger rests on the screen before a pass, so that the tool has caught up.
constexpr int kSettleFrames = 10;
// How long the palette shows with no tool coming before the player picks a colour.
constexpr double kColourChoiceWait = 2.0;

StepResult Finished() {
    StepResult r;
    r.state = StepResult::State::Finished;
    return r;
}
}  // namespace

AutoPlayer::AutoPlayer(np::Engine& engine, np::PointerInput& pointer, int customers)
    : engine_(engine), pointer_(pointer), screen_(engine), shapes_(engine), nailArt_(engine), wanted_(customers) {}

StepResult AutoPlayer::Step() {
    const double now = engine_.time().time;
    if (!started_) {
        started_ = true;
        startedAt_ = lastProgressAt_ = now;
    }
    lastStepAt_ = now;
    np::UiSystem* ui = np::UiSystem::Find(engine_);
    if (!ui) return Stuck("the game has no interface to press");
    if (ui->clickPending()) return {};  // a press is still on its way

    if (served_ >= wanted_) {
        if (screen_.Shows("PlayButton") || now - lastContinueAt_ > kWaitForNextCustomer) {
            return Finished();
        }
        return {};
    }

    std::string why;
    // Sponsored breaks and the decoration offer come before everything else on the screen.
    if (const BreakAndDecorationPlayer::Turn turn = breaks_.Look(); turn.kind != BreakAndDecorationPlayer::Turn::Kind::Nothing) {
        if (turn.kind == BreakAndDecorationPlayer::Turn::Kind::Wait) {
            Lift();
            return now - lastProgressAt_ > kPatience ? Stuck("a sponsored break or the decoration offer never ended")
                                                     : StepResult{};
        }
        const Press press = PressButton(turn.button.c_str(), &why);
        if (press == Press::Failed) return Stuck(why);
        if (press == Press::Done) breaks_.Pressed(turn.button);
        return {};
    }
    for (const char* button : {"ContinueButton", "DoneButton", "PlayButton"}) {
        if (!screen_.Shows(button)) continue;
        const Press press = PressButton(button, &why);
        if (press == Press::Failed) return Stuck(why);
        if (press == Press::Done && std::string(button) == "ContinueButton") {
            ++served_;
            lastContinueAt_ = now;
        }
        // Done ends this tool's treatment: leave it be while it flies away (a confirmed stencil
        // leaves the brush in hand for the next one).
        if (press == Press::Done && std::string(button) == "DoneButton" && !nailArt_.DoneKeepsTheBrush())
            finishedTool_ = toolInHand_;
        return {};
    }
    // A shape list on show: choose the shape the customer asks for.
    if (const auto shape = shapes_.ButtonToPress(now)) {
        const Press press = PressButton(shape->c_str(), &why);
        if (press == Press::Done) shapes_.Pressed(*shape, now);
        if (now - lastProgressAt_ > kPatience) return Stuck(why.empty() ? "the shape list never took a press" : why);
        return {};
    }
    if (nailArt_.WaitingForStencil()) {
        Lift();
        return now - lastProgressAt_ > kPatience ? Stuck("no stencil settled on the nails") : StepResult{};
    }
    if (const std::string colour = nailArt_.ColourToPick(); !colour.empty() && screen_.Shows(colour)) {
        // A palette still sliding in does not take the press yet: look again next frame.
        if (PressButton(colour.c_str(), &why) != Press::Done && now - lastProgressAt_ > kPatience) return Stuck(why);
        return {};
    }
    if (const auto tool = screen_.Tool(); tool && tool->tool != finishedTool_.get() && !screen_.Nails().empty()) {
        paletteWaitingSince_.reset();
        const float dt = static_cast<float>(engine_.time().deltaTime > 0.0 ? engine_.time().deltaTime : 1.0 / 60.0);
        WorkTool(*tool, dt);
        // Working a tool counts as progress only while the treatment goes on; a treatment that
        // never ends trips the patience below all the same, measured from the tool's arrival.
        return now - lastProgressAt_ > kPatience ? Stuck("worked \"" + tool->tool->name() + "\" without an end")
                                                 : StepResult{};
    }
    // No tool for a while but a palette: the treatment waits for a colour to be chosen. (A
    // tool that is on its way arrives within a second; waiting also lets the palette settle.)
    const std::string wanted = nailArt_.WantedColourButton();
    const std::string colour = !wanted.empty() && screen_.Shows(wanted) ? wanted : screen_.FirstColourOffered();
    if (colour.empty() || choseColourThisTool_) {
        paletteWaitingSince_.reset();
    } else if (!paletteWaitingSince_) {
        paletteWaitingSince_ = now;
    }
    if (paletteWaitingSince_ && now - *paletteWaitingSince_ >= kColourChoiceWait) {
        // A palette still sliding in does not take the press yet: look again next frame (the
        // patience below ends a palette that never settles).
        if (PressButton(colour.c_str(), &why) == Press::Done) choseColourThisTool_ = true;
        if (now - lastProgressAt_ > kPatience) return Stuck(why.empty() ? "the palette never took a press" : why);
        return {};
    }
    Lift();
    if (now - lastProgressAt_ > kPatience) return Stuck("nothing to press and no tool in hand");
    return {};
}

AutoPlayer::Press AutoPlayer::PressButton(const char* name, std::string* why) {
    if (hand_ != Hand::Free || pointer_.GetMouseButton()) {
        Lift();
        return Press::NotYet;  // the release reaches the game next frame
    }
    np::UiSystem* ui = np::UiSystem::Find(engine_);
    if (!ui->QueueClick(name, why)) return Press::Failed;
    lastProgressAt_ = engine_.time().time;
    lastAction_ = std::string("pressed ") + name;
    return Press::Done;
}

void AutoPlayer::WorkTool(const ScreenReader::ToolInView& tool, float dt) {
    if (tool.tool != toolInHand_.get()) {
        // A new tool has flown in: the treatment changed.
        Lift();
        toolInHand_ = np::Ref<np::GameObject>(tool.tool);
        choseColourThisTool_ = false;
        lastProgressAt_ = engine_.time().time;
        lastAction_ = "took \"" + tool.tool->name() + "\"";
    }
    if (hand_ == Hand::Free) {
        // Put the finger down on the tool itself, or mid-screen if the tool sits under a button.
        auto at = screen_.ToScreen(tool.tip);
        if (!at || screen_.OnInterface(*at)) at = screen_.screenSize() * 0.5f;
        PutFingerAt(*at);
        pointer_.ReportPressed(true);
        hand_ = Hand::Settling;
        settleFrames_ = kSettleFrames;
        return;
    }
    if (hand_ == Hand::Settling) {
        if (--settleFrames_ > 0) return;
        // How the tool's working point sits against the finger: the drag keeps this offset.
        tipHeight_ = tool.tip.y;
        const auto fingerOnPlane = screen_.OnPlane(finger_, tipHeight_);
        if (!fingerOnPlane) return;
        fingerToTip_ = *fingerOnPlane - tool.tip;
        std::vector<TableRect> nails = screen_.Nails();
        // Strokes a fifth of a nail apart: the pad and the brush are wider than that.
        float narrow = 0.0f;
        for (const TableRect& n : nails) narrow += std::min(n.max.x - n.min.x, n.max.y - n.min.y);
        const float spacing = nails.empty() ? 0.0f : narrow / static_cast<float>(nails.size()) / 5.0f;
        // Start at the nail nearest the tool, then go round the hand in order.
        std::vector<glm::vec2> path = ScribbleOver(nails, spacing);
        path.insert(path.begin(), glm::vec2(tool.tip.x, tool.tip.z));
        walk_.emplace(std::move(path));
        hand_ = Hand::Stroking;
        return;
    }
    // Stroking: move the finger so that the working point follows the path.
    const glm::vec2 goal = walk_->Advance(kStrokeSpeed * dt);
    const glm::vec3 fingerWorld = glm::vec3(goal.x, tipHeight_, goal.y) + fingerToTip_;
    if (const auto at = screen_.ToScreen(fingerWorld)) PutFingerAt(*at);
    if (walk_->done()) {
        // One pass over every nail; look again (the tool may have turned, the view zoomed).
        hand_ = Hand::Settling;
        settleFrames_ = kSettleFrames;
    }
}

void AutoPlayer::Lift() {
    if (hand_ != Hand::Free || pointer_.GetMouseButton()) pointer_.ReportPressed(false);
    hand_ = Hand::Free;
    walk_.reset();
}

void AutoPlayer::PutFingerAt(glm::vec2 pixels) {
    // A finger stays on the glass.
    const glm::vec2 size = screen_.screenSize();
    finger_ = glm::clamp(pixels, glm::vec2(1.0f), size - glm::vec2(1.0f));
    pointer_.ReportPosition(finger_);
}

StepResult AutoPlayer::Stuck(const std::string& what) const {
    StepResult r;
    r.state = StepResult::State::Failed;
    r.exitStatus = kExitAutoplayStuck;
    r.message = "autoplay: stuck at customer " + std::to_string(served_ + 1) + " of " + std::to_string(wanted_) +
                " after " + std::to_string(static_cast<int>(engine_.time().time - lastProgressAt_)) +
                " s: " + what + " (last: " + lastAction_ + ")";
    return r;
}

std::string AutoplaySummary(const AutoPlayer& player, double wallSeconds) {
    char line[200];
    const double game = player.gameSecondsPlayed();
    std::snprintf(line, sizeof line, "autoplay: served %d of %d customers: %.1f s of game time in %.2f s wall (%.1fx real time)",
                  player.customersServed(), player.customersWanted(), game, wallSeconds,
                  wallSeconds > 0.0 ? game / wallSeconds : 0.0);
    return line;
}

}  // namespace App
