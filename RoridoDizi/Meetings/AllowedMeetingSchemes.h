#pragma once

#include <QSet>
#include <QString>

namespace orvo::core {

// The URL schemes a meeting link may have, in lower case: the web, and the applications of
// the meeting services the system knows. The widget snapshot carries links only of these.
const QSet<QString>& allowedMeetingSchemes();

} // namespace orvo::core
