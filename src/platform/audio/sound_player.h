#pragma once

#include <string>
#include <vector>

namespace np {

// One sound player: it holds a clip, plays, stops, mutes. Mixing to a device arrives with
// the audio output; until then every play is recorded so that tests and traces see it.
class SoundPlayer {
public:
    explicit SoundPlayer(std::string role) : role_(std::move(role)) {}

    const std::string& role() const { return role_; }
    const std::string& clip() const { return clip_; }
    void SetClip(std::string clip) { clip_ = std::move(clip); }
    // Plays the held clip from the start (cutting off what was playing).
    void Play();
    // Plays a clip on top of whatever this player is playing.
    void PlayOneShot(const std::string& clip);
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    bool mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    float volume() const { return volume_; }
    void SetVolume(float v) { volume_ = v; }
    // A paused player holds its place and goes on from there when unpaused.
    bool paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }

    // Every clip started on this player, in order.
    const std::vector<std::string>& history() const { return history_; }

private:
    std::string role_;
    std::string clip_;
    std::vector<std::string> history_;
    float volume_ = 1.0f;
    bool playing_ = false;
    bool mute_ = false;
    bool paused_ = false;
};

}  // namespace np
