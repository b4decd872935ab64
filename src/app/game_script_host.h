#pragma once

#include <functional>
#include <string>

#include "app/script_player.h"

namespace App {

class GameSession;

// Carries script commands into the running game through the same paths a player uses:
// pointer commands become the primary pointer, `raise` raises a hub event by name.
class GameScriptHost : public ScriptHost {
public:
    explicit GameScriptHost(GameSession& session) : session_(session) {}

    double GameTime() override;
    bool GameIsUp() override;
    void PointerDown(float xFrac, float yFrac) override;
    void PointerMove(float xFrac, float yFrac) override;
    void PointerUp() override;
    bool Click(const std::string& element, std::string* error) override;
    bool RaiseEvent(const std::string& name, std::string* error) override;
    bool Screenshot(const std::string& file, std::string* error) override;
    void Quit() override { quit_ = true; }

    bool quitRequested() const { return quit_; }

    // What `shot FILE` does: the loop that owns the picture renders and writes it.
    using ShotWriter = std::function<bool(const std::string& file, std::string* error)>;
    void SetShotWriter(ShotWriter writer) { shotWriter_ = std::move(writer); }

private:
    GameSession& session_;
    ShotWriter shotWriter_;
    bool quit_ = false;
};

}  // namespace App
