// brevo_random_objects DIR COUNT [SEED]: writes DIR/random-NNNNN.iob, COUNT random objects from SEED
// (default 1), for comparing what different builds of brevo write from them.
#include "tests/exactness/brevo/RandomObjects.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "Usage: brevo_random_objects DIR COUNT [SEED]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const unsigned count = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    const unsigned seed = argc == 4 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 1u;
    for (unsigned i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/random-%05u.iob", i);
        std::ofstream file(dir + name, std::ios::binary);
        file << RandomObjectFile(seed, i);
        if (!file.flush()) {
            std::fprintf(stderr, "brevo_random_objects: cannot write %s%s\n", dir.c_str(), name);
            return 1;
        }
    }
    return 0;
}
