/*
 * Blinks a private copy of one material by writing its colour each frame. Awake makes the copy and
 * records its starting colour; Update advances a timer counted in legs, folds it into a 0..1 blend
 * and writes the result through Show. StartBlinking and StopBlinking, also registered as named
 * operations, only switch the state that Update reads.
 */
#include "utilities/material_color_blinker.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"

namespace Utility {

namespace {

np::Color Lerp(const np::Color& a, const np::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// 0 → 1 → 0 → 1 ... as t grows by 1 per leg.
float PingPong01(float t) {
    // Folds the time into a leg of 0..2, then mirrors it around 1: t = 1.5 gives 0.5 on the way
    // back, t = 2.25 gives 0.25 on the way out again.
    const float leg = std::fmod(std::abs(t), 2.0f);
    return 1.0f - std::abs(leg - 1.0f);
}

}  // namespace

MaterialColorBlinker::MaterialColorBlinker() {
    RegisterOperation("StartBlinking", [this] { StartBlinking(); });
    RegisterOperation("StopBlinking", [this] { StopBlinking(); });
}

void MaterialColorBlinker::Awake() {
    // Rejects zero, negative, infinite and NaN times, which would give the division below an
    // unusable speed.
    if (blinkTime > 0.0f && std::isfinite(blinkTime)) {
        blinkSpeed = 1.0f / blinkTime;
    } else {
        np::Log::Warning("MaterialColorBlinker on \"" + name() + "\": blinkTime " + std::to_string(blinkTime) +
                         " is not a positive number of seconds; it blinks once a second");
        blinkTime = 1.0f;
        blinkSpeed = 1.0f;
    }
    auto* renderer = gameObject().GetComponent<np::MeshRenderer>();
    const std::string wanted = material ? material->name : std::string();
    if (!renderer || !material) {
        np::Log::Warning("MaterialColorBlinker on \"" + name() + "\": " +
                         (!material ? std::string("no material to look for is set")
                                    : std::string("the object has no renderer")) +
                         "; it will not blink");
        return;
    }
    std::vector<std::shared_ptr<np::Material>> materials = renderer->sharedMaterials();
    for (std::shared_ptr<np::Material>& m : materials) {
        if (!m || m->name.find(wanted) == std::string::npos) continue;
        // The renderer's own copy: the material may be shared by every object of its kind.
        m = m->Clone();
        // Both fields are filled before the list is moved away, because `m` refers to an element
        // inside it.
        copiedMaterial = m;
        originalColor = m->color;
        renderer->SetSharedMaterials(std::move(materials));
        return;
    }
    np::Log::Warning("MaterialColorBlinker on \"" + name() + "\": the renderer has no material named like \"" +
                     wanted + "\"; it will not blink");
}

void MaterialColorBlinker::Update() {
    if (!isBlinking || !allowBlinking) return;
    // One unit is one leg: a blinkTime of 0.5 gives speed 2, so a leg lasts half a second.
    timer += static_cast<float>(engine().time().deltaTime) * blinkSpeed;
    Show(Lerp(originalColor, blinkindColor, PingPong01(timer)));
}

void MaterialColorBlinker::StartBlinking() {
    // Restarting from zero makes the blink begin at the original colour.
    timer = 0.0f;
    isBlinking = true;
}

void MaterialColorBlinker::StopBlinking() {
    isBlinking = false;
    Show(originalColor);
}

void MaterialColorBlinker::SetBlinkingColor(const np::Color& color) {
    if (!allowBlinking) return;
    blinkindColor = color;
    // While blinking, the next Update replaces this with the blend; otherwise it stays until
    // StopBlinking.
    Show(color);
}

void MaterialColorBlinker::Show(const np::Color& color) {
    // Without a copy, when Awake found no match, every colour change does nothing.
    if (copiedMaterial) copiedMaterial->color = color;
}

}  // namespace Utility
