/*
 * Paints the agenda as one scrolling table without a widget per row. A reload takes a fresh
 * outline from the model, and the layout then gives each entry a top and a height in content
 * coordinates, which start at the top of the whole table. Painting, hit testing and the items
 * offered for accessibility all read those same rectangles and use the scroll value to get to or
 * from the viewport. Texts are added to an entry just before they are needed. A click on a row
 * goes either to its meeting link or to the details card.
 */
#include "Tivani/Agenda/AgendaListView.h"

#include "Tivani/Agenda/AgendaPainting.h"
#include "Tivani/Agenda/AgendaViewModel.h"
#include "Tivani/Agenda/OrvoBlue.h"
#include "Tivani/CalendarService/WorkspaceServiceProviding.h"
#include "Tivani/EventDetails/MeetingLink.h"
#include "Tivani/MonthGrid/GridColor.h"

#include "RoridoDizi/L10n.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace orvo::app {

using AgendaPainting::pixelFont;

namespace {

// The padding is the margin around the table and rowPadding the inset inside a row's card. The
// spacing separates entries vertically, and the gap separates the columns of a row.
constexpr int padding = 16;
constexpr int spacing = 14;
constexpr int rowPadding = 8;
constexpr int barWidth = 4;
constexpr int timeWidth = 64;
constexpr int gap = 12;

// The window's text colour at 55 percent opacity, so the lesser texts follow the palette, light or
// dark.
QColor secondary(const QPalette& palette) {
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(0.55F);
    return color;
}

QString joinTitle() {
    return core::L10n::text(QStringLiteral("Entrar"), QStringLiteral("Join"));
}

} // namespace

// The model is held by reference and also serves as the card's actions, so it must outlive the
// view.
AgendaListView::AgendaListView(AgendaViewModel& model,
                               std::shared_ptr<WorkspaceServiceProviding> workspace,
                               AgendaEventCardFactory eventCard, QWidget* parent)
    : QAbstractScrollArea(parent), kit::PaintedItemSource(viewport()), model_(model),
      workspace_(std::move(workspace)), details_(std::move(eventCard), model) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // One loop variable stands for all of these, so a signal with other parameters cannot join the
    // list and needs its own connection.
    for (auto signal :
         {&AgendaViewModel::eventsChanged, &AgendaViewModel::anchorChanged,
          &AgendaViewModel::modeChanged, &AgendaViewModel::searchTextChanged,
          &AgendaViewModel::calendarChanged, &AgendaViewModel::disabledCalendarsChanged})
        connect(&model_, signal, this, &AgendaListView::reload);
    // Today and tomorrow move with the clock.
    connect(&model_, &AgendaViewModel::nowChanged, this, [this] {
        // The day last built for is compared with the new time, so clock changes within the same
        // day leave the table alone.
        if (!model_.calendar().isDateInSameDay(today_, model_.now()))
            reload();
    });
    relayout();
    reload();
}

AgendaListView::~AgendaListView() = default;

void AgendaListView::reload() {
    // Set first, because the formatters below take "today" from it and the clock handler compares
    // against it.
    today_ = model_.now();
    // Rows get their texts when first drawn.
    entries_ = AgendaListContent::outline(model_);
    // Replaced together with the entries: texts made with the old formatters go away with the old
    // table, and none are mixed.
    formats_ = std::make_unique<AgendaListContent::Formats>(model_.calendar(), today_);
    relayout();
    // A card stays open only while its row is still listed under the same day.
    if (details_.shown() && !detailsRow())
        details_.close();
    viewport()->update();
}

