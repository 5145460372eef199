// DejaVu Sans through SDL2_ttf: the fonts by size and weight, and the text measurer the UI lays out with.
#pragma once

#include <SDL2/SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ui/Text.h"

namespace platform::render {

/// Opens each font once per size and weight. The files are DejaVu Sans at the standard path of
/// `fonts-dejavu-core`, unless $IRONVALE_FONT and $IRONVALE_FONT_BOLD (or SetFiles) name others.
class FontLibrary {
  public:
    static constexpr const char* REGULAR = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    static FontLibrary& Shared();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    ~FontLibrary();

    /// Uses other font files from now on (fonts already open stay as they are until Reset).
    void SetFiles(std::filesystem::path regular, std::filesystem::path bold);
    /// The font at a pixel size (clamped to 4..400); null when the file cannot be opened, which is
    /// logged once.
    TTF_Font* Get(int pixelSize, bool bold);
    /// True when at least the regular font opens.
    bool Available();
    /// Closes every open font.
    void Reset();
    /// Closes every open font and goes back to the files named at start-up (the environment's or the
    /// standard ones); a file that does not open is logged once again.
    void RestoreDefaults();

  private:
    FontLibrary();
    std::filesystem::path mRegular;
    std::filesystem::path mBold;
    std::map<std::pair<int, bool>, TTF_Font*> mOpen;
    bool mReported = false;
};

/// Measures text with the real font, in canvas units (a font of size 40 is opened at 40 pixels).
class TtfTextMeasurer : public ui::TextMeasurer {
  public:
    float Width(std::string_view utf8, float fontSize, bool bold) const override;
    float LineHeight(float fontSize, bool bold) const override;
};

/// Installs the real measurer when the font opens, so layouts match what is drawn.
void InstallFontMeasurer();

}  // namespace platform::render
