/*
 * Turns an experiment list into text in two ways. `experiments` builds one block per experiment: a
 * heading from `heading`, then, when there are live variants, an indented column table from
 * `variants`. `TextLayout::joined` puts the blocks together. `experimentsTable` flattens the same
 * data into one row per goal, keeping the raw key and winner and writing fractions through
 * `fraction`. Both take the state from `state()`, so a winner always reads as ended.
 */
#include "MorvuCLI/Kit/ExperimentText.h"

#include <optional>

#include "MorvuCLI/Core/Fmt.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Terminal/Columns.h"
#include "MorvuCLI/Terminal/TextLayout.h"

namespace morvu::MorvuKitText {
namespace {

std::string heading(const Experiment& experiment, TextStyle style) {
    const std::string key = style.bold(Unicode::onOneLine(experiment.key));
    switch (experiment.state()) {
    case Experiment::State::ended:
        // Dereferencing `winner` holds because `state()` is ended only when `winner` is set.
        return style.dim("\u25CB") + " " + key + "  ended, " + Unicode::onOneLine(*experiment.winner) + " won";
    case Experiment::State::waiting: return style.amber("\u25CF") + " " + key + "  waiting for another to end";
    // Running breaks out to the return after the switch, so every path returns a heading.
    case Experiment::State::running: break;
    }
    return style.green("\u25CF") + " " + key + "  running";
}

std::string goalCell(const Goal& goal) {
    // A missing conversion shows an en dash so the column still has a cell; the chance to beat the
    // control is appended after a comma only when present.
    std::string cell = goal.conversion ? Format::percent(*goal.conversion) : "\u2013";
    if (goal.chanceToBeatControl) cell += ", " + Format::percent(*goal.chanceToBeatControl) + " to beat the control";
    return cell;
}

std::vector<std::string> variants(const std::vector<Variant>& live, TextStyle style) {
    std::vector<Columns::Row> rows;
    Columns::Row header{"Variant", "Users"};
    // A cell is one line: a line break or a tab in the service's text shows as a space.
    for (const auto& goal : live.front().goals) header.push_back(Unicode::onOneLine(goal.label()));
    rows.push_back(std::move(header));
    for (const auto& variant : live) {
        Columns::Row row{Unicode::onOneLine(variant.name), Format::number(variant.people)};
        for (const auto& goal : variant.goals) row.push_back(goalCell(goal));
        rows.push_back(std::move(row));
    }
    std::vector<std::string> lines = Columns::lines(rows);
    // Only the header line is dimmed; the guard keeps `front()` off an empty result.
    if (!lines.empty()) lines.front() = style.dim(lines.front());
    // Two spaces indent the table under its heading.
    for (auto& line : lines) line.insert(0, "  ");
    return lines;
}

std::string fraction(const std::optional<double>& value) {
    if (!value) return "";
    // Four decimals, as in 0.5 giving "0.5000"; an absent value gives an empty cell rather than a
    // zero.
    return fmt::format("{:.4f}", *value);
}

const char* stateWord(Experiment::State state) {
    switch (state) {
    case Experiment::State::ended: return "ended";
    case Experiment::State::waiting: return "waiting";
    case Experiment::State::running: break;
    }
    return "running";
}

} // namespace

std::vector<std::string> experiments(const ExperimentList& list, TextStyle style) {
    // An empty list gives one line of guidance instead of no output.
    if (list.experiments.empty()) return {"No experiments yet: they start once the app's code ships one."};
    std::vector<TextLayout::Lines> blocks;
    for (const auto& experiment : list.experiments) {
        TextLayout::Lines block{heading(experiment, style)};
        if (!experiment.live.empty())
            for (auto& line : variants(experiment.live, style)) block.push_back(std::move(line));
        blocks.push_back(std::move(block));
    }
    return TextLayout::joined(blocks);
}

Table experimentsTable(const ExperimentList& list) {
    Table table;
    table.header = {"Experiment", "State", "Winner", "Variant", "Users", "Goal", "Reached", "Conversion",
                    "Chance to Beat Control"};
    for (const auto& experiment : list.experiments) {
        // These three columns repeat on every row of the experiment, so each row stands on its
        // own.
        const std::vector<std::string> first{experiment.key, stateWord(experiment.state()),
                                             experiment.winner.value_or("")};
        if (experiment.live.empty()) {
            auto row = first;
            // `resize` pads with empty strings out to the nine header columns.
            row.resize(9);
            table.rows.push_back(std::move(row));
            continue;
        }
        for (const auto& variant : experiment.live) {
            // `five` holds the five columns shared by all of this variant's goal rows.
            auto five = first;
            five.push_back(variant.name);
            five.push_back(std::to_string(variant.people));
            if (variant.goals.empty()) {
                five.resize(9);
                table.rows.push_back(std::move(five));
                continue;
            }
            for (const auto& goal : variant.goals) {
                auto row = five;
                row.push_back(goal.label());
                row.push_back(std::to_string(goal.reached));
                row.push_back(fraction(goal.conversion));
                row.push_back(fraction(goal.chanceToBeatControl));
                table.rows.push_back(std::move(row));
            }
        }
    }
    return table;
}

} // namespace morvu::MorvuKitText
