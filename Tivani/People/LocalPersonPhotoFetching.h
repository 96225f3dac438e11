#pragma once

#include "RoridoDizi/Microsoft/Photos/PersonPhotoFetching.h"

namespace orvo::app {

// A photo source on this computer that may be out of reach for now (an address book folder
// that is not there); the photo service then remembers nothing, so that it asks again later.
class LocalPersonPhotoFetching : public core::PersonPhotoFetching {
public:
    // Any thread.
    virtual bool hasAccess() const = 0;
};

} // namespace orvo::app
