/*
 * Checks the helpers that edit, measure, reorder and copy rectangles, using real scene objects
 * under a canvas of known size. MakeCanvas and MakeRect build the scene, and the expectations
 * compare either world rectangles or whole UIRect snapshots. Each test or case creates its Engine
 * first and uses the scene references only while it lives. The expected numbers follow from one
 * rule: a size is the anchor span times the parent's size, plus the size delta.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "util/RectTransformExtensions.h"

namespace {

// Without a parent the rectangle becomes a root, which is how the canvas is made.
RectTransform& MakeRect(const std::string& name, Transform* parent = nullptr)
{
    return GameObject::Create(name, parent, GameObject::TransformKind::Rect).TransformAs<RectTransform>();
}

// A root has no parent to stretch over, so its size delta is its size: 400 by 300 unless a test
// asks for another.
RectTransform& MakeCanvas(glm::vec2 size = {400, 300})
{
    RectTransform& canvas = MakeRect("Canvas");
    canvas.SetPivot({0, 0});
    canvas.SetSizeDelta(size);
    return canvas;
}

// Every layout value of a rectangle distinct, so a setter that touches the wrong one shows.
const UIRect Start({1, 0, 0, 0}, {1, 1, 1}, {0.1f, 0.2f}, {0.3f, 0.4f}, {5, 6, 7}, {80, 90}, {0.6f, 0.7f});

// Compares with a tolerance, as positions and sizes go through several float steps.
void ExpectNear(const glm::vec2& a, const glm::vec2& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

// A quaternion and its negative are the same rotation, and their dot product is 1 or -1. The
// absolute value accepts both signs.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) { EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f); }

// Compares field by field, so a failure names the component. Positions and sizes get a wider
// tolerance than anchors and pivots, whose values are much smaller.
void ExpectUIRect(const UIRect& made, const UIRect& expected)
{
    ExpectSameRotation(made.Rotation, expected.Rotation);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(made.Scale[i], expected.Scale[i], 1e-4f) << "scale " << i;
        EXPECT_NEAR(made.AnchoredPosition3D[i], expected.AnchoredPosition3D[i], 1e-3f) << "anchored position " << i;
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(made.AnchorMin[i], expected.AnchorMin[i], 1e-5f) << "anchor min " << i;
        EXPECT_NEAR(made.AnchorMax[i], expected.AnchorMax[i], 1e-5f) << "anchor max " << i;
        EXPECT_NEAR(made.SizeDelta[i], expected.SizeDelta[i], 1e-3f) << "size delta " << i;
        EXPECT_NEAR(made.Pivot[i], expected.Pivot[i], 1e-5f) << "pivot " << i;
    }
}

}

// Each case pairs a setter with the same edit made by hand on a snapshot. The whole snapshot is
// compared afterwards, so a setter that also disturbs another value fails.
TEST(RectTransformExtensions, SettersReplaceOnlyTheirValues)
{
    using R = RectTransformExtensions;
    struct Case {
        const char* name;
        std::function<void(RectTransform&)> set;
        // Makes on the expected snapshot the one change the setter should make on the rectangle.
        std::function<void(UIRect&)> expect;
    };
    const Case cases[] = {
        {"SetSizeDeltaX", [](auto& r) { R::SetSizeDeltaX(r, 1); }, [](UIRect& u) { u.SizeDelta.x = 1; }},
        {"SetSizeDeltaY", [](auto& r) { R::SetSizeDeltaY(r, 1); }, [](UIRect& u) { u.SizeDelta.y = 1; }},
        {"SetSizeDeltaXY", [](auto& r) { R::SetSizeDeltaXY(r, 1, 2); },
         [](UIRect& u) {
             u.SizeDelta = {1, 2};
         }},
        {"SetAnchorMinX", [](auto& r) { R::SetAnchorMinX(r, 0); }, [](UIRect& u) { u.AnchorMin.x = 0; }},
        {"SetAnchorMinY", [](auto& r) { R::SetAnchorMinY(r, 0); }, [](UIRect& u) { u.AnchorMin.y = 0; }},
        {"SetAnchorMaxX", [](auto& r) { R::SetAnchorMaxX(r, 1); }, [](UIRect& u) { u.AnchorMax.x = 1; }},
        {"SetAnchorMaxY", [](auto& r) { R::SetAnchorMaxY(r, 1); }, [](UIRect& u) { u.AnchorMax.y = 1; }},
        {"SetAnchoredPositionX", [](auto& r) { R::SetAnchoredPositionX(r, 1); },
         [](UIRect& u) { u.AnchoredPosition3D.x = 1; }},
        {"SetAnchoredPositionY", [](auto& r) { R::SetAnchoredPositionY(r, 1); },
         [](UIRect& u) { u.AnchoredPosition3D.y = 1; }},
        {"SetAnchoredPosition3DX", [](auto& r) { R::SetAnchoredPosition3DX(r, 1); },
         [](UIRect& u) { u.AnchoredPosition3D.x = 1; }},
        {"SetAnchoredPosition3DY", [](auto& r) { R::SetAnchoredPosition3DY(r, 1); },
         [](UIRect& u) { u.AnchoredPosition3D.y = 1; }},
        {"SetAnchoredPosition3DZ", [](auto& r) { R::SetAnchoredPosition3DZ(r, 1); },
         [](UIRect& u) { u.AnchoredPosition3D.z = 1; }},
        {"SetAnchoredPosition3DXY", [](auto& r) { R::SetAnchoredPosition3DXY(r, 1, 2); },
         [](UIRect& u) {
             // The 7 is the z of Start, which the XY setter has to leave alone.
             u.AnchoredPosition3D = {1, 2, 7};
         }},
        {"SetAnchoredPosition3DXZ", [](auto& r) { R::SetAnchoredPosition3DXZ(r, 1, 2); },
         [](UIRect& u) {
             // The 6 is the y of Start. The second argument goes to z here, not to y.
             u.AnchoredPosition3D = {1, 6, 2};
         }},
        {"SetAnchoredPosition3DYZ", [](auto& r) { R::SetAnchoredPosition3DYZ(r, 1, 2); },
         [](UIRect& u) {
             // The 5 is the x of Start, and the two arguments fill y and z.
             u.AnchoredPosition3D = {5, 1, 2};
         }},
        {"SetPivotX", [](auto& r) { R::SetPivotX(r, 0); }, [](UIRect& u) { u.Pivot.x = 0; }},
        {"SetPivotY", [](auto& r) { R::SetPivotY(r, 0); }, [](UIRect& u) { u.Pivot.y = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        RectTransform& rect = MakeRect("Rect", &MakeCanvas());
        // Start is applied before the setter runs, so that the untouched values are known and
        // differ from the new ones.
        R::SetLocalUIRect(rect, Start);
        c.set(rect);
        // The expectation starts as a copy of Start, so whatever the case does not edit must read
        // back unchanged.
        UIRect expected = Start;
        c.expect(expected);
        ExpectUIRect(R::GetLocalUIRect(rect), expected);
    }
}

// Changing a pivot alone would shift the rectangle, because the anchored position says where the
// pivot stands. The helpers must make up for that, so the world rectangle is taken before and
// after and both have to agree. For 60 by 40 in a corner, going from pivot (1, 0) to (0.25, 0.75)
// moves the pivot point by -45 and 30, so the anchored position has to change by as much.
TEST(RectTransformExtensions, SetPivotOnlyKeepsTheRectangleWhereItIs)
{
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        std::function<void(RectTransform&)> set;
        // Checked too, since a helper that did nothing would also leave the rectangle in place.
        glm::vec2 pivotAfter;
    };
    using R = RectTransformExtensions;
    const Case cases[] = {
        {"200 wide, pivot x 0.5 to 0",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {200, 100},
         {0, 0},
         [](auto& r) { R::SetPivotOnlyX(r, 0); },
         {0, 0.5f}},
        {"pivot y to 1",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {200, 100},
         {3, 4},
         [](auto& r) { R::SetPivotOnlyY(r, 1); },
         {0.5f, 1}},
        {"both, anchored in a corner",
         {1, 0},
         {1, 0},
         {1, 0},
         {60, 40},
         {-10, 10},
         [](auto& r) {
             R::SetPivotOnly(r, {0.25f, 0.75f});
         },
         {0.25f, 0.75f}},
        {"stretched rectangle",
         {0.1f, 0.2f},
         {0.9f, 0.6f},
         {0.5f, 0.5f},
         {-20, 30},
         {7, -3},
         [](auto& r) {
             R::SetPivotOnly(r, {0, 1});
         },
         {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        RectTransform& rect = MakeRect("Rect", &MakeCanvas());
        rect.SetAnchorMin(c.anchorMin);
        rect.SetAnchorMax(c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetSizeDelta(c.sizeDelta);
        rect.SetAnchoredPosition(c.anchoredPosition);
        // Taken only after all five layout values are set, so the one change between the two
        // readings is the pivot.
        const RectTransform::Rect before = rect.WorldRect();
        c.set(rect);
        ExpectNear(rect.Pivot(), c.pivotAfter);
        const RectTransform::Rect after = rect.WorldRect();
        ExpectNear(after.min, before.min);
        ExpectNear(after.size, before.size);
    }
}

// With the pivot in the middle, the left edge of a 200 wide rectangle lies 100 to the left of it.
// Once the pivot sits on that edge, the anchored x has to be -100 for the rectangle to stay put,
// and y does not change.
TEST(RectTransformExtensions, SetPivotOnlyXMovesTheAnchoredPositionByHalfTheWidth)
{
    Engine engine;
    RectTransform& rect = MakeRect("Rect", &MakeCanvas());
    rect.Place({0.5f, 0.5f}, {200, 100});
    rect.SetPivot({0.5f, 0.5f});
    RectTransformExtensions::SetPivotOnlyX(rect, 0);
    EXPECT_FLOAT_EQ(rect.Pivot().x, 0);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, -100);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().y, 0);
}

// Sizes follow from the 400 by 300 canvas. Anchors from 0.25 to 0.75 span 200 by 150, and a delta
// of 10 makes that 210 by 160. Equal anchors span nothing, so the delta is the size. Full anchors
// with a delta of (-20, -40) leave 380 by 260.
TEST(RectTransformExtensions, GetSizeWalksUpToTheCanvas)
{
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, sizeDelta;
        glm::vec2 size;
    };
    const Case cases[] = {
        {"stretched over 0.25..0.75 with size delta 10", {0.25f, 0.25f}, {0.75f, 0.75f}, {10, 10}, {210, 160}},
        {"fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {30, 40}, {30, 40}},
        {"stretched with insets", {0, 0}, {1, 1}, {-20, -40}, {380, 260}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        RectTransform& canvas = MakeCanvas({400, 300});
        RectTransform& child = MakeRect("Child", &canvas);
        child.SetAnchorMin(c.anchorMin);
        child.SetAnchorMax(c.anchorMax);
        child.SetSizeDelta(c.sizeDelta);
        ExpectNear(RectTransformExtensions::GetSize(child), c.size);
        // The helper computes the size by walking up the parents; it has to agree with what the
        // rectangle itself reports.
        ExpectNear(RectTransformExtensions::GetSize(child), child.GetRect().size);
        ExpectNear(RectTransformExtensions::GetSize(canvas), {400, 300});
    }
}

TEST(RectTransformExtensions, GetSizeThroughSeveralLevels)
{
    Engine engine;
    RectTransform& canvas = MakeCanvas({400, 300});
    RectTransform& panel = MakeRect("Panel", &canvas);
    // Insets of 50 on two sides and 100 on another leave 400 - 100 = 300 by 300 - 100 = 200.
    panel.StretchToParent(50, 0, 50, 100);
    RectTransform& half = MakeRect("Half", &panel);
    half.SetAnchorMin({0, 0});
    half.SetAnchorMax({0.5f, 1});
    half.SetSizeDelta({-10, 0});
    // Half of the panel's 300 minus 10 is 140, and the full height is 200. Reading the canvas
    // instead of the panel would give 190 by 300.
    ExpectNear(RectTransformExtensions::GetSize(half), {140, 200});
    EXPECT_EQ(RectTransformExtensions::GetParentRectTransform(half), &panel);
    // The canvas has no parent, so the walk up ends here with null.
    EXPECT_EQ(RectTransformExtensions::GetParentRectTransform(canvas), nullptr);
}

// The parent has a plain transform and thus no size to stretch over. The anchors from 0 to 1 then
// add nothing, and the size delta alone is the size.
TEST(RectTransformExtensions, RectangleUnderAPlainObjectCountsAsARoot)
{
    Engine engine;
    GameObject& holder = GameObject::Create("Holder");
    RectTransform& rect = MakeRect("Rect", &holder.transform());
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({64, 32});
    ExpectNear(RectTransformExtensions::GetSize(rect), {64, 32});
}

// Moves go one step among the siblings and do not wrap: the first child sent back and the last
// sent forward keep their places.
TEST(RectTransformExtensions, PreviousAndNextSibling)
{
    struct Case {
        const char* name;
        // Index of the moved child in the starting order a, b, c.
        int moved;
        bool forward;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"middle back", 1, false, {"b", "a", "c"}},      {"middle forward", 1, true, {"a", "c", "b"}},
        {"first back stays", 0, false, {"a", "b", "c"}}, {"last forward stays", 2, true, {"a", "b", "c"}},
        {"first forward", 0, true, {"b", "a", "c"}},     {"last back", 2, false, {"a", "c", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        RectTransform& canvas = MakeCanvas();
        std::vector<RectTransform*> children;
        for (const char* name : {"a", "b", "c"})
            children.push_back(&MakeRect(name, &canvas));
        RectTransform& moved = *children[static_cast<std::size_t>(c.moved)];
        if (c.forward)
            RectTransformExtensions::SetAsNextSibling(moved);
        else
            RectTransformExtensions::SetAsPreviousSibling(moved);
        std::vector<std::string> order;
        // The order is read back from the canvas's own child list, not from the vector of
        // pointers, which keeps the creation order.
        for (const auto& child : canvas.gameObject().Children())
            order.push_back(child->Name());
        EXPECT_EQ(order, c.order);
    }
}

// The canvas is turned by 30 degrees and the rectangle by 15 within it, both about z, so the
// angles add up: the local snapshot must hold 15 and the world one 45.
TEST(RectTransformExtensions, SnapshotsReadWorldOrLocalRotation)
{
    Engine engine;
    RectTransform& canvas = MakeCanvas();
    canvas.SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
    RectTransform& rect = MakeRect("Rect", &canvas);
    const glm::quat local = glm::angleAxis(glm::radians(15.0f), glm::vec3(0, 0, 1));
    rect.SetLocalRotation(local);
    rect.SetLocalScale({2, 3, 1});
    rect.SetAnchorMin({0.1f, 0.2f});
    rect.SetAnchorMax({0.3f, 0.4f});
    rect.SetAnchoredPosition3D({5, 6, 7});
    rect.SetSizeDelta({80, 90});
    rect.SetPivot({0.6f, 0.7f});

    const UIRect expectedLocal(local, {2, 3, 1}, {0.1f, 0.2f}, {0.3f, 0.4f}, {5, 6, 7}, {80, 90}, {0.6f, 0.7f});
    // Rotation is the only field that differs between the two snapshots; scale, anchors, position,
    // size and pivot are the same in both.
    UIRect expectedWorld = expectedLocal;
    expectedWorld.Rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
    ExpectUIRect(RectTransformExtensions::GetLocalUIRect(rect), expectedLocal);
    ExpectUIRect(RectTransformExtensions::GetUIRect(rect), expectedWorld);
}

// A world snapshot must keep the rotation seen on screen under a turned parent, while a local one
// copies the local rotation as it is.
TEST(RectTransformExtensions, ApplyingASnapshotFromAnotherRectangle)
{
    Engine engine;
    RectTransform& canvas = MakeCanvas();
    RectTransform& turned = MakeRect("Turned", &canvas);
    turned.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    RectTransform& source = MakeRect("Source", &canvas);
    RectTransformExtensions::SetLocalUIRect(source, Start);
    // Set after the snapshot is applied, because Start carries an identity rotation that would
    // overwrite it.
    source.SetLocalRotation(glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 0, 1)));

    RectTransform& world = MakeRect("World", &turned);
    RectTransformExtensions::SetUIRect(world, source);
    ExpectUIRect(RectTransformExtensions::GetUIRect(world), RectTransformExtensions::GetUIRect(source));
    // The source stands at 20 degrees in the world and the new parent at 90, so the local rotation
    // has to be 20 - 90 = -70.
    ExpectSameRotation(world.LocalRotation(), glm::angleAxis(glm::radians(-70.0f), glm::vec3(0, 0, 1)));

    RectTransform& local = MakeRect("Local", &turned);
    RectTransformExtensions::SetLocalUIRect(local, source);
    // Here the local 20 degrees are carried over unchanged, so under the parent turned by 90 this
    // rectangle does not face the way the source does.
    ExpectUIRect(RectTransformExtensions::GetLocalUIRect(local), RectTransformExtensions::GetLocalUIRect(source));
}
