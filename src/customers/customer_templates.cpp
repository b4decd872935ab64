#include "customers/customer_templates.h"

#include <string>

#include "nail_model/nail_spawn_point.h"
#include "platform/engine.h"
#include "platform/scene/game_object.h"

namespace GameLoop {

namespace {
// Where the hands rest, in the seated customer's own space: in front of her, on the table.
constexpr glm::vec3 kHandsOnTable{0.0f, 9.2f, 5.9f};

void CustomerBody(np::GameObject& root) {
    np::Engine& engine = root.engine();
    np::GameObject& body = engine.CreateObject("Body");
    body.transform().SetParent(&root.transform(), false);
    np::GameObject& hands = engine.CreateObject("Hands");
    hands.transform().SetParent(&root.transform(), false);
    hands.transform().SetLocalPosition(kHandsOnTable);
    np::GameObject& anchor = engine.CreateObject("NailSpawnPoint");
    anchor.transform().SetParent(&hands.transform(), false);
    anchor.AddComponent<Prefabs::NailSet::NailSpawnPoint>();
}
}  // namespace

void RegisterCustomerTemplates(np::TemplateLibrary& templates) {
    for (const char* look : {"A", "B", "C", "D", "E", "F"}) {
        templates.Register(std::string("Customer.Ordinary.") + look, CustomerBody);
    }
    for (const char* look : {"A", "B", "C"}) {
        templates.Register(std::string("Customer.Vip.") + look, CustomerBody);
    }
}

}  // namespace GameLoop
