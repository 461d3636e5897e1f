/*
 * Stores the skin's texts and prices; the sprite and template stay unset here.
 */
#include "pieces/SkinData.h"

SkinData::SkinData(std::string name, std::string picture, int cost, int penalty, std::string powerClass)
    : _name(std::move(name)), _cost(cost), _penalty(penalty), _picture(std::move(picture)),
      _powerClass(std::move(powerClass))
{
}
