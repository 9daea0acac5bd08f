// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
#include "gamerows.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <functional>

#include "record/names.h"
#include "record/packedcourse.h"
#include "record/trials.h"
#include "store/liveness.h"
#include "store/rowsinorder.h"
#include "store/schema.h"
#include "store/sqlite.h"

namespace luokapo::store {

using sqlite::Statement;
using sqlite::exec;

namespace {

// The check value kept with a game's row: a CRC-32 over its figures as the
// row holds them (who played it aside, and an open game's missing end read
// as the "interrupted" that closing it writes).
struct Figures {
    std::int64_t began, ended;
    std::string_view end;
    std::int64_t score, highest, ticks, level, rings, missed, carried;
    std::string_view onset, press;
    const std::uint8_t* hits;
    std::size_t hitBytes;
    std::optional<record::TrialCount> trials; // summed where the row keeps them
    std::optional<std::string_view> program = std::nullopt, display = std::nullopt; // likewise
};

// Summed as it is read, with nothing copied: every game's row is summed
// as the digest is made at start.
std::int64_t sumOf(const Figures& f)
{
    std::uint32_t crc = 0;
    const auto add = [&crc](const void* p, std::size_t n) { crc = record::checksum(static_cast<const std::uint8_t*>(p), n, crc); };
    const auto number = [&add](std::int64_t v) {
        std::uint8_t b[8];
        for (int i = 0; i < 8; ++i)
            b[i] = static_cast<std::uint8_t>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xff);
        add(b, sizeof b);
    };
    const auto words = [&add](std::string_view w) {
        const std::uint8_t end = 0;
        add(w.data(), w.size());
        add(&end, 1);
    };
    number(f.began);
    number(f.ended);
    words(f.end.empty() ? std::string_view(nameOf(record::End::Interrupted)) : f.end);
    for (const std::int64_t v : {f.score, f.highest, f.ticks, f.level, f.rings, f.missed, f.carried})
        number(v);
    words(f.onset);
    words(f.press);
    if (f.hitBytes > 0)
        add(f.hits, f.hitBytes);
    if (f.trials) {
        number(f.trials->balls);
        number(f.trials->rings);
    }
    for (const auto& w : {f.program, f.display})
        if (w)
            words(*w);
    return crc;
}

// The game's figures, hits, trials, program and display as its row keeps
// them, with their check value: the first eighteen values of an insert or
// an update.
void bindRow(Statement& s, const record::GameRecord& r)
{
    s.bind(1, r.began);
    s.bind(2, r.ended);
    if (r.end)
        s.bind(3, nameOf(*r.end));
    else
        s.bindNull(3);
    s.bind(4, r.score);
    s.bind(5, r.highest);
    s.bind(6, r.ticks);
    s.bind(7, r.level);
    s.bind(8, r.rings);
    s.bind(9, r.missed);
    s.bind(10, record::nameOf(r.onset));
    if (r.press)
        s.bind(11, record::nameOf(*r.press));
    else
        s.bindNull(11);
    s.bind(12, r.carried);
    const record::Bytes hits = record::packHits(r.hits, r.cells);
    s.bindBlob(13, hits.data(), hits.size());
    const char* press = r.press ? record::nameOf(*r.press) : "";
    const std::optional<record::TrialCount> trials = record::trialCountOf(r);
    const auto known = [](const std::string& w) { return w.empty() ? std::nullopt : std::optional<std::string_view>(w); };
    s.bind(14, sumOf({r.began, r.ended, r.end ? nameOf(*r.end) : "", r.score, r.highest, r.ticks, r.level, r.rings,
                      r.missed, r.carried, record::nameOf(r.onset), press, hits.data(), hits.size(), trials,
                      known(r.program), known(r.display)}));
    for (const auto& [at, w] : {std::pair{17, &r.program}, std::pair{18, &r.display}}) {
        if (w->empty())
            s.bindNull(at);
        else
            s.bindText(at, *w);
    }
    if (trials) {
        s.bind(15, trials->balls);
        s.bind(16, trials->rings);
    } else {
        s.bindNull(15);
        s.bindNull(16);
    }
}

constexpr const char* kUpdateGame = "UPDATE games SET began=?, ended=?, end_kind=?, score=?, highest=?, ticks=?, "
                                    "level=?, rings=?, missed=?, onset=?, press=?, carried=?, hit_list=?, sum=?, "
                                    "trial_balls=?, trial_rings=?, program=?, display=? WHERE id=?";

constexpr const char* kInsertGame = "INSERT INTO games (began, ended, end_kind, score, highest, ticks, level, "
                                    "rings, missed, onset, press, carried, hit_list, sum, trial_balls, trial_rings, program, "
                                    "display, owner_pid, owner_start) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

} // namespace