// The font sizes here have to agree with those in paintHeader and paintRow; otherwise texts are
// cut off or sit off centre.
void AgendaListView::relayout() {
    const QFontMetrics label(pixelFont(font(), 15, QFont::Bold));
    const QFontMetrics title(pixelFont(font(), 13, QFont::DemiBold));
    const QFontMetrics small(pixelFont(font(), 11, QFont::Normal));
    const QFontMetrics start(pixelFont(font(), 12, QFont::Medium));
    // The 8 is split evenly by paintHeader, which starts the label 4 below the top.
    headerHeight_ = label.height() + 8;
    // Tall enough for the taller of the two columns, title over summary or start over end. With
    // line heights of 16, 13 and 15 for title, small and start, that is max(31, 30) + 16 = 47.
    rowHeight_ =
        std::max(title.height() + 2 + small.height(), start.height() + 2 + small.height()) +
        2 * rowPadding;
    // Both lists run parallel to the entries, and the tops ascend, which the binary searches in
    // entryAt and paintEvent rely on.
    tops_.assign(entries_.size(), 0);
    heights_.assign(entries_.size(), 0);
    int y = padding;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        tops_[i] = y;
        heights_[i] =
            entries_[i].kind == AgendaListEntry::Kind::header ? headerHeight_ : rowHeight_;
        // No spacing after the last entry. A header of 27 and two rows of 47 get the tops 16, 57
        // and 118; y ends at 165, and the bottom padding makes the content 181 high.
        y += heights_[i] + (i + 1 < entries_.size() ? spacing : 0);
    }
    contentHeight_ = entries_.empty() ? 0 : y + padding;
    updateScrollRange();
    // Comes after the new tops and heights are in place, since paintedItems reads them.
    itemsChanged();
}

// Covers the whole table, scrolled out of sight or not, so asking for the items makes the texts of
// every entry. An empty table still offers its message as one item.
std::vector<kit::PaintedItem> AgendaListView::paintedItems() {
    std::vector<kit::PaintedItem> items;
    if (entries_.empty()) {
        kit::PaintedItem empty;
        empty.rect = viewport()->rect();
        empty.role = QAccessible::StaticText;
        empty.name = AgendaListContent::emptyText();
        items.push_back(std::move(empty));
        return items;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i)
        entryItems(i, items);
    return items;
}

void AgendaListView::entryItems(std::size_t index, std::vector<kit::PaintedItem>& items) {
    AgendaListEntry& entry = entries_[index];
    AgendaListContent::addTexts(entry, *formats_);
    kit::PaintedItem item;
    item.rect = entryRect(index);
    if (entry.kind == AgendaListEntry::Kind::header) {
        item.role = QAccessible::Heading;
        item.name = entry.label + QStringLiteral(", ") + entry.dateText;
        items.push_back(std::move(item));
        return;
    }
    const QString title = entry.event->title;
    item.name = title;
    QStringList description{entry.startText};
    if (!entry.endText.isEmpty())
        description.front() += QStringLiteral(" \u2013 ") + entry.endText;
    if (!entry.summary.isEmpty())
        description << entry.summary;
    item.description = description.join(QStringLiteral(", "));
    // Holds the index rather than a reference into the entries, which a reload replaces. The check
    // covers a table that has become shorter since. Revealing comes first, because the card's
    // anchor is worked out from the scroll position.
    item.press = [this, index] {
        if (index >= entries_.size())
            return;
        reveal(index);
        openDetails(index);
    };
    items.push_back(std::move(item));
    // The button is an item of its own, so it can be pressed apart from the row. The event's title
    // as description tells one join button from another.
    if (const QRect join = joinRect(index); !join.isNull()) {
        kit::PaintedItem button;
        button.rect = join;
        button.name = joinTitle();
        button.description = title;
        button.press = [this, index] {
            // The link is tested again at the time of the press, as the table may have been
            // replaced since the item was made.
            if (index < entries_.size() && entries_[index].link && workspace_)
                MeetingLink::open(*entries_[index].link, *workspace_);
        };
        items.push_back(std::move(button));
    }
}

// Item rectangles are in content coordinates: scrolled by 200, an item at 257 appears at 57.
QPoint AgendaListView::itemOrigin() const {
    return {0, -verticalScrollBar()->value()};
}

