/*
 * Lays out the shape list and connects its parts, but fills in no shape. BuildShapeList makes the
 * tray once and stores pointers to its parts in the panel, together with a template that builds
 * one button through BuildShapeButton. Pictures and names start out empty: those of a button are
 * set by NailShapeUiButton::InitNailShape, and those of the wish are left to the holder of the
 * panel's pointers.
 */
#include "ui/shape_list_hud.h"

#include <string>

#include "platform/scene/game_object.h"
#include "platform/scene/object_template.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprites.h"
#include "ui/button_press_pop.h"
#include "ui/game_play_ui_panel.h"
#include "ui/hud_look.h"
#include "ui/hud_pictures.h"
#include "ui/hud_widgets.h"
#include "ui/nail_shape_pictures.h"
#include "ui/nail_shape_ui_button.h"

namespace UI {

namespace {

using namespace HudWidgets;
namespace Look = HudLook;

constexpr glm::vec2 kShapeCell{108.0f, 158.0f};
constexpr glm::vec2 kShapePicture{60.0f, 90.0f};
constexpr glm::vec2 kTraySize{500.0f, 292.0f};

void BuildShapeButton(np::GameObject& root) {
    auto* rect = root.AddComponent<np::RectTransform>();
    rect->SetSizeDelta(kShapeCell);
    // The whole card takes the touch.
    AddImage(*rect, nullptr, np::Color::Clear(), true);
    auto* shape = root.AddComponent<NailShapeUiButton>();

    // The glow is 130 by 180 and the card in front of it 100 by 150, so 15 units of it show on
    // every side.
    np::RectTransform& glow = Element(root.transform(), "Glow", kShapeCell + glm::vec2(22.0f));
    np::Image& glowImage = AddImage(glow, np::UiSprites::SoftShadow(30.0f, 16.0f), Look::Rgb(255, 214, 110, 0.95f));
    glowImage.sliced = true;
    glow.gameObject().SetActive(false);
    shape->glow = &glow.gameObject();

    np::RectTransform& card = Element(root.transform(), "Card", kShapeCell - glm::vec2(8.0f));
    SoftShadow(card, 22.0f, 8.0f, {0.0f, -3.0f}, Look::kShadow);
    np::Image& face = AddRounded(card, 22.0f, Look::kWhite);
    RoundedLayer(card, "Well", 17.0f, Look::kCreamShade, 6.0f, {0.0f, 14.0f});

    np::RectTransform& picture = Element(card.transform(), "Picture", kShapePicture);
    // Raised by 16, the picture spans y from -29 to 61 on the card. The name row below spans -71
    // to -41, which leaves 12 units between them.
    picture.SetAnchoredPosition({0.0f, 16.0f});
    shape->nailShapeImage = &AddImage(picture, nullptr, np::Color::White());

    np::RectTransform& nameRow = Element(card.transform(), "Name", {kShapeCell.x - 12.0f, 30.0f});
    nameRow.SetAnchoredPosition({0.0f, -56.0f});
    np::Text& label = Label(nameRow, "NameText", "", 21.0f, Look::kPlum);
    label.bestFit = true;
    shape->nailShapeName = &label;

    auto* button = root.AddComponent<np::Button>();
    // The pressed and disabled tints go to the white face, since the image on the root is fully
    // clear.
    button->targetGraphic = &face;
    button->pressedColor = {0.88f, 0.88f, 0.88f, 1.0f};
    button->disabledColor = {0.92f, 0.9f, 0.91f, 1.0f};
    shape->mainButton = button;
    root.AddComponent<ButtonPressPop>();

    // The lock: a veil over the card and a gold padlock; pressing it asks for a sponsored break.
    np::RectTransform& lock = Element(root.transform(), "Lock");
    lock.Stretch(0.0f);
    // The clear image fills the whole cell and takes touches, so a press anywhere on a locked card
    // reaches the padlock's button and not only a press on the badge.
    AddImage(lock, nullptr, np::Color::Clear(), true);
    np::RectTransform& veil = Element(lock.transform(), "Veil", kShapeCell - glm::vec2(8.0f));
    AddRounded(veil, 22.0f, Look::kLockVeil);
    np::RectTransform& badge = Element(lock.transform(), "Badge", {40.0f, 40.0f});
    // The badge reaches 48 to the right and 70 up from the centre, just inside the veil's half
    // size of 50 by 75.
    badge.SetAnchoredPosition({28.0f, 50.0f});
    SoftShadow(badge, 20.0f, 5.0f, {0.0f, -2.0f}, Look::kShadow);
    np::RectTransform& badgeFace = Element(badge.transform(), "BadgeFace", {40.0f, 40.0f});
    AddImage(badgeFace, np::UiSprites::Circle(40.0f), Look::kCream);
    np::RectTransform& padlock = Element(badge.transform(), "Padlock", {30.0f, 30.0f});
    AddImage(padlock, HudPictures::Lock(), np::Color::White());
    auto* lockButton = lock.gameObject().AddComponent<np::Button>();
    // No graphic is given, so this button has nothing to tint.
    lockButton->targetGraphic = nullptr;
    shape->lockGroup = &lock.gameObject();
}

const np::ObjectTemplate& ShapeButtonTemplate() {
    // Static because the panel keeps the template's address: it has to outlive BuildShapeList, and
    // every list can share it.
    static const np::ObjectTemplate tmpl{"ShapeButton", BuildShapeButton};
    return tmpl;
}

// Both anchors sit on one point, so the rectangle keeps its own size when the parent changes.
// `position` is the offset from that point to the pivot: with anchor and pivot at the top centre,
// y = -10 puts the top edge 10 units below the parent's top.
np::RectTransform& Pin(np::RectTransform& rect, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position) {
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition(position);
    return rect;
}

}  // namespace

void BuildShapeList(np::RectTransform& hud, GamePlayUiPanel& panel) {
    np::RectTransform& tray = Element(hud.transform(), "NailShapeList", kTraySize);
    // Reads shapeListShownY from the panel, so a changed value has to be set before this call.
    Pin(tray, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, panel.shapeListShownY});
    tray.gameObject().AddComponent<np::CanvasGroup>();
    SoftShadow(tray, 34.0f, 18.0f, {0.0f, -4.0f}, Look::kShadow);
    np::RectTransform& back = Element(tray.transform(), "NailShapeList.Back");
    back.Stretch(0.0f);
    AddRounded(back, 34.0f, Look::kCream, true);
    // The well the buttons stand in, under the wish.
    np::RectTransform& well = Element(back.transform(), "NailShapeList.Tray", {kTraySize.x - 14.0f, kShapeCell.y + 40.0f});
    // The well fills y from 7 to 205 of the tray's 292 units, and the wish above it fills 228 to
    // 282, so 23 units stay free between them.
    Pin(well, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 7.0f});
    AddRounded(well, 27.0f, Look::kCreamShade);

    // The customer's wish: "She wants" and the shape, picture and name, on a rose ribbon.
    np::RectTransform& wish = Element(back.transform(), "ShapeOrder", {300.0f, 54.0f});
    Pin(wish, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -10.0f});
    AddRounded(wish, 27.0f, Look::kRose);
    np::RectTransform& wants = Element(wish.transform(), "ShapeOrder.Wants", {130.0f, 54.0f});
    wants.SetAnchoredPosition({-78.0f, 0.0f});
    Label(wants, "ShapeOrder.WantsText", "She wants", 22.0f, Look::kWhite);
    // Half of the picture size is 32 by 48, which keeps the proportions and fits the ribbon's
    // height of 54.
    np::RectTransform& wishPicture = Element(wish.transform(), "ShapeOrder.Picture",
                                             NailShapePictures::kPictureSize * 0.5f);
    wishPicture.SetAnchoredPosition({8.0f, 2.0f});
    panel.shapeOrderImage = &AddImage(wishPicture, nullptr, np::Color::White());
    np::RectTransform& wishName = Element(wish.transform(), "ShapeOrder.Name", {110.0f, 54.0f});
    wishName.SetAnchoredPosition({88.0f, 0.0f});
    np::Text& title = Label(wishName, "ShapeOrder.Title", "", 26.0f, Look::kWhite);
    title.bestFit = true;
    panel.shapeOrderTitle = &title;

    np::RectTransform& container = Element(back.transform(), "ShapeContainer", {kTraySize.x - 28.0f, kShapeCell.y});
    // Puts the row in the middle of the well: the tray's centre is at 146, and 146 - 40 = 106,
    // which is also 7 + 198 / 2.
    container.SetAnchoredPosition({0.0f, -40.0f});
    panel.nailShapesSpawnTranform = &container;
    panel.nailShapesUiButton = &ShapeButtonTemplate();
    // The step from one button to the next includes the cell itself and leaves a gap of 8. Four
    // buttons take 3 * 116 + 108 = 456 of the container's 472 units; a fifth would not fit.
    panel.shapeButtonSpacing = kShapeCell.x + 8.0f;
    panel.nailShapeSelctionUi = &tray.gameObject();
    // The tray is hidden only after the panel has all its parts.
    tray.gameObject().SetActive(false);
}

}  // namespace UI
