#pragma once

#include "platform/foundation/Error.h"

namespace orvo::core {

// The photo source refused to hand out the photo: a permission is missing.
class PersonPhotoError : public Error {
public:
    enum class Kind { notAllowed };

    static PersonPhotoError notAllowed();

    Kind kind() const { return kind_; }
    friend bool operator==(const PersonPhotoError& a, const PersonPhotoError& b) {
        return a.kind_ == b.kind_;
    }

private:
    explicit PersonPhotoError(Kind kind);
    Kind kind_;
};

} // namespace orvo::core
