#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace np {

// Observes every raise of the game's two event hubs (for the trace file and the script
// player). At most one sink is installed; with none, tracing costs one branch.
class EventTrace {
public:
    using Sink = std::function<void(std::string_view hub, std::string_view event, const nlohmann::json& args)>;
    static void SetSink(Sink sink);
    static bool active();
    static void Record(std::string_view hub, std::string_view event, const nlohmann::json& args);
};

// The hub events by name, so scripts and tools can wait for them and raise the argument-free
// ones.
class HubEventDirectory {
public:
    using Raiser = std::function<void()>;
    // An event with arguments registers an empty raiser: it is listed but cannot be raised.
    static void Register(const void* owner, std::string name, Raiser raiser);
    static void Unregister(const void* owner);
    // Raises the most recently registered argument-free event of that name; false when there
    // is none.
    static bool Raise(const std::string& name);
    // The argument-free events' names, sorted, each once.
    static std::vector<std::string> Names();
    // Every registered event's name, with or without arguments, sorted, each once.
    static std::vector<std::string> AllNames();
};

// Turns an event argument into the JSON value the trace shows. Game records provide a
// `ToTraceJson(const T&)` overload next to their type (found by argument lookup) that writes
// their identity: a tool by its asset name, a customer by its number, and so on.
namespace trace_detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
nlohmann::json ToValue(const T& v) {
    if constexpr (requires { ToTraceJson(v); }) {
        return ToTraceJson(v);
    } else if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T>) {
        return v;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(v);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(v));
    } else if constexpr (std::is_pointer_v<T>) {
        if (!v) return nullptr;
        return ToValue(*v);
    } else if constexpr (IsVector<T>::value) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& item : v) list.push_back(ToValue(item));
        return list;
    } else {
        static_assert(sizeof(T) == 0, "give this type a ToTraceJson overload");
    }
}
}  // namespace trace_detail

}  // namespace np
