/*
 * Looks the code up once at start, so a code set later does not change the text; without a text
 * element nothing happens.
 */
#include "localisation/Localizator.h"

#include "localisation/LocalizationManager.h"

void Localizator::Start()
{
    if (Text* text = _text.Get())
        text->SetText(LocalizationManager::Instance().GetText(_code));
}
