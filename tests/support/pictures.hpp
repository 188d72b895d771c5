#pragma once
// The README's pictures: scripted sessions of the real program whose bytes
// are played on the emulated terminal and drawn as SVG (make screenshots
// writes them to docs/, and a test checks that they still match).

#include <string>
#include <vector>

namespace quadrelo::testing {

struct Picture {
    std::string file;  // its name under docs/
    std::string svg;
};

std::vector<Picture> programPictures();

}  // namespace quadrelo::testing
