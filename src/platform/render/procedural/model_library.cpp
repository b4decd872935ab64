// Loading model recipes: files, textures, materials, palettes, pose lists and models, with
// "extends" resolved and every model parsed (and so checked) up front.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <set>

#include "platform/render/procedural/model_recipe.h"
#include "platform/render/procedural/recipe_parser.h"
#include "platform/render/procedural/texture_generators.h"
#include "platform/render/texture.h"

namespace np {

namespace {

// One named entry as written, with its file label and JSON path for messages. It stays raw until
// all files are read, because it may refer to entries of a later file.
struct Source {
    std::string file, path;
    nlohmann::json value;
};

// Reads the whole file as bytes, without newline conversion. Failures are reported against "$",
// the root of the document, since there is no closer path yet.
std::string ReadText(const std::string& fullPath, const std::string& label) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) throw RecipeError(label + ": $: cannot open the file");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw RecipeError(label + ": $: cannot read the file");
    return text;
}

// Marks every part (and material) of a model with where it was written, so messages about
// inherited parts name the file and path of their author.
void Annotate(nlohmann::json& part, const std::string& file, const std::string& path) {
    // Anything but an object is left unmarked; readers of the marks then fall back to the place
    // they know.
    if (!part.is_object()) return;
    // The marks are ordinary members of the JSON, so they travel along when Effective() copies a
    // part into a derived model.
    part["_file"] = file;
    part["_path"] = path;
    if (auto it = part.find("children"); it != part.end() && it->is_array())
        for (std::size_t i = 0; i < it->size(); ++i) Annotate((*it)[i], file, JsonPathIndex(JsonPathKey(path, "children"), i));
    if (auto it = part.find("replace"); it != part.end() && it->is_object())
        for (auto& [k, v] : it->items()) Annotate(v, file, JsonPathKey(JsonPathKey(path, "replace"), k));
    // Each target path holds a list of parts, so the mark needs both the target's key and the
    // index in its list.
    if (auto it = part.find("attach"); it != part.end() && it->is_object())
        for (auto& [k, v] : it->items())
            if (v.is_array())
                for (std::size_t i = 0; i < v.size(); ++i)
                    Annotate(v[i], file, JsonPathIndex(JsonPathKey(JsonPathKey(path, "attach"), k), i));
    if (auto it = part.find("materials"); it != part.end() && it->is_object())
        for (auto& [k, v] : it->items())
            if (v.is_object()) {
                v["_file"] = file;
                v["_path"] = JsonPathKey(JsonPathKey(path, "materials"), k);
            }
}

// File and path fall back separately, each when its own mark is absent.
std::string Where(const nlohmann::json& v, const std::string& fallbackFile, const std::string& fallbackPath) {
    const std::string file = v.is_object() && v.contains("_file") ? v["_file"].get<std::string>() : fallbackFile;
    const std::string path = v.is_object() && v.contains("_path") ? v["_path"].get<std::string>() : fallbackPath;
    return file + ": " + path;
}

// The game's own pictures are about 1.5 million pixels; a few lines of recipe could otherwise
// ask for gigabytes of them.
constexpr long long kMaxTexturePixels = 32'000'000;

// The pixels a texture entry asks for; a size that is no size is reported by its generator.
long long TexturePixels(const nlohmann::json& texture) {
    const auto dimension = [&](const char* key, long long fallback) {
        auto it = texture.find(key);
        if (it == texture.end() || !it->is_number_integer()) return fallback;
        // The clamp keeps a negative size from lowering the running total and bounds one texture
        // to 2048 x 2048 = 4,194,304 pixels, so the product cannot overflow.
        return std::clamp<long long>(it->get<long long>(), 0, 2048);
    };
    const long long width = dimension("size", 256);
    // Without a height the picture is square: size 512 alone counts 262,144 pixels, size 512 with
    // height 128 counts 65,536, and no size at all 256 x 256.
    return width * dimension("height", width);
}

