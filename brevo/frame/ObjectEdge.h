#pragma once
// One edge of an object as read: positions of its two points in the object's pointList.

#include <cstdint>

struct ObjectEdge {
    std::int32_t point0;
    std::int32_t point1;
};
