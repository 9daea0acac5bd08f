// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "playerfile.h"

#include <QDir>
#include <QStandardPaths>

#include "store/store.h"

namespace luokapo::store {

std::string playerRecordsFile()
{
    // A set XDG_DATA_HOME is enough by itself, whether or not its folder exists; HOME counts only
    // when it names an existing folder. An empty variable counts as unset.
    const bool home = !qEnvironmentVariableIsEmpty("XDG_DATA_HOME")
        || (!qEnvironmentVariableIsEmpty("HOME") && QDir(qEnvironmentVariable("HOME")).exists());
    if (!home)
        return {};
    return recordsFileIn(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString());
}

} // namespace luokapo::store
