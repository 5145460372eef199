// Text drawn once into textures and kept while it stays on screen, so a frame renders no glyphs.
#pragma once

#include <SDL2/SDL.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform::render {

/// A line of text as a white texture, to be tinted when drawn.
struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;   ///< pixels
    int height = 0;  ///< pixels
};

class TextCache {
  public:
    static constexpr int KEEP_FRAMES = 120;     ///< an unused line is dropped after this many frames
    static constexpr std::size_t LIMIT = 1500;  ///< lines kept at most

    explicit TextCache(SDL_Renderer* renderer) : mRenderer(renderer) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The line at a pixel size, with `outline` pixels of outline when asked (the outline's own
    /// texture, drawn under the text). An empty texture when the font is missing.
    const TextTexture& Get(std::string_view text, int pixelSize, bool bold, int outline = 0);
    /// Drops lines not used for a while; called once per frame.
    void EndFrame();
    std::size_t Size() const { return mEntries.size(); }

  private:
    struct Key {
        std::string text;
        int size = 0;
        bool bold = false;
        int outline = 0;
    };
    struct KeyView {
        std::string_view text;
        int size = 0;
        bool bold = false;
        int outline = 0;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(const KeyView& k) const;
        std::size_t operator()(const Key& k) const {
            return (*this)(KeyView{k.text, k.size, k.bold, k.outline});
        }
    };
    struct Equal {
        using is_transparent = void;
        static KeyView View(const Key& k) { return {k.text, k.size, k.bold, k.outline}; }
        static KeyView View(const KeyView& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            const KeyView x = View(a);
            const KeyView y = View(b);
            return x.size == y.size && x.bold == y.bold && x.outline == y.outline && x.text == y.text;
        }
    };
    struct Entry {
        TextTexture texture;
        long long lastUsed = 0;
    };

    TextTexture Make(std::string_view text, int pixelSize, bool bold, int outline) const;

    SDL_Renderer* mRenderer;
    std::unordered_map<Key, Entry, Hash, Equal> mEntries;
    long long mFrame = 0;
    TextTexture mEmpty;
};

}  // namespace platform::render
