#pragma once

#include <string>

namespace Sounds {

// One spoken line and the subtitle shown while it plays.
struct VoiceOver {
    std::string voiceOverText;
    std::string voiceOverClip;  // sound clip asset name
};

}  // namespace Sounds
