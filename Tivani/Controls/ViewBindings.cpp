/*
 * Turns widget events into streams, and also offers an observer that refills a layout and a
 * function that draws a widget into an image. Nothing is watched until someone subscribes: each
 * subscription installs a filter object, and disposing of the subscription deletes it. The focus
 * and hidden streams send the current state ahead of later changes, while click and hover report
 * events alone. The streams hold their widgets through guarded pointers, so a stream may outlive
 * what it watches.
 */
#include "Tivani/Controls/ViewBindings.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/DistinctUntilChanged.h"
#include "platform/rx/Map.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>

namespace orvo::app::ViewBindings {

namespace rx = platform::rx;

namespace {

// Hands every event of one widget to a function, and stops when deleted.
class EventTap : public QObject {
public:
    EventTap(QWidget* widget, std::function<void(QEvent&)> onEvent)
        : widget_(widget), onEvent_(std::move(onEvent)) {
        widget->installEventFilter(this);
    }
    ~EventTap() override {
        if (widget_ != nullptr)
            widget_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_)
            onEvent_(*event);
        // False lets the event go on to the widget, so the tap only watches.
        return false;
    }

private:
    QPointer<QWidget> widget_;
    std::function<void(QEvent&)> onEvent_;
};

// A stream of what `react` makes of the widget's events.
template <typename T>
rx::Observable<T> fromEvents(QWidget* widget,
                             std::function<void(QEvent&, const rx::Observer<T>&)> react) {
    QPointer<QWidget> target(widget);
    return rx::Observable<T>::create([target, react](rx::Observer<T> observer) {
        // A widget already gone yields a stream that neither emits nor ends.
        if (target == nullptr)
            return rx::Disposables::create();
        // The subscription owns the tap, which has no parent. The guarded pointer turns null once
        // the tap is deleted, so a repeated disposal deletes nothing.
        auto tap = std::make_shared<QPointer<EventTap>>(
            new EventTap(target, [react, observer](QEvent& event) { react(event, observer); }));
        return rx::Disposables::create([tap] { delete tap->data(); });
    });
}

bool isOnMainThread() {
    return QCoreApplication::instance() != nullptr &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

void replaceWidgets(QBoxLayout* layout, const std::vector<QWidget*>& widgets) {
    // takeAt hands over the item, which is deleted here. The widget itself survives without a
    // parent, so it needs another owner from then on.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->setParent(nullptr);
        }
        delete item;
    }
    for (QWidget* widget : widgets) {
        layout->addWidget(widget);
        // A widget present in both the old and the new list was hidden above and must be shown
        // again.
        widget->show();
    }
}

} // namespace

rx::Observable<rx::Unit> click(QWidget* widget) {
    // Lives outside the handler so that the release can see what the preceding press found.
    auto pressedInside = std::make_shared<bool>(false);
    return fromEvents<rx::Unit>(widget, [pressedInside, target = QPointer(widget)](
                                            QEvent& event, const rx::Observer<rx::Unit>& observer) {
        if (event.type() != QEvent::MouseButtonPress && event.type() != QEvent::MouseButtonRelease)
            return;
        const auto& mouse = static_cast<QMouseEvent&>(event);
        if (mouse.button() != Qt::LeftButton || target == nullptr)
            return;
        // Qt sends the release to the pressed widget even when the pointer has left it, so both
        // ends are tested: a press at (5, 5) released at (-3, 5) is no click.
        const bool inside = target->rect().contains(mouse.position().toPoint());
        if (event.type() == QEvent::MouseButtonPress) {
            *pressedInside = inside;
            return;
        }
        const bool clicked = *pressedInside && inside;
        *pressedInside = false;
        if (clicked)
            observer.onNext(rx::Unit{});
    });
}

rx::Observable<bool> isHovered(QWidget* widget) {
    return fromEvents<bool>(widget, [](QEvent& event, const rx::Observer<bool>& observer) {
        if (event.type() == QEvent::Enter)
            observer.onNext(true);
        else if (event.type() == QEvent::Leave)
            observer.onNext(false);
    });
}

