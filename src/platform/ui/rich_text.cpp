/*
 * Turns UTF-8 label text into runs of characters that share one style. ParseRichText decodes the
 * bytes first, then scans for tags with a stack of open ones: text collected up to an accepted tag
 * is stored in the style current before that tag, and only then does the style change. ReadTag
 * judges a single tag and works out the style it opens, with ParseTextColor reading the colours. A
 * refused tag simply stays inside the stretch of plain text being collected.
 */
#include "platform/ui/rich_text.h"

#include <cctype>
#include <charconv>
#include <cstdint>

namespace np {

namespace {

struct NamedColor {
    const char* name;
    Color color;
};
constexpr NamedColor kNames[] = {
    {"white", {1, 1, 1, 1}},          {"black", {0, 0, 0, 1}},       {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},       {"blue", {0, 0, 1, 1}},        {"yellow", {1, 0.92f, 0.016f, 1}},
    {"orange", {1, 0.647f, 0, 1}},    {"purple", {0.5f, 0, 0.5f, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
};

// Returns -1 for anything that is not a hex digit; ParseTextColor checks every digit for this
// before it does arithmetic with the results.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Unquote(std::string_view v) {
    // The length check keeps a single quote character from counting as both ends of a pair.
    // Mismatched quotes stay in the value.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

enum class TagKind { Bold, Italic, Color, Size };

struct Tag {
    TagKind kind;
    bool closing = false;
    TextStyle applied;  // for opening tags: the style after the tag
};

// Reads a tag body (between < and >); false when it is not a tag this parser knows.
bool ReadTag(std::string_view body, const TextStyle& current, Tag* tag) {
    if (body.empty()) return false;
    const bool closing = body.front() == '/';
    if (closing) body.remove_prefix(1);
    const size_t eq = body.find('=');
    const std::string name = Lower(body.substr(0, eq));
    std::string_view value = eq == std::string_view::npos ? std::string_view() : Unquote(body.substr(eq + 1));
    // The tag is filled in before it is known to be valid, so its contents mean nothing when this
    // returns false.
    tag->closing = closing;
    tag->applied = current;
    if (name == "b" || name == "i") {
        if (eq != std::string_view::npos) return false;
        tag->kind = name == "b" ? TagKind::Bold : TagKind::Italic;
        (name == "b" ? tag->applied.bold : tag->applied.italic) = true;
        return true;
    }
    if (name == "color") {
        tag->kind = TagKind::Color;
        if (closing) return eq == std::string_view::npos;
        const std::optional<Color> c = ParseTextColor(value);
        if (!c) return false;
        tag->applied.color = c;
        return true;
    }
    if (name == "size") {
        tag->kind = TagKind::Size;
        if (closing) return eq == std::string_view::npos;
        const bool percent = !value.empty() && value.back() == '%';
        if (percent) value.remove_suffix(1);
        float number = 0.0f;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        // The whole value must be a number, so 12px is refused, and the negated comparison turns
        // away NaN along with zero and negatives.
        if (ec != std::errc() || end != value.data() + value.size() || !(number > 0.0f)) return false;
        // A percentage is of the size in force at the tag, not of the base, so it compounds when
        // nested: from 32, two tags of 50% give 16 and then 8.
        tag->applied.size = percent ? current.size * number / 100.0f : number;
        return true;
    }
    return false;
}

void Append(std::vector<TextRun>& runs, std::u32string_view text, const TextStyle& style) {
    if (text.empty()) return;
    // Joining equal neighbours means that a tag pair enclosing nothing, or one restating the
    // current style, does not split the text.
    if (!runs.empty() && runs.back().style == style) {
        runs.back().text.append(text);
    } else {
        runs.push_back({std::u32string(text), style});
    }
}

}  // namespace

// The lead byte tells how many continuation bytes follow. A failure emits one U+FFFD and advances
// a single byte, so characters after a broken sequence are still read; E2 82 at the very end gives
// two marks, one for each byte.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        if (i + static_cast<size_t>(extra) >= s.size()) {  // cut short
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then
            // 0x20AC, the euro sign.
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::optional<Color> ParseTextColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        const std::string_view hex = text.substr(1);
        for (char c : hex) {
            if (HexDigit(c) < 0) return std::nullopt;
        }
        auto byteAt = [&](size_t i) { return (HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f; };
        if (hex.size() == 6 || hex.size() == 8) {
            return Color{byteAt(0), byteAt(2), byteAt(4), hex.size() == 8 ? byteAt(6) : 1.0f};
        }
        if (hex.size() == 3) {
            // Multiplying by 17 repeats the digit, so 8 becomes 0x88 (136) and f becomes 255.
            auto nibble = [&](size_t i) { return HexDigit(hex[i]) * 17 / 255.0f; };
            return Color{nibble(0), nibble(1), nibble(2), 1.0f};
        }
        return std::nullopt;
    }
    const std::string lower = Lower(text);
    for (const NamedColor& n : kNames) {
        if (lower == n.name) return n.color;
    }
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view utf8, const TextStyle& base, bool rich) {
    const std::u32string text = DecodeUtf8(utf8);
    std::vector<TextRun> runs;
    if (!rich) {
        Append(runs, text, base);
        return runs;
    }
    // Open tags, innermost last, each with the style that was current before it.
    struct Open {
        TagKind kind;
        TextStyle before;
    };
    std::vector<Open> open;
    TextStyle style = base;
    // Start of the text not yet put into a run; it moves only when a tag is accepted.
    size_t plainStart = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != U'<') {
            ++i;
            continue;
        }
        const size_t close = text.find(U'>', i + 1);
        if (close == std::u32string::npos) break;
        // Tags are ASCII; anything else inside the brackets makes it plain text.
        std::string body;
        bool ascii = true;
        for (size_t k = i + 1; k < close; ++k) {
            if (text[k] > 0x7F || text[k] == U'<') {
                ascii = false;
                break;
            }
            body.push_back(static_cast<char>(text[k]));
        }
        Tag tag{};
        if (!ascii || !ReadTag(body, style, &tag)) {
            // Step past the bracket alone, not the whole stretch, so that a real tag beginning
            // further in is still found: with two opening brackets before a b, the second one
            // starts the tag.
            ++i;
            continue;
        }
        TextStyle next = style;
        if (tag.closing) {
            // Closes the innermost open tag of its kind; a stray closing tag stays text.
            auto it = open.rbegin();
            while (it != open.rend() && it->kind != tag.kind) ++it;
            if (it == open.rend()) {
                ++i;
                continue;
            }
            // Undo that tag alone: the tags opened after it keep their effect.
            const TextStyle before = it->before;
            switch (tag.kind) {
                case TagKind::Bold: next.bold = before.bold; break;
                case TagKind::Italic: next.italic = before.italic; break;
                case TagKind::Color: next.color = before.color; break;
                case TagKind::Size: next.size = before.size; break;
            }
            // A reverse iterator's base() is the element after the one it refers to, so stepping
            // once more gives the forward iterator to the tag being closed.
            open.erase(std::next(it).base());
        } else {
            open.push_back({tag.kind, style});
            next = tag.applied;
        }
        Append(runs, std::u32string_view(text).substr(plainStart, i - plainStart), style);
        style = next;
        i = close + 1;
        plainStart = i;
    }
    Append(runs, std::u32string_view(text).substr(plainStart), style);
    return runs;
}

}  // namespace np
