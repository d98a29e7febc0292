#pragma once
// The asset push step: sends the repository's asset sets to one store version as one change. The
// service plans what the sets mean for the version (which displays change, which files Apple
// lacks); the step says what stays unchanged, shows a dry run, sends each missing file straight
// to Apple, tells the service the uploads are done and commits through the approval flow. Every
// outcome is recorded in the caller's step report.
#include <vector>

#include "MorvuCLI/Assets/AssetScan.h"
#include "MorvuCLI/Service/Steps.h"
#include "MorvuCLI/Versions/VersionAddress.h"

namespace morvu::AssetPush {

// Runs the step for `sets` (as PushSelection gives them) on the version of `push`:
// 1. POST <version path>/assets with the plan body (dryRun=true on a dry run);
// 2. the unchanged notes: the whole push, else each unchanged language, else each unchanged
//    display of a changed language; a wholly unchanged plan ends here, also on a dry run;
// 3. on a dry run, "Dry run: would set <what>, <n files> to upload" and nothing more;
// 4. the planned uploads, three files at a time, four parts each, through PartUploader; the files
//    are found by their digest among the sets' files only, so the service can't name any other
//    file on the disk;
// 5. POST /v1/apps/<id>/assets/uploaded with the uploaded ids, when there were uploads;
// 6. POST <version path>/assets/commit through the step report's change, with approval.
//
// Throws CLIError unavailable when the plan leaves out a set's display or gives it another number
// of ids than it has files ("morvu's answer for the <kinds> wasn't what this version of the CLI
// expects. Update the CLI, or try again."), or asks for a file the sets don't hold ("morvu asked
// for a file the repo doesn't have. Update the CLI, or try again."), both before anything is
// sent to Apple; the service's refusal of the uploaded notice; and the errors of the plan
// request, of the uploads and of the commit unchanged. Nothing is committed unless every upload
// and the notice went through.
void assets(const VersionAddress& push, const std::vector<AssetSet>& sets, Steps& steps);

} // namespace morvu::AssetPush
