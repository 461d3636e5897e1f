/*
 * Sets FamilyStrategy up with the 0.5 table; both triples total 100, as in the neighbouring
 * strategies.
 */
#pragma once
#include "board/FamilyStrategy.h"

class Strategy5 final : public FamilyStrategy {
public:
    static constexpr Weights Table = {0.5f, {60, 13, 27}, {75, 17, 8}, std::nullopt};

    explicit Strategy5(Platform& platform) : FamilyStrategy(platform, Table) {}
    std::string Name() const override { return "Strategy5"; }
};
