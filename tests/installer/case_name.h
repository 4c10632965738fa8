#pragma once
// Table tests name their cases, and print their rows, by the `name` field of the row.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

struct CaseName {
    template <class Row>
    std::string operator()(const testing::TestParamInfo<Row>& row) const {
        return row.param.name;
    }
};

// Found by argument lookup for the rows a test file declares in its own unnamed namespace.
namespace {
template <class Row>
    requires requires(const Row& row) { row.name; }
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}
}  // namespace
