/*
 * Breaks text into lines, places them in a box and caches the result. layout() builds a key from
 * the text, style and box and calls compute() on a miss; compute() tries the wanted font size and,
 * if allowed, searches for a smaller one that fits. Each try is a full layoutAt(), which splits at
 * line breaks, wraps through LineBreaker and positions the lines by measured widths. endFrame()
 * ages the cache. Widths and heights come from the FontMetrics object, so layouts are only as
 * exact as it is.
 */
#include "engine/render/text_layout.hpp"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {
// Slack for rounding, so a line measured at just over the box width by float error still counts as
// fitting.
constexpr float kEpsilon = 0.01f;
constexpr int kMaxFontSize = 1000;

int clampSize(int size) {
    return std::clamp(size, 1, kMaxFontSize);
}

// Neighbouring separators give empty parts, and an empty text gives one empty part, so the result
// always holds at least one. The parts are views into text and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

template <class T> void appendBytes(std::string& key, const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    key.append(bytes, sizeof(T));
}

// Greedy line breaking of one paragraph (no line breaks inside) at spaces; a word wider than
// the line is broken between code points. A break takes up the spaces where it falls: a run
// of spaces, or a trailing one, at the edge never makes a line of its own.
class LineBreaker {
public:
    LineBreaker(FontMetrics& metrics, int size, FontStyle style, float maxWidth,
                std::vector<std::string>& out)
        : metrics_(metrics), size_(size), style_(style), maxWidth_(maxWidth), out_(out) {}

    void paragraph(std::string_view text) {
        bool open = false;
        std::string line;
        for (std::string_view word : split(text, ' ')) {
            if (open) {
                std::string candidate = line;
                candidate += ' ';
                candidate += word;
                // The whole candidate is measured again rather than adding word widths, since
                // kerning and rounding can make a sum differ from the real width.
                if (fits(candidate)) {
                    line = std::move(candidate);
                    continue;
                }
                if (word.empty())
                    continue; // a space that does not fit: the break goes here
                // The finished line goes out before startLine(), which may emit pieces of the next
                // word itself; the other order would swap them.
                out_.push_back(std::move(line));
            }
            line = startLine(word);
            open = true;
        }
        if (open)
            out_.push_back(std::move(line));
    }

private:
    bool fits(std::string_view text) {
        return metrics_.lineWidth(text, size_, style_) <= maxWidth_ + kEpsilon;
    }

    // Emits the full-width pieces of an overlong word and returns what is left of it.
    std::string startLine(std::string_view word) {
        // Stops at a single code point even if that is too wide, so a very narrow box still ends
        // the loop. With room for three equal letters, abcdefgh emits abc and def, and gh is
        // returned to start the next line.
        while (!fits(word) && nextCodePoint(word, 0) < word.size()) {
            std::size_t cut = nextCodePoint(word, 0);
            for (std::size_t next = nextCodePoint(word, cut); next <= word.size();
                 next = nextCodePoint(word, next)) {
                if (!fits(word.substr(0, next)))
                    break;
                cut = next;
                if (next == word.size())
                    break;
            }
            out_.emplace_back(word.substr(0, cut));
            word = word.substr(cut);
        }
        return std::string(word);
    }

    FontMetrics& metrics_;
    int size_;
    FontStyle style_;
    float maxWidth_;
    std::vector<std::string>& out_;
};
} // namespace

// Returns a larger offset whenever offset is inside the text, so loops stepping with it come to an
// end. For the bytes C3 A9 at offset 0 it returns 2; for C3 followed by a plain letter it returns
// 1.
std::size_t nextCodePoint(std::string_view text, std::size_t offset) {
    if (offset >= text.size())
        return text.size();
    const auto lead = static_cast<unsigned char>(text[offset]);
    std::size_t length = 1;
    if (lead >= 0xF0 && lead < 0xF8)
        length = 4;
    else if (lead >= 0xE0)
        length = lead < 0xF0 ? 3 : 1;
    else if (lead >= 0xC0)
        length = 2;
    // A truncated or malformed sequence counts byte by byte.
    if (offset + length > text.size())
        return offset + 1;
    // Bytes after the lead must have the form 10xxxxxx.
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[offset + i]) & 0xC0) != 0x80)
            return offset + 1;
    return offset + length;
}

float ApproximateFontMetrics::lineHeight(int fontSize, FontStyle) {
    return std::round(clampSize(fontSize) * 1.17f);
}

// Counts a space as 0.3 em and any other code point as 0.55: three letters and a space at size 20
// are 1.95 em, so 39 pixels, or 43 in bold.
float ApproximateFontMetrics::lineWidth(std::string_view text, int fontSize, FontStyle style) {
    float ems = 0;
    for (std::size_t i = 0; i < text.size(); i = nextCodePoint(text, i))
        ems += text[i] == ' ' ? 0.3f : 0.55f;
    if (style == FontStyle::Bold)
        ems *= 1.1f;
    return std::round(ems * clampSize(fontSize));
}

