/*
 * Paints one event row by hand and turns mouse input on it into model calls and signals. The
 * model's fixed values and streams fill texts and flags; a change that can alter the layout goes
 * through contentChanged, which measures again, while the rest only repaint. layOut computes the
 * place of every part for one width, and painting, hit tests and size hints read that cached
 * result, so they agree. A row can be given another model: the old bindings must end first, then
 * fonts, fixed content and new bindings follow in that order.
 */
#include "Tivani/EventList/EventView.h"

#include "Tivani/Controls/Icons.h"
#include "Tivani/EventDetails/SystemColors.h"
#include "Tivani/EventList/EventViewModel.h"
#include "Tivani/EventList/RowPainting.h"
#include "Tivani/MonthGrid/GridColor.h"
#include "platform/async/AsyncConventions.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace orvo::app {
namespace {

namespace rx = platform::rx;

constexpr qreal kCornerRadius = 8;
constexpr qreal kBarWidth = 4;
constexpr qreal kEventSpacing = 4;
// The bar sits one spacing in from the left; the lines start two spacings after it.
constexpr qreal kContentLeft = kEventSpacing + kBarWidth + kEventSpacing + kEventSpacing;
// Together with the 16 on the left this leaves 280 for the lines of a row 300 wide.
constexpr qreal kContentRight = kEventSpacing;
constexpr qreal kVerticalPadding = 4;
constexpr qreal kLineSpacing = 3;
constexpr qreal kPieceSpacing = 3;
// Room around a button's icon, where the button still takes the click.
constexpr qreal kButtonMargin = 3;
constexpr qreal kBallSize = 8;
// The width a row asks for before its list gives it one.
constexpr int kHintWidth = 300;

// The fonts of one text scaling, shared by every row.
struct RowFonts {
    QFont title;
    // Used for the titles of declined events.
    QFont struckTitle;
    QFont priority;
    QFont subtitle;
    QFont link;
    QFont duration;
    QFont relative;
    QFont tags;
};

// Starts from the application's default font and changes only its size.
QFont scaled(qreal points, double scaling) {
    QFont font;
    font.setPointSizeF(points * scaling);
    return font;
}

// Main thread only. Kept for the life of the process: fonts must not outlive the application
// object in a destructor run at exit.
const RowFonts& rowFonts(double scaling) {
    // No scaling is negative, so the first call always fills the fonts. Afterwards they are
    // rebuilt only when the scaling differs from the last one asked for.
    static double fontsScaling = -1;
    static RowFonts* const fonts = new RowFonts;
    // The shared fonts are overwritten in place, so a caller should hand them on at once, as
    // applyFonts does, and not keep the reference across a change of scaling.
    if (scaling != fontsScaling) {
        fontsScaling = scaling;
        fonts->title = scaled(12, scaling);
        fonts->struckTitle = fonts->title;
        fonts->struckTitle.setStrikeOut(true);
        fonts->priority = scaled(13, scaling);
        fonts->subtitle = scaled(10, scaling);
        fonts->link = scaled(11, scaling);
        fonts->duration = scaled(11, scaling);
        fonts->relative = scaled(10, scaling);
        fonts->tags = scaled(10, scaling);
    }
    return *fonts;
}

// Converts points to whole pixels at 96 to the inch: 10 points at scaling 1 give 13, 12 points
// give 16, and 12 points at scaling 1.5 give 24.
qreal iconPixels(qreal points, double scaling) {
    return std::round(points * scaling * 4.0 / 3.0);
}

// Measures one line even if the text would wrap; an empty text takes no height.
qreal firstLineHeight(const RowText& text) {
    return text.isEmpty() ? 0 : QFontMetricsF(text.font()).height();
}

} // namespace

EventView::EventView(std::shared_ptr<EventViewModel> viewModel, double scaling, QWidget* parent)
    : QWidget(parent), viewModel_(std::move(viewModel)), scaling_(scaling) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a layout would not ask heightForWidth, and wrapped texts would not get the
    // height they need.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Streams may deliver while they are being bound. This keeps contentChanged from measuring a
    // half-filled row; the first layout is made when a size or the geometry is asked for.
    rebinding_ = true;
    applyFonts();
    // Has to run before the bindings, because it resets the very flags that their first values
    // set.
    setStaticContent();
    setUpBindings();
    rebinding_ = false;
}

