#pragma once
// Hand-offs from the link to the rest of the program. Every hook is optional: an unset hook
// is skipped. All run on the window thread, inside the parse of the frame that caused them.
#include <QString>
#include <functional>

struct LinkHooks {
    // End of a settings read (PEE address 255 while MainState::bEEPromReadWaiting), after the
    // image is complete, the poll switch is on again and bEEPromDifferenceFound is cleared:
    std::function<void()> fillSettingFieldsFromImage;     // when bEEPromCompareMode was clear
    std::function<void()> compareSettingFieldsWithImage;  // when it was set (cleared before)
    // Every memory reply, after its cell is stored in the current unit's image.
    std::function<void(int address)> memoryCellStored;
    // A memory reply whose value is not a byte (0 to 255), or whose checksum failed: its cell
    // is left as it was.
    std::function<void(int address)> memoryCellRefused;
};
