#pragma once
// One triangle of an object as read: positions of its three edges in the object's edgeList, in
// chain order (edge0.point1 == edge1.point0), so its corners are edge0.point0, edge0.point1 and
// edge1.point1. The colours (0x00RRGGBB) are set only by a colour list that matches the face
// count; otherwise they hold no value.

#include <cstdint>

struct ObjectFace {
    std::int32_t edge0;
    std::int32_t edge1;
    std::int32_t edge2;
    std::uint32_t colour;
    std::uint32_t reflect;
    std::uint32_t transmit;
};
