#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game_core/content/level_generation_pools.h"
#include "game_core/records/customer_data.h"
#include "game_core/records/customers_sequence.h"
#include "game_core/singletons/singleton.h"

namespace LevelGenerationSystem {

// Answers which customer is number n: authored customers first, generated ones beyond the
// list. It also picks each customer's model and the nail set of the requested shape.
// Survives scene changes.
class LevelGenerationSystem : public GameLoop::SingletonPersistent<LevelGenerationSystem> {
public:
    GameLoop::CustomersSequence* customersSequenceOld = nullptr;
    GameLoop::CustomersSequence* customersSequenceNew = nullptr;
    GameLoop::CustomersSequence* customersSequence = nullptr;
    GameLoop::LevelGenerationPools pools;

    GameLoop::CustomerData* GetCustomerData(int customerNumber);
    GameLoop::CustomerData* GenerateRandomCustomer(int customerNumber);
    void CalculateRequestTool(GameLoop::CustomerData& record, int customerNumber);
    const np::ObjectTemplate* GetRandomVipModelData();
    const np::ObjectTemplate* GetRandomNormalModelData();
    // Reseeds from the local clock (100-ns ticks, truncated to 32 bits), then draws in [min, max).
    int GetRandomIntNumber(int min, int max);
    // The painted picture of the catalogue shape with that name; empty when unknown.
    std::string GetPaintedSprite(const std::string& identifier) const;

private:
    // Generated customers live for the run; references handed out stay valid.
    std::vector<std::unique_ptr<GameLoop::CustomerData>> generated_;
};

}  // namespace LevelGenerationSystem
