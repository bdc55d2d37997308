#pragma once
// The development twin of the cross-promotion manager, and the only one: it asks no server and
// never has a promotion, so nothing it offers is ever loaded or shown and its notifications are
// never raised.
#include "services/devtwins/i_cross_promotion_manager.h"

namespace Development {

class CrossPromotionManager : public ICrossPromotionManager {
public:
    engine::Event<engine::Texture2D*>& OnCrossPromotionLoaded() override { return loaded_; }
    engine::Event<>& OnCrossPromotionFailed() override { return failed_; }
    void Initialize(RoutineHost* container, CrossPromotionConfig* config) override;
    void RequestAd(int session) override;
    bool IsAdLoaded() override { return false; }
    bool IsAdShowed() override { return false; }
    engine::Texture2D* GetAdTexture() override { return nullptr; }
    void ShowStorePage(int session) override;

private:
    engine::Event<engine::Texture2D*> loaded_;
    engine::Event<> failed_;
};

}  // namespace Development