// A row hidden above or below ends up in the same place, one spacing under the pinned header. With
// a header of 27, a row at 300 sets the scroll value to 259 and appears at 41. Near the ends the
// scroll bar keeps the value within its range.
void AgendaListView::reveal(std::size_t index) {
    const QRect rect = entryRect(index);
    const int top = verticalScrollBar()->value();
    // Below the pinned header, which covers the top of the viewport.
    if (rect.top() < top + headerHeight_ || rect.bottom() > top + viewport()->height())
        verticalScrollBar()->setValue(rect.top() - headerHeight_ - spacing);
}

void AgendaListView::updateScrollRange() {
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(rowHeight_);
    // Content of 900 in a viewport of 600 scrolls from 0 to 300; content that fits gives an empty
    // range and stays put.
    verticalScrollBar()->setRange(0, std::max(0, contentHeight_ - viewport()->height()));
}

// In content coordinates. The width follows the viewport and stays at least 1, so a very narrow
// window does not produce a negative one.
QRect AgendaListView::entryRect(std::size_t index) const {
    return {padding, tops_[index], std::max(1, viewport()->width() - 2 * padding), heights_[index]};
}

// A null rectangle means there is no button, and the callers test for that. Any other result
// implies that the entry is a row with a link.
QRect AgendaListView::joinRect(std::size_t index) const {
    const AgendaListEntry& entry = entries_[index];
    if (entry.kind != AgendaListEntry::Kind::row || !entry.link)
        return {};
    const QFontMetrics metrics(pixelFont(font(), 11, QFont::Medium));
    const QRect row = entryRect(index);
    const int width = metrics.horizontalAdvance(joinTitle()) + 16;
    const int height = metrics.height() + 6;
    // QRect's right() is the last column inside, hence the + 1. With a row ending at 415 and a
    // button 50 wide, the left is 358 and the button's last column 407, which is 8 short of the
    // row's.
    return {row.right() - rowPadding - width + 1, row.center().y() - height / 2, width, height};
}

std::optional<std::size_t> AgendaListView::pinnedHeader() const {
    const int top = verticalScrollBar()->value();
    std::optional<std::size_t> pinned;
    // Finds the last header that starts no lower than the padding below the viewport's top; the
    // ascending tops allow an early stop. With the next header at 300 and scroll 290, that header
    // is found, but it has not passed the top, so nothing is pinned. From 301 on it is pinned
    // itself.
    for (std::size_t i = 0; i < entries_.size() && tops_[i] <= top + padding; ++i) {
        if (entries_[i].kind == AgendaListEntry::Kind::header)
            pinned = i;
    }
    // The first header sits in place until the list scrolls past it.
    if (pinned && tops_[*pinned] >= top)
        return std::nullopt;
    return pinned;
}

// Takes a point in the viewport. The pinned header is asked first, because it covers rows that lie
// at the same place underneath.
std::optional<std::size_t> AgendaListView::entryAt(QPoint point) const {
    const int scroll = verticalScrollBar()->value();
    if (auto pinned = pinnedHeader(); pinned && point.y() < headerHeight_)
        return pinned;
    const QPoint content(point.x(), point.y() + scroll);
    // Finds the first entry that starts below the point; the one before it is the only candidate.
    // With tops 16, 57 and 118 and rows 47 high, y = 60 hits entry 1, while y = 110 falls into the
    // spacing after it and hits nothing.
    const auto after = std::upper_bound(tops_.begin(), tops_.end(), content.y());
    if (after == tops_.begin())
        return std::nullopt;
    const auto index = static_cast<std::size_t>(after - tops_.begin() - 1);
    if (entryRect(index).contains(content))
        return index;
    return std::nullopt;
}