// Whether `part` is a part called `name`; a name that is not a text is reported when the part
// itself is read.
bool IsPartNamed(const nlohmann::json& part, const std::string& name) {
    if (!part.is_object()) return false;
    auto it = part.find("name");
    return it != part.end() && it->is_string() && it->get_ref<const std::string&>() == name;
}

// The part at "A/B/C" below `root` (by name among children).
nlohmann::json* FindPart(nlohmann::json& root, const std::string& path, std::string* missing) {
    // Descends one name per round; an empty path gives `root` itself. The result points into the
    // tree, so it must be used before the lists around it change. `missing` is written only when a
    // name is not found, and then holds the first one that failed.
    nlohmann::json* at = &root;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string name = path.substr(start, end - start);
        nlohmann::json* next = nullptr;
        if (auto it = at->find("children"); it != at->end() && it->is_array())
            for (auto& child : *it)
                if (IsPartNamed(child, name)) next = &child;
        if (!next) {
            *missing = name;
            return nullptr;
        }
        at = next;
        start = end + 1;
    }
    return at;
}

}  // namespace

// Loads in two phases: ReadFile() once for every file, which only collects entries by kind and
// name, then Finish() once, which resolves and parses them. This way entries can refer to each
// other whatever file or order they are written in. Problems in the recipes leave as RecipeError.
class ModelLoader {
public:
    // Only a reference is kept, so the texture library has to outlive the loader.
    explicit ModelLoader(TextureLibrary& textures) : textures_(textures) {}

    void ReadFile(const std::string& text, const std::string& label) {
        nlohmann::json root = ParseJsonText(text, label);
        ParamReader top(root, label, "$");
        for (const char* key : {"textures", "materials", "palettes", "poses", "models"}) {
            auto section = top.Raw(key);
            // Every section is optional; a file may hold just one kind of entry.
            if (!section) continue;
            if (!section->is_object()) top.Fail(key, "expected {name: ...}");
            for (auto& [name, value] : section->items()) {
                const std::string path = JsonPathKey(JsonPathKey("$", key), name);
                // The value is copied because `root` ends with this call while the entry is needed
                // until Finish().
                Source src{label, path, value};
                auto& table = Table(key);
                // Names are unique per kind across all files, so the result does not hang on which
                // file is read first. A texture and a material may share a name, as each kind has
                // its own table.
                if (auto it = table.find(name); it != table.end())
                    throw RecipeError(label + ": " + path + ": \"" + name + "\" is also defined in " + it->second.file);
                table.emplace(name, std::move(src));
            }
        }
        top.Finish();
    }

