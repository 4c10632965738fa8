/*
 * Parses three text tables line by line, skipping empty lines and those that start with '#'. The
 * first error ends a reader through fail(), and the output may be partly filled by then, so it is
 * usable only after a true result. Each reader also checks at the end that the data is complete,
 * since a file that is cut short can consist of good lines only.
 */
#include "data_files.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// Returns false so that a reader can report the error and leave in one statement.
bool fail(const std::string& path, const std::string& why) {
    std::cerr << path << ": " << why << "\n";
    return false;
}

// Row of the decoder's band tables for a sampling rate, -1 for an unknown rate.
int rowOfRate(int rate) {
    switch (rate) {
    case 22050: return 0;
    case 24000: return 1;
    case 16000: return 2;
    case 44100: return 3;
    case 48000: return 4;
    case 32000: return 5;
    default: return -1;
    }
}

// Stops at the first number that is missing or malformed, with the earlier ones already stored.
// Numbers beyond the array's size are left unread.
template <size_t N>
bool readNumbers(std::istringstream& in, std::array<int, N>& out) {
    for (auto& v : out) {
        if (!(in >> v)) return false;
    }
    return true;
}

}  // namespace

bool readHuffmanCodes(const std::string& path, std::vector<HuffmanCodeTable>& tables) {
    std::ifstream file(path);
    if (!file) return fail(path, "cannot open");
    // Drops old contents and creates all 34 entries up front. Their number of -1 marks a table as
    // not yet seen, and as the vector does not grow later, current stays valid.
    tables.assign(34, HuffmanCodeTable{});
    HuffmanCodeTable* current = nullptr;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string word;
        if (!(in >> word)) continue;
        if (word == ".end") break;
        if (word == ".table") {
            int number, xlen, ylen, linbits;
            if (!(in >> number >> xlen >> ylen >> linbits) || number < 0 || number > 33)
                return fail(path, "bad table line: " + line);
            current = &tables[number];
            current->number = number;
            current->linbits = linbits;
            continue;
        }
        if (!current) return fail(path, "data before the first table");
        // Only the number of the other table is stored here; its codes are not copied.
        if (word == ".reference" || word == ".referenz") {
            if (!(in >> current->reference)) return fail(path, "bad reference: " + line);
            continue;
        }
        HuffmanCode code{};
        std::string bits;
        // The first word of a code line is already its first value, so the line is parsed again
        // from the start.
        std::istringstream values(line);
        // Tables 32 and 33 have a single value per code; y keeps the 0 from the initialisation.
        bool quad = current->number >= 32;
        bool ok = quad ? static_cast<bool>(values >> code.x >> code.length >> bits)
                       : static_cast<bool>(values >> code.x >> code.y >> code.length >> bits);
        // The stated length must agree with the digits that follow, and the limit of 24 keeps the
        // code within its 32-bit field.
        if (!ok || static_cast<int>(bits.size()) != code.length || code.length > 24)
            return fail(path, "bad code line: " + line);
        for (char c : bits) {
            if (c != '0' && c != '1') return fail(path, "bad code bits: " + line);
            // Shifts in one digit at a time from the left, so 101 grows as 1, 2, 5.
            code.bits = code.bits << 1 | static_cast<uint32_t>(c - '0');
        }
        current->codes.push_back(code);
    }
    // An entry that no .table line touched still has the number -1.
    for (int t = 0; t < 34; ++t) {
        if (tables[t].number != t) return fail(path, "table " + std::to_string(t) + " missing");
    }
    return true;
}

bool readBandTables(const std::string& path, BandTables& bands) {
    std::ifstream file(path);
    if (!file) return fail(path, "cannot open");
    int longRows = 0, shortRows = 0, partitionRows = 0;
    bool slen1 = false, slen2 = false, pretab = false;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "long" || word == "short") {
            int rate;
            in >> rate;
            int row = rowOfRate(rate);
            // An unknown rate gives row -1; testing that first keeps it from being used as an
            // index.
            bool ok = row >= 0 && (word == "long" ? readNumbers(in, bands.longStart[row])
                                                  : readNumbers(in, bands.shortStart[row]));
            if (!ok) return fail(path, "bad band line: " + line);
            (word == "long" ? longRows : shortRows) += 1;
        } else if (word == "slen1" || word == "slen2") {
            if (!readNumbers(in, word == "slen1" ? bands.slen1 : bands.slen2))
                return fail(path, "bad slen line: " + line);
            (word == "slen1" ? slen1 : slen2) = true;
        } else if (word == "nsfb") {
            int row;
            // The range is tested before the row is used as an index, so the order of these
            // conditions matters.
            if (!(in >> row) || row < 0 || row > 5 || !readNumbers(in, bands.partitions[row]))
                return fail(path, "bad nsfb line: " + line);
            ++partitionRows;
        } else if (word == "pretab") {
            if (!readNumbers(in, bands.pretab)) return fail(path, "bad pretab line");
            pretab = true;
        } else {
            return fail(path, "unknown line: " + line);
        }
    }
    if (longRows != 6 || shortRows != 6 || partitionRows != 6 || !slen1 || !slen2 || !pretab)
        return fail(path, "incomplete");
    return true;
}

bool readSynthesisWindow(const std::string& path, std::array<int32_t, 512>& window) {
    std::ifstream file(path);
    if (!file) return fail(path, "cannot open");
    // Tells a coefficient that was not read from one whose value really is 0.
    std::array<bool, 512> seen{};
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        int index;
        // Read only to get past its column; the integer units are what is stored.
        double value;
        int64_t units;
        if (!(in >> index >> value >> units) || index < 0 || index > 511)
            return fail(path, "bad line: " + line);
        window[index] = static_cast<int32_t>(units);
        seen[index] = true;
    }
    for (bool s : seen) {
        if (!s) return fail(path, "coefficients missing");
    }
    return true;
}
