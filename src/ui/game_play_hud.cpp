/*
 * Builds the level's two canvases in code: the HUD, and above it the play and continue buttons.
 * BuildGamePlayHud makes both, and each smaller builder adds its elements and then stores pointers
 * to them in the component that drives them afterwards. A component therefore has to exist before
 * its parts are built, and its references are complete only when the builder returns. Siblings are
 * drawn in the order they are made, so the order of the calls decides what covers what. Pieces
 * that wait for their moment are switched off as soon as they are built.
 */
#include "ui/game_play_hud.h"

#include <string>

#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object_template.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "ui/brush_loading_slider.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprites.h"
#include "ui/button_press_pop.h"
#include "ui/decoration_panel.h"
#include "ui/fit_reference_frame.h"
#include "ui/game_play_progress_bar.h"
#include "ui/game_play_ui_panel.h"
#include "ui/ghost_finger_hint.h"
#include "ui/order_preview_panel.h"
#include "ui/game_progress_bar_activity.h"
#include "ui/hud_look.h"
#include "ui/hud_pictures.h"
#include "ui/hud_widgets.h"
#include "ui/level_flow_buttons.h"
#include "ui/shape_list_hud.h"
#include "ui/ui_paint_change_button.h"

namespace UI {

namespace {

using namespace HudWidgets;
namespace Look = HudLook;

// Drawing order between the two canvases: the flow buttons sit over the HUD.
constexpr int kHudSortingOrder = 10;
constexpr int kFlowSortingOrder = 20;
constexpr int kProgressIcons = 8;
constexpr float kIconDisc = 58.0f;
constexpr glm::vec2 kPaletteCell{70.0f, 86.0f};
constexpr glm::vec2 kBottleRect{46.0f, 71.0f};

// The fitting component scales the canvas on its own object, so each canvas needs one of its own
// to keep both layouts at the same scale.
np::Canvas& MakeCanvas(np::Engine& engine, const std::string& name, int order) {
    np::GameObject& object = engine.CreateObject(name);
    auto* canvas = object.AddComponent<np::Canvas>();
    canvas->sortingOrder = order;
    object.AddComponent<FitReferenceFrame>();
    return *canvas;
}

// With both anchors at one point the element keeps its size, and the position is the offset from
// that point to the pivot. Anchor and pivot (0.5, 1) with position (0, -18) put the top edge 18
// below the parent's top, centred.
np::RectTransform& Pin(np::RectTransform& rect, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position) {
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition(position);
    return rect;
}

// --- One colour button (the palette's template) ----------------------------------------------

void BuildColorChoice(np::GameObject& root) {
    auto* rect = root.AddComponent<np::RectTransform>();
    rect->SetSizeDelta(kPaletteCell);
    // The whole cell takes the touch; the picture is the bottle.
    AddImage(*rect, nullptr, np::Color::Clear(), true);
    auto* choice = root.AddComponent<UiPaintChangeButton>();

    // Larger than the cell, by 8 at each side and 9 above and below, so the light shows around the
    // bottle. It comes first to lie behind everything else.
    np::RectTransform& glow = Element(root.transform(), "Glow", {86.0f, 104.0f});
    np::Image& glowImage = AddImage(glow, np::UiSprites::SoftShadow(28.0f, 16.0f), Look::Rgb(255, 214, 110, 0.95f));
    // Slicing keeps the soft corners in shape while the middle stretches.
    glowImage.sliced = true;
    glow.gameObject().SetActive(false);
    choice->glowUi = &glow.gameObject();

    // Made before the bottle so that the card lies behind it. The open cap has the same size and
    // offset as the bottle, so the two line up.
    np::RectTransform& selected = Element(root.transform(), "Selected");
    selected.Stretch(0.0f);
    np::RectTransform& card = Element(selected.transform(), "Card", {66.0f, 84.0f});
    card.SetAnchoredPosition({0.0f, 1.0f});
    AddRounded(card, 22.0f, Look::kRose);
    // The white face is inset by 3 and its corners are 3 tighter than the card's (22 to 19), which
    // leaves an even rose border.
    RoundedLayer(card, "CardFace", 19.0f, Look::kWhite, 3.0f);
    np::RectTransform& openCap = Element(selected.transform(), "OpenCap", kBottleRect);
    openCap.SetAnchoredPosition({0.0f, 2.0f});
    AddImage(openCap, HudPictures::BottleCapOpen(), np::Color::White());
    selected.gameObject().SetActive(false);
    choice->selectedUi = &selected.gameObject();

    np::RectTransform& bottle = Element(root.transform(), "Bottle", kBottleRect);
    bottle.SetAnchoredPosition({0.0f, 2.0f});
    np::Image& body = AddImage(bottle, HudPictures::BottleBody(), np::Color::White());
    choice->selectedTipImage = &body;
    np::RectTransform& glass = Element(bottle.transform(), "Glass");
    // Body, glass and cap are separate pictures over one rect, so the choice can colour or hide
    // one of them without touching the others.
    glass.Stretch(0.0f);
    choice->buttonUI = &AddImage(glass, HudPictures::BottleGlass(), np::Color::White());
    np::RectTransform& cap = Element(bottle.transform(), "Cap");
    cap.Stretch(0.0f);
    AddImage(cap, HudPictures::BottleCapClosed(), np::Color::White());
    choice->unselectedUi = &cap.gameObject();

    auto* button = root.AddComponent<np::Button>();
    // The press colour tints only the bottle's body, while ButtonPressPop sits on the root and
    // squeezes the whole cell.
    button->targetGraphic = &body;
    button->pressedColor = {0.86f, 0.86f, 0.86f, 1.0f};
    button->disabledColor = {0.8f, 0.77f, 0.79f, 1.0f};
    choice->mainActionButton = button;
    root.AddComponent<ButtonPressPop>();

    // The lock: a veil over the glass and a gold padlock badge; pressing it asks for a video.
    np::RectTransform& lock = Element(root.transform(), "Lock");
    // Made last and stretched over the whole cell with a clear image that takes touches, so while
    // the lock is shown a press reaches its button and not the colour button below.
    lock.Stretch(0.0f);
    AddImage(lock, nullptr, np::Color::Clear(), true);
    np::RectTransform& veil = Element(lock.transform(), "Veil", kBottleRect);
    veil.SetAnchoredPosition({0.0f, 2.0f});
    // Reusing the body's picture gives the veil the bottle's outline, so the cell around it stays
    // clear.
    AddImage(veil, HudPictures::BottleBody(), Look::kLockVeil);
    np::RectTransform& badge = Element(lock.transform(), "Badge", {30.0f, 30.0f});
    badge.SetAnchoredPosition({17.0f, -25.0f});
    SoftShadow(badge, 15.0f, 5.0f, {0.0f, -2.0f}, Look::kShadow);
    np::RectTransform& badgeFace = Element(badge.transform(), "BadgeFace", {30.0f, 30.0f});
    AddImage(badgeFace, np::UiSprites::Circle(30.0f), Look::kCream);
    np::RectTransform& padlock = Element(badge.transform(), "Padlock", {22.0f, 22.0f});
    AddImage(padlock, HudPictures::Lock(), np::Color::White());
    auto* lockButton = lock.gameObject().AddComponent<np::Button>();
    // The lock has no graphic to tint, so pressing it leaves its look alone.
    lockButton->targetGraphic = nullptr;
    choice->lockedGroupUi = &lock.gameObject();
}

const np::ObjectTemplate& ColorChoiceTemplate() {
    // Static because the panel keeps a pointer to the template and builds colour buttons from it
    // long after this call.
    static const np::ObjectTemplate tmpl{"ColorButton", BuildColorChoice};
    return tmpl;
}

// --- Progress bar ----------------------------------------------------------------------------

GameProgressBarActivity& BuildProgressIcon(np::RectTransform& parent, int index, float spacing) {
    const std::string name = "ProgressIcon." + std::to_string(index);
    np::RectTransform& root = Element(parent.transform(), name, glm::vec2(kIconDisc));
    // The icons all start at the same place; the index only goes into their names, and spreading
    // them out is left to the bar. The lift of 16 makes room for the track: the highlight's lower
    // edge is 37 above the panel's bottom, the track's top 27.
    root.SetAnchoredPosition({0.0f, 16.0f});
    auto* icon = root.gameObject().AddComponent<GameProgressBarActivity>();

    // Three small dots lead to the next icon.
    np::RectTransform& dot = Element(root.transform(), name + ".Dot", {24.0f, 8.0f});
    // Half the spacing puts the group midway between this icon and its right neighbour.
    dot.SetAnchoredPosition({spacing * 0.5f, 0.0f});
    for (int i = 0; i < 3; ++i) {
        np::RectTransform& d = Element(dot.transform(), name + ".Dot." + std::to_string(i), {6.0f, 6.0f});
        // The dots sit at -9, 0 and 9; with their own width of 6 they fill the group's 24 exactly.
        d.SetAnchoredPosition({static_cast<float>(i - 1) * 9.0f, 0.0f});
        AddImage(d, np::UiSprites::Circle(6.0f), Look::kBlush);
    }
    icon->dot = &dot.gameObject();

    // At 76 across, behind the disc of 58, it shows as a rim 9 wide.
    np::RectTransform& highlight = Element(root.transform(), name + ".Highlight", glm::vec2(kIconDisc + 18.0f));
    AddImage(highlight, np::UiSprites::Circle(kIconDisc + 18.0f), Look::kBlush);
    icon->baseBg = &highlight.gameObject();

    SoftShadow(root, kIconDisc * 0.5f, 7.0f, {0.0f, -3.0f}, Look::kShadow);
    np::RectTransform& disc = Element(root.transform(), name + ".Disc", glm::vec2(kIconDisc));
    AddImage(disc, np::UiSprites::Circle(kIconDisc), Look::kWhite);

    // The ring runs from radius 27 to 32 and so covers the disc's edge at 29, leaving no gap
    // between them.
    np::RectTransform& ring = Element(root.transform(), name + ".Ring", glm::vec2(kIconDisc + 6.0f));
    np::Image& ringImage = AddImage(ring, np::UiSprites::Ring(kIconDisc + 6.0f, 5.0f), Look::kRose);
    // The ring fills around the circle from the top and starts empty.
    ringImage.fillMethod = np::FillMethod::Radial360;
    ringImage.fillOrigin = np::FillOrigin::Top;
    ringImage.SetFillAmount(0.0f);
    icon->progress = &ringImage;

    np::RectTransform& picture = Element(root.transform(), name + ".Picture", {40.0f, 40.0f});
    icon->activity = &AddImage(picture, nullptr, np::Color::White());

    np::RectTransform& tick = Element(root.transform(), name + ".Tick", {26.0f, 26.0f});
    // This offset is 29 long, the disc's radius, so the badge is centred on the disc's lower right
    // edge.
    tick.SetAnchoredPosition({21.0f, -20.0f});
    AddImage(tick, HudPictures::TickBadge(), np::Color::White());
    tick.gameObject().SetActive(false);
    icon->tick = &tick.gameObject();
    return *icon;
}

GamePlayProgressBar& BuildProgressBar(np::RectTransform& hud) {
    np::RectTransform& root = Element(hud.transform(), "ProgressBar", {300.0f, 118.0f});
    Pin(root, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -18.0f});
    auto* bar = root.gameObject().AddComponent<GamePlayProgressBar>();

