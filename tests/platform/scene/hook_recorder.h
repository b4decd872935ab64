#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace np::testing {

// Every hook call of every recorder, as "label.Hook", in call order.
using HookLog = std::vector<std::string>;

// A component that writes each lifecycle hook it receives into a shared log and can run an
// action from inside any hook ("Awake", "Update", ...), as game code does.
class HookRecorder : public Component {
public:
    HookRecorder(HookLog& log, std::string label) : log_(log), label_(std::move(label)) {}

    std::map<std::string, std::function<void(HookRecorder&)>> actions;
    const std::string& label() const { return label_; }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const std::string& hook) {
        log_.push_back(label_ + "." + hook);
        if (auto it = actions.find(hook); it != actions.end()) {
            auto action = it->second;  // the action may replace itself
            action(*this);
        }
    }

    HookLog& log_;
    std::string label_;
};

// A child object under `parent`, keeping local zero.
inline GameObject& AddChild(Engine& engine, GameObject& parent, const std::string& name) {
    GameObject& child = engine.CreateObject(name, &parent.scene());
    child.transform().SetParent(&parent.transform(), false);
    return child;
}

inline long CountOf(const HookLog& log, const std::string& entry) {
    return std::count(log.begin(), log.end(), entry);
}

// Position of the first `entry` in the log, or -1.
inline long IndexOf(const HookLog& log, const std::string& entry) {
    auto it = std::find(log.begin(), log.end(), entry);
    return it == log.end() ? -1 : static_cast<long>(it - log.begin());
}

}  // namespace np::testing
