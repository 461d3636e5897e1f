#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>

// Weighted random choice and the random person names of the ratings list. Every draw goes through
// the engine's global random source, so a seed replays them.
class RandomExtensions {
public:
    RandomExtensions() = delete;

    // An index chosen by weight. Negative weights count as 0 and the weights are normalised in the
    // caller's array (callers build a fresh array for each draw). A zero weight is never chosen,
    // except the last index, which is also the answer when every weight is 0.
    static int Probability(std::span<float> probabilities);

    static std::string Name();
    static std::string Surame();
    static std::string Patronymic();
    static std::string Fullname();
    static std::string NamePatronymic();
    static std::string FullnamePatronymic();

private:
    static std::string Pick(const std::array<std::string_view, 10>& list);

    // The first given name and the first surname carry a filler word, so one pick in ten is an
    // over-long name and the ratings rows meet long names in ordinary play.
    static constexpr std::array<std::string_view, 10> _names{
        "James Abcdefghijklm", "Oliver", "Harry", "Jack", "George", "Thomas", "William", "Charlie", "Henry", "Edward",
    };
    static constexpr std::array<std::string_view, 10> _surnames{
        "Smith Abcdefghijklmn", "Jones", "Taylor", "Brown", "Wilson", "Evans", "Walker", "Wright", "Thompson", "Hughes",
    };
    static constexpr std::array<std::string_view, 10> _patronymics{
        "Johnson",  "Williams", "Robinson", "Davies",    "Richardson",
        "Harrison", "Peterson", "Jackson",  "Stevenson", "Dawson",
    };
};
