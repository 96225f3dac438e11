/*
 * Wraps, measures and draws a text within a given width, ending it with an ellipsis when it
 * exceeds the line limit. Setting a new text or font drops the cached layout and widths. Height,
 * line count, shown lines and drawing all go through layOut, which works again only when the width
 * changes, so a row measured and painted at one width gets the same lines. An elided last line is
 * kept as a separate string that stands in for the layout's own last line.
 */
#include "Tivani/EventList/RowText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <cmath>

namespace orvo::app {

namespace {

// Cut at the cap without splitting a surrogate pair; line breaks become what the layout
// breaks at (or spaces on a single line).
QString prepared(const QString& text, RowText::Wrap wrap) {
    QString result = text;
    if (result.size() > RowText::maximumLength) {
        qsizetype length = RowText::maximumLength;
        if (result.at(length - 1).isHighSurrogate())
            --length;
        result.truncate(length);
    }
    const QChar lineBreak = wrap == RowText::Wrap::words ? QChar(QChar::LineSeparator) : u' ';
    // The pair must go first, or each "\r\n" would turn into two breaks.
    result.replace(QStringLiteral("\r\n"), QString(lineBreak));
    result.replace(u'\n', lineBreak);
    result.replace(u'\r', lineBreak);
    return result;
}

} // namespace

RowText::RowText(Wrap wrap, int maximumLines) : wrap_(wrap), maximumLines_(maximumLines) {}
RowText::RowText(RowText&&) noexcept = default;
RowText& RowText::operator=(RowText&&) noexcept = default;
RowText::~RowText() = default;

bool RowText::setText(const QString& text) {
    QString shown = prepared(text, wrap_);
    // The prepared texts are compared, so a change beyond the length cap reports false and keeps
    // the layout.
    if (shown == text_)
        return false;
    text_ = std::move(shown);
    layout_.reset();
    laidOutWidth_ = -1;
    naturalWidth_ = -1;
    return true;
}

bool RowText::setFont(const QFont& font) {
    if (font == font_)
        return false;
    font_ = font;
    layout_.reset();
    laidOutWidth_ = -1;
    naturalWidth_ = -1;
    return true;
}

qreal RowText::height(qreal width) const {
    if (text_.isEmpty())
        return 0;
    layOut(width);
    return height_;
}

qreal RowText::naturalWidth() const {
    // Negative means not measured yet; 0 is a real result, for an empty text.
    if (naturalWidth_ < 0)
        naturalWidth_ = text_.isEmpty() ? 0 : QFontMetricsF(font_).horizontalAdvance(text_);
    return naturalWidth_;
}

int RowText::lineCount(qreal width) const {
    if (text_.isEmpty())
        return 0;
    layOut(width);
    return layout_->lineCount();
}

QStringList RowText::shownLines(qreal width) const {
    QStringList lines;
    // This call must come first: it lays the text out and so sets elidedLast_ for this width.
    const int count = lineCount(width);
    for (int index = 0; index < count; ++index) {
        if (index == count - 1 && !elidedLast_.isEmpty()) {
            lines << elidedLast_;
        } else {
            const QTextLine line = layout_->lineAt(index);
            lines << text_.mid(line.textStart(), line.textLength()).trimmed();
        }
    }
    return lines;
}

void RowText::layOut(qreal width) const {
    // Widths below 1 are raised to 1 before the cache check, so 0 and -5 share one layout.
    width = std::max<qreal>(width, 1);
    if (layout_ && width == laidOutWidth_)
        return;
    laidOutWidth_ = width;
    elidedLast_.clear();
    // A new width alone keeps the layout object and just rebuilds its lines.
    if (!layout_) {
        layout_ = std::make_unique<QTextLayout>(text_, font_);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout_->setTextOption(option);
        layout_->setCacheEnabled(true);
    }
    const QFontMetricsF metrics(font_);
    const int cap = wrap_ == Wrap::none ? 1 : maximumLines_;
    layout_->beginLayout();
    qreal y = 0;
    for (int count = 0;; ++count) {
        QTextLine line = layout_->createLine();
        if (!line.isValid())
            break;
        // The huge width stops a single line from wrapping, so its overflow shows up as a natural
        // width above the real one.
        line.setLineWidth(wrap_ == Wrap::none ? 1e6 : width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        // Text is cut off either when characters remain after this line or when the line itself is
        // too wide.
        const bool overflows =
            line.textStart() + line.textLength() < text_.size() || line.naturalTextWidth() > width;
        // A cap of 0 or less means no limit. With a cap of 2 and text for three lines, the second
        // pass finds text left over, elides everything from that line's start and stops.
        // Simplifying turns the remaining line breaks into spaces.
        if (cap > 0 && count + 1 == cap && overflows) {
            // The rest of the text on the last allowed line, cut with an ellipsis.
            const QString rest = text_.mid(line.textStart()).simplified();
            elidedLast_ = metrics.elidedText(rest, Qt::ElideRight, width);
            break;
        }
    }
    layout_->endLayout();
    // Rounded up so the last line is not clipped: two lines of 14.4 give 29.
    height_ = std::ceil(y);
}

void RowText::draw(QPainter& painter, QPointF topLeft, qreal width) const {
    if (text_.isEmpty())
        return;
    layOut(width);
    const int count = layout_->lineCount();
    // The layout's last line is left out when the elided string is drawn in its place.
    const int drawn = elidedLast_.isEmpty() ? count : count - 1;
    for (int index = 0; index < drawn; ++index)
        layout_->lineAt(index).draw(&painter, topLeft);
    if (!elidedLast_.isEmpty()) {
        const QTextLine last = layout_->lineAt(count - 1);
        painter.save();
        painter.setFont(font_);
        // Text is drawn from its baseline while the line's y is its top, hence the added ascent.
        // The colour is the caller's pen, as for the lines above.
        painter.drawText(topLeft + QPointF(0, last.y() + last.ascent()), elidedLast_);
        painter.restore();
    }
}

} // namespace orvo::app
