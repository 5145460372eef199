// Texts: measuring, wrapping, aligning and best fit.
#include "platform/ui/Text.h"

#include <algorithm>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace platform::ui {
namespace {

constexpr float AVERAGE_EM = 0.55f;    ///< DejaVu Sans: mean advance of a character, in em
constexpr float BOLD_WIDENING = 1.1f;  ///< DejaVu Sans Bold runs about a tenth wider
constexpr float LINE_EM = 1.17f;       ///< DejaVu Sans: ascent plus descent, in em
/// Slack for rounding when a line is exactly as wide as its box.
constexpr float FIT_EPSILON = 0.01f;

// State shared by the whole program. A null `installed` means `fallback` is in use, and
// `generation` lets cached layouts notice a change of measurer.
struct MeasurerSlot {
    std::shared_ptr<const TextMeasurer> installed;
    TextMeasurer fallback;
    unsigned generation = 0;
};

// A function-local static is built on first use, so text can be measured even while other globals
// are still being constructed.
MeasurerSlot& Slot() {
    static MeasurerSlot slot;
    return slot;
}

// UTF-8 bytes after the first of a character look like 10xxxxxx; the mask keeps just those top two
// bits.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

/// Byte length of the longest prefix of `word` that fits `width`; at least one code point, so that a
/// line always moves on.
std::size_t FittingPrefix(std::string_view word, float width, float fontSize, bool bold,
                          const TextMeasurer& measurer) {
    std::size_t best = 0;
    for (std::size_t end = 1; end <= word.size(); ++end) {
        // A cut is allowed only where the next byte starts a code point, or at the end of the
        // word, so no character is split.
        if (end < word.size() && IsContinuationByte(word[end])) continue;
        // The first code point is accepted without measuring; otherwise a box narrower than one
        // character would give 0 and the caller's cutting loop would not end.
        if (best > 0 && measurer.Width(word.substr(0, end), fontSize, bold) > width + FIT_EPSILON) break;
        best = end;
    }
    return best;
}

/// Greedy wrapping of one paragraph at spaces; words wider than the box are cut between characters.
void WrapParagraph(std::string_view paragraph, float width, float fontSize, bool bold,
                   const TextMeasurer& measurer, std::vector<std::string>& out) {
    std::string current;
    std::size_t pos = 0;
    // `<=` lets an empty paragraph through once, and handles the empty word after a trailing
    // space. After the last word `pos` is size + 1, which ends the loop.
    while (pos <= paragraph.size()) {
        std::size_t space = paragraph.find(' ', pos);
        if (space == std::string_view::npos) space = paragraph.size();
        std::string_view word = paragraph.substr(pos, space - pos);
        pos = space + 1;
        // While the line is empty no space is put in front, so leading spaces vanish; doubled
        // spaces inside a fitting line survive.
        std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
        if (measurer.Width(candidate, fontSize, bold) <= width + FIT_EPSILON) {
            current = std::move(candidate);
            continue;
        }
        if (!current.empty()) out.push_back(std::move(current));
        // A moved-from string has unspecified contents, so it is emptied before the next line
        // starts.
        current.clear();
        // With the default measurer at size 40, a regular character is 22 units wide. In a box of
        // 100, four fit (88) and five do not (110), so ten characters become pieces of 4, 4 and 2.
        // The last piece stays in `current`, where the next word may join it.
        while (!word.empty() && measurer.Width(word, fontSize, bold) > width + FIT_EPSILON) {
            const std::size_t cut = FittingPrefix(word, width, fontSize, bold, measurer);
            out.emplace_back(word.substr(0, cut));
            word.remove_prefix(cut);
        }
        current = std::string(word);
    }
    // Pushed even when empty, so a blank paragraph keeps its line.
    out.push_back(std::move(current));
}

}  // namespace

float TextMeasurer::Width(std::string_view utf8, float fontSize, bool bold) const {
    const float em = AVERAGE_EM * (bold ? BOLD_WIDENING : 1.0f);
    // Ten regular characters at size 40 give 10 × 0.55 × 40 = 220 units; bold gives 242.
    return static_cast<float>(CodePointCount(utf8)) * em * fontSize;
}

float TextMeasurer::LineHeight(float fontSize, bool bold) const {
    (void)bold;
    return LINE_EM * fontSize;
}

// The reference is good only until the next Install, which may release the measurer behind it.
const TextMeasurer& TextMeasurer::Current() {
    const MeasurerSlot& slot = Slot();
    return slot.installed ? *slot.installed : slot.fallback;
}

void TextMeasurer::Install(std::shared_ptr<const TextMeasurer> measurer) {
    MeasurerSlot& slot = Slot();
    slot.installed = std::move(measurer);
    // Counts up even when the default is restored, because layouts made with the previous measurer
    // are stale then too.
    ++slot.generation;
}

unsigned TextMeasurer::Generation() {
    return Slot().generation;
}

std::size_t CodePointCount(std::string_view utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return !IsContinuationByte(c); }));
}

