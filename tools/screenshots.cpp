// make screenshots: writes the README's pictures of the program into a
// folder (tests/app/screenshots_test.cpp fails when those in docs/ no
// longer match what the program draws).
#include <cstdio>
#include <fstream>
#include <string>

#include "support/pictures.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: quadrelo_screenshots FOLDER\n", stderr);
        return 2;
    }
    int failed = 0;
    for (const auto& picture : quadrelo::testing::programPictures()) {
        const std::string path = std::string(argv[1]) + "/" + picture.file;
        std::ofstream out(path, std::ios::binary);
        if (!(out << picture.svg)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
