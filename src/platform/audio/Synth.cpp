// Sounds made in code: oscillators, noise, plucked strings and simple filters, mixed into recipes.
#include "platform/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>

namespace platform::audio {
namespace {

// Renders named effects and looping music to 16-bit mono samples, and packs such samples into a
// WAV byte stream. A public call looks a name up in the recipe table or picks a music loop; that
// recipe creates a Mix, layers tones, noise bursts or a plucked string into it by addition, and
// ends with Finish, which sets the loudness. Levels inside a recipe are therefore relative to each
// other, not absolute. Randomness comes from seeded generators local to each call, so a name gives
// the same samples each time. The state kept between calls is the recipe table and its name list,
// both built on first use.
constexpr float TAU = 6.28318530718f;
// The rate as a float, because the code below keeps converting between seconds and sample indexes,
// and between Hz and cycles per sample.
constexpr float RATE = static_cast<float>(SAMPLE_RATE);

enum class Wave { Sine, Triangle, Square, Saw };

/// A float mix that becomes PCM at the end; music wraps notes that run past its end to its start.
class Mix {
  public:
    // The length is cut to whole samples. A wrapping mix must hold at least one sample, because
    // Add takes the index modulo the size.
    Mix(float seconds, bool wraps)
        : mSamples(static_cast<std::size_t>(seconds * RATE), 0.0f), mWraps(wraps) {}

    std::size_t Size() const { return mSamples.size(); }
    // Adds to what is already there, so layers can be written in any order and may overlap.
    // Without wrapping, samples past the end are dropped, so a recipe whose layer outlasts its mix
    // is cut off rather than writing out of bounds.
    void Add(std::size_t index, float value) {
        if (mWraps) {
            mSamples[index % mSamples.size()] += value;
        } else if (index < mSamples.size()) {
            mSamples[index] += value;
        }
    }
    /// Scales the peak to `peak` and rounds to 16 bits.
    Pcm Finish(float peak) const {
        // The tiny floor keeps the division below defined for an empty or silent mix, which then
        // stays silent.
        float top = 1e-6f;
        for (const float s : mSamples) top = std::max(top, std::fabs(s));
        Pcm pcm;
        pcm.samples.reserve(mSamples.size());
        // One gain for the whole mix keeps the balance between layers. With a loudest sample of
        // 1.5 and a peak of 0.75 the gain is 0.5, and that sample ends at 0.75 * 32767, rounded to
        // 24575. Quiet mixes are raised in the same way, so making all layers of a recipe louder
        // changes nothing.
        const float gain = peak / top;
        for (const float s : mSamples) {
            // Guards the 16-bit conversion against a peak above 1 or a rounding excess. Full scale
            // is symmetric: -1 becomes -32767.
            const float v = std::clamp(s * gain, -1.0f, 1.0f);
            pcm.samples.push_back(static_cast<std::int16_t>(std::lround(v * 32767.0f)));
        }
        return pcm;
    }

  private:
    std::vector<float> mSamples;
    bool mWraps;
};

/// A small deterministic noise source, so every run makes the same sounds.
class Noise {
  public:
    // A zero state would stay zero through all the shifts and xors below, so seed 0 is replaced by
    // 1 and sounds the same as seed 1.
    explicit Noise(std::uint32_t seed) : mState(seed ? seed : 1u) {}
    float Next() {
        // A 32-bit xorshift step. The three shifts and their order define the sequence, so
        // changing one changes every sound that uses noise.
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        // The low 24 bits fit a float exactly. Dividing by about half their range and subtracting
        // 1 maps 0 to -1 and the largest value to about +1.
        return static_cast<float>(mState & 0xFFFFFF) / static_cast<float>(0x7FFFFF) - 1.0f;
    }

