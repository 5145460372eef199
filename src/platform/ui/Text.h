// Texts: a string with size, weight, colour, nine-way alignment, wrapping, an outline for text on the
// field and best fit, laid out into lines for the renderer by a replaceable font measurer.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Registry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

/// Widths of text in canvas units. The default is an approximation of DejaVu Sans (0.55 em a
/// character, bold a tenth wider, lines 1.17 em apart) so that headless layout works; the renderer
/// installs the real font.
class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    /// Width of a run of UTF-8 text set on one line.
    virtual float Width(std::string_view utf8, float fontSize, bool bold) const;
    /// Distance from one line's top to the next one's.
    virtual float LineHeight(float fontSize, bool bold) const;

    static const TextMeasurer& Current();
    /// Replaces the measurer; null restores the default.
    static void Install(std::shared_ptr<const TextMeasurer> measurer);
    /// Changes with every Install, so cached layouts know when to measure again.
    static unsigned Generation();
};

/// Number of code points of UTF-8 text.
std::size_t CodePointCount(std::string_view utf8);

struct TextLine {
    std::string text;
    Vector2 offset;  ///< canvas units from the box's top-left corner to the line's, y down (reading order)
    float width = 0.0f;
};

struct TextLayout {
    int fontSize = 0;         ///< the size used: best fit may have shrunk it
    float lineHeight = 0.0f;  ///< canvas units between line tops
    std::vector<TextLine> lines;
    Vector2 size;            ///< canvas units of the block of lines
    bool overflows = false;  ///< the block is wider or taller than the box even so
};

class Text : public Graphic {
  public:
    Text() { mColor = Color::FromHex(0x1E2430); }

    std::string mText;
    int mFontSize = 40;  ///< canvas units (titles 72, headings 52, body 40, small print 30)
    bool mBold = false;
    TextAnchor mAlignment = TextAnchor::UpperLeft;
    bool mWrap = true;          ///< break lines at spaces to fit the width; false breaks only at "\n"
    float mLineSpacing = 1.0f;  ///< multiplies the font's line height
    Color mOutlineColor{0.0f, 0.0f, 0.0f, 0.85f};
    float mOutlineWidth = 0.0f;  ///< canvas units; text on the field uses a dark outline of 3 or so
    bool mBestFit = false;       ///< shrink from mMaxSize toward mMinSize until the text fits its box
    int mMinSize = 10;
    int mMaxSize = 40;

    /// The lines for a box of that size (canvas units), cached until something changes.
    const TextLayout& Layout(Vector2 box) const;
    /// The lines inside the element's own rect.
    const TextLayout& Layout() const;
    /// The size the text takes unwrapped at mFontSize.
    Vector2 PreferredSize() const;

    static void Describe(FieldSet<Text>& f) {
        f.Field("mText", &Text::mText)
            .Field("mColor", Member<Text>(&Text::mColor))
            .Field("mRaycastTarget", Member<Text>(&Text::mRaycastTarget))
            .Field("mFontSize", &Text::mFontSize)
            .Field("mBold", &Text::mBold)
            .Field("mAlignment", &Text::mAlignment)
            .Field("mWrap", &Text::mWrap)
            .Field("mLineSpacing", &Text::mLineSpacing)
            .Field("mOutlineColor", &Text::mOutlineColor)
            .Field("mOutlineWidth", &Text::mOutlineWidth)
            .Field("mBestFit", &Text::mBestFit)
            .Field("mMinSize", &Text::mMinSize)
            .Field("mMaxSize", &Text::mMaxSize);
    }

  private:
    TextLayout LayoutAt(int fontSize, Vector2 box, bool wrap) const;

    struct Cache {
        bool valid = false;
        unsigned generation = 0;
        Vector2 box;
        std::string text;
        int fontSize = 0;
        int minSize = 0;
        int maxSize = 0;
        bool bold = false;
        bool wrap = false;
        bool bestFit = false;
        TextAnchor alignment = TextAnchor::UpperLeft;
        float lineSpacing = 0.0f;
        TextLayout layout;
    };
    mutable Cache mCache;
};

/// Shows `value` on the text; nothing happens when there is none.
void SetText(Text* text, const std::string& value);
void SetText(const Ref<Text>& text, const std::string& value);
/// Shows `value` on the object's text; nothing happens without an object or a text on it.
void SetText(GameObject* object, const std::string& value);

}  // namespace platform::ui
