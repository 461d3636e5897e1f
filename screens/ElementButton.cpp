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
    const std::string& hint = LocalizationManager::Instance().GetText(code);
    // The percent as the line shows it, a space, then what the bonus does.
    _description->Show(_icon->Sprite(), _percentText->String() + ' ' + hint);
}
