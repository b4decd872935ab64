// Aiming the polish brush in the hands view: the player puts the bristles' end, as drawn, on a
// nail and expects the polish there. Measured on screen over the real parlour: where the
// drawn tip is, and where its dab lands on the nail's paint texture.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game_flow/game_manager/gameplay_fixture.h"
#include "interaction/interactable_entity.h"
#include "platform/paint/paint_receiver.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/paint/paint_sphere.h"
#include "tools/nail_polish.h"

namespace {

class PolishBrushAimTest : public GameplayFixture {
protected:
    // The polish customer, Play pressed, the bottle arrived and handed to the player.
    void StartPainting() {
        SetRequests(1, {"NailPolish"});
        LoadScene();
        ui()->OnPlayLevelButtonPress.Raise();
        for (int frame = 0; frame < 60 * 6 && !Interactable(); ++frame) Step();
        ASSERT_TRUE(Interactable()) << "the bottle never arrived";
        brush = tool()->GetComponent<NailPolish>();
        ASSERT_NE(brush, nullptr);
        ASSERT_NE(brush->SkinMeshRenderer.get(), nullptr);
        camera = np::Camera::main();
        ASSERT_NE(camera, nullptr);
        np::Transform* layer = gm()->nailSetPrefabSpawned->transform().Find("PaintableBase");
        ASSERT_NE(layer, nullptr);
        paintLayer = &layer->gameObject();
    }

    np::GameObject* tool() { return gm()->customerToolRequest.get(); }
    bool Interactable() {
        np::GameObject* t = tool();
        return t && t->GetComponent<Interaction::InteractableEntity>()->IsInteractable();
    }

    glm::vec2 OnScreen(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }

    // The end of the bristles as they are drawn now (bent by their shape weights), in world
    // space: the mean of the coloured sub-mesh's vertices furthest down the brush.
    glm::vec3 DrawnTip() const {
        const np::MeshRenderer* renderer = brush->SkinMeshRenderer.get();
        const auto* filter = renderer->gameObject().GetComponent<np::MeshFilter>();
        const np::Mesh& mesh = *filter->sharedMesh();
        std::vector<glm::vec3> bent = mesh.vertices();
        const auto& weights = renderer->blendShapeWeights();
        for (std::size_t s = 0; s < mesh.blendShapes().size() && s < weights.size(); ++s) {
            const auto& delta = mesh.blendShapes()[s].deltaVertices;
            for (std::size_t v = 0; v < bent.size() && v < delta.size(); ++v) bent[v] += delta[v] * (weights[s] / 100.0f);
        }
        const auto& bristles = mesh.triangles(NailPolish::kColorMaterialIndex);
        float lowest = 1e9f;
        for (std::uint32_t i : bristles) lowest = std::min(lowest, bent[i].y);
        glm::vec3 sum{0.0f};
        int n = 0;
        for (std::uint32_t i : bristles) {
            if (bent[i].y > lowest + 0.01f) continue;
            sum += bent[i];
            ++n;
        }
        const glm::vec4 world = renderer->transform().localToWorldMatrix() * glm::vec4(sum / float(n), 1.0f);
        return glm::vec3(world);
    }

    np::GameObject& Nail(const std::string& name) {
        np::Transform* nail = paintLayer->transform().Find(name);
        EXPECT_NE(nail, nullptr) << name;
        return nail->gameObject();
    }
    // The middle of a nail's surface: the mean of its mesh's vertices, in world space.
    glm::vec3 NailMiddle(np::GameObject& nail) {
        const np::Mesh& mesh = *nail.GetComponent<np::PaintReceiver>()->mesh();
        glm::vec3 sum{0.0f};
        for (const glm::vec3& v : mesh.vertices()) sum += v;
        return glm::vec3(nail.transform().localToWorldMatrix() * glm::vec4(sum / float(mesh.vertexCount()), 1.0f));
    }

