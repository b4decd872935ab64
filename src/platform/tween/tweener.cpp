/*
 * Steps the tweens of one engine and writes their values into transforms or setter callbacks. Each
 * frame OnAfterUpdate passes game and real time to Advance, which takes each tween through
 * StepOne: the delay runs out, Begin reads the start, Apply writes the eased value and Finish
 * fires the completion callback. The public calls look a tween up by id through Live, so a stale
 * id does nothing. Ending a tween only marks it dead; Compact recycles it once no step is running,
 * which keeps indices and references valid while callbacks add or end tweens.
 */
#include "platform/tween/tweener.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace np {

namespace {

// Frame times are sums of doubles; without a little slack a 1 s tween stepped at 1/60 s
// could need a 61st frame to notice that it has arrived.
constexpr double kEndSlack = 1e-6;

struct Registration {
    const Engine* engine;
    Tweener* tweener;
};

std::vector<Registration>& Registry() {
    static std::vector<Registration> registry;
    return registry;
}

glm::vec3 Mix(const glm::vec3& a, const glm::vec3& b, float e) {
    // Exact at both ends: e = 1 gives b itself, not a + (b - a).
    return a * (1.0f - e) + b * e;
}

// Brings an angle into -180..180, both ends included: 270 becomes -90 and -340 becomes 20. fmod
// leaves a size below 360, so one correction is enough.
float WrapDegrees180(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

}  // namespace

// --- Registration ------------------------------------------------------------------------------

Tweener::Tweener(Engine& engine) : engine_(engine) {
    auto& registry = Registry();
    auto it = std::find_if(registry.begin(), registry.end(),
                           [&](const Registration& r) { return r.engine == &engine; });
    if (it != registry.end()) {
        Log::Warning("a second Tweener was made for one engine; the newer one now serves Tweener::Of");
        // Replacing the entry keeps one per engine. The destructor matches on the Tweener, so
        // destroying the older one later leaves this entry alone.
        it->tweener = this;
    } else {
        registry.push_back({&engine, this});
    }
    engine_.AddSystem(*this);
}

Tweener::~Tweener() {
    engine_.RemoveSystem(*this);
    auto& registry = Registry();
    registry.erase(std::remove_if(registry.begin(), registry.end(),
                                  [&](const Registration& r) { return r.tweener == this; }),
                   registry.end());
}

Tweener* Tweener::Find(const Engine& engine) {
    for (const Registration& r : Registry()) {
        if (r.engine == &engine) return r.tweener;
    }
    return nullptr;
}

Tweener& Tweener::Of(Engine& engine) {
    if (Tweener* found = Find(engine)) return *found;
    throw std::logic_error("no Tweener exists for this engine: make an np::Tweener(engine) at start-up, "
                           "before any object asks for tweens");
}

// --- Settings ----------------------------------------------------------------------------------

Tweener::Tween* Tweener::Live(TweenId id) const {
    if (id <= kNoTween) return nullptr;
    // The search needs active_ sorted by id: ids only grow, new tweens go at the back and Compact
    // keeps the order. Dead tweens still listed count as missing.
    auto it = std::lower_bound(active_.begin(), active_.end(), id,
                               [](const Tween* t, TweenId wanted) { return t->id < wanted; });
    if (it == active_.end() || (*it)->id != id || (*it)->dead) return nullptr;
    return *it;
}

void Tweener::SetEase(TweenId id, Ease ease) {
    if (Tween* t = Live(id)) t->ease = ease;
}

void Tweener::SetDelay(TweenId id, float seconds) {
    Tween* t = Live(id);
    if (t && !t->started) t->delayLeft = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0;
}

void Tweener::SetLoops(TweenId id, int count, LoopType type) {
    if (Tween* t = Live(id)) {
        // Any negative count is stored as -1, endless; 0 is raised to 1.
        t->loops = count < 0 ? -1 : std::max(1, count);
        t->loopType = type;
    }
}

void Tweener::OnComplete(TweenId id, std::function<void()> fn) {
    if (Tween* t = Live(id)) t->onComplete = std::move(fn);
}

void Tweener::OnUpdate(TweenId id, std::function<void()> fn) {
    if (Tween* t = Live(id)) {
        t->onUpdate = std::move(fn);
        // Tells StepOne that the callback was replaced during its own call, even by an empty
        // function, so the old one is not put back.
        ++t->onUpdateVersion;
    }
}

void Tweener::SetUnscaled(TweenId id, bool unscaled) {
    if (Tween* t = Live(id)) t->unscaled = unscaled;
}

void Tweener::SetTarget(TweenId id, GameObject* target) {
    Tween* t = Live(id);
    // A transform tween must keep its own object, since TargetGone is what stops writes through
    // the raw transform pointer once that object is destroyed.
    if (!t || t->transform) return;
    t->target = Ref<GameObject>(target);
    t->hasTarget = target != nullptr;
}

// --- Control -----------------------------------------------------------------------------------

void Tweener::Kill(Tween& t) {
    // Finish, a callback and the handlers in Advance may all kill the same tween; live_ must drop
    // only once.
    if (t.dead) return;
    t.dead = true;
    anyDead_ = true;
    --live_;
}

void Tweener::Cancel(TweenId id) {
    if (Tween* t = Live(id)) Kill(*t);
}

// Works on a paused or still delayed tween too. A destroyed target ends it without a write or
// callback, and the OnUpdate callback is not called here.
void Tweener::Complete(TweenId id) {
    Tween* t = Live(id);
    if (!t || t->loops < 0) return;
    if (TargetGone(*t)) {
        Kill(*t);
        return;
    }
    if (!t->started) {
        // The start must be read even when jumping to the end: a punch and an even yoyo finish on
        // it.
        Begin(*t);
        if (t->dead) return;
    }
    Apply(*t, EndEased(*t));
    // The setter called by Apply may have cancelled this tween, and then no completion may fire.
    if (!t->dead) Finish(*t);
}

void Tweener::Pause(TweenId id) {
    if (Tween* t = Live(id)) t->paused = true;
}

void Tweener::Play(TweenId id) {
    if (Tween* t = Live(id)) t->paused = false;
}

bool Tweener::IsActive(TweenId id) const {
    const Tween* t = Live(id);
    // A tween whose object was destroyed is not marked dead until a step or Complete notices, so
    // the target is tested as well.
    return t && !TargetGone(*t);
}

bool Tweener::IsPlaying(TweenId id) const {
    const Tween* t = Live(id);
    return t && !TargetGone(*t) && !t->paused;
}

template <class Fn>
void Tweener::ForEachOn(GameObject& target, Fn&& fn) {
    // By index and by id: callbacks may add tweens (the list grows) or end them.
    const size_t count = active_.size();
    // The count is taken once, so CompleteAll leaves alone the tweens that its completion
    // callbacks start on the same object.
    for (size_t i = 0; i < count; ++i) {
        Tween* t = active_[i];
        if (!t->dead && t->hasTarget && t->target.get() == &target) fn(*t);
    }
}

void Tweener::CancelAll(GameObject& target) {
    ForEachOn(target, [this](Tween& t) { Kill(t); });
}

void Tweener::CompleteAll(GameObject& target) {
    ForEachOn(target, [this](Tween& t) { Complete(t.id); });
}

void Tweener::PauseAll(GameObject& target) {
    ForEachOn(target, [](Tween& t) { t.paused = true; });
}

void Tweener::PlayAll(GameObject& target) {
    ForEachOn(target, [](Tween& t) { t.paused = false; });
}

void Tweener::CancelAll() {
    for (Tween* t : active_) Kill(*t);
}

int Tweener::ActiveCount() const {
    int count = 0;
    for (const Tween* t : active_) {
        if (!t->dead && !TargetGone(*t)) ++count;
    }
    return count;
}

// --- Stepping ----------------------------------------------------------------------------------

void Tweener::OnAfterUpdate() {
    const Time& time = engine_.time();
    Advance(time.deltaTime, time.unscaledDeltaTime);
}

// A tween whose callback throws is logged and killed, and the rest still get their step. depth_
// counts nested calls, so a callback that calls Advance does not compact the list under the outer
// loop.
void Tweener::Advance(double gameSeconds, double realSeconds) {
    ++depth_;
    // Tweens made by callbacks during this step start on the next one.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& t = *active_[i];
        try {
            StepOne(t, gameSeconds, realSeconds);
        } catch (const std::exception& e) {
            Log::Error("tween " + std::to_string(t.id) + " stopped: its callback threw: " + e.what());
            Kill(t);
        } catch (...) {
            Log::Error("tween " + std::to_string(t.id) + " stopped: its callback threw an unknown error");
            Kill(t);
        }
    }
    --depth_;
    Compact();
}

