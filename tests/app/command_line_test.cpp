/*
 * Checks the start-up decisions: turning arguments into App::Options, choosing the data folder,
 * wording the usage text and locating the content folder. The parsing tests go through Parse,
 * which builds an argv from strings, and then compare the result with a table of expected options
 * or error texts. Since the default data folder depends on XDG_DATA_HOME and HOME, tests that need
 * particular values set them through ScopedEnv, which restores them at the end of its block. The
 * content folder tests build small directory trees in temporary folders and pass the executable's
 * path as plain text, so no program is started.
 */
#include "app/command_line.h"

#include "app/exit_status.h"
#include "app/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace App {

// Readable failure output for whole-Options comparisons.
void PrintTo(const Options& o, std::ostream* os) {
    *os << "{headless=" << o.headless << " dataDir=" << o.dataDir << " contentDir=" << o.contentDir
        << " seed=" << (o.seed ? std::to_string(*o.seed) : "-") << " script=" << o.scriptFile
        << " autoplay=" << (o.autoplay ? std::to_string(*o.autoplay) : "-") << " trace=" << o.traceFile
        << " frames=" << (o.frames ? std::to_string(*o.frames) : "-") << " shots=" << o.screenshotDir
        << ":" << o.screenshotEvery << " size=" << o.width << "x" << o.height
        << " renderScale=" << o.renderScale << " ab=[";
    // Overrides print in list order with repeats kept, so a failure can show price=2;price=3; and
    // reveal a lost or reordered entry.
    for (const AbOverride& ab : o.abOverrides) *os << ab.name << "=" << ab.value << ";";
    *os << "] stats=" << o.stats << " help=" << o.help << "}";
}

}  // namespace App

namespace {

using App::Options;
using App::ParseCommandLine;
using App::ParseResult;

// Puts a program name in argv[0], so the first string of args lands at index 1 as in a real start.
// The argv pointers borrow the characters of args, which stays alive for the whole call.
ParseResult Parse(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"nail-parlour"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// The separator is chosen while text is still empty for the first argument, so no leading space
// appears: {"--seed", "0"} gives "--seed 0". An empty list gives an empty trace label.
std::string JoinArgs(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) text += (text.empty() ? "" : " ") + arg;
    return text;
}

// Sets or clears an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
public:
    // A null value means "make it unset", which differs from setting an empty string. The old
    // value is copied into old_ before the change, because the pointer from getenv may stop being
    // valid once setenv or unsetenv runs.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Runs when the enclosing block ends, also when a failed ASSERT returns early, so later tests
    // in the process see the environment they would have had.
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Kept as a bare pointer and used again in the destructor, so the name must outlive this
    // object; the tests pass string literals.
    const char* name_;
    // No value means the variable was unset. A variable that was set but empty holds an empty
    // string here and is put back as empty, not removed.
    std::optional<std::string> old_;
};

// One row: the arguments, and the edits that turn the default options into the expected ones. A
// row therefore names just the fields its arguments should change.
struct ValidCase {
    std::vector<std::string> args;
    std::function<void(Options&)> expect;  // applied to the defaults
};