    struct Dabbed {
        glm::vec3 point;  // on the nail, world space
        float strength;   // how much of the brush's full strength reached it, 0..1
    };
    // The texels that changed from `before` to `after`, as points on the nails' surface.
    std::vector<Dabbed> ChangedTexels(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after) {
        std::vector<Dabbed> points;
        std::vector<int> changes;
        for (np::PaintReceiver* receiver : paintLayer->GetComponentsInChildren<np::PaintReceiver>(true)) {
            const np::Texture& texture = *receiver->paintTexture()->texture();
            const np::Mesh& mesh = *receiver->mesh();
            const glm::mat4 toWorld = receiver->transform().localToWorldMatrix();
            const int w = texture.width(), h = texture.height();
            const auto& tris = mesh.triangles(0);
            for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
                glm::vec2 q[3];
                glm::vec3 p[3];
                for (int k = 0; k < 3; ++k) {
                    const glm::vec2 uv = mesh.uv()[tris[t + k]];
                    q[k] = {uv.x * float(w), (1.0f - uv.y) * float(h)};
                    p[k] = mesh.vertices()[tris[t + k]];
                }
                const float area = (q[1].x - q[0].x) * (q[2].y - q[0].y) - (q[2].x - q[0].x) * (q[1].y - q[0].y);
                if (std::abs(area) < 1e-9f) continue;
                const int x0 = std::max(0, int(std::floor(std::min({q[0].x, q[1].x, q[2].x}))));
                const int x1 = std::min(w - 1, int(std::ceil(std::max({q[0].x, q[1].x, q[2].x}))));
                const int y0 = std::max(0, int(std::floor(std::min({q[0].y, q[1].y, q[2].y}))));
                const int y1 = std::min(h - 1, int(std::ceil(std::max({q[0].y, q[1].y, q[2].y}))));
                for (int y = y0; y <= y1; ++y) {
                    for (int x = x0; x <= x1; ++x) {
                        const std::size_t at = (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
                        const int change = std::abs(int(after[at + 3]) - int(before[at + 3]));
                        if (change == 0) continue;
                        const glm::vec2 c{float(x) + 0.5f, float(y) + 0.5f};
                        const float b1 = ((c.x - q[0].x) * (q[2].y - q[0].y) - (q[2].x - q[0].x) * (c.y - q[0].y)) / area;
                        const float b2 = ((q[1].x - q[0].x) * (c.y - q[0].y) - (c.x - q[0].x) * (q[1].y - q[0].y)) / area;
                        const float b0 = 1.0f - b1 - b2;
                        if (b0 < 0.0f || b1 < 0.0f || b2 < 0.0f) continue;
                        const glm::vec3 local = b0 * p[0] + b1 * p[1] + b2 * p[2];
                        points.push_back({glm::vec3(toWorld * glm::vec4(local, 1.0f)), 0.0f});
                        changes.push_back(change);
                    }
                }
            }
        }
        // On a clear layer the change grows in step with the brush's strength; the core of the
        // dab took it all.
        const int full = changes.empty() ? 1 : *std::max_element(changes.begin(), changes.end());
        for (std::size_t i = 0; i < points.size(); ++i) points[i].strength = float(changes[i]) / float(full);
        return points;
    }

    // Where a dab landed, on screen: the point of the nails nearest to the centre of the brush
    // that painted it. The centre is fitted to the dab's soft rim, whose strength tells each
    // texel's distance from it, so a dab cut off by the edges of a small nail is still found
    // where it was put down. False when nothing changed from `before` to `after`.
    bool DabLanded(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after, glm::vec2& landed) {
        const std::vector<Dabbed> dab = ChangedTexels(before, after);
        if (dab.empty()) return false;
        const float radius = brush->PaintSetting->radius;
        const float hardness = brush->PaintSetting->hardness;
        std::vector<std::pair<glm::vec3, float>> rim;  // point, its distance from the centre
        glm::vec3 centre{0.0f};
        for (const Dabbed& d : dab) centre += d.point / float(dab.size());
        for (const Dabbed& d : dab) {
            if (d.strength < 0.05f || d.strength > 0.95f) continue;
            // Undo the rim's smooth step: strength s = x^2 (3 - 2x), x = 1 - distance over radius
            // measured across the soft part.
            const float x = 0.5f - std::sin(std::asin(1.0f - 2.0f * d.strength) / 3.0f);
            rim.emplace_back(d.point, radius * (1.0f - x * (1.0f - hardness)));
        }
        EXPECT_GT(rim.size(), 20u) << "the dab has no soft rim to measure";
        centre.y += 0.1f;  // the brush is above the nail
        for (int iteration = 0; iteration < 30; ++iteration) {
            glm::mat3 normal(0.0f);
            glm::vec3 gradient{0.0f};
            for (const auto& [p, distance] : rim) {
                const glm::vec3 away = centre - p;
                const float length = glm::length(away);
                if (length < 1e-6f) continue;
                const glm::vec3 j = away / length;
                normal += glm::outerProduct(j, j);
                gradient += j * (length - distance);
            }
            if (std::abs(glm::determinant(normal)) < 1e-9f) break;
            centre -= glm::inverse(normal) * gradient;
        }
        glm::vec3 foot = dab.front().point;
        for (const Dabbed& d : dab)
            if (glm::distance(d.point, centre) < glm::distance(foot, centre)) foot = d.point;
        landed = OnScreen(foot);
        return true;
    }
    const std::vector<std::uint8_t>& PaintPixels() {
        return paintLayer->GetComponentInChildren<np::PaintReceiver>(true)->paintTexture()->texture()->pixels();
    }

