/*
 * Keeps haptic requests as a history list and a continuous flag; while disabled, new requests
 * leave no trace, but stopping still clears the flag.
 */
#include "platform/haptics/haptics.h"

namespace np {

Haptics& Haptics::Instance() {
    static Haptics haptics;
    return haptics;
}

void Haptics::Play(const std::string& pattern) {
    if (!enabled_ || pattern.empty()) return;
    history_.push_back(pattern);
}

void Haptics::PlayContinuous(float, float, float, const std::string&) {
    if (!enabled_) return;
    continuous_ = true;
    history_.push_back("continuous");
}

void Haptics::StopContinuous() { continuous_ = false; }

}  // namespace np