    // Works in order of dependence: textures first, because materials are parsed against the known
    // texture names, then palettes, materials and poses, which the models are given through their
    // context. Results go straight into the caller's containers; pose lists stay in the loader.
    void Finish(std::map<std::string, ModelRecipe>& models, std::map<std::string, MaterialRecipe>& materials,
                std::map<std::string, std::vector<Color>>& palettes,
                std::vector<std::shared_ptr<const Texture>>& generated, std::map<std::string, TextureRecipe>& lazy) {
        // Textures already in the library count as known too, so recipes can refer to pictures
        // that no recipe defines.
        for (const std::string& name : textures_.Names()) knownTextures_.insert(name);
        // Pictures that code looks up by name are made now, side by side on worker threads (the
        // generators share nothing); the rest are checked with a tiny version and made when a
        // material first needs them.
        std::vector<std::pair<std::string, std::future<std::shared_ptr<const Texture>>>> preloads;
        // The budget is summed in a pass of its own, before any generator runs, so a set that is
        // too large fails without first using the memory. Seven textures of 2048 x 2048 fit (about
        // 29.4 million pixels), an eighth does not (about 33.6 million). Pictures made later on
        // demand count as well.
        long long pixels = 0;
        for (const auto& [name, src] : textures_src_) {
            // The next loop edits copies of these values as objects, so other kinds have to be
            // turned down here.
            if (!src.value.is_object()) throw RecipeError(src.file + ": " + src.path + ": expected a texture (an object)");
            pixels += TexturePixels(src.value);
            if (pixels > kMaxTexturePixels)
                throw RecipeError(src.file + ": " + src.path + ": the textures of the recipes would take more than " +
                                  std::to_string(kMaxTexturePixels / 1000000) + " million pixels");
        }
        for (auto& [name, src] : textures_src_) {
            knownTextures_.insert(name);
            nlohmann::json params = src.value;
            bool preload = false;
            if (auto it = params.find("preload"); it != params.end()) {
                if (!it->is_boolean()) throw RecipeError(src.file + ": " + JsonPathKey(src.path, "preload") + ": expected true or false");
                preload = it->get<bool>();
                // The flag only steers this loop; the generator and the stored recipe get the
                // parameters without it.
                params.erase(it);
            }
            if (preload) {
                // The task captures copies, since `params` ends with this round of the loop. If a
                // later entry throws, destroying the futures waits for the tasks already started.
                preloads.emplace_back(name, std::async(std::launch::async, [name = name, params, file = src.file, path = src.path] {
                                          return GenerateTextureCached(name, params, file, path);
                                      }));
            } else {
                // At 4 x 4 pixels the generator goes through the parameters at little cost, so a
                // mistake shows up while loading and not when the picture is first wanted.
                nlohmann::json probe = params;
                probe["size"] = 4;
                probe["height"] = 4;
                GenerateTextureCached(name, probe, src.file, src.path);
                // Keeps the parameters with their real size; only the probe was shrunk.
                lazy[name] = TextureRecipe{src.file, src.path, params};
            }
        }
        for (auto& [name, future] : preloads) {
            const std::shared_ptr<const Texture> made = future.get();  // rethrows a generator's complaint
            // Every library gets its own copy: painting tools may draw into a texture.
            textures_.Add(std::make_shared<Texture>(*made));
            // The untouched original is kept for the load cache, from which later loads take their
            // copies.
            generated.push_back(made);
        }
        for (auto& [name, src] : palettes_src_) {
            const JsonNode list(src.value, src.file, src.path);
            // An empty list is refused as well, so every palette has at least one colour.
            if (!src.value.is_array() || src.value.empty()) list.FailType("a list of colours");
            std::vector<Color> colors;
            for (const JsonNode& item : list.Items()) colors.push_back(item.ColorValue());
            palettes[name] = colors;
        }
        // Set before the recipes' own materials, so the name exists in any case and a recipe
        // called "Default" overwrites it.
        materials["Default"] = MaterialRecipe{"Default"};
        for (auto& [name, src] : materials_src_) {
            ParamReader r(src.value, src.file, src.path);
            materials[name] = ParseMaterial(name, r, &knownTextures_);
        }
        for (auto& [name, src] : poses_src_) {
            if (!src.value.is_array() || src.value.empty()) throw RecipeError(src.file + ": " + src.path + ": expected a list of poses");
            auto& list = poses_[name];
            for (std::size_t i = 0; i < src.value.size(); ++i) {
                ParamReader r(src.value[i], src.file, JsonPathIndex(src.path, i));
                list.push_back(ParsePose(r));
            }
        }
        // All models are marked before any is resolved. The table goes by name, so a model "Ant"
        // that extends "Zebra" is resolved first and would otherwise copy parts without marks.
        for (auto& [name, src] : models_src_) Annotate(src.value, src.file, src.path);
        for (auto& [name, src] : models_src_) {
            std::set<std::string> visiting;
            // The merged JSON is a copy; the table keeps every model as written, so each one
            // resolves its chain from the same sources.
            const nlohmann::json effective = Effective(name, visiting);
            ModelRecipe model;
            model.name = name;
            model.file = src.file;
            model.path = src.path;
            // Variables are collected after merging and before anything is parsed, so a derived
            // model can change an inherited material just by setting a variable.
            RecipeVars vars;
            if (auto it = effective.find("vars"); it != effective.end()) {
                if (!it->is_object()) throw RecipeError(src.file + ": " + JsonPathKey(src.path, "vars") + ": expected {name: value}");
                for (const auto& [k, v] : it->items()) vars.Set(k, v);
            }
            if (auto it = effective.find("materials"); it != effective.end()) {
                if (!it->is_object()) throw RecipeError(src.file + ": " + JsonPathKey(src.path, "materials") + ": expected {name: material}");
                for (const auto& [k, v] : it->items()) {
                    // An inherited material carries the marks of the model that wrote it; this
                    // model's own place is used when there are none.
                    const std::string file = v.is_object() && v.contains("_file") ? v["_file"].get<std::string>() : src.file;
                    const std::string path = v.is_object() && v.contains("_path") ? v["_path"].get<std::string>()
                                                                                   : JsonPathKey(JsonPathKey(src.path, "materials"), k);
                    // Variables are filled in first, so ParseMaterial sees the resulting values.
                    const nlohmann::json resolved = SubstituteVars(v, vars, file, path);
                    ParamReader r(resolved, file, path);
                    model.materials[k] = ParseMaterial(k, r, &knownTextures_);
                }
            }
            nlohmann::json body = effective;
            // The materials are already parsed and reach the parts through the context.
            body.erase("materials");
            // The context holds pointers to this function's tables and to the local `model`, so it
            // is good for this round only; `model` is moved away after its root has been parsed.
            RecipeContext ctx;
            ctx.globalMaterials = &materials;
            ctx.modelMaterials = &model.materials;
            ctx.palettes = &palettes;
            ctx.poses = &poses_;
            ctx.textures = &knownTextures_;
            model.root = ParseModelRoot(body, src.file, src.path, ctx, vars);
            models[name] = std::move(model);
        }
    }

private:
    // Expects one of the five section names from ReadFile(). Whatever is not matched falls through
    // to the models, so a new section needs its own line here.
    std::map<std::string, Source>& Table(const std::string& key) {
        if (key == "textures") return textures_src_;
        if (key == "materials") return materials_src_;
        if (key == "palettes") return palettes_src_;
        if (key == "poses") return poses_src_;
        return models_src_;
    }

