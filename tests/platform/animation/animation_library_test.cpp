// The animation JSON format: what a good file builds, and the one-line errors for bad ones.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/animation/animation_library.h"

namespace {

using np::AnimationContentError;
using np::AnimationLibrary;

// Feeds small JSON texts to an AnimationLibrary and checks both what it builds and the wording of
// the errors it throws. The two good texts below load together in the first test, and the error
// table then breaks one spot at a time with Replace. Each load goes to a new library, so nothing
// from an earlier one can satisfy a later check. Expected messages carry indexes into these texts,
// and Replace searches for their exact spelling and spacing, so reordering or reformatting an
// entry also means updating the table.
const char* kClips = R"({
  "_note": "authors' notes are ignored",
  "paths": {"Hips": "Body/Hips"},
  "clips": [
    {"name": "wave", "length": 2, "loop": true,
     "curves": [
       {"path": "@Hips/Spine", "property": "localEuler.z", "keys": [[0, 0], [1, 10], [2, 0]]},
       {"path": "Body", "property": "localPosition.y", "interpolation": "linear", "keys": [[0, 0], [2, 4]]},
       {"path": "Face", "property": "blendShape.Smile", "keys": [[0, 0, 0, 50], [2, 100]]},
       {"path": "Prop", "property": "active", "keys": [[0, 0], [1, 1]]}
     ],
     "events": [{"time": 1.5, "operation": "Hello"}, {"time": 0.5, "operation": "Hi"}]}
  ]
})";

// Order matters to the tests: Wave is state 0 and Still is state 1, so the default state is not
// simply the first one. The parameters come out as waving 0, ready 1, poke 2, with the bools ahead
// of the trigger.
const char* kController = R"({
  "controllers": [
    {"name": "Waver",
     "parameters": {"bool": ["waving", {"name": "ready", "default": true}], "trigger": ["poke"]},
     "defaultState": "Still",
     "states": [{"name": "Wave", "clip": "wave", "speed": 2}, {"name": "Still"}],
     "transitions": [
       {"from": ["Still"], "to": "Wave", "when": ["waving", "ready"], "duration": 0.3},
       {"from": "*", "to": "Still", "when": ["poke"], "duration": 0},
       {"from": "Wave", "to": "Still", "exitTime": 1}
     ]}
  ]
})";

TEST(AnimationLibrary, BuildsClipsAndControllersAcrossFiles) {
    AnimationLibrary library;
    // Controllers may come before the clips they use.
    library.LoadDocuments({{"anim/b_controller.json", kController}, {"anim/a_clips.json", kClips}});
    auto clip = library.FindClip("wave");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length, 2.0f);
    EXPECT_TRUE(clip->looping);
    ASSERT_EQ(clip->curves().size(), 4u);
    // The alias replaces just the first segment: "@Hips" becomes "Body/Hips" and "/Spine" is kept
    // behind it.
    EXPECT_EQ(clip->curves()[0].path, "Body/Hips/Spine");
    EXPECT_EQ(clip->curves()[0].property, np::AnimatedProperty::LocalEulerZ);
    EXPECT_NEAR(clip->curves()[0].curve.Evaluate(1.0f), 10.0f, 1e-5f);
    // A quarter of the way from (0, 0) to (2, 4) is 1 on a straight line; an ease with flat ends
    // would give about 0.63, so this tells the two apart.
    EXPECT_NEAR(clip->curves()[1].curve.Evaluate(0.5f), 1.0f, 1e-5f) << "linear";
    EXPECT_EQ(clip->curves()[2].blendShape, "Smile");
    // The fourth number of a key is its out tangent; the two-number keys leave tangents out.
    EXPECT_FLOAT_EQ(clip->curves()[2].curve.keys()[0].outTangent, 50.0f) << "explicit tangents";
    // Just before the key at 1 the value is still the earlier key's 0, where a straight line would
    // already give 0.99.
    EXPECT_NEAR(clip->curves()[3].curve.Evaluate(0.99f), 0.0f, 1e-6f) << "active curves step";
    ASSERT_EQ(clip->events().size(), 2u);
    // The text lists Hello at 1.5 before Hi at 0.5, so file order would fail here.
    EXPECT_EQ(clip->events()[0].operation, "Hi") << "events sorted by time";

    auto controller = library.FindController("Waver");
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->states()[static_cast<size_t>(controller->defaultState())].name, "Still");
    EXPECT_FLOAT_EQ(controller->states()[0].speed, 2.0f);
    // Index 1 is ready, whose object form carries a default; waving is written as a bare name.
    EXPECT_TRUE(controller->parameters()[1].defaultValue);
    EXPECT_EQ(controller->parameters()[2].type, np::AnimatorParameterType::Trigger);
    EXPECT_EQ(controller->anyStateTransitions().size(), 1u);
    // State 1 is Still. Its one own transition leads to Wave; the one from "*" is kept in the
    // any-state list and is not counted again here.
    ASSERT_EQ(controller->TransitionsFrom(1).size(), 1u);
    EXPECT_EQ(controller->TransitionsFrom(1)[0].conditions.size(), 2u);
    EXPECT_EQ(library.ClipNames(), (std::vector<std::string>{"wave"}));
}

