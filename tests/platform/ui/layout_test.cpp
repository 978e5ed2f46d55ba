// Anchored rects, canvas scaling, hit-testing through nested, scaled and masked rects, and the
// vertical layout.
#include "platform/ui/hit_test.h"
#include "platform/ui/layout_refresh.h"
#include "platform/ui/mask.h"
#include "platform/ui/placement.h"
#include "platform/ui/vertical_layout.h"
#include "ui_world.h"

using namespace sf;
using namespace sf::test;

namespace {

using Layout = UiWorld;

TEST(CanvasScale, FitsTheReferenceIntoTheLogicalScreen) {
    struct Case { Vec2 ref; float scale; Vec2 size; };
    const Case cases[] = {
        {{1080, 1920}, 0.5f, {1080, 1920}},
        {{540, 960}, 1.0f, {540, 960}},
        {{1080, 1080}, 0.5f, {1080, 1920}},   // width decides
        {{2160, 1920}, 0.25f, {2160, 3840}},  // width decides
        {{540, 1920}, 0.5f, {1080, 1920}},    // height decides
        {{0, 1920}, 1.0f, {540, 960}},        // nonsense falls back to 1:1
    };
    for (const Case& c : cases) {
        UiPlacement p = placeScreen(c.ref);
        EXPECT_FLOAT_EQ(p.map.scale.x, c.scale) << c.ref.x << "x" << c.ref.y;
        EXPECT_EQ(p.local, (UiRect{0, 0, c.size.x, c.size.y})) << c.ref.x << "x" << c.ref.y;
    }
}

TEST_F(Layout, AnchoredRectsNestInReferenceUnits) {
    Entity* c = canvas();
    // Top-right corner panel, 20 units in from both edges.
    Entity* panel = node(c, "Panel", {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {400, 300}});
    // The bottom half of the panel, inset 20 left/right and 10 top/bottom.
    Entity* strip = node(panel, "Strip", {{0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-40, -20}});
    // Stretched over the whole canvas with an offset pivot.
    Entity* full = node(c, "Full", {{0, 0}, {1, 1}, {0, 0}, {10, 0}, {0, 0}});
    auto* prt = panel->getComponent<RectTransform>();
    EXPECT_EQ(prt->rect(), (UiRect{660, 1600, 400, 300}));
    EXPECT_EQ(prt->screenRect(), (UiRect{330, 800, 200, 150}));
    EXPECT_EQ(strip->getComponent<RectTransform>()->rect(), (UiRect{680, 1610, 360, 130}));
    EXPECT_EQ(strip->getComponent<RectTransform>()->screenRect(), (UiRect{340, 805, 180, 65}));
    EXPECT_EQ(full->getComponent<RectTransform>()->rect(), (UiRect{10, 0, 1080, 1920}));
    EXPECT_EQ(prt->canvas(), c->getComponent<Canvas>());
}

TEST_F(Layout, LocalScaleScalesAboutThePivotAndCarriesToChildren) {
    Entity* c = canvas();
    Entity* box = node(c, "Box", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}});
    Entity* inner = node(box, "Inner", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50}});
    box->setLocalScale({2, 3, 1});
    // Pivot (bottom-left, at (100, 100) units) stays; the rect grows up and right.
    EXPECT_EQ(box->getComponent<RectTransform>()->screenRect(), (UiRect{50, 50, 200, 150}));
    // The child keeps its place in the box, so it lands in the scaled box's top-right corner.
    EXPECT_EQ(inner->getComponent<RectTransform>()->screenRect(), (UiRect{200, 125, 50, 75}));
}

TEST_F(Layout, SetScreenPositionPutsThePivotThere) {
    Entity* c = canvas();
    Entity* holder = node(c, "Holder", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    holder->setLocalScale({2, 2, 1});
    Entity* bar = node(holder, "Bar", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {100, 20}});
    auto* rt = bar->getComponent<RectTransform>();
    rt->setScreenPosition({300, 200});
    UiRect r = rt->screenRect();
    EXPECT_FLOAT_EQ(r.x + r.w * 0.5f, 300);
    EXPECT_FLOAT_EQ(r.y, 200);
    EXPECT_FLOAT_EQ(r.w, 100);  // 100 units x 0.5 canvas x 2 holder
}

