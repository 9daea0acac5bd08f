// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// Every word the records write: the file and the export spell each value
// so, and read it back as that value and no other; each kind of event takes
// only its own words.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/names.h"

namespace luokapo::record {
namespace {

// Each value of E with the word the records file keeps for it: a file
// written by an earlier version spells them so.
template <typename E>
void spelledAs(const std::vector<std::pair<E, std::string>>& words)
{
    for (const auto& [value, word] : words) {
        EXPECT_EQ(nameOf(value), word);
        EXPECT_EQ(named<E>(word), value) << word;
    }
    EXPECT_EQ(named<E>("later"), std::nullopt);
    EXPECT_EQ(named<E>(""), std::nullopt);
}

TEST(Names, EveryValueHasTheWordTheFileKeeps)
{
    spelledAs<End>({{End::TimeUp, "time-up"}, {End::GameOver, "game-over"}, {End::Back, "back"},
                    {End::Restart, "restart"}, {End::Start, "start"}, {End::Exit, "exit"},
                    {End::Interrupted, "interrupted"}});
    spelledAs<Onset>({{Onset::Presented, "presented"}, {Onset::Server, "server"}, {Onset::Composited, "composited"},
                      {Onset::Delivered, "delivered"}});
    spelledAs<PressTime>({{PressTime::WindowSystem, "event"}, {PressTime::Delivered, "delivered"}});
    using K = Event::Kind;
    spelledAs<K>({{K::Begin, "begin"}, {K::Tick, "tick"}, {K::Shown, "shown"}, {K::Press, "press"}, {K::Stop, "stop"},
                  {K::Go, "go"}, {K::End, "end"}});
    using B = Event::Began;
    spelledAs<B>({{B::Start, "start"}, {B::Restart, "restart"}, {B::Tick, "tick"}, {B::Strike, "strike"}});
    spelledAs<Event::By>({{Event::By::Button, "button"}, {Event::By::Records, "records"}});
}

TEST(Names, EachKindOfEventTakesOnlyItsOwnWords)
{
    using K = Event::Kind;
    const struct {
        Event event;
        std::string word;
    } events[] = {
        {Event::beginning(Event::Began::Strike), "strike"}, {Event::of(K::Tick), ""},
        {Event::shown(Onset::Composited), "composited"},    {Event::pressed(PressTime::Delivered), "delivered"},
        {Event::pressed(std::nullopt), ""},                 {Event::stop(Event::By::Records), "records"},
        {Event::go(Event::By::Button), "button"},           {Event::ended(End::GameOver), "game-over"},
    };
    for (const auto& [event, word] : events) {
        EXPECT_EQ(wordOf(event), word);
        Event read = Event::of(event.kind);
        ASSERT_TRUE(takeWord(read, word)) << word;
        EXPECT_EQ(read, event) << word;
    }
    const struct {
        K kind;
        const char* word;
    } strangers[] = {{K::Begin, "button"}, {K::Tick, "start"}, {K::Shown, "event"}, {K::Press, "server"},
                     {K::Stop, "time-up"}, {K::Go, ""},        {K::End, "strike"}};
    for (const auto& [kind, word] : strangers) {
        Event read = Event::of(kind);
        EXPECT_FALSE(takeWord(read, word)) << nameOf(kind) << " took '" << word << "'";
    }
}

} // namespace
} // namespace luokapo::record