rx::Observable<bool> hasFocus(QWidget* widget) {
    QPointer<QWidget> target(widget);
    const auto changes =
        fromEvents<bool>(widget, [](QEvent& event, const rx::Observer<bool>& observer) {
            if (event.type() == QEvent::FocusIn)
                observer.onNext(true);
            else if (event.type() == QEvent::FocusOut)
                observer.onNext(false);
        });
    return rx::Observable<bool>::create([target, changes](rx::Observer<bool> observer) {
               // The present state goes out before the filter is installed; distinctUntilChanged
               // then drops a focus event that merely repeats it.
               observer.onNext(target != nullptr && target->hasFocus());
               return changes.subscribe(observer);
           }) |
           rx::distinctUntilChanged();
}

// Watches the widgets found at the time of the call; nested layouts and spacers have no widget and
// are skipped. combineLatest needs a first value from every stream, hence the initial state each
// one sends. With two widgets, {true, false} gives false, and hiding the second gives {true, true}
// and so true.
rx::Observable<bool> isContentHidden(QBoxLayout* layout) {
    std::vector<rx::Observable<bool>> hiddenStates;
    for (int index = 0; index < layout->count(); ++index) {
        QWidget* widget = layout->itemAt(index)->widget();
        if (widget == nullptr)
            continue;
        QPointer<QWidget> target(widget);
        const auto changes = fromEvents<bool>(widget, [target](QEvent& event,
                                                               const rx::Observer<bool>& observer) {
            if ((event.type() == QEvent::HideToParent || event.type() == QEvent::ShowToParent) &&
                target != nullptr)
                observer.onNext(target->isHidden());
        });
        hiddenStates.push_back(
            rx::Observable<bool>::create([target, changes](rx::Observer<bool> observer) {
                observer.onNext(target == nullptr || target->isHidden());
                return changes.subscribe(observer);
            }));
    }
    if (hiddenStates.empty())
        return rx::Observable<bool>::create([](rx::Observer<bool> observer) {
            observer.onNext(true);
            observer.onCompleted();
            return rx::Disposables::create();
        });
    return rx::combineLatest(std::move(hiddenStates)) |
           rx::map([](const std::vector<bool>& hidden) {
               return std::all_of(hidden.begin(), hidden.end(), [](bool h) { return h; });
           });
}

rx::Observer<std::vector<QWidget*>> arrangedSubviews(QBoxLayout* layout) {
    QPointer<QBoxLayout> target(layout);
    return rx::Observer<std::vector<QWidget*>>::make(
        [target](const std::vector<QWidget*>& widgets) {
            if (isOnMainThread()) {
                if (target != nullptr)
                    replaceWidgets(target, widgets);
                return;
            }
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [target, widgets] {
                    // Checked when the queued call runs, since the layout may have been deleted in
                    // the meantime.
                    if (target != nullptr)
                        replaceWidgets(target, widgets);
                },
                Qt::QueuedConnection);
        });
}

QImage asImage(QWidget* widget, std::optional<kit::OrvoColorScheme> scheme) {
    if (widget == nullptr)
        return {};
    // A widget that was never shown may still lack its style and layout, so both are settled
    // before the size is read.
    widget->ensurePolished();
    if (QLayout* layout = widget->layout())
        layout->activate();
    if (widget->size().isEmpty())
        return {};
    const QPalette previous = widget->palette();
    // Setting a palette marks the widget as having its own. The earlier mark is remembered so that
    // an inherited palette can go on following the parent.
    const bool hadOwnPalette = widget->testAttribute(Qt::WA_SetPalette);
    if (scheme)
        widget->setPalette(kit::OrvoApplicationAppearance::palette(*scheme));
    // The image is sized in device pixels: 100 by 20 at ratio 2 becomes 200 by 40, and the ratio
    // set next lets painting keep widget coordinates.
    QImage image(widget->size() * widget->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(widget->devicePixelRatioF());
    // A new QImage holds uninitialised pixels, and DrawChildren alone leaves out the window
    // background, so whatever the widget does not paint stays transparent.
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    if (scheme) {
        widget->setPalette(previous);
        if (!hadOwnPalette)
            widget->setAttribute(Qt::WA_SetPalette, false);
    }
    return image;
}

} // namespace orvo::app::ViewBindings
