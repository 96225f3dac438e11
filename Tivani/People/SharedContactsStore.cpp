/*
 * Holds the address book in a function-local static, which C++ initialises once even when threads
 * race.
 */
#include "Tivani/People/SharedContactsStore.h"

#include "platform/contacts/ContactsStore.h"

namespace orvo::app {

const std::shared_ptr<platform::contacts::ContactsStore>& sharedContactsStore() {
    static const auto store = std::make_shared<platform::contacts::ContactsStore>(QString());
    return store;
}

} // namespace orvo::app
