/*
 * Appends big-endian values to one growing byte string and fills in each chunk's size once its
 * body is complete. Begin pushes the offset of the size field on a stack and End or EndWithSize
 * pops it, so every close needs an open chunk.
 */
#include "brevo/testing/IffBuilder.h"

#include <cmath>
#include <fstream>
#include <iterator>

IffBuilder& IffBuilder::Begin(const char* id) {
    Id(id);
    // An offset stays valid when the string reallocates; a pointer would not.
    openSizeFields.push_back(bytes.size());
    return U4(0);
}

IffBuilder& IffBuilder::BeginForm(const char* formType) {
    Begin("FORM");
    return Id(formType);
}

IffBuilder& IffBuilder::End() {
    const std::size_t field = openSizeFields.back();
    // The body starts after the four size bytes. A body of 3 stores 3 and then gains a zero, which
    // counts only towards the enclosing chunks.
    const std::size_t size = bytes.size() - field - 4;
    EndWithSize(static_cast<std::uint32_t>(size));
    if (size % 2 != 0) {
        U1(0);
    }
    return *this;
}

IffBuilder& IffBuilder::EndWithSize(std::uint32_t size) {
    const std::size_t field = openSizeFields.back();
    openSizeFields.pop_back();
    for (int i = 0; i < 4; ++i) {
        bytes[field + static_cast<std::size_t>(i)] = static_cast<char>((size >> (24 - 8 * i)) & 0xFF);
    }
    return *this;
}

IffBuilder& IffBuilder::Id(const char* id) {
    bytes.append(id, 4);
    return *this;
}

IffBuilder& IffBuilder::U1(std::uint32_t value) {
    bytes.push_back(static_cast<char>(value & 0xFF));
    return *this;
}

IffBuilder& IffBuilder::U2(std::uint32_t value) {
    U1(value >> 8);
    return U1(value);
}

IffBuilder& IffBuilder::U4(std::uint32_t value) {
    U2(value >> 16);
    return U2(value);
}

IffBuilder& IffBuilder::Fract(double value) {
    // 1.5 becomes 98304, or 0x00018000; -1 becomes 0xFFFF0000 through the unsigned cast.
    const long long fixed = std::llround(value * 65536.0);
    return U4(static_cast<std::uint32_t>(fixed));
}

IffBuilder& IffBuilder::Vector(double x, double y, double z) {
    Fract(x);
    Fract(y);
    return Fract(z);
}

IffBuilder& IffBuilder::Text(const std::string& text) {
    bytes += text;
    return *this;
}

IffBuilder& IffBuilder::Truncate(std::size_t length) {
    bytes.resize(length);
    return *this;
}

TemporaryFile::TemporaryFile(const std::string& bytes) : path((directory.path() / "file").string()) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string TemporaryFile::Read() const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
