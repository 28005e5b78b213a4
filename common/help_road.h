// Which road a help request takes: the help viewer with the program's help
// file, the topic's HTML page beside the program (opened by the shell), or
// both in turn. The Win32 layer gathers the facts, asks for the next step,
// carries it out and notes what it learnt, until a step ends the request.
#pragma once

namespace vimbrel {

// The system as it reports itself.
struct HelpSystem {
    unsigned major_version = 0;  // Windows' major version; 0: not known
    bool wine = false;           // Wine, which ships a viewer whatever version it reports
};

// Windows up to XP (5.x) ships a viewer of Windows 3.1 help files, and so
// does Wine; Windows Vista (6.0) and later have only a stand-in that says the
// viewer is missing. A system that does not tell its version is taken as one
// with a viewer: the viewer's own answer then decides.
bool viewer_expected(const HelpSystem& system);

struct HelpFacts {
    bool viewer_expected = false;     // viewer_expected() of this system
    bool file_beside = false;         // the help file is beside the program
    bool page_beside = false;         // the topic's HTML page is beside the program
    bool viewer_was_running = false;  // a viewer ran before the first call
    int viewer_failures = 0;          // viewer calls made so far that failed
    bool viewer_answered = false;     // a viewer call succeeded
};

enum class HelpStep {
    call_viewer,  // the viewer, with the file beside by its full path, else its bare name
    open_page,    // the shell opens the page beside the program
    shown,        // the viewer took the request: done
    none,         // nothing can show it
};

// The viewer is asked where one is expected, unless the help file is missing
// beside the program while its pages are there (the viewer would only ask the
// user to find the file). A viewer that fails is asked once more when it was
// not running before (Wine's viewer, just started, can miss the first call);
// a call that reached a running viewer is not repeated, since it may have
// asked the user already. Then the page, when it is there.
HelpStep next_help_step(const HelpFacts& facts);

}  // namespace vimbrel
