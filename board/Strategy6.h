/*
 * Gives FamilyStrategy the 0.4 table; its triples, 55+13+32 and 85+10+5, each make 100.
 */
#pragma once
#include "board/FamilyStrategy.h"

class Strategy6 final : public FamilyStrategy {
public:
    static constexpr Weights Table = {0.4f, {55, 13, 32}, {85, 10, 5}, std::nullopt};

    explicit Strategy6(Platform& platform) : FamilyStrategy(platform, Table) {}
    std::string Name() const override { return "Strategy6"; }
};
