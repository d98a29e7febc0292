/*
 * Gives CLIError its fixed parts: raw exit codes mapped back to kinds, the words for each kind,
 * the exit-code help line built from allKinds, the shared signed-out error, and the refusal to
 * overwrite files.
 */
#include "MorvuCLI/Core/CLIError.h"

namespace morvu {

std::optional<CLIError::Kind> CLIError::kindFrom(int rawValue) {
    // Only 1 to 11 map to a kind, matching the eleven cases helpWord names; 0, negatives and
    // anything larger give nothing.
    if (rawValue < 1 || rawValue > 11) return std::nullopt;
    return static_cast<Kind>(rawValue);
}

const char* CLIError::helpWord(Kind kind) {
    switch (kind) {
    case Kind::failed: return "failed";
    case Kind::usage: return "used wrongly";
    case Kind::signedOut: return "not signed in";
    case Kind::notAllowed: return "not allowed (the sign-in's scopes or apps)";
    case Kind::denied: return "denied (in the morvu app, or at the question)";
    case Kind::unconfirmed: return "needs --yes (no terminal to ask at)";
    case Kind::notFound: return "not found";
    case Kind::quota: return "over a quota";
    case Kind::unavailable: return "morvu unreachable";
    case Kind::pending: return "still waiting when the time ran out";
    case Kind::outdated: return "morvu needs updating";
    }
    return "";
}

const std::string& CLIError::help() {
    // The line is built once, on the first call, and kept. Kinds appear in allKinds' order, each
    // as its number and then its words, separated by commas and ending with a full stop.
    static const std::string line = [] {
        std::string text = "Exit codes: ";
        bool first = true;
        for (Kind kind : allKinds) {
            if (!first) text += ", ";
            first = false;
            text += std::to_string(static_cast<int>(kind));
            text += ' ';
            text += helpWord(kind);
        }
        return text + ".";
    }();
    return line;
}

const CLIError& CLIError::signedOut() {
    static const CLIError error(Kind::signedOut, "Not signed in. Run morvu login.");
    return error;
}

CLIError CLIError::notWritten(const std::string& what, const std::vector<std::string>& paths) {
    // With two paths, the text is `what` and ", so nothing was written:", then each path on its
    // own line indented two spaces, then the --force hint. The kind is failed.
    std::string text = what + ", so nothing was written:\n";
    for (size_t i = 0; i < paths.size(); ++i) {
        if (i > 0) text += "\n";
        text += "  " + paths[i];
    }
    text += "\n--force writes over them.";
    return CLIError(Kind::failed, text);
}

} // namespace morvu
