#include "graph/ChartGeometry.h"

#include <algorithm>
#include <cmath>

#include "series/GraphItem.h"

namespace brisvale {

namespace {

// Beyond this many ten-thousandths (10^13 currency units) a count is taken
// as the bound: the scale's sums and differences then stay far inside 64 bits.
constexpr std::int64_t kScaleBound = 100'000'000'000'000'000;
// No power of ten above this is needed for a range within twice the bound.
constexpr std::int64_t kLargestStep = kScaleBound;
// Rows are kept this close to the area so that Z + Y − P cannot overflow.
constexpr double kPixelReach = 16'777'216.0;

std::int64_t Bounded(const Amount& a) {
    return std::clamp(a.value, -kScaleBound, kScaleBound);
}

Amount Raw(std::int64_t v) {
    return Amount::FromTenThousandths(v);
}

int ClampedWidth(int width) {
    return std::max(width, 0);
}

}  // namespace

ChartScale ComputeScale(const ScaleRange& range, int maxIntervals) {
    const std::int64_t low = Bounded(range.min);
    const std::int64_t high = std::max(Bounded(range.max), low);
    const std::int64_t intervals = std::clamp(maxIntervals, kFewestScaleIntervals, kMostScaleIntervals);

    // Floor and ceiling to a multiple of step, for counts of either sign.
    const auto below = [](std::int64_t v, std::int64_t step) {
        const std::int64_t q = v / step;
        return (v % step != 0 && v < 0 ? q - 1 : q) * step;
    };
    const auto above = [](std::int64_t v, std::int64_t step) {
        const std::int64_t q = v / step;
        return (v % step != 0 && v > 0 ? q + 1 : q) * step;
    };

    std::int64_t step = Amount::kScale;
    std::int64_t first = below(low, step);
    std::int64_t last = above(high, step);
    // 1, 2, 5, 10, 20, 50, ...: every candidate is tried in turn, so the
    // first that fits is the finest. Within the bound a step of 10^17 spans
    // the whole range in two intervals, so the loop ends.
    for (int mantissa = 0; (last - first) / step > intervals && step < kLargestStep; mantissa = (mantissa + 1) % 3) {
        step = mantissa == 1 ? step / 2 * 5 : step * 2;
        first = below(low, step);
        last = above(high, step);
    }

    ChartScale scale;
    scale.step = Raw(step);
    scale.firstGrid = Raw(first);
    scale.min = Raw(first - step / 10);
    scale.max = Raw(last + step / 10);
    return scale;
}

int ScaleIntervalsFor(int height, int spacing) {
    if (spacing <= 0) return kMostScaleIntervals;
    return std::clamp(height / spacing, kFewestScaleIntervals, kMostScaleIntervals);
}

std::vector<Amount> GridValues(const ChartScale& scale) {
    std::vector<Amount> values;
    if (scale.step.value <= 0) return values;
    for (std::int64_t v = scale.firstGrid.value; v < scale.max.value; v += scale.step.value) values.push_back(Raw(v));
    return values;
}

ChartGeometry::ChartGeometry(const PixelRect& area, const ChartScale& scale, std::int32_t visibleDays)
    : area_(area), scale_(scale), days_(visibleDays) {}

int ChartGeometry::Y(const Amount& v) const {
    const double range = static_cast<double>(scale_.max.value) - static_cast<double>(scale_.min.value);
    if (!v.IsValid() || range <= 0) return area_.bottom;
    const double offset = (static_cast<double>(v.value) - static_cast<double>(scale_.min.value)) / range *
                          static_cast<double>(area_.Height());
    const double y = static_cast<double>(area_.bottom) - offset;
    const double clamped =
        std::clamp(y, static_cast<double>(area_.top) - kPixelReach, static_cast<double>(area_.bottom) + kPixelReach);
    return static_cast<int>(std::trunc(clamped));
}

int ChartGeometry::X(std::int32_t day) const {
    if (days_ <= 0) return area_.left;
    const double x = static_cast<double>(area_.left) +
                     (static_cast<double>(day) + 0.5) / static_cast<double>(days_) * static_cast<double>(area_.Width());
    return static_cast<int>(std::trunc(x));
}

int ChartGeometry::HalfDay() const {
    if (days_ <= 0) return 0;
    return static_cast<int>(std::trunc(static_cast<double>(area_.Width()) * 0.5 / static_cast<double>(days_)));
}

ViewLayout ComputeViewLayout(const ViewLayoutInput& input) {
    ViewLayout layout;
    const int count = std::max(input.periodCount, 0);

    layout.table = {input.tableLeft, input.tableTop, std::max(input.clientWidth - input.tableLeft, input.tableLeft),
                    input.tableTop + input.tableHeight};
    const int tableWidth = layout.table.Width();
    // The period columns are measured from the table's right edge in view
    // coordinates, less room for the codes; what is left goes to the codes.
    layout.periodColumnWidth = count > 0 ? ClampedWidth((layout.table.right - input.codeColumnWidth) / count) : 0;
    layout.firstColumnWidth = ClampedWidth(tableWidth - count * layout.periodColumnWidth);
    const int clientWidth = ClampedWidth(tableWidth - input.tableClientInset);
    layout.lastColumnWidth =
        count > 0 ? ClampedWidth(clientWidth - layout.firstColumnWidth - (count - 1) * layout.periodColumnWidth) : 0;

    const int w0 = layout.firstColumnWidth;
    const int previousRight = input.tableLeft + ClampedWidth(w0 - 2) / 2;
    layout.previousButton = {input.tableLeft, input.buttonTop, previousRight, input.tableTop};
    layout.nextButton = {previousRight, input.buttonTop, std::max(input.tableLeft + w0 - 2, previousRight),
                         input.tableTop};

    const int firstPeriodLeft = input.tableLeft + w0;
    for (int i = 0; i < count; ++i) {
        const int left = firstPeriodLeft + i * layout.periodColumnWidth;
        layout.boxes.push_back({left, input.buttonTop, left + layout.periodColumnWidth, input.tableTop});
    }
    if (!layout.boxes.empty()) {
        layout.boxes.front().left -= 1;
        layout.boxes.back().right = layout.table.right;
    }

    const int strip = std::max(input.dateStripHeight, 0);
    layout.chart = {firstPeriodLeft, layout.table.bottom + 1, layout.table.right,
                    std::max(input.clientHeight - input.tableLeft - strip, layout.table.bottom + 1)};
    layout.dates = {layout.chart.left, layout.chart.bottom, layout.chart.right, layout.chart.bottom + strip};
    return layout;
}

int HitTestPeriod(const std::vector<PixelRect>& boxes, int chartBottom, int x, int y) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const PixelRect& box = boxes[i];
        if (PixelRect{box.left, box.top, box.right, chartBottom}.Contains(x, y)) return static_cast<int>(i);
    }
    return -1;
}

