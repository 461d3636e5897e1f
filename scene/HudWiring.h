#pragma once
#include "engine/core/Event.h"
#include "feedback/Banner.h"

class GameCanvas;
class MessageCanvas;
class Platform;
class PowerHud;
class Scores;

// The events by which the board, the counters and the super powers reach the screens above them: the
// banners they ask for go to the message canvas, the powers' badge and shortfall calls to the HUD.
class HudWiring {
public:
    HudWiring() = delete;

    static void Wire(Platform& platform, Scores& scores, PowerHud& powers, MessageCanvas& messages, GameCanvas& hud);
    // Every banner raised by `requests` is shown by the message canvas while it lives.
    static void ShowBanners(Event<const Banner&>& requests, MessageCanvas& messages);
    static void ShowPowerCalls(PowerHud& powers, GameCanvas& hud);
};
