/*
 * Plays the purchase of a skin as one timed sequence over the store. BuyProcess hides the store's
 * picture, lifts the bank's plate into the overlay and schedules fades, movement, shaking, sounds
 * and callbacks on a single time line. At BuyTime the store's own parts go back and the caller's
 * action runs; at Duration the overlay hides itself again. Bind has to find the three images
 * before a show can start, and one show must end before the next begins.
 */
#include "store/BuyOverlay.h"

#include <stdexcept>

#include "data/DataManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "feedback/SoundManager.h"
#include "feedback/VibrationManager.h"
#include "store/SkinStoreCanvas.h"

namespace {
constexpr float BackgroundAlpha = 224.0f / 255.0f;

// Moves the pivot and the anchored position together, so the rectangle stays where it is drawn.
void SetPivotInPlace(RectTransform& rect, glm::vec2 pivot)
{
    // The shift has to be in drawn units, hence the local scale. Moving the pivot of a 500 high
    // picture from 1.0 to 0.5 at scale 1 lowers the position by 250; moving it back at scale 1.6
    // raises it by 400.
    const glm::vec2 size = rect.GetRect().size * glm::vec2(rect.LocalScale());
    rect.SetAnchoredPosition(rect.AnchoredPosition() + (pivot - rect.Pivot()) * size);
    rect.SetPivot(pivot);
}

// Where a rectangle stood among its siblings and in its parent, to put it back after the show.
struct Place {
    // A plain pointer, so whoever puts the rectangle back must first know that this parent still
    // exists.
    GameObject* parent = nullptr;
    int siblingIndex = 0;
    glm::vec2 anchorMin{0.0f}, anchorMax{0.0f}, pivot{0.0f}, size{0.0f}, position{0.0f};
};

Place Remember(RectTransform& rect)
{
    // The values fill Place by position, so their order must follow the order of its fields.
    return {rect.gameObject().Parent(), rect.GetSiblingIndex(), rect.AnchorMin(), rect.AnchorMax(), rect.Pivot(),
            rect.SizeDelta(),           rect.AnchoredPosition()};
}

// Takes the rectangle under another parent, drawn where it was.
void MoveUnder(RectTransform& rect, GameObject& parent, int siblingIndex)
{
    // Read before the parent changes, since the new parent would alter the result.
    const RectTransform::Rect before = rect.WorldRect();
    rect.SetParent(&parent.transform(), false);
    rect.SetSiblingIndex(siblingIndex);
    const RectTransform::Rect parentRect = parent.TransformAs<RectTransform>().WorldRect();
    // With both anchors in the parent's lower corner, the size delta is the size itself and the
    // position counts from that corner. A 760 wide plate whose left edge is 160 from the parent's,
    // with its pivot at 0.5, lands at 160 + 380 = 540.
    rect.SetAnchorMin(glm::vec2(0.0f));
    rect.SetAnchorMax(glm::vec2(0.0f));
    rect.SetSizeDelta(before.size);
    rect.SetAnchoredPosition(before.min - parentRect.min + rect.Pivot() * before.size);
}

void PutBack(RectTransform& rect, const Place& place)
{
    if (place.parent)
        rect.SetParent(&place.parent->transform(), false);
    // The index counts among the parent's children, so it is set after the parent.
    rect.SetSiblingIndex(place.siblingIndex);
    rect.SetAnchorMin(place.anchorMin);
    rect.SetAnchorMax(place.anchorMax);
    rect.SetPivot(place.pivot);
    rect.SetSizeDelta(place.size);
    rect.SetAnchoredPosition(place.position);
}
}

Layout BuyOverlay::Describe(const glm::vec2& skinSize, float startPosition, float endPosition)
{
    // Children draw in this order: the dim, the picture, then the white flash on top.
    return Layout("BuyOverlay")
        .Stretch()
        .Inactive()
        .Children({
            Layout("Background").Stretch().Plate(glm::vec4(0.02f, 0.03f, 0.06f, 0.0f), 0.0f, true),
            Layout("Skin")
                .Anchors({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f})
                .Size(skinSize)
                .Offset({0.0f, startPosition})
                .Picture(UiSprite{}),
            Layout("Foreground").Stretch().Plate(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)),
        })
        .With([startPosition, endPosition](GameObject& overlay) {
            auto& made = overlay.AddComponent<BuyOverlay>();
            made.SetPositions(startPosition, endPosition);
            made.Bind();
        });
}

void BuyOverlay::Bind()
{
    GameObject& overlay = gameObject();
    _background = overlay.Find("Background")->GetComponent<Image>();
    _skin = overlay.Find("Skin")->GetComponent<Image>();
    _foreground = overlay.Find("Foreground")->GetComponent<Image>();
    if (!_background || !_skin || !_foreground)
        throw std::logic_error("The buy overlay lacks one of its parts");
    // A material of its own, grey until the show colours it.
    _skin->SetMaterialFloat("_Saturation", 0.0f);
}

