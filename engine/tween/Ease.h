#pragma once

// The easing curves of the tweening library. A curve maps the fraction of a tween's time that has
// passed (0..1) to the fraction of the change to apply. OutQuad is the library's default for tweens.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased fraction for t in [0, 1]. Exactly 0 at t <= 0 and exactly 1 at t >= 1 for every curve, so a
// tween always ends on its end value; Back and Elastic overshoot in between.
float Evaluate(Ease ease, float t);
