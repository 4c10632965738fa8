/*
 * Builds the log's records as 8-bit strings and leaves the writing to its callers. Formatted parts
 * go through the bounded `format`; the two register texts join their heading, the address from
 * `pointerText` and the block from `registerLines`. The user-interface thread's text is assembled
 * narrow and widened at the end. No state is kept here: start and fault counts and the start-up
 * stage come in as arguments.
 */
#include "shell/log_records.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>

#include "engine/version.h"

namespace {

constexpr const char* editionLabel = "SE";
constexpr unsigned countersAlwaysZero = 0;

// The attribute lets the compiler check the arguments against the pattern. Text beyond 1023
// characters is cut, and an encoding error gives an empty string.
__attribute__((format(printf, 1, 2))) std::string format(const char* pattern, ...) {
    char text[1024];
    va_list args;
    va_start(args, pattern);
    int length = std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    if (length < 0) return {};
    // vsnprintf returns the length the full text would have had, so a 2000-character result must
    // be held to the 1023 characters that are in the buffer.
    return std::string(text, static_cast<size_t>(length) < sizeof text ? static_cast<size_t>(length) : sizeof text - 1);
}

// The width is a minimum: 0x1234 prints as 00001234, while a longer address keeps all its digits.
std::string pointerText(const void* address) {
    return format("%08" PRIXPTR, reinterpret_cast<uintptr_t>(address));
}

std::string registerLines(const CONTEXT& c) {
    return format("R0=%X\r\nR1=%X\r\nR2=%X\r\nR3=%X\r\nR4=%X\r\nR5=%X\r\nR6=%X\r\nR7=%X\r\nR8=%X\r\nR9=%X\r\n"
                  "R10=%X\r\nR11=%X\r\nR12=%X\r\nSP=%X\r\nLR=%X\r\nPSR=%X\r\n",
                  c.R0, c.R1, c.R2, c.R3, c.R4, c.R5, c.R6, c.R7, c.R8, c.R9, c.R10, c.R11, c.R12, c.Sp, c.Lr, c.Psr);
}

// Copies char by char, which is right only for ASCII, as everything passed in here is.
std::u16string widen(std::string_view text) { return std::u16string(text.begin(), text.end()); }

}  // namespace

std::string narrowText(std::u16string_view text) {
    std::string out(text.size(), '\0');
    // Characters above 0xFF lose their high byte: U+0141 becomes 0x41, "A".
    for (size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char>(text[i] & 0xFF);
    return out;
}

std::string versionLine() {
    return format("\r\nOrvix v%u.%u.%u.%u%s\r\n", versionMajor, versionMinor, versionBuild, versionRevision, "");
}

std::string dateLine(const SYSTEMTIME& t) {
    return format("%4.4u%2.2u%2.2u %2.2u:%2.2u\r\n", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
}

std::string countersLine(uint32_t playerThreadStarts) {
    return format("\r\npd:%u lm:%u lo:%u lw:%u rw:%u sw:%u  ld:%u\r\n ---\r\n", playerThreadStarts, countersAlwaysZero,
                  countersAlwaysZero, countersAlwaysZero, countersAlwaysZero, countersAlwaysZero, countersAlwaysZero);
}

std::string startRecord(bool installed) {
    return format("--\r\nOrvix v%u.%u.%u.%u [%s]\r\n%s--\r\n", versionMajor, versionMinor, versionBuild, versionRevision,
                  editionLabel, installed ? "Installed\r\n" : "");
}

std::string restartLines(const SYSTEMTIME& t) {
    return format("Decode restart, rc=%u\r\n", 0u) + dateLine(t);
}

// The path is joined on rather than sent through `format`, so it is not cut at 1023 characters.
std::string lastPlayedLine(std::u16string_view path) { return "\r\nlast played:\r\n<" + narrowText(path) + ">\r\n"; }

std::u16string mainRegisterText(const FaultCapture& fault, uint32_t count, uint32_t startupStage) {
    const EXCEPTION_RECORD& r = fault.record;
    return widen(format("Mxc=%X fl=%X #%u\r\nlvl=%u addr=", r.ExceptionCode, r.ExceptionFlags, count, startupStage) +
                 pointerText(r.ExceptionAddress) + "\r\n" + registerLines(fault.context));
}

std::string playerRegisterText(const FaultCapture& fault, uint32_t count) {
    const EXCEPTION_RECORD& r = fault.record;
    return format("Dxc=%X fl=%X #%u\r\naddr=", r.ExceptionCode, r.ExceptionFlags, count) + pointerText(r.ExceptionAddress) +
           "\r\n" + registerLines(fault.context);
}

std::u16string mainExceptionCaption(uint32_t startupStage) { return widen(format("Varnik: level=%u", startupStage)); }
