#pragma once
// The localisation table: texts of the game's terms in English, Russian and Chinese
// (Simplified), chosen from the system language with English as the fallback.
#include <string>

namespace platform {

class Localization {
public:
    // The text of a term in the current language; the term itself when the table lacks it.
    static std::string term(const std::string& key);
    // "en", "ru" or "zh"; set from the system language on first use.
    static const std::string& language();
    static void setLanguage(const std::string& code);
};

} // namespace platform
