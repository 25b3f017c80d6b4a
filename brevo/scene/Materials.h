#pragma once
// The materials of one object: one per distinct face colour, in increasing order of 0x00RRGGBB, or
// one default material for an object without a colour list. The default is named as the LightWave
// surface (prefix + object name); a colour's material adds "_RRGGBB" to that.

#include "brevo/lightwave/LightWaveWriter.h"

#include <cstdint>

class ObjectMaterials {
public:
    // Light grey, as sRGB bytes: the colour of faces without a colour list.
    static constexpr std::uint32_t defaultColour = 0xC8C8C8u;
    // The longest name: the surface name's 255 characters and "_RRGGBB".
    static constexpr int nameLength = LightWaveWriter::surfaceNameLength + 7;

    ObjectMaterials() = default;
    ObjectMaterials(const ObjectMaterials&) = delete;
    ObjectMaterials& operator=(const ObjectMaterials&) = delete;
    ~ObjectMaterials();

    // `colours` holds one colour per face, or is null; false when out of memory.
    bool Build(const std::uint32_t* colours, std::int32_t faceCount);

    // The material of face i.
    std::int32_t MaterialOf(std::int32_t face) const;
    std::uint32_t Colour(std::int32_t material) const;
    // Writes the name into `buffer` of nameLength + 1 characters.
    void Name(std::int32_t material, const char* prefix, const char* objectName, char* buffer) const;

    std::int32_t count = 0;

private:
    const std::uint32_t* faceColours = nullptr;  // null: the default material alone
    std::uint32_t* distinct = nullptr;
};

// sRGB byte to linear light, as glTF's baseColorFactor takes it.
double LinearFromSrgb(std::uint32_t byte);
