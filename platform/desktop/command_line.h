#pragma once
// Reading a command line the platform's way: one string, split by the program that starts.

#include <string>
#include <string_view>
#include <vector>

namespace platform::desktop {

// One way to read where the program's name ends: the name as written (quotes removed) and
// the text after it, which holds the arguments.
struct ProgramPart {
    std::string name;
    std::string_view rest;
};

// The readings of a command line's program name, in the order the platform tries them. When
// the first word holds a quote, the name runs to the first blank outside quotes and that is
// the only reading. An unquoted name may hold blanks: each longer run of words, up to the
// first word with a quote, is another reading ("a b c" gives "a", "a b", "a b c"); the first
// that names an existing file wins. Empty when the line holds nothing but blanks.
std::vector<ProgramPart> programReadings(std::string_view commandLine);

// Splits the arguments that follow the program name. Blanks (space, tab) separate; a quoted
// part groups, and may sit inside an argument; inside quotes a doubled quote is a literal quote
// and ends the quoted part; backslashes are literal except before a quote, where each pair
// gives one backslash and an odd one left over makes the quote literal. A quote left open runs
// to the end of the line.
std::vector<std::string> splitArguments(std::string_view text);

}  // namespace platform::desktop
