#pragma once

#include <QFont>
#include <QPointF>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPainter;

namespace orvo::app {

// One text of a painted row, in one font: wrapped at word boundaries in at most a number of
// lines, the last shown line elided when the text needs more, or kept on one elided line.
// The text is laid out once per width, font and text; painting draws the laid-out lines.
// Outside text is shown as typed (never markup) and cut near 2,000 UTF-16 units.
class RowText {
public:
    enum class Wrap { words, none };

    // `maximumLines` 0: as many lines as the text needs.
    explicit RowText(Wrap wrap = Wrap::words, int maximumLines = 0);
    RowText(RowText&&) noexcept;
    RowText& operator=(RowText&&) noexcept;
    ~RowText();

    // Both return whether anything changed.
    bool setText(const QString& text);
    bool setFont(const QFont& font);

    const QString& text() const { return text_; }
    bool isEmpty() const { return text_.isEmpty(); }
    const QFont& font() const { return font_; }

    // The height the text takes at `width`; 0 for an empty text.
    qreal height(qreal width) const;
    // The width of the text on one line.
    qreal naturalWidth() const;
    // The lines shown at `width`; the last one elided when the text needs more.
    int lineCount(qreal width) const;
    // What is shown at `width`, a line per entry.
    QStringList shownLines(qreal width) const;
    // The text in `width` points with its top left corner at `topLeft`, in the painter's pen.
    void draw(QPainter& painter, QPointF topLeft, qreal width) const;

    // Texts longer than this are cut: no row shows more.
    static constexpr int maximumLength = 2000;

private:
    void layOut(qreal width) const;

    Wrap wrap_;
    int maximumLines_;
    QString text_;
    QFont font_;
    mutable std::unique_ptr<QTextLayout> layout_;
    mutable qreal laidOutWidth_ = -1;
    mutable qreal height_ = 0;
    mutable qreal naturalWidth_ = -1;
    // Replaces the last laid-out line when the text did not fit.
    mutable QString elidedLast_;
};

} // namespace orvo::app