void Tweener::StepOne(Tween& t, double gameSeconds, double realSeconds) {
    if (t.dead || t.paused) return;
    if (TargetGone(t)) {
        Kill(t);
        return;
    }
    double dt = t.unscaled ? realSeconds : gameSeconds;
    if (!t.started) {
        // With 0.1 s of delay left and a 0.25 s step, the run begins in this step with 0.15 s
        // elapsed.
        if (t.delayLeft > dt) {
            t.delayLeft -= dt;
            return;
        }
        dt -= t.delayLeft;  // the rest of the frame already counts towards the run
        t.delayLeft = 0.0;
        Begin(t);
        if (t.dead) return;
    }

    bool finished = false;
    float eased = 0.0f;
    if (t.duration <= 0.0f) {
        // No time to cover: the end value at once; an endless loop of nothing just holds it.
        finished = t.loops >= 0;
        eased = EndEased(t);
    } else {
        t.elapsed += dt;
        const double duration = t.duration;
        if (t.elapsed + kEndSlack >= duration) {
            // A long step may cover several runs: with a duration of 0.5 and 1.2 elapsed, runs is
            // 2 and 0.2 carries over. If 3 loops were asked for and 1 is done, those 2 runs finish
            // the tween.
            const auto runs = static_cast<std::int64_t>(std::floor((t.elapsed + kEndSlack) / duration));
            if (t.loops >= 0 && runs >= t.loops - t.loopsDone) {
                finished = true;
                t.loopsDone = t.loops;
            } else {
                // Only the parity matters for endless loops; keep the count small.
                t.loopsDone = t.loops < 0 ? (t.loopsDone + runs) % 2 : t.loopsDone + runs;
                // The slack can count a run slightly early, which would leave a negative
                // remainder.
                t.elapsed = std::max(0.0, t.elapsed - static_cast<double>(runs) * duration);
            }
        }
        if (finished) {
            eased = EndEased(t);
        } else {
            const float fraction = static_cast<float>(std::clamp(t.elapsed / duration, 0.0, 1.0));
            // An odd number of finished runs means this one goes back: a quarter of the way
            // through, the ease is evaluated at 0.75.
            const bool backwards = t.loopType == LoopType::Yoyo && t.loopsDone % 2 == 1;
            eased = Evaluate(t.ease, backwards ? 1.0f - fraction : fraction);
        }
    }

    Apply(t, eased);
    if (t.dead) return;
    if (t.onUpdate) {
        // Moved out for the call, so the callback may replace itself safely.
        const std::uint32_t version = t.onUpdateVersion;
        std::function<void()> fn = std::move(t.onUpdate);
        t.onUpdate = nullptr;
        fn();
        if (t.onUpdateVersion == version) t.onUpdate = std::move(fn);
        if (t.dead) return;
    }
    if (finished) Finish(t);
}

