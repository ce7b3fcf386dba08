#include "game/utilities/view_fit_hooks.hpp"

namespace {
ViewFitHooks& InstalledHooks() {
    static ViewFitHooks hooks;
    return hooks;
}
} // namespace

void ViewFitHooks::Install(ViewFitHooks hooks) {
    InstalledHooks() = std::move(hooks);
}
const ViewFitHooks& ViewFitHooks::Installed() {
    return InstalledHooks();
}