    // Gives the JSON of a model with its whole "extends" chain applied. The base is resolved first
    // by recursion, then this model's changes go on top: variables and materials, "remove",
    // "replace", "attach", and last its remaining members. `visiting` carries the names met along
    // the chain.
    nlohmann::json Effective(const std::string& name, std::set<std::string>& visiting) {
        const Source& src = models_src_.at(name);
        if (!src.value.is_object()) throw RecipeError(src.file + ": " + src.path + ": expected a model (an object)");
        // Inserting a name twice means the chain has come back to it: with A extending B and B
        // extending A, the third call finds A already there. Without this the recursion would not
        // end.
        if (!visiting.insert(name).second) throw RecipeError(src.file + ": " + src.path + ": \"extends\" goes round in a circle");
        auto ext = src.value.find("extends");
        if (ext == src.value.end()) return src.value;
        if (!ext->is_string()) throw RecipeError(src.file + ": " + JsonPathKey(src.path, "extends") + ": expected a model name");
        const std::string parentName = ext->get<std::string>();
        // Checked first so that the lookup by at() in the recursive call finds the name, and the
        // message can point to the "extends" member.
        if (!models_src_.count(parentName))
            throw RecipeError(src.file + ": " + JsonPathKey(src.path, "extends") + ": unknown model \"" + parentName + "\"");
        // The base arrives with its own removals, replacements and additions done, so the paths
        // below refer to its finished tree.
        nlohmann::json result = Effective(parentName, visiting);
        const Source& base = models_src_.at(parentName);
        // What this model adds to must be of the kind it adds to in the base as well.
        const auto expectInBase = [&](nlohmann::json& member, const std::string& where, bool list) -> nlohmann::json& {
            // Null passes because operator[] creates a missing member as null, and the JSON
            // library turns null into an object or a list on the first write.
            if (!member.is_null() && (list ? !member.is_array() : !member.is_object()))
                throw RecipeError(where + (list ? ": expected a list of parts" : ": expected an object") + " (\"" + name +
                                  "\" adds to it)");
            return member;
        };
        const nlohmann::json& own = src.value;
        for (const char* merged : {"vars", "materials"}) {
            if (auto it = own.find(merged); it != own.end()) {
                expectInBase(result[merged], base.file + ": " + JsonPathKey(base.path, merged), false);
                if (!it->is_object()) throw RecipeError(src.file + ": " + JsonPathKey(src.path, merged) + ": expected an object");
                // Merged by name only: a material given here takes the place of the base's
                // material of that name as a whole, not field by field.
                for (const auto& [k, v] : it->items()) result[merged][k] = v;
            }
        }
        // Removal comes before replacing and attaching. A model can thus remove "Lamp" and attach
        // a new "Lamp", but cannot replace a part it has just removed.
        if (auto it = own.find("remove"); it != own.end()) {
            if (!it->is_array()) throw RecipeError(src.file + ": " + JsonPathKey(src.path, "remove") + ": expected a list of part paths");
            for (std::size_t i = 0; i < it->size(); ++i) {
                const std::string where = src.file + ": " + JsonPathIndex(JsonPathKey(src.path, "remove"), i);
                if (!(*it)[i].is_string()) throw RecipeError(where + ": expected a part path");
                const std::string path = (*it)[i].get<std::string>();
                const auto slash = path.rfind('/');
                std::string missing;
                // "Body/Arm/Hand" splits into the parent "Body/Arm" and the leaf "Hand"; a path
                // without a slash names a direct child of the model.
                nlohmann::json* parent = slash == std::string::npos ? &result : FindPart(result, path.substr(0, slash), &missing);
                const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
                bool removed = false;
                // Asking contains() first keeps operator[] from adding an empty member to a part
                // that has no children.
                if (parent && parent->contains("children") && (*parent)["children"].is_array()) {
                    auto& kids = (*parent)["children"];
                    for (std::size_t k = 0; k < kids.size(); ++k)
                        if (IsPartNamed(kids[k], leaf)) {
                            kids.erase(k);
                            removed = true;
                            // Erasing shifts the children behind it, so the loop ends here.
                            break;
                        }
                }
                // One message covers a missing parent, a parent without children and a missing
                // leaf. A removal that matches nothing is an error, so a renamed part in the base
                // does not go unnoticed.
                if (!removed) throw RecipeError(where + ": no part \"" + path + "\" in \"" + parentName + "\"");
            }
        }
        if (auto it = own.find("replace"); it != own.end()) {
            if (!it->is_object()) throw RecipeError(src.file + ": " + JsonPathKey(src.path, "replace") + ": expected {part path: part}");
            for (const auto& [path, part] : it->items()) {
                std::string missing;
                nlohmann::json* target = FindPart(result, path, &missing);
                if (!target)
                    throw RecipeError(Where(part, src.file, src.path) + ": no part \"" + missing + "\" on the way to \"" + path +
                                      "\" in \"" + parentName + "\"");
                if (!part.is_object())
                    throw RecipeError(src.file + ": " + JsonPathKey(JsonPathKey(src.path, "replace"), path) +
                                      ": expected a part (an object)");
                // The new part takes over completely; children of the old one are lost unless the
                // replacement lists them.
                nlohmann::json replacement = part;
                // A replacement without a name inherits the old one, so "attach" below and models
                // derived from this one still find the part by its path.
                if (!replacement.contains("name") && target->contains("name")) replacement["name"] = (*target)["name"];
                *target = replacement;
            }
        }
        if (auto it = own.find("attach"); it != own.end()) {
            if (!it->is_object()) throw RecipeError(src.file + ": " + JsonPathKey(src.path, "attach") + ": expected {part path: [parts]}");
            for (const auto& [path, parts] : it->items()) {
                std::string missing;
                // An empty path attaches to the model's root.
                nlohmann::json* target = path.empty() ? &result : FindPart(result, path, &missing);
                const std::string where = src.file + ": " + JsonPathKey(JsonPathKey(src.path, "attach"), path);
                if (!target) throw RecipeError(where + ": no part \"" + missing + "\" in \"" + parentName + "\"");
                if (!parts.is_array()) throw RecipeError(where + ": expected a list of parts");
                // A target without children gets the member here, and the first push_back makes it
                // a list.
                auto& children = expectInBase((*target)["children"], Where(*target, base.file, base.path) + ".children", true);
                for (const auto& p : parts) children.push_back(p);
            }
        }
        // What is left overrides the base's value whole, except children, which are appended.
        // Since this comes last, a model's "remove" and "replace" work on the base's parts and not
        // on the children it adds itself. The "_file" and "_path" marks are overridden too, so the
        // root points to the derived model.
        for (const auto& [k, v] : own.items()) {
            if (k == "extends" || k == "vars" || k == "materials" || k == "remove" || k == "replace" || k == "attach") continue;
            if (k == "children") {
                auto& children = expectInBase(result["children"], base.file + ": " + JsonPathKey(base.path, "children"), true);
                for (const auto& child : v) children.push_back(child);
                continue;
            }
            result[k] = v;
        }
        result.erase("extends");
        visiting.erase(name);
        return result;
    }