EventView::~EventView() = default;

void EventView::setViewModel(std::shared_ptr<EventViewModel> viewModel) {
    // The old bindings end first: none of them may touch the row once it shows another model.
    disposeBag_ = rx::DisposeBag();
    viewModel_ = std::move(viewModel);
    // A press begun on the old model must not end as a click on the new one.
    pressed_ = Target::none;
    // The old measurements are kept for comparison: the row is laid out again at the same width,
    // and only a different height concerns the list.
    const int width = geometry_.width;
    const int height = geometry_.height;
    // The new model's first values arrive as the bindings are made: the row is measured once
    // after them, and the list asked for a new layout only when the height changed.
    rebinding_ = true;
    applyFonts();
    setStaticContent();
    setUpBindings();
    rebinding_ = false;
    // A negative width means the row was never measured. Then there is no height to compare with,
    // and the layout is simply asked to query the row.
    if (width >= 0) {
        geometry_ = layOut(width);
        if (geometry_.height != height)
            updateGeometry();
    } else {
        updateGeometry();
    }
    update();
}

void EventView::setScaling(double scaling) {
    if (scaling == scaling_)
        return;
    scaling_ = scaling;
    applyFonts();
    // An empty geometry counts as unmeasured, so the next request lays the row out with the new
    // fonts.
    geometry_ = Geometry();
    updateGeometry();
    update();
}

void EventView::applyFonts() {
    const RowFonts& fonts = rowFonts(scaling_);
    // Depends on the model as well as the scaling, so fonts must be set again when the row changes
    // its model.
    title_.setFont(viewModel_->isDeclined() ? fonts.struckTitle : fonts.title);
    priority_.setFont(fonts.priority);
    subtitle_.setFont(fonts.subtitle);
    subtitleLink_.setFont(fonts.link);
    duration_.setFont(fonts.duration);
    relativeDuration_.setFont(fonts.relative);
    tags_.setFont(fonts.tags);
}

void EventView::setStaticContent() {
    const auto& model = *viewModel_;
    const bool isReminder = model.type().isReminder();
    title_.setText(model.title());
    // The row paints its texts itself: screen readers read them from here.
    setAccessibleName(model.title());
    subtitle_.setText(model.subtitle());
    subtitleLink_.setText(model.subtitleLink().value_or(QString()));
    // Only reminders show a priority; for others the text is emptied, which also clears what a
    // former model left in a reused row.
    priority_.setText(isReminder ? model.priority().value_or(QString()) : QString());
    QStringList marked;
    if (isReminder) {
        // Tags home and work become the single text "#home #work", which is then wrapped like any
        // other line.
        for (const QString& tag : model.tags())
            marked.push_back(u'#' + tag);
    }
    tags_.setText(marked.join(u' '));
    hasLink_ = model.link().has_value();
    // Tells setUpBindings whether following the show-details setting could change anything in this
    // row.
    hasDetails_ = !subtitle_.isEmpty() || !subtitleLink_.isEmpty() || hasLink_ || !tags_.isEmpty();
    // Until the model's streams say otherwise. The time text stays until the new one arrives,
    // at once, so that a row showing the same time measures nothing again.
    if (!isReminder)
        relativeDuration_.setText({});
    // Rows that are not all-day never bind that setting, so for them this value stands for good.
    showDetails_ = true;
    showRecurrence_ = false;
    running_ = false;
    completed_ = false;
    faded_ = false;
    // Clears the former event's progress line; a reminder's binding never writes this field.
    progress_.reset();
    background_ = EventBackground::clear();
    // The pointing hand over the buttons needs the moves in between.
    setMouseTracking(hasLink_ || isReminder);
}

