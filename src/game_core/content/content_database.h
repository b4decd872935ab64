#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "game_core/content/color_content_entry.h"
#include "game_core/content/level_generation_pools.h"
#include "game_core/content/shape_content_entry.h"
#include "game_core/records/customer_data.h"
#include "game_core/records/customers_sequence.h"
#include "game_core/records/nail_decoration_data.h"
#include "game_core/records/nail_decoration_database.h"
#include "game_core/records/nail_shape_data.h"
#include "game_core/records/sales_day_data.h"
#include "game_core/records/stencil_design_data_per_level.h"
#include "game_core/records/tool_data.h"

namespace GameLoop {

// Every authored record of the game, owned for the whole run. Records live behind unique_ptrs,
// so their addresses stay put when the database is moved; the sequences, pools and databases
// below point into them. The records are shared game data: the level generator writes models
// and nail sets into customer records as it hands them out.
class ContentDatabase {
public:
    ContentDatabase() = default;
    ContentDatabase(ContentDatabase&&) noexcept = default;
    ContentDatabase& operator=(ContentDatabase&&) noexcept = default;
    ContentDatabase(const ContentDatabase&) = delete;
    ContentDatabase& operator=(const ContentDatabase&) = delete;

    // Owned records, in authored order.
    std::vector<std::unique_ptr<ToolData>> tools;
    std::vector<std::unique_ptr<NailShapeData>> shapes;
    std::vector<std::unique_ptr<StencilDesignDataPerLevel>> stencilDesigns;
    std::vector<std::unique_ptr<NailDecorationData>> decorations;
    std::vector<std::unique_ptr<CustomerData>> customers;  // the customers of both sequences

    CustomersSequence customersSequenceOld{"old", {}};  // progression type 0
    CustomersSequence customersSequenceNew{"new", {}};  // progression type 1
    SalesDayData salesDayData;
    NailDecorationDatabase nailDecorationDatabase;
    LevelGenerationPools levelGeneration;

    // Catalogue data in authored order (the catalogue components are built from these).
    std::vector<ColorContentEntry> colors;
    std::vector<ShapeContentEntry> shapeCatalogue;

    // Lookups by asset name (identifier for catalogue entries); nullptr when unknown.
    ToolData* FindTool(std::string_view assetName) const;
    NailShapeData* FindShape(std::string_view assetName) const;
    StencilDesignDataPerLevel* FindStencilDesign(std::string_view assetName) const;
    NailDecorationData* FindDecoration(std::string_view id) const;
    CustomersSequence* FindSequence(std::string_view assetName);
    const CustomersSequence* FindSequence(std::string_view assetName) const;
    const ColorContentEntry* FindColor(Enums::ColorID id) const;
    const ShapeContentEntry* FindShapeEntry(std::string_view identifier) const;
};

}  // namespace GameLoop
