/*
 * Turns JSON content files into entity trees for a World, in two stages. The first request for a
 * template or scene reads the file, parses it into descriptions, validates them with trial loads
 * and caches them; later requests build from the cache. A build creates detached entities and sets
 * their properties, then loads component fields in a second pass, so that a field can refer to an
 * entity made later in the same file. Templates inside templates are builds of their own, each
 * with its own id scope. A scene's entities join the world after the second pass has succeeded.
 */
#include "platform/core/scene_loader.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/storage/json_limits.h"
#include "platform/core/entity.h"
#include "platform/core/fields.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace fs = std::filesystem;

namespace sf {

namespace {

// Caps far above anything the game ships (its largest file is 27 kB, its deepest tree a few
// levels, its largest scene a few hundred entities), so that a slip in content is an error
// naming the file rather than a crash, a hang or gigabytes of memory.
constexpr std::uintmax_t kMaxFileBytes = 2u << 20;
// Each nested entity costs two JSON levels, its object and the "children" list around it: 256 * 2
// + 64 = 576, which fits under 640.
constexpr size_t kMaxFileDepth = 640;     // JSON levels: room for the entity and field caps below
constexpr size_t kMaxEntityDepth = 256;   // entities nested in "children"
constexpr size_t kMaxFieldDepth = 64;     // JSON levels inside one component or override block
constexpr size_t kMaxFileEntities = 4096;
// Capped apart from the file's own count, since instances multiply: a root with 100 instances of a
// 200-entity template is 101 descriptions but 20,001 entities.
constexpr size_t kMaxInstantiated = 16384;  // entities one template or scene makes, expanded

}  // namespace

// One parsed component. json holds fields alone, so whoever loads it can take each key left in it
// as a field name. pointer keeps the place in the file, as errors found long after parsing must
// still name it.
struct ComponentDesc {
    const ClassInfo* cls = nullptr;
    nlohmann::json json;  // the component object minus "type" and "enabled"
    std::string pointer;
    bool enabled = true;
};

// What an entity's properties set; unset ones leave the entity (or the template's) as it is.
struct EntityValues {
    std::optional<SharedText> name;
    std::optional<std::string> tag;
    std::optional<bool> active;
    std::optional<Vec3> position, rotation, scale;  // rotation as Euler angles in degrees
};

// One parsed entity: either a plain one with components and children, or a template instance with
// overrides; parseEntity refuses a mix. Build scopes hold views of id and pointers to the
// description, so it must stay in place while a build runs.
struct EntityDesc {
    std::string file, pointer;
    std::string id;
    bool keep = false;
    EntityValues values;
    std::string templatePath;  // set: an instance of another template
    nlohmann::json overrides;
    std::vector<ComponentDesc> components;
    std::vector<std::unique_ptr<EntityDesc>> children;
    size_t instantiated = 0;  // entities one instance makes, templates expanded
};

struct SceneLoader::SceneDesc {
    std::string file;
    std::vector<std::unique_ptr<EntityDesc>> roots;
};

// What one build made, and its ids (views of the descriptions' own, unique within a file).
struct BuildScope {
    std::vector<std::pair<std::string_view, Entity*>> ids;
    std::vector<std::pair<const EntityDesc*, Entity*>> made;
    // "boss/arm/hand" looks up the id "boss" and asks that entity for its child "arm/hand".
    // Without a slash the whole reference is the id. An id unknown to this build gives null.
    Entity* resolve(std::string_view ref) const {
        size_t slash = ref.find('/');
        const std::string_view id = ref.substr(0, slash);
        auto it = std::find_if(ids.begin(), ids.end(), [id](const auto& p) { return p.first == id; });
        if (it == ids.end()) return nullptr;
        if (slash == std::string_view::npos) return it->second;
        return it->second->findChild(ref.substr(slash + 1));
    }
};

// A build's scope from the loader's own, one per depth of builds inside builds, emptied and
// reused: instantiating allocates nothing for them once warm.
class SceneLoader::ScopeLease {
public:
    // scopesInUse_ works like a stack pointer: an outer build holds scope 0 while a template build
    // inside it takes scope 1. The scopes sit behind unique_ptr, so a growing scopes_ does not
    // move one that an outer lease refers to. Clearing the vectors keeps their capacity.
    explicit ScopeLease(SceneLoader& l) : loader_(l) {
        if (l.scopesInUse_ == l.scopes_.size()) {
            // Room for a large template's entities: a bigger one seen first in play regrows nothing.
            auto& scope = *l.scopes_.emplace_back(std::make_unique<BuildScope>());
            scope.ids.reserve(64);
            scope.made.reserve(128);
        }
        scope_ = l.scopes_[l.scopesInUse_++].get();
        scope_->ids.clear();
        scope_->made.clear();
    }
    // Gives back the most recent scope, so leases must end in the reverse order of their start, as
    // locals do.
    ~ScopeLease() { --loader_.scopesInUse_; }
    ScopeLease(const ScopeLease&) = delete;
    ScopeLease& operator=(const ScopeLease&) = delete;
    BuildScope& operator*() const { return *scope_; }

private:
    SceneLoader& loader_;
    BuildScope* scope_;
};

// resources_ reads root_, not the moved-from parameter, and so relies on root_ being initialised
// first.
SceneLoader::SceneLoader(fs::path root)
    : root_(std::move(root)), resources_(root_ / "resources"), fieldCtx_(std::make_unique<LoadCtx>()) {}
// Defaulted here, where the description and scope types are complete, because deleting them
// through smart pointers needs their full definitions.
SceneLoader::~SceneLoader() = default;

void SceneLoader::setAssetCheck(const std::string& kind, AssetCheck check) { checks_[kind] = std::move(check); }

// Says whether something a field names is there; a kind with no check set counts as present. A
// template not read yet is queued for readReferencedTemplates instead of being read at once, so
// two templates whose fields name each other are not mistaken for templates that contain each
// other.
bool SceneLoader::assetExists(const std::string& kind, const std::string& name) {
    if (kind == "template") {
        if (!hasTemplate(name)) return false;
        if (!templates_.count(name)) referenced_.push_back(name);
        return true;
    }
    auto it = checks_.find(kind);
    return it == checks_.end() || it->second(name);
}

// Content names are relative paths inside one folder; nothing may climb out of it.
static bool safeName(const std::string& n) {
    // Backslashes are refused because Windows takes them as folder separators. Only whole parts
    // are compared with the dots: "a..b/c" passes, "a/../b" does not.
    if (n.empty() || n.front() == '/' || n.find('\\') != std::string::npos) return false;
    for (const auto& part : fs::path(n))
        if (part == ".." || part == ".") return false;
    return true;
}

// Reads a text on first use and keeps it. Null means it was not found; a miss is not remembered,
// so the next call asks resources_ again.
const TextResource* SceneLoader::resource(std::string_view name) {
    auto it = texts_.find(name);
    if (it != texts_.end()) return &it->second;
    std::optional<std::string> t = resources_.load(name);
    if (!t) return nullptr;
    std::string key(name);
    return &(texts_[key] = TextResource{key, std::move(*t)});
}

// Keeps whatever the first look gives, an empty list included, so this loader does not notice
// files added to the folder later.
const std::vector<TextResource>& SceneLoader::folder(const std::string& name) {
    auto it = folders_.find(name);
    if (it != folders_.end()) return it->second;
    return folders_[name] = resources_.loadFolder(name);
}

bool SceneLoader::hasTemplate(const std::string& path) const {
    // Asked again for every reference each time a template is built: a template read or found
    // once is known without another look at the disk.
    if (templates_.count(path) || templateFiles_.count(path)) return true;
    // With an error_code, a missing file or folder gives false instead of an exception. Only a hit
    // is remembered, so a template added later can still be found.
    std::error_code ec;
    if (!safeName(path) || !fs::is_regular_file(root_ / "templates" / (path + ".json"), ec)) return false;
    templateFiles_.insert(path);
    return true;
}

// Looks at the disk on each call; sceneDesc asks only after missing its own cache.
bool SceneLoader::hasScene(const std::string& name) const {
    std::error_code ec;
    return safeName(name) && fs::is_regular_file(root_ / "scenes" / (name + ".json"), ec);
}

nlohmann::json SceneLoader::readJson(const fs::path& p, const std::string& display) {
    std::error_code ec;
    auto size = fs::file_size(p, ec);
    // Checked before parsing, so an oversized file is not read into memory. If the size cannot be
    // had, opening the file below decides.
    if (!ec && size > kMaxFileBytes)
        throw ContentError(fmt::format("{}: {} bytes is more than a content file may hold ({})", display, size, kMaxFileBytes));
    std::ifstream in(p, std::ios::binary);
    if (!in) throw ContentError(display + ": cannot be read");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {  // syntax, and numbers too large for a double
        // nlohmann's message starts with its own prefix; keep the part after it.
        std::string what = e.what();
        size_t at = what.find("] ");
        throw ContentError(display + ": " + (at == std::string::npos ? what : what.substr(at + 2)));
    }
    // Checked before the passes that recurse over the value, such as parseEntity and copies of
    // subtrees.
    if (auto deep = tooDeep(j, kMaxFileDepth))
        throw ContentError(fmt::format("{}: {}: nested more than {} levels deep", display, shortPointer(*deep), kMaxFileDepth));
    return j;
}

// Copies of a value recurse; nesting inside one component is bounded before any copy is made.
static void checkFieldDepth(const nlohmann::json& j, LoadCtx& c) {
    if (auto deep = tooDeep(j, kMaxFieldDepth)) {
        // Extends the pointer to the place that is too deep, so the message names that spot and
        // not just the block around it.
        c.pointer += shortPointer(*deep);
        c.fail(fmt::format("nested more than {} levels deep", kMaxFieldDepth));
    }
}

// Positions, angles and scales: far beyond any play field, yet sums of them stay finite floats.
constexpr double kMaxPlacement = 1e9;

static Vec3 readVec3(const nlohmann::json& j, LoadCtx& c) {
    Vec3 v;
    FieldTraits<Vec3>::load(j, v, c);
    // Goes through the numbers again under their own indexes, so that an error points at one of
    // them rather than at the whole vector. finiteNumber is called for its check; its result is
    // not needed.
    for (size_t i = 0; i < j.size(); ++i) {
        LoadCtx::Key k(c, i);
        finiteNumber(j[i], c, kMaxPlacement);
    }
    return v;
}

// The entity properties a file sets and an instance's overrides may set again, in the order
// they are applied. The rest of an entity object is its structure (id, template, components...).
struct EntityProperty {
    const char* key;
    // Fills in a value without touching an entity, so validate can try an override when no entity
    // exists.
    void (*read)(const nlohmann::json& j, EntityValues& v, LoadCtx& c);
    // Does nothing when its value is unset, which lets applyValues run the whole table.
    void (*apply)(const EntityValues& v, Entity& e);
};

// Parsing, override checks and applying all go through this table, so a new property needs a row
// here and a member in EntityValues. emplace marks the value as set and hands load the object to
// fill.
const EntityProperty kEntityProperties[] = {
    {"name", [](const nlohmann::json& j, EntityValues& v, LoadCtx& c) { FieldTraits<SharedText>::load(j, v.name.emplace(), c); },
     [](const EntityValues& v, Entity& e) { if (v.name) e.name = *v.name; }},
    {"tag", [](const nlohmann::json& j, EntityValues& v, LoadCtx& c) { FieldTraits<std::string>::load(j, v.tag.emplace(), c); },
     [](const EntityValues& v, Entity& e) { if (v.tag) e.tag = *v.tag; }},
    {"active", [](const nlohmann::json& j, EntityValues& v, LoadCtx& c) { FieldTraits<bool>::load(j, v.active.emplace(), c); },
     [](const EntityValues& v, Entity& e) { if (v.active) e.setActive(*v.active); }},
    {"position", [](const nlohmann::json& j, EntityValues& v, LoadCtx& c) { v.position = readVec3(j, c); },
     [](const EntityValues& v, Entity& e) { if (v.position) e.setLocalPosition(*v.position); }},
    {"rotation", [](const nlohmann::json& j, EntityValues& v, LoadCtx& c) { v.rotation = readVec3(j, c); },
     [](const EntityValues& v, Entity& e) { if (v.rotation) e.setLocalEulerAngles(*v.rotation); }},
    {"scale", [](const nlohmann::json& j, EntityValues& v, LoadCtx& c) { v.scale = readVec3(j, c); },
     [](const EntityValues& v, Entity& e) { if (v.scale) e.setLocalScale(*v.scale); }},
};

// Null means the key is not a property. Callers ask this first, so in an override block a property
// name wins over a component type of the same name.
static const EntityProperty* findProperty(std::string_view key) {
    for (const EntityProperty& p : kEntityProperties)
        if (key == p.key) return &p;
    return nullptr;
}

static void applyValues(const EntityValues& v, Entity& e) {
    for (const EntityProperty& p : kEntityProperties) p.apply(v, e);
}

// Checks the shape of one entity object and turns it into a description, recursing into its
// children. Component types and template names are looked up here, but field values wait for
// validate, because they may refer to ids that come later in the file.
std::unique_ptr<EntityDesc> SceneLoader::parseEntity(const nlohmann::json& j, const std::string& file,
                                                 const std::string& pointer, size_t depth) {
    LoadCtx c;
    c.file = file;
    c.pointer = pointer;
    if (depth > kMaxEntityDepth)
        throw ContentError(fmt::format("{}: {}: entities nested more than {} deep", file, shortPointer(pointer), kMaxEntityDepth));
    if (!j.is_object()) c.fail(std::string("expected an entity object, got ") + jsonTypeName(j));
    auto d = std::make_unique<EntityDesc>();
    d->file = file;
    d->pointer = pointer;
    for (auto& [key, val] : j.items()) {
        LoadCtx::Key k(c, key);
        if (const EntityProperty* p = findProperty(key)) p->read(val, d->values, c);
        else if (key == "id") { FieldTraits<std::string>::load(val, d->id, c); }
        else if (key == "keepAcrossScenes") { FieldTraits<bool>::load(val, d->keep, c); }
        else if (key == "template") {
            FieldTraits<std::string>::load(val, d->templatePath, c);
            if (!hasTemplate(d->templatePath)) c.fail("no template named \"" + d->templatePath + "\"");
        } else if (key == "overrides") {
            if (!val.is_object()) c.fail("expected an object of child paths");
            checkFieldDepth(val, c);
            // Kept as raw JSON: what it may hold depends on the template's children, so validate
            // checks it and applyFields loads it.
            d->overrides = val;
        } else if (key == "components") {
            if (!val.is_array()) c.fail("expected a list of components");
            for (size_t i = 0; i < val.size(); ++i) {
                LoadCtx::Key ki(c, i);
                const auto& cj = val[i];
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                    c.fail("expected a component object with a \"type\"");
                ComponentDesc cd;
                std::string type = cj["type"].get<std::string>();
                cd.cls = Registry::get().find(type);
                if (!cd.cls) {
                    LoadCtx::Key kt(c, "type");
                    c.fail("unknown component \"" + type + "\"");
                }
                // At this point the pointer ends in this component's index, as in "/components/2";
                // validation and building start their error paths from this copy.
                cd.pointer = c.pointer;
                checkFieldDepth(cj, c);
                cd.json = cj;
                // "type" and "enabled" are not fields. Left in, they would reach dryLoad, which
                // fails on a key the class does not declare.
                cd.json.erase("type");
                if (cd.json.contains("enabled")) {
                    LoadCtx::Key ke(c, "enabled");
                    FieldTraits<bool>::load(cd.json["enabled"], cd.enabled, c);
                    cd.json.erase("enabled");
                }
                d->components.push_back(std::move(cd));
            }
        } else if (key == "children") {
            if (!val.is_array()) c.fail("expected a list of entities");
            for (size_t i = 0; i < val.size(); ++i) {
                LoadCtx::Key ki(c, i);
                // The child starts from the full pointer, with "children" and its index, so its
                // errors give the path from the top of the file.
                d->children.push_back(parseEntity(val[i], file, c.pointer, depth + 1));
            }
        } else {
            c.fail("unknown entity property \"" + key + "\"");
        }
    }
    // These rules concern pairs of keys, so they wait until the whole object has been read.
    if (!d->templatePath.empty() && (!d->components.empty() || !d->children.empty()))
        c.fail("a template instance takes \"overrides\", not its own components or children");
    // overrides stays null only when the key is absent, so even an empty "overrides" object
    // without a template is an error.
    if (d->templatePath.empty() && !d->overrides.is_null()) c.fail("\"overrides\" needs a \"template\"");
    return d;
}

// Gathers the ids of one file. Those inside an instanced template are left out: they belong to
// that template's own scope and may repeat here.
static void collectIds(const EntityDesc& d, std::set<std::string, std::less<>>& ids, LoadCtx& c) {
    if (!d.id.empty()) {
        if (!ids.insert(d.id).second) {
            c.pointer = d.pointer + "/id";
            c.fail("duplicate id \"" + d.id + "\"");
        }
    }
    for (auto& ch : d.children) collectIds(*ch, ids, c);
}

// Loads fields into a throw-away component, to report type errors and dangling references
// when the file is first read rather than when it is first instantiated.
static void dryLoad(const ClassInfo& cls, const nlohmann::json& fields, LoadCtx& c) {
    std::unique_ptr<Component> tmp = cls.create();
    // Field loaders expect a pointer to the component's own class, whose address can differ from
    // the Component pointer under multiple inheritance.
    void* self = cls.self(tmp.get());
    for (auto& [key, val] : fields.items()) {
        LoadCtx::Key k(c, key);
        const FieldInfo* f = cls.findField(key);
        // fail must not return, as f is used below without another check.
        if (!f) c.fail("unknown field \"" + key + "\" of " + cls.name);
        f->load(self, val, c);
    }
}

// Checks the override block of an instance: each path names a child of the template, each
// component type is on that child.
static const EntityDesc* findDescChild(SceneLoader& content, const EntityDesc& root, std::string_view path) {
    // Follows child names through descriptions alone, without building anything. An empty path
    // gives root itself, and a name that is not found gives null.
    const EntityDesc* d = &root;
    while (!path.empty() && d) {
        // An instance's description has no children of its own; they are listed in its template.
        if (!d->templatePath.empty()) d = &content.templateDesc(d->templatePath);
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const EntityDesc* next = nullptr;
        for (auto& ch : d->children) {
            // An instance that sets no name goes by the name in its template. An entity with no
            // name at all compares as an empty one.
            const EntityValues& own = ch->values.name || ch->templatePath.empty() ? ch->values
                                                                             : content.templateDesc(ch->templatePath).values;
            std::string nm = own.name.value_or("");
            // With siblings of the same name, the first in file order is taken.
            if (nm == head) { next = ch.get(); break; }
        }
        d = next;
        // "arm/hand" leaves "hand" for the next round; a path without a slash becomes empty and
        // ends the loop.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return d;
}

static std::vector<const ComponentDesc*> componentsOf(SceneLoader& content, const EntityDesc& d) {
    // Follows instances until a description lists its own components. This ends because
    // templateDesc refuses a template that contains itself. The result keeps file order, which
    // "#N" counts by.
    if (!d.templatePath.empty()) return componentsOf(content, content.templateDesc(d.templatePath));
    std::vector<const ComponentDesc*> out;
    for (auto& c : d.components) out.push_back(&c);
    return out;
}

// An override key is "Type" or "Type#N" (the N-th component of that type, from 0).
static std::pair<std::string, int> splitTypeKey(const std::string& key) {
    // "Light" gives {"Light", 0} and "Light#2" gives {"Light", 2}. "Light#x" gives the whole key
    // with -1, which validate reports as an unknown component.
    size_t hash = key.find('#');
    if (hash == std::string::npos) return {key, 0};
    int n = 0;
    for (size_t i = hash + 1; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9') return {key, -1};
        n = n * 10 + (key[i] - '0');
    }
    return {key.substr(0, hash), n};
}

// Counts what one file writes out: an instance is one, however many entities its template makes.
static size_t countDescs(const EntityDesc& d) {
    size_t n = 1;
    for (auto& ch : d.children) n += countDescs(*ch);
    return n;
}

// Runs before a description is cached, so that building can lean on its results: override paths,
// component indexes and field names are settled here. The first problem found ends the check with
// an error.
void SceneLoader::validate(EntityDesc& root) {
    std::set<std::string, std::less<>> ids;
    LoadCtx c;
    c.file = root.file;
    c.content = this;
    c.dryRun = true;
    if (size_t n = countDescs(root); n > kMaxFileEntities)
        c.fail(fmt::format("{} entities is more than one file may hold ({})", n, kMaxFileEntities));
    // Must come before the walk: a field may refer to an id further down the file, and knownId has
    // to see the full set.
    collectIds(root, ids, c);
    c.knownId = [&ids](std::string_view id) { return ids.count(id) > 0; };
    std::function<void(const EntityDesc&)> walk = [&](const EntityDesc& d) {
        for (auto& cd : d.components) {
            c.pointer = cd.pointer;
            dryLoad(*cd.cls, cd.json, c);
        }
        if (!d.templatePath.empty()) {
            // Reads and validates the inner template first if it is not cached. A template that
            // contains itself comes back to templateDesc through this call and is caught there.
            const EntityDesc& inner = templateDesc(d.templatePath);
            if (d.overrides.is_object()) {
                for (auto& [path, block] : d.overrides.items()) {
                    c.pointer = d.pointer + "/overrides";
                    LoadCtx::Key kp(c, path);
                    const EntityDesc* target = findDescChild(*this, inner, path);
                    if (!target) c.fail("the template \"" + d.templatePath + "\" has no child \"" + path + "\"");
                    if (!block.is_object()) c.fail("expected an object of properties and components");
                    for (auto& [key, val] : block.items()) {
                        LoadCtx::Key kk(c, key);
                        if (const EntityProperty* p = findProperty(key)) {
                            // Read only to bring errors out now; the value is dropped, and
                            // applyFields reads it again for the built entity.
                            EntityValues checked;
                            p->read(val, checked, c);
                            continue;
                        }
                        auto [type, nth] = splitTypeKey(key);
                        const ClassInfo* cls = Registry::get().find(type);
                        if (!cls || nth < 0) c.fail("unknown component \"" + key + "\"");
                        int seen = 0;
                        bool found = false;
                        for (auto* tc : componentsOf(*this, *target))
                            if (tc->cls == cls && seen++ == nth) found = true;
                        if (!found) c.fail("the template has no " + key + " here");
                        // An override block is held to the class's field names, so "enabled" gets
                        // no special handling here as it does in parseEntity.
                        dryLoad(*cls, val, c);
                    }
                }
            }
        }
        for (auto& ch : d.children) walk(*ch);
    };
    walk(root);
    // Children first, so each count is known where its parent adds it up.
    std::function<size_t(EntityDesc&)> count = [&](EntityDesc& d) {
        // An instance counts as everything its template makes. The walk above has already loaded
        // these templates, so the lookup comes from the cache.
        size_t n = d.templatePath.empty() ? 1 : templateDesc(d.templatePath).instantiated;
        for (auto& ch : d.children) n += count(*ch);
        // Stopping at 16,385 still reads as too many but keeps the sums small: with at most 4096
        // descriptions in a file, n stays below about 67 million.
        return d.instantiated = std::min(n, kMaxInstantiated + 1);
    };
    if (count(root) > kMaxInstantiated) {
        // The excess belongs to the file as a whole, so no single place is named.
        c.pointer.clear();
        c.fail(fmt::format("one instance would make more than {} entities", kMaxInstantiated));
    }
}

// Gives the cached description, reading the file on first use. Validation comes back here for the
// templates it instances, so one call may load a whole chain of files.
const EntityDesc& SceneLoader::templateDesc(const std::string& path) {
    auto it = templates_.find(path);
    if (it != templates_.end()) return *it->second;
    std::string display = "content/templates/" + path + ".json";
    if (!hasTemplate(path)) throw ContentError(display + ": no such template");
    // inProgress_ holds the templates being read further up the call stack. If A instances B and B
    // instances A, the second request for A ends here instead of recursing for ever.
    if (inProgress_.count(path)) throw ContentError(display + ": the template contains itself");
    inProgress_.insert(path);
    try {
        nlohmann::json j = readJson(root_ / "templates" / (path + ".json"), display);
        auto d = parseEntity(j, display, "");
        validate(*d);
        inProgress_.erase(path);
        // Stored only once validated, so a broken file does not enter the cache and is read again
        // at the next request.
        return *(templates_[path] = std::move(d));
    } catch (...) {
        // Without this, the next request after a failure would wrongly report that the template
        // contains itself.
        inProgress_.erase(path);
        throw;
    }
}

// First pass of a build: creates the entity and its children, sets properties and records both ids
// and entities in scope. Component fields stay at their defaults until applyFields runs, except
// inside a nested template, which is finished by its own build.
Entity* SceneLoader::buildDesc(World& w, const EntityDesc& d, BuildScope& scope) {
    Entity* e;
    if (!d.templatePath.empty()) {
        // The nested build loads the template's fields in a scope of its own. This instance's
        // overrides are loaded later and therefore win, and the template's inner ids stay unknown
        // to the outer scope.
        e = build(w, d.templatePath);
    } else {
        e = w.newDetachedEntity();
        // Added in description order, which applyFields relies on when it pairs components by
        // index.
        for (auto& cd : d.components) e->addComponent(*cd.cls)->setEnabled(cd.enabled);
    }
    // Comes after the nested build, so the instance's own values replace those of the template's
    // root.
    applyValues(d.values, *e);
    if (d.keep) e->keepAcrossScenes();
    if (!d.id.empty()) scope.ids.emplace_back(d.id, e);
    // Recorded before its children, so the second pass handles parents first.
    scope.made.push_back({&d, e});
    for (auto& ch : d.children) buildDesc(w, *ch, scope)->setParent(e, false);
    return e;
}

void SceneLoader::applyFields(const EntityDesc& d, Entity* e, BuildScope& scope) {
    // One context for every instance: its file name and JSON pointer keep their room, so that
    // building an entity does not allocate them again.
    LoadCtx& c = *fieldCtx_;
    // Nested template builds finish inside buildDesc, before the outer build first comes here, so
    // they do not disturb the shared context halfway through.
    c.file = d.file;
    c.pointer.clear();
    c.content = this;
    // This refers to the current build's scope but stays in the shared context after the call, so
    // it has to be set again each time.
    c.resolve = [&scope](std::string_view ref) { return scope.resolve(ref); };
    auto loadInto = [&](Component* comp, const nlohmann::json& fields) {
        const ClassInfo& cls = comp->cls();
        void* self = cls.self(comp);
        for (auto& [key, val] : fields.items()) {
            LoadCtx::Key k(c, key);
            cls.findField(key)->load(self, val, c);  // checked when the file was read
        }
    };
    if (d.templatePath.empty()) {
        for (size_t i = 0; i < d.components.size(); ++i) {
            c.pointer = d.components[i].pointer;
            // Holds only while nothing adds, removes or reorders components between buildDesc and
            // this pass.
            loadInto(e->components()[i].get(), d.components[i].json);
        }
        return;
    }
    if (!d.overrides.is_object()) return;
    for (auto& [path, block] : d.overrides.items()) {
        // An empty path means the instance's own root. validate searched descriptions, while this
        // searches the built entities, so the result is checked again before use.
        Entity* target = path.empty() ? e : e->findChild(path);
        c.pointer.assign(d.pointer).append("/overrides");
        LoadCtx::Key kp(c, path);
        if (!target) c.fail("no child \"" + path + "\"");
        for (auto& [key, val] : block.items()) {
            LoadCtx::Key kk(c, key);
            if (const EntityProperty* p = findProperty(key)) {
                EntityValues v;
                p->read(val, v, c);
                p->apply(v, *target);
            } else {
                auto [type, nth] = splitTypeKey(key);
                // No error branch is needed: validate has refused unknown types and indexes the
                // template does not have.
                const ClassInfo* cls = Registry::get().find(type);
                int seen = 0;
                // A class has a single record in the registry, so comparing addresses is enough to
                // tell classes apart.
                for (auto& comp : target->components())
                    if (&comp->cls() == cls && seen++ == nth) { loadInto(comp.get(), val); break; }
            }
        }
    }
}

// Returns the finished root still detached; placing it in the world is left to the caller.
Entity* SceneLoader::build(World& w, const std::string& templatePath) {
    // Fetched before anything is created, so an error in the template's file leaves no entity
    // behind.
    const EntityDesc& d = templateDesc(templatePath);
    ScopeLease lease(*this);
    BuildScope& scope = *lease;
    Entity* root = buildDesc(w, d, scope);
    try {
        // Starts once the whole tree exists, so that resolve finds ids declared anywhere in the
        // template.
        for (auto& [desc, e] : scope.made) applyFields(*desc, e, scope);
    } catch (...) {  // e.g. a reference to a child path that is not there: nothing is attached yet
        w.discardDetached(root);
        throw;
    }
    return root;
}

const SceneLoader::SceneDesc& SceneLoader::sceneDesc(const std::string& name) {
    auto it = scenes_.find(name);
    if (it != scenes_.end()) return *it->second;
    std::string display = "content/scenes/" + name + ".json";
    if (!hasScene(name)) throw ContentError(display + ": no such scene");
    nlohmann::json j = readJson(root_ / "scenes" / (name + ".json"), display);
    LoadCtx c;
    c.file = display;
    // Checked up front because the loops below index "entities" as a list.
    if (!j.is_object() || !j.contains("entities") || !j["entities"].is_array())
        c.fail("expected {\"entities\": [...]}");
    for (auto& [key, val] : j.items()) {
        LoadCtx::Key k(c, key);
        if (key != "entities") c.fail("unknown scene property \"" + key + "\"");
    }
    auto s = std::make_unique<SceneDesc>();
    s->file = display;
    // The scene is one file: its top-level entities share one id space, as if under one root.
    auto holder = std::make_unique<EntityDesc>();
    holder->file = display;
    for (size_t i = 0; i < j["entities"].size(); ++i)
        holder->children.push_back(parseEntity(j["entities"][i], display, "/entities/" + std::to_string(i)));
    validate(*holder);
    // Only the children are kept; the holder was there to give validate a single root.
    s->roots = std::move(holder->children);
    return *(scenes_[name] = std::move(s));
}

// Asking for the description is the check: it parses and validates the file, throws on the first
// problem and builds nothing.
void SceneLoader::checkScene(const std::string& name) { sceneDesc(name); }

// Empties the queue that assetExists fills. Reading one template may queue more, so it runs until
// nothing is left rather than over a fixed list.
void SceneLoader::readReferencedTemplates() {
    std::set<std::string> failed;  // two broken templates may name each other
    while (!referenced_.empty()) {
        std::string path = std::move(referenced_.back());
        referenced_.pop_back();
        if (templates_.count(path) || inProgress_.count(path) || failed.count(path)) continue;
        try {
            templateDesc(path);
        } catch (const std::exception&) {
            // The error is dropped here because the scene merely names this template. It is not
            // cached, so building it later reads it again and reports the problem then.
            failed.insert(path);
        }
    }
}

void SceneLoader::loadScene(World& w, const std::string& name) {
    const SceneDesc& s = sceneDesc(name);
    readReferencedTemplates();
    ScopeLease lease(*this);
    BuildScope& scope = *lease;
    std::vector<Entity*> roots;
    try {
        // roots grows as each tree is finished, so the handler can discard those already built.
        for (auto& d : s.roots) roots.push_back(buildDesc(w, *d, scope));
        // Waits for all the roots, since a field in one top-level entity may refer to an id in
        // another.
        for (auto& [desc, e] : scope.made) applyFields(*desc, e, scope);
    } catch (...) {
        for (Entity* e : roots) w.discardDetached(e);
        throw;
    }
    // Attached last: if any field had failed to load, the world would not have received part of
    // the scene.
    for (Entity* e : roots) w.attachTree(e, nullptr);
}

// Reads and validates the content without building entities. A content error is thrown at once, so
// one run reports the first broken file.
void SceneLoader::checkAll() {
    std::error_code ec;
    // The error_code forms make a missing folder end the loop instead of throwing, which is why
    // the step is increment(ec) and not ++.
    for (auto it = fs::recursive_directory_iterator(root_ / "templates", ec); !ec && it != fs::end(it); it.increment(ec)) {
        if (it->path().extension() != ".json") continue;
        // "templates/enemies/orc.json" becomes "enemies/orc", with forward slashes on each
        // platform, the form that content uses and the cache is keyed by.
        std::string rel = fs::relative(it->path(), root_ / "templates").replace_extension().generic_string();
        templateDesc(rel);
    }
    // Does not go into subfolders, unlike the template pass; "intro.json" is checked as "intro".
    for (auto it = fs::directory_iterator(root_ / "scenes", ec); !ec && it != fs::end(it); it.increment(ec))
        if (it->path().extension() == ".json") checkScene(it->path().stem().string());
}

}  // namespace sf
