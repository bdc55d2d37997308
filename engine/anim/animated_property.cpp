/*
 * Connects an animation curve to a live object and then reads or writes a single float of it.
 * Resolve does the searching and checking once and stores the object, the component or the field
 * pointer that the property kind needs. Get and Set then switch on that kind and rely on what
 * Resolve has proved. Both ask alive() first, so a property whose target is gone reads as 0 and
 * ignores writes.
 */
#include "engine/anim/animated_property.h"

#include "engine/content/registry.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/tween/tweenable.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
using K = AnimatedPropertyKind;

// The overloads return a reference into their argument, so a change to a copy has to be written
// back by the caller. Any index past the named ones selects the last channel; nothing checks the
// range.
float& Channel(Vector3& v, int c) { return c == 0 ? v.x : c == 1 ? v.y : v.z; }
float& Channel(Vector2& v, int c) { return c == 0 ? v.x : v.y; }
float& Channel(Color& v, int c) { return c == 0 ? v.r : c == 1 ? v.g : c == 2 ? v.b : v.a; }

// Writes one channel through the owner's setter, and only when it changes, so that a clip holding
// a value still does not mark the transform dirty every frame.
template <typename Owner, typename Getter, typename Setter>
void SetChannel(Owner& owner, Getter get, Setter set, int ch, float value) {
    // The whole value is read, one channel is changed and the whole is written back, so the other
    // channels keep what they currently hold.
    auto v = (owner.*get)();
    if (Channel(v, ch) == value) return;
    Channel(v, ch) = value;
    (owner.*set)(v);
}

// The first component of `go` that `fits` takes, of the registered type `typeName` when one is
// named.
template <typename Fits>
Component* FindComponent(GameObject* go, const std::string& typeName, Fits fits) {
    const ComponentRegistry::Entry* entry = nullptr;
    if (!typeName.empty()) {
        entry = ComponentRegistry::Get().Find(typeName);
        // A named but unregistered type gives no component at all, rather than falling back to any
        // component that fits.
        if (!entry) return nullptr;
    }
    for (auto& c : go->components()) {
        if (entry && !entry->is(c.get())) continue;
        if (fits(c.get())) return c.get();
    }
    return nullptr;
}

// Lists the two kinds of component that the Color cases of Get and Set can handle; a new one has
// to be added in all three places.
bool HasColor(Component* c) {
    return dynamic_cast<IColorTweenable*>(c) || dynamic_cast<TextMesh*>(c);
}

// Names what was missing in an error text: the component type the curve asked for, or a general
// word when it named none.
std::string What(const ClipCurve& curve, const char* fallback) {
    return curve.component.empty() ? fallback : curve.component;
}
}  // namespace

// Fills *out only on success; on failure *out is left as it was and the reason goes to *why, which
// may be null. The property is built in a local first, so a caller never sees one that is half
// bound.
bool AnimatedProperty::Resolve(GameObject* root, const ClipCurve& curve, AnimatedProperty* out,
                               std::string* why) {
    auto fail = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (!root) return fail("no object");
    if (!curve.valid()) return fail("unknown property \"" + curve.property + "\"");
    Transform* t = root->transform()->Find(curve.path);
    if (!t) return fail("no object at \"" + curve.path + "\"");
    GameObject* go = t->gameObject();

    AnimatedProperty p;
    p.name_ = curve.target();
    p.materialIndex_ = curve.materialIndex;
    p.object_ = go;
    switch (p.name_.kind) {
    // These kinds live on the object or its transform, so finding the object is enough and
    // component_ stays empty.
    case K::LocalPosition:
    case K::LocalEulerAngles:
    case K::LocalScale:
    case K::Active:
        break;
    case K::AnchoredPosition:
    case K::SizeDelta:
        // A plain Transform has no anchored position or size, so such a curve is refused here
        // instead of being ignored at each write.
        if (!dynamic_cast<RectTransform*>(t)) return fail("\"" + curve.path + "\" has no RectTransform");
        break;
    case K::MaterialColor: {
        Component* c = FindComponent(go, curve.component, [](Component* c) {
            return dynamic_cast<Renderer*>(c) != nullptr;
        });
        if (!c) return fail("\"" + curve.path + "\" has no " + What(curve, "renderer"));
        // The cast turns a negative index into a very large one, so this single comparison refuses
        // both ends.
        if (static_cast<size_t>(curve.materialIndex) >= static_cast<Renderer*>(c)->materials().size())
            return fail("\"" + curve.path + "\" has no material slot " + std::to_string(curve.materialIndex));
        p.component_ = c;
        break;
    }
    case K::Color: {
        Component* c = FindComponent(go, curve.component, HasColor);
        if (!c) return fail("\"" + curve.path + "\" has no " + What(curve, "graphic or sprite"));
        p.component_ = c;
        break;
    }
    case K::GroupAlpha: {
        Component* c = FindComponent(go, curve.component, [](Component* c) {
            return dynamic_cast<IAlphaTweenable*>(c) != nullptr;
        });
        if (!c) return fail("\"" + curve.path + "\" has no " + What(curve, "canvas group"));
        p.component_ = c;
        break;
    }
    case K::Field: {
        // Any component fits, so the type name alone decides; with an empty name the first
        // component on the object is taken.
        Component* c = FindComponent(go, curve.component, [](Component*) { return true; });
        if (!c) return fail("\"" + curve.path + "\" has no " + curve.component);
        // This is a raw pointer into the component, usable only while that component exists;
        // alive() guards each use of it.
        p.field_ = Fields::LocateFloat(*c, curve.property);
        if (!p.field_)
            return fail(curve.component + " on \"" + curve.path + "\" has no float field \"" +
                        curve.property + "\"");
        p.component_ = c;
        break;
    }
    }
    *out = p;
    return true;
}