// Splits at newlines, wraps each paragraph, then measures and places the lines. It leaves the
// cache alone, so Layout can try several sizes with it.
TextLayout Text::LayoutAt(int fontSize, Vector2 box, bool wrap) const {
    const TextMeasurer& measurer = TextMeasurer::Current();
    const float size = static_cast<float>(fontSize);
    std::vector<std::string> lines;
    std::string_view rest = mText;
    while (true) {
        const std::size_t newline = rest.find('\n');
        // Without a newline the count is npos and the rest of the text is taken. Empty text gives
        // one empty line, and a trailing newline adds one.
        const std::string_view paragraph = rest.substr(0, newline);
        // A box without width turns wrapping off instead of cutting the text into single
        // characters.
        if (wrap && box.x > 0.0f) {
            WrapParagraph(paragraph, box.x, size, mBold, measurer, lines);
        } else {
            lines.emplace_back(paragraph);
        }
        if (newline == std::string_view::npos) break;
        rest.remove_prefix(newline + 1);
    }

    TextLayout layout;
    layout.fontSize = fontSize;
    layout.lineHeight = measurer.LineHeight(size, mBold) * mLineSpacing;
    for (std::string& line : lines) {
        const float width = measurer.Width(line, size, mBold);
        layout.size.x = std::max(layout.size.x, width);
        layout.lines.push_back({std::move(line), {}, width});
    }
    layout.size.y = layout.lineHeight * static_cast<float>(layout.lines.size());
    const Vector2 factors = AnchorFactors(mAlignment);
    // The y factor counts upward while offsets run downward, hence the 1 − factor: a factor of 1
    // puts the block at the top. A block taller than its box can get a negative top.
    const float top = (box.y - layout.size.y) * (1.0f - factors.y);
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        TextLine& line = layout.lines[i];
        // Each line is aligned by its own width: 120 units in a box of 200 with factor 0.5 starts
        // at 40.
        line.offset = {(box.x - line.width) * factors.x, top + layout.lineHeight * static_cast<float>(i)};
    }
    layout.overflows = layout.size.x > box.x + FIT_EPSILON || layout.size.y > box.y + FIT_EPSILON;
    return layout;
}

// The result lives in the cache, so a later call with another box or changed fields overwrites
// what the reference shows.
const TextLayout& Text::Layout(Vector2 box) const {
    Cache& c = mCache;
    // The fields are public and assigned directly, so changes are found by comparing. A new field
    // that affects layout must be added both here and to the copies below.
    const bool same = c.valid && c.generation == TextMeasurer::Generation() && c.box == box &&
                      c.text == mText && c.fontSize == mFontSize && c.minSize == mMinSize &&
                      c.maxSize == mMaxSize && c.bold == mBold && c.wrap == mWrap && c.bestFit == mBestFit &&
                      c.alignment == mAlignment && c.lineSpacing == mLineSpacing;
    if (same) return c.layout;

    if (mBestFit) {
        // Swapped limits give the same range, and sizes below 1 are raised to 1.
        const int largest = std::max(1, std::max(mMinSize, mMaxSize));
        const int smallest = std::max(1, std::min(mMinSize, mMaxSize));
        // The smallest size is the fallback, kept even if it overflows. The loop then tries from
        // the largest down and stops at the first fit; limits of 10 and 40 cost up to 31 layouts.
        c.layout = LayoutAt(smallest, box, mWrap);
        for (int size = largest; size > smallest; --size) {
            TextLayout attempt = LayoutAt(size, box, mWrap);
            if (!attempt.overflows) {
                c.layout = std::move(attempt);
                break;
            }
        }
    } else {
        c.layout = LayoutAt(std::max(1, mFontSize), box, mWrap);
    }
    c.valid = true;
    c.generation = TextMeasurer::Generation();
    c.box = box;
    c.text = mText;
    c.fontSize = mFontSize;
    c.minSize = mMinSize;
    c.maxSize = mMaxSize;
    c.bold = mBold;
    c.wrap = mWrap;
    c.bestFit = mBestFit;
    c.alignment = mAlignment;
    c.lineSpacing = mLineSpacing;
    return c.layout;
}

const TextLayout& Text::Layout() const {
    return Layout(FrameOf(GetGameObject(), Screen::Size()).size);
}

Vector2 Text::PreferredSize() const {
    // Skips best fit and the cache, so each call lays the text out again. With an empty box only
    // the size is meaningful, not the offsets or the overflow flag.
    return LayoutAt(std::max(1, mFontSize), {}, false).size;
}

void SetText(Text* text, const std::string& value) {
    // No layout happens here; the next Layout call sees that the string differs from its cached
    // copy.
    if (text) text->mText = value;
}

void SetText(const Ref<Text>& text, const std::string& value) {
    SetText(text.Get(), value);
}

void SetText(GameObject* object, const std::string& value) {
    SetText(ComponentOn<Text>(object), value);
}

}  // namespace platform::ui
