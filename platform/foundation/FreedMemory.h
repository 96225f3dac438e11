#pragma once

namespace orvo::platform {

// Hands the free pages of the heap back to the system. The allocator keeps what a burst of
// work freed for the next burst, in every thread's arena; a program that then idles for hours
// would hold its peak for nothing. Walks every arena: call it off the interface thread.
void releaseFreedMemory();

} // namespace orvo::platform
