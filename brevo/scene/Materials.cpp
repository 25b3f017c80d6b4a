/*
 * Numbers the distinct face colours of one object and maps faces to those numbers. Build sorts a
 * copy of the colours and drops repeats, so a material number is a position in that array. The
 * caller's colours are kept by pointer and must outlive the calls to MaterialOf.
 */
#include "brevo/scene/Materials.h"

#include "brevo/support/Heap.h"
#include "brevo/support/Text.h"

#include <algorithm>
#include <cmath>

ObjectMaterials::~ObjectMaterials() { HeapFree(distinct); }

bool ObjectMaterials::Build(const std::uint32_t* colours, std::int32_t faceCount) {
    faceColours = colours;
    if (colours == nullptr || faceCount == 0) {
        faceColours = nullptr;
        count = 1;
        return true;
    }
    distinct = static_cast<std::uint32_t*>(HeapAllocate(static_cast<std::size_t>(faceCount) * sizeof(std::uint32_t)));
    if (distinct == nullptr) {
        return false;
    }
    std::copy(colours, colours + faceCount, distinct);
    std::sort(distinct, distinct + faceCount);
    // Colours FF0000, 0000FF, FF0000 shrink to 0000FF, FF0000: count is 2 and face 0 gets material
    // 1.
    count = static_cast<std::int32_t>(std::unique(distinct, distinct + faceCount) - distinct);
    return true;
}

std::int32_t ObjectMaterials::MaterialOf(std::int32_t face) const {
    if (faceColours == nullptr) {
        return 0;
    }
    return static_cast<std::int32_t>(std::lower_bound(distinct, distinct + count, faceColours[face]) - distinct);
}

std::uint32_t ObjectMaterials::Colour(std::int32_t material) const {
    return faceColours == nullptr ? defaultColour : distinct[material];
}

void ObjectMaterials::Name(std::int32_t material, const char* prefix, const char* objectName, char* buffer) const {
    const std::size_t length = LightWaveWriter::SurfaceName(prefix, objectName, buffer);
    if (faceColours != nullptr) {
        FormatText(buffer + length, 8, "_%06lX", static_cast<unsigned long>(distinct[material]));
    }
}

double LinearFromSrgb(std::uint32_t byte) {
    const double c = byte / 255.0;
    // Bytes up to 10 (10 / 255 = 0.0392) take the straight segment, 11 and above the power curve.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
