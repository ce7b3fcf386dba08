#pragma once
// Scene and template files. Both are JSON:
//
//   { "objects": [
//       { "name": "Ball", "active": true,
//         "position": [0, 1, 0], "rotation": [0, 0, 45], "scale": [1, 1, 1],
//         "components": [ { "type": "Ball", "enabled": true, "batDisableTime": 0.5 } ],
//         "children": [ ... ] },
//       { "template": "templates/button.json", "name": "Play", "position": [0, -2, 0] }
//   ] }
//
// A component entry names its registered type; its other keys are its fields (see
// field_visitor.hpp). References to objects and components in the same file are paths of
// names from the file's top ("Canvas/Panel/Title"); the field's type says which component of
// that object is meant. Asset fields hold a path under the content folder. An object entry
// with "template" is a copy of that template's root, renamed and placed as the entry says.
// A template file holds exactly one top object.
//
// Problems (an unknown component type, a reference that resolves to nothing, a value that
// does not fit its field) are logged with file, object, component and field, and loading goes
// on with defaults. A file that is missing or not JSON of this shape throws DataError.
#include <memory>
#include <string>

#include "engine/core/math.hpp"
#include "engine/core/scene.hpp"

namespace engine {

/// A template: a dormant object tree that instantiate() copies into the running scene.
class Template {
public:
    explicit Template(std::unique_ptr<Object> container, std::string path);
    ~Template();
    Object& root() const;
    const std::string& path() const { return path_; }

private:
    std::unique_ptr<Object> container_;
    std::string path_;
};

/// Loads a scene file (path under the content folder). The scene is not live until the
/// runtime takes it (Runtime::setScene), which runs awake and onEnable in tree order.
std::unique_ptr<Scene> loadScene(const std::string& path);
/// Loads scene JSON text; source names it in messages.
std::unique_ptr<Scene> loadSceneFromText(const std::string& text, const std::string& source);
/// Loads a template file; also the AssetStore loader for AssetRef<Template>.
std::shared_ptr<Template> loadTemplate(const std::string& path);
std::shared_ptr<Template> loadTemplateFromText(const std::string& text, const std::string& source);
/// A template of an object tree built in code (dormant: never in a scene). References between
/// the tree's own components are kept, as in a loaded template; path names it in messages.
/// Throws std::invalid_argument for a missing root or one that is already in a tree.
std::shared_ptr<Template> makeTemplate(std::unique_ptr<Object> root, std::string path);

/// Deep copy of the template's root into the current runtime's scene at a world position,
/// under parent (nullptr: at the top). Fields are copied through visitFields; references
/// inside the template point at the copies, references outside it stay as they are. The
/// copy's hooks (awake, onEnable) run inside this call.
Object& instantiate(const Template& t, Vec3 position, Object* parent = nullptr);
Object& instantiate(const Template& t, Object* parent = nullptr);
/// Deep copy of any object (the same rules), placed where the original is unless parent given.
Object& instantiate(const Object& original, Object* parent = nullptr);

/// Writes an object tree as the "objects" JSON of a scene file (tools, round-trip tests).
std::string writeSceneJson(const Object& top);

} // namespace engine
