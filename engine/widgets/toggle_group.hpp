#pragma once
// A toggle group: keeps at most one of its toggles on (see toggle.hpp). Toggles join it while
// they are enabled on active objects.
#include <vector>

#include "engine/core/component.hpp"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    /// Whether the toggle that is on may be switched off, leaving none on.
    bool allowSwitchOff = false;

    /// The member toggles, in the order they joined.
    const std::vector<Toggle*>& toggles() const { return toggles_; }
    bool anyTogglesOn() const;
    /// The first member that is on, or nullptr.
    Toggle* firstActiveToggle() const;
    /// Switches every member off (notifying, when asked), whatever allowSwitchOff says.
    void setAllTogglesOff(bool notify = true);
    /// With allowSwitchOff off and no member on, switches the first member on.
    void ensureValidState();

    void visitFields(FieldVisitor& v) override;
    void start() override;
    ~ToggleGroup() override;

private:
    friend class Toggle;
    void add(Toggle& t);
    void remove(Toggle& t);
    /// t has just been switched on: switch the others off.
    void toggleSwitchedOn(Toggle& t, bool notify);

    std::vector<Toggle*> toggles_;
};

} // namespace engine
