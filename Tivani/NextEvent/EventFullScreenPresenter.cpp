#include "Tivani/NextEvent/EventFullScreenPresenter.h"

#include "Tivani/NextEvent/EventFullScreenWindow.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace orvo::app::EventFullScreenPresenter {

namespace rx = platform::rx;

platform::rx::Disposable present(std::shared_ptr<EventFullScreenViewModel> viewModel) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!viewModel || screen == nullptr)
        return {};
    // Owned by the returned disposable and the model's dismissal, whichever comes first; both
    // reach it only through a guarded pointer, and it goes on the next turn.
    auto* window = new EventFullScreenWindow(new EventFullScreenView(viewModel));
    QPointer<EventFullScreenWindow> guarded(window);
    auto closed = std::make_shared<bool>(false);
    const auto closeOnce = [guarded, closed] {
        if (*closed)
            return;
        *closed = true;
        if (guarded) {
            guarded->close();
            guarded->deleteLater();
        }
    };
    auto dismissal = std::make_shared<rx::Disposable>(
        viewModel->onDismiss().subscribe([closeOnce](const rx::Unit&) { closeOnce(); }));
    window->present(screen);
    return rx::Disposables::create([dismissal, closeOnce] {
        dismissal->dispose();
        closeOnce();
    });
}

} // namespace orvo::app::EventFullScreenPresenter
