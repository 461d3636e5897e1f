#include "screens/GameCanvas.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "board/Platform.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTweens.h"
#include "game/Waits.h"
#include "localisation/LocalizationManager.h"
#include "pieces/Bonus.h"
#include "pieces/Voxel.h"
#include "progression/Experience.h"
#include "progression/Scores.h"
#include "screens/Bonus.h"
#include "screens/Help.h"

namespace {
constexpr float AdHintPosition = 20.0f;
constexpr float AdHintDuration = 1.0f;
constexpr float PowerIconRock = 8.0f;
constexpr float PowerIconRockDuration = 0.5f;
constexpr float PowerUIBob = 6.0f;
constexpr float PowerUIBobDuration = 1.0f;
constexpr float PowerMessageScale = 1.1f;
constexpr float PowerMessagePulse = 0.125f;
constexpr float PowerMessageFade = 0.5f;
constexpr float PowerMessageFadeOutAt = 1.5f;

RectTransform& RectOf(const Ref<GameObject>& object) { return object->TransformAs<RectTransform>(); }

Ref<GameObject> ObjectOf(RectTransform* rect) { return rect ? &rect->gameObject() : nullptr; }
}

::Experience* GameCanvas::Experience() const { return _experience.Get(); }

void GameCanvas::SetExperience(::Experience* experience) { _experience = experience; }

void GameCanvas::SetSceneData(const SceneData& data)
{
    _voxel = data.voxel;
    _canvasGroup = data.canvasGroup;
    _headerGroup = data.headerGroup;
    _startGameButton = data.startGameButton;
    _startGameCanvasGroup = data.startGameCanvasGroup;
    _skinGameCanvasGroup = data.skinGameCanvasGroup;
    _stopGameCanvasGroup = data.stopGameCanvasGroup;
    _nextGroup = data.nextGroup;
    _nextIconContainer = ObjectOf(data.nextIconContainer);
    _nextIconTemplate = data.nextIconTemplate;
    _powerCostCanvasGroup = data.powerCostCanvasGroup;
    _powerIcon = ObjectOf(data.powerIcon);
    _powerCostText = data.powerCostText;
    _help = data.help;
    _helpGroup = data.helpGroup;
    _blockButton = data.blockButton;
    _scores = data.scores;
    _scoresGroup = data.scoresGroup;
    _scoresLayoutElement = data.scoresLayoutElement;
    _destroyedBlocksGroup = data.destroyedBlocksGroup;
    _bonusContainer = ObjectOf(data.bonusContainer);
    _bonusTemplate = data.bonusTemplate;
    _bonusTarget = ObjectOf(data.bonusTarget);
    _blockTemplates = data.blockTemplates;
    _sprites = data.sprites;
    _stopGameRoot = data.stopGameRoot;
    _stopHeader = ObjectOf(data.stopHeader);
    _stopFooter = ObjectOf(data.stopFooter);
    _stopBackButton = ObjectOf(data.stopBackButton);
    _stopScoreText = data.stopScoreText;
    _stopDialogAreaGroup = data.stopDialogAreaGroup;
    _adRoot = data.adRoot;
    _adHeader = ObjectOf(data.adHeader);
    _adFooter = ObjectOf(data.adFooter);
    _adBackButton = ObjectOf(data.adBackButton);
    _adHeaderText = data.adHeaderText;
    _adScoreText = data.adScoreText;
    _adScoreDescriptionText = data.adScoreDescriptionText;
    _adCrystalsBonuses = data.adCrystalsBonuses;
    _adBlocksBonuses = data.adBlocksBonuses;
    _adDialogAreaGroup = data.adDialogAreaGroup;
    _adHint = ObjectOf(data.adHint);
    _headerHidePosition = data.headerHidePosition;
    _headerShowPosition = data.headerShowPosition;
    _stopFooterHidePosition = data.stopFooterHidePosition;
    _stopBackHidePosition = data.stopBackHidePosition;
    _stopBackShowPosition = data.stopBackShowPosition;
    _powerGroup = data.powerGroup;
    _powerText = data.powerText;
    _stopDialogFadeDurartion = data.stopDialogFadeDurartion;
    _animationDuration = data.animationDuration;
}

void GameCanvas::Start()
{
    if (_adHint)
        Tweens::AnchorPosY(RectOf(_adHint), AdHintPosition, AdHintDuration)
            .SetEase(Ease::InOutQuad)
            .SetLoops(-1, LoopType::Yoyo);
}

