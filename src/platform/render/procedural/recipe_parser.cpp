/*
 * Turns the JSON of one model into a tree of PartRecipe. ParseModelRoot hands the root to
 * PartParser::Part, which resolves variables, reads the part's fields, collects its shapes through
 * Pieces and sends each child to Instances. Instances expands pose lists, arrays and mirroring,
 * and calls Part again for every resulting placement, so the two recurse down the tree together.
 * Variable scopes and the running counts live in the parser, while inline materials are written to
 * the shared RecipeContext. Merging and the mesh key come last for a part, once its children are
 * complete.
 */
#include "platform/render/procedural/recipe_parser.h"
#include "platform/render/procedural/recipe_components.h"

#include <cstdint>
#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/transform.h"

namespace np {

namespace {

// A model is a few hundred parts; arrays of arrays could ask for millions, and with them all
// the memory there is.
constexpr int kMaxPartsPerModel = 10000;
// Counts copies, not entries: one array gives up to 4096 pieces, so 24 full arrays (98304) fit and
// a 25th (102400) is refused.
constexpr int kMaxPiecesPerModel = 100000;

// Keys a model's root may hold besides a part's.
constexpr const char* kModelOnlyKeys[] = {"extends", "replace", "attach", "remove", "poses"};

// Swaps both words in one pass over the input, so a "Left" just turned into "Right" is not turned
// back. "ArmLeft" becomes "ArmRight". The match is case sensitive and also hits inside longer
// words.
std::string SwapSides(const std::string& name) {
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        if (name.compare(i, 4, "Left") == 0) {
            out += "Right";
            i += 4;
        } else if (name.compare(i, 5, "Right") == 0) {
            out += "Left";
            i += 5;
        } else {
            out += name[i++];
        }
    }
    return out;
}

// The rotation as seen in a mirror at x = 0. Turns about x stay as they are, while turns about y
// and z change direction: 30 degrees about y becomes -30.
glm::quat MirrorRotation(const glm::quat& q) { return glm::quat(q.w, q.x, -q.y, -q.z); }

// One placement of a part, laid over the pose the part gives itself. Colour and material reach the
// part's own pieces but not its children, which get fresh Instances; the mirrored flag is what
// passes down.
struct Instance {
    // Not owned: it points at the caller's scope or at one held in scopes_, and must stay valid
    // while Part runs.
    const RecipeVars* vars;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    bool mirrored = false;
    std::string name;  // given by the instancing, or empty
    glm::vec4 color{1.0f};
    std::string material;  // overrides every piece's material, or empty
};

// Holds the state of one model's parse. ParseModelRoot makes a new one per model, so the part and
// piece limits start from zero each time.
class PartParser {
public:
    explicit PartParser(RecipeContext& context) : ctx_(context) {}

    std::vector<PartRecipe> Instances(const nlohmann::json& raw, const RecipeVars& scope, bool mirrored,
                                      const std::string& parentFile, const std::string& defaultPath);
    PartRecipe Part(const nlohmann::json& raw, const Instance& inst, const std::string& file, const std::string& path,
                    bool isRoot);

private:
    std::string MaterialName(const nlohmann::json& value, const std::string& file, const std::string& path);
    std::vector<Color> PaletteOf(ParamReader& r, std::string_view key);
    void Pieces(ParamReader& part, const nlohmann::json& piece, const std::string& file, const std::string& path,
                const Instance& inst, std::vector<MeshPiece>& out);
    void Flatten(PartRecipe& part);
    static std::string MeshKey(const PartRecipe& part);

    RecipeContext& ctx_;
    // Scopes are built on a pointer to their parent and Instances point at them, so they are kept
    // until the parser goes. The unique_ptr keeps each address fixed while the vector grows.
    std::vector<std::unique_ptr<RecipeVars>> scopes_;
    int parts_ = 0;
    int pieces_ = 0;
};

// Resolves a material field to a name. A string must already be known to the model or globally; an
// object is parsed on the spot and stored in the model's materials under a new name.
std::string PartParser::MaterialName(const nlohmann::json& value, const std::string& file, const std::string& path) {
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        if (ctx_.modelMaterials->count(name) || ctx_.globalMaterials->count(name)) return name;
        throw RecipeError(file + ": " + path + ": unknown material \"" + name + "\"");
    }
    if (value.is_object()) {
        // The counter goes up with each call, so an inline material on a part placed ten times
        // gives ten names. MeshKey hashes material names, so those ten parts also get different
        // keys.
        const std::string name = "Inline." + std::to_string(++ctx_.inlineMaterials);
        ParamReader r(value, file, path);
        (*ctx_.modelMaterials)[name] = ParseMaterial(name, r, ctx_.textures);
        return name;
    }
    throw RecipeError(file + ": " + path + ": expected a material name or a material");
}

