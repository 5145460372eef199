// Damage numbers, sparks, flashes, puffs, blasts and cheers, animated on game time.
#include "platform/render/ImpactRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/fx/ImpactFeed.h"
#include "platform/render/ArtNoise.h"
#include "platform/render/Palette.h"

namespace platform::render {
namespace {

constexpr float NUMBER_RISE = 1.1f;    ///< world units a number climbs over its life
constexpr float NUMBER_HEIGHT = 0.5f;  ///< world units of a number's glyphs
constexpr int MIN_NUMBER_PIXELS = 14;
constexpr int MAX_NUMBER_PIXELS = 24;
constexpr Rgba SPARK{255, 236, 150, 255};
constexpr Rgba FLASH{255, 255, 255, 200};
constexpr Rgba DUST{216, 204, 178, 255};
// A cheer throws six pieces and picks colours by index modulo the array size, so pieces 4 and 5
// reuse the first two entries.
constexpr std::array<Rgba, 4> CONFETTI{
    {{255, 210, 60, 255}, {255, 255, 255, 255}, {47, 111, 214, 255}, {240, 90, 80, 255}}};

Uint8 Alpha(float share) {
    return static_cast<Uint8>(std::clamp(share, 0.0f, 1.0f) * 255.0f);
}

/// The white flash at the point of the blow, then rays flying out of it; `t` runs 0..1 over its life.
void PaintSpark(Painter& painter, Vector2 at, float ppu, unsigned pattern, float t, Uint8 flashAlpha,
                Uint8 rayAlpha) {
    // The flash lives only for the first half and shrinks from 0.32 to 0.16 of a unit by then.
    if (t < 0.5f) painter.Circle(at, ppu * 0.32f * (1.0f - t), FLASH.WithAlpha(flashAlpha));
    for (unsigned i = 0; i < 5; ++i) {
        // 1.2566 is a fifth of a full turn, so each ray starts from its own sector. The hash takes
        // the pattern and the index but not `t`, which keeps a ray's direction the same through
        // the spark's life.
        const float angle = (static_cast<float>(i) + Hash01(pattern, i)) * 1.2566f;
        const Vector2 dir{std::cos(angle), std::sin(angle) * 0.8f};
        // The inner end moves outwards while the length shrinks to nothing. At 50 pixels per unit
        // and t = 0.5 a ray runs from 17.25 to 22.75 pixels from the centre.
        const float from = ppu * (0.12f + 0.45f * t);
        const float to = from + ppu * 0.22f * (1.0f - t);
        painter.Line(at + dir * from, at + dir * to, std::max(1.5f, ppu * 0.06f), SPARK.WithAlpha(rayAlpha));
    }
}

}  // namespace

// The baked spark textures belong to the map, and nothing else here frees them. SDL textures do
// not outlive their renderer, so this must run while the renderer still exists.
ImpactRenderer::~ImpactRenderer() {
    for (auto& [key, sprite] : mSparkSprites) {
        if (sprite.texture) SDL_DestroyTexture(sprite.texture);
    }
}

Rgba NumberColour(std::string_view palette) {
    const SidePalette& side = PaletteByName(palette);
    // The player's blue reads on grass; the other armies' main colours are greens and bones, their
    // accents (rust, violet, orange) read better.
    return palette == "player" ? side.main.Lighter(0.2f) : side.accent;
}

// New impacts are taken before old ones expire, and numbers are painted after bursts so that they
// lie on top. The flush stays ahead of EndFrame because the numbers just painted use textures that
// come from mText.
void ImpactRenderer::Draw(Painter& painter, World& world, const View& view) {
    const ImpactFeed* feed = world.FindSystem<ImpactFeed>();
    const double now = world.GetTime().Now();
    if (mWorld != &world) {
        mWorld = &world;
        mNumbers.clear();
        mBursts.clear();
        // What happened just before the first frame still shows (a screenshot's single frame).
        mSeen = 0;
    }
    if (feed) {
        // Each impact is born at its own time rather than at this frame's, so one pushed a while
        // ago starts part way through its animation or is dropped by Expire.
        feed->Since(mSeen, [this](const Impact& impact) { Take(impact, impact.time); });
        mSeen = feed->Count();
    }
    Expire(now);
    for (const Burst& burst : mBursts) DrawBurst(painter, view, burst, now);
    for (const Number& number : mNumbers) DrawNumber(painter, view, number, now);
    painter.Flush();
    mText.EndFrame();
}

void ImpactRenderer::Take(const Impact& impact, double now) {
    // mSeen rises with each impact taken, so two blows on one target in the same batch get
    // different seeds. The product is cut to its low 32 bits.
    const auto seed = static_cast<unsigned>(impact.target * 0x9E3779B1ull + static_cast<unsigned>(mSeen));
    switch (impact.kind) {
        case Impact::Kind::Hit:
            AddNumber(impact, now);
            mBursts.push_back({Burst::Look::Spark, impact.position, now, impact.size, seed});
            break;
        case Impact::Kind::Death:
            mBursts.push_back({Burst::Look::Puff, impact.position, now, impact.size, seed});
            break;
        case Impact::Kind::Blast:
            mBursts.push_back({Burst::Look::Blast, impact.position, now, impact.size, seed});
            break;
        case Impact::Kind::Cheer:
            mBursts.push_back({Burst::Look::Cheer, impact.position, now, impact.size, seed});
            break;
    }
    ++mSeen;
}

void ImpactRenderer::AddNumber(const Impact& impact, double now) {
    for (Number& shown : mNumbers) {
        // Merging leaves `born` alone, so a steady stream of blows still opens new numbers. Blows
        // of 10, 5 and 7 at 0.0, 0.2 and 0.35 seconds show as 15 and a separate 7.
        if (shown.target == impact.target && now - shown.born < MERGE_SECONDS) {
            shown.amount += impact.amount;
            return;
        }
    }
    if (mNumbers.size() >= MAX_NUMBERS) {
        // A crowd of blows: add to the number nearest to this one rather than stack another on top.
        Number* nearest = nullptr;
        // Distances are compared squared, so the search starts at 9 and a number exactly 3 units
        // away still counts. The target is ignored here: the sum may mix blows on different
        // figures.
        float best = MERGE_REACH * MERGE_REACH;
        for (Number& shown : mNumbers) {
            const float d = (shown.position - impact.position).SqrMagnitude();
            if (d <= best) {
                best = d;
                nearest = &shown;
            }
        }
        if (nearest) {
            nearest->amount += impact.amount;
            return;
        }
        // Nothing was near enough, so the number added first makes room and the list stays within
        // MAX_NUMBERS.
        mNumbers.erase(mNumbers.begin());
    }
    mNumbers.push_back({impact.position, impact.amount, NumberColour(impact.palette), now, impact.target});
}

// Also drops whatever was born after `now`, as when game time has gone back. What survives has an
// age from 0 up to its life, which the drawing code relies on for its 0..1 progress.
void ImpactRenderer::Expire(double now) {
    std::erase_if(mNumbers,
                  [now](const Number& n) { return now - n.born >= NUMBER_SECONDS || now < n.born; });
    std::erase_if(mBursts, [now](const Burst& b) {
        // Cheer is the fallback of this chain, so a new look needs its own branch or it gets the
        // cheer's life.
        const float life = b.look == Burst::Look::Spark   ? SPARK_SECONDS
                           : b.look == Burst::Look::Puff  ? PUFF_SECONDS
                           : b.look == Burst::Look::Blast ? BLAST_SECONDS
                                                          : CHEER_SECONDS;
        return now - b.born >= life || now < b.born;
    });
}

void ImpactRenderer::DrawBurst(Painter& painter, const View& view, const Burst& burst, double now) {
    const std::optional<ScreenPoint> at = view.Project(burst.position);
    if (!at) return;
    const float ppu = view.PixelsPerUnit(at->depth);
    const auto age = static_cast<float>(now - burst.born);
    switch (burst.look) {
        case Burst::Look::Spark: {
            DrawSpark(painter, at->pixel, ppu, burst, age / SPARK_SECONDS);
            break;
        }
        case Burst::Look::Puff: {
            const float t = age / PUFF_SECONDS;
            for (unsigned i = 0; i < 5; ++i) {
                const float angle = static_cast<float>(i) * 1.2566f + Hash01(burst.seed, i);
                const float spread = ppu * (0.2f + 0.6f * t);
                // Screen y grows downwards, so the negated absolute sine keeps every puff at or
                // above the impact point while the last term lifts them all with time.
                const Vector2 c =
                    at->pixel + Vector2{std::cos(angle) * spread,
                                        -std::fabs(std::sin(angle)) * spread * 0.5f - ppu * 0.6f * t};
                painter.Circle(c, ppu * (0.22f + 0.25f * t), DUST.WithAlpha(Alpha(0.55f * (1.0f - t))));
            }
            break;
        }
        case Burst::Look::Blast: {
            const float t = age / BLAST_SECONDS;
            // Small blasts are drawn as if of size 0.8. With size 2 and 50 pixels per unit the
            // reach grows from 40 to 160 pixels, and each streak covers its outer two fifths.
            const float reach = ppu * std::max(0.8f, burst.size) * (0.4f + 1.2f * t);
            for (unsigned i = 0; i < 10; ++i) {
                const float angle = (static_cast<float>(i) + Hash01(burst.seed, i)) * 0.6283f;
                const Vector2 dir{std::cos(angle), std::sin(angle) * 0.6f};
                painter.Line(at->pixel + dir * (reach * 0.6f), at->pixel + dir * reach,
                             std::max(2.0f, ppu * 0.08f), SPARK.WithAlpha(Alpha(1.0f - t)));
            }
            break;
        }
        case Burst::Look::Cheer: {
            const float t = age / CHEER_SECONDS;
            for (unsigned i = 0; i < 6; ++i) {
                const float dx = (Hash01(burst.seed, i) - 0.5f) * ppu * 1.2f;
                // The height follows an arc: 0.2 at the start, about 0.51 near t = 0.44, and 0 at
                // the end. The second hash index is offset by 7 so that a piece's height is not
                // tied to its sideways place.
                const float up =
                    ppu * (0.2f + 1.4f * t - 1.6f * t * t) * (0.7f + 0.6f * Hash01(burst.seed, i + 7));
                const Vector2 c = at->pixel + Vector2{dx, -up};
                const float s = std::max(1.5f, ppu * 0.09f);
                painter.Quad(c + Vector2{-s, 0}, c + Vector2{0, -s}, c + Vector2{s, 0}, c + Vector2{0, s},
                             CONFETTI[i % CONFETTI.size()].WithAlpha(Alpha(1.2f - t)));
            }
            break;
        }
    }
}

void ImpactRenderer::DrawSpark(Painter& painter, Vector2 at, float ppu, const Burst& burst, float t) {
    const int pattern = static_cast<int>(burst.seed % SPARK_PATTERNS);
    // Progress picks one of the baked pictures: t = 0.5 gives frame 3. The clamp keeps a progress
    // of 1 on the last frame.
    const int frame = std::clamp(static_cast<int>(t * SPARK_FRAMES), 0, SPARK_FRAMES - 1);
    // Rounding to whole pixels per unit lets sparks at nearly the same depth share pictures
    // instead of baking one for each fraction.
    const int scale = std::max(1, static_cast<int>(std::lround(ppu)));
    if (const BakedSprite* sprite = SparkSprite(pattern, frame, scale)) {
        // The picture is of its frame's middle moment; the fading follows the real moment.
        DrawBaked(painter, *sprite, at, 1.0f - t);
        return;
    }
    PaintSpark(painter, at, ppu, static_cast<unsigned>(pattern), t, Alpha(0.8f - t), Alpha(1.0f - t));
}

const BakedSprite* ImpactRenderer::SparkSprite(int pattern, int frame, int pixelsPerUnit) {
    // Rays end at most 0.57 units from the centre, so a half box of one unit plus 4 pixels holds
    // them with room to spare. Under a limit of 160 pixels, scales up to 76 can be baked.
    const int box = 2 * pixelsPerUnit + 8;
    if (!mSparks.Ready() || box > mSparks.MaxSize()) return nullptr;
    // Pattern and frame have four bits each, so neither may grow past 16 values without keys
    // colliding. Pattern 2, frame 3 and scale 50 give 2 + 48 + 12800 = 12850.
    const auto key = static_cast<std::uint32_t>(pattern) | static_cast<std::uint32_t>(frame) << 4 |
                     static_cast<std::uint32_t>(pixelsPerUnit) << 8;
    auto it = mSparkSprites.find(key);
    if (it == mSparkSprites.end()) {
        Painter* scratch = mSparks.Begin(box, box);
        // A failed start is not remembered, so the next spark with this key tries again.
        if (!scratch) return nullptr;
        const float centre = static_cast<float>(box) * 0.5f;
        const float t = (static_cast<float>(frame) + 0.5f) / static_cast<float>(SPARK_FRAMES);
        // Baked opaque: a see-through colour blended onto the empty scratch would leave nothing there.
        PaintSpark(*scratch, {centre, centre}, static_cast<float>(pixelsPerUnit),
                   static_cast<unsigned>(pattern), t, 255, 255);
        scratch->Flush();
        it = mSparkSprites.emplace(key, mSparks.Finish(box / 2, box / 2)).first;
    }
    // Pointers to unordered_map elements survive rehashing, so later bakes do not invalidate this
    // one.
    return &it->second;
}

void ImpactRenderer::DrawNumber(Painter& painter, const View& view, const Number& number, double now) {
    const auto age = static_cast<float>(now - number.born);
    const float t = age / NUMBER_SECONDS;
    // Out fast, then slowing: the number pops up off the blow and hangs a moment before it fades.
    const float rise = NUMBER_RISE * (1.0f - (1.0f - t) * (1.0f - t));
    const std::optional<ScreenPoint> at = view.Project(number.position + Vector3{0.0f, rise, 0.0f});
    if (!at) return;
    // The number starts 1.35 times its size and settles to about 1 by 0.08 seconds, so the switch
    // to the constant does not show as a jump.
    const float pop = age < 0.08f ? 1.35f - 4.4f * age : 1.0f;
    // At 40 pixels per unit the settled size is 20, while the pop at birth would give 27 and is
    // held to 24.
    const int pixels =
        std::clamp(static_cast<int>(std::lround(view.PixelsPerUnit(at->depth) * NUMBER_HEIGHT * pop)),
                   MIN_NUMBER_PIXELS, MAX_NUMBER_PIXELS);
    const Uint8 alpha = Alpha(t < 0.6f ? 1.0f : (1.0f - t) / 0.4f);
    const std::string text = std::to_string(number.amount);
    constexpr int OUTLINE = 2;
    // `rim` is still read after the next Get, so a reference from the cache must stay valid across
    // a second lookup.
    const TextTexture& rim = mText.Get(text, pixels, true, OUTLINE);
    const TextTexture& glyphs = mText.Get(text, pixels, true);
    if (!glyphs.texture) return;
    // Whole pixel positions keep the glyphs from being blurred by resampling.
    const float x = std::round(at->pixel.x - static_cast<float>(glyphs.width) * 0.5f);
    const float y = std::round(at->pixel.y - static_cast<float>(glyphs.height) * 0.5f);
    // The rim goes under the glyphs, shifted by the outline's width so that both line up. Without
    // it the number is drawn plain.
    if (rim.texture) {
        painter.Texture(
            rim.texture, nullptr,
            {x - OUTLINE, y - OUTLINE, static_cast<float>(rim.width), static_cast<float>(rim.height)},
            Rgba{20, 24, 32, alpha});
    }
    painter.Texture(glyphs.texture, nullptr,
                    {x, y, static_cast<float>(glyphs.width), static_cast<float>(glyphs.height)},
                    number.colour.WithAlpha(alpha));
}

}  // namespace platform::render
