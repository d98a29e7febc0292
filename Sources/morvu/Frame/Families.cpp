#include "morvu/Frame/Families.h"

namespace morvu {

std::span<const Family> families() {
    // The root help lists the families in this order.
    static constexpr Family table[] = {
        {"login", commands::account::login::add},
        {"logout", commands::account::logout::add},
        {"whoami", commands::account::whoami::add},
        {"apps", commands::apps::add},
        {"link", commands::apps::link::add},
        {"config", commands::config::add},
        {"status", commands::status::add},
        {"doctor", commands::doctor::add},
        {"update", commands::update::add},
        {"reviews", commands::reviews::add},
        {"email", commands::email::add}, // hidden from the root help
        {"sales", commands::sales::add},
        {"payouts", commands::payouts::add},
        {"kit", commands::kit::add},
        {"builds", commands::builds::add},
        {"testers", commands::testers::add},
        {"testflight", commands::testflight::add},
        {"versions", commands::versions::add},
        {"metadata", commands::metadata::add},
        {"assets", commands::assets::add},
        {"release", commands::release::add},
        {"submit", commands::submit::add},
        {"events", commands::events::add},
        {"products", commands::products::add},
        {"prices", commands::prices::add},
        {"intro-offers", commands::introoffers::add},
        {"offer-codes", commands::offercodes::add},
        {"availability", commands::availability::add},
        {"ci", commands::ci::add},
    };
    return table;
}

namespace families_detail {

std::vector<const Family*> all() {
    std::vector<const Family*> every;
    for (const Family& family : families()) every.push_back(&family);
    return every;
}

// A help switch, alone or in a cluster of short ones ("-nh"). Wherever it stands (even as a value),
// every family is built: help is not worth a closer reading of the words.
bool asksForHelp(std::string_view word) {
    if (word == "--help" || word.starts_with("--help=")) return true;
    return word.size() > 1 && word[0] == '-' && word[1] != '-' && word.find('h') != std::string_view::npos;
}

} // namespace families_detail

std::vector<const Family*> familiesFor(const std::vector<std::string>& words) {
    using families_detail::all, families_detail::asksForHelp;
    for (const std::string& word : words)
        if (asksForHelp(word) || word.starts_with("--generate-completion-script")) return all();
    for (const std::string& word : words) {
        // The root's one switch that shows nothing of the families.
        if (word == "--version") continue;
        // Any other option here is the root's to refuse, and "--" makes the family word an argument.
        if (word.empty() || word[0] == '-') return all();
        for (const Family& family : families())
            if (family.word == word) return {&family};
        // What the parser says of a word that names no family (a misspelling, say) is the whole tree's.
        return all();
    }
    // `morvu` alone shows the root's help; `morvu --version`, no family.
    if (words.empty()) return all();
    return {};
}

void addFamilies(CLI::App& root) {
    for (const Family& family : families()) family.add(root);
}

void addFamilies(CLI::App& root, const std::vector<std::string>& words) {
    for (const Family* family : familiesFor(words)) family->add(root);
}

} // namespace morvu