// Reads a palette name or a list of colours. A missing field gives an empty list, which the
// callers take as no tint; an empty list written in the recipe is an error, so the callers' modulo
// by size cannot divide by zero.
std::vector<Color> PartParser::PaletteOf(ParamReader& r, std::string_view key) {
    auto field = r.Node(key);
    if (!field) return {};
    if (field->value().is_string()) {
        const std::string name = field->String();
        auto it = ctx_.palettes->find(name);
        if (it == ctx_.palettes->end()) field->Fail("unknown palette \"" + name + "\"");
        return it->second;
    }
    if (!field->value().is_array() || field->value().empty()) field->FailType("a palette name or a list of colours");
    std::vector<Color> colors;
    for (const JsonNode& item : field->Items()) colors.push_back(item.ColorValue());
    return colors;
}

// Reads one shape entry and appends its copies to `out`, each with its transform in the space of
// the part. It serves both the part's own "shape" and the entries of "meshes".
void PartParser::Pieces(ParamReader& owner, const nlohmann::json& piece, const std::string& file, const std::string& path,
                        const Instance& inst, std::vector<MeshPiece>& out) {
    ParamReader r(piece, file, path);
    const std::string shape = r.String("shape", "");
    if (shape.empty()) r.Fail("shape", "missing field");
    nlohmann::json params = nlohmann::json::object();
    if (auto p = r.Raw("params")) params = *p;
    MeshPiece base;
    base.build = ParseShapeWithCoarse(shape, params, file, JsonPathKey(path, "params"), JsonPathKey(path, "shape"));
    // Names the shape's geometry for MeshKey. Variables are already substituted, and dump() writes
    // object keys in sorted order, so the order of the params in the recipe makes no difference.
    // The text does count: 1 and 1.0 give different keys.
    base.key = shape + params.dump();
    // Materials: one for every slot, then slot by slot.
    std::string all = "Default";
    if (auto m = r.Raw("material")) all = MaterialName(*m, file, JsonPathKey(path, "material"));
    // Comes after the piece's "material" and before the slot pass below: an array's material
    // replaces the general one, but a slot named in "materials" keeps its own.
    if (!inst.material.empty()) all = inst.material;
    base.materials.assign(base.build.slots.size(), all);
    if (auto slots = r.Raw("materials")) {
        if (!slots->is_object()) r.Fail("materials", "expected {slot: material}");
        for (const auto& [slot, value] : slots->items()) {
            std::size_t k = 0;
            while (k < base.build.slots.size() && base.build.slots[k] != slot) ++k;
            const std::string where = JsonPathKey(JsonPathKey(path, "materials"), slot);
            // Reaching the end of the slot list means the name matched nothing. The message lists
            // the valid slots so a typo is easy to mend.
            if (k == base.build.slots.size()) {
                std::string known;
                for (const auto& s : base.build.slots) known += (known.empty() ? "" : ", ") + s;
                throw RecipeError(file + ": " + where + ": shape \"" + shape + "\" has no slot \"" + slot + "\" (slots: " +
                                  known + ")");
            }
            base.materials[k] = MaterialName(value, file, where);
        }
    }
    const Color c = r.ColorValue("color", Color::White());
    // Tints multiply, alpha included: a piece at 0.5 on an instance at 0.5 ends up at 0.25, before
    // any array colour.
    base.color = glm::vec4(c.r, c.g, c.b, c.a) * inst.color;
    base.uvScale = r.Vec2("uvScale", base.uvScale, kScaleRange);
    base.uvOffset = r.Vec2("uvOffset", base.uvOffset, kOffsetRange);
    const glm::vec3 position = r.Vec3("position", glm::vec3(0.0f), kOffsetRange);
    const glm::quat rotation = QuaternionFromEuler(r.Vec3("rotation", glm::vec3(0.0f), kAngleRange));
    const glm::vec3 scale = r.Vec3("scale", glm::vec3(1.0f), kScaleRange);
    int count = 1;
    glm::vec3 step(0.0f), turn(0.0f);
    std::vector<Color> colors;
    if (auto array = r.Raw("array")) {
        ParamReader a(*array, file, JsonPathKey(path, "array"));
        count = a.Int("count", 1, 1, 4096);
        step = a.Vec3("offset", step, kOffsetRange);
        turn = a.Vec3("rotation", turn, kAngleRange);
        colors = PaletteOf(a, "colors");
        a.Finish();
    }
    r.Finish();
    (void)owner;
    // Added and checked before the loop, so an oversized array stops before its copies are
    // allocated. With count at most 4096, the sum stays far from int overflow.
    pieces_ += count;
    if (pieces_ > kMaxPiecesPerModel)
        throw RecipeError(file + ": " + path + ": the model has more than " + std::to_string(kMaxPiecesPerModel) +
                          " shapes");
    for (int i = 0; i < count; ++i) {
        MeshPiece p = base;
        if (!colors.empty()) {
            // Colours repeat in order: five copies with three colours use 0, 1, 2, 0, 1.
            const Color k = colors[static_cast<std::size_t>(i) % colors.size()];
            p.color *= glm::vec4(k.r, k.g, k.b, k.a);
        }
        // Copy i: moved by i steps and turned by i turns about the part's origin.
        const glm::quat stepTurn = QuaternionFromEuler(turn * static_cast<float>(i));
        // The turn swings the piece's position about the origin, but the step itself is not
        // turned. With offset (0, 0.5, 0), turn (0, 90, 0) and position (1, 0, 0), copy 2 is
        // turned by 180 degrees and sits at (-1, 1, 0).
        const glm::vec3 pos = step * static_cast<float>(i) + stepTurn * position;
        const glm::quat rot = stepTurn * rotation;
        glm::vec3 mpos = pos;
        glm::quat mrot = rot;
        // Reflecting the placement takes a negated x and a mirrored rotation; the scale needs no
        // change, since it commutes with an x flip. What remains is the flip of the shape's own x,
        // which the transform does not contain and the flag records.
        if (inst.mirrored) {
            mpos.x = -mpos.x;
            mrot = MirrorRotation(rot);
            p.mirrored = true;
        }
        p.transform = ComposeTRS(mpos, mrot, scale);
        out.push_back(std::move(p));
    }
}

