/*
 * Turns the argument list into an Options value or a single error line, prints the help, and finds
 * the data and content folders. ParseCommandLine splits each argument into name and value, looks
 * the name up in a static table and lets that row's function check and store the value. Those
 * functions return a complaint text, empty when all is well, and the parser puts the program and
 * option name in front of it. Checks that span several options and the environment's data folder
 * come after the last argument.
 */
#include "app/command_line.h"

#include "app/exit_status.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace App {
namespace {

namespace fs = std::filesystem;

// Opens the error lines. The data folder name in DefaultDataDir and the usage line spell the same
// word out separately.
constexpr std::string_view kProgram = "nail-parlour";
// Larger than any real window; keeps a typo from asking for a gigantic framebuffer.
constexpr int kMaxSide = 16384;
// Both limits are themselves allowed. The --render-scale help row and the error in
// ParseRenderScale repeat them as text, so change them together.
constexpr double kMinRenderScale = 0.25;
constexpr double kMaxRenderScale = 1.0;

std::string Quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

// The two failures are kept apart so that a number too big for its type gets a different message
// from text that is no number.
enum class NumberError { None, NotANumber, TooLarge };

// Whole numbers only: no sign for unsigned types, no '+', no spaces, nothing trailing.
template <typename T>
NumberError ParseWhole(std::string_view text, T& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [stop, ec] = std::from_chars(begin, end, out);
    // Tested before the trailing characters, so 99999999999x read into an int is reported as too
    // large. In that case from_chars leaves out as it was.
    if (ec == std::errc::result_out_of_range) return NumberError::TooLarge;
    // For 12x, out already holds 12 when the error is returned, which is why callers parse into a
    // local and copy it only on success.
    if (ec != std::errc() || stop != end || text.empty()) return NumberError::NotANumber;
    return NumberError::None;
}

// A whole number >= 1 of type T; returns the complaint, empty when fine.
template <typename T>
std::string ParseCount(std::string_view text, T& out) {
    switch (ParseWhole(text, out)) {
        case NumberError::NotANumber: return Quoted(text) + " is not a whole number";
        case NumberError::TooLarge: return Quoted(text) + " is too large";
        case NumberError::None: break;
    }
    // A signed T lets -5 through the parse, so this is where negative numbers are refused along
    // with 0.
    if (out < 1) return Quoted(text) + " must be at least 1";
    return {};
}

// The table rows store the text before calling this. That does no harm, since a complaint makes
// ParseCommandLine return a fresh result without the options gathered so far.
std::string NeedsText(std::string_view text, std::string_view what) {
    if (text.empty()) return "needs a " + std::string(what) + ", got an empty value";
    return {};
}

std::string ParseSize(std::string_view text, Options& options) {
    const std::string complaint =
        Quoted(text) + " is not WxH with two positive whole numbers (e.g. 540x960)";
    // Splits at the first x: 540x960 gives 540 and 960, while 1x2x3 leaves 2x3 as the height,
    // which fails as a whole number.
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return complaint;
    int width = 0;
    int height = 0;
    if (ParseWhole(text.substr(0, x), width) != NumberError::None ||
        ParseWhole(text.substr(x + 1), height) != NumberError::None || width < 1 || height < 1) {
        return complaint;
    }
    // Sides that fit an int but are too big end here, such as 20000x100. A side too big for an int
    // has already got the WxH complaint above.
    if (width > kMaxSide || height > kMaxSide) {
        return Quoted(text) + ": each side must be at most " + std::to_string(kMaxSide);
    }
    options.width = width;
    options.height = height;
    return {};
}

std::string ParseRenderScale(std::string_view text, Options& options) {
    double scale = 0.0;
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, scale);
    // from_chars also reads inf and nan as numbers, hence the isfinite test.
    if (ec != std::errc() || stop != end || text.empty() || !std::isfinite(scale)) {
        return Quoted(text) + " is not a number";
    }
    if (!(scale >= kMinRenderScale && scale <= kMaxRenderScale)) {
        return Quoted(text) + " is outside 0.25 to 1";
    }
    options.renderScale = static_cast<float>(scale);
    return {};
}

