#pragma once
// A static holder of quiz-wide notifications. Nothing raises or subscribes to
// onQuestionsDataFetched yet; it is kept for a bank fetched from elsewhere.
#include <functional>

namespace Games::Pennantia {

struct Events {
    using OnQuestionsDataFetched = std::function<void()>;
    inline static OnQuestionsDataFetched onQuestionsDataFetched;
};

} // namespace Games::Pennantia
