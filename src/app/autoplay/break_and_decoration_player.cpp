/*
 * Decides each frame whether a sponsored break, the decoration offer or a locked colour takes the
 * player's turn. Look only reads the screen and the game and hands back a Turn; the caller does
 * the press and reports it through Pressed, which notes the customer's number. Until that report
 * Look returns the same press again, so one held up by a finger still down is simply retried.
 */
#include "app/autoplay/break_and_decoration_player.h"

#include "app/autoplay/screen_reader.h"
#include "game_flow/game_manager/game_manager.h"
#include "nail_model/nail_colors_data.h"
#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace App {

namespace {
constexpr const char* kBreak = "SponsoredBreak";
constexpr const char* kGet = "DecorationGetButton";
constexpr const char* kLose = "DecorationLoseButton";
constexpr const char* kOffer = "DecorationPanel.Banner";
}  // namespace

// Gives 0 without a game manager, which differs from the -1 both fields start with, so nothing
// counts as answered at the start.
int BreakAndDecorationPlayer::CurrentCustomer() const {
    auto* gm = GameLoop::GameManager::InstanceIfAny();
    return gm ? gm->currentCustomerNo : 0;
}

BreakAndDecorationPlayer::Turn BreakAndDecorationPlayer::Look() {
    using Kind = Turn::Kind;
    // The break runs on its own clock; the game waits, and so does the player.
    if (screen_.Shows(kBreak)) return {Kind::Wait, {}};

    const int customer = CurrentCustomer();
    const bool offered = screen_.Shows(kOffer) || screen_.Shows(kGet) || screen_.Shows(kLose);
    if (offered) {
        // The offer can stay on show after its button was pressed; waiting here keeps it from
        // being answered twice.
        if (decorationAnsweredFor_ == customer) return {Kind::Wait, {}};
        const char* answer = TakesDecorationFor(customer) ? kGet : kLose;
        // The buttons come after 1 s and 3 s.
        if (screen_.Shows(answer)) return {Kind::Press, answer};
        return {Kind::Wait, {}};
    }

    // A requested colour that is still locked: its bottle's lock opens the break.
    if (lockedColourAskedFor_ != customer) {
        auto* gm = GameLoop::GameManager::InstanceIfAny();
        const NailArt::NailColorsData* wanted = gm ? gm->nailPolishPreviewColor : nullptr;
        if (wanted && !wanted->IsUnlocked()) {
            const std::string bottle = "ColorButton." + Enums::EnumName(wanted->colorId);
            np::UiSystem* ui = np::UiSystem::Find(engine_);
            np::RectTransform* rect = ui ? ui->FindElement(bottle) : nullptr;
            np::Transform* lock = rect ? rect->gameObject().transform().Find("Lock") : nullptr;
            // With no lock on show the customer is not marked, so the bottle is looked for again
            // next frame.
            if (lock && lock->gameObject().activeInHierarchy()) return {Kind::Press, bottle};
        }
    }
    return {};
}

void BreakAndDecorationPlayer::Pressed(const std::string& button) {
    const int customer = CurrentCustomer();
    if (button == kGet || button == kLose) {
        decorationAnsweredFor_ = customer;
    } else {
        // Look names just three kinds of button, so what is not an answer to the offer is a
        // bottle.
        lockedColourAskedFor_ = customer;
    }
}

}  // namespace App