    np::Image& face = ShadowedPanel(root.transform(), "ProgressBar.Panel", {300.0f, 118.0f}, 40.0f, Look::kCream, 16.0f,
                                    {0.0f, -6.0f});
    bar->panel = face.rectTransform().parentRect();

    np::RectTransform& track = Element(face.rectTransform().transform(), "ProgressBar.Track");
    track.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    track.SetPivot({0.5f, 0.0f});
    // The anchors stretch the track with the panel, and the negative width takes 28 off each side:
    // 244 of 300 now, and still the right margins if the panel is resized.
    track.SetSizeDelta({-56.0f, 14.0f});
    track.SetAnchoredPosition({0.0f, 13.0f});
    AddRounded(track, 7.0f, Look::kBlush);
    bar->progressBarParent = track.gameObject().AddComponent<np::CanvasGroup>();
    np::RectTransform& fill = Element(track.transform(), "ProgressBar.Fill");
    // The inset of 2.5 leaves a height of 9, so the corner radius of 4.5 gives fully round ends.
    fill.Stretch(2.5f);
    np::Image& fillImage = AddRounded(fill, 4.5f, Look::kRose);
    fillImage.fillMethod = np::FillMethod::Horizontal;
    fillImage.fillShrinksSlices = true;
    fillImage.SetFillAmount(0.0f);
    bar->progressBar = &fillImage;

