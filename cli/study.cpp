// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "study.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/export.h"
#include "cli/trials.h"
#include "cli/untabled.h"
#include "record/names.h"
#include "stats/course.h"

namespace luokapo::cli {

namespace fs = std::filesystem;

namespace {

// Goes into file names as the task label. The README and one error message spell the same name
// out, so they must change along with it.
constexpr const char* kTask = "luokapo";

bool writeFile(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test, because the last bytes may leave the stream's buffer only here, and
    // a failure to write them shows in the stream's state.
    out.close();
    return static_cast<bool>(out);
}

// Files written by a few threads at once: a study of years of games is
// hundreds of thousands of small files, and the file system makes each
// faster beside others than one after another. A few waiting at most.
class Writers {
public:
    Writers()
    {
        for (int i = 0; i < kThreads; ++i)
            threads_.emplace_back([this] { work(); });
    }
    // Covers an early way out of the scope: the threads are joined before the mutex, the
    // conditions and the queue they use are destroyed. After an explicit finish() there is no
    // thread left, so the second call does no harm.
    ~Writers() { finish(); }

    // False once a file could not be written (named on standard error).
    bool write(fs::path path, std::string bytes)
    {
        std::unique_lock lock(mutex_);
        // Holds the caller back while 64 files wait, which bounds the memory used when games are
        // read faster than files are written. A failure also ends the wait. True from write()
        // means queued, not written: finish() has the last word.
        room_.wait(lock, [this] { return jobs_.size() < kWaiting || failed_; });
        if (failed_)
            return false;
        jobs_.emplace_back(std::move(path), std::move(bytes));
        ready_.notify_one();
        return true;
    }
    // Waits for every file; whether all were written.
    bool finish()
    {
        {
            std::lock_guard lock(mutex_);
            // Set under the lock so that it cannot fall between a thread's test of the condition
            // and its going to sleep. That thread would miss the notification and the join would
            // hang.
            done_ = true;
        }
        ready_.notify_all();
        for (std::thread& t : threads_)
            t.join();
        threads_.clear();
        // Read without the lock, as every thread that could set it has been joined.
        return !failed_;
    }

private:
    static constexpr int kThreads = 4;
    static constexpr std::size_t kWaiting = 64;

