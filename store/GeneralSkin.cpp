/*
 * Builds one skin's tile and changes how it looks. Describe lays out the tree and, once it is
 * built, adds the component and calls Bind, which the setters rely on for their parts. The tile
 * decides nothing itself: its owner tells it the price, the colour, whether the skin is owned and
 * whether it is worn.
 */
#include "store/GeneralSkin.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "localisation/LocalizationManager.h"
#include "screens/HudSprites.h"
#include "screens/HudStyle.h"

namespace {
using namespace HudStyle;
// The card leaves this rim of the plate uncovered, and the rim is what shows as the outline.
constexpr float Inset = 10.0f;
}

Layout GeneralSkin::Describe(const std::string& name)
{
    // The tile itself is the button, its white plate shown only as the worn skin's outline.
    return Layout(name)
        .Size({Width, Height})
        .Plate(glm::vec4(1.0f), 44.0f)
        .Button()
        .Children({
            Layout("Card").Stretch(Inset, Inset, Inset, Inset).Plate(CardColor, 36.0f),
            Layout("Picture").At({0.5f, 1.0f}, {230.0f, 230.0f}, {0.0f, -30.0f}).Picture(UiSprite{}),
            Layout("Name").At({0.5f, 0.0f}, {Width - 40.0f, 64.0f}, {0.0f, 84.0f}).Literal("", 44.0f, TextColor),
            Layout("Cost")
                .At({0.5f, 0.0f}, {Width - 40.0f, 50.0f}, {0.0f, 30.0f})
                .Literal("", 34.0f, CrystalTextColor, false)
                .Inactive(),
            Layout("Bought").At({1.0f, 1.0f}, {76.0f, 76.0f}, {-18.0f, -18.0f}).Picture(HudSprites::Check()).Inactive(),
        })
        .With([](GameObject& tile) { tile.AddComponent<GeneralSkin>().Bind(); });
}

void GeneralSkin::Bind()
{
    GameObject& tile = gameObject();
    _button = tile.GetComponent<Button>();
    _image = tile.Find("Picture")->GetComponent<Image>();
    _name = tile.Find("Name")->GetComponent<Text>();
    _cost = tile.Find("Cost")->GetComponent<Text>();
    _bought = tile.Find("Bought");
    if (!_button || !_image || !_name || !_cost || !_bought)
        throw std::logic_error("A skin tile lacks one of its parts");
    // Images keep their own material values, so each tile greys out on its own.
    _image->SetMaterialFloat("_Saturation", 0.0f);
    // Needs the button found above; it turns the white plate transparent from the start.
    SetSelected(false);
}

void GeneralSkin::SetIcon(const UiSprite& sprite) { _image->SetSprite(sprite); }

float GeneralSkin::Saturation() const { return _image->Saturation(); }

void GeneralSkin::SetSaturation(float saturation) { _image->SetMaterialFloat("_Saturation", saturation); }

void GeneralSkin::SetTextName(const std::string& text) { _name->SetText(text); }

void GeneralSkin::SetCost(int cost)
{
    // A cost of 500 gives "500", a space and the localised word.
    _cost->SetText(std::to_string(cost) + " " + LocalizationManager::Instance().GetText("points"));
}

void GeneralSkin::SetSelected(bool selected)
{
    _selected = selected;
    ColorBlock colors = _button->Colors();
    // A worn tile rests at 0.25 and goes to 0.45 when pressed; the others go from 0 to 0.2.
    const float alpha = selected ? SelectedAlpha : 0.0f;
    colors.normalColor.w = alpha;
    // Hover and focus copy the resting colour, otherwise they could pass for the worn outline.
    colors.highlightedColor = colors.normalColor;
    colors.selectedColor = colors.normalColor;
    // A press lights the outline a little, whether the tile is worn or not.
    colors.pressedColor = glm::vec4(glm::vec3(colors.pressedColor), alpha + 0.2f);
    _button->SetColors(colors);
}

void GeneralSkin::ShowBought(bool bought)
{
    // The mark and the price share the tile's lower part in turn, so one is hidden whenever the
    // other shows.
    _bought->SetActive(bought);
    _cost->gameObject().SetActive(!bought);
}
