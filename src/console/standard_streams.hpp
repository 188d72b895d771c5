#pragma once
// Whether the standard streams are terminals. Each platform's backend answers
// in its own way; main asks before it starts the program.

namespace quadrelo {

bool inputIsTerminal();
bool outputIsTerminal();

}  // namespace quadrelo