// Expands one child entry into finished parts: one per pose of "at", else one per step of "array",
// else a single one, and twice as many with "mirror". `mirrored` says whether the parent is
// already on the flipped side.
std::vector<PartRecipe> PartParser::Instances(const nlohmann::json& raw, const RecipeVars& scope, bool mirrored,
                                              const std::string& parentFile, const std::string& defaultPath) {
    if (!raw.is_object()) throw RecipeError(parentFile + ": " + defaultPath + ": expected a part (an object)");
    // An entry may carry the file and path it was written at; errors then point there instead of
    // at the place where it is used.
    const std::string file = raw.contains("_file") ? raw["_file"].get<std::string>() : parentFile;
    const std::string path = raw.contains("_path") ? raw["_path"].get<std::string>() : defaultPath;
    std::vector<Instance> list;
    Instance plain{&scope};
    if (raw.contains("at")) {
        // Resolved in the parent's scope: the part's own "vars" are set later, in Part, once for
        // each placement, and so cannot be used in "at" or "array".
        const nlohmann::json at = SubstituteVars(raw["at"], scope, file, JsonPathKey(path, "at"));
        if (!at.is_string()) throw RecipeError(file + ": " + JsonPathKey(path, "at") + ": expected the name of a pose list");
        auto it = ctx_.poses->find(at.get<std::string>());
        if (it == ctx_.poses->end())
            throw RecipeError(file + ": " + JsonPathKey(path, "at") + ": unknown pose list \"" + at.get<std::string>() + "\"");
        for (std::size_t i = 0; i < it->second.size(); ++i) {
            const PoseRecipe& pose = it->second[i];
            // Each placement gets its own scope on top of the parent's, so the values of one pose
            // do not leak into the next. "index" counts from 0.
            auto vars = std::make_unique<RecipeVars>(&scope);
            for (const auto& [k, v] : pose.vars.items()) vars->Set(k, v);
            vars->Set("pose", pose.name);
            vars->Set("index", static_cast<int>(i));
            Instance inst{vars.get(), pose.position, pose.rotation, pose.scale};
            // inst already holds the raw pointer; moving the unique_ptr hands over ownership
            // without moving the scope itself.
            scopes_.push_back(std::move(vars));
            list.push_back(inst);
        }
    } else if (raw.contains("array")) {
        const nlohmann::json array = SubstituteVars(raw["array"], scope, file, JsonPathKey(path, "array"));
        ParamReader a(array, file, JsonPathKey(path, "array"));
        const int count = a.Int("count", 1, 1, 4096);
        const glm::vec3 step = a.Vec3("offset", glm::vec3(0.0f), kOffsetRange);
        const glm::vec3 turn = a.Vec3("rotation", glm::vec3(0.0f), kAngleRange);
        const std::vector<Color> colors = PaletteOf(a, "colors");
        std::vector<std::string> materials;
        // Resolved once, ahead of the loop, so copies that share an inline material also share its
        // one generated name.
        if (auto m = a.Raw("materials")) {
            if (!m->is_array() || m->empty()) a.Fail("materials", "expected a list of material names");
            for (std::size_t k = 0; k < m->size(); ++k)
                materials.push_back(MaterialName((*m)[k], file, JsonPathIndex(JsonPathKey(JsonPathKey(path, "array"), "materials"), k)));
        }
        a.Finish();
        for (int i = 0; i < count; ++i) {
            auto vars = std::make_unique<RecipeVars>(&scope);
            vars->Set("i", i);
            // The offset grows in a straight line and the Euler angles are multiplied by i. Part
            // then turns the part's own position by this rotation, giving the same layout as an
            // array of pieces.
            Instance inst{vars.get(), step * static_cast<float>(i), QuaternionFromEuler(turn * static_cast<float>(i))};
            if (!colors.empty()) {
                const Color k = colors[static_cast<std::size_t>(i) % colors.size()];
                inst.color = {k.r, k.g, k.b, k.a};
            }
            if (!materials.empty()) inst.material = materials[static_cast<std::size_t>(i) % materials.size()];
            inst.name = "#" + std::to_string(i);
            scopes_.push_back(std::move(vars));
            list.push_back(inst);
        }
    } else {
        list.push_back(plain);
    }
    bool alsoMirror = false;
    // Read straight from the raw JSON without substitution, so it has to be a literal true or
    // false; a variable here is an error.
    if (raw.contains("mirror")) {
        const auto& m = raw["mirror"];
        if (!m.is_boolean()) throw RecipeError(file + ": " + JsonPathKey(path, "mirror") + ": expected true or false");
        alsoMirror = m.get<bool>();
    }
    std::vector<PartRecipe> parts;
    for (Instance inst : list) {
        inst.mirrored = mirrored;
        parts.push_back(Part(raw, inst, file, path, false));
        if (alsoMirror) {
            // Flips relative to the parent, so a mirrored part inside a mirrored parent lands back
            // on the unflipped side. Each placement is followed directly by its twin, and both use
            // the same variable scope.
            inst.mirrored = !mirrored;
            parts.push_back(Part(raw, inst, file, path, false));
        }
    }
    return parts;
}

