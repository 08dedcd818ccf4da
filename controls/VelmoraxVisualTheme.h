#pragma once

// The program's three visual themes, numbered as the option page offers them: 19 the
// light look (the platform's own palette), 20 a dark grey look, 21 a black look. The theme
// is kept as "ApplicationLook" under the program's settings key and applied to the whole
// application, which redraws every window.
class CVelmoraxVisualTheme
{
public:
    static constexpr int nThemeFirst = 19;
    static constexpr int nThemeLast = 21;
    static constexpr int nThemeDefault = 19;

    // The theme in force.
    static int GetTheme();
    // Applies a theme (an unknown number counts as the default) and stores it; false when
    // it was in force already, so nothing was switched.
    static bool SetTheme(int nTheme);
    // Applies the stored theme; the start of the frame calls it.
    static void LoadAndApply();
    // How many times a theme was switched (tests watch it).
    static int GetSwitchCount();

private:
    static void Apply(int nTheme);
};
