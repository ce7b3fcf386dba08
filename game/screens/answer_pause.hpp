#pragma once
// "Pause after each answer": a switch of the main menu's settings panel, off unless the player
// turns it on. On, the quiz screen holds the verdict and the explanation after the right
// answer's scene until a tap, with the stopwatch standing still; off, the question cycle keeps
// its own timing. Kept in the settings store like the sound switches: 1 on, anything else (or
// no key) off.
namespace Games::UI {

inline constexpr const char* kPauseAfterAnswerKey = "PauseAfterAnswer";

/// Whether the switch is on now (read at each answer, so a change applies to the next one).
bool PauseAfterAnswer();
/// Stores the switch.
void SetPauseAfterAnswer(bool on);

} // namespace Games::UI
