/*
 * Checks how pointer input turns into widget events: clicks, drags, enter and exit, bubbling to
 * parents, failing handlers and several fingers at once. Tests queue mouse or finger input and run
 * a frame to have it dispatched. Results come back through click counters or through the fixture's
 * `log`, which the triggers fill in order of arrival, so comparing the whole list checks both the
 * order and the absence of extra events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/UISystem.h"

using namespace eng;

namespace {

class PointerEventsTest : public test::UiFixture {
protected:
    /// A trigger on `image` that notes every kind it receives as "<object>.<Kind>".
    EventTrigger* Trigger(Image* image, std::initializer_list<EventTriggerType> kinds) {
        // Only the kinds passed in are subscribed, so a kind left out never shows up in the log.
        auto* trigger = image->gameObject()->AddComponent<EventTrigger>();
        for (EventTriggerType k : kinds) {
            EventTrigger::Entry e;
            e.eventID = k;
            std::string who = image->name();
            // The name and kind are captured by value because both locals are gone by the time an
            // event arrives.
            e.callback.AddListener([this, who, k](const PointerEventData&) { log.push_back(who + "." + EventTriggerTypeName(k)); });
            trigger->triggers.push_back(std::move(e));
        }
        return trigger;
    }
    std::vector<std::string> log;
};

TEST_F(PointerEventsTest, ButtonClicksOnlyWhenPressAndReleaseAreOverIt) {
    Image* image = Box("Start", 100, 100, 200, 100);
    auto* button = image->gameObject()->AddComponent<Button>();
    // Covers (110, 110) to (160, 130) on the canvas, so the press at (115, 115) hits the label
    // first. It has no handler of its own, and the click goes up to the button on its parent.
    Image* label = Box("Label", 10, 10, 50, 20, image->transform());
    int clicks = 0;
    button->OnClick.Add([&] { ++clicks; });
    Frame();

    struct Case {
        const char* name;
        Vector2 press, release;
        int clicks;
    };
    const Case cases[] = {
        {"press and release on it", {150, 150}, {160, 140}, 1},
        {"on its label, which bubbles up", {115, 115}, {115, 115}, 1},
        {"released outside", {150, 150}, {500, 500}, 0},
        {"pressed outside, released on it", {500, 500}, {150, 150}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        Press(c.press);
        Frame();
        // The pointer gets a frame at the release point before the button goes up, so press and
        // release can lie over different widgets.
        MoveTo(c.release);
        Frame();
        Release(c.release);
        Frame();
        EXPECT_EQ(clicks, c.clicks);
    }
    clicks = 0;
    button->interactable = false;
    Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    button->interactable = true;
    // The label no longer stops the pointer, so the same point now hits the button's own image;
    // the click count must stay at one.
    label->raycastTarget = false;
    Tap({115, 115});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, TriggerGetsItsKindsInOrderThroughAPressDragAndRelease) {
    using T = EventTriggerType;
    Image* pad = Box("Pad", 0, 0, 400, 400);
    Trigger(pad, {T::PointerEnter, T::PointerExit, T::PointerDown, T::PointerUp, T::PointerClick, T::BeginDrag, T::Drag,
                  T::EndDrag});
    Frame();
    Press({100, 100});
    Frame();
    MoveTo({105, 100});  // under the drag threshold
    Frame();
    // 30 pixels from the press is past the threshold: BeginDrag and the first Drag come in this
    // one frame, and the next move adds the second Drag.
    MoveTo({130, 100});
    Frame();
    MoveTo({150, 100});
    Frame();
    Release({150, 100});
    Frame();
    MoveTo({900, 900});
    Frame();
    // A drag that ends on the widget where it began still clicks, and EndDrag comes after the
    // click.
    EXPECT_EQ(log, (std::vector<std::string>{"Pad.PointerEnter", "Pad.PointerDown", "Pad.BeginDrag", "Pad.Drag", "Pad.Drag",
                                             "Pad.PointerUp", "Pad.PointerClick", "Pad.EndDrag", "Pad.PointerExit"}));
}

TEST_F(PointerEventsTest, EnterAndExitFollowTheMouseAcrossNestedWidgets) {
    using T = EventTriggerType;
    Image* outer = Box("Outer", 0, 0, 400, 400);
    Image* inner = Box("Inner", 100, 100, 100, 100, outer->transform());
    Trigger(outer, {T::PointerEnter, T::PointerExit});
    Trigger(inner, {T::PointerEnter, T::PointerExit});
    Frame();
    for (Vector2 p : {Vector2{50, 50}, Vector2{150, 150}, Vector2{60, 60}, Vector2{800, 800}}) {
        MoveTo(p);
        Frame();
    }
    // Moving onto the child does not leave the parent: Outer gets no exit at (150, 150) and no
    // second enter at (60, 60).
    EXPECT_EQ(log, (std::vector<std::string>{"Outer.PointerEnter", "Inner.PointerEnter", "Inner.PointerExit", "Outer.PointerExit"}));
}

TEST_F(PointerEventsTest, TriggerForPressesLeavesClicksToTheButtonBelow) {
    Image* image = Box("Prompt", 0, 0, 300, 300);
    auto* button = image->gameObject()->AddComponent<Button>();
    Image* icon = Box("Icon", 0, 0, 100, 100, image->transform());
    // The icon takes only the press. With no click handler there, the click passes on to the
    // button of its parent, so one tap reaches both.
    Trigger(icon, {EventTriggerType::PointerDown});
    int clicks = 0;
    button->OnClick.Add([&] { ++clicks; });
    Frame();
    Tap({50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"Icon.PointerDown"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, FailingHandlerIsLoggedAndOthersGoOn) {
    Image* a = Box("A", 0, 0, 100, 100);
    auto* button = a->gameObject()->AddComponent<Button>();
    button->OnClick.Add([] { throw std::runtime_error("boom"); });
    Frame();
    LogCapture capture;
    Tap({50, 50});
    EXPECT_TRUE(capture.Contains("PointerClick failed: boom"));
    // The second tap must fail and be logged again: an exception neither escapes the frame nor
    // removes the handler.
    Tap({50, 50});
    EXPECT_EQ(capture.Count("boom"), 2);
}

TEST_F(PointerEventsTest, FingersPressWidgetsSeparately) {
    int aClicks = 0, bClicks = 0;
    Box("A", 0, 0, 100, 100)->gameObject()->AddComponent<Button>()->OnClick.Add([&] { ++aClicks; });
    Box("B", 500, 0, 100, 100)->gameObject()->AddComponent<Button>()->OnClick.Add([&] { ++bClicks; });
    Frame();
    using K = InputEvent::Kind;
    // Both fingers go down in the same frame, and each must remember the widget it pressed.
    input().Queue(InputEvent::Finger(0, K::FingerDown, {50, 50}));
    input().Queue(InputEvent::Finger(1, K::FingerDown, {550, 50}));
    Frame();
    // Lifting finger 1 clicks B alone, while finger 0 still holds A.
    input().Queue(InputEvent::Finger(1, K::FingerUp, {550, 50}));
    Frame();
    EXPECT_EQ(bClicks, 1);
    EXPECT_EQ(aClicks, 0);
    // Finger 0 pressed A but lifts over B, so neither button gets a click.
    input().Queue(InputEvent::Finger(0, K::FingerUp, {550, 50}));  // slid off A onto B
    Frame();
    EXPECT_EQ(aClicks, 0);
    EXPECT_EQ(bClicks, 1);
}

}  // namespace
