#pragma once

#include "RoridoDizi/EventKit/EditMerge.h"
#include "platform/foundation/Error.h"

#include <vector>

namespace orvo::core {

// An edit refused because someone else changed the same fields of the event after the edit
// began. Nothing was written; the message names the fields and what the user can do.
class EditConflictError : public Error {
public:
    explicit EditConflictError(std::vector<EditMerge::Field> fields);

    const std::vector<EditMerge::Field>& fields() const { return fields_; }

private:
    std::vector<EditMerge::Field> fields_;
};

} // namespace orvo::core
