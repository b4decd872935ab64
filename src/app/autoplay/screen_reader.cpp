/*
 * Turns the live scene into what a player can act on: the tool's working point, the nails'
 * rectangles, the buttons on show, and conversions between pixels and world points. Only the
 * engine reference is kept, so each call searches again and its answer holds for the current
 * frame. A missing interface, camera or object gives an empty result or false, which lets the auto
 * player ask at any moment.
 */
#include "app/autoplay/screen_reader.h"

#include <array>
#include <cmath>
#include <limits>

#include "game_core/vocabulary/color_id.h"
#include "game_core/vocabulary/nail_layer.h"
#include "interaction/interactable_entity.h"
#include "nail_model/nail_set.h"
#include "platform/engine.h"
#include "platform/math/geometry.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace App {

namespace {
// Searches depth first: a child's whole subtree comes before its next sibling. The root's own name
// is not tested, and null means no match.
np::Transform* FindDescendant(np::Transform& root, const std::string& name) {
    for (np::Transform* child : root.children()) {
        if (child->gameObject().name() == name) return child;
        if (np::Transform* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}
}  // namespace

std::optional<ScreenReader::ToolInView> ScreenReader::Tool() const {
    for (Interaction::InteractableEntity* entity : engine_.FindObjectsOfType<Interaction::InteractableEntity>()) {
        if (!entity->isActiveAndEnabled() || !entity->IsInteractable()) continue;
        np::Transform& root = entity->gameObject().transform();
        np::Transform* tip = FindDescendant(root, "PaintTip");
        // A tool without a tip is driven by its own position. The pointer is a plain one; the auto
        // player keeps a Ref when it must remember the tool across frames.
        return ToolInView{&entity->gameObject(), (tip ? *tip : root).position()};
    }
    return std::nullopt;
}

std::vector<TableRect> ScreenReader::Nails() const {
    std::vector<TableRect> nails;
    for (Prefabs::NailSet::NailSet* set : engine_.FindObjectsOfType<Prefabs::NailSet::NailSet>()) {
        // The bare nail lies under every other layer, so it marks where each nail is.
        np::GameObject* bare = set->FirstLayerObject(Enums::NailLayer::DummyNail);
        if (!bare) continue;
        for (np::Transform* nail : bare->transform().children()) {
            auto* filter = nail->gameObject().GetComponent<np::MeshFilter>();
            if (!filter || !filter->sharedMesh()) continue;
            const np::Bounds local = filter->sharedMesh()->bounds();
            // Starting from opposite extremes lets the first corner set both bounds.
            glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
            // All eight corners are transformed because a turned nail's box no longer lines up
            // with the world axes; two opposite corners could give too small a rectangle. The bits
            // of the number pick the signs: corner 5 has bits 0 and 2 set, giving +x, -y, +z.
            for (int corner = 0; corner < 8; ++corner) {
                const glm::vec3 c = local.center + local.extents * glm::vec3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1,
                                                                              corner & 4 ? 1 : -1);
                const glm::vec3 w = nail->TransformPoint(c);
                lo = glm::min(lo, glm::vec2(w.x, w.z));
                hi = glm::max(hi, glm::vec2(w.x, w.z));
            }
            nails.push_back({lo, hi});
        }
        if (!nails.empty()) break;  // one customer at a time
    }
    return nails;
}

bool ScreenReader::Shows(const std::string& element) const {
    np::UiSystem* ui = np::UiSystem::Find(engine_);
    return ui && ui->FindElement(element) != nullptr;
}

std::string ScreenReader::FirstColourOffered() const {
    np::UiSystem* ui = np::UiSystem::Find(engine_);
    if (!ui) return {};
    std::string best;
    glm::vec2 bestAt(0.0f);
    for (const auto& entry : Enums::kColorIDNames) {
        const std::string name = std::string("ColorButton.") + std::string(entry.name);
        np::RectTransform* button = ui->FindElement(name);
        if (!button) continue;
        // A padlock on the bottle: not this one.
        np::Transform* lock = button->gameObject().transform().Find("Lock");
        if (lock && lock->gameObject().activeInHierarchy()) continue;
        const glm::vec2 at(button->position());
        // Reading order: the highest row first (y grows upwards), then left to right.
        const bool better = best.empty() || at.y > bestAt.y + 1.0f || (std::abs(at.y - bestAt.y) <= 1.0f && at.x < bestAt.x);
        // Heights within one unit count as the same row. With the best at (300, 200), a bottle at
        // (100, 199.5) replaces it for being further left, while one at (100, 150) does not.
        if (better) best = name, bestAt = at;
    }
    return best;
}

bool ScreenReader::OnInterface(glm::vec2 pixels) const {
    np::UiSystem* ui = np::UiSystem::Find(engine_);
    return ui && ui->RaycastAt(pixels) != nullptr;
}

np::Camera* ScreenReader::camera() const { return np::Camera::main(); }

glm::vec2 ScreenReader::screenSize() const { return glm::vec2(engine_.viewport().size()); }

// Only x and y are kept; the depth is dropped. The auto player uses this to turn the tool's next
// goal into a finger position.
std::optional<glm::vec2> ScreenReader::ToScreen(const glm::vec3& world) const {
    np::Camera* cam = camera();
    if (!cam) return std::nullopt;
    const glm::vec3 p = cam->WorldToScreenPoint(world);
    return glm::vec2(p.x, p.y);
}

// The auto player passes the tip's height, so finger and tip are compared on one level and the
// offset it keeps between them is a horizontal one.
std::optional<glm::vec3> ScreenReader::OnPlane(glm::vec2 pixels, float y) const {
    np::Camera* cam = camera();
    if (!cam) return std::nullopt;
    const np::Ray ray = cam->ScreenPointToRay(pixels);
    // Zero stands for no meeting point when Raycast fails; any other distance, a negative one
    // included, is followed along the ray's line.
    float enter = 0.0f;
    if (!np::Plane(glm::vec3(0, 1, 0), glm::vec3(0, y, 0)).Raycast(ray, enter)) {
        // An orthographic ray may start below the plane; the line still meets it.
        if (enter == 0.0f) return std::nullopt;
    }
    return ray.GetPoint(enter);
}

}  // namespace App
