#pragma once
// The game scene's ad offers on the HUD, at its left edge between the odometer and the walking
// controls: the drop-ad button and, under it, the countdown window before a timed interstitial,
// both hidden until the pacing shows them; and the pacing itself (AdMapController).
namespace engine {
class GameObject;
}
class AdMapController;

namespace content {

// hudSafeArea: the HUD canvas's safe area, which the two are laid out in.
AdMapController* buildAdOffers(engine::GameObject* hudSafeArea);

} // namespace content
