#pragma once

#include "Tivani/EventList/EventBackground.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"

#include <QPoint>
#include <QWidget>

#include <memory>
#include <optional>

class QBoxLayout;
class QLabel;

namespace orvo::app {

class EventViewModel;
class ImageButton;
class Label;

// One row of the event list: the calendar-colour bar and up to five lines (title, place, link,
// time, tags), bound to its row model while it lives. It paints its background, bar, hover
// highlight and the red progress line of a running event; a faded row is drawn at half
// opacity. A click and a right-click are reported to the owner, which opens the details or
// the menu.
class EventView : public QWidget {
    Q_OBJECT

public:
    EventView(std::shared_ptr<EventViewModel> viewModel,
              const platform::rx::Observable<double>& scaling, QWidget* parent = nullptr);
    ~EventView() override;

    const std::shared_ptr<EventViewModel>& viewModel() const { return viewModel_; }
    bool isHovered() const { return hovered_; }

Q_SIGNALS:
    void clicked(const std::shared_ptr<EventViewModel>& row);
    void contextMenuRequested(const std::shared_ptr<EventViewModel>& row, QPoint globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildLayout(const platform::rx::Observable<double>& scaling);
    void setData();
    void setUpBindings(const platform::rx::Observable<double>& scaling);
    void applyColors();
    void setFaded(bool faded);

    std::shared_ptr<EventViewModel> viewModel_;
    platform::rx::DisposeBag disposeBag_;
    QLabel* birthdayIcon_ = nullptr;
    QLabel* recurrenceIcon_ = nullptr;
    QLabel* flaggedIcon_ = nullptr;
    Label* priority_ = nullptr;
    Label* title_ = nullptr;
    Label* subtitle_ = nullptr;
    Label* subtitleLink_ = nullptr;
    Label* tags_ = nullptr;
    Label* duration_ = nullptr;
    Label* relativeDuration_ = nullptr;
    ImageButton* linkButton_ = nullptr;
    ImageButton* completeButton_ = nullptr;
    QWidget* linkLine_ = nullptr;
    QWidget* timeLine_ = nullptr;
    EventBackground background_ = EventBackground::clear();
    std::optional<double> progress_;
    bool hovered_ = false;
    bool pressed_ = false;
    bool showDetails_ = true;
};

} // namespace orvo::app