    // The icons come after the panel to be drawn over it. They take their spacing from the bar
    // itself, so the dots fall between the icons wherever that value is changed.
    for (int i = 0; i < kProgressIcons; ++i) bar->activities.emplace_back(&BuildProgressIcon(root, i, bar->iconSpacing));
    return *bar;
}

// --- Order card ----------------------------------------------------------------------------

// Left of the progress bar: the requested polish as a bottle in its colour, named below it.
void BuildOrderCard(np::RectTransform& hud, np::GameObject& owner) {
    // The component goes on the owner and not on the card, because the card is switched off below
    // and would take the component with it.
    auto* order = owner.AddComponent<OrderPreviewPanel>();
    np::RectTransform& root = Element(hud.transform(), "OrderPreview", {104.0f, 118.0f});
    // The card reaches 114 from the left edge. On a layout 540 wide the centred progress bar
    // starts at 120, so a wider card would run into it.
    Pin(root, {0.0f, 1.0f}, {0.0f, 1.0f}, {10.0f, -18.0f});
    np::Image& face = ShadowedPanel(root.transform(), "OrderPreview.Panel", {104.0f, 118.0f}, 30.0f, Look::kCream,
                                    14.0f, {0.0f, -6.0f});
    np::RectTransform& bottle = Element(face.rectTransform().transform(), "OrderPreview.Bottle", {44.0f, 60.0f});
    Pin(bottle, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -10.0f});
    order->bottle = &AddImage(bottle, HudPictures::BottleBody(), np::Color::White());
    np::RectTransform& cap = Element(bottle.transform(), "OrderPreview.Cap", {44.0f, 60.0f});
    cap.Stretch(0.0f);
    AddImage(cap, HudPictures::BottleCapClosed(), np::Color::White());
    np::RectTransform& name = Element(face.rectTransform().transform(), "OrderPreview.Name", {100.0f, 34.0f});
    Pin(name, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 8.0f});
    order->colourName = &Label(name, "OrderPreview.NameText", "", 22.0f, Look::kPlum);
    order->panel = &root.gameObject();
    root.gameObject().SetActive(false);
}

