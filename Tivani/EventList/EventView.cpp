#include "Tivani/EventList/EventView.h"

#include "Tivani/Controls/Icons.h"
#include "Tivani/Controls/ImageButton.h"
#include "Tivani/Controls/Label.h"
#include "Tivani/EventDetails/SystemColors.h"
#include "Tivani/EventList/EventViewModel.h"
#include "Tivani/EventList/RowPainting.h"
#include "Tivani/MonthGrid/GridColor.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/ObserveOnMainNow.h"

#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orvo::app {
namespace {

namespace rx = platform::rx;

constexpr qreal kCornerRadius = 8;
constexpr int kBarWidth = 4;
constexpr int kSpacing = 4;
constexpr qreal kBallSize = 8;
// Outside text longer than this is cut; no row needs more.
constexpr int kMaximumTextLength = 2000;

QString capped(const QString& text) {
    return text.size() > kMaximumTextLength ? text.left(kMaximumTextLength) : text;
}

QFont points(qreal size) {
    QFont font;
    font.setPointSizeF(size);
    return font;
}

int iconPixels(qreal points, double scaling) {
    return static_cast<int>(std::lround(points * scaling * 4.0 / 3.0));
}

QLabel* iconLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    label->hide();
    return label;
}

void setIcon(QLabel* label, const char* group, const char* name, const QColor& color, int pixels) {
    const QIcon icon = Icons::icon(QString::fromLatin1(group), QString::fromLatin1(name), color);
    label->setPixmap(icon.pixmap(pixels, pixels));
}

} // namespace

EventView::EventView(std::shared_ptr<EventViewModel> viewModel,
                     const rx::Observable<double>& scaling, QWidget* parent)
    : QWidget(parent), viewModel_(std::move(viewModel)) {
    setAttribute(Qt::WA_Hover);
    buildLayout(scaling);
    setData();
    setUpBindings(scaling);
    applyColors();
}

EventView::~EventView() = default;

// Only the widgets a row shows are made: a list of a hundred plain events then builds about a
// third of the widgets a reminder with every mark would need.
void EventView::buildLayout(const rx::Observable<double>& scaling) {
    const auto& model = *viewModel_;
    const auto& type = model.type();
    const bool isReminder = type.isReminder();
    const auto ignoredWidth = [](QWidget* widget) {
        widget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    };

    auto* titleLine = new QWidget(this);
    auto* titleLayout = new QHBoxLayout(titleLine);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(3);
    if (type.isBirthday()) {
        birthdayIcon_ = iconLabel(titleLine);
        birthdayIcon_->show();
        titleLayout->addWidget(birthdayIcon_);
    }
    if (isReminder) {
        completeButton_ = new ImageButton(QIcon(), QCursor(Qt::PointingHandCursor), titleLine);
        titleLayout->addWidget(completeButton_);
        if (model.priority()) {
            priority_ = new Label(*model.priority(), points(13), std::nullopt, Qt::AlignLeft,
                                  scaling, titleLine);
            priority_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
            titleLayout->addWidget(priority_);
        }
    }
    title_ = new Label({}, points(12), std::nullopt, Qt::AlignLeft, scaling, titleLine);
    title_->setWordWrap(true);
    ignoredWidth(title_);
    titleLayout->addWidget(title_);
    if (isReminder && model.flagged()) {
        flaggedIcon_ = iconLabel(titleLine);
        flaggedIcon_->show();
        titleLayout->addWidget(flaggedIcon_);
    }
    if (model.event().hasRecurrenceRules && !type.isBirthday()) {
        recurrenceIcon_ = iconLabel(titleLine);
        titleLayout->addWidget(recurrenceIcon_);
    }

    auto* content = new QVBoxLayout;
    content->setContentsMargins(0, 4, 0, 4);
    content->setSpacing(3);
    content->addWidget(titleLine);

    if (!model.subtitle().isEmpty()) {
        subtitle_ = new Label(capped(model.subtitle()), points(10), std::nullopt, Qt::AlignLeft,
                              scaling, this);
        subtitle_->setWordWrap(true);
        ignoredWidth(subtitle_);
        content->addWidget(subtitle_);
    }
    if (model.subtitleLink() || model.link()) {
        linkLine_ = new QWidget(this);
        auto* linkLayout = new QHBoxLayout(linkLine_);
        linkLayout->setContentsMargins(0, 0, 0, 0);
        linkLayout->setSpacing(0);
        subtitleLink_ = new Label(capped(model.subtitleLink().value_or(QString())), points(11),
                                  std::nullopt, Qt::AlignLeft, scaling, linkLine_);
        ignoredWidth(subtitleLink_);
        subtitleLink_->setVisible(model.subtitleLink().has_value());
        linkLayout->addWidget(subtitleLink_, 1);
        if (model.link()) {
            linkButton_ = new ImageButton(QIcon(), QCursor(Qt::PointingHandCursor), linkLine_);
            linkButton_->setToolTip(model.link()->url.toString(QUrl::FullyEncoded));
            linkLayout->addWidget(linkButton_);
        }
        content->addWidget(linkLine_);
    }

    timeLine_ = new QWidget(this);
    auto* timeLayout = new QHBoxLayout(timeLine_);
    timeLayout->setContentsMargins(0, 0, 0, 0);
    timeLayout->setSpacing(3);
    duration_ = new Label({}, points(11), std::nullopt, Qt::AlignLeft, scaling, timeLine_);
    duration_->setWordWrap(true);
    ignoredWidth(duration_);
    timeLayout->addWidget(duration_);
    if (isReminder && !type.reminderCompleted().value_or(false) && !model.isAllDay()) {
        relativeDuration_ =
            new Label({}, points(10), std::nullopt, Qt::AlignRight, scaling, timeLine_);
        relativeDuration_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        relativeDuration_->hide();
        timeLayout->addWidget(relativeDuration_);
    }
    content->addWidget(timeLine_);

    if (isReminder && !model.tags().isEmpty()) {
        QStringList marked;
        for (const QString& tag : model.tags())
            marked.push_back(u'#' + tag);
        tags_ = new Label(capped(marked.join(u' ')), points(10), std::nullopt, Qt::AlignLeft,
                          scaling, this);
        tags_->setWordWrap(true);
        ignoredWidth(tags_);
        content->addWidget(tags_);
    }

    auto* rowLayout = new QHBoxLayout(this);
    rowLayout->setContentsMargins(kSpacing + kBarWidth + kSpacing + kSpacing, 0, kSpacing, 0);
    rowLayout->setSpacing(0);
    rowLayout->addLayout(content);
}

