#pragma once
// Registers the UI framework's component types and the operations authored events call.
// Call once at start, before any scene or template that holds them is loaded.
//
//   views       Screen, Popup, Module, NavBar          Show, Hide, Enable, Disable, Redraw;
//                                                      Screen.Back; Popup.Fill(text)
//   controller  ViewController                         ChangeView(screen), ShowPopup(popup),
//                                                      HidePopup(popup), ShowToast(text,
//                                                      number), RedrawView()
//   animator    UIAnimator                             StartShow, StopShow, StartHide,
//                                                      StopHide, ResetToDefault
//   animations  UIFade, UIRotate, UIScale, UISlide
//   tweens      Fade, FadeCanvasGroup, Rotate, Scale,  StartAnimate, StopAnimate, Validate;
//               Translate, Traverse                    Traverse.Record
//   button      UIButton
// Screen and popup names are given as a text ("QuizScreen") or a whole number (3).
#include <string>

#include "engine/data/type_registry.hpp"
#include "game/ui/base_ui.hpp"

namespace Games::UI {

void RegisterUITypes();

/// Registers Show, Hide, Enable, Disable and Redraw under a view type's registered name (the
/// game's screens and popups call this with their own names).
template <class View> void RegisterViewOperations(const std::string& typeName) {
    using engine::Arguments;
    using engine::TypeRegistry;
    TypeRegistry::registerOperation<View>(typeName, "Show",
                                          [](View& view, const Arguments&) { view.Show(); });
    TypeRegistry::registerOperation<View>(typeName, "Hide",
                                          [](View& view, const Arguments&) { view.Hide(); });
    TypeRegistry::registerOperation<View>(typeName, "Enable",
                                          [](View& view, const Arguments&) { view.Enable(); });
    TypeRegistry::registerOperation<View>(typeName, "Disable",
                                          [](View& view, const Arguments&) { view.Disable(); });
    TypeRegistry::registerOperation<View>(typeName, "Redraw",
                                          [](View& view, const Arguments&) { view.Redraw(); });
}

} // namespace Games::UI