void EventView::setUpBindings() {
    const auto& model = *viewModel_;
    // The bindings end with the dispose bag, before the row is deleted or shows another model,
    // so they may use the row directly. The row model's clocks and the settings deliver on the
    // main thread already: a hop through the main queue per binding would only cost the list's
    // rebuild its frame.
    const auto bind = [this](auto stream, auto apply) {
        disposeBag_.insert(stream.subscribe([apply = std::move(apply)](const auto& value) {
            platform::assertMainThread();
            apply(value);
        }));
    };
    // setStaticContent left the previous model's time text in place. If the binding delivers
    // nothing during the subscription, that text belongs to another event and is cleared below.
    durationArrived_ = false;
    bind(model.duration(), [this](const QString& text) {
        durationArrived_ = true;
        setAccessibleDescription(text);
        // setText reports whether the text differs, so an equal value costs neither a measurement
        // nor a repaint.
        if (duration_.setText(text))
            contentChanged();
    });
    if (!durationArrived_)
        duration_.setText({});
    // Only all-day rows hide their details, as a setting says.
    if (hasDetails_ && model.isAllDay()) {
        // Showing or hiding the details adds or removes whole lines, so the row must be measured
        // again.
        bind(model.showDetails(), [this](bool show) {
            showDetails_ = show;
            contentChanged();
        });
    }
    // Birthdays bind neither the fade nor the recurrence mark and keep the unfaded, unmarked state
    // set before.
    if (!model.type().isBirthday()) {
        bind(model.isFaded(), [this](bool faded) {
            faded_ = faded;
            update();
        });
        if (model.event().hasRecurrenceRules) {
            bind(model.showRecurrenceIndicator(), [this](bool show) {
                // The mark takes width from the title, which may then wrap differently, so a
                // repaint alone would not do.
                showRecurrence_ = show;
                contentChanged();
            });
        }
    }
    // One binding for what follows the row's clock: the progress line (of events), and while
    // the row runs its background and the link button's look. A tick repaints the row; nothing
    // is laid out again.
    const bool drawsProgress = model.type().isEvent();
    // A value means the row is running, no value that it is not. A reminder uses this for its
    // background and link button but draws no line.
    bind(model.progress(), [this, drawsProgress](const std::optional<double>& progress) {
        if (drawsProgress)
            progress_ = progress;
        running_ = progress.has_value();
        background_ = viewModel_->background(running_);
        update();
    });
    if (model.type().isReminder()) {
        // Both states of the button's icon use the same rectangle, so a repaint is enough.
        bind(model.isCompleted(), [this](bool completed) {
            completed_ = completed;
            update();
        });
        // Works as for the time text: without a value during the subscription, the text left from
        // the former model is removed.
        relativeArrived_ = false;
        bind(model.relativeDuration(), [this](const QString& text) {
            relativeArrived_ = true;
            if (relativeDuration_.setText(text))
                contentChanged();
        });
        if (!relativeArrived_)
            relativeDuration_.setText({});
    }
}

// Called by bindings whose value can change the layout. It measures at the known width and
// involves the list only when the height differs, so a new text filling the same lines moves no
// other row.
void EventView::contentChanged() {
    if (rebinding_)
        return;
    // An unmeasured row has no layout to correct; whoever asks for its geometry next gets the new
    // content anyway.
    if (geometry_.width < 0) {
        update();
        return;
    }
    const int before = geometry_.height;
    geometry_ = layOut(geometry_.width);
    if (geometry_.height != before)
        updateGeometry();
    update();
}

void EventView::holdClicksUntilGone(QObject* details, rx::SchedulerPtr scheduler) {
    // Nothing was opened, so there is no end to wait for, and the row must go on taking clicks.
    if (details == nullptr)
        return;
    holdingClicks_ = true;
    // Drops a release still pending from details closed shortly before; it would otherwise fire
    // while the new details are open and end this hold early.
    clickHold_.set(rx::Disposable());
    // The row is the connection's context, so details that outlive the row do not call into it.
    // The release is scheduled only once they are destroyed, and only then does the cooldown
    // start.
    connect(details, &QObject::destroyed, this, [this, scheduler = std::move(scheduler)] {
        clickHold_.set(
            scheduler->scheduleRelative(detailsCooldown, [this] { holdingClicks_ = false; }));
    });
}

