#pragma once
// The main menu: every quiz starts here. One toggle per quiz category (switching one on starts
// a quiz in it half a second later), a leaderboard button, the version label, and a settings
// button that slides a panel with the music and effects switches in and out while a dimming
// layer fades in and out with it.
//
// The switches are kept in the settings store under "Music" and "SFX" (1 on, 0 off; only 1
// counts as on, and a missing key counts as on). The first frame applies them to the mixer
// through the sound component; the screen never forces the store to disk. A third switch,
// "Pause after each answer", is off unless stored on (answer_pause.hpp); the quiz screen
// reads it at each answer.
//
// Choosing a category: one click, the screen's pointer-input receiver goes off (no further
// taps), and after 500 ms of real time the quiz core draws the quiz and the view controller
// changes to the quiz screen. The receiver comes back on at the next Show; Hide switches every
// category toggle off silently and closes the settings panel if it is open.
//
// The open panel closes by the settings button or by a tap on the dimmed area around it (the
// layer's button), not by Escape: the panel is part of the screen, not a popup.
//
//   state         isSettingsOpen  panel                              dimming layer
//   panel closed  false           at/sliding to the closed position  fading to alpha 0, no taps
//   panel open    true            at/sliding to the open position,   fading to alpha 0.5,
//                                 interactable                       catches taps
//
// A category the question bank refuses (its questions failed their checks when the bank
// loaded, or there is no bank) is offered greyed out and cannot be chosen, and a line under
// the list names it; the reason is in the log from the bank's load.
//
// Failures: a missing authored reference raises a missing-reference error, which ends the
// handler (the engine logs it); what the handler changed before stays changed.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/routine_handle.hpp"
#include "engine/widgets/canvas_group.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/pointer_input_receiver.hpp"
#include "engine/widgets/text.hpp"
#include "engine/widgets/toggle.hpp"
#include "game/screens/category_data.hpp"
#include "game/ui/screen.hpp"
#include "game/ui/tweens.hpp"

namespace Games::UI {

class MainMenuScreen : public Screen {
private:
    // -- Taken on the first frame
    /// The panel's closed position: the tween's fromPosition as authored.
    engine::Vec3 upSettingsMenuPos;
    /// The panel's open position: the tween's toPosition as authored.
    engine::Vec3 downSettingsMenuPos;
    /// The first image on the music switch's object or below it.
    engine::Ref<engine::Image> musicToggleImage;
    /// The same for the effects switch.
    engine::Ref<engine::Image> sfxToggleImage;
    engine::Ref<engine::Image> pauseToggleImage;

public:
    // -- Authored
    /// Slides the settings panel (its positions are rewritten at each open and close).
    engine::Ref<Translate> settingsAnimation;
    /// The panel's canvas group; only its interactable flag is written.
    engine::Ref<engine::CanvasGroup> settingsCanvasGroup;
    engine::Ref<engine::Toggle> musicToggle;
    engine::Ref<engine::Toggle> sfxToggle;
    /// "Pause after each answer" (optional: a menu without it has no such switch).
    engine::Ref<engine::Toggle> pauseToggle;
    /// Shows "V" and the application's version.
    engine::Ref<engine::Text> appVersionText;
    /// The dimming layer: black, its alpha faded, catching taps only while the panel is open.
    engine::Ref<engine::Image> settingLayerImage;
    /// Sprite paths of a switch that is on and one that is off.
    std::string onImage;
    std::string offImage;
    /// The screen's pointer-input receiver: while it is off nothing here takes a tap.
    engine::Ref<engine::PointerInputReceiver> graphicRaycaster;
    /// The category toggles, in the order they are searched.
    std::vector<CategoryData> categoryDataList;
    /// Says which categories cannot be played; empty (and its object hidden) when all can.
    engine::Ref<engine::Text> categoryNoticeText;

private:
    /// First frame: greys out every category the quiz core refuses and says so.
    void OfferPlayableCategories();

    bool isSettingsOpen = false;

public:
    /// Seconds of one dimming-layer fade.
    float imageFadeDuration = 0.5f;

    // -- Bound to the screen's controls
    /// The value change of every category toggle: starts a quiz in the first category whose
    /// toggle is on (none on: only the click).
    void OnCategoryTogglePressed();
    void OnLeaderboardClicked();
    /// Opens the settings panel, or closes it when open.
    void OnSettingsClicked();
    /// A tap on the dimming layer, outside the open panel: closes the panel, as the settings
    /// button does. The layer takes taps only while the panel is open.
    void OnSettingsLayerClicked();
    void OnMusicToggled(bool isOn);
    /// Effects switched on click once unmuted; switched off they play nothing.
    void OnSFXToggled(bool isOn);
    /// Stores "Pause after each answer"; a click either way.
    void OnPauseToggled(bool isOn);

    // -- View operations
    /// The base show, then taps are taken again.
    void Show() override;
    /// Closes an open panel, the base hide, then every category toggle off silently.
    void Hide() override;

    /// True while the settings panel is open or opening.
    bool IsSettingsOpen() const { return isSettingsOpen; }

    /// First frame: the panel positions, the switch images, the stored switches applied to
    /// the switches and the mixer, the version text and a transparent dimming layer.
    void start() override;
    void visitFields(engine::FieldVisitor& v) override;

    /// The settings keys of the two switches.
    static constexpr const char* kMusicKey = "Music";
    static constexpr const char* kSfxKey = "SFX";

private:
    void StoreMusicValue(bool isMusicOn);
    void StoreSFXValue(bool isSFXOn);
    /// Writes the settings store now (a flipped switch); logged when it cannot.
    void SaveSwitches();
    void OpenSettings();
    void CloseSettings();
    /// Slides the panel between two positions (stopping a slide still running first).
    void SlideSettings(engine::Vec3 from, engine::Vec3 to);
    /// Fades the dimming layer's alpha from where it stands to targetAlpha in
    /// imageFadeDuration of scaled time. Fades started later do not stop earlier ones.
    engine::Routine FadeImageTo(float targetAlpha);
    /// After 500 ms of real time: the quiz core draws the category's quiz, then the quiz
    /// screen opens.
    engine::Routine StartQuizAfterWait(Games::Pennantia::QuizCategoryType categoryType);
};

} // namespace Games::UI