TextLayout TextLayouter::layoutAt(std::string_view text, const TextStyle& style, int fontSize,
                                  Vec2 boxSize) {
    TextLayout out;
    out.fontSize = fontSize;
    if (text.empty())
        return out;

    // Without a positive width there is nothing to wrap against, so lines break only at line
    // breaks.
    const bool wrap = style.wrap && boxSize.x > 0;
    std::vector<std::string> lines;
    LineBreaker breaker(*metrics_, fontSize, style.fontStyle, boxSize.x, lines);
    for (std::string_view paragraph : split(text, '\n')) {
        // Drops the carriage return left over from a CRLF line ending.
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.remove_suffix(1);
        if (wrap)
            breaker.paragraph(paragraph);
        else
            lines.emplace_back(paragraph);
    }

    const float lineHeight = metrics_->lineHeight(fontSize, style.fontStyle);
    const float step = lineHeight * style.lineSpacing;
    // Each paragraph yields at least one line, so the subtraction cannot wrap below zero. The last
    // line adds its own height, not a full step: three lines of height 20 at spacing 1.5 take 20 +
    // 2 * 30 = 80.
    const float blockHeight = lineHeight + step * static_cast<float>(lines.size() - 1);
    float top = 0;
    if (style.verticalAlign == VerticalAlign::Middle)
        top = (boxSize.y - blockHeight) * 0.5f;
    else if (style.verticalAlign == VerticalAlign::Bottom)
        top = boxSize.y - blockHeight;

    float widest = 0;
    out.lines.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TextLine line;
        line.width =
            lines[i].empty() ? 0 : metrics_->lineWidth(lines[i], fontSize, style.fontStyle);
        line.height = lineHeight;
        // Nothing is clamped: a block taller than the box gets a negative top when centred, and
        // with a box width of 0 a centred line starts at minus half its width.
        line.y = top + step * static_cast<float>(i);
        if (style.align == HorizontalAlign::Center)
            line.x = (boxSize.x - line.width) * 0.5f;
        else if (style.align == HorizontalAlign::Right)
            line.x = boxSize.x - line.width;
        line.text = std::move(lines[i]);
        widest = std::max(widest, line.width);
        out.lines.push_back(std::move(line));
    }
    out.size = {widest, blockHeight};
    // A box side of zero or less sets no limit on that side.
    out.fits = (boxSize.x <= 0 || widest <= boxSize.x + kEpsilon) &&
               (boxSize.y <= 0 || blockHeight <= boxSize.y + kEpsilon);
    return out;
}

TextLayout TextLayouter::compute(std::string_view text, const TextStyle& style, Vec2 boxSize) {
    const int size = clampSize(style.fontSize);
    TextLayout full = layoutAt(text, style, size, boxSize);
    // A minimum of zero or less turns shrinking off, as does one that is not below the wanted
    // size.
    if (full.fits || style.minFontSize <= 0 || style.minFontSize >= size)
        return full;
    // The largest size that fits, by bisection; the smallest allowed one when none does.
    int low = clampSize(style.minFontSize);
    int high = size - 1;
    TextLayout best = layoutAt(text, style, low, boxSize);
    if (!best.fits)
        return best;
    ++low;
    // Here best holds a layout that fits and every size above high is taken not to, which relies
    // on smaller text fitting wherever larger text does. From 40 down to 10 with 22 the largest
    // that fits, it tries 25, 17, 21, 23 and 22.
    while (low <= high) {
        const int mid = low + (high - low) / 2;
        TextLayout attempt = layoutAt(text, style, mid, boxSize);
        if (attempt.fits) {
            best = std::move(attempt);
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return best;
}

const TextLayout& TextLayouter::layout(std::string_view text, const TextStyle& style,
                                       Vec2 boxSize) {
    // Built in a string kept from call to call: a layout asked for before costs no allocation.
    std::string& key = key_;
    // Text comes first, then fields of fixed length, copied one by one so that no struct padding
    // gets into the key. A style field that affects the layout has to be added here too, or two
    // styles would share one entry.
    key.assign(text);
    key.push_back('\0');
    appendBytes(key, style.fontSize);
    appendBytes(key, style.fontStyle);
    appendBytes(key, style.align);
    appendBytes(key, style.verticalAlign);
    appendBytes(key, style.wrap);
    appendBytes(key, style.minFontSize);
    appendBytes(key, style.lineSpacing);
    appendBytes(key, boxSize.x);
    appendBytes(key, boxSize.y);
    auto it = cache_.find(key);
    if (it == cache_.end())
        it = cache_.emplace(key, Entry{compute(text, style, boxSize), 0}).first;
    it->second.lastUsed = frame_;
    // The reference points into the cache, so it must not be held past an endFrame() that may drop
    // the entry.
    return it->second.layout;
}

Vec2 TextLayouter::measure(std::string_view text, int fontSize, float wrapWidth,
                           FontStyle fontStyle) {
    TextStyle style;
    style.fontSize = fontSize;
    style.fontStyle = fontStyle;
    style.wrap = wrapWidth > 0;
    // The height of 0 leaves the block unlimited downwards. Going through layout() means repeated
    // measurements are cached as well.
    return layout(text, style, {wrapWidth > 0 ? wrapWidth : 0, 0}).size;
}

void TextLayouter::endFrame() {
    ++frame_;
    for (auto it = cache_.begin(); it != cache_.end();) {
        // An entry last used exactly kKeepFrames frames ago is still kept.
        if (frame_ - it->second.lastUsed > static_cast<std::uint64_t>(kKeepFrames))
            it = cache_.erase(it);
        else
            ++it;
    }
}

} // namespace engine
