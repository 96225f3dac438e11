#pragma once

#include "Tivani/EventList/EventBackground.h"
#include "Tivani/EventList/RowText.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/SerialDisposable.h"

#include <QPixmap>
#include <QPoint>
#include <QRectF>
#include <QWidget>

#include <memory>
#include <optional>

namespace orvo::app {

class EventViewModel;

// One row of the event list: the calendar-colour bar and up to five lines (title, place, link,
// time, tags), bound to its row model while it shows it. The row lays out and paints its lines
// itself, each text measured once per width: a list of a hundred rows is a hundred widgets,
// not a thousand labels. It paints its background, hover highlight, the red progress line of a
// running event, and the link and completion buttons; a faded row is painted at half opacity.
// A click on the row and a right-click are reported to the owner, which opens the details or
// the menu; a click on a button acts on the row model.
class EventView : public QWidget {
    Q_OBJECT

public:
    EventView(std::shared_ptr<EventViewModel> viewModel, double scaling, QWidget* parent = nullptr);
    ~EventView() override;

    const std::shared_ptr<EventViewModel>& viewModel() const { return viewModel_; }
    // Shows another row model in this widget: its texts are measured again only where they
    // differ, so a list rebuilt with the same events lays nothing out anew.
    void setViewModel(std::shared_ptr<EventViewModel> viewModel);
    void setScaling(double scaling);
    bool isHovered() const { return hovered_; }
    bool isFaded() const { return faded_; }

    // Clicks on the row are ignored until 300 ms after `details` (the details opened from this
    // row) is gone; the wait runs on `scheduler`.
    void holdClicksUntilGone(QObject* details, platform::rx::SchedulerPtr scheduler);
    bool isHoldingClicks() const { return holdingClicks_; }

    // What the row shows at its current width, a line per entry (title, subtitle, link host,
    // time, tags), for checks without a screen.
    QStringList shownText() const;
    // Where the link and the completion buttons are; empty when the row has none.
    QRect linkButtonRect() const;
    QRect completeButtonRect() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr std::chrono::milliseconds detailsCooldown{300};

Q_SIGNALS:
    void clicked(const std::shared_ptr<EventViewModel>& row);
    void contextMenuRequested(const std::shared_ptr<EventViewModel>& row, QPoint globalPosition);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Where each part of the row lies at one width; empty rectangles for parts not shown.
    struct Geometry {
        int width = -1;
        int height = 0;
        QRectF birthday;
        QRectF complete;
        QRectF priority;
        QRectF title;
        QRectF flagged;
        QRectF recurrence;
        QRectF subtitle;
        QRectF linkText;
        QRectF linkButton;
        QRectF duration;
        QRectF relative;
        QRectF tags;
    };
    enum class Target { none, row, link, complete };

    void setStaticContent();
    void setUpBindings();
    void applyFonts();
    const Geometry& geometry() const;
    Geometry layOut(int width) const;
    // After a text or a visibility changed: a new height asks the list for a new layout,
    // anything else only repaints.
    void contentChanged();
    Target targetAt(QPointF position) const;
    void paintTexts(QPainter& painter, const Geometry& frame) const;
    void paintIcons(QPainter& painter, const Geometry& frame) const;
    QPixmap iconPixmap(const char* group, const char* name, const QColor& color,
                       qreal points) const;

    std::shared_ptr<EventViewModel> viewModel_;
    platform::rx::DisposeBag disposeBag_;
    double scaling_ = 1.0;

    RowText priority_{RowText::Wrap::none};
    RowText title_;
    RowText subtitle_{RowText::Wrap::words, 2};
    RowText subtitleLink_{RowText::Wrap::none};
    RowText duration_;
    RowText relativeDuration_{RowText::Wrap::none};
    RowText tags_{RowText::Wrap::words, 2};
    bool hasDetails_ = false;
    bool hasLink_ = false;
    bool showDetails_ = true;
    bool showRecurrence_ = false;
    bool running_ = false;
    bool completed_ = false;
    bool faded_ = false;
    EventBackground background_ = EventBackground::clear();
    std::optional<double> progress_;
    mutable Geometry geometry_;
    // While a model's bindings are made: their first values lay nothing out.
    bool rebinding_ = false;
    // Whether the model's time and overdue texts came with their bindings.
    bool durationArrived_ = false;
    bool relativeArrived_ = false;

    bool hovered_ = false;
    Target pressed_ = Target::none;
    bool holdingClicks_ = false;
    platform::rx::SerialDisposable clickHold_;
};

} // namespace orvo::app
