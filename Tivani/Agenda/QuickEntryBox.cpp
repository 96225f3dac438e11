/*
 * Lays out a frameless text field between an icon and the Create button, and paints the rounded
 * box around them itself. The field's text alone decides whether the button is visible, and the
 * field's focus decides the colour and width of the border. The field has a transparent background
 * so that the painted box shows through.
 */
#include "Tivani/Agenda/QuickEntryBox.h"

#include "Tivani/Agenda/OrvoBlue.h"

#include "OrvoKit/Desktop/OrvoSymbols.h"
#include "RoridoDizi/L10n.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace orvo::app {
namespace {

QString placeholder() {
    using core::L10n;
    return L10n::text(QStringLiteral("Novo evento: "), QStringLiteral("New event: ")) + u'"' +
           L10n::text(QStringLiteral("Daily amanhã 9h por 30 min via teams com"),
                      QStringLiteral("Standup tomorrow at 9 for 30 min on teams with")) +
           QStringLiteral(" ana.souza@example.com\"");
}

} // namespace

QuickEntryBox::QuickEntryBox(QWidget* parent) : QWidget(parent) {
    auto* sparkles = new QLabel;
    sparkles->setPixmap(kit::OrvoSymbols::pixmap(QStringLiteral("sparkles"), QSize(16, 16),
                                                 orvoBlue(), devicePixelRatioF()));
    field_ = new QLineEdit;
    field_->setFrame(false);
    // The field enforces the cap itself, for typed and pasted text alike.
    field_->setMaxLength(textCap);
    field_->setPlaceholderText(placeholder());
    field_->setAccessibleName(
        core::L10n::text(QStringLiteral("Novo evento"), QStringLiteral("New event")));
    QFont font = field_->font();
    font.setPixelSize(14);
    field_->setFont(font);
    field_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    // Focus events go to the field and not to this widget, so the filter is how the box learns
    // when to change its border.
    field_->installEventFilter(this);
    create_ = new QPushButton(core::L10n::text(QStringLiteral("Criar"), QStringLiteral("Create")));
    create_->setDefault(true);
    // The action of the box, in the accent as the new-event button is.
    create_->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                       " border-radius: 5px; padding: 3px 12px; }")
            .arg(orvoBlue().name()));
    // Its place is kept while it is hidden, so its arrival moves nothing.
    QSizePolicy keepsPlace = create_->sizePolicy();
    keepsPlace.setRetainSizeWhenHidden(true);
    create_->setSizePolicy(keepsPlace);
    // Has to be done by hand: the field starts empty, and no change signal comes until its text
    // changes.
    create_->setVisible(false);
    connect(field_, &QLineEdit::textChanged, this,
            [this](const QString& text) { create_->setVisible(!text.isEmpty()); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 9, 12, 9);
    layout->setSpacing(8);
    // Adding the widgets to the layout makes this box their parent, and so their owner.
    layout->addWidget(sparkles);
    layout->addWidget(field_, 1);
    layout->addWidget(create_);
}

bool QuickEntryBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        focused_ = event->type() == QEvent::FocusIn;
        update();
    }
    // The event is only observed; passing it on lets the field handle its own focus as usual.
    return QWidget::eventFilter(watched, event);
}

void QuickEntryBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = focused_ ? 2.0 : 1.0;
    // A stroke is centred on its path, so the box is inset by half the pen width, 1 with focus and
    // 0.5 without. Otherwise the outer half would be clipped at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    QPainterPath path;
    path.addRoundedRect(box, 10, 10);
    // The fill goes first, or it would cover the inner half of the border.
    painter.fillPath(path, palette().color(QPalette::Base));
    painter.setPen(QPen(focused_ ? orvoBlue() : palette().color(QPalette::Mid), width));
    painter.drawPath(path);
}

} // namespace orvo::app
