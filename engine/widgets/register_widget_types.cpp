/*
 * Ties widget classes to the string names that authored data uses for them. Two small templates
 * add the operations that several widgets share, and registerWidgetTypes calls them and then adds
 * what is peculiar to one widget. An operation is a lambda that receives the component and a
 * positional argument list, converts the arguments and forwards them to a setter, a plain field or
 * a method. Nothing is kept here; the results go to TypeRegistry.
 */
#include "engine/widgets/register_widget_types.hpp"

#include <string>

#include "engine/data/type_registry.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/camera_viewport.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/canvas_group.hpp"
#include "engine/widgets/grid_layout_group.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/layout_group.hpp"
#include "engine/widgets/particle_burst.hpp"
#include "engine/widgets/pointer_input_receiver.hpp"
#include "engine/widgets/press_scale.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "engine/widgets/slider.hpp"
#include "engine/widgets/text.hpp"
#include "engine/widgets/toggle.hpp"
#include "engine/widgets/toggle_group.hpp"

namespace engine {
namespace {
/// The type, and its "SetEnabled" operation (true/false) for authored event lists.
template <class T> void component(const std::string& name) {
    // T must offer setEnabled, or the instantiation does not compile. Both calls get the same
    // name, so the operation is filed under the type it acts on.
    TypeRegistry::registerComponent<T>(name);
    TypeRegistry::registerOperation<T>(
        name, "SetEnabled", [](T& c, const Arguments& a) { c.setEnabled(a.at(0).asBool()); });
}

// Separate from component because it needs T::setInteractable, which Selectable gives to controls
// and a plain Component such as ScrollView lacks. Switching interaction off this way also drops a
// press the control holds.
template <class T> void interactable(const std::string& name) {
    TypeRegistry::registerOperation<T>(name, "SetInteractable", [](T& c, const Arguments& a) {
        c.setInteractable(a.at(0).asBool());
    });
}
} // namespace

void registerWidgetTypes() {
    component<RectTransform>("RectTransform");
    // Takes x, then y: arguments 10 and -20 give the position (10, -20). The setter is used
    // because it also marks the layout dirty.
    TypeRegistry::registerOperation<RectTransform>(
        "RectTransform", "SetAnchoredPosition", [](RectTransform& r, const Arguments& a) {
            r.setAnchoredPosition({a.at(0).asFloat(), a.at(1).asFloat()});
        });

    component<Canvas>("Canvas");

    component<CanvasGroup>("CanvasGroup");
    TypeRegistry::registerOperation<CanvasGroup>(
        "CanvasGroup", "SetAlpha",
        [](CanvasGroup& g, const Arguments& a) { g.alpha = a.at(0).asFloat(); });
    // Controls ask for their groups' state at the press and again at the click, so switching this
    // off while a press is held keeps that click from firing.
    TypeRegistry::registerOperation<CanvasGroup>(
        "CanvasGroup", "SetInteractable",
        [](CanvasGroup& g, const Arguments& a) { g.interactable = a.at(0).asBool(); });
    TypeRegistry::registerOperation<CanvasGroup>(
        "CanvasGroup", "SetBlocksRaycasts",
        [](CanvasGroup& g, const Arguments& a) { g.blocksRaycasts = a.at(0).asBool(); });

    component<Image>("Image");
    TypeRegistry::registerOperation<Image>(
        "Image", "SetSprite", [](Image& i, const Arguments& a) { i.sprite = a.at(0).asString(); });
    TypeRegistry::registerOperation<Image>(
        "Image", "SetFillAmount",
        [](Image& i, const Arguments& a) { i.fillAmount = a.at(0).asFloat(); });

    component<ParticleBurst>("ParticleBurst");
    TypeRegistry::registerOperation<ParticleBurst>(
        "ParticleBurst", "Play", [](ParticleBurst& p, const Arguments&) { p.play(); });
    TypeRegistry::registerOperation<ParticleBurst>(
        "ParticleBurst", "Stop", [](ParticleBurst& p, const Arguments&) { p.stop(); });

    component<Text>("Text");
    TypeRegistry::registerOperation<Text>(
        "Text", "SetText", [](Text& t, const Arguments& a) { t.text = a.at(0).asString(); });

    component<Button>("Button");
    interactable<Button>("Button");

    component<Toggle>("Toggle");
    interactable<Toggle>("Toggle");
    TypeRegistry::registerOperation<Toggle>(
        "Toggle", "SetIsOn", [](Toggle& t, const Arguments& a) { t.setIsOn(a.at(0).asBool()); });
    TypeRegistry::registerOperation<Toggle>(
        "Toggle", "SetIsOnWithoutNotify",
        [](Toggle& t, const Arguments& a) { t.setIsOnWithoutNotify(a.at(0).asBool()); });
    component<ToggleGroup>("ToggleGroup");

    component<Slider>("Slider");
    interactable<Slider>("Slider");
    // Goes through Slider::setValue, so onValueChanged fires when the stored value changes.
    TypeRegistry::registerOperation<Slider>(
        "Slider", "SetValue", [](Slider& s, const Arguments& a) { s.setValue(a.at(0).asFloat()); });

    component<ScrollView>("ScrollView");
    // The view clamps the offset and stops a glide: 0 returns to the top, and a number beyond the
    // end goes to the end.
    TypeRegistry::registerOperation<ScrollView>(
        "ScrollView", "SetScrollOffset",
        [](ScrollView& s, const Arguments& a) { s.setScrollOffset(a.at(0).asFloat()); });

    component<PointerInputReceiver>("PointerInputReceiver");
    component<PressScale>("PressScale");
    component<CameraViewport>("CameraViewport");
    component<VerticalLayoutGroup>("VerticalLayoutGroup");
    component<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    component<GridLayoutGroup>("GridLayoutGroup");
}

} // namespace engine
