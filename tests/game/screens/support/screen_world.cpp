/*
 * Builds the temporary content folder and the scene that the quiz screen tests play in, and gives
 * those tests ways to act on the scene and read it. The folder must be in place before the scene
 * loads, because the scene names its templates, question bank and sounds by relative path. The
 * constructor then brings the scene to the main menu with no effects pending. One table of effect
 * kinds drives the WAV files, the scene's audio rows and the decoding of the mix, so these three
 * stay in agreement.
 */
#include "game/screens/support/screen_world.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/data/asset.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/widgets/image.hpp"
#include "game/register_game_types.hpp"

namespace screens_test {
namespace fs = std::filesystem;

namespace {

/// The effect kinds and their level, in 64ths of full scale.
struct Kind {
    AudioType type;
    // File stem, used both for the WAV written to the sounds folder and for the clip path in the
    // scene.
    const char* file;
    int level;
};
// Each level must be a single distinct bit. All five together make 31, which is 31/64 of full
// scale, so even a mix of every kind stays below clipping.
const Kind kKinds[] = {
    {AudioType::ButtonClick, "click", 1},  {AudioType::GameWin, "win", 2},
    {AudioType::GameLose, "lose", 4},      {AudioType::CorrectAnswer, "correct", 8},
    {AudioType::WrongAnswer, "wrong", 16},
};
constexpr int kRate = 48000;
constexpr int kClipFrames = kRate / 100; // 10 ms

// Writes the low byte first, as WAV requires, whatever the byte order of the host.
void put16(std::ofstream& out, std::uint16_t v) {
    out.put(static_cast<char>(v & 0xff));
    out.put(static_cast<char>(v >> 8));
}
void put32(std::ofstream& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

/// A mono 16-bit WAV of kClipFrames samples at a constant level (in 64ths).
void writeLevelWav(const fs::path& path, int level) {
    std::ofstream out(path, std::ios::binary);
    // 480 samples of 2 bytes give 960 bytes of sample data.
    const std::uint32_t bytes = kClipFrames * 2;
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte start: 36 remaining header bytes plus 960 of data
    // make 996.
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, kRate);
    // Bytes per second: 48000 mono samples of 2 bytes each. The next two fields are the bytes per
    // sample frame and the bits per sample.
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    // Level 1 becomes 512 and level 16 becomes 8192, both exact, so no rounding blurs the bits.
    const auto sample = static_cast<std::int16_t>(32768 * level / 64);
    for (int i = 0; i < kClipFrames; ++i)
        put16(out, static_cast<std::uint16_t>(sample));
}

// Each kind's name comes from the enum's own table, so the text follows the enum when a name
// changes. The comma goes before every row but the first, since JSON allows none at the end.
std::string sceneText() {
    std::string rows;
    for (const Kind& k : kKinds)
        rows += std::string(rows.empty() ? "" : ",") + R"({ "audioType": ")" +
                std::string(engine::enumTable<AudioType>().nameOf(static_cast<int>(k.type))) +
                R"(", "clip": "sounds/)" + k.file + R"(.wav" })";
    return R"({ "objects": [
  { "name": "Managers", "components": [
      { "type": "QuestionVisualManager", "questionsData": "data/bank.json" },
      { "type": "QuizTimeHandler" },
      { "type": "ViewController", "initScreen": "None",
        "screens": [
          { "screen": "MainMenuScreen", "screenName": "MainMenuScreen" },
          { "screen": "QuizScreen", "screenName": "QuizScreen" },
          { "screen": "QuizWonResultScreen", "screenName": "QuizWonResultScreen" },
          { "screen": "QuizLoseResultScreen", "screenName": "QuizLoseResultScreen" } ],
        "popups": [ { "popup": "QuitPopUp", "popupName": "QuitPopUp" } ] } ] },
  { "name": "Audio", "components": [
      { "type": "AudioManager", "audioMixerGroup": "audio/mixer.json",
        "sfxAudioSource": "Audio/SFX", "musicAudioSource": "Audio/Music", "audios": [ )" +
           rows + R"( ] } ],
    "children": [
      { "name": "Music", "components": [ { "type": "AudioSource", "mixer": "audio/mixer.json",
          "outputGroup": "Music", "playOnAwake": false } ] },
      { "name": "SFX", "components": [ { "type": "AudioSource", "mixer": "audio/mixer.json",
          "outputGroup": "SFX", "playOnAwake": false } ] } ] },
  { "template": "templates/managers/saved_data_handler.json" },
  { "name": "MainMenuScreen", "components": [ { "type": "RectTransform" }, { "type": "Canvas" },
      { "type": "Screen" } ],
    "children": [ { "name": "Content", "components": [ { "type": "RectTransform" },
        { "type": "CanvasGroup" } ] } ] },
  { "template": "templates/screens/quiz.json", "name": "QuizScreen" },
  { "template": "templates/screens/won.json", "name": "QuizWonResultScreen" },
  { "template": "templates/screens/lost.json", "name": "QuizLoseResultScreen" },
  { "name": "QuitPopUp", "components": [ { "type": "RectTransform" },
      { "type": "Canvas", "sortingOrder": 10 }, { "type": "Popup" } ],
    "children": [ { "name": "Content", "components": [ { "type": "RectTransform" },
        { "type": "CanvasGroup" } ] } ] }
] })";
}

} // namespace