    void Finger(glm::vec2 pixels, bool pressed) {
        pointer->ReportPosition(pixels);
        pointer->ReportPressed(pressed);
        Step();
    }
    // Drags the brush, finger below it as a player holds it, until its drawn tip is on `goal`.
    // Returns the finger's last position.
    glm::vec2 DragTipTo(glm::vec2 goal, glm::vec2 finger) {
        Finger(finger, true);
        for (int frame = 0; frame < 600; ++frame) {
            const glm::vec2 miss = goal - OnScreen(DrawnTip());
            if (glm::length(miss) < 0.25f && frame > 30) break;
            const float step = std::min(glm::length(miss), 6.0f);
            if (step > 0.0f) finger += miss / glm::length(miss) * step;
            Finger(finger, true);
        }
        return finger;
    }

    NailPolish* brush = nullptr;
    const np::Camera* camera = nullptr;
    np::GameObject* paintLayer = nullptr;
};

// The player aims the drawn bristles' end at the middle of a nail and dabs there: the polish
// lands on screen within a few pixels of that end, on either hand, on the nails near the player
// and on the thumbs up the screen, in the still hands view and in the view that closes in on a
// held brush, and stays under the end while the bristles bow and dip onto the nail. The brush
// keeps its working offset: it rides above the finger.
TEST_F(PolishBrushAimTest, ThePolishLandsWhereTheDrawnTipIs) {
    struct Target {
        const char* name;
        const char* nail;
    };
    const Target nails[] = {
        {"her left thumb", "Nail0"},  {"her left middle finger", "Nail2"},  {"her left little finger", "Nail4"},
        {"her right thumb", "Nail5"}, {"her right middle finger", "Nail7"}, {"her right little finger", "Nail9"},
    };
    struct View {
        const char* name;
        Enums::NailPolishColorSelection panel;
        int cameraTilt;  // with the panel hidden, the camera closes in on a held tool
        bool still;      // the picture stays put while the finger does
    };
    const View views[] = {
        {"still view", Enums::NailPolishColorSelection::Always, 0, true},
        {"closing-in view", Enums::NailPolishColorSelection::AutoHide, 1, false},
    };
    constexpr float kFewPixels = 5.0f;
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        TearDown();
        SetUp();
        Enums::AbTestingManager::ab_color_panel_always_visible = view.panel;
        Enums::AbTestingManager::ab_camera_tilt = view.cameraTilt;
        StartPainting();
        np::PaintTexture& paint = *paintLayer->GetComponentInChildren<np::PaintReceiver>(true)->paintTexture();
        const std::vector<std::uint8_t> unpainted = PaintPixels();
        // Plain paint, so that each texel's change tells the brush's strength there.
        brush->PaintSetting->SetBlendTexture(nullptr);
        for (const Target& n : nails) {
            SCOPED_TRACE(n.name);
            // The finger takes the brush a little below its drawn tip and brings the tip over the
            // middle of the nail, then lifts, and the camera settles.
            glm::vec2 finger = OnScreen(DrawnTip()) - glm::vec2(0.0f, 70.0f);
            finger = DragTipTo(OnScreen(NailMiddle(Nail(n.nail))), finger);
            Finger(finger, false);
            Step(40);
            // On a clean layer, a dab: the finger down again where it was.
            std::copy(unpainted.begin(), unpainted.end(), paint.texture()->mutablePixels());
            paint.texture()->MarkChanged();
            const std::vector<std::uint8_t> before = PaintPixels();
            Finger(finger, true);
            const glm::vec2 tipAtDab = OnScreen(DrawnTip());
            const std::vector<std::uint8_t> dab = PaintPixels();
            const float toolAboveFinger = camera->WorldToScreenPoint(tool()->transform().position()).y - finger.y;
            glm::vec2 landed{0.0f};
            ASSERT_TRUE(DabLanded(before, dab, landed)) << "the dab painted nothing";
            const float miss = glm::distance(tipAtDab, landed);
            RecordProperty(std::string(view.name) + ", " + n.name + ": miss in px", std::to_string(miss));
            EXPECT_LT(miss, kFewPixels) << "drawn tip (" << tipAtDab.x << ", " << tipAtDab.y << "), paint ("
                                        << landed.x << ", " << landed.y << ")";
            EXPECT_GT(toolAboveFinger, 20.0f) << "the finger hides the brush";
            // Held on, the bristles bow and the brush dips onto the nail; the end stays on the dab.
            for (int i = 0; i < 30; ++i) Finger(finger, true);
            if (view.still) {
                const glm::vec2 tipPressed = OnScreen(DrawnTip());
                EXPECT_LT(glm::distance(tipPressed, landed), kFewPixels)
                    << "pressed tip (" << tipPressed.x << ", " << tipPressed.y << ")";
            }
            Finger(finger, false);
        }
    }
}

}  // namespace