// The cache is keyed by width alone. Code that changes texts, marks or fonts must therefore
// measure again or reset geometry_ itself, or the old layout would be used at the same width.
const EventView::Geometry& EventView::geometry() const {
    if (geometry_.width != width())
        geometry_ = layOut(width());
    return geometry_;
}

// A layout may try several widths, and each one replaces the cached geometry. If the last one
// tried is not the final width, geometry() measures again at the real one.
int EventView::heightForWidth(int width) const {
    if (geometry_.width != width)
        geometry_ = layOut(width);
    return geometry_.height;
}

// The hints take the width the row was last measured at, so that a list asking for them after
// a layout measures nothing again; before its first layout the row is measured at a usual
// width. Rows are never squeezed below their lines where the list has no room.
QSize EventView::sizeHint() const {
    return QSize(kHintWidth, heightForWidth(geometry_.width >= 0 ? geometry_.width : kHintWidth));
}

QSize EventView::minimumSizeHint() const {
    // The row may be made as narrow as needed, but its height stays that of the measured lines.
    return QSize(0, sizeHint().height());
}

// Places the lines from top to bottom, with y as the running lower edge. Parts that are not shown
// keep an empty rectangle, which painting, shownText and the hit tests take as absent. It changes
// no state of the row; callers store the result.
EventView::Geometry EventView::layOut(int width) const {
    const auto& model = *viewModel_;
    const bool isReminder = model.type().isReminder();
    Geometry frame;
    frame.width = width;
    const qreal left = kContentLeft;
    // Kept at 1 or more, so that a row narrower than its margins never measures text at zero or
    // negative width.
    const qreal contentWidth = std::max<qreal>(1, width - kContentLeft - kContentRight);
    const qreal icon = iconPixels(10, scaling_);
    // At scaling 1 an icon is 13 wide and a button 16 plus 3 on each side, thus 22.
    const qreal button = iconPixels(12, scaling_) + 2 * kButtonMargin;
    qreal y = kVerticalPadding;

    // Title line: marks before and after the title, centred on its first line.
    struct Piece {
        QRectF* rect;
        QSizeF size;
    };
    // Pieces point at their rectangles in frame. Sizes are gathered first and positions written
    // later, since the title's width depends on all the pieces.
    std::vector<Piece> leading;
    std::vector<Piece> trailing;
    if (model.type().isBirthday())
        leading.push_back({&frame.birthday, QSizeF(icon, icon)});
    if (isReminder)
        leading.push_back({&frame.complete, QSizeF(button, button)});
    // Rounded up so that a fraction of a pixel does not force the text to wrap or be cut.
    if (!priority_.isEmpty())
        leading.push_back({&frame.priority, QSizeF(std::ceil(priority_.naturalWidth()),
                                                   firstLineHeight(priority_))});
    if (isReminder && model.flagged())
        trailing.push_back({&frame.flagged, QSizeF(icon, icon)});
    if (showRecurrence_)
        trailing.push_back({&frame.recurrence, QSizeF(icon, icon)});
    qreal piecesWidth = 0;
    // The height of the first line: the title's font height or the tallest mark, whichever is
    // larger.
    qreal band = QFontMetricsF(title_.font()).height();
    for (const auto* pieces : {&leading, &trailing}) {
        for (const Piece& piece : *pieces) {
            // Each piece takes its width and one gap. Of 280, a reminder's button of 22 and a flag
            // of 13 take 25 and 16, which leaves the title 239, and the flag ends exactly at the
            // right edge.
            piecesWidth += piece.size.width() + kPieceSpacing;
            band = std::max(band, piece.size.height());
        }
    }
    const qreal titleWidth = std::max<qreal>(1, contentWidth - piecesWidth);
    qreal x = left;
    for (const Piece& piece : leading) {
        *piece.rect = QRectF(QPointF(x, y + (band - piece.size.height()) / 2), piece.size);
        x += piece.size.width() + kPieceSpacing;
    }
    // Centres only the title's first line in the band; further lines run down from there, so the
    // marks stay beside the first.
    const qreal titleTop = y + (band - QFontMetricsF(title_.font()).height()) / 2;
    frame.title = QRectF(x, titleTop, titleWidth, title_.height(titleWidth));
    x += titleWidth + kPieceSpacing;
    for (const Piece& piece : trailing) {
        *piece.rect = QRectF(QPointF(x, y + (band - piece.size.height()) / 2), piece.size);
        x += piece.size.width() + kPieceSpacing;
    }
    // A title of several lines reaches below the band, a short one beside a tall button does not,
    // so the lower of the two edges counts.
    y = std::max(y + band, frame.title.bottom());

    if (showDetails_ && !subtitle_.isEmpty()) {
        y += kLineSpacing;
        frame.subtitle = QRectF(left, y, contentWidth, subtitle_.height(contentWidth));
        y = frame.subtitle.bottom();
    }
    if (showDetails_ && (!subtitleLink_.isEmpty() || hasLink_)) {
        y += kLineSpacing;
        // The button takes its place from the text, 19 at scaling 1, and nothing when there is no
        // link.
        const qreal side = hasLink_ ? icon + 2 * kButtonMargin : 0;
        const qreal textWidth = std::max<qreal>(1, contentWidth - side);
        const qreal textHeight = subtitleLink_.height(textWidth);
        // Text and button share one line: the taller sets its height and the other is centred in
        // it.
        const qreal lineHeight = std::max(textHeight, side);
        if (!subtitleLink_.isEmpty())
            frame.linkText = QRectF(left, y + (lineHeight - textHeight) / 2, textWidth, textHeight);
        if (hasLink_)
            frame.linkButton =
                QRectF(left + contentWidth - side, y + (lineHeight - side) / 2, side, side);
        y += lineHeight;
    }
    // Not tied to showDetails_: the time line stays when a setting hides the details.
    if (!duration_.isEmpty() || !relativeDuration_.isEmpty()) {
        y += kLineSpacing;
        qreal durationWidth = contentWidth;
        qreal lineHeight = 0;
        if (!relativeDuration_.isEmpty()) {
            // The relative time keeps its natural width at the right edge and the duration wraps
            // in what is left: 60.2 becomes 61, and of 280 the duration gets 216.
            const qreal relativeWidth = std::ceil(relativeDuration_.naturalWidth());
            durationWidth = std::max<qreal>(1, contentWidth - relativeWidth - kPieceSpacing);
            frame.relative = QRectF(left + contentWidth - relativeWidth, y, relativeWidth,
                                    relativeDuration_.height(relativeWidth));
            lineHeight = frame.relative.height();
        }
        if (!duration_.isEmpty()) {
            frame.duration = QRectF(left, y, durationWidth, duration_.height(durationWidth));
            lineHeight = std::max(lineHeight, frame.duration.height());
        }
        y += lineHeight;
    }
    if (showDetails_ && !tags_.isEmpty()) {
        y += kLineSpacing;
        frame.tags = QRectF(left, y, contentWidth, tags_.height(contentWidth));
        y = frame.tags.bottom();
    }
    // Widget heights are whole numbers; rounding down could cut off the lower edge of the last
    // line.
    frame.height = static_cast<int>(std::ceil(y + kVerticalPadding));
    return frame;
}

