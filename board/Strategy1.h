/*
 * Hands FamilyStrategy its weights; of Strategy1 to Strategy7, only this table fills the last
 * field.
 */
#pragma once
#include "board/FamilyStrategy.h"

class Strategy1 final : public FamilyStrategy {
public:
    static constexpr Weights Table = {1.0f, {85, 5, 10}, {50, 20, 30}, 5.0f};

    explicit Strategy1(Platform& platform) : FamilyStrategy(platform, Table) {}
    std::string Name() const override { return "Strategy1"; }
};
