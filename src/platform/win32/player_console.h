// What the console was like before the game changed it: the input mode,
// the attribute, the colour table, the cursor and the window title. Put
// back at every way out: the game's end, Ctrl+C, the window closed.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

#include "platform/win32/palette.h"

namespace liguang::platform {

class PlayerConsole {
public:
    // Notes how the console is now; a handle that is no console is left out.
    void save(HANDLE in, HANDLE out, const ColourTables& tables);
    void put_back() const;

    bool has_input_mode() const { return has_input_mode_; }
    DWORD input_mode() const { return input_mode_; }

private:
    HANDLE in_ = nullptr;
    HANDLE out_ = nullptr;
    bool has_input_mode_ = false;
    DWORD input_mode_ = 0;
    bool has_screen_ = false;
    WORD attr_ = 7;
    CONSOLE_CURSOR_INFO cursor_{25, TRUE};
    ColourTables tables_;
    bool has_colours_ = false;
    ColourTable colours_{};
    bool has_title_ = false;
    std::wstring title_;
};

}  // namespace liguang::platform
