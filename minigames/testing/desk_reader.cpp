/*
 * Turns what is visible below a named part into one line of text, so that comparing two looks
 * becomes comparing two strings. DifferenceFromCard finds each trait part with FindBelow on both
 * sides, LookOf flattens it through the recursive Describe, and the first unequal pair ends the
 * check. ManNearest stands apart from this and picks whom to compare by distance. Nothing is
 * cached, so each call sees the objects as they are at that moment.
 */
#include "minigames/testing/desk_reader.h"

#include <fmt/format.h>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"

namespace GameMechBehaviours::MiniGames::desk_reader {

namespace {

std::string Rounded(const engine::Vector3& v) {
    // Adding 0.f turns negative zero into plain zero: -0.001 rounds to -0, which would print as
    // "-0.00" and differ from a card's "0.00".
    auto r = [](float x) { return std::round(x * 100.f) / 100.f + 0.f; };
    return fmt::format("({:.2f},{:.2f},{:.2f})", r(v.x), r(v.y), r(v.z));
}

std::string ColorOf(const engine::Color& c) {
    return fmt::format("#{:02x}{:02x}{:02x}{:02x}", int(std::lround(c.r * 255)),
                       int(std::lround(c.g * 255)), int(std::lround(c.b * 255)),
                       int(std::lround(c.a * 255)));
}

// Each drawn piece below `t`, its place given relative to the part the walk started from.
void Describe(const engine::Transform* t, const std::string& path, std::string& out) {
    const engine::GameObject* go = t->gameObject();
    // An inactive object drops its whole subtree and adds not even a semicolon, so hidden extras
    // cannot cause a mismatch.
    if (!go->activeInHierarchy()) return;
    // The starting part has an empty path and its own placement is left out, since man and card
    // hold that part in different places.
    if (!path.empty())
        out += path + " at " + Rounded(t->localPosition()) + " turned " +
               Rounded(t->localEulerAngles()) + " sized " + Rounded(t->localScale()) + ":";
    if (auto* mr = go->GetComponent<engine::MeshRenderer>();
        mr && mr->enabled() && !mr->materials().empty())
        out += fmt::format(" mesh {} {}", static_cast<int>(mr->mesh),
                           ColorOf(mr->materials()[0].color));
    if (auto* tm = go->GetComponent<engine::TextMesh>(); tm && tm->enabled() && !tm->text().empty())
        out += " text '" + tm->DisplayText() + "' " + ColorOf(tm->color());
    out += ";";
    for (int i = 0; i < t->childCount(); ++i) {
        const engine::Transform* c = t->GetChild(i);
        Describe(c, path + "/" + c->gameObject()->name(), out);
    }
}

}  // namespace

std::string LookOf(const engine::GameObject* part) {
    if (!part || !part->activeInHierarchy()) return "hidden";
    std::string out;
    Describe(part->transform(), "", out);
    return out;
}

engine::GameObject* FindBelow(const engine::Transform* root, const std::string& name) {
    if (!root) return nullptr;
    for (int i = 0; i < root->childCount(); ++i) {
        engine::Transform* c = root->GetChild(i);
        if (c->gameObject()->name() == name) return c->gameObject();
        if (auto* found = FindBelow(c, name)) return found;
    }
    return nullptr;
}

std::string DifferenceFromCard(const engine::GameObject* person, const engine::GameObject* card) {
    for (const char* part : kTraitParts) {
        const std::string seen = LookOf(FindBelow(person->transform(), part));
        const std::string wanted = LookOf(FindBelow(card->transform(), part));
        // A part missing on both sides reads "hidden" twice and so counts as equal.
        if (seen != wanted) return std::string(part) + ": " + seen + " vs the card's " + wanted;
    }
    return "";
}

engine::GameObject* ManNearest(const engine::Transform* level, const engine::Transform* spot) {
    if (!level || !spot) return nullptr;
    engine::GameObject* best = nullptr;
    float bestDistance = 0;
    for (int i = 0; i < level->childCount(); ++i) {
        engine::GameObject* go = level->GetChild(i)->gameObject();
        if (!go->activeInHierarchy() || go->name().rfind("Man", 0) != 0) continue;
        const float d = glm::length(go->transform()->position() - spot->position());
        // The strict comparison keeps the earlier child when two are equally far.
        if (!best || d < bestDistance) {
            best = go;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace GameMechBehaviours::MiniGames::desk_reader
