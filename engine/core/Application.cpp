#include "engine/core/Application.h"

#include "engine/core/Log.h"
#include "engine/core/WebLink.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace engine {
namespace {

struct AppState {
    std::string version = "0.1.0";
    std::string dataPath;
    std::string settledPath; // the data folder already made or checked
    int targetFrameRate = -1;
    int screenW = 1280, screenH = 720;
    int renderW = 0, renderH = 0;
    bool fullScreen = false;
    int quality = 2;
    std::optional<std::string> screenshot;
    Application::UrlOpener opener = nullptr;
    bool quit = false;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
AppState& app() {
    static AppState s;
    return s;
}

bool openWithXdg(const std::string& url) {
    // posix_spawnp: no shell, the address is a single argv entry. The opener gets standard
    // input, output and error and none of the game's other descriptors.
    pid_t pid = 0;
    // argv wants writable characters, so the program name lives in a string that outlasts the
    // spawn call.
    std::string prog = "xdg-open";
    char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // The result is the error number itself, with 0 for success; errno is not used.
    const int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Log::error("Cannot start xdg-open");
        return false;
    }
    // Reap the opener when it exits so no zombie is left behind; the game does not wait for it.
    std::thread([pid] {
        // pid is captured by value because the function has usually returned by the time the
        // opener exits.
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

// Like mkdir -p, but every folder it makes is owner-only (0700) whatever the umask: the
// folder holds the saves and the install key. True when it made the last one.
bool makeOwnerOnlyFolders(const std::string& path) {
    for (std::size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        const std::string part = path.substr(0, at);
        const bool made = ::mkdir(part.c_str(), 0700) == 0;
        if (made) ::chmod(part.c_str(), 0700);
        if (at == std::string::npos) return made;
    }
}

std::string defaultDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg) return std::string(xdg) + "/roadside";
    if (home && *home) return std::string(home) + "/.local/share/roadside";
    return "./roadside-data";
}

// The data folder made, or an existing one made owner-only, but only when it is the game's
// own: the default per-user folder, a real folder (not a link) owned by this user. A folder
// given with --data-dir that this run did not make may be shared (/tmp, a folder of other
// files): its mode is the player's choice, and one line says when others can reach into it.
void settleDataFolder(const std::string& path, bool isDefault) {
    if (makeOwnerOnlyFolders(path)) return;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || (st.st_mode & 077) == 0) {
        if (fd >= 0) ::close(fd);
        return;
    }
    const bool own = isDefault && st.st_uid == ::geteuid();
    if (!own || ::fchmod(fd, st.st_mode & ~mode_t{077}) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        Log::error("The data folder " + path + " can be reached by other users (mode " + mode +
                   "); left as it is, as the game changes only a folder of its own");
    }
    ::close(fd);
}

} // namespace

const std::string& Application::version() { return app().version; }
void Application::setVersion(std::string v) { app().version = std::move(v); }

const std::string& Application::dataPath() {
    AppState& s = app();
    if (s.dataPath.empty()) s.dataPath = defaultDataPath();
    if (s.settledPath != s.dataPath) {
        settleDataFolder(s.dataPath, s.dataPath == defaultDataPath());
        s.settledPath = s.dataPath;
    }
    return s.dataPath;
}

void Application::setDataPath(std::string path) {
    app().dataPath = std::move(path);
    app().settledPath.clear();
}

int Application::targetFrameRate() { return app().targetFrameRate; }
void Application::setTargetFrameRate(int fps) { app().targetFrameRate = fps; }

int Application::screenWidth() { return app().screenW; }
int Application::screenHeight() { return app().screenH; }
void Application::setScreenSize(int w, int h) {
    app().screenW = w;
    app().screenH = h;
}

// Width and height fall back separately: zero or less means the screen's value.
int Application::renderWidth() { return app().renderW > 0 ? app().renderW : app().screenW; }
int Application::renderHeight() { return app().renderH > 0 ? app().renderH : app().screenH; }
void Application::setResolution(int w, int h, bool fullScreen) {
    app().renderW = w;
    app().renderH = h;
    app().fullScreen = fullScreen;
}
bool Application::fullScreen() { return app().fullScreen; }

int Application::qualityLevel() { return app().quality; }
void Application::setQualityLevel(int level) { app().quality = level < 0 ? 0 : (level > 2 ? 2 : level); }

std::string Application::systemLanguage() {
    // The first usable variable wins: with LC_ALL=C and LANG=de_DE.UTF-8 the result is "de".
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v && std::string(v) != "C" && std::string(v) != "POSIX") {
            std::string s(v);
            return s.substr(0, 2);
        }
    }
    return "en";
}

bool Application::openURL(const std::string& url) {
    if (!isOpenableWebLink(url)) {
        Log::error("Refused to open a link that is not a plain http or https link to a named public host");
        return false;
    }
    return app().opener ? app().opener(url) : openWithXdg(url);
}

void Application::setUrlOpener(UrlOpener opener) { app().opener = opener; }

void Application::quit() { app().quit = true; }
bool Application::quitRequested() { return app().quit; }
void Application::clearQuitRequest() { app().quit = false; }

void Application::captureScreenshot(const std::string& path) { app().screenshot = path; }
std::optional<std::string> Application::takeScreenshotRequest() {
    auto r = std::move(app().screenshot);
    // Moving out of an optional leaves it holding an emptied string, so without the reset the next
    // call would report another request.
    app().screenshot.reset();
    return r;
}

} // namespace engine