// Builds one placement of a part with everything below it. `raw` is the entry before substitution,
// `inst` says where it goes and which variables it sees, and `isRoot` allows the keys that belong
// to a whole model.
PartRecipe PartParser::Part(const nlohmann::json& raw, const Instance& inst, const std::string& file, const std::string& path,
                            bool isRoot) {
    auto local = std::make_unique<RecipeVars>(inst.vars);
    if (raw.contains("vars")) {
        // Substituted against the outer scope, not the one being filled, so an entry of "vars"
        // cannot refer to its neighbour: {"a": 1, "b": "${a}"} takes a from outside.
        const nlohmann::json vars = SubstituteVars(raw["vars"], *inst.vars, file, JsonPathKey(path, "vars"));
        if (!vars.is_object()) throw RecipeError(file + ": " + JsonPathKey(path, "vars") + ": expected {name: value}");
        for (const auto& [k, v] : vars.items()) local->Set(k, v);
    }
    const RecipeVars& scope = *local;
    scopes_.push_back(std::move(local));
    // The listed keys are handled elsewhere: "children" below from `raw`, so that each child
    // resolves in its own scope, "vars" just above, and the rest in Instances.
    const nlohmann::json sub = SubstituteVars(raw, scope, file, path, {"children", "vars", "at", "array", "mirror"});
    ParamReader r(sub, file, path);
    // The results are dropped on purpose. Asking for a key marks it as known, so Finish() does not
    // reject it as an unknown field.
    for (const char* key : {"children", "vars", "at", "array", "mirror", "_file", "_path"}) r.Raw(key);
    if (isRoot)
        for (const char* key : kModelOnlyKeys) r.Raw(key);

    // Counted on entry, before the children are expanded, so nested arrays stop at the limit
    // instead of building their whole product first. Mirrored twins count as parts too.
    if (++parts_ > kMaxPartsPerModel)
        throw RecipeError(file + ": " + path + ": the model has more than " + std::to_string(kMaxPartsPerModel) + " parts");
    PartRecipe part;
    part.file = file;
    part.path = path;
    part.name = r.String("name", "");
    if (!isRoot && part.name.empty()) r.Fail("name", "missing field");
    if (inst.name.size() > 1 && inst.name[0] == '#') {
        if (part.name.find("${i}") == std::string::npos) part.name += inst.name.substr(1);
    }
    glm::vec3 position = r.Vec3("position", glm::vec3(0.0f), kOffsetRange);
    glm::quat rotation = QuaternionFromEuler(r.Vec3("rotation", glm::vec3(0.0f), kAngleRange));
    const glm::vec3 scale = r.Vec3("scale", glm::vec3(1.0f), kScaleRange);
    if (isRoot && (r.Has("position") || r.Has("rotation"))) r.FailHere("a model's root takes its pose from where it is created");
    // The placement acts as a parent of the part's own pose: scale, then turn, then move. A pose
    // at (2, 0, 0) with scale 2 and no rotation puts a part at (0, 1, 0) at (2, 2, 0).
    part.position = inst.position + inst.rotation * (inst.scale * position);
    part.rotation = inst.rotation * rotation;
    part.scale = inst.scale * scale;
    // Done after the placement is applied, so the combined pose is reflected. The flip is local to
    // the parent; as children receive the same flag, the whole subtree comes out mirrored without
    // a negative scale on any node.
    if (inst.mirrored) {
        part.name = SwapSides(part.name);
        part.position.x = -part.position.x;
        part.rotation = MirrorRotation(part.rotation);
    }
    part.active = r.Bool("active", true);
    part.tag = r.String("tag", "");
    part.layer = r.Int("layer", -1, -1, 31);
    part.castShadows = r.Bool("castShadows", true);
    part.receiveShadows = r.Bool("receiveShadows", true);

    if (r.Has("shape")) {
        // Position, rotation, scale and array are left out because they belong to the part here.
        // Copied along, they would be applied a second time inside the mesh.
        nlohmann::json piece = nlohmann::json::object();
        for (const char* key : {"shape", "params", "material", "materials", "color", "uvScale", "uvOffset"})
            if (auto v = r.Raw(key)) piece[key] = *v;
        Pieces(r, piece, file, path, inst, part.pieces);
    } else {
        // Without "shape" these fields would have nothing to act on, so they are errors rather
        // than quietly ignored. Entries of "meshes" carry their own.
        for (const char* key : {"params", "material", "materials", "color", "uvScale", "uvOffset"})
            if (r.Has(key)) r.Fail(key, "only with \"shape\"");
    }
    if (auto meshes = r.Raw("meshes")) {
        if (!meshes->is_array()) r.Fail("meshes", "expected a list of shapes");
        for (std::size_t i = 0; i < meshes->size(); ++i)
            Pieces(r, (*meshes)[i], file, JsonPathIndex(JsonPathKey(path, "meshes"), i), inst, part.pieces);
    }
    if (auto shapes = r.Raw("blendShapes")) {
        if (!shapes->is_array()) r.Fail("blendShapes", "expected a list of shape targets");
        for (std::size_t i = 0; i < shapes->size(); ++i) {
            const std::string where = JsonPathIndex(JsonPathKey(path, "blendShapes"), i);
            ParamReader s((*shapes)[i], file, where);
            BlendShapeRecipe target;
            target.name = s.String("name", "");
            if (target.name.empty()) s.Fail("name", "missing field");
            auto deform = s.Raw("deform");
            if (!deform || !deform->is_array() || deform->empty()) s.Fail("deform", "expected a list of deformers");
            for (std::size_t k = 0; k < deform->size(); ++k) {
                ParamReader d((*deform)[k], file, JsonPathIndex(JsonPathKey(where, "deform"), k));
                const Deformer step = ParseDeformer(d);
                // Each step is mirrored along with the part and the order of steps is kept. The
                // target's name stays as written, unlike the part's, so both sides answer to the
                // same name.
                target.steps.push_back(inst.mirrored ? MirroredDeformer(step) : step);
            }
            s.Finish();
            part.blendShapes.push_back(std::move(target));
        }
    }
    if (auto occluders = r.Raw("occluders")) {
        if (!occluders->is_array()) r.Fail("occluders", "expected a list of occluders");
        for (std::size_t i = 0; i < occluders->size(); ++i) {
            ParamReader o((*occluders)[i], file, JsonPathIndex(JsonPathKey(path, "occluders"), i));
            Occluder occ = ParseOccluder(o);
            if (inst.mirrored) occ.center.x = -occ.center.x;
            part.occluders.push_back(occ);
        }
    }
    if (auto light = r.Raw("light")) {
        ParamReader l(*light, file, JsonPathKey(path, "light"));
        part.light = ParseLight(l);
    }
    if (auto camera = r.Raw("camera")) {
        ParamReader c(*camera, file, JsonPathKey(path, "camera"));
        part.camera = ParseCamera(c);
    }
    if (auto env = r.Raw("environment")) {
        ParamReader e(*env, file, JsonPathKey(path, "environment"));
        part.environment = ParseEnvironment(e);
    }
    // Read here so that Finish() knows the key, but acted on after the children exist.
    const bool merge = r.Bool("merge", false);
    r.Finish();

    if (raw.contains("children")) {
        const auto& children = raw["children"];
        if (!children.is_array()) throw RecipeError(file + ": " + JsonPathKey(path, "children") + ": expected a list of parts");
        for (std::size_t i = 0; i < children.size(); ++i) {
            // Children see this part's variables through `scope` and start from its mirrored
            // state. Their poses stay relative to this part.
            auto list = Instances(children[i], scope, inst.mirrored, file, JsonPathIndex(JsonPathKey(path, "children"), i));
            for (auto& child : list) part.children.push_back(std::move(child));
        }
    }
    // Merging has to come before the key, or the key would miss the pieces taken over from the
    // children.
    if (merge) Flatten(part);
    part.meshKey = MeshKey(part);
    return part;
}

