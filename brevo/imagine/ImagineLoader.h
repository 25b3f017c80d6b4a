#pragma once
// Reads an Imagine object file (IFF FORM TDDD) into a tree of Objects, one per object
// description, nested as the file nests them. Objects are made only through `factory`, so the
// caller chooses their class. Every index the loader hands on has been checked: a face names only
// edges of its object, an edge only points of its object.
//
//   ImagineLoader loader;
//   loader.factory = NewPolyFace;
//   Object* root = loader.Load(name);   // null on failure, the message then in loader.error
//
// The caller owns the returned root. `error` points into the loader for some messages, so read it
// before the loader goes.

#include "brevo/imagine/IffFile.h"
#include "brevo/support/List.h"
#include "brevo/frame/Object.h"
#include "brevo/support/Stack.h"
#include "brevo/support/Vector.h"

#include <cstdint>

// Makes a new, unlinked object, or returns null when memory is exhausted.
using ObjectFactory = Object* (*)();

class ImagineLoader : public IffFile {
public:
    // Reads the whole file and returns its last top-level object, or null after a failure. Every
    // object that is not part of the returned tree, nor kept in `replaced`, has been released by then.
    Object* Load(const char* name);

    // Keeps the first message and destroys everything read so far; reading then stops.
    void Fail(const char* message) override;

    ObjectFactory factory = nullptr;
    Object* root = nullptr;
    // When set, a top-level object that a later one replaces as root is appended here, in file
    // order, instead of being destroyed; the caller owns them. A failure empties the list.
    List* replaced = nullptr;
    Stack<Object*> parents;  // enclosing objects within the OBJ chunk being read

private:
    void ReadObj(Object* parent);
    Object* ReadDesc(Object* parent);
    // Hands one sub-chunk of a DESC to its handler.
    void ReadDescChunk(std::int32_t id, Object& object);
    Vector ReadVector();

    void ReadName(Object& object);
    void ReadPosition(Object& object);
    void ReadAxis(Object& object);
    void ReadPoints(Object& object);
    void ReadEdges(Object& object);
    void ReadFaces(Object& object);
    // One of the colour lists, read only when it holds a value for every face.
    void ReadColours(Object& object, RecordArray<std::uint32_t>& list);
    // Rejects an object whose faces or edges name entries beyond its lists.
    void CheckIndices(const Object& object);
    void FailIndex(const char* format, long item, long index, long count);

    char failureText[96] = {};
};
