#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSprite.h"
#include "screens/Layout.h"

// One tile of the store's grid: the skin's picture (grey until owned), its name, and under it either
// its price or the owned mark. The worn skin's tile is outlined.
class GeneralSkin : public Component {
public:
    static constexpr float Width = 300.0f;
    static constexpr float Height = 400.0f;
    static constexpr float SelectedAlpha = 0.25f;

    // The tile's tree, named after the skin; the component is added and wired when it is built.
    static Layout Describe(const std::string& name);

    void SetIcon(const UiSprite& sprite);
    float Saturation() const;
    void SetSaturation(float saturation);
    void SetTextName(const std::string& text);
    // "{0} {1}": the price and the localised word of "points".
    void SetCost(int cost);
    bool Selected() const { return _selected; }
    void SetSelected(bool selected);
    void ShowBought(bool bought);

    const std::string& OriginalName() const { return _originalName; }
    void SetOriginalName(std::string name) { _originalName = std::move(name); }

    Image& Picture() const { return *_image; }
    Text& Name() const { return *_name; }
    Text& CostText() const { return *_cost; }
    GameObject& Bought() const { return *_bought; }
    Button& GetButton() const { return *_button; }

    // Finds the parts; done once when the tile is built.
    void Bind();

private:
    Ref<Image> _image;
    Ref<Text> _name;
    Ref<Text> _cost;
    Ref<GameObject> _bought;
    bool _selected = false;
    Ref<Button> _button;
    std::string _originalName;
};