// Changes the first match only, in its own copy of the text. A search text that is not found fails
// the test and comes back unchanged, which would otherwise surface later as a bad document that
// loaded. The check is an EXPECT because the ASSERT macros cannot be used in a function that
// returns a value.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(AnimationLibrary, EveryProblemIsOneLineNamingFileAndPath) {
    struct Case {
        const char* label;
        std::string clips;
        std::string controller;
        std::string expected;
    };
    const std::string c = kClips;
    const std::string k = kController;
    // Each row breaks one document and leaves the other good, so the error can only come from the
    // change. The path counts from zero: turning [2, 4] into [3, 4] puts a key at time 3 in a clip
    // of length 2, and since it is the second key of the second curve, its time is
    // curves[1].keys[1][0]. The expected text need only be a part of the message, so some rows
    // omit the file name or the end.
    const std::vector<Case> cases = {
        {"malformed JSON", "{\"clips\": [", k, "anim/clips.json: $: malformed JSON"},
        {"unknown top-level field", Replace(c, "\"paths\"", "\"pahts\""), k, "anim/clips.json: $.pahts: unknown field"},
        {"missing length", Replace(c, "\"length\": 2, ", ""), k, "anim/clips.json: $.clips[0].length: missing field"},
        {"bad property", Replace(c, "localEuler.z", "localEuler.w"), k,
         "anim/clips.json: $.clips[0].curves[0].property: unknown property \"localEuler.w\""},
        {"unknown alias", Replace(c, "@Hips/Spine", "@Hip/Spine"), k,
         "anim/clips.json: $.clips[0].curves[0].path: unknown path alias \"@Hip\""},
        {"key past the end", Replace(c, "[2, 4]", "[3, 4]"), k,
         "anim/clips.json: $.clips[0].curves[1].keys[1][0]: key time"},
        {"keys out of order", Replace(c, "[[0, 0], [1, 10], [2, 0]]", "[[1, 0], [0, 10]]"), k,
         "$.clips[0].curves[0].keys[1][0]: keys must be in time order"},
        {"key of the wrong shape", Replace(c, "[1, 10]", "[1]"), k, "$.clips[0].curves[0].keys[1]: a key is"},
        {"wrong type", Replace(c, "\"loop\": true", "\"loop\": \"yes\""), k,
         "$.clips[0].loop: expected true or false, got a text"},
        {"a clip of no length", Replace(c, "\"length\": 2, ", "\"length\": 0, "), k,
         "anim/clips.json: $.clips[0].length: expected a number above 0 up to 3600, got 0"},
        {"a value beyond reach", Replace(c, "[1, 10]", "[1, 1e300]"), k,
         "anim/clips.json: $.clips[0].curves[0].keys[1][1]: expected a number from -1000000 to 1000000, got 1e+300"},
        {"a transition of hours", c, Replace(k, "\"duration\": 0.3", "\"duration\": 7200"),
         "anim/controller.json: $.controllers[0].transitions[0].duration: expected a number from 0 to 60, got 7200"},
        {"an alias with a slash", Replace(c, "{\"Hips\": \"Body/Hips\"}", "{\"Hips/Spine\": \"Body/Hips\"}"), k,
         "anim/clips.json: $.paths[\"Hips/Spine\"]: an alias is one plain name"},
        {"event outside the clip", Replace(c, "\"time\": 1.5", "\"time\": 2.5"), k,
         "$.clips[0].events[0].time: the event time is outside the clip"},
        {"unknown clip", c, Replace(k, "\"clip\": \"wave\"", "\"clip\": \"wavy\""),
         "anim/controller.json: $.controllers[0].states[0].clip: unknown clip \"wavy\""},
        {"unknown condition", c, Replace(k, "\"waving\", \"ready\"", "\"waving\", \"steady\""),
         "$.controllers[0].transitions[0]: condition \"steady\": unknown parameter \"steady\""},
        {"negated trigger", c, Replace(k, "\"when\": [\"poke\"]", "\"when\": [\"!poke\"]"),
         "$.controllers[0].transitions[1]: condition \"!poke\": a trigger can only be tested for being set"},
        {"unknown source state", c, Replace(k, "[\"Still\"]", "[\"Stil\"]"),
         "$.controllers[0].transitions[0]: transition source: unknown state \"Stil\""},
        {"duplicate parameter", c, Replace(k, "\"trigger\": [\"poke\"]", "\"trigger\": [\"waving\"]"),
         "$.controllers[0].parameters.trigger[0]: parameter \"waving\" is declared twice"},
        {"no way out but every frame", c, Replace(k, "\"exitTime\": 1", "\"duration\": 1"),
         "$.controllers[0].transitions[2]: transition Wave -> Still: needs a condition or an exit time"},
        {"unknown default state", c, Replace(k, "\"defaultState\": \"Still\"", "\"defaultState\": \"Idle\""),
         "$.controllers[0].defaultState: default state: unknown state \"Idle\""},
    };
    for (const Case& tc : cases) {
        AnimationLibrary library;
        try {
            library.LoadDocuments({{"anim/clips.json", tc.clips}, {"anim/controller.json", tc.controller}});
            // Reached only when nothing was thrown, which would mean the bad document was
            // accepted.
            ADD_FAILURE() << tc.label << ": loaded";
        } catch (const AnimationContentError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(tc.expected), std::string::npos) << tc.label << "\n  got: " << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << tc.label << ": one line";
        }
        // Placed after the try so that it runs however the load ended. In the controller rows the
        // clips file is good, so an empty list shows that a later file's error also discards the
        // clips read before it.
        EXPECT_TRUE(library.ClipNames().empty()) << tc.label << ": nothing of a failed load is kept";
    }
}

