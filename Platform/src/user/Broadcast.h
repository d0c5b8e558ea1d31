// Messages between processes on one device root: the listener on a Unix
// socket in the root's run folder that every process with top-level
// windows keeps (the sending side is kernel/ProcessLink.h); a broadcast
// posts one copy to each top-level window of each process.
#pragma once

#include <string>

#include "kernel/ProcessLink.h"
#include "platform/user.h"

namespace platform::user {

// Starts (or moves to the current device root) this process's listener.
void EnsureListener();
void StopListener();

// A window of this process, or each of its top-level windows for
// HWND_BROADCAST (the kernel's LocalPoster).
bool PostToThisProcess(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

using messaging::BroadcastPostRemote;
using messaging::RemoteFindWindow;
using messaging::RemoteForeground;
using messaging::RemoteIsWindow;
using messaging::RemotePost;
using messaging::RunFolder;

}  // namespace platform::user
