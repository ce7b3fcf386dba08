#pragma once
// A sub-view belonging to a screen. It behaves as any view; parentScreen is authored for
// reference and nothing reads it.
#include "game/ui/screen.hpp"

namespace Games::UI {

class Module : public BaseUI {
public:
    engine::Ref<Screen> parentScreen;

    void visitFields(engine::FieldVisitor& v) override;
};

} // namespace Games::UI