WaitHandle GameCanvas::PrepareTo(float start, float end, bool toMenu)
{
    const Ref<UiGroup> startGroup(_startGameCanvasGroup);
    const Ref<UiGroup> skinGroup(_skinGameCanvasGroup);
    const Ref<UiGroup> stopGroup(_stopGameCanvasGroup);
    Sequence sequence = Tweens::Sequence();
    sequence.Insert(0.0f, Tweens::Fade(*startGroup, end, PrepareDuration).From(start))
        .Insert(0.0f, Tweens::Fade(*skinGroup, end, PrepareDuration).From(start))
        .Insert(0.0f, Tweens::Fade(*stopGroup, start, PrepareDuration).From(end))
        .OnComplete([startGroup, skinGroup, stopGroup, toMenu] {
            startGroup->SetBlocksRaycasts(toMenu);
            skinGroup->SetBlocksRaycasts(toMenu);
            stopGroup->SetBlocksRaycasts(!toMenu);
        });
    return sequence;
}

WaitHandle GameCanvas::PrepareToPlay()
{
    _isPreparedToMenu = false;
    std::vector<WaitHandle> parts{PrepareTo(1.0f, 0.0f, false), ShowScore()};
    if (::Experience* experience = _experience.Get())
        parts.push_back(experience->Hide());
    if (Help* help = _help.Get())
        parts.push_back(help->ChangeIconToSwipe());
    return WaitAll(*this, parts);
}

WaitHandle GameCanvas::PrepareToMenu()
{
    _isPreparedToMenu = true;
    std::vector<WaitHandle> parts{PrepareTo(0.0f, 1.0f, true), HideScore()};
    if (Help* help = _help.Get())
        parts.push_back(help->ChangeIconToTap());
    const WaitHandle prepared = WaitAll(*this, parts);
    const Ref<::Experience> experience = _experience;
    OnComplete(prepared, [experience] {
        if (experience)
            experience->Show();
    }, Ref<Component>(*this));
    return prepared;
}

WaitHandle GameCanvas::ShowScore()
{
    // A show that starts while a hide still plays carries on from where the hide stands.
    _scoreSequence.Kill();
    _scoreSequence = Tweens::Sequence();
    _scoreSequence.Append(Tweens::FlexibleWidth(*_scoresLayoutElement, 1.0f, _animationDuration))
        .Append(Tweens::Fade(*_scoresGroup, 1.0f, _animationDuration))
        .Append(Tweens::Fade(*_destroyedBlocksGroup, 1.0f, _animationDuration));
    return _scoreSequence;
}

WaitHandle GameCanvas::HideScore()
{
    _scoreSequence.Kill();
    _scoreSequence = Tweens::Sequence();
    _scoreSequence.Append(Tweens::Fade(*_destroyedBlocksGroup, 0.0f, _animationDuration))
        .Append(Tweens::Fade(*_scoresGroup, 0.0f, _animationDuration))
        .Append(Tweens::FlexibleWidth(*_scoresLayoutElement, 0.0f, _animationDuration));
    return _scoreSequence;
}

WaitHandle GameCanvas::ClearScore(float duration) { return _scores->ClearScore(duration); }

WaitHandle GameCanvas::ClearBlocksScore(float duration, int blocksCount)
{
    return _scores->ClearBlocksScore(duration, blocksCount);
}

WaitHandle GameCanvas::DecreaseScores(int value) { return _scores->DecreaseScores(value); }

WaitHandle GameCanvas::OpenDialog(RectTransform& header, RectTransform& footer, RectTransform& back, UiGroup& area)
{
    const Ref<UiGroup> opened(area);
    Sequence sequence = Tweens::Sequence();
    sequence.Insert(0.0f, Tweens::AnchorPosY(header, _headerShowPosition, _animationDuration).SetEase(Ease::OutExpo))
        .Insert(0.0f, Tweens::Fade(area, 1.0f, _stopDialogFadeDurartion).From(0.0f).SetEase(Ease::OutExpo))
        .Insert(0.0f, Tweens::AnchorPosY(footer, 0.0f, _animationDuration).SetEase(Ease::OutExpo))
        .Insert(0.0f, Tweens::AnchorPosY(back, _stopBackShowPosition, _animationDuration).SetEase(Ease::OutExpo))
        .OnComplete([opened] {
            if (opened)
                opened->SetBlocksRaycasts(true);
        });
    return sequence;
}

