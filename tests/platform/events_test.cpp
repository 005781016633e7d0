#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/events/EventDispatcher.h"

using namespace platform;

TEST(Events, BubbleFromTargetThroughParentsWithCurrentTarget) {
    auto root = std::make_shared<DisplayObjectContainer>();
    auto mid = std::make_shared<DisplayObjectContainer>();
    auto leaf = std::make_shared<DisplayObjectContainer>();
    root->addChild(mid);
    mid->addChild(leaf);
    std::vector<std::pair<EventDispatcher*, EventDispatcher*>> seen;
    for (auto* node : {root.get(), mid.get(), leaf.get()}) {
        node->addEventListener("ping", [&](Event& e) {
            seen.push_back({e.target(), e.currentTarget()});
        });
    }
    Event bubbling("ping", true);
    leaf->dispatchEvent(bubbling);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, leaf.get());
    EXPECT_EQ(seen[0].second, leaf.get());
    EXPECT_EQ(seen[1].second, mid.get());
    EXPECT_EQ(seen[2].second, root.get());
    EXPECT_EQ(seen[2].first, leaf.get());

    seen.clear();
    Event local("ping", false);
    leaf->dispatchEvent(local);
    EXPECT_EQ(seen.size(), 1u);

    seen.clear();
    mid->addEventListener("ping", [](Event& e) { e.stopPropagation(); });
    Event stopped("ping", true);
    leaf->dispatchEvent(stopped);
    EXPECT_EQ(seen.size(), 2u);  // leaf and mid, not root
}

TEST(Events, ListenersAddedOrRemovedDuringDispatchAreSafe) {
    EventDispatcher d;
    std::vector<std::string> calls;
    ListenerId second = 0;
    d.addEventListener("go", [&](Event&) {
        calls.push_back("first");
        d.removeEventListener("go", second);  // skipped in this very dispatch
        d.addEventListener("go", [&](Event&) { calls.push_back("added"); });
    });
    second = d.addEventListener("go", [&](Event&) { calls.push_back("second"); });
    Event e("go");
    d.dispatchEvent(e);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    calls.clear();
    Event again("go");
    d.dispatchEvent(again);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(Events, HasListenerOfAKind) {
    EventDispatcher d;
    EXPECT_FALSE(d.hasEventListener("tap"));
    ListenerId id = d.addEventListener("tap", [](Event&) {});
    EXPECT_TRUE(d.hasEventListener("tap"));
    EXPECT_FALSE(d.hasEventListener("other"));
    d.removeEventListener("tap", id);
    EXPECT_FALSE(d.hasEventListener("tap"));
}

TEST(Events, AListenerMayDropTheLastReferenceToItsTarget) {
    auto root = std::make_shared<DisplayObjectContainer>();
    auto child = std::make_shared<DisplayObjectContainer>();
    root->addChild(child);
    bool rootHeard = false;
    child->addEventListener("boom", [&](Event&) { root->removeChild(root->getChildAt(0)); });
    root->addEventListener("boom", [&](Event&) { rootHeard = true; });
    DisplayObjectContainer* raw = child.get();
    child.reset();  // only the tree holds it now
    Event e("boom", true);
    raw->dispatchEvent(e);
    EXPECT_TRUE(rootHeard);
    EXPECT_EQ(root->numChildren(), 0);
}