bool AnimatedProperty::alive() const {
    GameObject* go = object_.get();
    if (!go || go->IsBeingDestroyed()) return false;
    // Only these kinds depend on a component, which can be removed while its object lives on. For
    // the others the object check above is enough.
    if (field_ || name_.kind == K::MaterialColor || name_.kind == K::Color || name_.kind == K::GroupAlpha) {
        Component* c = component_.get();
        return c && !c->IsBeingDestroyed();
    }
    return true;
}

float AnimatedProperty::Get() const {
    if (!alive()) return 0.f;
    GameObject* go = object_.get();
    Transform* t = go->transform();
    int ch = name_.channel;
    switch (name_.kind) {
    case K::LocalPosition: {
        Vector3 v = t->localPosition();
        return Channel(v, ch);
    }
    case K::LocalEulerAngles: {
        Vector3 v = t->localEulerAngles();
        return Channel(v, ch);
    }
    case K::LocalScale: {
        Vector3 v = t->localScale();
        return Channel(v, ch);
    }
    // Active state is read as 1 or 0, matching the 0.5 threshold in Set.
    case K::Active: return go->activeSelf() ? 1.f : 0.f;
    case K::AnchoredPosition: {
        auto* rt = dynamic_cast<RectTransform*>(t);
        if (!rt) return 0.f;
        Vector2 v = rt->anchoredPosition();
        return Channel(v, ch);
    }
    case K::SizeDelta: {
        auto* rt = dynamic_cast<RectTransform*>(t);
        if (!rt) return 0.f;
        Vector2 v = rt->sizeDelta();
        return Channel(v, ch);
    }
    case K::MaterialColor: {
        auto* r = static_cast<Renderer*>(component_.get());
        // The unchecked cast holds because Resolve stores only a Renderer for this kind.
        if (static_cast<size_t>(materialIndex_) >= r->materials().size()) return 0.f;
        // The slot count is checked on every access, since the material list may have shrunk after
        // Resolve.
        Color c = r->materials()[static_cast<size_t>(materialIndex_)].color;
        return Channel(c, ch);
    }
    case K::Color: {
        Component* comp = component_.get();
        Color c = Color::White();
        // IColorTweenable is tried before TextMesh here and in Set, so a component that is both is
        // read and written through the same interface.
        if (auto* tw = dynamic_cast<IColorTweenable*>(comp)) c = tw->GetTweenColor();
        else if (auto* tm = dynamic_cast<TextMesh*>(comp)) c = tm->color();
        return Channel(c, ch);
    }
    case K::GroupAlpha: return dynamic_cast<IAlphaTweenable*>(component_.get())->GetTweenAlpha();
    case K::Field: return *field_;
    }
    return 0.f;
}

void AnimatedProperty::Set(float value) {
    if (!alive()) return;
    GameObject* go = object_.get();
    Transform* t = go->transform();
    int ch = name_.channel;
    switch (name_.kind) {
    case K::LocalPosition: return SetChannel(*t, &Transform::localPosition, &Transform::set_localPosition, ch, value);
    case K::LocalEulerAngles: return;  // needs all three angles
    case K::LocalScale: return SetChannel(*t, &Transform::localScale, &Transform::set_localScale, ch, value);
    case K::Active: {
        // Values in between count as on from the middle up: 0.49 is off and 0.5 is on.
        bool on = value >= 0.5f;
        // SetActive is called only on a change, so a clip that holds the state does not repeat the
        // call every frame.
        if (go->activeSelf() != on) go->SetActive(on);
        return;
    }
    case K::AnchoredPosition:
        if (auto* rt = dynamic_cast<RectTransform*>(t))
            SetChannel(*rt, &RectTransform::anchoredPosition, &RectTransform::set_anchoredPosition, ch, value);
        return;
    case K::SizeDelta:
        if (auto* rt = dynamic_cast<RectTransform*>(t))
            SetChannel(*rt, &RectTransform::sizeDelta, &RectTransform::set_sizeDelta, ch, value);
        return;
    case K::MaterialColor: {
        auto* r = static_cast<Renderer*>(component_.get());
        if (static_cast<size_t>(materialIndex_) >= r->materials().size()) return;
        // Writes straight into the renderer's material entry, without the change test that
        // SetChannel makes.
        Channel(r->materials()[static_cast<size_t>(materialIndex_)].color, ch) = value;
        return;
    }
    case K::Color: {
        Component* comp = component_.get();
        if (auto* tw = dynamic_cast<IColorTweenable*>(comp)) {
            Color c = tw->GetTweenColor();
            // Only the one channel changes, so separate curves for red and alpha on the same
            // component do not overwrite each other.
            Channel(c, ch) = value;
            tw->SetTweenColor(c);
        } else if (auto* tm = dynamic_cast<TextMesh*>(comp)) {
            Color c = tm->color();
            Channel(c, ch) = value;
            tm->set_color(c);
        }
        return;
    }
    case K::GroupAlpha:
        dynamic_cast<IAlphaTweenable*>(component_.get())->SetTweenAlpha(value);
        return;
    // The value goes directly into the component's memory, so no setter runs and the component is
    // not told of the change.
    case K::Field: *field_ = value; return;
    }
}

// Two properties match only when kind, channel, material slot, object, component and field all
// agree. Position x and position y of one object are therefore different targets.
bool AnimatedProperty::SameTarget(const AnimatedProperty& o) const {
    return name_.kind == o.name_.kind && name_.channel == o.name_.channel &&
           materialIndex_ == o.materialIndex_ && object_.id() == o.object_.id() &&
           component_.id() == o.component_.id() && field_ == o.field_;
}

}  // namespace engine
