/*
 * Reads animation clips and animator controllers from JSON and stores them by name. Folder files
 * and in-memory texts both become parsed documents that go through one loader, which collects the
 * clips of all documents, builds each after its base clip, and then reads the controllers, whose
 * states point to the finished clips. Any content error ends the load with the place in the
 * document where it was found. The loader works on copies of the library's maps and puts them in
 * place as its last step, so a failed load changes nothing.
 */
#include "platform/animation/animation_library.h"

#include <algorithm>
#include <functional>
#include <map>

namespace np {

namespace {

using Node = JsonNode;

// Clips last seconds, not hours.
constexpr NumberRange kClipTimeRange{0.0, 3600.0};
// What a curve may drive: positions, angles in degrees, scales, blend-shape weights.
constexpr NumberRange kCurveValueRange{-1.0e6, 1.0e6};
// Slopes in value per second. They are finite, so a step is authored with the "constant"
// interpolation, not with a tangent.
constexpr NumberRange kTangentRange{-1.0e6, 1.0e6};
// Zero and negative speeds are accepted as well.
constexpr NumberRange kStateSpeedRange{-100.0, 100.0};
// Exit times count plays of the state's clip; durations are seconds.
constexpr NumberRange kExitTimeRange{0.0, 1000.0};
constexpr NumberRange kTransitionDurationRange{0.0, 60.0};

// Aliases belong to one document. Each waiting clip carries a copy, so a clip built early as the
// base of another file's clip still resolves its paths with its own file's aliases.
struct FileContext {
    std::map<std::string, std::string, std::less<>> aliases;  // "Head" -> "Body/Hips/.../Head"
};

// "@Head/Face" -> alias "Head" followed by "/Face"; plain paths stay as they are.
std::string ResolvePath(const Node& node, const FileContext& context) {
    std::string path = node.String();
    if (path.empty() || path.front() != '@') {
        // The empty path is valid and means the animated object itself; "/Body", "Body/" and
        // "Body//Hips" are refused, as each holds a name of no characters.
        if (!path.empty() && (path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos)) {
            node.Fail("path \"" + path + "\" has an empty name in it");
        }
        return path;
    }
    const size_t slash = path.find('/');
    // For "@Head/Face" the slash is at 5, so 4 characters from position 1 give "Head", and "/Face"
    // is later appended to the alias's path. Without a slash, all that follows '@' is the alias.
    const std::string alias = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    auto it = context.aliases.find(alias);
    if (it == context.aliases.end()) node.Fail("unknown path alias \"@" + alias + "\" (declare it under \"paths\")");
    return slash == std::string::npos ? it->second : it->second + path.substr(slash);
}

CurveInterpolation ReadInterpolation(const Node& node) {
    const std::string text = node.String();
    if (text == "smooth") return CurveInterpolation::Smooth;
    if (text == "linear") return CurveInterpolation::Linear;
    if (text == "constant") return CurveInterpolation::Constant;
    node.Fail("unknown interpolation \"" + text + "\"; use smooth, linear or constant");
}

// Collects the points and any authored tangents side by side, lets FromPoints work out tangents
// for all keys, then overwrites those of the four-number keys. One curve may thus mix both key
// forms.
AnimationCurve ReadKeys(const Node& node, CurveInterpolation interpolation, float length) {
    const std::vector<Node> items = node.Items();
    if (items.empty()) node.Fail("a curve needs at least one key");
    std::vector<AnimationCurve::Point> points;
    std::vector<std::pair<bool, std::pair<float, float>>> tangents;
    // Lies below every valid time, so the first key passes the order check.
    float previous = -1.0f;
    for (const Node& key : items) {
        const std::vector<Node> parts = key.Items();
        if (parts.size() != 2 && parts.size() != 4) key.Fail("a key is [time, value] or [time, value, in, out]");
        const float time = parts[0].Float(kClipTimeRange);
        const float value = parts[1].Float(kCurveValueRange);
        // The small tolerance absorbs rounding in authored times: with a length of 1, a key at
        // 1.00005 is accepted and one at 1.001 is not.
        if (time < 0.0f || time > length + 1e-4f) {
            parts[0].Fail("key time " + std::to_string(time) + " is outside the clip (0 to its length)");
        }
        // Equal times are allowed, which lets a curve jump from one value to another at a single
        // moment.
        if (time < previous) parts[0].Fail("keys must be in time order");
        previous = time;
        points.push_back({time, value});
        if (parts.size() == 4) {
            tangents.push_back({true, {parts[2].Float(kTangentRange), parts[3].Float(kTangentRange)}});
        } else {
            // A placeholder that keeps `tangents` index for index with `points`.
            tangents.push_back({false, {0.0f, 0.0f}});
        }
    }
    AnimationCurve built = AnimationCurve::FromPoints(points, interpolation);
    std::vector<Keyframe> keys = built.keys();
    // Pairs keys and tangents by index, which relies on FromPoints giving one key per point in the
    // same order. The order check above means sorting by time has nothing to move.
    for (size_t i = 0; i < keys.size(); ++i) {
        if (tangents[i].first) {
            keys[i].inTangent = tangents[i].second.first;
            keys[i].outTangent = tangents[i].second.second;
        }
    }
    return AnimationCurve(std::move(keys));
}

// `base` is null or a finished clip. Only its curves are taken over; name, length, looping and
// events come from this node alone.
std::shared_ptr<AnimationClip> ReadClip(const Node& node, const FileContext& context, const AnimationClip* base) {
    auto clip = std::make_shared<AnimationClip>(node.Field("name").NonEmptyString());
    const Node lengthNode = node.Field("length");
    // Needed before the curves and events, whose times are checked against it.
    clip->length = lengthNode.Float(Positive(kClipTimeRange.max));
    if (auto loop = node.OptionalField("loop")) clip->looping = loop->Bool();
    if (auto curves = node.OptionalField("curves")) {
        for (const Node& c : curves->Items()) {
            c.ExpectObject({"path", "property", "keys", "interpolation"});
            const std::string path = ResolvePath(c.Field("path"), context);
            const Node propertyNode = c.Field("property");
            std::string shape;
            // `shape` is filled for "blendShape.NAME" and tells apart curves that share the
            // BlendShape property.
            const auto property = ParseAnimatedProperty(propertyNode.String(), &shape);
            if (!property) {
                propertyNode.Fail("unknown property \"" + propertyNode.String() +
                                  "\"; use localPosition.x/y/z, localEuler.x/y/z, localScale.x/y/z, "
                                  "blendShape.NAME or active");
            }
            // Compares resolved paths, so an alias and the same path written out count as one
            // channel. Two different shapes on the same object are two channels and may both be
            // driven.
            for (const ClipCurve& existing : clip->curves()) {
                if (existing.path == path && existing.property == *property && existing.blendShape == shape) {
                    propertyNode.Fail("\"" + path + "\" " + propertyNode.String() + " is animated twice in this clip");
                }
            }
            CurveInterpolation interpolation = CurveInterpolation::Smooth;
            // The flag switches at 0.5, so a smooth curve from 0 to 1 would flip it somewhere
            // between the keys; a constant one flips it exactly at a key. An explicit
            // "interpolation" still overrides this.
            if (*property == AnimatedProperty::Active) interpolation = CurveInterpolation::Constant;
            if (auto i = c.OptionalField("interpolation")) interpolation = ReadInterpolation(*i);
            AnimationCurve curve = ReadKeys(c.Field("keys"), interpolation, clip->length);
            if (*property == AnimatedProperty::BlendShape) {
                clip->AddBlendShapeCurve(path, shape, std::move(curve));
            } else {
                clip->AddCurve(path, *property, std::move(curve));
            }
        }
    }
    if (base) {
        // The base pose fills every channel this clip leaves alone.
        const size_t own = clip->curves().size();
        // `own` was taken before anything is appended, so base curves are compared only with the
        // clip's authored ones. If the clip drives localEuler.x and the base drives localEuler.x
        // and localEuler.y of the same object, only localEuler.y is copied. The copied keys are
        // not checked against this clip's length.
        for (const ClipCurve& b : base->curves()) {
            bool driven = false;
            for (size_t i = 0; i < own; ++i) {
                const ClipCurve& c = clip->curves()[i];
                driven = driven || (c.path == b.path && c.property == b.property && c.blendShape == b.blendShape);
            }
            if (!driven) {
                if (b.property == AnimatedProperty::BlendShape) {
                    clip->AddBlendShapeCurve(b.path, b.blendShape, b.curve);
                } else {
                    clip->AddCurve(b.path, b.property, b.curve);
                }
            }
        }
    }
    if (auto events = node.OptionalField("events")) {
        for (const Node& e : events->Items()) {
            e.ExpectObject({"time", "operation"});
            const Node timeNode = e.Field("time");
            const float time = timeNode.Float(kClipTimeRange);
            // Both ends are included, but unlike key times there is no tolerance past the length.
            if (time < 0.0f || time > clip->length) timeNode.Fail("the event time is outside the clip (0 to its length)");
            clip->AddEvent(time, e.Field("operation").NonEmptyString());
        }
    }
    return clip;
}

// Returns a pointer into the map, or null when the name is missing; it is valid only while that
// entry stays in the map.
template <class Map>
const typename Map::mapped_type* FindIn(const Map& map, std::string_view name) {
    auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
}

// Adds parameters, states, default state and transitions in that order, so each part can refer to
// what was added before it. `clips` must already hold every clip a state may name.
std::shared_ptr<AnimatorController> ReadController(
    const Node& node, const std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>& clips) {
    node.ExpectObject({"name", "parameters", "states", "defaultState", "transitions"});
    auto controller = std::make_shared<AnimatorController>(node.Field("name").NonEmptyString());
    // The controller's own errors know nothing of the document, so their message is raised again
    // through the node, which adds the place.
    auto rethrow = [](const Node& where, const std::invalid_argument& error) { where.Fail(error.what()); };

    if (auto parameters = node.OptionalField("parameters")) {
        parameters->ExpectObject({"bool", "trigger"});
        for (const char* kind : {"bool", "trigger"}) {
            auto list = parameters->OptionalField(kind);
            if (!list) continue;
            const bool isBool = std::string_view(kind) == "bool";
            for (const Node& p : list->Items()) {
                std::string name;
                bool defaultValue = false;
                // A bool is either a plain name, starting false, or an object with a "default". A
                // trigger has no default, so an object given for one falls through to the string
                // read and fails there.
                if (p.value().is_object() && isBool) {
                    p.ExpectObject({"name", "default"});
                    name = p.Field("name").NonEmptyString();
                    if (auto d = p.OptionalField("default")) defaultValue = d->Bool();
                } else {
                    name = p.NonEmptyString();
                }
                if (name.front() == '!') p.Fail("a parameter name must not start with '!'");
                try {
                    controller->AddParameter(name, isBool ? AnimatorParameterType::Bool : AnimatorParameterType::Trigger,
                                             defaultValue);
                } catch (const std::invalid_argument& error) {
                    rethrow(p, error);
                }
            }
        }
    }

    const Node states = node.Field("states");
    const std::vector<Node> stateItems = states.Items();
    if (stateItems.empty()) states.Fail("a controller needs at least one state");
    for (const Node& s : stateItems) {
        s.ExpectObject({"name", "clip", "speed"});
        std::shared_ptr<const AnimationClip> clip;
        // A state may go without a clip; it is then added with a null one.
        if (auto clipNode = s.OptionalField("clip")) {
            const std::string clipName = clipNode->NonEmptyString();
            const auto* found = FindIn(clips, clipName);
            if (!found) clipNode->Fail("unknown clip \"" + clipName + "\"");
            // Shares ownership, so the clip lives at least as long as the controller's state that
            // plays it.
            clip = *found;
        }
        float speed = 1.0f;
        if (auto speedNode = s.OptionalField("speed")) speed = speedNode->Float(kStateSpeedRange);
        try {
            controller->AddState(s.Field("name").NonEmptyString(), std::move(clip), speed);
        } catch (const std::invalid_argument& error) {
            rethrow(s, error);
        }
    }
    if (auto d = node.OptionalField("defaultState")) {
        try {
            controller->SetDefaultState(d->NonEmptyString());
        } catch (const std::invalid_argument& error) {
            rethrow(*d, error);
        }
    }

    if (auto transitions = node.OptionalField("transitions")) {
        for (const Node& t : transitions->Items()) {
            t.ExpectObject({"from", "to", "when", "exitTime", "duration", "canTransitionToSelf"});
            // Keys left out of the document keep the defaults of TransitionSpec.
            TransitionSpec transitionSpec;
            transitionSpec.to = t.Field("to").NonEmptyString();
            if (auto when = t.OptionalField("when")) {
                for (const Node& w : when->Items()) transitionSpec.when.push_back(w.NonEmptyString());
            }
            if (auto e = t.OptionalField("exitTime")) transitionSpec.exitTime = e->Float(kExitTimeRange);
            if (auto d = t.OptionalField("duration")) transitionSpec.duration = d->Float(kTransitionDurationRange);
            if (auto c = t.OptionalField("canTransitionToSelf")) transitionSpec.canTransitionToSelf = c->Bool();
            const Node from = t.Field("from");
            std::vector<std::string> sources;
            if (from.value().is_array()) {
                for (const Node& f : from.Items()) sources.push_back(f.NonEmptyString());
                if (sources.empty()) from.Fail("name at least one source state");
            } else {
                sources.push_back(from.NonEmptyString());
            }
            // A list of sources is shorthand: "from" ["A", "B"] with "to" "C" adds two
            // transitions, A to C and B to C, alike in everything but their source.
            for (const std::string& source : sources) {
                transitionSpec.from = source;
                try {
                    controller->AddTransition(transitionSpec);
                } catch (const std::invalid_argument& error) {
                    rethrow(t, error);
                }
            }
        }
    }
    return controller;
}

FileContext ReadContext(const Node& root) {
    FileContext context;
    if (auto paths = root.OptionalField("paths")) {
        if (!paths->value().is_object()) paths->FailType("an object of alias: path");
        for (const auto& [alias, entry] : paths->Members()) {
            // ResolvePath ends an alias at the first '/', so a name containing one could never be
            // matched.
            if (alias.empty() || alias.find('/') != std::string::npos) entry.Fail("an alias is one plain name");
            const std::string target = entry.String();
            // Aliases are resolved in a single step, so a target must be a plain path. An empty
            // target is fine and stands for the animated object itself.
            if (!target.empty() && target.front() == '@') entry.Fail("an alias cannot name another alias");
            context.aliases[alias] = target;
        }
    }
    return context;
}

}  // namespace

// Takes the .json files directly in `folder`, not those in subfolders. `label` stands for the
// folder in error messages.
void AnimationLibrary::LoadFolder(const std::filesystem::path& folder, const std::string& label) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) throw AnimationContentError(label + ": $: folder not found");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // If the folder cannot be opened, the iterator starts at its end and the loop is skipped, so
    // the error has to be looked at here.
    if (ec) throw AnimationContentError(label + ": $: cannot list the folder: " + ec.message());
    // Directory order is unspecified; sorting makes the load order, and so which error is reported
    // first, the same on every machine.
    std::sort(files.begin(), files.end());
    std::vector<Document> documents;
    for (const auto& file : files) {
        const std::string fileLabel = label + "/" + file.filename().string();
        documents.push_back({fileLabel, ReadJsonFile(file.string(), fileLabel)});
    }
    LoadParsed(documents);
}

