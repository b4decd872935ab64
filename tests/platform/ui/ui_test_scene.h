#pragma once

#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "platform/engine.h"
#include "platform/input/pointer_input.h"
#include "platform/render/draw_list_2d.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tweener.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace np::testing {

// An engine with the systems the interface needs (tweens, the pointer, the interface itself,
// made in that order, as the game makes them) and helpers to build element trees.
class UiTest : public ::testing::Test {
protected:
    UiTest() { engine.viewport().SetSize({540, 960}); }

    Canvas& MakeCanvas(const std::string& name = "Canvas") {
        GameObject& object = engine.CreateObject(name);
        return *object.AddComponent<Canvas>();
    }

    // A child element pinned or stretched by its anchors.
    RectTransform& MakeRect(const std::string& name, RectTransform& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                            glm::vec2 pivot, glm::vec2 position, glm::vec2 sizeDelta) {
        GameObject& object = engine.CreateObject(name);
        object.transform().SetParent(&parent.transform(), false);
        auto* rect = object.AddComponent<RectTransform>();
        rect->SetAnchors(anchorMin, anchorMax);
        rect->SetPivot(pivot);
        rect->SetSizeDelta(sizeDelta);
        rect->SetAnchoredPosition(position);
        return *rect;
    }
    // A centred element of a size, at an offset from its parent's centre.
    RectTransform& MakeBox(const std::string& name, RectTransform& parent, glm::vec2 position, glm::vec2 size) {
        return MakeRect(name, parent, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), position, size);
    }
    template <class T>
    T& Add(RectTransform& rect) {
        return *rect.gameObject().AddComponent<T>();
    }

    void Frame(double seconds = 1.0 / 60.0) { engine.Frame(seconds); }
    void Frames(int count, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) Frame(seconds);
    }
    // The pointer as the window reports it; the next frame sees the change.
    void PointerAt(glm::vec2 pixels) { pointer.ReportPosition(pixels); }
    void Press(glm::vec2 pixels) {
        pointer.ReportPosition(pixels);
        pointer.ReportPressed(true);
        Frame();
    }
    void MoveTo(glm::vec2 pixels) {
        pointer.ReportPosition(pixels);
        Frame();
    }
    void Release() {
        pointer.ReportPressed(false);
        Frame();
    }
    void Tap(glm::vec2 pixels) {
        Press(pixels);
        Release();
    }
    void SetScreen(int width, int height) { engine.viewport().SetSize({width, height}); }

    DrawList2D Draw() {
        DrawList2D list;
        ui.BuildDrawList(list);
        return list;
    }

    Engine engine;
    Tweener tweener{engine};
    PointerInput pointer{engine};
    UiSystem ui{engine};
};

}  // namespace np::testing
