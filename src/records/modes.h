#pragma once
// What a run compares and which individual data it takes. Chosen once, where
// the user's choice is read (the window, the configuration file, the command
// line), and handed down as these values.

namespace veltran {

// How a person's periods are compared with the named list.
enum class PeriodMode {
    Boundary,  // the first and last day of each (basis, code): "BOUND"
    Actual,    // the joined actual periods: "FACT"
    // A configuration file whose "Periods" names neither: the run compares by
    // neither, and its protocols carry no period line.
    Neither,
};

// Which individual data a run reconciles.
enum class DataKind {
    Initial,            // initial packs ("ИСХОДНАЯ")
    CorrectivePension,  // pension data and corrective packs
};

}  // namespace veltran
