#pragma once
// The base of every screen. A screen is placed under the canvas in the scene, authored inactive,
// and only ever shown and hidden: Open and Close fix the order in which its hooks run and its
// object is switched, and each refuses to run twice in a row.
#include <any>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace UI {

class BaseUI : public engine::Script {
    ENGINE_COMPONENT(BaseUI)
public:
    bool IsOpen() const { return _isOpen; }
    bool IsInitialized() const { return _isInitialized; }

    // Raised at the end of every Open and Close that went through.
    engine::Event<> Opened;
    engine::Event<> Closed;

    // Runs OnInitialize the first time only.
    void Initialize();
    void Open(const std::any& parameters = {});
    void Close();

protected:
    virtual void OnInitialize() {}
    virtual void OnBeforeOpen(const std::any& parameters) = 0;
    virtual void OnAfterOpen(const std::any& parameters) = 0;
    virtual void OnBeforeClose() = 0;
    virtual void OnAfterClose() = 0;

private:
    bool _isOpen = false;
    bool _isInitialized = false;
};

}  // namespace UI
