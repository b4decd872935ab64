// Cost of the preference store's durable write (one committed, synced transaction) and of a
// read. Runs in a folder on the temp directory's file system; a tmpfs there makes the sync free
// and the write numbers meaningless, so point TMPDIR at a real disk.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/store/sqlite_preference_store.h"

namespace {

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "np-bench-store-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    std::string File(const char* name) const { return path_.empty() ? "" : path_ + "/" + name; }

private:
    std::string path_;
};

std::unique_ptr<np::SqlitePreferenceStore> OpenStore(benchmark::State& state, const BenchFolder& folder) {
    std::string error;
    auto store = np::SqlitePreferenceStore::Open(folder.File("prefs.sqlite"), &error);
    if (!store) state.SkipWithError(error.c_str());
    return store;
}

void BM_StoreSetIntDurable(benchmark::State& state) {
    BenchFolder folder;
    auto store = OpenStore(state, folder);
    if (!store) return;
    int value = 0;
    for (auto _ : state) store->SetInt("coins", ++value);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("journal " + store->journalMode());
}
BENCHMARK(BM_StoreSetIntDurable)->Unit(benchmark::kMicrosecond);

void BM_StoreGetInt(benchmark::State& state) {
    BenchFolder folder;
    auto store = OpenStore(state, folder);
    if (!store) return;
    for (int i = 0; i < 200; ++i) store->SetInt("item_" + std::to_string(i), i);
    store->SetInt("coins", 1250);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("coins"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreGetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
