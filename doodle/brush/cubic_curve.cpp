/*
 * Parses, evaluates and samples a response curve. New points arrive through setPoints(), which
 * drops both caches; value() builds the spline intervals when it first needs them, and
 * floatTransfer() samples value() into a table that interpolateLinear() can read. Empty caches
 * mean "not built yet", so changing points_ any other way would leave stale results.
 */
#include "doodle/brush/cubic_curve.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

#include "doodle/brush/brush_math.h"
#include "doodle/brush/text_parsing.h"
#include "render/base/log_print.h"

namespace tervyn {
namespace {

constexpr float kTableSnap = 1e-6f;

// Unlike std::stof, this does not depend on the locale the host has set.
float parseCoordinate(std::string_view text) {
    // std::from_chars accepts neither leading white space nor a plus sign, so both are removed
    // first. Text after the number is ignored.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    if (text.starts_with('+')) text.remove_prefix(1);
    float number = 0;
    const std::errc error = std::from_chars(text.data(), text.data() + text.size(), number).ec;
    if (error == std::errc::result_out_of_range) {
        throw std::out_of_range("stof argument out of range");
    }
    if (error != std::errc()) throw std::invalid_argument("invalid stof argument");
    return number;
}

bool ascends(const std::vector<Vec2>& points) {
    // Written as a negated comparison so that a NaN counts as a stall too. Equal x values must
    // fail here because the spline divides by the interval widths.
    const auto stalls = [](Vec2 a, Vec2 b) { return !(a.x < b.x); };
    return std::adjacent_find(points.begin(), points.end(), stalls) == points.end();
}

// Solves the spline's tridiagonal system; both ends stay 0.
std::vector<float> secondDerivatives(const std::vector<Vec2>& points) {
    const size_t last = points.size() - 1;
    const auto width = [&](size_t i) { return points[i + 1].x - points[i].x; };
    const auto rise = [&](size_t i) { return (points[i + 1].y - points[i].y) / width(i); };
    std::vector<float> upper(points.size()), result(points.size());
    for (size_t i = 1; i < last; ++i) {
        const float pivot = 2 * (width(i - 1) + width(i)) - width(i - 1) * upper[i - 1];
        upper[i] = width(i) / pivot;
        result[i] = (6 * (rise(i) - rise(i - 1)) - width(i - 1) * result[i - 1]) / pivot;
    }
    for (size_t i = last - 1; i >= 1; --i) result[i] -= upper[i] * result[i + 1];
    return result;
}

}  // namespace

CubicCurve CubicCurve::fromPoints(std::vector<Vec2> points) {
    // Points that share an x survive the sort and make the curve flat.
    std::ranges::sort(points, {}, &Vec2::x);
    CubicCurve curve;
    curve.setPoints(std::move(points));
    return curve;
}

void CubicCurve::fromString(std::string_view text) {
    std::vector<Vec2> points;
    for (const std::string_view piece : splitString(text, ';')) {
        const size_t comma = piece.find(',');
        // Skips pieces without a comma, such as the empty one after a closing semicolon.
        if (comma == std::string_view::npos) continue;
        const float y = parseCoordinate(piece.substr(comma + 1));
        points.push_back({parseCoordinate(piece.substr(0, comma)), y});
    }
    // Reached only once all the numbers have parsed, which is what keeps the old curve intact when
    // one throws.
    setPoints(std::move(points));
}

void CubicCurve::setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    intervals_.clear();
    transfer_.clear();
}

void CubicCurve::buildSpline() const {
    const std::vector<float> curvature = secondDerivatives(points_);
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        const float width = points_[i + 1].x - points_[i].x;
        const float jerk = (curvature[i + 1] - curvature[i]) / width;
        // Chosen so that the cubic ends exactly on the next point. In the example of
        // secondDerivatives() the first interval gets jerk -24 and slope 2 + 1 = 3, and at t = 0.5
        // it yields 1.5 - 0.5 = 1.
        const float slope =
            (points_[i + 1].y - points_[i].y) / width - curvature[i] * width / 2 - width * width * jerk / 6;
        intervals_.push_back({slope, curvature[i], jerk});
    }
}

float CubicCurve::value(float x) const {
    if (points_.empty()) return 0;
    const float begin = points_.front().x;
    const float end = points_.back().x;
    if (intervals_.empty() && points_.size() > 1) {
        if (ascends(points_)) {
            buildSpline();
        } else {
            LogPrint(Severity::Debug, kLogTag, "X value: %f\n", x);
            LogPrint(Severity::Debug, kLogTag, "m_begin: %f\n", begin);
            LogPrint(Severity::Debug, kLogTag, "m_end  : %f\n", end);
        }
    }
    // Reached with a single point or with x values that do not ascend.
    if (intervals_.empty()) return brush_math::limit(points_.front().y, 0, 1);

    // Outside the points the curve holds its end heights; a NaN fails the comparison and is read
    // as the end.
    x = x < end ? std::max(x, begin) : end;
    size_t i = 0;
    while (i + 1 < intervals_.size() && x >= points_[i + 1].x) ++i;
    const Interval& interval = intervals_[i];
    const double t = x - points_[i].x;
    const double y = points_[i].y + t * (interval.slope + t * (interval.curvature / 2 + t * interval.jerk / 6));
    // Between its points a spline can overshoot the unit square, hence the limit.
    return brush_math::limit(static_cast<float>(y), 0, 1);
}

const std::vector<float>& CubicCurve::floatTransfer(size_t count) const {
    // The count alone identifies the table, since setPoints() empties it. Five values are taken at
    // 0, 0.25, 0.5, 0.75 and 1.
    if (transfer_.size() != count) {
        const float step = count > 1 ? 1.0f / static_cast<float>(count - 1) : 0.0f;
        transfer_.resize(count);
        for (size_t i = 0; i < count; ++i) transfer_[i] = value(static_cast<float>(i) * step);
    }
    return transfer_;
}

float CubicCurve::interpolateLinear(float x, std::span<const float> table) {
    if (table.empty()) return 0;
    const auto last = static_cast<float>(table.size() - 1);
    // Keeps the position within the table, so rounding it up below cannot pass the last entry.
    // With five entries, x = 0.3 gives position 1.2, a fifth of the way from entry 1 to entry 2.
    const float position = x * last < last ? std::max(x * last, 0.0f) : last;
    const float low = table[static_cast<size_t>(position)];
    const float high = table[static_cast<size_t>(std::ceil(position))];
    const float fraction = position - std::floor(position);
    float result = low + (high - low) * fraction;
    // A position that rounding has put just beside an entry returns that entry unchanged.
    if (fraction < kTableSnap) result = low;
    if (fraction > 1 - kTableSnap) result = high;
    return x < 0 ? -std::abs(result) : std::abs(result);
}

}  // namespace tervyn
