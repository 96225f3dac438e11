#pragma once

#include <QString>

namespace orvo::platform {

// Moves a file of ours that cannot be read as what it should hold (too large, not a regular
// file, not valid) to "<name>.invalid" beside it, replacing one set aside before, so that the
// next write starts a new file and the user's old bytes are still there to look at. A folder
// set aside before is never removed. False, with a warning in the log, when the file could
// not be moved: it must then be left as it is.
bool setAsideDamagedFile(const QString& path);

} // namespace orvo::platform
