/*
 * Reads JSON values with type checks and reports problems as a RecipeError that carries the file
 * and the JSON path. The typed readers of ParamReader fetch their field through Get(), which notes
 * the key as used, and Finish() compares those notes with the object's keys. A missing field gives
 * the fallback, while a field of the wrong type throws. Readers must therefore ask for every field
 * they accept, even one they ignore, before calling Finish().
 */
#include "platform/render/procedural/recipe_json.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace np {

// An empty key also gets the bracket form. With parent `$.models`, the key `Cup` gives
// `$.models.Cup` and `Tool.Cup` gives `$.models["Tool.Cup"]`, so a dot inside a key cannot be
// taken for a level of the path.
std::string JsonPathKey(const std::string& parent, std::string_view key) {
    bool plain = !key.empty();
    for (char c : key) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    if (plain) return parent + "." + std::string(key);
    return parent + "[\"" + std::string(key) + "\"]";
}

std::string JsonPathIndex(const std::string& parent, std::size_t index) {
    return parent + "[" + std::to_string(index) + "]";
}

// Writes `out` only on success, so a caller's colour is left as it was when this returns false.
bool ParseColor(const nlohmann::json& value, Color* out) {
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        // Alpha starts at 255, so a text without alpha digits is opaque.
        unsigned v[4] = {0, 0, 0, 255};
        // The digits of each byte sit at i + 1 and i + 2, after the '#'. For "#FF8000" i runs over
        // 0, 2 and 4, giving 255, 128 and 0; a text of nine characters adds i = 6 for alpha.
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
            unsigned byte = 0;
            for (std::size_t k = 1; k <= 2; ++k) {
                const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i + k])));
                if (c >= '0' && c <= '9') byte = byte * 16 + static_cast<unsigned>(c - '0');
                else if (c >= 'a' && c <= 'f') byte = byte * 16 + static_cast<unsigned>(c - 'a' + 10);
                else return false;
            }
            v[i / 2] = byte;
        }
        *out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
        return true;
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        float c[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) return false;
            c[i] = value[i].get<float>();
        }
        *out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return false;
}

// Keeps a pointer to the JSON and does not copy it, so the object must outlive the reader. A null
// value is accepted and reads like an object without fields.
ParamReader::ParamReader(const nlohmann::json& object, std::string file, std::string path)
    : object_(&object), file_(std::move(file)), path_(std::move(path)) {
    if (!object_->is_null() && !object_->is_object()) FailHere("expected an object");
}

void ParamReader::Fail(std::string_view key, const std::string& message) const {
    throw RecipeError(file_ + ": " + JsonPathKey(path_, key) + ": " + message);
}

void ParamReader::FailHere(const std::string& message) const { throw RecipeError(file_ + ": " + path_ + ": " + message); }

// Does not mark the field as used: a field that is only tested here is still rejected by Finish().
bool ParamReader::Has(std::string_view key) const { return object_->is_object() && object_->contains(key); }

// A field holding an explicit null counts as present, so the typed readers complain about it and
// do not fall back to the default.
const nlohmann::json* ParamReader::Get(std::string_view key) {
    if (!object_->is_object()) return nullptr;
    auto it = object_->find(key);
    if (it == object_->end()) return nullptr;
    used_.insert(std::string(key));
    return &*it;
}

// Gives a copy, which stays valid on its own. Calling it and ignoring the result is also the way
// to mark a field as known.
std::optional<nlohmann::json> ParamReader::Raw(std::string_view key) {
    const nlohmann::json* v = Get(key);
    if (!v) return std::nullopt;
    return *v;
}

float ParamReader::Float(std::string_view key, float fallback) {
    const nlohmann::json* v = Get(key);
    if (!v) return fallback;
    if (!v->is_number()) Fail(key, "expected a number");
    return v->get<float>();
}

// The fallback goes through the same check. Writing it as !(f > 0) makes NaN fail as well.
float ParamReader::PositiveFloat(std::string_view key, float fallback) {
    const float f = Float(key, fallback);
    if (!(f > 0.0f)) Fail(key, "must be greater than 0");
    return f;
}

// A number written as 3.0 is refused, since the JSON library stores it as a float. The range is
// tested on the long long, before narrowing could change the value. The fallback is returned
// without a range check.
int ParamReader::Int(std::string_view key, int fallback, int min, int max) {
    const nlohmann::json* v = Get(key);
    if (!v) return fallback;
    if (!v->is_number_integer()) Fail(key, "expected an integer");
    const auto n = v->get<long long>();
    if (n < min || n > max) Fail(key, "must be from " + std::to_string(min) + " to " + std::to_string(max));
    return static_cast<int>(n);
}

