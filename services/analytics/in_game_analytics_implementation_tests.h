#pragma once
// Checks that the game-progress bindings are implemented: each invokes its binding with a
// callback that only marks itself called, and passes when the binding called it.
#include "services/analytics/custom_test_method_attribute.h"

class InGameAnalyticsImplementationTests : public CustomTestClassAttribute {
public:
    static constexpr const char* kNotInvoked =
        "Action is not Invoked! Possibly the partial method is not Implemented!";

    class LevelIndexGettingTest : public CustomTestMethodAttribute {
    public:
        bool TestImplementation(const TestMethod& method, std::string& message) override;
    };
    class LevelTagGettingTest : public CustomTestMethodAttribute {
    public:
        bool TestImplementation(const TestMethod& method, std::string& message) override;
    };
    class AdditionalAnalyticsGettingTest : public CustomTestMethodAttribute {
    public:
        bool TestImplementation(const TestMethod& method, std::string& message) override;
    };

    // The three bindings, as the checks invoke them: the callback is the one argument.
    static TestMethod GetCurrentLevelIndexMethod();
    static TestMethod GetCurrentLevelTagMethod();
    static TestMethod GetAdditionalAnalyticsMethod();
};
