/*
 * Routes sound requests to five players by role, so a loop, an effect, a spoken line, a click and
 * the music do not replace each other's clips. The static calls look the instance up on each use
 * and do nothing, or return an empty name, when there is none. Mute and pause are set separately
 * on the players: the toggles change one, an interruption the other.
 */
#include "services/sound_manager.h"

namespace Sounds {

void SoundManager::Play(const std::string& clip, bool playOnShot) {
    SoundManager* sm = Instance();
    if (!sm || clip.empty()) return;
    if (playOnShot) {
        sm->SfxAudioSourceForOnce.PlayOneShot(clip);
    } else {
        sm->SfxAudioSourceForOnce.SetClip(clip);
        sm->SfxAudioSourceForOnce.Play();
    }
}

void SoundManager::PlayLoop(const std::string& clip) {
    if (SoundManager* sm = Instance()) {
        sm->SfxAudioSourceForLoop.SetClip(clip);
        sm->SfxAudioSourceForLoop.Play();
    }
}

void SoundManager::StopLoopAudio() {
    SoundManager* sm = Instance();
    if (!sm || sm->SfxAudioSourceForLoop.clip().empty()) return;
    sm->SfxAudioSourceForLoop.Stop();
    // Without this GetCurrentLoopClipPlaying would still name the stopped clip, and
    // NailPolish::PlayBrushDragSfx would take its loop for running and not start it again.
    sm->SfxAudioSourceForLoop.SetClip("");
}

void SoundManager::PlayVoiceOver(const std::string& clip) {
    if (SoundManager* sm = Instance()) {
        sm->voiceOverAudioSource.SetClip(clip);
        sm->voiceOverAudioSource.Play();
    }
}

void SoundManager::PlayButtonClick() {
    if (SoundManager* sm = Instance()) {
        sm->buttonClickAudioSource.SetClip(sm->buttonClickSound);
        sm->buttonClickAudioSource.Play();
    }
}

std::string SoundManager::GetCurrentClipPlaying() {
    SoundManager* sm = Instance();
    return sm ? sm->SfxAudioSourceForOnce.clip() : std::string();
}

std::string SoundManager::GetCurrentLoopClipPlaying() {
    SoundManager* sm = Instance();
    return sm ? sm->SfxAudioSourceForLoop.clip() : std::string();
}

void SoundManager::ToggleSfxSounds(bool on) {
    for (np::SoundPlayer* p : {&SfxAudioSourceForLoop, &SfxAudioSourceForOnce, &buttonClickAudioSource,
                               &voiceOverAudioSource}) {
        // Mute is the inverse of the setting: `on` = true gives SetMute(false). The music player
        // is left to its own toggle.
        p->SetMute(!on);
    }
}

void SoundManager::ToggleMusicSounds(bool on) { MusicAudioSource.SetMute(!on); }

void SoundManager::PauseAllSounds() {
    for (np::SoundPlayer* p : {&MusicAudioSource, &SfxAudioSourceForLoop, &SfxAudioSourceForOnce, &voiceOverAudioSource,
                               &buttonClickAudioSource}) {
        p->SetPaused(true);
    }
}

void SoundManager::ResumeAllSounds() {
    for (np::SoundPlayer* p : {&MusicAudioSource, &SfxAudioSourceForLoop, &SfxAudioSourceForOnce, &voiceOverAudioSource,
                               &buttonClickAudioSource}) {
        p->SetPaused(false);
    }
}

}  // namespace Sounds
