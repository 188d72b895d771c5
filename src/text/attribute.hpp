#pragma once
// The attribute byte of a window cell, the one place that knows its layout:
//
//   bits 0-3  text colour, a palette index 0-15
//   bits 4-6  background, a palette index 0-7
//   bit 7     the blink bit, which the terminal shows as the background's
//             bright half (background b becomes b + 8)
//
// So the background a user sees is the byte's high nibble, a palette index
// 0-15, and the text colour its low nibble. Setting a text colour of 128 and
// up sets the blink bit; setting a background takes only its three bits.

#include <cstdint>

namespace quadrelo::attr {

inline constexpr std::uint8_t kTextBits = 0x0F;
inline constexpr std::uint8_t kBackgroundBits = 0x70;
inline constexpr std::uint8_t kBlinkBit = 0x80;
inline constexpr int kBackgroundShift = 4;

// The colours of a byte as shown, palette indices 0-15.
constexpr int text(std::uint8_t a) { return a & kTextBits; }
constexpr int background(std::uint8_t a) { return a >> kBackgroundShift; }

// The byte that shows `textColour` on `backgroundColour` (palette indices 0-15).
constexpr std::uint8_t of(int textColour, int backgroundColour = 0) {
    return static_cast<std::uint8_t>((backgroundColour << kBackgroundShift) | textColour);
}

// `a` with the text colour and blink bit of `c` (what setting a text colour does).
constexpr std::uint8_t withTextAndBlink(std::uint8_t a, std::uint8_t c) {
    return static_cast<std::uint8_t>((a & kBackgroundBits) | (c & (kTextBits | kBlinkBit)));
}
// `a` with background `c` mod 8, its text colour and blink bit kept (what
// setting a background does).
constexpr std::uint8_t withBackgroundBits(std::uint8_t a, std::uint8_t c) {
    return static_cast<std::uint8_t>(((c << kBackgroundShift) & kBackgroundBits) | (a & (kTextBits | kBlinkBit)));
}
// `a` shown with text colour `c` (0-15), its background kept.
constexpr std::uint8_t withText(std::uint8_t a, int c) { return of(c, background(a)); }
// `a` shown on background `c` (0-15), its text colour kept.
constexpr std::uint8_t withBackground(std::uint8_t a, int c) { return of(text(a), c); }

// Light grey on black: a fresh window's colours.
inline constexpr std::uint8_t kPlain = of(7, 0);

}  // namespace quadrelo::attr
