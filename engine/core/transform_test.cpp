/*
 * Checks transforms against hand-worked numbers and against simple models. The first tests cover
 * Euler angles, composition through parents, re-parenting and sibling order on small scenes. Two
 * longer ones make thousands of random edits from a fixed seed: one mirrors the child and root
 * lists in plain vectors, the other recomputes each world matrix from local values through
 * Expected. Since reading a matrix also cleans its cache, the order of reads in the caching tests
 * is part of what they exercise.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

void ExpectVec(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},        {{-90, 0, 0}, {270, 0, 0}},  {{0, -45, 0}, {0, 315, 0}},
        {{10, 20, 30}, {10, 20, 30}},  {{0, 360, 0}, {0, 0, 0}},    {{0, 0, -10}, {0, 0, 350}},
        {{30, 400, 0}, {30, 40, 0}},
    };
    for (auto& c : cases) {
        Vector3 e = Quat::EulerAngles(Quat::Euler(c.in));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.f);
            EXPECT_LT(e[i], 360.f);
        }
        // Angles that differ by a full turn count as equal. For 359.9999 against 0, adding 0.001
        // gives 360.0009, and the remainder of 0.0009 is under the 0.002 limit; an exact match
        // leaves 0.001, which passes too.
        Vector3 d = e - c.out;
        for (int i = 0; i < 3; ++i) {
            float di = std::fmod(std::fabs(d[i]) + 1e-3f, 360.f);
            EXPECT_LT(di, 2e-3f) << "in " << c.in.x << "," << c.in.y << "," << c.in.z;
        }
    }
}

TEST(Transform, EulerAppliesZThenXThenY) {
    // Yaw 90 turns forward (+Z) to +X; pitch 90 turns forward down to -Y.
    ExpectVec(Quat::Euler(0, 90, 0) * Vec3::forward, {1, 0, 0});
    ExpectVec(Quat::Euler(90, 0, 0) * Vec3::forward, {0, -1, 0});
    // Roll 90 turns right (+X) up to +Y.
    ExpectVec(Quat::Euler(0, 0, 90) * Vec3::right, {0, 1, 0});
}

TEST(Transform, WorldValuesComposeThroughParents) {
    testing::TestWorld w;
    GameObject* p = w.Make("p");
    GameObject* c = w.Make("c", p);
    p->transform()->set_position({1, 2, 3});
    p->transform()->set_rotation(Quat::Euler(0, 90, 0));
    p->transform()->set_localScale({2, 2, 2});
    c->transform()->set_localPosition({0, 0, 1});
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned by yaw 90 to (2, 0, 0), then moved by (1,
    // 2, 3).
    ExpectVec(c->transform()->position(), {3, 2, 3});
    ExpectVec(c->transform()->forward(), {1, 0, 0});
    ExpectVec(c->transform()->lossyScale(), {2, 2, 2});
    ExpectVec(p->transform()->InverseTransformPoint(c->transform()->position()), {0, 0, 1});
    // The way back: the offset from the parent is (-1, -2, -3), undoing the yaw gives (3, -2, -1),
    // and halving for the scale gives (1.5, -1, -0.5).
    c->transform()->set_position({0, 0, 0});
    ExpectVec(c->transform()->localPosition(), {1.5f, -1, -0.5f}, 1e-3f);
}

TEST(Transform, ReparentKeepsOrResetsWorldPlacement) {
    testing::TestWorld w;
    GameObject* a = w.Make("a");
    GameObject* b = w.Make("b");
    GameObject* c = w.Make("c");
    a->transform()->set_position({10, 0, 0});
    a->transform()->set_rotation(Quat::Euler(0, 90, 0));
    c->transform()->set_position({1, 1, 1});
    c->transform()->SetParent(a->transform(), true);
    ExpectVec(c->transform()->position(), {1, 1, 1});
    // The parent faces +X, yet the child still faces +Z, because its local rotation took up the
    // difference.
    ExpectVec(c->transform()->forward(), {0, 0, 1});
    b->transform()->set_position({1, 1, 1});
    b->transform()->SetParent(a->transform(), false);
    ExpectVec(b->transform()->localPosition(), {1, 1, 1});
    // Here the local values are kept, so the child moves: yaw 90 turns (1, 1, 1) into (1, 1, -1),
    // and the parent adds 10 to x.
    ExpectVec(b->transform()->position(), {11, 1, -1});
    EXPECT_EQ(a->transform()->childCount(), 2);
}

TEST(Transform, SiblingOrderAndCyclesRefused) {
    testing::TestWorld w;
    GameObject* p = w.Make("p");
    GameObject* a = w.Make("a", p);
    GameObject* b = w.Make("b", p);
    GameObject* c = w.Make("c", p);
    // The order goes from a b c to c a b, and after b moves to 0 it is b c a.
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0), c->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    b->transform()->SetSiblingIndex(0);
    EXPECT_EQ(p->transform()->GetChild(0), b->transform());
    p->transform()->SetParent(a->transform());  // a is p's child: refused
    EXPECT_EQ(p->transform()->parent(), nullptr);
    GameObject* r2 = w.Make("r2");
    // Roots have no parent list, so this goes through the scene instead.
    r2->transform()->SetAsFirstSibling();
    EXPECT_EQ(SceneManager::GetActiveScene()->GetRootGameObjects().front(), r2);
}

TEST(Transform, LookAtAndRotateAround) {
    testing::TestWorld w;
    GameObject* g = w.Make("g");
    g->transform()->LookAt(Vector3{0, 0, -5});
    ExpectVec(g->transform()->forward(), {0, 0, -1});
    g->transform()->set_position({1, 0, 0});
    // A quarter turn about the vertical axis through the origin carries +X to -Z, the same way yaw
    // 90 turns forward to +X.
    g->transform()->RotateAround({0, 0, 0}, Vec3::up, 90);
    ExpectVec(g->transform()->position(), {0, 0, -1});
}

// ------------------------------------------------------------------- sibling order, caching

// Random edits of one parent's children and of the scene's roots, checked after each against
// plain vectors edited the way the engine's lists are meant to behave.
TEST(Transform, ChildAndRootOrderMatchAPlainListThroughRandomEdits) {
    testing::TestWorld w;
    Scene* scene = SceneManager::GetActiveScene();
    GameObject* parent = w.Make("parent");
    // The model: kids mirrors the parent's children and roots the scene's root objects, which
    // start with the parent alone.
    std::vector<Transform*> kids, roots{parent->transform()};
    // The fixed seed makes a failing step repeat on the next run.
    std::mt19937 rng(7);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto erase = [](std::vector<Transform*>& v, Transform* t) {
        v.erase(std::find(v.begin(), v.end(), t));
    };
    // A failed ASSERT only leaves this lambda, so the main loop has to test for a fatal failure
    // itself. The reads one past the end and at -1 must give null.
    auto check = [&](int step) {
        SCOPED_TRACE("step " + std::to_string(step));
        ASSERT_EQ(parent->transform()->childCount(), int(kids.size()));
        for (int i = 0; i < int(kids.size()); ++i) {
            ASSERT_EQ(parent->transform()->GetChild(i), kids[size_t(i)]);
            ASSERT_EQ(kids[size_t(i)]->GetSiblingIndex(), i);
        }
        EXPECT_EQ(parent->transform()->GetChild(int(kids.size())), nullptr);
        EXPECT_EQ(parent->transform()->GetChild(-1), nullptr);
        ASSERT_EQ(scene->rootCount(), int(roots.size()));
        std::vector<GameObject*> expected;
        for (auto* t : roots) expected.push_back(t->gameObject());
        ASSERT_EQ(scene->GetRootGameObjects(), expected);
        for (int i = 0; i < int(roots.size()); ++i) ASSERT_EQ(roots[size_t(i)]->GetSiblingIndex(), i);
    };
    for (int step = 0; step < 3000; ++step) {
        const bool onKids = pick(2) == 0;
        std::vector<Transform*>& list = onKids ? kids : roots;
        const int op = pick(7);
        // Two of the seven operations add an object, and a list with fewer than three entries
        // grows whatever was drawn, so the others have something to work on.
        if (op <= 1 || list.size() < 3) {
            list.push_back(w.Make("o", onKids ? parent : nullptr)->transform());
        } else if (op == 2) {
            Transform* t = list[size_t(pick(int(list.size())))];
            // The parent must survive as a root, since all of kids hangs under it.
            if (t == parent->transform()) continue;
            erase(list, t);
            DestroyImmediate(t->gameObject());
        } else if (op == 3) {
            // Deferred: gone at the frame's end, in its list until then.
            Transform* t = list[size_t(pick(int(list.size())))];
            if (t == parent->transform()) continue;
            Destroy(t->gameObject());
            // The object is still listed at this point, so the model keeps it until the frame has
            // been stepped.
            check(step);
            w.StepFrame();
            // The object is gone by now; the pointer is only compared, not followed.
            erase(list, t);
        } else if (op == 4) {
            Transform* t = list[size_t(pick(int(list.size())))];
            if (t == parent->transform()) continue;
            // A change of parent puts the transform at the end of its new list, whichever way its
            // placement is treated.
            erase(list, t);
            (onKids ? roots : kids).push_back(t);
            t->SetParent(onKids ? nullptr : parent->transform(), pick(2) == 0);
        } else {
            Transform* t = list[size_t(pick(int(list.size())))];
            // Runs from -2 to one past the size, so both ends of the clamping get tested. With
            // five entries and index 6, the model is down to four after the erase and inserts at
            // 4, the last place, where the engine's list must put it too.
            const int index = pick(int(list.size()) + 4) - 2;
            erase(list, t);
            list.insert(list.begin() + std::clamp(index, 0, int(list.size())), t);
            t->SetSiblingIndex(index);
        }
        check(step);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(Transform, DetachingAndDestroyingFromTheFrontKeepTheRestInOrder) {
    testing::TestWorld w;
    GameObject* p = w.Make("p");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 200; ++i) kids.push_back(w.Make(std::to_string(i), p));
    // Taking the first child each time gathers holes at the front. At the 101st removal they
    // outnumber the 99 children left and the list closes up, so the checks below cover entries
    // whose slots have been rewritten.
    for (int i = 0; i < 150; ++i) DestroyImmediate(p->transform()->GetChild(0)->gameObject());
    ASSERT_EQ(p->transform()->childCount(), 50);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(p->transform()->GetChild(i), kids[size_t(150 + i)]->transform());
    EXPECT_EQ(p->transform()->Find("170"), kids[170]->transform());
    // Child 20 was among the 150 destroyed, so its name must no longer be found.
    EXPECT_EQ(p->transform()->Find("20"), nullptr);
    p->transform()->DetachChildren();
    EXPECT_EQ(p->transform()->childCount(), 0);
    // Detached from the back: each goes to the end of the roots, so they come out reversed.
    auto roots = SceneManager::GetActiveScene()->GetRootGameObjects();
    // The parent, which is still the first root, plus the 50 detached children.
    ASSERT_EQ(roots.size(), 51u);
    EXPECT_EQ(roots[1], kids[199]);
    EXPECT_EQ(roots[50], kids[150]);
}

// The world placement worked out from the local values alone, with nothing cached.
Matrix4x4 Expected(const Transform* t) {
    Matrix4x4 local = glm::translate(Matrix4x4(1.f), t->localPosition()) *
                      glm::mat4_cast(t->localRotation()) *
                      glm::scale(Matrix4x4(1.f), t->localScale());
    return t->parent() ? Expected(t->parent()) * local : local;
}

void ExpectPlacedRight(const Transform* t) {
    const Matrix4x4 want = Expected(t);
    // This read fills the cache for t and its dirty ancestors, so a check also changes the state
    // that later steps start from.
    const Matrix4x4& got = t->localToWorldMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            ASSERT_NEAR(got[c][r], want[c][r], 1e-3f * std::max(1.f, std::fabs(want[c][r])))
                << t->gameObject()->name();
}

TEST(Transform, ACleanChildMovedUnderAMovedParentIsPlacedFromTheNewParent) {
    testing::TestWorld w;
    GameObject* a = w.Make("a");
    GameObject* b = w.Make("b");
    GameObject* c = w.Make("c", a);
    GameObject* d = w.Make("d", c);
    ExpectPlacedRight(d->transform());  // a, c and d clean
    b->transform()->set_localPosition({5, 0, 0});  // b dirty, never read
    a->transform()->set_localPosition({0, 3, 0});  // a's subtree dirty
    c->transform()->SetParent(b->transform(), false);
    ExpectPlacedRight(d->transform());
    // Neither c nor d has a local offset, so d sits exactly where b is.
    EXPECT_EQ(d->transform()->position(), Vector3(5, 0, 0));
    // Read the middle only, then move the top: the bottom must not keep the old placement.
    ExpectPlacedRight(c->transform());
    b->transform()->set_localPosition({1, 1, 1});
    // The second change finds b dirty already and does not walk the subtree again; d must still be
    // dirty from the first.
    b->transform()->set_localPosition({2, 2, 2});
    ExpectPlacedRight(d->transform());
    c->transform()->SetParent(a->transform(), true);
    ExpectPlacedRight(d->transform());
    // The new parent is at (0, 3, 0), so c gets the local position (2, -1, 2) and d stays where it
    // was.
    EXPECT_EQ(d->transform()->position(), Vector3(2, 2, 2));
}

// Random moves, turns, scalings and re-parentings of a small forest, with reads of random
// nodes in between (each read cleans a path up to a root and nothing below it).
TEST(Transform, CachedPlacementsStayRightThroughRandomMovesReadsAndReparenting) {
    testing::TestWorld w;
    // Objects 0, 3, 6, 9 and 12 start as roots; each other one hangs under the object at half its
    // number, such as 13 under 6 and 4 under 2.
    std::vector<GameObject*> all;
    for (int i = 0; i < 14; ++i)
        all.push_back(w.Make("n" + std::to_string(i), i > 0 && i % 3 ? all[size_t(i / 2)] : nullptr));
    std::mt19937 rng(11);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto value = [&] { return std::uniform_real_distribution<float>(-2.f, 2.f)(rng); };
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        Transform* t = all[size_t(pick(int(all.size())))]->transform();
        switch (pick(6)) {
            case 0: t->set_localPosition({value(), value(), value()}); break;
            case 1: t->set_localRotation(Quat::Euler(value() * 90, value() * 90, value() * 90)); break;
            // Each factor lies between 0.5 and 1.5, so no scale set here is zero or mirrors an
            // axis.
            case 2: t->set_localScale({1 + value() / 4, 1 + value() / 4, 1 + value() / 4}); break;
            case 3: {
                // One draw in four makes t a root. The others may pick t itself or one of its
                // descendants, which SetParent refuses; the check still holds, as Expected follows
                // whatever tree results.
                Transform* to = pick(4) == 0 ? nullptr : all[size_t(pick(int(all.size())))]->transform();
                t->SetParent(to, pick(2) == 0);
                break;
            }
            // Two of the six cases read a single node, leaving the tree partly clean and partly
            // dirty for the next steps.
            default: ExpectPlacedRight(t); break;
        }
        // Checking everything cleans the whole forest, so it is done rarely to let mixed states
        // build up in between.
        if (step % 97 == 0)
            for (auto* g : all) ExpectPlacedRight(g->transform());
        if (::testing::Test::HasFatalFailure()) return;
    }
    for (auto* g : all) ExpectPlacedRight(g->transform());
}

}  // namespace
}  // namespace engine
