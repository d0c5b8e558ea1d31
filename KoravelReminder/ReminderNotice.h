// The notice window with Done, Snooze and Goto.
#pragma once

#include "ReminderContext.h"
#include "platform/types.h"

class ReminderNotice {
 public:
  // Creates and shows the notice; null when one exists already or it could
  // not be created.
  static HWND Show(ReminderContext* context);
  // Destroys the notice's text, menu bar and window, and its class.
  static void Close(ReminderContext* context);

 private:
  static void CreateMenuBar(ReminderContext* context);
  static void CreateText(ReminderContext* context, const RECT& client);
  static RECT TextRect(ReminderContext* context, const RECT& client);
  static LRESULT CALLBACK ReminderPopupWndProc(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam);
  static void OnCreate();
  static void OnPaint(HWND window);
  static void PaintReminderHeading(HDC dc, const RECT& client);
  static void OnSettingChange(HWND window, WPARAM wParam, LPARAM lParam);
  static void OnCommand(UINT command);
  static void Done(ReminderContext* context);
  static void Snooze(ReminderContext* context);
  static void Goto(ReminderContext* context);
  static void ReleasePicture();
};
