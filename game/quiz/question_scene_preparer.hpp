#pragma once
// Makes the pictures of every question's scene ready before the first question appears. Put
// beside the play camera in a scene file: once the splash and the main menu's entrance are over
// (`prepareAfter` seconds of real time after the scene's first frame, while the menu stands
// still and no quiz can have started yet, so that neither the start-up nor an animation pays
// for it), the camera's viewport is brought onto its frame and the back-end
// rasterises every sprite of the scene of each category entry's first question at the size
// this camera will draw it (the field alone is a large picture), keeping them; the scenes
// share their pictures, so the first frame of any question draws from ready pictures instead
// of stalling on them, and the rest of the bank stays data until a quiz draws it. Sprites a
// timeline later scales, and every text, are still made when first drawn; a window resized later
// makes new ones at first draw too.
#include "engine/core/component.hpp"
#include "engine/data/asset.hpp"
#include "game/quiz/questions_data.hpp"

namespace Games::Pennantia {

class QuestionScenePreparer : public engine::Component {
public:
    // -- Authored field
    /// The bank whose scenes are made ready ("data/questions.json").
    engine::AssetRef<Data::QuestionsData> questionsData;

    /// Seconds of real time after the scene's first frame at which the pictures are made.
    float prepareAfter = 2.6f;

    void start() override;
    void update() override;
    /// Makes the pictures ready now; the number of sprites asked for (0 without a camera
    /// beside it, a bank or a render system).
    int Prepare();

private:
    float startedAt = 0;
    bool prepared = false;

    void visitFields(engine::FieldVisitor& v) override;
};

} // namespace Games::Pennantia