// Two yoyo runs end at Evaluate(0), three at Evaluate(1). The end goes through the ease because
// Punch gives 0 at time 1.
float Tweener::EndEased(const Tween& t) const {
    // The last run of a yoyo with an even number of runs comes back to the start.
    const bool lastBackwards = t.loopType == LoopType::Yoyo && t.loops > 0 && (t.loops - 1) % 2 == 1;
    return Evaluate(t.ease, lastBackwards ? 0.0f : 1.0f);
}

void Tweener::Begin(Tween& t) {
    // Set before any getter runs, so a getter that completes its own tween does not enter Begin
    // again.
    t.started = true;
    switch (t.kind) {
        case Kind::Position: {
            const glm::vec3 now = t.transform->position();
            t.from = now;
            break;
        }
        case Kind::LocalPosition: t.from = t.transform->localPosition(); break;
        case Kind::LocalScale:
            t.from = t.transform->localScale();
            // A start of 1 and a punch of 0.2 give an end of 1.2, the peak of the first swing.
            if (t.offsetEnd) t.to = t.from + t.to;
            break;
        case Kind::Rotation:
        case Kind::LocalRotation: {
            t.from = t.kind == Kind::Rotation ? t.transform->eulerAngles() : t.transform->localEulerAngles();
            // Moves the end to the nearest equal angle: 350 to 10 becomes 350 to 370, a turn of 20
            // degrees instead of 340 back.
            for (int i = 0; i < 3; ++i) t.to[i] = t.from[i] + WrapDegrees180(t.to[i] - t.from[i]);
            break;
        }
        case Kind::RotateBy: t.startRotation = t.transform->localRotation(); break;
        case Kind::Vector:
            if (t.getVector) t.from = t.getVector();
            break;
        case Kind::Float:
            if (t.getFloat) t.from = glm::vec3(t.getFloat(), 0, 0);
            break;
        case Kind::Value: break;
    }
    t.offsetEnd = false;
}