// DIR or DIR:N. The last ':' separates N, so a folder whose name holds ':' is written DIR:N.
std::string ParseScreenshot(std::string_view text, Options& options) {
    std::string_view dir = text;
    // Used when no ':N' is given. It matches the default in Options and the one shown in the help
    // table.
    int every = 60;
    // shots:30 gives the folder shots and every 30 frames; a:b:5 gives the folder a:b and 5. Plain
    // a:b fails, because b is read as N.
    const size_t colon = text.rfind(':');
    if (colon != std::string_view::npos) {
        dir = text.substr(0, colon);
        const std::string_view count = text.substr(colon + 1);
        if (count.empty()) return Quoted(text) + " has no N after ':' (expected DIR or DIR:N)";
        std::string complaint = ParseCount(count, every);
        if (!complaint.empty()) {
            return Quoted(text) + ": N " + complaint +
                   " (a folder with ':' in its name is written DIR:N)";
        }
    }
    if (dir.empty()) return Quoted(text) + " has no DIR (expected DIR or DIR:N)";
    options.screenshotDir = std::string(dir);
    options.screenshotEvery = every;
    return {};
}

std::string ParseAb(std::string_view text, Options& options) {
    // The first '=' ends the name, so X=a=b sets X to a=b, and X= sets X to an empty value.
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) return Quoted(text) + " is not NAME=VALUE";
    if (equals == 0) return Quoted(text) + " has an empty NAME (expected NAME=VALUE)";
    options.abOverrides.push_back(
        {std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))});
    return {};
}

// One row per option: the parser and the usage text both read this table, so they cannot drift.
struct OptionSpec {
    std::string_view name;       // with the leading "--"
    // Besides the help text, this decides how the parser treats the option: when it is empty, the
    // next argument is left alone and an '=value' is refused.
    std::string_view valueName;  // empty for flags
    std::string_view meaning;
    std::string_view defaultText;  // empty when there is nothing useful to say
    // Stores the value; returns what was wrong with it, empty when fine. Flags get an empty value.
    std::string (*apply)(std::string_view value, Options& options);
};

// Rows appear in the help in this order. The functions capture nothing, as they must to convert to
// the plain function pointer in OptionSpec.
const OptionSpec kOptions[] = {
    {"--headless", "", "no window; time advances in fixed 1/60 s steps as fast as it can", "",
     [](std::string_view, Options& o) { o.headless = true; return std::string(); }},
    {"--data-dir", "DIR", "preference store, analytics outbox, notifications and logs",
     "$XDG_DATA_HOME/nail-parlour, else ~/.local/share/nail-parlour",
     [](std::string_view v, Options& o) {
         o.dataDir = std::string(v);
         return NeedsText(v, "DIR");
     }},
    {"--content", "DIR", "authored content",
     "content/ by the executable, up to 3 folders up, else source tree",
     [](std::string_view v, Options& o) {
         o.contentDir = std::string(v);
         return NeedsText(v, "DIR");
     }},
    {"--seed", "N", "seed all random draws; game clock replaces wall clock",
     "unseeded",
     [](std::string_view v, Options& o) {
         // Reading into an unsigned type refuses -1 and 4294967296 alike, so one message covers
         // both. Zero is a valid seed and differs from no seed, because Options keeps an optional.
         uint32_t seed = 0;
         if (ParseWhole(v, seed) != NumberError::None) {
             return Quoted(v) + " is not a whole number from 0 to 4294967295";
         }
         o.seed = seed;
         return std::string();
     }},
    {"--script", "FILE", "play a scripted session (wait click sleep down move up shot raise quit)",
     "",
     [](std::string_view v, Options& o) {
         o.scriptFile = std::string(v);
         return NeedsText(v, "FILE");
     }},
    {"--autoplay", "N", "a built-in player serves N customers, then quits", "",
     [](std::string_view v, Options& o) {
         int count = 0;
         std::string complaint = ParseCount(v, count);
         if (complaint.empty()) o.autoplay = count;
         return complaint;
     }},
    {"--trace", "FILE", "write every raised event of both hubs (game, ui) as one JSON line", "",
     [](std::string_view v, Options& o) {
         o.traceFile = std::string(v);
         return NeedsText(v, "FILE");
     }},
    {"--frames", "N", "stop after N frames", "run until quit",
     [](std::string_view v, Options& o) {
         int64_t count = 0;
         std::string complaint = ParseCount(v, count);
         if (complaint.empty()) o.frames = count;
         return complaint;
     }},
    {"--screenshot", "DIR[:N]", "a PNG of the frame every N frames into DIR, headless too",
     "N = 60", [](std::string_view v, Options& o) { return ParseScreenshot(v, o); }},
    {"--size", "WxH", "window and render size", "540x960",
     [](std::string_view v, Options& o) { return ParseSize(v, o); }},
    {"--render-scale", "X", "resolution of the 3D pass relative to the window, 0.25 to 1", "1",
     [](std::string_view v, Options& o) { return ParseRenderScale(v, o); }},
    {"--ab", "NAME=VALUE", "deliver a remote A/B value as the remote-variable service would; repeatable",
     "", [](std::string_view v, Options& o) { return ParseAb(v, o); }},
    {"--stats", "", "on quit, print frames, fps, frame-time p50/p95/p99 (simulation, rendering)", "",
     [](std::string_view, Options& o) { o.stats = true; return std::string(); }},
    {"--compile-shaders", "", "compile every shader into DATA_DIR/shader-cache offscreen, then exit", "",
     [](std::string_view, Options& o) { o.compileShaders = true; return std::string(); }},
    {"--help", "", "print this help and exit (also -h)", "",
     [](std::string_view, Options& o) { o.help = true; return std::string(); }},
};