// The old data path is read in the initializer list, before the body replaces it, so that the
// destructor can put it back.
TestContent::TestContent() : previous_(engine::Application::dataPath()) {
    const fs::path root(folder_.path());
    const fs::path game(PENNANTIA_CONTENT_DIR);
    const fs::path quizData(PENNANTIA_SOURCE_DIR "/tests/game/quiz/data");
    // These are links, so a write through them would change the game's real content. The files
    // copied below can be changed without that effect.
    for (const char* linked : {"audio", "sprites", "fonts"})
        fs::create_directory_symlink(game / linked, root / linked);
    // A real folder rather than one link, because it combines linked game templates with a
    // template from the test data.
    fs::create_directories(root / "templates");
    for (const char* linked : {"screens", "ui", "managers"})
        fs::create_directory_symlink(game / "templates" / linked, root / "templates" / linked);
    fs::copy_file(quizData / "templates/test_play.json", root / "templates/test_play.json");
    fs::create_directory_symlink(quizData / "timelines", root / "timelines");
    fs::create_directories(root / "data");
    fs::copy_file(quizData / "good_bank.json", root / "data/bank.json");
    fs::copy_file(game / "data/player_stats.json", root / "data/player_stats.json");
    fs::create_directories(root / "sounds");
    for (const Kind& k : kKinds)
        writeLevelWav(root / "sounds" / (std::string(k.file) + ".wav"), k.level);
    engine::Application::setDataPath(root.string());
    // The same relative names now lead to other files, so assets loaded under the old path must
    // not be reused.
    engine::AssetStore::clear();
}

// The body runs before the members are destroyed, so the data path no longer points into the
// temporary folder when that folder goes.
TestContent::~TestContent() {
    engine::AssetStore::clear();
    engine::Application::setDataPath(previous_);
}

ScreenWorld::ScreenWorld() {
    // The scene text names its components by type, so the types must be registered before it is
    // loaded.
    Games::RegisterGameTypes();
    rt.runtime.setScene(engine::loadSceneFromText(sceneText(), "screens test scene"));
    step(); // first frames: the view controller switches every screen off
    views().ChangeView(ScreenName::MainMenuScreen);
    step();
    // Discards effects started during the setup, so a test's first call to heard() reports only
    // its own.
    heard();
}

ScreenWorld::~ScreenWorld() = default;

bool ScreenWorld::stepUntil(const std::function<bool()>& done, int budget,
                            const std::string& what) {
    // The condition is tested before each step, so one that already holds costs no frames. It is
    // evaluated again after the loop, so it should have no side effects.
    for (int i = 0; i < budget && !done(); ++i)
        step();
    EXPECT_TRUE(done()) << what << " did not happen within " << budget << " frames";
    return done();
}

QuizScreen& ScreenWorld::quizScreen() {
    return *views().GetScreen<QuizScreen>(ScreenName::QuizScreen);
}
QuizWonResultScreen& ScreenWorld::wonScreen() {
    return *views().GetScreen<QuizWonResultScreen>(ScreenName::QuizWonResultScreen);
}
QuizLoseResultScreen& ScreenWorld::lostScreen() {
    return *views().GetScreen<QuizLoseResultScreen>(ScreenName::QuizLoseResultScreen);
}

Games::Pennantia::Data::PlayerQuizStats& ScreenWorld::bestTimes() {
    return wonScreen().playerQuizStats.get();
}

