#pragma once
// The attribute byte of a window cell, the one place that knows its layout:
//
//   bits 0-3  text colour, a palette index 0-15
//   bits 4-6  background, a palette index 0-7
//   bit 7     the background's intensity bit (the PC's blink bit), which
//             turns background b into b + 8
//
// So the background a user sees is the byte's high nibble, a palette index
// 0-15, and the text colour its low nibble. A text colour of 128 and up sets
// the intensity bit; a background request sets only bits 4-6.

#include <cstdint>

namespace quadrelo::attr {

inline constexpr std::uint8_t kTextBits = 0x0F;
inline constexpr std::uint8_t kBackgroundBits = 0x70;
inline constexpr std::uint8_t kIntensityBit = 0x80;
inline constexpr int kBackgroundShift = 4;

// The colours of a byte as shown, palette indices 0-15.
constexpr int text(std::uint8_t a) { return a & kTextBits; }
constexpr int background(std::uint8_t a) { return a >> kBackgroundShift; }

// The byte that shows `textColour` on `backgroundColour` (palette indices 0-15).
constexpr std::uint8_t of(int textColour, int backgroundColour = 0) {
    return static_cast<std::uint8_t>((backgroundColour << kBackgroundShift) | textColour);
}

// What a request for text colour `c` makes of `a`: c's low four bits and
// bit 7 replace a's, the background bits stay.
constexpr std::uint8_t afterTextColor(std::uint8_t a, std::uint8_t c) {
    return static_cast<std::uint8_t>((a & kBackgroundBits) | (c & (kTextBits | kIntensityBit)));
}
// What a request for background `c` makes of `a`: the background becomes c
// mod 8 (15 gives light grey), the text colour and bit 7 stay.
constexpr std::uint8_t afterTextBackground(std::uint8_t a, std::uint8_t c) {
    return static_cast<std::uint8_t>(((c << kBackgroundShift) & kBackgroundBits) | (a & (kTextBits | kIntensityBit)));
}
// `a` shown with text colour `c` (0-15), its background kept.
constexpr std::uint8_t withText(std::uint8_t a, int c) { return of(c, background(a)); }
// `a` shown on background `c` (0-15), its text colour kept.
constexpr std::uint8_t withBackground(std::uint8_t a, int c) { return of(text(a), c); }

// Light grey on black: a fresh window's colours.
inline constexpr std::uint8_t kPlain = of(7, 0);

}  // namespace quadrelo::attr