// With detail 0.5, min 3 and floor 8, a count of 24 becomes 12 and a count of 10 becomes 8, while
// a count of 6 stays 6 because it is already under the floor.
int ParamReader::Divisions(std::string_view key, int fallback, int min, int max, int floor) {
    const int n = Int(key, fallback, min, max);
    if (detail_ >= 1.0f) return n;
    // Never more than n: each term is at most n.
    const int coarse = std::max({min, std::min(n, floor), static_cast<int>(std::lround(static_cast<float>(n) * detail_))});
    // Stays set once any field has been reduced, so it describes the whole reader and not the last
    // call.
    coarsened_ = coarsened_ || coarse < n;
    return coarse;
}

bool ParamReader::Bool(std::string_view key, bool fallback) {
    const nlohmann::json* v = Get(key);
    if (!v) return fallback;
    if (!v->is_boolean()) Fail(key, "expected true or false");
    return v->get<bool>();
}

std::string ParamReader::String(std::string_view key, const std::string& fallback) {
    const nlohmann::json* v = Get(key);
    if (!v) return fallback;
    if (!v->is_string()) Fail(key, "expected a text");
    return v->get<std::string>();
}

glm::vec2 ParamReader::Vec2(std::string_view key, glm::vec2 fallback) {
    const nlohmann::json* v = Get(key);
    if (!v) return fallback;
    if (v->is_number()) return glm::vec2(v->get<float>());
    // The size is tested first, so the elements are only indexed when both exist.
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
        Fail(key, "expected [x, y] or a number");
    return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

glm::vec3 ParamReader::Vec3(std::string_view key, glm::vec3 fallback) {
    const nlohmann::json* v = Get(key);
    if (!v) return fallback;
    if (v->is_number()) return glm::vec3(v->get<float>());
    if (!v->is_array() || v->size() != 3) Fail(key, "expected [x, y, z] or a number");
    for (const auto& c : *v)
        if (!c.is_number()) Fail(key, "expected [x, y, z] or a number");
    return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
}

Color ParamReader::ColorValue(std::string_view key, Color fallback) {
    const nlohmann::json* v = Get(key);
    if (!v) return fallback;
    Color c;
    if (!ParseColor(*v, &c)) Fail(key, "expected a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)])");
    return c;
}

// An empty list is an error, so an empty result can only come from the fallback. A bad entry is
// reported with its index in the path.
std::vector<Color> ParamReader::Colors(std::string_view key, const std::vector<Color>& fallback) {
    const nlohmann::json* v = Get(key);
    if (!v) return fallback;
    if (!v->is_array() || v->empty()) Fail(key, "expected a list of colours");
    std::vector<Color> out;
    for (std::size_t i = 0; i < v->size(); ++i) {
        Color c;
        if (!ParseColor((*v)[i], &c))
            throw RecipeError(file_ + ": " + JsonPathIndex(JsonPathKey(path_, key), i) + ": expected a colour");
        out.push_back(c);
    }
    return out;
}

std::vector<float> ParamReader::Floats(std::string_view key, const std::vector<float>& fallback) {
    const nlohmann::json* v = Get(key);
    if (!v) return fallback;
    if (v->is_number()) return {v->get<float>()};
    if (!v->is_array() || v->empty()) Fail(key, "expected a number or a list of numbers");
    std::vector<float> out;
    for (std::size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_number())
            throw RecipeError(file_ + ": " + JsonPathIndex(JsonPathKey(path_, key), i) + ": expected a number");
        out.push_back((*v)[i].get<float>());
    }
    return out;
}

// Two numbers are enough for an entry, and z is then 0: [1, 2] reads as (1, 2, 0).
std::vector<glm::vec3> ParamReader::Vec3List(std::string_view key) {
    const nlohmann::json* v = Get(key);
    if (!v) Fail(key, "missing field");
    if (!v->is_array() || v->empty()) Fail(key, "expected a list of [x, y, z]");
    std::vector<glm::vec3> out;
    for (std::size_t i = 0; i < v->size(); ++i) {
        const auto& p = (*v)[i];
        const bool ok = p.is_array() && (p.size() == 2 || p.size() == 3) && p[0].is_number() && p[1].is_number() &&
                        (p.size() == 2 || p[2].is_number());
        if (!ok) throw RecipeError(file_ + ": " + JsonPathIndex(JsonPathKey(path_, key), i) + ": expected [x, y, z]");
        out.push_back({p[0].get<float>(), p[1].get<float>(), p.size() == 3 ? p[2].get<float>() : 0.0f});
    }
    return out;
}

// Throws at the first key that was not read, so call it after the last read. A null object has
// nothing to check.
void ParamReader::Finish() const {
    if (!object_->is_object()) return;
    for (const auto& [key, value] : object_->items()) {
        if (!key.empty() && key.front() == '_') continue;
        if (!used_.count(key)) Fail(key, "unknown field");
    }
}

}  // namespace np
