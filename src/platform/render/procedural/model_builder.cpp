// Building object trees from parsed model recipes, and assembling (and caching) part meshes.
#include <functional>
#include <map>
#include <mutex>

#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural/mesh_builder.h"
#include "platform/render/procedural/model_recipe.h"
#include "platform/render/procedural/texture_generators.h"
#include "platform/render/render_environment.h"
#include "platform/render/texture.h"

namespace np {

namespace {

// One lock guards both caches below. It is not recursive, and Assemble takes it through ShapeMesh,
// so it must not be held while a part is being assembled.
std::mutex& CacheMutex() {
    static std::mutex m;
    return m;
}
// Single shapes by piece key, shared by the parts that use the same shape.
std::map<std::string, std::shared_ptr<Mesh>>& ShapeCache() {
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    return cache;
}
// Finished parts by mesh key, each with its list of material names rather than materials, so that
// every build can look up its own.
std::map<std::string, PartMesh>& PartCache() {
    static std::map<std::string, PartMesh> cache;
    return cache;
}

// The piece's shape, or its coarser form (the same shape where it has none).
std::shared_ptr<Mesh> ShapeMesh(const MeshPiece& piece, bool coarse) {
    // A piece without a coarse maker falls back to the plain key, so the same mesh is not stored
    // twice.
    coarse = coarse && piece.build.makeCoarse;
    const std::string key = coarse ? piece.key + "#coarse" : piece.key;
    {
        std::lock_guard<std::mutex> lock(CacheMutex());
        auto it = ShapeCache().find(key);
        if (it != ShapeCache().end()) return it->second;
    }
    // The shape is made with the lock released, so other threads can use the caches meanwhile. Two
    // threads may both make the same shape; the later one stays in the cache and the earlier
    // caller keeps its own copy.
    std::shared_ptr<Mesh> mesh = coarse ? piece.build.makeCoarse() : piece.build.make();
    std::lock_guard<std::mutex> lock(CacheMutex());
    ShapeCache()[key] = mesh;
    return mesh;
}

// Whether a part's mesh gets a coarser twin: some of its shapes have one, and it has no shape
// targets (blended meshes are drawn as they are).
bool HasCoarserForm(const PartRecipe& part) {
    if (!part.blendShapes.empty()) return false;
    bool any = false;
    for (const MeshPiece& piece : part.pieces) {
        // Shapes can bring targets of their own, so the recipe's list being empty is not enough.
        if (!ShapeMesh(piece, false)->blendShapes().empty()) return false;
        any = any || piece.build.makeCoarse;
    }
    return any;
}

// Joins the pieces of a part into one mesh: vertices are transformed and appended piece by piece,
// while triangles are grouped by material name, so pieces with the same material share a sub-mesh.
// The order of `out.materials` is the order of the sub-meshes.
PartMesh Assemble(const PartRecipe& part, bool coarse) {
    PartMesh out;
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<std::vector<std::uint32_t>> triangles;
    bool anyColor = false;
    // Shape targets carried over from the shapes (the face), by name in order of appearance.
    std::vector<std::string> targetNames;
    std::vector<std::vector<glm::vec3>> targetDeltas, targetNormals;

    for (const MeshPiece& piece : part.pieces) {
        const std::shared_ptr<Mesh> base = ShapeMesh(piece, coarse);
        // Index of this piece's first vertex in the joined arrays. After a piece of 24 vertices,
        // the next one's triangle 0, 1, 2 becomes 24, 25, 26.
        const auto first = static_cast<std::uint32_t>(positions.size());
        const glm::mat3 linear(piece.transform);
        // The inverse transpose keeps normals perpendicular to the surface under uneven scaling,
        // where the plain matrix would tilt them.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        const float flip = piece.mirrored ? -1.0f : 1.0f;
        // A mirror, or a transform that mirrors, turns the winding round; turn it back.
        const bool reverse = piece.mirrored != (glm::determinant(linear) < 0.0f);
        // The mirroring acts on x in the piece's own space, before its transform, so positions,
        // normals and target offsets must all pass through it in that order.
        auto mirror = [flip](glm::vec3 v) { return glm::vec3(v.x * flip, v.y, v.z); };
        const std::size_t n = base->vertices().size();
        for (std::size_t i = 0; i < n; ++i) {
            positions.push_back(glm::vec3(piece.transform * glm::vec4(mirror(base->vertices()[i]), 1.0f)));
            // Normals, texture coordinates and colours may be shorter than the vertex list; the
            // gaps are filled with up, zero and white to keep the arrays parallel.
            const glm::vec3 nv = i < base->normals().size() ? base->normals()[i] : glm::vec3(0, 1, 0);
            normals.push_back(glm::normalize(normalMatrix * mirror(nv)));
            const glm::vec2 uv = i < base->uv().size() ? base->uv()[i] : glm::vec2(0.0f);
            uvs.push_back(uv * piece.uvScale + piece.uvOffset);
            const glm::vec4 c = (i < base->colors().size() ? base->colors()[i] : glm::vec4(1.0f)) * piece.color;
            anyColor = anyColor || c != glm::vec4(1.0f);
            colors.push_back(c);
        }
        // Targets found in earlier pieces get zero offsets for this piece's vertices, so they
        // leave it still unless it has a target of the same name.
        for (std::size_t k = 0; k < targetDeltas.size(); ++k) {
            targetDeltas[k].resize(positions.size(), glm::vec3(0.0f));
            targetNormals[k].resize(positions.size(), glm::vec3(0.0f));
        }
        for (const Mesh::BlendShape& shape : base->blendShapes()) {
            std::size_t k = 0;
            while (k < targetNames.size() && targetNames[k] != shape.name) ++k;
            if (k == targetNames.size()) {
                targetNames.push_back(shape.name);
                // A target first met here starts with zeros for all vertices so far. If 10
                // vertices came before and this piece has 20, the list has 30 entries and the loop
                // below fills 10 to 29.
                targetDeltas.emplace_back(positions.size(), glm::vec3(0.0f));
                targetNormals.emplace_back(positions.size(), glm::vec3(0.0f));
            }
            for (std::size_t i = 0; i < n && i < shape.deltaVertices.size(); ++i) {
                // Offsets are directions, so they take the linear part of the transform without
                // its translation.
                targetDeltas[k][first + i] = linear * mirror(shape.deltaVertices[i]);
                if (i < shape.deltaNormals.size()) targetNormals[k][first + i] = normalMatrix * mirror(shape.deltaNormals[i]);
            }
        }
        for (int s = 0; s < base->subMeshCount(); ++s) {
            // A shape with more sub-meshes than the piece has materials repeats the last one:
            // three sub-meshes with two materials use 0, 1, 1.
            const std::size_t slot = std::min(static_cast<std::size_t>(s), piece.materials.size() - 1);
            const std::string& material = piece.materials[slot];
            std::size_t target = 0;
            while (target < out.materials.size() && out.materials[target] != material) ++target;
            // `out.materials` and `triangles` grow together, so one index serves both.
            if (target == out.materials.size()) {
                out.materials.push_back(material);
                triangles.emplace_back();
            }
            const auto& tris = base->triangles(s);
            for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
                const std::uint32_t a = first + tris[t], b = first + tris[t + 1], c = first + tris[t + 2];
                if (reverse) triangles[target].insert(triangles[target].end(), {a, c, b});
                else triangles[target].insert(triangles[target].end(), {a, b, c});
            }
        }
    }
    auto mesh = std::make_shared<Mesh>(part.name);
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetUV(std::move(uvs));
    if (anyColor) mesh->SetColors(std::move(colors));
    for (std::size_t s = 0; s < triangles.size(); ++s) mesh->SetTriangles(std::move(triangles[s]), static_cast<int>(s));
    for (std::size_t k = 0; k < targetNames.size(); ++k) {
        // Every target must cover the whole mesh, also where the last pieces had none.
        targetDeltas[k].resize(mesh->vertices().size(), glm::vec3(0.0f));
        targetNormals[k].resize(mesh->vertices().size(), glm::vec3(0.0f));
        mesh->AddBlendShape({targetNames[k], std::move(targetDeltas[k]), std::move(targetNormals[k])});
    }
    // These targets are measured from the joined mesh, so its vertices and triangles have to be
    // set before this point.
    for (const BlendShapeRecipe& target : part.blendShapes)
        mesh->AddBlendShape(MakeBlendShape(*mesh, target.name, DeformedPositions(*mesh, target.steps)));
    ApplyOccluders(*mesh, part.occluders);
    mesh->RecalculateBounds();
    // The coarse pass does not ask for a coarser form again, so this goes one level deep. Only its
    // mesh is kept; the material list comes from the full pass.
    if (!coarse && HasCoarserForm(part)) mesh->SetCoarser(Assemble(part, true).mesh);
    out.mesh = mesh;
    return out;
}

}  // namespace

