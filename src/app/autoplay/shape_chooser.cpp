/*
 * Decides which button of an on-screen shape list an automatic player presses, reading the wish,
 * the buttons and the padlocks afresh from the interface by element name. ButtonToPress holds back
 * until the list has shown for a while. Pressed has to report each press, because the wait after a
 * padlock is counted from there. The two share a pair of timestamps, which are cleared once the
 * list is gone.
 */
#include "app/autoplay/shape_chooser.h"

#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace App {

namespace {
constexpr const char* kList = "NailShapeList";
constexpr const char* kWish = "ShapeOrder.Title";
constexpr const char* kButtonPrefix = "ShapeButton.";
}  // namespace

bool ShapeChooser::ListShows() const {
    np::UiSystem* ui = np::UiSystem::Find(engine_);
    return ui && ui->FindElement(kList) != nullptr;
}

std::string ShapeChooser::RequestedShape() const {
    np::UiSystem* ui = np::UiSystem::Find(engine_);
    np::RectTransform* wish = ui ? ui->FindElement(kWish) : nullptr;
    const auto* text = wish ? wish->gameObject().GetComponent<np::Text>() : nullptr;
    return text ? text->text : std::string();
}

bool ShapeChooser::IsLocked(const std::string& shape) const {
    np::UiSystem* ui = np::UiSystem::Find(engine_);
    np::RectTransform* button = ui ? ui->FindElement(kButtonPrefix + shape) : nullptr;
    // A shape without a button counts as locked, so it is not taken for one that can be chosen.
    if (!button) return true;
    np::Transform* lock = button->gameObject().transform().Find("Lock");
    return lock && lock->gameObject().activeInHierarchy();
}

std::string ShapeChooser::FirstOpenShape() const {
    np::UiSystem* ui = np::UiSystem::Find(engine_);
    np::RectTransform* container = ui ? ui->FindElement("ShapeContainer") : nullptr;
    if (!container) return {};
    // Reading order: left to right.
    std::string best;
    float bestX = 0.0f;
    for (np::Transform* child : container->gameObject().transform().children()) {
        const std::string& name = child->gameObject().name();
        if (name.rfind(kButtonPrefix, 0) != 0 || !child->gameObject().activeInHierarchy()) continue;
        const std::string shape = name.substr(std::string(kButtonPrefix).size());
        if (IsLocked(shape)) continue;
        const float x = child->position().x;
        // An empty best marks the first candidate, so a button at x = 50 is not lost against the
        // initial bestX of 0.
        if (best.empty() || x < bestX) best = shape, bestX = x;
    }
    return best;
}

std::optional<std::string> ShapeChooser::ButtonToPress(double now) {
    if (!ListShows()) {
        listSince_.reset();
        lockPressedAt_.reset();
        return std::nullopt;
    }
    if (!listSince_) listSince_ = now;
    if (now - *listSince_ < kReadingTime) return std::nullopt;
    const std::string wish = RequestedShape();
    if (!wish.empty() && !IsLocked(wish)) return kButtonPrefix + wish;
    if (!wish.empty() && !lockPressedAt_) return kButtonPrefix + wish;  // its padlock takes the press
    // With the list up at 10.0 and the padlock pressed at 10.8, nothing is pressed until about
    // 13.8; after that the leftmost open shape is.
    if (lockPressedAt_ && now - *lockPressedAt_ < kBreakPatience) return std::nullopt;
    const std::string open = FirstOpenShape();
    if (open.empty()) return std::nullopt;
    return kButtonPrefix + open;
}

void ShapeChooser::Pressed(const std::string& button, double now) {
    // The wish is read again here, so this has to run while the list still shows it.
    const std::string wish = RequestedShape();
    if (!wish.empty() && button == kButtonPrefix + wish && IsLocked(wish)) lockPressedAt_ = now;
}

}  // namespace App