// Gives the texts broken at the widths they are painted with, skipping those without a place. The
// priority mark is not among them.
QStringList EventView::shownText() const {
    const Geometry& frame = geometry();
    QStringList shown;
    const auto add = [&shown](const RowText& text, const QRectF& rect) {
        if (!rect.isEmpty())
            shown << text.shownLines(rect.width()).join(u'\n');
    };
    add(title_, frame.title);
    add(subtitle_, frame.subtitle);
    add(subtitleLink_, frame.linkText);
    add(duration_, frame.duration);
    add(relativeDuration_, frame.relative);
    add(tags_, frame.tags);
    return shown;
}

// Rounded outwards to whole pixels, so it covers the full button; empty when the row has no link.
QRect EventView::linkButtonRect() const {
    return geometry().linkButton.toAlignedRect();
}

QRect EventView::completeButtonRect() const {
    return geometry().complete.toAlignedRect();
}

EventView::Target EventView::targetAt(QPointF position) const {
    // While a button is held the row still gets the mouse events from outside its bounds, so a
    // release out there must hit nothing.
    if (!rect().contains(position.toPoint()))
        return Target::none;
    const Geometry& frame = geometry();
    // The buttons are tested before the row, as they lie inside it. The rectangle of an absent
    // button is empty and contains no point.
    if (frame.linkButton.contains(position))
        return Target::link;
    if (frame.complete.contains(position))
        return Target::complete;
    return Target::row;
}