// Finds the name by comparing screen pointers with the controller's rows. A current view that
// matches no row gives None.
ScreenName ScreenWorld::current() {
    const Games::UI::Screen* shown = views().CurrentView().tryGet();
    for (const auto& row : views().screens)
        if (row.screen.tryGet() == shown)
            return row.screenName;
    return ScreenName::None;
}

// The category is set first, so the quiz data is there when the screen opens. No frame is stepped
// here; that is left to the caller.
void ScreenWorld::startQuiz(QuizCategoryType category) {
    quiz().SetCategoryData(category);
    views().ChangeView(ScreenName::QuizScreen);
}

bool ScreenWorld::waitForAnswers() {
    // The empty check must come first, because front() on an empty list is undefined. Only the
    // first button is examined, for up to 250 frames.
    return stepUntil(
        [this] { return !options().empty() && options().front()->optionButton->isInteractable(); },
        frames(5), "the answer buttons opening");
}

engine::TapResult ScreenWorld::tap(const engine::Component& widget) {
    return events.tap(*widget.object().getComponent<engine::RectTransform>());
}

engine::TapResult ScreenWorld::tapOption(int index) {
    // An index out of range throws from at(); a negative one becomes a huge unsigned value and
    // throws too.
    return tap(options().at(static_cast<std::size_t>(index)).get());
}

void ScreenWorld::quitToMenu() {
    quiz().QuitOrCompleteQuiz();
    views().ChangeView(ScreenName::MainMenuScreen);
}

int ScreenWorld::rightIndex() {
    return quizScreen().currentQuestionData->correctAnswerIndex;
}

std::string ScreenWorld::look(const OptionButton& button) {
    const std::string& sprite = button.optionImage->sprite;
    const bool check = button.rightIcon->object().activeSelf();
    const bool cross = button.wrongIcon->object().activeSelf();
    const engine::Color label = button.optionText->color;
    // If a button's two label colours were equal, both marked and plain would be false and the
    // result would be "mixed", so the colours must differ for any other answer.
    const bool marked = label == button.markedLabelColor && !(label == button.defaultLabelColor);
    const bool plain = label == button.defaultLabelColor && !(label == button.markedLabelColor);
    if (sprite == button.correctAnswerSprite && check && !cross && marked)
        return "right";
    if (sprite == button.wrongAnswerSprite && cross && !check && marked)
        return "wrong";
    if (sprite == button.defaultSprite && !check && !cross && plain)
        return "normal";
    return "mixed (" + sprite + (check ? ", check" : "") + (cross ? ", cross" : "") +
           (marked ? ", marked label" : "") + ")";
}

bool ScreenWorld::bannerShown() {
    // Reads the banner's own flag only, while explanationShown() also needs every parent to be
    // active.
    return quizScreen().correctAnswerObject->activeSelf();
}

bool ScreenWorld::explanationShown() {
    return quizScreen().explanationText->object().activeInHierarchy();
}

std::string ScreenWorld::bannerColour() {
    const auto* banner = quizScreen().correctAnswerObject->getComponent<engine::Image>();
    if (!banner)
        return "none";
    const QuizScreen& s = quizScreen();
    // Colours are compared exactly, so a banner partway through a colour fade reads as "other".
    if (banner->color == s.rightVerdictColor)
        return "right";
    if (banner->color == s.wrongVerdictColor)
        return "wrong";
    return "other";
}

float ScreenWorld::panelX() {
    return quizScreen()
        .fadeQueAnimate->object()
        .getComponent<engine::RectTransform>()
        ->anchoredPosition()
        .x;
}

// Mixing moves playback on, so each call uses up what it hears. A kind should start at most once
// between calls: two overlapping clicks add up to 2, which reads as GameWin.
std::set<AudioType> ScreenWorld::heard() {
    // Room for 960 stereo frames, twice a clip's length, so a clip that has just started plays out
    // within one call.
    std::vector<float> out(static_cast<std::size_t>(kClipFrames) * 2 * 2);
    audio.mix(out.data(), static_cast<int>(out.size() / 2));
    float peak = 0;
    for (float s : out)
        peak = std::max(peak, std::fabs(s));
    // Rounding absorbs small float errors. A click with a correct answer peaks at 9/64, or
    // 0.140625, which gives 9, bits 1 and 8.
    const int levels = static_cast<int>(std::lround(peak * 64));
    std::set<AudioType> kinds;
    for (const Kind& k : kKinds)
        if (levels & k.level)
            kinds.insert(k.type);
    return kinds;
}

} // namespace screens_test
