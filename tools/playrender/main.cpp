// playrender: draws a question's generated scene to PNG files, to look at a play the way the
// quiz screen's play area shows it (1080 x 800, the play camera of orthographic size 3).
//
//   playrender [--bank FILE] [--out DIR] [--step SECONDS] CATEGORY POSITION [ANSWER...]
//
// CATEGORY is FirstBase, SecondBase, ThirdBase or ShortStop; POSITION the question's 1-based
// place in it. It saves the introduction every STEP seconds (0.5 by default) and at its end,
// then each answer scene given (all of them when none is given) from the end of the
// introduction: intro_00.png ..., answer2_00.png ... Every scene is built from its play, even
// when the bank names a template for it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/sdl/audio_output.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/data/json.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sdl/offscreen_backend.hpp"
#include "game/quiz/question_visual_player.hpp"
#include "game/quiz/questions_data.hpp"
#include "game/register_game_types.hpp"

namespace {

using Games::Pennantia::QuestionVisualPlayer;
using Games::Pennantia::Data::QuestionsData;

int usage() {
    std::fprintf(stderr, "usage: playrender [--bank FILE] [--out DIR] [--step SECONDS] CATEGORY "
                         "POSITION [ANSWER...]\n");
    return 2;
}

struct Shooter {
    engine::Runtime& runtime;
    engine::RenderSystem& render;
    std::string dir;
    float step;
    int unsaved = 0; // pictures that could not be written (the back-end logged why)

    /// Steps frames until done() says so (or 30 s), saving a picture every `step` seconds.
    template <class Done> void run(const std::string& name, Done done) {
        int shot = 0;
        const int every = std::max(1, static_cast<int>(step / 0.02f + 0.5f));
        for (int frame = 0; frame < 1500; ++frame) {
            runtime.steps(1);
            if (frame % every == 0 || done())
                save(name, shot++);
            if (done())
                break;
        }
    }
    void save(const std::string& name, int shot) {
        char file[64];
        std::snprintf(file, sizeof file, "%s_%02d.png", name.c_str(), shot);
        if (!render.saveScreenshot(dir + "/" + file))
            ++unsaved;
    }
};

} // namespace

int main(int argc, char** argv) {
    std::string bankPath = std::string(PENNANTIA_CONTENT_DIR) + "/data/questions.json";
    std::string out = ".";
    float step = 0.5f;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--bank" || a == "--out" || a == "--step") && i + 1 < argc) {
            const std::string v = argv[++i];
            if (a == "--bank")
                bankPath = v;
            else if (a == "--out")
                out = v;
            else
                step = std::strtof(v.c_str(), nullptr);
        } else {
            rest.push_back(a);
        }
    }
    if (rest.size() < 2 || step <= 0)
        return usage();

    engine::Application::setDataPath(PENNANTIA_CONTENT_DIR);
    Games::RegisterGameTypes();
    QuestionsData bank;
    try {
        engine::readJsonFile(bankPath, bank);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "playrender: %s\n", e.what());
        return 1;
    }
    const Games::Pennantia::QuizCategoryType* type = nullptr;
    Games::Pennantia::QuizCategoryType parsed{};
    const auto& table = engine::enumTable<Games::Pennantia::QuizCategoryType>();
    if (auto v = table.valueOf(rest[0])) {
        parsed = static_cast<Games::Pennantia::QuizCategoryType>(*v);
        type = &parsed;
    }
    auto* entry = type ? bank.FindCategory(*type) : nullptr;
    const int position = std::atoi(rest[1].c_str());
    if (!entry || position < 1 || position > static_cast<int>(entry->questions.size())) {
        std::fprintf(stderr, "playrender: no question %s %s\n", rest[0].c_str(), rest[1].c_str());
        return 1;
    }
    for (auto& e : bank.categoriesQuestionData)
        for (auto& q : e.questions)
            q.visualPlayerPrefab.reset();
    bank.GenerateQuestionScenes();
    auto& question = entry->questions[static_cast<std::size_t>(position - 1)];
    std::printf("%s\n", question.questionText.c_str());
    for (std::size_t i = 0; i < question.play.outcomes.size(); ++i)
        std::printf("  %zu %s%s\n", i, entry->options.at(i).c_str(),
                    question.play.outcomes[i].correct ? "  (right)" : "");

    std::filesystem::create_directories(out);
    engine::Runtime runtime(std::make_shared<engine::ManualClock>(0.02));
    engine::OffscreenBackend backend({1080, 800});
    engine::RenderSystem render(runtime, backend);
    engine::AudioOutput audio(runtime, engine::AudioOutput::Device::Null);
    engine::Object& cameraObject = runtime.scene().createObject("Camera");
    cameraObject.transform().localPosition = {0, 0, -10};
    auto& camera = cameraObject.addComponent<engine::Camera>();
    camera.orthographicSize = 3;
    camera.backgroundColor = {0.106f, 0.165f, 0.290f, 1};

    std::vector<int> answers;
    for (std::size_t i = 2; i < rest.size(); ++i)
        answers.push_back(std::atoi(rest[i].c_str()));
    if (answers.empty())
        for (std::size_t i = 0; i < question.play.outcomes.size(); ++i)
            answers.push_back(static_cast<int>(i));

    Shooter shooter{runtime, render, out, step};
    for (int pass = -1; pass < static_cast<int>(answers.size()); ++pass) {
        engine::Object& scene = engine::instantiate(question.visualPlayerPrefab.get(), {0, 0, 0});
        auto* player = scene.getComponent<QuestionVisualPlayer>();
        auto done = std::make_shared<bool>(false);
        player->ShowInitialVisualTimeline([done] { *done = true; });
        if (pass < 0) {
            shooter.run("intro", [&] { return *done; });
        } else {
            for (int f = 0; f < 1500 && !*done; ++f)
                runtime.steps(1);
            *done = false;
            const int answer = answers[static_cast<std::size_t>(pass)];
            player->ShowAnswerVisualTimeline(answer, [done] { *done = true; });
            shooter.run("answer" + std::to_string(answer), [&] { return *done; });
        }
        scene.destroy();
        runtime.steps(1);
    }
    if (shooter.unsaved > 0) {
        std::fprintf(stderr, "playrender: %d pictures could not be written to %s\n",
                     shooter.unsaved, out.c_str());
        return 1;
    }
    return 0;
}
