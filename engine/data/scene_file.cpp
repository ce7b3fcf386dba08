/*
 * Turns scene JSON into object trees, copies such trees, and writes them back as JSON. Loading
 * runs in passes that share a LoadContext: buildObject creates objects and components and queues
 * each component with its JSON entry, readPendingFields then fills the queued fields, and a scene
 * ends with preloadAll. Fields wait because a reference may name an object that stands later in
 * the data. StagedSceneLoad runs the same passes in slices. Copying has two passes as well:
 * cloneStructure builds the tree and a map from originals to copies, then TapeRecorder and
 * TapeReplay carry the field values across and redirect references through that map.
 */
#include "engine/data/scene_file.hpp"

#include <stdexcept>
#include <unordered_map>
#include <variant>

#include "engine/core/detail/object_access.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/data/detail/staged_scene_load.hpp"
#include "engine/data/json_visitors.hpp"
#include "engine/data/type_registry.hpp"

namespace engine {

using detail::Json;

// -- Template

Template::Template(std::unique_ptr<Object> container, std::string path)
    : container_(std::move(container)), path_(std::move(path)) {}

Template::~Template() = default;

// The container must hold the root as its child 0. loadTemplateFromText checks the child count and
// makeTemplate attaches exactly one object before either constructs a Template.
Object& Template::root() const {
    return container_->child(0);
}

// -- Cloning through the field lists

namespace {

/// Records every visited value in order; TapeReplay plays them back into a copy.
class TapeRecorder : public FieldVisitor {
public:
    // Both targets are recorded because the tape does not know which kind of reference it saw; the
    // replay tests the component first and the object second.
    struct RefValue {
        Object* object;
        Component* component;
    };
    using Entry = std::variant<bool, std::int32_t, float, double, std::string, std::int64_t,
                               RefValue, const AssetRefBase*, std::size_t>;
    // One entry per visited value, in visiting order and without names, so position alone ties an
    // entry to its field.
    std::vector<Entry> tape;

    // False, so that a visitFields which asks treats this pass as a write and leaves the source
    // component's values alone.
    bool reading() const override { return false; }
    void visit(std::string_view, bool& v) override { tape.emplace_back(v); }
    void visit(std::string_view, std::int32_t& v) override { tape.emplace_back(v); }
    void visit(std::string_view, float& v) override { tape.emplace_back(v); }
    void visit(std::string_view, double& v) override { tape.emplace_back(v); }
    void visit(std::string_view, std::string& v) override { tape.emplace_back(v); }
    void visitEnum(std::string_view, std::int64_t& v, const EnumTable&) override {
        tape.emplace_back(v);
    }
    void visitRef(std::string_view, RefBase& r) override {
        tape.emplace_back(RefValue{r.targetObject(), r.targetComponent()});
    }
    // Stores the address of the source's own field instead of a value, so the source component
    // must stay alive and unchanged until the tape is replayed.
    void visitAsset(std::string_view, AssetRefBase& a) override {
        tape.emplace_back(static_cast<const AssetRefBase*>(&a));
    }
    bool beginRecord(std::string_view) override { return true; }
    void endRecord() override {}
    // The count goes on the tape ahead of the elements, which is where the replay needs it: a list
    // of three floats becomes four entries, the size 3 and then the floats. Records leave no entry
    // of their own.
    bool beginArray(std::string_view, std::size_t& size) override {
        tape.emplace_back(size);
        return true;
    }
    void endArray() override {}
};

// Maps each original to its copy. It must be complete before any replay starts, since a field may
// refer to an object anywhere in the tree, including one visited later.
struct CloneMap {
    std::unordered_map<const Object*, Object*> objects;
    std::unordered_map<const Component*, Component*> components;
};

// Feeds a recorded tape to the copy's visitFields, which has to ask for the same types in the same
// order as the source did. Tape and map are held by reference and must outlive the replay.
class TapeReplay : public FieldVisitor {
public:
    TapeReplay(const std::vector<TapeRecorder::Entry>& tape, const CloneMap& map)
        : tape_(tape), map_(map) {}

