/*
 * Reads and writes the pause-after-answer switch as the number 1 or 0 in the settings store.
 */
#include "game/screens/answer_pause.hpp"

#include "engine/core/settings.hpp"

namespace Games::UI {

bool PauseAfterAnswer() {
    return engine::Settings::getInt(kPauseAfterAnswerKey, 0) == 1;
}

void SetPauseAfterAnswer(bool on) {
    engine::Settings::setInt(kPauseAfterAnswerKey, on ? 1 : 0);
}

} // namespace Games::UI
