/*
 * Creates the particle emitters at run time and draws the drop and confetti pictures in code. The
 * entry point makes each emitter as a child object, has a builder fill in its settings and stores
 * references to the main ones in the spawner. Dust and drops are set up to emit on request,
 * confetti as a single burst per play. The two textures are built on first use and then shared.
 */
#include "interaction/particle_looks.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "interaction/single_particle_spawning_system.h"
#include "platform/engine.h"
#include "platform/particles/particle_system.h"
#include "platform/render/texture.h"
#include "platform/scene/game_object.h"

namespace Interaction {

namespace {

// Smooth step from 0 to 1 between the edges, flat outside them. The edges must differ, or the
// divisor is zero. For edges 0.82 and 1.0, x = 0.91 gives t = 0.5 and a result of 0.5.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Clamping comes first so that values out of range cannot wrap in the narrow type; 0.5 becomes
// 127.5 and rounds to 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// A round drop lit from the upper left: darker rim, a bright spot, soft edge. The particle
// colour tints it, so one picture serves polish of every colour and the red cuticle drops.
std::shared_ptr<const np::Texture> GlossyDropTexture() {
    static const std::shared_ptr<const np::Texture> texture = [] {
        constexpr int kSide = 32;
        auto t = std::make_shared<np::Texture>("Particle.GlossyDrop", kSide, kSide);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                // Pixel centres map into -1..1, so x = 0 gives u = -0.969 and x = 31 gives 0.969.
                const float u = (static_cast<float>(x) + 0.5f) / kSide * 2.0f - 1.0f;
                const float v = 1.0f - (static_cast<float>(y) + 0.5f) / kSide * 2.0f;  // rows run from the top
                const float r = std::sqrt(u * u + v * v);
                const float body = 0.55f + 0.3f * (1.0f - r * r);
                const float spot = 1.0f - Smooth(0.05f, 0.3f, std::hypot(u + 0.35f, v - 0.38f));
                // The body runs from 0.85 in the centre to 0.55 at the rim. At the middle of the
                // spot it is about 0.77, and adding 0.45 exceeds 1, hence the cap.
                const float shade = std::min(1.0f, body + 0.45f * spot);
                // Opaque up to r = 0.82 and fully clear from 1.0, which also hides the corners,
                // where r reaches about 1.37.
                const float alpha = 1.0f - Smooth(0.82f, 1.0f, r);
                t->SetPixel(x, y, {Byte(shade), Byte(shade), Byte(shade), Byte(alpha)});
            }
        }
        t->wrap = np::Texture::Wrap::Clamp;
        return t;
    }();
    return texture;
}

// A paper strip twice as long as it is wide; the particles spin it.
std::shared_ptr<const np::Texture> ConfettiTexture() {
    static const std::shared_ptr<const np::Texture> texture = [] {
        constexpr int kSide = 16;
        auto t = std::make_shared<np::Texture>("Particle.Confetti", kSide, kSide);
        // Eight of the sixteen rows are filled, which gives the two to one shape inside a square
        // picture.
        for (int y = 4; y < 12; ++y) {
            for (int x = 0; x < kSide; ++x) t->SetPixel(x, y, {255, 255, 255, 255});
        }
        t->wrap = np::Texture::Wrap::Clamp;
        return t;
    }();
    return texture;
}

np::ParticleSystem& MakeEmitter(np::GameObject& parent, const std::string& name) {
    np::GameObject& object = parent.engine().CreateObject(name);
    object.transform().SetParent(&parent.transform(), false);
    return *object.AddComponent<np::ParticleSystem>();
}

// Emitters that only fire when a tool asks: no rate of their own, particles left where they
// were born while the emitter follows the tool.
void OnDemand(np::ParticleSystem& ps) {
    ps.main().playOnAwake = false;
    ps.main().looping = false;
    ps.main().simulationSpace = np::ParticleSimulationSpace::World;
    ps.emission().enabled = false;
    ps.emission().rateOverTime = 0.0f;
}

// Full colour most of the life, then gone.
np::ColorGradient HoldThenFade(float fadeFrom) {
    // Only the alpha changes, since both colour keys are white. With fadeFrom 0.8, a particle
    // living 0.5 s stays opaque for 0.4 s and fades in the last 0.1 s.
    return np::ColorGradient({{np::Color::White(), 0.0f}, {np::Color::White(), 1.0f}},
                             {{1.0f, 0.0f}, {1.0f, fadeFrom}, {0.0f, 1.0f}});
}

void BuildFilerDust(np::ParticleSystem& ps) {
    OnDemand(ps);
    auto& main = ps.main();
    main.startLifetime = {0.5f, 0.9f};
    main.startSpeed = {0.6f, 1.8f};
    main.startSize = {0.08f, 0.18f};
    main.startColor = {0.97f, 0.93f, 0.86f, 0.85f};
    main.SetGravityModifier(0.15f);
    main.maxParticles = 600;
    ps.shape().type = np::ParticleShapeType::Cone;
    ps.shape().angle = 60.0f;
    ps.shape().radius = 0.08f;
    ps.colorOverLifetime().enabled = true;
    ps.colorOverLifetime().gradient = np::ColorGradient::FadeOut(np::Color::White());
    ps.sizeOverLifetime().enabled = true;  // the puff spreads as it settles
    ps.sizeOverLifetime().size = np::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.6f);
    ps.renderer().sortingOrder = 4;
}

