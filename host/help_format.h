#pragma once
// The layout of morvante --help: each option with its value in a column of its own, its
// text beside it and wrapped to the terminal's width, and what it needs (--headless)
// on a line of its own below; the description and the closing notes wrapped the same.
#include <CLI/CLI.hpp>

#include <cstddef>
#include <memory>
#include <string>

namespace host {

// Words of text broken into lines of at most `width` characters, each after `indent`
// spaces; a word longer than a line stands alone. A newline in the text starts a new
// paragraph. No newline at the end.
std::string Wrap(const std::string& text, size_t width, size_t indent);

// A CLI11 formatter for the layout above, for a terminal `columns` wide (at least 40;
// 0 for one that is not a terminal, taken as 80).
std::shared_ptr<CLI::Formatter> HelpFormatter(int columns);

}  // namespace host
