#include <gtest/gtest.h>

#include "GfxTestSupport.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "platform/UiCanvas.h"
#include "platform/UiImage.h"
#include "platform/UiLabel.h"

namespace tilewick::platform {
namespace {

using test::MakeApp;
using test::SolidTexture;

void ExpectRect(Rect actual, Rect expected, const char* what) {
    EXPECT_FLOAT_EQ(actual.X, expected.X) << what;
    EXPECT_FLOAT_EQ(actual.Y, expected.Y) << what;
    EXPECT_FLOAT_EQ(actual.Width, expected.Width) << what;
    EXPECT_FLOAT_EQ(actual.Height, expected.Height) << what;
}

// No window and no drawing: rectangles come from the tree and the screen size alone.
class UiLayoutTest : public ::testing::Test {
protected:
    UiLayoutTest() {
        scene.SetScreenSize({400, 800});
        root = &scene.CreateObject("Hud").AddComponent<UiCanvas>().Root();
    }
    Scene scene;
    UiNode* root;
};

TEST_F(UiLayoutTest, AnchorsPivotsAndStretchGiveTheRectangles) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;
    };
    const Case cases[] = {
        {"bottom-left anchored, centre pivot",
         {0, 0},
         {0, 0},
         {0.5f, 0.5f},
         {100, 200},
         {50, 20},
         {75, 190, 50, 20}},
        {"top-right anchored and pivoted", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 30}, {355, 765, 40, 30}},
        {"centre anchored, bottom pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0},
         {0, 10},
         {100, 60},
         {150, 410, 100, 60}},
        {"stretched across the width",
         {0, 0.5f},
         {1, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {-20, 30},
         {10, 385, 380, 30}},
    };
    for (const Case& c : cases) {
        UiNode& n = root->CreateChild(c.name);
        n.SetAnchors(c.anchorMin, c.anchorMax);
        n.SetPivot(c.pivot);
        n.SetAnchoredPosition(c.position);
        n.SetSizeDelta(c.size);
        ExpectRect(n.LayoutRect(), c.expected, c.name);
    }
}

TEST_F(UiLayoutTest, StretchInsetsFollowTheParent) {
    UiNode& content = root->CreateChild("Content");
    content.SetAnchors({0, 0}, {1, 1});
    content.SetOffsets({10, 10}, {-10, -10});
    ExpectRect(content.LayoutRect(), {10, 10, 380, 780}, "content");
    UiNode& box = content.CreateChild("Box");
    box.SetAnchors({0, 0}, {0, 0});
    box.SetAnchoredPosition({50, 50});
    box.SetSizeDelta({20, 10});
    ExpectRect(box.LayoutRect(), {50, 55, 20, 10}, "box measured from the parent's corner");
    UiNode& inner = box.CreateChild("Inner");
    inner.SetAnchors({0, 0}, {1, 1});
    inner.SetPivot({0, 1});  // offsets do not depend on the pivot
    inner.SetOffsets({2, 2}, {-2, -2});
    ExpectRect(inner.LayoutRect(), {52, 57, 16, 6}, "inner");
    EXPECT_EQ(inner.Path(), "Hud/Content/Box/Inner");
    scene.SetScreenSize({200, 100});
    ExpectRect(content.LayoutRect(), {10, 10, 180, 80}, "content after a resize");
}

TEST_F(UiLayoutTest, ScaleEnlargesAboutThePivotButNotTheLayout) {
    UiNode& panel = root->CreateChild("Panel");
    panel.SetSizeDelta({100, 100});  // centred on the screen: (150, 350) to (250, 450)
    panel.SetLocalScale({2, 2, 1});
    UiNode& corner = panel.CreateChild("Corner");
    corner.SetAnchors({0, 0}, {0, 0});
    corner.SetPivot({0, 0});
    corner.SetSizeDelta({10, 10});
    ExpectRect(panel.LayoutRect(), {150, 350, 100, 100}, "panel layout");
    ExpectRect(panel.ScreenRect(), {100, 300, 200, 200}, "panel drawn");
    ExpectRect(corner.LayoutRect(), {150, 350, 10, 10}, "corner layout");
    ExpectRect(corner.ScreenRect(), {100, 300, 20, 20}, "corner drawn");
    corner.SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(corner.ScreenRect(), {100, 300, 10, 10}, "scales multiply");
}

