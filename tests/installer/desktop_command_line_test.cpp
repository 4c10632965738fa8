// How the desktop half reads a command line: where the program's name ends, and the arguments.

#include <gtest/gtest.h>

#include "platform/desktop/command_line.h"

using platform::desktop::programReadings;
using platform::desktop::splitArguments;

namespace {

struct ArgumentsCase {
    const char* line;
    std::vector<std::string> arguments;
};

class Arguments : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(Arguments, SplitThePlatformsWay) { EXPECT_EQ(splitArguments(GetParam().line), GetParam().arguments); }

// Backslashes are special only before a quote: each pair becomes one, and an odd one left over
// makes the quote literal. So a\\\"b gives a\"b, while four before a quote give two and the quote
// opens a quoted part. A doubled quote inside quotes yields one quote and ends the quoting, so
// a"b"" c d splits after ab".
INSTANTIATE_TEST_SUITE_P(
    Lines, Arguments,
    testing::Values(ArgumentsCase{"", {}}, ArgumentsCase{" \t ", {}}, ArgumentsCase{"a  b\tc ", {"a", "b", "c"}},
                    ArgumentsCase{R"("a b c" d e)", {"a b c", "d", "e"}},
                    ArgumentsCase{R"("C:\dir\Orvix.ini")", {R"(C:\dir\Orvix.ini)"}},
                    ArgumentsCase{R"("ab\"c" "\\" d)", {R"(ab"c)", R"(\)", "d"}},
                    ArgumentsCase{R"(a\\\b d"e f"g h)", {R"(a\\\b)", "de fg", "h"}},
                    ArgumentsCase{R"(a\\\"b c d)", {R"(a\"b)", "c", "d"}},
                    ArgumentsCase{R"(a\\\\"b c" d e)", {R"(a\\b c)", "d", "e"}},
                    ArgumentsCase{R"(a"b"" c d)", {R"(ab")", "c", "d"}}, ArgumentsCase{R"("" x)", {"", "x"}},
                    ArgumentsCase{R"(tail\\)", {R"(tail\\)"}}, ArgumentsCase{R"("open to the end)", {"open to the end"}}));

// firstRest is the text left after the first name, with its leading blank kept.
struct ReadingsCase {
    const char* line;
    std::vector<std::string> names;  // in the order they are tried
    const char* firstRest;
};

class Readings : public testing::TestWithParam<ReadingsCase> {};

TEST_P(Readings, ListTheNamesToTry) {
    auto readings = programReadings(GetParam().line);
    std::vector<std::string> names;
    for (const auto& reading : readings) names.push_back(reading.name);
    EXPECT_EQ(names, GetParam().names);
    // A blank line gives no readings, and front() on an empty list would be undefined.
    if (!readings.empty()) {
        EXPECT_EQ(readings.front().rest, GetParam().firstRest);
    }
}

// An unquoted name may contain blanks, so it is cut at each blank in turn, shortest first, up to
// the end or a quoted argument. Quotes in the name settle where it ends and leave a single
// reading: C:\a" b"\c d gives only C:\a b\c.
INSTANTIATE_TEST_SUITE_P(
    Lines, Readings,
    testing::Values(ReadingsCase{"  ", {}, ""},
                    ReadingsCase{"/a/prog", {"/a/prog"}, ""},
                    ReadingsCase{"  /a/prog x", {"/a/prog", "/a/prog x"}, " x"},
                    ReadingsCase{"/my dir/ce mgr \"x y\"", {"/my", "/my dir/ce", "/my dir/ce mgr"}, " dir/ce mgr \"x y\""},
                    ReadingsCase{R"("/my dir/mgr" "a b")", {"/my dir/mgr"}, R"( "a b")"},
                    ReadingsCase{R"(C:\a" b"\c d)", {R"(C:\a b\c)"}, " d"},
                    ReadingsCase{R"(\\back\slash\name arg)", {R"(\\back\slash\name)", R"(\\back\slash\name arg)"}, " arg"}));

}  // namespace
