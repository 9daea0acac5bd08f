// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "cli/commandline.h"
#include "ui/startup.h"

int main(int argc, char** argv)
{
    // The command line first, with no window system: --help, --version,
    // --records and --replay need none, and a wrong option starts nothing.
    luokapo::cli::CommandLine given = luokapo::cli::readCommandLine(argc, argv);
    if (given.ended)
        return *given.ended;
    return luokapo::ui::runWindows(given.file, std::move(given.qtArguments), given.platformGiven);
}
