/*
 * Keeps a stone's hit count and shows its damage through three values: body saturation, crack
 * share and counter opacity. Destruct and Mend animate the three side by side and return the
 * handle of the saturation tween alone. Crack and counter materials are written as their values
 * change, while saturation is only stored and reaches the materials in Update. The crack share and
 * the counter multiplier are remembered apart from the stone's alpha, so a fade of the whole stone
 * keeps the damaged look.
 */
#include "pieces/StoneBlock.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "util/IdleMotions.h"

namespace {
constexpr float FirstHitDuration = 1.0f;
constexpr float DamagedCounterAlpha = 0.125f;
constexpr float CounterSmall = 0.45f;
constexpr float CounterLarge = 0.55f;
// Written every frame: resolved once.
const Material::Property SaturationProperty("_Saturation");
}

void StoneBlock::Awake()
{
    // The base step comes first because the loop below reads _materials.
    ColoredDestroyableBlock::Awake();
    _saturationMaterials.clear();
    // Having the saturation property is what marks a material as body: these materials turn grey
    // and follow the stone's alpha.
    for (Material* material : _materials)
        if (material->HasProperty(SaturationProperty))
            _saturationMaterials.push_back(material);
    if (_counter)
        if (auto* renderer = _counter->GetComponent<MeshRenderer>())
            _counterMaterial = &renderer->material();
    if (_crack)
        if (auto* renderer = _crack->GetComponent<MeshRenderer>())
            _crackMaterial = &renderer->material();
    // Applies the starting share, so the crack object of a whole stone is switched off from the
    // beginning.
    SetCrackShown(_crackShown);
}

void StoneBlock::SetCrackShown(float shown)
{
    _crackShown = std::clamp(shown, 0.0f, 1.0f);
    if (_crackMaterial) {
        glm::vec4 color = _crackMaterial->Color();
        // The crack's own share is scaled by the stone's alpha: a share of 0.5 on a stone at alpha
        // 0.5 gives 0.25.
        color.w = _crackShown * _alpha;
        _crackMaterial->SetColor(color);
    }
    // Not drawn at all while whole.
    if (_crack)
        _crack->SetActive(_crackShown > 0.0f);
}

WaitHandle StoneBlock::AnimateCrack(float shown, float duration)
{
    // Without a from value the crack continues from the share it shows now.
    return Tweens::To(
        *this, [this] { return _crackShown; }, [this](float s) { SetCrackShown(s); }, shown, duration);
}

void StoneBlock::Start()
{
    ColoredDestroyableBlock::Start();
    // The counter pulses between 0.45 and 0.55 without end. The tween is kept in _onDestroyTween
    // so that Pop and OnDestroy can stop it.
    if (_counter)
        _onDestroyTween = IdleMotions::Current().Hold(Tweens::Scale(_counter->transform(), CounterLarge, 1.0f)
                                                          .From(glm::vec3(CounterSmall))
                                                          .SetEase(Ease::OutBounce)
                                                          .SetLoops(-1, LoopType::Yoyo));
}

void StoneBlock::Update()
{
    ColoredDestroyableBlock::Update();
    for (Material* material : _saturationMaterials)
        material->SetFloat(SaturationProperty, _saturation);
}

float StoneBlock::CounterAlpha() const { return _counterMaterial ? _counterMaterial->Color().w : 0.0f; }

void StoneBlock::SetCounterAlpha(float alpha)
{
    if (!_counterMaterial)
        return;
    glm::vec4 color = _counterMaterial->Color();
    color.w = alpha;
    _counterMaterial->SetColor(color);
}

void StoneBlock::SetAlpha(float alpha)
{
    _alpha = std::clamp(alpha, 0.0f, 1.0f);
    // Only the body fades with the stone; the counter mark keeps its own dimmed share.
    for (Material* material : _saturationMaterials) {
        glm::vec4 color = material->Color();
        color.w = _alpha;
        material->SetColor(color);
    }
    // On a damaged stone at alpha 0.5 the counter gets 0.125 * 0.5 = 0.0625.
    SetCounterAlpha(_counterMaterialAlphaMultiplier * alpha);
    // The share is unchanged; the call only recomputes the crack's opacity from the new _alpha.
    SetCrackShown(_crackShown);
}

void StoneBlock::OnAnimateFade(float) {}

WaitHandle StoneBlock::TakeDamage()
{
    // Holds the count before this hit: 0 cracks the stone, 1 or more pops it.
    // DestructImmediate(true) also raises the count, so the next hit after it pops.
    const int hits = _count++;
    if (hits == 0) {
        _health = State::Damaged;
        return Destruct(FirstHitDuration);
    }
    _health = State::Broken;
    return Pop(true);
}

WaitHandle StoneBlock::Destruct() { return Destruct(_animationDuration); }

WaitHandle StoneBlock::Destruct(float duration)
{
    // Set ahead of the tween, so a SetAlpha call made meanwhile already uses the dimmed share.
    _counterMaterialAlphaMultiplier = DamagedCounterAlpha;
    Tweens::To(
        *this, [this] { return CounterAlpha(); }, [this](float a) { SetCounterAlpha(a); }, DamagedCounterAlpha,
        duration);
    AnimateCrack(1.0f, duration);
    return AnimateState(1.0f, duration);
}

WaitHandle StoneBlock::Mend() { return Mend(_animationDuration); }

WaitHandle StoneBlock::Mend(float duration)
{
    // Only the look is restored here; _count and _health keep their values.
    _counterMaterialAlphaMultiplier = 1.0f;
    Tweens::To(
        *this, [this] { return CounterAlpha(); }, [this](float a) { SetCounterAlpha(a); }, 1.0f, duration);
    AnimateCrack(0.0f, duration);
    return AnimateState(0.0f, duration);
}

WaitHandle StoneBlock::AnimateState(float saturation, float duration)
{
    // The callers pass 0 or 1, so the start is the opposite end: a target of 1 runs from 0,
    // whatever the saturation is now.
    return Tweens::To(
               *this, [this] { return _saturation; }, [this](float s) { _saturation = s; }, saturation, duration)
        .SetEase(_animationEase)
        .From(1.0f - saturation);
}

void StoneBlock::DestructImmediate(bool takeDamage)
{
    _saturation = 1.0f;
    _counterMaterialAlphaMultiplier = DamagedCounterAlpha;
    SetCounterAlpha(DamagedCounterAlpha);
    SetCrackShown(1.0f);
    if (takeDamage) {
        _health = State::Damaged;
        ++_count;
    }
}

WaitHandle StoneBlock::Pop(bool destroy)
{
    const float half = _animationDuration * 0.5f;
    if (destroy) {
        // The endless pulse has to stop before the shrink, or two tweens would drive the same
        // scale.
        _onDestroyTween.Kill();
        if (_counter)
            Tweens::Scale(_counter->transform(), 0.0f, half);
    }
    Tweens::To(
        *this, [this] { return CounterAlpha(); }, [this](float a) { SetCounterAlpha(a); }, 0.0f, half)
        .From(1.0f);
    return ColoredDestroyableBlock::Pop(destroy);
}