// Matches the whole name, with no abbreviations. The pointer leads into the static table and stays
// valid for the whole run.
const OptionSpec* FindOption(std::string_view name) {
    for (const OptionSpec& option : kOptions) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

// Levenshtein distance: the fewest single-character insertions, deletions and replacements that
// turn a into b. One row is enough, since each pass needs just the row before it. --frame against
// --frames gives 1.
size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Saved before it is overwritten, because the next column needs the previous row's
            // value as its diagonal.
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string UnknownOption(std::string_view name) {
    // Typos like --frame or -headless are common enough to deserve a hint.
    const OptionSpec* closest = nullptr;
    // Starting at 3 with a strict comparison suggests names at most 2 edits away, and on a tie the
    // earlier table row wins. -headless is 1 edit from --headless and gets the hint.
    size_t best = 3;
    for (const OptionSpec& option : kOptions) {
        const size_t distance = EditDistance(name, option.name);
        if (distance < best) {
            best = distance;
            closest = &option;
        }
    }
    std::string line = std::string(kProgram) + ": unknown option " + std::string(name);
    if (closest != nullptr) line += "; did you mean " + std::string(closest->name) + "?";
    return line + " (see --help)";
}

// Starts from a fresh ParseResult, so options stored before the error do not reach the caller.
ParseResult Fail(std::string line) {
    ParseResult result;
    result.error = std::move(line);
    result.exitStatus = kExitBadUsage;
    return result;
}

}  // namespace

std::string DefaultDataDir(const char* xdgDataHome, const char* home) {
    // XDG_DATA_HOME=/data gives /data/nail-parlour. A relative or empty value is passed over and
    // HOME is tried next.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        return (fs::path(xdgDataHome) / "nail-parlour").string();
    }
    if (home != nullptr && home[0] != '\0') {
        return (fs::path(home) / ".local" / "share" / "nail-parlour").string();
    }
    return {};
}

ParseResult ParseCommandLine(int argc, const char* const* argv) {
    ParseResult result;
    Options& options = result.options;

    // Someone asking for help gets it, whatever else is on the line.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Looks at values too, so --script --help shows the help. This returns before the data
        // folder is worked out, so dataDir stays empty.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return result;
        }
    }

    bool dataDirGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A lone -- is too short to name an option and is reported as unknown, as are arguments
        // with a single dash. An empty argument falls through to the unexpected-argument message.
        if (arg.size() < 3 || arg.substr(0, 2) != "--") {
            if (!arg.empty() && arg[0] == '-') return Fail(UnknownOption(arg));
            return Fail(std::string(kProgram) + ": unexpected argument " + Quoted(arg) +
                        " (options start with --; see --help)");
        }
        const size_t equals = arg.find('=');
        // Without an '=', equals is npos and substr takes the whole argument.
        const std::string_view name = arg.substr(0, equals);
        const OptionSpec* option = FindOption(name);
        if (option == nullptr) return Fail(UnknownOption(name));

        const std::string prefix = std::string(kProgram) + ": " + std::string(option->name);
        std::string_view value;
        if (option->valueName.empty()) {
            if (equals != std::string_view::npos) {
                return Fail(prefix + " takes no value (got " + Quoted(arg.substr(equals + 1)) + ")");
            }
        } else if (equals != std::string_view::npos) {
            // May be empty, as in --script=; the option's own function decides whether that is
            // acceptable.
            value = arg.substr(equals + 1);
        } else {
            // "--script --headless" is a forgotten value, not a file called "--headless";
            // "--opt=--x" still works for the rare value that starts with "--".
            if (i + 1 >= argc) {
                return Fail(prefix + ": missing value " + std::string(option->valueName));
            }
            const std::string_view next = argv[i + 1];
            // Two dashes are tested, not one, so --frames -5 reaches ParseCount and gets the
            // message that it must be at least 1.
            if (next.size() >= 2 && next.substr(0, 2) == "--") {
                return Fail(prefix + ": missing value " + std::string(option->valueName) + " before " +
                            std::string(next));
            }
            value = next;
            // Steps over the value, which would otherwise be parsed as an argument of its own.
            ++i;
        }

        std::string complaint = option->apply(value, options);
        if (!complaint.empty()) return Fail(prefix + ": " + complaint);
        if (option->name == "--data-dir") dataDirGiven = true;
    }

    // Checked after the loop so that the order of the two options does not matter.
    if (options.autoplay && !options.scriptFile.empty()) {
        return Fail(std::string(kProgram) + ": --autoplay and --script both drive the pointer; give one of them");
    }
    if (!dataDirGiven) {
        // getenv returns null for an unset variable, which DefaultDataDir accepts. With --data-dir
        // given, the environment is not consulted.
        options.dataDir = DefaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        if (options.dataDir.empty()) {
            return Fail(std::string(kProgram) +
                        ": no data folder: neither XDG_DATA_HOME nor HOME is set (pass --data-dir DIR)");
        }
    }
    return result;
}

