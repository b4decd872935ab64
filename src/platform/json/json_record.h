#pragma once

// JSON for plain records: the progress record, per-item unlock records, shapes and colours.
//
// A record lists its fields once, in the order they are written, through a visitor:
//
//     struct GameSettingData {
//         int currentLevel = 1;
//         template <class V> void VisitFields(V& v) { v("currentLevel", currentLevel); }
//     };
//
//     np::ToJsonText(data)                               -> {"currentLevel":12}
//     np::OverwriteFromJsonText(data, text, &error)     changes only the fields in `text`
//
// The one non-const VisitFields serves reading and writing; a record may add a const overload,
// or, for a type it cannot change, a free `VisitFields(R&, V&)` in the type's namespace (that is
// how np::Color is described below). Supported field types: bool, integers, float, double,
// std::string, enums (written as their number, read back whatever the number is), np::Color
// as {"r","g","b","a"}, std::vector of any of these, and nested records.
//
// Reading never throws and never half-applies a value: a field whose JSON has the wrong type or
// range keeps its old value and is named in the error, while the other fields are still
// applied. A list is replaced only when every element reads cleanly. Fields absent from the
// JSON, and JSON members no field asks for, are left alone.

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/color.h"

namespace np {

// Objects keep their members in insertion order, so output follows the visit order.
using Json = nlohmann::ordered_json;

template <class V>
void VisitFields(Color& color, V& v) {
    v("r", color.r);
    v("g", color.g);
    v("b", color.b);
    v("a", color.a);
}

namespace json_detail {

struct ProbeVisitor {
    template <class T>
    void operator()(const char*, T&) {}
};

template <class R>
concept MemberVisitable = requires(R& r, ProbeVisitor& v) { r.VisitFields(v); };
template <class R>
concept FreeVisitable = requires(R& r, ProbeVisitor& v) { VisitFields(r, v); };
template <class R>
concept ConstMemberVisitable = requires(const R& r, ProbeVisitor& v) { r.VisitFields(v); };

}  // namespace json_detail

template <class R>
concept JsonRecord = json_detail::MemberVisitable<R> || json_detail::FreeVisitable<R>;

namespace json_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
inline constexpr bool kUnsupported = false;

template <JsonRecord R, class V>
void Visit(R& record, V& visitor) {
    if constexpr (MemberVisitable<R>) {
        record.VisitFields(visitor);
    } else {
        VisitFields(record, visitor);
    }
}

// Writing only reads the fields, so a record that offers just the non-const visit is visited
// through a const_cast; the writer never modifies what it is handed.
template <JsonRecord R, class V>
void VisitConst(const R& record, V& visitor) {
    if constexpr (ConstMemberVisitable<R>) {
        record.VisitFields(visitor);
    } else {
        Visit(const_cast<R&>(record), visitor);
    }
}

// A float goes out as its shortest decimal form (0.1f as 0.1, not 0.10000000149011612), which
// reads back as the same float.
inline double ShortestDouble(float value) {
    char text[32];
    auto result = std::to_chars(text, text + sizeof text - 1, value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

template <class T>
Json Write(const T& value);

struct Writer {
    Json* object;
    template <class T>
    void operator()(const char* name, const T& field) {
        (*object)[name] = Write(field);
    }
};

template <class T>
Json Write(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        if constexpr (std::is_signed_v<U>) {
            return Json(static_cast<std::int64_t>(value));
        } else {
            return Json(static_cast<std::uint64_t>(value));
        }
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>) {
            return Json(static_cast<std::int64_t>(value));
        } else {
            return Json(static_cast<std::uint64_t>(value));
        }
    } else if constexpr (std::is_same_v<T, float>) {
        return Json(ShortestDouble(value));
    } else if constexpr (std::is_same_v<T, double>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (IsVector<T>::value) {
        Json array = Json::array();
        for (const auto& element : value) {
            array.push_back(Write(static_cast<const typename T::value_type&>(element)));
        }
        return array;
    } else if constexpr (JsonRecord<T>) {
        Json object = Json::object();
        Writer writer{&object};
        VisitConst(value, writer);
        return object;
    } else {
        static_assert(kUnsupported<T>, "this field type has no JSON form; see json_record.h");
    }
}

// Problems found while reading, as "path: what" entries.
struct Problems {
    std::string text;
    void Add(const std::string& path, const std::string& what) {
        if (!text.empty()) text += "; ";
        text += (path.empty() ? std::string("(top level)") : path) + ": " + what;
    }
};

template <class J>
std::string Found(const J& json) {
    return std::string("found ") + json.type_name();
}

template <class T, class J>
bool ReadInteger(const J& json, T& out, const std::string& path, Problems& problems) {
    if (!json.is_number_integer()) {
        problems.Add(path, "expected an integer, " + Found(json));
        return false;
    }
    if (json.is_number_unsigned()) {
        const auto value = json.template get<std::uint64_t>();
        if (value <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
            out = static_cast<T>(value);
            return true;
        }
        problems.Add(path, "integer " + std::to_string(value) + " is out of range");
        return false;
    }
    const auto value = json.template get<std::int64_t>();
    const bool fits = std::is_signed_v<T>
                          ? value >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                                value <= static_cast<std::int64_t>(std::numeric_limits<T>::max())
                          : value >= 0 && static_cast<std::uint64_t>(value) <=
                                              static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    if (!fits) {
        problems.Add(path, "integer " + std::to_string(value) + " is out of range");
        return false;
    }
    out = static_cast<T>(value);
    return true;
}

template <class T, class J>
bool Read(const J& json, T& out, const std::string& path, Problems& problems);

template <class J>
struct Reader {
    const J* object;
    const std::string* path;
    Problems* problems;
    bool ok = true;

    template <class T>
    void operator()(const char* name, T& field) {
        auto it = object->find(name);
        if (it == object->end()) return;
        const std::string fieldPath = path->empty() ? std::string(name) : *path + "." + name;
        ok = Read(*it, field, fieldPath, *problems) && ok;
    }
};

template <class T, class J>
bool Read(const J& json, T& out, const std::string& path, Problems& problems) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) {
            problems.Add(path, "expected true or false, " + Found(json));
            return false;
        }
        out = json.template get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> number{};
        if (!ReadInteger(json, number, path, problems)) return false;
        out = static_cast<T>(number);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(json, out, path, problems);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) {
            problems.Add(path, "expected a number, " + Found(json));
            return false;
        }
        const double value = json.template get<double>();
        if (std::abs(value) > static_cast<double>(std::numeric_limits<T>::max())) {
            problems.Add(path, "number " + json.dump() + " is out of range");
            return false;
        }
        out = static_cast<T>(value);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) {
            problems.Add(path, "expected a text, " + Found(json));
            return false;
        }
        out = json.template get<std::string>();
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) {
            problems.Add(path, "expected a list, " + Found(json));
            return false;
        }
        T list;
        list.reserve(json.size());
        bool ok = true;
        for (size_t i = 0; i < json.size(); ++i) {
            typename T::value_type element{};
            ok = Read(json[i], element, path + "[" + std::to_string(i) + "]", problems) && ok;
            list.push_back(std::move(element));
        }
        if (ok) out = std::move(list);
        return ok;
    } else if constexpr (JsonRecord<T>) {
        if (!json.is_object()) {
            problems.Add(path, "expected an object, " + Found(json));
            return false;
        }
        Reader<J> reader{&json, &path, &problems};
        Visit(out, reader);
        return reader.ok;
    } else {
        static_assert(kUnsupported<T>, "this field type has no JSON form; see json_record.h");
    }
}

