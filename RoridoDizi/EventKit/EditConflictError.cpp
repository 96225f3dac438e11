/*
 * Builds the message shown for a refused edit: the conflicting fields are turned into names in the
 * user's language, joined with commas and set into one sentence handed to the base error. The
 * fields are also kept as values, so callers need not read them out of the text.
 */
#include "RoridoDizi/EventKit/EditConflictError.h"

#include "RoridoDizi/L10n.h"

#include <QStringList>

namespace orvo::core {

namespace {

QString name(EditMerge::Field field) {
    using Field = EditMerge::Field;
    // A field added to the enum needs a case here; without one its name in the message is empty.
    switch (field) {
    case Field::title:
        return L10n::text(QStringLiteral("título"), QStringLiteral("title"));
    case Field::times:
        return L10n::text(QStringLiteral("data e hora"), QStringLiteral("date and time"));
    case Field::location:
        return L10n::text(QStringLiteral("local"), QStringLiteral("location"));
    case Field::url:
        return QStringLiteral("URL");
    case Field::notes:
        return L10n::text(QStringLiteral("notas"), QStringLiteral("notes"));
    case Field::recurrence:
        return L10n::text(QStringLiteral("repetição"), QStringLiteral("repeat"));
    case Field::alerts:
        return L10n::text(QStringLiteral("alertas"), QStringLiteral("alerts"));
    case Field::availability:
        return L10n::text(QStringLiteral("disponibilidade"), QStringLiteral("availability"));
    }
    return {};
}

QString conflictMessage(const std::vector<EditMerge::Field>& fields) {
    QStringList names;
    // Names follow the order of the given fields: title and notes give "title, notes".
    for (EditMerge::Field field : fields)
        names.append(name(field));
    // Both language versions need their "%1", since the list is put in after one of them is
    // chosen.
    return L10n::text(
               QStringLiteral("Este evento foi alterado por outro programa enquanto você o "
                              "editava, nos mesmos campos que você (%1). Nada foi salvo: cancele, "
                              "abra o evento de novo para ver essa alteração e refaça a sua."),
               QStringLiteral("This event was changed by another program while you edited it, "
                              "in the same fields as you (%1). Nothing was saved: cancel, open "
                              "the event again to see that change, and make yours again."))
        .arg(names.join(QStringLiteral(", ")));
}

} // namespace

// The base is initialized before the member, so the message is built from the fields before they
// are moved away.
EditConflictError::EditConflictError(std::vector<EditMerge::Field> fields)
    : Error(conflictMessage(fields)), fields_(std::move(fields)) {}

} // namespace orvo::core
