/*
 * Shows message boxes and turns typed text into code-page strings, telling the user when that
 * fails. Most boxes go through CKVUIHelper's ShowMessage, whose answer is reduced to yes or no;
 * Choose opens its own box to return the exact button. The name and text readers write to the
 * caller's string and answer with a bool, so a form can stop on false without showing a message
 * itself.
 */
#include "screens/KVUserMessage.h"

#include <vector>

#include "screens/KVText.h"
#include "screens/KVTypedName.h"
#include "shell/CKVUIHelper.h"
#include "shell/KVBusyCursor.h"

void KVUserMessage::Tell(HWND owner, UINT textId, UINT iconFlag, UINT captionId) {
  CKVUIHelper::GetInstance().ShowMessage(owner, static_cast<int>(textId), iconFlag, captionId,
                                         nullptr);
}

void KVUserMessage::Inform(HWND owner, UINT textId, UINT captionId) {
  Tell(owner, textId, MB_ICONINFORMATION, captionId);
}

void KVUserMessage::Refuse(HWND owner, UINT textId, UINT captionId) {
  Tell(owner, textId, MB_ICONEXCLAMATION, captionId);
}

bool KVUserMessage::Ask(HWND owner, UINT textId, UINT captionId) {
  return CKVUIHelper::GetInstance().ShowMessage(owner, static_cast<int>(textId),
                                                MB_YESNO | MB_ICONQUESTION, captionId,
                                                nullptr) != FALSE;
}

bool KVUserMessage::ConfirmDelete(HWND owner, UINT textId, UINT captionId) {
  return CKVUIHelper::GetInstance().ShowMessage(owner, static_cast<int>(textId),
                                                MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                                                captionId, nullptr) != FALSE;
}

bool KVUserMessage::Show(HWND owner, const std::u16string& text, UINT flags, UINT captionId) {
  // The id -1 stands in for a string-table id, as the text itself goes in the last argument.
  return CKVUIHelper::GetInstance().ShowMessage(owner, -1, flags, captionId, text.c_str()) !=
         FALSE;
}

int KVUserMessage::Choose(HWND owner, const std::u16string& text, UINT flags, UINT captionId) {
  const std::u16string caption = LoadText(captionId, 64);
  // This box bypasses the helper, so the busy cursor has to be hidden here.
  KVBusyCursor::Hide();
  return MessageBoxW(owner, text.c_str(), caption.c_str(), flags);
}

std::u16string KVUserMessage::LoadText(UINT textId, int maxChars) {
  std::vector<WCHAR> buffer(static_cast<std::size_t>(maxChars) + 1, 0);
  // LoadStringW counts the terminating null in its limit, so a longer text is cut: with maxChars
  // 64 at most 63 characters come back.
  int length = LoadStringW(CKVUIHelper::GetInstance().GetInstanceHandle(), textId, buffer.data(),
                           maxChars);
  return length > 0 ? std::u16string(buffer.data(), static_cast<std::size_t>(length))
                    : std::u16string();
}

namespace {

std::u16string NumberText(std::int64_t value) {
  std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::u16string KVUserMessage::Format(const std::u16string& format,
                                     std::initializer_list<KVTextArgument> values) {
  // Only the format is scanned and values go straight to the output: "%d%% of %s" with 100 and
  // "%d" gives "100% of %d". Values left over are ignored.
  std::u16string out;
  auto next = values.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    char16_t c = format[i];
    // A '%' at the very end has no kind after it and is kept, as in "50%".
    if (c != u'%' || i + 1 >= format.size()) {
      out += c;
      continue;
    }
    char16_t kind = format[i + 1];
    if (kind == u'%') {
      out += u'%';
      ++i;
      continue;
    }
    // For an unknown kind only the '%' is copied here; the next pass copies the letter as plain
    // text.
    if (kind != u'd' && kind != u'u' && kind != u's') {
      out += c;
      continue;
    }
    ++i;
    if (next == values.end()) continue;
    // The value's own type decides how it is written, not the placeholder's letter.
    out += next->IsNumber() ? NumberText(next->Number()) : next->Text();
    ++next;
  }
  return out;
}

bool KVUserMessage::ReadName(HWND owner, HWND edit, int maxChars, UINT emptyTextId, std::string& name) {
  NameFault fault = KVTypedName::Read(kv::WindowText(edit, maxChars), &name);
  if (fault == NameFault::kNone) return true;
  // FaultMessageId gives 0 for an empty name, so the caller's text is used for that case.
  Refuse(owner, fault == NameFault::kEmpty ? emptyTextId : KVTypedName::FaultMessageId(fault));
  return false;
}

bool KVUserMessage::NarrowTyped(HWND owner, const std::u16string& typed, std::string& narrow) {
  if (kv::ToCodePage(typed, &narrow)) return true;
  Refuse(owner, kTextOutsideCodePageStringId);
  return false;
}

bool KVUserMessage::NarrowField(HWND owner, HWND field, int maxChars, std::string& narrow) {
  if (NarrowTyped(owner, kv::WindowText(field, maxChars), narrow)) return true;
  // Comes after the message, because closing the box gives the focus back to the control that had
  // it before.
  SetFocus(field);
  return false;
}
