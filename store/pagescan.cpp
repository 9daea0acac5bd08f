// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// SQLite's file format (sqlite.org/fileformat2.html), as far as a table's
// leaves go: the page header, the cell pointers, a cell's payload with its
// overflow chain, and the record inside it. Every length and offset is
// checked against the bytes before it is used.

#include "pagescan.h"

#include "store/sqlite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <unordered_set>

namespace luokapo::store::pagescan {

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file read where asked, a page at a time: memory stays flat whatever its size.
class File {
public:
    explicit File(const std::string& path)
    {
        // No open that can block: a FIFO or a device at the name is no file.
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        struct stat st {};
        if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd_);
            fd_ = -1;
        }
        size_ = fd_ >= 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    }
    ~File()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool ok() const { return fd_ >= 0; }
    std::uint64_t size() const { return size_; }
    // `n` bytes at `at` into `to`; false where the file holds fewer.
    bool read(std::uint64_t at, std::size_t n, std::uint8_t* to) const
    {
        if (at > size_ || n > size_ - at)
            return false;
        std::size_t got = 0;
        while (got < n) {
            const ssize_t r = ::pread(fd_, to + got, n - got, static_cast<off_t>(at + got));
            if (r <= 0)
                return false;
            got += static_cast<std::size_t>(r);
        }
        return true;
    }

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

std::uint32_t be(const std::uint8_t* p, int n)
{
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | p[i];
    return v;
}

// A varint at p, within [p, end): its value and length, or none.
std::optional<std::pair<std::uint64_t, int>> varint(const std::uint8_t* p, const std::uint8_t* end)
{
    const auto room = static_cast<std::size_t>(end - p);
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < 9; ++i) {
        if (i >= room)
            return std::nullopt;
        if (i == 8)
            return std::pair{(v << 8) | p[i], 9};
        v = (v << 7) | (p[i] & 0x7f);
        if (!(p[i] & 0x80))
            return std::pair{v, static_cast<int>(i + 1)};
    }
    return std::nullopt;
}

// Bytes left from p to end.
std::size_t left(const std::uint8_t* p, const std::uint8_t* end)
{
    return p < end ? static_cast<std::size_t>(end - p) : 0;
}

class Scan {
public:
    Scan(const File& file, std::uint32_t pageSize, std::uint32_t usable)
        : file_(file)
        , pageSize_(pageSize)
        , usable_(usable)
        , over_(pageSize)
    {
    }

    // The rows of one page image (the file's page `number`, or a frame's).
    bool page(const std::uint8_t* page, std::uint32_t number, std::int64_t order,
              const std::function<bool(const Row&)>& take)
    {
        const std::uint8_t* head = page + (number == 1 ? 100 : 0);
        if (head[0] != 0x0d) // a table's leaf
            return true;
        const std::uint32_t cells = be(head + 3, 2);
        const std::uint8_t* pointers = head + 8;
        if (2 * std::size_t{cells} > left(pointers, page + usable_))
            return true;
        for (std::uint32_t c = 0; c < cells; ++c) {
            const std::uint32_t at = be(pointers + 2 * c, 2);
            if (at < 8 || at >= usable_)
                continue;
            Row row;
            row.order = order;
            if (cell(page, at, row) && !take(row))
                return false;
        }
        return true;
    }

private:
    // The file's page `number`, read into a buffer of the scan's own.
    const std::uint8_t* pageAt(std::uint32_t number)
    {
        if (number == 0 || !file_.read(static_cast<std::uint64_t>(number - 1) * pageSize_, pageSize_, over_.data()))
            return nullptr;
        return over_.data();
    }

