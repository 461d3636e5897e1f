#pragma once
#include "engine/routine/Routine.h"
#include "engine/routine/WaitHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "screens/Layout.h"
#include "screens/Screen.h"

class Voxel;

// The super-power cost badge over the voxel: it appears once the voxel has stood still for four
// seconds and goes at the next move; above it, the shards missing for a refused power. While a banner
// stands where the badge is, the badge waits under it unseen.
class PowerBadge : public Component {
public:
    static constexpr float FadeDuration = 0.25f;
    // The badge appears once the voxel has stood still this long.
    static constexpr float StillTime = 4.0f;
    static constexpr float CostCountDuration = 0.5f;
    static constexpr float MessageDuration = 2.0f;
    // The badge floats this far above the voxel, in board units.
    static constexpr float Height = 2.0f;
    static constexpr const char* TweenId = "powerui";
    // How fast the badge gives way to a banner and comes back, in alpha per second.
    static constexpr float GiveWaySpeed = 6.0f;

    static Layout Describe(const Screen::Frame& frame);
    void Wire(Screen& screen, Voxel& voxel);

    void StartFollowingPowerUIToVoxel();
    void StartPowerUIShowing();
    Routine StartPowerUIShowingRoutine();
    WaitHandle StopPowerUIShowing();
    void ForceShowPowerUI();
    WaitHandle ShowPowerMessage(int cost);
    bool IsPowerUIShowed() const { return _isPowerUIShowed; }
    void Voxel_Moving();
    void OnVoxelSuperPowerUsing();
    // True while a banner covers the badge and it waits unseen.
    bool IsGivingWay() const { return _givingWay; }

protected:
    void LateUpdate() override;

private:
    WaitHandle ShowPowerUI();
    WaitHandle HidePowerUI();
    int CurrentPowerCost() const;
    void PlaceBadge();
    void GiveWayToBanners();

    Ref<Voxel> _voxel;
    Ref<UiGroup> _powerCostCanvasGroup;
    Ref<GameObject> _powerIcon;
    Ref<Text> _powerCostText;
    Ref<UiGroup> _powerGroup;
    Ref<Text> _powerText;
    Ref<UiGroup> _clearGroup;
    Tween _powerTween;
    WaitHandle _powerUIShowingRoutine;
    // Completed by the voxel's next move or power: the shown badge waits for it without polling.
    WaitHandle _moved;
    float _lastMoveTime = 0.0f;
    bool _isPowerUIShowed = false;
    bool _following = false;
    bool _givingWay = false;
    float _powerUIOffset = 0.0f;
    int _shownPowerCost = 0;
};
