#pragma once
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/SceneSingleton.h"

// Texts by code in the device's language, all read at creation from one UTF-8 JSON file in the read-only
// assets folder: {"supports": [languages, fallback first], "ids": [{"id", "languages": [{"language", "text"}]}]}.
class LocalizationManager : public SceneSingleton<LocalizationManager> {
public:
    static constexpr const char* DefaultFilename = "localization.json";

    // The text of the code in the language in use. A missing code or text is a fault of the data: it is
    // logged once per code and the code itself is shown, so an incomplete file never stops a game.
    const std::string& GetText(const std::string& code) const;
    bool HasText(const std::string& code) const;
    const std::string& SystemLanguage() const { return _systemLanguage; }

    // The code whose lookup last gave this text (banners arrive as texts; the scenario runner names their codes).
    const std::string* CodeOfText(const std::string& text) const;

    // Reads the file now (creation does it with the assets folder and the device language); throws
    // std::runtime_error naming the file and the problem when it is missing or malformed. Creation does
    // not throw: it logs that and shows every text by its code.
    void Load(const std::string& path, const std::string& deviceLanguage);
    // The same from the file's text; `path` names it in the messages.
    void LoadText(const std::string& text, const std::string& path, const std::string& deviceLanguage);

    // Scene settings, read at creation.
    void SetFilename(std::string filename) { _filename = std::move(filename); }

protected:
    void Awake() override;

private:
    std::string _filename = DefaultFilename;
    std::map<std::string, std::map<std::string, std::string>> _codes;
    std::string _systemLanguage;
    mutable std::unordered_map<std::string, std::string> _codeOfText;
    mutable std::set<std::string> _missing;
};
