/*
 * Fills the type registry with names for the UI components and with small lambdas that turn an
 * argument list into a typed method call. RegisterUITypes runs one helper for each group of types
 * and then adds the button. A component and its operations are registered under the same string,
 * so the two must stay spelled alike. Arguments are read inside the lambdas, when an operation is
 * invoked, not while registering.
 */
#include "game/ui/register_ui_types.hpp"

#include <stdexcept>

#include "game/ui/module.hpp"
#include "game/ui/nav_bar.hpp"
#include "game/ui/popup.hpp"
#include "game/ui/screen.hpp"
#include "game/ui/traverse.hpp"
#include "game/ui/tweens.hpp"
#include "game/ui/ui_animation_kinds.hpp"
#include "game/ui/ui_animator.hpp"
#include "game/ui/ui_button.hpp"
#include "game/ui/view_controller.hpp"

namespace Games::UI {
namespace {

using engine::Arguments;
using engine::TypeRegistry;

/// An enumeration argument: a member's name or its number.
template <class E> E EnumArgument(const Arguments& arguments) {
    const engine::Argument& a = arguments.at(0);
    const engine::EnumTable& table = engine::enumTable<E>();
    if (std::holds_alternative<std::string>(a.value())) {
        // The test is whether the name was found, not what it maps to, so a member numbered 0 is
        // accepted too. An unknown name throws, with the rejected text and the enum's type name in
        // the message.
        if (auto value = table.valueOf(a.asString()))
            return static_cast<E>(*value);
        throw std::invalid_argument("'" + a.asString() + "' is not a " +
                                    std::string(table.typeName));
    }
    // Whatever is not a text is read as an integer, so 3 becomes the enum value 3 without a lookup
    // by name.
    return static_cast<E>(a.asInt());
}

// Binds the three operations that the tweens share. They take no arguments, so whatever an event
// passes is ignored.
template <class Tween> void RegisterTween(const std::string& name) {
    TypeRegistry::registerComponent<Tween>(name);
    TypeRegistry::registerOperation<Tween>(name, "StartAnimate",
                                           [](Tween& t, const Arguments&) { t.StartAnimate(); });
    TypeRegistry::registerOperation<Tween>(name, "StopAnimate",
                                           [](Tween& t, const Arguments&) { t.StopAnimate(); });
    TypeRegistry::registerOperation<Tween>(name, "Validate",
                                           [](Tween& t, const Arguments&) { t.Validate(); });
}

// The base view types get their shared operations from RegisterViewOperations; only what is
// particular to one type is added by hand.
void RegisterViews() {
    TypeRegistry::registerComponent<Screen>("Screen");
    TypeRegistry::registerComponent<Popup>("Popup");
    TypeRegistry::registerComponent<Module>("Module");
    TypeRegistry::registerComponent<NavBar>("NavBar");
    RegisterViewOperations<Screen>("Screen");
    RegisterViewOperations<Popup>("Popup");
    RegisterViewOperations<Module>("Module");
    RegisterViewOperations<NavBar>("NavBar");
    // Back is virtual, so when the object is a derived screen its own override runs.
    TypeRegistry::registerOperation<Screen>("Screen", "Back",
                                            [](Screen& s, const Arguments&) { s.Back(); });
    TypeRegistry::registerOperation<Popup>(
        "Popup", "Fill", [](Popup& p, const Arguments& a) { p.Fill(a.at(0).asString()); });
}

// The template argument picks the enum table, so a text that ChangeView accepts as a ScreenName is
// still rejected by ShowPopup unless PopupName has it as well.
void RegisterViewController() {
    TypeRegistry::registerComponent<ViewController>("ViewController");
    TypeRegistry::registerOperation<ViewController>(
        "ViewController", "ChangeView",
        [](ViewController& c, const Arguments& a) { c.ChangeView(EnumArgument<ScreenName>(a)); });
    TypeRegistry::registerOperation<ViewController>(
        "ViewController", "ShowPopup",
        [](ViewController& c, const Arguments& a) { c.ShowPopup(EnumArgument<PopupName>(a)); });
    TypeRegistry::registerOperation<ViewController>(
        "ViewController", "HidePopup",
        [](ViewController& c, const Arguments& a) { c.HidePopup(EnumArgument<PopupName>(a)); });
    TypeRegistry::registerOperation<ViewController>(
        "ViewController", "ShowToast", [](ViewController& c, const Arguments& a) {
            // Authored events have to pass the text first and the number second.
            c.ShowToast(a.at(0).asString(), a.at(1).asFloat());
        });
    TypeRegistry::registerOperation<ViewController>(
        "ViewController", "RedrawView",
        [](ViewController& c, const Arguments&) { c.RedrawView(); });
}

void RegisterAnimator() {
    TypeRegistry::registerComponent<UIAnimator>("UIAnimator");
    TypeRegistry::registerOperation<UIAnimator>(
        "UIAnimator", "StartShow", [](UIAnimator& a, const Arguments&) { a.StartShow(); });
    TypeRegistry::registerOperation<UIAnimator>(
        "UIAnimator", "StopShow", [](UIAnimator& a, const Arguments&) { a.StopShow(); });
    TypeRegistry::registerOperation<UIAnimator>(
        "UIAnimator", "StartHide", [](UIAnimator& a, const Arguments&) { a.StartHide(); });
    TypeRegistry::registerOperation<UIAnimator>(
        "UIAnimator", "StopHide", [](UIAnimator& a, const Arguments&) { a.StopHide(); });
    TypeRegistry::registerOperation<UIAnimator>(
        "UIAnimator", "ResetToDefault",
        [](UIAnimator& a, const Arguments&) { a.ResetToDefault(); });

    // These four get no operations: the animator drives them through their hooks, so events act on
    // UIAnimator instead.
    TypeRegistry::registerComponent<UIFade>("UIFade");
    TypeRegistry::registerComponent<UIRotate>("UIRotate");
    TypeRegistry::registerComponent<UIScale>("UIScale");
    TypeRegistry::registerComponent<UISlide>("UISlide");
}

void RegisterTweens() {
    RegisterTween<Fade>("Fade");
    RegisterTween<FadeCanvasGroup>("FadeCanvasGroup");
    RegisterTween<Rotate>("Rotate");
    RegisterTween<Scale>("Scale");
    RegisterTween<Translate>("Translate");
    RegisterTween<Traverse>("Traverse");
    // Record is particular to Traverse, so it is added on top of the shared three.
    TypeRegistry::registerOperation<Traverse>("Traverse", "Record",
                                              [](Traverse& t, const Arguments&) { t.Record(); });
}

} // namespace

void RegisterUITypes() {
    RegisterViews();
    RegisterViewController();
    RegisterAnimator();
    RegisterTweens();
    // Registered as a component only; no operation is bound to it here.
    TypeRegistry::registerComponent<UIButton>("UIButton");
}

} // namespace Games::UI
