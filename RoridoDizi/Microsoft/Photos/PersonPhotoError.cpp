/*
 * Builds the error from a Portuguese and an English wording, handed to L10n on construction;
 * callers go through the named factory, since the constructor is private.
 */
#include "RoridoDizi/Microsoft/Photos/PersonPhotoError.h"

#include "RoridoDizi/L10n.h"

namespace orvo::core {

PersonPhotoError::PersonPhotoError(Kind kind)
    : Error(L10n::text(QStringLiteral("Sem permissão para ver a foto desta pessoa."),
                       QStringLiteral("Not allowed to see this person's photo."))),
      kind_(kind) {}

PersonPhotoError PersonPhotoError::notAllowed() {
    return PersonPhotoError(Kind::notAllowed);
}

} // namespace orvo::core
