#pragma once

namespace orvo::app {

class Popover;

// Told when a popover shows and closes; every handler may be left as it is.
class PopoverDelegate {
public:
    virtual ~PopoverDelegate() = default;
    virtual void popoverWillShow(Popover&) {}
    virtual void popoverDidShow(Popover&) {}
    virtual void popoverWillClose(Popover&) {}
    virtual void popoverDidClose(Popover&) {}
};

} // namespace orvo::app