    TextureLibrary& textures_;
    // Ordered by name, so Finish() goes through entries in the same order however they are spread
    // over the files.
    std::map<std::string, Source> textures_src_, materials_src_, palettes_src_, poses_src_, models_src_;
    std::map<std::string, std::vector<PoseRecipe>> poses_;
    // Names from the texture library and from the recipes together, whether the picture is made
    // yet or not.
    std::set<std::string> knownTextures_;
};

namespace {
// A whole content folder's recipes, parsed, for the life of the process: tests and reloads load
// the same files many times, and parsing every model is not free.
struct LoadedRecipes {
    std::map<std::string, ModelRecipe> models;
    std::map<std::string, MaterialRecipe> materials;
    std::map<std::string, std::vector<Color>> palettes;
    // Originals of the preloaded pictures; each library gets copies, so drawing into one leaves
    // these as they were.
    std::vector<std::shared_ptr<const Texture>> textures;
    std::map<std::string, TextureRecipe> lazyTextures;
};
// A static inside a function is created on first use, and C++ makes that creation thread-safe.
std::mutex& LoadCacheMutex() {
    static std::mutex m;
    return m;
}
// Hold LoadCacheMutex() while using the map. Entries are shared pointers to const data, so one
// taken out under the lock can be read after it is released.
std::map<std::string, std::shared_ptr<const LoadedRecipes>>& LoadCache() {
    static std::map<std::string, std::shared_ptr<const LoadedRecipes>> cache;
    return cache;
}
}  // namespace

