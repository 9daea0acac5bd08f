// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The rules of luokapo as a plain state machine. Everything the rules know
// lives in a Game value (the counters and the board the game window shows);
// each operation changes it and returns what the window layer must do next.
// Standard C++ only: no toolkit, no globals, no blocking calls.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "images.h"

namespace luokapo::game {

using Int16 = std::int16_t;

// Truth values of the game state.
inline constexpr Int16 kTrue = -1;
inline constexpr Int16 kFalse = 0;

// The rules as this game plays them. A change to what they make from the
// same draws and strikes is a new version; a kept game's course says which
// it was played by, and is played again only by that one.
inline constexpr int kRulesVersion = 1;
// Whether this game can play a course of `version`.
constexpr bool hasRules(int version) { return version == kRulesVersion; }

inline constexpr int kCellCount = 9;
inline constexpr int kFirstInterval = 2000;   // ms, when the game window is made
inline constexpr int kIntervalFloor = 200;    // ms, a faster pace is put back here
inline constexpr int kGameLength = 60;        // ticks; also the gauge's maximum
inline constexpr int kPaceStep = 3;           // added to nandu at each speed-up
inline constexpr int kLevelDivisor = 2;       // k = shijian / 2
inline constexpr float kTargetThreshold = 0.5f;
inline constexpr int kHitPoints = 100;
inline constexpr int kMissPoints = 300;
inline constexpr int kScoreMax = 32767;       // fen is 16-bit: a hit stops here

// The counters of a game. All zero when the game window is made.
struct State {
    Int16 oo = 0;       // cell lit by the last tick
    Int16 qq = 0;       // kTrue when that cell shows the ball
    Int16 fen = 0;      // score
    Int16 ww = 0;       // kTrue while the pause button shows its resume face
    Int16 tfen = 0;     // highest score of this game
    Int16 shijian = 0;  // ticks elapsed
    Int16 nandu = 0;    // pace step
    Int16 k = 0;        // level
    float suiji = 0.0f; // first draw of the last tick
};

struct Cell {
    int face = image::Blank;
    bool enabled = false;
};

// What the game window shows and the rules write.
struct Board {
    Board();

    std::array<Cell, kCellCount> cells;
    std::string score;    // Label1
    std::string feedback; // Label2
    std::string level;    // Label3
    int gauge = 0;        // HScroll1
    bool timerEnabled = false;
    int interval = kFirstInterval;
    bool startEnabled = true;
    bool restartEnabled = false;
    bool pauseEnabled = false;
    int pauseFace = image::PauseUp;
};

struct Game {
    State state;
    Board board;
};

// Random draws are handed in: the real generator in the game, scripted values
// in tests and in the driver. Values are uniform in [0, 1).
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual float next() = 0;
};

enum class Icon { None, Question, Critical };

struct Message {
    std::string text;
    Icon icon = Icon::None;
    std::string title; // empty: the box shows the application title
    bool operator==(const Message&) const = default;
};

// One thing the window layer must do, in order.
struct Effect {
    enum class Kind {
        ShowMessage, // modal; the rest waits until it is dismissed
        ShowTitle,   // show the title window, then hide the game window
        End,         // end the program at once; nothing after it runs
    };
    Kind kind;
    Message message{};
    bool operator==(const Effect&) const = default;
};

// Steps the rules take only after a message has been dismissed.
enum class Followup { None, GameOver };

// What a tick or a strike did, told for whoever keeps account of the game
// (the records); nothing in the rules reads it back.
struct Happened {
    // A tick: the cell it lit (0–8) and whether with the ball, and whether
    // a ball it put out had been left there unhit.
    struct Lit {
        int cell = 0;
        bool ball = false;
        bool operator==(const Lit&) const = default;
    };
    std::optional<Lit> lit;
    bool ballLeft = false;
    // A strike: the cell struck, what it showed, and what the strike did to
    // the score (less than the full 100 at the score's ceiling).
    enum class Struck { Nothing, Ball, Ring };
    Struck struck = Struck::Nothing;
    int cell = -1;
    int points = 0;
    // The game's two ends.
    bool timeUp = false;
    bool gameOver = false;
    bool operator==(const Happened&) const = default;
};

struct Outcome {
    std::vector<Effect> effects;
    Followup then = Followup::None;
    Happened happened{};
};

// " 0", " 300", "-200": every number the player sees goes through this.
std::string numtext(int value);
std::string scoreText(Int16 fen);
std::string levelText(Int16 k);

// Text of the help, score and end messages.
Message timeUpMessage(const State& s);
Message gameOverMessage();

enum class StartForm { Button, Menu };

// The rules' sums over a whole game, for checking a kept game's figures:
// the scores a game that began at `carried` can end at after `hits` balls
// hit and `rings` rings struck, in whatever order. One score while the hits
// stay below the ceiling, where each wins its full points.
struct Scores {
    long long least = 0;
    long long most = 0;
};
Scores scoresAfter(long long carried, long long hits, long long rings);
// The score such a game began with, had it ended at `score` with no hit at
// the ceiling.
long long scoreBefore(long long score, long long hits, long long rings);

// The operations. Each follows the game's rules step by step.
void chongzhi(Game& g); // full reset (also the window's Load)
void kaiju(Game& g);    // start of a game
Outcome start(Game& g, StartForm form);
Outcome restart(Game& g);
Outcome pauseResume(Game& g);
Outcome tick(Game& g, RandomSource& rng);
Outcome strike(Game& g, int cell);
Outcome back(Game& g);
Outcome follow(Game& g, Followup step);

} // namespace luokapo::game
