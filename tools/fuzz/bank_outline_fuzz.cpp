// libFuzzer target: arbitrary bytes as a question bank file, outlined as the game's load does.
// Whatever the bytes, the outline is refused or right: every span lies in the text in order,
// and when the text is JSON each span holds exactly its question, as a whole-text parse reads
// it, and the skeleton holds the rest.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/quiz/bank_outline.hpp"

namespace {
void require(bool holds) {
    if (!holds)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    const auto outline = Games::Pennantia::Data::OutlineBank(in);
    if (!outline)
        return 0;
    std::uint64_t after = 0;
    for (const auto& entry : outline->questions)
        for (const auto& span : entry) {
            require(span.offset >= after && span.length >= 2 &&
                    span.offset + span.length <= text.size());
            require(text[span.offset] == '{' && text[span.offset + span.length - 1] == '}');
            after = span.offset + span.length;
        }
    // The load takes an outline when its skeleton holds as many entries as it has lists of
    // questions and no question itself: then every span must be its question.
    const auto skeleton = nlohmann::json::parse(outline->skeleton, nullptr, false);
    const auto whole = nlohmann::json::parse(text, nullptr, false);
    if (skeleton.is_discarded() || !skeleton.is_object() || whole.is_discarded())
        return 0;
    const auto entries = skeleton.find("categoriesQuestionData");
    const std::size_t skeletonEntries =
        entries != skeleton.end() && entries->is_array() ? entries->size() : 0;
    if (skeletonEntries != outline->questions.size())
        return 0;
    for (std::size_t e = 0; e < skeletonEntries; ++e) {
        const auto& entry = (*entries)[e];
        if (entry.is_object() && entry.contains("questions") && entry["questions"].is_array() &&
            !entry["questions"].empty())
            return 0;
    }
    const auto wholeEntries = whole.find("categoriesQuestionData");
    require(skeletonEntries == 0 ||
            (wholeEntries != whole.end() && wholeEntries->size() == skeletonEntries));
    for (std::size_t e = 0; e < skeletonEntries; ++e) {
        const auto& spans = outline->questions[e];
        if (spans.empty())
            continue;
        const auto& entry = (*wholeEntries)[e];
        const auto questions = entry.find("questions");
        require(questions != entry.end() && questions->size() == spans.size());
        for (std::size_t q = 0; q < spans.size(); ++q)
            require(nlohmann::json::parse(text.substr(spans[q].offset, spans[q].length)) ==
                    (*questions)[q]);
    }
    return 0;
}