TEST(AppCommandLine, ValidArgumentsGiveTheseOptions) {
    // Rows cover both spellings, "--name value" and "--name=value". The second splits at the first
    // '=', so --script=a=b.txt yields a=b.txt. A repeated --frames keeps the last number, while
    // repeated --ab entries are all kept in order. The numeric rows include limits: 4294967295 is
    // the largest 32-bit seed, and 9000000000 frames needs a 64-bit count.
    const std::vector<ValidCase> cases = {
        {{}, [](Options&) {}},
        {{"--headless"}, [](Options& o) { o.headless = true; }},
        {{"--data-dir", "/srv/np"}, [](Options& o) { o.dataDir = "/srv/np"; }},
        {{"--data-dir=rel/dir"}, [](Options& o) { o.dataDir = "rel/dir"; }},
        {{"--content", "my content"}, [](Options& o) { o.contentDir = "my content"; }},
        {{"--seed", "0"}, [](Options& o) { o.seed = 0u; }},
        {{"--seed=4294967295"}, [](Options& o) { o.seed = 4294967295u; }},
        {{"--script", "day1.txt"}, [](Options& o) { o.scriptFile = "day1.txt"; }},
        {{"--script=a=b.txt"}, [](Options& o) { o.scriptFile = "a=b.txt"; }},
        {{"--autoplay", "5"}, [](Options& o) { o.autoplay = 5; }},
        {{"--trace", "t.jsonl"}, [](Options& o) { o.traceFile = "t.jsonl"; }},
        {{"--frames", "1"}, [](Options& o) { o.frames = 1; }},
        {{"--frames=9000000000"}, [](Options& o) { o.frames = int64_t{9000000000}; }},
        {{"--frames", "5", "--frames", "7"}, [](Options& o) { o.frames = 7; }},
        {{"--screenshot", "shots"}, [](Options& o) { o.screenshotDir = "shots"; }},
        {{"--screenshot=shots:10"},
         [](Options& o) {
             // The digits after the colon are split off the folder name and become the interval;
             // the row above, without a colon, leaves screenshotEvery at its default.
             o.screenshotDir = "shots";
             o.screenshotEvery = 10;
         }},
        {{"--screenshot", "odd:name:1"},
         [](Options& o) {
             // The split is at the last colon: "odd:name:1" gives the folder "odd:name" and the
             // interval 1.
             o.screenshotDir = "odd:name";
             o.screenshotEvery = 1;
         }},
        {{"--size", "1080x1920"},
         [](Options& o) {
             o.width = 1080;
             o.height = 1920;
         }},
        {{"--size=300X400"},
         [](Options& o) {
             // A capital X separates width and height just as a small one does.
             o.width = 300;
             o.height = 400;
         }},
        {{"--render-scale", "0.25"}, [](Options& o) { o.renderScale = 0.25f; }},
        {{"--render-scale=0.67"}, [](Options& o) { o.renderScale = 0.67f; }},
        {{"--render-scale", "1"}, [](Options& o) { o.renderScale = 1.0f; }},
        {{"--ab", "price=2", "--ab=price=3"},
         [](Options& o) { o.abOverrides = {{"price", "2"}, {"price", "3"}}; }},
        {{"--ab", "flag="}, [](Options& o) { o.abOverrides = {{"flag", ""}}; }},
        {{"--ab", "k=v=w"}, [](Options& o) { o.abOverrides = {{"k", "v=w"}}; }},
        {{"--stats"}, [](Options& o) { o.stats = true; }},
        {{"--compile-shaders", "--size", "270x480"}, [](Options& o) {
             // The flag takes no value, so the argument after it must still be read as an option
             // of its own.
             o.compileShaders = true;
             o.width = 270;
             o.height = 480;
         }},
        {{"--headless", "--seed", "42", "--frames=600", "--trace", "out.jsonl", "--stats", "--size", "270x480"},
         [](Options& o) {
             o.headless = true;
             o.seed = 42u;
             o.frames = 600;
             o.traceFile = "out.jsonl";
             o.stats = true;
             o.width = 270;
             o.height = 480;
         }},
    };

    Options defaults;
    // The expected data folder is worked out from the same environment the parser sees, so the
    // table holds on any machine with a usable XDG_DATA_HOME or HOME.
    defaults.dataDir = App::DefaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    // With no default data folder, parsing fails unless --data-dir is given, so nearly every row
    // would fail for a reason unrelated to its arguments. Stopping here gives one clear message
    // instead.
    ASSERT_FALSE(defaults.dataDir.empty()) << "the test machine has neither XDG_DATA_HOME nor HOME";
    for (const ValidCase& c : cases) {
        SCOPED_TRACE(JoinArgs(c.args));
        const ParseResult result = Parse(c.args);
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(result.exitStatus, 0);
        // A fresh copy for each row keeps one row's edits out of the next.
        Options expected = defaults;
        c.expect(expected);
        EXPECT_EQ(result.options, expected);
    }
}

TEST(AppCommandLine, DefaultsMatchTheDesign) {
    const Options o = Parse({}).options;
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.width, 540);
    EXPECT_EQ(o.height, 960);
    EXPECT_EQ(o.screenshotEvery, 60);
    EXPECT_EQ(o.renderScale, 1.0f);
    // Seed, frames and autoplay are optionals, so "not given" stays distinct from a number; --seed
    // 0 is a real seed.
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_FALSE(o.frames.has_value());
    EXPECT_FALSE(o.autoplay.has_value());
    EXPECT_TRUE(o.contentDir.empty());
    EXPECT_FALSE(o.help);
}

// Help must win wherever it stands, even after a bad value or an unknown option that would
// otherwise be an error.
TEST(AppCommandLine, HelpWinsOverEverythingElse) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"-h"}, {"--frames", "abc", "--help"}, {"--nonsense", "-h"}}) {
        SCOPED_TRACE(JoinArgs(args));
        const ParseResult result = Parse(args);
        EXPECT_TRUE(result.ok()) << result.error;
        EXPECT_TRUE(result.options.help);
    }
}