// Shared by the polish and cuticle drops, which differ here only in colour, size, speed and
// gravity.
void BuildDrops(np::ParticleSystem& ps, np::Color color, np::FloatRange size, np::FloatRange speed, float gravity) {
    OnDemand(ps);
    auto& main = ps.main();
    main.startLifetime = {0.45f, 0.8f};
    main.startSpeed = speed;
    main.startSize = size;
    main.startColor = color;
    main.SetGravityModifier(gravity);
    main.maxParticles = 200;
    ps.shape().type = np::ParticleShapeType::Cone;
    ps.shape().angle = 35.0f;
    ps.shape().radius = 0.03f;
    ps.colorOverLifetime().enabled = true;
    ps.colorOverLifetime().gradient = HoldThenFade(0.8f);
    ps.sizeOverLifetime().enabled = true;
    ps.sizeOverLifetime().size = np::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.7f);
    ps.renderer().texture = GlossyDropTexture();
    ps.renderer().sortingOrder = 5;
}

void BuildConfettiColour(np::ParticleSystem& ps, np::Color color) {
    auto& main = ps.main();
    main.playOnAwake = false;
    main.looping = false;
    main.duration = 0.3f;
    main.simulationSpace = np::ParticleSimulationSpace::World;
    main.startLifetime = {1.6f, 2.4f};
    main.startSpeed = {3.0f, 6.0f};
    main.startSize = {0.14f, 0.22f};
    main.startRotation = {0.0f, 360.0f};
    main.startColor = color;
    main.SetGravityModifier(0.5f);
    main.maxParticles = 100;
    // OnDemand is not used for confetti because emission must stay enabled for the burst. With a
    // zero rate, a play gives 28 strips per emitter at time 0; the cap of 100 holds three
    // overlapping plays (84), not a fourth (112).
    ps.emission().enabled = true;
    ps.emission().rateOverTime = 0.0f;
    ps.emission().bursts = {{0.0f, 28}};
    ps.shape().type = np::ParticleShapeType::Sphere;
    ps.shape().radius = 0.3f;
    ps.colorOverLifetime().enabled = true;
    ps.colorOverLifetime().gradient = HoldThenFade(0.75f);
    ps.renderer().texture = ConfettiTexture();
    ps.renderer().sortingOrder = 10;
}

}  // namespace

// Each call creates a new set of emitters and repoints the spawner's references, so call it once
// per spawner.
void BuildParticleEmitters(SingleParticleSpawningSystem& spawner) {
    np::GameObject& root = spawner.gameObject();

    np::ParticleSystem& dust = MakeEmitter(root, "FilerDust");
    BuildFilerDust(dust);
    spawner.filerDustParticleSystem = np::Ref<np::ParticleSystem>(&dust);

    np::ParticleSystem& polish = MakeEmitter(root, "NailPolishDrops");
    BuildDrops(polish, {0.93f, 0.25f, 0.45f, 1.0f}, {0.09f, 0.15f}, {1.0f, 2.4f}, 1.2f);
    spawner.NailPolishDrops = np::Ref<np::ParticleSystem>(&polish);

    np::ParticleSystem& bleeding = MakeEmitter(root, "EdgeBleedingEffect");
    BuildDrops(bleeding, {0.75f, 0.04f, 0.07f, 1.0f}, {0.05f, 0.09f}, {0.4f, 1.0f}, 0.8f);
    spawner.EdgeBleedingEffect = np::Ref<np::ParticleSystem>(&bleeding);

    // Pink strips from the blast itself, the other colours from the emitters under it.
    np::ParticleSystem& confetti = MakeEmitter(root, "ConfettiBlast");
    BuildConfettiColour(confetti, {1.0f, 0.36f, 0.62f, 1.0f});
    const np::Color colours[] = {
        {1.0f, 0.84f, 0.2f, 1.0f},   // yellow
        {0.3f, 0.85f, 0.6f, 1.0f},   // mint
        {0.3f, 0.65f, 1.0f, 1.0f},   // sky blue
        {0.7f, 0.45f, 0.95f, 1.0f},  // lilac
    };
    int index = 0;
    for (const np::Color& colour : colours) {
        // These hang under the blast, not the root, and the spawner gets no reference to them, so
        // they are reached through their parent. With five colours a full blast is 5 x 28 = 140
        // strips.
        BuildConfettiColour(MakeEmitter(confetti.gameObject(), "Confetti." + std::to_string(++index)), colour);
    }
    spawner.confettiBlast = np::Ref<np::ParticleSystem>(&confetti);
}

}  // namespace Interaction