// An event lasting several days has a row under each, so the day is part of the match. An event
// whose start has changed no longer matches, and reload then closes its card.
std::optional<std::size_t> AgendaListView::detailsRow() const {
    const auto shown = details_.shown();
    if (!shown)
        return std::nullopt;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const auto& entry = entries_[i];
        if (entry.kind == AgendaListEntry::Kind::row &&
            AgendaCardPresenter::Key::of(*entry.event, entry.day) == *shown)
            return i;
    }
    return std::nullopt;
}

void AgendaListView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Heights do not depend on the width, so tops and heights can stay. Only the scroll range and
    // the item rectangles follow the new size.
    updateScrollRange();
    itemsChanged();
}

void AgendaListView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // All heights come from font metrics, so a new font means measuring again.
    if (event->type() == QEvent::FontChange)
        relayout();
}

void AgendaListView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    if (entries_.empty()) {
        paintEmpty(painter);
        return;
    }
    const int scroll = verticalScrollBar()->value();
    const int bottom = scroll + viewport()->height();
    // Steps back from the first entry that starts below the top edge, since the one before it may
    // still be partly in view. With tops 16, 57 and 118 and scroll 60, painting starts at entry 1.
    auto first = std::upper_bound(tops_.begin(), tops_.end(), scroll);
    std::size_t index =
        first == tops_.begin() ? 0 : static_cast<std::size_t>(first - tops_.begin() - 1);
    painter.translate(0, -scroll);
    // Ends at the first entry below the viewport, so a long table gets texts only for what is
    // painted.
    for (; index < entries_.size() && tops_[index] < bottom; ++index) {
        const QRect rect = entryRect(index);
        AgendaListContent::addTexts(entries_[index], *formats_);
        if (entries_[index].kind == AgendaListEntry::Kind::header)
            paintHeader(painter, entries_[index], rect);
        else
            paintRow(painter, entries_[index], rect, joinRect(index));
    }
    // Back to viewport coordinates for the pinned header, which does not move with the rows.
    painter.resetTransform();
    if (auto pinned = pinnedHeader()) {
        // The next header pushes the pinned one up as it arrives.
        int y = 0;
        for (std::size_t next = *pinned + 1; next < entries_.size(); ++next) {
            if (entries_[next].kind == AgendaListEntry::Kind::header) {
                // With a header height of 27, a next header at 300 and scroll 270, this is 300 -
                // 270 - 27 - 14 = -11, so the band slides up by 11. While the next header is
                // further away the minimum holds it at 0.
                y = std::min(0, tops_[next] - scroll - headerHeight_ - spacing);
                break;
            }
        }
        // The pinned header may lie above the entries painted in the loop, so its texts may not
        // exist yet.
        AgendaListContent::addTexts(entries_[*pinned], *formats_);
        const QRect band(0, y, viewport()->width(), headerHeight_);
        // Painted after the rows and across the full width, so that rows scrolling underneath do
        // not show through.
        painter.fillRect(band, palette().color(QPalette::Base));
        paintHeader(painter, entries_[*pinned],
                    QRect(padding, y, band.width() - 2 * padding, headerHeight_));
    }
}