  private:
    std::uint32_t mState;
};

/// One-pole low-pass: the smoothing factor for a cutoff.
float LowPassFactor(float hz) {
    // The result is the share of the distance to the input that a filter covers per sample: near 0
    // for low cutoffs, close to 1 for high ones. The 1 Hz floor keeps it above zero, so a filter
    // can't freeze at its old value.
    return 1.0f - std::exp(-TAU * std::max(1.0f, hz) / RATE);
}

// Phase counts cycles, not radians, and only its fraction matters, so callers may let it grow:
// 3.25 gives the same value as 0.25. Results stay within -1 to 1.
float Oscillate(Wave wave, float phase) {
    const float p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return std::sin(TAU * p);
        case Wave::Triangle:
            // Starts at its top: p = 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
            return 4.0f * std::fabs(p - 0.5f) - 1.0f;
        case Wave::Square:
            // Squashing a sine with tanh gives a square with rounded edges, which carries less
            // harsh high content than a hard switch between -1 and 1. It tops out at tanh(3),
            // about 0.995.
            return std::tanh(3.0f * std::sin(TAU * p));
        case Wave::Saw:
            return 2.0f * p - 1.0f;
    }
    // Reached only for a value outside the enum, which then gives silence.
    return 0.0f;
}

float MidiHz(int note) {
    // Note 69 is 440 Hz and 12 steps double the pitch, so 81 gives 880 Hz and 57 gives 220 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

// Settings for one AddTone call. Recipes name just the fields they change, and the rest take these
// defaults, so editing a default alters every recipe that leaves it out. The names must also be
// given in the order declared here. The pitches `from` and `to` must be above zero, since the
// glide divides one by the other.
struct Tone {
    float start = 0.0f;   ///< seconds
    float length = 0.2f;  ///< seconds
    float from = 440.0f;  ///< Hz at the start
    float to = 440.0f;    ///< Hz at the end (exponential glide)
    float level = 1.0f;
    Wave wave = Wave::Sine;
    float decay = 6.0f;     ///< per second, exponential
    float attack = 0.004f;  ///< seconds
    float vibrato = 0.0f;   ///< share of the pitch
    float lowPass = 0.0f;   ///< Hz; 0 leaves the wave as it is
};

void AddTone(Mix& mix, const Tone& t) {
    const std::size_t start = static_cast<std::size_t>(t.start * RATE);
    const std::size_t count = static_cast<std::size_t>(t.length * RATE);
    // The closing fade lasts 12 ms but takes at most 30% of the tone: a 0.03 s tone fades over 9
    // ms. Without it, a tone that hasn't decayed by its end would stop with a click.
    const float release = std::min(0.012f, t.length * 0.3f);
    // A factor of 1 makes the smoothing step below copy the wave unchanged, so unfiltered tones
    // need no separate path.
    const float filter = t.lowPass > 0.0f ? LowPassFactor(t.lowPass) : 1.0f;
    float phase = 0.0f;
    float smooth = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float s = static_cast<float>(i) / RATE;
        // Goes from 0 towards 1 over the tone; the floor avoids dividing by a zero length.
        const float progress = s / std::max(1e-4f, t.length);
        // Equal times cover equal musical intervals. A glide from 175 to 70 Hz passes about 111 Hz
        // halfway, not the arithmetic middle of 122.5.
        float hz = t.from * std::pow(t.to / t.from, progress);
        // Swings the pitch 5.5 times a second by the given share, so 0.01 means 1% up and down.
        if (t.vibrato > 0.0f) hz *= 1.0f + t.vibrato * std::sin(TAU * 5.5f * s);
        // The phase is summed sample by sample instead of computed as hz times time; with a moving
        // pitch, the product would jump in phase and distort the glide.
        phase += hz / RATE;
        float env = std::exp(-t.decay * s);
        // Opens from zero, so a wave that starts away from zero, such as the saw or triangle,
        // doesn't click. With an attack of 0 the test never holds, and nothing is divided by zero.
        if (s < t.attack) env *= s / t.attack;
        if (t.length - s < release) env *= (t.length - s) / release;
        // Moves the filter's memory part of the way to the new wave value. The envelope is applied
        // afterwards, so the filter doesn't blur the attack or the closing fade.
        smooth += filter * (Oscillate(t.wave, phase) - smooth);
        mix.Add(start + i, smooth * env * t.level);
    }
}

// Settings for one AddHiss call, with the same rule on defaults and field order as Tone. `lowFrom`
// and `lowTo` must be above zero because the cutoff glides by their ratio. Layers that share a
// seed use the same noise sequence, so recipes vary it where bursts should differ.
struct Hiss {
    float start = 0.0f;
    float length = 0.2f;
    float level = 1.0f;
    float decay = 10.0f;
    float lowFrom = 8000.0f;  ///< Hz: the low-pass cutoff at the start...
    float lowTo = 8000.0f;    ///< ...and at the end
    float highPass = 0.0f;    ///< Hz; 0 keeps the lows
    float attack = 0.002f;
    std::uint32_t seed = 7;
};

void AddHiss(Mix& mix, const Hiss& h) {
    Noise noise(h.seed);
    const std::size_t start = static_cast<std::size_t>(h.start * RATE);
    const std::size_t count = static_cast<std::size_t>(h.length * RATE);
    // With no high-pass the factor is 0, so `rumble` stays at 0.
    const float high = h.highPass > 0.0f ? LowPassFactor(h.highPass) : 0.0f;
    const float release = std::min(0.01f, h.length * 0.3f);
    float low = 0.0f;
    float rumble = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float s = static_cast<float>(i) / RATE;
        // The cutoff glides by ratio, like a tone's pitch, and the filter factor is worked out
        // again for each sample. A rising cutoff brightens the noise and a falling one dulls it.
        const float cutoff = h.lowFrom * std::pow(h.lowTo / h.lowFrom, s / std::max(1e-4f, h.length));
        low += LowPassFactor(cutoff) * (noise.Next() - low);
        // A second, slower low-pass follows the lows of the first; subtracting them leaves the
        // band between the two cutoffs.
        rumble += high * (low - rumble);
        const float band = h.highPass > 0.0f ? low - rumble : low;
        float env = std::exp(-h.decay * s);
        if (s < h.attack) env *= s / h.attack;
        if (h.length - s < release) env *= (h.length - s) / release;
        mix.Add(start + i, band * env * h.level);
    }
}

/// A plucked string (Karplus–Strong): bowstrings and twangs.
void AddPluck(Mix& mix, float start, float hz, float length, float level, std::uint32_t seed) {
    Noise noise(seed);
    // The ring holds one period of the string, so its size sets the pitch. It is cut to whole
    // samples, so the pitch lands near `hz`, not exactly on it. The minimum of 2 keeps the modulo
    // valid and the two neighbours below distinct.
    std::vector<float> ring(static_cast<std::size_t>(std::max(2.0f, RATE / hz)));
    // The pluck itself: a random starting shape, rich in highs, that the loop below wears down.
    for (float& r : ring) r = noise.Next();
    const std::size_t first = static_cast<std::size_t>(start * RATE);
    const std::size_t count = static_cast<std::size_t>(length * RATE);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t a = i % ring.size();
        const std::size_t b = (i + 1) % ring.size();
        const float v = ring[a];
        // Averaging with the next slot removes highs a little more on each pass round the ring,
        // and 0.996 drains the rest. This is the pluck's whole decay: no envelope is applied, so
        // `length` merely sets where it stops.
        ring[a] = 0.5f * (ring[a] + ring[b]) * 0.996f;
        mix.Add(first + i, v * level);
    }
}

// ---- Recipes ----

Pcm Clang(float pitch, float ring, std::uint32_t seed) {
    Mix mix(0.45f, false);
    AddHiss(mix, {.length = 0.06f,
                  .level = 0.8f,
                  .decay = 45.0f,
                  .lowFrom = 9000.0f,
                  .lowTo = 4000.0f,
                  .highPass = 1500.0f,
                  .seed = seed});
    // Ratios that aren't whole numbers keep the tones from merging into one clear note, which
    // gives the metallic colour.
    const std::array<float, 4> partials{1.0f, 1.51f, 2.13f, 2.89f};
    for (std::size_t i = 0; i < partials.size(); ++i) {
        AddTone(mix, {.length = 0.42f,
                      .from = pitch * partials[i],
                      .to = pitch * partials[i] * 0.995f,
                      .level = 0.45f / static_cast<float>(i + 1),
                      .decay = ring + 4.0f * static_cast<float>(i)});
    }
    return mix.Finish(0.75f);
}