    bool reading() const override { return true; }
    void visit(std::string_view, bool& v) override { v = next<bool>(); }
    void visit(std::string_view, std::int32_t& v) override { v = next<std::int32_t>(); }
    void visit(std::string_view, float& v) override { v = next<float>(); }
    void visit(std::string_view, double& v) override { v = next<double>(); }
    void visit(std::string_view, std::string& v) override { v = next<std::string>(); }
    void visitEnum(std::string_view, std::int64_t& v, const EnumTable&) override {
        v = next<std::int64_t>();
    }
    // A target found in the map lies inside the copied tree, so the reference is bound to its
    // copy; a target outside the tree is bound as it is. For example, a button that refers to its
    // own label gets the copied label, while a reference to some other object in the scene still
    // points at that object.
    void visitRef(std::string_view, RefBase& r) override {
        const auto value = next<TapeRecorder::RefValue>();
        if (value.component) {
            auto it = map_.components.find(value.component);
            r.bindTo(it != map_.components.end() ? *it->second : *value.component);
        } else if (value.object) {
            auto it = map_.objects.find(value.object);
            r.bindTo(it != map_.objects.end() ? *it->second : *value.object);
        } else {
            r.reset();
        }
    }
    void visitAsset(std::string_view, AssetRefBase& a) override {
        a.shareFrom(*next<const AssetRefBase*>());
    }
    bool beginRecord(std::string_view) override { return true; }
    void endRecord() override {}
    // Gives the visiting component the source's element count, so it can size its list before the
    // elements are played back.
    bool beginArray(std::string_view, std::size_t& size) override {
        size = next<std::size_t>();
        return true;
    }
    void endArray() override {}

private:
    // Takes the next entry and requires it to have exactly type T. Enum values (int64) and array
    // sizes (size_t) are separate alternatives of the variant, so even mixing up those two throws
    // instead of converting silently.
    template <class T> T next() {
        if (pos_ >= tape_.size())
            throw std::logic_error("copying fields: a visitFields lists its fields differently "
                                   "from one call to the next");
        const T* v = std::get_if<T>(&tape_[pos_++]);
        if (!v)
            throw std::logic_error("copying fields: a visitFields lists its fields differently "
                                   "from one call to the next");
        return *v;
    }
    const std::vector<TapeRecorder::Entry>& tape_;
    const CloneMap& map_;
    std::size_t pos_ = 0;
};

// Copies names, active flags, transforms and components, depth first, with parents before
// children. Component fields are left at their defaults here; each pair of original and copy is
// appended to components so that cloneInto can fill them once the map is complete.
void cloneStructure(const Object& src, Object& parent, CloneMap& map,
                    std::vector<std::pair<Component*, Component*>>& components) {
    Object& copy = parent.createChild(src.name());
    // Copies the object's own flag, not the state it has through its parents, so the copy follows
    // whatever parent it ends up under.
    ObjectAccess::setActiveSelfQuiet(copy, src.activeSelf());
    copy.transform().localPosition = src.transform().localPosition;
    copy.transform().localEulerAngles = src.transform().localEulerAngles;
    copy.transform().localScale = src.transform().localScale;
    map.objects[&src] = &copy;
    for (std::size_t i = 0; i < src.componentCount(); ++i) {
        Component& c = src.componentAt(i);
        const std::string type = TypeRegistry::nameOf(c);
        // A component with no registered name and one whose type cannot be created both end in the
        // same error, which stops the whole copy.
        std::unique_ptr<Component> made = type.empty() ? nullptr : TypeRegistry::create(type);
        if (!made)
            throw DataError("cannot copy '" + src.path() + "': its component " + c.typeName() +
                            " is not a registered type");
        ObjectAccess::setEnabledQuiet(*made, c.enabled());
        Component& attached = copy.attachComponent(std::move(made));
        map.components[&c] = &attached;
        components.emplace_back(&c, &attached);
    }
    for (std::size_t i = 0; i < src.childCount(); ++i)
        cloneStructure(src.child(i), copy, map, components);
}

/// Copies src under parent (which must be dormant or in a scene that is not live yet). The
/// copy is built apart and moved under parent only when complete, so a copy that fails
/// halfway (a type that is not registered, a field list that changes) leaves nothing behind.
Object& cloneInto(const Object& src, Object& parent) {
    // Owns the half-built tree. If anything below throws, the container goes out of scope and
    // takes the unfinished copy with it, and parent has not been touched.
    auto staging = ObjectAccess::makeContainer(nullptr);
    CloneMap map;
    std::vector<std::pair<Component*, Component*>> components;
    cloneStructure(src, *staging, map, components);
    // Each component gets its own tape, replayed at once while the source fields it points to are
    // still in place.
    for (auto [from, to] : components) {
        TapeRecorder recorder;
        from->visitFields(recorder);
        TapeReplay replay(recorder.tape, map);
        to->visitFields(replay);
    }
    // The reference stays valid through detach and attach, since only ownership of the object
    // moves, not the object itself.
    Object& copy = *map.objects.at(&src);
    ObjectAccess::attach(parent, ObjectAccess::detach(copy));
    return copy;
}

// -- Loading

struct TransformFields {
    Vec3 position, rotation, scale{1, 1, 1};
    void visitFields(FieldVisitor& v) {
        field(v, "position", position);
        field(v, "rotation", rotation);
        field(v, "scale", scale);
    }
};

// State shared by the building pass and the field pass of one load. The pending entries borrow:
// json points into the parsed document and component into the tree being built, so both must
// outlive the field pass.
struct LoadContext {
    std::string source;
    Object* top = nullptr; // the container references resolve against
    struct Pending {
        Component* component;
        const Json* json;
        std::string place;
    };
    std::vector<Pending> pending;
};

void buildObject(const Json& j, Object& parent, LoadContext& ctx, const std::string& where);

// Logs a value that is not a list and carries on, so one bad entry costs only its own subtree. The
// index goes into the message place, as in "objects[2]".
void buildChildren(const Json& list, Object& parent, LoadContext& ctx, const std::string& where) {
    if (!list.is_array()) {
        Log::error(ctx.source + ": " + where + ": expected a list of objects");
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i)
        buildObject(list[i], parent, ctx, where + "[" + std::to_string(i) + "]");
}

// Creates one object with its components and children under parent. Faults in the entry are
// logged, not thrown. The entry's component fields are only queued in ctx.pending and are read
// after the whole tree exists.
void buildObject(const Json& j, Object& parent, LoadContext& ctx, const std::string& where) {
    if (!j.is_object()) {
        Log::error(ctx.source + ": " + where + ": expected an object entry, found " +
                   detail::excerpt(j));
        return;
    }
    // The contains test has to come first: on a const nlohmann json value, operator[] must not be
    // given a key that is absent.
    const std::string name = j.contains("name") && j["name"].is_string()
                                 ? j["name"].get<std::string>()
                                 : std::string("Object");
    Object* made = nullptr;
    if (auto t = j.find("template"); t != j.end()) {
        // A template that cannot be loaded or copied is replaced by a plain object with the
        // entry's name, so the entry's own components and children still have a place to go.
        try {
            if (!t->is_string())
                throw DataError("\"template\" must be the path of a template file");
            auto tmpl = AssetStore::load<Template>(t->get<std::string>());
            made = &cloneInto(tmpl->root(), parent);
            // An entry without a name arrives here as "Object" and takes the name of the
            // template's root.
            made->setName(name == "Object" ? tmpl->root().name() : name);
        } catch (const std::exception& e) {
            Log::error(ctx.source + ": object '" + name + "': " + e.what());
            made = &parent.createChild(name);
        }
    } else {
        made = &parent.createChild(name);
    }
    Object& o = *made;
    const std::string place = "object '" + o.path() + "'";
    if (auto a = j.find("active"); a != j.end()) {
        if (a->is_boolean())
            ObjectAccess::setActiveSelfQuiet(o, a->get<bool>());
        else
            Log::error(ctx.source + ": " + place + ": \"active\" must be true or false");
    }
    // Starts from the object's present values because the reader leaves a field alone when its key
    // is absent. An entry that gives only "position" for a template copy therefore keeps the
    // rotation and scale that came from the template.
    TransformFields tf{o.transform().localPosition, o.transform().localEulerAngles,
                       o.transform().localScale};
    {
        // No referenceRoot is needed, as these three fields are plain vectors. The reader keeps a
        // reference to opts, so opts must be declared before it and live as long.
        JsonReadOptions opts;
        opts.strict = false;
        opts.source = ctx.source;
        detail::JsonReader reader(j, opts, place);
        tf.visitFields(reader);
    }
    o.transform().localPosition = tf.position;
    o.transform().localEulerAngles = tf.rotation;
    o.transform().localScale = tf.scale;

    // Adds to whatever components a template copy already has. A bad entry is logged and skipped,
    // and the ones after it are still read.
    if (auto comps = j.find("components"); comps != j.end()) {
        if (!comps->is_array()) {
            Log::error(ctx.source + ": " + place + ": \"components\" must be a list");
        } else {
            for (const Json& cj : *comps) {
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    Log::error(ctx.source + ": " + place +
                               ": a component entry needs a \"type\" text");
                    continue;
                }
                const std::string type = cj["type"].get<std::string>();
                auto c = TypeRegistry::create(type);
                if (!c) {
                    Log::error(ctx.source + ": " + place + ": unknown component type '" + type +
                               "'");
                    continue;
                }
                if (auto en = cj.find("enabled"); en != cj.end() && en->is_boolean())
                    ObjectAccess::setEnabledQuiet(*c, en->get<bool>());
                Component& attached = o.attachComponent(std::move(c));
                // Queued instead of read now: the objects its references name may not have been
                // built yet.
                ctx.pending.push_back({&attached, &cj, place + ", component " + type});
            }
        }
    }
    // Children of the entry are added after any that came with a template.
    if (auto children = j.find("children"); children != j.end())
        buildChildren(*children, o, ctx, place + " children");
}

// Reads the entries from index from up to but not including to. The default for to is the largest
// size_t, so a call with ctx alone reads them all, while the staged load passes a window.
void readPendingFields(LoadContext& ctx, std::size_t from = 0,
                       std::size_t to = static_cast<std::size_t>(-1)) {
    JsonReadOptions opts;
    opts.strict = false;
    opts.source = ctx.source;
    opts.referenceRoot = ctx.top;
    for (std::size_t i = from; i < ctx.pending.size() && i < to; ++i) {
        auto& p = ctx.pending[i];
        detail::JsonReader reader(*p.json, opts, p.place);
        // A component whose visitFields throws is logged and keeps the fields it had read by then;
        // the components after it are still filled.
        try {
            p.component->visitFields(reader);
        } catch (const std::exception& e) {
            Log::error(ctx.source + ": " + p.place + ": " + e.what());
        }
    }
}

// Returns a reference into doc, so the caller must keep doc alive and unmoved while it uses the
// list.
const Json& objectsOf(const Json& doc, const std::string& source) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        throw DataError(source + ": expected {\"objects\": [...]} at the top");
    return doc["objects"];
}

} // namespace