WaitHandle BuyOverlay::BuyProcess(Image& concreteImage, GameObject& footer, GameObject& footerRecord, int cost,
                                  std::function<void()> buyAction)
{
    GameObject& overlay = gameObject();
    // The overlay's own picture stands in for this one until BuyTime.
    concreteImage.gameObject().SetActive(false);
    auto& record = footerRecord.TransformAs<RectTransform>();
    // Taken before MoveUnder overwrites these values. MoveUnder then gets index 3 - 1 = 2, which
    // puts the plate between Skin and Foreground.
    const Place recordPlace = Remember(record);
    overlay.SetActive(true);
    // Under the flash, over the dim: the last child is the foreground.
    MoveUnder(record, overlay, static_cast<int>(overlay.ChildCount()) - 1);

    auto& skinRect = _skin->rectTransform();
    // Everything a former show left behind is reset here: alpha, colour, position and the final
    // scale. The pivot goes first because the anchored position is measured to it.
    _background->SetAlpha(0.0f);
    _foreground->SetAlpha(0.0f);
    _skin->SetSprite(concreteImage.Sprite());
    _skin->SetAlpha(1.0f);
    _skin->SetMaterialFloat("_Saturation", 0.0f);
    skinRect.SetPivot({0.5f, 1.0f});
    skinRect.SetAnchoredPosition({skinRect.AnchoredPosition().x, _startPosition});
    skinRect.SetLocalScale(glm::vec3(1.0f));

    // Read before the purchase is recorded, so the count's target is right: a bank of 500 and a
    // cost of 200 count down to 300.
    const int bank = DataManager::Instance().TotalScore();
    // The callbacks run seconds later, so they hold references they can test in case an object is
    // gone by then.
    const Ref<BuyOverlay> self(*this);
    const Ref<Image> concrete(concreteImage);
    const Ref<GameObject> footerRef(footer);
    const Ref<GameObject> recordRef(footerRecord);
    Image& skin = *_skin;
    Sequence show = Tweens::Sequence();
    show.Insert(0.0f, Tweens::Fade(*_background, BackgroundAlpha, 2.0f))
        .Insert(0.0f, Tweens::AnchorPosY(skinRect, _endPosition, 2.0f))
        .Insert(0.0f, Tweens::MaterialFloat(skin, "_Saturation", 1.0f, 3.0f))
        .InsertCallback(2.0f,
                        [self] {
                            // The rise aims at a place for the top pivot, so the pivot moves to
                            // the middle once the rise is over. The later scaling then works from
                            // the picture's centre.
                            if (self)
                                SetPivotInPlace(self->_skin->rectTransform(), {0.5f, 0.5f});
                        })
        .Insert(3.0f, Tweens::ShakeAnchorPos(skinRect, 3.0f, 3.0f, 50, 90.0f, false, false))
        .InsertCallback(3.0f, [bank, cost] {
            VibrationManager::Instance().ContinuousVibrate(3.0f);
            SkinStoreCanvas::Instance().AnimateTotalScoreTo(bank - cost, 3.0f);
        });
    // Coins come 15 a second: the first at about 3.07 s, the 45th at 6.0 s, just as the three
    // second count ends. A change to CoinSteps or to the count's length needs the other changed
    // too.
    for (int step = 1; step <= CoinSteps; ++step)
        show.InsertCallback(3.0f + step / 15.0f, [] { SoundManager::Instance().PlayCoinSound(); });
    // The picture draws in to 0.8 by 7.0 s, then grows to its end scale by 8.0 s, which is
    // Duration.
    show.Insert(6.5f, Tweens::Scale(skinRect, 0.8f, 0.5f))
        .InsertCallback(7.0f,
                        [] {
                            VibrationManager::Instance().VibrateHeavy();
                            SoundManager::Instance().PlayBuySound();
                        })
        .Insert(7.0f, Tweens::Fade(*_foreground, 1.0f, 0.25f))
        .Insert(7.0f, Tweens::Scale(skinRect, _endScale, 1.0f))
        .Insert(BuyTime, Tweens::Fade(*_foreground, 0.0f, 0.75f))
        .Insert(BuyTime, Tweens::Fade(*_background, 0.0f, 0.75f))
        .InsertCallback(BuyTime,
                        [self, concrete, footerRef, recordRef, recordPlace, buyAction = std::move(buyAction)] {
                            // The flash is fully white at BuyTime, which covers the swap back to
                            // the store's own picture and plate.
                            if (concrete)
                                concrete->gameObject().SetActive(true);
                            // The footer is tested as well because Place points to the plate's old
                            // parent without owning it.
                            if (recordRef && footerRef)
                                PutBack(recordRef->TransformAs<RectTransform>(), recordPlace);
                            if (self)
                                self->_skin->SetAlpha(0.0f);
                            // Runs even if the overlay is gone, so the action must check its own
                            // objects; it must not be empty.
                            buyAction();
                        })
        .InsertCallback(Duration,
                        [self] {
                            if (!self)
                                return;
                            SetPivotInPlace(self->_skin->rectTransform(), {0.5f, 1.0f});
                            // IsPlaying reads this flag, so the show counts as playing until here,
                            // 0.75 s after the action ran.
                            self->gameObject().SetActive(false);
                            self->_skin->SetMaterialFloat("_Saturation", 0.0f);
                        })
        .SetTarget(overlay);
    return show;
}
