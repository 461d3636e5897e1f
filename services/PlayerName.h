#pragma once
#include <string>

// A nickname as the services keep it: letters (Latin and Cyrillic), digits, spaces and "_-.", with no
// blank at either end. A name longer than the ratings' nickname column is cut as the ratings cut a
// 40-character name that needs twice its column's width: its first 15 characters followed by "...".
class PlayerName {
public:
    static constexpr int MaxCharacters = 20;
    static constexpr int KeptWhenCut = 15;

    struct Result {
        std::string name;
        std::string error;  // empty when the name is usable
    };
    static Result Clean(const std::string& text);
};
