#pragma once
// The log's records as 8-bit text, byte for byte. Wide strings are narrowed by keeping the
// low byte of each character.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/kernel/fault_guard.h"
#include "platform/kernel/time.h"

std::string narrowText(std::u16string_view text);

// "\r\nOrvix v3.52.3.18\r\n"
std::string versionLine();
// "YYYYMMDD hh:mm\r\n"
std::string dateLine(const SYSTEMTIME& time);
// "\r\npd:<starts> lm:0 lo:0 lw:0 rw:0 sw:0  ld:0\r\n ---\r\n"
std::string countersLine(uint32_t playerThreadStarts);
// "--\r\nOrvix v3.52.3.18 [SE]\r\n" + "Installed\r\n" when installed + "--\r\n"
std::string startRecord(bool installed);
// "Decode restart, rc=0\r\n" and the date line.
std::string restartLines(const SYSTEMTIME& time);
// "\r\nlast played:\r\n<path>\r\n"
std::string lastPlayedLine(std::u16string_view path);

// The register texts of a fault caught on the user-interface thread (wide, it is also shown
// in a message box) and on the player thread. Addresses print as the hand-held prints "%p":
// upper-case hexadecimal, at least eight digits.
std::u16string mainRegisterText(const FaultCapture& fault, uint32_t count, uint32_t startupStage);
std::string playerRegisterText(const FaultCapture& fault, uint32_t count);
// "Varnik: level=<stage>", the caption of the message box.
std::u16string mainExceptionCaption(uint32_t startupStage);
