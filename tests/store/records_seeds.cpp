// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// records_seeds FOLDER TEMPLATE: the records fuzz target's first inputs.
// TEMPLATE: a sound records file of whole games the rules play as a player
// might, closed as the game closes it. FOLDER: that file and smaller ones as
// bytes (led by 0), and changes to the template's first game (led by 1) that
// clear its check value, so that the row reader is reached past it.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/madeup/madeup.h"
#include "store/store.h"

namespace {

namespace fs = std::filesystem;
using namespace luokapo::record;
using namespace luokapo::store;

bool make(const std::string& path, int games)
{
    fs::remove(path);
    Store store;
    store.open(path);
    for (int n = 1; n <= games; ++n)
        if (!store.save(static_cast<std::uint64_t>(n), luokapo::madeup::madeUpGame(static_cast<unsigned>(n), n % 3 ? 0 : 200)))
            return false;
    store.close();
    return true;
}

bool seed(const std::string& to, std::uint8_t lead, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(to, std::ios::binary);
    out.put(static_cast<char>(lead));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::vector<std::uint8_t> bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: records_seeds FOLDER TEMPLATE\n");
        return 2;
    }
    const std::string folder = argv[1], temp = folder + "/.made.sqlite";
    if (!make(argv[2], 8))
        return 1;
    for (const int games : {1, 3})
        if (!make(temp, games) || !seed(folder + "/file-" + std::to_string(games), 0, bytesOf(temp)))
            return 1;
    if (!seed(folder + "/file-8", 0, bytesOf(argv[2])))
        return 1;
    fs::remove(temp);
    fs::remove(temp + ".closed");
    // [column][kind][length][bytes]: column 13 is the check value, 17 the
    // course; kinds 0 null, 1 integer, 2 real, 3 text, 4 blob.
    const std::vector<std::vector<std::uint8_t>> changes = {
        {13, 0, 0},                                  // no check value: an early row
        {13, 0, 0, 3, 1, 2, 0x2c, 0x01},             // and a score of 300
        {13, 0, 0, 5, 1, 1, 61},                     // 61 ticks
        {13, 0, 0, 12, 4, 3, 0x01, 0x02, 0x03},      // a hit list of three bytes
        {13, 0, 0, 9, 3, 4, 'x', 'y', 'z', 'w'},     // an onset of no known kind
        {17, 4, 4, 0x06, 0x00, 0x00, 0x00},          // a course cut short
        {13, 0, 0, 0, 2, 8, 0, 0, 0, 0, 0, 0, 0xf0, 0x7f}, // a start of +Inf
    };
    for (std::size_t i = 0; i < changes.size(); ++i)
        if (!seed(folder + "/row-" + std::to_string(i), 1, changes[i]))
            return 1;
    return 0;
}