// Noise that brightens as it swells, then two ringing tones from 0.13 s, which begin before the
// noise ends at 0.18 s.
Pcm Slash(float pitch, std::uint32_t seed) {
    Mix mix(0.5f, false);
    AddHiss(mix, {.length = 0.18f,
                  .level = 0.7f,
                  .decay = 6.0f,
                  .lowFrom = 1200.0f,
                  .lowTo = 6000.0f,
                  .highPass = 600.0f,
                  .attack = 0.05f,
                  .seed = seed});
    AddTone(
        mix,
        {.start = 0.13f, .length = 0.3f, .from = pitch, .to = pitch * 0.99f, .level = 0.35f, .decay = 14.0f});
    AddTone(mix, {.start = 0.13f,
                  .length = 0.3f,
                  .from = pitch * 1.47f,
                  .to = pitch * 1.46f,
                  .level = 0.2f,
                  .decay = 18.0f});
    return mix.Finish(0.7f);
}

// `weight` makes the hit longer, noisier and slower to fade. At 1 the mix lasts 0.7 s and the tone
// 0.65 s with a decay of 5; at 0.2 they last 0.38 s and 0.33 s with a decay of 8.2. The table uses
// 0.2 to 1; from 2 upwards the noise would no longer decay.
Pcm Thud(float pitch, float weight, std::uint32_t seed) {
    Mix mix(0.3f + 0.4f * weight, false);
    AddTone(mix, {.length = 0.25f + 0.4f * weight,
                  .from = pitch * 2.5f,
                  .to = pitch,
                  .level = 1.0f,
                  .decay = 9.0f - 4.0f * weight});
    AddHiss(mix, {.length = 0.12f + 0.3f * weight,
                  .level = 0.6f + 0.3f * weight,
                  .decay = 20.0f - 10.0f * weight,
                  .lowFrom = 2500.0f,
                  .lowTo = 400.0f,
                  .seed = seed});
    return mix.Finish(0.8f);
}

// Repeats a short knock every 0.09 s. The mix grows by 0.12 s per hit, so the last knock always
// fits: five hits get 0.75 s, and the fifth ends at 0.44 s.
Pcm Clack(float pitch, int hits, std::uint32_t seed) {
    Mix mix(0.12f * static_cast<float>(hits) + 0.15f, false);
    for (int h = 0; h < hits; ++h) {
        const float at = 0.09f * static_cast<float>(h);
        // Varies the pitch in a fixed pattern: the factors run 1, 1.26, 1.13 and then repeat, so
        // 650 Hz gives 650, 819 and 734.5.
        const float p = pitch * (1.0f + 0.13f * static_cast<float>((h * 5) % 3));
        AddTone(mix,
                {.start = at, .length = 0.08f, .from = p, .to = p * 0.9f, .level = 0.8f, .decay = 45.0f});
        AddHiss(mix, {.start = at,
                      .length = 0.03f,
                      .level = 0.4f,
                      .decay = 80.0f,
                      .lowFrom = 5000.0f,
                      .lowTo = 3000.0f,
                      .highPass = 1200.0f,
                      .seed = seed + static_cast<std::uint32_t>(h)});
    }
    return mix.Finish(0.7f);
}

// The plucked string carries the start, and noise with a rising cutoff joins 0.02 s later.
Pcm Twang() {
    Mix mix(0.45f, false);
    AddPluck(mix, 0.0f, 196.0f, 0.4f, 0.7f, 11);
    AddHiss(mix, {.start = 0.02f,
                  .length = 0.22f,
                  .level = 0.35f,
                  .decay = 9.0f,
                  .lowFrom = 2000.0f,
                  .lowTo = 7000.0f,
                  .highPass = 900.0f,
                  .attack = 0.03f,
                  .seed = 12});
    return mix.Finish(0.7f);
}

// Mostly noise that dulls quickly, with a faint tone rising an octave beneath it.
Pcm Puff() {
    Mix mix(0.25f, false);
    AddHiss(mix, {.length = 0.12f,
                  .level = 1.0f,
                  .decay = 25.0f,
                  .lowFrom = 3000.0f,
                  .lowTo = 1200.0f,
                  .highPass = 300.0f,
                  .seed = 21});
    AddTone(mix,
            {.start = 0.01f, .length = 0.15f, .from = 900.0f, .to = 1800.0f, .level = 0.15f, .decay = 20.0f});
    return mix.Finish(0.6f);
}

// Four notes of a C major chord enter 0.07 s apart and ring over each other under a thin, high
// hiss. Every note drifts up by 2% as it fades.
Pcm Spell() {
    Mix mix(0.9f, false);
    const std::array<int, 4> notes{72, 76, 79, 84};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const float hz = MidiHz(notes[i]);
        AddTone(mix, {.start = 0.07f * static_cast<float>(i),
                      .length = 0.7f,
                      .from = hz,
                      .to = hz * 1.02f,
                      .level = 0.4f,
                      .decay = 4.0f,
                      .attack = 0.02f,
                      .vibrato = 0.01f});
    }
    AddHiss(mix, {.length = 0.8f,
                  .level = 0.25f,
                  .decay = 3.0f,
                  .lowFrom = 9000.0f,
                  .lowTo = 9000.0f,
                  .highPass = 4000.0f,
                  .attack = 0.1f,
                  .seed = 31});
    return mix.Finish(0.65f);
}

// Decay rates are divided by the length, so long and short versions fade to the same share: the
// tone ends at e^-4, about 2%, and the noise at e^-3.5, about 3%. `length` must be above zero.
Pcm Boom(float length, float pitch, std::uint32_t seed) {
    Mix mix(length, false);
    AddTone(
        mix,
        {.length = length, .from = pitch * 2.0f, .to = pitch * 0.6f, .level = 1.0f, .decay = 4.0f / length});
    AddHiss(mix, {.length = length,
                  .level = 1.0f,
                  .decay = 3.5f / length,
                  .lowFrom = 4000.0f,
                  .lowTo = 300.0f,
                  .seed = seed});
    return mix.Finish(0.85f);
}

