#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/containers/SweptList.h"

using namespace platform;

namespace {

struct Item {
    std::string name;
    bool gone = false;
};
using ItemPtr = std::shared_ptr<Item>;
bool isGone(const ItemPtr& item) {
    return item->gone;
}
using Items = SweptList<ItemPtr, &isGone>;

ItemPtr item(const char* name) {
    return std::make_shared<Item>(Item{name});
}

std::vector<std::string> walked(Items& list) {
    std::vector<std::string> names;
    list.walk([&](const ItemPtr& entry) { names.push_back(entry->name); });
    return names;
}

}  // namespace

TEST(SweptList, AWalkSeesItsSnapshotAndSkipsWhatIsMarkedMeanwhile) {
    Items list;
    const ItemPtr a = item("a"), b = item("b"), c = item("c");
    for (const auto& entry : {a, b, c}) list.add(entry);
    std::vector<std::string> seen;
    list.walk([&](const ItemPtr& entry) {
        seen.push_back(entry->name);
        if (entry == a) {
            c->gone = true;  // not reached in this walk
            list.sweep();    // deferred: the walk is still on the list
            EXPECT_EQ(list.entries().size(), 3u);
            list.add(item("d"));  // waits for the next walk
        }
        if (entry == b) b->gone = true;  // itself, while it runs
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    // Swept when the walk ended.
    EXPECT_EQ(list.entries().size(), 2u);
    EXPECT_EQ(walked(list), (std::vector<std::string>{"a", "d"}));
}

TEST(SweptList, ANestedWalkStartsFromTheListAsItIsAndTheOuterOneSweeps) {
    Items list;
    const ItemPtr a = item("a"), b = item("b");
    list.add(a);
    list.add(b);
    std::vector<std::string> inner;
    list.walk([&](const ItemPtr& entry) {
        if (entry != a) return;
        list.add(item("late"));
        a->gone = true;
        inner = walked(list);
        // The inner walk has ended, the outer one has not: nothing is swept yet.
        EXPECT_EQ(list.entries().size(), 3u);
    });
    EXPECT_EQ(inner, (std::vector<std::string>{"b", "late"}));
    EXPECT_EQ(list.entries().size(), 2u);
    EXPECT_TRUE(list.anyUnmarked());
}
