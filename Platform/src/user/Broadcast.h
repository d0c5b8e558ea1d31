// Messages between processes on one device root. Every process with
// top-level windows listens on a Unix socket in the root's run folder;
// a broadcast posts one copy to each top-level window of each process.
#pragma once

#include <string>

#include "platform/user.h"

namespace platform::user {

// Starts (or moves to the current device root) this process's listener.
void EnsureListener();
void StopListener();

bool BroadcastPost(UINT message, WPARAM wParam, LPARAM lParam);
// Only the other processes' windows.
void BroadcastPostRemote(UINT message, WPARAM wParam, LPARAM lParam);
bool RemotePost(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
HWND RemoteFindWindow(LPCWSTR className, LPCWSTR windowName);
bool RemoteForeground(HWND window);
bool RemoteIsWindow(HWND window);

// The folder holding the sockets and shared tables ("<root>/run"), made when missing.
std::string RunFolder();

}  // namespace platform::user
