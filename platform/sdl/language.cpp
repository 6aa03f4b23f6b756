// The language a run starts in, for every window the backend opens (the
// desktop's and the page's): the content's languages, the one asked for,
// the player's last and the system's.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/platform.h"
#include "platform/window_settings.h"
#include "platform/sdl/internal.h"

namespace {

bool languageNamed(const std::vector<std::string>& list, const std::string& name) {
    for (const std::string& s : list)
        if (s == name) return true;
    return false;
}

// The system's languages, most preferred first, as SDL names them ("en_GB").
std::vector<std::string> preferredLocales() {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    for (const SDL_Locale* l = locales; l->language; ++l) out.push_back(l->language);
    SDL_free(locales);
    return out;
}

}  // namespace

std::string languageToStart(const std::string& asked, const std::string& remembered, bool headless) {
    // The options screen's languages, and a folder of another that was asked
    // for or chosen before.
    std::vector<std::string> available;
    for (int i = 0; i < platLanguageCount(); ++i) available.push_back(platLanguageAt(i));
    for (const std::string& other : {asked, remembered})
        if (languageAvailable(other) && !languageNamed(available, other)) available.push_back(other);
    const bool known = asked.empty() || languageAvailable(asked);
    if (!known)
        std::fprintf(stderr, "tollavine: the content has no language \"%s\" (no folder bin/lang/%s)\n",
                     asked.c_str(), asked.c_str());
    if (headless) return !asked.empty() && known ? asked : std::string(kBaseLanguage);
    return startLanguage(asked, remembered, preferredLocales(), available);
}
