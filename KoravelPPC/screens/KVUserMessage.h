// Messages to the user: a string-table text in a box captioned with the
// product name through the UI helper, which hides the busy cursor
// meanwhile and gives the focus back to the control that had it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/win32.h"

// One value for a text's "%d", "%u" or "%s".
class KVTextArgument {
 public:
  KVTextArgument(int value) : number_(value), isNumber_(true) {}
  KVTextArgument(unsigned value) : number_(value), isNumber_(true) {}
  KVTextArgument(const char16_t* text) : text_(text ? text : u"") {}
  KVTextArgument(const std::u16string& text) : text_(text) {}
  bool IsNumber() const { return isNumber_; }
  std::int64_t Number() const { return number_; }
  const std::u16string& Text() const { return text_; }

 private:
  std::int64_t number_ = 0;
  std::u16string text_;
  bool isNumber_ = false;
};

class KVUserMessage {
 public:
  static constexpr UINT kCaptionId = 10000;

  // Information (MB_ICONINFORMATION), a refusal (MB_ICONEXCLAMATION).
  static void Inform(HWND owner, UINT textId, UINT captionId = kCaptionId);
  static void Refuse(HWND owner, UINT textId, UINT captionId = kCaptionId);
  // A string-table text with OK and the given icon flag.
  static void Tell(HWND owner, UINT textId, UINT iconFlag, UINT captionId = kCaptionId);
  // Yes or No with the question icon; true for Yes.
  static bool Ask(HWND owner, UINT textId, UINT captionId = kCaptionId);
  // Yes or No, No the default; true for Yes.
  static bool ConfirmDelete(HWND owner, UINT textId, UINT captionId = kCaptionId);
  // A text given whole; true for OK or Yes.
  static bool Show(HWND owner, const std::u16string& text, UINT flags,
                   UINT captionId = kCaptionId);
  // A text given whole with the buttons of `flags` (MB_YESNOCANCEL and the
  // like); the button chosen (IDYES, IDNO, IDCANCEL ...).
  static int Choose(HWND owner, const std::u16string& text, UINT flags,
                    UINT captionId = kCaptionId);

  // The name typed in `edit` without blanks at its ends; false after telling
  // what is wrong with it (`emptyTextId` for an empty one).
  static bool ReadName(HWND owner, HWND edit, int maxChars, UINT emptyTextId, std::string& name);
  // A typed text in the code page the data files keep; false after telling
  // that it holds characters the code page lacks.
  static bool NarrowTyped(HWND owner, const std::u16string& typed, std::string& narrow);
  // The same for the text of `field`, which takes the focus when refused.
  static bool NarrowField(HWND owner, HWND field, int maxChars, std::string& narrow);

  // The string-table text, empty when it cannot be loaded.
  static std::u16string LoadText(UINT textId, int maxChars = 511);
  // Fills "%d", "%u" and "%s" in order ("%%" is a '%'); a placeholder
  // without a value is left out. The values never act as a format.
  static std::u16string Format(const std::u16string& format,
                               std::initializer_list<KVTextArgument> values);
};
