#pragma once
// The layout of a question bank file, found without reading its questions: where each
// question's object lies in the file, and the file's text without them (the bank's own
// fields and entries, about as long as the bank has entries). The game reads
// the outline when the bank loads and each question only when a quiz draws it, so the start
// costs the same for a bank of eighty questions or of thousands (LoadQuestionsData).
//
// The scan reads the file in blocks and keeps none of it but the outline. It knows as much
// JSON as finding the questions needs; a file it cannot outline is read whole, and that
// reader names what is wrong with it.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace Games::Pennantia::Data {

/// Where one question's object lies in the bank file, in bytes.
struct QuestionSpan {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

struct BankOutline {
    /// The file's text with every entry's questions an empty list and the blanks between
    /// tokens left out: it reads to the bank without its questions, every other field as the
    /// file has it.
    std::string skeleton;
    /// questions[e][p]: where question p of entry e of categoriesQuestionData lies; one list
    /// for each element of categoriesQuestionData, in order.
    std::vector<std::vector<QuestionSpan>> questions;
};

/// The outline of the bank file read from `in`, or nullopt when the text is not laid out as
/// a bank is: no object at the top, text that is not JSON as far as the scan goes, a key of the
/// bank or of an entry spelt with escapes, categoriesQuestionData or an entry's questions given
/// twice, a question that is not an object, nesting deeper than the JSON reader takes.
std::optional<BankOutline> OutlineBank(std::istream& in);

} // namespace Games::Pennantia::Data
