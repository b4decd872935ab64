// Readers of the catalogue files: tools, shapes, colours, stencil designs and decorations.
#include <string>

#include "game_core/content/content_file_loaders.h"
#include "game_core/vocabulary/color_id.h"

namespace GameLoop::content_detail {
namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

// An unknown name throws through Fail, so callers get a usable pointer without checking for null.
// Records keep this bare pointer, so the templates must outlive the database.
const np::ObjectTemplate* ReadTemplate(const JsonNode& node, const np::TemplateLibrary& templates) {
    const std::string name = node.NonEmptyString();
    const np::ObjectTemplate* found = templates.Find(name);
    if (!found) node.Fail("unknown template " + Quoted(name) + " (not in the template library)");
    return found;
}

// Resolves a tool by asset name among those already in the database, so tools.json has to be read
// before any file that refers to a tool. The database keeps ownership of the record.
ToolData* ReadToolRef(const JsonNode& node, const ContentDatabase& db) {
    const std::string name = node.NonEmptyString();
    ToolData* tool = db.FindTool(name);
    if (!tool) node.Fail("unknown tool " + Quoted(name) + " (not in tools.json)");
    return tool;
}

// Shapes follow the same rule as tools: the name must already be loaded, and an unknown one stops
// the load at the path of the node that mentions it.
NailShapeData* ReadShapeRef(const JsonNode& node, const ContentDatabase& db) {
    const std::string name = node.NonEmptyString();
    NailShapeData* shape = db.FindShape(name);
    if (!shape) node.Fail("unknown shape " + Quoted(name) + " (not in shapes.json)");
    return shape;
}

// The pointer is mutable although db is const, because the database holds its records through
// unique_ptr. A change made through it is seen by everyone who refers to the same design.
StencilDesignDataPerLevel* ReadStencilDesignRef(const JsonNode& node, const ContentDatabase& db) {
    const std::string name = node.NonEmptyString();
    StencilDesignDataPerLevel* design = db.FindStencilDesign(name);
    if (!design) node.Fail("unknown stencil design " + Quoted(name) + " (not in stencils.json)");
    return design;
}

void LoadTools(const JsonNode& root, const np::TemplateLibrary& templates, ContentDatabase& db) {
    root.ExpectObject({"tools"});
    for (const JsonNode& item : root.Field("tools").Items()) {
        item.ExpectObject({"assetName", "toolName", "template", "activity", "layersToDisable", "markingTexture",
                           "greyScaleThumbnail", "coloredThumbnail"});
        auto tool = std::make_unique<ToolData>();
        const JsonNode assetName = item.Field("assetName");
        tool->assetName = assetName.NonEmptyString();
        // Runs before the new record joins db.tools, otherwise the lookup would find the tool
        // itself. Of two entries with the same name the second fails, and the error points at its
        // assetName field.
        if (db.FindTool(tool->assetName)) assetName.Fail("duplicate tool " + Quoted(tool->assetName));
        tool->UpdateNameFromAssetName();
        // Comes after UpdateNameFromAssetName so that an authored toolName is written last and is
        // the one that stays.
        if (auto name = item.OptionalField("toolName")) tool->ToolName = name->NonEmptyString();
        tool->ToolPrefab = ReadTemplate(item.Field("template"), templates);
        tool->currentActivityType = item.Field("activity").Enum(Enums::kActivityTypeNames, "activity type");
        if (auto layers = item.OptionalField("layersToDisable"))
            for (const JsonNode& layer : layers->Items())
                tool->LayersToDisable.push_back(layer.Enum(Enums::kNailLayerNames, "nail layer"));
        // An empty text is accepted for the marking texture, whereas both thumbnails below have to
        // name something.
        if (auto marking = item.OptionalField("markingTexture")) tool->TextureToUseForMarking = marking->String();
        tool->greyScaleThumbnail = item.Field("greyScaleThumbnail").NonEmptyString();
        tool->coloredThumbnail = item.Field("coloredThumbnail").NonEmptyString();
        db.tools.push_back(std::move(tool));
    }
}

// Each item yields two records in the same pass: a NailShapeData that other files can refer to,
// and a ShapeContentEntry for the catalogue. Both carry the same name, and both lists keep the
// authored order, so keep the two pushes together.
void LoadShapes(const JsonNode& root, const np::TemplateLibrary& templates, ContentDatabase& db) {
    root.ExpectObject({"shapes"});
    for (const JsonNode& item : root.Field("shapes").Items()) {
        item.ExpectObject(
            {"name", "displayName", "nailSet", "thumbnail", "previewPainted", "previewUnpainted", "unlocked"});
        auto shape = std::make_unique<NailShapeData>();
        // The node is kept, not just its text, so that a duplicate is reported at the name field.
        const JsonNode name = item.Field("name");
        shape->assetName = name.NonEmptyString();
        if (db.FindShape(shape->assetName)) name.Fail("duplicate shape " + Quoted(shape->assetName));
        shape->UpdateNameFromAssetName();
        shape->displayName = item.Field("displayName").NonEmptyString();
        const JsonNode nailSet = item.Field("nailSet");
        shape->nailPrefab = ReadTemplate(nailSet, templates);
        shape->previewSpritePainted = item.Field("previewPainted").NonEmptyString();
        shape->previewSpriteUnpainted = item.Field("previewUnpainted").NonEmptyString();

        ShapeContentEntry entry;
        entry.Identifier = shape->assetName;
        entry.isUnlocked = item.Field("unlocked").Bool();
        entry.thumbnail = item.Field("thumbnail").NonEmptyString();
        // ReadTemplate has already refused an empty or unknown name for this node, so the plain
        // String read needs no further check.
        entry.nailSetTemplate = nailSet.String();
        // Has to be copied while shape still owns the record; once it is moved into db.shapes
        // below, the local pointer is null.
        entry.nail3DPrefab = shape->nailPrefab;
        db.shapeCatalogue.push_back(std::move(entry));
        db.shapes.push_back(std::move(shape));
    }
    // Random requests draw unlocked shapes, so the catalogue must start with one.
    bool anyUnlocked = false;
    for (const auto& entry : db.shapeCatalogue) anyUnlocked = anyUnlocked || entry.isUnlocked;
    // An empty list leaves anyUnlocked false and is refused here as well.
    if (!anyUnlocked) root.Field("shapes").Fail("no shape is unlocked; at least one must be");
}

void LoadColors(const JsonNode& root, ContentDatabase& db) {
    root.ExpectObject({"colors"});
    for (const JsonNode& item : root.Field("colors").Items()) {
        item.ExpectObject({"id", "color", "preview", "paintTexture", "buttonPicture", "unlocked"});
        ColorContentEntry entry;
        const JsonNode id = item.Field("id");
        entry.colorId = id.Enum(Enums::kColorIDNames, "colour");
        // None is also the default of an entry's colorId, so a catalogue entry using it would look
        // like one that was never filled in.
        if (entry.colorId == Enums::ColorID::None) id.Fail("None is not a catalogue colour");
        if (db.FindColor(entry.colorId)) id.Fail("duplicate colour " + Enums::EnumName(entry.colorId));
        entry.nailPolishColor = item.Field("color").ColorValue();
        entry.previewSpr = item.Field("preview").NonEmptyString();
        entry.nailPolishTexture = item.Field("paintTexture").NonEmptyString();
        auto button = item.OptionalField("buttonPicture");
        // The button falls back to the preview picture, which is why previewSpr must be read
        // first. With preview "red" and no buttonPicture, both fields hold "red".
        entry.nailPaintThumbnail = button ? button->NonEmptyString() : entry.previewSpr;
        entry.isUnlocked = item.Field("unlocked").Bool();
        db.colors.push_back(std::move(entry));
    }
    // Random requests draw unlocked colours, so the catalogue must start with one.
    bool anyUnlocked = false;
    for (const auto& entry : db.colors) anyUnlocked = anyUnlocked || entry.isUnlocked;
    if (!anyUnlocked) root.Field("colors").Fail("no colour is unlocked; at least one must be");
}

// Builds each design completely, stencils included, before handing it to the database. Stencils
// are held by value inside the design and keep their authored order.
void LoadStencils(const JsonNode& root, const np::TemplateLibrary& templates, ContentDatabase& db) {
    root.ExpectObject({"designs"});
    for (const JsonNode& item : root.Field("designs").Items()) {
        item.ExpectObject({"name", "preview", "gift", "baseColor", "stencils"});
        auto design = std::make_unique<StencilDesignDataPerLevel>();
        const JsonNode name = item.Field("name");
        design->assetName = name.NonEmptyString();
        if (db.FindStencilDesign(design->assetName))
            name.Fail("duplicate stencil design " + Quoted(design->assetName));
        design->previewSprite = item.Field("preview").NonEmptyString();
        design->giftSprite = item.Field("gift").NonEmptyString();
        // Checked against the enum table only, not looked up in db.colors, so a colour that the
        // catalogue lacks is not noticed here. The same holds for the stencil colours below.
        design->baseColorId = item.Field("baseColor").Enum(Enums::kColorIDNames, "colour");
        const JsonNode stencils = item.Field("stencils");
        for (const JsonNode& layer : stencils.Items()) {
            layer.ExpectObject({"template", "color", "locked"});
            // A fresh Stencil for each item lets an omitted "locked" keep the type's own default
            // instead of the previous item's value.
            Stencil stencil;
            stencil.stencilParent = ReadTemplate(layer.Field("template"), templates);
            stencil.colorId = layer.Field("color").Enum(Enums::kColorIDNames, "colour");
            if (auto locked = layer.OptionalField("locked")) stencil.isLocked = locked->Bool();
            design->stencilsCompleteDesign.push_back(stencil);
        }
        // Reported at the stencils array, since that is the field the author has to fill.
        if (design->stencilsCompleteDesign.empty()) stencils.Fail("a design needs at least one stencil");
        db.stencilDesigns.push_back(std::move(design));
    }
}

void LoadDecorations(const JsonNode& root, const np::TemplateLibrary& templates, ContentDatabase& db) {
    root.ExpectObject({"spawnPos", "decorations"});
    // The spawn position is shared by the whole pool, while each decoration has its own nailPos.
    // Both are read with the limits of kPlacementRange, -100 to 100.
    db.nailDecorationDatabase.spawnPos = root.Field("spawnPos").Vec3(kPlacementRange);
    const JsonNode list = root.Field("decorations");
    for (const JsonNode& item : list.Items()) {
        item.ExpectObject({"id", "preview", "template", "nailPos"});
        auto decoration = std::make_unique<NailDecorationData>();
        const JsonNode id = item.Field("id");
        decoration->ID = id.NonEmptyString();
        if (db.FindDecoration(decoration->ID)) id.Fail("duplicate decoration " + Quoted(decoration->ID));
        decoration->previewSprite = item.Field("preview").NonEmptyString();
        decoration->decorPrefab = ReadTemplate(item.Field("template"), templates);
        decoration->nailPos = item.Field("nailPos").Vec3(kPlacementRange);
        // The pool holds bare pointers to records that db.decorations owns. Take the address
        // before the move on the next line, which leaves decoration null; the record itself stays
        // where it is, even when the owning vector grows.
        db.nailDecorationDatabase.nailDecorations.push_back(decoration.get());
        db.decorations.push_back(std::move(decoration));
    }
    // An empty list of tools or designs passes its reader, but an empty decoration pool stops the
    // load.
    if (db.decorations.empty()) list.Fail("the decoration pool is empty");
}

}  // namespace GameLoop::content_detail
