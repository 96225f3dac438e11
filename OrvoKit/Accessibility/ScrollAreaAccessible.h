#pragma once

#include <QAccessibleWidget>

class QAbstractScrollArea;

namespace orvo::kit {

// What assistive tools see of a scroll area: its viewport, the scroll bars while they show,
// and the corner widget. Qt's own interface takes a tool's child index on trust, and a tool
// asks by an index it counted earlier: when a scroll bar hides in between (a view growing or
// shrinking with its contents), Qt's interface reads past the end of its list and the program
// crashes. Here an index that no longer names a child answers nothing.
class ScrollAreaAccessible final : public QAccessibleWidget {
public:
    explicit ScrollAreaAccessible(QAbstractScrollArea* area);

    bool isValid() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // Makes the application's scroll areas answer through this interface; call once the
    // QApplication exists, before any window is made.
    static void install();

private:
    QAbstractScrollArea* area() const;
    QWidgetList shownChildren() const;
};

} // namespace orvo::kit
