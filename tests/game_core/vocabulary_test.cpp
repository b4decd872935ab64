/*
 * Pins the numbers, names and default values of the game's shared vocabulary, so that a changed
 * constant shows up as a failing test. The enum tests feed hand-written rows to one helper, which
 * compares them with the declared enum, its name table and its parser. The remaining tests compare
 * string constants, layer numbers, animation names and preference keys with literals. No state
 * passes between the tests, so they can run in any order. A deliberate change to the vocabulary
 * needs the matching row here changed too.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_core/vocabulary/activity_identifier.h"
#include "game_core/vocabulary/activity_type.h"
#include "game_core/vocabulary/animation_constants.h"
#include "game_core/vocabulary/color_id.h"
#include "game_core/vocabulary/level_type.h"
#include "game_core/vocabulary/nail_layer.h"
#include "game_core/vocabulary/nail_polish_color_selection.h"
#include "game_core/vocabulary/pref_keys.h"
#include "game_core/vocabulary/tags_and_layers.h"
#include "game_core/vocabulary/tween_type.h"
#include "game_core/vocabulary/version.h"

namespace {

using namespace Enums;

// One expected row of an enum table. The number and the name are typed by hand rather than derived
// from the enum, so the row is an independent witness of both.
template <class E>
struct EnumCase {
    E value;
    int number;
    const char* name;
};

// Checks the declared number of each value, its name both ways, and that the name table lists
// exactly the values of the case table (so a value added without a name is caught).
template <class E, std::size_t N, class Parse>
void ExpectEnumTable(const std::vector<EnumCase<E>>& cases, const std::array<EnumEntry<E>, N>& table, Parse parse) {
    // The size check covers names present in the table but absent from the cases. The loop below
    // covers the opposite direction, because each case must be found by name. It is a non-fatal
    // check, so the rows are still compared after a size mismatch.
    EXPECT_EQ(table.size(), cases.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The number is checked apart from the name, so reordering the enumerators fails here even
        // when each one keeps its name.
        EXPECT_EQ(static_cast<int>(c.value), c.number);
        EXPECT_EQ(EnumName(c.value), c.name);
        auto parsed = parse(c.name);
        // Fatal because the next line dereferences the result. ASSERT returns from this helper
        // only: the remaining rows of this table are skipped, but the calling test goes on to its
        // next table.
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, c.value);
    }
}

TEST(GameFlowVocabulary, ActivityTypeValues) {
    ExpectEnumTable<ActivityType>(
        {
            {ActivityType::NailPainting, 0, "NailPainting"},
            {ActivityType::NailPaintRemoving, 1, "NailPaintRemoving"},
            {ActivityType::NailFiling, 2, "NailFiling"},
            {ActivityType::NailCutting, 3, "NailCutting"},
            {ActivityType::CuticleRemoving, 4, "CuticleRemoving"},
            {ActivityType::NailArt_ShapeSelection, 5, "NailArt_ShapeSelection"},
            {ActivityType::NailArt_StencilSelection, 6, "NailArt_StencilSelection"},
            {ActivityType::NailArtBasePaint, 7, "NailArtBasePaint"},
            {ActivityType::NailShapeSelection, 8, "NailShapeSelection"},
        },
        kActivityTypeNames, ParseActivityType);
}

// The rows are in numeric order for reading only. The helper looks each one up by value and by
// name, so it doesn't require the name table to have the same order.
TEST(GameFlowVocabulary, NailLayerValues) {
    ExpectEnumTable<NailLayer>(
        {
            {NailLayer::PaintableBase, 0, "PaintableBase"},
            {NailLayer::RemovableBase, 1, "RemovableBase"},
            {NailLayer::FilingLayer, 2, "FilingLayer"},
            {NailLayer::CuttingLayer, 3, "CuttingLayer"},
            {NailLayer::MarkingLayer, 4, "MarkingLayer"},
            {NailLayer::DummyNail, 5, "DummyNail"},
            {NailLayer::CuticleLayer, 6, "CuticleLayer"},
            {NailLayer::WornOffPolishLayer, 7, "WornOffPolishLayer"},
        },
        kNailLayerNames, ParseNailLayer);
}

TEST(GameFlowVocabulary, ActivityIdentifierValues) {
    ExpectEnumTable<ActivityIdentifier>(
        {
            {ActivityIdentifier::None, 0, "None"},
            {ActivityIdentifier::NailCutter, 1, "NailCutter"},
            {ActivityIdentifier::Filer, 2, "Filer"},
            {ActivityIdentifier::NailRemover, 3, "NailRemover"},
            {ActivityIdentifier::NailBrush, 4, "NailBrush"},
            {ActivityIdentifier::NailPolish, 5, "NailPolish"},
            {ActivityIdentifier::CuticlePusher, 6, "CuticlePusher"},
            {ActivityIdentifier::NailSelection, 7, "NailSelection"},
        },
        kActivityIdentifierNames, ParseActivityIdentifier);
}

// Three short enums share one test. Each call is checked independently, so a failure in the first
// table doesn't stop the other two.
TEST(GameFlowVocabulary, SmallEnumValues) {
    ExpectEnumTable<LevelType>({{LevelType::Custom, 0, "Custom"},
                                {LevelType::NailArt, 1, "NailArt"},
                                {LevelType::TimeManagement, 2, "TimeManagement"}},
                               kLevelTypeNames, ParseLevelType);
    ExpectEnumTable<TweenType>(
        {{TweenType::Once, 0, "Once"}, {TweenType::Loop, 1, "Loop"}, {TweenType::PingPong, 2, "PingPong"}},
        kTweenTypeNames, ParseTweenType);
    ExpectEnumTable<NailPolishColorSelection>({{NailPolishColorSelection::Once, 0, "Once"},
                                               {NailPolishColorSelection::Always, 1, "Always"},
                                               {NailPolishColorSelection::AutoHide, 2, "AutoHide"}},
                                              kNailPolishColorSelectionNames, [](std::string_view name) {
                                                  // The helper needs just a callable that takes a name
                                                  // and returns an optional value, so a direct search
                                                  // of the name table serves as the parser here.
                                                  return FindEnumValue(kNailPolishColorSelectionNames, name);
                                              });
}

// Colour numbers can't be grouped by range: Gloss_Green to Gloss_Black take 1 to 9, but Gloss_Teal
// is 21, after the Pattern colours. Code that wants the finish of a colour can't infer it from
// something like "number below 10".
TEST(GameFlowVocabulary, ColorIdValues) {
    ExpectEnumTable<ColorID>(
        {
            {ColorID::None, 0, "None"},
            {ColorID::Gloss_Green, 1, "Gloss_Green"},
            {ColorID::Gloss_Red, 2, "Gloss_Red"},
            {ColorID::Gloss_Yellow, 3, "Gloss_Yellow"},
            {ColorID::Gloss_White, 4, "Gloss_White"},
            {ColorID::Gloss_Purple, 5, "Gloss_Purple"},
            {ColorID::Gloss_Orange, 6, "Gloss_Orange"},
            {ColorID::Gloss_Cyan, 7, "Gloss_Cyan"},
            {ColorID::Gloss_Blue, 8, "Gloss_Blue"},
            {ColorID::Gloss_Black, 9, "Gloss_Black"},
            {ColorID::Glitter_Orange, 10, "Glitter_Orange"},
            {ColorID::Glitter_Blue, 11, "Glitter_Blue"},
            {ColorID::Glitter_Red, 12, "Glitter_Red"},
            {ColorID::Glitter_Purple, 13, "Glitter_Purple"},
            {ColorID::Gradient_Orange, 14, "Gradient_Orange"},
            {ColorID::Gradient_Blue, 15, "Gradient_Blue"},
            {ColorID::Gradient_Red, 16, "Gradient_Red"},
            {ColorID::Pattern_Blue, 17, "Pattern_Blue"},
            {ColorID::Pattern_Purple, 18, "Pattern_Purple"},
            {ColorID::Pattern_Pink, 19, "Pattern_Pink"},
            {ColorID::Pattern_Orange, 20, "Pattern_Orange"},
            {ColorID::Gloss_Teal, 21, "Gloss_Teal"},
        },
        kColorIDNames, ParseColorID);
}

TEST(GameFlowVocabulary, NamesOfUnnamedValuesAndUnknownNames) {
    // A remote colour-panel value of 7 is logged as its number.
    EXPECT_EQ(EnumName(static_cast<NailPolishColorSelection>(7)), "7");
    // Negative values fall back to their decimal text as well, sign included.
    EXPECT_EQ(EnumName(static_cast<ActivityType>(-1)), "-1");
    // 22 is the first number after the last named colour, Gloss_Teal at 21. A new colour that
    // takes 22 makes this line fail, and the line then needs the next free number.
    EXPECT_EQ(EnumName(static_cast<ColorID>(22)), "22");
    // Parsing has no fallback as naming does: an unknown name yields no value rather than
    // ColorID::None, so callers must test the result before using it.
    EXPECT_FALSE(ParseColorID("Gloss_Pink").has_value());
    EXPECT_FALSE(ParseColorID("gloss_red").has_value()) << "names are case-sensitive";
    EXPECT_FALSE(ParseActivityType("").has_value());
}

TEST(GameFlowVocabulary, TagsLayersAndVersion) {
    struct Case {
        // Held as std::string so that EXPECT_EQ compares characters. With two plain character
        // pointers it would compare addresses.
        std::string actual;
        const char* expected;
    };
    const std::vector<Case> cases{
        {Tags::SliceTag, "Sliceable"},
        {Tags::Untagged, "Untagged"},
        {Tags::BlockCuticle, "Block"},
        {Tags::ToolTarget, "ToolTarget"},
        {Tags::ToolGlobalTarget, "ToolGlobalTarget"},
        {Tags::CoinTrack, "CoinTrack"},
        {Tags::ClaimPoint, "ClaimPoint"},
        {Tags::CoinDestination, "CoinDestination"},
        {Tags::MainCamera, "MainCamera"},
        {Tags::FilingGuide, "FilingGuide"},
        {Layers::NailInteractablePart, "NailInteractablePart"},
        {Layers::NailEdgeLayer, "NailEdgeLayer"},
        {currentVersion, "1.0.8"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
    // These two layers are compared as integers, while the layers in the list above are names. The
    // two forms aren't interchangeable.
    EXPECT_EQ(Layers::IgnoreRaycastLayer, 2);
    EXPECT_EQ(Layers::PickableLayer, 15);
}

TEST(GameFlowVocabulary, AnimationAndExpressionNames) {
    // The rows with AnimationConstants must stay ahead of the FaceExpressions rows, because the
    // last loop of this test picks out the animation names by position. Some texts occur in both
    // groups, such as "happy" and "angry", while the neutral animation is "shrug" and the neutral
    // face is "neutral".
    const std::vector<std::pair<std::string, const char*>> cases{
        {AnimationConstants::NailCutterAnimation, "cut"},
        {AnimationConstants::IdleAnimationId, "idle"},
        {AnimationConstants::WalkInAnimationId, "walk_in"},
        {AnimationConstants::PlaceHandsAnimationId, "put_hands"},
        {AnimationConstants::WalkAwayAnimationId, "walk_away"},
        {AnimationConstants::WalkAwaySadAnimationId, "walk_away_sad"},
        {AnimationConstants::ClapAnimationId, "clap"},
        {AnimationConstants::ThumbsUpAnimationId, "thumbs_up"},
        {AnimationConstants::SitAnimationId, "sit"},
        {AnimationConstants::NailBitingAnimationId, "bite_nail"},
        {AnimationConstants::CoughAnimationId, "cough"},
        {AnimationConstants::SitWaveAnimationId, "sit_wave"},
        {AnimationConstants::GetupAnimationId, "get_up"},
        {AnimationConstants::HappyAnimationId, "happy"},
        {AnimationConstants::NeutralAnimationId, "shrug"},
        {AnimationConstants::SadAnimationId, "sad"},
        {AnimationConstants::AngryAnimationId, "angry"},
        {AnimationConstants::SelfieAnimationId, "selfie"},
        {AnimationConstants::GiftBoxAppearAnimationId, "gift_box_appear"},
        {AnimationConstants::GiftBoxOpenAnimationId, "gift_box_open"},
        {AnimationConstants::GiftBoxResetAnimationId, "gift_box_reset"},
        {AnimationConstants::GiftNailPolishPresentAnimationId, "gift_nail_polish_present"},
        {AnimationConstants::GiftCoinsPresentAnimationId, "gift_coins_present"},
        {AnimationConstants::GiftPatternPresentAnimationId, "gift_pattern_present"},
        {AnimationConstants::GiftNailShapePresentAnimationId, "gift_nail_shape_present"},
        {AnimationConstants::GiftResetAnimationId, "gift_reset"},
        {FaceExpressions::Happy, "happy"},
        {FaceExpressions::Angry, "angry"},
        {FaceExpressions::Excited, "excited"},
        {FaceExpressions::Upset, "upset"},
        {FaceExpressions::Neutral, "neutral"},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);

    // The list of all animation names holds each constant once.
    std::set<std::string_view> all(AnimationConstants::kAll.begin(), AnimationConstants::kAll.end());
    // A set drops repeats, so a name listed twice would leave the set one smaller than the list it
    // was built from.
    EXPECT_EQ(all.size(), AnimationConstants::kAll.size());
    // 26 is the number of AnimationConstants rows at the head of the cases; the five face
    // expressions after them are left out. A new animation row belongs before the faces and needs
    // this bound raised to 27, or the last animation goes unchecked. The index printed through the
    // failure message is the missing name.
    for (std::size_t i = 0; i < 26; ++i) EXPECT_TRUE(all.count(cases[i].second)) << cases[i].second;
}

// Covers two groups of keys: those with a declared default, compared row by row, and those that
// have none, looked up by name.
TEST(GameFlowVocabulary, PreferenceKeyDefaults) {
    // A row carries both default fields whatever its kind, and both are compared. An Int row
    // therefore expects an empty text, and the Text row, app_version, expects the number 0.
    struct Case {
        const char* key;
        PrefKind kind;
        int intDefault;
        const char* textDefault;
    };
    // The order matters, since row i is compared with entry i of kPrefDefaults. Inserting a key in
    // the middle of one list without the other makes every later row fail too. Most numbers are 0;
    // the exceptions are TotalCustomers with 5 and the sound, vibration, analytics and ads
    // switches with 1.
    const std::vector<Case> expected{
        {"coins", PrefKind::Int, 0, ""},
        {"tips", PrefKind::Int, 0, ""},
        {"SaleDay", PrefKind::Int, 0, ""},
        {"FirstSale", PrefKind::Int, 0, ""},
        {"LastSale", PrefKind::Int, 0, ""},
        {"TotalCustomers", PrefKind::Int, 5, ""},
        {"last_forced_rv_level", PrefKind::Int, 0, ""},
        {"consecutive_levels_played", PrefKind::Int, 0, ""},
        {"used_unlocked_nail_shape", PrefKind::Int, 0, ""},
        {"used_unlocked_nail_polish_color", PrefKind::Int, 0, ""},
        {"first_nail_polish_level", PrefKind::Int, 0, ""},
        {"watch_rewarded", PrefKind::Int, 0, ""},
        {"music_sound", PrefKind::Int, 1, ""},
        {"sfx_sound", PrefKind::Int, 1, ""},
        {"vibrate", PrefKind::Int, 1, ""},
        {"Consent", PrefKind::Int, 0, ""},
        {"AnalyticsToggle", PrefKind::Int, 1, ""},
        {"AdsToggle", PrefKind::Int, 1, ""},
        {"app_version", PrefKind::Text, 0, ""},
        {"FTUE", PrefKind::Int, 0, ""},
        {"upgrades_count", PrefKind::Int, 0, ""},
    };
    // Fatal because the loop indexes both lists with the same counter. If kPrefDefaults were
    // shorter, the loop would read past its end.
    ASSERT_EQ(kPrefDefaults.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(kPrefDefaults[i].key, expected[i].key);
        EXPECT_EQ(kPrefDefaults[i].kind, expected[i].kind);
        // The flag separates a real default of 0 from no default at all; the numbers alone
        // couldn't show the difference.
        EXPECT_TRUE(kPrefDefaults[i].hasDefault);
        EXPECT_EQ(kPrefDefaults[i].intDefault, expected[i].intDefault);
        EXPECT_EQ(kPrefDefaults[i].textDefault, expected[i].textDefault);
    }

    // Keys that stay absent until written.
    for (const char* key : {"Level", "show_rate_us", "DateInitialized", "current_upgradable_items"}) {
        const PrefKeyInfo* info = FindPrefKey(key);
        // A null result would be dereferenced on the next line, so the test ends here instead and
        // prints the key.
        ASSERT_NE(info, nullptr) << key;
        EXPECT_FALSE(info->hasDefault) << key;
    }
    // Dereferenced without a check because the loop above has already asserted that both of these
    // keys are found.
    EXPECT_EQ(FindPrefKey("Level")->kind, PrefKind::Text);
    EXPECT_EQ(FindPrefKey("DateInitialized")->kind, PrefKind::Text);
    // An unknown key gives a null pointer, not an entry with blank fields, so callers have to test
    // the pointer first.
    EXPECT_EQ(FindPrefKey("no_such_key"), nullptr);
    // The index is appended to the plain key after an underscore: 2 gives
    // "current_upgradable_items_2". The plain key without an index is a separate entry, looked up
    // above.
    EXPECT_EQ(PrefKeys::CurrentUpgradableItemKey(2), "current_upgradable_items_2");

    std::set<std::string_view> keys;
    // insert() reports false in its second field when the key is already in the set, so the
    // message names the exact key that is repeated.
    for (const auto& info : kPrefKeys) EXPECT_TRUE(keys.insert(info.key).second) << "duplicate " << info.key;
}

}  // namespace
