// The window's mouse and fingers as the primary pointer: the first finger owns it, other
// fingers only count (and not at all with multi-touch off), the mouse and a finger do not
// double the edges, positions flip to a bottom-left origin in screen pixels, and a lost
// focus lets go of everything.
#include <gtest/gtest.h>

#include "engine/input/InputFrame.h"
#include "engine/input/PointerTracker.h"

namespace engine::test {
namespace {

class PointerTrackerTest : public ::testing::Test {
protected:
    PointerTrackerTest() { tracker.SetScreen({720, 1280}); }

    // What one frame would report after the happenings since the last one.
    InputFrame Sample() {
        InputFrame frame;
        events.Sample(frame);
        return frame;
    }

    PointerTracker tracker;
    InputEvents events;
};

TEST_F(PointerTrackerTest, FirstFingerIsThePointerAndASecondOnlyCounts) {
    tracker.FingerDown(7, {0.25f, 0.25f}, true, events);
    InputFrame f = Sample();
    EXPECT_TRUE(f.pointerDown);
    EXPECT_TRUE(f.pointerHeld);
    EXPECT_EQ(f.touchCount, 1);
    EXPECT_FLOAT_EQ(f.pointerPosition.x, 180.0f);
    EXPECT_FLOAT_EQ(f.pointerPosition.y, 1279.0f - 320.0f);

    // The second finger moves and lifts without touching the pointer.
    tracker.FingerDown(9, {0.9f, 0.9f}, true, events);
    tracker.FingerMoved(9, {0.8f, 0.8f}, events);
    f = Sample();
    EXPECT_FALSE(f.pointerDown);
    EXPECT_TRUE(f.pointerHeld);
    EXPECT_EQ(f.touchCount, 2);
    EXPECT_FLOAT_EQ(f.pointerPosition.x, 180.0f);

    tracker.FingerUp(9, {0.8f, 0.8f}, events);
    f = Sample();
    EXPECT_FALSE(f.pointerUp);
    EXPECT_TRUE(f.pointerHeld);
    EXPECT_EQ(f.touchCount, 1);

    tracker.FingerMoved(7, {0.5f, 0.5f}, events);
    tracker.FingerUp(7, {0.5f, 0.5f}, events);
    f = Sample();
    EXPECT_TRUE(f.pointerUp);
    EXPECT_FALSE(f.pointerHeld);
    EXPECT_EQ(f.touchCount, 0);
    EXPECT_FLOAT_EQ(f.pointerPosition.x, 360.0f);
}

TEST_F(PointerTrackerTest, WhenTheFirstFingerLiftsAnotherStillDownDoesNotTakeOverButANewOneDoes) {
    tracker.FingerDown(1, {0.1f, 0.1f}, true, events);
    tracker.FingerDown(2, {0.9f, 0.9f}, true, events);
    Sample();
    tracker.FingerUp(1, {0.1f, 0.1f}, events);
    tracker.FingerMoved(2, {0.7f, 0.7f}, events);
    InputFrame f = Sample();
    EXPECT_TRUE(f.pointerUp);
    EXPECT_FALSE(f.pointerHeld);
    EXPECT_EQ(f.touchCount, 1);
    EXPECT_FLOAT_EQ(f.pointerPosition.x, 72.0f);  // where finger 1 lifted, not finger 2

    tracker.FingerDown(3, {0.5f, 0.5f}, true, events);
    f = Sample();
    EXPECT_TRUE(f.pointerDown);
    EXPECT_EQ(f.touchCount, 2);
    EXPECT_FLOAT_EQ(f.pointerPosition.x, 360.0f);
}

TEST_F(PointerTrackerTest, WithMultiTouchOffFingersAfterTheFirstAreIgnoredUntilTheyLift) {
    tracker.FingerDown(1, {0.1f, 0.1f}, false, events);
    tracker.FingerDown(2, {0.9f, 0.9f}, false, events);
    EXPECT_EQ(Sample().touchCount, 1);
    tracker.FingerUp(1, {0.1f, 0.1f}, events);
    InputFrame f = Sample();
    EXPECT_TRUE(f.pointerUp);
    EXPECT_EQ(f.touchCount, 0);  // finger 2 is still on the glass but never counted

    // Lifting the ignored finger is no edge; a fresh finger is the first one again.
    tracker.FingerUp(2, {0.9f, 0.9f}, events);
    f = Sample();
    EXPECT_FALSE(f.pointerUp);
    tracker.FingerDown(3, {0.5f, 0.5f}, false, events);
    f = Sample();
    EXPECT_TRUE(f.pointerDown);
    EXPECT_EQ(f.touchCount, 1);
}

TEST_F(PointerTrackerTest, TapInsideOneFrameReportsBothEdges) {
    tracker.FingerDown(4, {0.5f, 0.5f}, true, events);
    tracker.FingerUp(4, {0.5f, 0.5f}, events);
    const InputFrame f = Sample();
    EXPECT_TRUE(f.pointerDown);
    EXPECT_TRUE(f.pointerUp);
    EXPECT_FALSE(f.pointerHeld);
    EXPECT_EQ(f.touchCount, 0);
}

TEST_F(PointerTrackerTest, StrayAndRepeatedFingerEventsMakeNoEdges) {
    tracker.FingerUp(5, {0.5f, 0.5f}, events);       // never went down
    tracker.FingerMoved(5, {0.5f, 0.5f}, events);
    InputFrame f = Sample();
    EXPECT_FALSE(f.pointerDown || f.pointerUp || f.pointerHeld);
    tracker.FingerDown(6, {0.5f, 0.5f}, true, events);
    tracker.FingerDown(6, {0.5f, 0.5f}, true, events);  // the same finger again
    EXPECT_EQ(Sample().touchCount, 1);
    EXPECT_EQ(tracker.fingersDown(), 1);
}

TEST_F(PointerTrackerTest, MouseButtonZeroIsThePointerOtherButtonsAreNot) {
    tracker.MouseButton(1, true, {10, 10}, events);
    tracker.MouseButton(2, true, {10, 10}, events);
    EXPECT_FALSE(Sample().pointerHeld);

    tracker.MouseMoved({100, 0}, events);
    InputFrame f = Sample();
    EXPECT_FLOAT_EQ(f.pointerPosition.x, 100.0f);
    EXPECT_FLOAT_EQ(f.pointerPosition.y, 1279.0f);  // the top row

    tracker.MouseButton(0, true, {100, 1279}, events);
    f = Sample();
    EXPECT_TRUE(f.pointerDown);
    EXPECT_EQ(f.touchCount, 1);
    EXPECT_FLOAT_EQ(f.pointerPosition.y, 0.0f);  // the bottom row
    tracker.MouseButton(0, false, {100, 1279}, events);
    f = Sample();
    EXPECT_TRUE(f.pointerUp);
    EXPECT_EQ(f.touchCount, 0);
}

TEST_F(PointerTrackerTest, MouseAndFingerTogetherMakeOnePressAndOneRelease) {
    tracker.FingerDown(1, {0.5f, 0.5f}, true, events);
    tracker.MouseButton(0, true, {0, 0}, events);
    InputFrame f = Sample();
    EXPECT_TRUE(f.pointerDown);
    EXPECT_EQ(f.touchCount, 2);
    EXPECT_FLOAT_EQ(f.pointerPosition.x, 360.0f);  // the finger owns the position

    tracker.FingerUp(1, {0.5f, 0.5f}, events);
    f = Sample();
    EXPECT_FALSE(f.pointerUp);  // the mouse still holds it
    EXPECT_TRUE(f.pointerHeld);
    tracker.MouseButton(0, false, {0, 0}, events);
    f = Sample();
    EXPECT_TRUE(f.pointerUp);
    EXPECT_FALSE(f.pointerHeld);
}

TEST_F(PointerTrackerTest, HighDensityWindowScalesMousePositionsToDrawablePixels) {
    tracker.SetScreen({1440, 2560}, {2.0f, 2.0f});
    tracker.MouseMoved({360, 640}, events);
    const InputFrame f = Sample();
    EXPECT_FLOAT_EQ(f.pointerPosition.x, 720.0f);
    EXPECT_FLOAT_EQ(f.pointerPosition.y, 2559.0f - 1280.0f);
}

TEST_F(PointerTrackerTest, PositionsOutsideTheWindowClampToTheScreen) {
    tracker.MouseMoved({-40, 5000}, events);
    InputFrame f = Sample();
    EXPECT_FLOAT_EQ(f.pointerPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(f.pointerPosition.y, 0.0f);
    tracker.FingerDown(1, {1.0f, 0.0f}, true, events);
    f = Sample();
    EXPECT_FLOAT_EQ(f.pointerPosition.x, 719.0f);
    EXPECT_FLOAT_EQ(f.pointerPosition.y, 1279.0f);
}

TEST_F(PointerTrackerTest, CancelReleasesTheHeldPointerAndForgetsFingers) {
    tracker.FingerDown(1, {0.5f, 0.5f}, true, events);
    tracker.FingerDown(2, {0.6f, 0.6f}, true, events);
    Sample();
    tracker.Cancel(events);
    InputFrame f = Sample();
    EXPECT_TRUE(f.pointerUp);
    EXPECT_FALSE(f.pointerHeld);
    EXPECT_EQ(f.touchCount, 0);
    // The release SDL may still deliver later is stray, and a new finger is the first again.
    tracker.FingerUp(1, {0.5f, 0.5f}, events);
    tracker.FingerDown(3, {0.2f, 0.2f}, true, events);
    f = Sample();
    EXPECT_TRUE(f.pointerDown);
    EXPECT_EQ(f.touchCount, 1);
    // Nothing held: cancel makes no edge.
    PointerTracker idle;
    InputEvents quiet;
    idle.Cancel(quiet);
    InputFrame q;
    quiet.Sample(q);
    EXPECT_FALSE(q.pointerUp);
}

}  // namespace
}  // namespace engine::test
