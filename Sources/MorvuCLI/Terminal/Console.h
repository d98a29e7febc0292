#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvu::Console {

// The file descriptors taken as standard input, output and error by Console and Spinner.
struct Streams {
    int input = 0;
    int output = 1;
    int error = 2;
};

Streams streams();
// Points Console and Spinner at other descriptors (tests use pipes and pseudo-terminals).
void useStreams(Streams streams);

// Writes the bytes to standard error as they are, with no lock and no line feed added; only the
// marks of the tool's own styles become their escape sequences (TextStyle::forTerminal).
// Failures are not reported. Held back while the process stops (holdForStop).
void writeRaw(std::string_view bytes);

// The text and one line feed on standard error, with the spinner's line cleared first.
void error(std::string_view text);

// Asks on standard error with " [y/N] " and reads one line from standard input: true only for
// "y" or "yes" in any letter case, with blanks around it. End of input is a no.
bool ask(std::string_view question);

// Pauses the spinner and rewrites the current standard-error line with the text.
void progress(std::string_view text);
// Erases the progress line and lets the spinner resume.
void progressDone();

// The terminal's width in columns: the window size of standard output when it is a terminal,
// else COLUMNS when it reads as a whole number above 0, else 80.
std::int64_t width();

// Whether standard output is a terminal, whatever TERM, NO_COLOR or CI say: what a person sees
// rather than what the shell saves.
bool outputIsTerminal();
// Whether the spinner may draw: standard output and standard error are terminals and TERM is not "dumb".
bool spins();
// Whether text is styled: standard output is a terminal, NO_COLOR and CI are unset, TERM is not "dumb".
bool styles();

// The small koala peeking up beside the lines on standard error (about one second).
void peek(const std::vector<std::string>& beside);

// For a process ending on a signal: the terminal as the shell expects it back, with no spinner
// frame or progress line on the line (Spinner::stopForExit) and the cursor shown. Takes no lock,
// and waits on standard error for at most about a second: a terminal whose output is stopped
// (Ctrl-S), or a pipe no one reads, is left as it is rather than keeping the process alive.
void tidyForExit();

// For a process about to stop on a signal (Ctrl-Z; SIGTTIN or SIGTTOU from the background): the
// tool's writes to standard error are held back from here until `resumeAfterStop`, and the
// terminal is left as the shell expects it while the tool stands still: no spinner frame or
// progress line on the line, styles reset, the cursor shown. `writersFirst`: a write under way is
// let finish first (for a moment at most), so no frame is cut in two. Waits on standard error as
// tidyForExit does.
void holdForStop(bool writersFirst);
// After the stop, when the process goes on: in the terminal's foreground, the drawing is taken up
// again where it was (the cursor hidden again while the koala peeks, its picture drawn again below
// what the shell wrote, the progress line again, a question still awaiting its answer asked again
// on the line below the shell's; the spinner draws its next frame itself); then the writes held
// back go on.
void resumeAfterStop();

} // namespace morvu::Console
