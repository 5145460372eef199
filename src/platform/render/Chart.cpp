// Charts of numbered rounds drawn offscreen: layout, axes, ticks, series and legends.
#include "platform/render/Chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/render/Offscreen.h"
#include "platform/render/TextCache.h"

namespace platform::render {
namespace {

constexpr Rgba BACKGROUND = Rgba::Hex(0xF4EFE6);
constexpr Rgba PLOT_AREA = Rgba::Hex(0xFFFDF8);
constexpr Rgba INK = Rgba::Hex(0x1E2430);
constexpr Rgba GRID = Rgba::Hex(0xD9D2C0);
// The low alpha lets the grid show through the shaded column. The legend raises it to 90 so that
// its small swatch can be seen.
constexpr Rgba MARK = Rgba::Hex(0x6B4FA0, 40);

constexpr float MARGIN_LEFT = 96.0f;  ///< pixels for the vertical axis' tick texts
constexpr float MARGIN_RIGHT = 28.0f;
constexpr float MARGIN_TOP = 64.0f;     ///< pixels for the chart's title
constexpr float MARGIN_BOTTOM = 78.0f;  ///< pixels for the rounds' tick texts and the axis name
constexpr float PANEL_HEAD = 40.0f;     ///< pixels over each panel for its title and legend
constexpr float PANEL_GAP = 26.0f;      ///< pixels between a panel and the next one's head
constexpr int TITLE_SIZE = 30;
constexpr int HEAD_SIZE = 21;
constexpr int TICK_SIZE = 17;
constexpr float LINE_WIDTH = 3.0f;
constexpr float DOT_RADIUS = 4.5f;
constexpr float BAR_SHARE = 0.7f;  ///< share of a round's column a bar fills
constexpr int MAX_ROUND_TICKS = 24;

enum class eAlign { LEFT, CENTRE, RIGHT };

/// Draws one line of text with its left, centre or right at x and its middle at y; the width drawn.
float Write(Painter& painter, TextCache& texts, std::string_view text, Vector2 at, int size, bool bold,
            Rgba colour, eAlign align) {
    // The size is known only once the text is rendered, so alignment is worked out from the
    // texture rather than from the string.
    const TextTexture& line = texts.Get(text, size, bold);
    // Without a texture the width is 0; the legend then still advances by its swatch and gaps, so
    // its colours stay apart.
    if (!line.texture) return 0.0f;
    const auto w = static_cast<float>(line.width);
    const auto h = static_cast<float>(line.height);
    float x = at.x;
    if (align == eAlign::CENTRE) x -= w * 0.5f;
    if (align == eAlign::RIGHT) x -= w;
    // Shapes issued before this call, such as the plot area, have to lie under the text, so they
    // are flushed ahead of the texture.
    painter.Flush();
    // Position is rounded to whole pixels so that centring, which can give halves, does not blur
    // the glyphs.
    painter.Texture(line.texture, nullptr, {std::round(x), std::round(at.y - h * 0.5f), w, h}, colour);
    return w;
}

/// A value's place on the axis' own scale (its logarithm on a log axis); NaN when it has none.
float Scaled(float value, bool logScale) {
    if (std::isnan(value)) return value;
    if (!logScale) return value;
    // Zero and negative values have no logarithm. They become NaN and are then treated like a
    // round without a value.
    return value > 0.0f ? std::log10(value) : std::numeric_limits<float>::quiet_NaN();
}

// Mixes two units: low and high are on the axis' scale, so exponents on a log axis, while ticks
// stay plain values. A tick must therefore go through Scaled before Frame::Y.
struct Axis {
    float low = 0.0f;   ///< on the axis' scale
    float high = 1.0f;  ///< on the axis' scale
    bool log = false;
    std::vector<float> ticks;  ///< values
};

// Rounds the raw step up to 1, 2, 5 or 10 times a power of ten: a span of 230 with 5 wanted gives
// 46, hence 50. The span must be above 0, as its logarithm is taken; wanted is raised to at least
// 1 to avoid dividing by zero.
float NiceStep(float span, int wanted) {
    const float raw = span / static_cast<float>(std::max(1, wanted));
    const float decade = std::pow(10.0f, std::floor(std::log10(raw)));
    for (float f : {1.0f, 2.0f, 5.0f}) {
        if (raw <= f * decade) return f * decade;
    }
    return 10.0f * decade;
}

// Finds the data's range, lets the panel's own limits replace it, then widens it to round bounds.
// The result always has high above low for finite input, which Frame::Y relies on when it divides
// by their difference.
Axis MakeAxis(const ChartPanel& panel) {
    float lowest = std::numeric_limits<float>::infinity();
    float highest = -std::numeric_limits<float>::infinity();
    for (const ChartSeries& series : panel.mSeries) {
        for (float v : series.mValues) {
            const float s = Scaled(v, panel.mLogScale);
            // Skips missing values and, on a log axis, those of zero or less. The range itself is
            // kept in plain values, and the log branch converts it later.
            if (std::isnan(s)) continue;
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    }
    Axis axis;
    axis.log = panel.mLogScale;
    if (axis.log) {
        // With no usable value both ends are still infinite, so 1 stands in and the axis spans one
        // decade.
        if (!std::isfinite(lowest)) lowest = highest = 1.0f;
        // A limit of 0 or less cannot sit on a log axis and is ignored, so the panel's default
        // mMin of 0 leaves the bottom to the data.
        if (!std::isnan(panel.mMin) && panel.mMin > 0.0f) lowest = panel.mMin;
        if (!std::isnan(panel.mMax) && panel.mMax > 0.0f) highest = panel.mMax;
        // Widens to whole decades: values from 30 to 4500 give low 1 and high 4, so 10 to 10000.
        // If all values are 100, high is forced to 3 to keep one decade of height.
        axis.low = std::floor(std::log10(lowest));
        axis.high = std::max(axis.low + 1.0f, std::ceil(std::log10(highest)));
    } else {
        if (!std::isfinite(lowest)) lowest = highest = 0.0f;
        // Taking the bottom from the data still includes zero: values from 40 to 90 start the axis
        // at 0, and only negative ones push it lower.
        axis.low = std::isnan(panel.mMin) ? std::min(lowest, 0.0f) : panel.mMin;
        if (std::isnan(panel.mMax)) {
            // Keeps the span at 1 or more, so flat data gives NiceStep a positive span. With low 0
            // and a highest value of 230 the step is 50 and the top becomes 250.
            const float top = std::max(highest, axis.low + 1.0f);
            const float step = NiceStep(top - axis.low, 5);
            axis.high = axis.low + std::ceil((top - axis.low) / step) * step;
        } else {
            // A given maximum is used as it is, without rounding up, but stays a little above low
            // so that the height cannot be zero.
            axis.high = std::max(panel.mMax, axis.low + 1e-3f);
        }
    }
    // ChartTicks expects plain values, so a log axis' exponents are turned back into powers of
    // ten.
    axis.ticks = ChartTicks(axis.log ? std::pow(10.0f, axis.low) : axis.low,
                            axis.log ? std::pow(10.0f, axis.high) : axis.high, axis.log);
    return axis;
}

/// Pixel geometry of one panel's plot area.
struct Frame {
    RectF area;
    int rounds = 1;
    float Column() const { return area.w / static_cast<float>(rounds); }
    // The half column puts the point in the middle of its round's column: with x 96, width 1476
    // and 12 rounds a column is 123 wide and round 0 sits at 157.5.
    float X(int round) const { return area.x + (static_cast<float>(round) + 0.5f) * Column(); }
    // Takes a value already passed through Scaled. Pixels grow downwards, hence the subtraction
    // from the bottom, and the clamp pins values beyond the limits to the plot's edge instead of
    // letting them leave the panel.
    float Y(const Axis& axis, float scaled) const {
        const float t = (scaled - axis.low) / (axis.high - axis.low);
        return area.Bottom() - std::clamp(t, 0.0f, 1.0f) * area.h;
    }
};

void DrawGrid(Painter& painter, TextCache& texts, const Frame& frame, const Axis& axis) {
    painter.Quad({frame.area.x, frame.area.y}, {frame.area.Right(), frame.area.y},
                 {frame.area.Right(), frame.area.Bottom()}, {frame.area.x, frame.area.Bottom()}, PLOT_AREA);
    for (float tick : axis.ticks) {
        const float y = frame.Y(axis, Scaled(tick, axis.log));
        painter.Line({frame.area.x, y}, {frame.area.Right(), y}, 1.0f, GRID);
        Write(painter, texts, ChartTickText(tick), {frame.area.x - 10.0f, y}, TICK_SIZE, false, INK,
              eAlign::RIGHT);
    }
}

// Marked rounds are column indexes counted from 0, not the numbers shown under the axis. Those
// outside the chart are skipped.
void DrawMarks(Painter& painter, const Frame& frame, const std::vector<int>& rounds) {
    for (int round : rounds) {
        if (round < 0 || round >= frame.rounds) continue;
        const float x = frame.X(round) - frame.Column() * 0.5f;
        painter.Quad({x, frame.area.y}, {x + frame.Column(), frame.area.y},
                     {x + frame.Column(), frame.area.Bottom()}, {x, frame.area.Bottom()}, MARK);
    }
}

void DrawSeries(Painter& painter, const Frame& frame, const Axis& axis, const ChartSeries& series) {
    // A series shorter than the chart simply ends early; its remaining columns stay empty.
    const int count = std::min(frame.rounds, static_cast<int>(series.mValues.size()));
    bool havePrevious = false;
    Vector2 previous;
    for (int i = 0; i < count; ++i) {
        const float scaled = Scaled(series.mValues[static_cast<std::size_t>(i)], axis.log);
        // A missing value breaks the line: clearing the flag stops the next point from being
        // joined across the gap.
        if (std::isnan(scaled)) {
            havePrevious = false;
            continue;
        }
        const Vector2 point{frame.X(i), frame.Y(axis, scaled)};
        switch (series.mStyle) {
            case ChartSeries::eStyle::LINE:
                if (havePrevious) painter.Line(previous, point, LINE_WIDTH, series.mColour);
                // The dot, as wide as the line, rounds the joints and keeps a lone point between
                // two gaps visible, where no segment is drawn.
                painter.Circle(point, LINE_WIDTH * 0.5f, series.mColour);
                break;
            case ChartSeries::eStyle::BARS: {
                const float half = frame.Column() * BAR_SHARE * 0.5f;
                // Bars stand on the bottom of the axis, not on zero, so with a negative low a bar
                // for 0 still has height.
                const float base = frame.Y(axis, axis.low);
                painter.Quad({point.x - half, point.y}, {point.x + half, point.y}, {point.x + half, base},
                             {point.x - half, base}, series.mColour);
                break;
            }
            case ChartSeries::eStyle::DOTS:
                painter.Circle(point, DOT_RADIUS, series.mColour);
                break;
        }
        previous = point;
        havePrevious = true;
    }
}

/// The panel's title on the left of its head, the legend on the right.
void DrawHead(Painter& painter, TextCache& texts, const ChartPanel& panel, const Frame& frame) {
    const float y = frame.area.y - PANEL_HEAD * 0.5f;
    Write(painter, texts, panel.mTitle, {frame.area.x, y}, HEAD_SIZE, true, INK, eAlign::LEFT);
    float right = frame.area.Right();
    // Lays one legend entry leftwards from right and moves right past it. From 1572 a name 60 wide
    // puts the swatch between 1486 and 1504, and the next entry ends at 1464.
    const auto entry = [&](const std::string& name, Rgba colour) {
        const float width = Write(painter, texts, name, {right, y}, TICK_SIZE, false, INK, eAlign::RIGHT);
        right -= width + 8.0f;
        painter.Quad({right - 18.0f, y - 7.0f}, {right, y - 7.0f}, {right, y + 7.0f},
                     {right - 18.0f, y + 7.0f}, colour);
        right -= 18.0f + 22.0f;
    };
    if (!panel.mMarkName.empty() && !panel.mMarkedRounds.empty()) entry(panel.mMarkName, MARK.WithAlpha(90));
    // Entries are placed from the right, so walking the series backwards makes the legend read
    // left to right in their order, with the mark's name last.
    for (auto it = panel.mSeries.rbegin(); it != panel.mSeries.rend(); ++it) entry(it->mName, it->mColour);
}

void DrawRoundTicks(Painter& painter, TextCache& texts, const Frame& frame, int firstRound) {
    // For 60 rounds the raw step of 2.5 becomes 5. Short charts give a step below 1, which the
    // cast turns into 0, so the maximum keeps the modulo below from dividing by zero.
    const int step =
        std::max(1, static_cast<int>(NiceStep(static_cast<float>(frame.rounds), MAX_ROUND_TICKS)));
    for (int i = 0; i < frame.rounds; ++i) {
        const int round = firstRound + i;
        // Tests the round's number rather than its column, so labels fall on multiples of the
        // step. The first round is labelled regardless: 1, 5, 10 and so on.
        if (round % step != 0 && i != 0) continue;
        const float x = frame.X(i);
        painter.Line({x, frame.area.Bottom()}, {x, frame.area.Bottom() + 6.0f}, 1.5f, INK);
        Write(painter, texts, std::to_string(round), {x, frame.area.Bottom() + 20.0f}, TICK_SIZE, false, INK,
              eAlign::CENTRE);
    }
}

void DrawBorder(Painter& painter, const RectF& area) {
    const Rgba edge = INK.WithAlpha(140);
    painter.Line({area.x, area.y}, {area.Right(), area.y}, 1.5f, edge);
    painter.Line({area.x, area.Bottom()}, {area.Right(), area.Bottom()}, 1.5f, edge);
    painter.Line({area.x, area.y}, {area.x, area.Bottom()}, 1.5f, edge);
    painter.Line({area.Right(), area.y}, {area.Right(), area.Bottom()}, 1.5f, edge);
}

}  // namespace

// A round counts even when its value is NaN, since only the series' lengths are compared.
int ChartRounds(const ChartSpec& chart) {
    std::size_t rounds = 0;
    for (const ChartPanel& panel : chart.mPanels) {
        for (const ChartSeries& series : panel.mSeries) rounds = std::max(rounds, series.mValues.size());
    }
    return static_cast<int>(rounds);
}

std::vector<float> ChartTicks(float low, float high, bool logScale, int wanted) {
    std::vector<float> ticks;
    // Written as a negation so that a NaN bound also ends here, rather than in a loop over a
    // meaningless range.
    if (!(high > low)) return {low};
    if (logScale) {
        if (!(low > 0.0f)) return ticks;
        // The small nudges absorb float error: a logarithm that comes out just under 3 for 1000
        // must still count as decade 3.
        const int first = static_cast<int>(std::floor(std::log10(low) + 1e-4f));
        const int last = static_cast<int>(std::ceil(std::log10(high) - 1e-4f));
        // From 10 to 100 the span is a single decade, so the ticks are 10, 20, 50 and 100. From 10
        // to 10000 the powers of ten alone are enough.
        const bool fine = last - first < 2;
        for (int d = first; d <= last; ++d) {
            const float decade = std::pow(10.0f, static_cast<float>(d));
            for (float f : {1.0f, 2.0f, 5.0f}) {
                if (f != 1.0f && !fine) continue;
                const float v = f * decade;
                // The last decade also yields 2 and 5 times its value, which this drops; the slack
                // keeps the bounds themselves despite rounding.
                if (v >= low * 0.999f && v <= high * 1.001f) ticks.push_back(v);
            }
        }
        return ticks;
    }
    const float step = NiceStep(high - low, wanted);
    // Starts at the first multiple of the step at or above low, so ticks may not touch the bottom.
    // Repeated adding drifts a little, and the slack at the end keeps the top tick from being
    // lost.
    for (float v = std::ceil(low / step - 1e-4f) * step; v <= high + step * 1e-3f; v += step) {
        // Replaces a tiny remainder or a negative zero by plain 0, which would otherwise print as
        // a stray small number or as "-0".
        ticks.push_back(std::abs(v) < step * 1e-4f ? 0.0f : v);
    }
    return ticks;
}

std::string ChartTickText(float value) {
    char text[32];
    const float magnitude = std::abs(value);
    // Drops the decimal when the shortened number is within 0.05 of a whole one: 12000 gives "12k"
    // and 12500 gives "12.5k".
    const auto shortened = [&](float unit, const char* suffix) {
        const float v = value / unit;
        if (std::abs(v - std::round(v)) < 0.05f) {
            std::snprintf(text, sizeof text, "%.0f%s", v, suffix);
        } else {
            std::snprintf(text, sizeof text, "%.1f%s", v, suffix);
        }
    };
    if (magnitude >= 1e9f) {
        shortened(1e9f, "G");
    } else if (magnitude >= 1e6f) {
        // Thousands are shortened only from 10000 on, further down, so 2500 is written out in
        // full.
        shortened(1e6f, "M");
    } else if (magnitude >= 1e4f) {
        shortened(1e3f, "k");
    } else if (magnitude >= 1.0f || magnitude == 0.0f) {
        std::snprintf(text, sizeof text, "%.0f", value);
    } else {
        std::snprintf(text, sizeof text, "%.2g", value);
    }
    return text;
}

// Each panel is painted in layers: plot area and grid, shaded columns, series, border, head. The
// error pointer is written without a check on failure, so it must not be null.
bool DrawChart(const ChartSpec& chart, OffscreenTarget& target, std::string* error) {
    const int rounds = ChartRounds(chart);
    if (chart.mPanels.empty() || rounds == 0) {
        *error = "the chart has nothing to draw";
        return false;
    }
    Painter painter(target.Renderer());
    TextCache texts(target.Renderer());
    painter.Clear(BACKGROUND);
    const auto width = static_cast<float>(target.Width());
    const auto height = static_cast<float>(target.Height());
    Write(painter, texts, chart.mTitle, {width * 0.5f, MARGIN_TOP * 0.5f}, TITLE_SIZE, true, INK,
          eAlign::CENTRE);
    const auto panels = static_cast<float>(chart.mPanels.size());
    // Shares out what margins, heads and gaps leave. At a height of 1100 with two panels that is
    // 852, so 426 each; the plots start at 104 and 596 and the last one ends at 1022, right above
    // the bottom margin.
    const float panelHeight =
        (height - MARGIN_TOP - MARGIN_BOTTOM - panels * PANEL_HEAD - (panels - 1.0f) * PANEL_GAP) / panels;
    float top = MARGIN_TOP + PANEL_HEAD;
    // Declared outside the loop because the round ticks below it are drawn under the last panel's
    // area.
    Frame frame;
    for (const ChartPanel& panel : chart.mPanels) {
        frame.area = {MARGIN_LEFT, top, width - MARGIN_LEFT - MARGIN_RIGHT, panelHeight};
        // Every panel uses the chart's longest series, so the same round lines up in all of them
        // and one row of round numbers serves the whole stack.
        frame.rounds = rounds;
        const Axis axis = MakeAxis(panel);
        DrawGrid(painter, texts, frame, axis);
        DrawMarks(painter, frame, panel.mMarkedRounds);
        for (const ChartSeries& series : panel.mSeries) DrawSeries(painter, frame, axis, series);
        DrawBorder(painter, frame.area);
        DrawHead(painter, texts, panel, frame);
        top += panelHeight + PANEL_GAP + PANEL_HEAD;
    }
    DrawRoundTicks(painter, texts, frame, chart.mFirstRound);
    Write(painter, texts, chart.mXLabel, {width * 0.5f, height - 22.0f}, HEAD_SIZE, true, INK,
          eAlign::CENTRE);
    // Whatever is still queued must reach the target before the painter goes out of scope and the
    // caller saves the image.
    painter.Flush();
    return true;
}

bool SaveChartPng(const ChartSpec& chart, const std::filesystem::path& file, std::string* error) {
    OffscreenTarget target(chart.mWidth, chart.mHeight);
    if (!target.Ok()) {
        *error = "cannot make an offscreen frame: " + target.Error();
        return false;
    }
    // The PNG is written only if drawing succeeded; either step reports its failure through the
    // same error string.
    return DrawChart(chart, target, error) && target.SavePng(file, error);
}

}  // namespace platform::render