// Objects built from the same mesh key share one Mesh, so a change made to it shows on all of
// them.
PartMesh ModelLibrary::AssembleMesh(const PartRecipe& part) {
    {
        std::lock_guard<std::mutex> lock(CacheMutex());
        auto it = PartCache().find(part.meshKey);
        if (it != PartCache().end()) return it->second;
    }
    // Must run unlocked, since assembling takes the same mutex for the shape cache.
    PartMesh made = Assemble(part, false);
    std::lock_guard<std::mutex> lock(CacheMutex());
    PartCache()[part.meshKey] = made;
    return made;
}

// Makes a texture the first time a material asks for it. Without a texture library, or for a name
// that has no recipe, it does nothing.
void ModelLibrary::EnsureTexture(const std::string& name) const {
    if (!textures_ || textures_->Contains(name)) return;
    auto it = lazyTextures_.find(name);
    if (it == lazyTextures_.end()) return;
    const std::shared_ptr<const Texture> made = GenerateTextureCached(name, it->second.params, it->second.file, it->second.path);
    // The generated texture is shared through a cache, so this library gets a copy that can be
    // drawn into without changing the others.
    textures_->Add(std::make_shared<Texture>(*made));
}

std::shared_ptr<Material> ModelLibrary::MakeMaterial(const MaterialRecipe& r) const {
    auto m = std::make_shared<Material>(r.name);
    m->color = r.color;
    if (!r.texture.empty() && textures_) {
        // Has to come before Find, or a texture that has not been made yet would be missing from
        // the library.
        EnsureTexture(r.texture);
        m->mainTexture = textures_->Find(r.texture);
    }
    m->gloss = r.gloss;
    m->paintGloss = r.paintGloss;
    m->wrap = r.wrap;
    m->rim = r.rim;
    m->emission = r.emission;
    m->alphaBlend = r.alphaBlend;
    m->doubleSided = r.doubleSided;
    return m;
}

