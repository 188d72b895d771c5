/*
 * Reads text back from the window a Session's console holds, and builds a tall session already set
 * up as the menu would have set it.
 */
#include "support/session.hpp"

namespace quadrelo::testing {

std::string Session::row(int r) const {
    std::string text = window().rowText(r);
    // For an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row
    // is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::vector<std::string> Session::screen() const {
    std::vector<std::string> rows;
    for (int r = 1; r <= window().height(); ++r) rows.push_back(row(r));
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
}

}  // namespace quadrelo::testing

namespace quadrelo::testing {

std::vector<std::string> Session::commandOutput() const {
    std::vector<std::string> rows = screen();
    // With fewer than 21 kept rows, the output region is empty or was trimmed away entirely, so
    // nothing is returned.
    if (rows.size() < static_cast<std::size_t>(kOutputRow - 1)) return {};
    return std::vector<std::string>(rows.begin() + (kOutputRow - 1), rows.end());
}

}  // namespace quadrelo::testing

namespace quadrelo::testing {

std::unique_ptr<Session> presetSession(const Preset& preset) {
    auto s = tallSession();
    s->program->MAX = preset.size;
    s->program->POINT = static_cast<std::uint8_t>(preset.decimals);
    s->program->EQSYS = preset.equations;
    setRows(s->program->MAT1, preset.mat1);
    return s;
}

}  // namespace quadrelo::testing
