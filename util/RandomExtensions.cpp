/*
 * Draws a weighted index and composes random names from fixed lists. Both consume the global
 * random source, so the number and order of draws are part of what a seed replays.
 */
#include "util/RandomExtensions.h"

#include <stdexcept>

#include "engine/core/Random.h"

int RandomExtensions::Probability(std::span<float> probabilities)
{
    if (probabilities.empty())
        throw std::invalid_argument("Probabilities can't an array woth zero length");

    float sum = 0.0f;
    for (float& weight : probabilities) {
        if (weight < 0.0f)
            weight = 0.0f;
        sum += weight;
    }
    // With every weight 0 there is nothing to normalise; the walk below then ends on the last index.
    // Leaving the zeros in place keeps NaNs out of the caller's array.
    if (sum > 0.0f)
        for (float& weight : probabilities)
            weight /= sum;

    // Weights {2, 0, 6} have become {0.25, 0, 0.75}: a draw of 0.2 returns 0, and 0.3 passes the
    // running total and falls through to 2.
    const float r = Random::Value();
    const int last = static_cast<int>(probabilities.size()) - 1;
    float total = 0.0f;
    for (int i = 0; i < last; ++i) {
        const float weight = probabilities[static_cast<std::size_t>(i)];
        // Without this skip a draw of exactly 0 would satisfy r <= total and pick a leading zero
        // weight.
        if (weight == 0.0f)
            continue;
        total += weight;
        if (r <= total)
            return i;
    }
    return last;
}

std::string RandomExtensions::Pick(const std::array<std::string_view, 10>& list)
{
    return std::string(list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))]);
}

std::string RandomExtensions::Name() { return Pick(_names); }

std::string RandomExtensions::Surame() { return Pick(_surnames); }

std::string RandomExtensions::Patronymic() { return Pick(_patronymics); }

std::string RandomExtensions::Fullname()
{
    // Drawn in its own statement because the operands of + may be evaluated in either order, which
    // would change what a seed gives.
    std::string name = Name();
    return name + " " + Surame();
}

std::string RandomExtensions::NamePatronymic()
{
    std::string name = Name();
    return name + " " + Patronymic();
}

std::string RandomExtensions::FullnamePatronymic()
{
    std::string name = Name();
    std::string surname = Surame();
    return name + " " + surname + " " + Patronymic();
}
