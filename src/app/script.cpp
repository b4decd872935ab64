/*
 * Turns script text into a list of commands, or into one error line when something does not fit.
 * LoadScript reads the file whole and passes it to ParseScript, which cuts each line down to its
 * words, looks the first one up in kVerbs and lets ReadArguments check and store the rest. The
 * first bad line ends the parse. Event names pass through unchecked, because judging them takes
 * the hubs' lists of names; CheckScriptEvents compares them in a second pass over the parsed
 * commands.
 */
#include "app/script.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace App {
namespace {

struct VerbSpec {
    ScriptVerb verb;
    std::string_view word;
    std::string_view expected;  // the message after "expected" (or the whole complaint)
};

// Row order is the order KnownVerbs lists. A new verb needs a row here and a case in
// ReadArguments: without the row ParseScript rejects its word and VerbName answers "?".
constexpr VerbSpec kVerbs[] = {
    {ScriptVerb::Wait, "wait", "expected EVENT TIMEOUT (an event name and seconds > 0, at most a day)"},
    {ScriptVerb::Click, "click", "expected NAME (an interface element)"},
    {ScriptVerb::Sleep, "sleep", "expected SECONDS (game seconds >= 0, at most a day)"},
    {ScriptVerb::Down, "down", "expected X Y (fractions 0..1)"},
    {ScriptVerb::Move, "move", "expected X Y SECONDS (fractions 0..1 and seconds >= 0, at most a day)"},
    {ScriptVerb::Up, "up", "takes no arguments"},
    {ScriptVerb::Shot, "shot", "expected FILE (a PNG to write)"},
    {ScriptVerb::Raise, "raise", "expected EVENT (an argument-free event name)"},
    {ScriptVerb::Quit, "quit", "takes no arguments"},
};

// The newline is left out because ParseScript has already split on it; '\r' is in, so a script
// with CRLF line ends parses the same.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        const size_t start = i;
        while (i < text.size() && !IsBlank(text[i])) ++i;
        // Blanks at the end of the text leave i equal to start, and without this test they would
        // add an empty word.
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

std::optional<double> ParseNumber(std::string_view word) {
    double value = 0.0;
    const char* end = word.data() + word.size();
    auto [stop, ec] = std::from_chars(word.data(), end, value);
    // The whole word has to be a number: "1.5s" stops at the s and is refused. from_chars also
    // reads "inf" and "nan", which the finite test turns away.
    if (ec != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A duration in game seconds: finite, not negative (or, for a timeout, above zero) and at most
// a day, so a slip of the exponent cannot hold a run for ever.
std::optional<double> ParseSeconds(std::string_view word, bool mayBeZero) {
    const std::optional<double> value = ParseNumber(word);
    if (!value || *value < 0.0 || (*value == 0.0 && !mayBeZero) || *value > kLongestScriptSeconds) return std::nullopt;
    return value;
}

std::optional<float> ParseFraction(std::string_view word) {
    const std::optional<double> value = ParseNumber(word);
    if (!value || *value < 0.0 || *value > 1.0) return std::nullopt;
    return static_cast<float>(*value);
}

// Fills command from the words after the verb; false when they do not fit the verb.
bool ReadArguments(ScriptVerb verb, const std::vector<std::string_view>& args, ScriptCommand& command) {
    switch (verb) {
        case ScriptVerb::Wait: {
            if (args.size() != 2) return false;
            const std::optional<double> timeout = ParseSeconds(args[1], false);
            if (!timeout) return false;
            command.name = std::string(args[0]);
            command.seconds = *timeout;
            return true;
        }
        case ScriptVerb::Click:
        case ScriptVerb::Shot:
        case ScriptVerb::Raise:
            if (args.size() != 1) return false;
            command.name = std::string(args[0]);
            return true;
        case ScriptVerb::Sleep: {
            if (args.size() != 1) return false;
            const std::optional<double> seconds = ParseSeconds(args[0], true);
            if (!seconds) return false;
            command.seconds = *seconds;
            return true;
        }
        case ScriptVerb::Down:
        case ScriptVerb::Move: {
            const size_t wanted = verb == ScriptVerb::Down ? 2 : 3;
            if (args.size() != wanted) return false;
            const std::optional<float> x = ParseFraction(args[0]);
            const std::optional<float> y = ParseFraction(args[1]);
            if (!x || !y) return false;
            if (verb == ScriptVerb::Move) {
                const std::optional<double> seconds = ParseSeconds(args[2], true);
                if (!seconds) return false;
                command.seconds = *seconds;
            }
            command.x = *x;
            command.y = *y;
            return true;
        }
        case ScriptVerb::Up:
        case ScriptVerb::Quit:
            return args.empty();
    }
    return false;
}

}  // namespace

std::string_view VerbName(ScriptVerb verb) {
    for (const VerbSpec& verbEntry : kVerbs) {
        if (verbEntry.verb == verb) return verbEntry.word;
    }
    return "?";
}

std::string KnownVerbs() {
    std::string list;
    for (const VerbSpec& verbEntry : kVerbs) {
        if (!list.empty()) list += ", ";
        list += verbEntry.word;
    }
    return list;
}

ScriptParseResult ParseScript(std::string_view text, std::string_view scriptName) {
    ScriptParseResult result;
    int lineNumber = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Stepping past the newline also ends the loop: for "up\n" the second pass starts at 3,
        // finds an empty line and leaves pos at 4, beyond the size of 3.
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so messages carry the line number an
        // editor shows.
        ++lineNumber;

        // The cut comes before the trim, so "up  # release" is left as "up" with no blank behind
        // it. A '#' inside a word cuts too: "shot a#1.png" asks for a file named a.
        const size_t hash = line.find('#');
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;

        const std::string where = std::string(scriptName) + ":" + std::to_string(lineNumber) + ": ";
        std::vector<std::string_view> words = SplitWords(line);
        const std::string_view verbWord = words.front();
        const VerbSpec* verbEntry = nullptr;
        for (const VerbSpec& candidate : kVerbs) {
            if (candidate.word == verbWord) verbEntry = &candidate;
        }
        if (verbEntry == nullptr) {
            // A failed parse hands back no commands, so a caller cannot run the good lines before
            // the bad one.
            result.commands.clear();
            result.error = where + "unknown command \"" + std::string(verbWord) +
                           "\" (known: " + KnownVerbs() + ")";
            return result;
        }

        ScriptCommand command;
        command.verb = verbEntry->verb;
        command.line = lineNumber;
        words.erase(words.begin());
        if (!ReadArguments(verbEntry->verb, words, command)) {
            result.commands.clear();
            // Reads like demo.txt:3: up: takes no arguments, got "up now", where the quoted text
            // is the line without its comment and outer blanks.
            result.error = where + std::string(verbEntry->word) + ": " + std::string(verbEntry->expected) +
                           ", got \"" + std::string(line) + "\"";
            return result;
        }
        result.commands.push_back(std::move(command));
    }
    return result;
}

std::string CheckScriptEvents(const std::vector<ScriptCommand>& commands, std::string_view scriptName,
                              const std::vector<std::string>& events, const std::vector<std::string>& raisable) {
    auto known = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (const ScriptCommand& command : commands) {
        if (command.verb != ScriptVerb::Wait && command.verb != ScriptVerb::Raise) continue;
        const bool isRaise = command.verb == ScriptVerb::Raise;
        // A wait may name an event with arguments, while a raise has none to give, so each verb is
        // looked up in its own list.
        if (known(isRaise ? raisable : events, command.name)) continue;
        std::string why = "no hub event named \"" + command.name + "\"";
        if (isRaise && known(events, command.name)) why = "\"" + command.name + "\" takes arguments and cannot be raised from a script";
        return std::string(scriptName) + ":" + std::to_string(command.line) + ": " + std::string(VerbName(command.verb)) +
               " " + command.name + ": " + why;
    }
    return {};
}

ScriptParseResult LoadScript(const std::string& path) {
    auto fail = [&](int error) {
        ScriptParseResult result;
        result.error = path + ": cannot read the script: " + std::strerror(error);
        return result;
    };
    // Closes the file on each return below. When a read fails, errno is passed to fail before the
    // close runs and could change it.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return fail(errno);
    std::string text;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, got);
    // fread returns 0 both at the end of the file and on an error; without this test a half-read
    // script would be parsed as if it were whole.
    if (std::ferror(file.get())) return fail(errno);
    // The commands hold their own strings, so nothing in the result refers to text after it goes.
    // An empty file gives no commands and no error.
    return ParseScript(text, path);
}

}  // namespace App
