#pragma once

#include <string>
#include <utility>

#include "platform/events/event.h"
#include "platform/events/event_trace.h"

namespace np {

// An event of one of the game's hubs: it has a name, every raise is traced, and the
// argument-free ones can be raised by name from scripts.
template <class... Args>
class HubEvent : public Event<Args...> {
public:
    HubEvent(const char* hub, const char* name) : hub_(hub), name_(name) {
        // Every event is listed, so a script can wait for it; only argument-free ones can be
        // raised by name.
        HubEventDirectory::Raiser raiser;
        if constexpr (sizeof...(Args) == 0) raiser = [this] { Raise(); };
        HubEventDirectory::Register(this, name_, std::move(raiser));
    }
    ~HubEvent() { HubEventDirectory::Unregister(this); }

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
