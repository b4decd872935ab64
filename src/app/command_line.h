#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace App {

// One `--ab NAME=VALUE`: a remote A/B value delivered as the remote-variable service would.
struct AbOverride {
    std::string name;
    std::string value;  // may be empty: remote values can be empty texts

    friend bool operator==(const AbOverride&, const AbOverride&) = default;
};

// Everything the command line can say. Defaults are the values the game runs with
// when the option is absent; dataDir is already resolved from the environment.
struct Options {
    bool headless = false;
    std::string dataDir;     // --data-dir; default $XDG_DATA_HOME/nail-parlour, else $HOME/.local/share/nail-parlour
    std::string contentDir;  // --content; empty = find it (see ResolveContentDir)
    std::optional<uint32_t> seed;
    std::string scriptFile;  // --script; empty = no script
    std::optional<int> autoplay;
    std::string traceFile;   // --trace; empty = no trace
    std::optional<int64_t> frames;
    std::string screenshotDir;  // --screenshot DIR[:N]; empty = no screenshots
    int screenshotEvery = 60;
    int width = 540;
    int height = 960;
    float renderScale = 1.0f;
    std::vector<AbOverride> abOverrides;  // in command-line order; a later NAME wins when applied in order
    bool stats = false;
    bool compileShaders = false;  // --compile-shaders: fill the shader cache, then exit
    bool help = false;

    friend bool operator==(const Options&, const Options&) = default;
};

// Either the parsed options or one error line (already prefixed "nail-parlour: ") and the
// exit status to leave with. When help is requested the options come back with help set and
// no error, even if other arguments were wrong: someone asking for help gets help.
struct ParseResult {
    Options options;
    std::string error;
    int exitStatus = 0;

    bool ok() const { return error.empty(); }
};

// Parses argv (argv[0] is the program and is skipped). Accepts `--opt value` and `--opt=value`.
// A repeated option keeps its last value, except --ab, which accumulates.
ParseResult ParseCommandLine(int argc, const char* const* argv);

// The --help text: every option with its meaning and default, and the exit statuses.
std::string UsageText();

// The default data folder from the given environment values (either may be null).
// XDG_DATA_HOME counts only when it is an absolute path, as the XDG rules say.
// Returns empty when neither gives a folder.
std::string DefaultDataDir(const char* xdgDataHome, const char* home);

// Where the authored content is: an explicit --content wins (as given); else the first existing
// `content/` folder next to the executable or in one of its parent folders (up to 3 levels up);
// else sourceContentDir (the source tree's content folder, compiled in). The result is returned
// even if it does not exist, so the content loader can say which folder it looked in.
std::string ResolveContentDir(const Options& options, const std::string& executablePath,
                              const std::string& sourceContentDir);

// Same, with the source tree's content folder this build was compiled from.
std::string ResolveContentDir(const Options& options, const std::string& executablePath);

// The running executable's absolute path (from /proc/self/exe), falling back to argv0.
std::string ExecutablePath(const char* argv0);

}  // namespace App