// --- Ghost finger --------------------------------------------------------------------------

// A see-through fingertip over the hands that shows the drag; it takes no touches.
void BuildGhostFinger(np::RectTransform& hud, np::GameObject& owner) {
    // On the owner for the same reason as the order card's component: the finger is hidden between
    // hints.
    auto* hint = owner.AddComponent<GhostFingerHint>();
    np::RectTransform& finger = Element(hud.transform(), "GhostFinger", {54.0f, 84.0f});
    finger.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    finger.SetPivot({0.5f, 0.2f});  // the pad of the finger is where it presses
    SoftShadow(finger, 27.0f, 10.0f, {4.0f, -6.0f}, Look::kShadow);
    AddRounded(finger, 27.0f, np::Color{1.0f, 1.0f, 1.0f, 0.72f});
    np::RectTransform& nail = Element(finger.transform(), "GhostFinger.Nail", {30.0f, 30.0f});
    Pin(nail, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -8.0f});
    AddRounded(nail, 13.0f, np::Color{1.0f, 0.86f, 0.9f, 0.8f});
    finger.gameObject().SetActive(false);
    hint->finger = &finger;
}

// --- Palette -------------------------------------------------------------------------------

void BuildPalette(np::RectTransform& hud, GamePlayUiPanel& panel) {
    np::RectTransform& palette = Element(hud.transform(), "NailPolishPalette", {518.0f, 286.0f});
    // The shown height is read from the panel, so the place built here and the one the panel works
    // with cannot drift apart.
    Pin(palette, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, panel.paletteShownY});
    palette.gameObject().AddComponent<np::CanvasGroup>();
    SoftShadow(palette, 34.0f, 18.0f, {0.0f, -4.0f}, Look::kShadow);

    np::RectTransform& back = Element(palette.transform(), "NailPolishPalette.Bar");
    back.Stretch(0.0f);
    np::Image& backImage = AddRounded(back, 34.0f, Look::kCream, true);
    // A second group besides the palette's own: this one fades the bar and the colours in it, the
    // outer one the shadow as well.
    back.gameObject().AddComponent<np::CanvasGroup>();
    panel.nailPolishPaintBar = &backImage;
    // The inset of 7 goes with corners 7 tighter than the bar's (34 to 27), so the edges run
    // parallel.
    RoundedLayer(back, "NailPolishPalette.Tray", 27.0f, Look::kCreamShade, 7.0f);

    // Holds 7 by 3 cells of 70 by 86, so 21 colours fit. A change to the cell size has to be
    // carried over to this size and to the palette around it, which leaves a margin of 14 on each
    // side.
    np::RectTransform& container = Element(back.transform(), "ColorContainer", {490.0f, 258.0f});
    panel.colorSpawnUIParentTransform = &container;
    panel.nailPaintPallet = &palette.gameObject();
    palette.gameObject().SetActive(false);
}

