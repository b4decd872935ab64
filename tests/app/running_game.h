#pragma once

// The real executable started in the background, for what only a running game shows: how it
// answers signals, a second copy, a store taken away under it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "game_process.h"

namespace AppTest {

class RunningGame {
public:
    // Starts the game with these arguments; its output goes to files in `dir`.
    RunningGame(const std::vector<std::string>& args, const std::filesystem::path& dir)
        : out_(dir / "running-stdout.txt"), err_(dir / "running-stderr.txt") {
        pid_ = ::fork();
        if (pid_ == 0) {
            const int in = ::open("/dev/null", O_RDONLY);
            const int out = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (in < 0 || out < 0 || err < 0) _exit(120);
            ::dup2(in, 0);
            ::dup2(out, 1);
            ::dup2(err, 2);
            std::vector<char*> argv;
            std::string exe = NP_GAME_EXECUTABLE;
            argv.push_back(exe.data());
            std::vector<std::string> copies = args;
            for (std::string& a : copies) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(exe.c_str(), argv.data());
            _exit(121);
        }
    }
    ~RunningGame() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    bool started() const { return pid_ > 0; }
    void Signal(int signal) const { ::kill(pid_, signal); }

    // Polls `ready` every few milliseconds while the game runs; false if it ended first or
    // `patience` (a guard against a hung test, not a measurement) ran out.
    template <class Ready>
    bool WaitUntil(Ready ready, std::chrono::seconds patience = std::chrono::seconds(120)) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < deadline) {
            if (ready()) return true;
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                raw_ = status;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Waits for the game to end (guarded by `patience`); the raw wait status, or -1 when it
    // was still running and has been killed.
    int Wait(std::chrono::seconds patience = std::chrono::seconds(120)) {
        if (!reaped_) WaitUntil([] { return false; }, patience);
        if (!reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            reaped_ = true;
            return -1;
        }
        return raw_;
    }

    std::string out() const { return ReadFile(out_); }
    std::string err() const { return ReadFile(err_); }

private:
    std::filesystem::path out_;
    std::filesystem::path err_;
    pid_t pid_ = -1;
    bool reaped_ = false;
    int raw_ = 0;
};

}  // namespace AppTest