namespace {
// Drops the folders first, so that a dot in a folder name is not taken for an extension, then cuts
// at the last dot: "scenes/level.one.json" gives "level.one".
std::string sceneNameOf(const std::string& source) {
    std::string name = source;
    if (auto slash = name.find_last_of('/'); slash != std::string::npos)
        name = name.substr(slash + 1);
    if (auto dot = name.find_last_of('.'); dot != std::string::npos)
        name = name.substr(0, dot);
    return name;
}
} // namespace

namespace {
/// Every component's preload hook, in tree order, inside the failure boundary.
void preloadAll(Scene& scene) {
    for (Component* c : scene.container().getComponentsInChildren<Component>(true))
        guardedHook(*c, "preload", [c] { c->preload(); });
}
} // namespace

// Parsing and the check of the top level throw before any scene is made; later faults in single
// entries are logged. The document is a local that lives to the end, which the pointers in
// ctx.pending rely on.
std::unique_ptr<Scene> loadSceneFromText(const std::string& text, const std::string& source) {
    const Json doc = detail::parseJson(text, source);
    const Json& objects = objectsOf(doc, source);
    auto scene = std::make_unique<Scene>(sceneNameOf(source));
    LoadContext ctx;
    ctx.source = source;
    ctx.top = &scene->container();
    buildChildren(objects, scene->container(), ctx, "objects");
    readPendingFields(ctx);
    preloadAll(*scene);
    return scene;
}

