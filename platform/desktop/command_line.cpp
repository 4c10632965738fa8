#include "platform/desktop/command_line.h"

namespace platform::desktop {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

size_t skipBlanks(std::string_view text, size_t at) {
    while (at < text.size() && isBlank(text[at])) ++at;
    return at;
}

// The program name of a line that starts with a quote: quotes only group, backslashes are
// plain characters, and the name ends at the first blank outside quotes.
ProgramPart quotedName(std::string_view text, size_t at) {
    std::string name;
    bool quoted = false;
    for (; at < text.size() && (quoted || !isBlank(text[at])); ++at) {
        if (text[at] == '"')
            quoted = !quoted;
        else
            name += text[at];
    }
    return {name, text.substr(at)};
}

// Appends the argument that starts at `at` to `argument` and returns where it ends.
size_t readArgument(std::string_view text, size_t at, std::string& argument) {
    bool quoted = false;
    while (at < text.size() && (quoted || !isBlank(text[at]))) {
        char c = text[at];
        if (c == '\\') {
            size_t run = 0;
            while (at < text.size() && text[at] == '\\') ++run, ++at;
            bool beforeQuote = at < text.size() && text[at] == '"';
            argument.append(beforeQuote ? run / 2 : run, '\\');
            if (beforeQuote && run % 2 == 1) argument += '"', ++at;
        } else if (c == '"') {
            if (quoted && at + 1 < text.size() && text[at + 1] == '"') {
                argument += '"';
                at += 2;
                quoted = false;
            } else {
                quoted = !quoted;
                ++at;
            }
        } else {
            argument += c;
            ++at;
        }
    }
    return at;
}

}  // namespace

std::vector<ProgramPart> programReadings(std::string_view commandLine) {
    std::vector<ProgramPart> readings;
    size_t start = skipBlanks(commandLine, 0);
    for (size_t at = start; at < commandLine.size(); at = skipBlanks(commandLine, at)) {
        size_t wordEnd = at;
        while (wordEnd < commandLine.size() && !isBlank(commandLine[wordEnd])) ++wordEnd;
        if (commandLine.substr(at, wordEnd - at).find('"') != std::string_view::npos) {
            // Quotes say where the name ends: the first word is then the only reading.
            if (at == start) readings.push_back(quotedName(commandLine, start));
            break;
        }
        readings.push_back({std::string(commandLine.substr(start, wordEnd - start)), commandLine.substr(wordEnd)});
        at = wordEnd;
    }
    return readings;
}

std::vector<std::string> splitArguments(std::string_view text) {
    std::vector<std::string> arguments;
    for (size_t at = skipBlanks(text, 0); at < text.size(); at = skipBlanks(text, at)) {
        std::string argument;
        at = readArgument(text, at, argument);
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

}  // namespace platform::desktop
