/*
 * Plays a theme sound by id through a libcanberra context that play() creates when first needed
 * and the private Context destroys.
 */
#include "platform/sounds/CanberraSoundPlayer.h"

#include <canberra.h>

namespace orvo::platform {

struct CanberraSoundPlayer::Context {
    ca_context* handle = nullptr;
    bool failed = false;
    ~Context() {
        if (handle != nullptr)
            ca_context_destroy(handle);
    }
};

CanberraSoundPlayer::CanberraSoundPlayer() : context_(std::make_unique<Context>()) {}

CanberraSoundPlayer::~CanberraSoundPlayer() = default;

bool CanberraSoundPlayer::play(const QString& eventId) {
    if (context_->handle == nullptr && !context_->failed) {
        if (ca_context_create(&context_->handle) != CA_SUCCESS) {
            context_->handle = nullptr;
            // A failed creation is remembered, so later sounds return false at once without trying
            // again.
            context_->failed = true;
        }
    }
    if (context_->handle == nullptr)
        return false;
    const QByteArray id = eventId.toUtf8();
    // The property list is variadic and must end with a null pointer.
    return ca_context_play(context_->handle, 0, CA_PROP_EVENT_ID, id.constData(), nullptr) ==
           CA_SUCCESS;
}

} // namespace orvo::platform
