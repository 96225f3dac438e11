#pragma once

#include "OrvoKit/Family/OrvoFamilyLevel.h"
#include "OrvoKit/Family/OrvoSecretTaps.h"
#include "OrvoKit/Foundation/OrvoKitEnvironment.h"

#include <QIcon>
#include <QWidget>

#include <chrono>
#include <functional>

namespace orvo::kit {

class OrvitoView;

// The application's icon with the mascot on its corner, dressed for how much of the family
// is installed. Five quick clicks on the icon make the mascot jump out happy for four
// seconds while the family row greets; with Alt held, an alternative action runs instead
// when one is given. The celebration flag belongs to the caller and is shared with the row.
class OrvoSecretIcon : public QWidget {
    Q_OBJECT
public:
    OrvoSecretIcon(const QIcon& image, int size, const OrvoKitEnvironment& environment,
                   std::function<void()> onOptionSecret = {}, QWidget* parent = nullptr);

    bool isCelebrating() const { return celebrating_; }
    void setCelebrating(bool celebrating);

    OrvoFamilyLevel level() const { return level_; }
    // The icon square inside the widget; the widget is larger by the room the mascot takes.
    QRect iconRect() const;
    OrvitoView* mascot() const { return mascot_; }

    // Records a click at a moment, as a click on the icon does.
    void tap(OrvoSecretTaps::Clock::time_point at, Qt::KeyboardModifiers modifiers);
    // The clock clicks are read from, and how long a celebration lasts (the family's four
    // seconds unless changed).
    void setClock(std::function<OrvoSecretTaps::Clock::time_point()> now);
    void setCelebrationDuration(std::chrono::milliseconds duration);

Q_SIGNALS:
    void celebratingChanged(bool celebrating);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateMascot(bool animated);
    bool mascotWanted() const;

    QIcon image_;
    int size_;
    int topMargin_;
    OrvoKitEnvironment environment_;
    std::function<void()> onOptionSecret_;
    std::function<OrvoSecretTaps::Clock::time_point()> now_;
    std::chrono::milliseconds celebrationDuration_;
    OrvoSecretTaps taps_;
    OrvoFamilyLevel level_ = OrvoFamilyLevel::alone;
    bool celebrating_ = false;
    OrvitoView* mascot_;
};

} // namespace orvo::kit
