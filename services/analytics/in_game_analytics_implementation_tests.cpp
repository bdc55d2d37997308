/*
 * Builds self-checks for the three callback bindings of InGameAnalyticsProvider. BindingMethod
 * wraps a binding as a TestMethod that takes its callback as a type-erased argument, and each
 * check hands such a method a callback that sets a flag. The callback type ties the two halves
 * together: a check paired with another binding's method ends in an exception rather than a plain
 * failure.
 */
#include "services/analytics/in_game_analytics_implementation_tests.h"

#include <stdexcept>

#include "services/analytics/in_game_analytics_provider.h"

namespace {
// The flag is a local captured by reference, so the binding has to call back before invoke
// returns. Callback can't be deduced from the arguments and is named by each caller; the generic
// lambda fits all three signatures.
template <typename Callback>
bool InvokedWithMarkingCallback(const TestMethod& method, std::string& message) {
    bool called = false;
    Callback callback = [&called](const auto&) { called = true; };
    method.invoke(TestValue{}, {TestValue::Of(callback)});
    if (!called) message = InGameAnalyticsImplementationTests::kNotInvoked;
    return called;
}

template <typename Callback>
TestMethod BindingMethod(std::string name, void (*binding)(const Callback&)) {
    return {std::move(name), [binding](const TestValue&, const TestValueList& arguments) {
                const Callback* callback =
                    arguments.size() == 1 ? arguments[0].As<Callback>() : nullptr;
                // No argument, several arguments, or a callback of another kind all end here; a
                // null pointer would otherwise be dereferenced below.
                if (!callback) throw std::invalid_argument("The binding takes one callback");
                binding(*callback);
                return TestValue{};
            }};
}

using IndexCallback = std::function<void(int)>;
using TagCallback = std::function<void(const std::string&)>;
using AdditionalCallback = std::function<void(const AnalyticParameters&)>;
}  // namespace

bool InGameAnalyticsImplementationTests::LevelIndexGettingTest::TestImplementation(
    const TestMethod& method, std::string& message) {
    return InvokedWithMarkingCallback<IndexCallback>(method, message);
}

bool InGameAnalyticsImplementationTests::LevelTagGettingTest::TestImplementation(
    const TestMethod& method, std::string& message) {
    return InvokedWithMarkingCallback<TagCallback>(method, message);
}

bool InGameAnalyticsImplementationTests::AdditionalAnalyticsGettingTest::TestImplementation(
    const TestMethod& method, std::string& message) {
    return InvokedWithMarkingCallback<AdditionalCallback>(method, message);
}

TestMethod InGameAnalyticsImplementationTests::GetCurrentLevelIndexMethod() {
    return BindingMethod<IndexCallback>("GetCurrentLevelIndex",
                                        &InGameAnalyticsProvider::GetCurrentLevelIndex);
}

TestMethod InGameAnalyticsImplementationTests::GetCurrentLevelTagMethod() {
    return BindingMethod<TagCallback>("GetCurrentLevelTag",
                                      &InGameAnalyticsProvider::GetCurrentLevelTag);
}

TestMethod InGameAnalyticsImplementationTests::GetAdditionalAnalyticsMethod() {
    return BindingMethod<AdditionalCallback>("GetAdditionalAnalytics",
                                             &InGameAnalyticsProvider::GetAdditionalAnalytics);
}