std::string OneLine(std::string text);

}  // namespace json_detail

// The record as a JSON object, members in visit order.
template <JsonRecord R>
Json ToJson(const R& record) {
    return json_detail::Write(record);
}

// Compact JSON text without spaces: {"currentLevel":12}. Text fields that are not valid UTF-8
// have the offending bytes replaced by U+FFFD rather than failing the whole record.
template <JsonRecord R>
std::string ToJsonText(const R& record) {
    return ToJson(record).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Applies the members of `json` that the record has fields for; see the top of this file.
// Returns true when everything present was applied. False with nothing changed when `json` is
// not an object; false with the other fields applied when some field had the wrong type, in
// which case *error names each such field ("currentLevel: expected an integer, found string").
template <JsonRecord R, class J>
bool OverwriteFromJson(R& record, const J& json, std::string* error = nullptr) {
    json_detail::Problems problems;
    const bool ok = json_detail::Read(json, record, std::string(), problems);
    if (error) *error = problems.text;
    return ok;
}

// As OverwriteFromJson, from text. Text that is not valid JSON changes nothing and returns
// false, with the parser's line and column in *error.
template <JsonRecord R>
bool OverwriteFromJsonText(R& record, const std::string& text, std::string* error = nullptr) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& e) {
        // Not only syntax errors: a number too large for a double throws out_of_range.
        if (error) *error = json_detail::OneLine(e.what());
        return false;
    }
    return OverwriteFromJson(record, json, error);
}

}  // namespace np
