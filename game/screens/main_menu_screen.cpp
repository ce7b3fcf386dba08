/*
 * Runs the menu through its handlers and two routines. The first frame brings the stored switches
 * into the toggles, their sprites and the sound component; after that each switch handler stores
 * the new value and changes the sprite itself. A chosen category goes from OnCategoryTogglePressed
 * to StartQuizAfterWait, which either changes the view or hands the menu back to the player. The
 * isSettingsOpen flag decides whether the panel opens or closes, and start must have saved the two
 * panel positions before the first slide.
 */
#include "game/screens/main_menu_screen.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/settings.hpp"
#include "engine/core/time.hpp"
#include "engine/data/field_visitor.hpp"
#include "game/quiz/audio_manager.hpp"
#include "game/quiz/question_visual_manager.hpp"
#include "game/screens/answer_pause.hpp"
#include "game/ui/view_controller.hpp"

namespace Games::UI {
namespace {

using Games::Pennantia::AudioManager;
using Games::Pennantia::AudioType;

constexpr float kOpenLayerAlpha = 0.5f;
constexpr float kCategoryWaitSeconds = 0.5f;

engine::Color Black(float alpha) {
    return {0, 0, 0, alpha};
}

} // namespace

// Runs at start and again after a failed quiz start, so it sets each toggle either way and builds
// the notice afresh. An empty refusal text means the category is playable.
void MainMenuScreen::OfferPlayableCategories() {
    const auto& quiz = Games::Pennantia::QuestionVisualManager::Instance;
    if (!quiz)
        return; // no quiz core to ask (the screen on its own): as authored
    std::vector<std::string> refused;
    for (const CategoryData& row : categoryDataList) {
        const bool playable = quiz->CategoryRefusal(row.categoryType).empty();
        row.toggle->setInteractable(playable);
        if (playable)
            continue;
        const engine::Text* label = row.toggle->getComponentInChildren<engine::Text>(true);
        refused.push_back(label ? label->text
                                : Games::Pennantia::QuizCategoryName(row.categoryType));
    }
    if (!categoryNoticeText)
        return;
    std::string notice;
    // Without the empty test an empty category list would compare 0 with 0 and announce that no
    // quiz can be played.
    if (!refused.empty() && refused.size() == categoryDataList.size()) {
        notice = "No quiz can be played: the question bank has errors.";
    } else if (!refused.empty()) {
        notice = "Unavailable: ";
        // Two refused rows labelled A and B give "Unavailable: A, B. Their questions have errors."
        for (std::size_t i = 0; i < refused.size(); ++i)
            notice += (i == 0 ? "" : ", ") + refused[i];
        notice +=
            refused.size() == 1 ? ". Its questions have errors." : ". Their questions have errors.";
    }
    categoryNoticeText->text = notice;
    categoryNoticeText->object().setActive(!notice.empty());
}

void MainMenuScreen::start() {
    OfferPlayableCategories();
    // Read before the first slide, because SlideSettings overwrites the tween's fields: after a
    // close, fromPosition holds the open position.
    upSettingsMenuPos = settingsAnimation->fromPosition;
    downSettingsMenuPos = settingsAnimation->toPosition;
    musicToggleImage = musicToggle->getComponentInChildren<engine::Image>(true);
    sfxToggleImage = sfxToggle->getComponentInChildren<engine::Image>(true);

    const int m = engine::Settings::getInt(kMusicKey, 0);
    const int s = engine::Settings::getInt(kSfxKey, 0);
    // Set without notifying, so that showing the stored value does not run the toggle handlers,
    // which would store it again and play a click.
    musicToggle->setIsOnWithoutNotify(m == 1);
    sfxToggle->setIsOnWithoutNotify(s == 1);

    AudioManager& audio = AudioManager::Instance.get();
    if (engine::Settings::hasKey(kMusicKey)) {
        engine::Log::info(kMusicKey);
        // The argument is the switch's on state, not a mute flag: a stored 1 passes true, as
        // OnMusicToggled does for a switch turned on.
        audio.ToggleMuteBGMusic(m == 1);
        StoreMusicValue(m == 1);
        musicToggleImage->sprite = m == 1 ? onImage : offImage;
    } else {
        // With no key the default 0 read above has set the toggle off; this branch turns it on and
        // leaves the store without a key.
        audio.ToggleMuteBGMusic(true);
        musicToggle->setIsOnWithoutNotify(true);
        musicToggleImage->sprite = onImage;
    }
    if (engine::Settings::hasKey(kSfxKey)) {
        engine::Log::info(kSfxKey);
        audio.ToggleMuteSFX(s == 1);
        StoreSFXValue(s == 1);
        sfxToggleImage->sprite = s == 1 ? onImage : offImage;
    } else {
        audio.ToggleMuteSFX(true);
        sfxToggle->setIsOnWithoutNotify(true);
        sfxToggleImage->sprite = onImage;
    }

    if (engine::Toggle* pause = pauseToggle.tryGet()) {
        pauseToggleImage = pause->getComponentInChildren<engine::Image>(true);
        const bool on = PauseAfterAnswer();
        pause->setIsOnWithoutNotify(on);
        pauseToggleImage->sprite = on ? onImage : offImage;
    }

    appVersionText->text = "V" + engine::Application::version();
    settingLayerImage->color = Black(0);
    settingLayerImage->raycastTarget = false;
}

void MainMenuScreen::OnCategoryTogglePressed() {
    AudioManager::Instance->PlaySFX(AudioType::ButtonClick);
    // The handler is not told which toggle changed, so it takes the first one that is on. A toggle
    // being switched off finds none here.
    const auto chosen = std::find_if(categoryDataList.begin(), categoryDataList.end(),
                                     [](const CategoryData& row) { return row.toggle->isOn(); });
    if (chosen == categoryDataList.end())
        return;
    // Taps go off before the wait, so that a second category cannot be chosen in that half second
    // and start a second routine.
    graphicRaycaster->setEnabled(false);
    startRoutine(StartQuizAfterWait(chosen->categoryType));
}

engine::Routine
MainMenuScreen::StartQuizAfterWait(Games::Pennantia::QuizCategoryType categoryType) {
    co_await engine::WaitForSecondsRealtime{kCategoryWaitSeconds};
    // The view changes only after the draw has succeeded. On failure the steps of the choice are
    // undone: the toggles go off silently and taps are taken again.
    try {
        Games::Pennantia::QuestionVisualManager::Instance->SetCategoryData(categoryType);
    } catch (const std::runtime_error& e) {
        // The draw read questions that turned out broken, too many to fill a quiz: the menu
        // stays, the category greyed out with the others that cannot be played.
        engine::Log::error(std::string("the quiz cannot start: ") + e.what());
        for (const CategoryData& row : categoryDataList)
            row.toggle->setIsOnWithoutNotify(false);
        OfferPlayableCategories();
        graphicRaycaster->setEnabled(true);
        co_return;
    }
    ViewController::Instance->ChangeView(ScreenName::QuizScreen);
}

void MainMenuScreen::OnLeaderboardClicked() {
    AudioManager::Instance->PlaySFX(AudioType::ButtonClick);
    ViewController::Instance->ChangeView(ScreenName::LeaderboardScreen);
}

void MainMenuScreen::OnSettingsClicked() {
    AudioManager::Instance->PlaySFX(AudioType::ButtonClick);
    if (isSettingsOpen) {
        CloseSettings();
        isSettingsOpen = false;
    } else {
        OpenSettings();
        isSettingsOpen = true;
    }
}

void MainMenuScreen::OnSettingsLayerClicked() {
    if (isSettingsOpen)
        OnSettingsClicked();
}

void MainMenuScreen::OnMusicToggled(bool isOn) {
    AudioManager& audio = AudioManager::Instance.get();
    audio.ToggleMuteBGMusic(isOn);
    StoreMusicValue(isOn);
    SaveSwitches();
    audio.PlaySFX(AudioType::ButtonClick);
    musicToggleImage->sprite = isOn ? onImage : offImage;
}

void MainMenuScreen::OnSFXToggled(bool isOn) {
    AudioManager& audio = AudioManager::Instance.get();
    // The unmute comes before the click, which would otherwise be played while the effects are
    // still muted.
    audio.ToggleMuteSFX(isOn);
    StoreSFXValue(isOn);
    SaveSwitches();
    if (isOn) {
        audio.PlaySFX(AudioType::ButtonClick);
        sfxToggleImage->sprite = onImage;
    } else {
        sfxToggleImage->sprite = offImage;
    }
}

void MainMenuScreen::OnPauseToggled(bool isOn) {
    SetPauseAfterAnswer(isOn);
    AudioManager::Instance->PlaySFX(AudioType::ButtonClick);
    pauseToggleImage->sprite = isOn ? onImage : offImage;
}

void MainMenuScreen::StoreMusicValue(bool isMusicOn) {
    engine::Settings::setInt(kMusicKey, isMusicOn ? 1 : 0);
}

void MainMenuScreen::StoreSFXValue(bool isSFXOn) {
    engine::Settings::setInt(kSfxKey, isSFXOn ? 1 : 0);
}

void MainMenuScreen::SaveSwitches() {
    // A switch is kept the moment it is flipped, like a best time; the saves at pause, focus
    // loss and quit try again when this one fails.
    if (!engine::Settings::save())
        engine::Log::warning("settings: the switches could not be written to " +
                             engine::Settings::path() + " now");
}

void MainMenuScreen::OpenSettings() {
    SlideSettings(upSettingsMenuPos, downSettingsMenuPos);
    settingsCanvasGroup->interactable = true;
    settingLayerImage->raycastTarget = true;
    startRoutine(FadeImageTo(kOpenLayerAlpha));
}

// Both input flags change at once while the slide and the fade still run, so a closing panel takes
// no more input.
void MainMenuScreen::CloseSettings() {
    SlideSettings(downSettingsMenuPos, upSettingsMenuPos);
    settingsCanvasGroup->interactable = false;
    settingLayerImage->raycastTarget = false;
    startRoutine(FadeImageTo(0));
}

// A slide starts from the end position passed in, not from where an interrupted one left the
// panel. The fields are written after the old slide stops and before the new one starts.
void MainMenuScreen::SlideSettings(engine::Vec3 from, engine::Vec3 to) {
    Translate& slide = settingsAnimation.get();
    if (slide.isAnimationRunning)
        slide.StopAnimate();
    slide.fromPosition = from;
    slide.toPosition = to;
    slide.finalPosition = to;
    slide.StartAnimate();
}

// Moves linearly from the alpha found at the start. Opening from 0 to 0.5 in 0.5 seconds stands at
// 0.25 after 0.25 seconds, where t is 0.5. The clamp keeps a long last frame from overshooting,
// and a duration of 0 skips the loop and sets the target directly.
engine::Routine MainMenuScreen::FadeImageTo(float targetAlpha) {
    const float a0 = settingLayerImage->color.a;
    float elapsed = 0;
    while (elapsed < imageFadeDuration) {
        elapsed += engine::Time::deltaTime();
        const float t = std::clamp(elapsed / imageFadeDuration, 0.0f, 1.0f);
        settingLayerImage->color = Black(a0 + (targetAlpha - a0) * t);
        co_await engine::NextFrame{};
    }
    settingLayerImage->color = Black(targetAlpha);
}

void MainMenuScreen::Show() {
    Screen::Show();
    // Undoes the lock set when a category was chosen; without it the menu would come back deaf to
    // taps.
    graphicRaycaster->setEnabled(true);
}

void MainMenuScreen::Hide() {
    // CloseSettings slides from the open position, so it is called only for an open panel; a
    // closed one would first jump open.
    if (isSettingsOpen) {
        CloseSettings();
        isSettingsOpen = false;
    }
    Screen::Hide();
    // A toggle left on could be picked again by the search in OnCategoryTogglePressed at the next
    // visit.
    for (const CategoryData& row : categoryDataList)
        row.toggle->setIsOnWithoutNotify(false);
}

void MainMenuScreen::visitFields(engine::FieldVisitor& v) {
    Screen::visitFields(v);
    engine::field(v, "settingsAnimation", settingsAnimation);
    engine::field(v, "settingsCanvasGroup", settingsCanvasGroup);
    engine::field(v, "musicToggle", musicToggle);
    engine::field(v, "sfxToggle", sfxToggle);
    engine::field(v, "pauseToggle", pauseToggle);
    engine::field(v, "appVersionText", appVersionText);
    engine::field(v, "settingLayerImage", settingLayerImage);
    engine::field(v, "onImage", onImage);
    engine::field(v, "offImage", offImage);
    engine::field(v, "graphicRaycaster", graphicRaycaster);
    engine::field(v, "categoryDataList", categoryDataList);
    engine::field(v, "categoryNoticeText", categoryNoticeText);
    engine::field(v, "imageFadeDuration", imageFadeDuration);
}

} // namespace Games::UI
