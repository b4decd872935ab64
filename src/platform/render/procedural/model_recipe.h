#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/math/color.h"
#include "platform/render/procedural/deformers.h"
#include "platform/render/procedural/shape_catalog.h"

namespace np {

class GameObject;
class Material;
class Mesh;
class TextureLibrary;

// Model recipes: the authored description of every procedural object of the game (the parlour,
// customers, hands and nail sets, tools, stencils, decorations). A recipe is a tree of parts,
// each an object with a transform, optional meshes built from parametric shapes, materials,
// shape targets, lights and cameras. The format is documented in content/models/README.md.

struct MaterialRecipe {
    std::string name;
    Color color = Color::White();
    std::string texture;  // a texture of the library, or none
    float gloss = 0.3f;
    float paintGloss = 0.9f;
    float wrap = 0.0f;
    float rim = 0.35f;
    Color emission = Color::Black();
    bool alphaBlend = false;
    bool doubleSided = false;
};

// One shape of a part's mesh, placed within the part.
struct MeshPiece {
    std::string key;  // the shape and its parameters: pieces with the same key share geometry
    ShapeBuild build;
    glm::mat4 transform{1.0f};
    bool mirrored = false;               // geometry mirrored across x = 0 before the transform
    std::vector<std::string> materials;  // per slot of the shape
    glm::vec4 color{1.0f};               // vertex colour
    glm::vec2 uvScale{1.0f}, uvOffset{0.0f};
};

struct BlendShapeRecipe {
    std::string name;
    std::vector<Deformer> steps;
};

struct LightRecipe {
    bool directional = false;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;
    bool shadows = false;
    float shadowStrength = 0.75f;
    float shadowSoftness = 1.5f;
    bool enabled = true;
};

struct CameraRecipe {
    bool orthographic = true;
    float size = 5.0f;
    float fieldOfView = 60.0f;
    float nearPlane = 0.3f, farPlane = 1000.0f;
    float depth = 0.0f;
    glm::vec4 viewport{0, 0, 1, 1};
    Color background{0.96f, 0.88f, 0.86f, 1.0f};
    bool clear = true;
    bool enabled = true;
};

struct EnvironmentRecipe {
    Color sky{0.62f, 0.60f, 0.66f, 1.0f};
    Color ground{0.44f, 0.36f, 0.32f, 1.0f};
    float ambient = 1.0f;
    Color rim{1.0f, 0.93f, 0.86f, 1.0f};
};

struct PartRecipe {
    std::string name;
    std::string file, path;  // where it was written, for messages
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    bool active = true;
    std::string tag;  // empty: leave as created
    int layer = -1;   // -1: leave as created
    bool castShadows = true, receiveShadows = true;
    std::vector<MeshPiece> pieces;
    std::vector<BlendShapeRecipe> blendShapes;
    std::vector<Occluder> occluders;
    std::optional<LightRecipe> light;
    std::optional<CameraRecipe> camera;
    std::optional<EnvironmentRecipe> environment;
    std::vector<PartRecipe> children;
    std::string meshKey;  // everything that shapes the assembled mesh
};

struct ModelRecipe {
    std::string name;
    std::string file, path;
    PartRecipe root;
    std::map<std::string, MaterialRecipe> materials;  // its own and inherited ones
};

// A texture entry of a recipe file, generated when a material first needs it (entries marked
// "preload" are generated when the recipes load, for code that looks textures up by name).
struct TextureRecipe {
    std::string file, path;
    nlohmann::json params;
};

// The assembled mesh of a part and the material of each of its sub-meshes.
struct PartMesh {
    std::shared_ptr<Mesh> mesh;
    std::vector<std::string> materials;
};

// Every model recipe of a content folder, checked when loaded.
class ModelLibrary {
public:
    // Reads every .json file of `contentDir`/models and `contentDir`/scenes (the latter may be
    // missing), generates their textures into `textures`, and checks every model. On the first
    // problem returns false with one line in *error naming the file (as "<folder>/models/x.json"),
    // the JSON path and the problem; the library is left empty then.
    bool Load(const std::string& contentDir, TextureLibrary& textures, std::string* error);
    // The same for files in memory, (label, JSON text) pairs, read afresh every time: unlike
    // Load() nothing is kept for the next call with the same texts.
    bool LoadDocuments(const std::vector<std::pair<std::string, std::string>>& files, TextureLibrary& textures,
                       std::string* error);

    const ModelRecipe* Find(const std::string& name) const;
    bool Contains(const std::string& name) const { return Find(name) != nullptr; }
    std::vector<std::string> Names() const;
    const std::map<std::string, MaterialRecipe>& materials() const { return materials_; }
    const std::map<std::string, std::vector<Color>>& palettes() const { return palettes_; }

    // Builds the model's parts as children of `root`; the root takes the model's own meshes
    // and components and keeps its name and pose. Materials are new for every build and
    // shared by the parts of that build that name the same material. False (and a log line)
    // for an unknown model.
    bool Build(const std::string& model, GameObject& root) const;

    // The mesh of a part, assembled once per distinct recipe for the whole process: the
    // template meshes are shared; objects that edit theirs take a copy (MeshFilter::mesh()).
    static PartMesh AssembleMesh(const PartRecipe& part);

private:
    void Clear();
    // Parses the files, or takes what an earlier load with the same `cacheKey` parsed; an empty
    // key always parses and keeps nothing.
    bool LoadFiles(const std::vector<std::pair<std::string, std::string>>& files, const std::string& cacheKey,
                   TextureLibrary& textures, std::string* error);
    std::shared_ptr<Material> MakeMaterial(const MaterialRecipe& recipe) const;
    // Generates a not-yet-needed texture into the library the first time a material uses it.
    void EnsureTexture(const std::string& name) const;

    std::map<std::string, ModelRecipe> models_;
    std::map<std::string, MaterialRecipe> materials_;
    std::map<std::string, std::vector<Color>> palettes_;
    std::map<std::string, TextureRecipe> lazyTextures_;
    TextureLibrary* textures_ = nullptr;
};

}  // namespace np