// A filtered saw with vibrato over noise. `screech` moves the filters of both layers up and leaves
// the timing alone. The tone still has about 37% of its level at the end, so the closing fade in
// AddTone is what brings it to silence.
Pcm Roar(float pitch, float length, bool screech, std::uint32_t seed) {
    Mix mix(length, false);
    AddTone(mix, {.length = length,
                  .from = pitch * 1.2f,
                  .to = pitch * 0.75f,
                  .level = 0.6f,
                  .wave = Wave::Saw,
                  .decay = 1.0f / length,
                  .attack = 0.06f,
                  .vibrato = 0.04f,
                  .lowPass = screech ? 5000.0f : 900.0f});
    AddHiss(mix, {.length = length,
                  .level = 0.5f,
                  .decay = 1.5f / length,
                  .lowFrom = screech ? 7000.0f : 1200.0f,
                  .lowTo = screech ? 3000.0f : 500.0f,
                  .highPass = screech ? 1500.0f : 80.0f,
                  .attack = 0.05f,
                  .seed = seed});
    return mix.Finish(0.75f);
}

/// A voice-like groan: a buzzing tone through a low-pass, gliding down.
Pcm Groan(float from, float to, float length, float tremolo) {
    Mix mix(length, false);
    AddTone(mix, {.length = length,
                  .from = from,
                  .to = to,
                  .level = 0.8f,
                  .wave = Wave::Saw,
                  .decay = 1.5f / length,
                  .attack = 0.03f,
                  .vibrato = tremolo,
                  .lowPass = 700.0f});
    AddTone(mix, {.length = length,
                  .from = from * 2.0f,
                  .to = to * 2.0f,
                  .level = 0.2f,
                  .wave = Wave::Triangle,
                  .decay = 2.0f / length,
                  .attack = 0.03f});
    return mix.Finish(0.7f);
}

// Plays the notes `gap` seconds apart, each with a softer, shorter sine an octave above. The mix
// has one gap to spare: two notes with gap 0.07 and length 0.35 get 0.49 s, and the last ends at
// 0.42 s. Decay scales with `length`, so notes of any length fade to under 1%.
Pcm Chime(std::initializer_list<int> notes, float gap, float length, Wave wave, float peak) {
    Mix mix(gap * static_cast<float>(notes.size()) + length, false);
    int i = 0;
    for (const int note : notes) {
        const float hz = MidiHz(note);
        AddTone(mix, {.start = gap * static_cast<float>(i),
                      .length = length,
                      .from = hz,
                      .to = hz,
                      .level = 0.6f,
                      .wave = wave,
                      .decay = 5.0f / length});
        AddTone(mix, {.start = gap * static_cast<float>(i),
                      .length = length * 0.6f,
                      .from = hz * 2.0f,
                      .to = hz * 2.0f,
                      .level = 0.2f,
                      .decay = 9.0f / length});
        ++i;
    }
    return mix.Finish(peak);
}

// Besides its own table entry, this is what SynthesizeEffect returns for an unknown name. Its
// attacks are below the defaults because the layers last just 50 and 10 ms.
Pcm Click() {
    Mix mix(0.06f, false);
    AddTone(
        mix,
        {.length = 0.05f, .from = 1800.0f, .to = 1200.0f, .level = 0.7f, .decay = 70.0f, .attack = 0.001f});
    AddHiss(mix, {.length = 0.01f,
                  .level = 0.4f,
                  .decay = 200.0f,
                  .lowFrom = 8000.0f,
                  .lowTo = 8000.0f,
                  .highPass = 2000.0f,
                  .attack = 0.0005f,
                  .seed = 41});
    return mix.Finish(0.55f);
}

// The noise takes 0.12 s of its 0.28 s to swell while the cutoff climbs, so it comes on gradually
// rather than striking.
Pcm Whoosh(std::uint32_t seed) {
    Mix mix(0.3f, false);
    AddHiss(mix, {.length = 0.28f,
                  .level = 1.0f,
                  .decay = 3.0f,
                  .lowFrom = 800.0f,
                  .lowTo = 5000.0f,
                  .highPass = 400.0f,
                  .attack = 0.12f,
                  .seed = seed});
    return mix.Finish(0.55f);
}

// Each note sounds 0.25 s longer than its slot and so overlaps the next one. The extra 0.3 s of
// the mix covers that tail after the last note.
Pcm Horn(std::initializer_list<int> notes, float noteLength) {
    Mix mix(noteLength * static_cast<float>(notes.size()) + 0.3f, false);
    int i = 0;
    for (const int note : notes) {
        const float hz = MidiHz(note);
        const float at = noteLength * static_cast<float>(i);
        AddTone(mix, {.start = at,
                      .length = noteLength + 0.25f,
                      .from = hz * 0.97f,
                      .to = hz,
                      .level = 0.7f,
                      .wave = Wave::Saw,
                      .decay = 1.2f,
                      .attack = 0.05f,
                      .vibrato = 0.006f,
                      .lowPass = 1400.0f});
        AddTone(mix, {.start = at,
                      .length = noteLength + 0.25f,
                      .from = hz * 0.5f,
                      .to = hz * 0.5f,
                      .level = 0.3f,
                      .wave = Wave::Square,
                      .decay = 1.5f,
                      .attack = 0.06f,
                      .lowPass = 700.0f});
        ++i;
    }
    return mix.Finish(0.7f);
}

// Two tones glide together, the second at 1.5 times the pitch, which keeps it a fifth above. From
// 300 to 1200 Hz in 0.6 s, the first passes 600 Hz halfway.
Pcm Rise(float from, float to, float length) {
    Mix mix(length, false);
    AddTone(mix, {.length = length,
                  .from = from,
                  .to = to,
                  .level = 0.6f,
                  .wave = Wave::Square,
                  .decay = 1.0f,
                  .attack = 0.02f,
                  .lowPass = 2500.0f});
    AddTone(mix, {.length = length,
                  .from = from * 1.5f,
                  .to = to * 1.5f,
                  .level = 0.3f,
                  .decay = 1.5f,
                  .attack = 0.02f});
    return mix.Finish(0.6f);
}

