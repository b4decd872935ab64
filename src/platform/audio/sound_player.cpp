/*
 * Starting a clip sets the playing flag and appends to the history; empty clip names change
 * nothing.
 */
#include "platform/audio/sound_player.h"

namespace np {

void SoundPlayer::Play() {
    if (clip_.empty()) return;
    playing_ = true;
    history_.push_back(clip_);
}

void SoundPlayer::PlayOneShot(const std::string& clip) {
    if (clip.empty()) return;
    playing_ = true;
    history_.push_back(clip);
}

}  // namespace np
