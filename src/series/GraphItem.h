// One series: what it shows (type and kind) and how it is drawn. A value
// record, copied in and out of the catalogue, never shared.
#pragma once

#include <cstdint>
#include <string>

namespace brisvale {

// Colours are 0x00BBGGRR: 0x0000FF is red, 0xFF0000 blue.
using Colour = std::uint32_t;

// Kinds of the series of expected payments; an account series' kind is the
// ID of its account's SzUcPokl row.
namespace series_kind {
inline constexpr int kWhole = -1;
inline constexpr int kDueBefore = 0;       // what fell due before the period
inline constexpr int kDueWithin = 1;       // what falls due within the period
inline constexpr int kDueUpToEnd = 2;      // everything due up to the period's end
}  // namespace series_kind

struct GraphItem {
    std::int32_t type = 0;        // 0..12, the sum_type of the summary rows
    std::int32_t kind = series_kind::kWhole;
    std::string code;             // short code, e.g. "VFOS"; an account's abbreviation
    std::string caption;
    Colour colour = 0;
    std::int32_t lineStyle = 0;   // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
    std::int32_t lineWidth = 1;   // pixels, 1..5
    std::int32_t shown = 0;       // 1 when a row of the table and a line of the chart

    friend bool operator==(const GraphItem&, const GraphItem&) = default;
};

}  // namespace brisvale
