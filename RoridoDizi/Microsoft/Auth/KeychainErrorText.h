#pragma once

#include "platform/keychain/KeychainError.h"

#include <QString>

namespace orvo::core {

// What the accounts page says when the keyring refused to keep the sign-in, in the language
// chosen at this call: "The system keyring refused to store the sign-in (store, locked)."
QString keychainErrorDescription(const platform::KeychainError& error);

} // namespace orvo::core
