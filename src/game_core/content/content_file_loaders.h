#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "game_core/content/content_database.h"
#include "platform/json/json_node.h"
#include "platform/math/color.h"
#include "platform/scene/object_template.h"

// The readers of the individual content files. Each takes the file's root JSON value and adds
// what it reads to the database, resolving names against what earlier files loaded; any
// problem throws ContentError with the file, the JSON path and what is wrong.
namespace GameLoop::content_detail {

using JsonNode = np::JsonNode;
// A content problem, already worded as the one line the developer sees:
// "content/customers_old.json: $.customers[3].activities: empty activity list".
using ContentError = np::JsonError;

// Where things stand in the parlour, in metres from its centre.
inline constexpr np::NumberRange kPlacementRange{-100.0, 100.0};
// Customer numbers, counted from 1.
inline constexpr int kMaxCustomerNumber = 100000;

void LoadTools(const JsonNode& root, const np::TemplateLibrary& templates, ContentDatabase& db);
void LoadShapes(const JsonNode& root, const np::TemplateLibrary& templates, ContentDatabase& db);
void LoadColors(const JsonNode& root, ContentDatabase& db);
void LoadStencils(const JsonNode& root, const np::TemplateLibrary& templates, ContentDatabase& db);
void LoadDecorations(const JsonNode& root, const np::TemplateLibrary& templates, ContentDatabase& db);
void LoadCustomers(const JsonNode& root, const np::TemplateLibrary& templates, ContentDatabase& db,
                   CustomersSequence& sequence);
void LoadSalesDays(const JsonNode& root, ContentDatabase& db);
void LoadLevelGeneration(const JsonNode& root, const np::TemplateLibrary& templates, ContentDatabase& db);

// Shared value readers.
const np::ObjectTemplate* ReadTemplate(const JsonNode& node, const np::TemplateLibrary& templates);
ToolData* ReadToolRef(const JsonNode& node, const ContentDatabase& db);
NailShapeData* ReadShapeRef(const JsonNode& node, const ContentDatabase& db);
StencilDesignDataPerLevel* ReadStencilDesignRef(const JsonNode& node, const ContentDatabase& db);

}  // namespace GameLoop::content_detail
