#include "MorvuCLI/Assets/AssetPush.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <unordered_map>
#include <utility>

#include "MorvuCLI/Assets/AssetKinds.h"
#include "MorvuCLI/Assets/AssetPlans.h"
#include "MorvuCLI/Assets/AssetsPaths.h"
#include "MorvuCLI/Assets/PushPlan.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/Service/PartUploader.h"
#include "MorvuCLI/Service/Retry.h"
#include "MorvuCLI/Terminal/Columns.h"

namespace morvu::AssetPush {

namespace assetPushDetail {

// Files at once, and parts at once within each file.
constexpr int filesAtOnce = 3;
constexpr int partsAtOnce = 4;

// The one kind's plural when every set is of that kind, else "assets".
std::string kindsWord(const std::vector<const AssetSet*>& sets) {
    if (sets.empty()) return "assets";
    for (const auto* set : sets)
        if (set->kind != sets.front()->kind) return "assets";
    return AssetKinds::plural(sets.front()->kind);
}

// The distinct locales of the sets, in code-point order.
std::vector<std::string> localesOf(const std::vector<const AssetSet*>& sets) {
    std::set<std::string> locales;
    for (const auto* set : sets) locales.insert(set->locale);
    return {locales.begin(), locales.end()};
}

std::string ofLanguages(const std::vector<const AssetSet*>& sets) { return Format::ofLanguages(localesOf(sets)); }

CLIError unexpected(const std::string& kinds) {
    return CLIError(CLIError::Kind::unavailable, "morvu's answer for the " + kinds +
                                                     " wasn't what this version of the CLI expects. Update the CLI, "
                                                     "or try again.");
}

struct Job {
    std::filesystem::path file;
    const std::vector<UploadPart>* parts = nullptr;
};

} // namespace assetPushDetail

void assets(const VersionAddress& push, const std::vector<AssetSet>& sets, Steps& steps) {
    using namespace assetPushDetail;

    std::vector<const AssetSet*> all;
    for (const auto& set : sets) all.push_back(&set);
    const std::string firstKinds = kindsWord(all);

    // 1. The plan.
    Query query;
    if (steps.dryRun) query.push_back(Client::dryRun);
    const AssetsPlan plan =
        push.client.post<AssetsPlan>(AssetsPaths::assets(push.appId, push.version.versionId), query,
                                     PushPlan::planned(sets))
            .value;

    // 2. The plan's displays by slot; a slot named twice keeps its first entry.
    std::map<AssetKey, const PlannedDisplay*> index;
    for (const auto& language : plan.languages)
        for (const auto& display : language.displays)
            index.emplace(AssetKey{language.locale, display.kind, display.group}, &display);

    // 3. Every set must have its display, with one id per file.
    std::vector<const PlannedDisplay*> plannedOf;
    for (const auto& set : sets) {
        auto found = index.find(set.key());
        if (found == index.end() || found->second->assets.size() != set.files.size()) throw unexpected(firstKinds);
        plannedOf.push_back(found->second);
    }

    // 4. Nothing changes at all.
    if (plan.unchanged()) {
        const std::string text = ofLanguages(all) + " " + firstKinds;
        steps.unchanged({text}, text);
        return;
    }

    // 5. Languages the plan leaves wholly alone.
    std::vector<std::string> unchangedLocales;
    for (const auto& language : plan.languages)
        if (language.unchanged()) unchangedLocales.push_back(Unicode::onOneLine(language.locale));
    if (!unchangedLocales.empty()) {
        std::vector<std::string> named;
        for (const auto& locale : unchangedLocales) named.push_back(locale + "'s " + firstKinds);
        steps.unchanged(named, Format::ofLanguages(unchangedLocales) + " " + firstKinds);
    }

    std::vector<const AssetSet*> changed;
    std::vector<PushPlan::Placed> placed;
    std::set<std::string> changedLocales;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        if (plannedOf[i]->unchanged.value) continue;
        changed.push_back(&sets[i]);
        placed.push_back({&sets[i], plannedOf[i]});
        changedLocales.insert(sets[i].locale);
    }

    // 6. Unchanged displays of a language that changes otherwise.
    for (std::size_t i = 0; i < sets.size(); ++i) {
        if (!plannedOf[i]->unchanged.value || !changedLocales.contains(sets[i].locale)) continue;
        const std::string text =
            sets[i].locale + "'s " + sets[i].display.name + " " + AssetKinds::plural(sets[i].kind);
        steps.unchanged({text}, text);
    }

    // 7, 8. The commit body and the texts.
    const Body commit = PushPlan::placed(placed);
    const std::string name = ofLanguages(changed) + " " + kindsWord(changed);
    const std::int64_t sending = plan.sending ? *plan.sending : static_cast<std::int64_t>(plan.uploads.size());
    const std::string phrase = sending == 0 ? std::string("nothing") : Format::count(sending, "file", "files");
    const bool kindColumn = kindsWord(changed) == "assets";
    std::vector<Columns::Row> rows;
    for (const auto& [set, display] : placed) {
        std::vector<std::string> row{set->locale, set->display.name};
        if (kindColumn) row.push_back(AssetKinds::plural(set->kind));
        row.push_back(display->change());
        rows.push_back(std::move(row));
    }
    const auto lines = Columns::indented(rows);

    // 9. A dry run stops before anything is sent.
    if (steps.dryRun) {
        steps.planned("set " + name + ", " + phrase + " to upload", lines);
        return;
    }

    // 10, 11. The service names files by digest, and only the sets' own files can be named.
    std::unordered_map<std::string, std::filesystem::path> local;
    for (const auto& set : sets)
        for (const auto& file : set.files)
            if (file.md5) local.emplace(*file.md5, file.url);
    std::vector<Job> jobs;
    for (const auto& upload : plan.uploads) {
        auto found = local.find(upload.md5);
        if (found == local.end())
            throw CLIError(CLIError::Kind::unavailable,
                           "morvu asked for a file the repo doesn't have. Update the CLI, or try again.");
        jobs.push_back({found->second, &upload.parts});
    }

    // 12. The bytes go straight to Apple.
    fewAtOnce(filesAtOnce, jobs, [](const Job& job, std::stop_token stop) {
        PartUploader::send(job.file, *job.parts, partsAtOnce, {}, stop);
    });

    // 13. Tell the service which uploads are done.
    if (!plan.uploads.empty()) {
        Json ids = Json::array();
        for (const auto& upload : plan.uploads) ids.push_back(upload.assetId);
        const auto answer = push.client.send("POST", AssetsPaths::uploaded(push.appId), {},
                                             Body{{"assets", std::move(ids)}});
        if (answer.status < 200 || answer.status > 299) throw Client::error(answer.status, answer.body);
    }

    // 14. The commit, with approval where the account asks for it.
    steps.change(push.client, "POST", AssetsPaths::commit(push.appId, push.version.versionId), commit,
                 "Set " + name + ", " + phrase + " uploaded", "set " + name, lines);
}

} // namespace morvu::AssetPush