bool GameRows::restore(const record::GameRecord& r)
{
    Statement s(db_, kInsertGame);
    bindRow(s, r);
    s.bind(19, r.id.ownerPid);
    s.bind(20, r.id.ownerStart);
    if ((s.ok() ? s.step() : s.prepareError()) != SQLITE_DONE)
        return false;
    const std::int64_t id = sqlite3_last_insert_rowid(db_);
    if (r.courseDamaged) {
        // Kept as a course that does not decode: its page says so.
        Statement c(db_, "INSERT INTO courses (game_id, course) VALUES (?, x'')");
        c.bind(1, id);
        return c.ok() && c.step() == SQLITE_DONE;
    }
    return r.events.empty() || writeCourse(id, r.events, r.rules) == SQLITE_OK;
}

int GameRows::write(const record::GameRecord& r, std::int64_t& id, bool withCourse)
{
    Statement s(db_, id == 0 ? kInsertGame : kUpdateGame);
    bindRow(s, r);
    if (id == 0) {
        s.bind(19, ownPid());
        s.bind(20, ownStart());
    } else {
        s.bind(19, id);
    }
    int rc = s.ok() ? s.step() : s.prepareError();
    if (rc != SQLITE_DONE)
        return rc;
    if (id == 0)
        id = sqlite3_last_insert_rowid(db_);
    return withCourse ? writeCourse(id, r.events, r.rules) : SQLITE_OK;
}

int GameRows::prove(const std::function<void(std::int64_t, std::int64_t)>& tell)
{
    std::vector<std::int64_t> unproven;
    {
        Statement u(db_, "SELECT id FROM games WHERE sum IS NULL OR trial_balls IS NULL AND id IN "
                         "(SELECT game_id FROM courses) ORDER BY id");
        int rc;
        while ((rc = u.ok() ? u.step() : u.prepareError()) == SQLITE_ROW)
            unproven.push_back(u.integer(0));
        if (rc != SQLITE_DONE)
            return rc;
    }
    // Read a stretch of numbers at a time, as any reader reads them: a game
    // that reads, its figures and course as that reader gives them, is
    // written again as a game of today is, with its check value and its
    // trials counted. One the reader leaves out (its row not whole, its
    // figures not adding up, its end a word no version wrote) keeps none.
    constexpr std::size_t kStretch = 1024;
    Statement put(db_, kUpdateGame);
    if (!put.ok())
        return put.prepareError();
    std::vector<record::GameRecord> read;
    for (std::size_t at = 0; at < unproven.size(); at += kStretch) {
        const std::size_t end = std::min(unproven.size(), at + kStretch);
        read.clear();
        const bool whole = eachGameIn(
            [&](record::GameRecord& g) {
                if (g.end && std::binary_search(unproven.begin() + at, unproven.begin() + end, g.id.value))
                    read.push_back(std::move(g));
                return true;
            },
            true, unproven[at], unproven[end - 1]);
        if (!whole)
            return SQLITE_CORRUPT;
        for (const record::GameRecord& g : read) {
            bindRow(put, g);
            put.bind(19, g.id.value);
            const int rc = put.step();
            put.reset();
            if (rc != SQLITE_DONE)
                return rc;
        }
        if (tell)
            tell(static_cast<std::int64_t>(end), static_cast<std::int64_t>(unproven.size()));
    }
    return SQLITE_OK;
}

