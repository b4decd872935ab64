// The customer's press-on nail cards in the real "Gameplay" scene: which card shows at the
// start of a visit and how it looks, the look at the end, and a fresh card set per visit.
#include <string>
#include <vector>

#include "game_flow/game_manager/gameplay_fixture.h"
#include "game_flow/startup/fake_nails_stand.h"
#include "nail_model/color_store_data.h"
#include "nail_model/fake_nails.h"
#include "nail_model/nail_colors_data.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace {

using NailArt::FakeNails;

class FakeNailsTest : public GameplayFixture {
protected:
    // Searched anew on every call, because each visit gets its own cards; null when the scene
    // holds no stand.
    GameLoop::FakeNailsStand* Stand() {
        auto stands = engine->FindObjectsOfType<GameLoop::FakeNailsStand>();
        return stands.empty() ? nullptr : stands.front();
    }
    FakeNails* Cards() {
        GameLoop::FakeNailsStand* stand = Stand();
        return stand ? stand->cards() : nullptr;
    }
    // Reads each card's own active flag and lists the names in this fixed order, so a test
    // expecting a single name also proves the other three cards hidden. Cards() must not be null
    // here, while a shape without a model is skipped.
    std::vector<std::string> CardsOnShow() {
        std::vector<std::string> shown;
        for (const char* shape : {"Simple", "Square", "Squoval", "Stiletto"}) {
            if (np::GameObject* card = Cards()->ModelFor(shape); card && card->activeSelf()) shown.push_back(shape);
        }
        return shown;
    }
    // An empty name stands both for no material and for a material without a texture.
    std::string TextureName() {
        const auto material = Cards()->activeNailMaterial();
        return material && material->mainTexture ? material->mainTexture->name() : "";
    }
    static constexpr np::Color kBlue{0.1f, 0.2f, 0.9f, 1.0f};
};

TEST_F(FakeNailsTest, TheWishedShapesCardShowsInTheUntreatedTintWithHerWornPolish) {
    struct Case {
        std::vector<std::string> requests;
        std::string card;   // "" : the drawn wish
        // True in the cases below exactly when NailPolishRemover is among the requests.
        bool worn;
    };
    // Without NailCutter or NailArtShape among the requests the card is Simple; with either of
    // them it is the shape drawn for the visit.
    for (const Case& c : {Case{{"NailPolishRemover", "NailPolish"}, "Simple", true},
                          Case{{"NailPolish"}, "Simple", false},
                          Case{{"NailCutter", "NailPolish"}, "", false},
                          Case{{"NailPolishRemover", "NailArtShape", "NailPolish"}, "", true}}) {
        SCOPED_TRACE(c.requests.front() + " ... (" + std::to_string(c.requests.size()) + " treatments)");
        // The framework has already run SetUp for this test, so each case first tears that state
        // down and builds its own; the last one is left to the framework's TearDown.
        TearDown();
        SetUp();
        // The cards are checked straight after loading, so the requests have to be in place before
        // it.
        SetRequests(1, c.requests);
        LoadScene();
        ASSERT_NE(Cards(), nullptr);
        // The drawn shape is not known in advance and can only be read from the game manager once
        // the scene has loaded.
        const std::string expected = c.card.empty() ? gm()->randomTargetNail->Identifier : c.card;
        EXPECT_EQ(CardsOnShow(), std::vector<std::string>{expected});
        EXPECT_EQ(Cards()->currentActiveNail.get(), Cards()->ModelFor(expected));
        ASSERT_NE(Cards()->activeNailMaterial(), nullptr);
        EXPECT_EQ(Cards()->activeNailMaterial()->color, Cards()->defaultNailColor);
        if (c.worn) {
            ASSERT_NE(Cards()->currentWornOffTexture, nullptr);
            EXPECT_EQ(TextureName(), Cards()->currentWornOffTexture->name()) << "the same worn look as her nails";
        } else {
            EXPECT_EQ(TextureName(), "NailClean");
        }
    }
}