// Each pair is a label for error messages and the JSON text. All texts are parsed before the first
// is loaded.
void AnimationLibrary::LoadDocuments(const std::vector<std::pair<std::string, std::string>>& texts) {
    std::vector<Document> documents;
    for (const auto& [label, text] : texts) documents.push_back({label, ParseJsonText(text, label)});
    LoadParsed(documents);
}

void AnimationLibrary::LoadParsed(const std::vector<Document>& documents) {
    // Copying the maps copies shared pointers, not the clips and controllers themselves.
    auto clips = clips_;
    auto controllers = controllers_;

    // Clips first, from every file, so that bases and controllers may name clips of any file.
    struct PendingClip {
        Node node;
        FileContext context;
        std::string name;
        std::string file;
        int state = 0;  // 0 unread, 1 being read (its base chain), 2 read
    };
    std::vector<PendingClip> pending;
    // Holds indices rather than pointers, because `pending` may move its elements while it grows.
    std::map<std::string, size_t, std::less<>> pendingByName;
    for (const Document& d : documents) {
        const Node root(d.json, d.label, "$");
        root.ExpectObject({"paths", "clips", "controllers"});
        const FileContext context = ReadContext(root);
        auto list = root.OptionalField("clips");
        if (!list) continue;
        for (const Node& item : list->Items()) {
            item.ExpectObject({"name", "length", "loop", "base", "curves", "events"});
            const Node nameNode = item.Field("name");
            const std::string name = nameNode.NonEmptyString();
            if (auto it = pendingByName.find(name); it != pendingByName.end()) {
                nameNode.Fail("clip \"" + name + "\" is already defined in " + pending[it->second].file);
            }
            // Catches names from an earlier load: loading adds to the library and does not
            // replace, so loading the same clips twice fails.
            if (clips.count(name)) nameNode.Fail("clip \"" + name + "\" is already defined");
            pendingByName[name] = pending.size();
            pending.push_back({item, context, name, d.label, 0});
        }
    }
    // Builds a clip after its base, depth first. State 1 exposes cycles: with A based on B and B
    // on A, build(A) calls build(B), which calls build(A) again; that call finds A at 1 and fails.
    // The reference `p` survives the recursion because `pending` no longer grows.
    std::function<void(size_t)> build = [&](size_t i) {
        PendingClip& p = pending[i];
        if (p.state == 2) return;
        const AnimationClip* base = nullptr;
        if (auto baseNode = p.node.OptionalField("base")) {
            const std::string baseName = baseNode->NonEmptyString();
            if (p.state == 1) baseNode->Fail("clip \"" + p.name + "\" is its own base, through \"" + baseName + "\"");
            p.state = 1;
            // A base not found among the pending clips may still come from an earlier load, so the
            // lookup in `clips` below decides whether it is unknown.
            if (auto it = pendingByName.find(baseName); it != pendingByName.end()) build(it->second);
            auto found = clips.find(baseName);
            if (found == clips.end()) baseNode->Fail("unknown base clip \"" + baseName + "\"");
            base = found->second.get();
        }
        clips[p.name] = ReadClip(p.node, p.context, base);
        p.state = 2;
    };
    // Clips already built as someone's base return at once.
    for (size_t i = 0; i < pending.size(); ++i) build(i);

    // Covers this load only, so a clash with a controller loaded earlier is reported without a
    // file name.
    std::map<std::string, std::string, std::less<>> controllerFiles;
    for (const Document& d : documents) {
        const Node root(d.json, d.label, "$");
        auto list = root.OptionalField("controllers");
        if (!list) continue;
        for (const Node& item : list->Items()) {
            std::shared_ptr<AnimatorController> controller = ReadController(item, clips);
            if (controllers.count(controller->name)) {
                const auto* where = FindIn(controllerFiles, controller->name);
                item.Field("name").Fail("controller \"" + controller->name + "\" is already defined" +
                                        (where ? " in " + *where : std::string()));
            }
            // Done before the next line, which leaves `controller` empty.
            controllerFiles[controller->name] = d.label;
            controllers[controller->name] = std::move(controller);
        }
    }
    // Reached only when every clip and controller has been read without an error.
    clips_ = std::move(clips);
    controllers_ = std::move(controllers);
}

// Null when no clip has this name; otherwise the caller shares ownership of the clip.
std::shared_ptr<const AnimationClip> AnimationLibrary::FindClip(std::string_view name) const {
    const auto* found = FindIn(clips_, name);
    return found ? *found : nullptr;
}

// Null for an unknown name, which callers have to check before making an animator from it.
std::shared_ptr<const AnimatorController> AnimationLibrary::FindController(std::string_view name) const {
    const auto* found = FindIn(controllers_, name);
    return found ? *found : nullptr;
}

// The names come in the map's sorted order, not in the order they were loaded.
std::vector<std::string> AnimationLibrary::ClipNames() const {
    std::vector<std::string> names;
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

std::vector<std::string> AnimationLibrary::ControllerNames() const {
    std::vector<std::string> names;
    for (const auto& [name, controller] : controllers_) names.push_back(name);
    return names;
}

}  // namespace np