void EventView::setData() {
    const auto& model = *viewModel_;
    QFont titleFont = title_->baseFont();
    titleFont.setStrikeOut(model.isDeclined());
    title_->setBaseFont(titleFont);
    title_->setText(capped(model.title()));
    if (linkButton_)
        connect(linkButton_, &QToolButton::clicked, this, [this] { viewModel_->tapLink(); });
    if (completeButton_)
        connect(completeButton_, &QToolButton::clicked, this,
                [this] { viewModel_->tapComplete(); });
}

void EventView::setUpBindings(const rx::Observable<double>& scaling) {
    const auto& model = *viewModel_;
    // The bindings end with the dispose bag, before QWidget's destructor deletes the labels, so
    // they may use the row and its children directly.
    const auto bind = [this](auto stream, auto apply) {
        disposeBag_.insert((stream | rx::observeOnMainNow()).subscribe(std::move(apply)));
    };

    bind(model.duration(), [this](const QString& text) {
        duration_->setText(text);
        duration_->setVisible(!text.isEmpty());
        updateTimeLine();
    });

    if (subtitle_ || linkLine_ || tags_) {
        bind(model.showDetails(), [this](bool show) {
            for (QWidget* detail :
                 {static_cast<QWidget*>(subtitle_), linkLine_, static_cast<QWidget*>(tags_)}) {
                if (detail)
                    detail->setVisible(show);
            }
        });
    }

    if (linkButton_) {
        const bool isMeeting = model.link()->isMeeting;
        bind(rx::combineLatest(model.isInProgress(), scaling),
             [this, isMeeting](const std::tuple<bool, double>& state) {
                 const auto [running, factor] = state;
                 const QPalette& colours = palette();
                 const QColor tint = running ? SystemColors::controlAccent(colours)
                                             : SystemColors::secondaryLabel(colours);
                 const char* name = !isMeeting ? "link" : running ? "video_fill" : "video";
                 linkButton_->setIcon(
                     Icons::icon(QStringLiteral("Event"), QString::fromLatin1(name), tint));
                 const int pixels = iconPixels(10, factor);
                 linkButton_->setIconSize(QSize(pixels, pixels));
             });
    }

    if (birthdayIcon_) {
        bind(scaling, [this](double factor) {
            setIcon(birthdayIcon_, "Event", "birthday", SystemColors::red(),
                    iconPixels(10, factor));
        });
    }
    if (!model.type().isBirthday()) {
        bind(model.isFaded(), [this](bool faded) { setFaded(faded); });
    }
    if (recurrenceIcon_) {
        bind(rx::combineLatest(model.showRecurrenceIndicator(), scaling),
             [this](const std::tuple<bool, double>& state) {
                 const auto [show, factor] = state;
                 recurrenceIcon_->setVisible(show);
                 if (show)
                     setIcon(recurrenceIcon_, "Event", "recurrence",
                             SystemColors::secondaryLabel(palette()), iconPixels(10, factor));
             });
    }

    if (model.type().isEvent()) {
        // A tick repaints the line; nothing is laid out again.
        bind(model.progress(), [this](const std::optional<double>& progress) {
            progress_ = progress;
            update();
        });
    }

    if (completeButton_) {
        bind(rx::combineLatest(model.isCompleted(), scaling),
             [this](const std::tuple<bool, double>& state) {
                 const auto [completed, factor] = state;
                 const QColor tint = GridColor::of(viewModel_->color()).resolved(palette());
                 completeButton_->setIcon(Icons::icon(
                     QStringLiteral("Reminder"),
                     completed ? QStringLiteral("complete") : QStringLiteral("incomplete"), tint));
                 const int pixels = iconPixels(12, factor);
                 completeButton_->setIconSize(QSize(pixels, pixels));
                 if (flaggedIcon_)
                     setIcon(flaggedIcon_, "Event", "flagged", SystemColors::orange(),
                             iconPixels(10, factor));
             });
    }
    if (relativeDuration_) {
        bind(model.relativeDuration(), [this](const QString& text) {
            relativeDuration_->setText(text);
            relativeDuration_->setVisible(!text.isEmpty());
            updateTimeLine();
        });
    }

    bind(model.backgroundColor(), [this](const EventBackground& background) {
        background_ = background;
        update();
    });
}