TEST_F(FakeNailsTest, TheVisitEndsWithThePolishGivenOrCleanWithoutPolishThenTheCardsStopListening) {
    struct Case {
        std::vector<std::string> requests;
        bool polished;
        bool picked;  // a colour was picked on the palette; otherwise the polish kept its starting colour
    };
    for (const Case& c : {Case{{"NailPolishRemover", "NailPolish"}, true, true},
                          Case{{"NailPolishRemover", "NailPolish"}, true, false},
                          Case{{"NailPolishRemover"}, false, true}}) {
        SCOPED_TRACE(std::string(c.polished ? "with polish" : "without polish") + (c.picked ? ", picked" : ""));
        TearDown();
        SetUp();
        SetRequests(1, c.requests);
        LoadScene();
        FakeNails* cards = Cards();
        ASSERT_NE(cards, nullptr);
        // A colour may be picked even in the visit without polish (the palette shows for art).
        if (c.picked) gm()->OnPaintColorChanged.Raise(nullptr, kBlue, Enums::ColorID::Gloss_Blue);
        // Set by hand to agree with the event above. Without a pick no colour event is raised, so
        // the cards have to arrive at the starting red without one.
        gm()->selectedColorId = c.picked ? Enums::ColorID::Gloss_Blue : Enums::ColorID::Gloss_Red;
        gm()->OnGameFinish.Raise();
        const auto material = cards->activeNailMaterial();
        ASSERT_NE(material, nullptr);
        if (c.polished) {
            // Red is looked up in the colour data, while a picked blue must equal the value sent
            // with the event, not the entry for Gloss_Blue.
            const np::Color red = content->colors->GetSpecificColor(Enums::ColorID::Gloss_Red)->nailPolishColor;
            EXPECT_EQ(material->color, c.picked ? kBlue : red) << "the colour the brush painted";
            EXPECT_EQ(material->mainTexture, nullptr);
        } else {
            EXPECT_EQ(material->color, cards->defaultNailColor);
            EXPECT_EQ(TextureName(), "NailClean");
        }
        EXPECT_FALSE(cards->isListening());
        EXPECT_EQ(cards->transform().parent()->gameObject().tag(), "Untagged");
        // Events after the end no longer reach them.
        const np::Color before = cards->currentNailPolishColor;
        // Black arrives through the same event that delivered the blue, so an unchanged colour
        // shows that the handler is gone.
        gm()->OnPaintColorChanged.Raise(nullptr, np::Color::Black(), Enums::ColorID::Gloss_Red);
        EXPECT_EQ(cards->currentNailPolishColor, before);
    }
}

TEST_F(FakeNailsTest, EachVisitGetsItsOwnCardsAndTheAuthoredMaterialIsNeverChanged) {
    SetRequests(1, {"NailPolishRemover", "NailPolish"});
    LoadScene();
    // The reference turns false once the set is destroyed, which the check after the second level
    // start relies on; a plain pointer could not tell.
    np::Ref<FakeNails> first(Cards());
    ASSERT_TRUE(first);
    gm()->OnPaintColorChanged.Raise(nullptr, kBlue, Enums::ColorID::Gloss_Blue);
    gm()->OnGameFinish.Raise();
    Run(4.0);
    ui()->OnCollectRewardButtonPress.Raise();
    Run(5.0);  // the next customer is called in
    ASSERT_EQ(Count("OnLevelStarted"), 2);
    FakeNails* second = Cards();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.get());
    EXPECT_FALSE(first) << "the old set is gone";
    EXPECT_TRUE(second->isListening());
    ASSERT_NE(second->activeNailMaterial(), nullptr);
    // The first set ended its visit in blue, so a material shared between the sets would make the
    // second one start blue.
    EXPECT_EQ(second->activeNailMaterial()->color, second->defaultNailColor) << "no blue from the visit before";
}

TEST_F(FakeNailsTest, SkippingTheVipVisitReleasesTheCards) {
    LoadScene();
    np::Ref<FakeNails> cards(Cards());
    ASSERT_TRUE(cards);
    ui()->OnSkipVipCustomerButtonPress.Raise();
    ASSERT_TRUE(cards) << "the next customer is called in later";
    // No frame runs between the skip and these checks, so the cards must be released while the
    // event is being raised.
    EXPECT_FALSE(cards->isListening());
    EXPECT_EQ(cards->transform().parent()->gameObject().tag(), "Untagged");
}

}  // namespace