Pcm Fanfare() {
    Mix mix(1.9f, false);
    // Pairs of MIDI note and start in seconds. The repeated 72 at the end is the held note, and
    // the chord and hiss further down start with it at 0.9 s, so these times must move together.
    const std::array<std::pair<int, float>, 5> melody{
        {{60, 0.0f}, {64, 0.16f}, {67, 0.32f}, {72, 0.48f}, {72, 0.9f}}};
    for (std::size_t i = 0; i < melody.size(); ++i) {
        const float hz = MidiHz(melody[i].first);
        // The last note is held for 0.95 s and ends at 1.85 s, inside the 1.9 s mix. The others
        // last 0.3 s and overlap, being 0.16 s apart.
        const float length = i + 1 == melody.size() ? 0.95f : 0.3f;
        AddTone(mix, {.start = melody[i].second,
                      .length = length,
                      .from = hz,
                      .to = hz,
                      .level = 0.6f,
                      .wave = Wave::Saw,
                      .decay = 1.5f,
                      .attack = 0.02f,
                      .vibrato = i + 1 == melody.size() ? 0.008f : 0.0f,
                      .lowPass = 2200.0f});
    }
    for (const int note : {48, 55, 64}) {
        AddTone(mix, {.start = 0.9f,
                      .length = 0.95f,
                      .from = MidiHz(note),
                      .to = MidiHz(note),
                      .level = 0.3f,
                      .wave = Wave::Triangle,
                      .decay = 1.5f,
                      .attack = 0.03f});
    }
    AddHiss(mix, {.start = 0.9f,
                  .length = 0.6f,
                  .level = 0.2f,
                  .decay = 5.0f,
                  .lowFrom = 9000.0f,
                  .lowTo = 9000.0f,
                  .highPass = 5000.0f,
                  .seed = 51});
    return mix.Finish(0.7f);
}

/// A star landing on the result: a short rush down onto a bell at `note`.
Pcm StarLand(int note) {
    Mix mix(0.75f, false);
    AddHiss(mix, {.length = 0.12f,
                  .level = 0.35f,
                  .decay = 8.0f,
                  .lowFrom = 7000.0f,
                  .lowTo = 2500.0f,
                  .highPass = 1500.0f,
                  .attack = 0.08f,
                  .seed = 81u + static_cast<std::uint32_t>(note)});
    const float hz = MidiHz(note);
    // A bell: the strike note with its inharmonic partials, the high ones dying first.
    const std::array<std::pair<float, float>, 3> partials{{{1.0f, 0.6f}, {2.76f, 0.22f}, {5.4f, 0.1f}}};
    for (const auto& [ratio, level] : partials) {
        AddTone(mix, {.start = 0.1f,
                      .length = 0.62f,
                      .from = hz * ratio,
                      .to = hz * ratio,
                      .level = level,
                      .decay = 5.0f * ratio,
                      .attack = 0.002f});
    }
    return mix.Finish(0.6f);
}

/// The winners cheering: a crowd of voices shouting up and down, a roar under them and scattered claps.
Pcm Cheer() {
    constexpr float LENGTH = 2.0f;
    constexpr int VOICES = 14;
    constexpr int CLAPS = 18;
    Mix mix(LENGTH, false);
    // One generator supplies all the random choices here, in order, so adding, removing or moving
    // a `between` call changes every later voice and clap.
    Noise pick(91);
    const auto between = [&pick](float low, float high) {
        // Maps noise from -1..1 to low..high: a draw of 0 between 150 and 320 gives 235.
        return low + (high - low) * 0.5f * (pick.Next() + 1.0f);
    };
    for (int i = 0; i < VOICES; ++i) {
        // Even the latest and longest shout ends by 0.35 + 1.3 = 1.65 s, within the 2 s mix.
        const float start = between(0.0f, 0.35f);
        const float length = between(0.7f, 1.3f);
        const float hz = between(150.0f, 320.0f);
        // Each shout rises as it swells and falls away at its end.
        AddTone(mix, {.start = start,
                      .length = length * 0.45f,
                      .from = hz,
                      .to = hz * between(1.2f, 1.45f),
                      .level = 0.5f,
                      .wave = Wave::Saw,
                      .decay = 0.5f,
                      .attack = 0.08f,
                      .vibrato = 0.02f,
                      .lowPass = between(1100.0f, 1700.0f)});
        // The falling part starts where the rising part stops. Both are silent at the join,
        // through the closing fade of one and the attack of the other, so the change of pitch and
        // phase doesn't click.
        AddTone(mix, {.start = start + length * 0.45f,
                      .length = length * 0.55f,
                      .from = hz * 1.3f,
                      .to = hz * 0.9f,
                      .level = 0.45f,
                      .wave = Wave::Saw,
                      .decay = 2.5f,
                      .attack = 0.01f,
                      .vibrato = 0.025f,
                      .lowPass = between(900.0f, 1400.0f)});
    }
    AddHiss(mix, {.length = 1.8f,
                  .level = 0.5f,
                  .decay = 1.2f,
                  .lowFrom = 2800.0f,
                  .lowTo = 1800.0f,
                  .highPass = 350.0f,
                  .attack = 0.15f,
                  .seed = 92});
    for (int i = 0; i < CLAPS; ++i) {
        // Clap times are drawn independently, so claps may fall together; the latest ends at 1.73
        // s.
        AddHiss(mix, {.start = between(0.3f, 1.7f),
                      .length = 0.03f,
                      .level = between(0.5f, 0.9f),
                      .decay = 120.0f,
                      .lowFrom = 6000.0f,
                      .lowTo = 4000.0f,
                      .highPass = 900.0f,
                      .attack = 0.001f,
                      .seed = 100u + static_cast<std::uint32_t>(i)});
    }
    return mix.Finish(0.6f);
}

