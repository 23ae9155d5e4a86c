/*
 * Exercises the life of a fracture piece: registering, joining a floor, breaking, being freed or
 * switched off, and what enough breaks set in motion. Breaks feed the HUD's count, from which the
 * destruction goal follows, and the floor's own percentage, from which the floors above follow.
 * Contacts are handed straight to the trigger handlers, and delayed effects are bracketed by
 * running the world to just before and just after they are due. The HUD totals carry over between
 * cases of one test unless it is reset.
 */
#include <gtest/gtest.h>

#include "tests/game/powerups/powerups_fixture.h"

namespace game::testing {
namespace {

using Fracture = PowerUpWorld;

TEST_F(Fracture, PiecesRegisterWithTheCounterAndTheCollapseControllerOnTheirFirstFrame) {
    ColapsController& c = collapse();
    auto made = pieces(3);
    EXPECT_EQ(hud->TotalObjectToFractre, 4) << "one more than the pieces";
    ASSERT_EQ(c.allObjectsToDestroy.size(), 3u);
    EXPECT_EQ(c.allObjectsToDestroy[1].get(), &made[1]->gameObject());
    c.ClearObjects();
    // After this frame the cleared controller is gone, so the next pieces start without one.
    world.runFrame();
    // Without a collapse controller pieces are still counted, but registered nowhere.
    pieces(2);
    // Clearing the building does not lower the total: 4 from before plus 2 new pieces.
    EXPECT_EQ(hud->TotalObjectToFractre, 6);
    EXPECT_FALSE(ColapsController::current());
}

TEST_F(Fracture, PieceJoinsTheFirstFloorItTouchesAsItsChild) {
    std::vector<FractureControoler*> joined;
    AdjacantManager& first = floor(1, &joined);
    AdjacantManager& second = floor(0);
    FractureControoler& p = *joined[0];
    // The floor helper has already joined the piece to the first floor, so this second contact
    // must change neither its owner nor its parent.
    p.onTriggerEnter(*second.gameObject().getComponent<engine::BoxCollider>());
    EXPECT_TRUE(p.added);
    EXPECT_EQ(p.adjacantManager.get(), &first);
    EXPECT_EQ(p.transform().parent(), &first.transform());
    EXPECT_EQ(first.fractureObjectList.size(), 1u);
    EXPECT_TRUE(second.fractureObjectList.empty());
}

TEST_F(Fracture, BreakingCountsAnIntactPieceOnceAndSwitchesItOffTenToFourteenSecondsLater) {
    struct Case {
        bool frozen;
        int breaks;
        int counted;
        bool staysShown;
    };
    const Case cases[] = {
        {false, 1, 1, false},
        {false, 2, 1, false},  // broken again while free: not counted, its switch-off scheduled again
        {true, 2, 2, true},    // frozen: counted at every break and never switched off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "frozen " << c.frozen << ", breaks " << c.breaks);
        // Each case checks an absolute count, so the breaks of the case before must be wiped.
        hud->Reset();
        FractureControoler& p = piece(c.frozen);
        world.runFrame();
        for (int i = 0; i < c.breaks; ++i) p.OnFractureObject();
        EXPECT_EQ(hud->CurrentObjectsFractured, c.counted);
        EXPECT_FALSE(bodyOf(p).isKinematic());
        EXPECT_TRUE(solid(p));
        // The pending switch-off is looked up by its method name, so renaming the method means
        // changing this string too.
        EXPECT_EQ(p.isInvoking("DeActiveSelf"), !c.frozen);
        world.runSeconds(9.9);
        EXPECT_TRUE(shown(p)) << "not before 10 s";
        // 9.9 + 4.2 = 14.1 s since the breaks, just past the latest switch-off. All breaks of a
        // case fall in the same frame, so scheduling again does not shift the window.
        world.runSeconds(4.2);
        EXPECT_EQ(shown(p), c.staysShown) << "by 14 s";
    }
}

TEST_F(Fracture, ContactsWithFreezCrusherAndDestroyerTaggedObjects) {
    FractureControoler& p = piece();
    world.runFrame();
    p.onTriggerEnter(tagged("Freez"));
    EXPECT_TRUE(p.frozen());
    p.onTriggerEnter(tagged("Destroyer"));
    p.onTriggerEnter(tagged("Destroyer"));
    EXPECT_EQ(hud->CurrentObjectsFractured, 2) << "a frozen piece counts at each break";
    EXPECT_TRUE(shown(p));
}

TEST_F(Fracture, OfSixPiecesTheCrusherTouchesTheFirstAndFourthVanishAndTheRestFallFree) {
    std::vector<FractureControoler*> joined;
    floor(6, &joined);
    engine::Collider& crusher = tagged("Crusher");
    for (FractureControoler* p : joined) p->onTriggerEnter(crusher);
    // One in three vanishes, at 0 and 3, unlike the one in four of UnFreezeAll.
    const bool vanished[] = {true, false, false, true, false, false};
    for (size_t i = 0; i < joined.size(); ++i) {
        SCOPED_TRACE(i);
        FractureControoler& p = *joined[i];
        EXPECT_EQ(shown(p), !vanished[i]);
        EXPECT_FALSE(bodyOf(p).isKinematic());
        EXPECT_EQ(bodyOf(p).constraints(), engine::RigidbodyConstraints::None);
        EXPECT_EQ(p.transform().parent(), nullptr);
    }
    EXPECT_EQ(hud->CurrentObjectsFractured, 0) << "the crusher frees without counting";
    // The index is static and so shared by all pieces. Expecting exactly 6 relies on it standing
    // at 0 when the test begins.
    EXPECT_EQ(FractureControoler::index, 6);
}

TEST_F(Fracture, FloorThresholdBreaksTheFloorsAboveOneSecondLater) {
    MConstants::PERCENTAGE_TO_WIN = 101;  // keep the destruction goal out of this
    struct Case {
        int broken;
        bool hasUpper;
        bool upperBreaks;
    };
    // With a threshold of 70 and ten pieces, 6 broken is 60 % and too few, while 7 is exactly 70 %
    // and enough, so the limit is inclusive. The last case passes the threshold but has no floor
    // above to break.
    const Case cases[] = {{6, true, false}, {7, true, true}, {10, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.broken << " of 10 broken, upper floor " << c.hasUpper);
        hud->Reset();
        std::vector<FractureControoler*> ground, middle, top;
        AdjacantManager& g = floor(10, &ground);
        AdjacantManager& m = floor(2, &middle);
        AdjacantManager& t = floor(2, &top);
        g.percentToDestroyUpper = 70;
        // When the link is left out, middle and top still exist and are checked below to stay
        // standing.
        if (c.hasUpper) g.upperAdjasant = &m;
        m.upperAdjasant = &t;
        for (int i = 0; i < c.broken; ++i) ground[static_cast<size_t>(i)]->OnFractureObject();
        EXPECT_EQ(g.fracturedPercent(), c.broken * 10);
        EXPECT_EQ(g.upperScheduled(), c.upperBreaks);
        world.runSeconds(0.9);
        EXPECT_TRUE(bodyOf(*middle[0]).isKinematic()) << "nothing before 1 s";
        world.runSeconds(0.2);
        for (FractureControoler* p : middle) EXPECT_EQ(!bodyOf(*p).isKinematic(), c.upperBreaks);
        // The top floor is linked only to the middle one, so its pieces come loose through the
        // middle floor's own break, and within the same 1.1 s.
        for (FractureControoler* p : top) EXPECT_EQ(!bodyOf(*p).isKinematic(), c.upperBreaks);
        // The chain breaks the floors above and then the rest of this floor, each piece counted once.
        EXPECT_EQ(hud->CurrentObjectsFractured, c.upperBreaks ? 14 : c.broken);
        EXPECT_EQ(t.totalFracturedList.size(), c.upperBreaks ? 2u : 0u);
        // Lets the switch-offs, due at most 14 s after a break, run out before the next case
        // starts.
        world.runSeconds(15);
    }
}

TEST_F(Fracture, UnFreezeAllSwitchesOffEveryFourthPieceAndFreesTheOthers) {
    ColapsController& c = collapse();
    auto made = pieces(8);
    c.UnFreezeAll();
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        // Of eight pieces, 0 and 4 are switched off and the other six fall.
        EXPECT_EQ(shown(*made[i]), i % 4 != 0);
        if (i % 4 != 0) {
            EXPECT_FALSE(bodyOf(*made[i]).isKinematic());
            EXPECT_EQ(bodyOf(*made[i]).constraints(), engine::RigidbodyConstraints::None);
        }
    }
    EXPECT_EQ(hud->CurrentObjectsFractured, 0);
}

TEST_F(Fracture, CollapseSwitchesTheCrusherOnAndEveryFloorFallsClearingDestroysItAll) {
    ColapsController& c = collapse();
    std::vector<FractureControoler*> joined;
    AdjacantManager& lower = floor(2, &joined);
    AdjacantManager& upper = floor(2, &joined);
    // The floors are listed by hand, since the collapse helper leaves the list alone. The joined
    // vector collects from both floors, so joined[0] belongs to the lower one.
    c.adManager = {&lower, &upper};
    c.StartColapsing();
    EXPECT_TRUE(c.crusher->activeSelf());
    for (AdjacantManager* f : {&lower, &upper}) {
        // The floor helper adds a trigger box and the manager but no Rigidbody, hence the check
        // that one exists before it is read.
        auto* body = f->gameObject().getComponent<engine::Rigidbody>();
        ASSERT_TRUE(body);
        EXPECT_FALSE(body->isKinematic());
        EXPECT_TRUE(body->useGravity());
    }
    // Handles are used because they test false once their object is destroyed, where a reference
    // would dangle.
    engine::Handle<engine::GameObject> building = &c.gameObject();
    engine::Handle<engine::GameObject> firstPiece = &joined[0]->gameObject();
    c.ClearObjects();
    EXPECT_FALSE(BuildingCollapse::Instance);
    // The controller's instance is given up at once, but the objects are checked only after a
    // frame has passed.
    world.runFrame();
    EXPECT_FALSE(building);
    EXPECT_FALSE(firstPiece);
}

TEST_F(Fracture, TheDestructionGoalCollapsesTheBuildingAndCompletesTheLevelOnce) {
    ColapsController& c = collapse();
    auto made = pieces(9);  // total 10: one broken piece is 10 %
    const int before = store->playerData->UnlimitedLevel;
    made[0]->OnFractureObject();
    EXPECT_TRUE(hud->goalReached());
    EXPECT_TRUE(c.crusher->activeSelf());
    made[1]->OnFractureObject();  // within the five seconds: nothing more
    // The level completes five seconds after the goal: not yet at 4.9 s, done at 5.1 s. The second
    // break in between must neither restart the wait nor add another completion.
    world.runSeconds(4.9);
    EXPECT_EQ(store->playerData->UnlimitedLevel, before);
    world.runSeconds(0.2);
    EXPECT_EQ(store->playerData->UnlimitedLevel, before + 1);
    EXPECT_TRUE(MConstants::isPlayerWin) << "the result screen shows a completed level";
    made[2]->OnFractureObject();
    // Longer than the five-second wait, so a second completion set off by the third break would
    // show here.
    world.runSeconds(6);
    EXPECT_EQ(store->playerData->UnlimitedLevel, before + 1) << "the level numbers advance once";
}

TEST_F(Fracture, TheGorillasBlowReleasesThePiecesAndCountsUpToTheGoal) {
    collapse();
    auto made = pieces(4);
    hub->ExplodeLightingByWait();
    EXPECT_FALSE(shown(*made[0]));
    EXPECT_FALSE(bodyOf(*made[1]).isKinematic());
    // The pieces are released inside the call, but the count is read only after a short run. It
    // stands at 3 of a total of 5, the four pieces plus one.
    world.runSeconds(0.1);
    EXPECT_TRUE(hud->goalReached());
    EXPECT_EQ(hud->CurrentObjectsFractured, 3);
}

}  // namespace
}  // namespace game::testing
