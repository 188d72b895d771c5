#pragma once
// The Windows console's key records, as the program reads them, turned into
// the raw key events the key rules take. Pure and free of the Windows
// headers, so that it builds and is tested on every platform; the Windows
// backend copies each KEY_EVENT_RECORD into a ConsoleKeyRecord field by field.

#include <cstdint>
#include <deque>
#include <optional>

#include "keys/key_event.hpp"

namespace quadrelo {

// The bits of a key record's control-key state, with the console's values.
namespace key_state {
inline constexpr std::uint32_t kRightAlt = 0x0001;
inline constexpr std::uint32_t kLeftAlt = 0x0002;
inline constexpr std::uint32_t kRightCtrl = 0x0004;
inline constexpr std::uint32_t kLeftCtrl = 0x0008;
inline constexpr std::uint32_t kShift = 0x0010;
inline constexpr std::uint32_t kNumLock = 0x0020;
inline constexpr std::uint32_t kEnhanced = 0x0100;
}  // namespace key_state

struct ConsoleKeyRecord {
    bool keyDown = true;
    std::uint16_t repeatCount = 1;
    std::uint16_t virtualKeyCode = 0;
    std::uint16_t virtualScanCode = 0;
    char16_t character = 0;  // UTF-16, as the console's wide read gives it
    std::uint32_t controlKeyState = 0;
};

// The event one record stands for; a press that repeats stands for further
// Repeat events (the record's repeat count less one). Nothing for the second
// half of a character outside the Basic Multilingual Plane: its first half
// already stood for the whole character.
std::optional<RawKeyEvent> rawKeyEvent(const ConsoleKeyRecord& record);

// Feeds one record to the rules, a press once for each repeat it stands for,
// and appends the keys they give.
void translateRecord(KeyRules& rules, const ConsoleKeyRecord& record, std::deque<Key>& keys);

}  // namespace quadrelo
