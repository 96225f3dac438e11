#pragma once

#include "Tivani/Agenda/AgendaCardPresenter.h"
#include "Tivani/Agenda/AgendaData.h"
#include "Tivani/Agenda/EventBlockLook.h"

#include "OrvoKit/Accessibility/PaintedItemSource.h"
#include "RoridoDizi/Layout/EventDragMath.h"
#include "RoridoDizi/Layout/TimeGridLayout.h"

#include "platform/foundation/DateFormatter.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QMenu>
#include <QPointer>

#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace orvo::app {

class AgendaViewModel;

// The scrolled part of the day and week grids: hour lines and labels in the gutter, one
// column per shown day with its timed events as blocks (overlapping ones side by side), and
// the now line in today's column. A day is drawn by elapsed time, so a day with a
// daylight-saving change is 23 or 25 hours tall. Block rectangles are laid out once per
// change and hit-tested on press; only visible blocks are drawn. Overlapping events that
// would make blocks too narrow to read are left to a "+N" marker that lists them. Accessibility
// reads each block as a button named by its event, and each marker as a button, on the viewport.
class TimeGridBody final : public QAbstractScrollArea, public kit::PaintedItemSource {
    Q_OBJECT
public:
    static constexpr double hourHeight = 52;
    static constexpr int gutter = 56;
    static constexpr int hourLabelHalfHeight = 6;
    static constexpr int dragThreshold = 3;
    static constexpr int resizeStrip = 6;
    // The narrowest block drawn side by side with others; more overlapping events than fit
    // at this width go to the group's "+N" marker.
    static constexpr double minimumBlockWidth = 42;

    // A drag under way: which block, how, and how far in content coordinates.
    struct Drag {
        std::size_t block = 0;
        core::EventDragKind kind = core::EventDragKind::move;
        QPointF translation;
    };

    struct Block {
        // Shared with the load (or, for a drag preview, made once per move), never copied.
        std::shared_ptr<const core::EventModel> event;
        std::size_t column = 0;
        QRectF rect; // content coordinates
        bool compact = false;
        EventBlockLook look;
    };

    // A crowded overlap group's marker, at the group's top in its last visible column, and the
    // events it stands for in display order.
    struct Overflow {
        std::size_t column = 0;
        QRectF rect; // content coordinates
        std::vector<std::shared_ptr<const core::EventModel>> hidden;
    };

    TimeGridBody(AgendaViewModel& model, AgendaEventCardFactory eventCard,
                 QWidget* parent = nullptr);

    const std::vector<platform::Date>& days() const { return days_; }
    const std::vector<Block>& blocks() const { return blocks_; }
    const std::vector<Overflow>& overflows() const { return overflows_; }
    std::optional<std::size_t> overflowAt(QPointF contentPoint) const;
    // Lists the marker's events by time and title; choosing one opens its card as a click on
    // its block would.
    void openOverflow(std::size_t overflow);
    // The open list of a marker's events, if any.
    QMenu* overflowMenu() const { return overflowMenu_; }
    double columnWidth() const;
    int contentHeight() const;
    // The minute of the column's day a content y stands for, and back.
    static double yOf(double minutes) { return minutes / 60.0 * hourHeight; }
    // Where a double click at a content point starts a new event: its column's day start
    // plus the elapsed minutes under it, rounded down to the half hour.
    std::optional<platform::Date> newEventStart(QPointF contentPoint) const;
    std::optional<std::size_t> blockAt(QPointF contentPoint) const;
    // Whether the block's event may be moved and stretched here.
    bool canDrag(std::size_t block) const;
    std::optional<std::size_t> columnAt(double contentX) const;
    // The content y of the now line, when today is shown.
    std::optional<double> nowY() const;
    // The content y the grid scrolls to: two hours before now on today, else 07:00.
    int scrollTarget() const;
    // The hour labels of the gutter with their content y.
    const std::vector<std::pair<double, QString>>& hourLabels() const { return labels_; }

