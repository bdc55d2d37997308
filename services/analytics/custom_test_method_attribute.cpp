/*
 * Runs one check against one method and turns the outcome into a verdict and a message. RunTest
 * calls the virtual TestImplementation and catches what it throws; InputOutputTestAttribute wraps
 * the method's own error in an outer one, which InnerMessage unwraps again.
 */
#include "services/analytics/custom_test_method_attribute.h"

#include <exception>
#include <stdexcept>

namespace {
std::string InnerMessage(const std::exception& e) {
    try {
        // Does nothing when no exception is nested, and control then reaches the outer message
        // below.
        std::rethrow_if_nested(e);
    } catch (const std::exception& inner) {
        return inner.what();
    } catch (...) {
        return {};
    }
    return e.what();
}
}  // namespace

bool CustomTestMethodAttribute::RunTest(const TestMethod& method, std::string& message,
                                        bool& threwException) {
    threwException = false;
    try {
        return TestImplementation(method, message);
    } catch (const std::exception& e) {
        threwException = true;
        message = "[ThrewException]" + InnerMessage(e);
    } catch (...) {
        threwException = true;
        message = "[ThrewException]";
    }
    return false;
}

bool InputOutputTestAttribute::TestImplementation(const TestMethod& method, std::string& message) {
    TestValueList arguments;
    if (const auto* list = Input.As<TestValueList>())
        arguments = *list;
    else if (Input.empty())
        arguments.push_back(Input);
    else
        throw std::invalid_argument("Input is neither a list of values nor empty");
    // Thrown outside the try below, so it is reported with its own text, not as the method's
    // error.
    if (!method.invoke) throw std::invalid_argument("No method to invoke");

    TestValue result;
    try {
        result = method.invoke(InvokeTarget, arguments);
    } catch (...) {
        // As an invocation through reflection reports it: the method's own error is the inner one.
        std::throw_with_nested(std::runtime_error("The invoked method threw an exception"));
    }
    // Compares identity, not content; two empty values count as the same.
    const bool same = result.SameObject(ExpectedOutput);
    message = same ? "Successful" : "Failed";
    return same;
}
