// The installer's command-line split: any bytes as the command line the application manager is
// started with, through the program-name readings and the argument split. A name or arguments
// longer than the line, a rest that is not the line's own text, or arguments with more blanks
// than the line (each must come from a quoted part of it) are findings.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/desktop/command_line.h"

namespace {

size_t blanks(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view line(reinterpret_cast<const char*>(data), size);
    for (const platform::desktop::ProgramPart& reading : platform::desktop::programReadings(line)) {
        const std::string_view rest = reading.rest;
        if (reading.name.size() > size ||
            (!rest.empty() && (rest.data() < line.data() || rest.data() + rest.size() > line.data() + size)))
            std::abort();
        // The arguments that follow this reading of the name, as the process start splits them.
        size_t total = 0, totalBlanks = 0;
        for (const std::string& argument : platform::desktop::splitArguments(rest)) {
            total += argument.size();
            totalBlanks += blanks(argument);
        }
        if (total > rest.size() || totalBlanks > blanks(rest)) std::abort();
    }
    return 0;
}
