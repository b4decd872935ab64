/*
 * Holds the trigger and state texts that code and authored animation controllers must agree on, in
 * two independent sets: one for general animations and one for the customer's face. Each set ends
 * in a kAll array that repeats its constants as string views, so a check can walk the whole set
 * without naming its members. The compiler does not compare a constant with a controller, so
 * changing a text here means changing the authored controller too.
 */
#pragma once

#include <array>
#include <string_view>

namespace Enums {

// Trigger and state names of the animation controllers. The controller turns each name into
// its numeric parameter id once, on first use; only the names are fixed here.
namespace AnimationConstants {
// These are plain C strings, so == between two of them compares addresses; compare the text
// through std::string_view, as kAll holds it.
inline constexpr const char* NailCutterAnimation = "cut";
inline constexpr const char* IdleAnimationId = "idle";
inline constexpr const char* WalkInAnimationId = "walk_in";
inline constexpr const char* PlaceHandsAnimationId = "put_hands";
inline constexpr const char* WalkAwayAnimationId = "walk_away";
// Begins with the whole of "walk_away", so a prefix match would confuse the two; names have to be
// compared in full.
inline constexpr const char* WalkAwaySadAnimationId = "walk_away_sad";
inline constexpr const char* ClapAnimationId = "clap";
inline constexpr const char* ThumbsUpAnimationId = "thumbs_up";
inline constexpr const char* SitAnimationId = "sit";
inline constexpr const char* NailBitingAnimationId = "bite_nail";
inline constexpr const char* CoughAnimationId = "cough";
inline constexpr const char* SitWaveAnimationId = "sit_wave";
inline constexpr const char* GetupAnimationId = "get_up";
inline constexpr const char* HappyAnimationId = "happy";
// The text differs from the constant's name: this one is "shrug", while FaceExpressions::Neutral
// is "neutral".
inline constexpr const char* NeutralAnimationId = "shrug";
inline constexpr const char* SadAnimationId = "sad";
inline constexpr const char* AngryAnimationId = "angry";
inline constexpr const char* SelfieAnimationId = "selfie";
inline constexpr const char* GiftBoxAppearAnimationId = "gift_box_appear";
inline constexpr const char* GiftBoxOpenAnimationId = "gift_box_open";
inline constexpr const char* GiftBoxResetAnimationId = "gift_box_reset";
inline constexpr const char* GiftNailPolishPresentAnimationId = "gift_nail_polish_present";
inline constexpr const char* GiftCoinsPresentAnimationId = "gift_coins_present";
inline constexpr const char* GiftPatternPresentAnimationId = "gift_pattern_present";
inline constexpr const char* GiftNailShapePresentAnimationId = "gift_nail_shape_present";
// Separate from "gift_box_reset": the box and the presented gift each have their own reset name.
inline constexpr const char* GiftResetAnimationId = "gift_reset";

// Every name above, for tools that check authored controllers against the code.
inline constexpr std::array<std::string_view, 26> kAll{
    NailCutterAnimation, IdleAnimationId, WalkInAnimationId, PlaceHandsAnimationId,
    WalkAwayAnimationId, WalkAwaySadAnimationId, ClapAnimationId, ThumbsUpAnimationId,
    SitAnimationId, NailBitingAnimationId, CoughAnimationId, SitWaveAnimationId,
    GetupAnimationId, HappyAnimationId, NeutralAnimationId, SadAnimationId,
    AngryAnimationId, SelfieAnimationId, GiftBoxAppearAnimationId, GiftBoxOpenAnimationId,
    GiftBoxResetAnimationId, GiftNailPolishPresentAnimationId, GiftCoinsPresentAnimationId,
    GiftPatternPresentAnimationId, GiftNailShapePresentAnimationId, GiftResetAnimationId,
};
}  // namespace AnimationConstants

// Trigger names of the customer's face animation controller.
namespace FaceExpressions {
// "happy" and "angry" also occur in AnimationConstants, so the text alone does not tell which
// controller is meant.
inline constexpr const char* Happy = "happy";
inline constexpr const char* Angry = "angry";
inline constexpr const char* Excited = "excited";
inline constexpr const char* Upset = "upset";
inline constexpr const char* Neutral = "neutral";

// A new expression must be added here by hand and the size raised; a constant left out still
// compiles but is missed by whoever walks the array.
inline constexpr std::array<std::string_view, 5> kAll{Happy, Angry, Excited, Upset, Neutral};
}  // namespace FaceExpressions

}  // namespace Enums
