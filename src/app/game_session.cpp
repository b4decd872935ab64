/*
 * Builds one run of the game, advances it frame by frame and takes it down in a fixed order. Start
 * goes from overrides to engine and systems, content, data folder, store, clock, version reset and
 * finally the scene, and leaves at the first step that fails. Step may be called only after Start
 * has returned kExitDone. In a seeded run the engine's clock is replaced by one that Step moves
 * along with game time.
 */
#include "app/game_session.h"

#include <filesystem>
#include <system_error>

#include "app/exit_status.h"
#include "game_flow/startup/game_content.h"
#include "game_core/vocabulary/ab_testing_manager.h"
#include "game_flow/startup/reset_game.h"
#include "game_flow/startup/splash.h"
#include "platform/animation/animation_system.h"
#include "platform/engine.h"
#include "platform/input/pointer_input.h"
#include "platform/physics/physics_world.h"
#include "platform/random/clock.h"
#include "platform/random/random.h"
#include "platform/scene/scene_loader.h"
#include "platform/store/data_folder_lock.h"
#include "platform/store/sqlite_preference_store.h"
#include "platform/threading/main_thread_dispatcher.h"
#include "platform/tween/tweener.h"
#include "platform/ui/ui_system.h"

namespace App {

namespace {
// One tick is 100 ns.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
}

GameSession::GameSession() = default;

// Also runs after a Start that failed half-way, so any of the pointers may still be null;
// resetting a null one does nothing.
GameSession::~GameSession() {
    // The scene goes first: its components still talk to the tweener and the input, which in
    // turn unregister from the engine.
    if (engine_) engine_->Shutdown();
    // The systems were constructed with a reference to the engine, so they are destroyed before
    // it. content_ is not reset here and outlives the engine, as members go after this body.
    dispatcher_.reset();
    physics_.reset();
    animation_.reset();
    tweener_.reset();
    ui_.reset();
    pointer_.reset();
    engine_.reset();
    dataFolderLock_.reset();  // last: the store is closed by now
}

int GameSession::Start(const Options& options, const std::string& contentDir, std::string* error) {
    // The overrides are static state shared by the whole process, so values from an earlier
    // session are cleared before this run's are applied.
    Enums::AbTestingManager::ResetToDefaults();
    for (const AbOverride& ab : options.abOverrides) {
        std::string why;
        if (!Enums::AbTestingManager::ApplyOverride(ab.name, ab.value, &why)) {
            *error = "nail-parlour: --ab " + ab.name + "=" + ab.value + ": " + why;
            return kExitBadUsage;
        }
    }

    engine_ = std::make_unique<np::Engine>();
    tweener_ = std::make_unique<np::Tweener>(*engine_);
    animation_ = std::make_unique<np::AnimationSystem>(*engine_);
    physics_ = std::make_unique<np::PhysicsWorld>(*engine_);
    engine_->viewport().SetSize({options.width, options.height});
    pointer_ = std::make_unique<np::PointerInput>(*engine_);
    ui_ = std::make_unique<np::UiSystem>(*engine_);
    dispatcher_ = std::make_unique<np::MainThreadDispatcher>(*engine_);
    content_ = std::make_unique<GameLoop::GameContent>();

    // Content is checked before the store is opened, so bad content never touches progress.
    std::string why;
    if (!GameLoop::LoadGameContent(*engine_, contentDir, *content_, &why)) {
        *error = "nail-parlour: bad content: " + why;
        return kExitBadContent;
    }

    std::error_code ec;
    // A folder that already exists is not an error.
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) {
        *error = "nail-parlour: data folder " + options.dataDir + ": " + ec.message();
        return kExitStoreFailed;
    }
    // One game per data folder: a second one would overwrite the first one's progress.
    dataFolderLock_ = np::DataFolderLock::Acquire(options.dataDir, &why);
    // The lock is held before the store is opened, so a refused second game never opens the file.
    if (!dataFolderLock_) {
        *error = "nail-parlour: " + why;
        return kExitStoreFailed;
    }
    const std::string storePath = (std::filesystem::path(options.dataDir) / "prefs.sqlite").string();
    auto store = np::SqlitePreferenceStore::Open(storePath, &why);
    if (!store) {
        *error = "nail-parlour: " + why;
        return kExitStoreFailed;
    }
    engine_->SetPreferenceStore(std::move(store));

    if (options.seed) {
        // A seeded run is the same run every time: random draws and the local clock both
        // follow the seed and the game's own time.
        engine_->random().InitState(*options.seed);
        auto clock = std::make_unique<np::ManualClock>();
        // The seed shifts the starting time by whole seconds: seed 5 starts 50,000,000 ticks after
        // the manual clock's own start.
        clockStartTicks_ = clock->NowTicks() + static_cast<std::int64_t>(*options.seed) * kTicksPerSecond;
        clock->SetTicks(clockStartTicks_);
        engine_->SetClock(std::move(clock));
        // Step casts the engine's clock to ManualClock on the strength of this flag, so it may be
        // set only together with the clock above.
        gameClock_ = true;
    }

    // Static as well, so it is raised before the splash and read afterwards to learn whether the
    // saved game was reset.
    GameLoop::ResetGame::shouldContinue = true;
    const GameLoop::ResetGame& reset = GameLoop::RunSplash(*engine_, *content_);
    // Checked before the reset flag: a store failure is reported as such even if a reset was also
    // under way.
    if (const std::string& failure = engine_->prefs().failure(); !failure.empty()) {
        *error = "nail-parlour: " + failure;
        return kExitStoreFailed;
    }
    if (!GameLoop::ResetGame::shouldContinue) {
        *error = "nail-parlour: the saved game in " + options.dataDir + " was made by an older version (" +
                 reset.resetReason() + ") and has been reset to the first customer; start the game again";
        return kExitSaveReset;
    }

    GameLoop::RegisterGameplayScene(*engine_, *content_);
    // The scene is registered first because it is loaded by name.
    engine_->scenes().LoadScene("Gameplay");
    return kExitDone;
}

void GameSession::Step(double seconds, const std::function<void()>& render) {
    engine_->BeginFrame(seconds);
    if (render) render();
    engine_->EndFrame();
    if (gameClock_) {
        auto& clock = static_cast<np::ManualClock&>(engine_->clock());
        // Set from the total time, not advanced per frame, so truncation does not add up: 600
        // frames of 166,666 ticks would fall 400 ticks short of ten seconds. Code running inside a
        // frame still sees the clock as the previous frame left it.
        clock.SetTicks(clockStartTicks_ + static_cast<std::int64_t>(engine_->time().unscaledTime * kTicksPerSecond));
    }
}

}  // namespace App
