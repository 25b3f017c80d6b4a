#pragma once
// Object and material names in the text of the scene formats. Imagine names are bytes in ISO 8859-1;
// glTF and OBJ take UTF-8, so each byte from 0x80 up becomes its two-byte UTF-8 form. A sink is an
// OutputFile or a TextBuffer.

#include <cstdint>

template <typename Sink>
void WriteLatin1(Sink& sink, unsigned char c) {
    if (c < 0x80) {
        sink.Byte(c);
    } else {
        sink.Byte(0xC0u | (c >> 6));
        sink.Byte(0x80u | (c & 0x3Fu));
    }
}

// A JSON string, quotes included: '"', '\' and control characters escaped.
template <typename Sink>
void WriteJsonName(Sink& sink, const char* name) {
    sink.Byte('"');
    for (const char* p = name; *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            sink.Byte('\\');
            sink.Byte(c);
        } else if (c < 0x20 || c == 0x7F) {
            sink.Format("\\u%04x", static_cast<unsigned>(c));
        } else {
            WriteLatin1(sink, c);
        }
    }
    sink.Byte('"');
}

// One OBJ or MTL word: these formats split their lines at blanks, so every blank or control
// character becomes '_'.
template <typename Sink>
void WriteWordName(Sink& sink, const char* name) {
    for (const char* p = name; *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        WriteLatin1(sink, c <= 0x20 || c == 0x7F || c == 0xA0 ? '_' : c);
    }
}
