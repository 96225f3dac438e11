#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

namespace orvo::test {

// The first shown window of type W among the application's windows; null when none is shown.
template <typename W> W* shownWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<W*>(window); found && found->isVisible())
            return found;
    return nullptr;
}

// Meets a window of type W the way a user does: a timer on the event loop looks for it among
// the application's shown windows and hands it to `answer` until `answer` says it is done.
// The timer also fires inside a nested event loop, so a dialog run with exec() is reached too.
// At `limit` it gives up and rejects such a dialog still shown, so that a fault fails the
// test instead of hanging it in that nested loop.
template <typename W>
void answerWhenShown(std::function<bool(W&)> answer,
                     std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(10);
    const QDeadlineTimer deadline(limit);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, deadline, answer = std::move(answer)] {
        W* window = shownWindow<W>();
        bool done = false;
        if (deadline.hasExpired()) {
            if (auto* dialog = qobject_cast<QDialog*>(window))
                dialog->reject();
            done = true;
        } else if (window != nullptr) {
            done = answer(*window);
        }
        if (done) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

} // namespace orvo::test
