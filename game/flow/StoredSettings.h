#pragma once
// The menu's settings as the stored-settings store holds them, read through the checked reads of
// StoredValues (a value out of range gives its default). apply() puts volume, mute, quality and resolution into
// effect; the game calls it once at start, before the first frame is drawn.
struct StoredSettings {
    float soundVolume = 1.0f;
    int qualityLevel = 2;
    bool mute = false;
    bool resolution100 = true;
    bool resolution75 = false;
    bool resolution50 = false;
    float sensitivity = 8.0f;
    bool tiltSteering = false;
    float tiltSensitivity = 1.0f;

    static StoredSettings read();
    // 100, 75 or 50 when exactly one resolution is chosen, else 0 (leave the resolution).
    int resolutionPercent() const;
    // The render size for a percentage of the screen: single precision, nearest, halves to even.
    static void resolutionFor(int percent, int screenWidth, int screenHeight, int& width, int& height);
    // Master volume, pause of all sound, quality level and the render size for the current
    // screen; the window keeps its mode. A quality outside 0..2 leaves the quality as it is.
    void apply() const;
};
