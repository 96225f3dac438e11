/*
 * Shows notes that cannot be edited as a short preview with a hint below. The row keeps the full
 * notes for screen readers and hands them to the preview, which keeps a copy of its own and wraps
 * it again whenever its width changes. One wrapping function decides both the text on screen and
 * the height reported to the layout, so the two agree for a given width.
 */
#include "Tivani/EditorSections/ReadOnlyNotesRow.h"

#include "Tivani/EditorSections/EditorCaption.h"
#include "Tivani/EventEditor/EditorIcon.h"
#include "Tivani/EventEditor/EditorMetrics.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTextLayout>
#include <QVBoxLayout>

namespace orvo::app {

namespace {

constexpr int notesRowSpacing = 8;
constexpr int stackSpacing = 4;
constexpr int stackInset = 8;

// `text` wrapped at `width` into at most `maxLines` lines; when more would follow, the last
// line shown ends with an ellipsis. The text's own line breaks are kept.
QString firstLines(const QString& text, const QFont& font, int width, int maxLines) {
    // Before the first layout there may be no width to wrap at; the text then passes through
    // whole, and a later resize cuts it.
    if (width <= 0 || text.isEmpty())
        return text;
    QString laidOut = text;
    // With carriage returns gone, a Windows line end counts as one break. The layout engine breaks
    // at the line separator, not at a plain newline.
    laidOut.remove(QLatin1Char('\r'));
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, font);
    QStringList lines;
    bool cut = false;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Tested before the line is stored: with a maximum of 4, a valid fifth line proves there
        // is more, while a text of exactly four lines gets no ellipsis. The maximum must be at
        // least 1, since the cut edits the last stored line.
        if (lines.size() == maxLines) {
            cut = true;
            break;
        }
        line.setLineWidth(width);
        QString shown = laidOut.mid(line.textStart(), line.textLength());
        shown.remove(QChar::LineSeparator);
        while (shown.endsWith(QLatin1Char(' ')))
            shown.chop(1);
        lines << shown;
    }
    layout.endLayout();
    if (cut) {
        const QFontMetrics metrics(font);
        const QString ellipsis(QChar(0x2026));
        QString& last = lines.last();
        // The ellipsis needs room too, so characters go from the end until both fit the width.
        while (!last.isEmpty() && metrics.horizontalAdvance(last + ellipsis) > width)
            last.chop(1);
        last += ellipsis;
    }
    return lines.join(QLatin1Char('\n'));
}

// Selectable plain text that shows the first lines of what it holds, rewrapped at every width.
// Its height follows the width as a word-wrapped label's does, so the row grows with it.
class NotesPreview final : public QLabel {
public:
    NotesPreview() {
        setTextFormat(Qt::PlainText);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setForegroundRole(QPalette::PlaceholderText);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QFont notesFont = font();
        notesFont.setPixelSize(ReadOnlyNotesRow::notesFontPixels);
        setFont(notesFont);
        // Ignored keeps a long line of notes from widening the editor; the width comes from the
        // layout alone.
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void setNotes(const QString& notes) {
        notes_ = notes;
        setText(shownText(contentsRect().width()));
        updateGeometry();
    }

    bool hasHeightForWidth() const override { return true; }

    int heightForWidth(int width) const override {
        const QMargins margins = contentsMargins();
        const int textWidth = width - margins.left() - margins.right();
        const QString shown = shownText(textWidth);
        // Counts breaks, so two of them mean three lines; at a line spacing of 16 and no margins
        // that is 48 pixels. Empty notes take no line.
        const int lines = shown.isEmpty() ? 0 : int(shown.count(QLatin1Char('\n'))) + 1;
        return lines * fontMetrics().lineSpacing() + margins.top() + margins.bottom();
    }

    QSize sizeHint() const override { return QSize(0, heightForWidth(width())); }
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        const QString shown = shownText(contentsRect().width());
        // Replaced only when the new width breaks the text differently.
        if (shown != text())
            setText(shown);
    }

private:
    QString shownText(int width) const {
        return firstLines(notes_, font(), width, ReadOnlyNotesRow::maximumLines);
    }

    // The uncut notes; text() holds only the shown lines, so widening could not bring back the
    // rest from there.
    QString notes_;
};

} // namespace

ReadOnlyNotesRow::ReadOnlyNotesRow(const QString& notes, const QString& hint, QWidget* parent)
    : QWidget(parent), notesLabel_(new NotesPreview), hintLabel_(new EditorCaption(hint)) {
    setObjectName(QStringLiteral("editor.notes.readOnly"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(EditorMetrics::rowPadding, 0, EditorMetrics::rowPadding, 0);
    layout->setSpacing(notesRowSpacing);
    auto* icon = new EditorIcon(QStringLiteral("text.alignleft"));
    icon->setFixedHeight(EditorMetrics::rowMinimumHeight);
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* stack = new QVBoxLayout;
    stack->setContentsMargins(0, stackInset, 0, stackInset);
    stack->setSpacing(stackSpacing);
    stack->addWidget(notesLabel_);
    stack->addWidget(hintLabel_);
    layout->addLayout(stack, 1);
    // Comes last: the labels need their parent before one is made visible, or it would open as a
    // window, and describe() reads the hint label.
    setNotes(notes);
}

void ReadOnlyNotesRow::setNotes(const QString& notes) {
    notes_ = notes;
    static_cast<NotesPreview*>(notesLabel_)->setNotes(notes);
    notesLabel_->setVisible(!notes.isEmpty());
    describe();
}

void ReadOnlyNotesRow::describe() {
    // Read out as one element: the notes, then where to edit them.
    setAccessibleName(notes_.isEmpty() ? hintLabel_->text()
                                       : notes_ + QLatin1Char('\n') + hintLabel_->text());
}

} // namespace orvo::app
