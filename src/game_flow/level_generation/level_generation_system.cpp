/*
 * Turns a customer number into a complete record. The number is looked up in the sequence picked
 * by the A/B setting, or a customer is generated when it lies outside that list; either way the
 * nail set and a random model are filled in afterwards. Generated records are not looked up again
 * by number, so asking twice for the same one gives two different customers. Most generation draws
 * go through GetRandomIntNumber, which reseeds the engine's generator each time, while the model
 * draws carry on from its current state.
 */
#include "game_flow/level_generation/level_generation_system.h"

#include "game_core/vocabulary/ab_testing_manager.h"
#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/random/clock.h"
#include "platform/random/random.h"

namespace LevelGenerationSystem {

using GameLoop::CustomerData;
using Enums::AbTestingManager;

CustomerData* LevelGenerationSystem::GetCustomerData(int n) {
    if (AbTestingManager::ab_progression_type == 0) {
        customersSequence = customersSequenceOld;
    } else if (AbTestingManager::ab_progression_type == 1) {
        customersSequence = customersSequenceNew;
    }
    if (!customersSequence) customersSequence = customersSequenceOld;

    CustomerData* record = nullptr;
    // With no sequence at all the count is 0, so each number is generated and the else branch
    // never meets a null sequence.
    const int authored = customersSequence ? static_cast<int>(customersSequence->AllCustomersInSequence.size()) : 0;
    if (n > authored || n < 1) {
        if (n < 1) np::Log::Error("customer number " + std::to_string(n) + " is below 1; generating one");
        record = GenerateRandomCustomer(n);
    } else {
        // Customer numbers start at 1, so customer 1 is entry 0.
        record = customersSequence->AllCustomersInSequence[static_cast<size_t>(n - 1)];
    }

    // Shapes are matched by address, not by name, and only the first request decides the nail set.
    for (GameLoop::NailShapeData* shape : pools.nailShapesAvailable) {
        if (!record->nailShapeRequests.empty() && record->nailShapeRequests.front() == shape) {
            record->nailSetPrefab = shape->nailPrefab;
        }
    }
    // Written into the record itself, authored ones included, so each call may change the
    // customer's model.
    record->customerPrefab = record->IsVip ? GetRandomVipModelData() : GetRandomNormalModelData();
    return record;
}

CustomerData* LevelGenerationSystem::GenerateRandomCustomer(int n) {
    auto record = std::make_unique<CustomerData>();
    record->assetName = std::to_string(n);
    record->CustomerOrderOfAppearance = n;
    // Draws 0 to 99. Customers 5, 10, 15 and so on are VIPs and get a tool run whatever the draw;
    // the others get nail art for the 80 values from 20 up.
    const int r = GetRandomIntNumber(0, 100);
    record->IsVip = n % 5 == 0;
    if (r >= 20 && n % 5 != 0) {
        record->IsVip = false;
        record->CustomerToolRequests = pools.nailArtConfigOfTools;
        record->SetLevelType(Enums::LevelType::NailArt);
        const auto& designs = pools.stencilDatabase.stencilsForLevels;
        if (!designs.empty()) {
            record->stencilDesign = designs[static_cast<size_t>(GetRandomIntNumber(0, static_cast<int>(designs.size())))];
        }
        if (!pools.nailShapesAvailable.empty()) record->nailShapeRequests.push_back(pools.nailShapesAvailable.front());
    } else {
        CalculateRequestTool(*record, n);
        record->SetLevelType(Enums::LevelType::Custom);
    }
    // The vector owns the record through a pointer, so its growth moves the pointers and not the
    // records.
    generated_.push_back(std::move(record));
    return generated_.back().get();
}

void LevelGenerationSystem::CalculateRequestTool(CustomerData& record, int) {
    const auto& tools = pools.toolSetAvailable;
    const auto& shapes = pools.nailShapesAvailable;
    const int start = GetRandomIntNumber(0, static_cast<int>(tools.size()));
    // The upper bound is exclusive: 2 or 3 tools. Starting at the last tool of the pool still
    // yields just one.
    const int count = GetRandomIntNumber(2, 4);
    // For an empty pool the drawn index is not used.
    const int shape = GetRandomIntNumber(0, static_cast<int>(shapes.size()));
    // A run never wraps around the end of the pool.
    for (int i = start, added = 0; i < static_cast<int>(tools.size()) && added < count; ++i, ++added) {
        record.CustomerToolRequests.push_back(tools[static_cast<size_t>(i)]);
    }
    if (!shapes.empty()) record.nailShapeRequests.push_back(shapes[static_cast<size_t>(shape)]);
}

const np::ObjectTemplate* LevelGenerationSystem::GetRandomVipModelData() {
    if (pools.vipCustomersPrefabs.empty()) {
        np::Log::Error("Put some customer prefabs in vip customer array");
        return nullptr;
    }
    const int i = engine().random().Range(0, static_cast<int>(pools.vipCustomersPrefabs.size()));
    return pools.vipCustomersPrefabs[static_cast<size_t>(i)];
}

const np::ObjectTemplate* LevelGenerationSystem::GetRandomNormalModelData() {
    if (pools.normalCustomersPrefabs.empty()) {
        np::Log::Error("Put some customer prefabs in normal customer array");
        return nullptr;
    }
    const int i = engine().random().Range(0, static_cast<int>(pools.normalCustomersPrefabs.size()));
    return pools.normalCustomersPrefabs[static_cast<size_t>(i)];
}

int LevelGenerationSystem::GetRandomIntNumber(int min, int max) {
    np::Engine& e = engine();
    // This is the same generator the model draws use, so they continue from this seed.
    e.random().InitState(static_cast<uint32_t>(static_cast<uint64_t>(e.clock().NowTicks())));
    return e.random().Range(min, max);
}

std::string LevelGenerationSystem::GetPaintedSprite(const std::string& identifier) const {
    for (const GameLoop::NailShapeData* shape : pools.nailShapesAvailable) {
        if (shape->nailName == identifier) return shape->previewSpritePainted;
    }
    return {};
}

}  // namespace LevelGenerationSystem
