#pragma once
// Typed numbers: one input line for the whole run, filled by the line editor,
// a read position, and the pending input result that the input check turns
// into the run's failure. Every numeric prompt takes its number through one
// of the typed* functions, which run the whole sequence: the read, CHECKIO,
// DISCARDLINE, CHECKIO.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "console/call_chain.hpp"

namespace quadrelo {

class NumberInput {
public:
    NumberInput(std::function<std::string()> nextLine, CallChain& chain)
        : nextLine_(std::move(nextLine)), chain_(chain) {}

    // The number typed at a prompt, the rest of its line thrown away. A
    // rejected token raises the run's failure, which names the caller's line.
    std::int32_t typedSigned(SourceSite where = SourceSite::here());
    std::uint32_t typedUnsigned(SourceSite where = SourceSite::here());
    double typedReal(SourceSite where = SourceSite::here());

private:
    template <class T>
    T typed(void (NumberInput::*read)(T&), SourceSite where);
    void READSIGNED(std::int32_t& target);
    void READUNSIGNED(std::uint32_t& target);
    void READREAL(double& target);
    void DISCARDLINE();
    // Raises the run's failure when a read has rejected its token.
    void CHECKIO(SourceSite where);
    std::string_view token();

    std::function<std::string()> nextLine_;
    CallChain& chain_;
    std::string line_;
    std::size_t pos_ = 0;
    std::uint16_t pending_ = 0;
};

}  // namespace quadrelo