// The expected text is searched for inside the message, so a row may leave out the program name or
// the end of the line.
struct InvalidCase {
    std::vector<std::string> args;
    std::string error;  // a part of the one error line
};

TEST(AppCommandLine, InvalidArgumentsGiveOneLineNamingTheProblem) {
    // Several rows sit just past a limit: seed 4294967296 is one too many for 32 bits, and
    // autoplay refuses 3000000000 although --frames accepts larger numbers. A following option
    // such as --headless counts as a missing value, but "-3" is taken as the value and then judged
    // by its range. Near misses like --frame must come with a suggestion.
    const std::vector<InvalidCase> cases = {
        {{"--foo"}, "nail-parlour: unknown option --foo (see --help)"},
        {{"--foo=1"}, "nail-parlour: unknown option --foo (see --help)"},
        {{"--frame", "5"}, "unknown option --frame; did you mean --frames?"},
        {{"-headless"}, "unknown option -headless; did you mean --headless?"},
        {{"--"}, "unknown option --"},
        {{"play"}, "nail-parlour: unexpected argument \"play\""},
        {{"--frames", "abc"}, "nail-parlour: --frames: \"abc\" is not a whole number"},
        {{"--frames", "1.5"}, "--frames: \"1.5\" is not a whole number"},
        {{"--frames", " 5"}, "--frames: \" 5\" is not a whole number"},
        {{"--frames", "0"}, "--frames: \"0\" must be at least 1"},
        {{"--frames", "-3"}, "--frames: \"-3\" must be at least 1"},
        {{"--frames", "99999999999999999999"}, "--frames: \"99999999999999999999\" is too large"},
        {{"--frames"}, "nail-parlour: --frames: missing value N"},
        {{"--frames="}, "--frames: \"\" is not a whole number"},
        {{"--script", "--headless"}, "--script: missing value FILE before --headless"},
        {{"--script="}, "--script: needs a FILE"},
        {{"--data-dir="}, "--data-dir: needs a DIR"},
        {{"--content="}, "--content: needs a DIR"},
        {{"--trace="}, "--trace: needs a FILE"},
        {{"--autoplay", "0"}, "--autoplay: \"0\" must be at least 1"},
        {{"--autoplay", "3000000000"}, "--autoplay: \"3000000000\" is too large"},
        {{"--autoplay"}, "--autoplay: missing value N"},
        {{"--seed", "-1"}, "--seed: \"-1\" is not a whole number from 0 to 4294967295"},
        {{"--seed", "4294967296"}, "--seed: \"4294967296\" is not a whole number"},
        {{"--seed", "12a"}, "--seed: \"12a\" is not a whole number"},
        {{"--seed", "+3"}, "--seed: \"+3\" is not a whole number"},
        {{"--size", "540"}, "--size: \"540\" is not WxH"},
        {{"--size", "0x960"}, "--size: \"0x960\" is not WxH"},
        {{"--size", "540x"}, "--size: \"540x\" is not WxH"},
        {{"--size", "x960"}, "--size: \"x960\" is not WxH"},
        {{"--size", "-540x960"}, "--size: \"-540x960\" is not WxH"},
        {{"--size", "540x960x2"}, "--size: \"540x960x2\" is not WxH"},
        {{"--size", "99999x960"}, "--size: \"99999x960\": each side must be at most 16384"},
        {{"--render-scale", "0.2"}, "--render-scale: \"0.2\" is outside 0.25 to 1"},
        {{"--render-scale", "1.01"}, "--render-scale: \"1.01\" is outside 0.25 to 1"},
        {{"--render-scale", "abc"}, "--render-scale: \"abc\" is not a number"},
        {{"--render-scale", "nan"}, "--render-scale: \"nan\" is not a number"},
        {{"--render-scale", "0.5x"}, "--render-scale: \"0.5x\" is not a number"},
        {{"--screenshot", "shots:0"}, "--screenshot: \"shots:0\": N \"0\" must be at least 1"},
        {{"--screenshot", "shots:abc"}, "N \"abc\" is not a whole number"},
        {{"--screenshot", "shots:"}, "--screenshot: \"shots:\" has no N after ':'"},
        {{"--screenshot", ":30"}, "--screenshot: \":30\" has no DIR"},
        {{"--screenshot="}, "--screenshot: \"\" has no DIR"},
        {{"--ab", "novalue"}, "--ab: \"novalue\" is not NAME=VALUE"},
        {{"--ab", "=x"}, "--ab: \"=x\" has an empty NAME"},
        {{"--headless=yes"}, "nail-parlour: --headless takes no value (got \"yes\")"},
        {{"--stats=1"}, "--stats takes no value"},
        {{"--headless", "--frames", "10", "--bogus"}, "unknown option --bogus"},
    };
    for (const InvalidCase& c : cases) {
        SCOPED_TRACE(JoinArgs(c.args));
        const ParseResult result = Parse(c.args);
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error.find(c.error), std::string::npos) << "got: " << result.error;
        EXPECT_EQ(result.error.find('\n'), std::string::npos) << "one line only: " << result.error;
        // Calling rfind with position 0 can match only at the start, so this checks the prefix
        // even for rows that leave it out.
        EXPECT_EQ(result.error.rfind("nail-parlour: ", 0), 0u) << result.error;
        EXPECT_EQ(result.exitStatus, App::kExitBadUsage);
    }
}

