#pragma once
// The 16 colours of a PC's text mode, by palette index (attribute.hpp): the
// colours every screen that shows the window in colours of its own paints.

#include <array>
#include <string_view>

namespace quadrelo {

inline constexpr std::array<std::string_view, 16> kPalette = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};

}  // namespace quadrelo