// --- The screens -----------------------------------------------------------------------------

GamePlayUiPanel& BuildHudCanvas(np::Engine& engine, NailArt::ColorStoreData* colors) {
    np::Canvas& canvas = MakeCanvas(engine, "GamePlayUi", kHudSortingOrder);
    // The panel is made before any element because the builders below write their references into
    // it. It sits on the canvas and not on the content, so hiding the content leaves it running.
    auto* panel = canvas.gameObject().AddComponent<GamePlayUiPanel>();
    panel->isChildBasedHierarchy = true;
    panel->colorStoreDatabase = colors;
    panel->colorChoiceUIPrefab = &ColorChoiceTemplate();
    panel->paletteCell = kPaletteCell;

    // The first child is what the screen shows and hides, fading it in.
    np::RectTransform& content = Element(canvas.transform(), "HudContent");
    content.Stretch(0.0f);
    content.gameObject().AddComponent<np::CanvasGroup>();

    // These calls run from back to front: the done button, the decoration offer and last the flash
    // are drawn over the pieces made before them.
    panel->gameProgressBar = &BuildProgressBar(content);
    BuildOrderCard(content, panel->gameObject());
    BuildGhostFinger(content, panel->gameObject());
    BuildPalette(content, *panel);
    BuildShapeList(content, *panel);
    BuildBrushLoadingSlider(content);

    PillStyle doneStyle;
    doneStyle.size = {232.0f, 84.0f};
    doneStyle.face = Look::kMint;
    doneStyle.edge = Look::kMintDeep;
    doneStyle.fontSize = 36.0f;
    // Both pictures are stored before the button is made: it starts with the arrow, and the panel
    // keeps the check to swap in.
    panel->doneSpr = HudPictures::Check();
    panel->nextSpr = HudPictures::Arrow();
    PillButton done = MakePillButton(content.transform(), "DoneButton", doneStyle, "Next", panel->nextSpr);
    // The pivot is the button's middle, so scaling it leaves it in place. Its centre is 352 above
    // the bottom edge and its lower edge 310.
    Pin(*done.root, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 352.0f});
    panel->activityCompleteButton = &done.root->gameObject();
    panel->activityDoneImg = done.icon;
    panel->activityDoneLabel = done.label;
    panel->activityDoneFace = done.face;
    done.root->gameObject().SetActive(false);

    panel->decorationPanel = BuildDecorationPanel(content.transform());

    // The last child, stretched over the whole content, so it covers the HUD when shown. The flow
    // buttons are on a higher canvas and stay above it.
    np::RectTransform& flash = Element(content.transform(), "Flash");
    flash.Stretch(0.0f);
    panel->flashImg = &AddImage(flash, nullptr, np::Color::White());
    flash.gameObject().SetActive(false);
    return *panel;
}

void BuildFlowCanvas(np::Engine& engine) {
    np::Canvas& canvas = MakeCanvas(engine, "LevelFlowUi", kFlowSortingOrder);
    auto* flow = canvas.gameObject().AddComponent<LevelFlowButtons>();

    PillStyle playStyle;
    playStyle.size = {284.0f, 98.0f};
    playStyle.face = Look::kRose;
    playStyle.edge = Look::kRoseDeep;
    playStyle.fontSize = 44.0f;
    PillButton play = MakePillButton(canvas.transform(), "PlayButton", playStyle, "Play", HudPictures::Play());
    Pin(*play.root, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 124.0f});
    flow->playButton = &play.root->gameObject();

    // Copied from the play button to keep its size; only the colours and the font size differ, the
    // smaller font making room for the longer word.
    PillStyle continueStyle = playStyle;
    continueStyle.face = Look::kGold;
    continueStyle.edge = Look::kGoldDeep;
    continueStyle.fontSize = 38.0f;
    PillButton next = MakePillButton(canvas.transform(), "ContinueButton", continueStyle, "Continue", HudPictures::Arrow());
    // The same place as the play button, so the two must not be shown together; the flow component
    // gets both objects to switch between them.
    Pin(*next.root, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 124.0f});
    flow->continueButton = &next.root->gameObject();
}

}  // namespace

GamePlayUiPanel* BuildGamePlayHud(np::Engine& engine, NailArt::ColorStoreData* colors) {
    // Only the HUD's panel is handed back; the flow buttons are run by the component on their own
    // canvas.
    GamePlayUiPanel& panel = BuildHudCanvas(engine, colors);
    BuildFlowCanvas(engine);
    return &panel;
}

}  // namespace UI
