#pragma once

#include <memory>
#include <string>

#include "game_core/vocabulary/color_id.h"
#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace np {
class Material;
class Texture;
class TextureLibrary;
}  // namespace np
namespace GameLoop {
struct CustomerData;
}

namespace NailArt {

// The customer's own press-on nails, on a card beside her order: at the start of a visit the
// card of the shape she asks for shows, in the untreated tint and with her worn polish; at the
// end it shows the polish she was given, or the clean nail when the visit had no polish. The
// four cards are children of this object; only the requested one is active. It listens from
// its creation until the visit ends (or the VIP visit is skipped), so each visit has a card
// set of its own.
class FakeNails : public np::Component {
public:
    np::Ref<np::GameObject> noLengthNailBase;    // "Simple"
    np::Ref<np::GameObject> squareNailBase;      // "Square"
    np::Ref<np::GameObject> squareOvalNailBase;  // "Squoval"
    np::Ref<np::GameObject> stilettoNailBase;    // "Stiletto"
    np::Ref<np::GameObject> currentActiveNail;

    const np::Texture* currentNailPolishTexture = nullptr;
    np::Color currentNailPolishColor = np::Color::White();
    Enums::ColorID currentNailPolishColorID = Enums::ColorID::None;
    GameLoop::CustomerData* currentLevel = nullptr;
    const np::Texture* currentWornOffTexture = nullptr;
    std::shared_ptr<np::Texture> cleanNailTexture;
    np::Color defaultNailColor = np::Color::White();
    // Where the worn looks the nail set draws are found by name (the event carries the texture).
    const np::TextureLibrary* textureLibrary = nullptr;

    void MakeNailStartStateAccordingly(GameLoop::CustomerData* customer);
    void SetWornOffTexture(const np::Texture* texture);
    void GetNailPolishUpdate(const np::Texture* texture, np::Color color, Enums::ColorID id);
    void MakeNailEndStateAccordingly();
    void UnbindEventsRegisterd();

    // The nail material of the card on show (a copy of its own), or none.
    std::shared_ptr<np::Material> activeNailMaterial() const { return activeMaterial_; }
    bool isListening() const { return bound_; }

    // The card of a shape by its identifier; none for a name that is no shape.
    np::GameObject* ModelFor(const std::string& identifier) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void TakeTheToolsStartingColour();

    std::shared_ptr<np::Material> activeMaterial_;
    bool bound_ = false;
};

}  // namespace NailArt