// Folds all descendants into the part's own pieces and occluders and drops the child nodes, along
// with their names, tags, layers and flags. The part itself may still hold lights or shape
// targets; the check below covers its descendants.
void PartParser::Flatten(PartRecipe& part) {
    for (PartRecipe& child : part.children) {
        // Deepest first: once this returns, all of the child's pieces are in the child's space,
        // and one matrix brings them into the parent's.
        Flatten(child);
        if (child.light || child.camera || child.environment || !child.blendShapes.empty())
            throw RecipeError(child.file + ": " + child.path +
                              ": a merged part cannot hold lights, cameras, environments or shape targets");
        const glm::mat4 t = ComposeTRS(child.position, child.rotation, child.scale);
        for (MeshPiece& piece : child.pieces) {
            // The child's matrix goes on the left, so a point passes through the piece's transform
            // first and the child's second.
            piece.transform = t * piece.transform;
            part.pieces.push_back(std::move(piece));
        }
        for (Occluder o : child.occluders) {
            // w = 1 makes the child's translation count; with 0 only its rotation and scale would.
            o.center = glm::vec3(t * glm::vec4(o.center, 1.0f));
            part.occluders.push_back(o);
        }
    }
    part.children.clear();
}

// A 64-bit FNV-1a digest of everything that shapes a part's mesh: cheaper than a text key and,
// at this size, free of collisions in practice.
class Digest {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) h_ = (h_ ^ p[i]) * 1099511628211ull;
    }
    // The closing zero byte keeps neighbouring strings apart: without it "ab" then "c" would hash
    // like "a" then "bc".
    void Text(const std::string& s) {
        Bytes(s.data(), s.size());
        Bytes("\0", 1);
    }
    // Hashes the bytes in memory, so T must be free of padding and pointers, whose content may
    // differ between equal values. 0.0 and -0.0 count as different.
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }
    std::string Hex() const {
        char buf[20];
        // Sixteen digits with leading zeros plus the terminator take 17 of the 20 bytes.
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h_));
        return buf;
    }

