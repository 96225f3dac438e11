#pragma once

namespace orvo::kit {

// Makes the program's buttons and scroll areas answer assistive tools through the kit's own
// interfaces; call once the QApplication exists, before any window is made.
void installAccessibleInterfaces();

} // namespace orvo::kit
