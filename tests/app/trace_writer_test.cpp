/*
 * Checks the trace writer against exact expected text, both in the file on disk and in the single
 * line that FormatLine builds without a file. File tests open a writer on a path in their own
 * temporary folder, write events and read the file back while the writer is still open, which
 * shows what has really reached the disk. The folder is declared before the writer, so the writer
 * is destroyed first and the folder is removed afterwards. Failures are checked in two places: the
 * error string that Open fills in, and WriteError after a write.
 */
#include "app/trace_writer.h"

#include "app/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using App::TraceWriter;
using nlohmann::json;

// Reads in binary mode so that line ends are compared byte for byte. A file that cannot be opened
// gives an empty string, just like an empty file, so callers assert that Open succeeded before
// they compare.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AppTraceWriter, WritesOneFlushedJsonLinePerEvent) {
    AppTest::TempDir temp;
    const std::string path = (temp.path() / "trace.jsonl").string();
    TraceWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(path, &error)) << error;
    // The time is rounded to two decimals, so 13.5296 must come out as 13.53.
    writer.Write(812, 13.5296, "game", "OnActivityStarted", json::array({"NailPolishRemover", 1}));
    // Read while the writer is still open: each line must already be on disk.
    EXPECT_EQ(ReadAll(path),
              "{\"frame\":812,\"time\":13.53,\"hub\":\"game\",\"event\":\"OnActivityStarted\","
              "\"args\":[\"NailPolishRemover\",1]}\n");
    writer.Write(813, 13.55, "ui", "OnCoinsChanged", json::array({250, true, 0.5}));
    EXPECT_EQ(ReadAll(path),
              "{\"frame\":812,\"time\":13.53,\"hub\":\"game\",\"event\":\"OnActivityStarted\","
              "\"args\":[\"NailPolishRemover\",1]}\n"
              "{\"frame\":813,\"time\":13.55,\"hub\":\"ui\",\"event\":\"OnCoinsChanged\","
              "\"args\":[250,true,0.5]}\n");
    EXPECT_TRUE(writer.WriteError().empty());
}

TEST(AppTraceWriter, LineFormatCases) {
    struct Case {
        int64_t frame;
        double time;
        std::string hub;
        std::string event;
        json args;
        std::string line;
    };
    // Null args become [] and a lone 7 becomes [7], so args is an array in every line. Times round
    // to two decimals: 1/60 gives 0.02, and -0.001 gives 0.00 without a minus sign. The byte 0xFF
    // is not valid UTF-8 and is replaced by the three bytes EF BF BD; that line is an ordinary
    // literal because a raw one would not read the hex escapes.
    const Case cases[] = {
        {0, 0.0, "game", "OnLevelStart", json::array(),
         R"({"frame":0,"time":0.00,"hub":"game","event":"OnLevelStart","args":[]})"},
        {1, 2.5, "ui", "OnX", json(), R"({"frame":1,"time":2.50,"hub":"ui","event":"OnX","args":[]})"},
        {2, 1.0 / 60.0, "ui", "OnX", json(7), R"({"frame":2,"time":0.02,"hub":"ui","event":"OnX","args":[7]})"},
        {3, -0.001, "game", "OnX", json::array({json::array({"Red", "Blue"}), "Oval"}),
         R"({"frame":3,"time":0.00,"hub":"game","event":"OnX","args":[["Red","Blue"],"Oval"]})"},
        {9000000000, 3600.004, "game", "OnX", json::array({-3, 1.25, false}),
         R"({"frame":9000000000,"time":3600.00,"hub":"game","event":"OnX","args":[-3,1.25,false]})"},
        {4, 1.0, "ga\"me", "On\\X", json::array({"say \"hi\"\n"}),
         R"({"frame":4,"time":1.00,"hub":"ga\"me","event":"On\\X","args":["say \"hi\"\n"]})"},
        {5, 1.0, "game", "OnX", json::array({std::string("bad \xff byte")}),
         "{\"frame\":5,\"time\":1.00,\"hub\":\"game\",\"event\":\"OnX\",\"args\":[\"bad \xEF\xBF\xBD byte\"]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(TraceWriter::FormatLine(c.frame, c.time, c.hub, c.event, c.args), c.line);
        // Whatever goes in, the line is JSON that reads back with the same frame and event.
        const json parsed = json::parse(c.line);
        // Read as 64 bits because frame 9000000000 does not fit in 32.
        EXPECT_EQ(parsed.at("frame").get<int64_t>(), c.frame);
        EXPECT_TRUE(parsed.at("args").is_array());
    }
}

TEST(AppTraceWriter, OpenEmptiesAnOldTrace) {
    AppTest::TempDir temp;
    const std::string path = (temp.path() / "trace.jsonl").string();
    // The unnamed stream closes at the end of this statement, so the old text is on disk before
    // Open runs.
    std::ofstream(path) << "old run\n";
    TraceWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(path, &error)) << error;
    EXPECT_EQ(ReadAll(path), "");
}

TEST(AppTraceWriter, OpenFailureNamesThePathAndReason) {
    AppTest::TempDir temp;
    // The parent folder is never created, and Open is expected to fail rather than create it.
    const std::string path = (temp.path() / "no-such-folder" / "trace.jsonl").string();
    TraceWriter writer;
    std::string error;
    EXPECT_FALSE(writer.Open(path, &error));
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_EQ(error, path + ": cannot write the trace file: No such file or directory");
    writer.Write(1, 0.0, "game", "OnX", json::array());  // harmless when not open
}

TEST(AppTraceWriter, WriteFailureIsKeptWithThePath) {
    // /dev/full accepts the open and fails every flush with "No space left on device".
    TraceWriter writer;
    std::string error;
    // Open succeeds here, so the failure has to be picked up from WriteError after the write.
    ASSERT_TRUE(writer.Open("/dev/full", &error)) << error;
    writer.Write(1, 0.0, "game", "OnX", json::array());
    EXPECT_EQ(writer.WriteError(), "/dev/full: cannot write the trace file: No space left on device");
}

TEST(AppTraceWriter, MovedWriterKeepsWritingToTheSameFile) {
    AppTest::TempDir temp;
    const std::string path = (temp.path() / "trace.jsonl").string();
    TraceWriter first;
    std::string error;
    ASSERT_TRUE(first.Open(path, &error)) << error;
    TraceWriter second = std::move(first);
    EXPECT_FALSE(first.IsOpen());  // NOLINT(bugprone-use-after-move): checking the moved-from state
    // The second writer was never opened itself; it can write only because the move handed over
    // the open file.
    second.Write(7, 1.0, "ui", "OnX", json::array());
    EXPECT_EQ(ReadAll(path), "{\"frame\":7,\"time\":1.00,\"hub\":\"ui\",\"event\":\"OnX\",\"args\":[]}\n");
}

}  // namespace
