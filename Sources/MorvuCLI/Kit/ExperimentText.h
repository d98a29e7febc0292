#pragma once
// The experiments of `kit experiments` for people and as rows.
#include <string>
#include <vector>

#include "MorvuCLI/Kit/ExperimentList.h"
#include "MorvuCLI/Terminal/Table.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::MorvuKitText {

// One block per experiment, an empty line between two: a heading with the mark, the key and the
// state, then the live variants' users and each goal's conversion, with the chance to beat the
// control. The goal columns are titled by the first variant's goals. No experiments: one line.
std::vector<std::string> experiments(const ExperimentList& list, TextStyle style);

// One row per goal of each live variant of each experiment (a variant without goals, and an
// experiment without live variants, still get one row); fractions with four decimals.
Table experimentsTable(const ExperimentList& list);

} // namespace morvu::MorvuKitText