    void work()
    {
        for (;;) {
            std::pair<fs::path, std::string> job;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return !jobs_.empty() || done_; });
                // The wait ends with a job or with done_, so an empty queue here means done. Files
                // still queued when finish() is called are therefore written first.
                if (jobs_.empty())
                    return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            room_.notify_one();
            // Done with the lock released, so that the four threads can write at the same time and
            // the caller can queue more meanwhile.
            if (!writeFile(job.first, job.second)) {
                std::lock_guard lock(mutex_);
                // Only the first failure is named: a full disk would otherwise give a line for
                // each file still waiting.
                if (!failed_)
                    std::fprintf(stderr, "luokapo: cannot write %s\n", job.first.c_str());
                failed_ = true;
                room_.notify_all();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_, room_;
    std::deque<std::pair<fs::path, std::string>> jobs_;
    bool done_ = false, failed_ = false;
    std::vector<std::thread> threads_;
};

std::string json(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Indented).toStdString();
}

// The local day a game began, as a session's label; "undated" for a time
// no calendar holds (a damaged value).
std::string dayOf(std::int64_t began)
{
    // A game begun on 5 March 2024 local time gives 20240305. tm_year counts from 1900, so the
    // bounds admit the years 0 to 9999, and the result must be exactly 8 characters, the length of
    // a label with a four-digit year.
    const auto t = static_cast<std::time_t>(began);
    std::tm local{};
    char day[16];
    if (!localtime_r(&t, &local) || local.tm_year < -1900 || local.tm_year > 9999 - 1900
        || std::strftime(day, sizeof day, "%Y%m%d", &local) != 8)
        return "undated";
    return day;
}

// How a game's onsets were taken, and on what window system that says
// it ran.
QJsonObject onsetsOf(const record::GameRecord& g)
{
    QJsonObject o;
    o.insert("OnsetStamp", QString::fromLatin1(record::nameOf(g.onset)));
    // There is no default: a new kind of onset needs a case here, or its sidecar goes without
    // WindowSystem and OnsetMethod.
    switch (g.onset) {
    case record::Onset::Presented:
        o.insert("WindowSystem", "Wayland");
        o.insert("OnsetMethod", "The compositor's presentation time of the frame that showed each ball and ring "
                                "(wp_presentation feedback).");
        break;
    case record::Onset::Server:
        o.insert("WindowSystem", "X11");
        o.insert("OnsetMethod", "The X server's time stamp of the drawing that showed each ball and ring, with no "
                                "compositing manager running.");
        break;
    case record::Onset::Composited:
        o.insert("WindowSystem", "X11, under a compositing manager");
        o.insert("OnsetMethod", "The X server's time stamp of the drawing that showed each ball and ring; the "
                                "compositing manager may have shown it up to a frame later.");
        break;
    case record::Onset::Delivered:
        o.insert("WindowSystem", "n/a");
        o.insert("OnsetMethod", "When the game handed the frame over to the window system, which gave no time of "
                                "its own (or a game kept by a version that took none).");
        break;
    }
    o.insert("PressStamp", g.press ? QString::fromLatin1(record::nameOf(*g.press)) : QStringLiteral("n/a"));
    return o;
}

// What a methods section reports of one run: what is known of the game
// under "Game" (a sidecar's other keys describe columns), how the stimuli
// were shown under BIDS's own "StimulusPresentation".
QJsonObject runSidecar(const record::GameRecord& g, long long number, const stats::Course& course)
{
    // Begins with the onset and press keys and adds the rest to them. Values that are not known
    // are mostly written as n/a with the reason, so a reader need not guess why one is absent.
    QJsonObject game = onsetsOf(g);
    game.insert("Description", "What the records keep of this run's game of luokapo.");
    game.insert("Number", number);
    if (const auto start = record::isoUtc(g.began))
        game.insert("Start", QString::fromStdString(*start));
    game.insert("End", QString::fromLatin1(g.end ? nameOf(*g.end) : "interrupted"));
    game.insert("RulesVersion", g.rules);
    QJsonObject presentation;
    presentation.insert("OperatingSystem", "Linux");
    presentation.insert("SoftwareName", "luokapo");
    if (!g.program.empty()) {
        game.insert("Program", QString::fromStdString(g.program));
        // The version is what follows the last blank: "luokapo 1.2" gives 1.2. A program text
        // without a blank gets no SoftwareVersion.
        if (const auto blank = g.program.rfind(' '); blank != std::string::npos)
            presentation.insert("SoftwareVersion", QString::fromStdString(g.program.substr(blank + 1)));
    } else {
        game.insert("Program", "n/a: kept by a version of the game that did not keep its name and version");
    }
    int width = 0, height = 0;
    double hz = 0;
    if (std::sscanf(g.display.c_str(), "%dx%d@%lf", &width, &height, &hz) == 3 && width > 0 && height > 0 && hz > 0) {
        game.insert("Display", QString::fromStdString(g.display));
        presentation.insert("ScreenResolution", QStringLiteral("%1x%2").arg(width).arg(height));
        presentation.insert("ScreenRefreshRate", hz);
    } else {
        game.insert("Display", "n/a: kept by a version of the game that did not keep its display, or the window "
                               "system told neither its size nor its refresh rate");
    }
    QJsonArray pauses;
    double stood = 0;
    for (const auto& [from, to] : course.stopped) {
        // Milliseconds to seconds: a stop from 1500 to 4000 is listed as [1.5, 4] and adds 2.5 to
        // the total.
        pauses.append(QJsonArray{from / 1000.0, to / 1000.0});
        stood += (to - from) / 1000.0;
    }
    game.insert("Pauses", pauses);
    game.insert("PausedSeconds", stood);
    QJsonObject o;
    // The object takes the value as it is now, so everything must be in `game` and `presentation`
    // before these two lines.
    o.insert("Game", game);
    o.insert("StimulusPresentation", presentation);
    return o;
}

QJsonObject datasetDescription()
{
    QJsonObject generated;
    generated.insert("Name", "luokapo");
    generated.insert("Version", LUOKAPO_VERSION);
    generated.insert("Description", "luokapo --records --study");
    QJsonObject o;
    o.insert("Name", "luokapo reaction games");
    o.insert("BIDSVersion", "1.8.0");
    o.insert("DatasetType", "raw");
    // A list even with a single entry, as BIDS defines GeneratedBy.
    o.insert("GeneratedBy", QJsonArray{generated});
    return o;
}

// Fixed text that states the rules of the game and the layout of the files, so a change to the
// columns, the file names or the scoring has to be made here too.
constexpr std::string_view kReadme =
    "luokapo reaction games\n"
    "======================\n"
    "\n"
    "Every kept game of one player of luokapo, a reaction game: a timer lights one\n"
    "cell of a 3 x 3 board at a time with a ball (a target: clicking it wins 100\n"
    "points) or a ring (a lure: a click costs 300); the pace quickens; the 60th tick\n"
    "ends the game. Each game is one run of the task \"luokapo\"; the runs of a local\n"
    "day are one session.\n"
    "\n"
    "Each run's events.tsv holds one row a trial: a cell lit by a tick that the\n"
    "player could still answer in it (the 60th tick's cell, lit with the time-up\n"
    "box, is none; trial 0 is the cell the game before left lit, struck before this\n"
    "game's first tick). Its columns are described in task-luokapo_events.json;\n"
    "beside each run, its JSON says how its onsets and presses were taken, the rules\n"
    "it was played by and when its clock stood still. Times are in seconds on the\n"
    "game's clock, from the game's beginning.\n"
    "\n"
    "n/a marks a value not known: pandas.read_csv(path, sep=\"\\t\") reads it as\n"
    "missing, R needs read.delim(path, na.strings = \"n/a\").\n";

} // namespace

// Compares with ASCII ranges, not isalnum, so the locale plays no part. Hyphens and underscores
// are refused because they separate the parts of a BIDS file name: in sub-a_b the label would seem
// to end at a.
bool participantLabel(const std::string& label)
{
    if (label.empty())
        return false;
    for (const char c : label)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

// Writes the files that describe the whole study, then reads the records once and queues two files
// for each game that can be tabled. `participant` becomes part of folder and file names as it is
// given, so it must satisfy participantLabel first.
int writeStudy(const std::string& records, const std::string& folder, const std::string& participant)
{
    const fs::path top(folder);
    std::error_code ec;
    // A folder that does not exist, or exists and is empty, is accepted, so no run can be mixed
    // with the files of another study.
    if (fs::exists(top, ec) && (!fs::is_directory(top, ec) || !fs::is_empty(top, ec))) {
        std::fprintf(stderr, "luokapo: %s is not an empty folder: the study is written only into a new one\n",
                     folder.c_str());
        return 1;
    }
    const std::string subject = "sub-" + participant;
    const auto cannot = [](const fs::path& p) {
        std::fprintf(stderr, "luokapo: cannot write %s\n", p.c_str());
        return 1;
    };
    // create_directories also returns false when the folder is already there, so the error code is
    // what tells a failure from an empty folder that existed.
    if (!fs::create_directories(top, ec) && ec)
        return cannot(top);
    if (!writeFile(top / "dataset_description.json", json(datasetDescription())))
        return cannot(top / "dataset_description.json");
    if (!writeFile(top / "README", kReadme))
        return cannot(top / "README");
    if (!writeFile(top / "participants.tsv", "participant_id\n" + subject + "\n"))
        return cannot(top / "participants.tsv");
    if (!writeFile(top / ("task-" + std::string(kTask) + "_events.json"), trialsSidecar()))
        return cannot(top / "task-luokapo_events.json");

    Untabled untabled("the study");
    std::map<std::string, long long> runs; // each session's runs so far
    Writers writers;
    bool written = true;
    long long games = 0;
    const int status = readEachGame(records, true, [&](const record::GameRecord& g, long long number) {
        // Counted before the test below, so that records whose games were all left out are not
        // taken for empty ones.
        ++games;
        // Tested before a run number is taken, so a game left out makes no gap: if the second of a
        // day's three games is left out, the others become run-1 and run-2. Returning true goes on
        // to the next game.
        if (!untabled.tables(g, number))
            return true;
        const std::string session = "ses-" + dayOf(g.began);
        // A session not met before starts at 0 in the map, so its first run is 1. The map keeps
        // the count even if the games of a session do not follow one another.
        const long long run = ++runs[session];
        const fs::path beh = top / subject / session / "beh";
        // The session's folder is made with its first run, before any file for it is queued, since
        // the writing threads make no folders.
        if (run == 1 && !fs::create_directories(beh, ec) && ec) {
            // cannot() prints its line and returns 1, so this sets `written` to false.
            written = cannot(beh) == 0;
            return false;
        }
        // Gives for instance sub-01_ses-20240305_task-luokapo_run-2_events, the common stem of the
        // table and its sidecar.
        const std::string stem = subject + "_" + session + "_task-" + kTask + "_run-" + std::to_string(run) + "_events";
        const stats::Course course = stats::course(g);
        std::string rows(trialsHeader());
        appendTrials(rows, g, course, number);
        // False here may concern a file queued for an earlier game, as the writing runs behind the
        // reading. It stops the walk either way.
        written = writers.write(beh / (stem + ".tsv"), std::move(rows))
            && writers.write(beh / (stem + ".json"), json(runSidecar(g, number, course)));
        return written;
    });
    // finish() stands first so that it runs even when `written` is already false. Until it
    // returns, files may still be in the queue and a failure still to come.
    written = writers.finish() && written;
    untabled.tell();
    // Asked only when reading and writing both went well, as a failure of either has had its own
    // message. The files describing the study are in the folder by then, although the status is 1.
    if (status == 0 && written && games == 0) {
        std::fprintf(stderr, "luokapo: no game has been recorded: the study holds none\n");
        return 1;
    }
    return written ? untabled.failed(status) : 1;
}

} // namespace luokapo::cli
