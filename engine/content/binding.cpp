/*
 * Reads, writes, checks and runs calls that content names by string. Reflect turns the JSON "arg"
 * into a plain value or an object reference with its flag. Problem and Invoke then follow the same
 * path: get the target, treat SetActive on a game object apart, and ask Lookup for the operation
 * and its component. The two must stay in step, since Problem predicts what Invoke will do, but
 * only Problem compares argument kinds.
 */
#include "engine/content/binding.h"

#include "engine/content/object_path.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {
namespace {

const char* kSetActive = "SetActive";

// The operation the binding calls, and the component it runs on (null with SetActive).
const Operation* Lookup(Object* target, const std::string& method, Component** on) {
    *on = nullptr;
    auto& registry = ComponentRegistry::Get();
    // A component target is searched alone; its siblings on the same game object are not tried.
    if (auto* c = dynamic_cast<Component*>(target)) {
        *on = c;
        return registry.FindOperation(c, method);
    }
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        for (auto& c : go->components())
            if (const Operation* op = registry.FindOperation(c.get(), method)) {
                *on = c.get();
                return op;
            }
    }
    return nullptr;
}

// The case numbers are positions in the OpArg variant, so reordering its alternatives breaks this
// switch and the one in Reflect.
const char* KindOfArg(const OpArg& a, bool objectArgument) {
    if (objectArgument) return "object";
    switch (a.index()) {
        case 1: return "bool";
        case 2: return "int";
        case 3: return "float";
        case 4: return "string";
        default: return "none";
    }
}

// An int widens to bool or float but nothing narrows: 2 fits "float", while 2.5 doesn't fit "int".
bool ArgFits(const std::string& wanted, const char* given) {
    std::string g = given;
    if (g == "none") return true;  // the operation gets its type's default
    if (wanted == g) return true;
    if (wanted == "bool") return g == "int";
    if (wanted == "float") return g == "int";
    return false;
}

}  // namespace

void OperationBinding::Reflect(Fields& f) {
    f.Field("target", target);
    f.Field("method", method);
    // With no argument nothing is written, so "arg" stays absent and reads back as none.
    if (!f.reading()) {
        if (objectArgument) {
            RefResolver* refs = f.refs();
            f.SetRaw("arg", Json{{"ref", refs ? refs->WriteRef(objectArg.get()) : Json(nullptr)}});
        } else {
            switch (arg.index()) {
                case 1: f.SetRaw("arg", std::get<bool>(arg)); break;
                case 2: f.SetRaw("arg", std::get<int>(arg)); break;
                case 3: f.SetRaw("arg", std::get<float>(arg)); break;
                case 4: f.SetRaw("arg", std::get<std::string>(arg)); break;
                default: break;
            }
        }
        return;
    }
    // Cleared first, so that reading into a used binding without an "arg" doesn't keep the old
    // one.
    arg = std::monostate{};
    objectArgument = false;
    objectArg.reset();
    if (const Json* a = f.Raw("arg")) {
        // JSON keeps 2 and 2.0 apart: 2 is stored as an int, 2.0 as a float, which an "int"
        // operation then doesn't accept.
        if (a->is_boolean())
            arg = a->get<bool>();
        else if (a->is_number_integer())
            arg = a->get<int>();
        else if (a->is_number_float())
            arg = a->get<float>();
        else if (a->is_string())
            arg = a->get<std::string>();
        else if (a->is_object() && a->contains("ref")) {
            objectArgument = true;
            f.Field("arg", objectArg);
        } else {
            f.FieldError("arg", "expected a bool, number, string or {\"ref\": path}, got " +
                                    a->dump());
        }
    }
    f.Validate("method", [this] { return Problem(); });
}

OpArg OperationBinding::argument() const {
    // The reference is followed at call time, so an object destroyed since it was read arrives as
    // null.
    if (objectArgument) return OpArg(objectArg.get());
    return arg;
}

std::string OperationBinding::Problem() const {
    Object* t = target.get();
    // A non-zero generation means the reference once pointed at an object, which tells a destroyed
    // target from one that was never set.
    if (!t) return target.id().generation ? "the target was destroyed" : "no target";
    if (method.empty()) return "no method named";
    if (method == kSetActive && dynamic_cast<GameObject*>(t)) {
        if (!ArgFits("bool", KindOfArg(arg, objectArgument)))
            return "SetActive takes a bool argument";
        return {};
    }
    Component* on = nullptr;
    const Operation* op = Lookup(t, method, &on);
    if (!op) return "'" + DescribeObject(t) + "' has no operation \"" + method + "\"";
    const char* given = KindOfArg(arg, objectArgument);
    // ArgFits would refuse this too, but the message would then read "takes none, got int".
    if (op->argKind == "none" && std::string(given) != "none")
        return "\"" + method + "\" takes no argument";
    if (!ArgFits(op->argKind, given))
        return "\"" + method + "\" takes " + op->argKind + ", got " + given;
    return {};
}

bool OperationBinding::Invoke() const {
    Object* t = target.get();
    if (!t) {
        if (target.id().generation)
            Log::Warning("Operation \"{}\" not called: its target was destroyed", method);
        else
            Log::Error("Operation \"{}\" not called: the binding has no target", method);
        return false;
    }
    // On a component target the name isn't special and falls through to the ordinary lookup.
    if (method == kSetActive)
        if (auto* go = dynamic_cast<GameObject*>(t)) {
            const OpArg a = argument();
            // An int counts as true unless it is 0; with no argument the object is switched off.
            bool on = false;
            if (auto* b = std::get_if<bool>(&a)) on = *b;
            else if (auto* i = std::get_if<int>(&a)) on = *i != 0;
            go->SetActive(on);
            return true;
        }
    Component* on = nullptr;
    const Operation* op = Lookup(t, method, &on);
    if (!op) {
        Log::Error("Operation \"{}\" not found on '{}'", method, DescribeObject(t));
        return false;
    }
    op->call(on, argument());
    return true;
}

void InvokeAll(const std::vector<OperationBinding>& bindings) {
    // A call may change the list it came from.
    std::vector<OperationBinding> snapshot = bindings;
    for (auto& b : snapshot) b.Invoke();
}

}  // namespace engine
