#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

class QWidget;

namespace orvo::test {

// Shows the widget's window when it is not shown yet and runs the event loop until no layout
// in it moves any more: a picture taken before that shows widgets at their first, unsettled
// geometry (cut in half, squeezed into a corner).
void settleLayout(QWidget* widget);

// What a person would see cut short under `root`: a label or button whose text needs more
// room than it has, a text ending in an ellipsis, a child reaching outside its parent. Each
// entry names the widget and says how. Texts listed in `ellipsisAllowed` may end in one, and so
// may a one-line label whose dynamic property "elidedOnPurpose" is true, as long as what it
// shows fits its width.
QStringList clippedContent(const QWidget* root, const QStringList& ellipsisAllowed = {});

// Settles the layout, checks that something is drawn and nothing is cut short, and writes
// the picture as `name`.png into `directory`. Failures are reported to the running test.
void saveScreenshot(QWidget* widget, const QDir& directory, const QString& name);

} // namespace orvo::test
