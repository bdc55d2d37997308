#include <gtest/gtest.h>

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
    ExpectVec(c->transform()->position(), {3, 2, 3});
    ExpectVec(c->transform()->forward(), {1, 0, 0});
    ExpectVec(c->transform()->lossyScale(), {2, 2, 2});
    ExpectVec(p->transform()->InverseTransformPoint(c->transform()->position()), {0, 0, 1});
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
    ExpectVec(c->transform()->forward(), {0, 0, 1});
    b->transform()->set_position({1, 1, 1});
    b->transform()->SetParent(a->transform(), false);
    ExpectVec(b->transform()->localPosition(), {1, 1, 1});
    ExpectVec(b->transform()->position(), {11, 1, -1});
    EXPECT_EQ(a->transform()->childCount(), 2);
}

TEST(Transform, SiblingOrderAndCyclesRefused) {
    testing::TestWorld w;
    GameObject* p = w.Make("p");
    GameObject* a = w.Make("a", p);
    GameObject* b = w.Make("b", p);
    GameObject* c = w.Make("c", p);
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0), c->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    b->transform()->SetSiblingIndex(0);
    EXPECT_EQ(p->transform()->GetChild(0), b->transform());
    p->transform()->SetParent(a->transform());  // a is p's child: refused
    EXPECT_EQ(p->transform()->parent(), nullptr);
    GameObject* r2 = w.Make("r2");
    r2->transform()->SetAsFirstSibling();
    EXPECT_EQ(SceneManager::GetActiveScene()->GetRootGameObjects().front(), r2);
}

TEST(Transform, LookAtAndRotateAround) {
    testing::TestWorld w;
    GameObject* g = w.Make("g");
    g->transform()->LookAt(Vector3{0, 0, -5});
    ExpectVec(g->transform()->forward(), {0, 0, -1});
    g->transform()->set_position({1, 0, 0});
    g->transform()->RotateAround({0, 0, 0}, Vec3::up, 90);
    ExpectVec(g->transform()->position(), {0, 0, -1});
}

}  // namespace
}  // namespace engine
