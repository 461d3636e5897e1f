/*
 * Turns fuzzer bytes into a JSON scenario, plays it when it is short, and aborts if the resulting
 * board holds two pieces or two shards on one cell. Text refused by parsing or checking ends the
 * input quietly. Other exception types escape and count as findings.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>
#include <utility>

#include "app/GameIdentity.h"
#include "devtools/ScenarioRunner.h"
#include "engine/core/JsonText.h"

namespace {
// Short scenarios are played too, so the board's soundness is fuzzed as well as the reading.
bool ShortEnough(const nlohmann::json& scenario)
{
    const auto steps = scenario.find("steps");
    if (steps == scenario.end())
        return true;
    // Four steps with waits of 2.0 pass; a fifth step or a wait of 2.5 does not.
    if (steps->size() > 4)
        return false;
    for (const auto& step : *steps)
        for (const char* timed : {"wait", "hold"})
            if (step.contains(timed) && step[timed].get<double>() > 2.0)
                return false;
    return true;
}

void ExpectSound(const nlohmann::ordered_json& board)
{
    std::set<std::pair<int, int>> pieces;
    if (board["voxel"].is_array())
        pieces.insert({board["voxel"][0].get<int>(), board["voxel"][1].get<int>()});
    for (const auto& block : board["blocks"])
        if (!pieces.insert({block["at"][0].get<int>(), block["at"][1].get<int>()}).second)
            std::abort();
    // A set of its own: a shard may share a cell with a block or the voxel.
    std::set<std::pair<int, int>> shards;
    for (const auto& shard : board["shards"])
        if (!shards.insert({shard[0].get<int>(), shard[1].get<int>()}).second)
            std::abort();
}
}

// The runner builds the game's scene, which reads the assets folder the game's identity names.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    GameIdentity::Apply();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nlohmann::json scenario;
    try {
        scenario = JsonText::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
        ScenarioRunner::Check(scenario);
    } catch (const std::runtime_error&) {
        return 0;
    }
    // Runs after Check because it reads the step values without testing their types.
    if (!ShortEnough(scenario))
        return 0;
    try {
        ExpectSound(ScenarioRunner::Run(scenario));
    } catch (const ScenarioRunner::ScenarioError&) {
    }
    return 0;
}
