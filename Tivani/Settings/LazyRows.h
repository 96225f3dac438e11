#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QScrollArea;

namespace orvo::app {

// The rows of a long list in a scroll area, each built only when it first comes into view.
// Until then a row is a hidden stand-in that keeps the height of the rows already built, so
// the list keeps its height and its scroll range. Scrolling builds the rows it reaches before they
// are drawn; a showing, a larger view or a list made again, once laid out. The first rows, as many
// as the caller says fit in the largest view, are built at once, so that the list shown from its
// top needs nothing more for its first picture.
//
// All rows of one list are expected to be alike in height. Main thread only; the scroll area
// holds its list widget before the first row is added and outlives this object.
class LazyRows : public QObject {
public:
    using Build = std::function<QWidget*()>;

    LazyRows(QScrollArea& area, int rowsBuiltAtOnce);

    // The row, built now while within the first rows, else its stand-in. The caller puts the
    // widget into a layout; the built row later takes the stand-in's place in that layout.
    QWidget* add(Build build);
    // Forgets every row, before the caller deletes the list to make it again.
    void clear();
    // Gives the stand-ins the height of the built rows again, after these changed size.
    void matchHeights();
    // Builds the rows that the view shows now and are still stand-ins.
    void buildRowsInView();
    // The same once the list is laid out, after it was shown, resized or made again.
    void buildRowsInViewOnceLaidOut();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Waiting {
        QPointer<QWidget> standIn;
        Build build;
    };

    int rowHeight() const;
    void buildInPlace(Waiting& waiting);

    QScrollArea& area_;
    int rowsBuiltAtOnce_;
    int added_ = 0;
    QPointer<QWidget> sample_;
    std::vector<Waiting> waiting_;
    bool building_ = false;
    bool lookQueued_ = false;
};

} // namespace orvo::app
