#pragma once

#include "RoridoDizi/Microsoft/Auth/MicrosoftAccount.h"

#include <QString>

#include <optional>

namespace orvo::core {

// The account named by an identity token's claims: e-mail from "preferred_username", else
// "email", else "upn"; name from "name", else the e-mail; tenant id from "tid".
//
// Only the claims are read. The signature, audience and expiry are not checked: the token is
// trusted as far as the TLS answer of the token endpoint that carried it, and it is used for
// nothing but these display fields. None when the token is too large, malformed, or names no
// e-mail.
std::optional<MicrosoftAccount> accountFromIdToken(const QString& idToken);

} // namespace orvo::core
