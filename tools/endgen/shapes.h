// Flat shapes for the end screen's drawings: convex polygons with signed distances, so that
// lettering and drawings get smooth edges, outlines and bevels from one description.
#pragma once

#include <initializer_list>
#include <vector>

namespace retrace::endgen {

struct Point {
    double x = 0, y = 0;
};

// A convex polygon, corners in either order of turn.
class Polygon {
  public:
    Polygon(std::initializer_list<Point> corners) : corners_(corners) {}
    static Polygon box(double left, double top, double right, double bottom) {
        return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    }
    // Negative inside, positive outside, in the units of the corners.
    double distance(Point p) const;
    Polygon transformed(double scale, double slant, Point origin) const;

  private:
    explicit Polygon(std::vector<Point> corners) : corners_(std::move(corners)) {}
    std::vector<Point> corners_;
};

// A union of convex pieces, less a union of convex holes.
struct Shape {
    std::vector<Polygon> pieces;
    std::vector<Polygon> holes;
};

double distance(const Shape& shape, Point p);

}  // namespace retrace::endgen