// Four falling notes, the last one longer and sagging by 3%. A low tone two octaves below that
// note enters with it at 1.05 s, and both end at 1.95 s, before the mix does.
Pcm Lament() {
    Mix mix(2.0f, false);
    const std::array<std::pair<int, float>, 4> melody{{{67, 0.0f}, {65, 0.35f}, {63, 0.7f}, {60, 1.05f}}};
    for (std::size_t i = 0; i < melody.size(); ++i) {
        const float hz = MidiHz(melody[i].first);
        const float length = i + 1 == melody.size() ? 0.9f : 0.4f;
        AddTone(mix, {.start = melody[i].second,
                      .length = length,
                      .from = hz,
                      .to = i + 1 == melody.size() ? hz * 0.97f : hz,
                      .level = 0.6f,
                      .wave = Wave::Triangle,
                      .decay = 1.8f,
                      .attack = 0.03f,
                      .vibrato = 0.01f});
    }
    AddTone(mix, {.start = 1.05f,
                  .length = 0.9f,
                  .from = MidiHz(36),
                  .to = MidiHz(36),
                  .level = 0.5f,
                  .wave = Wave::Sine,
                  .decay = 2.0f,
                  .attack = 0.03f});
    return mix.Finish(0.65f);
}

// A falling low tone under six noise bursts. The bursts start 0.1 s apart and last 0.15 s, so they
// overlap, and their own seeds keep them from repeating.
Pcm Crumble() {
    Mix mix(1.0f, false);
    AddTone(mix, {.length = 0.9f, .from = 90.0f, .to = 40.0f, .level = 0.8f, .decay = 3.0f});
    for (int i = 0; i < 6; ++i) {
        AddHiss(mix, {.start = 0.1f * static_cast<float>(i) + 0.05f,
                      .length = 0.15f,
                      .level = 0.6f,
                      .decay = 20.0f,
                      .lowFrom = 1800.0f,
                      .lowTo = 600.0f,
                      .seed = 61u + static_cast<std::uint32_t>(i)});
    }
    return mix.Finish(0.75f);
}

// A nearly steady square tone fades while a wavering saw enters at 0.2 s and slides down, with
// noise that dulls across both.
Pcm Wreck() {
    Mix mix(0.9f, false);
    AddTone(mix, {.length = 0.5f,
                  .from = 320.0f,
                  .to = 300.0f,
                  .level = 0.5f,
                  .wave = Wave::Square,
                  .decay = 8.0f,
                  .lowPass = 2000.0f});
    AddTone(mix, {.start = 0.2f,
                  .length = 0.6f,
                  .from = 180.0f,
                  .to = 110.0f,
                  .level = 0.4f,
                  .wave = Wave::Saw,
                  .decay = 3.0f,
                  .vibrato = 0.03f,
                  .lowPass = 900.0f});
    AddHiss(mix,
            {.length = 0.7f, .level = 0.6f, .decay = 5.0f, .lowFrom = 3000.0f, .lowTo = 500.0f, .seed = 71});
    return mix.Finish(0.75f);
}

// Pairs a name with the function that renders it. The name is a view, so it must point at text
// that outlives the table, as the string literals below do.
struct Recipe {
    std::string_view name;
    std::function<Pcm()> make;
};

// Built on the first call and kept for the rest of the program, so references to it stay valid.
// Nothing is rendered here: `make` runs on each request. To add an effect, add an entry; its name
// then appears in EffectNames and IsEffect, in table order.
const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> recipes{
        {"sword_hit", [] { return Clang(880.0f, 9.0f, 1); }},
        {"katana_slash", [] { return Slash(1250.0f, 2); }},
        {"spear_hit", [] { return Clang(740.0f, 12.0f, 3); }},
        {"lance_hit", [] { return Clang(620.0f, 10.0f, 4); }},
        {"axe_hit", [] { return Clang(520.0f, 14.0f, 5); }},
        {"hammer_hit", [] { return Thud(70.0f, 0.6f, 6); }},
        {"club_hit", [] { return Thud(95.0f, 0.3f, 7); }},
        {"bone_hit", [] { return Clack(900.0f, 2, 8); }},
        {"claw_hit", [] { return Slash(700.0f, 9); }},
        {"tusk_gore", [] { return Thud(110.0f, 0.4f, 10); }},
        {"golem_slam", [] { return Thud(45.0f, 1.0f, 11); }},
        {"behemoth_stomp", [] { return Thud(40.0f, 0.9f, 12); }},
        {"arrow_release", Twang},
        {"blowpipe_shot", Puff},
        {"spell_cast", Spell},
        {"explosion", [] { return Boom(1.2f, 55.0f, 13); }},
        {"cannon_blast", [] { return Boom(0.9f, 65.0f, 14); }},
        {"shell_fire", [] { return Boom(0.5f, 90.0f, 15); }},
        {"dragon_roar", [] { return Roar(140.0f, 1.0f, false, 16); }},
        {"wing_screech", [] { return Roar(900.0f, 0.6f, true, 17); }},
        {"swing", [] { return Whoosh(18); }},
        {"hit", [] { return Thud(130.0f, 0.2f, 19); }},
        {"die_human", [] { return Groan(210.0f, 130.0f, 0.55f, 0.0f); }},
        {"die_orc", [] { return Groan(120.0f, 65.0f, 0.7f, 0.05f); }},
        {"die_skeleton", [] { return Clack(650.0f, 5, 20); }},
        {"die_beast", [] { return Roar(90.0f, 0.8f, false, 21); }},
        {"die_dragon", [] { return Roar(110.0f, 1.5f, false, 22); }},
        {"die_golem", Crumble},
        {"die_machine", Wreck},
        {"coin",
         [] {
             return Chime({83, 88}, 0.07f, 0.35f, Wave::Sine, 0.6f);
         }},
        {"gem",
         [] {
             return Chime({84, 88, 91}, 0.06f, 0.4f, Wave::Sine, 0.6f);
         }},
        {"coin_spend",
         [] {
             return Chime({88, 81}, 0.08f, 0.3f, Wave::Triangle, 0.55f);
         }},
        {"gem_spend",
         [] {
             return Chime({91, 84}, 0.08f, 0.3f, Wave::Sine, 0.55f);
         }},
        {"click", Click},
        {"victory", Fanfare},
        {"victory_cheer", Cheer},
        {"star_1", [] { return StarLand(79); }},
        {"star_2", [] { return StarLand(83); }},
        {"star_3", [] { return StarLand(86); }},
        {"defeat", Lament},
        {"horn_atk",
         [] {
             return Horn({55, 62}, 0.32f);
         }},
        {"horn_def", [] { return Horn({50}, 0.7f); }},
        {"boost_atk_speed", [] { return Rise(300.0f, 1200.0f, 0.6f); }},
        {"boost_spawn", [] { return Rise(200.0f, 800.0f, 0.7f); }},
        {"troop_unlock",
         [] {
             return Chime({72, 76, 79, 84, 88}, 0.09f, 0.6f, Wave::Triangle, 0.65f);
         }},
    };
    return recipes;
}

