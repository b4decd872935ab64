#pragma once

#include <functional>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace NailArt {
class FakeNails;
}

namespace GameLoop {

// The stand on the table that holds the customer's press-on nail cards. Each visit gets a card
// set of its own (the cards stop listening when a visit ends): when the next customer is
// called in, the old set goes and `buildCards` makes the new one under the stand.
class FakeNailsStand : public np::Component {
public:
    // Builds one card set (the four shape cards with their FakeNails) under the given object.
    std::function<void(np::GameObject&)> buildCards;

    NailArt::FakeNails* cards() const { return cards_.get(); }
    void PutOutNewCards(int customerNumber);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    np::Ref<NailArt::FakeNails> cards_;
};

}  // namespace GameLoop
