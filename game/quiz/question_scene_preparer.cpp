#include "game/quiz/question_scene_preparer.hpp"

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/world_renderer.hpp"
#include "engine/widgets/camera_viewport.hpp"

namespace Games::Pennantia {

void QuestionScenePreparer::preload() {
    Prepare();
}

int QuestionScenePreparer::Prepare() {
    engine::Camera* camera = getComponent<engine::Camera>();
    engine::RenderSystem* render = engine::RenderSystem::find();
    if (!camera || !render || !questionsData)
        return 0;
    // The viewport follows its frame from the camera's own update on, once the scene runs; the
    // sizes wanted here are those of that frame.
    if (auto* viewport = getComponent<engine::CameraViewport>())
        viewport->apply();
    // The scenes share their pictures (the field, the players, the ball, the marks), so the
    // scene of each entry's first question stands for the rest; the others are made when a
    // quiz draws them.
    engine::DrawList list;
    for (Data::QuestionCategoryData& category : questionsData->categoriesQuestionData) {
        if (category.questions.empty())
            continue;
        Data::QuestionData& question = category.questions.front();
        if (questionsData->GenerateQuestionScene(question))
            engine::WorldRenderer::drawTree(*camera, question.visualPlayerPrefab->root(), list);
    }
    render->backend().prepare(list);
    return static_cast<int>(list.commands().size());
}

void QuestionScenePreparer::visitFields(engine::FieldVisitor& v) {
    field(v, "questionsData", questionsData);
}

} // namespace Games::Pennantia
