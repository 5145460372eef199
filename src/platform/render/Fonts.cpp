// Fonts and the text measurer.
#include "platform/render/Fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/io/Log.h"
#include "platform/render/Media.h"

namespace platform::render {
namespace {

// Opens the fonts that texts are drawn with and measures texts by them. FontLibrary keeps one open
// font per pixel size and weight; it owns them, so a pointer from Get is valid only until Reset.
// TtfTextMeasurer asks the shared library and falls back to the base measurer when it gets no
// font, and InstallFontMeasurer puts it in place only if the regular font opens. An environment
// variable that is unset or empty gives the default file.
std::filesystem::path FromEnvironment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::filesystem::path(value) : std::filesystem::path(fallback);
}

int PixelSize(float fontSize) {
    return std::clamp(static_cast<int>(std::lround(fontSize)), 4, 400);
}

}  // namespace

FontLibrary& FontLibrary::Shared() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary()
    : mRegular(FromEnvironment("IRONVALE_FONT", REGULAR)),
      mBold(FromEnvironment("IRONVALE_FONT_BOLD", BOLD)) {}

FontLibrary::~FontLibrary() {
    Reset();
}

void FontLibrary::SetFiles(std::filesystem::path regular, std::filesystem::path bold) {
    mRegular = std::move(regular);
    mBold = std::move(bold);
    mReported = false;
}

void FontLibrary::RestoreDefaults() {
    // Get looks among the open fonts before it looks at the paths, so the old ones must be closed
    // for the restored files to take effect.
    Reset();
    SetFiles(FromEnvironment("IRONVALE_FONT", REGULAR), FromEnvironment("IRONVALE_FONT_BOLD", BOLD));
}

void FontLibrary::Reset() {
    // TTF_CloseFont must not be called once SDL_ttf has shut down, which can come before this
    // static object is destroyed; the pointers are then just dropped.
    if (TTF_WasInit() > 0) {
        for (auto& [key, font] : mOpen) TTF_CloseFont(font);
    }
    mOpen.clear();
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 4, 400);
    const auto key = std::make_pair(pixelSize, bold);
    if (const auto it = mOpen.find(key); it != mOpen.end()) return it->second;
    if (!StartFonts()) return nullptr;
    TTF_Font* font = TTF_OpenFont((bold ? mBold : mRegular).string().c_str(), pixelSize);
    // The regular font opened here is stored under the bold key, so later bold requests find it at
    // once.
    if (!font && bold) font = TTF_OpenFont(mRegular.string().c_str(), pixelSize);
    if (!font) {
        // Failures are not stored, so each call tries again; the flag keeps that to one warning
        // until SetFiles clears it.
        if (!mReported) {
            log::Warn("cannot open the font '" + mRegular.string() + "' (" + TTF_GetError() +
                      "); texts are not drawn");
            mReported = true;
        }
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    mOpen.emplace(key, font);
    return font;
}

bool FontLibrary::Available() {
    return Get(40, false) != nullptr;
}

float TtfTextMeasurer::Width(std::string_view utf8, float fontSize, bool bold) const {
    TTF_Font* font = FontLibrary::Shared().Get(PixelSize(fontSize), bold);
    if (!font || utf8.empty()) return TextMeasurer::Width(utf8, fontSize, bold);
    int w = 0;
    int h = 0;
    // SDL_ttf needs a terminating null, which a string_view does not promise.
    const std::string text(utf8);
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return TextMeasurer::Width(utf8, fontSize, bold);
    // Fonts open at whole pixels, so the result is scaled back: 60 pixels measured at 12 for a
    // size of 12.4 become 62.
    return static_cast<float>(w) * fontSize / static_cast<float>(PixelSize(fontSize));
}

float TtfTextMeasurer::LineHeight(float fontSize, bool bold) const {
    TTF_Font* font = FontLibrary::Shared().Get(PixelSize(fontSize), bold);
    if (!font) return TextMeasurer::LineHeight(fontSize, bold);
    return static_cast<float>(TTF_FontLineSkip(font)) * fontSize / static_cast<float>(PixelSize(fontSize));
}

void InstallFontMeasurer() {
    if (FontLibrary::Shared().Available()) ui::TextMeasurer::Install(std::make_shared<TtfTextMeasurer>());
}

}  // namespace platform::render