WaitHandle GameCanvas::CloseDialog(RectTransform& header, RectTransform& footer, RectTransform& back, UiGroup& area,
                                   GameObject& root, std::function<void()> closed)
{
    // Taps stop at once, so a second tap on yes or no can not close the dialog twice.
    area.SetBlocksRaycasts(false);
    const Ref<GameObject> closedRoot(root);
    Sequence sequence = Tweens::Sequence();
    sequence.Insert(0.0f, Tweens::AnchorPosY(header, _headerHidePosition, _animationDuration))
        .Insert(0.0f, Tweens::Fade(area, 0.0f, _stopDialogFadeDurartion).From(1.0f))
        .Insert(0.0f, Tweens::AnchorPosY(footer, _stopFooterHidePosition, _animationDuration))
        .Insert(0.0f, Tweens::AnchorPosY(back, _stopBackHidePosition, _animationDuration))
        .OnComplete([closedRoot, closed = std::move(closed)] {
            if (closedRoot)
                closedRoot->SetActive(false);
            closed();
        });
    return sequence;
}

void GameCanvas::StopButton_OnClick()
{
    _stopGameRoot->SetActive(true);
    _stopScoreText->SetText(std::to_string(_scores->Score()));
    OpenDialog(RectOf(_stopHeader), RectOf(_stopFooter), RectOf(_stopBackButton), *_stopDialogAreaGroup);
}

void GameCanvas::StopGameDialogYesButton_OnClick()
{
    CloseDialog(RectOf(_stopHeader), RectOf(_stopFooter), RectOf(_stopBackButton), *_stopDialogAreaGroup,
                *_stopGameRoot, [this] { StopConfirmed.Invoke(); });
}

void GameCanvas::StopGameDialogNoButton_OnClick()
{
    CloseDialog(RectOf(_stopHeader), RectOf(_stopFooter), RectOf(_stopBackButton), *_stopDialogAreaGroup,
                *_stopGameRoot, [] {});
}

bool GameCanvas::IsStopDialogOpen() const { return _stopGameRoot && _stopGameRoot->ActiveSelf(); }

bool GameCanvas::IsAdDialogOpen() const { return _adRoot && _adRoot->ActiveSelf(); }

WaitHandle GameCanvas::OpenAdDialog(bool forBlocks)
{
    const LocalizationManager& texts = LocalizationManager::Instance();
    _adRoot->SetActive(true);
    if (forBlocks) {
        _adHeaderText->SetText(texts.GetText("take bonus"));
        _adBlocksBonuses->SetActive(true);
        _adCrystalsBonuses->SetActive(false);
        _adScoreText->SetText(std::to_string(Platform::Instance().DestroyedBlocksCount()));
        _adScoreDescriptionText->SetText(texts.GetText("destroyed blocks"));
    } else {
        _adHeaderText->SetText(texts.GetText("continue"));
        _adCrystalsBonuses->SetActive(true);
        _adBlocksBonuses->SetActive(false);
        _adScoreText->SetText(std::to_string(_scores->Score()));
        _adScoreDescriptionText->SetText(texts.GetText("your score"));
    }
    return OpenDialog(RectOf(_adHeader), RectOf(_adFooter), RectOf(_adBackButton), *_adDialogAreaGroup);
}

void GameCanvas::AdDialogYesButton_OnClick()
{
    CloseDialog(RectOf(_adHeader), RectOf(_adFooter), RectOf(_adBackButton), *_adDialogAreaGroup, *_adRoot,
                [this] { _lastAdSelectedResult = true; });
}

void GameCanvas::AdDialogNoButton_OnClick()
{
    CloseDialog(RectOf(_adHeader), RectOf(_adFooter), RectOf(_adBackButton), *_adDialogAreaGroup, *_adRoot,
                [this] { _lastAdSelectedResult = false; });
}

WaitHandle GameCanvas::WaitWhileAdDialogClosed()
{
    return WaitUntil(*this, [this] { return !IsAdDialogOpen(); });
}

