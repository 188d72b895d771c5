/*
 * Turns one console key record into raw key events for the key rules: rawKeyEvent maps the fields,
 * and translateRecord feeds the rules once per repeat and queues the keys they give.
 */
#include "windows/windows_key_record.hpp"

#include <algorithm>

namespace quadrelo {

namespace {

bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

bool has(const ConsoleKeyRecord& record, std::uint32_t bits) { return (record.controlKeyState & bits) != 0; }

}  // namespace

std::optional<RawKeyEvent> rawKeyEvent(const ConsoleKeyRecord& record) {
    if (isLowSurrogate(record.character)) return std::nullopt;
    RawKeyEvent event;
    event.action = record.keyDown ? RawKeyEvent::Action::Press : RawKeyEvent::Action::Release;
    // Set-1 scan codes fit a byte; the E0 prefix is the enhanced flag.
    event.scanCode = static_cast<std::uint8_t>(record.virtualScanCode & 0xFF);
    event.enhanced = has(record, key_state::kEnhanced);
    // A zero character means the key typed nothing, so it stays 0 rather than going through
    // typedByte.
    event.character = record.character == 0 ? 0 : typedByte(record.character);
    event.modifiers.shift = has(record, key_state::kShift);
    event.modifiers.ctrl = has(record, key_state::kLeftCtrl | key_state::kRightCtrl);
    event.modifiers.leftAlt = has(record, key_state::kLeftAlt);
    event.modifiers.rightAlt = has(record, key_state::kRightAlt);
    return event;
}

void translateRecord(KeyRules& rules, const ConsoleKeyRecord& record, std::deque<Key>& keys) {
    std::optional<RawKeyEvent> event = rawKeyEvent(record);
    if (!event) return;
    // A release is fed once; a press with repeat count 3 gives Press, Repeat, Repeat, and a count
    // of 0 still gives one Press.
    const int times = record.keyDown ? std::max<int>(record.repeatCount, 1) : 1;
    for (int i = 0; i < times; ++i) {
        // The rules may give no key for an event; then nothing is queued.
        if (const std::optional<Key> key = rules.translate(*event)) keys.push_back(*key);
        event->action = RawKeyEvent::Action::Repeat;
    }
}

}  // namespace quadrelo
