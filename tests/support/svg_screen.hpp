#pragma once
// A picture of what an emulated terminal shows, as an SVG file: every cell's
// background and text colour from the 16-colour palette, in a monospace font,
// and the cursor where it stands. The README's screenshots are made so.

#include <string>

#include "support/vt_screen.hpp"

namespace quadrelo::testing {

std::string svgOf(const VtScreen& screen);

}  // namespace quadrelo::testing