// A tree exercising every rule of the hit test; each point names the entity that must win.
TEST_F(Layout, HitTestPicksTheTopmostGraphic) {
    Entity* back = canvas("Back", 0);
    Entity* front = canvas("Front", 5);
    Entity* later = canvas("Later", 0);  // same order as Back, but later in the hierarchy
    node(back, "BackPanel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});  // the whole screen
    node(front, "FrontBox", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200}});   // screen 0..100
    Entity* parent = node(later, "Parent", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}});
    node(parent, "First", {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});  // left half
    node(parent, "Second", {{0.25f, 0}, {0.75f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});  // middle, over First
    Entity* quiet = node(parent, "Quiet", {{0.75f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    quiet->getComponent<Image>()->raycastTarget = false;  // right quarter: falls through to Parent
    node(parent, "Hidden", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})->setActive(false);
    node(parent, "Off", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})->getComponent<Image>()->setEnabled(false);
    // A masked strip at the bottom-right whose child pokes out above it.
    Entity* clip = node(later, "Clip", {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {200, 100}});
    clip->addComponent<Mask>();
    node(clip, "Poking", {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 200}});  // 200 units taller than Clip
    Entity* grown = node(later, "Grown", {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 100}});
    grown->setLocalScale({2, 2, 1});  // top-left: 50 px square drawn as 100 px

    std::vector<Canvas*> canvases;
    collectCanvases(w, canvases);
    ASSERT_EQ(canvases.size(), 3u);
    EXPECT_EQ(canvases.back()->entity().name, "Front");

    // Parent spans screen x 170..370, y 380..580.
    const std::pair<Vec2, const char*> cases[] = {
        {{50, 50}, "FrontBox"},       // the higher sorting order wins
        {{100, 50}, "BackPanel"},     // half-open: x = 100 is outside FrontBox
        {{99.9f, 99.9f}, "FrontBox"},
        {{180, 480}, "First"},
        {{230, 480}, "Second"},       // overlap: the later sibling
        {{300, 480}, "Second"},
        {{330, 480}, "Parent"},       // Quiet ignores touches; Hidden and Off are skipped
        {{369, 579}, "Parent"},
        {{370, 480}, "BackPanel"},    // Later canvas beyond Parent: Back shows through
        {{500, 20}, "Poking"},
        {{500, 70}, "BackPanel"},     // Poking's part outside the mask is cut off
        {{90, 870}, "Grown"},         // inside the scaled rect only
        {{20, 945}, "Grown"},
    };
    for (auto [p, want] : cases) {
        UiHit hit = raycast(canvases, p);
        ASSERT_NE(hit.graphic, nullptr) << p.x << "," << p.y;
        EXPECT_EQ(hit.graphic->entity().name, want) << p.x << "," << p.y;
    }
    back->setActive(false);
    collectCanvases(w, canvases);
    EXPECT_EQ(raycast(canvases, {500, 900}).graphic, nullptr);
}

// Draw order: lowest sorting order first, ties (nested canvases too) in tree order.
TEST_F(Layout, CanvasesSortByOrderAndTiesKeepTreeOrder) {
    Entity* a = canvas("A", 2);
    Entity* b = canvas("B", 0);
    w.createEntity("C", b)->addComponent<Canvas>()->sortingOrder = 2;
    canvas("D", -1);
    canvas("E", 0);
    canvas("F", 2);
    std::vector<Canvas*> canvases;
    auto order = [&] {
        collectCanvases(w, canvases);
        std::string names;
        for (Canvas* c : canvases) names += c->entity().name;
        return names;
    };
    EXPECT_EQ(order(), "DBEACF");
    a->getComponent<Canvas>()->sortingOrder = 0;
    EXPECT_EQ(order(), "DABECF");  // the list is rebuilt, not appended to
}

TEST_F(Layout, VerticalLayoutStacksActiveRowsAndFitsItsHeight) {
    Entity* c = canvas();
    Entity* list = node(c, "List", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}}, false);
    auto* layout = list->addComponent<VerticalLayout>();
    layout->spacing = 10;
    layout->paddingTop = 20;
    layout->paddingBottom = 30;
    layout->paddingLeft = 40;
    layout->fitHeight = true;
    const float heights[] = {100, 50, 70, 80};
    for (int i = 0; i < 4; ++i) node(list, "Row" + std::to_string(i), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {5, 5}, {10, heights[i]}});
    list->child(2)->setActive(false);
    Ui::refreshLayout(*list);
    auto rect = [&](int i) { return list->child(size_t(i))->getComponent<RectTransform>()->rect(); };
    EXPECT_EQ(list->getComponent<RectTransform>()->sizeDelta.y, 20 + 100 + 10 + 50 + 10 + 80 + 30);
    // The list hangs from the canvas's top edge (y 1920) and is now 300 tall.
    EXPECT_EQ(list->getComponent<RectTransform>()->rect(), (UiRect{0, 1620, 1080, 300}));
    EXPECT_EQ(rect(0), (UiRect{40, 1920 - 20 - 100, 1040, 100}));
    EXPECT_EQ(rect(1), (UiRect{40, 1920 - 130 - 50, 1040, 50}));
    EXPECT_EQ(rect(3), (UiRect{40, 1620 + 30, 1040, 80}));
}

}  // namespace
