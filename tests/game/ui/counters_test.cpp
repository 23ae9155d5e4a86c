/*
 * Checks the menu pieces that change with time: rolling numbers, the coin effects that lead into a
 * roll, and blinking objects and text. Each fixture builds its objects inside a construction
 * batch, so their fields are set before the components come to life, and the test then steps the
 * world's clock in 0.01 s frames. Expectations are taken a little before or after a change is due,
 * not on the very frame, so rounding in the summed frame times does not decide the result.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/source/audio_clip_asset.h"
#include "engine/audio/source/audio_source.h"
#include "engine/core/log.h"
#include "game/ui/blinkers.h"
#include "game/ui/coin_handler.h"
#include "game/ui/gated_counter.h"
#include "game/ui/number_text.h"
#include "game/ui/sliding_number.h"
#include "tests/game/ui/menu_fixture.h"

namespace game::test {
namespace {

using engine::GameObject;
using engine::Label;

// The fraction is dropped, not rounded, and -0.5 loses its minus sign as well. A value too large
// for a signed 64-bit integer, such as 1e30, comes out as that type's maximum.
TEST(NumberText, TruncatesTowardZero) {
    const std::pair<float, const char*> cases[] = {{12.9f, "12"}, {-0.5f, "0"}, {-3.7f, "-3"},
                                                   {0, "0"},      {150, "150"}, {1e30f, "9223372036854775807"}};
    for (auto [value, text] : cases) EXPECT_EQ(wholeNumberText(value), text) << value;
}

struct CounterTest : MenuFixture {
    Label* text = nullptr;
    SlidingNumber* counter = nullptr;

    void SetUp() override {
        engine::World::Construction batch(world);
        text = &label("Coins");
        // A marker no counter would write, so a test can tell whether the label has been written
        // to at all.
        text->text = "untouched";
        counter = &object("Counter").addComponent<SlidingNumber>();
        counter->numberText = text;
        counter->animationTime = 1;
    }
};

TEST_F(CounterTest, RollsLinearlyToItsTargetWhichNeverGoesBelowZero) {
    struct Case {
        const char* name;
        // Goes into animationTime, which acts as a speed and not a duration: a roll takes 1 / rate
        // seconds, so at rate 2 the way from 10 to 50 is half done, at 30, after 0.25 s.
        float rate;
        std::function<void(SlidingNumber&)> act;
        double halfway;  // seconds into the roll
        float halfwayValue;
        float target;
        const char* endText;
    };
    const Case cases[] = {
        {"up by 100 at rate 1", 1, [](SlidingNumber& c) { c.AddToNumber(100); }, 0.5, 60, 110, "110"},
        {"rate 2 takes half the time", 2, [](SlidingNumber& c) { c.SetNumber(50); }, 0.25, 30, 50, "50"},
        {"down below zero floors at 0", 1, [](SlidingNumber& c) { c.AddToNumber(-25); }, 0.5, 5, 0, "0"},
        {"exactly to zero", 1, [](SlidingNumber& c) { c.AddToNumber(-10); }, 0.5, 5, 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        counter->animationTime = c.rate;
        // Puts every row back at 10, so no row starts from the value the last one reached.
        counter->SetDefault(10);
        c.act(*counter);
        EXPECT_EQ(counter->desiredNumber, c.target);
        advance(c.halfway);
        // In the first row one 0.01 s frame moves the number by 1, so a tolerance of 0.2 would
        // catch a roll that is a frame early or late.
        EXPECT_NEAR(counter->currentNumber, c.halfwayValue, 0.2f);
        EXPECT_EQ(text->text, wholeNumberText(counter->currentNumber));
        advance(1.0);
        EXPECT_EQ(text->text, c.endText);
        EXPECT_EQ(counter->currentNumber, c.target);
    }
}

TEST_F(CounterTest, ASecondAddDuringARollStartsFromTheShownValueAndAddsToTheTarget) {
    counter->SetDefault(10);
    counter->AddToNumber(5);
    advance(0.5);
    EXPECT_EQ(text->text, "12");  // about 12.5 shown
    // The new roll starts at the 12.5 on show but aims at the old target plus the amount, 15 + 5 =
    // 20. Adding to the shown value would give 17.5 and lose part of the first add.
    counter->AddToNumber(5);
    EXPECT_NEAR(counter->initialNumber, 12.5f, 0.01f);
    EXPECT_EQ(counter->desiredNumber, 20);
    advance(1.1);
    EXPECT_EQ(text->text, "20");
}

TEST_F(CounterTest, SetDefaultShowsNothingUntilTheNextRoll) {
    counter->SetDefault(300);
    advance(0.2);
    EXPECT_EQ(text->text, "untouched");
    counter->SetNumber(301);
    // A twentieth of the way from 300 to 301 is 300.05, which is cut to "300": the label is now
    // being written, though its whole number has not moved.
    advance(0.05);
    EXPECT_EQ(text->text, "300");
}

TEST_F(CounterTest, StandsStillWhileTheGameIsPaused) {
    counter->SetDefault(0);
    counter->SetNumber(100);
    // The frames below still run, but with no scaled time passing in them, so a roll that used
    // real time would show up here.
    world.time().setTimeScale(0);
    advance(0.5);
    EXPECT_EQ(counter->currentNumber, 0);
}

struct GatedCounterTest : MenuFixture {
    std::shared_ptr<engine::AudioClipAsset> coins = engine::AudioClipAsset::loadAsset("audio/coins.ogg");
    Label* text = nullptr;
    engine::AudioSource* sound = nullptr;

    // The counters name their label field differently, so the caller passes a pointer to that
    // member. This also tells the compiler which counter type to build.
    template <class Counter>
    Counter& make(engine::Handle<Label> Counter::*labelField) {
        engine::World::Construction batch(world);
        text = &label("Gold");
        GameObject& holder = object("Counter");
        sound = &holder.addComponent<engine::AudioSource>();
        sound->clip = coins;
        // Keeps the source silent at the start, so a playing sound can only come from the counter.
        sound->playOnAwake = false;
        sound->loop = true;  // keeps playing until the counter stops it
        Counter& counter = holder.addComponent<Counter>();
        counter.*labelField = text;
        counter.CoinSound = sound;
        return counter;
    }
};

TEST_F(GatedCounterTest, NoIncreamentorLogsRollsWithSoundAndStopsOnArrival) {
    NoIncreamentor& counter = make(&NoIncreamentor::goldText);
    EXPECT_FALSE(counter.running());
    advance(0.1);
    EXPECT_EQ(text->text, "");  // not started: nothing written

    engine::LogCapture log;
    // This form takes the starting value first and the amount second: 20 + 40 ends at 60.
    counter.AddRemoveGold(20, 40);
    EXPECT_TRUE(log.contains(" initial20"));
    EXPECT_TRUE(log.contains("goldAmount 40"));
    EXPECT_TRUE(sound->isPlaying());
    advance(0.5);  // default rate 1: 20 of the 40 in half a second
    EXPECT_EQ(text->text, "40");
    advance(0.6);
    EXPECT_EQ(text->text, "60");
    EXPECT_FALSE(counter.running());
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(GatedCounterTest, NumberAnimatorScriptTakesTheAmountFirstAndRollsAtRateTwo) {
    NumberAnimatorScript& counter = make(&NumberAnimatorScript::goldTextGui);
    counter.AddRemoveGold(-30, 100);  // from 100 down by 30
    EXPECT_EQ(counter.targetNumber(), 70);
    // At rate 2 the roll lasts half a second, so a quarter of a second covers 15 of the 30 and
    // shows 85.
    advance(0.25);
    EXPECT_EQ(text->text, "85");
    advance(0.3);
    EXPECT_EQ(text->text, "70");
    EXPECT_FALSE(counter.running());
}

TEST_F(GatedCounterTest, AZeroAmountKeepsRunningWithoutMovingOrStoppingTheSound) {
    NoIncreamentor& counter = make(&NoIncreamentor::goldText);
    counter.AddRemoveGold(100, 0);
    advance(0.5);
    EXPECT_EQ(text->text, "100");
    EXPECT_TRUE(counter.running());
    EXPECT_TRUE(sound->isPlaying());
}

TEST_F(GatedCounterTest, TheAmountOnlyFormStartsTowardsTheOldTarget) {
    NoIncreamentor& counter = make(&NoIncreamentor::goldText);
    counter.AddRemoveGold(0, 10);
    // Long enough for the one-second roll from 0 to 10 to end, so running() being true below comes
    // from the second call.
    advance(2);
    counter.AddRemoveGoldOnly(500);
    EXPECT_EQ(counter.targetNumber(), 10);
    EXPECT_TRUE(counter.running());
}

struct CoinHandlerTest : MenuFixture {
    CoinHandler* handler = nullptr;
    NoIncreamentor* counter = nullptr;
    GameObject* plain = nullptr;
    GameObject* boosted = nullptr;

    void SetUp() override {
        engine::World::Construction batch(world);
        plain = &object("Coin1x");
        boosted = &object("Coin3x");
        counter = &object("Counter").addComponent<NoIncreamentor>();
        handler = &object("Handler").addComponent<CoinHandler>();
        handler->noIncreamentor = counter;
        handler->coin1xAnimation = plain;
        handler->coin3xAnimation = boosted;
    }
};

// The roll starts two seconds after the effects switch, not after the call: at 2 s for a plain
// coin and at 2.5 s for a boosted one. The steps below stop just short of each moment and then
// just past it.
TEST_F(CoinHandlerTest, ShowsTheEffectThenRollsFromZeroTwoSecondsLater) {
    struct Case {
        bool is2x;
        double effectAt;  // seconds until the effects switch
        bool plainShown;
    };
    for (Case c : {Case{false, 0, true}, Case{true, 0.5, false}}) {
        SCOPED_TRACE(c.is2x ? "boosted" : "plain");
        // Both objects start in the opposite state to the one expected, so the checks cannot pass
        // unless the handler switches them.
        plain->setActive(!c.plainShown);
        boosted->setActive(c.plainShown);
        handler->OnGoldAddition(250, c.is2x);
        if (c.effectAt > 0) {
            advance(c.effectAt - 0.05);
            EXPECT_NE(plain->activeSelf(), c.plainShown);
            advance(0.1);
        }
        EXPECT_EQ(plain->activeSelf(), c.plainShown);
        EXPECT_EQ(boosted->activeSelf(), !c.plainShown);
        advance(1.9);
        EXPECT_FALSE(counter->running());
        advance(0.15);
        EXPECT_TRUE(counter->running());
        // The second case finds the counter resting at 250 from the first. A target of 250 again,
        // not 500, shows that the roll starts from zero.
        EXPECT_EQ(counter->targetNumber(), 250);
        advance(1.1);
        EXPECT_EQ(counter->shownNumber(), 250);
    }
}

struct BlinkTest : MenuFixture {
    GameObject* flash = nullptr;
    GameObject* holder = nullptr;
    BlinkObject* blinker = nullptr;

    // The batch closes when this returns, and that is when the blinker comes to life with its
    // count already set. Time measured by the caller therefore starts with the first flash.
    void make(int maxCount) {
        engine::World::Construction batch(world);
        flash = &object("Flash");
        holder = &object("Blinker");
        blinker = &holder->addComponent<BlinkObject>();
        blinker->Object = flash;
        blinker->maxCount = maxCount;
    }
    // Whether the object is shown at each 0.05 s midpoint of the 0.1 s phases, for `phases`.
    std::vector<bool> sample(int phases) {
        std::vector<bool> seen;
        advance(0.05);
        for (int i = 0; i < phases; ++i) {
            seen.push_back(flash->activeSelf());
            advance(0.1);
        }
        return seen;
    }
};

TEST_F(BlinkTest, FlashesMaxCountTimesAndEndsHidden) {
    make(3);
    // Three flashes fill phases 0, 2 and 4, with a hidden phase after each. The later samples show
    // that no fourth flash follows.
    EXPECT_EQ(sample(8), (std::vector<bool>{true, false, true, false, true, false, false, false}));
}

TEST_F(BlinkTest, ZeroCountHidesAtOnce) {
    make(0);
    EXPECT_FALSE(flash->activeSelf());
}

TEST_F(BlinkTest, ReactivationMidFlashStartsAFreshCount) {
    make(3);
    advance(0.45);  // into the third flash
    holder->setActive(false);
    holder->setActive(true);
    // Three whole flashes again: the two and a half already made before the holder was switched
    // off do not count.
    EXPECT_EQ(sample(7), (std::vector<bool>{true, false, true, false, true, false, false}));
}

TEST_F(MenuFixture, BlinkTextFlashesEveryThreeTenthsWhileActive) {
    GameObject* holder;
    Label* text;
    {
        engine::World::Construction batch(world);
        text = &label("Tap");
        holder = &object("Blinker");
        holder->addComponent<BlinkText>().flashingText = text;
    }
    std::vector<bool> seen;
    advance(0.15);
    for (int i = 0; i < 4; ++i) {
        seen.push_back(text->enabled());
        advance(0.3);
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
    holder->setActive(false);
    // Taken after the holder is switched off, so the test asks only that the text stays as it was
    // left, whether shown or hidden.
    bool stateWhenOff = text->enabled();
    advance(1.0);
    EXPECT_EQ(text->enabled(), stateWhenOff);
}

}  // namespace
}  // namespace game::test