void GameCanvas::ShowNextBlock()
{
    const Template* next = Platform::Instance().NextBlock();
    if (!next) {
        ReplaceNextIcon(_sprites.back());
        return;
    }
    const auto found = std::find(_blockTemplates.begin(), _blockTemplates.end(), next);
    if (found == _blockTemplates.end())
        throw std::out_of_range("The next block's template is not among the HUD's block templates");
    ReplaceNextIcon(_sprites.at(static_cast<std::size_t>(found - _blockTemplates.begin())));
}

void GameCanvas::ShowNextBlockAs(int index)
{
    if (index < 0)
        throw std::out_of_range("No preview sprite at a negative index");
    ReplaceNextIcon(_sprites.at(static_cast<std::size_t>(index)));
}

void GameCanvas::ReplaceNextIcon(const UiSprite& sprite)
{
    if (Image* old = _nextIcon.Get()) {
        Tweens::Kill(*old);
        const Ref<GameObject> oldObject(old->gameObject());
        Tweens::Fade(*old, 0.0f, NextIconFadeDuration).OnComplete([oldObject] {
            if (oldObject)
                GameObject::Destroy(oldObject.Get());
        });
    }
    GameObject& object = _nextIconTemplate->Instantiate(&_nextIconContainer->transform());
    object.SetActive(true);
    // Below the old icon, which fades away over it.
    object.transform().SetAsFirstSibling();
    Image& icon = *object.GetComponent<Image>();
    icon.SetSprite(sprite);
    icon.SetAlpha(0.0f);
    _nextIcon = &icon;
    const Ref<Image> pulsing(icon);
    Tweens::Fade(icon, NextIconShownAlpha, NextIconFadeDuration).OnComplete([pulsing] {
        if (pulsing)
            Tweens::Fade(*pulsing, 1.0f, NextIconPulseDuration).SetEase(Ease::OutSine).SetLoops(-1, LoopType::Yoyo);
    });
}

WaitHandle GameCanvas::ShowNextGroup() { return Tweens::Fade(*_nextGroup, 1.0f, NextGroupFadeDuration); }

WaitHandle GameCanvas::HideNextGroup() { return Tweens::Fade(*_nextGroup, 0.0f, NextGroupFadeDuration); }

void GameCanvas::StartFollowingPowerUIToVoxel()
{
    if (_following)
        return;
    _following = true;
    Tweens::LocalRotate(RectOf(_powerIcon), {0.0f, 0.0f, PowerIconRock}, PowerIconRockDuration)
        .SetEase(Ease::InOutExpo)
        .SetLoops(-1, LoopType::Yoyo);
    Tweens::To(
        *this, [this] { return _powerUIOffset; }, [this](float offset) { _powerUIOffset = offset; }, PowerUIBob,
        PowerUIBobDuration)
        .SetEase(Ease::OutQuad)
        .SetLoops(-1, LoopType::Yoyo);
    PlaceBadge();
}

void GameCanvas::LateUpdate()
{
    // After the frame's tweens, so the badge stands over the voxel where it is drawn, not a frame behind.
    if (_following)
        PlaceBadge();
}

void GameCanvas::PlaceBadge()
{
    const Camera* camera = Camera::Main();
    const Voxel* voxel = _voxel.Get();
    const Canvas* canvas = Canvas::Of(gameObject());
    if (!camera || !voxel || !canvas || !_powerCostCanvasGroup)
        return;
    const glm::vec3 viewport = camera->WorldToViewportPoint(voxel->transform().Position() + glm::vec3(0.0f, PowerUIHeight, 0.0f));
    const glm::vec2 size = canvas->Size();
    _powerCostCanvasGroup->gameObject().TransformAs<RectTransform>().SetAnchoredPosition(
        {viewport.x * size.x, viewport.y * size.y + _powerUIOffset});
}

void GameCanvas::StartPowerUIShowing()
{
    _powerUIShowingRoutine.Stop();
    _powerUIShowingRoutine = StartRoutine(StartPowerUIShowingRoutine());
}

Routine GameCanvas::StartPowerUIShowingRoutine()
{
    _shownPowerCost = CurrentPowerCost();
    _powerCostText->SetText(std::to_string(_shownPowerCost));
    _lastMoveTime = Time::time();
    for (;;) {
        co_await Wait::Until([this] { return Time::time() >= _lastMoveTime + PowerUIStillTime; });
        co_await ShowPowerUI();
        _moved = false;
        co_await Wait::Until([this] { return _moved; });
        co_await HidePowerUI();
        _lastMoveTime = Time::time();
    }
}

