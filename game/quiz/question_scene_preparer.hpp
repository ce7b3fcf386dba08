#pragma once
// Makes the pictures of every question's scene ready before the first question appears. Put
// beside the play camera in a scene file: while the scene loads (its preload, a slice of the
// loading bar of its own), the camera's viewport is brought onto its frame and the back-end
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

    void preload() override;
    /// Makes the pictures ready now; the number of sprites asked for (0 without a camera
    /// beside it, a bank or a render system).
    int Prepare();

    void visitFields(engine::FieldVisitor& v) override;
};

} // namespace Games::Pennantia
