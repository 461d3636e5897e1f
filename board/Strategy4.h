/*
 * Feeds FamilyStrategy the 0.6 table, with triples totalling 100 and the last field left empty.
 */
#pragma once
#include "board/FamilyStrategy.h"

class Strategy4 final : public FamilyStrategy {
public:
    static constexpr Weights Table = {0.6f, {70, 10, 20}, {65, 25, 10}, std::nullopt};

    explicit Strategy4(Platform& platform) : FamilyStrategy(platform, Table) {}
    std::string Name() const override { return "Strategy4"; }
};
