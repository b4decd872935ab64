/*
 * Keeps two process-wide stores: the trace sink, and a flat list of named events with their
 * raisers. A HubEvent joins the list when constructed and leaves it when destroyed, and its raises
 * reach the sink through Record. Scripts go the other way, from a name through Raise to the stored
 * raiser.
 */
#include "platform/events/event_trace.h"

#include <algorithm>

namespace np {

namespace {
EventTrace::Sink& SinkSlot() {
    static EventTrace::Sink sink;
    return sink;
}

struct DirectoryEntry {
    const void* owner;
    std::string name;
    HubEventDirectory::Raiser raiser;
};
// Built on first use, so an event constructed as a global in another source file can register
// whatever the initialisation order.
std::vector<DirectoryEntry>& Directory() {
    static std::vector<DirectoryEntry> entries;
    return entries;
}
}  // namespace

void EventTrace::SetSink(Sink sink) { SinkSlot() = std::move(sink); }

bool EventTrace::active() { return static_cast<bool>(SinkSlot()); }

void EventTrace::Record(std::string_view hub, std::string_view event, const nlohmann::json& args) {
    if (auto& sink = SinkSlot()) sink(hub, event, args);
}

void HubEventDirectory::Register(const void* owner, std::string name, Raiser raiser) {
    Directory().push_back({owner, std::move(name), std::move(raiser)});
}

void HubEventDirectory::Unregister(const void* owner) {
    auto& entries = Directory();
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const auto& e) { return e.owner == owner; }),
                  entries.end());
}

bool HubEventDirectory::Raise(const std::string& name) {
    auto& entries = Directory();
    // Newest first: of two live argument-free events with one name, the later one is raised.
    // Entries with an empty raiser are passed over.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->name == name && it->raiser) {
            auto raiser = it->raiser;  // the raise may change the directory
            raiser();
            return true;
        }
    }
    return false;
}

namespace {
std::vector<std::string> SortedNames(bool raisableOnly) {
    std::vector<std::string> names;
    for (const auto& e : Directory()) {
        if (!raisableOnly || e.raiser) names.push_back(e.name);
    }
    // unique drops just neighbouring repeats, so the sort must come first.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}
}  // namespace

std::vector<std::string> HubEventDirectory::Names() { return SortedNames(true); }

std::vector<std::string> HubEventDirectory::AllNames() { return SortedNames(false); }

}  // namespace np
