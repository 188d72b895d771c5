#pragma once
// The window as a user sees it: each row's text with a colour mark wherever
// the visible colour changes, so one string states both what is shown and
// in which colours. A mark names the text colour, and the background after a
// slash when it is not black: "{yellow}Velkost matice: {blue/lightgray} 4 ".
// A space shows only its background, so it never brings a mark for a text
// colour of its own; trailing spaces on black are dropped.

#include <string>
#include <vector>

#include "screen/text_window.hpp"

namespace quadrelo::testing {

std::string styledRow(const TextWindow& window, int row);

// Rows first..last, both included.
std::vector<std::string> styledRows(const TextWindow& window, int first, int last);

}  // namespace quadrelo::testing
