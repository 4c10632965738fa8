// libFuzzer target: any bytes as a hive file's text, through the hive parser and back out.
// Besides any sanitizer report, crash, leak or hang, a finding is a hive that does not come
// back whole: the text written for what was read must read back with nothing skipped, and
// write out the same again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/registry/hive.h"

namespace {

constexpr std::u16string_view root = u"HKEY_CURRENT_USER";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace platform::registry;
    const ParsedHive parsed = parseHive(std::string_view(reinterpret_cast<const char*>(data), size), root);
    const std::string written = formatHive(parsed.hive, root);
    const ParsedHive again = parseHive(written, root);
    if (again.skipped != 0 || again.hive.keys.size() != parsed.hive.keys.size()) __builtin_trap();
    if (formatHive(again.hive, root) != written) __builtin_trap();
    return 0;
}
