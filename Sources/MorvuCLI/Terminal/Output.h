#pragma once
#include <map>
#include <string>
#include <string_view>

#include "MorvuCLI/Core/Json.h"

namespace morvu {

// The three ways a command prints, shared by the output option groups. With an answer for a
// program, standard output holds exactly that answer and every human line goes to standard error.
class Output {
public:
    virtual ~Output() = default;

    // Whether the answer is printed as JSON.
    virtual bool json() const = 0;
    // Whether human lines must keep off standard output.
    virtual bool quiet() const { return json(); }

    // One human line along the way (it may hold line feeds; each line is styled by its marker).
    // Human lines, here and in `emit`, are shown through TextStyle::shown.
    void say(std::string_view text) const;
    // The final answer from a dictionary, or the done line for people.
    void emit(const Json& dictionary, std::string_view done) const;
    // The final answer from JSON bytes (usually the service's answer as received) with follow-up
    // commands, or the done line for people.
    void emit(std::string_view bytes, std::string_view done, const std::map<std::string, std::string>& next) const;
};

// Writes text to standard output as it is, but for the marks of the tool's own styles, which
// become their escape sequences (TextStyle::forTerminal); a closed pipe is not an error.
void printText(std::string_view text);
// Writes text and a line feed to standard output.
void printLine(std::string_view text);
// Flushes standard output and gives the errno of the first write to it that
// failed, or 0. A closed pipe counts as no failure: the reader simply wanted no more.
int finishOutput();

} // namespace morvu
