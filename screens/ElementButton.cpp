#include "screens/ElementButton.h"

#include "localisation/LocalizationManager.h"
#include "screens/Description.h"

void ElementButton::SetParts(Image* icon, Text* percentText, Description* description)
{
    _icon = icon;
    _percentText = percentText;
    _description = description;
}

void ElementButton::ShowHint(const std::string& code)
{
    // "{0} {1}": the percent as the line shows it, then the localised text.
    const std::string text = _percentText->String() + " " + LocalizationManager::Instance().GetText(code);
    _description->Show(_icon->Sprite(), text);
}