void AgendaListView::paintEmpty(QPainter& painter) {
    // Only this font's height matters: it sets the size of the drawn page, and no text is written
    // in it.
    const QFont symbol = pixelFont(font(), 34, QFont::Normal);
    const QFont text = font();
    const QFontMetrics symbolMetrics(symbol);
    const QFontMetrics textMetrics(text);
    // Symbol, a gap of 8 and the text are centred as one block.
    const int total = symbolMetrics.height() + 8 + textMetrics.height();
    const int top = (viewport()->height() - total) / 2;
    painter.setPen(secondary(palette()));
    painter.setFont(symbol);
    // A calendar page with a tick, drawn rather than taken from an icon font.
    const int side = symbolMetrics.height() * 3 / 4;
    // With a symbol height of 40 the page has sides of 30 and sits 5 below the top of the block.
    const QRectF page((viewport()->width() - side) / 2.0,
                      top + (symbolMetrics.height() - side) / 2.0, side, side);
    QPen pen(secondary(palette()), 2);
    painter.setPen(pen);
    painter.drawRoundedRect(page, 4, 4);
    painter.drawLine(QPointF(page.left(), page.top() + side / 4.0),
                     QPointF(page.right(), page.top() + side / 4.0));
    painter.drawPolyline(QPolygonF({QPointF(page.left() + side * 0.3, page.top() + side * 0.62),
                                    QPointF(page.left() + side * 0.45, page.top() + side * 0.77),
                                    QPointF(page.left() + side * 0.72, page.top() + side * 0.45)}));
    painter.setFont(text);
    painter.drawText(
        QRect(0, top + symbolMetrics.height() + 8, viewport()->width(), textMetrics.height()),
        Qt::AlignCenter, AgendaListContent::emptyText());
}

void AgendaListView::paintHeader(QPainter& painter, const AgendaListEntry& entry, QRect rect) {
    const QFont labelFont = pixelFont(font(), 15, QFont::Bold);
    const QFontMetrics labelMetrics(labelFont);
    const QFontMetrics dateMetrics(font());
    // Label and date share this baseline, so the two font sizes stand on one line.
    const int baseline = rect.top() + 4 + labelMetrics.ascent();
    painter.setFont(labelFont);
    painter.setPen(palette().color(QPalette::WindowText));
    const QString label = labelMetrics.elidedText(entry.label, Qt::ElideRight, rect.width());
    painter.drawText(rect.left(), baseline, label);
    // Measured from the shortened label, so the date follows directly after it and gets only the
    // width that is left, down to none.
    const int dateLeft = rect.left() + labelMetrics.horizontalAdvance(label) + 8;
    painter.setFont(font());
    painter.setPen(secondary(palette()));
    painter.drawText(dateLeft, baseline,
                     dateMetrics.elidedText(entry.dateText, Qt::ElideRight,
                                            std::max(0, rect.right() - dateLeft)));
}

