/*
 * Checks the script text parser and its companions by feeding them small scripts and comparing the
 * commands or the exact error line that comes back. Most tests are tables of cases run through one
 * loop, with SCOPED_TRACE naming the case that failed. Parsing works on text alone. A separate
 * check then takes the parsed commands and looks up their event names, and loading from disk puts
 * file errors in front of the same parser. The messages are compared whole, so a change of wording
 * in the parser has to be made here too.
 */
#include "app/script.h"

#include "app/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using App::ParseScript;
using App::ScriptCommand;
using App::ScriptVerb;

// One line of script and the command it must become. Fields the verb has no use for are expected
// to be empty or zero, so a value left in the wrong field fails the case.
struct ValidCase {
    std::string line;
    ScriptVerb verb;
    // The verb's single word: an event for wait and raise, an element for click, a file for shot.
    std::string name;
    // The timeout of a wait, or the duration of a sleep or move.
    double seconds;
    float x;
    float y;
};

TEST(AppScript, EveryVerbParses) {
    const ValidCase cases[] = {
        {"wait OnCustomerSatDown 20", ScriptVerb::Wait, "OnCustomerSatDown", 20.0, 0, 0},
        {"wait OnX 0.25", ScriptVerb::Wait, "OnX", 0.25, 0, 0},
        {"click PlayButton", ScriptVerb::Click, "PlayButton", 0, 0, 0},
        {"sleep 0.5", ScriptVerb::Sleep, "", 0.5, 0, 0},
        {"sleep 0", ScriptVerb::Sleep, "", 0.0, 0, 0},
        {"down 0.50 0.62", ScriptVerb::Down, "", 0, 0.5f, 0.62f},
        {"down 0 1", ScriptVerb::Down, "", 0, 0.0f, 1.0f},
        {"move 0.55 0.40 0.8", ScriptVerb::Move, "", 0.8, 0.55f, 0.40f},
        {"move 1 0 0", ScriptVerb::Move, "", 0.0, 1.0f, 0.0f},
        {"up", ScriptVerb::Up, "", 0, 0, 0},
        {"shot before-polish.png", ScriptVerb::Shot, "before-polish.png", 0, 0, 0},
        {"raise OnActivityFinish", ScriptVerb::Raise, "OnActivityFinish", 0, 0, 0},
        {"quit", ScriptVerb::Quit, "", 0, 0, 0},
        {"  \tmove   0.1\t0.2  3   # trailing comment", ScriptVerb::Move, "", 3.0, 0.1f, 0.2f},
        {"click Play# no space before the comment", ScriptVerb::Click, "Play", 0, 0, 0},
        {"up\r", ScriptVerb::Up, "", 0, 0, 0},
    };
    // An ASSERT that fails here leaves the whole test, so the cases after it do not run; an EXPECT
    // lets the loop go on.
    for (const ValidCase& c : cases) {
        SCOPED_TRACE(c.line);
        const App::ScriptParseResult result = ParseScript(c.line, "s.txt");
        ASSERT_TRUE(result.ok()) << result.error;
        // Guards the index below: a result without commands must stop here rather than be read.
        ASSERT_EQ(result.commands.size(), 1u);
        const ScriptCommand& command = result.commands[0];
        EXPECT_EQ(command.verb, c.verb);
        // Cuts the verb out of the source line by skipping leading blanks and taking as many
        // characters as the expected name has. For the line that starts with two spaces and a tab,
        // that is 4 characters from position 3, "move".
        EXPECT_EQ(App::VerbName(command.verb), c.line.substr(c.line.find_first_not_of(" \t"),
                                                              App::VerbName(c.verb).size()));
        EXPECT_EQ(command.line, 1);
        EXPECT_EQ(command.name, c.name);
        EXPECT_DOUBLE_EQ(command.seconds, c.seconds);
        EXPECT_FLOAT_EQ(command.x, c.x);
        EXPECT_FLOAT_EQ(command.y, c.y);
    }
}

TEST(AppScript, KeepsSourceLinesAndSkipsCommentsAndBlanks) {
    const std::string text =
        "# a whole-line comment\n"
        "\n"
        "click PlayButton\r\n"
        "   \t  \n"
        "    # indented comment\n"
        "wait OnCustomerSatDown 20    # with a comment\n"
        "quit";  // no newline at the end
    const App::ScriptParseResult result = ParseScript(text, "day.txt");
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.commands.size(), 3u);
    EXPECT_EQ(result.commands[0].verb, ScriptVerb::Click);
    EXPECT_EQ(result.commands[0].line, 3);
    EXPECT_EQ(result.commands[1].verb, ScriptVerb::Wait);
    EXPECT_EQ(result.commands[1].line, 6);
    EXPECT_EQ(result.commands[2].verb, ScriptVerb::Quit);
    EXPECT_EQ(result.commands[2].line, 7);
}

