// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// luokapo-bench-launch PAIRS GAME BARE: on the X server in DISPLAY, starts
// GAME and BARE in turn (a warm-up pair, then PAIRS pairs: A B A B ...) and
// measures for each run the time from exec to its first window mapped, and
// its resident and proportional memory one second later. Then the idle cost
// of GAME: CPU time over 5 s on the title window and in a paused game.
// Prints result rows "row|measure|game|reference|ratio|target".
//
// luokapo-bench-launch --histories PAIRS GAME NONE DIR…: GAME with the data
// folder NONE (no history) and each DIR in turn (rounds of NONE DIR…, each
// round beginning one further along), each run's time to its title window, and its CPU time and resident memory once
// it stands idle (two seconds after the title, the records file opened);
// each run ends as a logout ends it (SIGTERM), its file closed whole.

#include <xcb/xcb.h>

#include "stats.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using luokapo::bench::median;
using luokapo::bench::quantile;

using Clock = std::chrono::steady_clock;

struct Run {
    double startMs = 0;
    long rssKb = 0;
    long pssKb = 0;
};

long fieldKb(const std::string& file, const std::string& key)
{
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) == 0) {
            std::istringstream fields(line.substr(key.size()));
            long kb = 0;
            fields >> kb;
            return kb;
        }
    }
    return -1;
}