private:
    std::uint64_t h_ = 1469598103934665603ull;
};

// Parts with the same pieces, shape targets and occluders get the same key. Name and pose are left
// out, so copies that differ just in place can match. A new field that affects the mesh must be
// hashed here too, or different meshes would share a key.
std::string PartParser::MeshKey(const PartRecipe& part) {
    Digest d;
    for (const MeshPiece& p : part.pieces) {
        d.Text(p.key);
        d.Value(p.transform);
        d.Value(p.mirrored);
        for (const auto& m : p.materials) d.Text(m);
        d.Value(p.color);
        d.Value(p.uvScale);
        d.Value(p.uvOffset);
    }
    for (const BlendShapeRecipe& b : part.blendShapes) {
        d.Text(b.name);
        for (const Deformer& s : b.steps) {
            d.Value(s.kind);
            d.Value(s.subMesh);
            for (const glm::vec3& v : {s.offset, s.factor, s.axis, s.pivot, s.sphereCenter, s.rampAxis}) d.Value(v);
            for (float f : {s.angle, s.sphereRadius, s.rampFrom, s.rampTo, s.power}) d.Value(f);
            d.Value(s.sphere);
            d.Value(s.ramp);
        }
    }
    for (const Occluder& o : part.occluders) {
        d.Value(o.center);
        d.Value(o.radius);
        d.Value(o.strength);
    }
    // Empty for a part without pieces, even one with occluders or shape targets. The piece count
    // at the end tells apart digests that collide between parts of different size.
    return part.pieces.empty() ? std::string() : d.Hex() + std::to_string(part.pieces.size());
}

}  // namespace