// The caller passes the button's rectangle, null when there is none; title and summary end one gap
// before it.
void AgendaListView::paintRow(QPainter& painter, const AgendaListEntry& entry, QRect rect,
                              QRect join) {
    // The card and the bar are requested at the device's pixel ratio, so they fit the resolution
    // being painted on.
    const qreal pixelRatio = painter.device()->devicePixelRatioF();
    painter.drawPixmap(rect.topLeft(),
                       stamps_.of(QRectF(QPointF(0, 0), QSizeF(rect.size())), 10,
                                  palette().color(QPalette::AlternateBase), pixelRatio));
    const QRect content = rect.adjusted(rowPadding, rowPadding, -rowPadding, -rowPadding);

    painter.drawPixmap(
        content.topLeft(),
        stamps_.of(QRectF(0, 0, barWidth, content.height()), barWidth / 2.0,
                   GridColor::of(entry.event->calendar.colorValue).resolved(palette()),
                   pixelRatio));

    const QFont startFont = pixelFont(font(), 12, QFont::Medium);
    const QFont smallFont = pixelFont(font(), 11, QFont::Normal);
    const QFontMetrics startMetrics(startFont);
    const QFontMetrics smallMetrics(smallFont);
    const int timeLeft = content.left() + barWidth + gap;
    // Without an end text the block is a single line, so "all-day" is centred in the row instead
    // of sitting in the upper half.
    const int timesHeight = entry.endText.isEmpty()
                                ? startMetrics.height()
                                : startMetrics.height() + 2 + smallMetrics.height();
    const int timesTop = content.center().y() - timesHeight / 2;
    painter.setFont(startFont);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(timeLeft, timesTop, timeWidth, startMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     startMetrics.elidedText(entry.startText, Qt::ElideRight, timeWidth));
    if (!entry.endText.isEmpty()) {
        painter.setFont(smallFont);
        painter.setPen(secondary(palette()));
        painter.drawText(
            QRect(timeLeft, timesTop + startMetrics.height() + 2, timeWidth, smallMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            smallMetrics.elidedText(entry.endText, Qt::ElideRight, timeWidth));
    }

    const QFont titleFont = pixelFont(font(), 13, QFont::DemiBold);
    const QFontMetrics titleMetrics(titleFont);
    // Only the title's left edge moves for the badge. The summary works out its own edge below and
    // stays aligned with the column.
    int left = timeLeft + timeWidth + gap;
    const int right = join.isNull() ? content.right() : join.left() - gap;
    const int titleTop =
        content.center().y() - (titleMetrics.height() + 2 + smallMetrics.height()) / 2;
    if (entry.teamsBadge) {
        // A small camera: the meeting runs in the Teams application.
        const QRectF body(left, titleTop + titleMetrics.height() / 2.0 - 3.5, 8, 7);
        painter.setPen(Qt::NoPen);
        painter.setBrush(orvoBlue());
        painter.drawRoundedRect(body, 1.5, 1.5);
        painter.drawPolygon(QPolygonF({QPointF(body.right(), body.center().y()),
                                       QPointF(body.right() + 4, body.top()),
                                       QPointF(body.right() + 4, body.bottom())}));
        painter.setBrush(Qt::NoBrush);
        // The camera takes 8 for the body and 4 for the lens, which leaves 4 before the title.
        left += 16;
    }
    QFont title = titleFont;
    // Set on a copy of the font, so a declined event has its title struck through and nothing
    // else.
    title.setStrikeOut(entry.declined);
    painter.setFont(title);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(
        QRect(left, titleTop, std::max(0, right - left), titleMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        titleMetrics.elidedText(entry.event->title, Qt::ElideRight, std::max(0, right - left)));
    const int summaryLeft = timeLeft + timeWidth + gap;
    painter.setFont(smallFont);
    painter.setPen(secondary(palette()));
    painter.drawText(
        QRect(summaryLeft, titleTop + titleMetrics.height() + 2, std::max(0, right - summaryLeft),
              smallMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        smallMetrics.elidedText(entry.summary, Qt::ElideRight, std::max(0, right - summaryLeft)));

    if (!join.isNull()) {
        painter.setPen(QPen(palette().color(QPalette::Mid), 1));
        painter.setBrush(palette().color(QPalette::Button));
        // Moved in by half a pixel, so that the outline of width 1 falls on whole pixels instead
        // of blurring across two.
        painter.drawRoundedRect(QRectF(join).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        painter.setBrush(Qt::NoBrush);
        painter.setFont(pixelFont(font(), 11, QFont::Medium));
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(join, Qt::AlignCenter, joinTitle());
    }
}

void AgendaListView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const auto index = entryAt(point);
    // Headers, pinned or in place, and the spaces between entries do not react to clicks.
    if (!index || entries_[*index].kind != AgendaListEntry::Kind::row)
        return;
    const QPoint content(point.x(), point.y() + verticalScrollBar()->value());
    // A null rectangle contains no point, so a row without a link goes on to its details, and
    // inside this branch the link is present.
    if (joinRect(*index).contains(content)) {
        if (workspace_)
            MeetingLink::open(*entries_[*index].link, *workspace_);
        // Returns even when there is no workspace to open the link with, so a click on the button
        // does not bring up the card.
        return;
    }
    openDetails(*index);
}

// The index must belong to a row, as a header has no event. The rectangle goes from content to
// viewport to global coordinates, which the presenter expects for its anchor.
void AgendaListView::openDetails(std::size_t index) {
    const QRect row = entryRect(index).translated(0, -verticalScrollBar()->value());
    details_.open(*entries_[index].event, entries_[index].day,
                  QRectF(viewport()->mapToGlobal(row.topLeft()), row.size()));
}

} // namespace orvo::app
