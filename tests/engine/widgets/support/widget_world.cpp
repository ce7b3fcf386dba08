/*
 * Builds the scene objects that widget tests act on, inside a host set to the null display. Child
 * elements, images and fills go through element(), which creates the object under its parent and
 * places its rect.
 */
#include "widget_world.hpp"

#include <stdexcept>

#include "engine/core/object.hpp"

namespace widget_test {
using namespace engine;

namespace {
HostOptions nullHost(PixelSize size) {
    HostOptions o;
    o.display = Display::Null;
    o.size = size;
    return o;
}
} // namespace

// The three references bind to parts of rt, which the class declares first, so it is built before
// them and must stay so.
WidgetWorld::WidgetWorld(PixelSize size)
    : rt(nullHost(size)), backend(*rt.host.nullBackend()), render(rt.host.render()),
      events(rt.host.events()) {}

Canvas& WidgetWorld::canvas(const std::string& name, int sortingOrder) {
    Object& o = scene().createObject(name);
    o.addComponent<RectTransform>();
    Canvas& c = o.addComponent<Canvas>();
    c.sortingOrder = sortingOrder;
    return c;
}

RectTransform& WidgetWorld::element(Object& parent, const std::string& name, Vec2 position,
                                    Vec2 size, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot) {
    Object& o = scene().createObject(name, &parent);
    RectTransform& rt = o.addComponent<RectTransform>();
    rt.setAnchors(anchorMin, anchorMax);
    rt.setPivot(pivot);
    rt.setAnchoredPosition(position);
    // Between split anchors this adds to their span: {0, 1000} with anchors {0, 1} and {1, 1}
    // gives the parent's width and a height of 1000.
    rt.setSizeDelta(size);
    return rt;
}

Image& WidgetWorld::image(Object& parent, const std::string& name, Vec2 position, Vec2 size,
                          Color color) {
    RectTransform& rt = element(parent, name, position, size);
    Image& i = rt.object().addComponent<Image>();
    i.color = color;
    return i;
}

RectTransform& WidgetWorld::fill(Object& parent, const std::string& name) {
    return element(parent, name, {0, 0}, {0, 0}, {0, 0}, {1, 1});
}

Vec2 WidgetWorld::centreOf(const RectTransform& rt) const {
    const auto c = rt.windowCenter();
    // An element without a canvas has no window position, so the test stops with its name.
    if (!c)
        throw std::logic_error(rt.object().name() + " is on no canvas");
    return *c;
}

} // namespace widget_test
