// Headless runs with the decoration offered from the first customer on: the built-in player
// takes it (sitting through the sponsored break) for some customers and declines it for
// others, and every level ends and pays out either way.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

#include "app/game_process.h"
#include "app/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using AppTest::RunGame;

TEST(DecorationAutoplay, OneDecorationIsTakenAndOneDeclinedAndEveryLevelEnds) {
    AppTest::TempDir temp;
    const fs::path trace = temp.path() / "decorations.jsonl";
    const AppTest::RunResult r =
        RunGame("", "--headless --data-dir '" + (temp.path() / "data").string() +
                        "' --seed 5 --autoplay 3 --ab ab_decoration_items_min_level=1 --trace '" + trace.string() + "'",
                temp.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("autoplay: served 3 of 3 customers"), std::string::npos) << r.out;

    int offers = 0, claimed = 0, closed = 0, levels = 0;
    bool offerOpen = false;
    std::istringstream lines(AppTest::ReadFile(trace));
    for (std::string text; std::getline(lines, text);) {
        const nlohmann::json line = nlohmann::json::parse(text);
        const std::string e = line["event"];
        if (e == "OnDecorationUIShow") {
            EXPECT_FALSE(offerOpen) << "one offer at a time";
            offerOpen = true;
            ++offers;
        }
        claimed += e == "OnDecorationClaimed";
        if (e == "OnDecorationUIHide") {
            EXPECT_TRUE(offerOpen);
            offerOpen = false;
            ++closed;
        }
        if (e == "OnLevelComplete") {
            EXPECT_FALSE(offerOpen) << "a level ends only after its offer has closed";
            ++levels;
        }
    }
    EXPECT_EQ(levels, 3);
    EXPECT_GE(offers, 2) << "the first customers ask for polish";
    EXPECT_EQ(closed, offers) << "every offer closes";
    EXPECT_GE(claimed, 1) << "one taken";
    EXPECT_GE(offers - claimed, 1) << "one declined";
}

}  // namespace
