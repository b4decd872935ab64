#pragma once

#include <string>

#include "platform/events/event.h"
#include "platform/events/event_trace.h"

namespace np {

// An event of one of the game's hubs: it has a name, every raise is traced, and the
// argument-free ones can be raised by name from scripts.
template <class... Args>
class HubEvent : public Event<Args...> {
public:
    HubEvent(const char* hub, const char* name) : hub_(hub), name_(name) {
        if constexpr (sizeof...(Args) == 0) HubEventDirectory::Register(this, name_, [this] { Raise(); });
    }
    ~HubEvent() {
        if constexpr (sizeof...(Args) == 0) HubEventDirectory::Unregister(this);
    }

    const char* name() const { return name_; }
    const char* hub() const { return hub_; }

    void Raise(Args... args) {
        if (EventTrace::active()) {
            nlohmann::json list = nlohmann::json::array();
            (list.push_back(trace_detail::ToValue(args)), ...);
            EventTrace::Record(hub_, name_, list);
        }
        Event<Args...>::Raise(args...);
    }

private:
    const char* hub_;
    const char* name_;
};

}  // namespace np
