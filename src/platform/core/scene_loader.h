#pragma once
// Scenes (content/scenes/NAME.json) and templates (content/templates/**.json): entity trees with
// components and their fields. Files are read and checked once, on first use; an error stops
// loading with one message naming the file and the JSON path.
//
// An entity:   {"id": "ship", "name": "Ship", "tag": "Player", "active": true,
//               "position": [0, -2.25, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//               "components": [{"type": "PlayerController", "speed": 8, "shield": {"ref": "ship/Shield"}}],
//               "children": [ ...entities... ]}
// An instance: {"template": "enemies/e1", "id": "...", "name": ..., "position": ...,
//               "overrides": {"": {"Spawner": {"count": 3}}, "Wing/Left": {"active": false}}}
// A scene:     {"entities": [ ...entities... ]}      A template: one entity.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/storage/resources.h"
#include "platform/math/math.h"

namespace sf {

class Entity;
class World;
struct ClassInfo;
struct LoadCtx;

struct EntityDesc;
struct BuildScope;

class SceneLoader {
public:
    explicit SceneLoader(std::filesystem::path root);
    ~SceneLoader();
    const std::filesystem::path& root() const { return root_; }

    // Checks a named asset of a kind when content refers to it; kinds without a checker pass.
    using AssetCheck = std::function<bool(const std::string& name)>;
    void setAssetCheck(const std::string& kind, AssetCheck check);
    bool assetExists(const std::string& kind, const std::string& name);

    // Text resources under content/resources (without extension); nullptr when absent,
    // ResourceError for an address that is refused. Read once, then kept: copies of the result
    // share its name and text.
    const TextResource* resource(std::string_view name);
    // Every text resource of a folder, as Resources::loadFolder gives them; read once, then kept.
    const std::vector<TextResource>& folder(const std::string& name);
    const Resources& resources() const { return resources_; }

    bool hasTemplate(const std::string& path) const;
    // Reads and checks (once) a template; throws ContentError.
    const EntityDesc& templateDesc(const std::string& path);
    bool hasScene(const std::string& name) const;
    // Instantiates a scene's top-level entities into the world (callbacks run).
    void loadScene(World& w, const std::string& name);
    // Reads and checks a scene without instantiating it.
    void checkScene(const std::string& name);
    // Every template and scene under the root, checked (used by tests and --check).
    void checkAll();

private:
    friend class World;
    // Instantiates a template's tree, detached: World::instantiate attaches it.
    Entity* build(World& w, const std::string& templatePath);
    struct SceneDesc;
    const SceneDesc& sceneDesc(const std::string& name);
    std::unique_ptr<EntityDesc> parseEntity(const nlohmann::json& j, const std::string& file,
                                            const std::string& pointer, size_t depth = 0);
    void validate(EntityDesc& d);
    Entity* buildDesc(World& w, const EntityDesc& d, BuildScope& scope);
    void applyFields(const EntityDesc& d, Entity* e, BuildScope& scope);
    nlohmann::json readJson(const std::filesystem::path& p, const std::string& display);
    // Reads the templates the content checked so far refers to, and those they refer to, so that
    // play never parses a file. One that fails is left to fail where it is built.
    void readReferencedTemplates();

    std::filesystem::path root_;
    Resources resources_;
    std::map<std::string, std::unique_ptr<EntityDesc>> templates_;
    mutable std::set<std::string> templateFiles_;  // names found on disk
    std::unique_ptr<LoadCtx> fieldCtx_;  // applyFields' context, reused
    std::set<std::string> inProgress_;
    std::vector<std::string> referenced_;  // templates named by checked fields, not yet read
    class ScopeLease;
    std::vector<std::unique_ptr<BuildScope>> scopes_;
    size_t scopesInUse_ = 0;
    std::map<std::string, std::unique_ptr<SceneDesc>> scenes_;
    std::map<std::string, AssetCheck> checks_;
    std::map<std::string, TextResource, std::less<>> texts_;
    std::map<std::string, std::vector<TextResource>> folders_;
};

}  // namespace sf
