/*
 * Builds the card that offers an advertisement, fills it for one of two offers and records the
 * answer. Describe names the parts and Wire finds them by those same paths, so the two must change
 * together. OpenAdDialog writes the texts and leaves the sliding to the base class, while Update
 * sets the pointer bobbing again on input. The button handlers store their answer only when the
 * closing slide has ended.
 */
#include "screens/AdDialog.h"

#include <string>

#include "board/Platform.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "localisation/LocalizationManager.h"
#include "progression/Scores.h"
#include "screens/DialogParts.h"
#include "screens/HudSprites.h"
#include "screens/HudStyle.h"
#include "util/IdleMotions.h"

Layout AdDialog::Describe(const Screen::Frame& frame)
{
    using namespace HudStyle;
    // Both badges sit at the same spot on the card, so only one may be active at a time;
    // OpenAdDialog sees to that.
    Layout dialog =
        Dialog::Describe(Name, "ad watch", GreenColor, "ad no",
                         {DialogParts::CardLine("Title", 60.0f, 120.0f, 84.0f, TextColor, true),
                          DialogParts::CardLine("Caption", 190.0f, 80.0f, 54.0f, MutedTextColor, false),
                          DialogParts::ScoreLine("Score", 270.0f, nullptr),
                          DialogParts::RewardBadge("CrystalsBonuses", "+50", HudSprites::Crystal(), CrystalTextColor),
                          DialogParts::RewardBadge("BlocksBonuses", "x2", HudSprites::DestroyedBlock(), OrangeColor)},
                         frame);
    // The watch button carries a play icon before its caption and a pointer bobbing over it.
    Layout& yes = dialog.Edit("Area/Footer/YesButton");
    yes.Children(
        {Layout("Label").Stretch(150.0f, 0.0f, 30.0f, 0.0f).Text("ad watch", 66.0f, DarkTextColor),
         Layout("PlayIcon").At({0.0f, 0.5f}, {96.0f, 96.0f}, {56.0f, 0.0f}).Picture(HudSprites::Play(), DarkTextColor),
         Layout("Hint")
             .Anchors({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.0f})
             .Size({110.0f, 110.0f})
             .Animated()
             .Picture(HudSprites::Pointer(), GreenColor)});
    return dialog;
}

void AdDialog::Wire(Screen& screen, ::Scores& scores)
{
    WireDialog(screen, Name);
    _scores = scores;
    const std::string area = std::string(Name) + "/Area/";
    _adHeaderText = screen.Part<Text>(area + "Header/Title");
    _adScoreDescriptionText = screen.Part<Text>(area + "Header/Caption");
    _adScoreText = screen.Part<Text>(area + "Header/Score/Value");
    _adCrystalsBonuses = screen.Part(area + "Header/CrystalsBonuses");
    _adBlocksBonuses = screen.Part(area + "Header/BlocksBonuses");
    _adHint = screen.Part(area + "Footer/YesButton/Hint");
}

WaitHandle AdDialog::OpenAdDialog(bool forBlocks)
{
    StartHint();
    const LocalizationManager& texts = LocalizationManager::Instance();
    // Each branch sets both badges, since one dialog serves either offer and may still show the
    // other's badge from last time.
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
    return Open();
}

void AdDialog::StartHint()
{
    if (!_adHint)
        return;
    auto& rect = _adHint->TransformAs<RectTransform>();
    // Read only once: a later call can find the pointer halfway through a bob, and taking that
    // height as its rest would make it drift.
    if (!_hintRestKnown) {
        _hintRestY = rect.AnchoredPosition().y;
        _hintRestKnown = true;
    }
    // Six half-cycles of one second give six seconds of bobbing, and an even count brings a yoyo
    // back to where it began.
    _hint.Kill();
    rect.SetAnchoredPosition({rect.AnchoredPosition().x, _hintRestY});
    // A few bobs draw the eye; bobbing for ever over a dialog left open would keep the device awake.
    _hint = IdleMotions::StopAfterLoops(
        Tweens::AnchorPosY(rect, HintPosition, HintDuration).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo),
        HintLoops);
}

void AdDialog::Update()
{
    // A press during a bob or a slide is ignored, so the motion does not restart halfway.
    if (_hint.IsActive() || CurrentState() != State::Open)
        return;
    if (Input::PointerPressed() || Input::AnyKeyHeld())
        StartHint();
}

void AdDialog::AdDialogYesButton_OnClick()
{
    // The callback runs a whole slide later, when the dialog may be gone, so it tests a Ref first.
    const Ref<AdDialog> self(*this);
    Close([self] {
        if (self)
            self->_lastAdSelectedResult = true;
    });
}

void AdDialog::AdDialogNoButton_OnClick()
{
    // False is written out because a yes from an earlier offer would otherwise still stand.
    const Ref<AdDialog> self(*this);
    Close([self] {
        if (self)
            self->_lastAdSelectedResult = false;
    });
}