// User and system CPU time of a process, in milliseconds.
double cpuMs(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string skip;
    for (int i = 3; i < 14; ++i)
        fields >> skip;
    long utime = 0, stime = 0;
    fields >> utime >> stime;
    return 1000.0 * static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// How often the main thread has been switched in: each wake-up counts.
long switches(pid_t pid)
{
    const std::string status = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status";
    return fieldKb(status, "voluntary_ctxt_switches:") + fieldKb(status, "nonvoluntary_ctxt_switches:");
}

class Watcher {
public:
    Watcher()
        : conn_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(conn_)) {
            std::fprintf(stderr, "luokapo-bench-launch: no X server in DISPLAY\n");
            std::exit(1);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(conn_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(conn_);
    }
    ~Watcher() { xcb_disconnect(conn_); }

    // Drops events left from earlier runs.
    void drain()
    {
        while (xcb_generic_event_t* e = xcb_poll_for_event(conn_))
            std::free(e);
    }

    // Blocks until some top-level window is mapped.
    void waitForMap()
    {
        while (xcb_generic_event_t* e = xcb_wait_for_event(conn_)) {
            const bool mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
            std::free(e);
            if (mapped)
                return;
        }
    }

    // The colour of one screen pixel, 0xRRGGBB.
    uint32_t pixel(int x, int y)
    {
        xcb_get_image_reply_t* img = xcb_get_image_reply(
            conn_, xcb_get_image(conn_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<int16_t>(x),
                                 static_cast<int16_t>(y), 1, 1, ~0u),
            nullptr);
        if (!img)
            return 0;
        uint32_t v = 0;
        std::copy_n(xcb_get_image_data(img), std::min<int>(4, xcb_get_image_data_length(img)),
                    reinterpret_cast<uint8_t*>(&v));
        std::free(img);
        return v & 0xffffff;
    }

private:
    xcb_connection_t* conn_;
    xcb_window_t root_ = 0;
};

pid_t spawn(const std::string& program, const std::string& data = {})
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (!data.empty())
            setenv("XDG_DATA_HOME", data.c_str(), 1);
        std::freopen("/dev/null", "w", stderr);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// A program's file as the page cache holds it after a boot, not as the
// linker has just written it. Freshly written, the file sits in the cache in
// large folios, and a fault then maps more than the page it asks for: the
// game, whose pictures are compiled in, shows up to 1 MiB more resident for
// picture bytes it never reads (a 2x background beside the title's
// pictures), which a bare window has not. The warm-up run reads the file
// back as any later start finds it.
void asAfterABoot(const std::string& program)
{
    ::sync();
    const int fd = ::open(program.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

Run measure(Watcher& watcher, const std::string& program)
{
    watcher.drain();
    Run r;
    const auto t0 = Clock::now();
    const pid_t pid = spawn(program);
    watcher.waitForMap();
    r.startMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::string proc = "/proc/" + std::to_string(pid);
    r.rssKb = fieldKb(proc + "/status", "VmRSS:");
    r.pssKb = fieldKb(proc + "/smaps_rollup", "Pss:");
    stop(pid);
    return r;
}

void row(const std::string& measure, const std::string& game, const std::string& reference, const std::string& ratio,
         const std::string& target, bool met)
{
    std::printf("row|%s|%s|%s|%s|%s|%s\n", measure.c_str(), game.c_str(), reference.c_str(), ratio.c_str(),
                target.c_str(), met ? "yes" : "NO");
}

std::string fixed(double v, int digits = 1)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

void xdotool(const std::string& args)
{
    const std::string cmd = "xdotool " + args + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0)
        std::fprintf(stderr, "luokapo-bench-launch: '%s' failed\n", cmd.c_str());
}

// Start-up with a history against none, the player's first press given at
// once: rows per history.
int histories(int pairs, const std::string& game, const std::vector<std::string>& folders)
{
    asAfterABoot(game);
    Watcher watcher;
    const std::size_t n = folders.size();
    std::vector<std::vector<double>> start(n), cpu(n), rss(n), startRatio(n);
    for (int round = -1; round < pairs; ++round) { // a warm-up round first
        std::vector<double> ms(n);
        // Each round begins with another folder, so that none of them always
        // follows the same one; what the run before wrote is on disk first.
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = (k + static_cast<std::size_t>(round + 1)) % n;
            ::sync();
            watcher.drain();
            const auto t0 = Clock::now();
            const pid_t pid = spawn(game, folders[i]);
            watcher.waitForMap();
            ms[i] = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            // The player's first press (on the title's picture, away from
            // its buttons) brings the records in: their cost from there.
            xdotool("mousemove 300 150 click 1");
            std::this_thread::sleep_for(std::chrono::seconds(2));
            const std::string proc = "/proc/" + std::to_string(pid);
            const double used = cpuMs(pid);
            const long kb = fieldKb(proc + "/status", "VmRSS:");
            stop(pid);
            if (round < 0)
                continue;
            start[i].push_back(ms[i]);
            cpu[i].push_back(used);
            rss[i].push_back(kb / 1024.0);
        }
        if (round >= 0)
            for (std::size_t i = 0; i < n; ++i)
                startRatio[i].push_back(ms[i] / ms[0]);
    }
    for (std::size_t i = 1; i < n; ++i) {
        const std::string what = std::filesystem::path(folders[i]).filename().string();
        row("start-up to title, " + what + " / none (ms)", fixed(median(start[i])), fixed(median(start[0])),
            fixed(median(startRatio[i]), 3), "ratio <= 1.05", median(startRatio[i]) <= 1.05);
        const double extra = median(cpu[i]) - median(cpu[0]);
        row("  CPU from start to idle, " + what + " / none (ms)", fixed(median(cpu[i]), 0), fixed(median(cpu[0]), 0),
            "+" + fixed(extra, 0), "<= +500 ms", extra <= 500);
        const double more = median(rss[i]) - median(rss[0]);
        row("  resident memory idle, " + what + " / none (MiB)", fixed(median(rss[i])), fixed(median(rss[0])),
            "+" + fixed(more), "<= +5 MiB", more <= 5);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 5 && std::string(argv[1]) == "--histories")
        return histories(std::max(1, std::atoi(argv[2])), argv[3], std::vector<std::string>(argv + 4, argv + argc));
    if (argc != 4) {
        std::fprintf(stderr, "usage: luokapo-bench-launch PAIRS GAME BARE\n");
        return 2;
    }
    // The game keeps records under XDG_DATA_HOME: here, a folder of the
    // benchmark's own, never the player's.
    char folder[] = "/tmp/luokapo-bench-launch-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    for (const char* xdg : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        setenv(xdg, (std::string(folder) + "/" + xdg).c_str(), 1);
    const int pairs = std::max(1, std::atoi(argv[1]));
    const std::string game = argv[2], bare = argv[3];
    Watcher watcher;

    asAfterABoot(game);
    asAfterABoot(bare);
    measure(watcher, game); // warm-up: caches, fonts
    measure(watcher, bare);
    std::vector<double> start[2], rss[2], pss[2], startRatio, rssRatio, pssRatio;
    for (int i = 0; i < pairs; ++i) {
        const Run a = measure(watcher, game);
        const Run b = measure(watcher, bare);
        start[0].push_back(a.startMs);
        start[1].push_back(b.startMs);
        rss[0].push_back(a.rssKb / 1024.0);
        rss[1].push_back(b.rssKb / 1024.0);
        pss[0].push_back(a.pssKb / 1024.0);
        pss[1].push_back(b.pssKb / 1024.0);
        startRatio.push_back(a.startMs / b.startMs);
        rssRatio.push_back(static_cast<double>(a.rssKb) / b.rssKb);
        pssRatio.push_back(static_cast<double>(a.pssKb) / b.pssKb);
    }
    row("start-up to title mapped (ms)", fixed(median(start[0])), fixed(median(start[1])),
        fixed(median(startRatio), 3), "ratio <= 1.05", median(startRatio) <= 1.05);
    row("resident memory VmRSS (MiB)", fixed(median(rss[0])), fixed(median(rss[1])), fixed(median(rssRatio), 3),
        "ratio <= 1.05", median(rssRatio) <= 1.05);
    // The spread of the pairs' ratios: the middle half of them, and the
    // lowest and highest.
    const auto spread = [](const std::vector<double>& r) {
        return fixed(quantile(r, 0.25), 3) + "-" + fixed(quantile(r, 0.75), 3) + " (" + fixed(quantile(r, 0), 3) + "-"
            + fixed(quantile(r, 1), 3) + ")";
    };
    row("  start-up ratio, middle half (all " + std::to_string(pairs) + " pairs)", spread(startRatio), "-", "-", "-", true);
    row("  VmRSS ratio, middle half (all " + std::to_string(pairs) + " pairs)", spread(rssRatio), "-", "-", "-", true);
    row("proportional memory Pss (MiB)", fixed(median(pss[0])), fixed(median(pss[1])), fixed(median(pssRatio), 3),
        "ratio <= 1.15", median(pssRatio) <= 1.15);

    // Idle: the title window, then a paused game, 5 s each.
    watcher.drain();
    const pid_t pid = spawn(game);
    watcher.waitForMap();
    xdotool("mousemove 1000 740");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    double before = cpuMs(pid);
    long wakes = switches(pid);
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const double titleIdle = cpuMs(pid) - before;
    const long titleWakes = switches(pid) - wakes;
    // Title start button, then the game's start and pause buttons; the
    // pointer leaves the window so that no tooltip is pending.
    xdotool("mousemove 422 512 click 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    xdotool("mousemove 390 421 click 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    xdotool("mousemove 502 421 click 1 mousemove 1000 740");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    before = cpuMs(pid);
    wakes = switches(pid);
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const double pausedIdle = cpuMs(pid) - before;
    const long pausedWakes = switches(pid) - wakes;
    // The pause button shows its resume face, whose top row is white.
    const bool paused = watcher.pixel(266 + 192 + 2 + 40, 114 + 288 + 2) == 0xffffff;
    // By now the records are open and a game is under way.
    const long playingKb = fieldKb("/proc/" + std::to_string(pid) + "/status", "VmRSS:");
    stop(pid);
    row("  resident memory, a game paused, records open (MiB)", fixed(playingKb / 1024.0), "-", "-", "-", true);
    row("idle CPU over 5 s, title window (ms)", fixed(titleIdle, 0), "-", "-", "0 ms", titleIdle == 0);
    row("  main-thread wake-ups in those 5 s", std::to_string(titleWakes), "-", "-", "0", titleWakes == 0);
    row(paused ? "idle CPU over 5 s, paused game (ms)" : "idle CPU over 5 s, game (NOT paused!) (ms)",
        fixed(pausedIdle, 0), "-", "-", "0 ms", paused && pausedIdle == 0);
    row("  main-thread wake-ups in those 5 s", std::to_string(pausedWakes), "-", "-", "0", pausedWakes == 0);
    std::filesystem::remove_all(folder);
    return 0;
}
