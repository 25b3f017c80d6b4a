#include "tests/exactness/brevo/RandomObjects.h"

#include "bench/brevo/ImagineObject.h"

#include <cmath>
#include <random>
#include <utility>

namespace {

class Dice {
public:
    explicit Dice(unsigned seed) : engine(seed) {}
    // 0 to n - 1.
    int Below(int n) { return static_cast<int>(engine() % static_cast<unsigned>(n)); }
    // A coordinate in the file's 16.16 fixed point, up to `range` units either side.
    double Fixed(int range) { return (Below(2 * range * 65536 + 1) - range * 65536) / 65536.0; }

private:
    std::mt19937 engine;
};

// Triangles are laid out in one winding; Imagine faces have none, so turn some round to give the
// alignment something to do.
void Scramble(Shape& shape, Dice& dice) {
    for (ShapeTriangle& t : shape.triangles) {
        if (dice.Below(2) == 0) {
            std::swap(t[1], t[2]);
        }
    }
}

// A grid over a random tilted plane, each point lifted by a few units of the last fixed-point place.
Shape NearFlatGrid(Dice& dice) {
    const int columns = 1 + dice.Below(6);
    const int rows = 1 + dice.Below(6);
    const double step = 0.25 + dice.Below(64) / 16.0;
    const double tiltX = dice.Fixed(1);
    const double tiltY = dice.Fixed(1);
    const int lift = 1 + dice.Below(8);
    Shape shape;
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            const double x = c * step;
            const double y = r * step;
            const double z = std::round((tiltX * x + tiltY * y) * 65536.0 + dice.Below(2 * lift + 1) - lift) / 65536.0;
            shape.points.push_back({x, y, z});
        }
    }
    auto at = [columns](int c, int r) { return static_cast<std::uint32_t>(r * (columns + 1) + c); };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (dice.Below(2) == 0) {
                shape.triangles.push_back({at(c, r), at(c + 1, r), at(c + 1, r + 1)});
                shape.triangles.push_back({at(c, r), at(c + 1, r + 1), at(c, r + 1)});
            } else {
                shape.triangles.push_back({at(c, r), at(c + 1, r), at(c, r + 1)});
                shape.triangles.push_back({at(c + 1, r), at(c + 1, r + 1), at(c, r + 1)});
            }
        }
    }
    return shape;
}

// A closed plate: a star-shaped outline (every point seen from the centre) at two heights, each
// face a fan from its centre point, the rim in quads of two triangles.
Shape StarPlate(Dice& dice) {
    const int corners = 3 + dice.Below(10);
    const double thickness = 0.05 + dice.Below(40) / 20.0;
    Shape shape;
    for (double z : {0.0, thickness}) {
        shape.points.push_back({dice.Fixed(1) / 8, dice.Fixed(1) / 8, z});
        for (int k = 0; k < corners; ++k) {
            const double angle = 6.283185307179586 * (k + dice.Below(50) / 100.0) / corners;
            const double radius = k % 2 == 0 ? 10.0 + dice.Fixed(1) : 0.5 + dice.Below(40) / 10.0;
            shape.points.push_back({std::round(radius * std::cos(angle) * 65536.0) / 65536.0,
                                    std::round(radius * std::sin(angle) * 65536.0) / 65536.0, z});
        }
    }
    const auto n = static_cast<std::uint32_t>(corners);
    const std::uint32_t top = n + 1;
    for (std::uint32_t k = 0; k < n; ++k) {
        const std::uint32_t next = (k + 1) % n;
        shape.triangles.push_back({0, 1 + next, 1 + k});
        shape.triangles.push_back({top, top + 1 + k, top + 1 + next});
        shape.triangles.push_back({1 + k, 1 + next, top + 1 + next});
        shape.triangles.push_back({1 + k, top + 1 + next, top + 1 + k});
    }
    return shape;
}

// A box with every corner moved a little: nearly flat sides, closed.
Shape JitteredBox(Dice& dice) {
    const double size[3] = {0.5 + dice.Below(100) / 4.0, 0.5 + dice.Below(100) / 4.0, 0.01 + dice.Below(100) / 4.0};
    const int jitter = 1 + dice.Below(64);
    Shape shape;
    for (int corner = 0; corner < 8; ++corner) {
        FilePoint p;
        for (int axis = 0; axis < 3; ++axis) {
            p[axis] = ((corner >> axis) & 1) * size[axis] + (dice.Below(2 * jitter + 1) - jitter) / 65536.0;
        }
        shape.points.push_back(p);
    }
    const ShapeTriangle sides[12] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                     {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    shape.triangles.assign(sides, sides + 12);
    return shape;
}

// A few triangles over a handful of points: shared, unshared and thrice-used sides.
Shape Soup(Dice& dice) {
    Shape shape;
    const int points = 3 + dice.Below(8);
    for (int i = 0; i < points; ++i) {
        shape.points.push_back({dice.Fixed(4), dice.Fixed(4), dice.Fixed(1) / 64});
    }
    const int triangles = 1 + dice.Below(12);
    for (int i = 0; i < triangles; ++i) {
        const auto a = static_cast<std::uint32_t>(dice.Below(points));
        auto b = static_cast<std::uint32_t>(dice.Below(points));
        auto c = static_cast<std::uint32_t>(dice.Below(points));
        while (b == a)
            b = static_cast<std::uint32_t>(dice.Below(points));
        while (c == a || c == b)
            c = static_cast<std::uint32_t>(dice.Below(points));
        shape.triangles.push_back({a, b, c});
    }
    return shape;
}

}  // namespace

std::string RandomObjectFile(unsigned seed, unsigned index) {
    Dice dice(seed * 1000003u + index);
    Shape shape;
    switch (index % 4) {
        case 0:
            shape = NearFlatGrid(dice);
            break;
        case 1:
            shape = StarPlate(dice);
            break;
        case 2:
            shape = JitteredBox(dice);
            break;
        default:
            shape = Soup(dice);
            break;
    }
    Scramble(shape, dice);
    return TdddFile(ImagineListsOf(shape), "Random");
}
