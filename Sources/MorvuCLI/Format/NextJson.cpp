/*
 * Merges follow-up commands into a JSON answer as `next` members, one on the answer and one on
 * each matching element of the listed array. Lines failing Next::canName are dropped first, and
 * with nothing left, or an answer that isn't an object, the answer is printed with no follow-ups.
 */
#include "MorvuCLI/Format/Next.h"

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/Format.h"

namespace morvu::Format {

// The lines that can be pasted: every next command of every JSON answer passes here.
static Next::Commands pastable(const Next::Commands& commands) {
    Next::Commands kept;
    for (const auto& [key, line] : commands)
        if (Next::canName(line)) kept.emplace(key, line);
    return kept;
}

static Json commandsObject(const Next::Commands& commands) {
    Json object = Json::object();
    for (const auto& [key, line] : commands) object[key] = line;
    return object;
}

std::string json(std::string_view bytes, const Next& given) {
    auto plain = [&] { return Format::json(bytes, std::nullopt); };
    Next next(pastable(given.commands));
    if (given.each) {
        next.each = Next::Each{given.each->key, {}};
        for (const auto& commands : given.each->commands) next.each->commands.push_back(pastable(commands));
    }
    if (next.commands.empty() && !next.each) return plain();
    auto parsed = JsonText::tryParse(bytes);
    // An answer that doesn't parse, or is an array or a scalar, has no place to hold `next`.
    if (!parsed || !parsed->is_object()) return plain();
    Json& answer = *parsed;
    // Assigning replaces any `next` member the answer already holds.
    if (!next.commands.empty()) answer["next"] = commandsObject(next.commands);
    if (next.each) {
        auto member = answer.find(next.each->key);
        if (member != answer.end() && member->is_array()) {
            // Maps pair with elements by index only when every element is an object; extra maps,
            // and elements past the last map, get nothing.
            bool allObjects = true;
            for (const auto& element : *member) allObjects = allObjects && element.is_object();
            if (allObjects) {
                for (size_t i = 0; i < member->size() && i < next.each->commands.size(); ++i)
                    if (!next.each->commands[i].empty()) (*member)[i]["next"] = commandsObject(next.each->commands[i]);
            }
        }
    }
    return JsonText::pretty(answer);
}

} // namespace morvu::Format