// The list is filled once, from the table given on the first call, and returned unchanged
// afterwards. It therefore serves a single table, and both callers pass Recipes().
const std::vector<std::string_view>& NamesOf(const std::vector<Recipe>& recipes) {
    static const std::vector<std::string_view> names = [&recipes] {
        std::vector<std::string_view> out;
        for (const Recipe& r : recipes) out.push_back(r.name);
        return out;
    }();
    return names;
}

// ---- Music ----

struct Note {
    float beat;   ///< start, in beats from the loop's start
    float beats;  ///< length in beats
    int midi;
    float level;
};

// Adds one layer of a tune with a shared wave, decay and filter. Decay and attack are in real
// time, not beats, so a slower tempo lets notes fade further. A `lowPass` of 0 turns the filter
// off.
void Play(Mix& mix, float secondsPerBeat, const std::vector<Note>& notes, Wave wave, float decay,
          float lowPass, float attack = 0.01f) {
    for (const Note& n : notes) {
        const float hz = MidiHz(n.midi);
        AddTone(mix, {.start = n.beat * secondsPerBeat,
                      .length = n.beats * secondsPerBeat,
                      .from = hz,
                      .to = hz,
                      .level = n.level,
                      .wave = wave,
                      .decay = decay,
                      .attack = attack,
                      .lowPass = lowPass});
    }
}

// Low thumps, noise hits on the odd beats counted from 0, and a soft tick twice per beat.
// `driving` puts the thump on every beat instead of the even ones and makes all three louder.
void Drums(Mix& mix, float secondsPerBeat, int beats, bool driving) {
    for (int b = 0; b < beats; ++b) {
        const float at = static_cast<float>(b) * secondsPerBeat;
        if (driving || b % 2 == 0) {
            AddTone(mix, {.start = at,
                          .length = 0.22f,
                          .from = 130.0f,
                          .to = 45.0f,
                          .level = driving ? 0.9f : 0.45f,
                          .decay = 14.0f,
                          .attack = 0.002f});
        }
        if (b % 2 == 1) {
            AddHiss(mix, {.start = at,
                          .length = 0.18f,
                          .level = driving ? 0.5f : 0.18f,
                          .decay = 22.0f,
                          .lowFrom = 6000.0f,
                          .lowTo = 3000.0f,
                          .highPass = 900.0f,
                          .seed = 100u + static_cast<std::uint32_t>(b)});
        }
        for (int half = 0; half < 2; ++half) {
            // Ticks fall on the beat and halfway to the next. At 0.625 s per beat, beat 1 ticks at
            // 0.625 and 0.9375 s.
            AddHiss(mix, {.start = at + static_cast<float>(half) * secondsPerBeat * 0.5f,
                          .length = 0.05f,
                          .level = driving ? 0.18f : 0.08f,
                          .decay = 60.0f,
                          .lowFrom = 12000.0f,
                          .lowTo = 12000.0f,
                          .highPass = 6000.0f,
                          .seed = 300u + static_cast<std::uint32_t>(b * 2 + half)});
        }
    }
}