int GameRows::writeCourse(std::int64_t id, const std::vector<record::Event>& events, int rules)
{
    Statement c(db_, "INSERT OR REPLACE INTO courses (game_id, course) VALUES (?, ?)");
    // Packing plays the course through the rules as it goes: that is the
    // check its format needs, for an event is kept in its few bytes only
    // where the rules give it back exactly as it was (else field by field).
    const record::Bytes packed = pack(events, rules);
    c.bind(1, id);
    c.bindBlob(2, packed.data(), packed.size());
    const int rc = c.ok() ? c.step() : c.prepareError();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::optional<std::int64_t> GameRows::highestNumber() const
{
    Statement top(db_, "SELECT max(id) FROM games");
    if (top.first() != SQLITE_ROW)
        return std::nullopt;
    return top.integer(0);
}

namespace {

// The program's name and the display's words are never longer than this.
constexpr int kLongestWords = 64;

// A course longer than any game's is refused by its length, which SQLite
// has without fetching its bytes: it reads as one that does not decode.
std::string cappedCourse()
{
    return "CASE WHEN length(course) <= " + std::to_string(record::kMostCourseBytes) + " THEN course ELSE x'' END";
}

// A value too large for the record reads as one no game can have, so that the
// game is left out rather than shown wrapped around.
int narrow(std::int64_t v)
{
    return v < INT_MIN || v > INT_MAX ? INT_MIN : static_cast<int>(v);
}

} // namespace

namespace {

// The games table's columns as a read selects them, in this order.
enum Column {
    kId, kBegan, kEnded, kEnd, kScore, kHighest, kTicks, kLevel, kRings, kMissed, kOwnerPid, kOwnerStart, kOnset,
    kPress, kCarried, kHitList, kCourse, kSum, kTrialBalls, kTrialRings, kProgram, kDisplay
};

// A game's figures as its row holds them (its hits aside); none for a game
// still being played.
std::optional<record::GameRecord> figuresOf(const Statement& g)
{
    record::GameRecord r;
    if (g.isNull(kEnd)) {
        if (alive(g.integer(kOwnerPid), g.integer(kOwnerStart)))
            return std::nullopt;
        r.end = record::End::Interrupted;
    } else {
        r.end = record::named<record::End>(g.text(kEnd));
    }
    r.began = g.integer(kBegan);
    r.ended = g.integer(kEnded);
    r.score = narrow(g.integer(kScore));
    r.highest = narrow(g.integer(kHighest));
    r.ticks = narrow(g.integer(kTicks));
    r.level = narrow(g.integer(kLevel));
    r.rings = narrow(g.integer(kRings));
    r.missed = narrow(g.integer(kMissed));
    r.onset = record::named<record::Onset>(g.text(kOnset)).value_or(record::Onset::Delivered);
    if (!g.isNull(kPress))
        r.press = record::named<record::PressTime>(g.text(kPress)) == record::PressTime::WindowSystem ? record::PressTime::WindowSystem : record::PressTime::Delivered;
    r.carried = narrow(g.integer(kCarried));
    if (!g.isNull(kTrialBalls) && !g.isNull(kTrialRings))
        r.trials.value = record::TrialCount{narrow(g.integer(kTrialBalls)), narrow(g.integer(kTrialRings))};
    if (!g.isNull(kProgram))
        r.program = g.text(kProgram);
    if (!g.isNull(kDisplay))
        r.display = g.text(kDisplay);
    r.id.value = g.integer(kId);
    r.id.ownerPid = g.integer(kOwnerPid);
    r.id.ownerStart = g.integer(kOwnerStart);
    return r;
}

// A packed row read as it was written: its check value, where it keeps one,
// is the one its values make. With RowProof::CheckValue it must keep one
// (a row of NULLs adds up to a game nobody played).
bool provenAsKept(const Statement& g, RowProof proof)
{
    if (g.isNull(kSum))
        return proof == RowProof::AddsUp;
    if (g.isNull(kTrialBalls) != g.isNull(kTrialRings))
        return false; // both kept or neither
    return g.integer(kSum)
        == sumOf({g.integer(kBegan), g.integer(kEnded), g.textView(kEnd), g.integer(kScore), g.integer(kHighest),
                  g.integer(kTicks), g.integer(kLevel), g.integer(kRings), g.integer(kMissed), g.integer(kCarried),
                  g.textView(kOnset), g.textView(kPress), g.blob(kHitList), g.bytes(kHitList),
                  g.isNull(kTrialBalls) && g.isNull(kTrialRings)
                      ? std::nullopt
                      : std::optional(record::TrialCount{narrow(g.integer(kTrialBalls)), narrow(g.integer(kTrialRings))}),
                  g.isNull(kProgram) ? std::nullopt : std::optional(g.textView(kProgram)),
                  g.isNull(kDisplay) ? std::nullopt : std::optional(g.textView(kDisplay))});
}

// The course a packed row's read gives: its events, or why there are none.
void takeCourse(const Statement& g, record::GameRecord& r)
{
    if (g.isNull(kCourse))
        return; // a game kept before courses were
    if (auto events = record::unpack(g.blob(kCourse), g.bytes(kCourse)))
        r.events = std::move(*events);
    else if (const auto rules = record::rulesOf(g.blob(kCourse), g.bytes(kCourse)); rules && !game::hasRules(*rules))
        r.rules = *rules;
    else
        r.courseDamaged = true;
}

// How a read selects the games of the file as it lies: a file of an
// earlier version, only read, lacks the later columns, which read as the
// migration would fill them; its hits and events lie in tables of their own.
struct ReadLayout {
    bool packed = false;          // hits in the games' rows, courses in a table
    // Each row keeps its trials counted; a file from before, only read,
    // has them counted from its courses, which are read for it.
    bool trials = false;
    bool courses = false, events = false; // which table holds the courses
    std::string select;           // the games, as Column numbers them
    std::string hits;             // an earlier version's hits of a game
};

ReadLayout readLayout(sqlite3* db, bool withCourse)
{
    const auto has = [db](const char* table, const char* column) {
        Statement c(db, (std::string("SELECT 1 FROM pragma_table_info('") + table + "') WHERE name = ?").c_str());
        c.bind(1, column);
        return c.ok() && c.step() == SQLITE_ROW;
    };
    const auto columnOr = [&](const char* table, const char* column, const char* otherwise) {
        return std::string(has(table, column) ? column : otherwise);
    };
    // A name longer than any the game writes reads as none: its row's check
    // value then leaves the row out, as a damaged one.
    const auto capped = [&](const char* column) {
        return has("games", column) ? "CASE WHEN length(" + std::string(column) + ") <= "
                + std::to_string(kLongestWords) + " THEN " + column + " END"
                                    : std::string("NULL");
    };
    ReadLayout l;
    l.packed = has("games", "hit_list");
    l.courses = has("courses", "game_id");
    l.events = has("events", "game_id");
    l.trials = has("games", "trial_balls");
    const bool course = withCourse || !l.trials;
    // A hit list or a course longer than any game's is refused by its
    // length, which SQLite has without fetching its bytes: the hit list
    // reads as none (a row that does not read whole), the course as one
    // that does not decode.
    l.select = "SELECT id, began, ended, end_kind, score, highest, ticks, level, rings, missed, owner_pid, owner_start, "
        + columnOr("games", "onset", "'delivered'") + ", " + columnOr("games", "press", "NULL") + ", "
        + columnOr("games", "carried", "0") + ", "
        + (l.packed ? "CASE WHEN length(hit_list) <= " + std::to_string(record::kMostHitBytes) + " THEN hit_list END" : "NULL")
        + ", " + (l.packed && course ? "(SELECT " + cappedCourse() + " FROM courses WHERE game_id = games.id)" : "NULL")
        + ", " + columnOr("games", "sum", "NULL") + ", " + columnOr("games", "trial_balls", "NULL") + ", "
        + columnOr("games", "trial_rings", "NULL") + ", " + capped("program") + ", " + capped("display")
        + " FROM games WHERE id BETWEEN ?1 AND ?2";
    if (!l.packed)
        l.hits = "SELECT coalesce(reaction_ms, -1), coalesce(" + columnOr("hits", "cell", "NULL")
            + ", 0) FROM hits WHERE game_id = ? ORDER BY seq";
    return l;
}

} // namespace

bool GameRows::eachGameIn(const std::function<bool(record::GameRecord&)>& take, bool withCourse, std::int64_t first,
                       std::int64_t last, RowProof proof) const
{
    if (!db_)
        return false;
    const ReadLayout layout = readLayout(db_, withCourse);
    const bool packed = layout.packed;
    RowsInOrder rows(db_, layout.select, first, last);
    std::optional<Statement> h;
    if (!packed)
        h.emplace(db_, layout.hits);
    // The hits of a game of an earlier version, only read: rows of their own.
    const auto hitRowsOf = [&h](record::GameRecord& r) {
        h->bind(1, r.id.value);
        while (h->step() == SQLITE_ROW) {
            const std::int64_t ms = h->integer(0), cell = h->integer(1);
            r.hits.push_back(ms >= 0 ? std::optional<int>(narrow(ms)) : std::nullopt);
            r.cells.push_back(cell != 0 ? std::optional<int>(narrow(cell)) : std::nullopt);
        }
        h->reset();
    };
    // Asked only of a game that does not add up as kept: a rare one.
    const auto hasCourse = [&](std::int64_t id) {
        if (!layout.courses && !layout.events)
            return false;
        Statement c(db_, layout.courses ? "SELECT 1 FROM courses WHERE game_id = ?" : "SELECT 1 FROM events WHERE game_id = ?");
        c.bind(1, id);
        return c.ok() && c.step() == SQLITE_ROW;
    };
    int rc;
    while ((rc = rows.step()) == SQLITE_ROW) {
        const Statement& g = rows.row();
        std::optional<record::GameRecord> figures = figuresOf(g);
        if (!figures)
            continue; // still being played
        record::GameRecord& r = *figures;
        // A game kept with its check value is read only as it was written.
        // One of a file from before check values were is taken, where a
        // proof is asked for, only with a start it could have.
        if (packed ? g.isNull(kHitList) || !record::unpackHits(g.blob(kHitList), g.bytes(kHitList), r.hits, r.cells)
                         || !provenAsKept(g, proof)
                   : proof == RowProof::CheckValue && r.began <= 0)
            continue;
        if (!packed && h && h->ok())
            hitRowsOf(r);
        // A row whose figures the rules could never have made is a damaged
        // one that the file's own checks let through (a flipped bit in a
        // value): it is left out, the games around it are shown. A game of
        // the first versions, with no course and no cells, that began with
        // the score of the one before has that score worked out.
        if (!addsUp(r)) {
            const auto carried = carriedOfEarlyGame(r);
            if (!carried || hasCourse(r.id.value))
                continue;
            r.carried = *carried;
        }
        if ((withCourse || !layout.trials) && packed) {
            takeCourse(g, r);
        } else if (withCourse || !layout.trials) {
            if (auto kept = this->events(r.id.value))
                r.events = std::move(*kept);
            else
                r.courseDamaged = true;
        }
        // The trials are counted from the course where it is at hand; one
        // read only for them is left out again.
        if (!r.events.empty())
            r.trials.value.reset();
        if (!withCourse && !layout.trials) {
            r.trials.value = record::trialCountOf(r);
            r.events.clear();
            r.courseDamaged = false;
            r.rules = game::kRulesVersion;
        }
        if (!take(r))
            return true;
    }
    return rc == SQLITE_DONE;
}

std::optional<std::vector<record::Event>> GameRows::events(std::int64_t id, bool* damaged, int* rules) const
{
    if (damaged)
        *damaged = false;
    if (rules)
        *rules = game::kRulesVersion;
    if (!db_)
        return std::nullopt;
    Statement c(db_, "SELECT " + cappedCourse() + " FROM courses WHERE game_id = ?");
    if (c.ok()) {
        c.bind(1, id);
        const int rc = c.step();
        if (rc == SQLITE_DONE)
            return std::vector<record::Event>{}; // a game kept before courses were
        if (rc != SQLITE_ROW)
            return std::nullopt;
        auto events = record::unpack(c.blob(0), c.bytes(0));
        const std::optional<int> played = record::rulesOf(c.blob(0), c.bytes(0));
        if (rules && played)
            *rules = *played;
        if (!events && damaged)
            *damaged = !played || game::hasRules(*played);
        return events;
    }
    // A file of an earlier version, only read: its events row by row.
    Statement e(db_, std::string("SELECT ") + schema::kEventColumns + " FROM events WHERE game_id = ? ORDER BY seq");
    if (!e.ok())
        return std::vector<record::Event>{}; // a file from before events were kept
    e.bind(1, id);
    std::vector<record::Event> out;
    int rc;
    while ((rc = e.step()) == SQLITE_ROW) {
        auto v = schema::eventOfRow(e, 0);
        if (!v)
            return std::nullopt;
        out.push_back(std::move(*v));
    }
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return out;
}

} // namespace luokapo::store