WaitHandle GameCanvas::StopPowerUIShowing()
{
    if (!_powerUIShowingRoutine.IsRunning())
        return {};
    _powerUIShowingRoutine.Stop();
    _powerUIShowingRoutine = {};
    return HidePowerUI();
}

WaitHandle GameCanvas::ShowPowerUI()
{
    if (_isPowerUIShowed)
        return {};
    _isPowerUIShowed = true;
    Tweens::Kill(PowerUITweenId);
    return Tweens::Fade(*_powerCostCanvasGroup, 1.0f, PowerUIFadeDuration).From(0.0f).SetId(PowerUITweenId);
}

WaitHandle GameCanvas::HidePowerUI()
{
    _isPowerUIShowed = false;
    Tweens::Kill(PowerUITweenId);
    return Tweens::Fade(*_powerCostCanvasGroup, 0.0f, PowerUIFadeDuration).SetId(PowerUITweenId);
}

int GameCanvas::CurrentPowerCost() const
{
    const Voxel* voxel = _voxel.Get();
    return voxel ? voxel->SuperPowerCurrentCost() : 0;
}

void GameCanvas::ForceShowPowerUI() { _lastMoveTime -= PowerUIStillTime; }

void GameCanvas::Voxel_Moving()
{
    _moved = true;
    _lastMoveTime = Time::time();
}

void GameCanvas::OnVoxelSuperPowerUsing()
{
    const Ref<Text> costText(_powerCostText);
    Tweens::To(
        *_powerCostText, [this] { return _shownPowerCost; },
        [this, costText](int cost) {
            _shownPowerCost = cost;
            if (costText)
                costText->SetText(std::to_string(cost));
        },
        CurrentPowerCost(), PowerCostCountDuration)
        .SetEase(Ease::Linear);
    _moved = true;
    _lastMoveTime = Time::time();
}

WaitHandle GameCanvas::ShowPowerMessage(int cost)
{
    _powerTween.Kill();
    _powerText->SetText("+" + std::to_string(cost));
    UiGroup& group = *_powerGroup;
    Transform& transform = group.transform();
    Sequence sequence = Tweens::Sequence();
    sequence.Insert(0.0f, Tweens::Scale(transform, PowerMessageScale, PowerMessagePulse).SetLoops(2, LoopType::Yoyo))
        .Insert(0.0f, Tweens::Fade(group, 1.0f, PowerMessageFade).From(0.0f))
        .Insert(PowerMessageFadeOutAt, Tweens::Fade(group, 0.0f, PowerMessageFade));
    _powerTween = sequence;
    return sequence;
}

void GameCanvas::StartButton_OnClick() { StartClicked.Invoke(); }

void GameCanvas::ShopButton_OnClick()
{
    Log::Info("Analytics event: shop_open");
    ShopClicked.Invoke();
}

void GameCanvas::SettingsButton_OnClick() { SettingsClicked.Invoke(); }

void GameCanvas::Voxel_BonusPicked(::Bonus& bonus)
{
    const Camera* camera = Camera::Main();
    const Canvas* canvas = Canvas::Of(gameObject());
    if (!camera || !canvas || !_bonusTemplate || !_bonusContainer)
        return;
    const glm::vec3 screen = camera->WorldToScreenPoint(bonus.transform().Position());
    const glm::vec2 point = canvas->ScreenToCanvas(glm::vec2(screen));
    GameObject& icon = _bonusTemplate->Instantiate(&_bonusContainer->transform());
    const RectTransform::Rect container = canvas->CanvasRect(RectOf(_bonusContainer));
    icon.TransformAs<RectTransform>().SetAnchoredPosition(point - container.min);
    if (auto* flying = icon.GetComponent<UI::Bonus>(); flying && _bonusTarget)
        flying->SetTarget(&RectOf(_bonusTarget));
}

void GameCanvas::SetHeaderButtonsBlocksRaycast(bool blocks) { _headerGroup->SetBlocksRaycasts(blocks); }

UiGroup* GameCanvas::HelpParentGroup() const
{
    const Help* help = _help.Get();
    const GameObject* parent = help ? help->gameObject().Parent() : nullptr;
    return parent ? parent->GetComponent<UiGroup>() : nullptr;
}
