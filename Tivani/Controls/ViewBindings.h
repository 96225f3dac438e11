#pragma once

#include "OrvoKit/Desktop/OrvoColorScheme.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"
#include "platform/rx/Unit.h"

#include <QImage>

#include <optional>
#include <vector>

class QBoxLayout;
class QWidget;

namespace orvo::app {

// Streams over what happens to a widget. Each subscription watches the widget through an event
// filter of its own, removed when the subscription ends or the widget goes.
namespace ViewBindings {

// One element per left click: a press and a release inside the widget.
platform::rx::Observable<platform::rx::Unit> click(QWidget* widget);
// True when the pointer enters the widget, false when it leaves; no first value.
platform::rx::Observable<bool> isHovered(QWidget* widget);
// Whether the widget has the keyboard focus, at once and after every change.
platform::rx::Observable<bool> hasFocus(QWidget* widget);
// Whether every widget the layout holds now is hidden; with none, true once and the end.
platform::rx::Observable<bool> isContentHidden(QBoxLayout* layout);
// An input that replaces the layout's widgets by each list it receives, on the main thread.
platform::rx::Observer<std::vector<QWidget*>> arrangedSubviews(QBoxLayout* layout);

// The widget drawn into an image of its size, under the given colour scheme when one is given
// (its own palette is put back afterwards). A null image when the widget has no size.
QImage asImage(QWidget* widget, std::optional<kit::OrvoColorScheme> scheme = std::nullopt);

} // namespace ViewBindings

} // namespace orvo::app
