#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

namespace orvo::app {

class PeoplePhotos;

// A person as a small circle: initials on a colour of their own (the same on every screen),
// replaced by the person's photo as soon as the photo service finds one. The photo is looked
// up while the avatar is shown, again after every change of the photo permission, and
// decoded at the avatar's size. Hidden from accessibility; its caller names the person.
class AttendeeAvatar : public QWidget {
    Q_OBJECT

public:
    // `allowsRemotePhoto` none: the person's address decides (same organisation as the
    // signed-in account). `photos` none: the shared service.
    AttendeeAvatar(std::optional<QString> name, std::optional<QString> email, int size,
                   std::optional<bool> allowsRemotePhoto = std::nullopt,
                   PeoplePhotos* photos = nullptr, QWidget* parent = nullptr);

    bool hasPhoto() const { return !image_.isNull(); }
    QString initials() const { return initials_; }
    QColor color() const { return color_; }

    // The photo's bytes decoded to cover a square of `pixels`; a null image when they are
    // not an image within the decoding limit.
    static QImage decode(const QByteArray& bytes, int pixels);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QString identity() const;
    void startLoading();
    void stopLoading();
    void setPhoto(const QByteArray& bytes);

    std::optional<QString> name_;
    std::optional<QString> email_;
    std::optional<bool> allowsRemotePhoto_;
    PeoplePhotos& photos_;
    QString initials_;
    QColor color_;
    QImage image_;
    QString loadingIdentity_;    // empty while no lookup runs
    quint64 loadGeneration_ = 0; // raised to drop the answer of a lookup still running
};

} // namespace orvo::app