// The same text under two file names clashes on "wave"; the error is placed in the second file and
// points back to the first.
TEST(AnimationLibrary, ADuplicateClipNamesTheFileThatHadItFirst) {
    AnimationLibrary library;
    try {
        library.LoadDocuments({{"anim/one.json", kClips}, {"anim/two.json", kClips}});
        ADD_FAILURE() << "loaded";
    } catch (const AnimationContentError& error) {
        EXPECT_NE(std::string(error.what()).find("anim/two.json: $.clips[0].name: clip \"wave\" is already defined in anim/one.json"),
                  std::string::npos)
            << error.what();
    }
}

TEST(AnimationLibrary, ABaseClipFillsTheChannelsAClipLeavesAlone) {
    AnimationLibrary library;
    // The clip nod names its base before seated is defined, so bases have to be resolved after the
    // clips have been read.
    library.LoadDocuments({{"anim/poses.json", R"({"clips": [
        {"name": "nod", "base": "seated", "length": 1,
         "curves": [{"path": "Head", "property": "localEuler.x", "keys": [[0, 0], [0.5, 20], [1, 0]]}]},
        {"name": "seated", "length": 1, "curves": [
          {"path": "Head", "property": "localEuler.x", "keys": [[0, 5]]},
          {"path": "Legs", "property": "localEuler.x", "keys": [[0, -90]]}]}
    ]})"}});
    auto nod = library.FindClip("nod");
    ASSERT_TRUE(nod);
    // Two curves and not three: seated's Head curve is dropped because nod has one for the same
    // path and property, and Legs is added behind nod's own.
    ASSERT_EQ(nod->curves().size(), 2u);
    EXPECT_NEAR(nod->curves()[0].curve.Evaluate(0.5f), 20.0f, 1e-5f) << "its own curve wins";
    EXPECT_EQ(nod->curves()[1].path, "Legs");
    // A single key holds its value over the whole clip, so the time sampled makes no difference.
    EXPECT_FLOAT_EQ(nod->curves()[1].curve.Evaluate(0.3f), -90.0f);

    const struct {
        const char* label;
        const char* text;
        const char* expected;
    } bad[] = {
        {"unknown base", R"({"clips": [{"name": "a", "base": "b", "length": 1}]})",
         "$.clips[0].base: unknown base clip \"b\""},
        {"base cycle", R"({"clips": [{"name": "a", "base": "b", "length": 1}, {"name": "b", "base": "a", "length": 1}]})",
         "is its own base"},
    };
    // In the cycle a rests on b and b on a. The expected text leaves out the path, so either clip
    // may be the one reported.
    for (const auto& b : bad) {
        AnimationLibrary other;
        try {
            other.LoadDocuments({{"anim/x.json", b.text}});
            ADD_FAILURE() << b.label;
        } catch (const AnimationContentError& error) {
            EXPECT_NE(std::string(error.what()).find(b.expected), std::string::npos) << b.label << ": " << error.what();
        }
    }
}

// A folder that is not there must throw, not pass for a folder without animations.
TEST(AnimationLibrary, AMissingFolderIsAnError) {
    AnimationLibrary library;
    EXPECT_THROW(library.LoadFolder("/nonexistent/animations", "content/animations"), AnimationContentError);
}

}  // namespace