std::string UsageText() {
    size_t column = 0;
    for (const OptionSpec& option : kOptions) {
        // The longest entry is --screenshot DIR[:N] with 12 + 1 + 7 = 20 characters, so with the 4
        // added below the meanings start after 24.
        column = std::max(column, option.name.size() + 1 + option.valueName.size());
    }
    column += 4;  // two spaces of indent, two of gap
    constexpr size_t kWrapAt = 100;

    std::string text;
    text += "Usage: nail-parlour [options]\n";
    text += "Runs Nail Parlour in a window, or headless with --headless.\n";
    text += "Options take their value as --opt VALUE or --opt=VALUE.\n\n";
    text += "Options:\n";
    for (const OptionSpec& option : kOptions) {
        std::string left = "  " + std::string(option.name);
        if (!option.valueName.empty()) left += " " + std::string(option.valueName);
        // Pads with spaces and cannot cut anything off, because column exceeds the longest
        // indented entry by 2.
        left.resize(column, ' ');
        std::string line = left + std::string(option.meaning);
        if (!option.defaultText.empty()) {
            const std::string def = "(default: " + std::string(option.defaultText) + ")";
            // For --size the line has 24 + 22 characters and the default adds 1 + 18, 65 in all,
            // so it stays on one line. The --data-dir default would pass 100 and moves to a line
            // of its own under the meaning.
            if (line.size() + 1 + def.size() <= kWrapAt) {
                line += " " + def;
            } else {
                line += "\n" + std::string(column, ' ') + def;
            }
        }
        text += line + "\n";
    }
    // Written by hand beside the ExitStatus enum, so a new status needs a line here as well.
    text += "\nExit status:\n";
    text += "  0  done\n";
    text += "  2  bad command line or script\n";
    text += "  3  bad content\n";
    text += "  4  the store cannot be opened, its data folder is in use, or a write to it failed\n";
    text += "  5  a script's wait timed out\n";
    text += "  6  the built-in player (--autoplay) got stuck\n";
    text += "  7  the saved game was of an older version and has been reset; start again\n";
    text += "  130, 143  ended by SIGINT, SIGTERM\n";
    return text;
}

std::string ResolveContentDir(const Options& options, const std::string& executablePath,
                              const std::string& sourceContentDir) {
    if (!options.contentDir.empty()) return options.contentDir;
    if (!executablePath.empty()) {
        std::error_code ec;
        // Made absolute and cleared of '..' parts so that each parent_path below really climbs one
        // folder.
        const fs::path exe = fs::absolute(fs::path(executablePath), ec).lexically_normal();
        if (!ec) {
            fs::path dir = exe.parent_path();
            // Level 0 is the executable's own folder; build trees put it 1-3 levels below the source.
            for (int level = 0; level <= 3; ++level) {
                const fs::path candidate = dir / "content";
                // The error_code form reports a folder that cannot be examined as absent instead
                // of throwing, and the search goes on upwards.
                if (fs::is_directory(candidate, ec)) return candidate.string();
                // The root's parent is the root itself, so going on would test the same folder
                // again.
                if (!dir.has_relative_path()) break;  // reached the root
                dir = dir.parent_path();
            }
        }
    }
    return sourceContentDir;
}

std::string ResolveContentDir(const Options& options, const std::string& executablePath) {
#ifdef NP_SOURCE_CONTENT_DIR
    return ResolveContentDir(options, executablePath, NP_SOURCE_CONTENT_DIR);
#else
    // Without the compiled-in folder there is nothing to fall back on, and the result is empty
    // when the search finds no content folder.
    return ResolveContentDir(options, executablePath, std::string());
#endif
}

std::string ExecutablePath(const char* argv0) {
    std::error_code ec;
    // On Linux this link leads to the running binary whatever the current folder is. argv0 may be
    // relative, in which case ResolveContentDir takes it against the current folder.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.string();
    return argv0 != nullptr ? std::string(argv0) : std::string();
}

}  // namespace App