void Tweener::Apply(Tween& t, float e) {
    switch (t.kind) {
        case Kind::Position:
        case Kind::LocalPosition: {
            const bool world = t.kind == Kind::Position;
            if (t.axis < 0) {
                const glm::vec3 v = Mix(t.from, t.to, e);
                world ? t.transform->SetPosition(v) : t.transform->SetLocalPosition(v);
            } else {
                glm::vec3 p = world ? t.transform->position() : t.transform->localPosition();
                // The other two components keep their current values, so tweens on different axes
                // can run together.
                p[t.axis] = t.from[t.axis] * (1.0f - e) + t.to[t.axis] * e;
                world ? t.transform->SetPosition(p) : t.transform->SetLocalPosition(p);
            }
            break;
        }
        case Kind::LocalScale: t.transform->SetLocalScale(Mix(t.from, t.to, e)); break;
        case Kind::Rotation: t.transform->SetRotation(QuaternionFromEuler(Mix(t.from, t.to, e))); break;
        case Kind::LocalRotation: t.transform->SetLocalRotation(QuaternionFromEuler(Mix(t.from, t.to, e))); break;
        // Starting from startRotation each time lets no error build up. The angles are scaled
        // before conversion: 360 about z at e = 0.5 gives 180, whereas a quaternion made from the
        // full 360 would show no turn.
        case Kind::RotateBy: t.transform->SetLocalRotation(t.startRotation * QuaternionFromEuler(t.to * e)); break;
        case Kind::Vector:
            if (t.setVector) t.setVector(Mix(t.from, t.to, e));
            break;
        case Kind::Float:
        case Kind::Value:
            if (t.setFloat) t.setFloat(t.from.x * (1.0f - e) + t.to.x * e);
            break;
    }
}

void Tweener::Finish(Tween& t) {
    // Killed before the callback runs, so a callback that completes or cancels its own id finds
    // nothing and cannot fire twice.
    Kill(t);
    std::function<void()> fn = std::move(t.onComplete);
    t.onComplete = nullptr;
    if (fn) fn();
}

void Tweener::Compact() {
    if (depth_ > 0 || !anyDead_) return;
    anyDead_ = false;
    size_t out = 0;
    recycling_.clear();
    for (Tween* t : active_) {
        if (t->dead) {
            recycling_.push_back(t);
        } else {
            active_[out++] = t;
        }
    }
    active_.resize(out);
    // Only now let go of the callbacks: what they hold may talk to the Tweener as it goes,
    // and the lists are consistent again.
    for (Tween* t : recycling_) {
        *t = Tween{};
        // The slot joins free_ only after its reset, so a tween made while the old callbacks are
        // destroyed cannot be given a slot still being cleared.
        free_.push_back(t);
    }
    recycling_.clear();
}

}  // namespace np
