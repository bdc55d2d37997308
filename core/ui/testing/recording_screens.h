#pragma once
// Screens of each family that write every hook they run into a shared journal, for the
// framework tests.
#include <any>
#include <string>
#include <vector>

#include "core/ui/overlay_ui.h"
#include "core/ui/panel_ui.h"
#include "core/ui/popup_ui.h"
#include "core/ui/transition_ui.h"
#include "engine/core/game_object.h"

namespace UI::Testing {

struct Journal {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
    int Count(const std::string& s) const {
        int n = 0;
        for (auto& l : lines) n += l == s;
        return n;
    }
};

inline std::string ParamText(const std::any& p) {
    if (!p.has_value()) return "-";
    if (auto* i = std::any_cast<int>(&p)) return std::to_string(*i);
    if (auto* s = std::any_cast<std::string>(&p)) return *s;
    return "?";
}

// Mixes the journal into any family; `Tag` names the screen in the journal.
template <typename Family, typename Kind>
class Recording : public Family {
public:
    Journal* journal = nullptr;
    std::string tag;
    // Optional re-entrant actions run inside the hooks.
    std::function<void()> duringBeforeOpen;
    std::function<void()> duringBeforeClose;

    void Setup(Journal* j, std::string t, Kind kind) {
        journal = j;
        tag = std::move(t);
        this->_type = kind;
        this->Opened.Add([this] { Log("Opened"); });
        this->Closed.Add([this] { Log("Closed"); });
    }

protected:
    void Log(const std::string& what) {
        if (journal) journal->Add(tag + "." + what);
    }
    void OnInitialize() override { Log("OnInitialize"); }
    void OnBeforeOpen(const std::any& p) override {
        Log("OnBeforeOpen(" + ParamText(p) + ")" + (this->gameObject()->activeSelf() ? "+" : ""));
        if (duringBeforeOpen) duringBeforeOpen();
    }
    void OnAfterOpen(const std::any& p) override {
        Log("OnAfterOpen(" + ParamText(p) + ")" + (this->gameObject()->activeSelf() ? "+" : ""));
    }
    void OnBeforeClose() override {
        Log(std::string("OnBeforeClose") + (this->gameObject()->activeSelf() ? "+" : ""));
        if (duringBeforeClose) duringBeforeClose();
    }
    void OnAfterClose() override {
        Log(std::string("OnAfterClose") + (this->gameObject()->activeSelf() ? "+" : ""));
    }
};

using RecordingPanel = Recording<UI::Panels::PanelUI, PanelTypes>;
using RecordingPopup = Recording<UI::Popups::PopupUI, PopupTypes>;
using RecordingOverlay = Recording<UI::Overlays::OverlayUI, OverlayTypes>;
using RecordingTransition = Recording<UI::Transition::TransitionUI, TransitionParticleTypes>;

// Another overlay class, to ask the manager for the wrong type.
class OtherOverlay : public RecordingOverlay {};

}  // namespace UI::Testing
