// Text that came from a file or a command line, made safe to echo in a message: a NUL or an ESC
// sequence in a bad replay line must neither cut the message short nor reach the terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// `text` in single quotes. Control characters (C0, DEL and C1), characters that print as nothing
// or reorder the text (a byte-order mark, zero-width and direction marks), bytes that are not
// well-formed UTF-8, the backslash and the quote itself are escaped (\n, \r, \t, \\, \', else \xNN per byte),
// so what is printed reads back as exactly the bytes given. Text longer than `maxCharacters`
// characters is cut there, with "..." and its whole length in bytes after the closing quote.
std::string quoted(std::string_view text, std::size_t maxCharacters = 64);

}  // namespace engine
