/*
 * Connects event sources to the screens by adding listeners that run whenever a source raises its
 * event. Each listener keeps its own Ref to its screen, so the sources may outlive the screens.
 * Nothing here removes a listener, so Wire belongs to one pass over a given set of objects.
 */
#include "scene/HudWiring.h"

#include "board/Platform.h"
#include "engine/scene/Object.h"
#include "powers/PowerHud.h"
#include "progression/Scores.h"
#include "screens/GameCanvas.h"
#include "screens/MessageCanvas.h"

void HudWiring::Wire(Platform& platform, Scores& scores, PowerHud& powers, MessageCanvas& messages, GameCanvas& hud)
{
    ShowBanners(platform.BannerRequested, messages);
    ShowBanners(scores.BannerRequested, messages);
    ShowBanners(powers.BannerRequested, messages);
    ShowPowerCalls(powers, hud);
}

void HudWiring::ShowBanners(Event<const Banner&>& requests, MessageCanvas& messages)
{
    // The listeners hold references that turn null with their screens, never dangling pointers.
    const Ref<MessageCanvas> banners(messages);
    // Captured by value: the local Ref ends with this function, while the listener stays in the
    // event.
    requests.Add([banners](const Banner& banner) {
        if (banners)
            banners->Show(banner.type, banner.scheme, banner.delay, banner.text);
    });
}

void HudWiring::ShowPowerCalls(PowerHud& powers, GameCanvas& hud)
{
    const Ref<GameCanvas> canvas(hud);
    powers.VoxelSuperPowerUsing.Add(BindRef(canvas, &GameCanvas::OnVoxelSuperPowerUsing));
    powers.PowerMessageShown.Add(BindRef(canvas, &GameCanvas::ShowPowerMessage));
    powers.PowerUIForced.Add(BindRef(canvas, &GameCanvas::ForceShowPowerUI));
    powers.NextBlockShown.Add(BindRef(canvas, &GameCanvas::ShowNextBlock));
}
