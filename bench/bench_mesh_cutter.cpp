// One bite of the nail cutter: the overgrowth of a nail cut across by the blades' plane, both
// parts built and capped, with the cutter warm (it has cut this nail before, as it has from
// the second bite of a customer on).
//   MeshCutterNailCut/12/8    the overgrowth as the nail sets build it (about 250 triangles)
//   MeshCutterNailCut/40/24   a finer one of about 2,100 triangles; budget: under 100 us
// The counter allocations_per_cut counts every operator new during the timed cuts; a warm
// cut must make none, and the benchmark stops with an error if one does (allocations_first_cut,
// the cold cut's, shows the count at work).
//
//   build/<dir>/np_bench --benchmark_filter=MeshCutter
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "nail_model/slicing/mesh_cutter.h"
#include "platform/render/procedural/nail_mesh.h"

namespace {
std::atomic<long> heapAllocations{0};
}  // namespace

// Every heap allocation of the benchmark binary passes through here and is counted. The
// operators below pair malloc with free themselves, which the compiler cannot see.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

void MeshCutterNailCut(benchmark::State& state) {
    np::NailMeshParams params;
    params.part = np::NailPart::Extra;
    params.shape.columns = static_cast<int>(state.range(0));
    params.shape.rows = static_cast<int>(state.range(1));
    const auto nail = np::MakeNailMesh(params, "CuttingNail");
    nail->RecalculateBounds();
    const np::Bounds box = nail->bounds();
    // Across the overgrowth two thirds of the way out, turned a little as the blades are.
    const np::Plane plane(glm::normalize(glm::vec3(0.2f, 0.05f, 1.0f)),
                          glm::vec3(box.center.x, box.center.y, box.min().z + 0.66f * box.size().z));

    MeshCutting::MeshCutter cutter(256);
    const long cold = heapAllocations.load(std::memory_order_relaxed);
    if (!cutter.SliceMesh(*nail, plane)) {
        state.SkipWithError("the plane does not cut the nail");
        return;
    }
    // The first cut grows the storage to this nail's size: it shows that the count works.
    state.counters["allocations_first_cut"] = static_cast<double>(heapAllocations.load(std::memory_order_relaxed) - cold);
    const long before = heapAllocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        const MeshCutting::SliceResult result = cutter.SliceMesh(*nail, plane);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(cutter.PositiveMesh().surfacearea);
    }
    const long allocations = heapAllocations.load(std::memory_order_relaxed) - before;
    state.counters["triangles"] = static_cast<double>(nail->triangles(0).size() / 3);
    state.counters["cap_triangles"] =
        static_cast<double>(cutter.PositiveMesh().triangles.size() - static_cast<std::size_t>(cutter.positiveCapStart())) / 3.0;
    state.counters["allocations_per_cut"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    if (allocations != 0) state.SkipWithError("a warm cut allocated");
}
BENCHMARK(MeshCutterNailCut)->Args({12, 8})->Args({40, 24})->Unit(benchmark::kMicrosecond);

}  // namespace
