#pragma once
// The game's typeface through SDL_ttf: DejaVu Sans, regular and bold, at any pixel size.
// Font files are looked for in the content folder first (content/fonts/DejaVuSans.ttf and
// DejaVuSans-Bold.ttf) and then where Debian's fonts-dejavu-core puts them, so a packaged
// game does not need the system fonts. A missing bold face is made by emboldening the
// regular one; with no file at all the metrics are approximate (ApproximateFontMetrics) and
// font() gives nullptr, which the painter draws as placeholder boxes.
//
// Needs no video: only SDL_ttf, which this object initialises and shuts down.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/file_io.hpp"
#include "engine/render/text_layout.hpp"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class TtfFonts : public FontMetrics {
public:
    TtfFonts();
    ~TtfFonts() override;
    TtfFonts(const TtfFonts&) = delete;
    TtfFonts& operator=(const TtfFonts&) = delete;

    /// The face at this pixel size, opened on first use; nullptr when there is no font file.
    TTF_Font* font(int fontSize, FontStyle style);
    /// Whether a real font file was found.
    bool available() const { return data_[0] != nullptr; }
    /// The file used for a style, or empty.
    const std::string& file(FontStyle style) const;

    float lineHeight(int fontSize, FontStyle style) override;
    float lineWidth(std::string_view text, int fontSize, FontStyle style) override;

    /// Where the file of a style is: the content folder's fonts/ first, then the system's
    /// (after a warning naming the content font that is missing); empty when neither has it.
    static std::string findFontFile(FontStyle style);

private:
    // Mapped, not read: a face at a size reads the few tables and glyphs it uses, and the start
    // does not wait on reading two 700 KB files.
    std::shared_ptr<const MappedFile> data_[2];
    std::string files_[2];
    bool synthesiseBold_ = false;
    std::map<std::pair<int, int>, TTF_Font*> open_;
    ApproximateFontMetrics approximate_;
    bool initialised_ = false;
};

} // namespace engine
