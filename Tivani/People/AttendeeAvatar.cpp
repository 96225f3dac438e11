/*
 * Paints a person as a circle of coloured initials and swaps in a photo once one is found. Showing
 * the widget starts a lookup: a photo in the memory cache is used at once, otherwise a coroutine
 * asks the photo service and hands the bytes back through a callback. Two values keep this in
 * order: loadingIdentity_ stops the same lookup from starting twice, and loadGeneration_ lets a
 * late answer be recognised and dropped.
 */
#include "Tivani/People/AttendeeAvatar.h"

#include "Tivani/MonthGrid/CalendarTheme.h"
#include "Tivani/People/PeoplePhotos.h"

#include "RoridoDizi/Meetings/PersonInitials.h"
#include "RoridoDizi/Microsoft/Photos/PersonPhotoBytes.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace orvo::app {

namespace {

// A decoded avatar photo never needs more than this; larger images are refused before any
// pixel is allocated.
constexpr int kDecodeLimitMegabytes = 64;

// Takes its arguments by value so they live in the coroutine's frame across the wait. The avatar
// may be destroyed meanwhile, hence the QPointer; the photo service is a raw pointer and must
// outlast the lookup.
QCoro::Task<void> loadPhoto(QPointer<AttendeeAvatar> avatar, PeoplePhotos* photos, QString email,
                            bool allowRemote, std::function<void(const QByteArray&)> found) {
    QCoro::Task<std::optional<QByteArray>> lookup = photos->photo(email, allowRemote);
    const std::optional<QByteArray> photo = co_await std::move(lookup);
    if (avatar && photo)
        found(*photo);
}

} // namespace

AttendeeAvatar::AttendeeAvatar(std::optional<QString> name, std::optional<QString> email, int size,
                               std::optional<bool> allowsRemotePhoto, PeoplePhotos* photos,
                               QWidget* parent)
    : QWidget(parent), name_(std::move(name)), email_(std::move(email)),
      allowsRemotePhoto_(allowsRemotePhoto), photos_(photos ? *photos : PeoplePhotos::shared()) {
    setFixedSize(size, size);
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QString());
    initials_ = core::PersonInitials::initials(name_, email_);
    const auto& palette = CalendarTheme::avatarPalette();
    // The email decides the colour when there is one, so the same person keeps it even where the
    // name is written differently; the name is used only without an email.
    const QString key = email_.value_or(name_.value_or(QString()));
    color_ = palette[static_cast<std::size_t>(
        core::PersonInitials::colorIndex(key, static_cast<int>(palette.size())))];
    connect(&photos_, &PeoplePhotos::generationChanged, this, [this] {
        // A hidden avatar skips the change: hiding cleared its identity, so the next showEvent()
        // looks up afresh anyway.
        if (isVisible())
            startLoading();
    });
}

QImage AttendeeAvatar::decode(const QByteArray& bytes, int pixels) {
    if (!core::isPlausiblePersonPhoto(bytes) || pixels <= 0)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Must be set before read(), which is where the pixels are allocated.
    reader.setAllocationLimit(kDecodeLimitMegabytes);
    const QSize full = reader.size();
    // Scales during decoding so the shorter side just covers the square: 400 by 200 for 40 pixels
    // becomes 80 by 40. An image already within the square on both sides keeps its size.
    if (full.isValid() && (full.width() > pixels || full.height() > pixels))
        reader.setScaledSize(full.scaled(pixels, pixels, Qt::KeepAspectRatioByExpanding));
    return reader.read();
}

QString AttendeeAvatar::identity() const {
    const QString remote = !allowsRemotePhoto_   ? QStringLiteral("auto")
                           : *allowsRemotePhoto_ ? QStringLiteral("yes")
                                                 : QStringLiteral("no");
    return email_.value_or(QString()) + u'#' + QString::number(photos_.generation()) + u'#' +
           remote;
}

void AttendeeAvatar::startLoading() {
    if (!email_)
        return;
    const QString wanted = identity();
    // The identity stays set after a lookup ends, so repeated calls while shown do nothing until
    // the service's generation changes or the avatar is hidden.
    if (wanted == loadingIdentity_)
        return;
    // Order matters: this clears the identity and raises the generation, so both the new identity
    // and the copy of the generation are taken after it.
    stopLoading();
    loadingIdentity_ = wanted;
    // A photo already in memory shows in the first frame, without waiting.
    const auto known = photos_.cache().memoryLookup(*email_);
    if (known.photo()) {
        setPhoto(*known.photo());
        return;
    }
    // A choice given to the constructor wins; without one the service decides from the email.
    const bool allowRemote = allowsRemotePhoto_.value_or(photos_.allowsRemotePhoto(*email_));
    const quint64 generation = loadGeneration_;
    QPointer<AttendeeAvatar> self(this);
    loadPhoto(self, &photos_, *email_, allowRemote, [self, generation](const QByteArray& bytes) {
        if (self && self->loadGeneration_ == generation)
            self->setPhoto(bytes);
    });
}

void AttendeeAvatar::stopLoading() {
    ++loadGeneration_;
    loadingIdentity_.clear();
}

void AttendeeAvatar::setPhoto(const QByteArray& bytes) {
    // Decodes in device pixels to stay sharp on dense screens: a width of 32 at a ratio of 1.5
    // asks for 48. Bytes that do not decode give a null image, and the initials are painted.
    image_ = decode(bytes, qRound(width() * devicePixelRatioF()));
    update();
}

void AttendeeAvatar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startLoading();
}

void AttendeeAvatar::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Drops a pending answer but keeps image_, so a photo already found is there when the avatar
    // is shown again.
    stopLoading();
}

void AttendeeAvatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle = rect();
    QPainterPath clip;
    clip.addEllipse(circle);
    painter.setClipPath(clip);
    if (!image_.isNull()) {
        // Fills the square, the excess cropped evenly.
        const QSizeF scaled =
            QSizeF(image_.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(circle.center() - QPointF(scaled.width() / 2, scaled.height() / 2),
                            scaled);
        painter.drawImage(target, image_);
        return;
    }
    painter.fillRect(circle, color_);
    QFont font = this->font();
    font.setWeight(QFont::DemiBold);
    const double full = 0.42 * width();
    font.setPixelSize(std::max(1, qRound(full)));
    // Shrinks, to half the size at most, rather than overflow the circle.
    const double room = width() * 0.86;
    // For a width of 40 the text starts at 16.8 pixels with 34.4 of room and shrinks by 0.5 a
    // turn, down to 8.8 at the lowest. If nothing fits, the last size tried stays. The minimum of
    // 1 is there because setPixelSize() does not accept 0.
    for (double pixels = full; pixels >= full / 2; pixels -= 0.5) {
        font.setPixelSize(std::max(1, qRound(pixels)));
        if (QFontMetricsF(font).horizontalAdvance(initials_) <= room)
            break;
    }
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(circle, Qt::AlignCenter, initials_);
}

} // namespace orvo::app
