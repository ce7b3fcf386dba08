#include "game/quiz/bank_outline.hpp"

#include <array>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <istream>
#include <string_view>

#include "engine/data/json.hpp"

namespace Games::Pennantia::Data {
namespace {

/// What a value is in the bank: the scan follows the path to the questions and copies
/// everything else as it stands.
enum class Place { Root, Entries, Entry, Questions, Other };

// Finding the next byte that matters, eight bytes at a time: a byte equal to c is flagged in
// Equal(word, Spread(c)); the lowest flag is always a true one, which is the only one used.
constexpr std::uint64_t Spread(unsigned char c) {
    return 0x0101010101010101ull * c;
}
constexpr std::uint64_t Equal(std::uint64_t word, std::uint64_t pattern) {
    const std::uint64_t x = word ^ pattern;
    return (x - Spread(1)) & ~x & Spread(0x80);
}
template <class Flags>
const char* Next(const char* at, const char* end, Flags flags, bool (*matters)(char)) {
    if constexpr (std::endian::native == std::endian::little) {
        for (; end - at >= 8; at += 8) {
            std::uint64_t word;
            std::memcpy(&word, at, 8);
            if (const std::uint64_t hit = flags(word))
                return at + (std::countr_zero(hit) >> 3);
        }
    }
    while (at < end && !matters(*at))
        ++at;
    return at;
}
/// Inside a string: its closing quote or a backslash.
const char* NextInString(const char* at, const char* end) {
    return Next(
        at, end, [](std::uint64_t w) { return Equal(w, Spread('"')) | Equal(w, Spread('\\')); },
        [](char c) { return c == '"' || c == '\\'; });
}
/// Outside strings: a quote or a bracket. A bracket's byte with bit 5 set is '{' or '}'.
const char* NextStructural(const char* at, const char* end) {
    return Next(
        at, end,
        [](std::uint64_t w) {
            const std::uint64_t folded = w | Spread(0x20);
            return Equal(w, Spread('"')) | Equal(folded, Spread('{')) | Equal(folded, Spread('}'));
        },
        [](char c) { return c == '"' || c == '{' || c == '}' || c == '[' || c == ']'; });
}

/// The scan: reads the file block by block, copies the skeleton as it goes, and records the
/// questions' spans. Every function returns false at text it cannot follow.
class Scanner {
public:
    explicit Scanner(std::istream& in) : in_(in) {}

    bool scanFile(BankOutline& out) {
        out_ = &out;
        if (!skipBlanks() || peek() != '{' || !value(Place::Root, 0))
            return false;
        return skipBlanks() && atEnd();
    }

private:
    static constexpr std::size_t kBlock = 64 * 1024;

    /// The next byte without taking it; -1 at the end of the file.
    int peek() {
        if (pos_ == end_ && !refill())
            return -1;
        return static_cast<unsigned char>(block_[pos_]);
    }
    /// Takes the next byte into the skeleton.
    int take() {
        const int c = peek();
        if (c >= 0) {
            ++pos_;
            out_->skeleton.push_back(static_cast<char>(c));
        }
        return c;
    }
    bool refill() {
        base_ += end_;
        pos_ = end_ = 0;
        if (!in_)
            return false;
        in_.read(block_.data(), static_cast<std::streamsize>(kBlock));
        end_ = static_cast<std::size_t>(in_.gcount());
        return end_ > 0;
    }
    bool atEnd() { return peek() < 0; }
    std::uint64_t offset() const { return base_ + pos_; }

    bool skipBlanks() {
        for (;;) {
            const int c = peek();
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
                return true;
            ++pos_; // blanks are not copied
        }
    }

    bool expect(char c) { return take() == c; }

    /// A string from its opening quote; its bytes as written go to `text` when given.
    bool string(std::string* text) {
        if (!expect('"'))
            return false;
        for (;;) {
            const int c = take();
            if (c < 0 || c < 0x20)
                return false;
            if (c == '"')
                return true;
            if (text)
                text->push_back(static_cast<char>(c));
            if (c == '\\') {
                const int escaped = take();
                if (escaped < 0)
                    return false;
                if (text)
                    text->push_back(static_cast<char>(escaped));
            }
        }
    }

    /// A number or true, false, null: the bytes up to the next delimiter. The JSON reader of
    /// the skeleton judges whether they spell a value.
    bool bare() {
        bool any = false;
        for (;;) {
            const int c = peek();
            const bool part = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                              (c >= 'A' && c <= 'Z') || c == '+' || c == '-' || c == '.';
            if (!part)
                return any;
            take();
            any = true;
        }
    }

    bool value(Place place, int depth) {
        if (depth >= engine::kMostJsonNesting)
            return false;
        switch (peek()) {
        case '{':
            return object(place, depth);
        case '[':
            return array(place, depth);
        case '"':
            return string(nullptr);
        default:
            return bare();
        }
    }

    bool object(Place place, int depth) {
        expect('{');
        bool entries = false, questions = false; // each path key once, or the outline is off
        if (!skipBlanks())
            return false;
        if (peek() == '}')
            return take() == '}';
        for (;;) {
            std::string key;
            if (!skipBlanks() || !string(&key) || !skipBlanks() || !expect(':') || !skipBlanks())
                return false;
            // A key spelt with escapes could name either path key: left to the whole reading.
            if ((place == Place::Root || place == Place::Entry) &&
                key.find('\\') != std::string::npos)
                return false;
            Place inner = Place::Other;
            if (place == Place::Root && key == "categoriesQuestionData") {
                if (entries)
                    return false;
                entries = true;
                inner = Place::Entries;
            } else if (place == Place::Entry && key == "questions") {
                if (questions)
                    return false;
                questions = true;
                inner = Place::Questions;
            }
            if (!value(inner, depth + 1) || !skipBlanks())
                return false;
            const int c = take();
            if (c == '}')
                return true;
            if (c != ',')
                return false;
        }
    }

