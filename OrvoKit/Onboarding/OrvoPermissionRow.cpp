/*
 * Builds and paints one permission row: the badge at the left, the title over the detail in the
 * stretching middle, the button at the right. The shared state is granted_: setGranted stores it,
 * rewrites the button and the accessible description, and asks the badge to repaint, which reads
 * the flag back through the row. Pressing the button only runs the callback; the row changes when
 * setGranted is called. fitDetail fits the detail text to its label at construction and on each
 * resize of the row.
 */
#include "OrvoKit/Onboarding/OrvoPermissionRow.h"

#include "OrvoKit/Desktop/OrvoSymbols.h"
#include "OrvoKit/Onboarding/OrvoCapsuleButton.h"
#include "OrvoKit/Texts/OrvoKitStrings.h"
#include "OrvoKit/Tokens/OrvoTextColoring.h"
#include "OrvoKit/Tokens/OrvoTheme.h"
#include "OrvoKit/Tokens/OrvoThemeFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace orvo::kit {

namespace {

constexpr int badgeSide = 16;
constexpr double minimumDetailScale = 0.85;

// The round status badge: green with a check mark, or red with an exclamation mark.
class PermissionBadge : public QWidget {
public:
    explicit PermissionBadge(const OrvoPermissionRow* row, QWidget* parent)
        : QWidget(parent), row_(row) {
        setFixedSize(badgeSide, badgeSide);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool granted = row_->isGranted();
        painter.setPen(Qt::NoPen);
        painter.setBrush(granted ? OrvoTheme::statusGranted() : OrvoTheme::statusDenied());
        painter.drawEllipse(QRectF(rect()));
        const int glyph = 9;
        const QPixmap mark = OrvoSymbols::pixmap(
            granted ? QStringLiteral("checkmark") : QStringLiteral("exclamationmark"),
            QSize(glyph, glyph), QColor(0, 0, 0, 179), devicePixelRatioF());
        painter.drawPixmap(QPointF((badgeSide - glyph) / 2.0, (badgeSide - glyph) / 2.0), mark);
    }

private:
    // The row is also the badge's parent, so it outlives the badge.
    const OrvoPermissionRow* row_;
};

} // namespace

OrvoPermissionRow::OrvoPermissionRow(const QString& title, const QString& detail, bool granted,
                                     OrvoLanguage language, std::function<void()> grant,
                                     QWidget* parent)
    : QWidget(parent), detailText_(detail), granted_(granted), language_(language),
      badge_(new PermissionBadge(this, this)), detail_(new QLabel(this)),
      button_(new OrvoCapsuleButton(QString(), this)) {
    setFixedHeight(rowHeight);
    setAccessibleName(title);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(10);
    layout->addWidget(badge_, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addStretch(1);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setFont(OrvoThemeFont::rowTitle());
    OrvoTextColoring::apply(titleLabel, OrvoTheme::textPrimary());
    texts->addWidget(titleLabel);
    detail_->setTextFormat(Qt::PlainText);
    detail_->setFont(OrvoThemeFont::rowDetail());
    // Ignored keeps a long detail from widening the row: the label takes whatever width the layout
    // leaves, and fitDetail fits the text to that.
    detail_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    OrvoTextColoring::apply(detail_, OrvoTheme::textDetail());
    texts->addWidget(detail_);
    texts->addStretch(1);
    layout->addLayout(texts, 1);
    layout->addSpacing(4);

    button_->setFont(OrvoThemeFont::grantLabel());
    button_->setFill(OrvoTheme::surfaceRaised());
    button_->setTextColor(OrvoTheme::textPrimary());
    button_->setHorizontalPadding(10);
    button_->setMinimumCapsuleSize(QSize(60, 26));
    button_->setDisabledOpacity(0.6);
    button_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // An empty callback stays unconnected, since calling an empty std::function throws
    // std::bad_function_call.
    if (grant)
        connect(button_, &QAbstractButton::clicked, this, [grant = std::move(grant)] { grant(); });
    layout->addWidget(button_, 0, Qt::AlignVCenter);

    // Comes after the font, padding and minimum size, because it fixes the button at the size hint
    // it has then.
    setGranted(granted);
    fitDetail();
}

void OrvoPermissionRow::setGranted(bool granted) {
    granted_ = granted;
    const QString caption =
        OrvoKitStrings::text(granted ? OrvoKitText::granted : OrvoKitText::grant, language_);
    button_->setText(caption);
    button_->setAccessibleName(caption);
    button_->setEnabled(!granted);
    // The two captions can differ in width, so the fixed size is taken again from each new text.
    button_->setFixedSize(button_->sizeHint());
    setAccessibleDescription(accessibilityValue());
    badge_->update();
    update();
}

QString OrvoPermissionRow::accessibilityValue() const {
    return granted_ ? OrvoKitStrings::text(OrvoKitText::granted, language_) : QString();
}

void OrvoPermissionRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(OrvoTheme::surface());
    const double radius = rowHeight / 2.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

void OrvoPermissionRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitDetail();
}

void OrvoPermissionRow::fitDetail() {
    // One line: shrink the text down to 85 % of its size, and cut it short beyond that.
    const int available = detail_->width();
    // Each run restarts from the full size and from detailText_, not from the label's possibly
    // shortened text, so a wider row gets its text back.
    QFont font = OrvoThemeFont::rowDetail();
    const double fullSize = font.pixelSize();
    // Tries 1.0, 0.95, 0.9 and 0.85; the 1e-9 keeps rounding errors in the repeated subtraction
    // from dropping the last one. Rounded to whole pixels, a 12 px font is tried at 12, 11, 11 and
    // 10. If none fits, the font stays at the smallest size for the elision below.
    for (double scale = 1.0; scale >= minimumDetailScale - 1e-9; scale -= 0.05) {
        font.setPixelSize(static_cast<int>(std::round(fullSize * scale)));
        if (QFontMetrics(font).horizontalAdvance(detailText_) <= available)
            break;
    }
    detail_->setFont(font);
    detail_->setText(QFontMetrics(font).elidedText(detailText_, Qt::ElideRight, available));
}

} // namespace orvo::kit
