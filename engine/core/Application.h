#pragma once
// Application information shared by the whole process: version, data folder, target frame
// rate, screen size and quality, web links and the end-of-frame screen capture request.
#include <optional>
#include <string>

namespace engine {

class Application {
public:
    static const std::string& version();
    static void setVersion(std::string v);

    // Per-user folder for stores, logs and screenshots. Created on first use, owner-only (0700).
    // Default: $XDG_DATA_HOME/roadside or ~/.local/share/roadside. An existing default folder of
    // this user is made owner-only too; a folder given with setDataPath that the game did not
    // make keeps its mode (one line says when others can reach it).
    static const std::string& dataPath();
    static void setDataPath(std::string path);

    static int targetFrameRate();
    static void setTargetFrameRate(int fps);

    static int screenWidth();
    static int screenHeight();
    static void setScreenSize(int w, int h);

    // Size the game renders at (full-screen resolution setting); defaults to the screen size.
    static int renderWidth();
    static int renderHeight();
    static void setResolution(int w, int h, bool fullScreen);
    static bool fullScreen();

    static int qualityLevel();
    static void setQualityLevel(int level);

    // System language as a two-letter code ("en", "ru", ...), from LANG/LC_ALL.
    static std::string systemLanguage();

    // Opens an http or https address (the scheme in any letter case, no spaces or control
    // characters) in the user's browser, without a shell, the address passed as one argument and
    // none of the game's open files. Anything else is refused with an error line. Returns whether
    // it started.
    static bool openURL(const std::string& url);
    // Tests replace the opener; the default starts xdg-open.
    using UrlOpener = bool (*)(const std::string& url);
    static void setUrlOpener(UrlOpener opener);

    // Asks the windowed game to close after this frame (the menu's and the pause panel's Quit).
    static void quit();
    static bool quitRequested();
    static void clearQuitRequest();

    // Asks the renderer to write the next finished frame to a PNG file.
    static void captureScreenshot(const std::string& path);
    static std::optional<std::string> takeScreenshotRequest();
};

} // namespace engine
