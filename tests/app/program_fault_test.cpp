// A fault that is none of the program's own ways out (memory running out, a
// library throwing) still ends the run in order: the last frame shown, the
// terminal handed back, one line on standard error, a status of its own.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "app/program.hpp"

namespace quadrelo {
namespace {

// Draws like a terminal, and the first wait for a key meets the fault.
class FaultyTerminal final : public Terminal {
public:
    explicit FaultyTerminal(std::function<void()> fault) : fault_(std::move(fault)) {}

    int columns() const override { return 80; }
    int rows() const override { return 25; }
    void currentSize(int& columns, int& rows) const override {
        columns = 80;
        rows = 25;
    }
    void write(std::string_view bytes) override { output += bytes; }
    InputEvent read(int) override {
        fault_();
        return {};
    }
    std::int64_t nowMs() override { return 0; }
    std::uint32_t tickMs() override { return 0; }
    void sleepMs(unsigned) override {}
    void restore() override { ++restored; }
    void writeError(std::string_view text) override { errors += text; }

    std::string output;
    std::string errors;
    int restored = 0;

private:
    std::function<void()> fault_;
};

struct Case {
    const char* name;
    std::function<void()> fault;
    const char* message;
};

class ProgramFault : public ::testing::TestWithParam<Case> {};

TEST_P(ProgramFault, HandsTheTerminalBackWithOneLineAndStatus70) {
    FaultyTerminal terminal(GetParam().fault);
    Console console(terminal);
    Program program(console);
    int status = -1;
    ASSERT_NO_THROW(status = program.run());
    EXPECT_EQ(status, 70);
    EXPECT_EQ(terminal.restored, 1);
    EXPECT_EQ(terminal.errors, GetParam().message);
    EXPECT_NE(terminal.output.find("x) Koniec"), std::string::npos) << "the menu was never shown";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ProgramFault,
    ::testing::Values(
        Case{"OutOfMemory", [] { throw std::bad_alloc(); }, "quadrelo: out of memory; quitting\n"},
        Case{"LibraryException", [] { throw std::length_error("basic_string::_M_create"); },
             "quadrelo: internal error: basic_string::_M_create; quitting\n"},
        Case{"NotAnException", [] { throw 42; }, "quadrelo: internal error; quitting\n"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace quadrelo