// Reads from the resolved path but passes on the content path, so that messages and the scene's
// name come from the short form.
std::unique_ptr<Scene> loadScene(const std::string& path) {
    const std::string full = AssetStore::resolve(path);
    return loadSceneFromText(detail::readTextFile(full), path);
}

std::shared_ptr<Template> loadTemplateFromText(const std::string& text, const std::string& source) {
    const Json doc = detail::parseJson(text, source);
    const Json& objects = objectsOf(doc, source);
    if (objects.size() != 1)
        throw DataError(source + ": a template holds exactly one top object, this one " +
                        std::to_string(objects.size()));
    auto container = ObjectAccess::makeContainer(nullptr);
    LoadContext ctx;
    ctx.source = source;
    ctx.top = container.get();
    buildChildren(objects, *container, ctx, "objects");
    // An entry that is not an object passes the size check above but is only logged by
    // buildObject. For "objects": [5] the list has one element and the container no child, so the
    // load fails here and not later in Template::root.
    if (container->childCount() != 1)
        throw DataError(source + ": the template's object could not be read");
    readPendingFields(ctx);
    return std::make_shared<Template>(std::move(container), source);
}

// Takes ownership of root, which is destroyed if a check throws. A root that already has a parent
// or a scene is refused, since the template must be its sole owner.
std::shared_ptr<Template> makeTemplate(std::unique_ptr<Object> root, std::string path) {
    if (!root)
        throw std::invalid_argument(path + ": a template needs a root object");
    if (root->parent() || root->scene())
        throw std::invalid_argument(path + ": the root '" + root->name() +
                                    "' already belongs to a tree");
    auto container = ObjectAccess::makeContainer(nullptr);
    ObjectAccess::attach(*container, std::move(root));
    return std::make_shared<Template>(std::move(container), std::move(path));
}

