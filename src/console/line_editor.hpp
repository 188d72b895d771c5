#pragma once
// The line editor behind every typed number: at most 254 characters, typing
// overwrites when the cursor is inside the text, Backspace only at the end,
// Escape clears, Home/Left/Right/End move, Enter ends the line. Everything is
// echoed into the text window.

#include <cstdint>
#include <functional>
#include <string>

#include "console/text_window.hpp"

namespace quadrelo {

inline constexpr std::size_t kMaxLineLength = 254;

// `readKey` returns codes as the program's key read does: an extended key is
// 0 followed by its code. The result ends with a carriage return and a line feed.
std::string editLine(TextWindow& window, const std::function<std::uint8_t()>& readKey);

}  // namespace quadrelo