// A script with nothing to run is valid, not an error: the result is ok and its command list is
// empty.
TEST(AppScript, EmptyScriptHasNoCommands) {
    for (const char* text : {"", "\n\n", "# only comments\n  # here\n"}) {
        const App::ScriptParseResult result = ParseScript(text, "s.txt");
        EXPECT_TRUE(result.ok()) << result.error;
        EXPECT_TRUE(result.commands.empty());
    }
}

struct InvalidCase {
    std::string text;
    std::string error;  // the whole line
};

TEST(AppScript, MalformedLinesNameFileLineVerbAndText) {
    // Written out rather than taken from KnownVerbs(), so a verb added or moved in that list fails
    // the unknown-command cases until this text follows.
    const std::string known = "(known: wait, click, sleep, down, move, up, shot, raise, quit)";
    const InvalidCase cases[] = {
        {"click Play\n\n\n\n\n\nmove 1.5 0.2",
         "script.txt:7: move: expected X Y SECONDS (fractions 0..1 and seconds >= 0, at most a day), got \"move 1.5 0.2\""},
        {"move 1.5 0.2 1", "script.txt:1: move: expected X Y SECONDS (fractions 0..1 and seconds >= 0, at most a day), got \"move 1.5 0.2 1\""},
        {"move 0.5 0.2 -1", "script.txt:1: move: expected X Y SECONDS (fractions 0..1 and seconds >= 0, at most a day), got \"move 0.5 0.2 -1\""},
        {"down 0.5", "script.txt:1: down: expected X Y (fractions 0..1), got \"down 0.5\""},
        {"down -0.1 0.5", "script.txt:1: down: expected X Y (fractions 0..1), got \"down -0.1 0.5\""},
        {"down 0.5 0.5 0.5", "script.txt:1: down: expected X Y (fractions 0..1), got \"down 0.5 0.5 0.5\""},
        {"down nan 0.5", "script.txt:1: down: expected X Y (fractions 0..1), got \"down nan 0.5\""},
        {"\n  wait OnX   # no timeout", "script.txt:2: wait: expected EVENT TIMEOUT (an event name and seconds > 0, at most a day), got \"wait OnX\""},
        {"wait OnX 0", "script.txt:1: wait: expected EVENT TIMEOUT (an event name and seconds > 0, at most a day), got \"wait OnX 0\""},
        {"wait OnX soon", "script.txt:1: wait: expected EVENT TIMEOUT (an event name and seconds > 0, at most a day), got \"wait OnX soon\""},
        {"wait OnX inf", "script.txt:1: wait: expected EVENT TIMEOUT (an event name and seconds > 0, at most a day), got \"wait OnX inf\""},
        {"sleep", "script.txt:1: sleep: expected SECONDS (game seconds >= 0, at most a day), got \"sleep\""},
        {"sleep -0.5", "script.txt:1: sleep: expected SECONDS (game seconds >= 0, at most a day), got \"sleep -0.5\""},
        {"sleep 1s", "script.txt:1: sleep: expected SECONDS (game seconds >= 0, at most a day), got \"sleep 1s\""},
        // Durations beyond a day of game time would hold the run for ever in practice.
        {"sleep 1e12", "script.txt:1: sleep: expected SECONDS (game seconds >= 0, at most a day), got \"sleep 1e12\""},
        {"sleep 1e308", "script.txt:1: sleep: expected SECONDS (game seconds >= 0, at most a day), got \"sleep 1e308\""},
        {"sleep 86400.5", "script.txt:1: sleep: expected SECONDS (game seconds >= 0, at most a day), got \"sleep 86400.5\""},
        {"sleep nan", "script.txt:1: sleep: expected SECONDS (game seconds >= 0, at most a day), got \"sleep nan\""},
        {"sleep -nan", "script.txt:1: sleep: expected SECONDS (game seconds >= 0, at most a day), got \"sleep -nan\""},
        {"wait OnX 1e308", "script.txt:1: wait: expected EVENT TIMEOUT (an event name and seconds > 0, at most a day), got \"wait OnX 1e308\""},
        {"wait OnX -5", "script.txt:1: wait: expected EVENT TIMEOUT (an event name and seconds > 0, at most a day), got \"wait OnX -5\""},
        {"wait OnX nan", "script.txt:1: wait: expected EVENT TIMEOUT (an event name and seconds > 0, at most a day), got \"wait OnX nan\""},
        {"down 0 0\nmove 0.5 0.2 1e12", "script.txt:2: move: expected X Y SECONDS (fractions 0..1 and seconds >= 0, at most a day), got \"move 0.5 0.2 1e12\""},
        {"click", "script.txt:1: click: expected NAME (an interface element), got \"click\""},
        {"click Play Button", "script.txt:1: click: expected NAME (an interface element), got \"click Play Button\""},
        {"shot", "script.txt:1: shot: expected FILE (a PNG to write), got \"shot\""},
        {"raise", "script.txt:1: raise: expected EVENT (an argument-free event name), got \"raise\""},
        {"up now", "script.txt:1: up: takes no arguments, got \"up now\""},
        {"quit 0", "script.txt:1: quit: takes no arguments, got \"quit 0\""},
        {"quit\njump 3", "script.txt:2: unknown command \"jump\" " + known},
        {"Click PlayButton", "script.txt:1: unknown command \"Click\" " + known},
    };
    for (const InvalidCase& c : cases) {
        SCOPED_TRACE(c.text);
        const App::ScriptParseResult result = ParseScript(c.text, "script.txt");
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error, c.error);
        EXPECT_TRUE(result.commands.empty());
    }
}

