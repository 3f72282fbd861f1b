#include "tools/endgen/shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace retrace::endgen {

double Polygon::distance(Point p) const {
    // Inside when on the same side of every edge; the distance to the nearest edge segment.
    double nearest = std::numeric_limits<double>::max();
    int left_turns = 0, right_turns = 0;
    for (size_t i = 0; i < corners_.size(); ++i) {
        const Point a = corners_[i], b = corners_[(i + 1) % corners_.size()];
        const double ex = b.x - a.x, ey = b.y - a.y;
        const double px = p.x - a.x, py = p.y - a.y;
        const double cross = ex * py - ey * px;
        (cross >= 0 ? left_turns : right_turns) += 1;
        const double t = std::clamp((px * ex + py * ey) / (ex * ex + ey * ey), 0.0, 1.0);
        const double dx = px - ex * t, dy = py - ey * t;
        nearest = std::min(nearest, std::sqrt(dx * dx + dy * dy));
    }
    const bool inside = left_turns == 0 || right_turns == 0;
    return inside ? -nearest : nearest;
}

Polygon Polygon::transformed(double scale, double slant, Point origin) const {
    std::vector<Point> corners;
    for (const Point& c : corners_) {
        corners.push_back({origin.x + scale * (c.x - slant * c.y), origin.y + scale * c.y});
    }
    return Polygon(std::move(corners));
}

double distance(const Shape& shape, Point p) {
    double d = std::numeric_limits<double>::max();
    for (const Polygon& piece : shape.pieces) d = std::min(d, piece.distance(p));
    for (const Polygon& hole : shape.holes) d = std::max(d, -hole.distance(p));
    return d;
}

}  // namespace retrace::endgen