// Fills `root` with the components and children of the named recipe. An unknown name is logged and
// leaves `root` untouched.
bool ModelLibrary::Build(const std::string& name, GameObject& root) const {
    const ModelRecipe* model = Find(name);
    if (!model) {
        Log::Error("no model recipe named \"" + name + "\"");
        return false;
    }
    // Lives for one call: parts of this model that name the same material share it, while another
    // build of the same model gets its own.
    std::map<std::string, std::shared_ptr<Material>> materials;
    auto materialFor = [&](const std::string& materialName) {
        auto it = materials.find(materialName);
        if (it != materials.end()) return it->second;
        const MaterialRecipe* recipe = nullptr;
        // The model's own material hides a library one of the same name. If neither exists, a
        // plain material with that name is used.
        if (auto m = model->materials.find(materialName); m != model->materials.end()) recipe = &m->second;
        else if (auto g = materials_.find(materialName); g != materials_.end()) recipe = &g->second;
        auto made = recipe ? MakeMaterial(*recipe) : std::make_shared<Material>(materialName);
        materials[materialName] = made;
        return made;
    };
    // Held in a std::function so that the lambda can call itself for the children.
    std::function<void(const PartRecipe&, GameObject&, bool)> build = [&](const PartRecipe& part, GameObject& object,
                                                                          bool isRoot) {
        Transform& t = object.transform();
        // The root keeps the position and rotation its caller gave it; only children are placed by
        // the recipe.
        if (!isRoot) {
            t.SetLocalPosition(part.position);
            t.SetLocalRotation(part.rotation);
        }
        // The root's recipe scale multiplies what the caller set, so 2 with a recipe scale of 1.5
        // gives 3. A child's scale is set outright.
        if (part.scale != glm::vec3(1.0f) || !isRoot) t.SetLocalScale(isRoot ? t.localScale() * part.scale : part.scale);
        if (!part.tag.empty()) object.SetTag(part.tag);
        // A negative layer means the recipe gave none, and the object keeps its own.
        if (part.layer >= 0) object.SetLayer(part.layer);
        if (!part.pieces.empty()) {
            const PartMesh pm = AssembleMesh(part);
            object.AddComponent<MeshFilter>(pm.mesh);
            auto* renderer = object.AddComponent<MeshRenderer>();
            std::vector<std::shared_ptr<Material>> list;
            // The list follows the sub-mesh order that Assemble recorded, so entry s is the
            // material of sub-mesh s.
            for (const std::string& m : pm.materials) list.push_back(materialFor(m));
            renderer->SetSharedMaterials(std::move(list));
            renderer->castShadows = part.castShadows;
            renderer->receiveShadows = part.receiveShadows;
        }
        if (part.light) {
            auto* light = object.AddComponent<Light>();
            light->type = part.light->directional ? Light::Type::Directional : Light::Type::Point;
            light->color = part.light->color;
            light->intensity = part.light->intensity;
            light->range = part.light->range;
            light->castsShadows = part.light->shadows;
            light->shadowStrength = part.light->shadowStrength;
            light->shadowSoftness = part.light->shadowSoftness;
            light->SetEnabled(part.light->enabled);
        }
        if (part.camera) {
            auto* camera = object.AddComponent<Camera>();
            camera->orthographic = part.camera->orthographic;
            camera->orthographicSize = part.camera->size;
            camera->fieldOfView = part.camera->fieldOfView;
            camera->nearClipPlane = part.camera->nearPlane;
            camera->farClipPlane = part.camera->farPlane;
            camera->depth = part.camera->depth;
            camera->viewportRect = part.camera->viewport;
            camera->backgroundColor = part.camera->background;
            camera->clearColor = part.camera->clear;
            camera->SetEnabled(part.camera->enabled);
        }
        if (part.environment) {
            auto* env = object.AddComponent<RenderEnvironment>();
            env->skyColor = part.environment->sky;
            env->groundColor = part.environment->ground;
            env->ambientIntensity = part.environment->ambient;
            env->rimColor = part.environment->rim;
        }
        for (const PartRecipe& child : part.children) {
            GameObject& c = object.engine().CreateObject(child.name, &object.scene());
            // The child is attached before it is built, so its local placement is set relative to
            // this object.
            c.transform().SetParent(&object.transform(), false);
            build(child, c, false);
            // Switched off only after its whole subtree exists; the root is treated the same way
            // below.
            if (!child.active) c.SetActive(false);
        }
    };
    build(model->root, root, true);
    if (!model->root.active) root.SetActive(false);
    return true;
}

}  // namespace np
