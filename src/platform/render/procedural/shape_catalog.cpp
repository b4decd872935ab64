/*
 * Turns a recipe's shape name and its JSON parameters into a ShapeBuild: a checked, deferred call
 * to one of the mesh makers. ParseShape looks the name up in the Shapes table, runs the parser
 * found there and then has the reader finish. Parsers fill a parameter struct from its defaults
 * and return a lambda owning a copy, so bad input fails while parsing and no mesh is made until
 * `make` runs. ParseShapeWithCoarse does this twice, the second time at reduced detail. Counts
 * read with Divisions take part in that reduction; counts read with Int stay as written.
 */
#include "platform/render/procedural/shape_catalog.h"

#include <map>

#include "platform/render/procedural/extrusion.h"
#include "platform/render/procedural/face_mesh.h"
#include "platform/render/procedural/nail_mesh.h"
#include "platform/render/procedural/primitives.h"
#include "platform/render/procedural/stencil_mesh.h"

namespace np {

namespace {

using Parser = ShapeBuild (*)(ParamReader&);

// Divisions round a shape and along its length or edges; a coarser form keeps at least these
// many, so that a round thing stays round.
constexpr int kRoundFloor = 8;
constexpr int kLatitudeFloor = 4;  // rings from pole to pole
constexpr int kAlongFloor = 2;
// How many of the divisions the coarser form keeps.
constexpr float kCoarseDetail = 0.5f;

// Three is the least number of sides that encloses an area. The last argument matters for the
// coarse form: at half detail 32 segments go to 16, while 12 stop at the floor of 8 instead of
// going to 6.
int Segments(ParamReader& r, const char* key, int fallback) { return r.Divisions(key, fallback, 3, 256, kRoundFloor); }
int Steps(ParamReader& r, const char* key, int fallback, int min, int max) {
    return r.Divisions(key, fallback, min, max, kAlongFloor);
}

// Sphere and ellipsoid differ only in how the radii are given; a sphere reads one "radius" and
// copies it to all three axes.
ShapeBuild Ellipsoid(ParamReader& r, bool sphere) {
    EllipsoidParams p;
    if (sphere) {
        p.radii = glm::vec3(r.Float("radius", 0.5f, kPositiveSize));
    } else {
        // "size" is the full extent and is halved: a size of 1, 2, 1 gives radii 0.5, 1, 0.5. When
        // it is present, "radii" is not read at all.
        if (r.Has("size")) p.radii = r.Vec3("size", glm::vec3(1.0f), kSizeRange) * 0.5f;
        else p.radii = r.Vec3("radii", glm::vec3(0.5f), kSizeRange);
        // kSizeRange also serves values that default to 0, such as a slab's "round", so a zero
        // radius has to be refused separately.
        if (p.radii.x <= 0 || p.radii.y <= 0 || p.radii.z <= 0) r.FailHere("radii must be greater than 0");
    }
    p.segments = Segments(r, "segments", p.segments);
    p.rings = r.Divisions("rings", p.rings, 2, 256, kLatitudeFloor);
    p.latitude = r.Vec2("latitude", p.latitude, kAngleRange);
    p.longitude = r.Vec2("longitude", p.longitude, kAngleRange);
    // The lambda outlives this call, so it has to capture the parameters by value; a reference to
    // p or to the reader would dangle by the time the mesh is built.
    return {[p] { return MakeEllipsoid(p); }};
}
ShapeBuild Sphere(ParamReader& r) { return Ellipsoid(r, true); }
ShapeBuild EllipsoidShape(ParamReader& r) { return Ellipsoid(r, false); }

ShapeBuild Capsule(ParamReader& r) {
    CapsuleParams p;
    p.radius = r.Float("radius", p.radius, kPositiveSize);
    p.height = r.Float("height", p.height, kOffsetRange);
    p.segments = Segments(r, "segments", p.segments);
    p.rings = r.Divisions("rings", p.rings, 2, 64, kLatitudeFloor);
    return {[p] { return MakeCapsule(p); }};
}

ShapeBuild Frustum(ParamReader& r, bool cone) {
    FrustumParams p;
    p.radiusBottom = r.Float("radius", p.radiusBottom, kSizeRange);
    // The fallback needs the bottom radius read just above. With "radius" 0.3 and no "radiusTop",
    // a cylinder gets 0.3 at both ends and a cone gets 0.3 and 0.
    p.radiusTop = r.Float("radiusTop", cone ? 0.0f : p.radiusBottom, kSizeRange);
    p.height = r.Float("height", p.height, kPositiveSize);
    p.round = r.Float("round", p.round, kSizeRange);
    p.segments = Segments(r, "segments", p.segments);
    p.roundSteps = Steps(r, "steps", p.roundSteps, 1, 32);
    const std::string caps = r.String("caps", "both");
    if (caps != "both" && caps != "bottom" && caps != "top" && caps != "none")
        r.Fail("caps", "expected \"both\", \"bottom\", \"top\" or \"none\"");
    p.capBottom = caps == "both" || caps == "bottom";
    p.capTop = caps == "both" || caps == "top";
    return {[p] { return MakeFrustum(p); }};
}
ShapeBuild Cylinder(ParamReader& r) { return Frustum(r, false); }
ShapeBuild Cone(ParamReader& r) { return Frustum(r, true); }

ShapeBuild RoundedBox(ParamReader& r) {
    RoundedBoxParams p;
    p.size = r.Vec3("size", p.size, kSizeRange);
    p.radius = r.Float("radius", p.radius, kSizeRange);
    p.roundSteps = r.Int("steps", p.roundSteps, 1, 16);
    return {[p] { return MakeRoundedBox(p); }};
}

ShapeBuild Torus(ParamReader& r) {
    TorusParams p;
    p.majorRadius = r.Float("radius", p.majorRadius, kPositiveSize);
    p.minorRadius = r.Float("tube", p.minorRadius, kPositiveSize);
    p.segments = Segments(r, "segments", p.segments);
    p.sides = Segments(r, "sides", p.sides);
    p.arc = r.Float("arc", p.arc, kAngleRange);
    return {[p] { return MakeTorus(p); }};
}

ShapeBuild Lathe(ParamReader& r) {
    LatheParams p;
    p.corners = r.Vec3List("profile", kOffsetRange);
    if (p.corners.size() < 2) r.Fail("profile", "needs at least two points");
    p.segments = Segments(r, "segments", p.segments);
    p.roundSteps = Steps(r, "steps", p.roundSteps, 1, 32);
    p.arc = r.Float("arc", p.arc, kAngleRange);
    p.arcStart = r.Float("arcStart", p.arcStart, kAngleRange);
    return {[p] { return MakeLathe(p); }};
}

ShapeBuild Tube(ParamReader& r) {
    TubeParams p;
    p.points = r.Vec3List("points", kOffsetRange);
    if (p.points.size() < 2) r.Fail("points", "needs at least two points");
    p.radii = r.Floats("radius", p.radii, kSizeRange);
    // The radius may be a list, so each entry is checked; zero passes, which lets a tube narrow to
    // a point.
    for (float radius : p.radii)
        if (radius < 0.0f) r.Fail("radius", "must not be negative");
    p.segments = Segments(r, "segments", p.segments);
    p.stepsPerSpan = Steps(r, "steps", p.stepsPerSpan, 1, 64);
    const std::string caps = r.String("caps", "round");
    if (caps == "round") p.caps = TubeParams::Caps::Round;
    else if (caps == "flat") p.caps = TubeParams::Caps::Flat;
    else if (caps == "none") p.caps = TubeParams::Caps::None;
    else r.Fail("caps", "expected \"round\", \"flat\" or \"none\"");
    return {[p] { return MakeTube(p); }};
}

// SuperellipseOutline takes half extents, hence the halved size. An exponent of 2 gives an ellipse
// and larger ones come closer to a rectangle. The outline points have their own coarse floor of
// 16, above the one for round shapes, and "steps" here divides the slab's rounded rim.
ShapeBuild Superellipse(ParamReader& r) {
    const glm::vec2 size = r.Vec2("size", {1.0f, 1.0f}, kSizeRange);
    const float exponent = r.Float("exponent", 4.0f, Positive(1000.0));
    const int points = r.Divisions("points", 48, 8, 512, 16);
    SlabParams p;
    p.thickness = r.Float("thickness", 0.1f, kPositiveSize);
    p.round = r.Float("round", 0.0f, kSizeRange);
    p.roundSteps = Steps(r, "steps", p.roundSteps, 1, 16);
    // The lambda is mutable because it fills in the outline of its own copy of p. Running it again
    // assigns the same outline afresh, so nothing builds up between calls.
    return {[=]() mutable {
        p.outline = SuperellipseOutline(size * 0.5f, exponent, points);
        return MakeSlab(p);
    }};
}

// Here "steps" divides the corner arcs of the outline and "roundSteps" the rim, unlike in the
// superellipse, where "steps" means the rim. RoundedRectOutline takes the full size, not half of
// it.
ShapeBuild RoundedSlab(ParamReader& r) {
    const glm::vec2 size = r.Vec2("size", {1.0f, 1.0f}, kSizeRange);
    const float radius = r.Float("radius", 0.1f, kSizeRange);
    const int steps = Steps(r, "steps", 4, 1, 32);
    SlabParams p;
    p.thickness = r.Float("thickness", 0.1f, kPositiveSize);
    p.round = r.Float("round", 0.0f, kSizeRange);
    p.roundSteps = Steps(r, "roundSteps", 3, 1, 16);
    return {[=]() mutable {
        p.outline = RoundedRectOutline(size, radius, steps, 2);
        return MakeSlab(p);
    }};
}

// The counts are read with Int on purpose of a fixed mesh: the plane is lit per vertex, so
// thinning its rings would change how it looks, and it gets no coarse form.
ShapeBuild RoundedPlane(ParamReader& r) {
    const glm::vec2 size = r.Vec2("size", {1.0f, 1.0f}, kSizeRange);
    const float radius = r.Float("radius", 0.1f, kSizeRange);
    const int steps = r.Int("steps", 4, 1, 32);
    const int rings = r.Int("rings", 4, 1, 64);
    const int edge = r.Int("edgeSteps", 2, 1, 64);
    return {[=] { return MakeOutlinePlane(RoundedRectOutline(size, radius, steps, edge), rings); }};
}

ShapeBuild Disc(ParamReader& r) {
    const float radius = r.Float("radius", 0.5f, kPositiveSize);
    const int segments = r.Int("segments", 32, 3, 256);
    const int rings = r.Int("rings", 3, 1, 64);
    // A superellipse with exponent 2 and equal half extents is a circle, so the disc needs no
    // outline maker of its own.
    return {[=] { return MakeOutlinePlane(SuperellipseOutline(glm::vec2(radius), 2.0f, segments), rings); }};
}

ShapeBuild Grid(ParamReader& r) {
    const glm::vec2 size = r.Vec2("size", {1.0f, 1.0f}, kSizeRange);
    const glm::vec2 div = r.Vec2("divisions", {1.0f, 1.0f}, NumberRange{1.0, 512.0});
    // The divisions are read as floats and cut to whole numbers, so 3.7 gives 3. The lower limit
    // of 1 keeps the cut value from reaching 0.
    return {[=] { return MakeGridPlane(size, glm::ivec2(div)); }};
}

// Shared by the nail and the stencil: a stencil fits its nail when both recipes give the same
// values for these fields.
NailShape ReadNailShape(ParamReader& r) {
    NailShape s;
    const std::string outline = r.String("outline", "Squoval");
    auto parsed = NailOutlineFromName(outline);
    // The next line dereferences the result, so this relies on Fail throwing instead of returning.
    if (!parsed) r.Fail("outline", "unknown nail outline \"" + outline + "\" (known: Simple, Square, Squoval, Stiletto)");
    s.outline = *parsed;
    s.width = r.Float("width", s.width, kPositiveSize);
    s.bedLength = r.Float("bedLength", s.bedLength, kPositiveSize);
    s.tipLength = r.Float("tipLength", s.tipLength, kSizeRange);
    s.extraLength = r.Float("extraLength", s.extraLength, kSizeRange);
    s.arch = r.Float("arch", s.arch, kOffsetRange);
    s.droop = r.Float("droop", s.droop, kOffsetRange);
    s.thickness = r.Float("thickness", s.thickness, kPositiveSize);
    s.cuticleDepth = r.Float("cuticleDepth", s.cuticleDepth, kSizeRange);
    s.columns = r.Int("columns", s.columns, 4, 128);
    s.rows = r.Int("rows", s.rows, 2, 128);
    const Color bed = r.ColorValue("bedTint", {s.bedTint.r, s.bedTint.g, s.bedTint.b, s.bedTint.a});
    const Color edge = r.ColorValue("edgeTint", {s.edgeTint.r, s.edgeTint.g, s.edgeTint.b, s.edgeTint.a});
    s.bedTint = {bed.r, bed.g, bed.b, bed.a};
    s.edgeTint = {edge.r, edge.g, edge.b, edge.a};
    return s;
}

NailAtlas ReadAtlas(ParamReader& r) {
    NailAtlas a;
    a.columns = r.Int("atlasColumns", a.columns, 1, 16);
    a.rows = r.Int("atlasRows", a.rows, 1, 16);
    a.textureSize = r.Int("atlasSize", a.textureSize, 16, 8192);
    a.texelsPerUnit = r.Float("texelsPerUnit", a.texelsPerUnit, Positive(100000.0));
    a.margin = r.Float("margin", a.margin, kSizeRange);
    return a;
}

ShapeBuild Nail(ParamReader& r) {
    NailMeshParams p;
    p.shape = ReadNailShape(r);
    p.atlas = ReadAtlas(r);
    const std::string part = r.String("part", "plate");
    auto parsed = NailPartFromName(part);
    if (!parsed) r.Fail("part", "unknown nail part \"" + part + "\" (known: plate, solid, extra, marking, cuticle)");
    p.part = *parsed;
    // The atlas must be read before the cell, because its size sets the upper limit: 4 columns and
    // 2 rows allow cells 0 to 7.
    p.cell = r.Int("cell", 0, 0, p.atlas.columns * p.atlas.rows - 1);
    p.lift = r.Float("lift", 0.0f, kOffsetRange);
    p.tinted = r.Bool("tinted", true);
    return {[p] { return MakeNailMesh(p); }};
}

ShapeBuild Face(ParamReader& r) {
    FaceParams p;
    p.headCenter = r.Vec3("headCenter", p.headCenter, kOffsetRange);
    p.headRadii = r.Vec3("headRadii", p.headRadii, kSizeRange);
    p.eyeCenter = r.Vec3("eyeCenter", p.eyeCenter, kOffsetRange);
    p.eyeRadius = r.Float("eyeRadius", p.eyeRadius, kPositiveSize);
    p.lidRest = r.Float("lidRest", p.lidRest, kAngleRange);
    p.mouthY = r.Float("mouthY", p.mouthY, kOffsetRange);
    p.mouthWidth = r.Float("mouthWidth", p.mouthWidth, kPositiveSize);
    p.lipThickness = r.Float("lipThickness", p.lipThickness, kPositiveSize);
    p.restSmile = r.Float("restSmile", p.restSmile, kOffsetRange);
    p.browY = r.Float("browY", p.browY, kOffsetRange);
    p.browLength = r.Float("browLength", p.browLength, kPositiveSize);
    p.browThickness = r.Float("browThickness", p.browThickness, kPositiveSize);
    p.detail = r.Int("detail", p.detail, 4, 64);
    // The empty list replaces the default "main" slot; without it the face's own names would come
    // after "main" and each would be paired with the wrong sub-mesh. The names must keep the order
    // in which MakeFaceMesh adds the sub-meshes.
    ShapeBuild b{[p] { return MakeFaceMesh(p); }, {}};
    for (const char* slot : kFaceSlotNames) b.slots.emplace_back(slot);
    return b;
}

// Unlike the other parameters, the list is required and must hold at least one motif, since a
// stencil without one has no open area.
std::vector<MotifPlacement> ReadMotifs(ParamReader& r) {
    std::vector<MotifPlacement> motifs;
    auto raw = r.Raw("motifs");
    if (!raw || !raw->is_array() || raw->empty()) r.Fail("motifs", "expected a list of motifs");
    for (std::size_t i = 0; i < raw->size(); ++i) {
        // Each entry gets its own reader with the index in its path, so a message points at the
        // motif at fault and Finish can check that entry's fields separately from the outer ones.
        ParamReader m((*raw)[i], r.file(), JsonPathIndex(JsonPathKey(r.path(), "motifs"), i));
        MotifPlacement placement;
        placement.motif = m.String("motif", "circle");
        if (!IsMotif(placement.motif)) m.Fail("motif", "unknown motif \"" + placement.motif + "\"");
        placement.center = m.Vec2("center", placement.center, kOffsetRange);
        placement.radius = m.Float("radius", placement.radius, kPositiveSize);
        placement.rotation = m.Float("rotation", 0.0f, kAngleRange);
        m.Finish();
        motifs.push_back(placement);
    }
    return motifs;
}

ShapeBuild Stencil(ParamReader& r) {
    StencilMeshParams p;
    p.nail = ReadNailShape(r);
    p.atlas = ReadAtlas(r);
    p.cell = r.Int("cell", 0, 0, p.atlas.columns * p.atlas.rows - 1);
    const std::string part = r.String("part", "negative");
    if (part != "negative" && part != "positive") r.Fail("part", "expected \"negative\" or \"positive\"");
    p.positive = part == "positive";
    p.motifs = ReadMotifs(r);
    p.sheetSize = r.Vec2("sheet", p.sheetSize, kSizeRange);
    p.sheetOrigin = r.Vec2("origin", p.sheetOrigin, kOffsetRange);
    p.lift = r.Float("lift", p.lift, kOffsetRange);
    return {[p] { return MakeStencilMesh(p); }};
}

ShapeBuild Motif(ParamReader& r) {
    const std::string motif = r.String("motif", "star");
    if (!IsMotif(motif)) r.Fail("motif", "unknown motif \"" + motif + "\"");
    const glm::vec2 size = r.Vec2("size", {1.0f, 1.0f}, kSizeRange);
    const float thickness = r.Float("thickness", 0.2f, kPositiveSize);
    const float round = r.Float("round", 0.05f, kSizeRange);
    const float rotation = r.Float("rotation", 0.0f, kAngleRange);
    return {[=] { return MakeMotifSlab(motif, size, thickness, round, rotation); }};
}

// Keys are the names recipes use, and a new shape becomes available by adding a row. The table
// holds plain function pointers of one signature, which is why Sphere, Cone and the like wrap the
// functions that take a flag. Being a std::map, it lists names in sorted order.
const std::map<std::string, Parser>& Shapes() {
    static const std::map<std::string, Parser> table = {
        {"sphere", Sphere},         {"ellipsoid", EllipsoidShape}, {"capsule", Capsule},
        {"cylinder", Cylinder},     {"cone", Cone},                {"roundedBox", RoundedBox},
        {"torus", Torus},           {"lathe", Lathe},              {"tube", Tube},
        {"superellipse", Superellipse}, {"roundedSlab", RoundedSlab}, {"roundedPlane", RoundedPlane},
        {"disc", Disc},             {"grid", Grid},                {"nail", Nail},
        {"face", Face},             {"stencil", Stencil},          {"motif", Motif},
    };
    return table;
}

}  // namespace

std::vector<std::string> ShapeNames() {
    std::vector<std::string> names;
    for (const auto& [name, parser] : Shapes()) names.push_back(name);
    return names;
}

ShapeBuild ParseShape(const std::string& shape, ParamReader& params, const std::string& shapePath) {
    const auto& table = Shapes();
    auto it = table.find(shape);
    if (it == table.end()) {
        std::string known;
        for (const auto& [name, parser] : table) known += (known.empty() ? "" : ", ") + name;
        // The message uses shapePath, where the name was written, and not the path of the
        // parameters.
        throw RecipeError(params.file() + ": " + shapePath + ": unknown shape \"" + shape + "\" (known: " + known + ")");
    }
    ShapeBuild build = it->second(params);
    // Finish has to come after the parser, which is what reads the parameters this shape knows;
    // called earlier, it would see them as unread.
    params.Finish();
    return build;
}

// Both passes read the same JSON, each through a fresh reader. A bad parameter already throws in
// the first, full-detail pass. The second result is kept only if the reader reports that some
// count really went down; otherwise makeCoarse stays empty and the caller can tell that there is
// no lighter mesh to build. Only the lighter `make` is taken over, as the slots are the same in
// both.
ShapeBuild ParseShapeWithCoarse(const std::string& shape, const nlohmann::json& params, const std::string& file,
                                const std::string& paramsPath, const std::string& shapePath) {
    ParamReader fine(params, file, paramsPath);
    ShapeBuild build = ParseShape(shape, fine, shapePath);
    ParamReader coarse(params, file, paramsPath);
    coarse.SetDetail(kCoarseDetail);
    ShapeBuild lighter = ParseShape(shape, coarse, shapePath);
    if (coarse.coarsened()) build.makeCoarse = std::move(lighter.make);
    return build;
}

}  // namespace np
