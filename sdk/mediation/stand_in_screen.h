#pragma once
// What the mediation stand-in's full-screen screens share: each opens once and is answered once,
// by a press of one of its buttons. The answer takes the screen down before its callback runs,
// so whatever the callback opens finds it gone; a screen taken down by someone else (a world
// that ends) calls nobody.
#include <functional>

#include "engine/core/component.h"
#include "engine/ui/button.h"

namespace sdk {

class StandInScreen : public engine::Script {
public:
    bool isOpen() const { return open_; }

    void OnDestroy() override;

protected:
    // False, keeping the callback it has, when the screen is open already.
    bool BeginOpen(std::function<void(bool)> onAnswer);
    // Closes the screen and then runs its callback with `answer`; nothing when it is not open.
    void Answer(bool answer);

    // `button`'s press calls `method`, once however often the screen opens.
    template <typename T>
    static void Listen(const engine::Ref<engine::Button>& button, T* screen, void (T::*method)()) {
        if (!button) return;
        button->onClick.RemoveListener(screen, method);
        button->onClick.AddListener(screen, method);
    }

private:
    bool open_ = false;
    std::function<void(bool)> onAnswer_;
};

}  // namespace sdk
