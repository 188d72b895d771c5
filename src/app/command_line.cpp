#include "app/command_line.hpp"

#include <array>

#include "console/exit_status.hpp"

#ifndef QUADRELO_VERSION
#error "the build defines QUADRELO_VERSION (CMakeLists.txt's project version)"
#endif

namespace quadrelo {
namespace {

constexpr std::string_view kHelpOption = "--help";
constexpr std::string_view kVersionOption = "--version";

struct StatusLine {
    int status;
    std::string_view meaning;
};

// In the order of the manual page's EXIT STATUS, which says more.
constexpr std::array<StatusLine, 6> kStatuses = {{
    {exit_status::kFarewell, "the x command, --help or --version ended the run"},
    {exit_status::kEndOfInput, "the keyboard input ended"},
    {exit_status::kUsage, "an argument the program does not take"},
    {exit_status::kNoScreen, "keys from a terminal, but standard output is not one"},
    {exit_status::kFault, "an internal error"},
    {exit_status::kFailure, "a typed number could not be read"},
}};

std::string usage() {
    std::string text =
        "Usage: quadrelo [--help | --version]\n"
        "\n"
        "An interactive matrix calculator for the terminal: three square matrices\n"
        "of up to 100 x 100 real numbers, typed or generated, shown in colour,\n"
        "scaled, transposed, rotated, added, multiplied, and solved as a system of\n"
        "linear equations. Its texts are Slovak, written without diacritics.\n"
        "Run without arguments, it takes the terminal's window until it ends.\n"
        "\n"
        "Keys:\n"
        "  a to k, y, z   the menu's commands, as the menu shows them\n"
        "  x              a farewell, then the end\n"
        "  Enter          ends a typed number; Backspace, Escape (clear), Home,\n"
        "                 End, Left and Right edit it\n"
        "  Ctrl+C         ends the program at once\n"
        "\n"
        "Exit status:\n";
    for (const StatusLine& line : kStatuses) {
        std::string number = std::to_string(line.status);
        text += "  " + number + std::string(5 - number.size(), ' ');
        text += line.meaning;
        text += '\n';
    }
    return text + "\nMore in: man quadrelo\n";
}

// An argument as it can be shown safely: control bytes would act on the
// terminal that shows the message.
std::string shown(std::string_view argument) {
    std::string text;
    for (char c : argument) {
        const auto byte = static_cast<unsigned char>(c);
        text += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
    return text;
}

// A start that ends at once: what to print on each stream, and the status.
Launch ending(int status, std::string output, std::string error) {
    return {.runsProgram = false, .output = std::move(output), .error = std::move(error), .status = status};
}

Launch refuse(std::string_view argument) {
    return ending(exit_status::kUsage, "",
                  "quadrelo: unexpected argument '" + shown(argument) + "' (see quadrelo --help)\n");
}

Launch screenCheck(StandardStreams streams) {
    // Keys typed at a terminal while the screen goes to a pipe or a file would
    // drive a program nobody can see. Keys and screen both redirected is a
    // recorded run, and goes ahead.
    if (!streams.inputIsTerminal || streams.outputIsTerminal) return {.runsProgram = true, .output = {}, .error = {}, .status = 0};
    return ending(exit_status::kNoScreen, "", "quadrelo: standard output is not a terminal; run it in one\n");
}

}  // namespace

Launch launch(std::span<const std::string_view> arguments, StandardStreams streams) {
    if (arguments.empty()) return screenCheck(streams);
    const std::string_view first = arguments[0];
    const bool option = first == kHelpOption || first == kVersionOption;
    // An option stands alone: the first argument that is not one, or the one
    // after an option, is the one to name.
    if (!option || arguments.size() > 1) return refuse(option ? arguments[1] : first);
    return ending(exit_status::kFarewell, first == kHelpOption ? usage() : "quadrelo " QUADRELO_VERSION "\n", "");
}

}  // namespace quadrelo
