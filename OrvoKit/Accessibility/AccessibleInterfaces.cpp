/*
 * Single start-up call that passes on to the install functions of both kinds of interface.
 */
#include "OrvoKit/Accessibility/AccessibleInterfaces.h"

#include "OrvoKit/Accessibility/ButtonAccessible.h"
#include "OrvoKit/Accessibility/ScrollAreaAccessible.h"

namespace orvo::kit {

void installAccessibleInterfaces() {
    ButtonAccessible::install();
    ScrollAreaAccessible::install();
}

} // namespace orvo::kit
