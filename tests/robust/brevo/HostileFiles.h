#pragma once
// Imagine object files made to break a reader: counts that promise more than the file holds, chunk
// sizes that lie, deep nesting, names without their zero, indices at and past their limits. Each
// comes with the outcome the conversion must reach.

#include <string>
#include <vector>

struct HostileFile {
    const char* what;
    std::string bytes;
    int status;         // exit status of the conversion
    std::string error;  // exactly what goes to standard error
    // After a successful conversion: the surface name and the numbers of points and polygons
    // written.
    std::string surface;
    long points;
    long polygons;
};

std::vector<HostileFile> HostileFiles();
