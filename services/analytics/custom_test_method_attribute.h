#pragma once
// Self-checks of the services' bindings, present in every build. A check is a plain object that
// runs against one method; what finds the checks and runs them is developer tooling outside the
// program. RunTest never lets an exception out: it reports it in the message instead.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

// Any value a check passes around. Two values are the very same object when they share their
// storage, so a copy of a value is the same object and an equal value made apart is not.
class TestValue {
public:
    TestValue() = default;  // the empty value
    template <typename T>
    static TestValue Of(T value) {
        TestValue v;
        v.ptr_ = std::make_shared<const T>(std::move(value));
        v.type_ = &typeid(T);
        return v;
    }
    bool empty() const { return !ptr_; }
    template <typename T>
    const T* As() const {
        return ptr_ && *type_ == typeid(T) ? static_cast<const T*>(ptr_.get()) : nullptr;
    }
    bool SameObject(const TestValue& other) const { return ptr_ == other.ptr_; }

private:
    std::shared_ptr<const void> ptr_;
    const std::type_info* type_ = nullptr;
};
using TestValueList = std::vector<TestValue>;

// A method a check invokes: on a target, with an argument list, giving a value.
struct TestMethod {
    std::string name;
    std::function<TestValue(const TestValue& target, const TestValueList& arguments)> invoke;
};

// Marks a class that holds checks.
class CustomTestClassAttribute {};

class CustomTestMethodAttribute {
public:
    virtual ~CustomTestMethodAttribute() = default;

    std::string TestName;
    // Carried for the tooling; the checks themselves do not read them.
    bool IsFailSafe = false;
    bool IsExceptionSafe = false;

    virtual bool TestImplementation(const TestMethod& method, std::string& message) = 0;
    // TestImplementation's verdict; when it throws, false with "[ThrewException]" and the
    // message of the exception's inner exception (of the exception itself without one).
    bool RunTest(const TestMethod& method, std::string& message, bool& threwException);
};

class InputOutputTestAttribute : public CustomTestMethodAttribute {
public:
    // A TestValueList is the argument list itself; the empty value is passed as the one
    // argument; anything else is an error.
    TestValue Input;
    TestValue ExpectedOutput;
    TestValue InvokeTarget;

    // "Successful" when the method gives the very object ExpectedOutput, else "Failed".
    bool TestImplementation(const TestMethod& method, std::string& message) override;
};