// Gathers the JSON files of "models" and "scenes" with their labels, builds a cache key from their
// contents and leaves the parsing to LoadFiles(). On a recipe error the library ends up empty, the
// message goes to `error` if given, and the result is false.
bool ModelLibrary::Load(const std::string& contentDir, TextureLibrary& textures, std::string* error) {
    namespace fs = std::filesystem;
    const fs::path dir(contentDir);
    std::string folder = dir.filename().string();
    // A path with a trailing slash has an empty last element: for "game/content/" the name
    // "content" comes from the parent path.
    if (folder.empty()) folder = dir.parent_path().filename().string();
    std::vector<std::pair<std::string, std::string>> files;  // label, text
    std::string key;
    try {
        std::error_code ec;
        if (!fs::is_directory(dir / "models", ec)) throw RecipeError(folder + "/models: folder not found");
        for (const char* sub : {"models", "scenes"}) {
            // Only "models" is required; a missing "scenes" folder is skipped.
            if (!fs::is_directory(dir / sub, ec)) continue;
            std::vector<fs::path> paths;
            for (const auto& entry : fs::directory_iterator(dir / sub))
                if (entry.is_regular_file() && entry.path().extension() == ".json") paths.push_back(entry.path());
            // Directory iteration has no fixed order. Sorting gives equal folders equal keys and
            // makes the same mistake be reported first on each run.
            std::sort(paths.begin(), paths.end());
            for (const auto& f : paths) {
                const std::string label = folder + "/" + sub + "/" + f.filename().string();
                files.emplace_back(label, ReadText(f.string(), label));
                // The key holds the full texts, so an edited file leads to a fresh parse. The size
                // in front of each text fixes where it ends, so different sets of files cannot run
                // together into the same key.
                key += label + '\n' + std::to_string(files.back().second.size()) + '\n' + files.back().second;
            }
        }
    } catch (const RecipeError& e) {
        Clear();
        if (error) *error = e.what();
        return false;
    }
    return LoadFiles(files, key, textures, error);
}

