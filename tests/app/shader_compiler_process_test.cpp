#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game_process.h"
#include "temp_dir.h"

namespace {

size_t FilesBelow(const std::filesystem::path& dir) {
    size_t n = 0;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        n += it->is_regular_file() ? 1 : 0;
    }
    return n;
}

// What a window's start runs beside itself: the shaders go into the data folder's cache (the
// driver's own default place is not used), nothing else is written there, and it says nothing.
TEST(ShaderCompilerProcess, CompileShadersFillsTheDataFoldersShaderCacheAndTouchesNoProgress) {
    AppTest::TempDir dir;
    const std::filesystem::path data = dir.MakeDir("data");
    const AppTest::RunResult r = AppTest::RunGame(
        "env -u MESA_SHADER_CACHE_DIR ", "--compile-shaders --size 270x480 --data-dir '" + data.string() + "'",
        dir.path());
    if (r.status == 4 && r.err.find("--compile-shaders") != std::string::npos) {
        GTEST_SKIP() << "no offscreen GL context: " << r.err;
    }
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_GT(FilesBelow(data / "shader-cache"), 10u);
    EXPECT_FALSE(std::filesystem::exists(data / "prefs.sqlite"));
}

}  // namespace
