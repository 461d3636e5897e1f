#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

// The game's command line. To add an option: a field here and a row in the table in CommandLine.cpp.
struct CommandLine {
    bool headless = false;
    long frames = -1;  // -1: until closed (window) or 600 frames (headless)
    std::optional<std::uint64_t> seed;
    glm::ivec2 size{540, 960};
    std::string screenshotPath;
    std::optional<float> screenshotAfter;
    bool help = false;
    std::string scenarioPath;               // --headless --scenario FILE.json: run it and print the board
    bool autoplay = false;                  // the built-in player plays
    std::optional<int> games;               // default 1
    std::optional<std::string> reportPath;  // default "-", standard output
    bool checkInvariants = false;
    std::optional<int> quitAfterTurns;  // with --autoplay: end the run once that turn is saved
    bool continueSaved = false;         // with --autoplay: continue the saved game instead of a new one
    std::string skin;                   // with --autoplay: the skin the player wears
    std::string language;
    std::string dataDir;
    bool tutorial = false;              // start the tutorial on this run, whatever the record says
    std::optional<bool> multisampling;  // unset: on for real GPUs, off on software rasterisers
    std::string skinPicturesPath;       // save the skins' store pictures on one sheet and exit
    std::string iconPath;               // save the game's icon at iconSize pixels and exit
    int iconSize = 0;
    static constexpr int MaxIconSize = 1024;
    std::string cloudDir;     // empty: the "clouddir" setting, else no cloud
    std::string servicesUrl;  // empty: the "servicesurl" setting, else the cloud folder

    struct Result;
    // Arguments without the program name. On a bad command line the result has an error message and
    // the process should exit with code 2.
    static Result Parse(const std::vector<std::string>& arguments);
    // A web page's query as arguments: "seed=1&autoplay&report=-" is --seed 1 --autoplay --report -.
    // Names and values are URL-decoded ("+" is a blank); a name without a value is a flag.
    static std::vector<std::string> ArgumentsFromQuery(std::string_view query);
    static std::string Usage();
};

struct CommandLine::Result {
    CommandLine options;
    std::string error;
    bool Ok() const { return error.empty(); }
};
