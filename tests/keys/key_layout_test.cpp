#include "keys/key_layout.hpp"

#include <gtest/gtest.h>

#include "keys/key_codes.hpp"

namespace quadrelo {
namespace {

// Every character a terminal can send comes from a key that types it back.
TEST(KeyLayout, EveryAsciiCharacterIsTypedByItsKey) {
    for (int c = 1; c < 0x80; ++c) {
        const auto character = static_cast<std::uint8_t>(c);
        const std::optional<TypedKey> key = keyTyping(character);
        ASSERT_TRUE(key.has_value()) << c;
        const std::uint8_t typed = typedCharacter(PcKey{key->scanCode}, key->shift, key->ctrl);
        // DEL is Backspace, which types BS; ESC is its own key, Ctrl+[ aside.
        EXPECT_EQ(typed, c == 0x7F ? 8 : c) << c;
    }
    EXPECT_EQ(keyTyping(0), std::nullopt);
    EXPECT_EQ(keyTyping(0xE9), std::nullopt);
}

TEST(KeyLayout, KeysAndTheirCharacters) {
    struct Row {
        TypedKey key;
        std::uint8_t character;
    };
    constexpr std::uint8_t kQ = 0x10, kA = 0x1E, kOpenBracket = 0x1A, kDigit6 = 0x07, kMinus = 0x0C;
    const Row rows[] = {
        {{kQ, false, false}, 'q'},
        {{kQ, true, false}, 'Q'},
        {{kA, false, true}, 1},
        {{kA, true, true}, 1},
        {{kOpenBracket, false, true}, 27},
        {{kDigit6, true, true}, 30},       // Ctrl+^
        {{kMinus, true, true}, 31},        // Ctrl+_
        {{scan::kDigit2, true, true}, 0},  // Ctrl+@ is NUL
        {{scan::kDigit1, false, true}, 0},
        {{scan::kSpace, false, true}, ' '},
        {{scan::kEnter, false, true}, 10},
        {{scan::kBackspace, false, true}, 8},
        {{scan::kTab, false, true}, 0},
        {{scan::kTab, true, false}, 9},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(typedCharacter(PcKey{row.key.scanCode}, row.key.shift, row.key.ctrl), row.character)
            << int{row.key.scanCode} << " shift " << row.key.shift << " ctrl " << row.key.ctrl;
    }
}

// Keys outside the main block type what they are given, and nothing with Ctrl.
TEST(KeyLayout, KeysOutsideTheMainBlock) {
    const PcKey keypad6{scan::kRight, false, '6'};
    EXPECT_EQ(typedCharacter(keypad6, false, false), '6');
    EXPECT_EQ(typedCharacter(keypad6, false, true), 0);
    EXPECT_EQ(typedCharacter(PcKey{scan::kSlash, true, '/'}, false, false), '/');
    EXPECT_EQ(typedCharacter(PcKey{scan::kF1}, false, false), 0);
    EXPECT_EQ(typedCharacter(PcKey{0, false, 0xE9}, true, false), 0xE9);
}

}  // namespace
}  // namespace quadrelo
