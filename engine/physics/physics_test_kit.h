/*
 * Turns each physics callback into a line of text such as "TriggerEnter Zone", so a test can
 * compare whole sequences or count one event. All callbacks go through Add, and the order of the
 * list is the order in which they arrived.
 */
#pragma once
// Shared by the physics tests: a script that writes down every physics callback it receives.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

namespace engine::testing {

class PhysicsRecorder : public Script {
public:
    std::vector<std::string> events;  // "TriggerEnter Zone", "CollisionExit Ground", ...
    std::vector<Collision> collisionEnters;

    void OnTriggerEnter(Collider* c) override { Add("TriggerEnter", c); }
    void OnTriggerStay(Collider* c) override { Add("TriggerStay", c); }
    void OnTriggerExit(Collider* c) override { Add("TriggerExit", c); }
    void OnCollisionEnter(const Collision& c) override {
        // The name is that of the collider's own object, even where the collision's gameObject()
        // would give its body's.
        Add("CollisionEnter", c.collider.get());
        // Kept whole so that tests can look at contacts and velocities after the callback
        // returned.
        collisionEnters.push_back(c);
    }
    void OnCollisionStay(const Collision& c) override { Add("CollisionStay", c.collider.get()); }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c.collider.get()); }

    int Count(const std::string& event) const {
        int n = 0;
        for (auto& e : events)
            if (e == event) ++n;
        return n;
    }
    // Events other than the stays, in order.
    std::vector<std::string> Changes() const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e.find("Stay") == std::string::npos) out.push_back(e);
        return out;
    }

private:
    void Add(const char* what, Collider* c) {
        // A collider that is already gone is written as "?" instead of being dereferenced.
        events.push_back(std::string(what) + " " + (c ? c->gameObject()->name() : "?"));
    }
};

}  // namespace engine::testing