TEST(AppScript, ADayIsTheLongestDuration) {
    const App::ScriptParseResult result = ParseScript("sleep 86400\nwait OnX 86400\ndown 0 0\nmove 1 1 86400\n", "s.txt");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_DOUBLE_EQ(result.commands[0].seconds, App::kLongestScriptSeconds);
    EXPECT_DOUBLE_EQ(result.commands[1].seconds, App::kLongestScriptSeconds);
    // Index 3 is the move; index 2 is the down, which carries no duration.
    EXPECT_DOUBLE_EQ(result.commands[3].seconds, App::kLongestScriptSeconds);
}

struct EventCheckCase {
    std::string text;
    std::string error;  // empty: every event is known
};

// A wait needs its name among the events, while a raise needs it among the raisable ones as well.
// OnLevelStarted is in the first list only, so waiting for it passes and raising it gets its own
// message. Names match by case, a click's name is not looked up, and only the first offending line
// is reported.
TEST(AppScript, WaitsAndRaisesNameEventsTheHubsHave) {
    const std::vector<std::string> events = {"OnCustomerSatDown", "OnLevelStarted", "OnPlayLevelButtonPress"};
    const std::vector<std::string> raisable = {"OnCustomerSatDown", "OnPlayLevelButtonPress"};
    const EventCheckCase cases[] = {
        {"wait OnCustomerSatDown 5\nraise OnPlayLevelButtonPress\nwait OnLevelStarted 5\nclick OnNothing\n", ""},
        {"sleep 1\nwait OnCustomerSatDwon 20\n", "play.txt:2: wait OnCustomerSatDwon: no hub event named \"OnCustomerSatDwon\""},
        {"raise OnNothing\n", "play.txt:1: raise OnNothing: no hub event named \"OnNothing\""},
        {"# with an argument\n\nraise OnLevelStarted\n",
         "play.txt:3: raise OnLevelStarted: \"OnLevelStarted\" takes arguments and cannot be raised from a script"},
        {"wait onCustomerSatDown 5\n", "play.txt:1: wait onCustomerSatDown: no hub event named \"onCustomerSatDown\""},
        {"wait OnNothing 5\nraise OnNothingEither\n", "play.txt:1: wait OnNothing: no hub event named \"OnNothing\""},
    };
    for (const EventCheckCase& c : cases) {
        SCOPED_TRACE(c.text);
        const App::ScriptParseResult parsed = ParseScript(c.text, "play.txt");
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_EQ(App::CheckScriptEvents(parsed.commands, "play.txt", events, raisable), c.error);
    }
}

TEST(AppScript, LoadReadsTheFileAndNamesItInErrors) {
    AppTest::TempDir temp;
    const std::string path = (temp.path() / "scene.txt").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadScript opens it.
    std::ofstream(path) << "sleep 1\nfly away\n";
    const App::ScriptParseResult bad = App::LoadScript(path);
    // The path appears exactly as it was passed in, where ParseScript would have its file name
    // argument.
    EXPECT_EQ(bad.error, path + ":2: unknown command \"fly\" (known: " + App::KnownVerbs() + ")");

    // Opening the same path again truncates it, so nothing of the bad script remains.
    std::ofstream(path) << "sleep 1\nquit\n";
    const App::ScriptParseResult good = App::LoadScript(path);
    ASSERT_TRUE(good.ok()) << good.error;
    EXPECT_EQ(good.commands.size(), 2u);
}

// These errors have no line number, since no line was read, and end in the system's own text for
// the failure. An empty script is valid, so a failed read must not pass for an empty file.
TEST(AppScript, UnreadableFileIsOneLineWithTheReason) {
    AppTest::TempDir temp;
    const std::string missing = (temp.path() / "missing.txt").string();
    EXPECT_EQ(App::LoadScript(missing).error, missing + ": cannot read the script: No such file or directory");
    // On Linux a directory can be opened for reading and fails only when it is read, so this
    // covers a different failure from the missing file.
    const std::string folder = temp.path().string();
    EXPECT_EQ(App::LoadScript(folder).error, folder + ": cannot read the script: Is a directory");
}

}  // namespace