std::shared_ptr<Template> loadTemplate(const std::string& path) {
    return AssetStore::load<Template>(path);
}

// -- Loading a slice at a time

namespace detail {

// Everything that has to survive between calls of step. objects and the pending entries point into
// doc, and ctx.top points at the container inside scene, so doc must not be replaced once stage 0
// has filled it.
struct StagedSceneLoad::State {
    std::string path;
    int stage = 0; // 0 read and parse, 1 build objects, 2 read fields, 3 preload, 4 done
    Json doc;
    const Json* objects = nullptr;
    std::size_t nextObject = 0;
    std::size_t nextField = 0;
    std::unique_ptr<Scene> scene;
    LoadContext ctx;
};

StagedSceneLoad::StagedSceneLoad(std::string path) : s_(std::make_unique<State>()) {
    s_->path = std::move(path);
}

StagedSceneLoad::~StagedSceneLoad() = default;

// Does one slice of work and returns true once the scene is ready to take; further calls then do
// nothing and return true. Ten top objects with 100 components in all need eight calls: one to
// parse, three to build (4, 4, 2), three to read fields (48, 48, 4) and one to preload.
bool StagedSceneLoad::step() {
    // Slices small enough to keep a frame short, large enough that a scene of a few hundred
    // objects loads in a handful of frames.
    constexpr std::size_t kObjectsPerSlice = 4;
    // Counts components, each read with all its fields. The object limit likewise counts top
    // objects, each built with its whole subtree.
    constexpr std::size_t kFieldsPerSlice = 48;
    State& s = *s_;
    switch (s.stage) {
    case 0:
        s.doc = parseJson(readTextFile(AssetStore::resolve(s.path)), s.path);
        s.objects = &objectsOf(s.doc, s.path);
        s.scene = std::make_unique<Scene>(sceneNameOf(s.path));
        s.ctx.source = s.path;
        s.ctx.top = &s.scene->container();
        // Set last, so a missing or malformed file that throws above leaves the load at stage 0.
        s.stage = 1;
        return false;
    case 1: {
        const std::size_t end = std::min(s.objects->size(), s.nextObject + kObjectsPerSlice);
        for (; s.nextObject < end; ++s.nextObject)
            buildObject((*s.objects)[s.nextObject], s.scene->container(), s.ctx,
                        "objects[" + std::to_string(s.nextObject) + "]");
        if (s.nextObject >= s.objects->size())
            s.stage = 2;
        return false;
    }
    // Starts only after all objects are built, so the pending list no longer grows and references
    // can resolve anywhere in the tree.
    case 2: {
        const std::size_t end = s.nextField + kFieldsPerSlice;
        readPendingFields(s.ctx, s.nextField, end);
        s.nextField = std::min(end, s.ctx.pending.size());
        if (s.nextField >= s.ctx.pending.size())
            s.stage = 3;
        return false;
    }
    case 3:
        preloadAll(*s.scene);
        s.stage = 4;
        return true;
    default:
        return true;
    }
}

// Building covers 0.1 to 0.6 and reading fields 0.6 to 0.9. With 8 of 10 top objects built the
// result is 0.1 + 0.5 * 0.8 = 0.5. An empty list counts as finished, which avoids dividing zero by
// zero.
float StagedSceneLoad::fraction() const {
    const State& s = *s_;
    switch (s.stage) {
    case 0:
        return 0;
    case 1:
        return 0.1f + 0.5f * (s.objects->empty() ? 1.0f
                                                 : static_cast<float>(s.nextObject) /
                                                       static_cast<float>(s.objects->size()));
    case 2:
        return 0.6f + 0.3f * (s.ctx.pending.empty() ? 1.0f
                                                    : static_cast<float>(s.nextField) /
                                                          static_cast<float>(s.ctx.pending.size()));
    case 3:
        return 0.6f + 0.3f; // where reading the fields ended, to the bit
    default:
        return 1;
    }
}

// Call this after step has returned true: the scene exists from stage 0 on but is incomplete until
// then. A second call returns null.
std::unique_ptr<Scene> StagedSceneLoad::take() {
    return std::move(s_->scene);
}

} // namespace detail

