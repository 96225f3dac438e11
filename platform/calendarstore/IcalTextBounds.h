#pragma once

#include <QByteArrayView>

namespace orvo::platform::calendarstore {

// Refuses, with MalformedItemFile, a text whose reading would cost libical more than any
// calendar item's file does: read in one pass before libical sees it, taking lines where
// libical's reader ends them. What libical's work grows with is counted: the nesting of
// components (its tree is freed recursively), the components and properties it builds (a
// property of several values is built once for each value, with all its parameters), and
// its scans for the end of a property's parameters (each parameter looks afresh for the
// colon that ends them).
void checkTextBounds(QByteArrayView text);

// The deepest nesting of components a file may have.
inline constexpr int componentDepthLimit = 32;

} // namespace orvo::platform::calendarstore
