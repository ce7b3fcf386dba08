#pragma once
// Views: every screen, popup, sub-view and navigation bar is a component derived from BaseUI
// that sits on the root object of its own canvas. A view shows and hides itself: it switches
// its canvas on and off and makes its content accept or refuse input. When a UIAnimator sits
// on the same object, Show and Hide hand the switching over to it (timed sequences, see
// ui_animator.hpp) instead of switching at once.
//
// Expected layout: a Canvas on the view's object, at least one child (the content) and a
// CanvasGroup on that first child.
//
//   state     entered by              canvas                          content interactable
//   inactive  creation, Hide, Disable off after Disable; stays on     false after Hide
//                                     during an animated hide
//   active    Show, Enable            on (at once, or when the        true after Show
//                                     animator's StartShow enables)
//
// Show while active and Hide while inactive are ignored; Enable and Disable always apply.
// Errors (a missing canvas, canvas group or child) are thrown as engine errors and end the
// calling hook or callback, which the engine logs.
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/canvas_group.hpp"

namespace Games::UI {

class UIAnimator;
class UIAnimation;

class BaseUI : public engine::Component {
public:
    // Out of line: the handles to the animator and the animation need their full types,
    // which include this header.
    BaseUI();
    ~BaseUI() override;

    // -- Filled by the creation hook (anything authored is overwritten)
    /// The view's first child.
    engine::Ref<engine::Object> content;
    /// The canvas on the view's own object.
    engine::Ref<engine::Canvas> canvas;
    /// The animator on the view's own object, or none.
    engine::Ref<UIAnimator> uiAnimator;
    /// The first whole-view animation on the view's own object, or none (kept for reference;
    /// the animator collects the animations itself).
    engine::Ref<UIAnimation> uiAnimation;
    /// The canvas group on content; the view writes only its interactable flag.
    engine::Ref<engine::CanvasGroup> canvasGroup;

    /// True while the view counts as shown. Read it freely; only the view's own operations
    /// (Show, Hide, Enable, Disable) write it. Authored: false for a view that starts closed.
    bool isActive = false;

    /// Creation hook: caches content, canvas, canvas group, animator and first animation.
    /// Throws std::out_of_range, leaving every field unset, when the view has no child.
    void awake() override;

    /// Switches the canvas off and marks the view inactive.
    virtual void Disable();
    /// Switches the canvas on and marks the view active.
    virtual void Enable();
    /// Ignored while active. Otherwise makes the content interactable, then either asks the
    /// animator to cut a running hide short and start the show, or enables the view at once;
    /// marks it active and calls Redraw.
    virtual void Show();
    /// Ignored while inactive. Otherwise makes the content refuse input, then either asks the
    /// animator to cut a running show short and start the hide (the canvas goes off when it
    /// ends), or disables the view at once; marks it inactive.
    virtual void Hide();
    /// Refreshes what the view displays; empty here, called last by every Show.
    virtual void Redraw() {}

    void visitFields(engine::FieldVisitor& v) override;

protected:
    /// Steps 2 to 5 of the creation hook, once content is set: canvas, the canvas group on
    /// content, animator, first animation.
    void CacheViewComponents();
};

} // namespace Games::UI
