#pragma once

#include "Tivani/EventList/RowText.h"

#include <QWidget>

namespace orvo::app {

// A section label of the event list ("Today", a coming day): its title centred between two
// thin lines in the secondary text colour, with room above. Painted in the palette it is
// shown with, so it follows light and dark.
class EventListSectionView : public QWidget {
public:
    EventListSectionView(const QString& title, double scaling, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const { return title_.text(); }
    void setScaling(double scaling);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    RowText title_{RowText::Wrap::none};
};

} // namespace orvo::app
