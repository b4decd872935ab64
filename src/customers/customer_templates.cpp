#include "customers/customer_templates.h"

#include <string>

#include "nail_model/nail_spawn_point.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "services/progress_tracker.h"

namespace GameLoop {

namespace {
void CustomerBody(const np::ModelLibrary& models, const std::string& name, np::GameObject& root) {
    models.Build(name, root);
    np::Transform* hands = root.transform().Find("Hands");
    np::Transform* anchor = hands ? hands->Find("NailSpawnPoint") : nullptr;
    if (!anchor) {
        np::Log::Error("customer model \"" + name + "\" has no Hands/NailSpawnPoint");
        return;
    }
    anchor->gameObject().AddComponent<Prefabs::NailSet::NailSpawnPoint>();
    // Above every nail set placed on the hands, including one swapped in for a new shape in
    // the middle of a level, so their measures all find the same tracker.
    hands->gameObject().AddComponent<Analytics::ProgressTracker>();
}
}  // namespace

void RegisterCustomerTemplates(np::TemplateLibrary& templates, const np::ModelLibrary& models) {
    const np::ModelLibrary* m = &models;
    for (const char* look : {"A", "B", "C", "D", "E", "F"}) {
        const std::string name = std::string("Customer.Ordinary.") + look;
        templates.Register(name, [m, name](np::GameObject& root) { CustomerBody(*m, name, root); });
    }
    for (const char* look : {"A", "B", "C"}) {
        const std::string name = std::string("Customer.Vip.") + look;
        templates.Register(name, [m, name](np::GameObject& root) { CustomerBody(*m, name, root); });
    }
}

}  // namespace GameLoop