TEST(AppCommandLine, DataDirComesFromTheEnvironment) {
    {
        // Both variables are set in this block to show that XDG_DATA_HOME is preferred over HOME,
        // and that an explicit --data-dir beats both.
        ScopedEnv xdg("XDG_DATA_HOME", "/tmp/np-xdg");
        ScopedEnv home("HOME", "/home/someone");
        EXPECT_EQ(Parse({}).options.dataDir, "/tmp/np-xdg/nail-parlour");
        EXPECT_EQ(Parse({"--data-dir", "/given"}).options.dataDir, "/given");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", "/home/someone");
        EXPECT_EQ(Parse({}).options.dataDir, "/home/someone/.local/share/nail-parlour");
    }
    {
        // With neither variable there is nothing to derive a folder from, so parsing must fail and
        // its message must name the option that solves it. Giving that option makes the same
        // environment acceptable.
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", nullptr);
        const ParseResult result = Parse({});
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find("--data-dir DIR"), std::string::npos) << result.error;
        EXPECT_EQ(result.exitStatus, App::kExitBadUsage);
        EXPECT_TRUE(Parse({"--data-dir", "/given"}).ok());
    }
}

// The function takes both values as arguments, so these rows need no change to the environment.
TEST(AppCommandLine, DefaultDataDirFollowsTheXdgRules) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // A trailing slash must not be doubled, an empty string counts as unset, and an empty result
    // means that no folder could be derived.
    const Case cases[] = {
        {"/x/data", "/h", "/x/data/nail-parlour"},
        {"/x/data/", "/h", "/x/data/nail-parlour"},
        {nullptr, "/h", "/h/.local/share/nail-parlour"},
        {"", "/h", "/h/.local/share/nail-parlour"},
        {"relative/data", "/h", "/h/.local/share/nail-parlour"},  // relative XDG paths are ignored
        {nullptr, nullptr, ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // A null pointer cannot be turned into a std::string, so it is shown as "(unset)"; an
        // empty value shows as blank, which keeps the two kinds of row apart.
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
        EXPECT_EQ(App::DefaultDataDir(c.xdg, c.home), c.expected);
    }
}

TEST(AppCommandLine, UsageListsEveryOptionAlignedWithExitStatuses) {
    const std::string usage = App::UsageText();
    const std::vector<std::string> options = {
        "--headless", "--data-dir DIR", "--content DIR", "--seed N", "--script FILE",
        "--autoplay N", "--trace FILE", "--frames N", "--screenshot DIR[:N]", "--size WxH",
        "--render-scale X", "--ab NAME=VALUE", "--stats", "--compile-shaders", "--help",
    };
    std::istringstream lines(usage);
    std::string line;
    std::vector<std::string> seen;
    // Holds the column where the first option's explanation starts; later option lines are
    // measured against it.
    std::optional<size_t> meaningColumn;
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), 100u) << line;
        // Only lines indented by two spaces and starting with "--" describe options. The exit
        // status lines are indented too but go on with a number, so they are passed over.
        if (line.rfind("  --", 0) != 0) continue;
        // The search starts after the indent, and the first double space ends the option text; the
        // single space inside "--seed N" does not. For "  --seed N  ..." the gap is at 10, so
        // substr(2, 8) gives "--seed N".
        const size_t gap = line.find("  ", 2);
        ASSERT_NE(gap, std::string::npos) << line;
        seen.push_back(line.substr(2, gap - 2));
        const size_t column = line.find_first_not_of(' ', gap);
        ASSERT_NE(column, std::string::npos) << "no meaning: " << line;
        if (!meaningColumn) meaningColumn = column;
        EXPECT_EQ(column, *meaningColumn) << "misaligned: " << line;
    }
    // Comparing whole lists catches a missing option, an extra one and a changed order, so a new
    // option must be added to both the usage text and this list.
    EXPECT_EQ(seen, options);
    for (const std::string& option : options) {
        // Every listed option is one the parser knows (flags alone, others with a value).
        const std::string name = option.substr(0, option.find(' '));
        if (name == "--help") continue;
        // The value "x" is wrong for options such as --frames, so parsing may well fail. What
        // matters is that the complaint is not about an unknown option.
        const std::vector<std::string> args =
            option.find(' ') == std::string::npos ? std::vector<std::string>{name}
                                                  : std::vector<std::string>{name, "x"};
        EXPECT_EQ(Parse(args).error.find("unknown option"), std::string::npos) << name;
    }
    for (const char* text : {"540x960", "N = 60", "$XDG_DATA_HOME/nail-parlour", "0.25 to 1", "Exit status",
                             "  0  done", "  2  bad command line or script", "  3  bad content",
                             "  4  the store cannot be opened", "  5  a script's wait timed out",
                             "  7  the saved game was of an older version", "130, 143  ended by SIGINT, SIGTERM"}) {
        EXPECT_NE(usage.find(text), std::string::npos) << text;
    }
}

