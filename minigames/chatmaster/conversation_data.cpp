/*
 * Turns the authored conversation from JSON into a tree of shared, read-only nodes, and writes the
 * tree back. ReadNode and ReadResponse call each other to descend, and collect problems in one
 * list instead of stopping at the first, so a load can report several at once. Reflect hands that
 * list to FieldError. Saving recurses in the same way through WriteNode and WriteResponse.
 */
#include "minigames/chatmaster/conversation_data.h"

namespace MiniGames::ChatMaster {

ENGINE_REGISTER_COMPONENT(ConversationData);

namespace {

using engine::Json;

// Reads one node, reporting problems as "path: message".
TextContext ReadNode(const Json& j, const std::string& path, std::vector<std::string>& problems);

// A missing or null key gives null without a complaint, since a node need not offer both answers.
// A value of the wrong kind also gives null, but is reported.
template <typename R>
std::shared_ptr<const R> ReadResponse(const Json& j, const char* key, const std::string& path,
                                      std::vector<std::string>& problems) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return nullptr;
    const std::string here = path + "." + key;
    if (!it->is_object()) {
        problems.push_back(here + ": expected an object");
        return nullptr;
    }
    auto r = std::make_shared<R>();
    if (auto s = it->find("Response"); s != it->end()) {
        if (s->is_string())
            r->Response = s->get<std::string>();
        else
            problems.push_back(here + ".Response: expected a text");
    }
    // The path grows on the way down: a bad message under the first true answer is reported as
    // "Data.Truth.NextContext.Message: expected a text".
    if (auto n = it->find("NextContext"); n != it->end() && !n->is_null())
        r->NextContext =
            std::make_shared<const TextContext>(ReadNode(*n, here + ".NextContext", problems));
    for (auto k = it->begin(); k != it->end(); ++k)
        if (k.key() != "Response" && k.key() != "NextContext")
            problems.push_back(here + ": unknown field " + k.key());
    return r;
}

TextContext ReadNode(const Json& j, const std::string& path, std::vector<std::string>& problems) {
    TextContext node;
    if (!j.is_object()) {
        problems.push_back(path + ": expected an object");
        return node;
    }
    if (auto m = j.find("Message"); m != j.end()) {
        if (m->is_string())
            node.Message = m->get<std::string>();
        else
            problems.push_back(path + ".Message: expected a text");
    }
    if (auto l = j.find("LastMessage"); l != j.end()) {
        if (l->is_boolean())
            node.LastMessage = l->get<bool>();
        else
            problems.push_back(path + ".LastMessage: expected a bool");
    }
    node.Truth = ReadResponse<Truth>(j, "Truth", path, problems);
    node.Lie = ReadResponse<Lie>(j, "Lie", path, problems);
    // Reporting unknown names brings a misspelt key to light; otherwise its field would just keep
    // the default. The node is kept either way.
    for (auto k = j.begin(); k != j.end(); ++k)
        if (k.key() != "Message" && k.key() != "LastMessage" && k.key() != "Truth" &&
            k.key() != "Lie")
            problems.push_back(path + ": unknown field " + k.key());
    return node;
}

Json WriteNode(const TextContext& node);

Json WriteResponse(const Responses& r) {
    Json j = {{"Response", r.Response}};
    // A null pointer writes no key, and a missing key reads back as null, so the end of a branch
    // survives saving and loading.
    if (r.NextContext) j["NextContext"] = WriteNode(*r.NextContext);
    return j;
}

Json WriteNode(const TextContext& node) {
    Json j = {{"Message", node.Message}, {"LastMessage", node.LastMessage}};
    if (node.Truth) j["Truth"] = WriteResponse(*node.Truth);
    if (node.Lie) j["Lie"] = WriteResponse(*node.Lie);
    return j;
}

}  // namespace

void ConversationData::Reflect(engine::Fields& f) {
    // A tree of optional nodes: the reflection has no pointers, so it is read by hand.
    if (f.reading()) {
        const Json* group = f.Raw("Group");
        // Without a "Group" the tree already held stays as it is, and no error is raised.
        if (!group) return;
        if (!group->is_object()) {
            f.FieldError("Group", "expected an object");
            return;
        }
        std::vector<std::string> problems;
        if (auto d = group->find("Data"); d != group->end())
            Group.Data = ReadNode(*d, "Data", problems);
        for (auto& p : problems) f.FieldError("Group", p);
    } else {
        f.SetRaw("Group", Json{{"Data", WriteNode(Group.Data)}});
    }
}

}  // namespace MiniGames::ChatMaster
