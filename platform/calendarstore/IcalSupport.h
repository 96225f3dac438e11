#pragma once

// Small helpers over libical shared by the reading and writing sides of the store. Only the
// store's own sources include this header; libical never shows in its public interface.

#include "platform/calendarstore/LocalDateTime.h"

#include <QByteArray>
#include <QString>

#include <libical/ical.h>

#include <functional>
#include <memory>
#include <vector>

namespace orvo::platform::calendarstore {

// Frees a tree of any depth: libical's own free recurses into the children.
struct IcalComponentDeleter {
    void operator()(icalcomponent* component) const;
};
using IcalComponentPtr = std::unique_ptr<icalcomponent, IcalComponentDeleter>;

// Sets libical up once per process: unknown property parameters are kept as they are (the
// default turns them into errors and loses them), and errors never abort.
void configureLibical();

inline QString fromIcal(const char* text) { return text ? QString::fromUtf8(text) : QString(); }
inline QByteArray toIcal(const QString& text) { return text.toUtf8(); }

LocalDateTime localFromIcal(const icaltimetype& time);
// A floating time (no zone) with the given wall values.
icaltimetype floatingIcal(const LocalDateTime& local);
icaltimetype utcIcal(const LocalDateTime& local);

// The properties or child components of one kind, gathered first. libical keeps a single
// cursor per component for its first/next calls, so a loop that looks at the same
// component again inside (as most do, indirectly) must not walk with that cursor.
std::vector<icalproperty*> propertiesOf(icalcomponent* component, icalproperty_kind kind);
std::vector<icalcomponent*> childrenOf(icalcomponent* component, icalcomponent_kind kind);

// Calls `visit` for the component and every component under it, in no set order, without
// recursion (a tree may be deeper than the stack allows), and without libical's cursors.
void forEachComponent(icalcomponent* root, const std::function<void(icalcomponent*)>& visit);

// How deeply components nest under the given one: 1 for a component without children.
int componentDepth(icalcomponent* root);

// The value of a parameter the parser kept under its own name (FILENAME, SIZE…).
QString namedParameter(icalproperty* property, const char* name);

// The name of a property, X- properties included.
QString propertyName(icalproperty* property);

// Every property of the given kind (and X- name, when given) removed from the component.
void removeProperties(icalcomponent* component, icalproperty_kind kind, const char* xName = nullptr);

// The first property of the given X- name.
icalproperty* firstXProperty(icalcomponent* component, const char* xName);

} // namespace orvo::platform::calendarstore
