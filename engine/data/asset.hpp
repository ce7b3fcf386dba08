#pragma once
// Handles to content files (templates, data assets, sprites, sounds), named by their path
// under the content folder. Loaded through the AssetStore and shared: every handle to the same
// path and type holds the same instance.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/errors.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class AssetRefBase {
public:
    virtual ~AssetRefBase() = default;
    const std::string& path() const { return path_; }
    bool loaded() const { return static_cast<bool>(erased_); }
    explicit operator bool() const { return loaded(); }
    /// Loads the asset at path (relative to the content folder); an empty path clears the
    /// handle. Throws DataError when the file is missing or unreadable.
    virtual void load(const std::string& path) = 0;
    /// Shares another handle's asset (cloning).
    void shareFrom(const AssetRefBase& other) {
        path_ = other.path_;
        erased_ = other.erased_;
    }
    void reset() {
        path_.clear();
        erased_.reset();
    }

protected:
    std::string path_;
    std::shared_ptr<void> erased_;
};

/// Loads and caches assets by type and path.
class AssetStore {
public:
    using Loader = std::function<std::shared_ptr<void>(const std::string& fullPath)>;

    /// How assets of type T are made from a file; records with visitFields get a JSON loader
    /// by default.
    template <class T>
    static void registerLoader(std::function<std::shared_ptr<T>(const std::string&)> f) {
        registerErased(typeid(T),
                       [f](const std::string& p) { return std::shared_ptr<void>(f(p)); });
    }
    template <class T> static std::shared_ptr<T> load(const std::string& path);
    /// Makes an asset built in memory (a generated template, timeline) the one every later
    /// load of that path and type returns, until clear(). Replaces what was there.
    template <class T> static void provide(const std::string& path, std::shared_ptr<T> asset) {
        provideErased(typeid(T), path, std::move(asset));
    }
    /// Lets go of the asset of that type and path (a generated one no longer wanted); a later
    /// load reads the file again. Nothing happens when there is none.
    template <class T> static void forget(const std::string& path) {
        forgetErased(typeid(T), path);
    }
    /// True when an asset of that type and path is loaded or provided.
    template <class T> static bool has(const std::string& path) {
        return hasErased(typeid(T), path);
    }
    /// Drops every cached asset (tests, scene changes that want fresh data).
    static void clear();
    /// The full path of a content-relative path.
    static std::string resolve(const std::string& path);

    static std::shared_ptr<void> loadErased(std::type_index type, const std::string& path,
                                            const Loader& fallback);
    static void registerErased(std::type_index type, Loader loader);
    static void provideErased(std::type_index type, const std::string& path,
                              std::shared_ptr<void> asset);
    static void forgetErased(std::type_index type, const std::string& path);
    static bool hasErased(std::type_index type, const std::string& path);
};

template <class T> class AssetRef : public AssetRefBase {
public:
    AssetRef() = default;
    explicit AssetRef(std::shared_ptr<T> asset, std::string path = {}) {
        erased_ = std::move(asset);
        path_ = std::move(path);
    }
    /// The asset; throws MissingReferenceError when none is set.
    T& get() const {
        if (!erased_)
            throw MissingReferenceError("no " + demangledTypeName(typeid(T)) + " asset is set" +
                                        (path_.empty() ? "" : " (" + path_ + ")"));
        return *static_cast<T*>(erased_.get());
    }
    T* operator->() const { return &get(); }
    T& operator*() const { return get(); }
    std::shared_ptr<T> shared() const { return std::static_pointer_cast<T>(erased_); }

    void load(const std::string& path) override {
        if (path.empty()) {
            reset();
            return;
        }
        erased_ = AssetStore::load<T>(path);
        path_ = path;
    }
};

} // namespace engine

#include "engine/data/json.hpp"

namespace engine {
template <class T> std::shared_ptr<T> AssetStore::load(const std::string& path) {
    Loader fallback;
    if constexpr (Record<T>) {
        fallback = [](const std::string& full) {
            auto t = std::make_shared<T>();
            readJsonFile(full, *t);
            return std::shared_ptr<void>(t);
        };
    }
    return std::static_pointer_cast<T>(loadErased(typeid(T), path, fallback));
}
} // namespace engine