class AppContentDir : public ::testing::Test {
protected:
    AppTest::TempDir temp;
    // The fallback handed to ResolveContentDir. The tests compare it as text and do not create it.
    std::string source = "/compiled/in/content";

    // The executable sits four folders down, so three parents above its own folder stay inside temp.
    std::string Executable() const { return (temp.path() / "a/b/c/bin/nail-parlour").string(); }
    // Without an argument, default Options are used, whose contentDir is empty, so the search
    // upward from the executable decides.
    std::string Resolve(const Options& options = {}) const {
        return App::ResolveContentDir(options, Executable(), source);
    }
};

TEST_F(AppContentDir, ExplicitContentWinsAsGiven) {
    // A folder that the search would find first, placed there to show that the explicit path wins
    // over it. The explicit path is relative and never created, yet must come back unchanged.
    temp.MakeDir("a/b/c/bin/content");
    Options options;
    options.contentDir = "elsewhere/content";
    EXPECT_EQ(Resolve(options), "elsewhere/content");
}

TEST_F(AppContentDir, FindsTheNearestContentFolderUpToThreeLevelsAbove) {
    const char* levels[] = {"a/b/c/bin", "a/b/c", "a/b", "a"};
    for (const char* level : levels) {
        SCOPED_TRACE(level);
        // Each level needs its own tree: the loop goes from near to far, so a content folder left
        // by an earlier round would be found before the one under test.
        AppTest::TempDir fresh;
        const std::string exe = (fresh.path() / "a/b/c/bin/nail-parlour").string();
        const std::filesystem::path expected = fresh.MakeDir(std::string(level) + "/content");
        EXPECT_EQ(App::ResolveContentDir({}, exe, source), expected.string());
    }
}

TEST_F(AppContentDir, NearerFolderBeatsFartherOne) {
    temp.MakeDir("a/content");
    const std::filesystem::path nearer = temp.MakeDir("a/b/c/content");
    EXPECT_EQ(Resolve(), nearer.string());
}

TEST_F(AppContentDir, FallsBackToTheSourceTree) {
    // Creates a/b/c as well, which the plain file below needs as its parent.
    temp.MakeDir("a/b/c/bin");
    temp.MakeDir("content");  // four levels above the executable's folder: too far
    // The temporary stream closes at the end of this statement, so the file is in place before the
    // search. It sits at a level that is searched, so a check for mere existence would wrongly
    // accept it.
    std::ofstream(temp.path() / "a/b/c/content") << "a file, not a folder";
    EXPECT_EQ(Resolve(), source);
    // An empty executable path leaves nowhere to search from, so the fallback applies here too.
    EXPECT_EQ(App::ResolveContentDir({}, "", source), source);
}

TEST_F(AppContentDir, DotDotInTheExecutablePathIsTidiedAway) {
    const std::filesystem::path expected = temp.MakeDir("a/b/content");
    temp.MakeDir("a/b/c/bin");
    // Untidied, three steps up from a/b/c/bin/../bin give bin/.., bin and a/b/c, and a/b is never
    // reached. Tidied to a/b/c/bin, the second step up is a/b, where the folder lies.
    const std::string exe = (temp.path() / "a/b/c/bin/../bin/nail-parlour").string();
    EXPECT_EQ(App::ResolveContentDir({}, exe, source), expected.string());
}

}  // namespace