// Eight bars of four beats at 0.625 s per beat, 20 s in all. The notes end by beat 32 with their
// closing fades done, so the end meets the start without a click.
Pcm MenuLoop() {
    constexpr float BPM = 96.0f;
    constexpr int BEATS = 32;
    const float spb = 60.0f / BPM;
    Mix mix(spb * BEATS, true);
    // C major, A minor, F major and G major, one per bar and played twice. The root must come
    // first in each, because the bass is derived from entry 0.
    const std::array<std::array<int, 3>, 4> chords{{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};
    std::vector<Note> pad;
    std::vector<Note> bass;
    for (int bar = 0; bar < BEATS / 4; ++bar) {
        const auto& chord = chords[static_cast<std::size_t>(bar % 4)];
        for (const int n : chord) pad.push_back({static_cast<float>(bar * 4), 4.0f, n, 0.16f});
        // The bass plays the root an octave down, then the fifth above that on the third beat: 48
        // and 55 for the C chord.
        bass.push_back({static_cast<float>(bar * 4), 1.8f, chord[0] - 12, 0.35f});
        bass.push_back({static_cast<float>(bar * 4 + 2), 1.8f, chord[0] - 12 + 7, 0.25f});
    }
    Play(mix, spb, pad, Wave::Triangle, 0.5f, 1800.0f, 0.15f);
    Play(mix, spb, bass, Wave::Sine, 1.2f, 0.0f);
    const std::vector<Note> melody{
        {0, 1, 72, 0.3f},  {1, 1, 76, 0.3f},     {2, 2, 79, 0.3f},        {4, 1, 81, 0.3f},
        {5, 1, 79, 0.3f},  {6, 2, 76, 0.3f},     {8, 1, 77, 0.3f},        {9, 1, 76, 0.3f},
        {10, 2, 74, 0.3f}, {12, 1, 72, 0.3f},    {13, 1, 74, 0.3f},       {14, 2, 71, 0.3f},
        {16, 1, 72, 0.3f}, {17, 1, 76, 0.3f},    {18, 2, 79, 0.3f},       {20, 1, 84, 0.3f},
        {21, 1, 81, 0.3f}, {22, 2, 79, 0.3f},    {24, 1, 77, 0.3f},       {25, 1, 79, 0.3f},
        {26, 2, 81, 0.3f}, {28, 1.5f, 79, 0.3f}, {29.5f, 0.5f, 74, 0.3f}, {30, 2, 72, 0.3f}};
    Play(mix, spb, melody, Wave::Sine, 1.5f, 0.0f, 0.02f);
    Drums(mix, spb, BEATS, false);
    return mix.Finish(0.55f);
}

// The same eight-bar layout as MenuLoop at 132 beats per minute, about 14.5 s. The lead is written
// against these chords, so a change to the roots must be matched there.
Pcm BattleLoop() {
    constexpr float BPM = 132.0f;
    constexpr int BEATS = 32;
    const float spb = 60.0f / BPM;
    Mix mix(spb * BEATS, true);
    const std::array<int, 4> roots{57, 53, 55, 52};  // A minor, F, G, E
    std::vector<Note> bass;
    std::vector<Note> chords;
    for (int bar = 0; bar < BEATS / 4; ++bar) {
        // Two octaves below the chord: 57 becomes 33, which is 55 Hz.
        const int root = roots[static_cast<std::size_t>(bar % 4)] - 24;
        for (int eighth = 0; eighth < 8; ++eighth) {
            // Eight short notes per bar, the seventh an octave higher. At 0.45 of a beat, each
            // stops just before the next half beat.
            bass.push_back({static_cast<float>(bar * 4) + 0.5f * static_cast<float>(eighth), 0.45f,
                            root + (eighth == 6 ? 12 : 0), 0.35f});
        }
        // The first chord of every four is minor, with a third of 3 steps, and the rest are major,
        // with 4: 57 gives 57, 60, 64 and 52 gives 52, 56, 59.
        const int third = bar % 4 == 3 ? 4 : (bar % 4 == 0 ? 3 : 4);
        for (const int n :
             {roots[static_cast<std::size_t>(bar % 4)], roots[static_cast<std::size_t>(bar % 4)] + third,
              roots[static_cast<std::size_t>(bar % 4)] + 7}) {
            // Each chord sounds twice per bar, on its first beat and again, a little softer, two
            // and a half beats in.
            chords.push_back({static_cast<float>(bar * 4), 1.0f, n, 0.12f});
            chords.push_back({static_cast<float>(bar * 4 + 2) + 0.5f, 1.0f, n, 0.1f});
        }
    }
    Play(mix, spb, bass, Wave::Saw, 4.0f, 500.0f, 0.005f);
    Play(mix, spb, chords, Wave::Square, 3.0f, 1600.0f, 0.01f);
    const std::vector<Note> lead{
        {0, 1.5f, 69, 0.25f},    {1.5f, 0.5f, 72, 0.25f}, {2, 2, 76, 0.25f},        {4, 1.5f, 77, 0.25f},
        {5.5f, 0.5f, 76, 0.25f}, {6, 2, 72, 0.25f},       {8, 1.5f, 74, 0.25f},     {9.5f, 0.5f, 76, 0.25f},
        {10, 2, 79, 0.25f},      {12, 3, 76, 0.25f},      {16, 1.5f, 69, 0.25f},    {17.5f, 0.5f, 72, 0.25f},
        {18, 2, 76, 0.25f},      {20, 1.5f, 81, 0.25f},   {21.5f, 0.5f, 79, 0.25f}, {22, 2, 77, 0.25f},
        {24, 1, 76, 0.25f},      {25, 1, 74, 0.25f},      {26, 2, 71, 0.25f},       {28, 4, 69, 0.25f}};
    Play(mix, spb, lead, Wave::Saw, 1.2f, 2400.0f, 0.02f);
    Drums(mix, spb, BEATS, true);
    return mix.Finish(0.6f);
}

// MusicNames and IsMusic read this list, while SynthesizeMusic compares names itself, so a new
// loop has to be added in both places.
const std::array<std::string_view, 2> MUSIC{MENU_MUSIC, BATTLE_MUSIC};

// Writes the lowest byte first whatever the machine's own byte order: 0x1234 in 2 bytes becomes 34
// 12. `bytes` must not exceed 4, the width of the value.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
}

}  // namespace

// The view points at a list that lives as long as the program, so callers may keep it.
std::span<const std::string_view> EffectNames() {
    return NamesOf(Recipes());
}

std::span<const std::string_view> MusicNames() {
    return MUSIC;
}

bool IsEffect(std::string_view name) {
    const auto& names = NamesOf(Recipes());
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool IsMusic(std::string_view name) {
    return std::find(MUSIC.begin(), MUSIC.end(), name) != MUSIC.end();
}

// Renders anew on each call, with no cache here. An unknown name gives a click rather than silence
// or an error, so use IsEffect first where the difference matters.
Pcm SynthesizeEffect(std::string_view name) {
    for (const Recipe& r : Recipes()) {
        if (r.name == name) return r.make();
    }
    return Click();
}

// Unlike effects, an unknown name gives an empty result. A known one renders the whole loop on
// each call, which means many thousands of samples per layer.
Pcm SynthesizeMusic(std::string_view name) {
    if (name == MENU_MUSIC) return MenuLoop();
    if (name == BATTLE_MUSIC) return BattleLoop();
    return {};
}

std::vector<std::uint8_t> ToWav(const Pcm& pcm) {
    // Sizes in a WAV header are 32-bit, so the sample data must stay under 4 GiB.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * sizeof(std::int16_t));
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    const auto tag = [&out](std::string_view four) {
        for (const char c : four) out.push_back(static_cast<std::uint8_t>(c));
    };
    tag("RIFF");
    // This size leaves out the 8 bytes of the tag and the size itself: 44 header bytes minus 8 is
    // 36. For 100 samples the data is 200 bytes, this field is 236 and the whole result is 244.
    PutLe(out, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    // Size of the format block: the six fields that follow add up to 16 bytes.
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, 1, 2);  // mono
    PutLe(out, SAMPLE_RATE, 4);
    // Bytes per second, then bytes per sample frame, then bits per sample. The three must agree
    // with one channel of 16 bits, so they change together if the format does.
    PutLe(out, SAMPLE_RATE * 2, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    tag("data");
    PutLe(out, dataBytes, 4);
    // Going through the unsigned type keeps the bit pattern of negative samples: -2 is written as
    // FE FF.
    for (const std::int16_t s : pcm.samples) PutLe(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

}  // namespace platform::audio
