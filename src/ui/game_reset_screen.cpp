/*
 * Builds the start-again notice as one tree of interface elements: a canvas, a full-screen
 * backdrop, and a card holding a title and a message. There is no button or handler here, so the
 * notice stays up until other code hides it or the game closes.
 */
#include "ui/game_reset_screen.h"

#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/fit_reference_frame.h"
#include "ui/hud_look.h"
#include "ui/hud_widgets.h"

namespace UI {

namespace {
// Over everything else of the start-up.
constexpr int kResetSortingOrder = 100;
}  // namespace

// The caller gets the root object and has to activate it for anything to appear.
np::GameObject& BuildGameResetScreen(np::Engine& engine) {
    using namespace HudWidgets;
    namespace Look = HudLook;
    np::GameObject& object = engine.CreateObject("GameResetUi");
    // Switched off before any component or child is added, so nothing shows while the tree is half
    // built.
    object.SetActive(false);
    object.AddComponent<np::Canvas>()->sortingOrder = kResetSortingOrder;
    object.AddComponent<FitReferenceFrame>();

    np::RectTransform& backdrop = Element(object.transform(), "Backdrop");
    backdrop.Stretch(0.0f);
    AddImage(backdrop, nullptr, Look::kBlush, true);  // takes every touch: nothing behind it is live

    np::Image& card = ShadowedPanel(backdrop.transform(), "Card", {460.0f, 420.0f}, 36.0f, Look::kCream, 24.0f,
                                    {0.0f, -10.0f});
    // ShadowedPanel returns the face, not the outer element; the texts hang under it and so draw
    // over the card.
    np::RectTransform& face = *card.gameObject().GetComponent<np::RectTransform>();
    np::RectTransform& title = Element(face.transform(), "Title", {400.0f, 60.0f});
    title.SetAnchoredPosition({0.0f, 140.0f});
    Label(title, "Title.Text", "A fresh start", 40.0f, Look::kRoseDeep);

    np::RectTransform& body = Element(face.transform(), "Message", {400.0f, 220.0f});
    // Offsets are from the card's centre: the title spans y 110 to 170 and the message -150 to 70,
    // both inside the card's -210 to 210.
    body.SetAnchoredPosition({0.0f, -40.0f});
    np::Text& message = Label(body, "Message.Text",
                              "This saved game was made by an older version of Nail Parlour and could not be kept. "
                              "Your parlour starts again with the first customer.\n\nClose the game and start it again "
                              "to play.",
                              26.0f, Look::kPlum, false);
    message.wrap = true;
    return object;
}

}  // namespace UI
