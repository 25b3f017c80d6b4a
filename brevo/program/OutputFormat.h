#pragma once
// The output format, chosen by the output name's extension without regard to case: .glb, .gltf,
// .obj and .stl; any other name is written as a LightWave object.

enum class OutputFormat {
    LightWave,
    GltfBinary,
    GltfText,
    Wavefront,
    Stl,
};

OutputFormat OutputFormatOf(const char* outputName);