// Scales first, then rotates, then moves. With scale 2, half a turn about y and position (1, 0,
// 0), the point (1, 0, 0) goes to (2, 0, 0), then (-2, 0, 0), then (-1, 0, 0).
glm::mat4 ComposeTRS(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::scale(m, scale);
}

// Reads a material, whether named or written inline in a part. A null `knownTextures` skips the
// check of the texture name, and an empty name passes as no texture.
MaterialRecipe ParseMaterial(const std::string& name, ParamReader& r, const std::set<std::string>* knownTextures) {
    MaterialRecipe m;
    m.name = name;
    m.color = r.ColorValue("color", m.color);
    m.texture = r.String("texture", "");
    if (!m.texture.empty() && knownTextures && !knownTextures->count(m.texture))
        r.Fail("texture", "unknown texture \"" + m.texture + "\"");
    m.gloss = r.Float("gloss", m.gloss, kUnitRange);
    m.paintGloss = r.Float("paintGloss", m.paintGloss, kUnitRange);
    m.wrap = r.Float("wrap", m.wrap, kUnitRange);
    m.rim = r.Float("rim", m.rim, kUnitRange);
    m.emission = r.ColorValue("emission", m.emission);
    m.alphaBlend = r.Bool("alphaBlend", m.alphaBlend);
    m.doubleSided = r.Bool("doubleSided", m.doubleSided);
    r.Finish();
    return m;
}

// Reads one entry of a pose list. The name is required because Instances offers it to the part as
// the variable "pose"; "vars" is stored as written and becomes variables there.
PoseRecipe ParsePose(ParamReader& r) {
    PoseRecipe p;
    p.name = r.String("name", "");
    if (p.name.empty()) r.Fail("name", "missing field");
    p.position = r.Vec3("position", p.position, kOffsetRange);
    p.rotation = QuaternionFromEuler(r.Vec3("rotation", glm::vec3(0.0f), kAngleRange));
    p.scale = r.Vec3("scale", p.scale, kScaleRange);
    if (auto vars = r.Raw("vars")) {
        if (!vars->is_object()) r.Fail("vars", "expected {name: value}");
        p.vars = *vars;
    }
    r.Finish();
    return p;
}

// Parses the root as a single unmirrored placement at the origin, calling Part directly rather
// than through Instances. `vars` is used by pointer and must outlive the call; inline materials
// met on the way are added to `context`.
PartRecipe ParseModelRoot(const nlohmann::json& model, const std::string& file, const std::string& path,
                          RecipeContext& context, const RecipeVars& vars) {
    PartParser parser(context);
    Instance root{&vars};
    return parser.Part(model, root, file, path, true);
}

}  // namespace np
