// One simulated frame of a busy scene: 500 components stepping every frame and 200 looping
// tweens. Budget: under 50 us per frame (median).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tweener.h"
#include "utilities/rotator.h"

namespace {

// Times a scene of rotating objects and endlessly looping moves at two levels: whole engine
// frames, and the tweener advanced directly with no engine frame around it. Both benchmarks build
// their moves through the same helper, so the second shows how much of the first is tween work.
// Setup and warm-up steps run before the timed loops.
constexpr int kSpinners = 500;
constexpr int kTweens = 200;
constexpr double kFrame = 1.0 / 60.0;

void AddSpinners(np::Engine& engine) {
    for (int i = 0; i < kSpinners; ++i) {
        np::GameObject& object = engine.CreateObject("Spinner");
        // Lays the objects out 25 to a row: i = 499 lands at (24, 19, 0).
        object.transform().SetPosition({static_cast<float>(i % 25), static_cast<float>(i / 25), 0.0f});
        auto* rotator = object.AddComponent<Utility::Rotator>();
        rotator->enableRotation = true;
        rotator->rotateSpeed = {0.0f, 30.0f + static_cast<float>(i % 7), 10.0f};
    }
}

void AddLoopingMoves(np::Engine& engine, np::Tweener& tweener) {
    for (int i = 0; i < kTweens; ++i) {
        np::GameObject& object = engine.CreateObject("Mover");
        const glm::vec3 start(static_cast<float>(i % 20), 0.0f, static_cast<float>(i / 20));
        object.transform().SetPosition(start);
        // The target is an offset from each object's own start, and durations cycle from 0.8 to
        // 1.2, so the loops do not all turn over on the same frame.
        tweener.Move(object.transform(), start + glm::vec3(0.0f, 2.0f, 1.0f), 0.8f + 0.1f * static_cast<float>(i % 5))
            .SetEase(i % 2 ? np::Ease::InOutSine : np::Ease::OutBack)
            .SetLoops(-1, i % 3 ? np::LoopType::Yoyo : np::LoopType::Restart);
    }
}

void BM_EngineFrame_500Components_200Tweens(benchmark::State& state) {
    np::Engine engine;
    // Declared after the engine it refers to, so it is destroyed first.
    np::Tweener tweener(engine);
    AddSpinners(engine);
    AddLoopingMoves(engine, tweener);
    for (int i = 0; i < 10; ++i) engine.Frame(kFrame);  // past Start and the first allocations
    for (auto _ : state) engine.Frame(kFrame);
    state.counters["tweens"] = tweener.ActiveCount();
}
// Nine repetitions make the library report a median, the figure the budget is set in.
BENCHMARK(BM_EngineFrame_500Components_200Tweens)->Unit(benchmark::kMicrosecond)->Repetitions(9);

// The tween step alone.
void BM_TweenerStep_200LoopingMoves(benchmark::State& state) {
    np::Engine engine;
    np::Tweener tweener(engine);
    AddLoopingMoves(engine, tweener);
    // One untimed step keeps first-step work out of the measurement.
    tweener.Advance(kFrame, kFrame);
    for (auto _ : state) tweener.Advance(kFrame, kFrame);
}
BENCHMARK(BM_TweenerStep_200LoopingMoves)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace
