#pragma once

#include "Tivani/EventList/RowText.h"

#include <QWidget>

namespace orvo::app {

// The alert's title: white, wrapped at words in at most two lines, the second ending in an
// ellipsis when the title needs more. Its height follows its width, so a short title takes
// one line and a long one is cut at a word, never through the middle of a line. The whole
// title stays its accessible name and, when cut, its tooltip.
class EventFullScreenTitle final : public QWidget {
public:
    EventFullScreenTitle(const QString& title, const QFont& font, QWidget* parent = nullptr);

    // What is shown at the current width, a line per entry.
    QStringList shownLines() const { return text_.shownLines(width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    RowText text_;
};

} // namespace orvo::app