    bool array(Place place, int depth) {
        expect('[');
        // The questions leave an empty list: the commas between them go too.
        const std::size_t questionsFrom = out_->skeleton.size();
        if (!skipBlanks())
            return false;
        if (peek() == ']')
            return take() == ']';
        for (;;) {
            if (!skipBlanks())
                return false;
            bool ok = false;
            if (place == Place::Entries) {
                out_->questions.emplace_back();
                ok = value(Place::Entry, depth + 1);
            } else if (place == Place::Questions) {
                ok = question(depth + 1);
            } else {
                ok = value(Place::Other, depth + 1);
            }
            if (!ok || !skipBlanks())
                return false;
            const int c = take();
            if (c == ']') {
                if (place == Place::Questions)
                    out_->skeleton.replace(questionsFrom, std::string::npos, "]");
                return true;
            }
            if (c != ',')
                return false;
        }
    }

    /// One question object, passed over: nothing in the skeleton, its span in the outline. This is
    /// where nearly all of a bank's bytes go, so it leaps from one byte that matters to the next,
    /// eight at a time, straight in the block.
    bool question(int depth) {
        if (peek() != '{')
            return false; // the whole-file reader names the question of the wrong type
        QuestionSpan span;
        span.offset = offset();
        int open = 0;
        bool inString = false, escaped = false;
        for (;;) {
            if (pos_ == end_ && !refill())
                return false;
            const char* start = block_.data();
            const char* end = start + end_;
            if (inString && escaped) {
                escaped = false;
                ++pos_;
                continue;
            }
            if (LeapOver(start, end, engine::kMostJsonNesting - depth, open, inString)) {
                if (open == 0)
                    break;
                continue; // sixteen bytes at a time
            }
            const char* at =
                inString ? NextInString(start + pos_, end) : NextStructural(start + pos_, end);
            pos_ = static_cast<std::size_t>(at - start);
            if (at == end)
                continue;
            ++pos_;
            if (inString) {
                escaped = *at == '\\';
                inString = escaped;
            } else if (*at == '"') {
                inString = true;
            } else if (*at == '{' || *at == '[') {
                if (depth + ++open > engine::kMostJsonNesting)
                    return false;
            } else if (--open == 0) {
                break;
            }
        }
        if (block_[pos_ - 1] != '}')
            return false; // closed by a ']': not JSON, which the whole reading says
        span.length = offset() - span.offset;
        out_->questions.back().push_back(span);
        return true;
    }

    /// Passes over 16-byte stretches of a question that hold no backslash, keeping the count
    /// of open brackets and whether a string is open, up to the question's closing brace at
    /// the latest (open is 0 then), never past mostOpen brackets open. True when it moved; false
    /// leaves the next stretch to the byte-by-byte walk.
    bool LeapOver(const char* start, const char* end, int mostOpen, int& open, bool& inString) {
#if defined(__SSE2__)
        const char* at = start + pos_;
        const char* from = at;
        for (; end - at >= 16; at += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            const auto flags = [&](const __m128i& in, char c) {
                return static_cast<unsigned>(
                    _mm_movemask_epi8(_mm_cmpeq_epi8(in, _mm_set1_epi8(c))));
            };
            if (flags(bytes, '\\'))
                break;
            const unsigned quotes = flags(bytes, '"');
            // Inside a string from a quote to the next: the running parity of the quotes (its
            // last bit the parity of them all).
            unsigned parity = quotes;
            parity ^= parity << 1;
            parity ^= parity << 2;
            parity ^= parity << 4;
            parity ^= parity << 8;
            const unsigned inside = inString ? ~parity : parity;
            // A bracket's byte with bit 5 set is '{' or '}'.
            const __m128i folded = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
            if (open + 16 > mostOpen)
                break; // perhaps too deep: the byte-by-byte walk judges
            const unsigned opens = flags(folded, '{') & ~inside & 0xFFFFu;
            unsigned brackets = (opens | flags(folded, '}')) & ~inside & 0xFFFFu;
            for (; brackets; brackets &= brackets - 1) {
                const int byte = std::countr_zero(brackets);
                if (opens >> byte & 1u) {
                    ++open;
                } else if (--open == 0) {
                    pos_ = static_cast<std::size_t>(at - start) + byte + 1;
                    return true; // the question's closing brace
                }
            }
            inString ^= (parity >> 15 & 1u) != 0;
        }
        pos_ = static_cast<std::size_t>(at - start);
        return at != from;
#else
        (void)start, (void)end, (void)mostOpen, (void)open, (void)inString;
        return false;
#endif
    }

    std::istream& in_;
    std::array<char, kBlock> block_{};
    std::size_t pos_ = 0, end_ = 0;
    std::uint64_t base_ = 0; // the file offset of the block's first byte
    BankOutline* out_ = nullptr;
};

} // namespace

std::optional<BankOutline> OutlineBank(std::istream& in) {
    BankOutline outline;
    Scanner scanner(in);
    if (!scanner.scanFile(outline))
        return std::nullopt;
    return outline;
}

} // namespace Games::Pennantia::Data
