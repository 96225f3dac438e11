#pragma once

#include "OrvoKit/About/OrvoAboutInfo.h"
#include "OrvoKit/Foundation/OrvoKitEnvironment.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace orvo::kit {

class OrvoFamilyRow;
class OrvoSecretIcon;

// The content of an application's about pane: icon, name, tagline and version with the
// family row; the updates row when a check action is given, and extra content beneath it;
// the links to the maker's site; the credit and signature lines. Every text is in the
// language given.
class OrvoAboutView : public QWidget {
    Q_OBJECT
public:
    // `onCheckForUpdates` empty leaves the updates row out. The view takes `updatesExtra`.
    OrvoAboutView(OrvoAboutInfo info, OrvoLanguage language, const OrvoKitEnvironment& environment,
                  std::function<void()> onCheckForUpdates = {}, bool canCheckForUpdates = false,
                  QWidget* updatesExtra = nullptr, QWidget* parent = nullptr);

    void setCanCheckForUpdates(bool canCheck);

    OrvoSecretIcon* icon() const { return icon_; }
    OrvoFamilyRow* familyRow() const { return familyRow_; }
    // Null without a check action.
    QPushButton* checkForUpdatesButton() const { return checkButton_; }
    bool isCelebrating() const { return celebrating_; }

private:
    QWidget* makeHeader();
    QWidget* makeLinks();
    QWidget* makeCredits();

    OrvoAboutInfo info_;
    OrvoLanguage language_;
    OrvoKitEnvironment environment_;
    std::function<void()> onCheckForUpdates_;
    bool celebrating_ = false;
    OrvoSecretIcon* icon_ = nullptr;
    OrvoFamilyRow* familyRow_ = nullptr;
    QPushButton* checkButton_ = nullptr;
};

} // namespace orvo::kit
