/*
 * Runs FamilyStrategy on a table led by 0.8, whose two triples each add up to 100.
 */
#pragma once
#include "board/FamilyStrategy.h"

class Strategy2 final : public FamilyStrategy {
public:
    static constexpr Weights Table = {0.8f, {80, 8, 12}, {55, 22, 23}, std::nullopt};

    explicit Strategy2(Platform& platform) : FamilyStrategy(platform, Table) {}
    std::string Name() const override { return "Strategy2"; }
};
