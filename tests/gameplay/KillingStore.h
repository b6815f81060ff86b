#pragma once

// A wrapper of SQLite's default file layer that kills the process (SIGKILL) at a chosen
// write, sync or truncation of any store file: a kill in the middle of a commit, or between
// two writes of a step, exactly as a player's process can be killed.
namespace killingstore {

// Installs the wrapper as the default file layer (once per process). From now on the
// `count`th disk operation (0 = the next one) kills the process; a negative count only
// counts them.
void KillAt(long count);
// Disk operations seen since the last `KillAt`.
long Operations();

} // namespace killingstore
