#pragma once

#include <string>
#include <vector>

namespace np {

// Phone haptics: one-shot patterns ("light", "medium", "heavy", "selection", "success",
// "warning", "failure"), a continuous haptic and a global switch. On a desktop the patterns
// drive a game controller's rumble where one exists; every call is also recorded.
class Haptics {
public:
    static Haptics& Instance();

    void Play(const std::string& pattern);
    void PlayContinuous(float intensity, float sharpness, float seconds, const std::string& fallbackPattern);
    void StopContinuous();
    void SetEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    bool continuousActive() const { return continuous_; }

    // Patterns played while enabled, in order (continuous ones as "continuous").
    const std::vector<std::string>& history() const { return history_; }
    void ClearHistory() { history_.clear(); }

private:
    std::vector<std::string> history_;
    bool enabled_ = true;
    bool continuous_ = false;
};

}  // namespace np
