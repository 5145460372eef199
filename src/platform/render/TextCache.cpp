// Cached text textures.
#include "platform/render/TextCache.h"

#include <SDL2/SDL_ttf.h>

#include <functional>

#include "platform/render/Fonts.h"

namespace platform::render {

// Keeps each rendered line under its text, size, weight and outline, and owns the textures. Get
// looks a line up, makes it on a miss and stamps it with the current frame; EndFrame advances the
// frame and destroys lines whose stamp is too old.
TextCache::~TextCache() {
    for (auto& [key, entry] : mEntries) {
        if (entry.texture.texture) SDL_DestroyTexture(entry.texture.texture);
    }
}

std::size_t TextCache::Hash::operator()(const KeyView& k) const {
    std::size_t h = std::hash<std::string_view>{}(k.text);
    h ^= static_cast<std::size_t>(k.size) * 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h ^= static_cast<std::size_t>(k.outline * 2 + (k.bold ? 1 : 0)) + 0x7F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

TextTexture TextCache::Make(std::string_view text, int pixelSize, bool bold, int outline) const {
    TTF_Font* font = FontLibrary::Shared().Get(pixelSize, bold);
    if (!font || text.empty()) return {};
    // SDL_ttf needs a terminated string, which a view does not promise.
    const std::string line(text);
    TTF_SetFontOutline(font, outline);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    // The outline is a setting of the shared font, so it is reset for later users.
    TTF_SetFontOutline(font, 0);
    if (!surface) return {};
    TextTexture out;
    out.texture = SDL_CreateTextureFromSurface(mRenderer, surface);
    out.width = surface->w;
    out.height = surface->h;
    SDL_FreeSurface(surface);
    if (out.texture) SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
    return out;
}

const TextTexture& TextCache::Get(std::string_view text, int pixelSize, bool bold, int outline) {
    const KeyView key{text, pixelSize, bold, outline};
    auto it = mEntries.find(key);
    if (it == mEntries.end()) {
        Entry entry;
        entry.texture = Make(text, pixelSize, bold, outline);
        // Failed renders are stored too, so they are not retried while the line stays in use.
        it = mEntries.emplace(Key{std::string(text), pixelSize, bold, outline}, entry).first;
    }
    it->second.lastUsed = mFrame;
    return it->second.texture.texture ? it->second.texture : mEmpty;
}

void TextCache::EndFrame() {
    ++mFrame;
    // A line used in the frame just ended has age 1 and survives even over the limit, so the count
    // can stay above it.
    const long long keep = mEntries.size() > LIMIT ? 1 : KEEP_FRAMES;
    for (auto it = mEntries.begin(); it != mEntries.end();) {
        if (mFrame - it->second.lastUsed > keep) {
            if (it->second.texture.texture) SDL_DestroyTexture(it->second.texture.texture);
            it = mEntries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::render
