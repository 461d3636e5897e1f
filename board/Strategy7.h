/*
 * Passes FamilyStrategy the table with the lowest leading number, 0.3; both triples again total
 * 100.
 */
#pragma once
#include "board/FamilyStrategy.h"

class Strategy7 final : public FamilyStrategy {
public:
    static constexpr Weights Table = {0.3f, {50, 15, 35}, {90, 6, 4}, std::nullopt};

    explicit Strategy7(Platform& platform) : FamilyStrategy(platform, Table) {}
    std::string Name() const override { return "Strategy7"; }
};
