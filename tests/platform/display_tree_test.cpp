/*
 * Checks how transforms, masks and hidden children affect measured bounds, how containers order
 * their children, and how clips swap children as their page changes. The plain tree tests build
 * objects by hand; the clip tests share a fixture whose library builds clips by name. A frame
 * enters through advanceFrame on the topmost container and passes down to the clips that play.
 * Several tests are one running sequence, so a later expectation depends on the state earlier
 * calls left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Clip.h"
#include "platform/display/DrawnArt.h"
#include "platform/display/Library.h"
#include "platform/display/Shape.h"

using namespace platform;

namespace {

std::shared_ptr<Shape> box(double w, double h, double x = 0, double y = 0) {
    auto art = std::make_shared<DrawnArt>();
    art->rect({0, 0, w, h}, 0xff336699);
    auto s = std::make_shared<Shape>(art);
    s->setPosition(x, y);
    return s;
}

// Both page numbers are inclusive: 2 and 3 put the child on pages 2 and 3. The class name matches
// the art that ClipPages defines.
Placement placement(const char* name, int first, int last) {
    Placement p;
    p.instanceName = name;
    p.className = "dot";
    p.firstPage = first;
    p.lastPage = last;
    return p;
}

}  // namespace

TEST(DisplayTree, BoundsFollowTransformsInAnySpace) {
    auto root = std::make_shared<DisplayObjectContainer>();
    auto group = std::make_shared<DisplayObjectContainer>();
    root->addChild(group);
    group->setPosition(100, 50);
    group->setScale(2);
    auto child = box(10, 20, 5, 5);
    group->addChild(child);

    // Null asks for root space: 100 + 2 * 5 = 110 and 50 + 2 * 5 = 60, with the 10 by 20 size
    // doubled. The group's own space leaves its transform out.
    EXPECT_EQ(child->getBounds(nullptr), (Rect{110, 60, 20, 40}));
    EXPECT_EQ(child->getBounds(group.get()), (Rect{5, 5, 10, 20}));
    EXPECT_DOUBLE_EQ(group->width(), 20);
    EXPECT_DOUBLE_EQ(group->height(), 40);

    // A clockwise quarter turn maps local +x onto global +y.
    group->setScale(1);
    group->setRotation(90);
    // The child's offset turns 10,0 into 15,5 in the group; the quarter turn makes that -5,15, and
    // the group's position gives 95,65.
    Point p = child->localToGlobal({10, 0});
    EXPECT_NEAR(p.x, 100 - 5, 1e-9);
    EXPECT_NEAR(p.y, 50 + 15, 1e-9);
    Point back = child->globalToLocal(p);
    EXPECT_NEAR(back.x, 10, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
}

TEST(DisplayTree, RotationWrapsIntoTheHalfTurnsAndKeepsBothOfThem) {
    // Whole turns are taken off until the angle lies from -180 to 180: 190 - 360 = -170. A half
    // turn keeps its sign, so 540 ends as 180 but -540 as -180.
    const std::pair<double, double> cases[] = {{-180, -180}, {180, 180},   {190, -170}, {-190, 170},
                                               {540, 180},   {-540, -180}, {725, 5}};
    auto object = std::make_shared<Shape>(nullptr);
    for (const auto& [given, kept] : cases) {
        object->setRotation(given);
        EXPECT_DOUBLE_EQ(object->rotation(), kept) << given;
    }
}

TEST(DisplayTree, SettingWidthScalesAndHiddenChildrenStillMeasure) {
    auto group = std::make_shared<DisplayObjectContainer>();
    group->addChild(box(50, 10));
    auto hidden = box(10, 100, 0, 0);
    hidden->setVisible(false);
    group->addChild(hidden);
    EXPECT_DOUBLE_EQ(group->height(), 100);
    // The scale follows from the unscaled width: the children span 50, so 100 / 50 = 2. The hidden
    // box lies within that span.
    group->setWidth(100);
    EXPECT_DOUBLE_EQ(group->scaleX(), 2);
    EXPECT_DOUBLE_EQ(group->width(), 100);
}

TEST(DisplayTree, OverlapTestUsesRootSpaceRectangles) {
    auto root = std::make_shared<DisplayObjectContainer>();
    auto a = box(10, 10, 0, 0);
    auto b = box(10, 10, 9, 9);
    auto c = box(10, 10, 10, 0);
    root->addChild(a);
    root->addChild(b);
    root->addChild(c);
    EXPECT_TRUE(a->hitTestObject(*b));
    EXPECT_FALSE(a->hitTestObject(*c));  // touching edges do not overlap
}

TEST(DisplayTree, MaskClipsBoundsAndCanMove) {
    auto root = std::make_shared<DisplayObjectContainer>();
    auto content = box(100, 100);
    auto mask = box(30, 30, 10, 10);
    root->addChild(content);
    root->addChild(mask);
    content->setMask(mask);
    EXPECT_TRUE(mask->isMask());
    EXPECT_EQ(content->getBounds(nullptr), (Rect{10, 10, 30, 30}));
    EXPECT_DOUBLE_EQ(root->width(), 30);
    mask->setY(80);
    // The mask now spans y 80 to 110 but the content ends at 100, so 20 of its 30 units remain.
    EXPECT_EQ(content->getBounds(nullptr), (Rect{10, 80, 30, 20}));
    content->setMask(nullptr);
    EXPECT_FALSE(mask->isMask());
}

TEST(DisplayTree, StackingOrder) {
    auto root = std::make_shared<DisplayObjectContainer>();
    auto a = box(1, 1), b = box(1, 1), c = box(1, 1);
    a->setName("a");
    b->setName("b");
    c->setName("c");
    root->addChild(a);
    root->addChild(b);
    // Inserting at 0 pushes the others up: c, a, b. Moving c to index 2 then gives a, b, c.
    root->addChildAt(c, 0);
    EXPECT_EQ(root->getChildAt(0), c.get());
    EXPECT_EQ(root->getChildAt(2), b.get());
    EXPECT_TRUE(root->setChildIndex(c.get(), 2));
    EXPECT_EQ(root->getChildIndex(c.get()), 2);
    EXPECT_EQ(root->getChildByName("b"), b.get());
    // Adding a child elsewhere moves it.
    auto other = std::make_shared<DisplayObjectContainer>();
    other->addChild(b);
    EXPECT_EQ(root->numChildren(), 2);
    EXPECT_EQ(b->parent(), other.get());
    // Root no longer holds b, so there is nothing to remove and the result is null; a successful
    // removal hands back the owning pointer.
    EXPECT_EQ(root->removeChild(b.get()), nullptr);
    EXPECT_EQ(root->removeChild(a.get()), a);
    EXPECT_EQ(a->parent(), nullptr);
    // No cycles.
    EXPECT_EQ(other->addChild(other), nullptr);
    root->addChild(other);
    EXPECT_EQ(other->addChild(root), nullptr);
}

class ClipPages : public ::testing::Test {
protected:
    void SetUp() override {
        auto art = std::make_shared<DrawnArt>();
        art->rect({0, 0, 10, 10}, 0xffff0000);
        library.defineArt("dot", art);
        auto def = std::make_shared<ClipDefinition>();
        def->className = "Menu";
        def->pageCount = 5;
        Placement go = placement("go", 2, 3);
        go.keys[3].x = 40;
        def->placements = {placement("frame", 1, 5), placement("start", 1, 1), go};
        library.defineClip(def);

        auto spin = std::make_shared<ClipDefinition>();
        spin->className = "Spin";
        spin->pageCount = 3;
        spin->autoPlay = true;
        library.defineClip(spin);
        // Needs its own copy: changing loop through spin would also alter the definition already
        // handed to the library as Spin.
        auto once = std::make_shared<ClipDefinition>(*spin);
        once->className = "Once";
        once->loop = false;
        library.defineClip(once);
    }
    Library library;
};

TEST_F(ClipPages, PagesCreateChildrenAfreshAndSpanningPlacementsKeepTheirInstance) {
    auto menu = library.createAs<Clip>("Menu");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->currentPage(), 1);
    EXPECT_EQ(menu->totalPages(), 5);
    DisplayObject* frame = menu->getChildByName("frame");
    DisplayObject* start = menu->getChildByName("start");
    ASSERT_TRUE(frame && start);
    EXPECT_FALSE(menu->getChildByName("go"));

    menu->gotoAndStop(2);
    // Equal addresses show that the same object lives on, as frame spans all five pages, while
    // start ends with page 1.
    EXPECT_EQ(menu->getChildByName("frame"), frame);
    EXPECT_FALSE(menu->getChildByName("start"));
    DisplayObject* go = menu->getChildByName("go");
    ASSERT_TRUE(go);
    go->setX(7);  // moved by code; the next page's key moves it again
    menu->gotoAndStop(3);
    EXPECT_EQ(menu->getChildByName("go"), go);
    EXPECT_DOUBLE_EQ(go->x(), 40);

    menu->gotoAndStop(1);
    // Only presence and order are checked: the first start object may be gone and its address
    // reused, so comparing the two pointers would prove nothing.
    DisplayObject* freshStart = menu->getChildByName("start");
    ASSERT_TRUE(freshStart);
    // Timeline order is kept: frame below start.
    EXPECT_LT(menu->getChildIndex(frame), menu->getChildIndex(freshStart));
    menu->gotoAndStop(99);
    EXPECT_EQ(menu->currentPage(), 5);
}

TEST_F(ClipPages, NestedAnimationsPlayByThemselvesAndStopAllStopsThem) {
    auto holder = std::make_shared<DisplayObjectContainer>();
    auto spin = library.createAs<Clip>("Spin");
    auto once = library.createAs<Clip>("Once");
    holder->addChild(spin);
    auto inner = std::make_shared<DisplayObjectContainer>();
    inner->addChild(once);
    holder->addChild(inner);
    int completions = 0;
    once->addLifetimeListener(Clip::ANIMATION_COMPLETE, [&](Event&) { ++completions; });

    int seen[4];
    for (int f = 0; f < 4; ++f) {
        // Spin goes 2, 3, 1, 2. Once reaches page 3 after two frames, and the other two must
        // neither move it nor raise the event again.
        holder->advanceFrame();
        seen[f] = spin->currentPage();
    }
    EXPECT_EQ(seen[0], 2);
    EXPECT_EQ(seen[1], 3);
    EXPECT_EQ(seen[2], 1);  // loops
    EXPECT_EQ(once->currentPage(), 3);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(completions, 1);

    auto wrapper = std::make_shared<Clip>();
    wrapper->addChild(holder);
    spin->play();
    // This clip had stopped by itself, so without a restart its check below would pass even if
    // stopAll missed it. It sits two plain containers below the wrapper, which the stop has to
    // pass through.
    once->gotoAndPlay(1);
    wrapper->stopAll();
    EXPECT_FALSE(spin->isPlaying());
    EXPECT_FALSE(once->isPlaying());
}

namespace {

// A container that counts the frames that reach it.
struct CountingContainer : DisplayObjectContainer {
    int frames = 0;
    void advanceFrame() override {
        ++frames;
        DisplayObjectContainer::advanceFrame();
    }
};

// An object that animates by itself and runs a step at each of its frames.
struct Stepper : DisplayObject {
    // The refresh has to be called here: during a base constructor, a virtual call to needsFrames
    // would not yet reach this class's override.
    explicit Stepper(std::function<void()> onFrame) : step(std::move(onFrame)) { refreshFrames(); }
    void advanceFrame() override { step(); }
    bool needsFrames() const override { return true; }
    std::function<void()> step;
};

}  // namespace

TEST_F(ClipPages, AFrameReachesEveryPlayingClipThroughTheBranchesAboveItOnly) {
    auto root = std::make_shared<CountingContainer>();
    auto left = std::make_shared<CountingContainer>();
    auto hidden = std::make_shared<CountingContainer>();
    auto right = std::make_shared<CountingContainer>();
    hidden->setVisible(false);
    root->addChild(left);
    left->addChild(hidden);
    root->addChild(right);
    auto spin = library.createAs<Clip>("Spin");
    hidden->addChild(spin);  // under a hidden parent it still plays
    auto still = library.createAs<Clip>("Menu");
    right->addChild(still);

    struct Step {
        const char* what;
        std::function<void()> change;
        int leftFrames, rightFrames;
        bool spinMoves;
    };
    // Rows build on each other, so their order matters. The two numbers are the visits each branch
    // gets from one frame; the first row has 0 for right because its Menu clip is not playing.
    const Step steps[] = {
        {"as built, under a hidden parent", [] {}, 1, 0, true},
        {"moved under the other branch", [&] { right->addChild(spin); }, 0, 1, true},
        {"stopped", [&] { spin->stop(); }, 0, 0, false},
        {"playing again", [&] { spin->play(); }, 0, 1, true},
        {"taken off while a stopped clip starts",
         [&] {
             // One playing clip comes and another goes in the same change, so the branch must
             // still get its frame.
             still->play();
             right->removeChild(spin.get());
         },
         0, 1, false},
        {"the playing one taken off too", [&] { right->removeChildren(); }, 0, 0, false},
    };
    for (const Step& step : steps) {
        step.change();
        left->frames = right->frames = 0;
        // Spin loops over three pages, so one frame of play always changes its page and comparing
        // pages shows whether it moved.
        const int page = spin->currentPage();
        root->advanceFrame();
        EXPECT_EQ(left->frames, step.leftFrames) << step.what;
        EXPECT_EQ(right->frames, step.rightFrames) << step.what;
        EXPECT_EQ(spin->currentPage() != page, step.spinMoves) << step.what;
    }
}

TEST_F(ClipPages, ChildrenChangedDuringAFrameDoNotChangeThatFramesWalk) {
    auto holder = std::make_shared<DisplayObjectContainer>();
    auto early = library.createAs<Clip>("Spin");
    auto late = library.createAs<Clip>("Spin");
    auto added = library.createAs<Clip>("Spin");
    std::vector<std::string> order;
    // Captures by reference, since a copied holder pointer would make the holder own a child that
    // owns it back, and neither would be freed.
    auto changer = std::make_shared<Stepper>([&] {
        order.push_back("changer");
        holder->removeChild(late.get());
        holder->setChildIndex(early.get(), 0);
        holder->addChildAt(added, 0);
    });
    // The step turns changer, early, late into added, early, changer. Walking that live list by
    // index would run changer a second time and never reach late.
    holder->addChild(changer);
    holder->addChild(early);
    holder->addChild(late);
    holder->advanceFrame();
    // The walk went on over the list as it began: the removed clip still moved, the added one
    // waits for the next frame.
    EXPECT_EQ(order, std::vector<std::string>{"changer"});
    EXPECT_EQ(early->currentPage(), 2);
    EXPECT_EQ(late->currentPage(), 2);
    EXPECT_EQ(added->currentPage(), 1);
    EXPECT_EQ(holder->getChildIndex(added.get()), 0);
    EXPECT_EQ(holder->numChildren(), 3);
}

namespace {
struct Enemy : Clip {
    double zpSpeed = 0;
    bool created = false;
    // Finds start only if the first page is already filled when this hook runs.
    void onCreated() override { created = getChildByName("start") != nullptr; }
};
}  // namespace

TEST_F(ClipPages, GameClassesBoundToLibraryNamesGetTheContentPages) {
    // Binding decides the C++ type built for the name; pages and class name still come from the
    // Menu definition.
    library.bind<Enemy>("Menu");
    auto enemy = library.createAs<Enemy>("Menu");
    ASSERT_TRUE(enemy);
    EXPECT_TRUE(enemy->created);
    EXPECT_EQ(enemy->totalPages(), 5);
    EXPECT_EQ(enemy->className(), "Menu");
    EXPECT_EQ(library.create("NoSuchClass"), nullptr);
}
