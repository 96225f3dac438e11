/*
 * Saves a picture of a widget after checking that it is fit to be looked at. The layout is first
 * run until it stands still, then the widget tree is searched for cut text and for children that
 * reach outside their parents, and the grabbed image must not be one flat colour. Problems are
 * gathered as readable lines and reported through GoogleTest, so these helpers belong inside a
 * running test.
 */
#include "tests/support/Screenshot.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <utility>

namespace orvo::test {

namespace {

// Bounds the loop in settleLayout, so two layouts that keep moving each other end in a failure and
// not in a hang.
constexpr int settlingPasses = 20;

QList<QWidget*> widgetsUnder(QWidget* root) {
    QList<QWidget*> widgets{root};
    widgets += root->findChildren<QWidget*>();
    return widgets;
}

QList<QRect> geometries(QWidget* window) {
    QList<QRect> rects;
    // A hidden widget keeps its place in the list as a null rectangle. Positions stay comparable
    // between passes, showing or hiding a widget counts as a change, and moves of a hidden one do
    // not.
    for (const QWidget* widget : widgetsUnder(window))
        rects.append(widget->isVisible() ? widget->geometry() : QRect());
    return rects;
}

QString describe(const QWidget* widget) {
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += u'#' + widget->objectName();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        name += QStringLiteral(" \"") + label->text() + u'"';
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        name += QStringLiteral(" \"") + button->text() + u'"';
    return name;
}

QString sizeText(QSize size) {
    return QString::number(size.width()) + u'x' + QString::number(size.height());
}

// A scroll area's content may be larger than its viewport: that is what scrolling is for.
bool scrolls(const QWidget* widget) {
    // The content's parent is the viewport and the viewport's parent is the area, so the area is
    // two steps up. Comparing with viewport() leaves out other children of a scroll area.
    const QWidget* parent = widget->parentWidget();
    const auto* area = parent ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget())
                              : nullptr;
    return area && area->viewport() == parent;
}

// A one-line label that cuts its own text to its width says so in this property; what it
// shows must then fit.
bool elidesOnPurpose(const QLabel& label) {
    return !label.wordWrap() && label.property("elidedOnPurpose").toBool();
}

void checkText(const QWidget* widget, const QString& text, const QStringList& ellipsisAllowed,
               QStringList& found) {
    if (text.isEmpty())
        return;
    const auto* label = qobject_cast<const QLabel*>(widget);
    // A wrapped label's height depends on its width, so it is asked what it needs at the width it
    // has. The size hint used below would assume a width of its own.
    if (label && label->wordWrap()) {
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height())
            found << describe(widget) + QStringLiteral(" needs ") + QString::number(needed) +
                         QStringLiteral(" px of height and has ") +
                         QString::number(label->height());
    } else {
        const QSize needed = widget->sizeHint();
        if (needed.width() > widget->width() || needed.height() > widget->height())
            found << describe(widget) + QStringLiteral(" needs ") + sizeText(needed) +
                         QStringLiteral(" and has ") + sizeText(widget->size());
    }
    // U+2026 is the single ellipsis character; three dots do not count. An allowed text must match
    // in full, not just in its ending.
    if (!text.endsWith(QChar(0x2026)) || ellipsisAllowed.contains(text))
        return;
    if (!label || !elidesOnPurpose(*label))
        found << describe(widget) + QStringLiteral(" is cut short with an ellipsis");
    else if (label->fontMetrics().horizontalAdvance(text) > label->contentsRect().width())
        found << describe(widget) + QStringLiteral(" is cut and still does not fit");
}

// Compares every third pixel each way with the middle one and wants more than 100 to differ. A 30
// by 30 image has only 100 samples and cannot pass, so the check needs a larger widget.
void expectDrawn(const QImage& image, const QString& name) {
    int differing = 0;
    const QRgb middle = image.pixel(image.width() / 2, image.height() / 2);
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            differing += image.pixel(x, y) != middle ? 1 : 0;
    EXPECT_GT(differing, 100) << name.toStdString() << " looks empty";
}

} // namespace

void settleLayout(QWidget* widget) {
    // The whole window is settled, since a change in the widget may move things above or beside
    // it.
    QWidget* window = widget->window();
    if (!window->isVisible())
        window->show();
    // A layout that activates posts a request to the one above it, and a widget that grows
    // may post another below: run until a pass moves nothing.
    QList<QRect> previous;
    for (int pass = 0; pass < settlingPasses; ++pass) {
        // A null receiver delivers the waiting layout requests of all objects, not just those of
        // this window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        QList<QRect> now = geometries(window);
        // Takes at least two passes, as the first has nothing to be compared with.
        if (pass > 0 && now == previous)
            return;
        previous = std::move(now);
    }
    ADD_FAILURE() << describe(window).toStdString() << ": the layout never settled";
}

// Reads sizes as they are and settles nothing, so the layout must be settled beforehand, as
// saveScreenshot does. An empty list means that nothing was found.
QStringList clippedContent(const QWidget* root, const QStringList& ellipsisAllowed) {
    QStringList found;
    const QWidget* window = root->window();
    for (QWidget* widget : widgetsUnder(const_cast<QWidget*>(root))) {
        // Visibility is asked relative to the window, so a widget counts unless it or a parent
        // below the window is hidden. The window itself is let through by the first test.
        if (widget != window && !widget->isVisibleTo(window))
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            checkText(widget, label->text(), ellipsisAllowed, found);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            checkText(widget, button->text(), ellipsisAllowed, found);
        const QWidget* parent = widget->parentWidget();
        // The root's parent lies outside the part being checked, and a child that is a window has
        // its position in screen coordinates, so comparing either with a parent's area would mean
        // nothing.
        if (widget == root || !parent || widget->isWindow() || scrolls(widget))
            continue;
        // Geometry is given in the parent's coordinates, which is why the parent's own rectangle
        // is the one to compare with. One pixel outside is enough to be reported.
        if (!parent->rect().contains(widget->geometry()))
            found << describe(widget) + QStringLiteral(" reaches outside ") + describe(parent) +
                         QStringLiteral(" (") + sizeText(widget->size()) + QStringLiteral(" at ") +
                         QString::number(widget->x()) + u',' + QString::number(widget->y()) +
                         QStringLiteral(" in ") + sizeText(parent->size()) + u')';
    }
    return found;
}

void saveScreenshot(QWidget* widget, const QDir& directory, const QString& name) {
    settleLayout(widget);
    const QStringList clipped = clippedContent(widget);
    // Does not stop the function, so the picture is still saved and can show what was clipped.
    EXPECT_TRUE(clipped.isEmpty()) << name.toStdString() << ":\n  "
                                   << clipped.join(QStringLiteral("\n  ")).toStdString();
    const QPixmap shot = widget->grab();
    // Ends the function here, because a null picture has no pixels to sample and nothing to save.
    ASSERT_FALSE(shot.isNull()) << name.toStdString();
    expectDrawn(shot.toImage(), name);
    const QString path = directory.filePath(name + QStringLiteral(".png"));
    // Saving creates no folders, so a directory that does not exist fails here.
    EXPECT_TRUE(shot.save(path, "PNG")) << path.toStdString();
}

} // namespace orvo::test
