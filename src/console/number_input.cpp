/*
 * Reads numbers from a line buffer that lasts the whole run. token skips blanks, fetching new
 * lines as needed, and returns the next run of non-blanks. The READ* functions parse it; on
 * rejection they set a pending code instead of throwing. typed runs the read, then CHECKIO, which
 * throws RunFailure with the call chain and the caller's site, then drops the rest of the line.
 */
#include "console/number_input.hpp"

#include "console/failure.hpp"
#include "numbers/number_syntax.hpp"

namespace quadrelo {

namespace {

// Every byte up to 32 counts as blank, so control characters separate tokens just as spaces do.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

std::string_view NumberInput::token() {
    // Blanks and control characters before the number are skipped, across as
    // many empty lines as the user enters; nothing is written meanwhile.
    for (;;) {
        while (pos_ < line_.size() && isBlank(line_[pos_])) ++pos_;
        if (pos_ < line_.size()) break;
        line_ = nextLine_();
        pos_ = 0;
    }
    const std::size_t start = pos_;
    while (pos_ < line_.size() && !isBlank(line_[pos_])) ++pos_;
    // The view points into line_, so it is valid only until the next line is fetched.
    return std::string_view(line_).substr(start, pos_ - start);
}

template <class T>
T NumberInput::typed(void (NumberInput::*read)(T&), SourceSite where) {
    T value{};
    (this->*read)(value);
    // Checked before the discard, so a rejected token throws with the rest of its line still in
    // the buffer.
    CHECKIO(where);
    DISCARDLINE();
    CHECKIO(where);
    return value;
}

std::int32_t NumberInput::typedSigned(SourceSite where) { return typed(&NumberInput::READSIGNED, where); }

std::uint32_t NumberInput::typedUnsigned(SourceSite where) { return typed(&NumberInput::READUNSIGNED, where); }

double NumberInput::typedReal(SourceSite where) { return typed(&NumberInput::READREAL, where); }

void NumberInput::READSIGNED(std::int32_t& target) {
    if (const auto value = parseSignedToken(token())) {
        target = *value;
    } else {
        // target keeps its value, which typed set to zero.
        pending_ = kInvalidInput;
    }
}

void NumberInput::READUNSIGNED(std::uint32_t& target) {
    if (const auto value = parseUnsignedToken(token())) {
        target = *value;
    } else {
        pending_ = kInvalidInput;
    }
}

void NumberInput::READREAL(double& target) {
    if (const auto value = parseRealToken(token())) {
        target = *value;
    } else {
        pending_ = kInvalidInput;
    }
}

void NumberInput::DISCARDLINE() {
    while (pos_ < line_.size()) {
        const char c = line_[pos_++];
        if (c == '\n') return;
        if (c == '\r') {
            // CR LF counts as one line end; a lone CR or a lone LF also ends the line.
            if (pos_ < line_.size() && line_[pos_] == '\n') ++pos_;
            return;
        }
    }
}

void NumberInput::CHECKIO(SourceSite where) {
    if (pending_ == 0) return;
    const std::uint16_t code = pending_;
    // Cleared before the throw, so each pending code is raised once.
    pending_ = 0;
    throw RunFailure(code, chain_, where);
}

}  // namespace quadrelo
