// The impacts of a fight on the screen: small damage numbers merged when many, sparks and a white flash
// where blows land, dust puffs where figures fall, bursts of sparks for blasts and confetti for cheers.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/Painter.h"
#include "platform/render/SpriteBaker.h"
#include "platform/render/TextCache.h"
#include "platform/render/View.h"

namespace platform {
struct Impact;
}

namespace platform::render {

class ImpactRenderer {
  public:
    static constexpr float NUMBER_SECONDS = 0.8f;   ///< game seconds a damage number stays
    static constexpr float MERGE_SECONDS = 0.3f;    ///< blows on one target this close add to its number
    static constexpr std::size_t MAX_NUMBERS = 40;  ///< more at once add to the nearest one instead
    static constexpr float MERGE_REACH = 3.0f;      ///< world units: how near "the nearest one" must be
    static constexpr float SPARK_SECONDS = 0.2f;
    static constexpr float PUFF_SECONDS = 0.7f;
    static constexpr float BLAST_SECONDS = 0.4f;
    static constexpr float CHEER_SECONDS = 0.9f;

    static constexpr int SPARK_FRAMES = 6;    ///< a spark's life is baked as this many pictures
    static constexpr int SPARK_PATTERNS = 4;  ///< spreads of rays a spark is drawn with
    static constexpr int SPARK_SPRITE = 160;  ///< pixels: the largest spark picture baked

    explicit ImpactRenderer(SDL_Renderer* target) : mText(target), mSparks(target, SPARK_SPRITE) {}
    ~ImpactRenderer();
    ImpactRenderer(const ImpactRenderer&) = delete;
    ImpactRenderer& operator=(const ImpactRenderer&) = delete;

    /// Takes the impacts pushed since the last frame, then draws everything still showing.
    void Draw(Painter& painter, World& world, const View& view);

    struct Number {
        Vector3 position;  ///< world units where it started
        int amount = 0;
        Rgba colour;
        double born = 0.0;  ///< game seconds
        unsigned long long target = 0;
    };
    /// Damage numbers showing after the last Draw.
    const std::vector<Number>& Numbers() const { return mNumbers; }

  private:
    struct Burst {
        enum class Look { Spark, Puff, Blast, Cheer } look = Look::Spark;
        Vector3 position;
        double born = 0.0;
        float size = 1.0f;
        unsigned seed = 0;  ///< the burst's own pattern: worked from the target, not from a random source
    };

    void Take(const Impact& impact, double now);
    void AddNumber(const Impact& impact, double now);
    void Expire(double now);
    void DrawBurst(Painter& painter, const View& view, const Burst& burst, double now);
    /// A blow's flash and rays: a baked picture of its moment, blitted, as hundreds show in a melee and
    /// the software renderer fills small shapes slowly; drawn directly when no picture can be baked.
    void DrawSpark(Painter& painter, Vector2 at, float ppu, const Burst& burst, float t);
    const BakedSprite* SparkSprite(int pattern, int frame, int pixelsPerUnit);
    void DrawNumber(Painter& painter, const View& view, const Number& number, double now);

    TextCache mText;
    SpriteBaker mSparks;
    std::unordered_map<std::uint32_t, BakedSprite> mSparkSprites;  ///< by pattern, frame and scale
    std::vector<Number> mNumbers;
    std::vector<Burst> mBursts;
    std::uint64_t mSeen = 0;        ///< impacts of the feed already taken
    const World* mWorld = nullptr;  ///< the world they came from: another world starts afresh
};

/// The colour a side's damage numbers are drawn in: one that reads on grass.
Rgba NumberColour(std::string_view palette);

}  // namespace platform::render
