#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace App {

// A scripted session: one command per line, run in order. `#` starts a comment anywhere on a
// line (so names and file names cannot contain '#'); blank lines and surrounding whitespace
// are ignored. Arguments are separated by spaces or tabs.
//
//   wait EVENT TIMEOUT   block until EVENT is raised; TIMEOUT game seconds > 0, then exit 5
//   click NAME           press and release at the centre of the named interface element
//   sleep SECONDS        let SECONDS (>= 0) of game time pass
//   down X Y             pointer down at screen fractions (0..1, origin top left)
//   move X Y SECONDS     held pointer moves there linearly over SECONDS (>= 0) of game time
// Every duration is at most kLongestScriptSeconds (a day of game time).
//   up                   pointer up
//   shot FILE            render this frame to a PNG
//   raise EVENT          raise an argument-free event of either hub
//   quit                 stop the game
inline constexpr double kLongestScriptSeconds = 24.0 * 60.0 * 60.0;

enum class ScriptVerb { Wait, Click, Sleep, Down, Move, Up, Shot, Raise, Quit };

struct ScriptCommand {
    ScriptVerb verb = ScriptVerb::Quit;
    int line = 0;         // 1-based line in the script, for messages
    std::string name;     // wait/raise: event; click: element; shot: file
    double seconds = 0;   // wait: timeout; sleep: duration; move: duration
    float x = 0;          // down/move: screen fractions
    float y = 0;
};

// Either the commands or one error line: "FILE:LINE: VERB: what was wrong".
struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::string error;

    bool ok() const { return error.empty(); }
};

// Parses script text; scriptName is how messages name the script (as the user gave it).
ScriptParseResult ParseScript(std::string_view text, std::string_view scriptName);

// The event names of `wait` and `raise` lines against the game's hubs: `events` are all of
// them, `raisable` the argument-free ones. Empty when every name is known; otherwise one line
// "FILE:LINE: VERB EVENT: what is wrong" for the first that is not.
std::string CheckScriptEvents(const std::vector<ScriptCommand>& commands, std::string_view scriptName,
                              const std::vector<std::string>& events, const std::vector<std::string>& raisable);

// Reads and parses the script at path; a file that cannot be read is one error line naming
// the path and the system's reason.
ScriptParseResult LoadScript(const std::string& path);

// The verb as it is written in scripts ("wait", "click", ...).
std::string_view VerbName(ScriptVerb verb);

// Every verb in the order the format lists them, comma separated, for messages.
std::string KnownVerbs();

}  // namespace App