    // Where a daylight-saving change moves the clock inside a column of the week: the content
    // y of the change and the clock time it jumps to.
    struct ClockJump {
        double y = 0;
        QString label;
        friend bool operator==(const ClockJump&, const ClockJump&) = default;
    };
    // The week's jump in a column; none in day mode, whose gutter already labels the day.
    std::optional<ClockJump> clockJump(std::size_t column) const;
    QPointF toContent(QPointF viewportPoint) const;
    std::optional<AgendaCardPresenter::Key> shownCard() const { return details_.shown(); }

    const std::optional<Drag>& drag() const { return drag_; }
    // Where the dragged block lands, with its new times; none without a drag.
    std::optional<Block> dragPreview() const;
    void cancelDrag();

    std::vector<kit::PaintedItem> paintedItems() override;
    QPoint itemOrigin() const override;

Q_SIGNALS:
    // The columns' width changed; the header above lines its days up with them.
    void viewportWidthChanged(int width);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void refresh();
    void layoutBlocks();
    void makeLabels();
    void findClockJumps();
    void paintClockJumpLines(QPainter& painter) const;
    void paintClockJumpLabels(QPainter& painter) const;
    QColor jumpColour() const;
    void updateScrollRange();
    void scrollToWorkday();
    // The wrapped title and detail lines of a block, made on its first paint after a layout.
    struct Texts {
        QStringList title;
        QStringList details;
    };
    Texts textsOf(const Block& block, const QFont& title, double width) const;
    const Texts& cachedTexts(const Block& block, const QFont& title, double width) const;
    void paintBlocks(QPainter& painter, const std::vector<const Block*>& shown) const;
    const QImage& narrowBlock(QSize size, const QColor& colour, double fillOpacity,
                              qreal pixelRatio) const;
    void paintBlockTexts(QPainter& painter, const Block& block) const;
    void paintOverflows(QPainter& painter, const QRectF& visible) const;
    void addOverflow(const core::TimeGridOverflow<std::size_t>& overflow, std::size_t column,
                     double sub);
    static QString overflowText(const Overflow& overflow);
    std::pair<platform::Date, platform::Date> dragResult(const Drag& drag) const;
    void updatePreview(const std::optional<Block>& old);
    void openDetails(std::size_t block);
    void openCard(const core::EventModel& event, std::size_t column, QRectF contentRect);
    bool listsEvent(const AgendaCardPresenter::Key& key) const;
    // Scrolls a block into sight, for a press that did not come from the pointer.
    void reveal(std::size_t block);

    AgendaViewModel& model_;
    AgendaCardPresenter details_;
    std::vector<platform::Date> days_;
    std::vector<std::int64_t> dayMinutes_;
    std::shared_ptr<const AgendaData> data_;
    // Each column's timed events, as positions in `data_->events()`.
    std::vector<std::vector<std::size_t>> timed_;
    std::vector<Block> blocks_;
    std::vector<Overflow> overflows_;
    // Owned by the grid (its Qt parent); goes by deleteLater once hidden, chosen from or
    // dismissed, and a new layout hides it, as the events it lists may have moved.
    QPointer<QMenu> overflowMenu_;
    std::optional<std::size_t> pressOverflow_;
    mutable std::vector<std::optional<bool>> canDrag_;
    // Each loaded event's look, by position in `data_->events()`: made once per load, so a
    // new search lays out again without deriving them anew.
    std::vector<std::optional<EventBlockLook>> looks_;
    std::shared_ptr<const AgendaData> looksOf_;
    mutable QHash<QString, Texts> texts_;
    // Narrow blocks as images, by pixel size and ratio, colour and fill opacity.
    using NarrowKey = std::tuple<quint64, quint64, long>;
    mutable std::map<NarrowKey, QImage> narrowBlocks_;
    std::vector<std::pair<double, QString>> labels_;
    std::vector<std::optional<ClockJump>> jumps_;
    std::optional<platform::DateFormatter> time_;
    // The calendar the day lengths, labels and clock jumps were made in.
    std::optional<platform::Calendar> periodCalendar_;
    std::optional<std::size_t> pressBlock_;
    QPointF pressPoint_;
    core::EventDragKind pressKind_ = core::EventDragKind::move;
    std::optional<Drag> drag_;
    std::optional<double> shownNowY_;
    bool scrollPending_ = true;
};

} // namespace orvo::app