    bool cell(const std::uint8_t* page, std::uint32_t at, Row& row)
    {
        const std::uint8_t* end = page + usable_;
        const std::uint8_t* p = page + at;
        const auto size = varint(p, end);
        // More than the whole file holds, or than any row the game keeps.
        if (!size || size->first > file_.size() || size->first > static_cast<std::uint64_t>(sqlite::kLongestValue))
            return false;
        p += size->second;
        const auto rowid = varint(p, end);
        if (!rowid)
            return false;
        p += rowid->second;
        row.rowid = static_cast<std::int64_t>(rowid->first);
        // How much of the payload lies on the page (the rest on overflow pages).
        const std::uint64_t total = size->first, u = usable_;
        const std::uint64_t x = u - 35, m = ((u - 12) * 32 / 255) - 23;
        std::uint64_t local = total;
        if (total > x) {
            const std::uint64_t k = m + ((total - m) % (u - 4));
            local = k <= x ? k : m;
        }
        if (local > left(p, end))
            return false;
        Bytes payload(p, p + local);
        if (local < total) {
            if (local + 4 > left(p, end))
                return false;
            std::uint32_t next = be(p + local, 4);
            std::unordered_set<std::uint32_t> seen;
            while (payload.size() < total) {
                // A sound file gives each overflow page to one cell: chains
                // that share pages are given up on past a few passes over
                // the file, so that no file makes the scan run long.
                if (overflowRead_ > 4 * (file_.size() / pageSize_ + 1))
                    return false;
                const std::uint8_t* over = pageAt(next);
                ++overflowRead_;
                if (!over || !seen.insert(next).second)
                    return false; // a chain out of the file, or round in a loop
                const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(total - payload.size(), u - 4));
                payload.insert(payload.end(), over + 4, over + 4 + take);
                next = be(over, 4);
            }
        }
        return record(payload, row);
    }

    static bool record(const Bytes& payload, Row& row)
    {
        const std::uint8_t* begin = payload.data();
        const std::uint8_t* end = begin + payload.size();
        const auto headerSize = varint(begin, end);
        if (!headerSize || headerSize->first > payload.size() || headerSize->first < 1)
            return false;
        const std::uint8_t* types = begin + headerSize->second;
        const std::uint8_t* typesEnd = begin + headerSize->first;
        const std::uint8_t* body = typesEnd;
        while (types < typesEnd) {
            const auto t = varint(types, typesEnd);
            if (!t)
                return false;
            types += t->second;
            const std::uint64_t type = t->first;
            static constexpr int kIntBytes[] = {0, 1, 2, 3, 4, 6, 8};
            if (type == 0) {
                row.values.emplace_back(Null{});
            } else if (type <= 6) {
                const auto n = static_cast<std::size_t>(kIntBytes[type]);
                if (n > left(body, end))
                    return false;
                std::uint64_t v = (body[0] & 0x80) ? ~std::uint64_t(0) : 0; // the sign carried up
                for (std::size_t i = 0; i < n; ++i)
                    v = (v << 8) | body[i];
                row.values.emplace_back(static_cast<std::int64_t>(v));
                body += n;
            } else if (type == 7) {
                if (8 > left(body, end))
                    return false;
                std::uint64_t v = 0;
                for (int i = 0; i < 8; ++i)
                    v = (v << 8) | body[i];
                double d;
                static_assert(sizeof d == sizeof v);
                std::copy_n(reinterpret_cast<const std::uint8_t*>(&v), sizeof v, reinterpret_cast<std::uint8_t*>(&d));
                row.values.emplace_back(d);
                body += 8;
            } else if (type == 8 || type == 9) {
                row.values.emplace_back(static_cast<std::int64_t>(type - 8));
            } else if (type >= 12) {
                const std::uint64_t n = (type - 12) / 2;
                if (n > left(body, end))
                    return false;
                if (type % 2 == 0)
                    row.values.emplace_back(Bytes(body, body + n));
                else
                    row.values.emplace_back(std::string(reinterpret_cast<const char*>(body), static_cast<std::size_t>(n)));
                body += n;
            } else {
                return false; // kinds 10 and 11 are SQLite's own, never in a file
            }
        }
        return true;
    }

    const File& file_;
    std::uint32_t pageSize_, usable_;
    Bytes over_; // an overflow page
    std::uint64_t overflowRead_ = 0;
};

} // namespace

bool eachRow(const std::string& path, const std::function<bool(const Row&)>& take)
{
    const File file(path);
    if (!file.ok())
        return false;
    // The page size and the bytes each page keeps for itself: the game's
    // own (4096, none kept), and the header's where it reads as one SQLite
    // can have written (its payload fractions as SQLite's, 64, 32 and 32).
    // A header is as damaged as any page: both are read where they differ,
    // and only rows that prove themselves count.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> layouts{{4096, 0}};
    if (std::uint8_t header[100]; file.read(0, sizeof header, header)) {
        std::uint32_t p = be(header + 16, 2);
        if (p == 1)
            p = 65536;
        if (p >= 512 && (p & (p - 1)) == 0 && header[20] < 64 && header[21] == 64 && header[22] == 32
            && header[23] == 32 && std::pair{p, std::uint32_t(header[20])} != layouts[0])
            layouts.emplace_back(p, header[20]);
    }
    std::int64_t order = 0;
    for (const auto& [pageSize, reserved] : layouts) {
        const std::uint32_t usable = pageSize - reserved;
        Bytes page(pageSize);
        Scan scan(file, pageSize, usable);
        for (std::uint64_t at = 0; file.read(at, pageSize, page.data()); at += pageSize)
            if (!scan.page(page.data(), static_cast<std::uint32_t>(at / pageSize + 1), order++, take))
                return true;
        // The log: a 32-byte header, then frames of a 24-byte header (the
        // page's number first) and the page. Its overflow chains are
        // followed in the file, as the log keeps whole pages only where
        // they changed.
        const File log(path + "-wal");
        std::uint8_t header[32];
        if (log.ok() && log.read(0, sizeof header, header) && be(header + 8, 4) == pageSize) {
            std::uint8_t frame[24];
            for (std::uint64_t at = 32; log.read(at, sizeof frame, frame) && log.read(at + 24, pageSize, page.data());
                 at += 24 + pageSize) {
                const std::uint32_t number = be(frame, 4);
                if (number != 0 && !scan.page(page.data(), number, order++, take))
                    return true;
            }
        }
    }
    return true;
}

} // namespace luokapo::store::pagescan
