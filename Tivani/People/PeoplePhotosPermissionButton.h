#pragma once

#include <QPushButton>

namespace orvo::app {

class PeoplePhotos;

// "Show photos": asks the Microsoft account for the permission to read colleagues' photos.
// Shown only while that permission can be offered (signed in, not granted, not declined);
// disabled while the request runs. Takes no space while hidden.
class PeoplePhotosPermissionButton : public QPushButton {
    Q_OBJECT

public:
    // `photos` none: the shared service.
    explicit PeoplePhotosPermissionButton(PeoplePhotos* photos = nullptr,
                                          QWidget* parent = nullptr);

    // Whether the button offers itself now; its visibility follows when it has a parent.
    bool isOffered() const;

private:
    void refresh();

    PeoplePhotos& photos_;
};

} // namespace orvo::app
