/*
 * Turns a list of argument strings into a filled CommandLine or one error message. A single table
 * drives both directions: Parse looks each argument up there and lets the row's function check and
 * store its values, and Usage prints the same rows as help. Parse first applies the arguments in
 * order, then checks which options may stand together, so the order in which they are given does
 * not matter to those checks. ArgumentsFromQuery turns a web query into the same kind of list,
 * which goes through Parse like any other.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <sstream>

namespace {
struct Option {
    const char* name;
    const char* argument;  // null: a flag
    const char* help;
    // Returns an error message, empty when the values are good; the second is empty but for options
    // that take two.
    std::function<std::string(CommandLine&, const std::string&, const std::string&)> apply;
    // Last and defaulted, so rows taking one value or none leave it out. It is read only when
    // argument is not null.
    bool twoValues = false;
};

// Accepts the text only if the number uses all of it: "12x" parses as 12 but stops before the x,
// so it is refused, as are empty text, a leading blank or plus sign, and a number too large for T.
// On failure value may still have been changed ("12x" leaves 12), so rely on the return value.
template <typename T>
bool ParseNumber(const std::string& text, T& value)
{
    const char* end = text.data() + text.size();
    auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && last == end && !text.empty();
}

// Reaching the end of the stream shows that nothing follows the number: "1.5" passes, "1.5s" and
// "1.5 " do not. Unlike ParseNumber, it skips blanks before the number.
bool ParseSeconds(const std::string& text, float& value)
{
    std::istringstream stream(text);
    stream >> value;
    return stream && stream.eof() && std::isfinite(value);
}

const std::vector<Option>& Options()
{
    // Built on the first call and never changed after, so the pointers Parse takes to its rows
    // stay valid. Usage lists the options in this order.
    static const std::vector<Option> options = {
        {"--headless", nullptr, "run the game loop with the fixed-step clock and no window, GL or audio",
         [](CommandLine& o, const std::string&, const std::string&) {
             o.headless = true;
             return std::string();
         }},
        {"--frames", "N", "stop after N frames",
         [](CommandLine& o, const std::string& v, const std::string&) {
             // The -1 that stands for "no limit" can't be given by hand: it parses, but fails the
             // test for 0 or more.
             return ParseNumber(v, o.frames) && o.frames >= 0 ? std::string()
                                                              : "--frames needs a whole number of frames, not " + v;
         }},
        {"--seed", "S", "seed the random source",
         [](CommandLine& o, const std::string& v, const std::string&) {
             // Unsigned, so the parser refuses a minus sign instead of wrapping "-1" round to a
             // huge seed.
             std::uint64_t seed = 0;
             if (!ParseNumber(v, seed))
                 return "--seed needs a whole number, not " + v;
             o.seed = seed;
             return std::string();
         }},
        {"--size", "WxH", "window size in pixels (default 540x960)",
         [](CommandLine& o, const std::string& v, const std::string&) {
             // "540x960" has its x at 3, giving "540" and "960". The test for a missing x must
             // come first, since x + 1 would then wrap to 0. In "540x" the second part is empty
             // and in "540x960x2" it is "960x2"; ParseNumber refuses both. Each side must be from
             // 16 to 16384.
             const auto x = v.find('x');
             glm::ivec2 size{0};
             if (x == std::string::npos || !ParseNumber(v.substr(0, x), size.x) ||
                 !ParseNumber(v.substr(x + 1), size.y) || size.x < 16 || size.y < 16 || size.x > 16384 ||
                 size.y > 16384)
                 return "--size needs WIDTHxHEIGHT in pixels, such as 540x960, not " + v;
             o.size = size;
             return std::string();
         }},
        {"--screenshot", "FILE", "save the frame as a PNG file and exit (with --after)",
         [](CommandLine& o, const std::string& v, const std::string&) {
             o.screenshotPath = v;
             return std::string();
         }},
        {"--after", "SECONDS", "game time before the screenshot is taken (default 0)",
         [](CommandLine& o, const std::string& v, const std::string&) {
             float seconds = 0.0f;
             if (!ParseSeconds(v, seconds) || seconds < 0.0f)
                 return "--after needs a number of seconds, 0 or more, not " + v;
             o.screenshotAfter = seconds;
             return std::string();
         }},
        {"--scenario", "FILE", "with --headless: lay out and play the scenario file, print the board as JSON",
         [](CommandLine& o, const std::string& v, const std::string&) {
             o.scenarioPath = v;
             return std::string();
         }},
        {"--autoplay", nullptr, "the built-in player plays (headless: as fast as it goes)",
         [](CommandLine& o, const std::string&, const std::string&) {
             o.autoplay = true;
             return std::string();
         }},
        {"--games", "N", "with --autoplay: games to play (default 1)",
         [](CommandLine& o, const std::string& v, const std::string&) {
             // Parsed into a local so that the optional is set only by a good value; Parse later
             // reads a set optional as "this option was given".
             int games = 0;
             if (!ParseNumber(v, games) || games <= 0)
                 return "--games needs a whole number above 0, not " + v;
             o.games = games;
             return std::string();
         }},
        {"--report", "FILE", "with --autoplay: where the JSON report goes, - for standard output (default)",
         [](CommandLine& o, const std::string& v, const std::string&) {
             o.reportPath = v;
             return std::string();
         }},
        {"--quit-after-turns", "N", "with --autoplay and --data-dir: end the run once turn N has been saved, mid-game",
         [](CommandLine& o, const std::string& v, const std::string&) {
             int turns = 0;
             if (!ParseNumber(v, turns) || turns <= 0)
                 return "--quit-after-turns needs a whole number above 0, not " + v;
             o.quitAfterTurns = turns;
             return std::string();
         }},
        {"--continue", nullptr, "with --autoplay and --data-dir: continue the game in progress saved there",
         [](CommandLine& o, const std::string&, const std::string&) {
             o.continueSaved = true;
             return std::string();
         }},
        {"--check-invariants", nullptr, "with --autoplay: check the board after every frame",
         [](CommandLine& o, const std::string&, const std::string&) {
             o.checkInvariants = true;
             return std::string();
         }},
        {"--skin", "NAME", "with --autoplay: the player wears this skin and uses its power when it helps",
         [](CommandLine& o, const std::string& v, const std::string&) {
             o.skin = v;
             return std::string();
         }},
        {"--language", "NAME", "use this language instead of the device's (English, Russian)",
         [](CommandLine& o, const std::string& v, const std::string&) {
             o.language = v;
             return std::string();
         }},
        {"--multisampling", "on|off", "smooth edges with 4x multisampling (default: on, off on software GL)",
         [](CommandLine& o, const std::string& v, const std::string&) {
             // Storing off is not the same as storing nothing: an unset optional leaves the choice
             // to the default.
             if (v != "on" && v != "off")
                 return "--multisampling needs on or off, not " + v;
             o.multisampling = v == "on";
             return std::string();
         }},
        {"--data-dir", "DIR", "keep the player's files in DIR",
         [](CommandLine& o, const std::string& v, const std::string&) {
             o.dataDir = v;
             return std::string();
         }},
        {"--skin-pictures", "FILE", "save every skin's store picture on one PNG sheet and exit",
         [](CommandLine& o, const std::string& v, const std::string&) {
             o.skinPicturesPath = v;
             return std::string();
         }},
        {"--icon", "SIZE FILE", "save the game's icon, SIZE x SIZE pixels, as a PNG file and exit",
         [](CommandLine& o, const std::string& v, const std::string& file) {
             int size = 0;
             if (!ParseNumber(v, size) || size < 1 || size > CommandLine::MaxIconSize)
                 return "--icon needs a size in pixels from 1 to " + std::to_string(CommandLine::MaxIconSize) +
                        ", not " + v;
             o.iconSize = size;
             o.iconPath = file;
             return std::string();
         },
         true},
        {"--cloud-dir", "DIR", "sign in to the game services kept in DIR (leaderboard, cloud saved game)",
         [](CommandLine& o, const std::string& v, const std::string&) {
             o.cloudDir = v;
             return std::string();
         }},
        {"--services-url", "URL",
         "sign in to a quarrion-services server at URL (http://HOST:PORT or https://HOST:PORT)",
         [](CommandLine& o, const std::string& v, const std::string&) {
             // The error is wrapped in std::string because a lambda's return statements must all
             // deduce the same type, and a bare literal would not match the one below.
             if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0)
                 return std::string("--services-url must begin with http:// or https://");
             o.servicesUrl = v;
             return std::string();
         }},
        {"--tutorial", nullptr, "start the tutorial on this run too (with --autoplay: the player goes through it)",
         [](CommandLine& o, const std::string&, const std::string&) {
             o.tutorial = true;
             return std::string();
         }},
        {"--help", nullptr, "show this help",
         [](CommandLine& o, const std::string&, const std::string&) {
             o.help = true;
             return std::string();
         }},
    };
    return options;
}
}

// Stops at the first error, with the options before it already applied, so callers check Ok()
// before using them. An option given twice is applied twice and the later value stands. An empty
// list gives the defaults.
CommandLine::Result CommandLine::Parse(const std::vector<std::string>& arguments)
{
    Result result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // The two branches differ in type, so this is a new string whose life the reference
        // extends, not an alias of the argument. It stays the option's name while i moves on over
        // the values.
        const std::string& name = arguments[i] == "-h" ? "--help" : arguments[i];
        const Option* option = nullptr;
        // Names must match exactly, so "--seed=5" is unknown here. The search does not stop at a
        // match: if two rows shared a name, the later one would win.
        for (const Option& candidate : Options())
            if (name == candidate.name)
                option = &candidate;
        if (!option) {
            result.error = "unknown option " + arguments[i];
            return result;
        }
        std::string value;
        std::string second;
        if (option->argument) {
            // Makes sure the values exist before they are read. For "--icon 64" alone, i is 0 and
            // 0 + 2 >= 2, so the error is "--icon needs SIZE FILE"; with a file name there are 3
            // arguments and it passes.
            if (i + (option->twoValues ? 2 : 1) >= arguments.size()) {
                result.error = name + " needs " + option->argument;
                return result;
            }
            // Takes the next argument whatever it looks like: in "--seed --headless" the second
            // word is the seed's value, and is refused as no number. Advancing i keeps the loop
            // from reading values as options.
            value = arguments[++i];
            if (option->twoValues)
                second = arguments[++i];
        }
        result.error = option->apply(result.options, value, second);
        if (!result.Ok())
            return result;
    }
    // These checks need the complete set of options, so they come after the loop, and only the
    // first that fails is reported. Optionals are tested for being set, not for their value:
    // "--after 0" without a screenshot is still an error.
    const CommandLine& o = result.options;
    if (!o.screenshotPath.empty() && o.headless)
        result.error = "--screenshot needs a window and a GPU picture; it can not be used with --headless";
    else if (!o.iconPath.empty() && o.headless)
        result.error = "--icon renders with the GPU; it can not be used with --headless";
    else if (!o.skinPicturesPath.empty() && o.headless)
        result.error = "--skin-pictures renders with the GPU; it can not be used with --headless";
    else if (o.screenshotAfter && o.screenshotPath.empty())
        result.error = "--after only goes with --screenshot FILE";
    else if (!o.scenarioPath.empty() && !o.headless)
        result.error = "--scenario runs headless: add --headless";
    else if (!o.scenarioPath.empty() && o.autoplay)
        result.error = "--scenario and --autoplay can not be used together";
    else if (!o.autoplay && (o.games || o.reportPath || o.checkInvariants))
        result.error = "--games, --report and --check-invariants only go with --autoplay";
    else if (!o.autoplay && !o.skin.empty())
        result.error = "--skin only goes with --autoplay";
    else if ((o.quitAfterTurns || o.continueSaved) && (!o.autoplay || o.dataDir.empty()))
        result.error = "--quit-after-turns and --continue go with --autoplay and --data-dir";
    return result;
}

namespace {
std::string DecodeUrlPart(std::string_view text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape counts only if two characters follow the % and both are hex digits: "%41"
        // becomes "A", while "%4G" and a % at the end stay as they are. Output is not scanned
        // again, so "%2B" gives a plus sign, not a blank.
        unsigned value = 0;
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() &&
                   std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16).ptr == text.data() + i + 3) {
            decoded += static_cast<char>(value);
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}
}

std::vector<std::string> CommandLine::ArgumentsFromQuery(std::string_view query)
{
    std::vector<std::string> arguments;
    while (!query.empty()) {
        // With no & left, find gives npos, and the minimum makes the rest of the query the last
        // pair.
        const std::size_t end = std::min(query.find('&'), query.size());
        const std::string_view pair = query.substr(0, end);
        // Drops the pair and its &. The last pair has no &, so the count is held to the size,
        // which remove_prefix must not exceed.
        query.remove_prefix(std::min(end + 1, query.size()));
        const std::size_t equals = pair.find('=');
        // Splitting comes before decoding, so an escaped & or = (%26, %3D) stays part of its name
        // or value. Without an = the whole pair is the name.
        const std::string name = DecodeUrlPart(pair.substr(0, equals));
        // Skips the empty pairs of "a&&b" and pairs such as "=5".
        if (name.empty())
            continue;
        arguments.push_back("--" + name);
        // Only the first = splits, so "a=b=c" has the value "b=c". For "a=" no value is added,
        // just as for "a".
        if (equals != std::string_view::npos && equals + 1 < pair.size())
            arguments.push_back(DecodeUrlPart(pair.substr(equals + 1)));
    }
    return arguments;
}

std::string CommandLine::Usage()
{
    std::string usage = "Usage: quarrion [options]\n";
    for (const Option& option : Options()) {
        std::string left =
            std::string("  ") + option.name + (option.argument ? std::string(" ") + option.argument : "");
        // Help starts at column 24, or two blanks after a longer left side: "  --seed S" is padded
        // from 10 to 24, "  --multisampling on|off" from 24 to 26.
        left.resize(std::max<std::size_t>(left.size() + 2, 24), ' ');
        usage += left + option.help + "\n";
    }
    return usage;
}
