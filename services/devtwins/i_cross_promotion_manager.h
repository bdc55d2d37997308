#pragma once
// A cross-promotion manager, in slot order: the two notifications (each event offers its add
// and remove), then the operations. Only the development twin exists.
#include "engine/core/event.h"
#include "engine/render/texture.h"

class RoutineHost;
class CrossPromotionConfig;

class ICrossPromotionManager {
public:
    virtual ~ICrossPromotionManager() = default;

    // Carries the promotion's image.
    virtual engine::Event<engine::Texture2D*>& OnCrossPromotionLoaded() = 0;
    virtual engine::Event<>& OnCrossPromotionFailed() = 0;
    // The routine host to run requests on and the settings to send them with.
    virtual void Initialize(RoutineHost* container, CrossPromotionConfig* config) = 0;
    virtual void RequestAd(int session) = 0;
    virtual bool IsAdLoaded() = 0;
    virtual bool IsAdShowed() = 0;
    // Null when no promotion is loaded.
    virtual engine::Texture2D* GetAdTexture() = 0;
    virtual void ShowStorePage(int session) = 0;
};
