#pragma once

#include <string>

#include "game_core/singletons/singleton.h"
#include "platform/audio/sound_player.h"

namespace Sounds {

// The game's one place for sound: five players with fixed roles. The first instance
// becomes the process-wide one and survives scene changes.
class SoundManager : public GameLoop::SingletonPersistent<SoundManager> {
public:
    np::SoundPlayer MusicAudioSource{"music"};
    np::SoundPlayer SfxAudioSourceForLoop{"loop"};
    np::SoundPlayer SfxAudioSourceForOnce{"once"};
    np::SoundPlayer voiceOverAudioSource{"voice"};
    np::SoundPlayer buttonClickAudioSource{"click"};
    std::string buttonClickSound = "ButtonClick";

    // One-shot effect; a one-shot still sounding is cut off unless `playOnShot`.
    static void Play(const std::string& clip, bool playOnShot = false);
    static void PlayLoop(const std::string& clip);
    static void StopLoopAudio();
    // Spoken line, cutting off the previous one.
    static void PlayVoiceOver(const std::string& clip);
    static void PlayButtonClick();
    static std::string GetCurrentClipPlaying();
    static std::string GetCurrentLoopClipPlaying();

    void ToggleSfxSounds(bool on);
    void ToggleMusicSounds(bool on);
    // Every player holds still (a video plays over the game), and goes on afterwards; muting
    // by the sound settings is kept as it was.
    void PauseAllSounds();
    void ResumeAllSounds();
};

}  // namespace Sounds
