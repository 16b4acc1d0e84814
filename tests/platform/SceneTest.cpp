/*
 * Builds small scenes, mostly inside an app made with the "dummy" setting, runs frames by hand and
 * checks what was drawn or called. Step processes input and updates behaviours, while Capture
 * produces the quads that the drawing tests inspect. Lifecycle tests attach a behaviour that
 * writes its callbacks to a log, so their order can be compared as text. Input such as pause or
 * resize is injected first and takes effect during the following Step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GfxTestSupport.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"

namespace tilewick::platform {
namespace {

using test::MakeApp;
using test::PixelCamera;
using test::SolidTexture;

TEST(SceneTest, WorldPositionComposesParentTransforms) {
    struct Case {
        Vec3 parentPos;
        float parentDeg;
        Vec3 parentScale;
        Vec3 childPos;
        Vec2 expected;
    };
    // The child's position is scaled, then rotated, then moved by the parent. In the third row 100
    // + 2 x 10 = 120 and 50 + 3 x 10 = 80. In the last, (10, 4) halves to (5, 2) and half a turn
    // makes it (-5, -2).
    const Case cases[] = {
        {{100, 50, 0}, 0, {1, 1, 1}, {10, 5, 0}, {110, 55}},
        {{100, 50, 0}, 90, {1, 1, 1}, {10, 0, 0}, {100, 60}},     // turned counter-clockwise
        {{100, 50, 0}, 0, {2, 3, 1}, {10, 10, 0}, {120, 80}},     // scaled per axis
        {{0, 0, 0}, 180, {0.5f, 0.5f, 1}, {10, 4, 0}, {-5, -2}},  // both
    };
    Scene scene;
    for (const Case& c : cases) {
        SceneObject& root = scene.CreateObject("Root");
        SceneObject& mid = root.CreateChild("Mid");
        mid.SetLocalPosition(c.parentPos);
        mid.SetLocalRotation(c.parentDeg);
        mid.SetLocalScale(c.parentScale);
        SceneObject& leaf = mid.CreateChild("Leaf");
        leaf.SetLocalPosition(c.childPos);
        Vec3 w = leaf.WorldPosition();
        // Compared with a tolerance, since the sines and cosines behind a rotation are not exact
        // in float.
        EXPECT_NEAR(w.X, c.expected.X, 1e-4f);
        EXPECT_NEAR(w.Y, c.expected.Y, 1e-4f);
    }
}

TEST(SceneTest, DrawnQuadFollowsHierarchy) {
    auto app = MakeApp("dummy", 200, 200, true);
    Scene& scene = app->Scene();
    PixelCamera(scene, 200, 200);
    SceneObject& parent = scene.CreateObject("Parent");
    parent.SetLocalPosition({100, 100, 0});
    parent.SetLocalScale({2, 2, 1});
    SceneObject& child = parent.CreateChild("Child");
    child.SetLocalPosition({10, 0, 0});
    auto& r = child.AddComponent<SpriteRenderer>();
    r.SetSprite(Sprite::Create(SolidTexture(8, 4), 1.0f));
    app->Step();
    app->Capture();
    const auto& quads = app->Recording()->LastFrame().Quads;
    ASSERT_EQ(quads.size(), 1u);
    // 8 x 4 texels at 1 pixel per unit, doubled, centred at 100 + 2 x 10.
    EXPECT_FLOAT_EQ(quads[0].Positions[0].X, 112.0f);
    EXPECT_FLOAT_EQ(quads[0].Positions[0].Y, 96.0f);
    EXPECT_FLOAT_EQ(quads[0].Positions[2].X, 128.0f);
    EXPECT_FLOAT_EQ(quads[0].Positions[2].Y, 104.0f);
}

// Borrows the log, which must outlive the objects carrying this behaviour. The object's name goes
// in each entry, so several can share one log.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::vector<std::string>* log) : _log(log) {}
    void OnCreate() override { _log->push_back("create " + Object().Name()); }
    void OnUpdate(float dt) override {
        // std::to_string prints six decimals, which turns a step of 1/60 into the 0.016667 the
        // tests expect.
        _log->push_back("update " + Object().Name() + " " + std::to_string(dt));
    }
    void OnDestroy() override { _log->push_back("destroy " + Object().Name()); }
    void OnPause(bool p) override {
        _log->push_back(std::string(p ? "pause " : "resume ") + Object().Name());
    }
    void OnFocus(bool f) override { _log->push_back(std::string(f ? "focus " : "blur ") + Object().Name()); }

private:
    std::vector<std::string>* _log;
};

TEST(SceneTest, DestroyRemovesTheSubtreeAndCallsOnDestroy) {
    // Declared first: behaviours still write to it when the App shuts down.
    std::vector<std::string> log;
    auto app = MakeApp("dummy", 100, 100, true);
    Scene& scene = app->Scene();
    SceneObject& root = scene.CreateObject("Root");
    SceneObject& keep = root.CreateChild("Keep");
    SceneObject& gone = root.CreateChild("Gone");
    SceneObject& grandchild = gone.CreateChild("Grandchild");
    grandchild.AddComponent<Recorder>(&log);
    keep.AddComponent<Recorder>(&log);
    auto& r = grandchild.AddComponent<SpriteRenderer>();
    r.SetSprite(Sprite::Create(SolidTexture(2, 2), 1.0f));
    PixelCamera(scene, 100, 100);

    // OnDestroy runs inside this call and the objects leave the tree at once, but their memory
    // stays until the end of the next Step, which is why grandchild can still be queried.
    gone.Destroy();
    ASSERT_EQ(root.ChildCount(), 1u);
    EXPECT_EQ(&root.Child(0), &keep);
    EXPECT_TRUE(grandchild.Destroyed());
    EXPECT_EQ(scene.Find("Grandchild"), nullptr);
    app->Step();
    app->Capture();
    EXPECT_TRUE(app->Recording()->LastFrame().Quads.empty());
    // Creation is logged in the order the components were added, not in tree order. Grandchild has
    // no update, as it was destroyed before the Step. Keep's own destroy is not listed because the
    // app is still alive here.
    const std::vector<std::string> expected = {"create Grandchild", "create Keep", "destroy Grandchild",
                                               "update Keep 0.016667"};
    EXPECT_EQ(log, expected);
}

namespace {
// Destroys another object when its own goes.
class Destroyer : public Behaviour {
public:
    // Holds a plain pointer, so the victim's memory must still exist when this object is
    // destroyed.
    explicit Destroyer(SceneObject* victim) : _victim(victim) {}
    void OnDestroy() override { _victim->Destroy(); }

private:
    SceneObject* _victim;
};
}  // namespace

TEST(SceneTest, AnOnDestroyMayDestroyASibling) {
    std::vector<std::string> log;
    auto app = MakeApp("dummy", 100, 100, true);
    SceneObject& parent = app->Scene().CreateObject("Parent");
    SceneObject& first = parent.CreateChild("First");
    SceneObject& second = parent.CreateChild("Second");
    second.AddComponent<Recorder>(&log);
    first.AddComponent<Destroyer>(&second);
    // Second is reached by two paths, through First's OnDestroy and as a child of Parent, while
    // Parent's teardown is still in progress. The count of 1 below shows that it is told once.
    parent.Destroy();
    EXPECT_TRUE(second.Destroyed());
    EXPECT_EQ(std::count(log.begin(), log.end(), "destroy Second"), 1);
    app->Step();  // frees both at the end of the frame
}

TEST(SceneTest, InactiveObjectsAreNeitherUpdatedNorDrawn) {
    // Declared first: behaviours still write to it when the App shuts down.
    std::vector<std::string> log;
    auto app = MakeApp("dummy", 100, 100, true);
    Scene& scene = app->Scene();
    PixelCamera(scene, 100, 100);
    SceneObject& root = scene.CreateObject("Root");
    SceneObject& child = root.CreateChild("Child");
    child.AddComponent<Recorder>(&log);
    child.AddComponent<SpriteRenderer>().SetSprite(Sprite::Create(SolidTexture(2, 2), 1.0f));
    // Switched off after the components were added, so OnCreate has already been logged. Child's
    // own flag stays true, while ActiveInHierarchy also takes its ancestors into account.
    root.SetActive(false);
    app->Step();
    app->Capture();
    EXPECT_EQ(log, std::vector<std::string>{"create Child"});
    EXPECT_TRUE(app->Recording()->LastFrame().Quads.empty());
    EXPECT_TRUE(child.Active());
    EXPECT_FALSE(child.ActiveInHierarchy());
}

TEST(SceneTest, PauseAndFocusReachBehaviours) {
    // Declared first: behaviours still write to it when the App shuts down.
    std::vector<std::string> log;
    auto app = MakeApp("dummy", 100, 100, true);
    app->Scene().CreateObject("Controller").AddComponent<Recorder>(&log);
    app->Inject(InputEvent::Make(InputEvent::Kind::Pause));
    app->Inject(InputEvent::Make(InputEvent::Kind::FocusLost));
    // Both events are delivered in the order injected, before the update. Behaviours are still
    // updated in this paused frame.
    app->Step();
    app->Inject(InputEvent::Make(InputEvent::Kind::FocusGained));
    app->Inject(InputEvent::Make(InputEvent::Kind::Resume));
    app->Step();
    const std::vector<std::string> expected = {
        "create Controller", "pause Controller",  "blur Controller",           "update Controller 0.016667",
        "focus Controller",  "resume Controller", "update Controller 0.016667"};
    EXPECT_EQ(log, expected);
}

TEST(SceneTest, ResizeShowsInTheDisplayOnTheNextFrame) {
    auto app = MakeApp("dummy", 120, 200, true);
    EXPECT_EQ(app->Display().Width(), 120);
    app->Inject(InputEvent::MakeResize(300, 150, Rect{0, 10, 300, 130}));
    // The injected size is applied during Step, and the scene's screen size changes along with the
    // display.
    app->Step();
    EXPECT_EQ(app->Display().Width(), 300);
    EXPECT_EQ(app->Display().Height(), 150);
    EXPECT_EQ(app->Display().SafeArea(), (Rect{0, 10, 300, 130}));
    EXPECT_EQ(app->Display().Dpi(), 0.0f);
    EXPECT_EQ(app->Scene().ScreenSize(), (Vec2{300, 150}));
}

TEST(SceneTest, WorldDrawsBySortingOrderThenCreation) {
    auto app = MakeApp("dummy", 100, 100, true);
    Scene& scene = app->Scene();
    PixelCamera(scene, 100, 100);
    auto sprite = Sprite::Create(SolidTexture(2, 2), 1.0f);
    const int orders[] = {3, 1, 3, 0, 1, -2, 20, 0};
    std::vector<const SpriteRenderer*> renderers;
    SceneObject& root = scene.CreateObject("Root");
    for (int i = 0; i < 8; ++i) {
        // Alternate depths, so the order does not come from the tree.
        SceneObject& parent = i % 2 ? root.CreateChild("Deep").CreateChild("Deeper") : root;
        auto& r = parent.CreateChild("Sprite").AddComponent<SpriteRenderer>();
        r.SetSprite(sprite);
        r.SetSortingOrder(orders[i]);
        renderers.push_back(&r);
    }
    app->Capture();
    const auto& quads = app->Recording()->LastFrame().Quads;
    ASSERT_EQ(quads.size(), 8u);
    // Indices into orders and renderers, both in creation order: -2 is at 5, the zeros at 3 and 7,
    // the ones at 1 and 4, the threes at 0 and 2, and 20 at 6. Equal orders keep creation order.
    const int expected[] = {5, 3, 7, 1, 4, 0, 2, 6};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(quads[i].Source, renderers[static_cast<size_t>(expected[i])]) << i;
}

TEST(SceneTest, DestroyedTextureOrSpriteDrawsNothing) {
    auto app = MakeApp("dummy", 100, 100, true);
    Scene& scene = app->Scene();
    PixelCamera(scene, 100, 100);
    auto texture = SolidTexture(4, 4);
    auto a = Sprite::Create(texture, 1.0f);
    auto b = Sprite::Create(SolidTexture(4, 4), 1.0f);
    auto& ra = scene.CreateObject("A").AddComponent<SpriteRenderer>();
    ra.SetSprite(a);
    auto& rb = scene.CreateObject("B").AddComponent<SpriteRenderer>();
    rb.SetSprite(b);
    app->Capture();
    EXPECT_EQ(app->Recording()->LastFrame().Quads.size(), 2u);
    // The sprite still exists here and loses only its texture; further down it is the sprite
    // itself that goes.
    texture->Destroy();
    app->Capture();
    ASSERT_EQ(app->Recording()->LastFrame().Quads.size(), 1u);
    EXPECT_EQ(app->Recording()->LastFrame().Quads[0].Source, &rb);
    b->Destroy();
    // Already enabled, since it drew before; setting it again must not bring the quad back.
    rb.SetEnabled(true);
    app->Capture();
    EXPECT_TRUE(app->Recording()->LastFrame().Quads.empty());
}

}  // namespace
}  // namespace tilewick::platform
