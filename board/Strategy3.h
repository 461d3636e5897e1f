/*
 * Supplies FamilyStrategy with the 0.7 table; a changed triple should still add up to 100.
 */
#pragma once
#include "board/FamilyStrategy.h"

class Strategy3 final : public FamilyStrategy {
public:
    static constexpr Weights Table = {0.7f, {75, 9, 16}, {60, 25, 15}, std::nullopt};

    explicit Strategy3(Platform& platform) : FamilyStrategy(platform, Table) {}
    std::string Name() const override { return "Strategy3"; }
};
