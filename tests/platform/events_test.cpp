/*
 * Pins down how events travel and how listeners live and die while a dispatch is running. A
 * listener is added either through a Subscription, which removes it when cancelled, overwritten or
 * destroyed, or as a lifetime listener for which the tests keep no handle. Listeners write into
 * locals captured by reference, and the tests compare counts and order after each dispatch.
 * Several tests change the listener list, the display tree or the dispatcher itself from inside a
 * listener, so the dispatch has to survive its own surroundings changing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/events/EventDispatcher.h"

using namespace platform;

namespace {

// Builds a fresh Event for each call, so no state from an earlier dispatch carries over. Nothing
// touches the dispatcher after dispatchEvent returns, which matters when a listener destroys it.
void send(EventDispatcher& d, const std::string& type) {
    Event e(type);
    d.dispatchEvent(e);
}

}  // namespace

TEST(Events, BubbleFromTargetThroughParentsWithCurrentTarget) {
    auto root = std::make_shared<DisplayObjectContainer>();
    auto mid = std::make_shared<DisplayObjectContainer>();
    auto leaf = std::make_shared<DisplayObjectContainer>();
    root->addChild(mid);
    mid->addChild(leaf);
    std::vector<std::pair<EventDispatcher*, EventDispatcher*>> seen;
    // The handles must be kept: a Subscription dropped inside the loop would take its listener
    // with it and seen would stay empty.
    std::vector<Subscription> held;
    for (auto* node : {root.get(), mid.get(), leaf.get()}) {
        held.push_back(node->addEventListener("ping", [&](Event& e) {
            seen.push_back({e.target(), e.currentTarget()});
        }));
    }
    Event bubbling("ping", true);
    leaf->dispatchEvent(bubbling);
    // An ASSERT, because the indexing below needs all three entries.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, leaf.get());
    EXPECT_EQ(seen[0].second, leaf.get());
    EXPECT_EQ(seen[1].second, mid.get());
    EXPECT_EQ(seen[2].second, root.get());
    EXPECT_EQ(seen[2].first, leaf.get());

    seen.clear();
    // Without bubbling only the leaf's own listener hears the event.
    Event local("ping", false);
    leaf->dispatchEvent(local);
    EXPECT_EQ(seen.size(), 1u);

    seen.clear();
    // Mid's recording listener still counts; the stop only cuts off the ancestors above mid.
    mid->addLifetimeListener("ping", [](Event& e) { e.stopPropagation(); });
    Event stopped("ping", true);
    leaf->dispatchEvent(stopped);
    EXPECT_EQ(seen.size(), 2u);  // leaf and mid, not root
}

TEST(Events, ListenersAddedOrRemovedDuringDispatchAreSafe) {
    EventDispatcher d;
    std::vector<std::string> calls;
    // Declared ahead of the first listener so that its lambda can refer to it, but assigned after
    // it, which keeps "first" earlier in the order.
    Subscription second;
    std::vector<Subscription> added;
    const Subscription first = d.addEventListener("go", [&](Event&) {
        calls.push_back("first");
        second.cancel();  // skipped in this very dispatch
        // The new handle is stored because dropping it would remove the listener at once.
        added.push_back(d.addEventListener("go", [&](Event&) { calls.push_back("added"); }));
    });
    second = d.addEventListener("go", [&](Event&) { calls.push_back("second"); });
    send(d, "go");
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    calls.clear();
    // The first listener adds yet another one here, and that one waits too, so "added" appears
    // once and not twice.
    send(d, "go");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(Events, AListenerThatRemovesItselfRunsToItsEndAndNeverAgain) {
    EventDispatcher d;
    auto captured = std::make_shared<std::string>("still here");
    const std::weak_ptr<std::string> watch = captured;
    int runs = 0;
    int after = 0;
    Subscription self;
    // The closure takes its own share of the string. Once the local one is reset below, the
    // listener is the sole owner, and watch tells when the entry is freed.
    self = d.addEventListener("go", [&, captured](Event&) {
        ++runs;
        self.cancel();
        // What the listener holds lives until it returns.
        EXPECT_FALSE(watch.expired());
        EXPECT_EQ(*captured, "still here");
    });
    // Expected to run in both dispatches, which shows that removing the entry before it does not
    // make the loop skip it.
    const Subscription later = d.addEventListener("go", [&](Event&) { ++after; });
    captured.reset();
    send(d, "go");
    send(d, "go");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(after, 2);
    EXPECT_TRUE(watch.expired());  // gone with the entry once the dispatch ended
}

// Every way a handle lets go of its listener, and the one way it keeps it.
TEST(Events, AHandleHoldsItsListenerUntilItGoes) {
    struct Case {
        const char* name;
        // The second parameter gives a moved handle somewhere to live after act returns; a local
        // in the lambda would remove the listener.
        void (*act)(Subscription& handle, std::unique_ptr<Subscription>& elsewhere);
        bool stillHeard;
    };
    const Case cases[] = {
        {"destroyed",
         [](Subscription& h, auto&) { [[maybe_unused]] Subscription gone = std::move(h); }, false},
        {"cancelled", [](Subscription& h, auto&) { h.cancel(); }, false},
        {"overwritten", [](Subscription& h, auto&) { h = Subscription(); }, false},
        {"moved away and kept",
         [](Subscription& h, auto& elsewhere) {
             elsewhere = std::make_unique<Subscription>(std::move(h));
         },
         true},
        {"moved away, then that one destroyed",
         [](Subscription& h, auto& elsewhere) {
             elsewhere = std::make_unique<Subscription>(std::move(h));
             elsewhere.reset();
         },
         false},
    };
    for (const Case& c : cases) {
        EventDispatcher d;
        int heard = 0;
        Subscription handle = d.addEventListener("go", [&](Event&) { ++heard; });
        EXPECT_TRUE(handle.active()) << c.name;
        std::unique_ptr<Subscription> elsewhere;
        c.act(handle, elsewhere);
        send(d, "go");
        EXPECT_EQ(heard, c.stillHeard ? 1 : 0) << c.name;
        EXPECT_EQ(d.hasEventListener("go"), c.stillHeard) << c.name;
        EXPECT_FALSE(handle.active()) << c.name;  // a moved-from handle holds nothing
    }
}

TEST(Events, AHandleMayOutliveItsDispatcher) {
    // Declared outside the inner scope so that the dispatcher dies first.
    Subscription handle;
    {
        EventDispatcher d;
        handle = d.addEventListener("go", [](Event&) {});
        EXPECT_TRUE(handle.active());
    }
    EXPECT_FALSE(handle.active());
    handle.cancel();  // nothing left to remove, and nothing breaks
}

TEST(Events, HasListenerOfAKind) {
    EventDispatcher d;
    EXPECT_FALSE(d.hasEventListener("tap"));
    Subscription handle = d.addEventListener("tap", [](Event&) {});
    EXPECT_TRUE(d.hasEventListener("tap"));
    EXPECT_FALSE(d.hasEventListener("other"));
    handle.cancel();
    EXPECT_FALSE(d.hasEventListener("tap"));
    d.addLifetimeListener("tap", [](Event&) {});
    EXPECT_TRUE(d.hasEventListener("tap"));
}

TEST(Events, AListenerMayDropTheLastReferenceToItsTarget) {
    auto root = std::make_shared<DisplayObjectContainer>();
    auto child = std::make_shared<DisplayObjectContainer>();
    root->addChild(child);
    bool rootHeard = false;
    // Drops the tree's reference, the last one, while the child's own dispatch is running. The
    // event must still bubble to root although the child has left it.
    child->addLifetimeListener("boom", [&](Event&) { root->removeChild(root->getChildAt(0)); });
    root->addLifetimeListener("boom", [&](Event&) { rootHeard = true; });
    // A raw pointer, since another shared_ptr would keep the child alive and the case would not
    // arise.
    DisplayObjectContainer* raw = child.get();
    child.reset();  // only the tree holds it now
    Event e("boom", true);
    raw->dispatchEvent(e);
    EXPECT_TRUE(rootHeard);
    EXPECT_EQ(root->numChildren(), 0);
}

TEST(Events, ADispatcherDestroyedByItsListenerFinishesTheDispatch) {
    auto owned = std::make_unique<EventDispatcher>();
    std::vector<std::string> calls;
    owned->addLifetimeListener("go", [&](Event&) {
        calls.push_back("first");
        // Destroys the dispatcher in the middle of its own dispatch; the second listener must
        // still be called.
        owned.reset();
    });
    owned->addLifetimeListener("go", [&](Event&) { calls.push_back("second"); });
    send(*owned, "go");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}