// Empties the recipe tables only; pictures already added to the texture library stay there.
// Pointers handed out by Find() are no longer valid afterwards.
void ModelLibrary::Clear() {
    models_.clear();
    materials_.clear();
    palettes_.clear();
    lazyTextures_.clear();
}

// Common path of both ways to load: take the parsed recipes from the cache or parse them now, then
// copy them into this library. An empty `cacheKey` bypasses the cache for reading and for storing.
bool ModelLibrary::LoadFiles(const std::vector<std::pair<std::string, std::string>>& files, const std::string& cacheKey,
                             TextureLibrary& textures, std::string* error) {
    Clear();
    textures_ = &textures;
    try {
        std::shared_ptr<const LoadedRecipes> loaded;
        if (!cacheKey.empty()) {
            // The lock covers just the lookup, so parsing does not hold up other threads. Two
            // threads that miss at the same time both parse, and the later one stores over the
            // earlier result.
            std::lock_guard<std::mutex> lock(LoadCacheMutex());
            auto it = LoadCache().find(cacheKey);
            if (it != LoadCache().end()) loaded = it->second;
        }
        if (loaded) {
            // On a hit no generator runs, but this texture library still needs its own copies of
            // the preloaded pictures.
            for (const auto& t : loaded->textures) textures.Add(std::make_shared<Texture>(*t));
        } else {
            auto fresh = std::make_shared<LoadedRecipes>();
            ModelLoader loader(textures);
            for (const auto& [label, text] : files) loader.ReadFile(text, label);
            loader.Finish(fresh->models, fresh->materials, fresh->palettes, fresh->textures, fresh->lazyTextures);
            // Reached only when parsing went through, so a recipe error leaves no half-filled
            // entry behind.
            if (!cacheKey.empty()) {
                std::lock_guard<std::mutex> lock(LoadCacheMutex());
                LoadCache()[cacheKey] = fresh;
            }
            loaded = fresh;
        }
        // These are copies, so clearing or reloading this library does not disturb the cached
        // recipes.
        models_ = loaded->models;
        materials_ = loaded->materials;
        palettes_ = loaded->palettes;
        lazyTextures_ = loaded->lazyTextures;
    } catch (const RecipeError& e) {
        Clear();
        if (error) *error = e.what();
        return false;
    }
    return true;
}

bool ModelLibrary::LoadDocuments(const std::vector<std::pair<std::string, std::string>>& files, TextureLibrary& textures,
                                 std::string* error) {
    // The empty key means these documents are parsed anew on every call.
    return LoadFiles(files, std::string(), textures, error);
}

// Null for an unknown name. The pointer leads into this library's table, so it lasts only until
// the next load or Clear().
const ModelRecipe* ModelLibrary::Find(const std::string& name) const {
    auto it = models_.find(name);
    return it == models_.end() ? nullptr : &it->second;
}

std::vector<std::string> ModelLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, model] : models_) names.push_back(name);
    return names;
}

}  // namespace np
