#pragma once
// The step report of commands that do several things in one run. Each step is said the moment
// it happens and recorded with its outcome; with JSON output the whole report is printed at the
// end as one document, while the step lines went to standard error.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"

namespace morvu {

struct Steps {
    struct Step {
        std::string step;  // a short lower-case phrase: "set the copyright"
        std::string state; // applied, dryrun, unchanged or skipped
        std::optional<UUID> plan;

        Json encode() const;
        bool operator==(const Step&) const = default;
    };

    // The command's output form; every line goes through its `say`.
    const Output& output;
    bool dryRun = false;
    std::vector<Step> report;

    Steps(const Output& output, bool dryRun) : output(output), dryRun(dryRun) {}

    // "text." alone, or "text:" followed by the lines, one a line. The lines are plain text (a
    // line is styled by its marker when said), shown without control characters.
    static std::string said(std::string_view text, const std::vector<std::string>& lines);

    // Says "· step: why" (the reason without control characters) and records the step as skipped.
    void skip(std::string_view step, std::string_view why);
    // Says "· sentence: unchanged." once and records each step as unchanged.
    void unchanged(const std::vector<std::string>& steps, std::string_view sentence);
    // Says "Dry run: would <step>" with the lines and records the step as a dry run.
    void planned(std::string_view step, const std::vector<std::string>& lines);

    // Sends a change and waits for approval when the account asks for it, saying the waiting
    // line ("… to <would>, until <expiry>…"), then the done line or what a dry run would do,
    // with the lines under it. Records the step only when the change went through: a plan the
    // first answer already holds, decided other than "applied", fails as after a wait.
    Response<ChangeAnswer> change(const Client& client, std::string_view method, std::string_view path,
                                  const std::optional<Body>& body, std::string_view done, std::string_view would,
                                  const std::vector<std::string>& lines);

    // The report as {"steps": [...]}, pretty with sorted keys.
    std::string document() const;
    // With JSON output, prints the document on standard output; otherwise nothing.
    void finish() const;
};

} // namespace morvu
