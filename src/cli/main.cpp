// veltran-cli: one reconciliation run from the command line, for scripts and
// servers. Prints the protocols written; the exit status tells the outcome.

#include <cstdio>
#include <string>
#include <vector>

#include "cli/command.h"
#include "records/save_file.h"

int main(int argc, char** argv) {
    veltran::InstallInterruptCleanup();
    return veltran::cli::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc), stdout,
                                        stderr);
}
