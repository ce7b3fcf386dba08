#pragma once
// The time family of Utility: the time text the screens show. Reached through Utility
// (utility.hpp), e.g. Utility::GetFormattedTimeString(95) == "01:35".
#include <string>

class UtilityTime {
public:
    UtilityTime() = delete;

    /// Minutes and seconds of a time in seconds, "MM:SS", with hours in front from one hour
    /// on, "H...H:MM:SS"; each number has at least two digits. Fractions of a second are
    /// dropped, never rounded. A NaN time reads as 0, a time past the 32-bit range of hours as
    /// the largest count.
    static std::string GetFormattedTimeString(float time);
};
