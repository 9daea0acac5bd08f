// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A window system that never says when a frame came on the screen (a
// compositor that withholds its feedback): the frame counts as shown when it
// was handed over, marked so, after a few frames' wait or at once when a
// press needs it; a report that does come is taken as it is.

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "timing/screenonset.h"

namespace luokapo::timing {
namespace {

using Clock = std::chrono::steady_clock;

// Takes the frames it is asked about and never answers, unless told to.
class SilentCompositor final : public ScreenOnset {
public:
    explicit SilentCompositor(QWidget* window)
        : ScreenOnset(window)
    {
    }
    void answer(Instant at) { report(token_, at, Source::Presented); }

private:
    void await(QRect, quint64 token) override { token_ = token; }
    quint64 token_ = 0;
};

class NoAnswer : public ::testing::Test {
protected:
    NoAnswer() { window.show(); }

    // Asks about a frame; returns when it was handed over, bracketed.
    std::pair<Instant, Instant> expectFrame()
    {
        const Instant before = Clock::now();
        onset.expect(QRect(0, 0, 10, 10));
        return {before, Clock::now()};
    }

    QWidget window;
    SilentCompositor onset{&window};
    QSignalSpy shown{&onset, &ScreenOnset::shown};
};

TEST_F(NoAnswer, TheFrameCountsAsShownWhenHandedOver)
{
    const auto [before, after] = expectFrame();
    ASSERT_TRUE(shown.wait(10 * ScreenOnset::kLongestWait.count())) << "no word ever came";
    ASSERT_EQ(shown.size(), 1);
    const auto at = shown[0][0].value<Instant>();
    EXPECT_GE(at, before);
    EXPECT_LE(at, after);
    EXPECT_EQ(shown[0][1].value<ScreenOnset::Source>(), ScreenOnset::Source::Delivered);
}

TEST_F(NoAnswer, APressTakesTheHandOverAtOnce)
{
    const auto [before, after] = expectFrame();
    onset.settle();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_GE(shown[0][0].value<Instant>(), before);
    EXPECT_LE(shown[0][0].value<Instant>(), after);
    EXPECT_EQ(shown[0][1].value<ScreenOnset::Source>(), ScreenOnset::Source::Delivered);
    // Told once: a late answer is dropped, and with nothing awaited no
    // wait runs to its end.
    onset.answer(Clock::now());
    EXPECT_EQ(shown.size(), 1);
    EXPECT_FALSE(onset.awaiting());
}

TEST_F(NoAnswer, AnAnswerInTimeIsTakenAsItIs)
{
    expectFrame();
    const Instant presented = Clock::now();
    onset.answer(presented);
    onset.settle();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0][0].value<Instant>(), presented);
    EXPECT_EQ(shown[0][1].value<ScreenOnset::Source>(), ScreenOnset::Source::Presented);
    // A frame forgotten (the next tick came) is never told: its answer is
    // dropped, and nothing is awaited any more.
    expectFrame();
    EXPECT_TRUE(onset.awaiting());
    onset.forget();
    onset.answer(Clock::now());
    EXPECT_EQ(shown.size(), 1);
    EXPECT_FALSE(onset.awaiting());
}

} // namespace
} // namespace luokapo::timing
