// The program's one busy cursor: the system's wait cursor, shown over
// whatever takes a while and hidden for a message box meanwhile. Shown and
// hidden once each; a second Show or Hide does nothing.
#pragma once

class KVBusyCursor {
 public:
  // The wait cursor, loaded with the program's resources; Show does
  // nothing before.
  static void Load();
  // True when it was not shown yet.
  static bool Show();
  // True when it was shown.
  static bool Hide();
  static bool IsShown();
  // The registry's wait observer: shown while a registry call of the thread
  // that loaded the cursor waits for another program holding the settings;
  // a cursor shown already stays as it was.
  static void ShowWhileRegistryWaits(bool waiting);
};