int PeriodAtColumn(const std::vector<PixelRect>& boxes, int x) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (x >= boxes[i].left && x <= boxes[i].right) return static_cast<int>(i);
    }
    return -1;
}

SeriesDrawMode DrawModeOf(const GraphItem& item) {
    if (!IsExpectedPaymentsType(item.type)) return SeriesDrawMode::Plain;
    if (item.kind == series_kind::kDueWithin) return SeriesDrawMode::Spikes;
    if (item.kind == series_kind::kDueBefore) return SeriesDrawMode::Shifted;
    return SeriesDrawMode::Plain;
}

std::vector<DrawOp> SeriesDrawOps(const ChartGeometry& geometry, const Date& firstDay, SeriesDrawMode mode,
                                  bool markers, const std::vector<ChartRow>& rows) {
    std::vector<DrawOp> ops;
    const PixelRect& area = geometry.Area();
    const int marker = kMarkerSize / 2;
    const auto moveTo = [&](int x, int y) { ops.push_back({DrawOpKind::MoveTo, x, y}); };
    const auto lineTo = [&](int x, int y) { ops.push_back({DrawOpKind::LineTo, x, y}); };
    const auto square = [&](int x, int y) {
        if (markers) ops.push_back({DrawOpKind::Square, x - marker, y - marker});
    };

    // Z is the zero line, Y the level reached so far, J the next day whose
    // centre the line has yet to pass.
    const int zero = geometry.Y(Amount::FromTenThousandths(0));
    int level = zero;
    int previousX = area.left;
    std::int32_t day = 0;
    const bool stepwise = mode != SeriesDrawMode::Spikes;
    const bool shifted = mode == SeriesDrawMode::Shifted;
    moveTo(area.left, zero);

    for (const ChartRow& row : rows) {
        const int before = level;
        if (row.amount.IsValid()) level = geometry.Y(row.amount);
        if (!row.day.IsValid() || !firstDay.IsValid() || row.day < firstDay) continue;
        const std::int32_t d = row.day.Serial() - firstDay.Serial();
        if (stepwise) {
            if (previousX <= area.left) moveTo(previousX, before);
            if (shifted) ++day;
            // A plain series reaches day d only with this row; a shifted one
            // shows on day d what was valid the day before.
            for (; shifted ? day <= d : day < d; ++day) {
                square(geometry.X(day), before);
                lineTo(geometry.X(day), before);
            }
        }
        day = d;
        previousX = geometry.X(d);
        if (mode == SeriesDrawMode::Spikes) {
            const int apex = zero + level - before;
            const int half = geometry.HalfDay();
            moveTo(previousX - half, zero);
            lineTo(previousX, apex);
            lineTo(previousX + half, zero);
            square(previousX, apex);
        }
    }

    if (stepwise) {
        if (previousX <= area.left) moveTo(previousX, level);
        const std::int32_t lastDay = geometry.VisibleDays() - 1;
        if (shifted) ++day;
        for (; day <= lastDay; ++day) {
            square(geometry.X(day), level);
            lineTo(geometry.X(day), level);
        }
        lineTo(area.right, level);
    }
    return ops;
}

}  // namespace brisvale
