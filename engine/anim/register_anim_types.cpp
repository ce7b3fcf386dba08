/*
 * Ties each registered name to its C++ type, so content can create these components, invoke the
 * two director operations and load timelines by name.
 */
#include "engine/anim/register_anim_types.hpp"

#include "engine/anim/bezier_curve.hpp"
#include "engine/anim/playable_director.hpp"
#include "engine/anim/timeline.hpp"
#include "engine/data/asset.hpp"
#include "engine/data/type_registry.hpp"

namespace engine {

void registerAnimTypes() {
    TypeRegistry::registerComponent<PlayableDirector>("PlayableDirector");
    // The lambda ignores its argument list, so whatever arguments come with Play or Stop have no
    // effect on the director.
    TypeRegistry::registerOperation<PlayableDirector>(
        "PlayableDirector", "Play", [](PlayableDirector& d, const Arguments&) { d.play(); });
    TypeRegistry::registerOperation<PlayableDirector>(
        "PlayableDirector", "Stop", [](PlayableDirector& d, const Arguments&) { d.stop(); });
    TypeRegistry::registerComponent<BezierCurve>("BezierCurve");
    TypeRegistry::registerComponent<BezierAnchor>("BezierAnchor");
    AssetStore::registerLoader<TimelineAsset>(
        [](const std::string& fullPath) { return loadTimelineAsset(fullPath); });
}

} // namespace engine
