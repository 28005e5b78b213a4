// The client of the X helper (bench/xclick.c): presses made through the X
// test extension, as a person's mouse makes them, timed on our clock. The
// helper is started once; each press's time is the moment the helper has
// flushed it to the X server, so that its own start-up is never measured.
#pragma once

#include <string>
#include <vector>

namespace benchutil {

struct XClicker {
    std::string win_dir, unix_dir;
    bool running = false;
    bool held = false;           // a "down" not yet followed by its "up"
    std::string held_button;     // what followed that "down": "" or " 3"
    std::vector<double> lag_ms;  // from the press flushed to our seeing it reported
};

// Starts the helper named by the environment variable VIMBREL_XCLICK;
// false (and nothing started) without it or when it does not answer.
bool start_xclicker(XClicker& x);
// Lets go of a held button and ends the helper.
void stop_xclicker(XClicker& x);
// Sends "move X Y", "click", "down" or "up" (the left button, or the one
// named after them: "click 3" is the right one); returns the time (our
// clock) the helper carried it out, or -1.
double x_command(XClicker& x, const std::string& command);

}  // namespace benchutil