QPixmap EventView::iconPixmap(const char* group, const char* name, const QColor& color,
                              qreal points) const {
    // The same conversion that layOut uses, so the icon fits the rectangle reserved for it. The
    // pixel ratio is passed along to keep it sharp on dense screens.
    const int pixels = static_cast<int>(iconPixels(points, scaling_));
    return Icons::icon(QString::fromLatin1(group), QString::fromLatin1(name), color)
        .pixmap(QSize(pixels, pixels), devicePixelRatioF());
}

// Paints from back to front: background, hover, bar, progress line, then texts and icons.
void EventView::paintEvent(QPaintEvent*) {
    const Geometry& frame = geometry();
    QPainter painter(this);
    // Set before anything is drawn, so it fades the whole row, background included.
    if (faded_)
        painter.setOpacity(0.5);
    const QRectF bounds = rect();
    const QPalette& colours = palette();
    RowPainting::paintBackground(painter, bounds, kCornerRadius, background_, colours);
    if (hovered_) {
        QColor hover = SystemColors::gray();
        hover.setAlphaF(0.2f);
        // The pen, brush and antialiasing of the hover shape are undone afterwards and do not
        // carry over to the parts that follow.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(hover);
        painter.drawRoundedRect(bounds, kCornerRadius, kCornerRadius);
        painter.restore();
    }
    // Starts 6 below the top and ends 6 above the bottom: a row 40 high gets a bar of 28. The
    // lower limit keeps a very low row from giving a negative height.
    const QRectF bar(kEventSpacing, 6, kBarWidth, std::max(0.0, bounds.height() - 12));
    RowPainting::paintBar(painter, bar, viewModel_->barStyle(),
                          GridColor::of(viewModel_->color()).resolved(colours));
    // The lines and marks lie over the progress line.
    if (progress_) {
        // Half the ball is taken off so that its centre marks the progress: half of a row 60 high
        // is 30, which gives a top of 26. At the very start the result would be negative and is
        // held at 1.
        const qreal y = std::max(1.0, bounds.height() * *progress_ - kBallSize / 2);
        RowPainting::paintProgress(painter, bounds, y, colours);
    }
    paintTexts(painter, frame);
    paintIcons(painter, frame);
}

void EventView::paintTexts(QPainter& painter, const Geometry& frame) const {
    const QPalette& colours = palette();
    const QColor secondary = SystemColors::secondaryLabel(colours);
    const QColor calendarColor = GridColor::of(viewModel_->color()).resolved(colours);
    // Uses the rectangle's width for wrapping, the same one the height was measured with, so the
    // text fills just the room kept for it.
    const auto draw = [&painter](const RowText& text, const QRectF& rect, const QColor& color) {
        if (rect.isEmpty())
            return;
        painter.setPen(color);
        text.draw(painter, rect.topLeft(), rect.width());
    };
    draw(priority_, frame.priority, calendarColor);
    draw(title_, frame.title, SystemColors::label(colours));
    draw(subtitle_, frame.subtitle, secondary);
    draw(subtitleLink_, frame.linkText, secondary);
    draw(duration_, frame.duration, secondary);
    draw(relativeDuration_, frame.relative, secondary);
    draw(tags_, frame.tags, calendarColor);
}

