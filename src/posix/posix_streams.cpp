/*
 * Tells whether standard input and standard output each reach a terminal, as isatty reports it.
 */
#include <unistd.h>

#include "console/standard_streams.hpp"

namespace quadrelo {

bool inputIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }
bool outputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

}  // namespace quadrelo
