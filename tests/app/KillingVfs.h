#pragma once
// A kill at an exact point inside a store write: an SQLite VFS over the default one that counts
// every write, truncation and sync of every file the process opens, and sends the process
// SIGKILL just before the operation it was armed for. Counting operations, not time, puts the
// kill inside a write however fast or busy the machine is.
namespace testing_support {

// Makes the counting VFS the default (once; before the first store opens).
void installKillingVfs();
// The operations counted so far in this process.
long vfsOperations();
// SIGKILL just before operation number `at` (as vfsOperations() counts); 0 disarms.
void killAtVfsOperation(long at);

} // namespace testing_support