TEST(UiDrawTest, GroupAlphaMultipliesAndTreeOrderIsDrawOrder) {
    auto app = MakeApp("dummy", 200, 200, true);
    UiNode& root = app->Scene().CreateObject("Hud").AddComponent<UiCanvas>().Root();
    auto sprite = Sprite::Create(SolidTexture(4, 4), 100.0f);
    UiNode& outer = root.CreateChild("Outer");
    outer.SetGroupAlpha(0.5f);
    UiNode& inner = outer.CreateChild("Inner");
    inner.SetGroupAlpha(0.5f);
    auto& deep = inner.CreateChild<UiImage>("Deep");
    deep.SetSizeDelta({10, 10});
    deep.SetColor({1, 1, 1, 0.8f});
    auto& plain = root.CreateChild<UiImage>("Plain");  // no sprite: a plain rectangle
    plain.SetSizeDelta({10, 10});
    plain.SetColor({0, 1, 0, 0.8f});
    auto& hidden = root.CreateChild<UiImage>("Hidden");
    hidden.SetSprite(sprite);
    hidden.SetSizeDelta({10, 10});
    auto& hiddenChild = hidden.CreateChild<UiImage>("UnderHidden");
    hiddenChild.SetSizeDelta({10, 10});
    auto& top = root.CreateChild<UiImage>("Top");
    top.SetSprite(sprite);
    top.SetSizeDelta({10, 10});

    hidden.SetEnabled(false);  // hides the image, not its children
    app->Capture();
    auto quads = app->Recording()->LastFrame().Quads;
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].Source, &deep);
    EXPECT_FLOAT_EQ(quads[0].Tint.A, 0.2f);
    EXPECT_EQ(quads[1].Source, &plain);
    EXPECT_EQ(quads[1].Texture, nullptr);
    EXPECT_FLOAT_EQ(quads[1].Tint.A, 0.8f);
    EXPECT_EQ(quads[2].Source, &hiddenChild);
    EXPECT_EQ(quads[3].Source, &top);

    hidden.SetActive(false);  // hides the subtree
    outer.SetGroupAlpha(0.0f);
    app->Capture();
    quads = app->Recording()->LastFrame().Quads;
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].Source, &plain);
    EXPECT_EQ(quads[1].Source, &top);
}

TEST(UiDrawTest, InterfaceDrawsOverTheWorldAndDestroyedNodesVanish) {
    auto app = MakeApp("dummy", 200, 200, true);
    Scene& scene = app->Scene();
    test::PixelCamera(scene, 200, 200);
    UiNode& root = scene.CreateObject("Hud").AddComponent<UiCanvas>().Root();
    auto& image = root.CreateChild<UiImage>("Image");
    image.SetSizeDelta({10, 10});
    UiNode& content = root.CreateChild("Content");
    content.CreateChild<UiImage>("Gone").SetSizeDelta({10, 10});
    auto& sprite = scene.CreateObject("World").AddComponent<SpriteRenderer>();
    sprite.SetSprite(Sprite::Create(SolidTexture(2, 2), 1.0f));
    sprite.SetSortingOrder(1000);
    content.Destroy();
    EXPECT_EQ(root.ChildCount(), 1u);
    app->Capture();
    const auto& quads = app->Recording()->LastFrame().Quads;
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].Source, &sprite);
    EXPECT_EQ(quads[1].Source, &image);
}

TEST(UiDrawTest, SlicedImageBordersUseTheReferenceDensity) {
    auto app = MakeApp("dummy", 200, 200, true);
    UiNode& root = app->Scene().CreateObject("Hud").AddComponent<UiCanvas>().Root();
    // 100 pixels per unit: borders of 6 texels draw 6 pixels wide; at 50 per unit, 12.
    for (float ppu : {100.0f, 50.0f}) {
        auto& image = root.CreateChild<UiImage>("Pill");
        image.SetSprite(Sprite::Create(SolidTexture(14, 14), ppu, {6, 6, 6, 6}));
        image.SetType(UiImageType::Sliced);
        image.SetSizeDelta({100, 40});
        app->Capture();
        const auto& q = app->Recording()->LastFrame().Quads;
        ASSERT_EQ(q.size(), 9u);
        EXPECT_FLOAT_EQ(q[0].Positions[2].X - q[0].Positions[0].X, 6.0f * 100.0f / ppu);
        image.Destroy();
    }
}

}  // namespace
}  // namespace tilewick::platform
