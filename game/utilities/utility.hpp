#pragma once
// Utility: static helpers the game's screens share. This file holds the time text.
#include <string>

class Utility {
public:
    Utility() = delete;

    /// Minutes and seconds of a time in seconds, "MM:SS", with hours in front from one hour
    /// on, "H...H:MM:SS"; each number has at least two digits. Fractions of a second are
    /// dropped, never rounded. A NaN time reads as 0, a time past the 32-bit range of hours as
    /// the largest count.
    static std::string GetFormattedTimeString(float time);
};
