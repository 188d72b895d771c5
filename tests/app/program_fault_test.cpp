// A fault that is none of the program's own ways out (memory running out, a
// library throwing) still ends the run in order: the last frame shown, the
// terminal handed back, one line on standard error, a status of its own.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "app/program.hpp"
#include "console/exit_status.hpp"
#include "support/fake_terminal.hpp"

namespace quadrelo {
namespace {

struct Case {
    const char* name;
    std::function<void()> fault;
    const char* message;
};

class ProgramFault : public ::testing::TestWithParam<Case> {};

TEST_P(ProgramFault, HandsTheTerminalBackWithOneLineAndTheFaultStatus) {
    // The first wait for a key meets the fault.
    testing::FakeTerminal terminal;
    terminal.beforeRead = GetParam().fault;
    Console console(terminal);
    Program program(console);
    int status = -1;
    ASSERT_NO_THROW(status = program.run());
    EXPECT_EQ(status, exit_status::kFault);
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
