#pragma once
// How the process ends on a signal. SIGINT, SIGTERM, SIGHUP and SIGQUIT (Ctrl-C, a kill, a closed
// terminal, Ctrl-\) still end it as the signal does, so a shell sees the usual status (130, 143,
// 129, 131; SIGQUIT without a core file); first the temporary file of every write in progress and
// every temporary folder are removed, and the terminal's line is left clean when the terminal
// takes the bytes within a moment (output stopped with Ctrl-S never keeps the process alive).
// The programs the tool is waiting for get the signal too, with all they started, and are given a
// moment to end before the tool does (Children::endAll).
// SIGTSTP, SIGTTIN and SIGTTOU (Ctrl-Z, a background job at the terminal) still stop it as the
// signal does, but first the terminal is left as the shell expects it (the cursor shown, styles
// reset, no spinner frame on the line); when it is continued in the foreground, it draws again
// where it was (Console::holdForStop, Console::resumeAfterStop).
// SIGXFSZ is ignored: a write past the file-size limit then fails with EFBIG like any failed
// write, instead of killing the tool without a word.

namespace morvu::Signals {

// Sets this up, once, at start-up. A signal the process was started with ignored (SIGHUP under
// nohup, SIGINT in a shell's background job) stays ignored.
void install();

} // namespace morvu::Signals
