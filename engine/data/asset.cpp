/*
 * Turns a type and a path into one shared asset held in a process-wide cache. A load tries the
 * cache first, then the loader registered for the type, then the caller's fallback, and caches
 * what the loader returns. Loaders can load further assets, so the paths in progress are stacked
 * to catch cycles.
 */
#include "engine/data/asset.hpp"

#include <map>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "engine/core/application.hpp"
#include "engine/data/json_visitors.hpp"
#include "engine/data/scene_file.hpp"

namespace engine {
namespace {
struct Store {
    std::unordered_map<std::type_index, AssetStore::Loader> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    // Paths being loaded, to refuse a template that (indirectly) contains itself.
    std::vector<std::string> loading;
};

Store& store() {
    // Built on first use, so the Template loader is in place before any registration, and a later
    // one for Template replaces it.
    static Store s = [] {
        Store st;
        st.loaders.emplace(typeid(Template), [](const std::string& full) {
            return std::shared_ptr<void>(loadTemplateFromText(detail::readTextFile(full), full));
        });
        return st;
    }();
    return s;
}
} // namespace

void AssetStore::registerErased(std::type_index type, Loader loader) {
    store().loaders[type] = std::move(loader);
}

void AssetStore::provideErased(std::type_index type, const std::string& path,
                               std::shared_ptr<void> asset) {
    if (!asset)
        throw std::invalid_argument(path + ": no asset to provide");
    store().cache[std::make_pair(type, path)] = std::move(asset);
}

void AssetStore::forgetErased(std::type_index type, const std::string& path) {
    store().cache.erase(std::make_pair(type, path));
}

bool AssetStore::hasErased(std::type_index type, const std::string& path) {
    return store().cache.count(std::make_pair(type, path)) > 0;
}

void AssetStore::clear() {
    // Drops only the store's references: handles keep their assets alive, and registered loaders
    // stay.
    store().cache.clear();
}

std::string AssetStore::resolve(const std::string& path) {
    if (!path.empty() && path.front() == '/')
        return path;
    return Application::dataPath() + "/" + path;
}

std::shared_ptr<void> AssetStore::loadErased(std::type_index type, const std::string& path,
                                             const Loader& fallback) {
    Store& s = store();
    // The key holds the path as passed, before resolve(), so a relative and an absolute spelling
    // of one file are cached separately.
    const auto key = std::make_pair(type, path);
    if (auto it = s.cache.find(key); it != s.cache.end())
        return it->second;
    const Loader* loader = nullptr;
    if (auto it = s.loaders.find(type); it != s.loaders.end())
        loader = &it->second;
    else if (fallback)
        loader = &fallback;
    if (!loader)
        throw DataError(path + ": no loader for assets of type " + std::string(type.name()));
    // If a loads b and b loads a, a is not cached yet but loading holds [a, b], so the second
    // request for a throws instead of recursing forever.
    for (const auto& p : s.loading)
        if (p == path)
            throw DataError(path + ": the file refers to itself");
    s.loading.push_back(path);
    std::shared_ptr<void> asset;
    try {
        asset = (*loader)(resolve(path));
    } catch (...) {
        // Without this pop, a retry after a failed load would be reported as a file referring to
        // itself.
        s.loading.pop_back();
        throw;
    }
    s.loading.pop_back();
    s.cache[key] = asset;
    return asset;
}

} // namespace engine