void EventView::updateTimeLine() {
    const bool hasDuration = !duration_->text().isEmpty();
    const bool hasOverdue = relativeDuration_ && !relativeDuration_->text().isEmpty();
    timeLine_->setVisible(hasDuration || hasOverdue);
}

void EventView::applyColors() {
    const QPalette& colours = palette();
    const auto tint = [](QWidget* widget, const QColor& color) {
        if (widget == nullptr)
            return;
        QPalette own = widget->palette();
        own.setColor(QPalette::WindowText, color);
        widget->setPalette(own);
    };
    tint(title_, SystemColors::label(colours));
    const QColor secondary = SystemColors::secondaryLabel(colours);
    for (QWidget* label :
         {static_cast<QWidget*>(duration_), static_cast<QWidget*>(relativeDuration_),
          static_cast<QWidget*>(subtitle_), static_cast<QWidget*>(subtitleLink_)})
        tint(label, secondary);
    const QColor calendarColor = GridColor::of(viewModel_->color()).resolved(colours);
    tint(priority_, calendarColor);
    tint(tags_, calendarColor);
}

void EventView::setFaded(bool faded) {
    // The effect exists only while faded: an opacity effect renders the row off screen.
    if (faded == (graphicsEffect() != nullptr))
        return;
    if (faded) {
        auto* effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0.5);
        setGraphicsEffect(effect);
    } else {
        setGraphicsEffect(nullptr);
    }
}

void EventView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF bounds = rect();
    RowPainting::paintBackground(painter, bounds, kCornerRadius, background_, palette());
    if (hovered_) {
        QColor hover = SystemColors::gray();
        hover.setAlphaF(0.2f);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(hover);
        painter.drawRoundedRect(bounds, kCornerRadius, kCornerRadius);
        painter.restore();
    }
    const QRectF bar(kSpacing, 6, kBarWidth, std::max(0.0, bounds.height() - 12));
    RowPainting::paintBar(painter, bar, viewModel_->barStyle(),
                          GridColor::of(viewModel_->color()).resolved(palette()));
    if (progress_) {
        const qreal y = std::max(1.0, bounds.height() * *progress_ - kBallSize / 2);
        RowPainting::paintProgress(painter, bounds, y, palette());
    }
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
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void EventView::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        Q_EMIT clicked(viewModel_);
    event->accept();
}

void EventView::contextMenuEvent(QContextMenuEvent* event) {
    Q_EMIT contextMenuRequested(viewModel_, event->globalPos());
    event->accept();
}

void EventView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        applyColors();
    QWidget::changeEvent(event);
}

} // namespace orvo::app
