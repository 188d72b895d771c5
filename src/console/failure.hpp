#pragma once
// The one failure of the program: a typed number that cannot be read. It is
// raised by the input check and handled by nothing but the top level, which
// writes the failure report and ends the run with status 217.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/call_chain.hpp"

namespace quadrelo {

inline constexpr std::uint16_t kInvalidInput = 106;

struct StackLine {
    std::uint32_t address;
    const char* routine;  // nullptr: start-up code, shown as the address alone
    const char* file;
    std::uint32_t line;
};

class RunFailure : public std::runtime_error {
public:
    RunFailure(std::uint16_t code, const CallChain& chain, SourceSite checkSite);

    const char* className() const { return "EInOutError"; }
    std::uint16_t code() const { return code_; }
    // The code address first, then the routines of the chain, innermost first.
    const std::vector<StackLine>& stack() const { return stack_; }

private:
    std::uint16_t code_;
    std::vector<StackLine> stack_;
};

// The report's text, each line ended by CR LF.
std::string failureReport(const RunFailure& failure);

}  // namespace quadrelo