void EventView::paintIcons(QPainter& painter, const Geometry& frame) const {
    const QPalette& colours = palette();
    const auto draw = [&](const QRectF& rect, const char* group, const char* name,
                          const QColor& color, qreal points) {
        if (rect.isEmpty())
            return;
        const QPixmap pixmap = iconPixmap(group, name, color, points);
        // On a dense screen the pixmap has more pixels than it covers in the layout, so centring
        // has to use the device-independent size.
        const QSizeF size = pixmap.deviceIndependentSize();
        painter.drawPixmap(
            QPointF(rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2),
            pixmap);
    };
    draw(frame.birthday, "Event", "birthday", SystemColors::red(), 10);
    // The button's rectangle is larger than its icon by the click margin; centring leaves that
    // margin even on all sides.
    draw(frame.complete, "Reminder", completed_ ? "complete" : "incomplete",
         GridColor::of(viewModel_->color()).resolved(colours), 12);
    draw(frame.flagged, "Event", "flagged", SystemColors::orange(), 10);
    draw(frame.recurrence, "Event", "recurrence", SystemColors::secondaryLabel(colours), 10);
    // This rectangle is set only when the model has a link, which is why the link can be read here
    // without another test.
    if (!frame.linkButton.isEmpty()) {
        const bool isMeeting = viewModel_->link()->isMeeting;
        // A meeting's camera is filled while the event runs; a plain link keeps its icon, and only
        // the tint shows that it is running.
        const char* name = !isMeeting ? "link" : running_ ? "video_fill" : "video";
        const QColor tint =
            running_ ? SystemColors::controlAccent(colours) : SystemColors::secondaryLabel(colours);
        draw(frame.linkButton, "Event", name, tint, 10);
    }
}

bool EventView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Only the link button has a tooltip, the full address; anywhere else a tooltip still
        // showing is removed.
        if (targetAt(help->pos()) == Target::link)
            QToolTip::showText(help->globalPos(),
                               viewModel_->link()->url.toString(QUrl::FullyEncoded), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void EventView::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void EventView::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

void EventView::mousePressEvent(QMouseEvent* event) {
    // Any other button clears the remembered target, so a left press interrupted by it no longer
    // ends in a click.
    pressed_ = event->button() == Qt::LeftButton ? targetAt(event->position()) : Target::none;
    event->accept();
}

void EventView::mouseMoveEvent(QMouseEvent* event) {
    // Moves without a pressed button arrive only when mouse tracking is on, which setStaticContent
    // arranges for rows that have a button.
    const Target target = targetAt(event->position());
    if (target == Target::link || target == Target::complete)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    event->accept();
}

void EventView::mouseReleaseEvent(QMouseEvent* event) {
    // Cleared before anything is called, since the handlers below may give this row another model.
    const Target pressed = std::exchange(pressed_, Target::none);
    event->accept();
    // A click counts only when press and release hit the same part, so sliding off a button before
    // letting go cancels it.
    if (event->button() != Qt::LeftButton || pressed != targetAt(event->position()))
        return;
    // The model stays alive through the call even when it rebuilds the list under the row.
    const std::shared_ptr<EventViewModel> model = viewModel_;
    switch (pressed) {
    case Target::link:
        model->tapLink();
        break;
    case Target::complete:
        model->tapComplete();
        break;
    case Target::row:
        // The hold concerns only the opening of details; the link and the complete button keep
        // working meanwhile.
        if (!holdingClicks_)
            Q_EMIT clicked(model);
        break;
    case Target::none:
        break;
    }
}

void EventView::contextMenuEvent(QContextMenuEvent* event) {
    // Covers the whole row, its buttons included, and is not affected by the hold on clicks.
    Q_EMIT contextMenuRequested(viewModel_, event->globalPos());
    event->accept();
}

void EventView::changeEvent(QEvent* event) {
    // Colours are resolved from the palette while painting, so a repaint picks up the new ones and
    // no layout is needed.
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace orvo::app
