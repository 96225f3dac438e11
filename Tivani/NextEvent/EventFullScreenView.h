#pragma once

#include "Tivani/NextEvent/EventFullScreenViewModel.h"

#include "platform/rx/DisposeBag.h"

#include <QWidget>

#include <memory>

class QPushButton;
class QSlider;
class QToolButton;

namespace orvo::app {

// The alert's content: a dark backdrop as see-through as the chosen level, the colour capsule
// and title, the time range, Join (or the link's host, or OK) and Skip, a close button in the
// top-leading corner and a gear in the bottom-trailing one that sets the backdrop's level.
class EventFullScreenTitle;

class EventFullScreenView final : public QWidget {
    Q_OBJECT

public:
    explicit EventFullScreenView(std::shared_ptr<EventFullScreenViewModel> viewModel,
                                 QWidget* parent = nullptr);

    EventFullScreenViewModel& viewModel() const { return *viewModel_; }
    // Without a compositor the backdrop is drawn opaque.
    void setTranslucentBackdrop(bool translucent) { translucent_ = translucent; }

    // For tests: the buttons a person would press.
    QPushButton* primaryButton() const { return primary_; }
    EventFullScreenTitle* title() const { return title_; }
    QPushButton* skipButton() const { return skip_; }
    QToolButton* closeButton() const { return close_; }
    QSlider* transparencySlider() const { return slider_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeContent();
    QWidget* makeButtons();
    QToolButton* makeGearButton();

    std::shared_ptr<EventFullScreenViewModel> viewModel_;
    EventFullScreenTitle* title_ = nullptr;
    QPushButton* primary_ = nullptr;
    QPushButton* skip_ = nullptr;
    QToolButton* close_ = nullptr;
    QSlider* slider_ = nullptr;
    bool translucent_ = true;
    bool appeared_ = false;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