// -- Instantiation

namespace {
// Builds and positions the copy in a container outside the scene, then attaches it, so its hooks
// already see the final position. Building apart also keeps the walk over the original from
// meeting the new copy when the target lies inside the original.
Object& placeCopy(const Object& original, Object* parent, const Vec3* position) {
    Scene& scene = Runtime::current().scene();
    auto staging = ObjectAccess::makeContainer(nullptr);
    Object& copy = cloneInto(original, *staging);
    Object& target = parent ? *parent : scene.container();
    // The position is in world space and is converted for a parent: under an unrotated, unscaled
    // parent at (2, 0, 0), the position (5, 0, 0) becomes the local (3, 0, 0). Without a position
    // the copy keeps the original's local one.
    if (position) {
        copy.transform().localPosition =
            parent ? parent->transform().inverseTransformPoint(*position) : *position;
    }
    auto owned = ObjectAccess::detach(copy);
    // Attaching to a live scene runs the copy's awake and onEnable.
    ObjectAccess::attach(target, std::move(owned));
    return copy;
}
} // namespace

Object& instantiate(const Template& t, Vec3 position, Object* parent) {
    return placeCopy(t.root(), parent, &position);
}

Object& instantiate(const Template& t, Object* parent) {
    return placeCopy(t.root(), parent, nullptr);
}

// Falls back to the original's parent, where the copied local transform puts the copy in the same
// place. If there is no parent either, placeCopy attaches it at the top of the current scene.
Object& instantiate(const Object& original, Object* parent) {
    Object* p = parent ? parent : original.parent();
    return placeCopy(original, p, nullptr);
}

// -- Writing

namespace {
// Writes the object and, recursively, its children. A tree that came from a template is written
// out in full, with no "template" key.
Json objectJson(const Object& o, const Object* root) {
    Json j = Json::object();
    j["name"] = o.name();
    j["active"] = o.activeSelf();
    j["position"] = {detail::floatJson(o.transform().localPosition.x),
                     detail::floatJson(o.transform().localPosition.y),
                     detail::floatJson(o.transform().localPosition.z)};
    j["rotation"] = {detail::floatJson(o.transform().localEulerAngles.x),
                     detail::floatJson(o.transform().localEulerAngles.y),
                     detail::floatJson(o.transform().localEulerAngles.z)};
    j["scale"] = {detail::floatJson(o.transform().localScale.x),
                  detail::floatJson(o.transform().localScale.y),
                  detail::floatJson(o.transform().localScale.z)};
    Json comps = Json::array();
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        Component& c = o.componentAt(i);
        Json cj = Json::object();
        // A component without a registered name is still written, under its typeName, instead of
        // being dropped.
        cj["type"] = TypeRegistry::nameOf(c).empty() ? c.typeName() : TypeRegistry::nameOf(c);
        cj["enabled"] = c.enabled();
        // Fields are gathered in a separate value and then merged, so they follow "type" and
        // "enabled" in the ordered output.
        Json fields;
        detail::JsonWriter writer(fields, root);
        c.visitFields(writer);
        for (auto& [k, v] : fields.items())
            cj[k] = v;
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    Json children = Json::array();
    for (std::size_t i = 0; i < o.childCount(); ++i)
        children.push_back(objectJson(o.child(i), root));
    j["children"] = std::move(children);
    return j;
}
} // namespace

std::string writeSceneJson(const Object& top) {
    // Reference paths start below top's parent and so begin with top's own name, which matches how
    // a load resolves them from the container. If there is no parent, root is null and references
    // are written as null.
    const Object* root = ObjectAccess::rawParent(top);
    Json doc = Json::object();
    doc["objects"] = Json::array({objectJson(top, root)});
    return doc.dump(2);
}

} // namespace engine
